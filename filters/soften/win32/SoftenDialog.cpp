// The soften filter's hooks for the compact dialog.
#include "filters/soften/win32/SoftenDialog.h"

#include <cstddef>

#include "filters/soften/SoftenParams.h"
#include "filters/compact/win32/CompactControls.h"
#include "filters/compact/win32/CompactDialog.h"

namespace {

using soften::SoftenParams;

// Each row ties a control id to an offset in the record, so the shared code can reach the value
// without knowing SoftenParams.
const CompactSlider kSliders[] = {
    {11, int32_t(offsetof(SoftenParams, softness)), 0, 100, 0, 100, 2},  // hundredths
};
const CompactChoice kChoices[] = {
    {15, int32_t(offsetof(SoftenParams, softnessRange)), ChoiceKind::kCombo},
    {18, int32_t(offsetof(SoftenParams, channels)), ChoiceKind::kCombo},
    {20, int32_t(offsetof(SoftenParams, horizontal)), ChoiceKind::kCheck},
    {21, int32_t(offsetof(SoftenParams, vertical)), ChoiceKind::kCheck},
};
// The 1 and the 4 are the lengths of the two tables and must change with them.
const CompactControls kControls = {kSliders, 1, kChoices, 4};

void InitControls(HWND dialog)
{
    InitCompactSliders(dialog, kControls);
    // The order carries the meaning: Low stands for range 1 and Max for 4, the order of the
    // kernels in SoftenFrame.
    static const char* const kRanges[4] = {"Low", "Medium", "High", "Max"};
    for (const char* range : kRanges)
        SendDlgItemMessageA(dialog, 15, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(range));
    FillChannelsCombo(dialog, 18);
}

// The tables cover the plain value controls; InitControls is still needed because the two lists
// have to be filled with their entries.
const CompactDialogForm kSoftenDialog =
    TableDialogForm<SoftenParams, soften::InitParams, soften::SetDefaults, kControls>(
        13, 16, "TW Soften Preview", soften::UpgradeParams, InitControls,
        RenderBlockHook<RenderRecordBytes<SoftenParams, soften::RenderHook>>);

}  // namespace

INT_PTR CALLBACK SoftenSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kSoftenDialog, dialog, message, wParam, lParam);
}
