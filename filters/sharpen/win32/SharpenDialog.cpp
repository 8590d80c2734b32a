// The sharpen filter's hooks for the compact dialog.
#include "filters/sharpen/win32/SharpenDialog.h"

#include <cstddef>

#include "filters/sharpen/SharpenParams.h"
#include "filters/compact/win32/CompactControls.h"
#include "filters/compact/win32/CompactDialog.h"

namespace {

using sharpen::SharpenParams;

const CompactSlider kSliders[] = {
    {11, int32_t(offsetof(SharpenParams, sharpness)), 100, 300, 0, 1000, 2},  // hundredths
    {15, int32_t(offsetof(SharpenParams, threshold)), 0, 100, 0, 100, 0},     // percent
};
const CompactChoice kChoices[] = {
    {19, int32_t(offsetof(SharpenParams, channels)), ChoiceKind::kCombo},
    {21, int32_t(offsetof(SharpenParams, horizontal)), ChoiceKind::kCheck},
    {22, int32_t(offsetof(SharpenParams, vertical)), ChoiceKind::kCheck},
};
const CompactControls kControls = {kSliders, 2, kChoices, 3};

void InitControls(HWND dialog)
{
    InitCompactSliders(dialog, kControls);
    FillChannelsCombo(dialog, 19);
}

const CompactDialogSpec kSharpenDialog = {
    int32_t(sizeof(SharpenParams)),
    SharpenParams::kVersion,
    13,
    17,
    "TW Sharpen Preview",
    ContiguousViewOffsets(int32_t(offsetof(SharpenParams, view))),
    0,
    {sharpen::UpgradeParams, RecordStepHook<SharpenParams, sharpen::InitParams>,
     RecordStepHook<SharpenParams, sharpen::SetDefaults>, InitControls, SetControlsHook<kControls>, nullptr,
     NoInitDialogHook, NoWindowHook, ShowValuesHook<kControls>, NoWindowHook, NoWindowHook, CommandHook<kControls>,
     SliderHook<kControls>, NoMessageHook, RenderBlockHook<RenderRecordBytes<SharpenParams, sharpen::RenderHook>>,
     nullptr, nullptr},
    nullptr,
    nullptr,
};

}  // namespace

INT_PTR CALLBACK SharpenSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kSharpenDialog, dialog, message, wParam, lParam);
}
