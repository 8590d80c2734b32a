// The stand-in PREMINFO.DLL: the host services over one StandinHeap.
#define TW_BUILDING_PREMINFO
#include "host/win32/PremInfo.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "standin/core/StandinHeap.h"
#include "standin/preminfo/StandinControl.h"

namespace {

// Built on the first call and shared by the services and test controls below, so a handle made
// through one export is known to the others. Install runs inside the initializer, before a caller
// can get the reference.
StandinHeap& Heap()
{
    static StandinHeap* heap = [] {
        StandinHeap* h = new StandinHeap;  // lives until the process ends
        h->Install();
        return h;
    }();
    return *heap;
}

// Stored as given by StandinSetMainWindow and not owned here; null until then.
HWND gMainWindow = nullptr;
int32_t gMarkerOffset = -1;
int32_t gMarkerStart = -1;

// Seconds spent in the pixel world services (the strict heap moves every world's pixels at each
// NewPWorld), so that the stand-in host can time a plug-in's own work apart from the host's.
double gWorldSeconds = 0;

// Adds the time between its construction and destruction to gWorldSeconds. It must be a named
// local: a nameless temporary would end at once and measure almost nothing. As a destructor does
// the adding, the early return in DrawPixMap is timed too.
class WorldServiceTimer {
public:
    WorldServiceTimer() { QueryPerformanceCounter(&start_); }
    ~WorldServiceTimer()
    {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        // The tick difference is taken in 64-bit integers before the division, so 25000 ticks at
        // 10000000 per second add 0.0025.
        gWorldSeconds += double(now.QuadPart - start_.QuadPart) / double(frequency.QuadPart);
    }

private:
    LARGE_INTEGER start_;
};

}  // namespace

extern "C" {

uint8_t PREMAPI NewPWorld(int16_t* id, const RECT* bounds)
{
    const WorldServiceTimer timer;
    Rect32 r{};
    if (bounds != nullptr)
        r = {bounds->left, bounds->top, bounds->right, bounds->bottom};
    // Null bounds go on as null, not as the zeroed rectangle, so the heap can tell missing bounds
    // from empty ones.
    return Heap().NewPWorld(id, bounds ? &r : nullptr);
}

PixMapHandle PREMAPI GetPWorldPixMap(int16_t id) { return Heap().GetPWorldPixMap(id); }
void PREMAPI DisposePWorld(int16_t id)
{
    const WorldServiceTimer timer;
    Heap().DisposePWorld(id);
}

void PREMAPI DrawPixMap(PixMapHandle pm, HDC dc, const RECT* source, const RECT* destination)
{
    const WorldServiceTimer timer;
    Rect32 s{}, d{};
    if (source)
        s = {source->left, source->top, source->right, source->bottom};
    if (destination)
        d = {destination->left, destination->top, destination->right, destination->bottom};
    // Recorded before the checks below, so a draw with no device context still reaches the heap's
    // record. A null rectangle is passed here as all zeros.
    Heap().RecordDraw(pm, &s, &d);
    PixelMap view = ViewOf(pm);
    if (dc == nullptr || view.Empty() || source == nullptr || destination == nullptr)
        return;
    // The map is bottom-up like a DIB of positive height, so it can be drawn as one.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    // The width comes from the row stride, as GDI derives a 32-bit DIB's stride from biWidth. Rows
    // of 2944 bytes give 736, even if fewer pixels are visible; a smaller width would shear the
    // picture.
    bi.bmiHeader.biWidth = view.rowBytes / 4;
    bi.bmiHeader.biHeight = view.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);
    // The source rectangle counts from the top, but a bottom-up DIB's source y counts from the
    // bottom. With height 486, top 10 and bottom 110, y is 376 and the height 100.
    StretchDIBits(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left, view.height - s.bottom,
                  s.right - s.left, s.bottom - s.top, view.pixels, &bi, DIB_RGB_COLORS, SRCCOPY);
}

MemHandle PREMAPI NewMemHandle(int32_t bytes) { return Heap().NewHandle(bytes, false); }
MemHandle PREMAPI NewMemHandleClear(int32_t bytes) { return Heap().NewHandle(bytes, true); }
void PREMAPI LockMemHandle(MemHandle h) { Heap().Lock(h); }
void PREMAPI UnlockMemHandle(MemHandle h) { Heap().Unlock(h); }
void PREMAPI DisposeMemHandle(MemHandle h) { Heap().DisposeHandle(h); }
int32_t PREMAPI GetMemHandleSize(MemHandle h) { return Heap().HandleSize(h); }
void PREMAPI SetMemHandleSize(MemHandle h, int32_t bytes) { Heap().SetHandleSize(h, bytes); }
void* PREMAPI AllocMemPtr(int32_t bytes) { return Heap().NewPointer(bytes); }
void* PREMAPI NewMemPtr(int32_t bytes) { return Heap().NewPointer(bytes); }
void PREMAPI DisposeMemPtr(void* p) { Heap().DisposePointer(p); }
void PREMAPI CopyMemBlock(const void* source, void* destination, int32_t bytes)
{
    // A negative count would become a huge size_t, so zero and below copy nothing. memmove allows
    // the two blocks to overlap.
    if (bytes > 0)
        std::memmove(destination, source, size_t(bytes));
}
HWND PREMAPI GetHostMainWindow() { return gMainWindow; }

// Answers from the two stored values alone; clipRef and value are not read. An unknown selector
// gets -1, the same answer as an unset marker.
int32_t PREMAPI GetClipMarker(int32_t clipRef, int32_t selector, int32_t value)
{
    if (selector == 2)
        return gMarkerOffset;
    if (selector == 0)
        return gMarkerStart;
    return -1;
}

STANDIN_CONTROL StandinHeap* StandinHeapInstance() { return &Heap(); }
STANDIN_CONTROL void StandinSetMainWindow(HWND hwnd) { gMainWindow = hwnd; }
STANDIN_CONTROL double StandinTakeWorldSeconds()
{
    // Reading also resets the sum, so a caller that wants the time of one render must take once
    // before it to discard earlier work.
    const double seconds = gWorldSeconds;
    gWorldSeconds = 0;
    return seconds;
}
STANDIN_CONTROL void StandinGetCounts(StandinCounts* out)
{
    if (out != nullptr)
        *out = Heap().Audit();
}
STANDIN_CONTROL int32_t StandinMisuseLog(int32_t fromCount, char* buffer, int32_t capacity)
{
    const std::string text = Heap().MisuseTextSince(fromCount);
    if (buffer != nullptr && capacity > 0) {
        // One byte is kept for the ending zero: 25 characters into a capacity of 10 copy 9, and 25
        // is returned. A result of capacity or more therefore means the text was cut, and a null
        // buffer just asks for the length.
        const size_t n = std::min(text.size(), size_t(capacity - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    return int32_t(text.size());
}
STANDIN_CONTROL void StandinSetClipMarker(int32_t offset, int32_t start)
{
    gMarkerOffset = offset;
    gMarkerStart = start;
}

}  // extern "C"
