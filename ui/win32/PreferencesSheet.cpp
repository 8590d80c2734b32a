// The preferences sheet: four pages that edit the open dialog's Preferences in place and save the
// whole record at apply. What the texts mean and what may be stored is decided by the portable
// ui/PreferencesSheetValues; the pages read and write the controls.
#include "ui/win32/PreferencesSheet.h"

#include <commctrl.h>
#include <prsht.h>

#include <initializer_list>

#include "host/win32/ColorChooser.h"
#include "host/win32/PluginEntry.h"
#include "ui/NumberText.h"
#include "ui/PreferencesSheetValues.h"
#include "ui/TrackbarScroll.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/EntryDialogs.h"
#include "ui/win32/ModalWindow.h"

namespace {

// The preferences the open sheet edits.
Preferences* gSheetPrefs = nullptr;
// Set while a page writes its own controls (filling, the linked preview size), so that the edits'
// change notifications that this causes are not taken as typing.
bool gFilling = false;

// Valid only while ShowPreferencesSheet runs, which sets the pointer before the sheet opens and
// clears it afterwards. The page code uses it without a null test.
Preferences& Prefs() { return *gSheetPrefs; }

// Marks this page as edited, which enables the sheet's Apply button; Unchanged takes the page's
// mark back.
void Changed(HWND page) { SendMessageA(GetParent(page), PSM_CHANGED, WPARAM(page), 0); }
void Unchanged(HWND page) { SendMessageA(GetParent(page), PSM_UNCHANGED, WPARAM(page), 0); }

// The buffer must hold kNumberTextBytes. It is emptied first so that a failed read gives an empty
// text and not what the buffer held before; a longer text is cut to fit.
void ReadItem(HWND page, int id, char* text)
{
    text[0] = 0;
    GetDlgItemTextA(page, id, text, kNumberTextBytes);
}

// Setting an edit field's text sends the same EN_UPDATE as typing does, so callers raise gFilling
// around this call.
void WriteItemNumber(HWND page, int id, int32_t value)
{
    char text[kNumberTextBytes];
    FormatFixed(value, 0, "", text);
    SetDlgItemTextA(page, id, text);
}

void EnableItem(HWND page, int id, bool enable) { EnableWindow(GetDlgItem(page, id), enable ? TRUE : FALSE); }
bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

// A bad field at apply: focus to it with its text selected and a beep; the apply is refused, so
// the sheet stays open on this page.
void RefuseApply(HWND page, int id)
{
    HWND field = GetDlgItem(page, id);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, 255);
    MessageBeep(MB_OK);
    SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
}

// The notifications every page handles: the apply (true: accepted). Others change nothing and
// leave the sheet's default answers.
INT_PTR OnNotify(HWND page, LPARAM lParam, bool (*apply)(HWND page))
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr || header->code != UINT(PSN_APPLY))
        return FALSE;
    // The answer travels in DWLP_MSGRESULT and counts only because the page returns TRUE.
    // Acceptance is stored first, since RefuseApply overwrites it from inside apply; in the other
    // order each refusal would turn into an acceptance.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    apply(page);  // a refusal sets its own result
    return TRUE;
}

// ---- Page 401, Picture Monitor -----------------------------------------------------------------

struct LevelTrackbar {
    // Control ids of one level: its trackbar, the text that opens the number entry when clicked,
    // and the label whose text that dialog is given.
    int trackbar, text, label;
    int32_t minimum, maximum;
    // A pointer to member lets the same functions serve both levels: Prefs().*(t->level) is
    // zebraLevel or gamutLevel, depending on the entry.
    int32_t Preferences::*level;
};
const LevelTrackbar kZebraLevel = {TW_ID_PREFS_ZEBRA_LEVEL, TW_ID_PREFS_ZEBRA_TEXT, TW_ID_PREFS_ZEBRA_LABEL,
                                   0, 100, &Preferences::zebraLevel};
const LevelTrackbar kGamutLevel = {TW_ID_PREFS_GAMUT_LEVEL, TW_ID_PREFS_GAMUT_TEXT, TW_ID_PREFS_GAMUT_LABEL,
                                   90, 130, &Preferences::gamutLevel};

