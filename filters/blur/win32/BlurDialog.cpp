// The gaussian blur filter's hooks for the compact dialog.
#include "filters/blur/win32/BlurDialog.h"

#include <cstddef>

#include "filters/blur/BlurParams.h"
#include "filters/compact/win32/CompactControls.h"
#include "filters/compact/win32/CompactDialog.h"

namespace {

using blur::BlurParams;

const CompactSlider kSliders[] = {
    {11, int32_t(offsetof(BlurParams, radius)), 0, 2000, 0, 10000, 1},  // tenths of a pixel
};
const CompactChoice kChoices[] = {
    {16, int32_t(offsetof(BlurParams, channels)), ChoiceKind::kCombo},
    {18, int32_t(offsetof(BlurParams, horizontal)), ChoiceKind::kCheck},
    {19, int32_t(offsetof(BlurParams, vertical)), ChoiceKind::kCheck},
};
const CompactControls kControls = {kSliders, 1, kChoices, 3};

void InitControls(HWND dialog)
{
    InitCompactSliders(dialog, kControls);
    FillChannelsCombo(dialog, 16);
}

const CompactDialogSpec kBlurDialog = {
    int32_t(sizeof(BlurParams)),
    BlurParams::kVersion,
    13,
    14,
    "TW Gaussian Blur Preview",
    ContiguousViewOffsets(int32_t(offsetof(BlurParams, view))),
    0,
    {blur::UpgradeParams, RecordStepHook<BlurParams, blur::InitParams>, RecordStepHook<BlurParams, blur::SetDefaults>,
     InitControls, SetControlsHook<kControls>, nullptr, NoInitDialogHook, NoWindowHook, ShowValuesHook<kControls>,
     NoWindowHook, NoWindowHook, CommandHook<kControls>, SliderHook<kControls>, NoMessageHook,
     RenderBlockHook<RenderRecordBytes<BlurParams, blur::RenderHook>>, nullptr, nullptr},
    nullptr,
    nullptr,
};

}  // namespace

INT_PTR CALLBACK BlurSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kBlurDialog, dialog, message, wParam, lParam);
}
