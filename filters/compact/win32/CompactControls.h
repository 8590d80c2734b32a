// The compact filters' own controls described as data: trackbar rows (label, trackbar, value text
// that opens the typed entry) and choices (1-based combo boxes and check boxes) over fields of the
// working record. The hooks of each filter's dialog hand their messages to these steps.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "filters/compact/win32/CompactDialog.h"
#include "host/RecordUpgrade.h"

// One trackbar row: the label is trackbar - 1, the value text trackbar + 1. The int32 value sits
// at `offset` of the record.
struct CompactSlider {
    int32_t trackbar;
    int32_t offset;
    int32_t trackMin, trackMax;   // the trackbar's range
    int32_t typedMin, typedMax;   // the typed entry's limits
    int32_t decimals;             // of the value text and the entry
};

enum class ChoiceKind { kCombo, kCheck };

// A combo box whose int32 field keeps the 1-based choice, or a check box over a u8 field.
struct CompactChoice {
    int32_t id;
    int32_t offset;
    ChoiceKind kind;
};

struct CompactControls {
    const CompactSlider* sliders;
    int32_t sliderCount;
    const CompactChoice* choices;
    int32_t choiceCount;
};

// The trackbars' ranges (with redraw).
void InitCompactSliders(HWND dialog, const CompactControls& controls);
// Every control from the record.
void SetCompactControls(HWND dialog, const uint8_t* record, const CompactControls& controls);
// The value texts from the record.
void ShowCompactValues(HWND dialog, const uint8_t* record, const CompactControls& controls);

// WM_COMMAND of one of the controls: a click on a value text (STN_CLICKED or STN_DBLCLK; a
// static also notifies when it is enabled or disabled, which opens nothing) opens the typed entry;
// a combo box's notification stores its choice (nothing when no item is selected); a check box's
// its state. Each marks the change and the filtered frame stale. Returns the slider whose value
// was typed, or null (also for a choice).
const CompactSlider* CompactCommand(HWND dialog, uint8_t* record, WPARAM wParam, const CompactControls& controls,
                                    uint8_t* changed);
// A trackbar's scroll: its position into the field (ReadTrackbarScroll). Returns its slider, or
// null for another control.
const CompactSlider* CompactSliderScroll(HWND dialog, uint8_t* record, WPARAM wParam, LPARAM lParam,
                                         const CompactControls& controls, uint8_t* changed);

// The hooks of a filter whose own controls are all in one table: its slots of the FilterHooks.
template <const CompactControls& Controls>
void InitControlsHook(HWND dialog)
{
    InitCompactSliders(dialog, Controls);
}
template <const CompactControls& Controls>
void SetControlsHook(uint8_t* block, HWND dialog)
{
    SetCompactControls(dialog, block, Controls);
}
template <const CompactControls& Controls>
void ShowValuesHook(HWND dialog, uint8_t* block, uint8_t)
{
    ShowCompactValues(dialog, block, Controls);
}
template <const CompactControls& Controls>
void CommandHook(HWND dialog, UINT, WPARAM wParam, LPARAM, uint8_t* changed)
{
    CompactCommand(dialog, gDialogState, wParam, Controls, changed);
}
template <const CompactControls& Controls>
void SliderHook(HWND dialog, UINT, WPARAM wParam, LPARAM lParam, uint8_t* changed)
{
    CompactSliderScroll(dialog, gDialogState, wParam, lParam, Controls, changed);
}

// The dialog of a filter whose own controls are all in one table, over a record with one
// CompactViewFields (`view`) and the compact record steps: InitParams and SetDefaults of Params,
// the filter's upgrade, its InitControls and its render hook; every other hook does nothing.
template <class Params, void (*Init)(Params&), void (*Defaults)(Params&), const CompactControls& Controls>
constexpr CompactDialogForm TableDialogForm(int32_t preferencesId, int32_t splitToolId, const char* previewCaption,
                                            UpgradeParamsFn upgrade, void (*initControls)(HWND),
                                            void (*render)(uint8_t*, PixMapHandle, PixMapHandle, bool))
{
    return CompactDialogForm{
        int32_t(sizeof(Params)),
        Params::kVersion,
        preferencesId,
        splitToolId,
        previewCaption,
        ContiguousViewOffsets(int32_t(offsetof(Params, view))),
        0,
        {upgrade, RecordStepHook<Params, Init>, RecordStepHook<Params, Defaults>, initControls,
         SetControlsHook<Controls>, nullptr, NoInitDialogHook, NoWindowHook, ShowValuesHook<Controls>, NoWindowHook,
         NoWindowHook, CommandHook<Controls>, SliderHook<Controls>, NoMessageHook, render, nullptr, nullptr},
        nullptr,
        nullptr,
    };
}
