/*
 * Plays the host's memory and pixel world services on guarded blocks and logs wrong use instead of
 * stopping. Handles, pointers and worlds each have a table of live entries and a set of disposed
 * ones, which lets a bad argument be told apart as disposed or unknown. Changes to a block go
 * through a fence check before its old memory is retired. Audit checks everything still live and
 * returns counts, and DescribeUnbalanced compares two such results. The service tables reach
 * whichever heap was last installed, so Install must come before their functions are called.
 */
#include "standin/core/StandinHeap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The lambdas in the service tables capture nothing, so they find their heap here, and one heap at
// a time is served.
StandinHeap* gCurrentHeap = nullptr;

// Handle and pointer blocks start at a multiple of 8, as the 32-bit system heaps give them; world
// pixels at a multiple of 4 (their rows start at any multiple of 4 anyway), so a world's last row
// ends right at the inaccessible page.
const int32_t kBlockAlignment = 8;
const int32_t kPixelAlignment = 4;

std::string Address(const void* p)
{
    char text[24];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

std::string WorldName(int16_t id) { return "world " + std::to_string(id); }

void AddCount(std::string& out, int32_t more, const char* what)
{
    if (more <= 0)
        return;
    if (!out.empty())
        out += ", ";
    out += std::to_string(more) + " " + what;
}

}  // namespace

// An empty result means nothing was left over. Only increases are listed: 3 live handles before, 6
// after and 1 meant to be kept give "2 handle(s) left live".
std::string DescribeUnbalanced(const StandinCounts& before, const StandinCounts& after, int32_t keptHandles,
                               const std::string& misuseText)
{
    std::string out;
    AddCount(out, after.liveHandles - before.liveHandles - keptHandles, "handle(s) left live");
    AddCount(out, after.livePointers - before.livePointers, "pointer(s) left live");
    AddCount(out, after.liveWorlds - before.liveWorlds, "world(s) left live");
    AddCount(out, after.misuses - before.misuses, "misuse(s)");
    if (after.misuses > before.misuses && !misuseText.empty())
        out += ":\n" + misuseText;
    return out;
}

StandinHeap::StandinHeap() = default;

StandinHeap::~StandinHeap()
{
    // Only the installed heap clears the pointer, so destroying another one leaves the current
    // heap in service.
    if (gCurrentHeap == this)
        gCurrentHeap = nullptr;
}

// Skips are used up before failures: after FailNext(what, 2, 1) the first request passes, the next
// two fail and the fourth passes. Each call counts as a request, so callers test it last in their
// conditions, where a request already refused uses nothing up.
bool StandinHeap::Failing(StandinFailure what)
{
    auto skip = skips_.find(static_cast<int32_t>(what));
    if (skip != skips_.end() && skip->second > 0) {
        --skip->second;
        return false;
    }
    auto it = failures_.find(static_cast<int32_t>(what));
    if (it == failures_.end() || it->second <= 0)
        return false;
    --it->second;
    return true;
}

void StandinHeap::FailNext(StandinFailure what, int32_t count, int32_t skip)
{
    // A new plan replaces what was left of the old one for the same service.
    failures_[static_cast<int32_t>(what)] = count;
    skips_[static_cast<int32_t>(what)] = skip;
}

void StandinHeap::Misuse(StandinMisuseKind kind, const std::string& text)
{
    StandinMisuse m;
    // The serial goes on counting when old entries are dropped from the list, so misuse counts
    // stay right even when the texts are gone.
    m.serial = ++misuseCount_;
    m.kind = kind;
    m.text = text;
    misuses_.push_back(std::move(m));
    if (misuses_.size() > kMisusesKept)
        misuses_.pop_front();
}

// The argument is a misuse count taken earlier, and entries with a higher serial came after it.
// Only texts still in the list can be returned.
std::string StandinHeap::MisuseTextSince(int32_t count) const
{
    std::string out;
    for (const StandinMisuse& m : misuses_) {
        if (m.serial <= count)
            continue;
        out += m.text;
        out += '\n';
    }
    return out;
}

