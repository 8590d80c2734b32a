#include "standin/host/ClipHost.h"

#include <algorithm>
#include <cstring>

#include "host/win32/PremInfo.h"
#include "standin/preminfo/StandinControl.h"

namespace {
// The callbacks get no host argument, so they use this; the most recently constructed ClipHost
// takes it over.
ClipHost* gActiveHost = nullptr;
}

double SecondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

ClipHost::ClipHost()
{
    gActiveHost = this;
    SetTimeBase(30000, 1001);
    // The clip data block: the int16 clip reference lives at byte 6.
    clipData_ = NewMemHandleClear(16);
    if (clipData_ != nullptr) {
        int16_t clipRef = 7;
        std::memcpy(*clipData_ + 6, &clipRef, 2);
    }
}

ClipHost::~ClipHost()
{
    Unload();
    if (clipData_ != nullptr)
        DisposeMemHandle(clipData_);
    // Destroying an older host must not detach a newer one that has since become active.
    if (gActiveHost == this)
        gActiveHost = nullptr;
}

// The previous plug-in is unloaded first, so after a failed load none is loaded and Render and
// Call return 1.
bool ClipHost::Load(const std::string& path, std::string& error)
{
    Unload();
    module_ = LoadLibraryA(path.c_str());
    if (module_ == nullptr) {
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    xFilter_ = reinterpret_cast<XFilterProc>(reinterpret_cast<void*>(GetProcAddress(module_, "xFilter")));
    if (xFilter_ == nullptr) {
        error = path + " exports no xFilter";
        Unload();
        return false;
    }
    return true;
}

void ClipHost::Unload()
{
    if (module_ != nullptr)
        FreeLibrary(module_);
    module_ = nullptr;
    xFilter_ = nullptr;
}

void ClipHost::SetTimeBase(int32_t unitsPerSecond, int32_t unitsPerFrame)
{
    timeInfo_.unitsPerSecond = unitsPerSecond;
    timeInfo_.unitsPerFrame = unitsPerFrame;
}

bool ClipHost::SetParamBytes(const std::vector<uint8_t>& bytes)
{
    // If the allocation fails, params_ keeps its earlier handle.
    MemHandle h = NewMemHandle(int32_t(bytes.size()));
    if (h == nullptr)
        return false;
    if (!bytes.empty())
        std::memcpy(*h, bytes.data(), bytes.size());
    params_ = h;
    return true;
}

std::vector<uint8_t> ClipHost::ParamBytes() const
{
    if (params_ == nullptr || *params_ == nullptr)
        return {};
    const int32_t n = GetMemHandleSize(params_);
    return std::vector<uint8_t>(*params_, *params_ + n);
}

// From version 5 on, positions count time units: with 1001 units per frame, frame 10 is at 10010.
// Version 4 passes the plain index, 10.
int32_t ClipHost::FramePosition(int32_t index) const
{
    return hostVersion_ >= 5 ? index * timeInfo_.unitsPerFrame : index;
}

void ClipHost::Prepare(int32_t index, PixMapHandle src, PixMapHandle dst)
{
    // Clearing the record keeps values from an earlier call or another host version from leaking
    // into this one.
    std::memset(&record_, 0, sizeof record_);
    record_.hParams = params_;
    record_.pmSource = src;
    record_.pmDest = dst;
    record_.currentPos = FramePosition(index);
    record_.duration = FramePosition(int32_t(frames_.size()));
    record_.clipData = clipData_;
    record_.fetchFrame = &ClipHost::FetchFrame;
    record_.hostVersion = hostVersion_;
    record_.fieldFlags = fieldFlags_;
    if (hostVersion_ >= 5) {
        record_.v5.timeInfo = timeInfoMissing_ ? nullptr : &timeInfo_;
        record_.v5.instanceSlot = instanceSlotValue_;
        if (hostVersion_ >= 6) {
            // The plug-in reaches the function through a pointer to a pointer, so the cell is a
            // member that stays valid after Prepare returns.
            projectSettingCell_ = &ClipHost::ProjectSetting;
            services_.projectSettingCell = &projectSettingCell_;
            record_.v5.services = &services_;
        }
    } else {
        // Version 4 gets a whole frame rate, rounded to nearest: (30000 + 500) / 1001 gives 30,
        // where plain division would give 29. A unitsPerFrame of zero or less is taken as 1 to
        // avoid dividing by zero.
        const int32_t upf = timeInfo_.unitsPerFrame > 0 ? timeInfo_.unitsPerFrame : 1;
        record_.v4.frameRate = int16_t((timeInfo_.unitsPerSecond + upf / 2) / upf);
        record_.v4.instanceSlot = instanceSlotValue_;
    }
}

int16_t ClipHost::Render(int32_t index, Frame& out)
{
    // Out is left untouched on this path.
    if (xFilter_ == nullptr || index < 0 || index >= int32_t(frames_.size()))
        return 1;
    Frame src = frames_[size_t(index)];
    out = src;
    Prepare(index, src.Handle(), out.Handle());
    return CallPlugin(0, "render of frame " + std::to_string(index));
}

int16_t ClipHost::Call(int16_t selector, int32_t index)
{
    // Both pixel maps are null for these calls, and the record is prepared even when no plug-in is
    // loaded.
    Prepare(index, nullptr, nullptr);
    if (xFilter_ == nullptr)
        return 1;
    return CallPlugin(selector, "selector " + std::to_string(selector));
}

int16_t ClipHost::CallPlugin(int16_t selector, const std::string& what)
{
    StandinCounts before;
    StandinGetCounts(&before);
    // The plug-in may replace both values in the record, so the old ones are kept to recognise
    // newly stored handles.
    const MemHandle paramsBefore = record_.hParams;
    char** const slotBefore = *InstanceSlot(&record_);

    // FetchFrame adds to this total, so it must start from zero for every call.
    lastFetchSeconds_ = 0;
    StandinTakeWorldSeconds();
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    const int16_t result = xFilter_(selector, Handle());
    lastRenderSeconds_ = SecondsSince(start);
    lastWorldSeconds_ = StandinTakeWorldSeconds();
    // The next Prepare clears the record, so without these copies the plug-in's parameters and
    // instance data would be lost.
    params_ = record_.hParams;
    instanceSlotValue_ = *InstanceSlot(&record_);

    StandinCounts after;
    StandinGetCounts(&after);
    // A handle counts as kept only if it is non-null and differs from the one before the call. A
    // call that fills both empty fields may thus leave two more live handles; a later call that
    // leaves them alone may leave none.
    const int32_t kept = (params_ != nullptr && params_ != paramsBefore ? 1 : 0) +
                         (instanceSlotValue_ != nullptr && instanceSlotValue_ != slotBefore ? 1 : 0);
    std::string misuses;
    if (after.misuses > before.misuses) {
        // The first log call, with no buffer, gives the text length; one byte is added for the
        // terminator, which pop_back then removes.
        misuses.resize(size_t(StandinMisuseLog(before.misuses, nullptr, 0)) + 1);
        StandinMisuseLog(before.misuses, &misuses[0], int32_t(misuses.size()));
        misuses.pop_back();
    }
    const std::string left = DescribeUnbalanced(before, after, kept, misuses);
    if (!left.empty())
        hostFaults_.push_back(what + ": " + left);
    return result;
}

void __stdcall ClipHost::FetchFrame(int32_t framePos, PixMapHandle target, const Rect32* bounds, char**)
{
    ClipHost* host = gActiveHost;
    if (host == nullptr || host->frames_.empty())
        return;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    // The position is recorded as requested, before conversion and clamping, so tests see what the
    // plug-in asked for.
    host->fetchedPositions_.push_back(framePos);
    int32_t index = host->hostVersion_ >= 5 && host->timeInfo_.unitsPerFrame > 0
                        ? framePos / host->timeInfo_.unitsPerFrame
                        : framePos;
    // Positions outside the clip yield its first or last frame: with 10 frames of 1001 units,
    // position 20020 gives index 20, clamped to 9.
    index = std::clamp(index, int32_t(0), int32_t(host->frames_.size()) - 1);
    const Frame& f = host->frames_[size_t(index)];
    PixelMap dst = ViewOf(target);
    if (!dst.Empty())
        RenderFrameInto(f, dst);
    // Summed because a plug-in may fetch several frames during one call.
    host->lastFetchSeconds_ += SecondsSince(start);
}

// Scaled to the target, nearest pixel, as a host renders a frame into a smaller world; a target
// of the frame's own size takes the rows as they are.
void ClipHost::RenderFrameInto(const Frame& f, const PixelMap& dst)
{
    const PixelMap src = f.View();
    for (int32_t y = 0; y < dst.height; ++y) {
        uint32_t* row = dst.Row(y);
        if (dst.width == src.width && dst.height == src.height) {
            std::memcpy(row, src.Row(y), size_t(dst.width) * 4);
            continue;
        }
        // The 64-bit product avoids overflow, and rounding down keeps the index inside the frame:
        // from 480 rows to 240, row 239 reads row 478.
        const int32_t sy = int32_t(int64_t(y) * f.Height() / dst.height);
        for (int32_t x = 0; x < dst.width; ++x)
            row[x] = f.At(int32_t(int64_t(x) * f.Width() / dst.width), sy);
    }
}

int32_t __stdcall ClipHost::ProjectSetting(int32_t selector)
{
    ClipHost* host = gActiveHost;
    if (host == nullptr)
        return 0;
    return selector == 1 ? host->projectW_ : selector == 2 ? host->projectH_ : 0;
}
