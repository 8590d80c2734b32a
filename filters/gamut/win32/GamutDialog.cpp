// The gamut limit settings dialog: the filter's hooks for the full dialog flow (the Max Chroma
// Level trackbar and its typed value, the limit method, the video system, the pedestal allowance)
// and GamutSettingsDialogProc.
#include "filters/gamut/win32/GamutDialog.h"

#include <commctrl.h>

#include "filters/gamut/GamutDialogIds.h"
#include "filters/gamut/GamutLimiter.h"
#include "filters/gamut/GamutParams.h"
#include "filters/shared/win32/SliderEntry.h"
#include "host/PixelMap.h"
#include "scopes/win32/Readouts.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/FullDialog.h"
#include "ui/win32/Toolbars.h"

namespace {

using gamut::GamutParams;

// The trackbar range and the typed entry both take these bounds, so a level set either way stays
// within the same limits.
constexpr int32_t kLevelMin = 90, kLevelMax = 130;

// Views the dialog's global state block in place: a write through the reference changes the record
// being edited, not a copy. gDialogState must therefore point at a full GamutParams before a
// handler runs.
GamutParams& Record() { return *reinterpret_cast<GamutParams*>(gDialogState); }

void InitParamsHook(uint8_t* record) { gamut::InitParams(*reinterpret_cast<GamutParams*>(record)); }
void SetDefaultsHook(uint8_t* record) { gamut::SetDefaults(*reinterpret_cast<GamutParams*>(record)); }

void InitControls(HWND dialog)
{
    // MAKELPARAM packs the minimum into the low word and the maximum into the high word, so both
    // bounds must fit in 16 bits.
    SendDlgItemMessageA(dialog, IDC_GAM_LEVEL, TBM_SETRANGE, TRUE, MAKELPARAM(kLevelMin, kLevelMax));
}

// Fills the controls from the block passed in rather than from Record(), so the caller decides
// which record is shown.
void SetControls(uint8_t* block, HWND dialog)
{
    const GamutParams& p = *reinterpret_cast<GamutParams*>(block);
    SetControlPos(dialog, IDC_GAM_LEVEL, p.maxChromaLevel);
    // Each pair of choices is driven by opposite tests on one field, so exactly one side is asked
    // to be checked: limitMethod 0 selects luma, 1 selects saturation. The video system pair below
    // works the same way.
    SetItemCheck(dialog, IDC_GAM_REDUCE_LUMA, p.limitMethod == 0);
    SetItemCheck(dialog, IDC_GAM_REDUCE_SATURATION, p.limitMethod);
    SetItemCheck(dialog, IDC_GAM_NTSC, p.videoSystem == 0);
    SetItemCheck(dialog, IDC_GAM_PAL, p.videoSystem);
    SetItemCheck(dialog, IDC_GAM_PEDESTAL, p.allowPedestal);
    SetItemCheck(dialog, IDC_GAM_WFM_ENABLE, p.wfmEnable);
    SetItemCheck(dialog, IDC_GAM_VS_ENABLE, p.vsEnable);
    SetItemCheck(dialog, IDC_GAM_MARK_SAMPLE, p.sampleEnable);
}

void CreateToolbarsHook(HWND dialog)
{
    static const ToolButton kStrip[7] = {
        {0, IDC_GAM_TOOL_SPLIT, false, true}, {1, IDC_GAM_TOOL_SAMPLE, false, true}, {2, 7, true, true},
        {3, 8, false, true},                  {4, 6, false, false},
        {5, IDC_GAM_TOOL_ZEBRA, false, false}, {6, IDC_GAM_TOOL_GAMUT, false, false},
    };
    // The count must equal the length of kStrip; a larger number would let the callee read past
    // the array.
    CreateToolsToolbar(dialog, 7, kStrip, 203);
    static const int32_t kWaveform[3] = {IDC_GAM_FLOAT_WFM, IDC_GAM_CHROMA_DISPLAY, IDC_GAM_PEAK_INDICATORS};
    CreateWaveformToolbar(dialog, IDC_GAM_WFM, kWaveform);
    CreateVectorscopeToolbar(dialog, IDC_GAM_VS, IDC_GAM_FLOAT_VS);
}

void ShowValues(HWND dialog, uint8_t* block, uint8_t previewFloats)
{
    const GamutParams& p = *reinterpret_cast<GamutParams*>(block);
    SetItemFixedText(p.maxChromaLevel, 0, "", IDC_GAM_LEVEL, dialog);  // into the value text after the trackbar
    ShowSampleStatistics(dialog, block, previewFloats);
}

// Edits the record in place. A choice that breaks out of the switch reaches the common tail, which
// marks the record changed and the rendered frame stale; the other paths return before it.
void OnCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed)
{
    const int32_t id = LOWORD(wParam);
    // The value text is a notifying static and the buttons notify clicks: both act on a click
    // only (STN_CLICKED and BN_CLICKED are both 0).
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    GamutParams& p = Record();
    switch (id) {
    case IDC_GAM_LEVEL_TEXT:
        // Returns early because the entry helper is handed the changed flag itself: the tail would
        // set it even if the typed value was not taken over.
        EditSliderValue(dialog, id, &p.maxChromaLevel, changed, kLevelMin, kLevelMax, 0);
        return;
    case IDC_GAM_REDUCE_LUMA:
        p.limitMethod = 0;
        break;
    case IDC_GAM_REDUCE_SATURATION:
        p.limitMethod = 1;
        break;
    case IDC_GAM_NTSC:
        p.videoSystem = 0;
        break;
    case IDC_GAM_PAL:
        p.videoSystem = 1;
        break;
    case IDC_GAM_PEDESTAL:
        // The comparison stores 1 or 0, so an indeterminate button would count as off.
        p.allowPedestal = SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
        break;
    default:
        // Commands of other controls leave both the record and the rendered frame's valid flag
        // alone.
        return;
    }
    *changed = 1;
    // The rendered destination was made with the previous settings, so it may not be reused.
    gFullDialog->frame.dstValid = 0;
}

