// The bandwidth limit record (defaults, presets, upgrade, PiPL list), the table look-ups, and the
// per-clip kernel block against the strict stand-in heap.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/bandwidth/BandwidthInstance.h"
#include "filters/bandwidth/BandwidthParams.h"
#include "filters/bandwidth/BandwidthRender.h"
#include "filters/bandwidth/BandwidthTables.h"
#include "standin/core/Frame.h"
#include "standin/core/StandinHeap.h"

namespace {

using bandwidth::BandwidthInstance;
using bandwidth::BandwidthParams;
using bandwidth::kBandwidthLayout;

// The designed part of a kernel: its length, divisor and first `taps` coefficients (the entries
// after them keep whatever an earlier, longer design left).
bool SameDesign(const FirKernel& a, const FirKernel& b)
{
    return a.taps == b.taps && a.divisor == b.divisor && a.taps >= 0 && a.taps <= 50 &&
           std::memcmp(a.coef, b.coef, sizeof(int16_t) * size_t(a.taps)) == 0;
}

BandwidthParams NewRecord()
{
    BandwidthParams p;
    std::memset(&p, 0, sizeof p);
    kBandwidthLayout.makeNew(reinterpret_cast<uint8_t*>(&p));
    return p;
}

TEST(BandwidthRecord, NewRecord)
{
    // "BetaSP (UVW)" at 13.5 MHz: 4000 and 1000 kHz, both planes on, the view fields unset.
    const BandwidthParams p = NewRecord();
    EXPECT_EQ(p.version, 0x101);
    EXPECT_EQ(p.lumaBW, 4000);
    EXPECT_EQ(p.chromaBW, 1000);
    EXPECT_EQ(p.sampleRate, 13500000);
    EXPECT_EQ(p.presetTarget, 4);
    EXPECT_EQ(p.lumaOn, 1);
    EXPECT_EQ(p.chromaOn, 1);
    EXPECT_EQ(p.splitPos, 0);
    EXPECT_EQ(p.previewRect.left, -1);
    EXPECT_EQ(p.previewRect.right, 0);
    EXPECT_EQ(p.levelsWhite, 255);
    EXPECT_EQ(p.reserved4 | p.reserved12 | p.reserved20, 0);
    EXPECT_EQ(p.lumaKernel.taps, 0);  // designed by the dialog, not by a new record
}

TEST(BandwidthRecord, Presets)
{
    struct Case {
        int32_t preset, luma, chroma;
    };
    // From 5000 / 1500: each preset's limits; "Other" (11) and indices outside the table keep them.
    const Case cases[] = {{1, 5500, 1000}, {2, 5500, 2500}, {3, 4500, 1500}, {4, 4000, 1000},
                          {5, 5000, 600},  {6, 5000, 600},  {7, 4100, 600},  {8, 3100, 600},
                          {9, 4000, 600},  {10, 3000, 600}, {11, 5000, 1500}, {0, 5000, 1500},
                          {12, 5000, 1500}, {-1, 5000, 1500}};
    for (const Case& c : cases) {
        BandwidthParams p = NewRecord();
        p.lumaBW = 5000;
        p.chromaBW = 1500;
        bandwidth::ApplyPreset(p, c.preset);
        EXPECT_EQ(p.lumaBW, c.luma) << c.preset;
        EXPECT_EQ(p.chromaBW, c.chroma) << c.preset;
    }
    EXPECT_STREQ(BandwidthPresetTexts[6], "3/4\" U-Matic SP");
}

TEST(BandwidthRecord, TableLookups)
{
    int32_t v = -5;
    EXPECT_TRUE(LookupTableValue(kSampleRateCode, 128, 3, v));
    EXPECT_EQ(v, 18000000);
    EXPECT_TRUE(LookupTableValue(kPresetCode, 129, 1, v));
    EXPECT_EQ(v, 2500);
    v = -5;
    EXPECT_FALSE(LookupTableValue(kSampleRateCode, 129, 0, v));  // unknown id
    EXPECT_FALSE(LookupTableValue(kPresetCode, 128, -1, v));     // nothing selected in the list
    EXPECT_FALSE(LookupTableValue(kPresetCode, 128, 11, v));
    EXPECT_EQ(v, -5);

    int32_t i = -5;
    EXPECT_TRUE(FindTableIndex(kPresetCode, 128, i, 0));  // the first 0: "Other"
    EXPECT_EQ(i, 10);
    EXPECT_TRUE(FindTableIndex(kSampleRateCode, 128, i, 13500000));
    EXPECT_EQ(i, 1);
    i = -5;
    EXPECT_FALSE(FindTableIndex(kSampleRateCode, 128, i, 13500001));
    EXPECT_EQ(i, -5);
}

TEST(BandwidthRecord, PiplEntriesCoverTheRecord)
{
    ASSERT_EQ(kBandwidthLayout.piplCount, 19);
    int32_t total = 0;
    for (int32_t i = 0; i < kBandwidthLayout.piplCount; ++i)
        total += kBandwidthLayout.pipl[i].size;
    EXPECT_EQ(total, 284);
    // The two named, adjustable entries cover lumaBW (byte 8) and chromaBW (byte 16).
    struct Named {
        int32_t index, offset;
        const char* name;
    };
    const Named named[] = {{2, 8, "Luma BW"}, {4, 16, "Chroma BW"}};
    for (const Named& n : named) {
        int32_t offset = 0;
        for (int32_t i = 0; i < n.index; ++i)
            offset += kBandwidthLayout.pipl[i].size;
        EXPECT_EQ(offset, n.offset);
        EXPECT_STREQ(kBandwidthLayout.pipl[n.index].hostName, n.name);
        EXPECT_EQ(kBandwidthLayout.pipl[n.index].flags, kParamFlagAdjustable);
    }
    for (int32_t i = 0; i < kBandwidthLayout.piplCount; ++i)
        if (i != 2 && i != 4) {
            EXPECT_STREQ(kBandwidthLayout.pipl[i].hostName, "") << i;
            EXPECT_EQ(kBandwidthLayout.pipl[i].flags, 0) << i;
        }
    // Kernels as 108-byte groups, the four switches as single bytes.
    EXPECT_EQ(kBandwidthLayout.pipl[8].size, 108);
    EXPECT_EQ(kBandwidthLayout.pipl[8].kind, kParamKindBytes);
    for (int32_t i = 11; i <= 14; ++i)
        EXPECT_EQ(kBandwidthLayout.pipl[i].size, 1) << i;
}

TEST(BandwidthRecord, UpgradeOfAnOlderRecord)
{
    StandinHeap heap;
    heap.Install();
    const HostMemory mem = StandinHeap::Services();

    // A 0x100 record with view fields the older layout did not define.
    BandwidthParams old = NewRecord();
    old.version = 0x100;
    old.lumaBW = 3000;
    old.previewFloating = 1;
    old.previewRect = {10, 20, 30, 40};
    old.levelsWhite = 77;
    old.levelsBlack = 5;
    old.levelsBlackIre = 200;

    // Render road: read through a copy as it stands, not stamped, handle untouched; only bytes a
    // shorter block lacks would be filled.
    BandwidthParams read;
    bandwidth::ReadStoredRecord(reinterpret_cast<const uint8_t*>(&old), int32_t(sizeof old),
                                reinterpret_cast<uint8_t*>(&read));
    EXPECT_EQ(std::memcmp(&read, &old, sizeof old), 0);
    bandwidth::ReadStoredRecord(reinterpret_cast<const uint8_t*>(&old), 260, reinterpret_cast<uint8_t*>(&read));
    EXPECT_EQ(read.version, 0x100);
    EXPECT_EQ(read.lumaBW, 3000);
    EXPECT_EQ(read.previewFloating, 1);
    EXPECT_EQ(read.previewRect.left, 10);
    EXPECT_EQ(read.previewRect.top, 0);
    EXPECT_EQ(read.levelsWhite, 255);
    EXPECT_EQ(read.levelsBlack, 0);
    EXPECT_EQ(read.levelsBlackIre, 0);

    // Dialog upgrade in a shorter handle: resized to 284 and stamped.
    MemHandle h = mem.newHandle(100);
    std::memcpy(*h, &old, 100);
    bandwidth::UpgradeParams(mem, h, true);
    ASSERT_EQ(mem.getHandleSize(h), 284);
    BandwidthParams up;
    std::memcpy(&up, *h, sizeof up);
    EXPECT_EQ(up.version, 0x101);
    EXPECT_EQ(up.lumaBW, 3000);
    EXPECT_EQ(up.levelsWhite, 255);
    EXPECT_EQ(up.previewRect.left, -1);

    // A current record is read as it stands.
    BandwidthParams cur = NewRecord();
    cur.levelsWhite = 235;
    bandwidth::ReadStoredRecord(reinterpret_cast<const uint8_t*>(&cur), 284, reinterpret_cast<uint8_t*>(&read));
    EXPECT_EQ(std::memcmp(&read, &cur, sizeof cur), 0);
    mem.disposeHandle(h);
}

class BandwidthInstanceTest : public testing::Test {
protected:
    void SetUp() override { heap_.Install(); }

