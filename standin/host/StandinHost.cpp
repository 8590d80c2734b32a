// The stand-in host program: loads a plug-in and renders a clip through it.
//
//   StandinHost render --plugin Fl-TWx.prm --out DIR [--params FILE] [--host-version 4|5|6]
//                      [--frames N] [--size WxH] [--in a.bmp[,b.bmp...]] [--name NAME]
//   StandinHost call --plugin Fl-TWx.prm --selector N [--params FILE] [--host-version N]
//   StandinHost time --plugin Fl-TWx.prm [--params FILE] [--size WxH] [--repeat N]
//   StandinHost settings --plugin Fl-TWx.prm [--params FILE] [--host-version N] [--frames N]
//                        [--size WxH] [--in ...] [--script FILE] [--screenshot OUT.bmp]
//
// settings opens the plug-in's settings dialog (selector 1) on the clip, owned by the host's main
// window, and after OK keeps the record the dialog stored in FILE, so that a following render with
// the same --params renders what was set. Without --script the user works the dialog; with it a
// driver thread runs the script's steps (standin/core/DialogScript.h) with a 20 s watchdog.
// Exit codes: 0 OK, 3 Cancel, 4 the script failed (FILE is left as it was), 6 selector 1
// returned without a dialog.
//
// time renders the middle frame of a three-frame test clip N times (after one untimed render)
// and prints "render_ms copy_ms host_ms result": the median milliseconds inside xFilter less the
// host's own work there (FetchFrameCallback rendering the frames a plug-in asks for, and the
// pixel world services), the median of a plain copy of the same frame timed in the same loop, the
// median of that host work, and xFilter's last result.
//
// The clip is the given BMP files or the generated test clip. Each rendered frame is written as
// DIR/NAME_NNN.bmp beside DIR/source_NNN.bmp. The parameter record is read from FILE into the
// clip's parameter handle and written back after the run, as a host keeps it with the clip.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/peer/FrameTiming.h"
#include "standin/host/ClipHost.h"
#include "standin/host/SettingsSession.h"
#include "standin/preminfo/StandinControl.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: StandinHost render --plugin FILE.prm --out DIR [--params FILE] [--host-version 4|5|6]\n"
                 "                          [--frames N] [--size WxH] [--in a.bmp[,b.bmp...]] [--name NAME]\n"
                 "       StandinHost call --plugin FILE.prm --selector N [--params FILE] [--host-version N]\n"
                 "       StandinHost time --plugin FILE.prm [--params FILE] [--size WxH] [--repeat N]\n"
                 "       StandinHost settings --plugin FILE.prm [--params FILE] [--host-version N] [--frames N]\n"
                 "                            [--size WxH] [--in ...] [--script FILE] [--screenshot OUT.bmp]\n");
    return 2;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temp = path + ".part";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())))
            return false;
    }
    std::remove(path.c_str());
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

