/*
 * Supplies the page operations through mmap, mprotect and munmap, with reservation and commitment
 * as separate steps on the same addresses.
 */
#include "standin/core/Pages.h"

#include <sys/mman.h>
#include <unistd.h>

size_t PageBytes()
{
    static const size_t bytes = size_t(sysconf(_SC_PAGESIZE));
    return bytes;
}

size_t ReserveGranularity() { return PageBytes(); }

char* ReservePages(size_t bytes)
{
    // PROT_NONE makes any access fault, and MAP_NORESERVE asks the system not to set swap space
    // aside for addresses that may stay unused.
    void* p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<char*>(p);
}

bool CommitPages(char* start, size_t bytes) { return mprotect(start, bytes, PROT_READ | PROT_WRITE) == 0; }

void DecommitPages(char* start, size_t bytes)
{
    // A fresh inaccessible mapping over the same addresses drops the old contents.
    mmap(start, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
}

void ReleasePages(char* base, size_t bytes) { munmap(base, bytes); }
