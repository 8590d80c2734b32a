// Where a render of the noise reduction filter finds the neighbouring frames of the clip, in the
// host's time units (frame numbers below host interface version 5, TimeInfo units from 5 on).
#pragma once

#include <cstdint>

#include "host/PixelMap.h"

struct NeighbourPositions {
    int32_t previous;
    int32_t next;
};

// Field flags bits 8-11: the clip is rendered by fields, and the neighbouring frames lie two
// steps away.
constexpr int16_t kFieldRenderMask = 0x0F00;

// One frame in host time units: 1 below version 5, else the clip's unitsPerFrame; doubled when
// any of the field bits is set.
int64_t RenderFrameStep(int16_t hostVersion, int32_t unitsPerFrame, int16_t fieldFlags);

// The positions around currentPos. A previous position below 0 is replaced by currentPos itself,
// so the first frame of a clip is its own previous frame; the next position is not limited to the
// clip's duration (positions past int32 are held at its largest value).
NeighbourPositions RenderNeighbourPositions(int32_t currentPos, int16_t hostVersion, int32_t unitsPerFrame,
                                            int16_t fieldFlags);

// The map the filter reads as a neighbour: the fetched world when it has the source's size, else
// the source frame itself (a world the host could not create).
const PixelMap& NeighbourOrSource(const PixelMap& world, const PixelMap& source);
