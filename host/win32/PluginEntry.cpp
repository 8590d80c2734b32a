/*
 * Joins the host's record and services to the portable core. ReadClipView flattens the versioned
 * clip record into a ClipView, and the two service tables wrap the imported stdcall functions in
 * plain ones, converting rectangles on the way. The dialog launch relies on the module instance
 * that DllMain stores at process attach.
 */
#include "host/win32/PluginEntry.h"

#include "host/win32/PremInfo.h"

#include <cstring>

HINSTANCE ghInstance = nullptr;

int16_t RunSettingsDialog(ClipHandle clip, DLGPROC dialogProc)
{
    HWND owner = GetLastActivePopup(GetHostMainWindow());
    if (dialogProc == nullptr)
        return 1;
    INT_PTR result = DialogBoxParamA(ghInstance, MAKEINTRESOURCEA(100), owner, dialogProc,
                                     reinterpret_cast<LPARAM>(clip));
    // A failed launch (-1 or 0) also counts as 1, the same answer as Cancel.
    return result == IDOK ? 0 : 1;
}

void GetProjectFrameRect(ClipHandle clip, RECT* out)
{
    const Rect32 r = ProjectFrameRect(ReadClipView(clip, true));
    SetRect(out, r.left, r.top, r.right, r.bottom);
}

const HostMemory& HostMemoryServices()
{
    // The entries are positional, so their order must match the fields of HostMemory. The table is
    // static because callers keep a reference to it.
    static const HostMemory services = {
        [](int32_t n) { return NewMemHandle(n); },
        [](int32_t n) { return NewMemHandleClear(n); },
        [](MemHandle h) { return GetMemHandleSize(h); },
        [](MemHandle h, int32_t n) { SetMemHandleSize(h, n); },
        [](MemHandle h) { LockMemHandle(h); },
        [](MemHandle h) { UnlockMemHandle(h); },
        [](MemHandle h) { DisposeMemHandle(h); },
    };
    return services;
}

const HostWorlds& HostWorldServices()
{
    static const HostWorlds services = {
        [](int16_t* id, const Rect32& b) {
            const RECT r = {b.left, b.top, b.right, b.bottom};
            return NewPWorld(id, &r);
        },
        [](int16_t id) { return GetPWorldPixMap(id); },
        [](int16_t id) { DisposePWorld(id); },
        [](PixMapHandle pm, DeviceContextRef dc, const Rect32& s, const Rect32& d) {
            const RECT rs = {s.left, s.top, s.right, s.bottom};
            const RECT rd = {d.left, d.top, d.right, d.bottom};
            DrawPixMap(pm, reinterpret_cast<HDC>(dc), &rs, &rd);
        },
    };
    return services;
}

namespace {
// The context is the clip handle itself, so the record is looked up again at each fetch rather
// than remembered from when the view was read.
void FetchThroughHost(void* context, int32_t framePos, PixMapHandle target, const Rect32& bounds)
{
    HostClipRecord* rec = *static_cast<ClipHandle>(context);
    rec->fetchFrame(framePos, target, &bounds, rec->clipData);
}
}  // namespace

ClipView ReadClipView(ClipHandle clip, bool withProjectSize)
{
    ClipView v;
    if (clip == nullptr || *clip == nullptr)
        return v;
    const HostClipRecord* rec = *clip;
    v.hParams = rec->hParams;
    v.pmSource = rec->pmSource;
    v.pmDest = rec->pmDest;
    v.currentPos = rec->currentPos;
    v.duration = rec->duration;
    v.hostVersion = rec->hostVersion;
    v.fieldFlags = rec->fieldFlags;
    // The value sits at byte offset 6, which is not a multiple of four, so it is copied bytewise
    // instead of read through an int32 pointer.
    if (rec->clipData != nullptr && *rec->clipData != nullptr)
        std::memcpy(&v.clipRef, *rec->clipData + 6, sizeof v.clipRef);
    // The version decides which layout is valid: from 5 on timing comes from the v5 part, below
    // that from v4, and the other part must not be read.
    if (rec->hostVersion >= 5) {
        if (rec->v5.timeInfo != nullptr) {
            v.hasTimeInfo = true;
            v.unitsPerSecond = rec->v5.timeInfo->unitsPerSecond;
            v.unitsPerFrame = rec->v5.timeInfo->unitsPerFrame;
        }
    } else {
        v.frameRate = rec->v4.frameRate;
    }
    if (rec->fetchFrame != nullptr) {
        v.fetchFrame = FetchThroughHost;
        v.fetchContext = clip;
    }
    // These are addresses inside the host's record, not copies, so they are good only while that
    // record stays in place.
    v.instanceSlotBelow5 = &(*clip)->v4.instanceSlot;
    v.instanceSlotFrom5 = &(*clip)->v5.instanceSlot;
    // The order of the tests matters: the version is checked before the services pointer is read,
    // and each pointer before it is followed.
    if (withProjectSize && rec->hostVersion >= 6 && rec->v5.services != nullptr && rec->v5.services->projectSettingCell != nullptr &&
        *rec->v5.services->projectSettingCell != nullptr) {
        GetProjectSettingProc get = *rec->v5.services->projectSettingCell;
        v.projectWidth = get(1);
        v.projectHeight = get(2);
    }
    return v;
}
