// The host's pixel worlds and the clip it renders for, as the portable core sees them.
//
// HostWorlds is the table of world services beside HostMemory: the Win32 layer fills it from
// PREMINFO.DLL, the native tests from the stand-in heap, so that code which creates, draws and
// disposes worlds (the dialogs' painters, frame buffers, scopes) runs natively too.
// ClipView is the part of the host's clip record that the plug-ins read, with the time base
// already resolved: a missing TimeInfo is handled here once, so no reader dereferences it.
#pragma once

#include <cstdint>

#include "host/HostMemory.h"
#include "host/HostRecords.h"

// A device context, opaque to the portable core (an HDC in the Win32 layer).
typedef struct OpaqueDeviceContext* DeviceContextRef;

struct HostWorlds {
    // 0 = success: *id names a 32-bit world of bounds' width x height. On failure *id is left 0.
    uint8_t (*newWorld)(int16_t* id, const Rect32& bounds);
    // Valid until the next newWorld: fetch it again before touching the pixels.
    PixMapHandle (*getWorldPixMap)(int16_t id);
    void (*disposeWorld)(int16_t id);
    // The source part of pm drawn scaled into the destination rectangle of dc.
    void (*drawPixMap)(PixMapHandle pm, DeviceContextRef dc, const Rect32& source, const Rect32& destination);
};

// The clip as one call of xFilter or one settings dialog sees it.
struct ClipView {
    MemHandle hParams = nullptr;
    PixMapHandle pmSource = nullptr;
    PixMapHandle pmDest = nullptr;
    int32_t currentPos = 0;      // a frame number below host version 5, else time units
    int32_t duration = 0;        // in the same units
    int16_t hostVersion = 0;
    int16_t fieldFlags = 0;
    int16_t frameRate = 0;       // below host version 5: frames per second
    int16_t clipRef = 0;         // int16 at byte 6 of the clip data block (0 when there is none)
    // From host version 5 on, the clip's TimeInfo; a host that passed none is read as 1 unit per
    // frame and second (hasTimeInfo false), as below version 5.
    bool hasTimeInfo = false;
    int32_t unitsPerSecond = 1;
    int32_t unitsPerFrame = 1;
    // Has the host render frame framePos (host time units) of the clip into target; null when the
    // host gave no callback.
    void (*fetchFrame)(void* context, int32_t framePos, PixMapHandle target, const Rect32& bounds) = nullptr;
    void* fetchContext = nullptr;
    // The clip record's per-instance slot in the layout below host version 5 and in the layout
    // from 5 on (the plug-in that keeps a block there frees it from the layout it was made in).
    char*** instanceSlotBelow5 = nullptr;
    char*** instanceSlotFrom5 = nullptr;
    // GetProjectSetting(1) and (2) from host version 6 on: the project's frame width and height,
    // 0 when the host gave no such service.
    int32_t projectWidth = 0;
    int32_t projectHeight = 0;

    // Time units of one frame step: unitsPerFrame from version 5 on (at least 1), else 1.
    int32_t UnitsPerFrame() const { return hostVersion >= 5 && unitsPerFrame > 0 ? unitsPerFrame : 1; }
    char*** InstanceSlot() const { return hostVersion >= 5 ? instanceSlotFrom5 : instanceSlotBelow5; }
};

// The size of the dialog's source and filtered worlds while the preview is docked: (0, 0, 160,
// 120), or the project's frame size from host version 6 on when both answers are positive.
inline Rect32 ProjectFrameRect(const ClipView& clip)
{
    Rect32 r = {0, 0, 160, 120};
    if (clip.hostVersion >= 6 && clip.projectWidth > 0 && clip.projectHeight > 0) {
        r.right = clip.projectWidth;
        r.bottom = clip.projectHeight;
    }
    return r;
}
