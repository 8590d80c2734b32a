// The preferences record, its defaults and its load and save over a store in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ui/Preferences.h"

namespace {

// Runs the load and save of the preferences record against a map that plays the registry key and
// logs the name of each write. Loading takes over a good value without writing; a missing or bad
// one is replaced by its default in both the record and the store, so the log shows exactly which
// values were repaired. Saving writes all seventeen values in an order of its own. The last test
// checks the field table that describes the record.
struct Value {
    uint32_t type;
    std::vector<uint8_t> bytes;
};

// A registry key in memory, with the order of writes kept.
class FakeStore : public PreferenceStore {
public:
    // Fails only when the name is missing. A value larger than the buffer still returns true with
    // its real size but copies nothing, so the caller must check the size before it uses the
    // bytes.
    bool Read(const char* name, uint32_t* type, uint8_t* bytes, uint32_t capacity, uint32_t* size) override
    {
        const auto it = values.find(name);
        if (it == values.end())
            return false;
        *type = it->second.type;
        *size = uint32_t(it->second.bytes.size());
        if (*size <= capacity)
            std::memcpy(bytes, it->second.bytes.data(), *size);
        return true;
    }
    // Replaces type and bytes together and logs the name even if the value is unchanged, so a
    // needless rewrite shows up in the log.
    void Write(const char* name, uint32_t type, const uint8_t* bytes, uint32_t size) override
    {
        values[name] = {type, std::vector<uint8_t>(bytes, bytes + size)};
        writes.push_back(name);
    }

    void SetDword(const char* name, uint32_t v) { values[name] = {kRegDword, Le(v, 4)}; }
    // Gives the lowest byte first, so Le(95, 4) is 95, 0, 0, 0. Shifting makes the expected bytes
    // independent of how the machine stores integers.
    static std::vector<uint8_t> Le(uint32_t v, int n)
    {
        std::vector<uint8_t> b;
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
        return b;
    }
    // Sixteen bytes in the order left, top, right, bottom. The cast to unsigned keeps the bit
    // pattern of negative edges.
    static std::vector<uint8_t> RectBytes(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        std::vector<uint8_t> out;
        for (const int32_t v : {l, t, r, b}) {
            const std::vector<uint8_t> le = Le(uint32_t(v), 4);
            out.insert(out.end(), le.begin(), le.end());
        }
        return out;
    }

