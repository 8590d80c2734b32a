// twgentables SOURCE_ROOT: writes the constant colour tables into the source tree
// (host/ColorTablesData.cpp, filters/shared/YccTablesData.cpp). The table tests regenerate the
// same text and compare it with the checked-in files.
#include <cstdio>
#include <string>

#include "tools/gen/ColorTableGen.h"

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "twgentables: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: twgentables SOURCE_ROOT\n");
        return 2;
    }
    const std::string root = argv[1];
    const bool ok = WriteText(root + "/host/ColorTablesData.cpp", tablegen::ColorTablesSource()) &&
                    WriteText(root + "/filters/shared/YccTablesData.cpp", tablegen::YccTablesSource());
    return ok ? 0 : 1;
}
