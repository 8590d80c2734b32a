/*
 * Reuses a pixel world whose bounds already match, else disposes it and asks the host for another;
 * a separate step advances a fade scale.
 */
#include "ui/FloatingWorlds.h"

namespace {

bool SameRect(const Rect32& a, const Rect32& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

WorldRemake RemakeWorld(const HostWorlds& worlds, int16_t* id, PixMapHandle* map, const Rect32& bounds)
{
    if (*id != 0) {
        // The handle the caller holds may have been re-issued since: ask for the current one.
        PixMapHandle current = worlds.getWorldPixMap(*id);
        if (current != nullptr && *current != nullptr && SameRect((*current)->bounds, bounds)) {
            *map = current;
            return WorldRemake::kKept;
        }
        // The old world goes before the new one is requested, so a failure leaves the caller with
        // none.
        worlds.disposeWorld(*id);
    }
    *id = 0;
    *map = nullptr;
    int16_t made = 0;
    if (worlds.newWorld(&made, bounds) != 0 || made == 0)
        return WorldRemake::kFailed;
    *id = made;
    *map = worlds.getWorldPixMap(made);
    return WorldRemake::kRemade;
}

// Testing against 0x8000 before doubling prevents overflow; a scale of zero or less, which
// doubling cannot raise, jumps to full.
bool StepScopeFade(uint8_t* fading, int32_t* scale)
{
    if (!*fading)
        return false;
    *scale = *scale >= 0x8000 ? 0x10000 : (*scale > 0 ? *scale * 2 : 0x10000);
    if (*scale >= 0x10000) {
        *scale = 0x10000;
        *fading = 0;
    }
    return true;
}
