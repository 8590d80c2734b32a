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
    {15, int32_t(offsetof(SharpenParams, threshold)), 0, 100, 0, 100, 0},    // percent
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

const CompactDialogSpec kSharpenDialog = {
    int32_t(sizeof(SharpenParams)),
    SharpenParams::kVersion,
    13,
    17,
    "TW Sharpen Preview",
    ContiguousViewOffsets(int32_t(offsetof(SharpenParams, view))),
    0,
    {sharpen::UpgradeParams, RecordStepHook<SharpenParams, sharpen::InitParams>, RecordStepHook<SharpenParams, sharpen::SetDefaults>,
     InitControls, SetControls, nullptr, NoInitDialogHook, NoWindowHook, ShowValues, NoWindowHook, NoWindowHook,
     OnCommand, OnSlider, NoMessageHook, RenderBlockHook<RenderRecordBytes<SharpenParams, sharpen::RenderHook>>, nullptr, nullptr},
    nullptr,
    nullptr,
};

}  // namespace

INT_PTR CALLBACK SharpenSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kSharpenDialog, dialog, message, wParam, lParam);
}
