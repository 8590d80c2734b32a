// The adjustment record: new records, the change test, the upgrades of older stored records
// through the strict stand-in heap, and the host's PiPL list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/adjust/AdjustParams.h"
#include "standin/core/StandinHeap.h"

namespace adjust {
namespace {

AdjustParams NewRecord()
{
    AdjustParams p;
    std::memset(&p, 0, sizeof p);
    InitParams(p);
    return p;
}

template <typename T>
T Read(const char* block, size_t offset)
{
    T v;
    std::memcpy(&v, block + offset, sizeof v);
    return v;
}

TEST(AdjustRecord, NewRecordIsIdentityWithItsSnapshotTaken)
{
    const AdjustParams p = NewRecord();
    EXPECT_EQ(+p.version, 262);
    EXPECT_EQ(+p.red.blackStretch, 100);
    EXPECT_EQ(+p.chroma.pedestal, 0);
    EXPECT_EQ(+p.saturation, 100);
    for (int k = 0; k < kCurveCount; ++k)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(+p.curveTables[k][i], i) << "table " << k;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(+p.satMix[i], i);
    EXPECT_FALSE(CurveValuesChanged(p));
    EXPECT_EQ(+p.snapshot[0], 0);     // rgb.pedestal
    EXPECT_EQ(+p.snapshot[13], 100);  // green.blackStretch: the reserved word is skipped
    EXPECT_EQ(+p.stats.sampleX, -1);
    EXPECT_EQ(+p.stats.sampleY, -1);
    EXPECT_EQ(+p.view.levelsWhite, 255);
    EXPECT_EQ(+p.view.previewRect.left, -1);
    EXPECT_EQ(+p.view.vsRect.left, -1);
    EXPECT_EQ(+p.wfmEnable + p.vsEnable + p.curveEnable, 3);
    EXPECT_EQ(+p.zebraEnable + p.gamutWarnEnable + p.sampleEnable, 0);
}

// Each of the 38 compared values, changed alone, fails the change test; the levels, R-Y and B-Y
// and the reserved word do not.
TEST(AdjustRecord, ChangeTestComparesExactlyTheCurveValues)
{
    std::vector<size_t> compared = {offsetof(AdjustParams, saturation), offsetof(AdjustParams, hue)};
    for (size_t channel : {offsetof(AdjustParams, rgb), offsetof(AdjustParams, red), offsetof(AdjustParams, green),
                           offsetof(AdjustParams, blue), offsetof(AdjustParams, luma), offsetof(AdjustParams, chroma)})
        for (size_t k = 0; k < 6; ++k)
            compared.push_back(channel + 4 * k);
    ASSERT_EQ(compared.size(), 38u);
    for (size_t offset : compared) {
        AdjustParams p = NewRecord();
        char* bytes = reinterpret_cast<char*>(&p);
        const int32_t v = Read<int32_t>(bytes, offset) + 1;
        std::memcpy(bytes + offset, &v, 4);
        EXPECT_TRUE(CurveValuesChanged(p)) << "offset " << offset;
        SnapshotAdjustParams(p);
        EXPECT_FALSE(CurveValuesChanged(p)) << "offset " << offset;
    }
    const size_t ignored[] = {offsetof(AdjustParams, view.levelsWhite), offsetof(AdjustParams, view.levelsBlack),
                              offsetof(AdjustParams, view.levelsBlackIre), offsetof(AdjustParams, rMinusY) + 8,
                              offsetof(AdjustParams, bMinusY), offsetof(AdjustParams, reserved52)};
    for (size_t offset : ignored) {
        AdjustParams p = NewRecord();
        char* bytes = reinterpret_cast<char*>(&p);
        const int32_t v = Read<int32_t>(bytes, offset) + 7;
        std::memcpy(bytes + offset, &v, 4);
        EXPECT_FALSE(CurveValuesChanged(p)) << "offset " << offset;
    }
}

class AdjustUpgrade : public testing::Test {
protected:
    void SetUp() override { heap_.Install(); }

