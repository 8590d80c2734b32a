// The stand-in host's dialog scripts: the parsed steps of each form, the lines refused, and where
// a trackbar's thumb goes for each scroll code.
#include <gtest/gtest.h>

#include "standin/core/DialogScript.h"

namespace {

// Parses one script that holds the step forms together and checks the fields each one fills. Steps
// are looked up by index, so a line added in the middle of the source shifts the indexes and line
// numbers expected after it.
TEST(DialogScript, EveryStepForm)
{
    // The source mixes CRLF and LF ends, an indented line and a last line without a newline. Its
    // 18 lines give 16 steps, because the comment and the blank line make none.
    const std::string source =
        "# the adjustment dialog\r\n"
        "wait 250\r\n"
        "\n"
        "   click 3   \n"
        "command 72\n"
        "scroll 11 TB_THUMBPOSITION -40\n"
        "scroll 9 SB_LINEDOWN\n"
        "scroll 12 5 7\n"
        "text 20   1.5 and  more \n"
        "text 21\n"
        "mouse 3 80 -2 ctrl\n"
        "mouse 3 0 65\n"
        "key ctrl down\n"
        "key shift up\n"
        "screenshot\n"
        "screenshot shots/a b.bmp\n"
        "ok\n"
        "cancel";
    std::vector<ScriptStep> s;
    std::string error;
    // ASSERT stops the test here and at the size check, so the indexing below can't run past the
    // end of a short vector.
    ASSERT_TRUE(ParseDialogScript(source, s, error)) << error;
    ASSERT_EQ(s.size(), 16u);
    EXPECT_EQ(s[0].op, ScriptOp::kWait);
    EXPECT_EQ(s[0].ms, 250);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[1].op, ScriptOp::kClick);
    EXPECT_EQ(s[1].id, 3);
    EXPECT_EQ(s[1].line, 4);
    EXPECT_EQ(s[2].op, ScriptOp::kCommand);
    EXPECT_EQ(s[2].id, 72);

    EXPECT_EQ(s[3].op, ScriptOp::kScroll);
    EXPECT_EQ(s[3].id, 11);
    EXPECT_EQ(s[3].code, kScrollThumbPosition);
    // hasPos tells a given position from an absent one, which pos alone could not do, since zero
    // is a valid position.
    EXPECT_TRUE(s[3].hasPos);
    EXPECT_EQ(s[3].pos, -40);
    EXPECT_EQ(s[4].code, kScrollLineDown);
    EXPECT_FALSE(s[4].hasPos);
    // A bare number is accepted in place of a code's name: in "scroll 12 5 7" the control is 12,
    // the code 5 and the position 7.
    EXPECT_EQ(s[5].code, kScrollThumbTrack);
    EXPECT_EQ(s[5].pos, 7);

    EXPECT_EQ(s[6].op, ScriptOp::kText);
    EXPECT_EQ(s[6].id, 20);
    EXPECT_EQ(s[6].text, "1.5 and  more");  // blanks inside the value kept, the line's ends dropped
    EXPECT_EQ(s[7].text, "");                // clears the edit

    EXPECT_EQ(s[8].op, ScriptOp::kMouse);
    EXPECT_EQ(s[8].x, 80);
    // Negative coordinates are kept, so a script can point left of or above the control's origin.
    EXPECT_EQ(s[8].y, -2);
    EXPECT_TRUE(s[8].ctrl);
    EXPECT_FALSE(s[9].ctrl);

    EXPECT_EQ(s[10].op, ScriptOp::kKey);
    EXPECT_EQ(s[10].key, ScriptKey::kControl);
    EXPECT_TRUE(s[10].down);
    EXPECT_EQ(s[11].key, ScriptKey::kShift);
    EXPECT_FALSE(s[11].down);

    EXPECT_EQ(s[12].op, ScriptOp::kScreenshot);
    // Empty text marks a screenshot without its own file, for which
    // SettingsOptions::screenshotPath names the place.
    EXPECT_EQ(s[12].text, "");
    // The path runs to the end of the line, so a blank in a file name needs no quotes.
    EXPECT_EQ(s[13].text, "shots/a b.bmp");
    EXPECT_EQ(s[14].op, ScriptOp::kOk);
    EXPECT_EQ(s[15].op, ScriptOp::kCancel);
    EXPECT_EQ(s[15].line, 18);
}

TEST(DialogScript, DragHasBothPointsAndCtrlAndSelectItsItem)
{
    std::vector<ScriptStep> s;
    std::string error;
    ASSERT_TRUE(ParseDialogScript("drag 3 90 60 40 -5\ndrag 3 1 2 3 4 ctrl\nselect 21 4\n", s, error)) << error;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[2].op, ScriptOp::kSelect);
    EXPECT_EQ(s[2].id, 21);
    // The item index of select travels in pos, the field that scroll uses for its position.
    EXPECT_EQ(s[2].pos, 4);
    EXPECT_EQ(s[0].op, ScriptOp::kDrag);
    EXPECT_EQ(s[0].id, 3);
    EXPECT_EQ(s[0].x, 90);
    EXPECT_EQ(s[0].y, 60);
    // The second pair is an end point, not a distance: the drag runs from (90, 60) to (40, -5).
    EXPECT_EQ(s[0].x2, 40);
    EXPECT_EQ(s[0].y2, -5);
    EXPECT_FALSE(s[0].ctrl);
    EXPECT_TRUE(s[1].ctrl);
}

