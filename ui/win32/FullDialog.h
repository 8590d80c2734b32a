// The settings dialog of the three plug-ins with scopes (video adjustment, gamut limit, skin
// detail): one flow for opening, painting, storing and closing, the framework's commands, the
// frame scrollbar, tool tips, the 50 ms timer and the change tail. Each plug-in describes itself
// in a FullDialogForm (record, command ids, tool strip, preview caption) and reaches its own code
// through FilterHooks; its dialog procedure hands every message to FullDialogProc.
//
// The dialog's block (host memory, zero-filled, locked for the dialog's life) holds, in order:
// the working record (so a pointer to the block is a pointer to the record), the Preferences,
// the framework's fields (FullDialogFields) and the filter's own fields (extraSize bytes).
#pragma once

#include <windows.h>

#include <cstdint>

#include "filters/shared/SampleStatistics.h"
#include "host/ColorTables.h"
#include "host/HostMemory.h"
#include "host/HostWorlds.h"
#include "host/HostRecords.h"
#include "scopes/Vectorscope.h"
#include "ui/DialogFrame.h"
#include "ui/MonitorGeometry.h"
#include "ui/Preferences.h"

// The working record's fields that the framework reads and writes.
struct FullRecordView {
    uint8_t* previewFloating;
    uint8_t* wfmFloating;
    uint8_t* vsFloating;
    Rect32* previewRect;
    Rect32* wfmRect;
    Rect32* vsRect;
    int32_t* levelsWhite;
    int32_t* levelsBlack;
    int32_t* levelsBlackIre;
    int32_t* splitPos;
    uint8_t* splitHorizontal;
    uint8_t* zebraEnable;       // null in a dialog without masks
    uint8_t* gamutWarnEnable;   // likewise
    uint8_t* sampleEnable;
    uint8_t* wfmEnable;
    uint8_t* vsEnable;
    uint8_t* chromaDisplay;
    uint8_t* peakIndicators;
    SampleStatistics* stats;
};

// The binding for every record type that names these fields alike; the zebra and out-of-gamut
// switches are bound by the plug-ins whose dialogs have masks.
template <class Params>
FullRecordView BindFullRecord(Params& p)
{
    FullRecordView v{};
    v.previewFloating = &p.view.previewFloating;
    v.wfmFloating = &p.view.wfmFloating;
    v.vsFloating = &p.view.vsFloating;
    v.previewRect = &p.view.previewRect;
    v.wfmRect = &p.view.wfmRect;
    v.vsRect = &p.view.vsRect;
    v.levelsWhite = &p.view.levelsWhite;
    v.levelsBlack = &p.view.levelsBlack;
    v.levelsBlackIre = &p.view.levelsBlackIre;
    v.splitPos = &p.view.splitPos;
    v.splitHorizontal = &p.view.splitHorizontal;
    v.sampleEnable = &p.sampleEnable;
    v.wfmEnable = &p.wfmEnable;
    v.vsEnable = &p.vsEnable;
    v.chromaDisplay = &p.view.chromaDisplay;
    v.peakIndicators = &p.view.peakIndicators;
    v.stats = &p.stats;
    return v;
}

template <class Params>
FullRecordView BindFullRecordWithMasks(Params& p)
{
    FullRecordView v = BindFullRecord(p);
    v.zebraEnable = &p.zebraEnable;
    v.gamutWarnEnable = &p.gamutWarnEnable;
    return v;
}

// The framework's part of the dialog's block.
struct FullDialogFields {
    DialogFrame frame;             // hostRecord, windows, pmSrc/pmDst/pmWfm/pmVs, validity
    BitmapBuffer* zebraMaskDst;    // masks at the frame size, written by the preview render
    BitmapBuffer* zebraMaskSrc;
    HDC hdcZebraMask;              // 1-bit picture-size bitmap the painter stretches the masks into
    BitmapBuffer* gamutMaskDst;
    BitmapBuffer* gamutMaskSrc;
    HDC hdcGamutMask;
    uint8_t previewFloats;
    uint8_t wfmFloats;
    uint8_t vsFloats;
    MonitorState monitor;          // tools, zoom, pan, mouse
    Rect32 frameRect;              // the project frame: the worlds' size while docked
    int32_t zebraTick;
    uint8_t zebraMaskValid;
    uint8_t zebraBusy;
    int32_t gamutTick;
    uint8_t gamutMaskValid;
    uint8_t wfmFading;
    int32_t wfmFadeScale;          // 16.16, 0x10000 = full
    uint8_t vsFading;
    int32_t vsFadeScale;
};

