/*
 * Sends file dialog requests to one replaceable handler, at first the system's dialogs. Null
 * restores those, so the pointer can be called without a check.
 */
#include "ui/win32/FileDialogSeam.h"

namespace {
BOOL SystemFileDialog(FileDialogKind kind, OPENFILENAMEA* request)
{
    return kind == FileDialogKind::kSave ? GetSaveFileNameA(request) : GetOpenFileNameA(request);
}

FileDialogHandler gFileDialogHandler = SystemFileDialog;
}  // namespace

BOOL ShowFileDialog(FileDialogKind kind, OPENFILENAMEA* request) { return gFileDialogHandler(kind, request); }

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    // Returned so that the caller can reinstall it later.
    const FileDialogHandler previous = gFileDialogHandler;
    gFileDialogHandler = handler != nullptr ? handler : SystemFileDialog;
    return previous;
}
