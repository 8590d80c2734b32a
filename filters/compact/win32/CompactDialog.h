// The settings dialog of the six compact plug-ins (gaussian blur, bandwidth limit, sharpen, soften,
// noise reduction, dropout): the full dialog's flow cut down to the working record, the
// preferences, the docked picture monitor with its frame scrollbar, the floating preview, the
// zoom, hand and split tools with their tips, the about box, the Preferences sheet and OK/Cancel.
// No scopes, no sample tool, no masks, no Reset. Each plug-in describes itself in a
// CompactDialogForm and reaches its own controls through the FilterHooks of the full dialog; its
// dialog procedure hands every message to CompactDialogProc.
//
// The dialog's block (host memory, zero-filled, locked for the dialog's life) holds, in order: the
// working record (so a pointer to the block is a pointer to the record), the Preferences, the
// frame's fields (CompactDialogFields) and the filter's own fields (extraSize bytes).
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "host/HostRecords.h"
#include "ui/DialogFrame.h"
#include "ui/MonitorGeometry.h"
#include "ui/Preferences.h"
#include "ui/win32/FullDialog.h"

// Byte offsets of the record's view fields (CompactViewFields, filters/shared/ViewFields.h): the
// same order in every record, contiguous but in the bandwidth limit's.
struct CompactViewOffsets {
    int32_t splitPos;          // int32
    int32_t splitHorizontal;   // u8
    int32_t previewFloating;   // u8
    int32_t previewRect;       // 4 x int32
    int32_t levels;            // levelsWhite, levelsBlack, levelsBlackIre (3 x int32)
};
// The offsets of a record whose view fields are one CompactViewFields at byte `at`.
constexpr CompactViewOffsets ContiguousViewOffsets(int32_t at) { return {at, at + 4, at + 5, at + 6, at + 22}; }

// The frame's part of the dialog's block.
struct CompactDialogFields {
    DialogFrame frame;         // hostRecord, windows, pmSrc/pmDst, validity
    uint8_t previewFloats;     // the preview floats now
    MonitorState monitor;      // tools (no sample tool), zoom, pan, mouse
    Rect32 frameRect;          // the project frame: the worlds' size while docked
};

struct CompactDialogForm {
    int32_t recordSize;
    int32_t version;
    int32_t preferencesId;      // the "&Preferences" button
    int32_t splitToolId;        // the split-screen tool's button
    const char* previewCaption; // "TW Gaussian Blur Preview"
    CompactViewOffsets view;
    int32_t extraSize;          // bytes of the filter's own fields after the frame's
    // The filter's operations. createToolbars and processSample are not used (the frame makes the
    // four-button strip itself); refreshFilterWorlds is null where the filter has no worlds.
    FilterHooks hooks;
    // The noise reduction filter's frame buffers (null elsewhere): the neighbours of the frame at
    // framePos, fetched whenever the source frame is; the buffers made again at `rect` whenever
    // pwSrc and pwDst are.
    void (*fetchNeighbours)(int32_t framePos);
    void (*resizeFilterWorlds)(const Rect32& rect);
};

// The open dialog (null while none is open, and from its WM_DESTROY on).
extern uint8_t* gDialogState;             // the block: the working record heads it
extern CompactDialogFields* gCompactDialog;
extern const CompactDialogForm* gCompactForm;

Preferences* CompactPreferences();
void* CompactExtra();                     // the filter's own fields

// The working record's view fields (the open dialog's).
int32_t RecordSplitPos();
uint8_t RecordSplitHorizontal();
void SetRecordSplit(int32_t splitPos, uint8_t splitHorizontal);
Rect32 RecordPreviewRect();
void SetRecordPreviewRect(const Rect32& r);

// The whole message handling of a compact settings dialog procedure.
INT_PTR CompactDialogProc(const CompactDialogForm& form, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Selects item value - 1 of a combo box (records keep 1-based choices).
void SetComboChoice(HWND dialog, int32_t id, int32_t value);
// The 1-based choice of a combo box (its selection + 1), or 0 when nothing is selected.
int32_t ComboChoice(HWND dialog, int32_t id);
// Appends "RGB", "RGBA", "Red", "Green", "Blue", "Alpha", "Luma", "Chroma" to a combo box.
void FillChannelsCombo(HWND dialog, int32_t id);

// The status text 500 of the open dialog: shown, with the text formatted into 256 bytes (longer
// texts are cut). Nothing while no compact dialog is open.
void ShowDialogStatus(const char* format, ...);

// The hooks that do nothing in a filter.
void NoWindowHook(HWND dialog);
void NoInitDialogHook(HWND dialog, uint8_t* cancel);
void NoMessageHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed);

// A record step over the block's bytes for a filter's typed step (the packed record is reached
// through an aligned copy).
template <class Params, void (*Step)(Params&)>
void RecordStepHook(uint8_t* record)
{
    Params p;
    std::memcpy(&p, record, sizeof p);
    Step(p);
    std::memcpy(record, &p, sizeof p);
}

// The render hook of the dialog over the compact render hook of the filter (host/PluginDefinition.h).
template <void (*Render)(const uint8_t*, const PixelMap&, const PixelMap&, bool)>
void RenderBlockHook(uint8_t* block, PixMapHandle source, PixMapHandle destination, bool preview)
{
    Render(block, ViewOf(source), ViewOf(destination), preview);
}
