#include "standin/core/DialogScript.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

struct NamedValue {
    const char* name;
    int32_t value;
};

// Both families of names: trackbars send the TB_ codes, scroll bars the SB_ ones, with equal values.
const NamedValue kScrollCodes[] = {
    {"SB_LINEUP", kScrollLineUp},       {"SB_LINELEFT", kScrollLineUp},         {"TB_LINEUP", kScrollLineUp},
    {"SB_LINEDOWN", kScrollLineDown},   {"SB_LINERIGHT", kScrollLineDown},      {"TB_LINEDOWN", kScrollLineDown},
    {"SB_PAGEUP", kScrollPageUp},       {"SB_PAGELEFT", kScrollPageUp},         {"TB_PAGEUP", kScrollPageUp},
    {"SB_PAGEDOWN", kScrollPageDown},   {"SB_PAGERIGHT", kScrollPageDown},      {"TB_PAGEDOWN", kScrollPageDown},
    {"SB_THUMBPOSITION", kScrollThumbPosition}, {"TB_THUMBPOSITION", kScrollThumbPosition},
    {"SB_THUMBTRACK", kScrollThumbTrack},       {"TB_THUMBTRACK", kScrollThumbTrack},
    {"SB_TOP", kScrollTop},             {"SB_LEFT", kScrollTop},                {"TB_TOP", kScrollTop},
    {"SB_BOTTOM", kScrollBottom},       {"SB_RIGHT", kScrollBottom},            {"TB_BOTTOM", kScrollBottom},
    {"SB_ENDSCROLL", kScrollEnd},       {"TB_ENDTRACK", kScrollEnd},
};

const NamedValue kOps[] = {
    {"wait", int32_t(ScriptOp::kWait)},     {"click", int32_t(ScriptOp::kClick)},
    {"command", int32_t(ScriptOp::kCommand)}, {"scroll", int32_t(ScriptOp::kScroll)},
    {"text", int32_t(ScriptOp::kText)},     {"mouse", int32_t(ScriptOp::kMouse)},
    {"drag", int32_t(ScriptOp::kDrag)},     {"select", int32_t(ScriptOp::kSelect)},     {"key", int32_t(ScriptOp::kKey)},       {"screenshot", int32_t(ScriptOp::kScreenshot)},
    {"ok", int32_t(ScriptOp::kOk)},         {"cancel", int32_t(ScriptOp::kCancel)},
};

template <size_t N>
bool Lookup(const NamedValue (&table)[N], const std::string& name, int32_t& out)
{
    for (const NamedValue& e : table) {
        if (name == e.name) {
            out = e.value;
            return true;
        }
    }
    return false;
}

bool ParseNumber(const std::string& s, long lo, long hi, int32_t& out)
{
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < lo || v > hi)
        return false;
    out = int32_t(v);
    return true;
}

// One line split at blanks; `rest` is what follows the first word, leading blanks dropped (the
// value of a text step, which may hold blanks of its own).
struct Words {
    std::vector<std::string> words;
    std::string rest;
};

Words Split(const std::string& line)
{
    Words w;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        w.words.push_back(word);
    const size_t opEnd = line.find_first_of(" \t", line.find_first_not_of(" \t"));
    if (opEnd != std::string::npos) {
        const size_t restStart = line.find_first_not_of(" \t", opEnd);
        if (restStart != std::string::npos)
            w.rest = line.substr(restStart);
    }
    return w;
}