    // A stored record of `version` in a handle of `size` bytes: a new record's bytes with the
    // fields an upgrade fills set to marker values.
    MemHandle Stored(int32_t version, int32_t size)
    {
        AdjustParams p = NewRecord();
        p.version = version;
        p.view.levelsWhite = 235, p.view.levelsBlack = 16, p.view.levelsBlackIre = 200;
        p.view.previewRect = {5, 6, 7, 8};
        p.view.wfmRect.left = p.view.vsRect.left = 5;
        p.view.previewFloating = p.view.wfmFloating = p.view.vsFloating = p.view.chromaDisplay = p.view.peakIndicators = 1;
        p.view.splitHorizontal = 1;
        MemHandle h = heap_.NewHandle(size, true);
        std::memcpy(*h, &p, size_t(size < kParamsSize ? size : kParamsSize));
        return h;
    }

    StandinHeap heap_;
    HostMemory mem_ = StandinHeap::Services();
};

TEST_F(AdjustUpgrade, FillsTheFieldsAddedSinceTheStoredVersion)
{
    const struct {
        int32_t version;
        int32_t size;
        bool stamp;
        int32_t white, black, setting;  // expected levels
        int32_t rectLeft;
        uint8_t viewBytes;               // previewFloating .. peakIndicators, splitHorizontal apart
        int32_t versionAfter;
    } cases[] = {
        {260, 4556, false, 255, 0, 0, -1, 0, 260},  // the layout before the levels
        {260, 4556, true, 255, 0, 0, -1, 0, 262},
        {-3, 4622, false, 255, 0, 0, -1, 0, -3},    // comparisons are signed
        {261, 4568, false, 235, 16, 200, -1, 0, 261},
        {261, 4568, true, 235, 16, 200, -1, 0, 262},
        {263, 5000, false, 235, 16, 200, 5, 1, 263},  // a newer record is only cut to size
    };
    for (const auto& c : cases) {
        MemHandle h = Stored(c.version, c.size);
        EXPECT_EQ(UpgradeParams(mem_, h, c.stamp), kParamsSize) << c.version;
        ASSERT_EQ(heap_.HandleSize(h), kParamsSize);
        const char* b = *h;
        EXPECT_EQ(Read<int32_t>(b, offsetof(AdjustParams, version)), c.versionAfter);
        EXPECT_EQ(Read<int32_t>(b, offsetof(AdjustParams, view.levelsWhite)), c.white) << c.version;
        EXPECT_EQ(Read<int32_t>(b, offsetof(AdjustParams, view.levelsBlack)), c.black) << c.version;
        EXPECT_EQ(Read<int32_t>(b, offsetof(AdjustParams, view.levelsBlackIre)), c.setting) << c.version;
        for (size_t r : {offsetof(AdjustParams, view.previewRect), offsetof(AdjustParams, view.wfmRect),
                         offsetof(AdjustParams, view.vsRect)})
            EXPECT_EQ(Read<int32_t>(b, r), c.rectLeft) << c.version;
        if (c.size >= 4576) {
            EXPECT_EQ(Read<int32_t>(b, offsetof(AdjustParams, view.previewRect) + 4), 6) << "only the left is set";
        }
        for (size_t v : {offsetof(AdjustParams, view.previewFloating), offsetof(AdjustParams, view.vsFloating),
                         offsetof(AdjustParams, view.peakIndicators)})
            EXPECT_EQ(Read<uint8_t>(b, v), c.viewBytes) << c.version;
        if (c.size > 4620) {
            EXPECT_EQ(Read<uint8_t>(b, offsetof(AdjustParams, view.splitHorizontal)), 1) << "left alone";
        }
        EXPECT_EQ(Read<int32_t>(b, offsetof(AdjustParams, red) + 12), 100) << "values are kept";
    }
}

// The host's resize reports nothing: when it fails, the upgrade sees the old size and writes
// nothing past it (the stand-in heap's blocks are exact, so AddressSanitizer would see a write).
TEST_F(AdjustUpgrade, FailedResizeWritesNothingPastTheStoredBlock)
{
    const struct {
        int32_t size;
        int32_t white;  // levelsWhite after, when the block holds it (-1: outside)
    } cases[] = {{4552, -1}, {4558, -1}, {4560, 255}, {4600, 255}};
    for (const auto& c : cases) {
        MemHandle h = Stored(200, c.size);
        heap_.FailNext(StandinFailure::kSetMemHandleSize);
        EXPECT_EQ(UpgradeParams(mem_, h, true), c.size);
        EXPECT_EQ(heap_.HandleSize(h), c.size);
        EXPECT_EQ(Read<int32_t>(*h, 0), 262);
        if (c.white >= 0) {
            EXPECT_EQ(Read<int32_t>(*h, offsetof(AdjustParams, view.levelsWhite)), c.white);
        }
    }
    MemHandle tiny = heap_.NewHandle(3, true);
    EXPECT_EQ(UpgradeParams(mem_, tiny, true), 3);
    EXPECT_EQ(heap_.HandleSize(tiny), 3) << "a block without a version is left alone";
    EXPECT_EQ(UpgradeParams(mem_, nullptr, true), 0);
}

// The PiPL list covers the record in order: every entry starts where the table says, the sizes
// add up to the record, and the adjustable flag stands on the 48 channel values, Saturation and
// Hue only.
TEST(AdjustRecord, PiplEntriesCoverTheRecordInOrder)
{
    const RecordLayout& l = kAdjustLayout;
    ASSERT_EQ(l.piplCount, 100);
    std::vector<int32_t> start(size_t(l.piplCount) + 1, 0);
    for (int32_t i = 0; i < l.piplCount; ++i)
        start[size_t(i) + 1] = start[size_t(i)] + l.pipl[i].size;
    EXPECT_EQ(start[100], kParamsSize);
    const struct {
        int entry;  // 1-based, as the host numbers them
        int32_t offset;
    } at[] = {{2, 4},     {8, 28},    {14, 52},   {15, 56},   {39, 152},  {51, 200},  {53, 208},
              {54, 3280}, {55, 4304}, {57, 4306}, {58, 4310}, {62, 4314}, {63, 4318}, {68, 4338},
              {73, 4343}, {75, 4351}, {76, 4352}, {77, 4544}, {83, 4568}, {87, 4584}, {91, 4600},
              {95, 4616}};
    for (const auto& a : at)
        EXPECT_EQ(start[size_t(a.entry - 1)], a.offset) << "entry " << a.entry;
    int adjustable = 0;
    for (int32_t i = 0; i < l.piplCount; ++i)
        if (l.pipl[i].flags == kParamFlagAdjustable) {
            ++adjustable;
            EXPECT_TRUE((start[size_t(i)] >= 4 && start[size_t(i)] < 200 && start[size_t(i)] != 52) ||
                        start[size_t(i)] == 200 || start[size_t(i)] == 204)
                << l.pipl[i].hostName;
        }
    EXPECT_EQ(adjustable, 50);
    EXPECT_STREQ(l.pipl[1].hostName, "RGB ped");
    EXPECT_STREQ(l.pipl[12].hostName, "R knee slope");
    EXPECT_STREQ(l.pipl[38].hostName, "R-Y ped");
    EXPECT_STREQ(l.pipl[51].hostName, "Hue");
    EXPECT_STREQ(l.pipl[60].hostName, "Sample Enable");
    EXPECT_STREQ(l.pipl[82].hostName, "preview.t");
    EXPECT_STREQ(l.pipl[93].hostName, "vs.r");
}

// The parameter tool's fields land where the record has them.
TEST(AdjustRecord, NamedFieldsMatchTheRecord)
{
    const struct {
        const char* name;
        size_t offset;
        int32_t size;
    } cases[] = {{"rgb.pedestal", offsetof(AdjustParams, rgb), 4},
                 {"chroma.kneeSlope", offsetof(AdjustParams, chroma) + 20, 4},
                 {"saturation", offsetof(AdjustParams, saturation), 4},
                 {"hue", offsetof(AdjustParams, hue), 4},
                 {"levelsBlackIre", offsetof(AdjustParams, view.levelsBlackIre), 4},
                 {"vsRect.bottom", offsetof(AdjustParams, view.vsRect) + 12, 4},
                 {"stats.sampleY", offsetof(AdjustParams, stats) + 29, 4},
                 {"peakIndicators", offsetof(AdjustParams, view.peakIndicators), 1}};
    for (const auto& c : cases) {
        const RecordField* f = FindRecordField(kAdjustLayout, c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(size_t(f->offset), c.offset) << c.name;
        EXPECT_EQ(f->size, c.size) << c.name;
    }
    std::vector<uint8_t> made(kParamsSize, 0);
    kAdjustLayout.makeNew(made.data());
    const AdjustParams p = NewRecord();
    EXPECT_EQ(std::memcmp(made.data(), &p, sizeof p), 0);
}

}  // namespace
}  // namespace adjust
