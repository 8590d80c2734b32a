// What the floating windows do to the dialog's pixel worlds, over the host's world services: a
// world re-made at a new size, and the scopes' fade-in step.
#pragma once

#include <cstdint>

#include "host/HostWorlds.h"

enum class WorldRemake {
    kKept,     // the world already has the bounds: nothing was disposed or made
    kRemade,   // disposed (when there was one) and made again at the bounds
    kFailed,   // the host could not make it: *id is 0 and *map null, so nothing draws into it
};

// Re-makes world *id at `bounds` when its pixel map's bounds differ (or it has none), and takes
// its pixel map again into *map. Every new world re-issues all worlds' PixMap handles: after
// kRemade the caller fetches the other maps again.
WorldRemake RemakeWorld(const HostWorlds& worlds, int16_t* id, PixMapHandle* map, const Rect32& bounds);

// One timer step of a scope's fade-in: while *fading, the scale doubles up to exactly 0x10000
// (full), where the fade ends. Returns whether the scope renders at the new scale. From the
// switch-on value 0x2000 the scope renders at 0x4000, 0x8000 and 0x10000.
bool StepScopeFade(uint8_t* fading, int32_t* scale);
