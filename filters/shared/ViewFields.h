// The view settings that the settings dialogs keep in every per-clip record: the compact
// dialog's (CompactViewFields, six records) and the full dialog's with its scopes
// (ScopeViewFields, the video adjustment, gamut limit and skin detail records), with the steps
// that new records and upgrades take on them.
//
// Both are parts of stored formats (packed, little-endian); each record asserts their offsets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/HostRecords.h"
#include "host/RecordLayout.h"
#include "host/VideoLevels.h"

#pragma pack(push, 1)

// 34 bytes. Contiguous in every compact record but the bandwidth limit's, which keeps two of its
// own switches between splitPos and splitHorizontal (it has the same fields one by one).
struct CompactViewFields {
    int32_t splitPos;         // split-screen line, 16.16 fraction of width (height when horizontal); 0 = none
    uint8_t splitHorizontal;  // 0 = vertical line, source on the left; 1 = horizontal, source above
    uint8_t previewFloating;  // the floating preview was open at the last OK
    Rect32 previewRect;       // floating preview's client rectangle, screen coordinates; left -1 = unset
    int32_t levelsWhite;      // video levels, copied from the preferences at every dialog start
    int32_t levelsBlack;
    int32_t levelsBlackIre;   // black setting (host/VideoLevels.h)
};

// 70 bytes, the tail of the three records with scopes (skin detail adds one byte after it).
struct ScopeViewFields {
    int32_t splitPos;         // split-screen position of the monitor, 16.16 fraction, 0 = no split
    int32_t levelsWhite;      // video levels, copied from the preferences at every dialog start
    int32_t levelsBlack;
    int32_t levelsBlackIre;   // black setting (host/VideoLevels.h)
    Rect32 previewRect;       // floating windows' client rectangles, screen coordinates; left -1 = unset
    Rect32 wfmRect;
    Rect32 vsRect;
    uint8_t previewFloating;  // the floating windows were open at the last OK
    uint8_t wfmFloating;
    uint8_t vsFloating;
    uint8_t chromaDisplay;    // waveform chroma envelope
    uint8_t splitHorizontal;  // 0 = left/right, 1 = top/bottom
    uint8_t peakIndicators;   // waveform peak bars
};

#pragma pack(pop)

static_assert(sizeof(CompactViewFields) == 34, "CompactViewFields size");
static_assert(offsetof(CompactViewFields, splitHorizontal) == 4, "splitHorizontal");
static_assert(offsetof(CompactViewFields, previewFloating) == 5, "previewFloating");
static_assert(offsetof(CompactViewFields, previewRect) == 6, "previewRect");
static_assert(offsetof(CompactViewFields, levelsWhite) == 22, "levelsWhite");
static_assert(offsetof(CompactViewFields, levelsBlack) == 26, "levelsBlack");
static_assert(offsetof(CompactViewFields, levelsBlackIre) == 30, "levelsBlackIre");

static_assert(sizeof(ScopeViewFields) == 70, "ScopeViewFields size");
static_assert(offsetof(ScopeViewFields, levelsWhite) == 4, "levelsWhite");
static_assert(offsetof(ScopeViewFields, levelsBlackIre) == 12, "levelsBlackIre");
static_assert(offsetof(ScopeViewFields, previewRect) == 16, "previewRect");
static_assert(offsetof(ScopeViewFields, wfmRect) == 32, "wfmRect");
static_assert(offsetof(ScopeViewFields, vsRect) == 48, "vsRect");
static_assert(offsetof(ScopeViewFields, previewFloating) == 64, "previewFloating");
static_assert(offsetof(ScopeViewFields, splitHorizontal) == 68, "splitHorizontal");
static_assert(offsetof(ScopeViewFields, peakIndicators) == 69, "peakIndicators");

