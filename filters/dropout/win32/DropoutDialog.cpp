// The dropout filter's hooks for the compact dialog.
#include "filters/dropout/win32/DropoutDialog.h"

#include <cstddef>

#include "filters/dropout/DropoutRecord.h"
#include "filters/compact/win32/CompactControls.h"
#include "filters/compact/win32/CompactDialog.h"

namespace {

// Rows reach their fields by byte offset in the packed record, whiteSens at 8 and blackSens at 16,
// so a reordered record needs no change here.
const CompactSlider kSliders[] = {
    {11, int32_t(offsetof(DropoutParams, whiteSens)), 0, 100, 0, 100, 0},  // percent
    {14, int32_t(offsetof(DropoutParams, blackSens)), 0, 100, 0, 100, 0},
};
// The 2 is the length of kSliders and must follow it when a row is added.
const CompactControls kControls = {kSliders, 2, nullptr, 0};

// The preview draws through the same RenderHook as the host's render, so both repair alike.
const CompactDialogForm kDropoutDialog =
    TableDialogForm<DropoutParams, dropout::InitParams, dropout::SetDefaults, kControls>(
        16, 17, "TW Dropout Preview", dropout::UpgradeParams, InitControlsHook<kControls>,
        RenderBlockHook<dropout::RenderHook>);

}  // namespace

INT_PTR CALLBACK DropoutSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kDropoutDialog, dialog, message, wParam, lParam);
}
