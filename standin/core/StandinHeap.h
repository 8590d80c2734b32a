// The stand-in host's memory handles and pixel worlds (portable: the native tests use it directly,
// PREMINFO.DLL exports it to the plug-ins).
//
// It is strict where a lenient host would hide mistakes:
//  - every resize of a handle moves its block (the old block is freed), so a plug-in that keeps
//    the inner pointer across a resize reads freed memory;
//  - every NewPWorld re-issues the PixMap handles of all worlds (new master pointers, moved
//    pixels): an old PixMap handle then points at an empty map with no pixels;
//  - tests can make the next NewPWorld, NewMemHandle(Clear) or SetMemHandleSize fail;
//  - every DrawPixMap call is recorded with its rectangles and source pixels.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/HostWorlds.h"

enum class StandinFailure : int32_t {
    kNewPWorld = 1,
    kNewMemHandle = 2,      // NewMemHandle and NewMemHandleClear
    kSetMemHandleSize = 3,
};

struct StandinDrawCall {
    Rect32 source;
    Rect32 destination;
    int32_t width = 0;                 // of the source rectangle
    int32_t height = 0;
    std::vector<uint32_t> pixels;      // the source rectangle, top row first
};

class StandinHeap {
public:
    StandinHeap();
    ~StandinHeap();
    StandinHeap(const StandinHeap&) = delete;
    StandinHeap& operator=(const StandinHeap&) = delete;

    MemHandle NewHandle(int32_t bytes, bool clear);
    int32_t HandleSize(MemHandle h) const;
    void SetHandleSize(MemHandle h, int32_t bytes);
    void Lock(MemHandle h);
    void Unlock(MemHandle h);
    void DisposeHandle(MemHandle h);
    bool IsHandle(MemHandle h) const { return handles_.count(h) != 0; }

    uint8_t NewPWorld(int16_t* id, const Rect32* rect);  // 0 = success
    PixMapHandle GetPWorldPixMap(int16_t id);
    void DisposePWorld(int16_t id);
    int32_t WorldCount() const { return static_cast<int32_t>(worlds_.size()); }

    void RecordDraw(PixMapHandle pm, const Rect32* source, const Rect32* destination);
    const std::vector<StandinDrawCall>& Draws() const { return draws_; }
    void ClearDraws() { draws_.clear(); }

    // The next `count` calls of that service fail.
    void FailNext(StandinFailure what, int32_t count = 1);

    int32_t LiveHandles() const { return static_cast<int32_t>(handles_.size()); }
    int32_t ResizeCount() const { return resizes_; }

    // A HostMemory table bound to the heap that Install() made current.
    static HostMemory Services();
    // A HostWorlds table bound likewise (drawPixMap records the call; the device context is ignored).
    static HostWorlds WorldServices();
    void Install();

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        int32_t size = 0;
        int32_t locks = 0;
    };
    struct World {
        HostPixMap** handle = nullptr;     // current PixMap handle
        std::vector<uint32_t> pixels;
        int32_t width = 0, height = 0;
    };

    bool Failing(StandinFailure what);
    void ReissueWorlds();

    std::map<MemHandle, Block> handles_;
    std::map<int16_t, World> worlds_;
    std::deque<std::unique_ptr<char*>> masters_;          // master pointers, kept for the heap's life
    std::deque<std::unique_ptr<HostPixMap>> pixMaps_;     // PixMap records, kept likewise
    std::deque<std::unique_ptr<HostPixMap*>> pixMapCells_;
    std::map<int32_t, int32_t> failures_;
    std::vector<StandinDrawCall> draws_;
    HostPixMap deadMap_{};
    int16_t nextWorld_ = 1;
    int32_t resizes_ = 0;
};