// Runs when the page is created and again after the defaults button, so it sets the controls from
// the record alone. gFilling is up throughout, because writing the two size fields would otherwise
// look like typing and start the 4x3 link.
void InitPictureMonitorPage(HWND page)
{
    const Preferences& p = Prefs();
    gFilling = true;
    for (const LevelTrackbar* t : {&kZebraLevel, &kGamutLevel}) {
        SendDlgItemMessageA(page, t->trackbar, TBM_SETRANGE, FALSE, MAKELPARAM(t->minimum, t->maximum));
        SetTrackbarPos(page, t->trackbar, p.*(t->level));
        SetItemFixedText(p.*(t->level), 0, "", t->trackbar, page);  // and at every paint
    }
    CheckRadioButton(page, TW_ID_PREFS_ZEBRA_RGB, TW_ID_PREFS_ZEBRA_LUMA,
                     p.zebraType == 0 ? TW_ID_PREFS_ZEBRA_RGB : TW_ID_PREFS_ZEBRA_LUMA);
    // The record keeps a rectangle and the page shows its sides: left 100 and right 420 appear as
    // a width of 320.
    WriteItemNumber(page, TW_ID_PREFS_WIDTH, p.previewRect.right - p.previewRect.left);
    WriteItemNumber(page, TW_ID_PREFS_HEIGHT, p.previewRect.bottom - p.previewRect.top);
    SetItemCheck(page, TW_ID_PREFS_4X3, p.preview4x3);
    gFilling = false;
}

// The page itself paints the colour swatch over the area of its control, which is why a new colour
// needs an InvalidateRect on the page.
void PaintPictureMonitorPage(HWND page)
{
    const Preferences& p = Prefs();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(page, &ps);
    RECT swatch;
    GetItemClientRect(page, TW_ID_PREFS_GAMUT_COLOR, &swatch);
    const Color16& c = p.gamutWarnColor;
    HBRUSH brush = CreateSolidBrush(RGB(c.red >> 8, c.green >> 8, c.blue >> 8));
    FillRect(dc, &swatch, brush);
    DeleteObject(brush);
    EndPaint(page, &ps);
    SetItemFixedText(p.zebraLevel, 0, "", kZebraLevel.trackbar, page);
    SetItemFixedText(p.gamutLevel, 0, "", kGamutLevel.trackbar, page);
}

// Finds the level by the trackbar's id and ignores scrolling from anything else. The position goes
// into the record at once, so the apply only has to save it.
void OnLevelScroll(HWND page, WPARAM wParam, HWND control)
{
    const int id = int(GetWindowLongA(control, GWL_ID));
    const LevelTrackbar* t = id == kZebraLevel.trackbar ? &kZebraLevel : id == kGamutLevel.trackbar ? &kGamutLevel : nullptr;
    if (t == nullptr)
        return;
    // Some scroll messages carry the position themselves, for others the trackbar has to be asked,
    // and kNone means that there is no value to take.
    const TrackbarScrollValue v = DecodeTrackbarScroll(uint32_t(wParam));
    if (v.read == TrackbarRead::kNone)
        return;
    const int32_t position =
        v.read == TrackbarRead::kFromMessage ? v.position : int32_t(SendMessageA(control, TBM_GETPOS, 0, 0));
    Prefs().*(t->level) = position;
    SetItemFixedText(position, 0, "", t->trackbar, page);
    Changed(page);
}

// The dialog gets the label, the present value and the range, 0 to 100 for zebra or 90 to 130 for
// gamut. Its result is stored directly, then trackbar and text are brought into line. The change
// is reported by the page procedure, since OnPictureMonitorCommand returns true after this call.
void EnterLevel(HWND page, const LevelTrackbar& t)
{
    char label[kNumberTextBytes];
    ReadItem(page, t.label, label);
    int32_t& level = Prefs().*(t.level);
    level = RunNumberEntryDialog(label, level, t.minimum, t.maximum, 0);
    SetTrackbarPos(page, t.trackbar, level);
    SetItemFixedText(level, 0, "", t.trackbar, page);
}