// A block is reported once at most. The flag belongs to the table entry and not to the memory, so
// it stays set when a resize or a re-issue moves the block.
void StandinHeap::CheckFence(const GuardedBlock& b, bool& reported, const std::string& what)
{
    if (reported || blocks_.FenceIntact(b))
        return;
    reported = true;
    Misuse(StandinMisuseKind::kFenceWritten, what + ": bytes just before or past its " + std::to_string(b.size) +
                                                 " were written");
    blocks_.RestoreFence(b);
}

// The handle is looked up by its address first and dereferenced only when it is a live one, so a
// wild value is logged without being read. Callers must accept null, which means the misuse has
// been logged already.
StandinHeap::Block* StandinHeap::LiveBlock(MemHandle h, const char* service)
{
    auto it = handles_.find(h);
    if (it != handles_.end()) {
        Block& b = it->second;
        if (*h != b.memory.bytes) {
            Misuse(StandinMisuseKind::kMasterPointerChanged,
                   std::string(service) + ": the master pointer of handle " + Address(h) + " was changed to " +
                       Address(*h));
            *h = b.memory.bytes;  // logged once: the heap goes on with the block it knows
        }
        return &b;
    }
    if (disposedHandles_.count(h) != 0)
        Misuse(StandinMisuseKind::kDisposedHandle, std::string(service) + ": handle " + Address(h) + " was disposed");
    else
        Misuse(StandinMisuseKind::kUnknownHandle, std::string(service) + ": handle " + Address(h) + " is not a handle");
    return nullptr;
}

MemHandle StandinHeap::NewHandle(int32_t bytes, bool clear)
{
    if (bytes < 0 || Failing(StandinFailure::kNewMemHandle))
        return nullptr;
    GuardedBlock memory = blocks_.Allocate(bytes, kBlockAlignment);
    if (memory.bytes == nullptr)
        return nullptr;
    // Each master pointer is an allocation of its own, so its address holds while masters_ grows.
    // DisposeHandle leaves it allocated, which keeps the address from coming back as a new handle
    // and lets Audit read it later.
    masters_.push_back(std::make_unique<char*>());
    MemHandle h = masters_.back().get();
    Block& b = handles_[h];
    b.memory = memory;
    // Unclear blocks hold a pattern, not zeros, so that code relying on zeroed memory shows it.
    std::memset(b.memory.bytes, clear ? 0 : 0xCD, size_t(bytes));
    *h = b.memory.bytes;
    return h;
}

int32_t StandinHeap::HandleSize(MemHandle h)
{
    const Block* b = LiveBlock(h, "GetMemHandleSize");
    return b == nullptr ? 0 : b->memory.size;
}

// Nothing is returned, so a caller learns of a refused or failed resize by asking for the size,
// which is then unchanged.
void StandinHeap::SetHandleSize(MemHandle h, int32_t bytes)
{
    Block* b = LiveBlock(h, "SetMemHandleSize");
    if (b == nullptr || bytes < 0 || Failing(StandinFailure::kSetMemHandleSize))
        return;
    if (b->locks > 0 && bytes > b->memory.size)
        return;  // a locked block cannot move, so it cannot grow
    // The fence must be checked before the resize, as shrinking overwrites part of the evidence
    // and moving retires all of it.
    CheckFence(b->memory, b->reported, "SetMemHandleSize: the block of handle " + Address(h));
    ++resizes_;
    // Only sizes up to the present one get here with a lock held, and the address stays the same.
    if (b->locks > 0) {
        blocks_.ShrinkInPlace(b->memory, bytes);
        return;
    }
    // Always move: the old block becomes inaccessible, so a stale inner pointer faults.
    GuardedBlock moved = blocks_.Allocate(bytes, kBlockAlignment);
    // The old block is still whole at this point, so a failed allocation leaves the handle usable
    // at its old size.
    if (moved.bytes == nullptr)
        return;
    // The pattern goes in first and the old contents over it: growing from 100 to 160 bytes copies
    // 100 and leaves 60 bytes of 0xCD.
    std::memset(moved.bytes, 0xCD, size_t(bytes));
    std::memcpy(moved.bytes, b->memory.bytes, size_t(std::min(bytes, b->memory.size)));
    // Retiring must follow the copy, because it makes the old bytes unreadable.
    blocks_.Retire(b->memory);
    b->memory = moved;
    *h = b->memory.bytes;
}

