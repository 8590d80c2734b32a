/*
 * Counts the GDI objects a module has made and not yet deleted, by pointing the module's import
 * slots at wrappers. Each making wrapper calls the real function and adds the handle to gLive;
 * each deleting wrapper takes it out, and Live gives the size of the set. The constructor fills
 * the hook table, empties the set and then reroutes; the destructor puts the old addresses back.
 * Calls from other modules, or through addresses got by GetProcAddress, are not seen. Table and
 * set are global, so only one counter may exist at a time.
 */
#include "tests/wine/controls/GdiCounter.h"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <set>

namespace {

// The wrappers run on whichever thread draws, while a test may read the count from another.
std::mutex gMutex;
std::set<HGDIOBJ> gLive;

void Made(HGDIOBJ h)
{
    // A failed creation made nothing that could be deleted later.
    if (h == nullptr)
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    gLive.insert(h);
}

void Freed(HGDIOBJ h)
{
    std::lock_guard<std::mutex> lock(gMutex);
    // Erasing an unknown handle does nothing, so deleting an object made before counting began
    // cannot distort the count.
    gLive.erase(h);
}

struct Hook {
    const char* name;
    void* wrapper;
    void* original;  // the slot's value before rerouting
};
// The values index gHooks and are also the bit numbers in Reroute's result, so kHookCount must
// stay last and the count within the bits of an unsigned.
enum {
    kFont,
    kLoadBitmap,
    kBitmap,
    kCompatibleBitmap,
    kCompatibleDc,
    kPatternBrush,
    kSolidBrush,
    kDeleteObject,
    kDeleteDc,
    kHookCount
};
Hook gHooks[kHookCount];

// F must be the exact type of the function in slot i, calling convention included, as the cast
// checks nothing.
template <typename F>
F Original(int i)
{
    return reinterpret_cast<F>(gHooks[i].original);
}

HFONT WINAPI CountCreateFontIndirectA(const LOGFONTA* lf)
{
    HFONT h = Original<decltype(&CreateFontIndirectA)>(kFont)(lf);
    Made(h);
    return h;
}
HBITMAP WINAPI CountLoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    HBITMAP h = Original<decltype(&LoadBitmapA)>(kLoadBitmap)(instance, name);
    Made(h);
    return h;
}
HBITMAP WINAPI CountCreateBitmap(int w, int h, UINT planes, UINT bits, const void* data)
{
    HBITMAP b = Original<decltype(&CreateBitmap)>(kBitmap)(w, h, planes, bits, data);
    Made(b);
    return b;
}
HBITMAP WINAPI CountCreateCompatibleBitmap(HDC dc, int w, int h)
{
    HBITMAP b = Original<decltype(&CreateCompatibleBitmap)>(kCompatibleBitmap)(dc, w, h);
    Made(b);
    return b;
}
HDC WINAPI CountCreateCompatibleDC(HDC dc)
{
    HDC h = Original<decltype(&CreateCompatibleDC)>(kCompatibleDc)(dc);
    Made(h);
    return h;
}
HBRUSH WINAPI CountCreatePatternBrush(HBITMAP bitmap)
{
    HBRUSH h = Original<decltype(&CreatePatternBrush)>(kPatternBrush)(bitmap);
    Made(h);
    return h;
}
HBRUSH WINAPI CountCreateSolidBrush(COLORREF colour)
{
    HBRUSH h = Original<decltype(&CreateSolidBrush)>(kSolidBrush)(colour);
    Made(h);
    return h;
}
BOOL WINAPI CountDeleteObject(HGDIOBJ h)
{
    // Taken out before the real deletion: once the object is gone, another thread may be given the
    // same handle value, and erasing afterwards would drop that new object from the set.
    Freed(h);
    return Original<decltype(&DeleteObject)>(kDeleteObject)(h);
}
BOOL WINAPI CountDeleteDC(HDC h)
{
    Freed(h);
    return Original<decltype(&DeleteDC)>(kDeleteDc)(h);
}

void FillHooks()
{
    gHooks[kFont] = {"CreateFontIndirectA", reinterpret_cast<void*>(CountCreateFontIndirectA), nullptr};
    gHooks[kLoadBitmap] = {"LoadBitmapA", reinterpret_cast<void*>(CountLoadBitmapA), nullptr};
    gHooks[kBitmap] = {"CreateBitmap", reinterpret_cast<void*>(CountCreateBitmap), nullptr};
    gHooks[kCompatibleBitmap] = {"CreateCompatibleBitmap", reinterpret_cast<void*>(CountCreateCompatibleBitmap),
                                 nullptr};
    gHooks[kCompatibleDc] = {"CreateCompatibleDC", reinterpret_cast<void*>(CountCreateCompatibleDC), nullptr};
    gHooks[kPatternBrush] = {"CreatePatternBrush", reinterpret_cast<void*>(CountCreatePatternBrush), nullptr};
    gHooks[kSolidBrush] = {"CreateSolidBrush", reinterpret_cast<void*>(CountCreateSolidBrush), nullptr};
    gHooks[kDeleteObject] = {"DeleteObject", reinterpret_cast<void*>(CountDeleteObject), nullptr};
    gHooks[kDeleteDc] = {"DeleteDC", reinterpret_cast<void*>(CountDeleteDC), nullptr};
}

void Write(void** slot, void* value)
{
    DWORD old = 0;
    // Import slots can lie in read-only memory, so the page is made writable for this one write
    // and then gets its old protection back.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, old, &old);
}

// Points the module's import slots of the hooked functions at the wrappers (install) or back at
// the originals; the wrappers reach the originals through the slots' old values. Returns the
// hooks whose function the module imports.
unsigned Reroute(HMODULE module, bool install)
{
    // A module handle is the address the module is loaded at; the header's offsets count from
    // there.
    auto* base = reinterpret_cast<uint8_t*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    unsigned found = 0;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name != 0; ++d) {
        // Two parallel arrays: this one still holds the names, while the loader has overwritten
        // the other with the function addresses.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<void**>(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const char* name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name;
            for (int i = 0; i < kHookCount; ++i) {
                Hook& h = gHooks[i];
                if (std::strcmp(name, h.name) != 0)
                    continue;
                if (install) {
                    // Saved before the slot is overwritten, since the wrapper calls through it.
                    h.original = *slots;
                    Write(slots, h.wrapper);
                } else if (h.original != nullptr) {
                    Write(slots, h.original);
                }
                // Bit i stands for hook i: DeleteObject is 7 and DeleteDC 8, so a module that
                // imports both gives at least 0x180.
                found |= 1u << i;
            }
        }
    }
    return found;
}

}  // namespace

GdiCounter::GdiCounter(HMODULE module) : module_(module != nullptr ? module : GetModuleHandleA(nullptr))
{
    // The table must be filled before Reroute, which compares names against it and stores the
    // originals in it.
    FillHooks();
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gLive.clear();
    }
    // Counting needs the deletions; a module need not import every maker.
    const unsigned deletions = (1u << kDeleteObject) | (1u << kDeleteDc);
    installed_ = (Reroute(module_, true) & deletions) == deletions;
}

GdiCounter::~GdiCounter()
{
    Reroute(module_, false);
}

int GdiCounter::Live() const
{
    std::lock_guard<std::mutex> lock(gMutex);
    return int(gLive.size());
}
