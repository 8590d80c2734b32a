// The noise reduction filter's hooks for the compact dialog. The preview needs the frames around
// the one the monitor shows: the dialog keeps them in two frame buffers of the source world's
// size, fetched whenever the source frame is and made again whenever the source world is.
#include "filters/noise/win32/NoiseDialog.h"

#include <cstddef>

#include "filters/compact/win32/CompactControls.h"
#include "filters/compact/win32/CompactDialog.h"
#include "filters/compact/win32/CompactMonitor.h"
#include "filters/noise/NeighbourFrames.h"
#include "filters/noise/NoiseHostRender.h"
#include "filters/noise/NoiseRecord.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "ui/PixelWorlds.h"
#include "ui/win32/DialogSteps.h"

int16_t gpwFB1 = 0;
int16_t gpwFB2 = 0;

namespace {

// The filter's fields of the dialog's block: the frame buffers' maps (null when a buffer could
// not be made, or after it was disposed).
struct NoiseDialogFields {
    PixMapHandle pmFB1;
    PixMapHandle pmFB2;
};

NoiseDialogFields& Fields() { return *static_cast<NoiseDialogFields*>(CompactExtra()); }

const CompactSlider kSliders[] = {
    {11, int32_t(offsetof(NoiseReductionParams, levelSens)), 0, 100, 0, 100, 0},  // percent
    {14, int32_t(offsetof(NoiseReductionParams, edgeSens)), 0, 100, 0, 100, 0},
};
const CompactControls kControls = {kSliders, 2, nullptr, 0};

// The buffers' maps from their ids; a buffer that is not there keeps a null map.
void RefreshFilterWorlds(const HostWorlds& worlds)
{
    if (gCompactDialog == nullptr)
        return;
    NoiseDialogFields& f = Fields();
    f.pmFB1 = gpwFB1 != 0 ? worlds.getWorldPixMap(gpwFB1) : nullptr;
    f.pmFB2 = gpwFB2 != 0 ? worlds.getWorldPixMap(gpwFB2) : nullptr;
}

// Both buffers at `rect`: kept when they have that size, else disposed and made again.
void ResizeFrameBuffers(const Rect32& rect)
{
    NoiseDialogFields& f = Fields();
    RemakeWorld(&gpwFB1, rect, "NewPWorld failed for gpwFB1", &f.pmFB1);
    RemakeWorld(&gpwFB2, rect, "NewPWorld failed for gpwFB2", &f.pmFB2);
    RefreshPixelWorldAddresses(HostWorldServices());
}

void InitDialogHook(HWND dialog, uint8_t* cancel)
{
    gpwFB1 = gpwFB2 = 0;
    ResizeFrameBuffers(gCompactDialog->frameRect);
}

void CloseHook(HWND dialog)
{
    for (int16_t* id : {&gpwFB1, &gpwFB2}) {
        if (*id != 0)
            DisposePWorld(*id);
        *id = 0;
    }
    NoiseDialogFields& f = Fields();
    f.pmFB1 = f.pmFB2 = nullptr;
}

// The frames before and after framePos (host time units) into the buffers that exist. The
// previous frame of the clip's first frame is the frame itself; no position before 0 is asked for.
void FetchPreviewNeighbours(int32_t framePos)
{
    RefreshPixelWorldAddresses(HostWorldServices());
    const ClipView clip = ReadClipView(static_cast<ClipHandle>(gCompactDialog->frame.hostRecord));
    if (clip.fetchFrame == nullptr)
        return;
    // One frame either side: the monitor shows frames, so the field bits play no part.
    const NeighbourPositions at = RenderNeighbourPositions(framePos, clip.hostVersion, clip.UnitsPerFrame(), 0);
    NoiseDialogFields& f = Fields();
    if (f.pmFB1 != nullptr && *f.pmFB1 != nullptr)
        clip.fetchFrame(clip.fetchContext, at.previous, f.pmFB1, (*f.pmFB1)->bounds);
    if (f.pmFB2 != nullptr && *f.pmFB2 != nullptr)
        clip.fetchFrame(clip.fetchContext, at.next, f.pmFB2, (*f.pmFB2)->bounds);
}

// The preview renders with the dialog's buffers (a missing buffer is replaced by the source
// frame); host renders with the neighbours the render fetched.
void RenderHookBlock(uint8_t* block, PixMapHandle source, PixMapHandle destination, bool preview)
{
    if (!preview || gCompactDialog == nullptr) {
        noise::RenderHook(block, ViewOf(source), ViewOf(destination), false);
        return;
    }
    RefreshPixelWorldAddresses(HostWorldServices());
    const NoiseDialogFields& f = Fields();
    noise::RenderFrame(block, ViewOf(source), ViewOf(f.pmFB1), ViewOf(f.pmFB2), ViewOf(destination));
}

const CompactDialogForm kNoiseDialog = {
    int32_t(sizeof(NoiseReductionParams)),
    NoiseReductionParams::kVersion,
    16,
    17,
    "TW Noise Reduction Preview",
    ContiguousViewOffsets(int32_t(offsetof(NoiseReductionParams, view))),
    int32_t(sizeof(NoiseDialogFields)),
    {noise::UpgradeParams, RecordStepHook<NoiseReductionParams, noise::InitParams>,
     RecordStepHook<NoiseReductionParams, noise::SetDefaults>, InitControlsHook<kControls>, SetControlsHook<kControls>,
     nullptr, InitDialogHook, NoWindowHook, ShowValuesHook<kControls>, CloseHook, NoWindowHook, CommandHook<kControls>,
     SliderHook<kControls>, NoMessageHook, RenderHookBlock, nullptr, RefreshFilterWorlds},
    FetchPreviewNeighbours,
    ResizeFrameBuffers,
};

}  // namespace

INT_PTR CALLBACK NoiseSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CompactDialogProc(kNoiseDialog, dialog, message, wParam, lParam);
}