TEST(DialogScript, BadLinesAreRefusedWithTheirNumber)
{
    struct Case {
        const char* source;
        const char* error;
    };
    // Each case breaks one rule, and the whole message is compared, so a change of wording in the
    // parser must be made here too. Several values lie just past a limit, such as 65536 for a
    // control id and 32768 for a position. "1e3" shows that a number must fill its whole word, and
    // "wait 10 20" that a surplus word gets the form's message.
    const Case cases[] = {
        {"ok\npress 3", "line 2: unknown step \"press\""},
        {"wait", "line 1: expected \"wait MS\""},
        {"wait 10 20", "line 1: expected \"wait MS\""},
        {"wait -1", "line 1: bad wait \"-1\" (0..600000 ms)"},
        {"wait 600001", "line 1: bad wait \"600001\" (0..600000 ms)"},
        {"wait 1e3", "line 1: bad wait \"1e3\" (0..600000 ms)"},
        {"click 65536", "line 1: bad control id \"65536\" (0..65535)"},
        {"click x3", "line 1: bad control id \"x3\" (0..65535)"},
        {"command", "line 1: expected \"command ID\""},
        {"scroll 11", "line 1: expected \"scroll ID CODE [POS]\""},
        {"scroll 11 9", "line 1: bad scroll code \"9\" (0..8 or SB_/TB_ name)"},
        {"scroll 11 TB_SIDEWAYS", "line 1: bad scroll code \"TB_SIDEWAYS\" (0..8 or SB_/TB_ name)"},
        {"scroll 11 4 32768", "line 1: bad number \"32768\" (-32768..32767)"},
        {"scroll 11 4 1 2", "line 1: expected \"scroll ID CODE [POS]\""},
        {"text", "line 1: expected \"text ID VALUE\""},
        {"mouse 3 10", "line 1: expected \"mouse ID X Y [ctrl]\""},
        {"mouse 3 10 -32769", "line 1: bad number \"-32769\" (-32768..32767)"},
        {"mouse 3 10 10 shift", "line 1: expected \"ctrl\" after the coordinates, not \"shift\""},
        {"drag 3 1 2 3", "line 1: expected \"drag ID X Y X2 Y2 [ctrl]\""},
        {"drag 3 1 2 3 4 alt", "line 1: expected \"ctrl\" after the coordinates, not \"alt\""},
        {"select 21", "line 1: expected \"select ID INDEX\""},
        {"key alt down", "line 1: unknown key \"alt\" (ctrl or shift)"},
        {"key ctrl pressed", "line 1: expected down or up, not \"pressed\""},
        {"# fine\n\nok now", "line 3: expected \"ok\""},
        {"cancel 1", "line 1: expected \"cancel\""},
    };
    for (const Case& c : cases) {
        // Starts with one step so that both clearing the vector and appending to it before the
        // failure would change the size checked below.
        std::vector<ScriptStep> steps = {ScriptStep{}};
        std::string error;
        EXPECT_FALSE(ParseDialogScript(c.source, steps, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
        EXPECT_EQ(steps.size(), 1u) << "a refused script leaves the steps alone";
    }
    std::vector<ScriptStep> steps;
    std::string error;
    // A script without steps is valid and not an error; a line of blanks and a tab counts as
    // empty.
    EXPECT_TRUE(ParseDialogScript("# only a comment\n\n  \t\n", steps, error));
    EXPECT_TRUE(steps.empty());
}

TEST(DialogScript, TrackbarThumbAfterEachCode)
{
    // The fields stand in the order of TrackbarPositionAfter's parameters, with the expected
    // position last.
    struct Case {
        int32_t code, pos, line, page, min, max, expected;
    };
    // A step is added and then held within the range: page down from 95 by 10 would reach 105 and
    // gives 100, page up from -45 would reach -55 and gives -50. Bottom means the max argument
    // even when it is the smaller one, so the range 100 to 0 gives 0. In the last case the plain
    // 32-bit sum would overflow, yet the result must stay at the maximum.
    const Case cases[] = {
        {kScrollLineDown, 5, 1, 10, 0, 100, 6},
        {kScrollLineUp, 5, 1, 10, 0, 100, 4},
        {kScrollLineUp, 0, 1, 10, 0, 100, 0},      // stops at the range's end
        {kScrollPageDown, 95, 1, 10, 0, 100, 100},
        {kScrollPageUp, -45, 1, 10, -50, 50, -50},
        {kScrollTop, 30, 1, 10, -50, 50, -50},
        {kScrollBottom, 30, 1, 10, -50, 50, 50},
        {kScrollThumbPosition, 30, 1, 10, -50, 50, 30},
        {kScrollThumbTrack, 300, 1, 10, -50, 50, 50},  // a position outside the range is pulled in
        {kScrollEnd, 30, 1, 10, -50, 50, 30},
        {kScrollBottom, 0, 1, 10, 100, 0, 100},    // a reversed range
        {kScrollLineDown, 2147483647, 2147483647, 0, -2147483647 - 1, 2147483647, 2147483647},  // no overflow
    };
    for (const Case& c : cases) {
        // EXPECT lets the loop go on after a mismatch, and the code and start position in the
        // message tell which row failed.
        EXPECT_EQ(TrackbarPositionAfter(c.code, c.pos, c.line, c.page, c.min, c.max), c.expected)
            << "code " << c.code << " at " << c.pos;
    }
}

}  // namespace
