// The noise reduction filter's host render: the host renders the previous and the next frame of
// the clip into two pixel worlds of the plug-in, the frame is filtered with them, and the worlds
// are disposed before the render returns.
#pragma once

#include <cstdint>

#include "host/PluginDefinition.h"

// The previous and the next frame of the render in progress: meaningful only inside one render
// call (between the creation of the two worlds and the render hook); not cleared afterwards.
extern PixMapHandle gpmPrevFrame;
extern PixMapHandle gpmNextFrame;

namespace noise {

// Selector 0 once the record is read. A neighbour world the host cannot create is neither
// fetched nor read: the source frame takes its place.
void HostRender(const HostCall& call, const uint8_t* record, const PixelMap& source, const PixelMap& destination);

// The render hook of host renders (preview 0): the frame with the neighbours HostRender fetched.
void RenderHook(const uint8_t* record, const PixelMap& source, const PixelMap& destination, bool preview);

}  // namespace noise