    std::map<std::string, Value> values;
    std::vector<std::string> writes;
};

// Fills the record with a pattern that is no default, so a field that was not written stands out
// as 0x5A, 0x5A5A or 0x5A5A5A5A, depending on its width.
Preferences Garbage()
{
    Preferences p;
    std::memset(&p, 0x5A, sizeof p);
    return p;
}

// The order in which loading reads the values and writes missing ones. Levels White has to come
// before Levels Black, because black is checked against the white already loaded.
const char* const kReadOrder[17] = {
    "Zebra Level", "Zebra Type", "Gamut Level", "Preview Rect", "Preview 4x3", "WFM Line Count",
    "WFM Chroma Enable", "WFM Rect", "WFM Color Trace", "VS Calibration", "VS Line Count", "VS Rect",
    "VS Color Trace", "Gamut Warn Color", "Levels White", "Levels Black", "Levels Black IRE"};

TEST(Preferences, DefaultsOfEveryField)
{
    Preferences p = Garbage();
    SetAllPreferenceDefaults(&p);
    // The unary plus passes a promoted copy, so a byte field prints as a number and the macro
    // holds no reference into the record.
    EXPECT_EQ(+p.zebraType, 1);
    EXPECT_EQ(+p.zebraLevel, 95);
    EXPECT_EQ(+p.gamutLevel, 110);
    // The OR of the three channels is 0 only if each of them is 0.
    EXPECT_EQ(p.gamutWarnColor.red | p.gamutWarnColor.green | p.gamutWarnColor.blue, 0);
    EXPECT_EQ(+p.wfmLineCount, 0);
    EXPECT_EQ(+p.wfmReserved, 0);
    EXPECT_EQ(+p.wfmChromaEnable, 0);
    EXPECT_EQ(+p.vsLineCount, 0);
    EXPECT_EQ(+p.vsReserved, 0);
    EXPECT_EQ(+p.vsCalibration, 1);
    EXPECT_EQ(+p.levelsWhite, 255);
    EXPECT_EQ(+p.levelsBlack, 0);
    EXPECT_EQ(+p.levelsBlackIre, 0);
    EXPECT_EQ(std::memcmp(&p.previewRect, FakeStore::RectBytes(50, 50, 370, 290).data(), 16), 0);
    EXPECT_EQ(std::memcmp(&p.wfmRect, FakeStore::RectBytes(70, 70, 390, 310).data(), 16), 0);
    EXPECT_EQ(std::memcmp(&p.vsRect, FakeStore::RectBytes(90, 90, 410, 330).data(), 16), 0);
    EXPECT_EQ(+p.wfmColorTrace, 0);
    EXPECT_EQ(+p.vsColorTrace, 0);
    EXPECT_EQ(+p.preview4x3, 1);
}

TEST(Preferences, EachPageDefaultsOnlyItsOwnFields)
{
    Preferences p = Garbage();
    // After this call the zebra level and the calibration must still show the fill pattern, which
    // proves that the levels page wrote nothing there.
    SetLevelsDefaults(&p);
    EXPECT_EQ(+p.levelsWhite, 255);
    EXPECT_EQ(+p.levelsBlackIre, 0);
    EXPECT_EQ(+p.zebraLevel, 0x5A5A5A5A);
    EXPECT_EQ(+p.vsCalibration, 0x5A5A);
    SetWaveformDefaults(&p);
    EXPECT_EQ(+p.wfmRect.left, 70);
    // Each reserved field belongs to its own page: the waveform defaults clear this one and leave
    // the vectorscope's filled with the pattern.
    EXPECT_EQ(+p.wfmReserved, 0);
    EXPECT_EQ(+p.vsReserved, 0x5A5A5A5A);
    EXPECT_EQ(+p.preview4x3, 0x5A);
}

TEST(Preferences, FirstRunWritesTheSeventeenDefaultsInReadOrder)
{
    FakeStore store;
    Preferences p = Garbage();
    // With an empty store every read fails, so each named value takes the path that sets the
    // default and writes it back.
    LoadPreferencesFrom(store, &p);
    ASSERT_EQ(store.writes.size(), 17u);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(store.writes[i], kReadOrder[i]);
    EXPECT_EQ(store.values["Preview Rect"].type, kRegBinary);
    EXPECT_EQ(store.values["Preview Rect"].bytes, FakeStore::RectBytes(50, 50, 370, 290));
    EXPECT_EQ(store.values["Gamut Warn Color"].type, kRegBinary);
    // Three channels of 16 bits each make six bytes.
    EXPECT_EQ(store.values["Gamut Warn Color"].bytes, std::vector<uint8_t>(6, 0));
    EXPECT_EQ(store.values["Zebra Level"].type, kRegDword);
    EXPECT_EQ(store.values["Zebra Level"].bytes, FakeStore::Le(95, 4));
    EXPECT_EQ(store.values["VS Calibration"].bytes, FakeStore::Le(1, 4));
    EXPECT_EQ(store.values["Levels White"].bytes, FakeStore::Le(255, 4));
    EXPECT_EQ(+p.zebraLevel, 95);
    // This field has no stored value, yet loading must clear it, or the garbage from before the
    // call would stay in the record.
    EXPECT_EQ(+p.wfmReserved, 0);

    // A second load finds them all and writes nothing.
    store.writes.clear();
    LoadPreferencesFrom(store, &p);
    EXPECT_TRUE(store.writes.empty());
}

TEST(Preferences, SaveWritesInItsOwnOrderAndLoadReadsItBack)
{
    Preferences p;
    SetAllPreferenceDefaults(&p);
    p.zebraType = 0;
    p.zebraLevel = 40;
    p.gamutLevel = 125;
    p.gamutWarnColor = {0xFF00, 0x1200, 0x0000};
    p.wfmLineCount = 7;
    p.wfmChromaEnable = 0xA7;  // not a check state, kept as it is
    p.vsLineCount = 80;
    p.vsCalibration = 0;
    p.levelsWhite = 235;
    p.levelsBlack = 16;
    p.levelsBlackIre = 200;
    p.previewRect = {10, 20, 410, 320};
    // Negative edges are valid, as a window may lie partly left of or above the origin; only its
    // size of 160 x 120 and a sane position count.
    p.wfmRect = {-100, -50, 60, 70};
    // 1024 is the largest side accepted; the table of bad values further down has 1025 refused.
    p.vsRect = {0, 0, 1024, 1024};
    p.wfmColorTrace = 1;
    p.vsColorTrace = 1;
    p.preview4x3 = 0;
    FakeStore store;
    SavePreferencesTo(store, p);
    // Differs from the load order: here the 4x3 state and the colour traces come before their
    // rectangles.
    const std::vector<std::string> writeOrder = {
        "Zebra Level", "Zebra Type", "Gamut Level", "Preview 4x3", "Preview Rect", "WFM Line Count",
        "WFM Chroma Enable", "WFM Color Trace", "WFM Rect", "VS Calibration", "VS Line Count",
        "VS Color Trace", "VS Rect", "Gamut Warn Color", "Levels White", "Levels Black", "Levels Black IRE"};
    EXPECT_EQ(store.writes, writeOrder);
    // Each channel is stored low byte first, so 0xFF00 becomes 0x00, 0xFF.
    EXPECT_EQ(store.values["Gamut Warn Color"].bytes, (std::vector<uint8_t>{0x00, 0xFF, 0x00, 0x12, 0, 0}));
    // Byte fields are widened with zeros: 0xA7 becomes 0x000000A7 and not 0xFFFFFFA7.
    EXPECT_EQ(store.values["WFM Chroma Enable"].bytes, FakeStore::Le(0xA7, 4));

    store.writes.clear();
    Preferences back = Garbage();
    back.wfmReserved = 9;
    LoadPreferencesFrom(store, &back);
    EXPECT_TRUE(store.writes.empty());
    // The reserved fields are not stored and load as 0, so the expected record needs 0 there too,
    // or the byte comparison would fail.
    p.wfmReserved = p.vsReserved = 0;
    EXPECT_EQ(std::memcmp(&back, &p, sizeof p), 0);
}

TEST(Preferences, NarrowFieldsReadTheLowBitsAndWriteExtended)
{
    FakeStore store;
    store.SetDword("Zebra Type", 0xABCD0001);   // low 16 bits 1
    store.SetDword("Preview 4x3", 256);         // low byte 0
    Preferences p;
    LoadPreferencesFrom(store, &p);
    // The range check sees the narrowed value: 0xABCD0001 would be far out of range as 32 bits but
    // passes as 1. In the same way 256 is 0x100, whose low byte is 0.
    EXPECT_EQ(+p.zebraType, 1);
    EXPECT_EQ(+p.preview4x3, 0);
    EXPECT_EQ(store.values["Zebra Type"].bytes, FakeStore::Le(0xABCD0001, 4));  // accepted: not rewritten

    p.vsCalibration = -1;  // 16-bit fields are written sign-extended
    SavePreferencesTo(store, p);
    EXPECT_EQ(store.values["VS Calibration"].bytes, FakeStore::Le(0xFFFFFFFF, 4));
}

// Registry values are outside input: each one of the wrong type or size, or outside what the
// preferences sheet allows, is replaced by its default in the record and in the store.
TEST(Preferences, BadValuesAreRewrittenWithTheirDefaults)
{
    struct Case {
        const char* what;
        const char* name;
        Value stored;
    };
    // Each row breaks one rule, many of them by a single step, such as 101, 89 or 256. In the
    // wrapping rectangle, right minus left comes to 101 in 32 bits, a believable width, so the
    // check must not rely on a wrapped difference. The far-off rectangle has a good size of 320 x
    // 240 and fails on its position alone.
    const Case cases[] = {
        {"short colour", "Gamut Warn Color", {kRegBinary, {0xFF, 0xFF}}},
        {"long colour", "Gamut Warn Color", {kRegBinary, std::vector<uint8_t>(8, 0xFF)}},
        {"colour as a DWORD", "Gamut Warn Color", {kRegDword, FakeStore::Le(0xFFFFFFFF, 4)}},
        {"2-byte binary level", "Zebra Level", {kRegBinary, {50, 0}}},
        {"level as 4 bytes of binary", "Zebra Level", {kRegBinary, FakeStore::Le(50, 4)}},
        {"string", "Zebra Level", {1, {'5', '0', 0}}},
        {"zebra level above 100", "Zebra Level", {kRegDword, FakeStore::Le(101, 4)}},
        {"negative zebra level", "Zebra Level", {kRegDword, FakeStore::Le(uint32_t(-1), 4)}},
        {"gamut level below 90", "Gamut Level", {kRegDword, FakeStore::Le(89, 4)}},
        {"zebra type 2", "Zebra Type", {kRegDword, FakeStore::Le(2, 4)}},
        {"check state 2", "WFM Color Trace", {kRegDword, FakeStore::Le(2, 4)}},
        {"calibration 5", "VS Calibration", {kRegDword, FakeStore::Le(5, 4)}},
        {"line count 81", "WFM Line Count", {kRegDword, FakeStore::Le(81, 4)}},
        {"negative line count", "VS Line Count", {kRegDword, FakeStore::Le(uint32_t(-5), 4)}},
        {"white 0", "Levels White", {kRegDword, FakeStore::Le(0, 4)}},
        {"white 256", "Levels White", {kRegDword, FakeStore::Le(256, 4)}},
        {"black at the white level", "Levels Black", {kRegDword, FakeStore::Le(255, 4)}},
        {"black setting 100", "Levels Black IRE", {kRegDword, FakeStore::Le(100, 4)}},
        {"black setting 150", "Levels Black IRE", {kRegDword, FakeStore::Le(150, 4)}},
        {"negative black setting", "Levels Black IRE", {kRegDword, FakeStore::Le(uint32_t(-3), 4)}},
        {"empty rectangle", "Preview Rect", {kRegBinary, FakeStore::RectBytes(50, 50, 50, 290)}},
        {"inverted rectangle", "WFM Rect", {kRegBinary, FakeStore::RectBytes(400, 70, 70, 310)}},
        {"huge rectangle", "VS Rect", {kRegBinary, FakeStore::RectBytes(0, 0, 1025, 240)}},
        {"wrapping rectangle", "VS Rect", {kRegBinary, FakeStore::RectBytes(INT32_MAX, 0, INT32_MIN + 100, 240)}},
        {"far-off rectangle", "Preview Rect", {kRegBinary, FakeStore::RectBytes(1 << 20, 0, (1 << 20) + 320, 240)}},
        {"short rectangle", "Preview Rect", {kRegBinary, std::vector<uint8_t>(12, 1)}},
    };
    Preferences defaults;
    SetAllPreferenceDefaults(&defaults);
    // A store full of valid defaults, copied afresh for each row, so the planted value is the only
    // one that can be refused.
    FakeStore clean;
    SavePreferencesTo(clean, defaults);
    for (const Case& c : cases) {
        FakeStore store = clean;
        store.writes.clear();
        store.values[c.name] = c.stored;
        Preferences p = Garbage();
        LoadPreferencesFrom(store, &p);
        EXPECT_EQ(std::memcmp(&p, &defaults, sizeof p), 0) << c.what;
        // Exactly one write: the bad value is repaired and the sixteen good ones are left alone.
        EXPECT_EQ(store.writes, std::vector<std::string>{c.name}) << c.what;
        // The type must be restored as well, or a value stored under the wrong type would be
        // refused again on the next load.
        EXPECT_EQ(store.values[c.name].type, clean.values[c.name].type) << c.what;
        EXPECT_EQ(store.values[c.name].bytes, clean.values[c.name].bytes) << c.what;
    }
}

TEST(Preferences, LevelsAreCheckedAgainstEachOther)
{
    struct Case {
        uint32_t white, black, setting;
        int32_t loadedWhite, loadedBlack, loadedSetting;
    };
    // A refused black falls back to 0 and is not clamped below white: white 100 with black 200
    // loads as 100 and 0. White is settled first, so a stored 300 becomes 255 before black 254 is
    // compared with it.
    const Case cases[] = {
        {235, 16, 200, 235, 16, 200},   // Rec. 601 NTSC
        {235, 234, 99, 235, 234, 99},   // black just below white, setting just below 100 IRE
        {100, 200, 0, 100, 0, 0},       // black above the stored white: black's default
        {300, 254, 0, 255, 254, 0},     // white out of range: with its default 255, black 254 fits
        {1, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        FakeStore store;
        store.SetDword("Levels White", c.white);
        store.SetDword("Levels Black", c.black);
        store.SetDword("Levels Black IRE", c.setting);
        Preferences p;
        LoadPreferencesFrom(store, &p);
        EXPECT_EQ(+p.levelsWhite, c.loadedWhite) << c.white << " " << c.black;
        EXPECT_EQ(+p.levelsBlack, c.loadedBlack) << c.white << " " << c.black;
        EXPECT_EQ(+p.levelsBlackIre, c.loadedSetting) << c.white << " " << c.black;
        // Holds for each row, whatever was stored: black ends below white.
        EXPECT_LT(+p.levelsBlack, +p.levelsWhite);
    }
}

TEST(Preferences, TheTableDescribesEveryByteOnce)
{
    // Counts how many table entries cover each byte of the record. A gap leaves 0 and an overlap
    // gives 2, so a field added to the record without a table entry fails the last check.
    std::vector<int> owner(sizeof(Preferences), 0);
    int stored = 0;
    for (int32_t i = 0; i < kPreferenceFieldCount; ++i) {
        const PreferenceField& f = kPreferenceFields[i];
        for (int b = f.offset; b < f.offset + f.width; ++b)
            ++owner[b];
        // An entry without a name is part of the record but is never stored; it still counts
        // towards the covered bytes.
        if (f.valueName != nullptr) {
            // Stops the test before an extra named entry could index past the end of the seventeen
            // expected names.
            ASSERT_LT(stored, 17);
            EXPECT_STREQ(f.valueName, kReadOrder[stored]);
            ++stored;
        }
    }
    EXPECT_EQ(stored, 17);
    EXPECT_EQ(owner, std::vector<int>(sizeof(Preferences), 1));
}

}  // namespace
