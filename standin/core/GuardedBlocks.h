// Blocks that end at an inaccessible page, for the stand-in heap.
//
// Each block has a reservation of its own: an inaccessible page, the committed pages that hold
// the block, an inaccessible page. The block is placed as late as its alignment allows, so a
// write past its end faults at once when its size is a multiple of the alignment; the few bytes
// of slack at either end (the head up to a page, the tail below the alignment) hold a fence
// pattern that FenceIntact checks, so a short overrun or underrun is found at the next check.
//
// A retired block's pages are made inaccessible and its addresses stay reserved, so a pointer
// kept into it faults instead of reading another block; the oldest retired reservations are
// given back once they hold more than the quarantine's share of the address space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

struct GuardedBlock {
    char* bytes = nullptr;    // the block; null when none
    int32_t size = 0;         // bytes the block has
    char* region = nullptr;   // its reservation: guard page, committed pages, guard page
    size_t regionBytes = 0;
};

class GuardedBlocks {
public:
    // Retired reservations kept inaccessible before the oldest are given back, in bytes of
    // address space.
    static const size_t kDefaultQuarantine;

    explicit GuardedBlocks(size_t quarantineBytes = kDefaultQuarantine) : quarantine_(quarantineBytes) {}
    ~GuardedBlocks();
    GuardedBlocks(const GuardedBlocks&) = delete;
    GuardedBlocks& operator=(const GuardedBlocks&) = delete;

    // A block of `bytes` (0 or more) starting at a multiple of `alignment` (a power of two up
    // to 16); its contents are left as the pages come (zero). A null block on failure.
    GuardedBlock Allocate(int32_t bytes, int32_t alignment);
    // The block shrinks in place: the bytes past its new end become fence.
    void ShrinkInPlace(GuardedBlock& b, int32_t bytes);
    // Whether the slack around the block still holds the fence pattern.
    bool FenceIntact(const GuardedBlock& b) const;
    // Puts the fence back, so that a damage already reported is not found again.
    void RestoreFence(const GuardedBlock& b);
    // The block's pages become inaccessible; *b is left null.
    void Retire(GuardedBlock& b);

    size_t QuarantinedBytes() const { return quarantined_; }

private:
    void ReleaseOldestWhileOver();

    size_t quarantine_;
    size_t quarantined_ = 0;
    std::map<char*, size_t> regions_;                    // every reservation held, by base
    std::deque<std::pair<char*, size_t>> retired_;       // oldest first
};
