// Every plug-in loaded in the stand-in host: the entry's selectors, what the DLL links and
// exports, and its host resources read back with FindResourceEx.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "host/Pipl.h"
#include "host/win32/PluginEntry.h"
#include "standin/host/ClipHost.h"
#include "tests/wine/PeImage.h"
#include "tests/wine/HostChecks.h"
#include "tools/PluginCatalog.h"
#include "tests/wine/PluginPath.h"

namespace {

std::string PluginPath(const PluginInfo& p) { return PluginFilePath(p.fileName); }

std::string Lower(std::string s)
{
    // The unsigned char parameter matters: tolower is undefined for a negative char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The test parameter is an index into the AllPlugins list.
class EachPlugin : public testing::TestWithParam<int> {
protected:
    const PluginInfo& Plugin() const
    {
        int n = 0;
        return *AllPlugins(&n)[GetParam()];
    }
};

// No record is ever set here. Params is checked before selectors 2 and 4 are called, so the null
// check speaks for the render alone.
TEST_P(EachPlugin, SelectorsWithoutARecord)
{
    ClipHost host;
    std::string error;
    ASSERT_TRUE(host.Load(PluginPath(Plugin()), error)) << error;
    host.SetFrames({MakeTestFrame(8, 6, 0)});
    Frame out;
    EXPECT_EQ(host.Render(0, out), 1);
    EXPECT_TRUE(out == MakeTestFrame(8, 6, 0)) << "a render without a record leaves the destination alone";
    EXPECT_EQ(host.Params(), nullptr);
    EXPECT_EQ(host.Call(2), 0);
    EXPECT_EQ(host.Call(4), 0);
    EXPECT_TRUE(CallsLeftNothing(host));
}

TEST_P(EachPlugin, ImportsByOrdinalAndExportsOnlyXFilter)
{
    const PeImage pe = ReadPeImage(PluginPath(Plugin()));
    ASSERT_TRUE(pe.ok);
    // The count and the names are both needed: a function exported by ordinal alone raises the
    // count but adds no name.
    EXPECT_EQ(pe.exportCount, 1);
    EXPECT_EQ(pe.exportNames, std::vector<std::string>{"xFilter"});
    const std::vector<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll",
                                             "comdlg32.dll", "advapi32.dll", "version.dll", "msvcrt.dll"};
    bool sawHost = false;
    for (const PeImport& imp : pe.imports) {
        // DLL names are matched without regard to case, so the imported spelling is lowered before
        // it is compared.
        const std::string dll = Lower(imp.dll);
        if (dll == "preminfo.dll") {
            sawHost = true;
            EXPECT_TRUE(imp.names.empty()) << "host services are imported by ordinal only";
            EXPECT_FALSE(imp.ordinals.empty());
        } else {
            EXPECT_NE(std::find(system.begin(), system.end(), dll), system.end()) << imp.dll;
        }
    }
    // Without this a plug-in that imports nothing from the host would pass the loop unnoticed.
    EXPECT_TRUE(sawHost);
}

// Gives an empty vector when the resource is absent. The bytes are copied because LockResource
// points into the module, which the caller frees.
std::vector<uint8_t> ReadResource(HMODULE m, const char* type, int id)
{
    HRSRC r = FindResourceExA(m, type, MAKEINTRESOURCEA(id), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (r == nullptr)
        return {};
    HGLOBAL g = LoadResource(m, r);
    const uint8_t* p = static_cast<const uint8_t*>(LockResource(g));
    return std::vector<uint8_t>(p, p + SizeofResource(m, r));
}

TEST_P(EachPlugin, HostResources)
{
    const PluginInfo& p = Plugin();
    // As a data file the DLL is mapped without running its entry point or resolving its imports.
    HMODULE m = LoadLibraryExA(PluginPath(p).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ReadResource(m, "TYPE", 1000), BuildTypeResource());
    EXPECT_EQ(ReadResource(m, "TEXT", 1000), BuildTextResource(p.menuName));
    EXPECT_EQ(ReadResource(m, "FLVS", 1000), BuildFlvsResource());
    const std::vector<uint8_t> pipl = ReadResource(m, "PIPL", 16000);
    // A plug-in without a PiPL list must carry no such resource at all, which ReadResource shows
    // as an empty vector.
    if (p.record != nullptr && p.record->pipl != nullptr)
        EXPECT_EQ(pipl, BuildPipl(p.menuName, p.record->pipl, p.record->piplCount));
    else
        EXPECT_TRUE(pipl.empty());
    FreeLibrary(m);
}

// The range excludes its end, so the indexes are 0 to 8. Test names may not contain hyphens, so
// "Fl-TWAdjust" becomes "FlTWAdjust".
INSTANTIATE_TEST_SUITE_P(Plugins, EachPlugin, testing::Range(0, 9), [](const testing::TestParamInfo<int>& i) {
    int n = 0;
    std::string name = AllPlugins(&n)[i.param]->fileName;
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
});

// Versions 4 and 5 must give the default 160 x 120 although the host has a project size of 1920 x
// 1080; version 6 is the first to pass it on.
TEST(ProjectFrameRect, FromTheHostFromVersionSixOn)
{
    ClipHost host;
    host.SetFrames({Frame(4, 4)});
    host.SetProjectSize(1920, 1080);
    RECT r;
    const struct {
        int16_t version;
        LONG right, bottom;
    } cases[] = {{4, 160, 120}, {5, 160, 120}, {6, 1920, 1080}};
    for (const auto& c : cases) {
        host.SetHostVersion(c.version);
        host.Call(2);  // sets up the record for this version
        GetProjectFrameRect(host.Handle(), &r);
        EXPECT_EQ(r.right, c.right) << c.version;
        EXPECT_EQ(r.bottom, c.bottom) << c.version;
    }
    // A host without a services record, or one that answers 0, keeps the default size.
    host.Record().v5.services = nullptr;
    GetProjectFrameRect(host.Handle(), &r);
    EXPECT_EQ(r.right, 160);
    // Only the width is 0, yet the height must fall back to 120 too: the size is taken whole or
    // not at all.
    host.SetProjectSize(0, 1080);
    host.Call(2);
    GetProjectFrameRect(host.Handle(), &r);
    EXPECT_EQ(r.right, 160);
    EXPECT_EQ(r.bottom, 120);
}

}  // namespace
