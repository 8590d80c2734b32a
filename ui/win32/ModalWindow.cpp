/*
 * Asks Windows anew at each call, so the owner follows whichever popup was active last.
 */
#include "ui/win32/ModalWindow.h"

#include "host/win32/PremInfo.h"

HWND ModalDialogOwner()
{
    return GetLastActivePopup(GetHostMainWindow());
}
