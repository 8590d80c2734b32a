// The about box (dialog 500): a borderless picture with the plug-in's name and version from its
// own version resource, opened from the logo of every settings dialog and closed by a click.
#pragma once

#include <windows.h>

// The two texts the about box reads from the module's version resource (block "040904b0");
// a text whose query fails is left empty.
struct AboutVersionTexts {
    char productVersion[64];
    char internalName[128];
};

// False, with both texts empty, when the module has no version resource or its buffer cannot be
// allocated.
bool ReadAboutVersionTexts(HINSTANCE module, AboutVersionTexts* texts);

// Runs the about box modally, owned by the host's last active popup.
void ShowAboutBox();

INT_PTR CALLBACK AboutBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
