// The entry dialogs and the about box record their window in the open settings dialog's frame
// while they are open; with no settings dialog open nothing is recorded.
#pragma once

#include <windows.h>

#include "ui/DialogFrame.h"

inline void RecordModalWindow(HWND window)
{
    if (gDialogFrame != nullptr)
        gDialogFrame->hwndModal = reinterpret_cast<WindowRef>(window);
}

// Owner of the framework's modal dialogs: the host main window's last active popup.
HWND ModalDialogOwner();
