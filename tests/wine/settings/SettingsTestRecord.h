// The record of the settings command's test plug-in: what its small dialog stored at OK, field by
// field from the steps that reached it.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct SettingsTestRecord {
    int32_t version;      // 1
    int32_t value;        // edit 101 at OK; a render fills the frame with 0xFF000000 | value
    int32_t scroll;       // scroll bar 103 position
    int32_t track;        // trackbar 107 position
    int16_t mouseX, mouseY;  // last button-down in pad 104, client coordinates
    uint8_t mouseCtrl;    // MK_CONTROL in that button-down's wParam
    uint8_t keyCtrl;      // GetKeyState(VK_CONTROL) held at that button-down
    uint8_t checked;      // check box 102 at OK
    uint8_t command;      // 1 after WM_COMMAND 106
    uint8_t nested;       // 1 after OK in the nested dialog 200 (opened by button 105)
    uint8_t ownedByHost;  // the dialog's owner was the host's main window
};
#pragma pack(pop)
static_assert(sizeof(SettingsTestRecord) == 26, "record layout");

// Control ids of the test dialogs.
enum SettingsTestIds {
    kTestValueEdit = 101,
    kTestCheck = 102,
    kTestScroll = 103,
    kTestPad = 104,
    kTestNestedButton = 105,
    kTestCommand = 106,
    kTestTrack = 107,
    kTestSlowCommand = 108,  // sleeps 1.5 s inside the handler, longer than the tests' watchdog
};

// A stored value of -1 makes selector 1 return Cancel without a dialog, as a plug-in without one does.
const int32_t kTestNoDialogValue = -1;
