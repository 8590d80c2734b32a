#include "standin/core/StandinHeap.h"

#include <algorithm>
#include <cstring>

namespace {
StandinHeap* gCurrentHeap = nullptr;
}

StandinHeap::StandinHeap() = default;

StandinHeap::~StandinHeap()
{
    if (gCurrentHeap == this)
        gCurrentHeap = nullptr;
}

bool StandinHeap::Failing(StandinFailure what)
{
    auto it = failures_.find(static_cast<int32_t>(what));
    if (it == failures_.end() || it->second <= 0)
        return false;
    --it->second;
    return true;
}

void StandinHeap::FailNext(StandinFailure what, int32_t count)
{
    failures_[static_cast<int32_t>(what)] = count;
}

MemHandle StandinHeap::NewHandle(int32_t bytes, bool clear)
{
    if (bytes < 0 || Failing(StandinFailure::kNewMemHandle))
        return nullptr;
    masters_.push_back(std::make_unique<char*>());
    MemHandle h = masters_.back().get();
    Block& b = handles_[h];
    b.bytes.reset(new char[bytes > 0 ? bytes : 1]);
    b.size = bytes;
    // Unclear blocks hold a pattern, not zeros, so that code relying on zeroed memory shows it.
    std::memset(b.bytes.get(), clear ? 0 : 0xCD, bytes > 0 ? bytes : 1);
    *h = b.bytes.get();
    return h;
}

int32_t StandinHeap::HandleSize(MemHandle h) const
{
    auto it = handles_.find(h);
    return it == handles_.end() ? 0 : it->second.size;
}

void StandinHeap::SetHandleSize(MemHandle h, int32_t bytes)
{
    auto it = handles_.find(h);
    if (it == handles_.end() || bytes < 0 || Failing(StandinFailure::kSetMemHandleSize))
        return;
    Block& b = it->second;
    if (b.locks > 0 && bytes > b.size)
        return;  // a locked block cannot move, so it cannot grow
    ++resizes_;
    if (b.locks > 0) {
        b.size = bytes;
        return;
    }
    // Always move: the old block is freed, so stale inner pointers are caught by the sanitizers.
    std::unique_ptr<char[]> moved(new char[bytes > 0 ? bytes : 1]);
    std::memset(moved.get(), 0xCD, bytes > 0 ? bytes : 1);
    std::memcpy(moved.get(), b.bytes.get(), std::min(bytes, b.size));
    b.bytes = std::move(moved);
    b.size = bytes;
    *h = b.bytes.get();
}

void StandinHeap::Lock(MemHandle h)
{
    auto it = handles_.find(h);
    if (it != handles_.end())
        ++it->second.locks;
}

void StandinHeap::Unlock(MemHandle h)
{
    auto it = handles_.find(h);
    if (it != handles_.end() && it->second.locks > 0)
        --it->second.locks;
}

void StandinHeap::DisposeHandle(MemHandle h)
{
    auto it = handles_.find(h);
    if (it == handles_.end())
        return;
    handles_.erase(it);
    *h = nullptr;
}

void StandinHeap::ReissueWorlds()
{
    for (auto& entry : worlds_) {
        World& w = entry.second;
        // The old handle now leads to an empty map without pixels.
        if (w.handle != nullptr)
            *w.handle = &deadMap_;
        std::vector<uint32_t> moved(w.pixels);
        w.pixels.swap(moved);
        pixMaps_.push_back(std::make_unique<HostPixMap>());
        HostPixMap* pm = pixMaps_.back().get();
        std::memset(pm, 0, sizeof *pm);
        pm->bounds = {0, 0, w.width, w.height};
        pm->rowBytes = w.width * 4;
        pm->pixels = reinterpret_cast<uint8_t*>(w.pixels.data());
        pixMapCells_.push_back(std::make_unique<HostPixMap*>(pm));
        w.handle = pixMapCells_.back().get();
    }
}

uint8_t StandinHeap::NewPWorld(int16_t* id, const Rect32* rect)
{
    if (id == nullptr || rect == nullptr)
        return 1;
    *id = 0;
    const int32_t w = rect->right - rect->left;
    const int32_t h = rect->bottom - rect->top;
    if (w <= 0 || h <= 0 || int64_t(w) * h > (int64_t(1) << 26) || Failing(StandinFailure::kNewPWorld))
        return 1;
    World& world = worlds_[nextWorld_];
    world.width = w;
    world.height = h;
    world.pixels.assign(size_t(w) * size_t(h), 0xFF000000u);
    *id = nextWorld_++;
    if (nextWorld_ <= 0)
        nextWorld_ = 1;
    ReissueWorlds();
    return 0;
}

PixMapHandle StandinHeap::GetPWorldPixMap(int16_t id)
{
    auto it = worlds_.find(id);
    return it == worlds_.end() ? nullptr : it->second.handle;
}

void StandinHeap::DisposePWorld(int16_t id)
{
    auto it = worlds_.find(id);
    if (it == worlds_.end())
        return;
    if (it->second.handle != nullptr)
        *it->second.handle = &deadMap_;
    worlds_.erase(it);
}

void StandinHeap::RecordDraw(PixMapHandle pm, const Rect32* source, const Rect32* destination)
{
    StandinDrawCall call;
    call.source = source ? *source : Rect32{};
    call.destination = destination ? *destination : Rect32{};
    PixelMap view = ViewOf(pm);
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

void StandinHeap::Install()
{
    gCurrentHeap = this;
}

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
    w.drawPixMap = [](PixMapHandle pm, DeviceContextRef, const Rect32& source, const Rect32& destination) {
        gCurrentHeap->RecordDraw(pm, &source, &destination);
    };
    return w;
}
