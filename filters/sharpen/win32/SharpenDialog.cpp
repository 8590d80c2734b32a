// The sharpen filter's hooks for the compact dialog.
#include "filters/sharpen/win32/SharpenDialog.h"

#include <cstddef>

#include "filters/sharpen/SharpenParams.h"
#include "filters/compact/win32/CompactControls.h"
#include "filters/compact/win32/CompactDialog.h"

namespace {

using sharpen::SharpenParams;

// The byte offsets let shared code reach a field without knowing SharpenParams, so moving a field
// within the struct needs no edit here.
const CompactSlider kSliders[] = {
    {11, int32_t(offsetof(SharpenParams, sharpness)), 100, 300, 0, 1000, 2},  // hundredths
    {15, int32_t(offsetof(SharpenParams, threshold)), 0, 100, 0, 100, 0},     // percent
};
const CompactChoice kChoices[] = {
    {19, int32_t(offsetof(SharpenParams, channels)), ChoiceKind::kCombo},
    {21, int32_t(offsetof(SharpenParams, horizontal)), ChoiceKind::kCheck},
    {22, int32_t(offsetof(SharpenParams, vertical)), ChoiceKind::kCheck},
};
// The counts 2 and 3 are written by hand: a row added to either array needs its count raised too,
// or code that goes by the count will miss it.
const CompactControls kControls = {kSliders, 2, kChoices, 3};

void InitControls(HWND dialog)
{
    InitCompactSliders(dialog, kControls);
    // 19 is the id of the channels row in kChoices; change both together.
    FillChannelsCombo(dialog, 19);
}

// kControls is a template argument, so it must keep static storage and cannot become a local.
const CompactDialogForm kSharpenDialog =
    TableDialogForm<SharpenParams, sharpen::InitParams, sharpen::SetDefaults, kControls>(
        13, 17, "TW Sharpen Preview", sharpen::UpgradeParams, InitControls,
        RenderBlockHook<RenderRecordBytes<SharpenParams, sharpen::RenderHook>>);

}  // namespace

INT_PTR CALLBACK SharpenSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kSharpenDialog, dialog, message, wParam, lParam);
}
