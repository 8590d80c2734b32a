// The system's open and save file dialogs, through a seam a test can answer: a test installs its
// own handler, which sees the filled OPENFILENAMEA and writes the chosen name as a person would.
#pragma once

#include <windows.h>

#include <commdlg.h>

enum class FileDialogKind { kOpen, kSave };

typedef BOOL (*FileDialogHandler)(FileDialogKind kind, OPENFILENAMEA* request);

// GetOpenFileNameA or GetSaveFileNameA through the current handler: TRUE when a name was chosen.
BOOL ShowFileDialog(FileDialogKind kind, OPENFILENAMEA* request);

// Installs handler (null: back to the system dialogs) and returns the one it replaces.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
