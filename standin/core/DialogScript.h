// The stand-in host's dialog scripts: the steps with which `StandinHost settings --script FILE`
// drives a plug-in's settings dialog from a second thread, one step per line:
//
//   wait MS                  let the dialog run for MS milliseconds (0..600000)
//   click ID                 press the button ID (BM_CLICK), or WM_COMMAND BN_CLICKED of any other control
//   command ID               WM_COMMAND ID with no control, as a tool strip or menu sends it
//   scroll ID CODE [POS]     WM_HSCROLL (WM_VSCROLL for a vertical control) of a trackbar or scroll bar;
//                            CODE is a number 0..8 or its name (SB_LINEDOWN, TB_THUMBPOSITION, ...)
//   text ID VALUE            select the whole edit ID and type VALUE (the rest of the line)
//   select ID INDEX          choose item INDEX (0-based) of combo box ID, as the user's choice notifies it
//   mouse ID X Y [ctrl]      left button down and up at (X, Y) in the control's client coordinates
//   drag ID X Y X2 Y2 [ctrl] left button down at (X, Y), a move with the button held to (X2, Y2), up there
//   key ctrl|shift down|up   hold or release the key
//   screenshot [FILE]        the dialog and the process's other visible windows, as a 32-bit BMP
//   ok | cancel              close the topmost dialog as the OK or Cancel button does
//
// Blank lines and lines starting with '#' are skipped. Portable: the Win32 driver runs the steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ScriptOp { kWait, kClick, kCommand, kScroll, kText, kSelect, kMouse, kDrag, kKey, kScreenshot, kOk, kCancel };

enum class ScriptKey { kControl, kShift };

struct ScriptStep {
    ScriptOp op = ScriptOp::kWait;
    int line = 0;          // 1-based line of the script, for messages
    int32_t id = 0;        // control id (click, command, scroll, text, mouse, drag)
    int32_t ms = 0;        // wait
    int32_t code = 0;      // scroll code 0..8
    bool hasPos = false;   // scroll: POS given
    int32_t pos = 0;       // scroll position, -32768..32767; select: the item
    int32_t x = 0, y = 0;  // mouse, client coordinates, -32768..32767
    int32_t x2 = 0, y2 = 0;  // drag: where the move ends
    bool ctrl = false;     // mouse or drag with Ctrl held
    ScriptKey key = ScriptKey::kControl;
    bool down = false;     // key
    std::string text;      // text: the value; screenshot: the file ("" = the command's --screenshot)
};

// Parses a whole script. On the first bad line returns false with "line N: ..." in error.
bool ParseDialogScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error);

// The scroll codes shared by scroll bars and trackbars (SB_* and TB_* have the same values).
enum ScrollCode : int32_t {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};

// Where a trackbar's thumb stands after a scroll code without a position, as the control moves it
// before it notifies its parent: line and page steps from `pos`, the ends of the range for top and
// bottom, no move for the thumb and end codes. Always inside min..max (a reversed range is read as
// max..min).
int32_t TrackbarPositionAfter(int32_t code, int32_t pos, int32_t lineSize, int32_t pageSize, int32_t min,
                              int32_t max);
