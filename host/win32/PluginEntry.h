// What every plug-in shares at the host boundary: the module instance, the settings dialog launch
// and the project frame size.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/HostRecords.h"

extern HINSTANCE ghInstance;

// The plug-in's settings dialog procedure (null until the plug-in has a dialog).
extern DLGPROC gSettingsDialogProc;

// Runs dialog 100 modally, owned by the host's last active popup: 0 after OK, 1 otherwise.
int16_t RunSettingsDialog(ClipHandle clip);

// (0, 0, 160, 120), or the project's frame size from host interface version 6 on; a missing
// services record or an answer that is not positive keeps the default.
void GetProjectFrameRect(ClipHandle clip, RECT* out);

// Per-plug-in attach and detach work (window classes), called by DllMain.
void PluginAttach();
void PluginDetach();
