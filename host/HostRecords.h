// Records that cross the host boundary, laid out byte for byte as the host has them (packed,
// little-endian). HostPixMap is portable (its one pointer is last). HostClipRecord holds 32-bit
// handles and pointers at fixed offsets: in the 32-bit build they are typed pointers; natively
// each is a 32-bit host address (HostAddress), so the layout and its offsets are the same in both
// builds, but only the plug-ins follow the addresses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/PixelMap.h"

#pragma pack(push, 1)

struct Rect32 {
    int32_t left, top, right, bottom;
};
static_assert(sizeof(Rect32) == 16, "RECT layout");

// The host's pixel map, reached through a PixMap handle (a pointer to a pointer to it).
struct HostPixMap {
    Rect32 bounds;          // width = right - left, height = bottom - top
    int32_t rowBytes;
    uint8_t unused[8];      // bytes 20-27, not read
    uint8_t* pixels;        // start of the bottom-most row
};
static_assert(offsetof(HostPixMap, bounds) == 0, "PixMap.bounds");
static_assert(offsetof(HostPixMap, rowBytes) == 16, "PixMap.rowBytes");
static_assert(offsetof(HostPixMap, pixels) == 28, "PixMap.pixels");
static_assert(sizeof(HostPixMap) == 28 + sizeof(void*), "PixMap size");

typedef HostPixMap** PixMapHandle;

// The clip's time base (host-owned), from host interface version 5 on.
struct TimeInfo {
    uint8_t unused[4];
    int32_t unitsPerSecond;
    int32_t unitsPerFrame;
};
static_assert(offsetof(TimeInfo, unitsPerSecond) == 4, "TimeInfo.unitsPerSecond");
static_assert(offsetof(TimeInfo, unitsPerFrame) == 8, "TimeInfo.unitsPerFrame");
static_assert(sizeof(TimeInfo) == 12, "TimeInfo size");

#if UINTPTR_MAX == 0xFFFFFFFFu
#define TW_HOST_ADDRESS(T) T
#else
#define TW_HOST_ADDRESS(T) uint32_t
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu
// FetchFrameCallback: renders frame framePos (host time units) of the clip into target. The
// callee removes its own arguments.
typedef void(__attribute__((stdcall)) * FetchFrameCallback)(int32_t framePos, PixMapHandle target,
                                                           const Rect32* bounds, char** clipData);
// GetProjectSetting(selector): 1 = project frame width, 2 = height.
typedef int32_t(__attribute__((stdcall)) * GetProjectSettingProc)(int32_t selector);

#endif

// What `services` points at (host version 6 on): the member at byte 16 points at a cell that
// holds the GetProjectSetting entry.
struct HostServicesRecord {
    uint8_t unused[16];
    TW_HOST_ADDRESS(GetProjectSettingProc*) projectSettingCell;
};
static_assert(offsetof(HostServicesRecord, projectSettingCell) == 16, "services +16");

// The host's record behind xFilter's second argument. Bytes 41 onward depend on hostVersion.
struct HostClipRecord {
    TW_HOST_ADDRESS(char**) hParams;              // 0: the clip's parameter record, null until a dialog's OK
    TW_HOST_ADDRESS(PixMapHandle) pmSource;       // 4
    TW_HOST_ADDRESS(PixMapHandle) pmDest;         // 8
    int32_t currentPos;           // 12: frame number below version 5, else TimeInfo units
    int32_t duration;             // 16
    uint8_t unused20;             // 20
    TW_HOST_ADDRESS(char**) clipData;             // 21: int16 clipRef at byte 6 of its block
    TW_HOST_ADDRESS(FetchFrameCallback) fetchFrame; // 25
    uint8_t unused29[4];          // 29-32
    int16_t hostVersion;          // 33
    int16_t fieldFlags;           // 35
    uint8_t unused37[4];          // 37-40
    union {                       // 41
        struct {                  // below version 5
            int16_t frameRate;    // 41: frames per second
            TW_HOST_ADDRESS(char**) instanceSlot; // 43
            uint8_t unused47[6];
        } v4;
        struct {                  // version 5 and later
            TW_HOST_ADDRESS(TimeInfo*) timeInfo;  // 41
            TW_HOST_ADDRESS(char**) instanceSlot; // 45
            TW_HOST_ADDRESS(HostServicesRecord*) services; // 49: version 6 and later
        } v5;
    };
};
static_assert(offsetof(HostClipRecord, hParams) == 0, "hParams");
static_assert(offsetof(HostClipRecord, pmSource) == 4, "pmSource");
static_assert(offsetof(HostClipRecord, pmDest) == 8, "pmDest");
static_assert(offsetof(HostClipRecord, currentPos) == 12, "currentPos");
static_assert(offsetof(HostClipRecord, duration) == 16, "duration");
static_assert(offsetof(HostClipRecord, clipData) == 21, "clipData");
static_assert(offsetof(HostClipRecord, fetchFrame) == 25, "fetchFrame");
static_assert(offsetof(HostClipRecord, hostVersion) == 33, "hostVersion");
static_assert(offsetof(HostClipRecord, fieldFlags) == 35, "fieldFlags");
static_assert(offsetof(HostClipRecord, v4.frameRate) == 41, "frameRate");
static_assert(offsetof(HostClipRecord, v4.instanceSlot) == 43, "instanceSlot below 5");
static_assert(offsetof(HostClipRecord, v5.timeInfo) == 41, "timeInfo");
static_assert(offsetof(HostClipRecord, v5.instanceSlot) == 45, "instanceSlot");
static_assert(offsetof(HostClipRecord, v5.services) == 49, "services");
static_assert(sizeof(HostClipRecord) == 53, "HostClipRecord size");

typedef HostClipRecord** ClipHandle;

#if UINTPTR_MAX == 0xFFFFFFFFu
// The instance slot's address for this record's layout.
inline char*** InstanceSlot(HostClipRecord* clip)
{
    return clip->hostVersion >= 5 ? &clip->v5.instanceSlot : &clip->v4.instanceSlot;
}
#endif

#pragma pack(pop)

// The engines' view of a host pixel map (null handle or null map: an empty view).
inline PixelMap ViewOf(PixMapHandle h)
{
    PixelMap m;
    if (h == nullptr || *h == nullptr)
        return m;
    const HostPixMap& pm = **h;
    m.width = pm.bounds.right - pm.bounds.left;
    m.height = pm.bounds.bottom - pm.bounds.top;
    m.rowBytes = pm.rowBytes;
    m.pixels = pm.pixels;
    return m;
}
