// Test controls of the stand-in PREMINFO.DLL, exported by name for the stand-in host and the
// Wine tests.
#pragma once

#include <windows.h>

#include <cstdint>

#include "standin/core/StandinHeap.h"

#ifdef TW_BUILDING_PREMINFO
#define STANDIN_CONTROL __declspec(dllexport)
#else
#define STANDIN_CONTROL __declspec(dllimport)
#endif

extern "C" {
STANDIN_CONTROL StandinHeap* StandinHeapInstance();
STANDIN_CONTROL void StandinSetMainWindow(HWND hwnd);
// Seconds spent in NewPWorld, DisposePWorld and DrawPixMap (the host's own work: the strict heap
// moves every world's pixels at each NewPWorld and records every drawn pixel) since the last call.
STANDIN_CONTROL double StandinTakeWorldSeconds();
// GetClipMarker answers: selector 2 gives `offset`, selector 0 gives `start` (-1: no marker).
STANDIN_CONTROL void StandinSetClipMarker(int32_t offset, int32_t start);
// The heap's live handles, pointers and worlds and its misuses so far, after a check of every
// live block (StandinHeap::Audit).
STANDIN_CONTROL void StandinGetCounts(StandinCounts* out);
// The texts of the misuses after the first `fromCount`, one per line, cut to fit `capacity`
// bytes with the ending zero; returns the length of the whole text.
STANDIN_CONTROL int32_t StandinMisuseLog(int32_t fromCount, char* buffer, int32_t capacity);
}
