#include "filters/shared/win32/SliderEntry.h"

#include <commctrl.h>

#include "ui/win32/EntryDialogs.h"
#include "ui/DialogFrame.h"

void EditSliderValue(HWND dialog, int32_t textId, int32_t* value, uint8_t* changed, int32_t minimum, int32_t maximum,
                     int32_t decimals)
{
    char label[256] = "";
    GetDlgItemTextA(dialog, textId - 2, label, 255);
    *value = RunNumberEntryDialog(label, *value, minimum, maximum, decimals);
    SendDlgItemMessageA(dialog, textId - 1, TBM_SETPOS, TRUE, LPARAM(*value));
    *changed = 1;
    // The dialog may have closed while the entry was open (its block is gone then).
    if (gDialogFrame != nullptr)
        gDialogFrame->dstValid = 0;
}
