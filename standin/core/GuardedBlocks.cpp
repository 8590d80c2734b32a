/*
 * Places each block at the end of its own page reservation and watches the unused bytes around it.
 * Allocate reserves, commits and fences; ShrinkInPlace and RestoreFence rewrite the fence, and
 * FenceIntact only reads it. Retire moves a reservation into a first-in, first-out quarantine,
 * while regions_ keeps listing it until its addresses are given back.
 */
#include "standin/core/GuardedBlocks.h"

#include <algorithm>
#include <cstring>

#include "standin/core/Pages.h"

namespace {

const unsigned char kFence = 0xFD;

size_t RoundUp(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }

// The committed pages of a reservation: all but its first and last page.
char* CommittedStart(const GuardedBlock& b) { return b.region + PageBytes(); }
char* CommittedEnd(const GuardedBlock& b) { return b.region + b.regionBytes - PageBytes(); }

// An empty range counts as intact. The cast matters where char is signed, since 0xFD would then
// compare as a negative number.
bool AllFence(const char* from, const char* to)
{
    for (const char* p = from; p < to; ++p)
        if (static_cast<unsigned char>(*p) != kFence)
            return false;
    return true;
}

}  // namespace

// A 32-bit process has 2 GB to share with the frames and everything else.
const size_t GuardedBlocks::kDefaultQuarantine = sizeof(void*) == 4 ? (size_t(128) << 20) : (size_t(1) << 30);

GuardedBlocks::~GuardedBlocks()
{
    // regions_ lists live and retired reservations alike, so one pass gives back both.
    for (const auto& r : regions_)
        ReleasePages(r.first, r.second);
}

GuardedBlock GuardedBlocks::Allocate(int32_t bytes, int32_t alignment)
{
    GuardedBlock b;
    if (bytes < 0 || alignment <= 0 || alignment > 16 || (alignment & (alignment - 1)) != 0)
        return b;
    const size_t page = PageBytes();
    const size_t span = RoundUp(size_t(bytes), size_t(alignment));
    // With 4096-byte pages, 10 bytes aligned to 8 give a span of 16, so the block starts 16 bytes
    // before the guard page with 6 fence bytes behind it. A block of 0 bytes still commits one
    // page and gets a non-null address.
    const size_t committed = std::max(page, RoundUp(span, page));
    const size_t regionBytes = committed + 2 * page;
    char* region = ReservePages(regionBytes);
    if (region == nullptr)
        return b;
    if (!CommitPages(region + page, committed)) {
        ReleasePages(region, regionBytes);
        return b;
    }
    regions_[region] = regionBytes;
    b.region = region;
    b.regionBytes = regionBytes;
    b.bytes = CommittedEnd(b) - span;
    b.size = bytes;
    RestoreFence(b);
    return b;
}

void GuardedBlocks::ShrinkInPlace(GuardedBlock& b, int32_t bytes)
{
    if (b.bytes == nullptr || bytes < 0 || bytes >= b.size)
        return;
    // The start stays put, so the freed tail is guarded by the fence and no longer by the
    // inaccessible page alone.
    b.size = bytes;
    RestoreFence(b);
}

bool GuardedBlocks::FenceIntact(const GuardedBlock& b) const
{
    if (b.bytes == nullptr)
        return true;
    return AllFence(CommittedStart(b), b.bytes) && AllFence(b.bytes + b.size, CommittedEnd(b));
}

void GuardedBlocks::RestoreFence(const GuardedBlock& b)
{
    if (b.bytes == nullptr)
        return;
    std::memset(CommittedStart(b), kFence, size_t(b.bytes - CommittedStart(b)));
    std::memset(b.bytes + b.size, kFence, size_t(CommittedEnd(b) - (b.bytes + b.size)));
}

void GuardedBlocks::Retire(GuardedBlock& b)
{
    if (b.bytes == nullptr)
        return;
    DecommitPages(CommittedStart(b), size_t(CommittedEnd(b) - CommittedStart(b)));
    retired_.emplace_back(b.region, b.regionBytes);
    quarantined_ += RoundUp(b.regionBytes, ReserveGranularity());
    b = GuardedBlock{};
    ReleaseOldestWhileOver();
}

void GuardedBlocks::ReleaseOldestWhileOver()
{
    while (quarantined_ > quarantine_ && !retired_.empty()) {
        const auto oldest = retired_.front();
        retired_.pop_front();
        // This takes off the same rounded amount that Retire added, so the total stays in step
        // with retired_.
        quarantined_ -= RoundUp(oldest.second, ReserveGranularity());
        ReleasePages(oldest.first, oldest.second);
        // Without this the destructor would release the same addresses a second time.
        regions_.erase(oldest.first);
    }
}