// One side of the preview size was typed: with the link the other side follows; the sheet's OK
// is enabled only while both sides are good.
void OnPreviewSideEdit(HWND page, bool isWidth)
{
    // Writing the partner field below comes back here as another EN_UPDATE. Without this guard the
    // two sides could go on correcting each other.
    if (gFilling)
        return;
    gFilling = true;
    const int side = isWidth ? TW_ID_PREFS_WIDTH : TW_ID_PREFS_HEIGHT;
    const int other = isWidth ? TW_ID_PREFS_HEIGHT : TW_ID_PREFS_WIDTH;
    char text[kNumberTextBytes];
    ReadItem(page, side, text);
    const PreviewSideEdit e = EditPreviewSide(text, isWidth, Prefs().preview4x3 != 0);
    char otherText[kNumberTextBytes];
    ReadItem(page, other, otherText);
    int32_t shown = 0;
    // A partner of 0 leaves the other side alone. Otherwise its field is rewritten only if the
    // text does not already read as that number: for a partner of 240, a field showing 240 stays
    // untouched, while 24 or an unreadable text is replaced.
    if (e.partner != 0 && (ParseFixed(&shown, otherText, 0) == 0 || shown != e.partner)) {
        WriteItemNumber(page, other, e.partner);
        // Read again, because the test below must judge the text that is now in the field.
        ReadItem(page, other, otherText);
    }
    int32_t otherSide = 0;
    const bool accepted = e.accepted && ReadPreviewSide(otherText, &otherSide);
    EnableWindow(GetDlgItem(GetParent(page), IDOK), accepted ? TRUE : FALSE);
    if (accepted)
        Changed(page);
    else
        Unchanged(page);
    gFilling = false;
}

void OnAspectLink(HWND page)
{
    Preferences& p = Prefs();
    // Stored before anything else, because OnPreviewSideEdit takes the link from the record and
    // not from the check box.
    p.preview4x3 = Checked(page, TW_ID_PREFS_4X3) ? 1 : 0;
    if (p.preview4x3) {
        char width[kNumberTextBytes];
        ReadItem(page, TW_ID_PREFS_WIDTH, width);
        const PreviewLink link = LinkPreviewSides(width);
        gFilling = true;
        // A 0 in either member means that this field keeps its text.
        if (link.height != 0)
            WriteItemNumber(page, TW_ID_PREFS_HEIGHT, link.height);
        if (link.width != 0)
            WriteItemNumber(page, TW_ID_PREFS_WIDTH, link.width);
        gFilling = false;
    }
    // Treated as if the width had been typed, which checks both sides and sets the OK button.
    // gFilling has to be down again by now, or the call would return at once.
    OnPreviewSideEdit(page, true);
    // Comes last because the call above may have reported the page unchanged for a bad size, while
    // the link itself did change.
    Changed(page);
}

// Checks the two texts once more, since the size, unlike the levels, the zebra type and the
// colour, reaches the record only at apply. A refusal leaves the record's rectangle alone and
// saves nothing.
bool ApplyPictureMonitorPage(HWND page)
{
    char width[kNumberTextBytes], height[kNumberTextBytes];
    ReadItem(page, TW_ID_PREFS_WIDTH, width);
    ReadItem(page, TW_ID_PREFS_HEIGHT, height);
    const PreviewApply a = ApplyPreviewSize(width, height, Checked(page, TW_ID_PREFS_4X3));
    if (a.linkedHeight != 0) {
        gFilling = true;
        WriteItemNumber(page, TW_ID_PREFS_HEIGHT, a.linkedHeight);
        gFilling = false;
    }
    if (a.bad != PreviewField::kNone) {
        RefuseApply(page, a.bad == PreviewField::kWidth ? TW_ID_PREFS_WIDTH : TW_ID_PREFS_HEIGHT);
        return false;
    }
    Preferences& p = Prefs();
    // Only the size changes, the corner stays: left 100 with a width of 320 gives right 420.
    p.previewRect.right = p.previewRect.left + a.width;
    p.previewRect.bottom = p.previewRect.top + a.height;
    SavePreferences(&p);
    return true;
}

