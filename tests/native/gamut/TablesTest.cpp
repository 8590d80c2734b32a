// The checked-in YIQ and saturation tables against their generator, and the telling entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "filters/gamut/YiqTables.h"
#include "filters/skindetail/SaturationTable.h"
#include "tools/gen/GamutTableGen.h"

namespace {

// Checks the table data in two ways. The first test rebuilds the tables with the generator and
// compares them with what the getters return; when TW_SOURCE_DIR is defined, it also compares the
// source files on disk with the generator's text. The second test looks up chosen entries by
// hand-written row and column, so it needs no generator run.
TEST(GamutTables, CheckedInDataIsTheGeneratorsOutput)
{
    std::vector<uint8_t> f, s;
    std::vector<int16_t> j;
    BuildYiqTables(f, j);
    BuildSaturationTable(s);
    // The getters return bare pointers, so the generated vector supplies the length; each table
    // must hold at least that many entries.
    EXPECT_EQ(std::vector<uint8_t>(gamut::GetYiqForwardTable(), gamut::GetYiqForwardTable() + f.size()), f);
    EXPECT_EQ(std::vector<int16_t>(gamut::GetYiqInverseTable(), gamut::GetYiqInverseTable() + j.size()), j);
    EXPECT_EQ(std::vector<uint8_t>(skindetail::GetSaturationTable(), skindetail::GetSaturationTable() + s.size()), s);
#ifdef TW_SOURCE_DIR
    // The checked-in sources themselves, byte for byte.
    struct File {
        const char* path;
        std::string text;
    } files[] = {{"/filters/gamut/YiqTables.cpp", YiqTablesSource()},
                 {"/filters/skindetail/SaturationTable.cpp", SaturationTableSource()}};
    for (const File& file : files) {
        const std::string path = std::string(TW_SOURCE_DIR) + file.path;
        // Binary mode stops newline translation, which would hide or create differences on
        // Windows.
        FILE* in = std::fopen(path.c_str(), "rb");
        // A missing file ends the test here, before fread could get a null stream.
        ASSERT_NE(in, nullptr) << path;
        std::string text;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
            text.append(buf, n);
        std::fclose(in);
        // EXPECT_TRUE keeps a failure to the path instead of printing both whole texts.
        EXPECT_TRUE(text == file.text) << path << " differs from gengamuttables' output";
    }
#endif
}

TEST(GamutTables, TellingEntries)
{
    const uint8_t* f = gamut::GetYiqForwardTable();
    const int16_t* j = gamut::GetYiqInverseTable();
    struct {
        int row, v, expected;
    } forward[] = {{0, 100, 60}, {0, 125, 75}, {0, 255, 152}, {4, 255, 133}, {1, 255, 70}, {5, 0, 0}};
    // Each row has 256 entries: row 4, value 255 reads index 1279.
    for (auto& c : forward)
        EXPECT_EQ(f[c.row * 256 + c.v], c.expected) << "F" << c.row << "[" << c.v << "]";
    // Halves away from zero on both sides: 0.956 x 125 = 119.5.
    struct {
        int row, v, expected;
    } inverse[] = {{0, -125, -120}, {0, 125, 120}, {0, 255, 244}, {5, -256, -435}, {5, 255, 434}, {2, 0, 0}};
    // Values run from -256 to 255, so adding 256 makes the column 0 to 511: row 5, value -256
    // reads index 2560.
    for (auto& c : inverse)
        EXPECT_EQ(j[c.row * 512 + c.v + 256], c.expected) << "J" << c.row << "[" << c.v << "]";

    const uint8_t* s = skindetail::GetSaturationTable();
    struct {
        int u, v, expected;
    } sat[] = {{0, 0, 0}, {0, 1, 1}, {0, 10, 7}, {3, 4, 4}, {10, 0, 7}, {20, 20, 20},
               {111, 157, 137}, {179, 0, 128}, {0, 255, 182}, {179, 255, 222}};
    for (auto& c : sat)
        EXPECT_EQ(s[c.u * 256 + c.v], c.expected) << "[" << c.u << "][" << c.v << "]";
}

}  // namespace