void StandinHeap::Lock(MemHandle h)
{
    // Locks are counted, so a block locked twice can move again only after two unlocks.
    if (Block* b = LiveBlock(h, "LockMemHandle"))
        ++b->locks;
}

void StandinHeap::Unlock(MemHandle h)
{
    Block* b = LiveBlock(h, "UnlockMemHandle");
    // An unlock without a matching lock is ignored and not logged, which keeps the count from
    // going below zero.
    if (b != nullptr && b->locks > 0)
        --b->locks;
}

void StandinHeap::DisposeHandle(MemHandle h)
{
    // This comes before LiveBlock, which would log the same handle as a plain use after disposal.
    // The lock count is not looked at, so a locked block is disposed too.
    if (disposedHandles_.count(h) != 0) {
        Misuse(StandinMisuseKind::kHandleDisposedTwice,
               "DisposeMemHandle: handle " + Address(h) + " was disposed already");
        return;
    }
    Block* b = LiveBlock(h, "DisposeMemHandle");
    if (b == nullptr)
        return;
    CheckFence(b->memory, b->reported, "DisposeMemHandle: the block of handle " + Address(h));
    blocks_.Retire(b->memory);
    handles_.erase(h);
    // The master pointer is set to null next, and Audit takes any other value found there later as
    // a write after disposal.
    disposedHandles_.insert(h);
    *h = nullptr;
}

void* StandinHeap::NewPointer(int32_t bytes)
{
    if (bytes < 0)
        return nullptr;
    GuardedBlock memory = blocks_.Allocate(bytes, kBlockAlignment);
    if (memory.bytes == nullptr)
        return nullptr;
    std::memset(memory.bytes, 0xCD, size_t(bytes));
    // The address may come again once its old reservation has left the quarantine.
    disposedPointers_.erase(memory.bytes);
    // The key is the block's start, so DisposePointer accepts that exact address and not one
    // inside the block.
    pointers_[memory.bytes].memory = memory;
    return memory.bytes;
}

void StandinHeap::DisposePointer(void* p)
{
    auto it = pointers_.find(p);
    if (it == pointers_.end()) {
        // Null is in neither table, so disposing it is logged as an unknown pointer.
        if (disposedPointers_.count(p) != 0)
            Misuse(StandinMisuseKind::kPointerDisposedTwice, "DisposeMemPtr: pointer " + Address(p) +
                                                                 " was disposed already");
        else
            Misuse(StandinMisuseKind::kUnknownPointer, "DisposeMemPtr: pointer " + Address(p) +
                                                           " was not given out by NewMemPtr or AllocMemPtr");
        return;
    }
    CheckFence(it->second.memory, it->second.reported, "DisposeMemPtr: the block at " + Address(p));
    blocks_.Retire(it->second.memory);
    pointers_.erase(it);
    disposedPointers_.insert(p);
}

// Works like LiveBlock for worlds. Id 0 is what NewPWorld stores on failure, so using it is logged
// as a world that was never made.
StandinHeap::World* StandinHeap::LiveWorld(int16_t id, const char* service)
{
    auto it = worlds_.find(id);
    if (it != worlds_.end())
        return &it->second;
    if (disposedWorlds_.count(id) != 0)
        Misuse(StandinMisuseKind::kDisposedWorld, std::string(service) + ": " + WorldName(id) + " was disposed");
    else
        Misuse(StandinMisuseKind::kUnknownWorld, std::string(service) + ": " + WorldName(id) + " was never made");
    return nullptr;
}

