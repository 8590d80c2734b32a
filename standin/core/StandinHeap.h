// The stand-in host's memory handles, memory pointers and pixel worlds (portable: the native
// tests use it directly, PREMINFO.DLL exports it to the plug-ins).
//
// It is strict where a lenient host would hide mistakes:
//  - every block (a handle's block, a NewMemPtr or AllocMemPtr block, a world's pixels) ends at
//    an inaccessible page, so a write past its end faults at once (GuardedBlocks; a few bytes of
//    alignment slack are fenced and checked instead);
//  - every resize of a handle moves its block, so a plug-in that keeps the inner pointer across a
//    resize reaches an inaccessible page; freed blocks and disposed worlds' pixels stay reserved
//    and inaccessible, and world ids are not given out again;
//  - every NewPWorld re-issues the PixMap handles of all worlds (new master pointers, moved
//    pixels): an old PixMap handle then points at an empty map with no pixels;
//  - every misuse (a handle, pointer or world id the heap did not issue or has already released,
//    a second dispose, a master pointer the plug-in changed, a block's fence written, a draw of
//    a stale PixMap) is logged and counted, and the live handles, pointers and worlds are
//    counted, so a test can check that a call left nothing behind;
//  - tests can make the next NewPWorld, NewMemHandle(Clear) or SetMemHandleSize fail;
//  - every DrawPixMap call is recorded with its rectangles and source pixels.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/HostWorlds.h"
#include "standin/core/GuardedBlocks.h"

enum class StandinFailure : int32_t {
    kNewPWorld = 1,
    kNewMemHandle = 2,      // NewMemHandle and NewMemHandleClear
    kSetMemHandleSize = 3,
};

enum class StandinMisuseKind : int32_t {
    kUnknownHandle = 1,        // not issued by this heap (or null)
    kDisposedHandle = 2,       // used after DisposeMemHandle
    kHandleDisposedTwice = 3,
    kMasterPointerChanged = 4, // the handle's master pointer no longer leads to its block
    kUnknownPointer = 5,       // DisposeMemPtr of a pointer this heap did not give out
    kPointerDisposedTwice = 6,
    kUnknownWorld = 7,         // a world id never issued (or 0)
    kDisposedWorld = 8,        // used after DisposePWorld
    kWorldDisposedTwice = 9,
    kFenceWritten = 10,        // bytes just before or past a block were written
    kStalePixMap = 11,         // DrawPixMap of a null PixMap handle or one re-issued since
};

struct StandinMisuse {
    int32_t serial = 0;        // 1 for the heap's first misuse, counting on
    StandinMisuseKind kind = StandinMisuseKind::kUnknownHandle;
    std::string text;          // the service and what was wrong, for a test's message
};

// What a test compares before and after a call.
struct StandinCounts {
    int32_t liveHandles = 0;
    int32_t livePointers = 0;
    int32_t liveWorlds = 0;
    int32_t misuses = 0;       // every misuse since the heap began
};

// What a call that took the heap from `before` to `after` left behind: more live handles than
// the `keptHandles` it gave into the host's keeping (a new parameter record, an instance slot's
// block), more live pointers or worlds, and the misuses, whose texts are `misuseText`. Empty when
// the call left nothing behind.
std::string DescribeUnbalanced(const StandinCounts& before, const StandinCounts& after, int32_t keptHandles,
                               const std::string& misuseText);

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
    int32_t HandleSize(MemHandle h);
    void SetHandleSize(MemHandle h, int32_t bytes);
    void Lock(MemHandle h);
    void Unlock(MemHandle h);
    void DisposeHandle(MemHandle h);
    bool IsHandle(MemHandle h) const { return handles_.count(h) != 0; }

    // NewMemPtr and AllocMemPtr (contents not cleared), DisposeMemPtr.
    void* NewPointer(int32_t bytes);
    void DisposePointer(void* p);

    uint8_t NewPWorld(int16_t* id, const Rect32* rect);  // 0 = success
    PixMapHandle GetPWorldPixMap(int16_t id);
    void DisposePWorld(int16_t id);
    int32_t WorldCount() const { return static_cast<int32_t>(worlds_.size()); }

    void RecordDraw(PixMapHandle pm, const Rect32* source, const Rect32* destination);
    const std::vector<StandinDrawCall>& Draws() const { return draws_; }
    void ClearDraws() { draws_.clear(); }

    // The next `count` calls of that service fail, after `skip` calls that succeed.
    void FailNext(StandinFailure what, int32_t count = 1, int32_t skip = 0);

    int32_t LiveHandles() const { return static_cast<int32_t>(handles_.size()); }
    int32_t LivePointers() const { return static_cast<int32_t>(pointers_.size()); }
    int32_t ResizeCount() const { return resizes_; }

    // Looks over every live block (master pointers, fences) and every disposed handle's master
    // pointer, logging what it finds once, and returns the counts.
    StandinCounts Audit();
    // The misuses kept (the latest kMisusesKept), oldest first; the count goes on regardless.
    const std::deque<StandinMisuse>& Misuses() const { return misuses_; }
    int32_t MisuseCount() const { return misuseCount_; }
    // The texts of the kept misuses after the first `count`, one per line.
    std::string MisuseTextSince(int32_t count) const;
    // Forgets the kept misuses (the count stays), after a test that misuses on purpose.
    void ClearMisuses() { misuses_.clear(); }
    static constexpr size_t kMisusesKept = 256;

    // A HostMemory table bound to the heap that Install() made current.
    static HostMemory Services();
    // A HostWorlds table bound likewise (drawPixMap records the call; the device context is ignored).
    static HostWorlds WorldServices();
    void Install();

private:
    struct Block {
        GuardedBlock memory;
        int32_t locks = 0;
        bool reported = false;      // a fault of this block was logged already
    };
    struct World {
        HostPixMap** handle = nullptr;     // current PixMap handle
        GuardedBlock pixels;
        int32_t width = 0, height = 0;
        bool reported = false;
    };

    bool Failing(StandinFailure what);
    void ReissueWorlds();
    void Misuse(StandinMisuseKind kind, const std::string& text);
    // The live block of h, or null after logging why `service` cannot use h.
    Block* LiveBlock(MemHandle h, const char* service);
    World* LiveWorld(int16_t id, const char* service);
    void CheckFence(const GuardedBlock& b, bool& reported, const std::string& what);
    int16_t NextWorldId();

    GuardedBlocks blocks_;
    std::map<MemHandle, Block> handles_;
    std::set<MemHandle> disposedHandles_;
    std::map<void*, Block> pointers_;
    std::set<void*> disposedPointers_;
    std::map<int16_t, World> worlds_;
    std::set<int16_t> disposedWorlds_;
    std::deque<std::unique_ptr<char*>> masters_;          // master pointers, kept for the heap's life
    std::deque<std::unique_ptr<HostPixMap>> pixMaps_;     // PixMap records, kept likewise
    std::deque<std::unique_ptr<HostPixMap*>> pixMapCells_;
    std::map<int32_t, int32_t> failures_;
    std::map<int32_t, int32_t> skips_;
    std::vector<StandinDrawCall> draws_;
    std::deque<StandinMisuse> misuses_;
    std::set<MemHandle> changedMasters_;                 // disposed handles' masters already reported
    HostPixMap deadMap_{};
    int16_t nextWorld_ = 1;
    int32_t resizes_ = 0;
    int32_t misuseCount_ = 0;
};
