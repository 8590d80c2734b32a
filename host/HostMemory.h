// The host's relocatable memory handles, as the portable core sees them.
//
// A handle is a pointer to a master pointer that points at the block; the block may move whenever
// it is resized, so code reads through both levels at the moment of use and never keeps the inner
// pointer across a call that can resize. The Win32 layer fills HostMemory from PREMINFO.DLL's
// services; the native tests fill it from the stand-in heap, whose blocks really move.
#pragma once

#include <cstdint>

typedef char** MemHandle;

struct HostMemory {
    MemHandle (*newHandle)(int32_t bytes);        // null on failure
    MemHandle (*newHandleClear)(int32_t bytes);   // zero-filled; null on failure
    int32_t (*getHandleSize)(MemHandle h);
    void (*setHandleSize)(MemHandle h, int32_t bytes);  // may fail: read the size back
    void (*lockHandle)(MemHandle h);
    void (*unlockHandle)(MemHandle h);
    void (*disposeHandle)(MemHandle h);
};

// Resizes h to bytes and reports the size the block really has afterwards (the host does not say
// whether a resize worked). Callers write nothing past the returned size.
inline int32_t ResizeHandle(const HostMemory& mem, MemHandle h, int32_t bytes)
{
    mem.setHandleSize(h, bytes);
    return mem.getHandleSize(h);
}