// The step of one line without blanks at either end; false with the reason.
bool ParseStep(const std::string& line, ScriptStep& step, std::string& why)
{
    const Words w = Split(line);
    const std::vector<std::string>& a = w.words;
    int32_t op = 0;
    if (!Lookup(kOps, a[0], op)) {
        why = "unknown step \"" + a[0] + "\"";
        return false;
    }
    step.op = ScriptOp(op);
    const size_t n = a.size() - 1;  // arguments
    auto wantArgs = [&](size_t lo, size_t hi, const char* form) {
        if (n >= lo && n <= hi)
            return true;
        why = std::string("expected \"") + form + "\"";
        return false;
    };
    auto id = [&](const std::string& s) {
        if (ParseNumber(s, 0, 65535, step.id))
            return true;
        why = "bad control id \"" + s + "\" (0..65535)";
        return false;
    };
    auto coordinate = [&](const std::string& s, int32_t& out) {
        if (ParseNumber(s, -32768, 32767, out))
            return true;
        why = "bad number \"" + s + "\" (-32768..32767)";
        return false;
    };
    switch (step.op) {
    case ScriptOp::kWait:
        if (!wantArgs(1, 1, "wait MS"))
            return false;
        if (!ParseNumber(a[1], 0, 600000, step.ms)) {
            why = "bad wait \"" + a[1] + "\" (0..600000 ms)";
            return false;
        }
        return true;
    case ScriptOp::kClick:
    case ScriptOp::kCommand:
        return wantArgs(1, 1, step.op == ScriptOp::kClick ? "click ID" : "command ID") && id(a[1]);
    case ScriptOp::kScroll:
        if (!wantArgs(2, 3, "scroll ID CODE [POS]") || !id(a[1]))
            return false;
        if (!Lookup(kScrollCodes, a[2], step.code) && !ParseNumber(a[2], 0, 8, step.code)) {
            why = "bad scroll code \"" + a[2] + "\" (0..8 or SB_/TB_ name)";
            return false;
        }
        step.hasPos = n == 3;
        return !step.hasPos || coordinate(a[3], step.pos);
    case ScriptOp::kText:
        if (!wantArgs(1, size_t(-1), "text ID VALUE") || !id(a[1]))
            return false;
        // The value is everything after the id, as written (blanks inside kept).
        step.text = w.rest.substr(std::min(w.rest.size(), a[1].size()));
        step.text.erase(0, std::min(step.text.size(), step.text.find_first_not_of(" \t")));
        return true;
    case ScriptOp::kMouse:
        if (!wantArgs(3, 4, "mouse ID X Y [ctrl]") || !id(a[1]) || !coordinate(a[2], step.x) ||
            !coordinate(a[3], step.y))
            return false;
        if (n == 4 && a[4] != "ctrl") {
            why = "expected \"ctrl\" after the coordinates, not \"" + a[4] + "\"";
            return false;
        }
        step.ctrl = n == 4;
        return true;
    case ScriptOp::kSelect:
        return wantArgs(2, 2, "select ID INDEX") && id(a[1]) && coordinate(a[2], step.pos);
    case ScriptOp::kDrag:
        if (!wantArgs(5, 6, "drag ID X Y X2 Y2 [ctrl]") || !id(a[1]) || !coordinate(a[2], step.x) ||
            !coordinate(a[3], step.y) || !coordinate(a[4], step.x2) || !coordinate(a[5], step.y2))
            return false;
        if (n == 6 && a[6] != "ctrl") {
            why = "expected \"ctrl\" after the coordinates, not \"" + a[6] + "\"";
            return false;
        }
        step.ctrl = n == 6;
        return true;
    case ScriptOp::kKey:
        if (!wantArgs(2, 2, "key ctrl|shift down|up"))
            return false;
        if (a[1] != "ctrl" && a[1] != "shift") {
            why = "unknown key \"" + a[1] + "\" (ctrl or shift)";
            return false;
        }
        if (a[2] != "down" && a[2] != "up") {
            why = "expected down or up, not \"" + a[2] + "\"";
            return false;
        }
        step.key = a[1] == "ctrl" ? ScriptKey::kControl : ScriptKey::kShift;
        step.down = a[2] == "down";
        return true;
    case ScriptOp::kScreenshot:
        if (!wantArgs(0, size_t(-1), "screenshot [FILE]"))
            return false;
        step.text = w.rest;
        return true;
    case ScriptOp::kOk:
    case ScriptOp::kCancel:
        return wantArgs(0, 0, step.op == ScriptOp::kOk ? "ok" : "cancel");
    }
    return false;
}

}  // namespace

bool ParseDialogScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error)
{
    std::vector<ScriptStep> parsed;
    std::istringstream in(source);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const size_t last = line.find_last_not_of(" \t\r");
        ScriptStep step;
        step.line = number;
        std::string why;
        if (!ParseStep(line.substr(first, last - first + 1), step, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        parsed.push_back(std::move(step));
    }
    steps = std::move(parsed);
    return true;
}

int32_t TrackbarPositionAfter(int32_t code, int32_t pos, int32_t lineSize, int32_t pageSize, int32_t min,
                              int32_t max)
{
    if (min > max)
        std::swap(min, max);
    int64_t next = pos;
    switch (code) {
    case kScrollLineUp: next -= lineSize; break;
    case kScrollLineDown: next += lineSize; break;
    case kScrollPageUp: next -= pageSize; break;
    case kScrollPageDown: next += pageSize; break;
    case kScrollTop: next = min; break;
    case kScrollBottom: next = max; break;
    default: break;
    }
    return int32_t(std::clamp<int64_t>(next, min, max));
}
