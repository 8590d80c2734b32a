/*
 * Sorts a trackbar's scroll codes by where the new position is to be found.
 */
#include "ui/TrackbarScroll.h"

TrackbarScrollValue DecodeTrackbarScroll(uint32_t wParam)
{
    TrackbarScrollValue v;
    const uint32_t code = wParam & 0xFFFF;
    if (code > 8 || code == 6)
        return v;
    if (code == 4 || code == 5) {
        v.read = TrackbarRead::kFromMessage;
        // The int16_t cast keeps the sign: 0xFFFB gives -5, not 65531.
        v.position = int16_t(uint16_t(wParam >> 16));
    } else {
        v.read = TrackbarRead::kFromControl;
    }
    return v;
}