// Returns true when the page procedure has to report a change. Apart from the preview size, the
// edits go straight into the record.
bool OnPictureMonitorCommand(HWND page, int id, int code)
{
    Preferences& p = Prefs();
    switch (id) {
    case TW_ID_PREFS_ZEBRA_TEXT:
    case TW_ID_PREFS_GAMUT_TEXT:
        if (code != STN_CLICKED)
            return false;
        EnterLevel(page, id == TW_ID_PREFS_ZEBRA_TEXT ? kZebraLevel : kGamutLevel);
        return true;
    case TW_ID_PREFS_ZEBRA_RGB:
    case TW_ID_PREFS_ZEBRA_LUMA:
        if (code != BN_CLICKED)
            return false;
        p.zebraType = id == TW_ID_PREFS_ZEBRA_RGB ? 0 : 1;
        return true;
    case TW_ID_PREFS_GAMUT_COLOR: {
        if (code != STN_CLICKED)
            return false;
        Color16 chosen;
        ChooseColor16(&p.gamutWarnColor, &chosen, page);
        // This refers to the record itself, so the comparison has to come before the new colour is
        // stored.
        const Color16& was = p.gamutWarnColor;
        if (chosen.red == was.red && chosen.green == was.green && chosen.blue == was.blue)
            return false;  // unchanged, as after Cancel in the colour dialog
        p.gamutWarnColor = chosen;
        InvalidateRect(page, nullptr, TRUE);
        return true;
    }
    case TW_ID_PREFS_DEFAULT:
        if (code != BN_CLICKED)
            return false;
        SetPictureMonitorDefaults(&p);
        // The defaults are set in the record only. This call shows them in the controls, and the
        // repaint after it renews the swatch, which the filling does not touch.
        InitPictureMonitorPage(page);
        InvalidateRect(page, nullptr, TRUE);
        return true;
    case TW_ID_PREFS_4X3:
        if (code == BN_CLICKED)
            OnAspectLink(page);
        return false;  // OnAspectLink has reported the change
    case TW_ID_PREFS_WIDTH:
    case TW_ID_PREFS_HEIGHT:
        if (code == EN_UPDATE)
            OnPreviewSideEdit(page, id == TW_ID_PREFS_WIDTH);
        return false;  // OnPreviewSideEdit reports changed or unchanged itself
    default:
        return false;
    }
}

INT_PTR CALLBACK PictureMonitorPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        InitPictureMonitorPage(page);
        return FALSE;
    case WM_PAINT:
        PaintPictureMonitorPage(page);
        return FALSE;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnLevelScroll(page, wParam, reinterpret_cast<HWND>(lParam));
        return FALSE;
    case WM_COMMAND:
        if (OnPictureMonitorCommand(page, LOWORD(wParam), HIWORD(wParam)))
            Changed(page);
        return TRUE;
    case WM_NOTIFY:
        return OnNotify(page, lParam, ApplyPictureMonitorPage);
    default:
        return FALSE;
    }
}

// ---- Pages 402 and 403, Waveform Monitor and Vectorscope ----------------------------------------

struct ScopePage {
    // The two scope pages differ only in this data: the ids of the line list and the trace box,
    // the Preferences members behind them, and the function that sets the defaults. ScopePageProc
    // and its helpers do the rest for both.
    int lines, colorTrace;
    int32_t Preferences::*lineCount;
    uint8_t Preferences::*trace;
    void (*setDefaults)(Preferences*);
    bool calibration;  // the vectorscope's 75 / 100 radios
};
const ScopePage kWaveformPage = {TW_ID_PREFS_WFM_LINES, TW_ID_PREFS_WFM_COLOR, &Preferences::wfmLineCount,
                                 &Preferences::wfmColorTrace, SetWaveformDefaults, false};
const ScopePage kVectorscopePage = {TW_ID_PREFS_VS_LINES, TW_ID_PREFS_VS_COLOR, &Preferences::vsLineCount,
                                    &Preferences::vsColorTrace, SetVectorscopeDefaults, true};

void InitScopePage(HWND page, const ScopePage& s)
{
    const Preferences& p = Prefs();
    // CB_SETCURSEL sends no CBN_SELCHANGE, so this is not taken for a choice by the user.
    SendDlgItemMessageA(page, s.lines, CB_SETCURSEL, WPARAM(LineCountItem(p.*(s.lineCount))), 0);
    SetItemCheck(page, s.colorTrace, p.*(s.trace));
    // Any calibration value but 0 selects the 75 radio and 0 the 100 radio; OnScopeCommand stores
    // 1 and 0 in the same sense.
    if (s.calibration)
        CheckRadioButton(page, TW_ID_PREFS_VS_75, TW_ID_PREFS_VS_100,
                         p.vsCalibration != 0 ? TW_ID_PREFS_VS_75 : TW_ID_PREFS_VS_100);
}

