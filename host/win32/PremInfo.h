// The services of the host library PREMINFO.DLL, imported by ordinal only. Every service uses the
// stdcall convention (the callee removes its arguments); the stand-in PREMINFO.DLL is built from
// the same declarations, and premimport.def gives their ordinals.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/HostWorlds.h"

#define PREMAPI __stdcall

extern "C" {
uint8_t PREMAPI NewPWorld(int16_t* id, const RECT* bounds);                  // 383: 0 = success
PixMapHandle PREMAPI GetPWorldPixMap(int16_t id);                            // 250
void PREMAPI DisposePWorld(int16_t id);                                      // 106
void PREMAPI DrawPixMap(PixMapHandle pm, HDC dc, const RECT* source, const RECT* destination);  // 406
MemHandle PREMAPI NewMemHandle(int32_t bytes);                               // 378
MemHandle PREMAPI NewMemHandleClear(int32_t bytes);                          // 379
void PREMAPI LockMemHandle(MemHandle h);                                     // 287
void PREMAPI UnlockMemHandle(MemHandle h);                                   // 291
void PREMAPI DisposeMemHandle(MemHandle h);                                  // 107
int32_t PREMAPI GetMemHandleSize(MemHandle h);                               // 225
void PREMAPI SetMemHandleSize(MemHandle h, int32_t bytes);                   // 484
void* PREMAPI AllocMemPtr(int32_t bytes);                                    // 381
void* PREMAPI NewMemPtr(int32_t bytes);                                      // 382
void PREMAPI DisposeMemPtr(void* p);                                         // 108
void PREMAPI CopyMemBlock(const void* source, void* destination, int32_t bytes);  // 32
HWND PREMAPI GetHostMainWindow();                                            // 235
}

// GetClipMarker(clipRef, selector, value), looked up by name at run time.
typedef int32_t(PREMAPI* GetClipMarkerProc)(int32_t clipRef, int32_t selector, int32_t value);

// The HostMemory table over the imported services.
const HostMemory& HostMemoryServices();

// The HostWorlds table over the imported services (the device context is an HDC).
const HostWorlds& HostWorldServices();

// The clip record behind the handle as the portable core reads it; a host of version 5 or later
// that passed no TimeInfo is read as one unit per frame. The frame fetch goes to the record's
// FetchFrameCallback with its clip data. The project's frame size is asked of the host only when
// withProjectSize is set (the dialogs' start), not at every render.
ClipView ReadClipView(ClipHandle clip, bool withProjectSize = false);
