// The skin detail settings dialog: the filter's hooks for the full dialog flow (the width,
// threshold and detail trackbars with their typed values, the centre angle knob, the selection
// switches, the readouts without an out-of-gamut mark) and SkinDetailSettingsDialogProc. The
// dialog has no warning masks, and its vectorscope traces the source frame with the selection
// wedge over it.
#include "filters/skindetail/win32/SkinDetailDialog.h"

#include <commctrl.h>

#include "filters/shared/win32/SliderEntry.h"
#include "filters/skindetail/SkinDetailDialogIds.h"
#include "filters/skindetail/SkinDetailFrame.h"
#include "filters/skindetail/SkinDetailParams.h"
#include "filters/skindetail/SkinWedge.h"
#include "filters/skindetail/ThresholdRule.h"
#include "host/PixelMap.h"
#include "scopes/win32/Readouts.h"
#include "ui/KnobText.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/EntryDialogs.h"
#include "ui/win32/FullDialog.h"
#include "ui/win32/Toolbars.h"

namespace {

using skindetail::SkinDetailParams;

// Both limits serve the trackbar and the typed entry, so the two ways of setting a value accept
// the same numbers.
constexpr int32_t kWidthMax = 359;
constexpr int32_t kDetailMax = 100;

// The record is kept as raw bytes in gDialogState. The reference points into them, so what
// OnCommand and OnSlider write through it changes the dialog's record at once.
SkinDetailParams& Record() { return *reinterpret_cast<SkinDetailParams*>(gDialogState); }

// The form's hooks take plain record bytes; these two cast them and call the typed functions.
void InitParamsHook(uint8_t* record) { skindetail::InitParams(*reinterpret_cast<SkinDetailParams*>(record)); }
void SetDefaultsHook(uint8_t* record) { skindetail::SetDefaults(*reinterpret_cast<SkinDetailParams*>(record)); }

// MAKELPARAM packs the minimum into the low word and the maximum into the high word. The threshold
// ranges overlap, so the trackbars alone do not keep the thresholds in order: the lower one can be
// dragged to 120, and OnSlider then pulls it back.
void InitControls(HWND dialog)
{
    SendDlgItemMessageA(dialog, IDC_SKIN_WIDTH, TBM_SETRANGE, TRUE, MAKELPARAM(0, kWidthMax));
    SendDlgItemMessageA(dialog, IDC_SKIN_LOWER, TBM_SETRANGE, TRUE,
                        MAKELPARAM(skindetail::kLowerThresholdMin, skindetail::kLowerThresholdMax));
    SendDlgItemMessageA(dialog, IDC_SKIN_UPPER, TBM_SETRANGE, TRUE,
                        MAKELPARAM(skindetail::kUpperThresholdMin, skindetail::kUpperThresholdMax));
    SendDlgItemMessageA(dialog, IDC_SKIN_DETAIL, TBM_SETRANGE, TRUE, MAKELPARAM(0, kDetailMax));
}

// Carries the record into the controls only; the numbers beside them are written by ShowValues. A
// new setting needs a line in both.
void SetControls(uint8_t* block, HWND dialog)
{
    const SkinDetailParams& p = *reinterpret_cast<SkinDetailParams*>(block);
    SetControlPos(dialog, IDC_SKIN_WIDTH, p.width);
    SetControlPos(dialog, IDC_SKIN_LOWER, p.lowerSatThreshold);
    SetControlPos(dialog, IDC_SKIN_UPPER, p.upperSatThreshold);
    SetControlPos(dialog, IDC_SKIN_DETAIL, p.detail);
    SetItemCheck(dialog, IDC_SKIN_WFM_ENABLE, p.wfmEnable);
    SetItemCheck(dialog, IDC_SKIN_VS_ENABLE, p.vsEnable);
    SetItemCheck(dialog, IDC_SKIN_PREVIEW_SELECTION, p.previewSelection);
    SetItemCheck(dialog, IDC_SKIN_MARK_SAMPLE, p.sampleEnable);
    SetTrackbarPos(dialog, IDC_SKIN_ANGLE, p.centerAngle);
    SetItemCheck(dialog, IDC_SKIN_INVERT, p.invertSelection);
}

void CreateToolbarsHook(HWND dialog)
{
    // The 5 passed to CreateToolsToolbar is the length of this array, so the two have to change
    // together.
    static const ToolButton kStrip[5] = {
        {0, IDC_SKIN_TOOL_SPLIT, false, true}, {1, IDC_SKIN_TOOL_SAMPLE, false, true}, {2, 7, true, true},
        {3, 8, false, true},                   {4, 6, false, false},
    };
    CreateToolsToolbar(dialog, 5, kStrip, 203);
    static const int32_t kWaveform[3] = {IDC_SKIN_FLOAT_WFM, IDC_SKIN_CHROMA_DISPLAY, IDC_SKIN_PEAK_INDICATORS};
    CreateWaveformToolbar(dialog, IDC_SKIN_WFM, kWaveform);
    CreateVectorscopeToolbar(dialog, IDC_SKIN_VS, IDC_SKIN_FLOAT_VS);
}

// Gives the knob a fixed size of 31 by 31 pixels at its present top left corner, whatever size the
// dialog layout gave it. The flags keep its z-order and the active window and suppress the redraw.
// The cancel byte is left as it came.
void InitDialogHook(HWND dialog, uint8_t* cancel)
{
    RECT knob;
    GetItemClientRect(dialog, IDC_SKIN_ANGLE, &knob);
    SetWindowPos(GetDlgItem(dialog, IDC_SKIN_ANGLE), nullptr, knob.left, knob.top, 31, 31,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// The readouts of this dialog: its own ids, a swatch and no out-of-gamut mark.
void ShowSkinSampleStatistics(HWND dialog, uint8_t* block, uint8_t previewFloats)
{
    const ReadoutIds ids = {IDC_SKIN_STAT_FIRST, IDC_SKIN_SWATCH, 0};
    ShowStatistics(dialog, reinterpret_cast<SkinDetailParams*>(block)->stats, ids);
}

// Reads the record and not the controls, so a threshold that OnSlider held back shows its
// corrected value when this runs afterwards. The previewFloats argument is only handed on, and the
// readouts do not depend on it.
void ShowValues(HWND dialog, uint8_t* block, uint8_t previewFloats)
{
    const SkinDetailParams& p = *reinterpret_cast<SkinDetailParams*>(block);
    SetItemFixedText(p.width, 0, "", IDC_SKIN_WIDTH, dialog);
    SetItemFixedText(p.lowerSatThreshold, 0, "", IDC_SKIN_LOWER, dialog);
    SetItemFixedText(p.upperSatThreshold, 0, "", IDC_SKIN_UPPER, dialog);
    SetItemFixedText(p.detail, 0, "", IDC_SKIN_DETAIL, dialog);
    char text[256];
    FormatKnobAngleText(p.centerAngle, text);
    SetDlgItemTextA(dialog, IDC_SKIN_ANGLE_TEXT, text);
    ShowSkinSampleStatistics(dialog, block, previewFloats);
}

// Turns a control's notification into a change of the record. The cases that break share the
// ending that sets the changed flag and clears dstValid; the four typed values return early and
// leave the flag to EditSliderValue, which gets its address. An id without a case changes nothing.
void OnCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed)
{
    const int32_t id = LOWORD(wParam);
    SkinDetailParams& p = Record();
    // The knob reports its position in lParam while it is dragged.
    if (id == IDC_SKIN_ANGLE) {
        // Handled before the click test below, so a knob message counts whatever stands in the
        // high word of wParam.
        p.centerAngle = int32_t(lParam);
        *changed = 1;
        gFullDialog->frame.dstValid = 0;
        return;
    }
    // The value texts are notifying statics and the check boxes notify clicks: both act on a
    // click only (STN_CLICKED and BN_CLICKED are both 0).
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    switch (id) {
    case IDC_SKIN_WIDTH_TEXT:
        EditSliderValue(dialog, id, &p.width, changed, 0, kWidthMax, 0);
        return;
    case IDC_SKIN_LOWER_TEXT: {
        // The range comes from the other threshold's current value, so it has to be worked out at
        // each click. With the upper threshold at 1 it is 0..0, which leaves 0 as the one value to
        // enter.
        const skindetail::ThresholdRange r = skindetail::LowerThresholdEntryRange(p.upperSatThreshold);
        EditSliderValue(dialog, id, &p.lowerSatThreshold, changed, r.minimum, r.maximum, 0);
        return;
    }
    case IDC_SKIN_UPPER_TEXT: {
        // The mirror case: with the lower threshold at 119 the range is 120..120.
        const skindetail::ThresholdRange r = skindetail::UpperThresholdEntryRange(p.lowerSatThreshold);
        EditSliderValue(dialog, id, &p.upperSatThreshold, changed, r.minimum, r.maximum, 0);
        return;
    }
    case IDC_SKIN_DETAIL_TEXT:
        EditSliderValue(dialog, id, &p.detail, changed, 0, kDetailMax, 0);
        return;
    case IDC_SKIN_PREVIEW_SELECTION:
        // The field takes the state the box has now instead of being flipped, so record and box
        // cannot drift apart.
        p.previewSelection = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        break;
    case IDC_SKIN_ANGLE_TEXT:
        EnterKnobAngle(IDC_SKIN_ANGLE_TEXT, &p.centerAngle, 1);
        break;
    case IDC_SKIN_INVERT:
        p.invertSelection = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        break;
    default:
        return;
    }
    *changed = 1;
    if (gFullDialog != nullptr)
        gFullDialog->frame.dstValid = 0;
}

// A trackbar's scroll message carries its window handle in lParam, and the control id is found
// from that; wParam holds the scroll code and is left to ReadTrackbarScroll. Each threshold is
// first read and then checked against the other one, which itself never moves.
void OnSlider(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed)
{
    SkinDetailParams& p = Record();
    const int32_t id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    switch (id) {
    case IDC_SKIN_WIDTH:
        ReadTrackbarScroll(dialog, id, &p.width, uint32_t(wParam), changed);
        break;
    case IDC_SKIN_LOWER: {
        // The new position goes into the record first and may break the order for a moment; the
        // rule needs the moved value to compare.
        ReadTrackbarScroll(dialog, id, &p.lowerSatThreshold, uint32_t(wParam), changed);
        const int32_t kept = skindetail::LowerThresholdAfterSlide(p.lowerSatThreshold, p.upperSatThreshold);
        // Only a threshold that was held back is written again. With the upper one at 60, a lower
        // one dragged to 75 gives 59, which goes into the record and back to the control so that
        // both agree.
        if (kept != p.lowerSatThreshold) {
            p.lowerSatThreshold = kept;
            SetControlPos(dialog, id, kept);
        }
        break;
    }
    case IDC_SKIN_UPPER: {
        ReadTrackbarScroll(dialog, id, &p.upperSatThreshold, uint32_t(wParam), changed);
        const int32_t kept = skindetail::UpperThresholdAfterSlide(p.upperSatThreshold, p.lowerSatThreshold);
        // With the lower threshold at 60, an upper one dragged down to 45 is held at 61.
        if (kept != p.upperSatThreshold) {
            p.upperSatThreshold = kept;
            SetControlPos(dialog, id, kept);
        }
        break;
    }
    case IDC_SKIN_DETAIL:
        ReadTrackbarScroll(dialog, id, &p.detail, uint32_t(wParam), changed);
        break;
    default:
        break;
    }
}

// RenderHook works on pixel map views, so the two handles are turned into views here, afresh for
// each call; the preview flag passes through unchanged.
void RenderHookBlock(uint8_t* block, PixMapHandle source, PixMapHandle destination, bool preview)
{
    skindetail::RenderHook(*reinterpret_cast<SkinDetailParams*>(block), ViewOf(source), ViewOf(destination), preview);
}

void ProcessSampleHook(SampleStatistics* stats, uint8_t* block, int32_t white, int32_t black, int32_t blackIre)
{
    skindetail::ProcessSample(*stats, *reinterpret_cast<SkinDetailParams*>(block), white, black, blackIre);
}

// Gives the shared dialog flow a view of this record, so that it needs no knowledge of
// SkinDetailParams.
FullRecordView Bind(uint8_t* record) { return BindFullRecord(*reinterpret_cast<SkinDetailParams*>(record)); }

// Stand in the form's slots for steps this dialog has nothing to do in; a call to either returns
// without touching the dialog or the changed flag.
void NoWindowHook(HWND) {}
void NoMessageHook(HWND, UINT, WPARAM, LPARAM, uint8_t*) {}

// The values are matched to the form's members by position alone. InitControls, CreateToolbarsHook
// and NoWindowHook have the same signature, as do InitParamsHook and SetDefaultsHook, so two of
// them exchanged by mistake would still compile and run at the wrong step. The tool, scope and
// readout ids repeat those used in the hooks above and have to stay equal to them.
const FullDialogForm kSkinDetailDialog = {
    skindetail::kRecordSize,
    skindetail::kVersion,
    "TW Skin Detail Preview",
    false,
    false,
    0,
    {IDC_SKIN_TOOL_SPLIT, IDC_SKIN_TOOL_SAMPLE, 0, 0, IDC_SKIN_MARK_SAMPLE, IDC_SKIN_WFM_ENABLE, IDC_SKIN_VS_ENABLE,
     IDC_SKIN_RESET, IDC_SKIN_PREFERENCES, IDC_SKIN_FLOAT_WFM, IDC_SKIN_FLOAT_VS, IDC_SKIN_CHROMA_DISPLAY,
     IDC_SKIN_PEAK_INDICATORS, IDC_SKIN_WFM, IDC_SKIN_VS, IDC_SKIN_STAT_FIRST, IDC_SKIN_SWATCH, 0},
    Bind,
    {skindetail::UpgradeParams, InitParamsHook, SetDefaultsHook, InitControls, SetControls, CreateToolbarsHook,
     InitDialogHook, NoWindowHook, ShowValues, NoWindowHook, NoWindowHook, OnCommand, OnSlider, NoMessageHook,
     RenderHookBlock, ProcessSampleHook, nullptr},
    true,
    skindetail::SkinWedgeOverlay,  // the selection wedge over the vectorscope's trace
};

}  // namespace

// What sets this dialog apart reaches the shared procedure through the constant form; the message
// itself is passed on unchanged, and so is the result.
INT_PTR CALLBACK SkinDetailSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FullDialogProc(kSkinDetailDialog, dialog, message, wParam, lParam);
}
