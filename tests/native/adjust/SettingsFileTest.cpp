// The adjustment settings file: the bytes the writer puts down, and the reader on good, short,
// long, newer and out-of-range files, each refused one leaving the record as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/adjust/SettingsFile.h"

namespace adjust {
namespace {

// Settings files are built here as byte vectors, through the writer or record by record, and fed
// to the reader to see what reaches a parameter record. A file is a four-byte magic followed by
// 12-byte entries of tag, key and value, one of which carries the version. Varied supplies
// recognisable values, Saved turns them into the writer's bytes, and AddRecord appends hand-made
// entries in the same format. Results are mostly compared over the whole record, so a partly
// applied file shows up as a difference.
AdjustParams NewRecord()
{
    return NewRecordOf<AdjustParams>(kAdjustLayout);
}

// The record with every one of its 38 values different.
AdjustParams Varied()
{
    AdjustParams p = NewRecord();
    ChannelAdjust* channels[6] = {&p.rgb, &p.red, &p.green, &p.blue, &p.luma, &p.chroma};
    // The channel index is added to each base value, so swapped channels or swapped fields show
    // up: chroma (i = 5) gets knee level 80 + 5 = 85, red (i = 1) gets knee slope 91.
    for (int i = 0; i < 6; ++i)
        *channels[i] = {-10 - i, 110 + i, 120 + i, 130 + i, 80 + i, 90 + i};
    p.hue = -4050;
    p.saturation = 750;
    return p;
}

// The buffer gets its full size first, because WriteSettingsFile receives a bare pointer and no
// length.
std::vector<uint8_t> Saved(const AdjustParams& p)
{
    std::vector<uint8_t> file(kSettingsFileBytes);
    WriteSettingsFile(p, file.data());
    return file;
}

// Appends 12 bytes, each word low byte first whatever the machine's byte order. A tag therefore
// reads backwards in the file, "rgbs" as s b g r, and a negative value is stored in two's
// complement, -10 as F6 FF FF FF. The array reference admits only tags of four letters plus the
// terminator.
void AddRecord(std::vector<uint8_t>& file, const char (&tag)[5], uint32_t key, int32_t value)
{
    const uint32_t t = FourCharCode(tag);
    for (uint32_t word : {t, key, uint32_t(value)})
        for (int i = 0; i < 4; ++i)
            file.push_back(uint8_t(word >> (8 * i)));
}

// Compares all bytes, so a change to the curve tables or the view fields counts as well as one to
// the adjustments.
bool SameValues(const AdjustParams& a, const AdjustParams& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SettingsFile, SavedBytesAreTheMagicTheVersionAndTheValuesInOrder)
{
    const std::vector<uint8_t> file = Saved(Varied());
    // 4 bytes of magic plus 39 entries of 12 bytes: the version and the 38 values.
    ASSERT_EQ(file.size(), 472u);
    const uint8_t head[16] = {'T', 'W', 'v', 'a', 'r', 'e', 'v', 's', 0xE8, 0x03, 0, 0, 0x06, 0x01, 0, 0};
    EXPECT_EQ(std::memcmp(file.data(), head, sizeof head), 0);
    // rgbs 1000 = -10, then reds 1005 = 91 (record 12), hues 1000 = -4050, hues 1001 = 750 last.
    const uint8_t rgbPedestal[12] = {'s', 'b', 'g', 'r', 0xE8, 0x03, 0, 0, 0xF6, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(file.data() + 16, rgbPedestal, 12), 0);
    const uint8_t redSlope[12] = {'s', 'd', 'e', 'r', 0xED, 0x03, 0, 0, 91, 0, 0, 0};
    // Entry 0 is the version and entries 1 to 6 are rgb, so red takes 7 to 12 and its slope starts
    // at byte 4 + 12 * 12 = 148.
    EXPECT_EQ(std::memcmp(file.data() + 4 + 12 * 12, redSlope, 12), 0);
    const uint8_t hue[12] = {'s', 'e', 'u', 'h', 0xE8, 0x03, 0, 0, 0x2E, 0xF0, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(file.data() + 472 - 24, hue, 12), 0);
    const uint8_t saturation[12] = {'s', 'e', 'u', 'h', 0xE9, 0x03, 0, 0, 0xEE, 0x02, 0, 0};
    EXPECT_EQ(std::memcmp(file.data() + 472 - 12, saturation, 12), 0);
    // The value table runs channel by channel with six values each, so index 4 * 6 + 4 is the
    // fifth value of the fifth channel.
    EXPECT_STREQ(kSettingsValues[4 * 6 + 4].displayName, "Luma knee level");
    // The table refers to record fields by name, so a name that the layout lacks would go
    // unnoticed at compile time.
    for (const SettingsValue& v : kSettingsValues)
        EXPECT_NE(FindRecordField(kAdjustLayout, v.field), nullptr) << v.field;
}

TEST(SettingsFile, ASavedFileLoadsIntoAnotherRecordWhateverItsMagic)
{
    const AdjustParams saved = Varied();
    std::vector<uint8_t> file = Saved(saved);
    // The four magic bytes must be present, but their content does not decide whether the file
    // loads.
    file[0] = 'X';
    AdjustParams p = NewRecord();
    ASSERT_EQ(ReadSettingsFile(file.data(), file.size(), p), SettingsFileCheck::kLoaded);
    EXPECT_EQ(p.hue, -4050);
    EXPECT_EQ(p.saturation, 750);
    EXPECT_EQ(p.chroma.kneeLevel, 85);
    AdjustParams expected = NewRecord();
    // Takes the channel values as one block, from rgb up to the field before which they end; hue
    // and saturation lie apart and are set singly.
    std::memcpy(&expected.rgb, &saved.rgb, offsetof(AdjustParams, rMinusY) - offsetof(AdjustParams, rgb));
    expected.hue = saved.hue;
    expected.saturation = saved.saturation;
    EXPECT_TRUE(SameValues(p, expected)) << "the 38 values are taken and nothing else";
}

TEST(SettingsFile, RecordsInAnyOrderTheFirstOfTwoCountsAndMissingOnesKeepTheirValues)
{
    std::vector<uint8_t> file = {'T', 'W', 'v', 'a'};
    AddRecord(file, "rgbs", 1002, 250);
    AddRecord(file, "zzzz", 1000, 99999);  // unknown: passed over
    // The version may follow values it applies to, and an older one such as 261 is accepted.
    AddRecord(file, "sver", 1000, 261);
    AddRecord(file, "rgbs", 1002, 300);
    AdjustParams p = NewRecord();
    ASSERT_EQ(ReadSettingsFile(file.data(), file.size(), p), SettingsFileCheck::kLoaded);
    EXPECT_EQ(p.rgb.gamma, 250);
    EXPECT_EQ(p.rgb.gain, 100);

    // With no value entries at all the load still succeeds, and a record that is not at its
    // defaults shows that nothing is reset.
    std::vector<uint8_t> versionOnly = {'T', 'W', 'v', 'a'};
    AddRecord(versionOnly, "sver", 1000, 262);
    AdjustParams q = Varied();
    ASSERT_EQ(ReadSettingsFile(versionOnly.data(), versionOnly.size(), q), SettingsFileCheck::kLoaded);
    EXPECT_TRUE(SameValues(q, Varied()));
}

TEST(SettingsFile, RefusedFilesChangeNothing)
{
    const std::vector<uint8_t> good = Saved(Varied());
    // Cuts into the last entry, leaving 7 of its 12 bytes.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
    std::vector<uint8_t> magicOnly(good.begin(), good.begin() + 3);
    std::vector<uint8_t> oversized = good;
    // The padding consists of whole entries with an unknown tag, which are otherwise passed over,
    // so the size alone is the reason for refusal.
    while (oversized.size() <= size_t(kSettingsFileMaxBytes))
        AddRecord(oversized, "zzzz", 1, 0);
    std::vector<uint8_t> newer = good;
    // Byte 12 is the low byte of the version value, after 4 bytes of magic, 4 of tag and 4 of key:
    // 0x106 becomes 0x107.
    newer[12] = 0x07;  // version 263
    std::vector<uint8_t> unversioned(good.begin(), good.begin() + 4);
    // Skips bytes 4 to 15, the version entry. A file without one is refused with the same result
    // as a newer one.
    unversioned.insert(unversioned.end(), good.begin() + 16, good.end());
    // Values one step outside the typed ranges, at the end of the file so that the others are
    // good and would be taken first by a reader that stops at the bad one.
    struct OutOfRange {
        char tag[5];
        uint32_t key;
        int32_t value;
    };
    const OutOfRange outside[] = {{"rgbs", 1000, -101}, {"reds", 1000, 101}, {"grns", 1001, 99},
                                  {"blus", 1002, 0},    {"lums", 1003, 501}, {"cros", 1004, 69},
                                  {"cros", 1005, 151},  {"hues", 1001, 801}, {"hues", 1001, -1}};
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        SettingsFileCheck check;
    } cases[] = {
        {"truncated", truncated, SettingsFileCheck::kTruncated},
        {"shorter than the magic", magicOnly, SettingsFileCheck::kTruncated},
        {"oversized", oversized, SettingsFileCheck::kTooLarge},
        {"version 263", newer, SettingsFileCheck::kNewerVersion},
        {"no version", unversioned, SettingsFileCheck::kNewerVersion},
    };
    for (const auto& c : cases) {
        AdjustParams p = NewRecord();
        EXPECT_EQ(ReadSettingsFile(c.file.data(), c.file.size(), p), c.check) << c.name;
        EXPECT_TRUE(SameValues(p, NewRecord())) << c.name;
    }
    for (const OutOfRange& o : outside) {
        std::vector<uint8_t> file = {'T', 'W', 'v', 'a'};
        AddRecord(file, "sver", 1000, 262);
        // This good gamma must not survive the refusal, so the reader has to check the later
        // entries before it changes the record.
        AddRecord(file, "rgbs", 1002, 250);
        AddRecord(file, o.tag, o.key, o.value);
        AdjustParams p = NewRecord();
        EXPECT_EQ(ReadSettingsFile(file.data(), file.size(), p), SettingsFileCheck::kOutOfRange) << o.tag << o.key;
        EXPECT_TRUE(SameValues(p, NewRecord())) << o.tag << o.key;
    }
    // The ends of the typed ranges are good, and the hue takes any angle.
    std::vector<uint8_t> ends = {'T', 'W', 'v', 'a'};
    AddRecord(ends, "sver", 1000, 262);
    AddRecord(ends, "rgbs", 1000, -100);
    AddRecord(ends, "lums", 1003, 500);
    AddRecord(ends, "hues", 1001, 800);
    // The most negative value also shows that the hue is stored as read, without being negated or
    // reduced to one turn.
    AddRecord(ends, "hues", 1000, INT32_MIN);
    AdjustParams p = NewRecord();
    ASSERT_EQ(ReadSettingsFile(ends.data(), ends.size(), p), SettingsFileCheck::kLoaded);
    EXPECT_EQ(p.rgb.pedestal, -100);
    EXPECT_EQ(p.luma.gain, 500);
    EXPECT_EQ(p.saturation, 800);
    EXPECT_EQ(p.hue, INT32_MIN);
}

}  // namespace
}  // namespace adjust