bool OnScopeCommand(HWND page, const ScopePage& s, int id, int code)
{
    Preferences& p = Prefs();
    if (id == s.lines) {
        if (code != CBN_SELCHANGE)
            return false;
        const LRESULT item = SendDlgItemMessageA(page, s.lines, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is selected, and the range test keeps that from
        // indexing the table. The item number is the index, so the list texts must stand in the
        // same order as kLineCounts.
        if (item >= 0 && item < kLineCountChoices)
            p.*(s.lineCount) = kLineCounts[item];
        return true;
    }
    if (code != BN_CLICKED)
        return false;
    if (id == s.colorTrace)
        p.*(s.trace) = Checked(page, id) ? 1 : 0;
    else if (s.calibration && (id == TW_ID_PREFS_VS_75 || id == TW_ID_PREFS_VS_100))
        p.vsCalibration = id == TW_ID_PREFS_VS_75 ? 1 : 0;
    else if (id == TW_ID_PREFS_DEFAULT) {
        s.setDefaults(&p);
        InitScopePage(page, s);
    } else
        return false;
    return true;
}

bool SaveOnApply(HWND)
{
    // The choices on these pages are already in the record and none is typed, so there is nothing
    // to check and the apply is always accepted. The whole record is saved, including what other
    // pages have changed in it.
    SavePreferences(gSheetPrefs);
    return true;
}

INT_PTR ScopePageProc(const ScopePage& s, HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The list has to be filled before InitScopePage can select in it. CB_INSERTSTRING at -1
        // appends without sorting, which keeps the item numbers in the order of the texts.
        for (const char* text : kLineCountTexts)
            SendDlgItemMessageA(page, s.lines, CB_INSERTSTRING, WPARAM(-1), LPARAM(text));
        InitScopePage(page, s);
        return FALSE;
    case WM_COMMAND:
        if (OnScopeCommand(page, s, LOWORD(wParam), HIWORD(wParam)))
            Changed(page);
        return TRUE;
    case WM_NOTIFY:
        return OnNotify(page, lParam, SaveOnApply);
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK WaveformPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ScopePageProc(kWaveformPage, page, message, wParam, lParam);
}

INT_PTR CALLBACK VectorscopePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ScopePageProc(kVectorscopePage, page, message, wParam, lParam);
}

// ---- Page 404, Levels --------------------------------------------------------------------------

const int kTypedLevelItems[5] = {TW_ID_PREFS_BLACK_0, TW_ID_PREFS_BLACK_75, TW_ID_PREFS_BLACK_OTHER, TW_ID_PREFS_BLACK,
                                 TW_ID_PREFS_WHITE};

// The field TW_ID_PREFS_BLACK_SETTING is not among these items, because it also depends on the
// "Other" radio; callers set it separately.
void EnableTypedLevels(HWND page, bool enable)
{
    for (const int id : kTypedLevelItems)
        EnableItem(page, id, enable);
}

void InitLevelsPage(HWND page)
{
    const Preferences& p = Prefs();
    gFilling = true;
    const int32_t row = FindLevelsPreset(p);
    SendDlgItemMessageA(page, TW_ID_PREFS_LEVELS_LIST, CB_SETCURSEL, WPARAM(row), 0);
    // With a preset row the typed controls show its numbers but are greyed; only the row
    // kLevelsOther opens them.
    EnableTypedLevels(page, row == kLevelsOther);
    WriteItemNumber(page, TW_ID_PREFS_WHITE, p.levelsWhite);
    WriteItemNumber(page, TW_ID_PREFS_BLACK, p.levelsBlack);
    // The values 0 and 200 have radios of their own. Any other one, say 50, selects the "Other"
    // radio and is shown in its field, which is enabled only then.
    const bool typedSetting = p.levelsBlackIre != 0 && p.levelsBlackIre != 200;
    CheckRadioButton(page, TW_ID_PREFS_BLACK_0, TW_ID_PREFS_BLACK_OTHER,
                     p.levelsBlackIre == 0     ? TW_ID_PREFS_BLACK_0
                     : p.levelsBlackIre == 200 ? TW_ID_PREFS_BLACK_75
                                               : TW_ID_PREFS_BLACK_OTHER);
    if (typedSetting)
        WriteItemNumber(page, TW_ID_PREFS_BLACK_SETTING, p.levelsBlackIre);
    EnableItem(page, TW_ID_PREFS_BLACK_SETTING, typedSetting);
    gFilling = false;
}

