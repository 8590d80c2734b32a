// The soften filter's hooks for the compact dialog.
#include "filters/soften/win32/SoftenDialog.h"

#include <cstddef>

#include "filters/soften/SoftenParams.h"
#include "filters/compact/win32/CompactControls.h"
#include "filters/compact/win32/CompactDialog.h"

namespace {

using soften::SoftenParams;

const CompactSlider kSliders[] = {
    {11, int32_t(offsetof(SoftenParams, softness)), 0, 100, 0, 100, 2},  // hundredths
};
const CompactChoice kChoices[] = {
    {15, int32_t(offsetof(SoftenParams, softnessRange)), ChoiceKind::kCombo},
    {18, int32_t(offsetof(SoftenParams, channels)), ChoiceKind::kCombo},
    {20, int32_t(offsetof(SoftenParams, horizontal)), ChoiceKind::kCheck},
    {21, int32_t(offsetof(SoftenParams, vertical)), ChoiceKind::kCheck},
};
const CompactControls kControls = {kSliders, 1, kChoices, 4};

void InitControls(HWND dialog)
{
    InitCompactSliders(dialog, kControls);
    static const char* const kRanges[4] = {"Low", "Medium", "High", "Max"};
    for (const char* range : kRanges)
        SendDlgItemMessageA(dialog, 15, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(range));
    FillChannelsCombo(dialog, 18);
}

const CompactDialogSpec kSoftenDialog = {
    int32_t(sizeof(SoftenParams)),
    SoftenParams::kVersion,
    13,
    16,
    "TW Soften Preview",
    ContiguousViewOffsets(int32_t(offsetof(SoftenParams, view))),
    0,
    {soften::UpgradeParams, RecordStepHook<SoftenParams, soften::InitParams>,
     RecordStepHook<SoftenParams, soften::SetDefaults>, InitControls, SetControlsHook<kControls>, nullptr,
     NoInitDialogHook, NoWindowHook, ShowValuesHook<kControls>, NoWindowHook, NoWindowHook, CommandHook<kControls>,
     SliderHook<kControls>, NoMessageHook, RenderBlockHook<RenderRecordBytes<SoftenParams, soften::RenderHook>>,
     nullptr, nullptr},
    nullptr,
    nullptr,
};

}  // namespace

INT_PTR CALLBACK SoftenSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kSoftenDialog, dialog, message, wParam, lParam);
}
