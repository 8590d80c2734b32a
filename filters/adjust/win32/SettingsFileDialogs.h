// The adjustment dialog's Save and Load of a settings file (".ovs"), on the working record at the
// head of the open dialog's block. The file dialogs go through ui/win32/FileDialogSeam.h and the
// messages through ui/win32/MessageSeam.h.
#pragma once

#include <windows.h>

#include <cstdint>

// 1 when a file was written whole; a failed write leaves no file and says so.
uint8_t SaveSettingsFile(uint8_t* block);
// 1 when a file was loaded; a file that is not valid is refused whole, with a message, and the
// record keeps its values.
uint8_t LoadSettingsFile(uint8_t* block);

// The write of a whole settings file, replaceable by a test that makes it fail halfway.
typedef BOOL (*SettingsFileWriter)(HANDLE file, const void* bytes, DWORD size, DWORD* written);
SettingsFileWriter SetSettingsFileWriter(SettingsFileWriter writer);
