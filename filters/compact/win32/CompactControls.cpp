/*
 * Moves values between a dialog's controls and the raw bytes of the working record, driven by the
 * CompactControls tables. Ranges are set once, positions and choices are then loaded from the
 * record, and user input is written back to the field at the matching entry's offset. No value is
 * cached between calls, so the record stays the one source for what the controls show.
 */
#include "filters/compact/win32/CompactControls.h"

#include "filters/shared/win32/SliderEntry.h"

#include <commctrl.h>

#include <cstring>

#include "filters/compact/win32/CompactDialog.h"
#include "ui/win32/ControlHelpers.h"

namespace {

int32_t ReadInt(const uint8_t* record, int32_t offset)
{
    int32_t v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

void WriteInt(uint8_t* record, int32_t offset, int32_t v) { std::memcpy(record + offset, &v, sizeof v); }

// Only the filtered frame goes stale: a new setting leaves the fetched source picture usable. The
// frame pointer is null while no dialog is open.
void MarkChanged(uint8_t* changed)
{
    *changed = 1;
    if (gDialogFrame != nullptr)
        gDialogFrame->dstValid = 0;
}

}  // namespace

void InitCompactSliders(HWND dialog, const CompactControls& controls)
{
    for (int32_t i = 0; i < controls.sliderCount; ++i) {
        const CompactSlider& s = controls.sliders[i];
        // MAKELPARAM packs both limits into 16 bits each, so a trackbar range has to fit in them.
        SendDlgItemMessageA(dialog, s.trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(s.trackMin, s.trackMax));
    }
}

void SetCompactControls(HWND dialog, const uint8_t* record, const CompactControls& controls)
{
    // A typed value may lie beyond the bar's range, such as 5000 on a bar ending at 2000; the
    // record keeps it, since this step only reads.
    for (int32_t i = 0; i < controls.sliderCount; ++i)
        SetTrackbarPos(dialog, controls.sliders[i].trackbar, ReadInt(record, controls.sliders[i].offset));
    for (int32_t i = 0; i < controls.choiceCount; ++i) {
        const CompactChoice& c = controls.choices[i];
        if (c.kind == ChoiceKind::kCombo)
            SetComboChoice(dialog, c.id, ReadInt(record, c.offset));
        else
            SetItemCheck(dialog, c.id, record[c.offset]);
    }
}

void ShowCompactValues(HWND dialog, const uint8_t* record, const CompactControls& controls)
{
    for (int32_t i = 0; i < controls.sliderCount; ++i) {
        const CompactSlider& s = controls.sliders[i];
        SetItemFixedText(ReadInt(record, s.offset), s.decimals, "", s.trackbar, dialog);
    }
}

const CompactSlider* CompactCommand(HWND dialog, uint8_t* record, WPARAM wParam, const CompactControls& controls,
                                    uint8_t* changed)
{
    const int32_t id = LOWORD(wParam);
    const int32_t code = HIWORD(wParam);
    for (int32_t i = 0; i < controls.sliderCount; ++i) {
        const CompactSlider& s = controls.sliders[i];
        // Trackbar 11 has its value text at id 12, so a click on 12 edits the field of slider 11.
        if (id != s.trackbar + 1)
            continue;
        if (code != STN_CLICKED && code != STN_DBLCLK)
            return nullptr;
        int32_t value = ReadInt(record, s.offset);
        EditSliderValue(dialog, id, &value, changed, s.typedMin, s.typedMax, s.decimals);
        WriteInt(record, s.offset, value);
        return &s;
    }
    for (int32_t i = 0; i < controls.choiceCount; ++i) {
        const CompactChoice& c = controls.choices[i];
        if (id != c.id)
            continue;
        if (c.kind == ChoiceKind::kCombo) {
            const int32_t choice = ComboChoice(dialog, id);
            // Zero means no item is selected; returning here keeps the previous choice in the
            // record.
            if (choice == 0)
                return nullptr;
            WriteInt(record, c.offset, choice);
        } else {
            record[c.offset] = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
        }
        MarkChanged(changed);
        return nullptr;
    }
    return nullptr;
}

const CompactSlider* CompactSliderScroll(HWND dialog, uint8_t* record, WPARAM wParam, LPARAM lParam,
                                         const CompactControls& controls, uint8_t* changed)
{
    // A scroll message without a control handle gets id 0, which matches no trackbar in the
    // tables.
    const int32_t id = lParam != 0 ? GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0;
    for (int32_t i = 0; i < controls.sliderCount; ++i) {
        const CompactSlider& s = controls.sliders[i];
        if (id != s.trackbar)
            continue;
        int32_t value = ReadInt(record, s.offset);
        ReadTrackbarScroll(dialog, id, &value, uint32_t(wParam), changed);
        WriteInt(record, s.offset, value);
        return &s;
    }
    return nullptr;
}
