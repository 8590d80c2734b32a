// The stand-in host's clip: it loads a plug-in, builds the packed HostClipRecord for host
// interface version 4, 5 or 6, serves the clip's frames through FetchFrameCallback and calls
// xFilter. One ClipHost is active per process (the callbacks reach it through a global).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/HostRecords.h"
#include "host/HostMemory.h"
#include "standin/core/Frame.h"

// Seconds from a QueryPerformanceCounter reading until now.
double SecondsSince(const LARGE_INTEGER& start);

typedef int16_t(__cdecl* XFilterProc)(int16_t selector, ClipHandle clip);

class ClipHost {
public:
    ClipHost();
    ~ClipHost();
    ClipHost(const ClipHost&) = delete;
    ClipHost& operator=(const ClipHost&) = delete;

    // Loads the plug-in; false with a message when it cannot be loaded or has no xFilter.
    bool Load(const std::string& path, std::string& error);
    void Unload();

    // The clip: its frames, the host interface version (4, 5 or 6), the time base (units per
    // second and per frame, version 5 on), the project frame size (version 6) and field flags.
    void SetFrames(std::vector<Frame> frames) { frames_ = std::move(frames); }
    void SetHostVersion(int16_t v) { hostVersion_ = v; }
    void SetTimeBase(int32_t unitsPerSecond, int32_t unitsPerFrame);
    void SetProjectSize(int32_t w, int32_t h) { projectW_ = w; projectH_ = h; }
    void SetFieldFlags(int16_t flags) { fieldFlags_ = flags; }
    // From version 5 on: pass no TimeInfo at all (a null timeInfo pointer), as a faulty host might.
    void SetTimeInfoMissing(bool missing) { timeInfoMissing_ = missing; }

    // The clip's parameter handle (null: none yet). The host keeps it with the clip.
    MemHandle Params() const { return params_; }
    void SetParams(MemHandle h) { params_ = h; }
    bool SetParamBytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> ParamBytes() const;

    // Renders frame `index` of the clip: the destination starts as a copy of the source, as
    // the host's copy stands when a filter leaves it alone. Returns xFilter's result.
    int16_t Render(int32_t index, Frame& out);
    // Any other selector, with the record set up for frame `index`.
    int16_t Call(int16_t selector, int32_t index = 0);

    HostClipRecord& Record() { return record_; }
    ClipHandle Handle() { return &recordCell_; }
    char** InstanceSlotValue() const { return instanceSlotValue_; }
    const std::vector<int32_t>& FetchedPositions() const { return fetchedPositions_; }
    int32_t FramePosition(int32_t index) const;  // host time of frame index
    // Of the last Render: seconds inside xFilter, and of those the seconds the host spent on its
    // own work, in FetchFrameCallback rendering frames for the plug-in and in the pixel world
    // services (QueryPerformanceCounter).
    double LastRenderSeconds() const { return lastRenderSeconds_; }
    double LastHostSeconds() const { return lastFetchSeconds_ + lastWorldSeconds_; }

    // What the calls of xFilter left behind in the stand-in heap, one text per call that did:
    // handles, pointers or worlds still live after the call that were not before (less the
    // handles the plug-in gave into the clip record's keeping, as hParams or in the instance
    // slot) and the misuses the heap logged during the call. Taking them empties the list.
    const std::vector<std::string>& HostFaults() const { return hostFaults_; }
    std::vector<std::string> TakeHostFaults() { return std::move(hostFaults_); }

private:
    static void __stdcall FetchFrame(int32_t framePos, PixMapHandle target, const Rect32* bounds,
                                     char** clipData);
    static int32_t __stdcall ProjectSetting(int32_t selector);
    static void RenderFrameInto(const Frame& f, const PixelMap& dst);
    void Prepare(int32_t index, PixMapHandle src, PixMapHandle dst);
    // xFilter(selector) on the prepared record, with the heap's counts compared around it.
    int16_t CallPlugin(int16_t selector, const std::string& what);

    HMODULE module_ = nullptr;
    XFilterProc xFilter_ = nullptr;
    std::vector<Frame> frames_;
    int16_t hostVersion_ = 6;
    int16_t fieldFlags_ = 0;
    bool timeInfoMissing_ = false;
    int32_t projectW_ = 720, projectH_ = 486;
    TimeInfo timeInfo_{};
    HostServicesRecord services_{};
    GetProjectSettingProc projectSettingCell_ = nullptr;
    HostClipRecord record_{};
    HostClipRecord* recordCell_ = &record_;
    MemHandle params_ = nullptr;
    MemHandle clipData_ = nullptr;
    char** instanceSlotValue_ = nullptr;   // what the plug-in keeps in instanceSlot
    std::vector<int32_t> fetchedPositions_;
    double lastRenderSeconds_ = 0, lastFetchSeconds_ = 0, lastWorldSeconds_ = 0;
    std::vector<std::string> hostFaults_;
};
