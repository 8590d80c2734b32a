// The gamut limit and skin detail plug-ins rendering through their DLLs in the stand-in host,
// compared with the native engines linked into this program.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/gamut/GamutParams.h"
#include "filters/skindetail/SkinDetailParams.h"
#include "standin/core/Frame.h"
#include "standin/host/ClipHost.h"
#include "tests/wine/HostChecks.h"
#include "tests/wine/PluginPath.h"

namespace {

// Loads each plug-in DLL into a ClipHost, hands it parameter records as raw bytes, and requires
// its render to equal, pixel for pixel, what the linked RenderHook makes from the same test frame.
// Each test then reads the record back from the host to see what the render did to it, and ends a
// round with CallsLeftNothing. Load, SetFrames and SetParamBytes come before the first Render.
// Current records go in whole, while older ones are built at full size and then cut to their
// version's length.
template <typename Record>
std::vector<uint8_t> BytesOf(const Record& r)
{
    std::vector<uint8_t> b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// Starts from a complete record made for the gamut layout, so fields not passed in here keep the
// values NewRecordOf gave them.
gamut::GamutParams GamutRecord(int32_t mcl, int32_t system, int32_t method, uint8_t pedestal)
{
    gamut::GamutParams p = NewRecordOf<gamut::GamutParams>(gamut::kGamutLayout);
    p.maxChromaLevel = mcl;
    p.videoSystem = system;
    p.limitMethod = method;
    p.allowPedestal = pedestal;
    return p;
}

TEST(GamutPlugin, RendersLikeTheEngine)
{
    ClipHost host;
    std::string error;
    ASSERT_TRUE(host.Load(PluginFilePath("Fl-TWGamut"), error)) << error;
    // The two frames come from different third arguments, and the render below asks for index 1,
    // so a plug-in that took frame 0 would be compared with the wrong source.
    host.SetFrames({MakeTestFrame(96, 64, 0), MakeTestFrame(96, 64, 1)});
    struct Case {
        int32_t mcl, system, method;
        uint8_t pedestal;
    } cases[] = {{110, 0, 0, 0}, {90, 1, 1, 1}, {130, 0, 1, 0}, {100, 1, 0, 1}};
    for (const Case& c : cases) {
        gamut::GamutParams p = GamutRecord(c.mcl, c.system, c.method, c.pedestal);
        ASSERT_TRUE(host.SetParamBytes(BytesOf(p)));
        Frame out;
        EXPECT_EQ(host.Render(1, out), 0);
        Frame src = MakeTestFrame(96, 64, 1), expect(96, 64, 0);
        gamut::RenderHook(p, src.View(), expect.View(), false, nullptr);
        EXPECT_TRUE(out == expect) << "mcl " << c.mcl << " system " << c.system << " method " << c.method;
        // Without this, a case in which plug-in and engine both left the picture untouched would
        // still pass the comparison above.
        EXPECT_FALSE(out == src) << "the test clip has out-of-gamut pixels";
        EXPECT_TRUE(host.ParamBytes() == BytesOf(p)) << "a render of a current record leaves it alone";
        EXPECT_TRUE(CallsLeftNothing(host));
    }
}

TEST(GamutPlugin, OldRecordIsFilledAtEveryRenderAndKeepsItsVersion)
{
    ClipHost host;
    std::string error;
    ASSERT_TRUE(host.Load(PluginFilePath("Fl-TWGamut"), error)) << error;
    host.SetFrames({MakeTestFrame(32, 24, 0)});
    gamut::GamutParams p = GamutRecord(95, 0, 1, 0);
    // The version has to change along with the length: the cut below drops the tail, but p itself
    // stays complete for the native render.
    p.version = gamut::kVersion257;
    std::vector<uint8_t> old = BytesOf(p);
    old.resize(gamut::kRecordSize257);
    ASSERT_TRUE(host.SetParamBytes(old));
    // The second round starts from what the first one left, a record of full size still marked
    // 257, so filling must not depend on the record being short.
    for (int i = 0; i < 2; ++i) {
        Frame out;
        EXPECT_EQ(host.Render(0, out), 0);
        const std::vector<uint8_t> stored = host.ParamBytes();
        // Stops the test on a wrong size, before the copy below reads the first four bytes.
        ASSERT_EQ(stored.size(), size_t(gamut::kRecordSize));
        int32_t version;
        std::memcpy(&version, stored.data(), 4);
        EXPECT_EQ(version, 257);
        Frame src = MakeTestFrame(32, 24, 0), expect(32, 24, 0);
        gamut::RenderHook(p, src.View(), expect.View(), false, nullptr);  // levels 255, 0, 0
        EXPECT_TRUE(out == expect);
        EXPECT_TRUE(CallsLeftNothing(host));
    }
}

TEST(SkinDetailPlugin, RendersLikeTheEngine)
{
    ClipHost host;
    std::string error;
    ASSERT_TRUE(host.Load(PluginFilePath("Fl-TWSkinDetail"), error)) << error;
    // 1100 pixels wide: rows longer than the blur's old fixed line buffer.
    host.SetFrames({MakeTestFrame(1100, 40, 2)});
    // The first and third cases share width and angle, so detail 100 is tried on a selection that
    // detail 50 does change.
    struct Case {
        int32_t detail, width, centerAngle;
        uint8_t invert, previewSelection;
    } cases[] = {{50, 40, -1230, 0, 1}, {0, 90, -3500, 1, 0}, {100, 40, -1230, 0, 0}};
    for (const Case& c : cases) {
        skindetail::SkinDetailParams p = NewRecordOf<skindetail::SkinDetailParams>(skindetail::kSkinDetailLayout);
        p.detail = c.detail, p.width = c.width, p.centerAngle = c.centerAngle;
        p.invertSelection = c.invert, p.previewSelection = c.previewSelection;
        ASSERT_TRUE(host.SetParamBytes(BytesOf(p)));
        Frame out;
        EXPECT_EQ(host.Render(0, out), 0);
        Frame src = MakeTestFrame(1100, 40, 2), expect(1100, 40, 0);
        // The engine gets a copy, which leaves p as it was sent for the comparison with the stored
        // record.
        skindetail::SkinDetailParams q = p;
        skindetail::RenderHook(q, src.View(), expect.View(), false);
        EXPECT_TRUE(out == expect) << "detail " << c.detail;
        // Checks both directions: detail 100 must return the source exactly, and details 50 and 0
        // must alter it.
        EXPECT_EQ(out == src, c.detail == 100);
        // The stored record loses Preview Selection and nothing else.
        p.previewSelection = 0;
        EXPECT_TRUE(host.ParamBytes() == BytesOf(p));
        EXPECT_TRUE(CallsLeftNothing(host));
    }
}

TEST(SkinDetailPlugin, OldRecordsAreFilledAtEveryRender)
{
    ClipHost host;
    std::string error;
    ASSERT_TRUE(host.Load(PluginFilePath("Fl-TWSkinDetail"), error)) << error;
    host.SetFrames({MakeTestFrame(40, 30, 0)});
    for (int32_t version : {257, 258}) {
        skindetail::SkinDetailParams p = NewRecordOf<skindetail::SkinDetailParams>(skindetail::kSkinDetailLayout);
        p.version = version;
        p.detail = 20;
        std::vector<uint8_t> old = BytesOf(p);
        // Each version has its own length, so the plug-in has a different tail to fill in each
        // round.
        old.resize(version == 257 ? skindetail::kRecordSize257 : skindetail::kRecordSize258);
        ASSERT_TRUE(host.SetParamBytes(old));
        Frame out;
        EXPECT_EQ(host.Render(0, out), 0);
        const std::vector<uint8_t> stored = host.ParamBytes();
        ASSERT_EQ(stored.size(), size_t(skindetail::kRecordSize));
        // Compares just the length that was sent, since the added tail has no old counterpart. A
        // version rewritten to the current one would fail here.
        EXPECT_EQ(std::memcmp(stored.data(), old.data(), old.size()), 0) << version;
        Frame src = MakeTestFrame(40, 30, 0), expect(40, 30, 0);
        // The native render uses the uncut p, so the pictures match only if the tail the plug-in
        // filled in acts like the values of a new record.
        skindetail::RenderHook(p, src.View(), expect.View(), false);
        EXPECT_TRUE(out == expect) << version;
        EXPECT_TRUE(CallsLeftNothing(host));
    }
    // Made once after both rounds, with the last filled record still set; the check is repeated
    // because the one in the loop ran before this call.
    EXPECT_EQ(host.Call(2), 0);
    EXPECT_TRUE(CallsLeftNothing(host));
}

}  // namespace