void OnSlider(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed)
{
    // For a trackbar's scroll message lParam is the control's window handle; scrolls from any
    // other control are dropped here.
    if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_GAM_LEVEL)
        return;
    ReadTrackbarScroll(dialog, IDC_GAM_LEVEL, &Record().maxChromaLevel, uint32_t(wParam), changed);
    gFullDialog->frame.dstValid = 0;
}

// Has two paths over the same render hook. A final render passes no analysis, so it doesn't touch
// the dialog's state; a preview also hands over the dialog's zebra and gamut masks.
void RenderHookBlock(uint8_t* block, PixMapHandle source, PixMapHandle destination, bool preview)
{
    GamutParams& p = *reinterpret_cast<GamutParams*>(block);
    if (!preview) {
        gamut::RenderHook(p, ViewOf(source), ViewOf(destination), false, nullptr);
        return;
    }
    FullDialogFields& f = *gFullDialog;
    const Preferences& prefs = *DialogPreferences();
    // The analysis struct lives on the stack and only borrows the dialog's mask buffers, so the
    // hook must not keep its address after returning.
    gamut::GamutAnalysis a;
    a.zebraMaskDst = f.zebraMaskDst;
    a.zebraMaskSrc = f.zebraMaskSrc;
    // The valid flags go in by address, so the hook works on the dialog's own flags, while the
    // zebra type and level are copies of the preferences.
    a.zebraMaskValid = &f.zebraMaskValid;
    a.zebraType = prefs.zebraType;
    a.zebraLevel = prefs.zebraLevel;
    a.gamutMaskDst = f.gamutMaskDst;
    a.gamutMaskSrc = f.gamutMaskSrc;
    a.gamutMaskValid = &f.gamutMaskValid;
    gamut::RenderHook(p, ViewOf(source), ViewOf(destination), true, &a);
}

void ProcessSampleHook(SampleStatistics* stats, uint8_t* block, int32_t white, int32_t black, int32_t blackIre)
{
    gamut::ProcessSample(*stats, *reinterpret_cast<GamutParams*>(block), white, black, blackIre);
}

FullRecordView Bind(uint8_t* record) { return BindFullRecordWithMasks(*reinterpret_cast<GamutParams*>(record)); }

// Empty hooks for the steps where this dialog has nothing to add, one for each signature the form
// needs.
void NoDialogHook(HWND, uint8_t*) {}
void NoWindowHook(HWND) {}
void NoMessageHook(HWND, UINT, WPARAM, LPARAM, uint8_t*) {}

// Initialised by position, so the order must follow FullDialogForm. Neighbouring entries of one
// type, such as the two flags or the empty window hooks, can be swapped without the compiler
// noticing.
const FullDialogForm kGamutDialog = {
    gamut::kRecordSize,
    gamut::kVersion,
    "TW Gamut Limit Preview",
    true,
    true,
    0,
    {IDC_GAM_TOOL_SPLIT, IDC_GAM_TOOL_SAMPLE, IDC_GAM_TOOL_ZEBRA, IDC_GAM_TOOL_GAMUT, IDC_GAM_MARK_SAMPLE,
     IDC_GAM_WFM_ENABLE, IDC_GAM_VS_ENABLE, IDC_GAM_RESET, IDC_GAM_PREFERENCES, IDC_GAM_FLOAT_WFM, IDC_GAM_FLOAT_VS,
     IDC_GAM_CHROMA_DISPLAY, IDC_GAM_PEAK_INDICATORS, IDC_GAM_WFM, IDC_GAM_VS, IDC_GAM_STAT_FIRST, IDC_GAM_SWATCH,
     IDC_GAM_GAMUT_MARK},
    Bind,
    {gamut::UpgradeParams, InitParamsHook, SetDefaultsHook, InitControls, SetControls, CreateToolbarsHook, NoDialogHook,
     NoWindowHook, ShowValues, NoWindowHook, NoWindowHook, OnCommand, OnSlider, NoMessageHook, RenderHookBlock,
     ProcessSampleHook, nullptr},
};

}  // namespace

INT_PTR CALLBACK GamutSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FullDialogProc(kGamutDialog, dialog, message, wParam, lParam);
}
