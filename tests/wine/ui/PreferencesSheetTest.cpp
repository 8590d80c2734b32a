// The preferences sheet run modally on a thread of its own and driven by messages from the test:
// the 4:3 link of the preview size, a bad entry that keeps the sheet open on its field, the
// level presets and typed levels, the gamut warning colour through the colour dialog's seam, and
// Apply and OK writing the registry. The key is removed before and after each test.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <prsht.h>

#include <cstring>

#include "host/win32/ColorChooser.h"
#include "host/win32/PluginEntry.h"
#include "tests/wine/controls/DialogDriver.h"
#include "tests/wine/ui/PreferencesKey.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/PreferencesSheet.h"

namespace {

constexpr int kApplyButton = 0x3021;

std::vector<uint8_t> Dword(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

std::vector<uint8_t> RectBytes(int32_t l, int32_t t, int32_t r, int32_t b)
{
    std::vector<uint8_t> out;
    for (const int32_t v : {l, t, r, b}) {
        const std::vector<uint8_t> d = Dword(uint32_t(v));
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

class PreferencesSheet : public testing::Test {
protected:
    void SetUp() override
    {
        ghInstance = GetModuleHandleA(nullptr);
        RemoveKey();
        SetAllPreferenceDefaults(&prefs_);
    }
    void TearDown() override
    {
        SetColorDialogHandler(nullptr);
        RemoveKey();
    }

    // Opens the sheet over prefs_ and returns it, with the current page in *page.
    HWND Open(DialogThread& run)
    {
        HWND sheet = run.WaitForDialog();
        if (sheet != nullptr)
            page_ = Page(sheet);
        return sheet;
    }
    static HWND Page(HWND sheet) { return HWND(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
    HWND ShowPage(HWND sheet, int index)
    {
        SendMessageA(sheet, PSM_SETCURSEL, WPARAM(index), 0);
        page_ = Page(sheet);
        return page_;
    }
    HWND Item(int id) const { return GetDlgItem(page_, id); }
    static bool Enabled(HWND sheet, int id) { return IsWindowEnabled(GetDlgItem(sheet, id)) != FALSE; }
    void SetCheck(int id, bool on)
    {
        SendMessageA(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        PressButton(page_, id);
    }
    void Choose(int combo, int item)
    {
        SendMessageA(Item(combo), CB_SETCURSEL, WPARAM(item), 0);
        SendMessageA(page_, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), LPARAM(Item(combo)));
    }
    // The sheet's button; the posted message then wakes the sheet's loop, as the click that
    // would press the button does, so that it sees when the sheet has ended.
    static void Press(HWND sheet, int button)
    {
        SendMessageA(sheet, PSM_PRESSBUTTON, WPARAM(button), 0);
        PostMessageA(sheet, WM_NULL, 0, 0);
    }

    Preferences prefs_;
    HWND page_ = nullptr;
};

TEST_F(PreferencesSheet, TheLinkedSizeFollowsTypingAndApplyWritesTheRegistry)
{
    DialogThread run([&] { ShowPreferencesSheet(nullptr, &prefs_); });
    HWND sheet = Open(run);
    ASSERT_NE(sheet, nullptr);
    char caption[64] = {};
    GetWindowTextA(sheet, caption, sizeof caption);
    EXPECT_STREQ(caption, "Orvalin Preferences");
    EXPECT_EQ(ItemText(page_, TW_ID_PREFS_WIDTH), "320");
    EXPECT_EQ(ItemText(page_, TW_ID_PREFS_HEIGHT), "240");
    EXPECT_EQ(ItemText(page_, TW_ID_PREFS_ZEBRA_TEXT), "95");
    EXPECT_FALSE(Enabled(sheet, kApplyButton)) << "filling the page is no change";

    TypeInto(Item(TW_ID_PREFS_WIDTH), "400");
    EXPECT_EQ(ItemText(page_, TW_ID_PREFS_HEIGHT), "300");
    EXPECT_TRUE(Enabled(sheet, IDOK));
    // Whole texts at once, so that no shorter number on the way sets the height.
    SetWindowTextA(Item(TW_ID_PREFS_WIDTH), "1200");
    EXPECT_FALSE(Enabled(sheet, IDOK));
    SetWindowTextA(Item(TW_ID_PREFS_WIDTH), "32768");  // past the 16.16 range of the link
    EXPECT_FALSE(Enabled(sheet, IDOK));
    EXPECT_EQ(ItemText(page_, TW_ID_PREFS_HEIGHT), "300");
    TypeInto(Item(TW_ID_PREFS_HEIGHT), "384");
    EXPECT_EQ(ItemText(page_, TW_ID_PREFS_WIDTH), "512");
    EXPECT_TRUE(Enabled(sheet, IDOK));

    // The zebra trackbar at its end position.
    SendMessageA(Item(TW_ID_PREFS_ZEBRA_LEVEL), TBM_SETPOS, TRUE, 50);
    SendMessageA(page_, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), LPARAM(Item(TW_ID_PREFS_ZEBRA_LEVEL)));
    EXPECT_EQ(int32_t(prefs_.zebraLevel), 50);
    EXPECT_EQ(ItemText(page_, TW_ID_PREFS_ZEBRA_TEXT), "50");

    Press(sheet, PSBTN_APPLYNOW);
    EXPECT_TRUE(IsWindowVisible(sheet));
    std::map<std::string, Stored> stored = ReadKey();
    EXPECT_EQ(stored.size(), 17u);
    EXPECT_EQ(stored["Preview Rect"].bytes, RectBytes(50, 50, 562, 434));
    EXPECT_EQ(stored["Zebra Level"].bytes, Dword(50));
    EXPECT_EQ(stored["Zebra Level"].type, DWORD(REG_DWORD));

    // Unlinked, the sides are taken as typed.
    SetCheck(TW_ID_PREFS_4X3, false);
    EXPECT_EQ(prefs_.preview4x3, 0);
    TypeInto(Item(TW_ID_PREFS_WIDTH), "400");
    TypeInto(Item(TW_ID_PREFS_HEIGHT), "100");
    EXPECT_EQ(ItemText(page_, TW_ID_PREFS_WIDTH), "400");
    Press(sheet, PSBTN_OK);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(ReadKey()["Preview Rect"].bytes, RectBytes(50, 50, 450, 150));
    EXPECT_EQ(ReadKey()["Preview 4x3"].bytes, Dword(0));
}

TEST_F(PreferencesSheet, TurningTheLinkOnRewritesTheHeightAndABadSizeKeepsTheSheetOpenOnItsField)
{
    prefs_.preview4x3 = 0;
    prefs_.previewRect = {50, 50, 370, 150};  // 320 x 100
    DialogThread run([&] { ShowPreferencesSheet(nullptr, &prefs_); });
    HWND sheet = Open(run);
    ASSERT_NE(sheet, nullptr);
    SetCheck(TW_ID_PREFS_4X3, true);
    EXPECT_EQ(ItemText(page_, TW_ID_PREFS_HEIGHT), "240");
    EXPECT_EQ(ItemText(page_, TW_ID_PREFS_WIDTH), "320");

    SetCheck(TW_ID_PREFS_4X3, false);
    TypeInto(Item(TW_ID_PREFS_HEIGHT), "0");
    EXPECT_FALSE(Enabled(sheet, IDOK));
    Press(sheet, PSBTN_OK);  // as the Enter key would, whatever the button's state
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_EQ(Page(sheet), page_);
    EXPECT_EQ(FocusOfThread(run.ThreadId()), Item(TW_ID_PREFS_HEIGHT));
    EXPECT_TRUE(ReadKey().empty()) << "a refused size saves nothing";
    EXPECT_EQ(prefs_.previewRect.bottom, 150);

    TypeInto(Item(TW_ID_PREFS_HEIGHT), "200");
    Press(sheet, PSBTN_OK);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(prefs_.previewRect.bottom, 250);
}

TEST_F(PreferencesSheet, LevelsPresetsStoreAtOnceAndTypedLevelsNeverPutWhiteAtOrBelowBlack)
{
    DialogThread run([&] { ShowPreferencesSheet(nullptr, &prefs_); });
    HWND sheet = Open(run);
    ASSERT_NE(sheet, nullptr);
    ShowPage(sheet, 3);
    ASSERT_NE(Item(TW_ID_PREFS_LEVELS_LIST), nullptr);
    EXPECT_EQ(SendMessageA(Item(TW_ID_PREFS_LEVELS_LIST), CB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(Item(TW_ID_PREFS_WHITE)));

    Choose(TW_ID_PREFS_LEVELS_LIST, 2);  // "Rec. 601 NTSC"
    EXPECT_EQ(int32_t(prefs_.levelsWhite), 235);
    EXPECT_EQ(int32_t(prefs_.levelsBlack), 16);
    EXPECT_EQ(int32_t(prefs_.levelsBlackIre), 200);
    EXPECT_EQ(IsDlgButtonChecked(page_, TW_ID_PREFS_BLACK_75), BST_CHECKED);

    Choose(TW_ID_PREFS_LEVELS_LIST, 4);  // "Other"
    EXPECT_TRUE(IsWindowEnabled(Item(TW_ID_PREFS_WHITE)));
    EXPECT_FALSE(IsWindowEnabled(Item(TW_ID_PREFS_BLACK_SETTING)));
    // "Other:" with 120 stores 0 at the click; an apply with it is refused at its field.
    SetWindowTextA(Item(TW_ID_PREFS_BLACK_SETTING), "120");
    SendMessageA(Item(TW_ID_PREFS_BLACK_0), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(Item(TW_ID_PREFS_BLACK_75), BM_SETCHECK, BST_UNCHECKED, 0);
    SetCheck(TW_ID_PREFS_BLACK_OTHER, true);
    EXPECT_EQ(int32_t(prefs_.levelsBlackIre), 0);
    EXPECT_TRUE(IsWindowEnabled(Item(TW_ID_PREFS_BLACK_SETTING)));
    Press(sheet, PSBTN_OK);
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_EQ(FocusOfThread(run.ThreadId()), Item(TW_ID_PREFS_BLACK_SETTING));

    // White 200 is taken, black 250 above it is not; the good field is saved, the sheet stays.
    TypeInto(Item(TW_ID_PREFS_BLACK_SETTING), "12");
    TypeInto(Item(TW_ID_PREFS_WHITE), "200");
    TypeInto(Item(TW_ID_PREFS_BLACK), "250");
    Press(sheet, PSBTN_OK);
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_EQ(Page(sheet), page_);
    EXPECT_EQ(FocusOfThread(run.ThreadId()), Item(TW_ID_PREFS_BLACK));
    EXPECT_EQ(int32_t(prefs_.levelsWhite), 200);
    EXPECT_EQ(int32_t(prefs_.levelsBlack), 16);
    EXPECT_EQ(int32_t(prefs_.levelsBlackIre), 12);
    std::map<std::string, Stored> stored = ReadKey();
    EXPECT_EQ(stored["Levels White"].bytes, Dword(200));
    EXPECT_EQ(stored["Levels Black"].bytes, Dword(16));
    EXPECT_EQ(stored["Levels Black IRE"].bytes, Dword(12));

    // A white below the black that stays is refused as well.
    TypeInto(Item(TW_ID_PREFS_WHITE), "10");
    TypeInto(Item(TW_ID_PREFS_BLACK), "x");
    Press(sheet, PSBTN_OK);
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_EQ(int32_t(prefs_.levelsWhite), 200);
    EXPECT_EQ(int32_t(prefs_.levelsBlack), 16);

    TypeInto(Item(TW_ID_PREFS_WHITE), "240");
    TypeInto(Item(TW_ID_PREFS_BLACK), "20");
    Press(sheet, PSBTN_OK);
    ASSERT_TRUE(run.WaitForEnd());
    stored = ReadKey();
    EXPECT_EQ(stored["Levels White"].bytes, Dword(240));
    EXPECT_EQ(stored["Levels Black"].bytes, Dword(20));
}

// The colour dialog's answers: a colour, or Cancel.
HWND gColorOwner = nullptr;
CHOOSECOLORA gColorRequest;
COLORREF gColorAnswer = 0;
BOOL AnswerColor(CHOOSECOLORA* request)
{
    gColorRequest = *request;
    request->rgbResult = gColorAnswer;
    return TRUE;
}
BOOL CancelColor(CHOOSECOLORA* request)
{
    gColorRequest = *request;
    return FALSE;
}

TEST_F(PreferencesSheet, TheGamutWarningColourComesFromTheColourDialogAndCancelChangesNothing)
{
    prefs_.gamutWarnColor = {0x1100, 0x2200, 0x3300};
    DialogThread run([&] { ShowPreferencesSheet(nullptr, &prefs_); });
    HWND sheet = Open(run);
    ASSERT_NE(sheet, nullptr);
    HWND swatch = Item(TW_ID_PREFS_GAMUT_COLOR);

    SetColorDialogHandler(CancelColor);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(TW_ID_PREFS_GAMUT_COLOR, STN_CLICKED), LPARAM(swatch));
    EXPECT_EQ(gColorRequest.lStructSize, 36u);
    EXPECT_EQ(gColorRequest.hwndOwner, page_);
    EXPECT_EQ(gColorRequest.Flags, DWORD(CC_RGBINIT | CC_FULLOPEN));
    EXPECT_EQ(gColorRequest.rgbResult, RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(prefs_.gamutWarnColor.red, 0x1100);
    EXPECT_FALSE(Enabled(sheet, kApplyButton)) << "a cancelled colour is no change";

    gColorAnswer = RGB(10, 20, 30);
    SetColorDialogHandler(AnswerColor);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(TW_ID_PREFS_GAMUT_COLOR, STN_CLICKED), LPARAM(swatch));
    EXPECT_EQ(prefs_.gamutWarnColor.red, 10 << 8);
    EXPECT_EQ(prefs_.gamutWarnColor.green, 20 << 8);
    EXPECT_EQ(prefs_.gamutWarnColor.blue, 30 << 8);
    EXPECT_TRUE(Enabled(sheet, kApplyButton));

    // The page paints the swatch in the colour.
    RedrawWindow(page_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetWindowRect(swatch, &r);
    HDC screen = GetDC(nullptr);
    const COLORREF inside = GetPixel(screen, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(inside, RGB(10, 20, 30));

    Press(sheet, PSBTN_OK);
    ASSERT_TRUE(run.WaitForEnd());
    const std::vector<uint8_t> expected = {0x00, 10, 0x00, 20, 0x00, 30};
    EXPECT_EQ(ReadKey()["Gamut Warn Color"].bytes, expected);
}

}  // namespace