// Runs after every successful NewPWorld and gives each live world new pixels and a new handle, so
// code that kept a handle or pixel address across that call is found out.
void StandinHeap::ReissueWorlds()
{
    for (auto& entry : worlds_) {
        World& w = entry.second;
        // The old handle now leads to an empty map without pixels, and the old pixels become
        // inaccessible.
        if (w.handle != nullptr)
            *w.handle = &deadMap_;
        GuardedBlock moved = blocks_.Allocate(w.pixels.size, kPixelAlignment);
        // If no memory can be had, the world keeps its old pixels but still gets a new map and
        // handle.
        if (moved.bytes != nullptr) {
            CheckFence(w.pixels, w.reported, "NewPWorld: the pixels of " + WorldName(entry.first));
            std::memcpy(moved.bytes, w.pixels.bytes, size_t(w.pixels.size));
            blocks_.Retire(w.pixels);
            w.pixels = moved;
        }
        // Earlier maps and cells are kept, so a stale handle can still be followed and leads to
        // deadMap_.
        pixMaps_.push_back(std::make_unique<HostPixMap>());
        HostPixMap* pm = pixMaps_.back().get();
        std::memset(pm, 0, sizeof *pm);
        pm->bounds = {0, 0, w.width, w.height};
        pm->rowBytes = w.width * 4;
        pm->pixels = reinterpret_cast<uint8_t*>(w.pixels.bytes);
        pixMapCells_.push_back(std::make_unique<HostPixMap*>(pm));
        w.handle = pixMapCells_.back().get();
    }
}

int16_t StandinHeap::NextWorldId()
{
    // Ids count up and are not given again until they wrap; then only live ones are skipped.
    for (int32_t tries = 0; tries < 0x7FFF; ++tries) {
        const int16_t id = nextWorld_;
        nextWorld_ = nextWorld_ == 0x7FFF ? 1 : int16_t(nextWorld_ + 1);
        // After 32767 the next id is 1. From then on an old id may name a new world, so the record
        // of disposed ids is dropped.
        if (nextWorld_ == 1)
            disposedWorlds_.clear();
        if (worlds_.count(id) == 0)
            return id;
    }
    // All 32767 ids are live; 0 is no valid id, and NewPWorld treats it as a failure.
    return 0;
}

// Returns 0 on success and 1 on failure. Once the arguments are known not to be null, the id is
// set to 0, so a failed call does not leave an old id in place.
uint8_t StandinHeap::NewPWorld(int16_t* id, const Rect32* rect)
{
    if (id == nullptr || rect == nullptr)
        return 1;
    *id = 0;
    const int32_t w = rect->right - rect->left;
    const int32_t h = rect->bottom - rect->top;
    // The area is worked out in 64 bits and limited to 2^26 pixels, so the byte count below is at
    // most 2^28 and fits an int32_t.
    if (w <= 0 || h <= 0 || int64_t(w) * h > (int64_t(1) << 26) || Failing(StandinFailure::kNewPWorld))
        return 1;
    GuardedBlock pixels = blocks_.Allocate(w * h * 4, kPixelAlignment);
    const int16_t newId = pixels.bytes != nullptr ? NextWorldId() : 0;
    if (newId == 0) {
        // Retire ignores a null block, so this path serves both a failed allocation and a lack of
        // ids.
        blocks_.Retire(pixels);
        return 1;
    }
    World& world = worlds_[newId];
    world.width = w;
    world.height = h;
    world.pixels = pixels;
    std::fill_n(reinterpret_cast<uint32_t*>(pixels.bytes), size_t(w) * size_t(h), 0xFF000000u);
    *id = newId;
    // The new world is in the table by now, so this call also gives it its first handle.
    ReissueWorlds();
    return 0;
}

PixMapHandle StandinHeap::GetPWorldPixMap(int16_t id)
{
    const World* w = LiveWorld(id, "GetPWorldPixMap");
    return w == nullptr ? nullptr : w->handle;
}

void StandinHeap::DisposePWorld(int16_t id)
{
    if (worlds_.count(id) == 0 && disposedWorlds_.count(id) != 0) {
        Misuse(StandinMisuseKind::kWorldDisposedTwice, "DisposePWorld: " + WorldName(id) + " was disposed already");
        return;
    }
    World* w = LiveWorld(id, "DisposePWorld");
    if (w == nullptr)
        return;
    CheckFence(w->pixels, w->reported, "DisposePWorld: the pixels of " + WorldName(id));
    // A handle the caller still holds then leads to the empty map and not to the retired pixels.
    if (w->handle != nullptr)
        *w->handle = &deadMap_;
    blocks_.Retire(w->pixels);
    worlds_.erase(id);
    disposedWorlds_.insert(id);
}