// The command ids of the framework's controls in one plug-in (0: the plug-in has no such control).
struct FullCommandIds {
    int32_t splitTool, sampleTool, zebraDisplay, gamutDisplay, markSample, wfmOn, vsOn, reset, preferences,
        floatWfm, floatVs, chromaDisplay, peakIndicators;
    int32_t wfmStatic, vsStatic;   // the docked scopes' statics
    int32_t readoutFirstText;      // the sixteen statistics texts from here on (0: none)
    int32_t readoutSwatch, readoutMark;
};

// The operations every filter supplies (several are empty in some plug-ins).
struct FilterHooks {
    int32_t (*upgradeParams)(const HostMemory& mem, MemHandle hParams, bool stamp);
    void (*initParams)(uint8_t* record);
    void (*setDefaults)(uint8_t* record);
    void (*initControls)(HWND dialog);
    void (*setControls)(uint8_t* block, HWND dialog);
    void (*createToolbars)(HWND dialog);
    void (*initDialogHook)(HWND dialog, uint8_t* cancel);
    void (*paintHook)(HWND dialog);
    void (*showValues)(HWND dialog, uint8_t* block, uint8_t previewFloats);
    void (*closeHook)(HWND dialog);
    void (*changeHook)(HWND dialog);
    void (*onCommand)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed);
    void (*onSlider)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed);
    void (*onNotify)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, uint8_t* changed);
    // Filters pmSrc into pmDst; in preview mode also the record's statistics and the masks.
    void (*renderHook)(uint8_t* block, PixMapHandle source, PixMapHandle destination, bool preview);
    void (*processSample)(SampleStatistics* stats, uint8_t* block, int32_t white, int32_t black, int32_t blackIre);
    void (*refreshFilterWorlds)(const HostWorlds& worlds);  // null where the filter has no worlds of its own
};

struct FullDialogForm {
    int32_t recordSize;
    int32_t version;
    const char* previewCaption;   // "TW Adjust Preview"
    bool masks;                   // zebra and out-of-gamut masks
    bool timerDrawsGamut;         // the timer repaints the out-of-gamut overlay too (gamut limit)
    int32_t extraSize;            // bytes of the filter's own fields after the framework's
    FullCommandIds ids;
    FullRecordView (*bind)(uint8_t* record);
    FilterHooks hooks;
    bool vsShowsSource = false;   // the vectorscope traces the source frame, not the filtered one
    // Drawn over the vectorscope's trace into the scope's pixel map, with the working record as
    // its context (gains 16.16 from U/V units to pixels, centre in pixels); null where the plug-in
    // draws nothing there.
    VectorscopeOverlayProc vsOverlay = nullptr;
};

// The open dialog (null while none is open, and from its WM_DESTROY on).
extern uint8_t* gDialogState;          // the block: the working record heads it
extern FullDialogFields* gFullDialog;  // the framework's fields in it
extern const FullDialogForm* gFullForm;

Preferences* DialogPreferences();
FullRecordView DialogRecord();
void* DialogExtra();                   // the filter's own fields
PixMapHandle VectorscopeSource();      // the frame the open dialog's vectorscope traces

// Frees the zebra and out-of-gamut masks and makes them again: buffers at `masks`, mask devices
// of width x height compatible with the window's (nothing in a dialog without masks).
void RemakeMaskDevices(HWND window, const Rect32& masks, int32_t width, int32_t height);

// The whole message handling of a full settings dialog procedure.
INT_PTR FullDialogProc(const FullDialogForm& form, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
