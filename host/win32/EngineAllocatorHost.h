// The engines' allocator over the host's memory services, for the plug-in DLLs.
#pragma once

#include "filters/shared/EngineAllocator.h"

// AllocMemPtr, DisposeMemPtr and CopyMemBlock of PREMINFO.DLL.
extern const EngineAllocator kHostEngineAllocator;

// Makes the engines take their working memory and frame copies from the host. Called once by the
// plug-in's entry before its first render (the table is constant; installing it again is
// harmless).
void InstallHostEngineAllocator();