    FirKernel Designed(int32_t luma, int32_t chroma, int32_t rate, bool wantLuma)
    {
        FirKernel l{}, c{};
        DesignBandwidthKernels(luma, chroma, rate, l, c);
        return wantLuma ? l : c;
    }

    StandinHeap heap_;
    HostMemory mem_ = StandinHeap::Services();
};

TEST_F(BandwidthInstanceTest, DesignedOnceRedesignedOnAChangeReleased)
{
    BandwidthParams p = NewRecord();
    MemHandle slot = nullptr;
    bool made = false;

    struct Step {
        const char* what;
        int32_t luma, chroma, rate;
        bool expectNew;
    };
    const Step steps[] = {
        {"first render makes and designs", 4000, 1000, 13500000, true},
        {"same inputs reuse", 4000, 1000, 13500000, false},
        {"luma change", 5500, 1000, 13500000, false},
        {"chroma change", 5500, 2500, 13500000, false},
        {"sample rate alone", 5500, 2500, 18000000, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        p.lumaBW = s.luma;
        p.chromaBW = s.chroma;
        p.sampleRate = s.rate;
        BandwidthInstance* inst = bandwidth::PrepareBandwidthInstance(mem_, &slot, p, &made);
        ASSERT_NE(inst, nullptr);
        EXPECT_EQ(made, s.expectNew);
        const FirKernel luma = Designed(s.luma, s.chroma, s.rate, true);
        const FirKernel chroma = Designed(s.luma, s.chroma, s.rate, false);
        EXPECT_TRUE(SameDesign(inst->luma, luma));
        EXPECT_TRUE(SameDesign(inst->chroma, chroma));
        bandwidth::FinishBandwidthRender(mem_, slot);
    }
    EXPECT_EQ(heap_.LiveHandles(), 1);

    // Reuse really skips the design: kernels scribbled in the block survive a render with the
    // same inputs.
    bandwidth::PrepareBandwidthInstance(mem_, &slot, p)->luma.coef[0] = 1234;
    bandwidth::FinishBandwidthRender(mem_, slot);
    EXPECT_EQ(bandwidth::PrepareBandwidthInstance(mem_, &slot, p)->luma.coef[0], 1234);
    bandwidth::FinishBandwidthRender(mem_, slot);

    bandwidth::ReleaseBandwidthInstance(mem_, &slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(heap_.LiveHandles(), 0);
    bandwidth::ReleaseBandwidthInstance(mem_, &slot);  // nothing left: nothing freed
    EXPECT_EQ(heap_.LiveHandles(), 0);
}

TEST_F(BandwidthInstanceTest, TwoClipsKeepTheirOwnKernels)
{
    BandwidthParams a = NewRecord(), b = NewRecord();
    b.lumaBW = 3000;
    b.chromaBW = 600;
    MemHandle slotA = nullptr, slotB = nullptr;
    for (int round = 0; round < 2; ++round) {
        for (int clip = 0; clip < 2; ++clip) {
            const BandwidthParams& p = clip == 0 ? a : b;
            MemHandle* slot = clip == 0 ? &slotA : &slotB;
            BandwidthInstance* inst = bandwidth::PrepareBandwidthInstance(mem_, slot, p);
            ASSERT_NE(inst, nullptr);
            EXPECT_EQ(inst->luma.taps, clip == 0 ? 17 : 23);
            const FirKernel chroma = Designed(p.lumaBW, p.chromaBW, p.sampleRate, false);
            EXPECT_TRUE(SameDesign(inst->chroma, chroma));
            bandwidth::FinishBandwidthRender(mem_, *slot);
        }
    }
    bandwidth::ReleaseBandwidthInstance(mem_, &slotA);
    bandwidth::ReleaseBandwidthInstance(mem_, &slotB);
    EXPECT_EQ(heap_.LiveHandles(), 0);
}

TEST_F(BandwidthInstanceTest, NoBlockCopiesTheSource)
{
    // The host cannot make the block: the frame is copied unchanged and the slot stays empty.
    const Frame src = MakeTestFrame(24, 6, 3);
    Frame dst(24, 6, 0x12345678u);
    MemHandle slot = nullptr;
    heap_.FailNext(StandinFailure::kNewMemHandle);
    EXPECT_EQ(bandwidth::RenderWithInstance(mem_, &slot, NewRecord(), src.View(), dst.View()), nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(dst == src);
    // The next render makes it and filters.
    EXPECT_NE(bandwidth::RenderWithInstance(mem_, &slot, NewRecord(), src.View(), dst.View()), nullptr);
    EXPECT_NE(slot, nullptr);
    EXPECT_FALSE(dst == src);
    bandwidth::ReleaseBandwidthInstance(mem_, &slot);
}

TEST_F(BandwidthInstanceTest, RenderRoadFromTheClipRecord)
{
    const Frame src = MakeTestFrame(40, 5, 1);
    Frame dst(40, 5, 0x01020304u);
    MemHandle slot = nullptr;
    // No record: 1, nothing drawn, no block.
    EXPECT_EQ(bandwidth::RenderClip(mem_, nullptr, &slot, src.View(), dst.View()), 1);
    EXPECT_TRUE(dst == Frame(40, 5, 0x01020304u));
    EXPECT_EQ(slot, nullptr);

    // A stored record renders as the engine does with kernels designed from it; the record's
    // handle is left as it was.
    BandwidthParams p = NewRecord();
    p.lumaBW = 3100;
    p.chromaBW = 600;
    MemHandle h = mem_.newHandle(int32_t(sizeof p));
    std::memcpy(*h, &p, sizeof p);
    EXPECT_EQ(bandwidth::RenderClip(mem_, h, &slot, src.View(), dst.View()), 0);
    FirKernel luma{}, chroma{};
    DesignBandwidthKernels(3100, 600, 13500000, luma, chroma);
    Frame expected(40, 5, 0);
    RenderBandwidthLimit(src.View(), expected.View(), luma, chroma, true, true);
    EXPECT_TRUE(dst == expected);
    EXPECT_EQ(std::memcmp(*h, &p, sizeof p), 0);
    bandwidth::ReleaseBandwidthInstance(mem_, &slot);
    mem_.disposeHandle(h);
}

}  // namespace