bool ParseInt(const char* s, long lo, long hi, long& out)
{
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (end == s || *end != 0 || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

int TimeRenders(ClipHost& host, const Frame& source, long repeat)
{
    std::vector<double> renders, copies, hostWork;
    Frame out, copy(source.Width(), source.Height());
    int16_t result = host.Render(1, out);
    for (long i = 0; i < repeat; ++i) {
        result = host.Render(1, out);
        renders.push_back((host.LastRenderSeconds() - host.LastHostSeconds()) * 1000);
        hostWork.push_back(host.LastHostSeconds() * 1000);
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        PlainCopy(source.View(), copy.View());
        copies.push_back(SecondsSince(start) * 1000);
    }
    std::printf("%.3f %.3f %.3f %d\n", MedianOf(renders), MedianOf(copies), MedianOf(hostWork), int(result));
    return result == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    std::string plugin, outDir, paramsPath, inputs, name = "result", scriptPath, screenshotPath;
    long hostVersion = 6, frames = 3, width = 720, height = 486, selector = -1, repeat = 15;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (v == nullptr)
            return Usage();
        ++i;
        if (a == "--plugin")
            plugin = v;
        else if (a == "--out")
            outDir = v;
        else if (a == "--params")
            paramsPath = v;
        else if (a == "--in")
            inputs = v;
        else if (a == "--name")
            name = v;
        else if (a == "--script")
            scriptPath = v;
        else if (a == "--screenshot")
            screenshotPath = v;
        else if (a == "--host-version") {
            if (!ParseInt(v, 4, 6, hostVersion))
                return Usage();
        } else if (a == "--frames") {
            if (!ParseInt(v, 1, 1000, frames))
                return Usage();
        } else if (a == "--repeat") {
            if (!ParseInt(v, 1, 100000, repeat))
                return Usage();
        } else if (a == "--selector") {
            if (!ParseInt(v, -32768, 32767, selector))
                return Usage();
        } else if (a == "--size") {
            if (std::sscanf(v, "%ldx%ld", &width, &height) != 2 || width < 1 || height < 1 || width > 8192 ||
                height > 8192)
                return Usage();
        } else
            return Usage();
    }
    if (plugin.empty() || (command == "render" && outDir.empty()) || (command == "call" && selector < -32768) ||
        (command != "render" && command != "call" && command != "time" && command != "settings"))
        return Usage();

    // The script is read before anything is loaded, so that a bad one costs nothing.
    std::vector<ScriptStep> script;
    if (!scriptPath.empty()) {
        std::vector<uint8_t> text;
        std::string error;
        if (!ReadFileBytes(scriptPath, text)) {
            std::fprintf(stderr, "StandinHost: cannot read %s\n", scriptPath.c_str());
            return 1;
        }
        if (!ParseDialogScript(std::string(text.begin(), text.end()), script, error)) {
            std::fprintf(stderr, "StandinHost: %s: %s\n", scriptPath.c_str(), error.c_str());
            return 2;
        }
    }

    ClipHost host;
    std::string error;
    if (!host.Load(plugin, error)) {
        std::fprintf(stderr, "StandinHost: %s\n", error.c_str());
        return 1;
    }
    host.SetHostVersion(int16_t(hostVersion));
    host.SetProjectSize(int32_t(width), int32_t(height));

    std::vector<Frame> clip;
    if (!inputs.empty()) {
        size_t start = 0;
        while (start <= inputs.size()) {
            size_t comma = inputs.find(',', start);
            std::string file = inputs.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            Frame f;
            if (!ReadBmp(file, f, error)) {
                std::fprintf(stderr, "StandinHost: %s\n", error.c_str());
                return 1;
            }
            clip.push_back(std::move(f));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    } else {
        if (command == "time")
            frames = 3;
        for (long i = 0; i < frames; ++i)
            clip.push_back(MakeTestFrame(int32_t(width), int32_t(height), int32_t(i)));
    }
    host.SetFrames(clip);

    if (!paramsPath.empty()) {
        std::vector<uint8_t> bytes;
        if (ReadFileBytes(paramsPath, bytes) && !host.SetParamBytes(bytes)) {
            std::fprintf(stderr, "StandinHost: cannot make the parameter handle\n");
            return 1;
        }
    }

    int exitCode = 0;
    if (command == "settings") {
        const HostMainWindow mainWindow("Stand-in host - " + plugin);
        SettingsOptions options;
        options.script = scriptPath.empty() ? nullptr : &script;
        options.screenshotPath = screenshotPath;
        const SettingsOutcome outcome = RunSettings(host, mainWindow.Handle(), options);
        for (const std::string& note : outcome.notes)
            std::printf("note: %s\n", note.c_str());
        if (!outcome.dialogShown) {
            std::printf("xFilter(1) = %d: no settings dialog was shown\n", int(outcome.result));
            exitCode = 6;
        } else if (outcome.failed) {
            std::fprintf(stderr, "StandinHost: %s\n", outcome.error.c_str());
            return 4;
        } else {
            std::printf("xFilter(1) = %d: %s\n", int(outcome.result),
                        outcome.result == 0 ? "OK, the record is kept with the clip" : "Cancel");
            exitCode = outcome.result == 0 ? 0 : 3;
        }
    } else if (command == "time") {
        if (clip.size() < 2) {
            std::fprintf(stderr, "StandinHost: time needs a clip of two frames or more\n");
            return Usage();
        }
        exitCode = TimeRenders(host, clip[1], repeat);
    } else if (command == "render") {
        for (size_t i = 0; i < clip.size(); ++i) {
            Frame out;
            const int16_t result = host.Render(int32_t(i), out);
            char file[64];
            std::snprintf(file, sizeof file, "%s_%03u.bmp", name.c_str(), unsigned(i));
            char src[64];
            std::snprintf(src, sizeof src, "source_%03u.bmp", unsigned(i));
            if (!WriteBmp(outDir + "/" + src, clip[i], error) || !WriteBmp(outDir + "/" + file, out, error)) {
                std::fprintf(stderr, "StandinHost: %s\n", error.c_str());
                return 1;
            }
            std::printf("frame %u: xFilter(0) = %d\n", unsigned(i), int(result));
            if (result != 0)
                exitCode = 3;
        }
        host.Call(3);
    } else {
        const int16_t result = host.Call(int16_t(selector));
        std::printf("xFilter(%ld) = %d\n", selector, int(result));
    }

    if (!paramsPath.empty() && host.Params() != nullptr && !WriteFileBytes(paramsPath, host.ParamBytes())) {
        std::fprintf(stderr, "StandinHost: cannot write %s\n", paramsPath.c_str());
        return 1;
    }
    return exitCode;
}
