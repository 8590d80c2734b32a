// How a trackbar's scroll notification gives the trackbar's new value.
#pragma once

#include <cstdint>

enum class TrackbarRead : uint8_t {
    kNone,          // TB_TOP and codes above TB_ENDTRACK: no value (Home's value comes with TB_ENDTRACK)
    kFromMessage,   // TB_THUMBPOSITION, TB_THUMBTRACK: the high word of wParam, signed
    kFromControl,   // line and page steps, TB_BOTTOM, TB_ENDTRACK: ask the trackbar (TBM_GETPOS)
};

struct TrackbarScrollValue {
    TrackbarRead read = TrackbarRead::kNone;
    int32_t position = 0;  // kFromMessage only
};

// Decodes the wParam of WM_HSCROLL or WM_VSCROLL from a trackbar (the code is its low 16 bits).
TrackbarScrollValue DecodeTrackbarScroll(uint32_t wParam);
