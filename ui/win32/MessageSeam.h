// Every message box of the plug-ins goes through ShowMessageBox, so that a test can answer it in
// place of a person: a test installs its own handler, which sees the owner, text, title and style
// and returns the button it "pressed".
#pragma once

#include <windows.h>

typedef int (*MessageBoxHandler)(HWND owner, const char* text, const char* title, UINT style);

// Shows the message box through the current handler (MessageBoxA unless a test replaced it).
int ShowMessageBox(HWND owner, const char* text, const char* title, UINT style);

// Installs handler (null: back to MessageBoxA) and returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
