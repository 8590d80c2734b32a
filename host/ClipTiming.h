// The frame scrollbar of the settings dialogs and the clip's frame timing, over the clip as the
// portable core sees it. The bar works in frames; the host speaks frames below host version 5 and
// time units from 5 on, so positions are divided by the units of one frame going to the bar and
// multiplied by them coming back.
#pragma once

#include <cstdint>

#include "host/HostWorlds.h"

// The host's GetClipMarker(clipRef, selector, value), reached through `call` with `context`.
struct ClipMarkerSource {
    int32_t (*call)(const void* context, int32_t clipRef, int32_t selector, int32_t value);
    const void* context;
};

// Frames per second: frameRate below host version 5; from 5 on the time base's units per second
// over units per frame, rounded to the nearest whole number (the division unsigned).
int32_t ClipFrameRate(const ClipView& clip);

// The bar's range and position, in frames.
struct ClipScrollSetup {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t position = 0;
};

// The clip's marked range when the host has markers (markers non-null and selector 2 answers
// other than -1), else 0..duration; the position is currentPos, or the range's start when
// currentPos lies past its end.
ClipScrollSetup ClipScrollSetupFor(const ClipView& clip, int32_t clipRef, const ClipMarkerSource* markers);

// A bar position (frames) in host units, as the frame fetch takes it.
int32_t ClipScrollPositionToHost(const ClipView& clip, int32_t barPosition);

// The bar's state, all in 32 bits: trackPosition is the thumb while it is dragged.
struct ClipScrollState {
    int32_t position = 0;
    int32_t trackPosition = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

// Scroll codes of the bar's scroll messages (the Win32 SB_ values).
enum ClipScrollCode : uint32_t {
    kScrollLineUp = 0, kScrollLineDown = 1, kScrollPageUp = 2, kScrollPageDown = 3,
    kScrollThumbPosition = 4, kScrollThumbTrack = 5, kScrollTop = 6, kScrollBottom = 7, kScrollEnd = 8,
};

// The bar's new position for a scroll code, true when it moves: a line step that would leave the
// range does nothing, a page step (pageStep frames) stops at the range's ends, the thumb gives its
// tracked position. Every other code leaves the bar as it is.
bool StepClipScrollPosition(uint32_t code, const ClipScrollState& bar, int32_t pageStep, int32_t* newPosition);
