// The dropout filter's hooks for the compact dialog.
#include "filters/dropout/win32/DropoutDialog.h"

#include <cstddef>

#include "filters/dropout/DropoutRecord.h"
#include "filters/compact/win32/CompactControls.h"
#include "filters/compact/win32/CompactDialog.h"

namespace {

const CompactSlider kSliders[] = {
    {11, int32_t(offsetof(DropoutParams, whiteSens)), 0, 100, 0, 100, 0},  // percent
    {14, int32_t(offsetof(DropoutParams, blackSens)), 0, 100, 0, 100, 0},
};
const CompactControls kControls = {kSliders, 2, nullptr, 0};

const CompactDialogSpec kDropoutDialog = {
    int32_t(sizeof(DropoutParams)),
    DropoutParams::kVersion,
    16,
    17,
    "TW Dropout Preview",
    ContiguousViewOffsets(int32_t(offsetof(DropoutParams, view))),
    0,
    {dropout::UpgradeParams, RecordStepHook<DropoutParams, dropout::InitParams>,
     RecordStepHook<DropoutParams, dropout::SetDefaults>, InitControlsHook<kControls>, SetControlsHook<kControls>,
     nullptr, NoInitDialogHook, NoWindowHook, ShowValuesHook<kControls>, NoWindowHook, NoWindowHook,
     CommandHook<kControls>, SliderHook<kControls>, NoMessageHook, RenderBlockHook<dropout::RenderHook>, nullptr,
     nullptr},
    nullptr,
    nullptr,
};

}  // namespace

INT_PTR CALLBACK DropoutSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kDropoutDialog, dialog, message, wParam, lParam);
}