// A row of the "Levels" list was chosen: a preset is stored at once; "Other" opens the typed
// levels and stores nothing (returns false: no change).
bool OnLevelsChoice(HWND page)
{
    const LRESULT row = SendDlgItemMessageA(page, TW_ID_PREFS_LEVELS_LIST, CB_GETCURSEL, 0, 0);
    if (row < 0 || row >= kLevelsPresetCount)
        return false;
    if (row == kLevelsOther) {
        EnableTypedLevels(page, true);
        // Opening the typed levels does not yet open the setting field: it stays closed while
        // BLACK_0 or BLACK_75 is the checked radio.
        EnableItem(page, TW_ID_PREFS_BLACK_SETTING, Checked(page, TW_ID_PREFS_BLACK_OTHER));
        return false;
    }
    const LevelsPreset& preset = kLevelsPresets[row];
    Preferences& p = Prefs();
    p.levelsWhite = preset.white;
    p.levelsBlack = preset.black;
    p.levelsBlackIre = preset.blackIre;
    // Without the flag each of the three writes would reach OnLevelsCommand as typing.
    gFilling = true;
    WriteItemNumber(page, TW_ID_PREFS_WHITE, preset.white);
    WriteItemNumber(page, TW_ID_PREFS_BLACK, preset.black);
    SetDlgItemTextA(page, TW_ID_PREFS_BLACK_SETTING, "0");
    gFilling = false;
    // Any setting but 0 is shown as BLACK_75 here, so a preset in the table has to hold 0 or 200
    // to agree with what InitLevelsPage shows for the same record.
    CheckRadioButton(page, TW_ID_PREFS_BLACK_0, TW_ID_PREFS_BLACK_OTHER,
                     preset.blackIre == 0 ? TW_ID_PREFS_BLACK_0 : TW_ID_PREFS_BLACK_75);
    EnableTypedLevels(page, false);
    EnableItem(page, TW_ID_PREFS_BLACK_SETTING, false);
    return true;
}

// The "Other:" setting's text; an empty one becomes "0" (and counts as invalid).
void ReadBlackSettingText(HWND page, char* text)
{
    ReadItem(page, TW_ID_PREFS_BLACK_SETTING, text);
    // Only the control receives the "0". The caller's buffer stays empty, so its check still sees
    // that nothing was typed.
    if (text[0] == 0) {
        gFilling = true;
        SetDlgItemTextA(page, TW_ID_PREFS_BLACK_SETTING, "0");
        gFilling = false;
    }
}

bool ApplyLevelsPage(HWND page)
{
    // With a preset row the record already holds the levels from OnLevelsChoice, so the typed
    // fields are not read.
    if (SendDlgItemMessageA(page, TW_ID_PREFS_LEVELS_LIST, CB_GETCURSEL, 0, 0) != kLevelsOther) {
        SavePreferences(gSheetPrefs);
        return true;
    }
    char white[kNumberTextBytes], black[kNumberTextBytes], setting[kNumberTextBytes] = "";
    ReadItem(page, TW_ID_PREFS_WHITE, white);
    ReadItem(page, TW_ID_PREFS_BLACK, black);
    // With one of the other two radios the setting was stored at the click, and its text field is
    // left unread.
    const bool other = Checked(page, TW_ID_PREFS_BLACK_OTHER);
    if (other)
        ReadBlackSettingText(page, setting);
    const LevelsField bad = ApplyTypedLevels(gSheetPrefs, white, black, other, setting);
    SavePreferences(gSheetPrefs);  // the good fields, also when one is bad
    // A bad field is refused by its own control id, so the focus lands where the correction is
    // needed.
    switch (bad) {
    case LevelsField::kNone:
        return true;
    case LevelsField::kWhite:
        RefuseApply(page, TW_ID_PREFS_WHITE);
        break;
    case LevelsField::kBlack:
        RefuseApply(page, TW_ID_PREFS_BLACK);
        break;
    case LevelsField::kBlackSetting:
        RefuseApply(page, TW_ID_PREFS_BLACK_SETTING);
        break;
    }
    return false;
}

