// gengamuttables yiq|saturation OUTFILE: writes one of the gamut limit and skin detail plug-ins'
// checked-in table sources (filters/gamut/YiqTables.cpp, filters/skindetail/SaturationTable.cpp).
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/gen/GamutTableGen.h"

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "yiq") != 0 && std::strcmp(argv[1], "saturation") != 0)) {
        std::fprintf(stderr, "usage: gengamuttables yiq|saturation OUTFILE\n");
        return 2;
    }
    const std::string text = std::strcmp(argv[1], "yiq") == 0 ? YiqTablesSource() : SaturationTableSource();
    FILE* f = std::fopen(argv[2], "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
        std::fprintf(stderr, "gengamuttables: cannot write %s\n", argv[2]);
        return 1;
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
