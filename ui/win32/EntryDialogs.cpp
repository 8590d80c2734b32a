/*
 * Runs two modal entry dialogs, one for a number and one for an angle, and lets a knob of the
 * settings dialog be set by typing. A run function builds a request on its own stack, passes its
 * address through lParam and blocks until the dialog ends; the dialog procedure keeps that address
 * in a file-level pointer for later messages. While the text is edited, the OK button follows its
 * validity, and OK reads the text once more before it writes the request's value. Cancel leaves
 * that value alone, so the run function then returns the initial one.
 */
#include "ui/win32/EntryDialogs.h"

#include <commctrl.h>

#include <climits>

#include "host/win32/PluginEntry.h"
#include "ui/NumberText.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/ModalWindow.h"

namespace {

// The request of the open dialog of each kind (the dialogs are modal: at most one of each).
NumberEntryRequest* gNumberEntryRequest = nullptr;
AngleEntryRequest* gAngleEntryRequest = nullptr;

// The size ItemText assumes for its caller's buffer, terminating null included, so a longer text
// is cut to 255 characters.
constexpr int kTextBytes = 256;

void ItemText(HWND dialog, int id, char* text)
{
    // Gives the buffer a defined, empty content should the item not be readable.
    text[0] = 0;
    GetDlgItemTextA(dialog, id, text, kTextBytes);
}

// A bad field at OK: a beep, and the field focused with all of its text selected.
void RefuseField(HWND dialog, int id)
{
    MessageBeep(MB_OK);
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

// The item's template text with the formatted value appended.
void AppendFixed(HWND dialog, int id, int32_t value, int32_t decimals)
{
    // Twice the usual size, because a template text of up to 255 characters and the formatted
    // number are joined in it.
    char text[2 * kTextBytes];
    ItemText(dialog, id, text);
    char number[kTextBytes];
    FormatFixed(value, decimals, "", number);
    lstrcatA(text, number);
    SetDlgItemTextA(dialog, id, text);
}

// With all of the text selected, the first key typed replaces the old value.
void SetFieldSelected(HWND dialog, int id, const char* text)
{
    HWND field = GetDlgItem(dialog, id);
    SetWindowTextA(field, text);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

// Serves both the state of the OK button and OK itself, so the two cannot disagree. It reads the
// request, which must be set by then.
bool NumberTextAccepted(HWND dialog, int32_t* value)
{
    char text[kTextBytes];
    ItemText(dialog, TW_ID_NUMBER_VALUE, text);
    return ReadNumberEntry(*gNumberEntryRequest, text, value);
}

// kNone means that both texts were accepted and *value can be used; the other results name the
// field to correct.
AngleField ReadAngleFields(HWND dialog, int32_t* value)
{
    char turns[kTextBytes], degrees[kTextBytes];
    ItemText(dialog, TW_ID_ANGLE_TURNS, turns);
    ItemText(dialog, TW_ID_ANGLE_DEGREES, degrees);
    return ReadAngleEntry(turns, degrees, gAngleEntryRequest->decimals, value);
}

}  // namespace

INT_PTR CALLBACK NumberEntryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        RecordModalWindow(dialog);
        // Stored before any field is filled, because changing an edit field's text can send
        // EN_UPDATE, and that handler reads the request.
        gNumberEntryRequest = reinterpret_cast<NumberEntryRequest*>(lParam);
        const NumberEntryRequest& r = *gNumberEntryRequest;
        SetDlgItemTextA(dialog, TW_ID_ENTRY_LABEL, EntryLabelText(r.label));
        AppendFixed(dialog, TW_ID_NUMBER_MINIMUM, r.minimum, r.decimals);
        AppendFixed(dialog, TW_ID_NUMBER_MAXIMUM, r.maximum, r.decimals);
        char text[kTextBytes];
        FormatFixed(r.value, r.decimals, "", text);
        SetFieldSelected(dialog, TW_ID_NUMBER_VALUE, text);
        SetFocus(GetDlgItem(dialog, TW_ID_NUMBER_VALUE));
        // FALSE keeps the focus set above; after TRUE the system would move it to its own default
        // control.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            int32_t v = 0;
            if (NumberTextAccepted(dialog, &v)) {
                gNumberEntryRequest->value = v;
                EndDialog(dialog, IDOK);
            } else {
                RefuseField(dialog, TW_ID_NUMBER_VALUE);
            }
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case TW_ID_NUMBER_VALUE:
            // A control may notify before WM_INITDIALOG has stored the request, so null has to be
            // expected here.
            if (HIWORD(wParam) == EN_UPDATE && gNumberEntryRequest != nullptr) {
                int32_t v = 0;
                EnableWindow(GetDlgItem(dialog, IDOK), NumberTextAccepted(dialog, &v));
            }
            return FALSE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK AngleDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        RecordModalWindow(dialog);
        gAngleEntryRequest = reinterpret_cast<AngleEntryRequest*>(lParam);
        const AngleEntryRequest& r = *gAngleEntryRequest;
        SetDlgItemTextA(dialog, TW_ID_ENTRY_LABEL, EntryLabelText(r.label));
        // With one decimal a turn is 3600 units: 7505 is 2 turns and 305, shown as "2" and "30.5".
        const AngleParts parts = SplitAngle(r.value);
        char text[kTextBytes];
        FormatFixed(parts.turns, 0, "", text);
        SetDlgItemTextA(dialog, TW_ID_ANGLE_TURNS, text);
        FormatFixed(parts.rest, r.decimals, "", text);
        // The degrees are filled last, so a check that their change sets off sees both new texts.
        SetFieldSelected(dialog, TW_ID_ANGLE_DEGREES, text);
        SetFocus(GetDlgItem(dialog, TW_ID_ANGLE_DEGREES));
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            int32_t v = 0;
            // Only an accepted pair of texts closes the dialog; a refused one keeps it open with
            // the faulty field selected.
            switch (ReadAngleFields(dialog, &v)) {
            case AngleField::kNone:
                gAngleEntryRequest->value = v;
                EndDialog(dialog, IDOK);
                break;
            case AngleField::kDegrees:
                RefuseField(dialog, TW_ID_ANGLE_DEGREES);
                break;
            case AngleField::kTurns:
                RefuseField(dialog, TW_ID_ANGLE_TURNS);
                break;
            }
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case TW_ID_ANGLE_TURNS:
        case TW_ID_ANGLE_DEGREES:
            if (HIWORD(wParam) == EN_UPDATE && gAngleEntryRequest != nullptr) {
                int32_t v = 0;
                EnableWindow(GetDlgItem(dialog, IDOK), ReadAngleFields(dialog, &v) == AngleField::kNone);
            }
            return FALSE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

int32_t RunNumberEntryDialog(const char* label, int32_t value, int32_t minimum, int32_t maximum, int32_t decimals)
{
    NumberEntryRequest request = {label, value, minimum, maximum, decimals};
    // The dialog's result is not needed: the request's value changes only at OK, so Cancel or a
    // dialog that could not open yields the initial value.
    DialogBoxParamA(ghInstance, MAKEINTRESOURCEA(TW_IDD_NUMBER_ENTRY), ModalDialogOwner(), NumberEntryDialogProc,
                    reinterpret_cast<LPARAM>(&request));
    // The request lives on this stack frame, so the pointer must not outlast the call.
    gNumberEntryRequest = nullptr;
    RecordModalWindow(nullptr);
    return request.value;
}

int32_t RunAngleDialog(const char* label, int32_t value, int32_t decimals)
{
    AngleEntryRequest request = {label, value, 0, 0, decimals};
    DialogBoxParamA(ghInstance, MAKEINTRESOURCEA(TW_IDD_ANGLE_ENTRY), ModalDialogOwner(), AngleDialogProc,
                    reinterpret_cast<LPARAM>(&request));
    gAngleEntryRequest = nullptr;
    RecordModalWindow(nullptr);
    return request.value;
}

void EnterKnobAngle(int32_t readoutId, int32_t* angleField, int32_t decimals)
{
    if (gDialogFrame == nullptr || gDialogFrame->hwndDialog == nullptr)
        return;
    HWND dialog = reinterpret_cast<HWND>(gDialogFrame->hwndDialog);
    char caption[kTextBytes];
    ItemText(dialog, readoutId - 2, caption);
    // The knob turns the other way round from the angle shown; the negation saturates at the one
    // angle whose negative int32 cannot hold.
    auto negated = [](int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; };
    // A field of 450 is shown as -450, and typing -300 stores 300.
    const int32_t shown = RunAngleDialog(caption, negated(*angleField), decimals);
    *angleField = negated(shown);
    // The knob is set from the field even if nothing changed, with TRUE to redraw it.
    SendDlgItemMessageA(dialog, readoutId - 1, TBM_SETPOS, TRUE, *angleField);
}
