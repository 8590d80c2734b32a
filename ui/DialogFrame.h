// The fields that every settings dialog's state block has, whatever its filter: the framework's
// routines (entry dialogs, control helpers, the pixel-world refresh, the painter) reach the open
// dialog through gDialogFrame. Each plug-in's DialogState holds one DialogFrame after its working
// record and Preferences, and points gDialogFrame at it while the dialog is open.
#pragma once

#include <cstdint>

#include "host/HostRecords.h"

// A window, opaque to the portable core (an HWND in the Win32 layer).
typedef struct OpaqueWindow* WindowRef;

struct DialogFrame {
    void* hostRecord = nullptr;      // the HostClipRecord handle the dialog was opened with
    WindowRef hwndDialog = nullptr;  // the settings dialog
    WindowRef hwndModal = nullptr;   // entry dialog or about box open over it, null when none
    PixMapHandle pmSrc = nullptr;    // pixel map of pwSrc: the clip's unfiltered frame
    PixMapHandle pmDst = nullptr;    // pixel map of pwDst: the filtered frame
    PixMapHandle pmWfm = nullptr;    // pixel maps of pwWFM and pwVS (dialogs with scopes)
    PixMapHandle pmVs = nullptr;
    uint8_t dstValid = 0;            // pwDst holds the filtered frame of the current settings
    uint8_t srcValid = 0;            // pwSrc holds the frame at the current scrollbar position
};

// The open dialog's frame, null while no dialog is open (and from its WM_DESTROY on).
extern DialogFrame* gDialogFrame;
