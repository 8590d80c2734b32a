// The plug-ins' window classes registered and unregistered, with the message box of a class that
// cannot be unregistered answered by the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/win32/MessageSeam.h"
#include "ui/win32/WindowClasses.h"

namespace {

// One recorded message box. The strings are copies, so they stay valid after the caller's buffers
// are gone.
struct Shown {
    HWND owner;
    std::string text, title;
    UINT style;
};
std::vector<Shown> gShown;

// Answers at once in place of a real box, which would block the test until someone clicked it.
int AnswerOk(HWND owner, const char* text, const char* title, UINT style)
{
    gShown.push_back({owner, text, title, style});
    return IDOK;
}

// Registered() reports names in this order, and the tests compare whole vectors, so their expected
// lists must follow it.
const char* const kAll[] = {"SampleMonitor", "OVPreview", "OVWFM", "OVVS", "RotaryKnob"};

class WindowClasses : public testing::Test {
protected:
    void SetUp() override
    {
        module_ = GetModuleHandleA(nullptr);
        for (const char* name : kAll)
            UnregisterClassA(name, module_);  // left by other tests of this program
        // The handler that was set before is returned here, and TearDown puts it back for the
        // other tests of the program.
        previous_ = SetMessageBoxHandler(AnswerOk);
        gShown.clear();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(previous_);
        for (const char* name : kAll)
            UnregisterClassA(name, module_);
    }

    // Asks the system about each name in kAll rather than trusting what the registering calls
    // report.
    std::vector<std::string> Registered() const
    {
        std::vector<std::string> names;
        for (const char* name : kAll) {
            WNDCLASSEXA wc = {};
            // GetClassInfoExA needs the structure's size filled in before the call.
            wc.cbSize = sizeof wc;
            if (GetClassInfoExA(module_, name, &wc))
                names.push_back(name);
        }
        return names;
    }

    HINSTANCE module_ = nullptr;
    MessageBoxHandler previous_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(WindowClasses, EachKindOfPlugInRegistersItsSets)
{
    const struct {
        unsigned sets;
        Names registered;
    } cases[] = {
        {kCompactPluginClasses, {"SampleMonitor", "OVPreview"}},
        {kScopePluginClasses, {"SampleMonitor", "OVPreview", "OVWFM", "OVVS"}},
        {kKnobPluginClasses, {"SampleMonitor", "OVPreview", "OVWFM", "OVVS", "RotaryKnob"}},
    };
    for (const auto& c : cases) {
        RegisterPluginClasses(module_, c.sets);
        EXPECT_EQ(Registered(), c.registered) << c.sets;
        // The last argument tells whether the process is ending; false is an ordinary detach.
        UnregisterPluginClasses(module_, c.sets, false);
        // The knob's class stays until the process ends.
        EXPECT_EQ(Registered(), (c.sets & kKnobClass) != 0 ? Names{"RotaryKnob"} : Names{}) << c.sets;
        // Clears the knob's class left by the third case. In the first two it is not registered
        // and the call simply fails.
        UnregisterClassA("RotaryKnob", module_);
    }
    EXPECT_TRUE(gShown.empty());
}

TEST_F(WindowClasses, MonitorClassesShowBlackWithTheArrowCursor)
{
    RegisterPluginClasses(module_, kScopePluginClasses);
    for (const char* name : {"SampleMonitor", "OVPreview", "OVWFM", "OVVS"}) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        ASSERT_TRUE(GetClassInfoExA(module_, name, &wc)) << name;
        EXPECT_EQ(wc.hbrBackground, GetStockObject(BLACK_BRUSH)) << name;
        // System cursors are shared, so loading the arrow again gives the same handle and the
        // handles can be compared. The same holds for the stock brush.
        EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW)) << name;
        EXPECT_EQ(wc.style, UINT(CS_HREDRAW | CS_VREDRAW)) << name;
        // SampleMonitor is the one class of the four that must have no icon.
        EXPECT_EQ(wc.hIcon != nullptr, std::string(name) != "SampleMonitor") << name;
        // The window is never shown; creating it proves that the class's window procedure accepts
        // creation.
        HWND w = CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, module_, nullptr);
        EXPECT_NE(w, nullptr) << name;
        DestroyWindow(w);
    }
    UnregisterPluginClasses(module_, kScopePluginClasses, false);
}

TEST_F(WindowClasses, AClassThatCannotBeUnregisteredIsReportedAndTheNextStillGoes)
{
    RegisterPluginClasses(module_, kScopePluginClasses);
    ASSERT_TRUE(UnregisterClassA("OVWFM", module_));  // gone before the plug-in's detach
    // OVWFM is already gone, so its unregistering fails and is reported. OVVS comes after it and
    // must still be removed, which the empty list at the end shows.
    UnregisterPluginClasses(module_, kScopePluginClasses, false);
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].owner, nullptr);
    EXPECT_EQ(gShown[0].text, "Unregister of class OVWFM failed");
    EXPECT_EQ(gShown[0].title, "Debug");
    EXPECT_EQ(gShown[0].style, UINT(MB_OK));
    EXPECT_EQ(Registered(), Names{});
}

TEST_F(WindowClasses, NothingIsReportedAtProcessExit)
{
    // With true the same failures that are reported below stay silent.
    UnregisterPluginClasses(module_, kKnobPluginClasses, true);  // none of them registered
    EXPECT_TRUE(gShown.empty());
    UnregisterPluginClasses(module_, kKnobPluginClasses, false);
    // Four reports for five classes: the knob's class is left registered on purpose, so no attempt
    // is made on it and nothing is said about it.
    ASSERT_EQ(gShown.size(), 4u);
    EXPECT_EQ(gShown[0].text, "Unregister of class SampleMonitor failed");
    EXPECT_EQ(gShown[3].text, "Unregister of class OVVS failed");
}

}  // namespace
