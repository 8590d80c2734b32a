// Test controls of the stand-in PREMINFO.DLL, exported by name for the stand-in host and the
// Wine tests.
#pragma once

#include <windows.h>

#include <cstdint>

class StandinHeap;

extern "C" {
__declspec(dllimport) StandinHeap* StandinHeapInstance();
__declspec(dllimport) void StandinSetMainWindow(HWND hwnd);
// Seconds spent in NewPWorld and DisposePWorld since the last call.
__declspec(dllimport) double StandinTakeWorldSeconds();
// GetClipMarker answers: selector 2 gives `offset`, selector 0 gives `start` (-1: no marker).
__declspec(dllimport) void StandinSetClipMarker(int32_t offset, int32_t start);
}
