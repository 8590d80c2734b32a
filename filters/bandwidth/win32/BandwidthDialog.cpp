// The bandwidth limit filter's hooks for the compact dialog. The dialog designs the kernels into
// the working record at its start and after every change, and its preview filters with them.
#include "filters/bandwidth/win32/BandwidthDialog.h"

#include <cstddef>

#include "filters/bandwidth/BandwidthInstance.h"
#include "filters/bandwidth/BandwidthParams.h"
#include "filters/bandwidth/BandwidthTables.h"
#include "filters/bandwidth/FirDesign.h"
#include "filters/compact/win32/CompactControls.h"
#include "filters/compact/win32/CompactDialog.h"
#include "ui/win32/ControlHelpers.h"

namespace {

using bandwidth::BandwidthParams;

constexpr int32_t kSampleRateCombo = 19;
constexpr int32_t kPresetCombo = 21;
constexpr int32_t kLumaOn = 22;
constexpr int32_t kChromaOn = 23;

// The ids name the trackbars; a row takes three ids in sequence, so 11 stands for 10 to 12 and 14
// for 13 to 15. With three decimals a stored 4200 kHz reads 4.200 MHz.
const CompactSlider kSliders[] = {
    {11, int32_t(offsetof(BandwidthParams, lumaBW)), kLumaTrackMin, kLumaTypedMax, kLumaTypedMin, kLumaTypedMax, 3},
    {14, int32_t(offsetof(BandwidthParams, chromaBW)), kChromaTypedMin, kChromaTypedMax, kChromaTypedMin,
     kChromaTypedMax, 3},  // kHz shown as MHz
};
const CompactChoice kChoices[] = {
    {kLumaOn, int32_t(offsetof(BandwidthParams, lumaOn)), ChoiceKind::kCheck},
    {kChromaOn, int32_t(offsetof(BandwidthParams, chromaOn)), ChoiceKind::kCheck},
};
// Both counts are written by hand and must follow the arrays when a row or switch is added.
const CompactControls kControls = {kSliders, 2, kChoices, 2};

// The working record through an aligned copy.
BandwidthParams ReadRecord()
{
    // Edits to the copy take effect only through WriteRecord, which replaces the whole record, so
    // a copy must not be held across another call that writes it.
    BandwidthParams p;
    std::memcpy(&p, gDialogState, sizeof p);
    return p;
}
void WriteRecord(const BandwidthParams& p) { std::memcpy(gDialogState, &p, sizeof p); }

// A row's label, trackbar and value text follow its switch.
void EnableRow(HWND dialog, int32_t trackbar, bool on)
{
    for (int32_t id = trackbar - 1; id <= trackbar + 1; ++id)
        EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

void StatusToDialog(const char* text) { ShowDialogStatus("%s", text); }

// Works on a copy of the whole record: a kernel for which no length converges keeps its earlier
// taps in the copy and is written back unchanged.
void DesignKernels()
{
    BandwidthParams p = ReadRecord();
    DesignBandwidthKernels(p.lumaBW, p.chromaBW, p.sampleRate, p.lumaKernel, p.chromaKernel, StatusToDialog);
    WriteRecord(p);
}

// After a limit was set by hand the preset choice is "Other".
void ChooseOtherPreset(HWND dialog)
{
    // The "Other" entry is found as the one whose luma value in the preset table is 0; without it
    // both list and record stay as they are.
    int32_t index = 0;
    if (!FindTableIndex(kPresetCode, kPresetLumaId, index, 0))
        return;
    // Table indexes start at 0 and list choices at 1, so index 3 is shown and stored as 4.
    SetComboChoice(dialog, kPresetCombo, index + 1);
    BandwidthParams p = ReadRecord();
    p.presetTarget = index + 1;
    WriteRecord(p);
}

void InitParamsHook(uint8_t* record) { bandwidth::kBandwidthLayout.makeNew(record); }
void SetDefaultsHook(uint8_t* record) { RecordStepHook<BandwidthParams, bandwidth::SetDefaults>(record); }

// List position is the only link back to the tables, so the texts must go in in table order:
// sample rate choice 2 later reads table entry 1.
void InitControls(HWND dialog)
{
    InitCompactSliders(dialog, kControls);
    for (const char* text : SampleRateTexts)
        SendDlgItemMessageA(dialog, kSampleRateCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    for (const char* text : BandwidthPresetTexts)
        SendDlgItemMessageA(dialog, kPresetCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// Sliders and switches are filled from block, the lists and the rows' enabled state from the
// working record, so the two must agree when this is called.
void SetControls(uint8_t* block, HWND dialog)
{
    SetCompactControls(dialog, block, kControls);
    const BandwidthParams p = ReadRecord();
    SetComboChoice(dialog, kPresetCombo, p.presetTarget);
    // A rate outside the table (a damaged record) shows the default rate's entry.
    int32_t index = 0;
    // Only the list falls back; the record keeps its own rate until another one is chosen.
    if (!FindTableIndex(kSampleRateCode, 128, index, p.sampleRate))
        FindTableIndex(kSampleRateCode, 128, index, kDefaultSampleRate);
    SetComboChoice(dialog, kSampleRateCombo, index + 1);
    EnableRow(dialog, 11, p.lumaOn != 0);
    EnableRow(dialog, 14, p.chromaOn != 0);
}

void ShowValues(HWND dialog, uint8_t* block, uint8_t) { ShowCompactValues(dialog, block, kControls); }

void InitDialogHook(HWND dialog, uint8_t* cancel) { DesignKernels(); }

// Both kernels are designed again whichever control changed, since the rate governs both and the
// chroma limit also picks the start length of the luma search.
void ChangeHook(HWND dialog) { DesignKernels(); }

void OnCommand(HWND dialog, UINT, WPARAM wParam, LPARAM, uint8_t* changed)
{
    const int32_t id = LOWORD(wParam);
    const int32_t code = HIWORD(wParam);
    if (id == kSampleRateCombo || id == kPresetCombo) {
        // Only a new selection chooses: the list's other notifications (focus, opening) leave the
        // limits the user set alone.
        if (code != CBN_SELCHANGE)
            return;
        const int32_t choice = ComboChoice(dialog, id);
        if (choice == 0)
            return;
        BandwidthParams p = ReadRecord();
        if (id == kSampleRateCombo) {
            int32_t rate = 0;
            if (!LookupTableValue(kSampleRateCode, 128, choice - 1, rate))
                return;
            p.sampleRate = rate;
        } else {
            if (choice > kPresetCount)
                return;
            p.presetTarget = choice;
            bandwidth::ApplyPreset(p, choice);
            // ApplyPreset has changed only the copy, so the trackbars are moved here to match its
            // limits.
            SetTrackbarPos(dialog, 11, p.lumaBW);
            SetTrackbarPos(dialog, 14, p.chromaBW);
        }
        WriteRecord(p);
        *changed = 1;
        gDialogFrame->dstValid = 0;
        return;
    }
    // A non-null result stands for a limit set by hand. The preset is switched only afterwards,
    // because ChooseOtherPreset reads the record back and must find the new limit in it.
    if (CompactCommand(dialog, gDialogState, wParam, kControls, changed) != nullptr)
        ChooseOtherPreset(dialog);
    if (id == kLumaOn || id == kChromaOn) {
        // Read after CompactCommand, so that the row follows the switch's new state.
        const BandwidthParams p = ReadRecord();
        EnableRow(dialog, id == kLumaOn ? 11 : 14, (id == kLumaOn ? p.lumaOn : p.chromaOn) != 0);
    }
}

void OnSlider(HWND dialog, UINT, WPARAM wParam, LPARAM lParam, uint8_t* changed)
{
    if (CompactSliderScroll(dialog, gDialogState, wParam, lParam, kControls, changed) != nullptr)
        ChooseOtherPreset(dialog);
}

// Host renders and the preview alike filter with the record's switches; the preview with the
// kernels the dialog designed into its record.
void RenderHookBlock(uint8_t* block, PixMapHandle source, PixMapHandle destination, bool preview)
{
    // No design runs here: the kernels are taken from the block as they stand, so they match its
    // limits only if DesignKernels ran after the last change.
    BandwidthParams p;
    std::memcpy(&p, block, sizeof p);
    bandwidth::RenderHook(p, ViewOf(source), ViewOf(destination), p.lumaKernel, p.chromaKernel);
}

// The initialisers are positional, so the hooks must keep the order in which CompactDialogForm
// declares them; the offsets let the shared dialog reach its fields inside this filter's record.
const CompactDialogForm kBandwidthDialog = {
    int32_t(sizeof(BandwidthParams)),
    bandwidth::kVersion,
    16,
    17,
    "TW Bandwidth Limit Preview",
    {int32_t(offsetof(BandwidthParams, splitPos)), int32_t(offsetof(BandwidthParams, splitHorizontal)),
     int32_t(offsetof(BandwidthParams, previewFloating)), int32_t(offsetof(BandwidthParams, previewRect)),
     int32_t(offsetof(BandwidthParams, levelsWhite))},
    0,
    {bandwidth::UpgradeParams, InitParamsHook, SetDefaultsHook, InitControls, SetControls, nullptr, InitDialogHook,
     NoWindowHook, ShowValues, NoWindowHook, ChangeHook, OnCommand, OnSlider, NoMessageHook, RenderHookBlock, nullptr,
     nullptr},
    nullptr,
    nullptr,
};

}  // namespace

INT_PTR CALLBACK BandwidthSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kBandwidthDialog, dialog, message, wParam, lParam);
}
