// twres PLUGIN OUTDIR: writes the host resources of one plug-in ("TYPE", "TEXT", "FLVS" 1000 and,
// where its record has a PiPL list, PIPL 16000) as binary files with an .rc that names them.
#include <cstdio>
#include <string>
#include <vector>

#include "host/Pipl.h"
#include "tools/PluginCatalog.h"

namespace {

// Succeeds only if the full byte count was accepted and the close worked, because buffered data
// may not reach the disk until then. An empty vector writes an empty file and counts as success.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close stands first so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: twres PLUGIN OUTDIR\n");
        return 2;
    }
    const PluginInfo* p = FindPlugin(argv[1]);
    if (p == nullptr) {
        std::fprintf(stderr, "twres: unknown plug-in %s\n", argv[1]);
        return 2;
    }
    const std::string dir = argv[2];
    std::string rc = "LANGUAGE 9, 1\n";
    // The chain stops at the first failure, so later files are not attempted.
    bool ok = WriteFile(dir + "/type.bin", BuildTypeResource()) &&
              WriteFile(dir + "/text.bin", BuildTextResource(p->menuName)) &&
              WriteFile(dir + "/flvs.bin", BuildFlvsResource());
    rc += "1000 TYPE \"" + dir + "/type.bin\"\n";
    rc += "1000 TEXT \"" + dir + "/text.bin\"\n";
    rc += "1000 FLVS \"" + dir + "/flvs.bin\"\n";
    if (p->record != nullptr && p->record->pipl != nullptr) {
        ok = ok && WriteFile(dir + "/pipl.bin", BuildPipl(p->menuName, p->record->pipl, p->record->piplCount));
        rc += "16000 PIPL \"" + dir + "/pipl.bin\"\n";
    }
    // Written last and only if the binaries it names were all written. After a failure, files
    // already written stay in the directory.
    ok = ok && WriteFile(dir + "/host_resources.rc", std::vector<uint8_t>(rc.begin(), rc.end()));
    if (!ok) {
        std::fprintf(stderr, "twres: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