void StandinHeap::RecordDraw(PixMapHandle pm, const Rect32* source, const Rect32* destination)
{
    // A stale handle is logged, but the call is still recorded so that the list of draws stays
    // complete.
    if (pm == nullptr || *pm == &deadMap_)
        Misuse(StandinMisuseKind::kStalePixMap, "DrawPixMap: PixMap handle " + Address(pm) +
                                                    (pm == nullptr ? " is null" : " was re-issued by a later NewPWorld"));
    StandinDrawCall call;
    call.source = source ? *source : Rect32{};
    call.destination = destination ? *destination : Rect32{};
    PixelMap view = ViewOf(pm);
    // The source is clipped to the map: columns -10 to 50 of a 40-wide map become 0 to 40. The
    // recorded rectangles stay unclipped, and pixels are copied because the world may change or go
    // away later.
    const int32_t x0 = std::max(0, call.source.left), y0 = std::max(0, call.source.top);
    const int32_t x1 = std::min(view.width, call.source.right), y1 = std::min(view.height, call.source.bottom);
    if (!view.Empty() && x1 > x0 && y1 > y0) {
        call.width = x1 - x0;
        call.height = y1 - y0;
        for (int32_t y = y0; y < y1; ++y) {
            const uint32_t* row = view.Row(y);
            call.pixels.insert(call.pixels.end(), row + x0, row + x1);
        }
    }
    draws_.push_back(std::move(call));
}

StandinCounts StandinHeap::Audit()
{
    for (auto& entry : handles_) {
        // Called for its check of the master pointer, which it also repairs; the result is not
        // needed, as each key here is live.
        LiveBlock(entry.first, "a check of the heap");
        CheckFence(entry.second.memory, entry.second.reported, "The block of handle " + Address(entry.first));
    }
    for (MemHandle h : disposedHandles_) {
        // The insertion succeeds only the first time, so each handle is logged once however often
        // Audit runs.
        if (*h != nullptr && changedMasters_.insert(h).second)
            Misuse(StandinMisuseKind::kMasterPointerChanged,
                   "The master pointer of handle " + Address(h) + " was written after DisposeMemHandle");
    }
    for (auto& entry : pointers_)
        CheckFence(entry.second.memory, entry.second.reported, "The block at " + Address(entry.first));
    for (auto& entry : worlds_)
        CheckFence(entry.second.pixels, entry.second.reported, "The pixels of " + WorldName(entry.first));
    // The counts are taken after the checks, so misuses found by this very call are included.
    StandinCounts c;
    c.liveHandles = LiveHandles();
    c.livePointers = LivePointers();
    c.liveWorlds = WorldCount();
    c.misuses = misuseCount_;
    return c;
}

void StandinHeap::Install()
{
    gCurrentHeap = this;
}

// Each function looks up gCurrentHeap when it is called, not when the table is made, so one table
// can serve heaps installed one after another. A heap must be installed at the time of each call.
HostMemory StandinHeap::Services()
{
    HostMemory m;
    m.newHandle = [](int32_t n) { return gCurrentHeap->NewHandle(n, false); };
    m.newHandleClear = [](int32_t n) { return gCurrentHeap->NewHandle(n, true); };
    m.getHandleSize = [](MemHandle h) { return gCurrentHeap->HandleSize(h); };
    m.setHandleSize = [](MemHandle h, int32_t n) { gCurrentHeap->SetHandleSize(h, n); };
    m.lockHandle = [](MemHandle h) { gCurrentHeap->Lock(h); };
    m.unlockHandle = [](MemHandle h) { gCurrentHeap->Unlock(h); };
    m.disposeHandle = [](MemHandle h) { gCurrentHeap->DisposeHandle(h); };
    return m;
}

HostWorlds StandinHeap::WorldServices()
{
    HostWorlds w;
    w.newWorld = [](int16_t* id, const Rect32& bounds) { return gCurrentHeap->NewPWorld(id, &bounds); };
    w.getWorldPixMap = [](int16_t id) { return gCurrentHeap->GetPWorldPixMap(id); };
    w.disposeWorld = [](int16_t id) { gCurrentHeap->DisposePWorld(id); };
    // The device context is not used, as nothing is drawn to a screen; the pixels are kept for
    // later comparison through RecordDraw.
    w.drawPixMap = [](PixMapHandle pm, DeviceContextRef, const Rect32& source, const Rect32& destination) {
        gCurrentHeap->RecordDraw(pm, &source, &destination);
    };
    return w;
}
