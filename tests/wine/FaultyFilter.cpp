// A filter that misuses the host on purpose, one fault per selector, so that the tests can see
// the stand-in host find each one through the ordinal imports, as it would in a real plug-in.
#include <windows.h>

#include <cstdint>

#include "host/HostRecords.h"
#include "host/win32/PremInfo.h"

enum FaultySelector : int16_t {
    kCleanRender = 0,      // a world and a pointer made and released, as a render does
    kLeakWorld = 10,
    kLeakHandle = 11,
    kLeakPointer = 12,
    kDisposeHandleTwice = 13,
    kDisposeWorldTwice = 14,
    kDisposeUnknownPointer = 15,
    kKeepNewRecord = 16,   // a new parameter record stored in hParams: the host keeps it
};

extern "C" __declspec(dllexport) int16_t __cdecl xFilter(int16_t selector, HostClipRecord** clip)
{
    const RECT r = {0, 0, 8, 4};
    int16_t world = 0;
    switch (selector) {
    case kCleanRender: {
        if (NewPWorld(&world, &r) == 0)
            DisposePWorld(world);
        DisposeMemPtr(NewMemPtr(64));
        return 0;
    }
    case kLeakWorld:
        NewPWorld(&world, &r);
        return 0;
    case kLeakHandle:
        NewMemHandle(16);
        return 0;
    case kLeakPointer:
        AllocMemPtr(16);
        return 0;
    case kDisposeHandleTwice: {
        MemHandle h = NewMemHandle(16);
        DisposeMemHandle(h);
        DisposeMemHandle(h);
        return 0;
    }
    case kDisposeWorldTwice:
        NewPWorld(&world, &r);
        DisposePWorld(world);
        DisposePWorld(world);
        return 0;
    case kDisposeUnknownPointer: {
        static char notFromTheHost[8];
        DisposeMemPtr(notFromTheHost);
        return 0;
    }
    case kKeepNewRecord:
        (*clip)->hParams = NewMemHandleClear(8);
        return 0;
    default:
        return 0;
    }
}
