// The gaussian blur filter's hooks for the compact dialog.
#include "filters/blur/win32/BlurDialog.h"

#include <cstddef>

#include "filters/blur/BlurParams.h"
#include "filters/compact/win32/CompactControls.h"
#include "filters/compact/win32/CompactDialog.h"

namespace {

using blur::BlurParams;

// The bar stops at 2000 (200.0 pixels) while the typed entry accepts up to 10000 (1000.0 pixels),
// so larger radii have to be typed.
const CompactSlider kSliders[] = {
    {11, int32_t(offsetof(BlurParams, radius)), 0, 2000, 0, 10000, 1},  // tenths of a pixel
};
const CompactChoice kChoices[] = {
    {16, int32_t(offsetof(BlurParams, channels)), ChoiceKind::kCombo},
    {18, int32_t(offsetof(BlurParams, horizontal)), ChoiceKind::kCheck},
    {19, int32_t(offsetof(BlurParams, vertical)), ChoiceKind::kCheck},
};
// The counts 1 and 3 must follow the two tables above, because the control steps loop by them.
const CompactControls kControls = {kSliders, 1, kChoices, 3};

// The Channels list is filled here because the dialog selects the record's channel right
// afterwards, which needs the items in place.
void InitControls(HWND dialog)
{
    InitCompactSliders(dialog, kControls);
    FillChannelsCombo(dialog, 16);
}

const CompactDialogForm kBlurDialog = TableDialogForm<BlurParams, blur::InitParams, blur::SetDefaults, kControls>(
    13, 14, "TW Gaussian Blur Preview", blur::UpgradeParams, InitControls,
    RenderBlockHook<RenderRecordBytes<BlurParams, blur::RenderHook>>);

}  // namespace

INT_PTR CALLBACK BlurSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kBlurDialog, dialog, message, wParam, lParam);
}
