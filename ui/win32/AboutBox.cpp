/*
 * Shows a modal picture box whose texts are painted by hand rather than by its controls.
 * ShowAboutBox runs the dialog, and AboutBoxProc records its window, paints it and ends it on a
 * left click. Each paint reads the version texts again and draws every text in the rectangle of
 * its layout control, so nothing is cached between paints.
 */
#include "ui/win32/AboutBox.h"

#include <cstring>

#include "host/win32/PluginEntry.h"
#include "ui/AboutText.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/FontsBitmaps.h"
#include "ui/win32/ModalWindow.h"

namespace {

// Copies the string value at path of the version block into text (size bytes); empty when the
// query fails.
void QueryVersionText(const void* block, const char* path, char* text, size_t size)
{
    // Cleared first, so a failed query leaves an empty string; lstrcpynA cuts a longer value to
    // size - 1 characters and terminates it.
    text[0] = 0;
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueA(block, path, &value, &length) && value != nullptr && length > 0)
        lstrcpynA(text, static_cast<const char*>(value), int(size));
}

// The item's rectangle in the box's client coordinates: the hidden texts are layout only.
RECT ItemRect(HWND box, int id)
{
    RECT r = {0, 0, 0, 0};
    GetItemClientRect(box, id, &r);
    return r;
}

void DrawItemText(HDC dc, HWND box, int id, const char* text, UINT flags)
{
    if (text[0] == 0)
        return;
    RECT r = ItemRect(box, id);
    DrawTextA(dc, text, -1, &r, flags);
}

// Paints from back to front: white ground, picture, then texts. If the bitmap cannot be loaded,
// the texts stand on plain white.
void PaintAboutBox(HWND box)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(box, &ps);
    RECT client;
    GetClientRect(box, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    HBITMAP picture = LoadBitmapA(ghInstance, MAKEINTRESOURCEA(TW_IDB_ABOUT_BACKGROUND));
    if (picture != nullptr) {
        DrawBitmapAt(dc, picture, 0, 0);
        DeleteObject(picture);
    }

    HFONT font = CreateScaledFont(dc, "Arial", 80, 0, 0, 1);
    HGDIOBJ previousFont = font != nullptr ? SelectObject(dc, font) : nullptr;

    AboutVersionTexts texts;
    if (ReadAboutVersionTexts(ghInstance, &texts)) {
        DrawItemText(dc, box, TW_ID_ABOUT_VERSION, texts.productVersion, DT_RIGHT);
        if (texts.internalName[0] != 0) {
            char description[256];
            AboutDescriptionText(texts.internalName, description, sizeof description);
            DrawItemText(dc, box, TW_ID_ABOUT_DESCRIPTION, description, 0);
        }
    }
    DrawItemText(dc, box, TW_ID_ABOUT_NOTICE, kAboutNoticeText, 0);
    DrawItemText(dc, box, TW_ID_ABOUT_CONTACT, kAboutContactText, 0);

    // The old font must be selected back before the new one is deleted, since a font should not be
    // deleted while a device context still holds it.
    if (font != nullptr) {
        SelectObject(dc, previousFont);
        DeleteObject(font);
    }
    EndPaint(box, &ps);
}

}  // namespace

bool ReadAboutVersionTexts(HINSTANCE module, AboutVersionTexts* texts)
{
    // Both texts are emptied before anything can fail, so every early return leaves them valid
    // strings.
    texts->productVersion[0] = 0;
    texts->internalName[0] = 0;
    char path[MAX_PATH];
    const DWORD pathLength = GetModuleFileNameA(module, path, sizeof path);
    // A length equal to the buffer size means that the path was cut off and would not name the
    // module.
    if (pathLength == 0 || pathLength >= sizeof path)
        return false;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0)
        return false;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr)
        return false;
    // The block is moveable, so it needs a lock to give a pointer. The queried values point into
    // the block, which is why they are copied out before it is unlocked and freed.
    void* block = GlobalLock(memory);
    bool found = false;
    if (block != nullptr) {
        if (GetFileVersionInfoA(path, 0, size, block)) {
            QueryVersionText(block, "\\StringFileInfo\\040904b0\\ProductVersion", texts->productVersion,
                             sizeof texts->productVersion);
            QueryVersionText(block, "\\StringFileInfo\\040904b0\\InternalName", texts->internalName,
                             sizeof texts->internalName);
            found = true;
        }
        GlobalUnlock(memory);
    }
    GlobalFree(memory);
    return found;
}

void ShowAboutBox()
{
    DialogBoxParamA(ghInstance, MAKEINTRESOURCEA(TW_IDD_ABOUT), ModalDialogOwner(), AboutBoxProc, 0);
    // The call above returns only after the box has closed, so the recorded window is cleared
    // here.
    RecordModalWindow(nullptr);
}

INT_PTR CALLBACK AboutBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        RecordModalWindow(box);
        return FALSE;
    case WM_LBUTTONDOWN:
        EndDialog(box, 0);
        return TRUE;
    case WM_PAINT:
        PaintAboutBox(box);
        // FALSE lets the default handling run as well; BeginPaint has already validated the area,
        // so the painted picture stays.
        return FALSE;
    default:
        return FALSE;
    }
}
