// twparams: writes a filter's parameter record, as the settings dialog would make it, with any
// fields set by name, so that records can be made and rendered without the dialog.
//
//   twparams PLUGIN OUTFILE [--from FILE] [--size BYTES] [field=value ...]
//   twparams PLUGIN --list
//   twparams --plugins            (key and file name, one plug-in a line)
//
// --from starts from an existing record instead of a new one; --size writes only the first
// BYTES bytes (an older, shorter layout). Values are decimal or 0x hexadecimal integers and must
// lie in the field's range: what the dialog's typed entry accepts where a control sets the field,
// the integer's own range otherwise.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/PluginCatalog.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: twparams PLUGIN OUTFILE [--from FILE] [--size BYTES] [field=value ...]\n"
                         "       twparams PLUGIN --list\n"
                         "       twparams --plugins\n");
    return 2;
}

bool ParseInt64(const char* s, int64_t& out)
{
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 0);
    if (end == s || *end != 0 || errno != 0)
        return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--plugins") == 0) {
        int n = 0;
        const PluginInfo* const* all = AllPlugins(&n);
        for (int i = 0; i < n; ++i)
            std::printf("%s %s\n", all[i]->key, all[i]->fileName);
        return 0;
    }
    if (argc < 3)
        return Usage();
    const PluginInfo* p = FindPlugin(argv[1]);
    if (p == nullptr) {
        std::fprintf(stderr, "twparams: unknown plug-in %s\n", argv[1]);
        return 2;
    }
    if (p->record == nullptr) {
        std::fprintf(stderr, "twparams: %s has no parameter record yet\n", p->fileName);
        return 1;
    }
    const RecordLayout& layout = *p->record;
    if (std::strcmp(argv[2], "--list") == 0) {
        std::printf("%s: %d bytes, version 0x%X\n", p->fileName, int(layout.size), unsigned(layout.version));
        for (int32_t i = 0; i < layout.fieldCount; ++i) {
            const RecordField& f = layout.fields[i];
            std::printf("  %-28s offset %4d size %3d", f.name, int(f.offset), int(f.size));
            if (f.control != nullptr)
                std::printf("  default %d range %d..%d decimals %d", int(f.control->defaultValue),
                            int(f.control->typedMinimum), int(f.control->typedMaximum), int(f.control->decimals));
            std::printf("\n");
        }
        return 0;
    }
    const std::string out = argv[2];
    std::vector<uint8_t> record(size_t(layout.size), 0);
    layout.makeNew(record.data());
    int64_t writeSize = layout.size;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--from" && i + 1 < argc) {
            FILE* f = std::fopen(argv[++i], "rb");
            if (f == nullptr) {
                std::fprintf(stderr, "twparams: cannot read %s\n", argv[i]);
                return 1;
            }
            std::fill(record.begin(), record.end(), 0);
            const size_t n = std::fread(record.data(), 1, record.size(), f);
            std::fclose(f);
            if (n < record.size())
                writeSize = int64_t(n);
            continue;
        }
        if (a == "--size" && i + 1 < argc) {
            if (!ParseInt64(argv[++i], writeSize) || writeSize < 0 || writeSize > layout.size) {
                std::fprintf(stderr, "twparams: --size must be 0..%d\n", int(layout.size));
                return 2;
            }
            continue;
        }
        const size_t eq = a.find('=');
        if (eq == std::string::npos)
            return Usage();
        const std::string name = a.substr(0, eq);
        const RecordField* field = FindRecordField(layout, name.c_str());
        if (field == nullptr) {
            std::fprintf(stderr, "twparams: %s has no field %s (see --list)\n", p->fileName, name.c_str());
            return 2;
        }
        int64_t v = 0;
        if (field->size > 4 || !ParseInt64(a.c_str() + eq + 1, v)) {
            std::fprintf(stderr, "twparams: %s takes an integer of 1, 2 or 4 bytes\n", name.c_str());
            return 2;
        }
        int64_t lo = 0, hi = 0;
        FieldValueRange(*field, lo, hi);
        if (v < lo || v > hi) {
            std::fprintf(stderr, "twparams: %s must be %" PRId64 "..%" PRId64 "\n", name.c_str(), lo, hi);
            return 2;
        }
        for (int b = 0; b < field->size; ++b)
            record[size_t(field->offset + b)] = uint8_t(uint64_t(v) >> (8 * b));
    }
    const std::string temp = out + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr || std::fwrite(record.data(), 1, size_t(writeSize), f) != size_t(writeSize) || std::fclose(f) != 0) {
        std::fprintf(stderr, "twparams: cannot write %s\n", out.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    std::remove(out.c_str());
    if (std::rename(temp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "twparams: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
