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

void SetControls(uint8_t* block, HWND dialog) { SetCompactControls(dialog, block, kControls); }

void ShowValues(HWND dialog, uint8_t* block, uint8_t) { ShowCompactValues(dialog, block, kControls); }

void OnCommand(HWND dialog, UINT, WPARAM wParam, LPARAM, uint8_t* changed)
{
    CompactCommand(dialog, gDialogState, wParam, kControls, changed);
}

void OnSlider(HWND dialog, UINT, WPARAM wParam, LPARAM lParam, uint8_t* changed)
{
    CompactSliderScroll(dialog, gDialogState, wParam, lParam, kControls, changed);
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
     InitControls, SetControls, nullptr, NoInitDialogHook, NoWindowHook, ShowValues, NoWindowHook, NoWindowHook,
     OnCommand, OnSlider, NoMessageHook, RenderBlockHook<RenderRecordBytes<BlurParams, blur::RenderHook>>, nullptr,
     nullptr},
    nullptr,
    nullptr,
};

}  // namespace

INT_PTR CALLBACK BlurSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kBlurDialog, dialog, message, wParam, lParam);
}
