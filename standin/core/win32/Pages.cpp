/*
 * Thin wrappers over VirtualAlloc and VirtualFree: address space is reserved inaccessible, made
 * readable and writable by committing, and can be decommitted while the range stays reserved.
 */
#include "standin/core/Pages.h"

#include <windows.h>

size_t PageBytes()
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    return si.dwPageSize;
}

size_t ReserveGranularity()
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    return si.dwAllocationGranularity;
}

char* ReservePages(size_t bytes)
{
    return static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS));
}

bool CommitPages(char* start, size_t bytes)
{
    return VirtualAlloc(start, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

void DecommitPages(char* start, size_t bytes) { VirtualFree(start, bytes, MEM_DECOMMIT); }

// The size is ignored because MEM_RELEASE requires zero and frees the whole reservation, so base
// must be the address ReservePages returned.
void ReleasePages(char* base, size_t) { VirtualFree(base, 0, MEM_RELEASE); }
