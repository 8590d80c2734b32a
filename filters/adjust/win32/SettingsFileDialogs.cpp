#include "filters/adjust/win32/SettingsFileDialogs.h"

#include <commdlg.h>

#include "filters/adjust/SettingsFile.h"
#include "host/win32/PluginEntry.h"
#include "ui/DialogFrame.h"
#include "ui/win32/FileDialogSeam.h"
#include "ui/win32/MessageSeam.h"

namespace {

using adjust::AdjustParams;

BOOL SystemWrite(HANDLE file, const void* bytes, DWORD size, DWORD* written)
{
    return WriteFile(file, bytes, size, written, nullptr);
}

SettingsFileWriter gWriter = SystemWrite;

HWND SettingsDialog() { return gDialogFrame != nullptr ? reinterpret_cast<HWND>(gDialogFrame->hwndDialog) : nullptr; }

// Both file dialogs: "Settings (*.ovs)" first, a 256-character name starting empty.
bool AskFileName(FileDialogKind kind, char name[256])
{
    static const char kFilter[] = "Settings (*.ovs)\0*.ovs\0All Files (*.*)\0*.*\0";
    char title[256] = "";
    name[0] = 0;
    OPENFILENAMEA request = {};
    request.lStructSize = OPENFILENAME_SIZE_VERSION_400A;  // 76 bytes: the fields every version has
    request.hwndOwner = SettingsDialog();
    request.hInstance = ghInstance;
    request.lpstrFilter = kFilter;
    request.nFilterIndex = 1;
    request.lpstrFile = name;
    request.nMaxFile = 256;
    request.lpstrFileTitle = title;
    request.nMaxFileTitle = 256;
    request.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    request.lpstrDefExt = "ovs";
    return ShowFileDialog(kind, &request) != FALSE && name[0] != 0;
}

// A disk file; anything else (a device, a pipe) is closed and refused.
HANDLE OpenDiskFile(const char* name, DWORD access, DWORD disposition)
{
    HANDLE file = CreateFileA(name, access, access == GENERIC_READ ? FILE_SHARE_READ : 0, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

void RefuseFile()
{
    ShowMessageBox(SettingsDialog(), "Settings file not valid for this version of Orvalin.", "Load Settings",
                   MB_ICONERROR);
}

}  // namespace

uint8_t SaveSettingsFile(uint8_t* block)
{
    char name[256];
    if (!AskFileName(FileDialogKind::kSave, name))
        return 0;
    uint8_t bytes[adjust::kSettingsFileBytes];
    adjust::WriteSettingsFile(*reinterpret_cast<const AdjustParams*>(block), bytes);
    HANDLE file = OpenDiskFile(name, GENERIC_WRITE, CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    const bool whole = gWriter(file, bytes, DWORD(sizeof bytes), &written) != FALSE && written == sizeof bytes;
    const bool closed = CloseHandle(file) != FALSE;
    if (whole && closed)
        return 1;
    // What was written is not a settings file: it goes, so that no later load takes it.
    DeleteFileA(name);
    ShowMessageBox(SettingsDialog(), "The settings file could not be written.", "Save Settings", MB_ICONERROR);
    return 0;
}

uint8_t LoadSettingsFile(uint8_t* block)
{
    char name[256];
    if (!AskFileName(FileDialogKind::kOpen, name))
        return 0;
    HANDLE file = OpenDiskFile(name, GENERIC_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    // One read of the whole file, one byte more than the largest file taken, so that a longer
    // one shows as too long whatever its size said when it was opened.
    static uint8_t bytes[adjust::kSettingsFileMaxBytes + 1];
    DWORD size = 0;
    const bool read = ReadFile(file, bytes, DWORD(sizeof bytes), &size, nullptr) != FALSE;
    CloseHandle(file);
    AdjustParams& record = *reinterpret_cast<AdjustParams*>(block);
    if (!read || adjust::ReadSettingsFile(bytes, size, record) != adjust::SettingsFileCheck::kLoaded) {
        RefuseFile();
        return 0;
    }
    return 1;
}

SettingsFileWriter SetSettingsFileWriter(SettingsFileWriter writer)
{
    const SettingsFileWriter previous = gWriter;
    gWriter = writer != nullptr ? writer : SystemWrite;
    return previous;
}
