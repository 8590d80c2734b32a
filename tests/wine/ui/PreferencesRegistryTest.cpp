// LoadPreferences and SavePreferences against the real registry key under HKEY_CURRENT_USER. The
// key is removed before and after each test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/wine/ui/PreferencesKey.h"
#include "ui/Preferences.h"

namespace {

// Checks how preferences are loaded from the registry and what is written back. A test starts
// without the key, then either loads at once or saves valid settings and damages some of them with
// Put, which stores raw bytes under a type of the caller's choice and so can write what
// SavePreferences would not. After LoadPreferences, both the structure in memory and the values
// returned by ReadKey are compared, because a rejected value must be replaced in both places.
// Dword and RectBytes build the expected bytes.
void Put(const char* name, DWORD type, const void* bytes, DWORD size)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kPreferencesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(bytes), size);
    RegCloseKey(key);
}

// Least significant byte first, as REG_DWORD data lies in memory: 370 is 0x172 and becomes 72 01
// 00 00.
std::vector<uint8_t> Dword(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// Four 32-bit sides in the order left, top, right, bottom, 16 bytes together.
std::vector<uint8_t> RectBytes(int32_t l, int32_t t, int32_t r, int32_t b)
{
    std::vector<uint8_t> out;
    for (const int32_t v : {l, t, r, b}) {
        const std::vector<uint8_t> d = Dword(uint32_t(v));
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

class PreferencesRegistryTest : public ::testing::Test {
protected:
    // Removing the key beforehand as well keeps values left by an interrupted run from being
    // loaded as if they were the test's own.
    void SetUp() override { RemoveKey(); }
    void TearDown() override { RemoveKey(); }
};

TEST_F(PreferencesRegistryTest, FirstRunStoresTheSeventeenDefaults)
{
    Preferences p;
    // A non-zero fill, so that a field LoadPreferences did not set would differ from the defaults
    // in the comparison below.
    std::memset(&p, 0x5A, sizeof p);
    LoadPreferences(&p);
    Preferences defaults;
    SetAllPreferenceDefaults(&defaults);
    EXPECT_EQ(std::memcmp(&p, &defaults, sizeof p), 0);

    // The three rectangles are 320 x 240 at different corners, for example 370 - 50 by 290 - 50.
    // The warning colour is six bytes, 16 bits for each of three channels.
    const std::map<std::string, Stored> expected = {
        {"Zebra Level", {REG_DWORD, Dword(95)}},
        {"Zebra Type", {REG_DWORD, Dword(1)}},
        {"Gamut Level", {REG_DWORD, Dword(110)}},
        {"Preview Rect", {REG_BINARY, RectBytes(50, 50, 370, 290)}},
        {"Preview 4x3", {REG_DWORD, Dword(1)}},
        {"WFM Line Count", {REG_DWORD, Dword(0)}},
        {"WFM Chroma Enable", {REG_DWORD, Dword(0)}},
        {"WFM Rect", {REG_BINARY, RectBytes(70, 70, 390, 310)}},
        {"WFM Color Trace", {REG_DWORD, Dword(0)}},
        {"VS Calibration", {REG_DWORD, Dword(1)}},
        {"VS Line Count", {REG_DWORD, Dword(0)}},
        {"VS Rect", {REG_BINARY, RectBytes(90, 90, 410, 330)}},
        {"VS Color Trace", {REG_DWORD, Dword(0)}},
        {"Gamut Warn Color", {REG_BINARY, std::vector<uint8_t>(6, 0)}},
        {"Levels White", {REG_DWORD, Dword(255)}},
        {"Levels Black", {REG_DWORD, Dword(0)}},
        {"Levels Black IRE", {REG_DWORD, Dword(0)}},
    };
    const std::map<std::string, Stored> stored = ReadKey();
    // With the count fixed at 17, finding the 17 expected names below also proves that no other
    // value was stored.
    ASSERT_EQ(stored.size(), 17u);
    for (const auto& [name, value] : expected) {
        const auto it = stored.find(name);
        ASSERT_NE(it, stored.end()) << name;
        EXPECT_EQ(it->second.type, value.type) << name;
        EXPECT_EQ(it->second.bytes, value.bytes) << name;
    }
}

TEST_F(PreferencesRegistryTest, ShortWrongTypedAndOutOfRangeValuesAreRewritten)
{
    Preferences p;
    SetAllPreferenceDefaults(&p);
    // Values that differ from the defaults, so that a default seen after loading means the damaged
    // value was rejected, and 16 for black means a good one was kept.
    p.zebraLevel = 40;
    p.levelsWhite = 235;
    p.levelsBlack = 16;
    p.levelsBlackIre = 200;
    SavePreferences(&p);

    // Read as a little-endian number these bytes would be 50, so the expected 95 rules out both
    // that and the saved 40.
    const uint8_t shortLevel[2] = {50, 0};
    Put("Zebra Level", REG_BINARY, shortLevel, 2);                    // short and of the wrong type
    Put("Gamut Warn Color", REG_BINARY, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);  // too long
    // Three characters and the terminating zero make 4 bytes, the size of a DWORD, so the type
    // alone tells this value apart.
    Put("Gamut Level", REG_SZ, "120", 4);                             // a string
    const uint32_t white = 0;                                         // would make white - black 0
    Put("Levels White", REG_DWORD, &white, 4);
    const uint32_t setting = 100;                                     // 100 IRE of black
    Put("Levels Black IRE", REG_DWORD, &setting, 4);
    const std::vector<uint8_t> tiny = RectBytes(50, 50, 50, 50);      // an empty preview
    Put("Preview Rect", REG_BINARY, tiny.data(), DWORD(tiny.size()));

    Preferences loaded;
    LoadPreferences(&loaded);
    // The unary plus promotes a narrow integer to int, so a failure prints a number and not a
    // character.
    EXPECT_EQ(+loaded.zebraLevel, 95);
    EXPECT_EQ(+loaded.gamutLevel, 110);
    EXPECT_EQ(loaded.gamutWarnColor.red, 0);
    EXPECT_EQ(+loaded.levelsWhite, 255);
    EXPECT_EQ(+loaded.levelsBlack, 16);      // valid against the default white
    EXPECT_EQ(+loaded.levelsBlackIre, 0);
    EXPECT_EQ(loaded.previewRect.right, 370);

    // Loading also repairs the key: the type returns to REG_DWORD where it was wrong, while the
    // valid black of 16 stays as saved.
    const std::map<std::string, Stored> stored = ReadKey();
    EXPECT_EQ(stored.size(), 17u);
    EXPECT_EQ(stored.at("Zebra Level").type, DWORD(REG_DWORD));
    EXPECT_EQ(stored.at("Zebra Level").bytes, Dword(95));
    EXPECT_EQ(stored.at("Gamut Warn Color").bytes, std::vector<uint8_t>(6, 0));
    EXPECT_EQ(stored.at("Gamut Level").type, DWORD(REG_DWORD));
    EXPECT_EQ(stored.at("Gamut Level").bytes, Dword(110));
    EXPECT_EQ(stored.at("Levels White").bytes, Dword(255));
    EXPECT_EQ(stored.at("Levels Black").bytes, Dword(16));
    EXPECT_EQ(stored.at("Levels Black IRE").bytes, Dword(0));
    EXPECT_EQ(stored.at("Preview Rect").bytes, RectBytes(50, 50, 370, 290));
}

}  // namespace