// The offsets of a record's view fields: `view` at `at`, and each field at its place in it.
#define TW_ASSERT_COMPACT_VIEW(Type, at)                                                              \
    static_assert(offsetof(Type, view) == (at), #Type " view fields");                                \
    static_assert(offsetof(Type, view.splitHorizontal) == (at) + 4, #Type " splitHorizontal");        \
    static_assert(offsetof(Type, view.previewFloating) == (at) + 5, #Type " previewFloating");        \
    static_assert(offsetof(Type, view.previewRect) == (at) + 6, #Type " previewRect");                \
    static_assert(offsetof(Type, view.levelsWhite) == (at) + 22, #Type " levelsWhite");               \
    static_assert(offsetof(Type, view.levelsBlack) == (at) + 26, #Type " levelsBlack");               \
    static_assert(offsetof(Type, view.levelsBlackIre) == (at) + 30, #Type " levelsBlackIre")
#define TW_ASSERT_SCOPE_VIEW(Type, at)                                                                \
    static_assert(offsetof(Type, view) == (at), #Type " view fields");                                \
    static_assert(offsetof(Type, view.levelsWhite) == (at) + 4, #Type " levelsWhite");                \
    static_assert(offsetof(Type, view.levelsBlack) == (at) + 8, #Type " levelsBlack");                \
    static_assert(offsetof(Type, view.levelsBlackIre) == (at) + 12, #Type " levelsBlackIre");         \
    static_assert(offsetof(Type, view.previewRect) == (at) + 16, #Type " previewRect");               \
    static_assert(offsetof(Type, view.wfmRect) == (at) + 32, #Type " wfmRect");                       \
    static_assert(offsetof(Type, view.vsRect) == (at) + 48, #Type " vsRect");                         \
    static_assert(offsetof(Type, view.previewFloating) == (at) + 64, #Type " previewFloating");       \
    static_assert(offsetof(Type, view.wfmFloating) == (at) + 65, #Type " wfmFloating");               \
    static_assert(offsetof(Type, view.vsFloating) == (at) + 66, #Type " vsFloating");                 \
    static_assert(offsetof(Type, view.chromaDisplay) == (at) + 67, #Type " chromaDisplay");           \
    static_assert(offsetof(Type, view.splitHorizontal) == (at) + 68, #Type " splitHorizontal");       \
    static_assert(offsetof(Type, view.peakIndicators) == (at) + 69, #Type " peakIndicators")

// The levels of a record's view fields as one value, and back.
template <class View>
VideoLevels LevelsOf(const View& v)
{
    return VideoLevels{v.levelsWhite, v.levelsBlack, v.levelsBlackIre};
}
template <class View>
void SetLevels(View& v, const VideoLevels& l)
{
    v.levelsWhite = l.white;
    v.levelsBlack = l.black;
    v.levelsBlackIre = l.blackSetting;
}

// What an upgrade from a layout without the floating windows sets in the full dialog's view:
// rectangles unset, windows docked, chroma envelope and peak bars off (the split direction and
// the rectangles' other words stay as stored).
inline void ResetFloatingViews(ScopeViewFields& v)
{
    v.previewRect.left = v.wfmRect.left = v.vsRect.left = -1;
    v.previewFloating = v.wfmFloating = v.vsFloating = v.chromaDisplay = v.peakIndicators = 0;
}

// The record-field entries of a record's view fields (member `view`), for its field table.
#define TW_VIEW_RECT_FIELDS(Type, member)                                                             \
    {#member ".left", int32_t(offsetof(Type, view.member.left)), 4, true},                            \
        {#member ".top", int32_t(offsetof(Type, view.member.top)), 4, true},                          \
        {#member ".right", int32_t(offsetof(Type, view.member.right)), 4, true},                      \
        {#member ".bottom", int32_t(offsetof(Type, view.member.bottom)), 4, true}
#define TW_VIEW_FIELD(Type, member, size, isSigned) {#member, int32_t(offsetof(Type, view.member)), size, isSigned}
#define TW_VIEW_LEVEL_FIELDS(Type)                                                                    \
    TW_VIEW_FIELD(Type, levelsWhite, 4, true), TW_VIEW_FIELD(Type, levelsBlack, 4, true),             \
        TW_VIEW_FIELD(Type, levelsBlackIre, 4, true)

#define COMPACT_VIEW_RECORD_FIELDS(Type)                                                              \
    TW_VIEW_FIELD(Type, splitPos, 4, true), TW_VIEW_FIELD(Type, splitHorizontal, 1, false),           \
        TW_VIEW_FIELD(Type, previewFloating, 1, false), TW_VIEW_RECT_FIELDS(Type, previewRect),       \
        TW_VIEW_LEVEL_FIELDS(Type)

#define SCOPE_VIEW_RECORD_FIELDS(Type)                                                                \
    TW_VIEW_FIELD(Type, splitPos, 4, true), TW_VIEW_LEVEL_FIELDS(Type),                               \
        TW_VIEW_RECT_FIELDS(Type, previewRect), TW_VIEW_RECT_FIELDS(Type, wfmRect),                   \
        TW_VIEW_RECT_FIELDS(Type, vsRect), TW_VIEW_FIELD(Type, previewFloating, 1, false),            \
        TW_VIEW_FIELD(Type, wfmFloating, 1, false), TW_VIEW_FIELD(Type, vsFloating, 1, false),        \
        TW_VIEW_FIELD(Type, chromaDisplay, 1, false), TW_VIEW_FIELD(Type, splitHorizontal, 1, false), \
        TW_VIEW_FIELD(Type, peakIndicators, 1, false)
