// What every plug-in shares at the host boundary: the module instance, the settings dialog launch,
// the project frame size and the host's services as the portable core's tables.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/HostWorlds.h"
#include "host/PixelMap.h"

extern HINSTANCE ghInstance;

// Runs dialog 100 modally with dialogProc, owned by the host's last active popup: 0 after OK, 1
// otherwise (also when the plug-in has no dialog procedure yet).
int16_t RunSettingsDialog(ClipHandle clip, DLGPROC dialogProc);

// (0, 0, 160, 120), or the project's frame size from host interface version 6 on; a missing
// services record or an answer that is not positive keeps the default.
void GetProjectFrameRect(ClipHandle clip, RECT* out);
