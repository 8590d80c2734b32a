// twgenart SOURCE_ROOT: writes the plug-ins' pictures into resources/shared/. The art test
// regenerates the same bytes and compares them with the checked-in files.
#include <cstdio>
#include <string>

#include "tools/gen/ArtGen.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: twgenart SOURCE_ROOT\n");
        return 2;
    }
    for (const ArtPicture& art : AllArt()) {
        const std::string path = std::string(argv[1]) + "/resources/shared/" + art.fileName;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) {
            std::fprintf(stderr, "twgenart: cannot write %s\n", path.c_str());
            return 1;
        }
        const bool ok = std::fwrite(art.bmpBytes.data(), 1, art.bmpBytes.size(), f) == art.bmpBytes.size();
        if (std::fclose(f) != 0 || !ok) {
            std::fprintf(stderr, "twgenart: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
