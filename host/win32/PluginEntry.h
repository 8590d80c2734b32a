// What every plug-in shares at the host boundary: the module instance, the settings dialog launch
// and the project frame size.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/PixelMap.h"

extern HINSTANCE ghInstance;

// The plug-in's settings dialog procedure (null until the plug-in has a dialog).
extern DLGPROC gSettingsDialogProc;

// Runs dialog 100 modally, owned by the host's last active popup: 0 after OK, 1 otherwise.
int16_t RunSettingsDialog(ClipHandle clip);

// (0, 0, 160, 120), or the project's frame size from host interface version 6 on; a missing
// services record or an answer that is not positive keeps the default.
void GetProjectFrameRect(ClipHandle clip, RECT* out);

// The entry of the plug-ins whose render road takes the clip's parameter handle itself (video
// adjustment, gamut limit, skin detail): selector 0 hands the handle and the two maps to `render`
// and returns its result, 1 runs the settings dialog, every other selector returns 0.
typedef int16_t (*RenderClipProc)(const HostMemory& mem, MemHandle hParams, const PixelMap& source,
                                  const PixelMap& destination);
int16_t HandleXFilter(RenderClipProc render, int16_t selector, ClipHandle clip);

// Per-plug-in attach and detach work (window classes), called by DllMain.
void PluginAttach();
void PluginDetach();
