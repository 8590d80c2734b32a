#include "host/win32/EngineAllocatorHost.h"

#include "host/win32/PremInfo.h"

namespace {

// The services use the host's calling convention; the table holds plain functions.
void* HostAlloc(int32_t bytes) { return AllocMemPtr(bytes); }
void HostRelease(void* p) { DisposeMemPtr(p); }
void HostCopy(const void* source, void* destination, int32_t bytes) { CopyMemBlock(source, destination, bytes); }

}  // namespace

const EngineAllocator kHostEngineAllocator = {HostAlloc, HostRelease, HostCopy};

void InstallHostEngineAllocator() { InstallEngineAllocator(&kHostEngineAllocator); }
