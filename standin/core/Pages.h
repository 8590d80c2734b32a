// Whole pages of address space for the stand-in heap's guarded blocks: the one platform piece
// of the stand-in core (mmap and mprotect natively, VirtualAlloc and VirtualProtect in the Win32
// build). Reserved pages are inaccessible until committed; any access to them faults at once.
#pragma once

#include <cstddef>

// Bytes of one page (the unit of Commit and Decommit).
size_t PageBytes();
// Bytes that one reservation really takes from the address space (a page natively, the 64 KB
// allocation granularity on Windows).
size_t ReserveGranularity();
// Reserves `bytes` (a multiple of PageBytes) of inaccessible address space; null on failure.
char* ReservePages(size_t bytes);
// Makes pages of a reservation readable and writable; false on failure.
bool CommitPages(char* start, size_t bytes);
// Makes pages inaccessible again and drops their contents; the addresses stay reserved.
void DecommitPages(char* start, size_t bytes);
// Gives a whole reservation back.
void ReleasePages(char* base, size_t bytes);