bool OnLevelsCommand(HWND page, int id, int code)
{
    Preferences& p = Prefs();
    switch (id) {
    case TW_ID_PREFS_LEVELS_LIST:
        return code == CBN_SELCHANGE && OnLevelsChoice(page);
    case TW_ID_PREFS_WHITE:
    case TW_ID_PREFS_BLACK:
    case TW_ID_PREFS_BLACK_SETTING:
        return code == EN_UPDATE && !gFilling;  // read at apply
    case TW_ID_PREFS_BLACK_0:
    case TW_ID_PREFS_BLACK_75:
        if (code != BN_CLICKED)
            return false;
        // These two radios store their setting at once, in the same values that InitLevelsPage
        // maps back to them.
        p.levelsBlackIre = id == TW_ID_PREFS_BLACK_0 ? 0 : 200;
        EnableItem(page, TW_ID_PREFS_BLACK_SETTING, false);
        return true;
    case TW_ID_PREFS_BLACK_OTHER: {
        if (code != BN_CLICKED)
            return false;
        char text[kNumberTextBytes];
        ReadBlackSettingText(page, text);
        int32_t setting = 0;
        // A text that cannot be read stores 0 for the time being. ApplyLevelsPage reads the field
        // again and can refuse it there.
        p.levelsBlackIre = ReadBlackSetting(text, &setting) ? setting : 0;
        EnableItem(page, TW_ID_PREFS_BLACK_SETTING, true);
        return true;
    }
    case TW_ID_PREFS_DEFAULT:
        if (code != BN_CLICKED)
            return false;
        SetLevelsDefaults(&p);
        InitLevelsPage(page);
        return true;
    default:
        return false;
    }
}

INT_PTR CALLBACK LevelsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Rows are appended in table order because OnLevelsChoice uses the row number as the index
        // into kLevelsPresets. The list must be complete before InitLevelsPage selects a row.
        for (const LevelsPreset& preset : kLevelsPresets)
            SendDlgItemMessageA(page, TW_ID_PREFS_LEVELS_LIST, CB_INSERTSTRING, WPARAM(-1), LPARAM(preset.text));
        InitLevelsPage(page);
        return FALSE;
    case WM_COMMAND:
        if (OnLevelsCommand(page, LOWORD(wParam), HIWORD(wParam)))
            Changed(page);
        return TRUE;
    case WM_NOTIFY:
        return OnNotify(page, lParam, ApplyLevelsPage);
    default:
        return FALSE;
    }
}

}  // namespace

void ShowPreferencesSheet(uint8_t*, Preferences* prefs)
{
    // The pages are handed over as an array of second-version page records, which is what the
    // sheet steps through by their size (the latest record of the headers is longer).
    static_assert(sizeof(PROPSHEETPAGEA_V2) == 48, "page record");
    // Both sizes are those of a 32-bit build, where pointers and handles take four bytes; a 64-bit
    // build stops at these checks.
    static_assert(sizeof(PROPSHEETHEADERA) == 52, "sheet header");
    struct PageTemplate {
        int id;
        DLGPROC proc;
    };
    static const PageTemplate kPages[4] = {{TW_IDD_PREFS_MONITOR, PictureMonitorPageProc},
                                           {TW_IDD_PREFS_WAVEFORM, WaveformPageProc},
                                           {TW_IDD_PREFS_VECTOR, VectorscopePageProc},
                                           {TW_IDD_PREFS_LEVELS, LevelsPageProc}};
    PROPSHEETPAGEA_V2 pages[4] = {};
    for (int i = 0; i < 4; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].dwFlags = 0;
        pages[i].hInstance = ghInstance;
        pages[i].pszTemplate = MAKEINTRESOURCEA(kPages[i].id);
        pages[i].pfnDlgProc = kPages[i].proc;
        pages[i].lParam = 0;
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = sizeof header;
    // Tells the sheet that ppsp points to page records and not to handles of pages created
    // beforehand.
    header.dwFlags = PSH_PROPSHEETPAGE;
    header.hwndParent = ModalDialogOwner();
    header.hInstance = ghInstance;
    header.pszCaption = "Orvalin Preferences";
    header.nPages = 4;
    header.nStartPage = 0;
    header.ppsp = reinterpret_cast<LPCPROPSHEETPAGEA>(pages);
    // Must be set before the sheet opens, because the pages fill themselves from Prefs() as they
    // are created.
    gSheetPrefs = prefs;
    gFilling = false;
    // The sheet is modal, so this call returns only after it has closed. The page array on the
    // stack and the preferences pointer therefore last as long as the pages need them.
    PropertySheetA(&header);
    gSheetPrefs = nullptr;
}
