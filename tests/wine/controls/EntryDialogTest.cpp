// The numeric and angle entry dialogs run modally on a thread of their own and driven from the
// test: texts at opening, OK enabled while typing, refusal at OK, Cancel, and the knob's entry.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "host/win32/PluginEntry.h"
#include "tests/wine/controls/DialogDriver.h"
#include "ui/DialogFrame.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/EntryDialogs.h"
#include "ui/win32/RotaryKnob.h"

namespace {

// Gives each test a fresh DialogFrame, published through gDialogFrame, so that hwndModal can be
// checked while a dialog is open and after it has closed. A DialogThread is local to the test body
// and is joined before TearDown clears the pointer, so the dialog's thread does not outlive the
// frame.
class EntryDialog : public testing::Test {
protected:
    void SetUp() override
    {
        ghInstance = GetModuleHandleA(nullptr);
        gDialogFrame = &frame_;
    }
    void TearDown() override { gDialogFrame = nullptr; }

    bool OkEnabled(HWND dialog) const { return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE; }

    DialogFrame frame_;
};

// Values are whole numbers scaled by the decimals: with 2 decimals 125 shows as 1.25 and 500 as
// 5.00. The ampersand that marks the access key in the caption must not appear in the label.
TEST_F(EntryDialog, NumberShowsItsRangeAndValueAndEnablesOkOnlyInsideTheRange)
{
    int32_t result = -1;
    // The lambda writes result from the other thread. result is declared before run so that it is
    // still there when run's destructor joins, and it is read only after WaitForEnd.
    DialogThread run([&] { result = RunNumberEntryDialog("&Gain", 125, 0, 500, 2); });
    HWND dialog = run.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(HWND(frame_.hwndModal), dialog);
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Slider Control");
    EXPECT_EQ(ItemText(dialog, TW_ID_ENTRY_LABEL), "Gain");
    EXPECT_EQ(ItemText(dialog, TW_ID_NUMBER_MINIMUM), "Minimum Value: 0.00");
    EXPECT_EQ(ItemText(dialog, TW_ID_NUMBER_MAXIMUM), "Maximum Value: 5.00");
    HWND edit = GetDlgItem(dialog, TW_ID_NUMBER_VALUE);
    EXPECT_EQ(ItemText(dialog, TW_ID_NUMBER_VALUE), "1.25");
    DWORD from = 0, to = 0;
    SendMessageA(edit, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    EXPECT_EQ(from, 0u);
    // The whole of "1.25", four characters, is selected at opening, so the first key typed
    // replaces it.
    EXPECT_EQ(to, 4u);
    EXPECT_EQ(FocusOfThread(run.ThreadId()), edit);

    // Typing: OK follows the text's validity and range, both limits included.
    const struct {
        const char* text;
        bool ok;
    } typed[] = {{"5.01", false}, {"5.00", true}, {"0", true}, {"-0.01", false}, {"", false},
                 {"1.2.3", false}, {"99999999999", false}, {"1.25x", true}, {"5", true}};
    // 5.01 is 501, one step above the limit of 500, and -0.01 is one below 0. A trailing letter is
    // tolerated, a second separator is not. The order matters at the end: the last text, 5, stays
    // in the edit, and OK then returns it as 500.
    for (const auto& t : typed) {
        TypeInto(edit, t.text);
        EXPECT_EQ(OkEnabled(dialog), t.ok) << t.text;
    }
    PressButton(dialog, IDOK);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(result, 500);
    EXPECT_EQ(frame_.hwndModal, nullptr);
}

TEST_F(EntryDialog, NumberOutsideTheRangeAtOkKeepsTheDialogOpenAndCancelGivesTheInitialValue)
{
    int32_t result = -1;
    DialogThread run([&] { result = RunNumberEntryDialog("Gain", 125, 0, 500, 2); });
    HWND dialog = run.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, TW_ID_NUMBER_VALUE);
    TypeInto(edit, "5.01");
    PressButton(dialog, IDOK);  // as the Enter key would, whatever the button's state
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(FocusOfThread(run.ThreadId()), edit);
    DWORD from = 0, to = 0;
    SendMessageA(edit, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    // The refused text is selected again in full, ready to be typed over.
    EXPECT_EQ(to - from, 4u);
    PressButton(dialog, IDCANCEL);
    ASSERT_TRUE(run.WaitForEnd());
    // Cancel ignores the 5.01 still in the edit and gives back the 125 passed in.
    EXPECT_EQ(result, 125);
}

TEST_F(EntryDialog, AngleShowsTurnsAndTenthsAndJoinsThem)
{
    // Angles are tenths of a degree, 3600 to a turn. Both parts carry the sign: -4830 splits into
    // -1 turn and -1230 tenths, shown as -123.0. On the way back 2 turns and 10.5 degrees join to
    // 7200 + 105 = 7305.
    const struct {
        int32_t initial;
        const char* turnsShown;
        const char* degreesShown;
        const char* turns;
        const char* degrees;
        int32_t result;
    } cases[] = {
        {1230, "0", "123.0", "2", "10.5", 2 * 3600 + 105},
        {-1 * 3600 - 1230, "-1", "-123.0", "0", "-30.5", -305},
        {0, "0", "0.0", "1.x", "400.0", 3600 + 4000},  // turns stop at the separator; no range
    };
    for (const auto& c : cases) {
        int32_t result = 0;
        DialogThread run([&] { result = RunAngleDialog("Hue", c.initial, 1); });
        HWND dialog = run.WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(HWND(frame_.hwndModal), dialog);
        EXPECT_EQ(ItemText(dialog, TW_ID_ANGLE_TURNS), c.turnsShown);
        EXPECT_EQ(ItemText(dialog, TW_ID_ANGLE_DEGREES), c.degreesShown);
        EXPECT_EQ(FocusOfThread(run.ThreadId()), GetDlgItem(dialog, TW_ID_ANGLE_DEGREES));
        TypeInto(GetDlgItem(dialog, TW_ID_ANGLE_TURNS), c.turns);
        TypeInto(GetDlgItem(dialog, TW_ID_ANGLE_DEGREES), c.degrees);
        EXPECT_TRUE(OkEnabled(dialog)) << c.turns << " " << c.degrees;
        PressButton(dialog, IDOK);
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_EQ(result, c.result) << c.turns << " " << c.degrees;
        EXPECT_EQ(frame_.hwndModal, nullptr);
    }
}

// The sum of turns and degrees must fit int32. When it does not, OK is disabled and pressing it
// anyway puts the focus on the turns, although each field is a valid number by itself.
TEST_F(EntryDialog, AngleOutsideInt32IsABadTurnsField)
{
    int32_t result = 0;
    DialogThread run([&] { result = RunAngleDialog("Hue", 1230, 1); });
    HWND dialog = run.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    HWND turns = GetDlgItem(dialog, TW_ID_ANGLE_TURNS);
    HWND degrees = GetDlgItem(dialog, TW_ID_ANGLE_DEGREES);
    TypeInto(turns, "596524");  // 596524 x 3600 passes int32
    EXPECT_FALSE(OkEnabled(dialog));
    PressButton(dialog, IDOK);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(FocusOfThread(run.ThreadId()), turns);
    TypeInto(degrees, "1x");  // a bad degrees field is named first
    PressButton(dialog, IDOK);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(FocusOfThread(run.ThreadId()), degrees);
    TypeInto(degrees, "84.7");
    // 596523 x 3600 is 2147482800, and the 847 tenths bring it to exactly 2147483647; one tenth
    // more would overflow.
    TypeInto(turns, "596523");  // the largest angle that fits
    EXPECT_TRUE(OkEnabled(dialog));
    PressButton(dialog, IDOK);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(result, INT32_MAX);
}

// The entry dialog must also work with gDialogFrame null: it returns its value as usual and leaves
// the fixture's frame untouched. The pointer is cleared before the thread starts, so the dialog
// does not see the old one.
TEST_F(EntryDialog, NothingIsRecordedWithoutAnOpenSettingsDialog)
{
    gDialogFrame = nullptr;
    int32_t result = 0;
    DialogThread run([&] { result = RunNumberEntryDialog("Gain", 125, 0, 500, 2); });
    HWND dialog = run.WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    PressButton(dialog, IDOK);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(result, 125);
    EXPECT_EQ(frame_.hwndModal, nullptr);
}

TEST_F(EntryDialog, KnobEntryShowsTheNegatedPositionAndSetsTheKnob)
{
    // The class must exist before the thread below creates a window of it.
    RegisterKnobClass(ghInstance);
    const struct {
        bool ok;
        int32_t field;
    } cases[] = {{true, -900}, {false, -1230}};
    for (const auto& c : cases) {
        // The stored angle is the negative of the one shown: -1230 appears as 123.0, and 90.0 is
        // stored as -900. The knob is created without a position, so finding -1230 there after
        // Cancel shows that it is set from the field in that case too.
        int32_t field = -1230, knobPosition = 0;
        // The windows are created and destroyed on this thread because DestroyWindow works only on
        // the thread that created the window. The parent stays hidden and is no dialog, so
        // WaitForDialog passes over it and finds the entry dialog.
        DialogThread run([&] {
            // The settings dialog's part: the caption, the knob and its readout 71.
            HWND settings = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                            ghInstance, nullptr);
            CreateWindowExA(0, "STATIC", "&Hue", WS_CHILD, 0, 0, 50, 10, settings, HMENU(69), ghInstance, nullptr);
            HWND knob = CreateWindowExA(0, kRotaryKnobClass, "", WS_CHILD, 0, 20, 32, 32, settings, HMENU(70),
                                        ghInstance, nullptr);
            // EnterKnobAngle is handed no window, so the frame has to name the settings window
            // first. The caption and the knob have the two ids just below the 71 passed in.
            frame_.hwndDialog = reinterpret_cast<WindowRef>(settings);
            EnterKnobAngle(71, &field, 1);
            // Read before DestroyWindow, which takes the child knob along with its parent.
            knobPosition = int32_t(SendMessageA(knob, TBM_GETPOS, 0, 0));
            DestroyWindow(settings);
        });
        HWND dialog = run.WaitForDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ItemText(dialog, TW_ID_ENTRY_LABEL), "Hue");
        EXPECT_EQ(ItemText(dialog, TW_ID_ANGLE_DEGREES), "123.0");
        TypeInto(GetDlgItem(dialog, TW_ID_ANGLE_DEGREES), "90.0");
        PressButton(dialog, c.ok ? IDOK : IDCANCEL);
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(knobPosition, c.field);
    }
}

}  // namespace
