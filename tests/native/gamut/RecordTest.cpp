// The gamut limit record: the new record, upgrades of version 257 and the render road over the
// clip's handle.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/gamut/GamutParams.h"
#include "standin/core/Frame.h"
#include "tests/native/gamut/RecordFixture.h"

namespace {

using recordtest::NewBytes;
using recordtest::Read;
using recordtest::RecordTest;

TEST_F(RecordTest, NewGamutRecord)
{
    gamut::GamutParams p;
    std::memset(&p, 0, sizeof p);
    gamut::InitParams(p);
    EXPECT_EQ(+p.version, 258);
    EXPECT_EQ(+p.maxChromaLevel, 110);
    EXPECT_EQ(+p.videoSystem | p.limitMethod | p.allowPedestal, 0);
    EXPECT_EQ(+p.wfmEnable + p.vsEnable, 2);
    EXPECT_EQ(+p.stats.sampleX, -1);
    EXPECT_EQ(+p.stats.sampleY, -1);
    EXPECT_EQ(+p.view.previewRect.left & p.view.wfmRect.left & p.view.vsRect.left, -1);
    EXPECT_EQ(+p.view.levelsWhite, 0);
    EXPECT_EQ(+p.view.levelsBlack, 255);
    std::vector<uint8_t> b(sizeof p);
    std::memcpy(b.data(), &p, sizeof p);
    // The reserved words, the spare byte and the unset statistics stay 0.
    for (size_t at : {4u, 20u, 24u, 28u, 37u, 38u, 41u, 54u, 57u, 61u, 64u, 65u, 89u, 100u, 137u})
        EXPECT_EQ(b[at], 0) << "byte " << at;
    // The parameter tool's new record carries the preferences' default levels.
    const std::vector<uint8_t> n = NewBytes(gamut::kGamutLayout);
    EXPECT_EQ(Read<int32_t>(n, 73), 255);
    EXPECT_EQ(Read<int32_t>(n, 77), 0);
}

TEST_F(RecordTest, Upgrade257FillsWhatItLacks)
{
    recordtest::CheckUpgrades(mem, *this, {{"gamut 257", &gamut::kGamutLayout, 257, 73,
                                            {{73, 255}, {77, 0}, {81, 0}, {85, -1}, {101, -1}, {117, -1}},
                                            {133, 134, 135, 136, 137, 138}}});
}

TEST_F(RecordTest, UnknownVersionsAndFailedResizes)
{
    // An unknown version that grows gets the new record's bytes in its new part.
    std::vector<uint8_t> old(60, 0x77);
    const int32_t v = 0x999;
    std::memcpy(old.data(), &v, 4);
    MemHandle h = Store(old);
    gamut::UpgradeParams(mem, h, false);
    std::vector<uint8_t> b = Bytes(h);
    const std::vector<uint8_t> fresh = NewBytes(gamut::kGamutLayout);
    ASSERT_EQ(b.size(), 139u);
    EXPECT_EQ(std::memcmp(b.data(), old.data(), 60), 0);
    EXPECT_EQ(std::memcmp(b.data() + 60, fresh.data() + 60, 139 - 60), 0);

    // A resize that fails leaves the short block: nothing is written past it, and a render
    // reads it through a full-size copy (the heap's sanitizers would catch a read past it).
    std::vector<uint8_t> v257(73, 0);
    const int32_t ver = 257, mcl = 90;
    std::memcpy(v257.data(), &ver, 4);
    std::memcpy(v257.data() + 42, &mcl, 4);
    MemHandle s = Store(v257);
    heap.FailNext(StandinFailure::kSetMemHandleSize, 2);
    gamut::UpgradeParams(mem, s, true);
    EXPECT_EQ(mem.getHandleSize(s), 73);
    EXPECT_EQ(Read<int32_t>(Bytes(s), 0), 258) << "stamped inside the block";
    std::memcpy(*s, &ver, 4);
    Frame src(1, 1, 0xFFFFFFFFu), dst(1, 1, 0);
    EXPECT_EQ(gamut::RenderClip(mem, s, src.View(), dst.View()), 0);
    // 90 IRE: white is over the limit (229) and is scaled down.
    EXPECT_EQ(dst.At(0, 0), 0xFFE4E4E4u);
    EXPECT_EQ(mem.getHandleSize(s), 73);
}

TEST_F(RecordTest, RenderRoadKeepsTheOldVersion)
{
    std::vector<uint8_t> v257(73, 0);
    const int32_t ver = 257, mcl = 90, method = 1, system = 1;
    std::memcpy(v257.data(), &ver, 4);
    std::memcpy(v257.data() + 42, &mcl, 4);
    std::memcpy(v257.data() + 46, &system, 4);
    std::memcpy(v257.data() + 50, &method, 4);
    MemHandle h = Store(v257);
    Frame src(1, 1, 0xFFFFFF00u), dst(1, 1, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gamut::RenderClip(mem, h, src.View(), dst.View()), 0);
        const std::vector<uint8_t> b = Bytes(h);
        ASSERT_EQ(b.size(), 139u);
        EXPECT_EQ(Read<int32_t>(b, 0), 257);
        EXPECT_EQ(Read<int32_t>(b, 73), 255);
    }
    // Yellow, PAL, Reduce Saturation at 90 IRE (upper 229) with the filled levels 255, 0, 0.
    Frame expect(1, 1, 0xFFFFFF00u), out(1, 1, 0);
    gamut::GamutParams p;
    std::memcpy(&p, Bytes(h).data(), sizeof p);
    gamut::RenderHook(p, expect.View(), out.View(), false, nullptr);
    EXPECT_EQ(dst.At(0, 0), out.At(0, 0));
    EXPECT_NE(dst.At(0, 0), 0xFFFFFF00u);

    EXPECT_EQ(gamut::RenderClip(mem, nullptr, src.View(), dst.View()), 1);
}

}  // namespace
