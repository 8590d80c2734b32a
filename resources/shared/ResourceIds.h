// Ids and sizes of the pictures that the plug-ins carry: the settings dialogs' logo, knob, curve
// background, tool strips and tool cursors, and the scopes' graticule and out-of-gamut mark.
// Plain #defines, so that the resource scripts, the art generator (tools/art) and the tests share
// them.
#pragma once

// Bitmaps. The tool strips are 16-colour bitmaps of 14 x 14 cells side by side; light grey
// 0xC0C0C0 is the background the tool bar replaces by the button face. The logo and the
// out-of-gamut mark are drawn with 0xC0C0C0 transparent, the knob with pure green 0x00FF00.
#define IDB_LOGO 128
#define IDB_KNOB 129
#define IDB_VS_GRATICULE 131
#define IDB_CURVE_BACKGROUND 132
#define IDB_TOOLS_COMPACT 202
#define IDB_TOOLS_MONITOR 203
#define IDB_TOOLS_WAVEFORM 204
#define IDB_TOOLS_VECTORSCOPE 205
#define IDB_GAMUT_MARK 400

#define TW_LOGO_WIDTH 156
#define TW_LOGO_HEIGHT 20
#define TW_KNOB_SIZE 32
#define TW_KNOB_COLORS 15
#define TW_GRATICULE_WIDTH 160
#define TW_GRATICULE_HEIGHT 120
#define TW_CURVE_WIDTH 160
#define TW_CURVE_HEIGHT 136
#define TW_TOOL_CELL 14
#define TW_TOOLS_COMPACT_CELLS 4
#define TW_TOOLS_MONITOR_CELLS 7
#define TW_TOOLS_WAVEFORM_CELLS 3
#define TW_TOOLS_VECTORSCOPE_CELLS 1
#define TW_GAMUT_MARK_WIDTH 17
#define TW_GAMUT_MARK_HEIGHT 15

// Key colours as 0x00BBGGRR (COLORREF order; both keys read the same either way round).
#define TW_KEY_GREY 0xC0C0C0
#define TW_KEY_GREEN 0x00FF00

// Cursors of the monitor tools, 32 x 32 monochrome.
#define IDCUR_ZOOM_IN 2000
#define IDCUR_ZOOM_OUT 2001
#define IDCUR_ZOOM_IN_100 2002
#define IDCUR_ZOOM_OUT_100 2003
#define IDCUR_NO_ZOOM 2004
#define IDCUR_HAND 2005
#define IDCUR_SPLIT 2006
#define IDCUR_SAMPLE 2007
#define IDCUR_SPLIT_CTRL 2008
#define TW_CURSOR_SIZE 32
