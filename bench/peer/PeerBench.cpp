// peer_bench: single-threaded milliseconds per frame of each engine configuration against a plain
// copy of the same frame, for scripts/bench.sh, which adds the i686 plug-ins in the stand-in host
// and the nearest ffmpeg filter for each row and prints the table.
//
//   peer_bench rows                              the configurations, one tab-separated line each:
//                                                row, plug-in key, target (times the copy), peer
//                                                name, ffmpeg graph, record fields (field=value,
//                                                space-separated, for twparams)
//   peer_bench raw FILE WxH N [SOURCE]           frames 0..N-1 of the source as raw BGRA,
//                                                top row first (ffmpeg's rawvideo bgra)
//   peer_bench bmp DIR WxH [SOURCE]              frames 0..2 of the source as DIR/frame_N.bmp
//                                                (the stand-in host's --in clip)
//   peer_bench time ROW RECORD WxH REPEAT [SOURCE]
//                                                "ours_ms copy_ms": medians over REPEAT renders
//                                                of frame 1 of the source with the record read
//                                                from RECORD ("-" for rows without one), each
//                                                followed by a plain copy of the same frame
//
// SOURCE: "clip", the generated test clip (the default: bars, ramps and flat areas, few distinct
// colours); "noisy", the test clip with sensor-like noise on every channel of every pixel, new in
// each frame, so that no area repeats a colour; "photo:FILE", a photograph as raw BGRA of
// (W + 16) x H pixels, top row first (scripts/bench.sh scales and crops it with ffmpeg), whose
// frame i is the W x H window from column 2i: a slow pan over a real scene.
//
// Each engine is reached through one small adapter over its public portable function.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/peer/FrameTiming.h"
#include "standin/core/Frame.h"
#include "standin/core/StandinHeap.h"

#include "filters/adjust/AdjustEngine.h"
#include "filters/adjust/AdjustRender.h"
#include "filters/adjust/CurveTables.h"
#include "filters/bandwidth/BandwidthInstance.h"
#include "filters/blur/BlurParams.h"
#include "filters/dropout/DropoutRecord.h"
#include "filters/gamut/GamutParams.h"
#include "filters/noise/NoiseRecord.h"
#include "filters/sharpen/SharpenParams.h"
#include "filters/skindetail/SkinDetailParams.h"
#include "filters/soften/SoftenParams.h"
#include "scopes/Waveform.h"
#include "scopes/Vectorscope.h"

namespace {

// What a render reads: the clip's parameter handle with the stored record (in the stand-in heap,
// kept from render to render as the host keeps it with the clip), a per-instance handle for the
// engines that cache work between renders (the host's instanceSlot), and the frame rendered with
// its neighbours in the clip.
struct BenchClip {
    HostMemory mem;
    MemHandle params = nullptr;
    MemHandle instance = nullptr;
    PixelMap previous, current, next;
};

// Renders clip.current into dst.
using RenderFn = void (*)(BenchClip& clip, const PixelMap& dst);

// The compact entry's first step: the stored record read into a local copy of full size, as the
// filter's upgrade would fill it.
std::vector<uint8_t> ReadCompactRecord(const BenchClip& clip, size_t size,
                                                        void (*readStored)(const uint8_t*, int32_t, uint8_t*))
{
    std::vector<uint8_t> record(size);
    readStored(reinterpret_cast<const uint8_t*>(*clip.params), clip.mem.getHandleSize(clip.params), record.data());
    return record;
}

// The full plug-ins' render roads over the clip's parameter handle (an unstamped upgrade check on
// every render; the adjustment rebuilds its curve tables in the handle only when the values have
// changed, so the first, untimed render builds them).
using RenderClipFn = int16_t (*)(const HostMemory& mem, MemHandle hParams, const PixelMap& src, const PixelMap& dst);
template <RenderClipFn renderClip>
void RenderThroughHandle(BenchClip& clip, const PixelMap& dst)
{
    renderClip(clip.mem, clip.params, clip.current, dst);
}

const RenderFn kAdjust = RenderThroughHandle<adjust::RenderClip>;
const RenderFn kGamut = RenderThroughHandle<gamut::RenderClip>;
const RenderFn kSkinDetail = RenderThroughHandle<skindetail::RenderClip>;

// Host renders filter with the clip's instance block, designed at the first (untimed) render and
// reused while the record's inputs stay the same.
void RenderBandwidth(BenchClip& clip, const PixelMap& dst)
{
    bandwidth::BandwidthParams p;
    bandwidth::ReadStoredRecord(reinterpret_cast<const uint8_t*>(*clip.params), clip.mem.getHandleSize(clip.params),
                                reinterpret_cast<uint8_t*>(&p));
    bandwidth::RenderWithInstance(clip.mem, &clip.instance, p, clip.current, dst);
}
const RenderFn kBandwidth = RenderBandwidth;

void RenderNoise(BenchClip& clip, const PixelMap& dst)
{
    const std::vector<uint8_t> record = ReadCompactRecord(clip, sizeof(NoiseReductionParams), noise::ReadStored);
    noise::RenderFrame(record.data(), clip.current, clip.previous, clip.next, dst);
}
const RenderFn kNoise = RenderNoise;

void RenderDropout(BenchClip& clip, const PixelMap& dst)
{
    const std::vector<uint8_t> record = ReadCompactRecord(clip, sizeof(DropoutParams), dropout::ReadStored);
    dropout::RenderHook(record.data(), clip.current, dst, false);
}
const RenderFn kDropout = RenderDropout;

// The compact plug-ins whose render hook takes the record read into its own type.
template <typename Params, void (*readStored)(const uint8_t*, int32_t, uint8_t*),
          void (*renderHook)(const Params&, const PixelMap&, const PixelMap&, bool)>
void RenderCompact(BenchClip& clip, const PixelMap& dst)
{
    Params p;
    readStored(reinterpret_cast<const uint8_t*>(*clip.params), clip.mem.getHandleSize(clip.params),
               reinterpret_cast<uint8_t*>(&p));
    renderHook(p, clip.current, dst, false);
}

const RenderFn kBlur = RenderCompact<blur::BlurParams, blur::ReadStored, blur::RenderHook>;
const RenderFn kSharpen = RenderCompact<sharpen::SharpenParams, sharpen::ReadStored, sharpen::RenderHook>;
const RenderFn kSoften = RenderCompact<soften::SoftenParams, soften::ReadStored, soften::RenderHook>;

// The waveform monitor of the frame with the dialog's defaults, into the docked scope (160 x 120,
// built at 320 x 240) or the largest floating one (640 x 480); no record, the destination is not
// touched.
template <int32_t kScale>
void RenderWaveformScope(BenchClip& clip, const PixelMap&)
{
    static Frame scope(kScale == 2 ? 160 : 640, kScale == 2 ? 120 : 480, 0);
    static Frame work(kScale == 2 ? 320 : 640, kScale == 2 ? 240 : 480, 0);
    WaveformRequest r;
    r.scale = kScale;
    RenderWaveform(clip.current, scope.View(), work.View(), r);
}
const RenderFn kWaveformDocked = RenderWaveformScope<2>;
const RenderFn kWaveformLarge = RenderWaveformScope<1>;

// The vectorscope of the frame into the docked scope world (160 x 120, the default) with the sample
// cross; the frame itself is left as it is. No plug-in road: the scopes draw in the dialogs only.
void RenderVectorscopeDocked(BenchClip& clip, const PixelMap&)
{
    static Frame scope(160, 120), graticule(160, 120, 0);
    static SampleStatistics stats{};
    VectorscopeRequest request;
    request.graticule = graticule.View();
    request.statistics = &stats;
    request.sampleEnable = true;
    RenderVectorscope(clip.current, scope.View(), request);
}
const RenderFn kVectorscope = RenderVectorscopeDocked;

// The adjustment's analysis mode (the settings dialog's preview at every change) with the busy
// settings: statistics and the zebra and out-of-gamut masks of both frames. No stored record
// (the row's record is made here), so native only.
void RenderAdjustPreview(BenchClip& clip, const PixelMap& dst)
{
    static const adjust::AdjustParams p = [] {
        adjust::AdjustParams q;
        std::memset(&q, 0, sizeof q);
        adjust::InitParams(q);
        q.rgb.gamma = 130, q.rgb.kneeLevel = 90, q.rgb.kneeSlope = 50, q.red.gain = 110, q.blue.pedestal = -4;
        q.luma.blackStretch = 140, q.chroma.gain = 125, q.saturation = 140, q.hue = 150;
        adjust::BuildCurveTables(q, 255, 0, 0);
        return q;
    }();
    const int32_t w = clip.current.width, h = clip.current.height;
    const int32_t bytes = int32_t(sizeof(BitmapBuffer)) + BitmapRowBytes(1, w) * h;
    static std::vector<std::vector<uint8_t>> masks;
    if (masks.empty())
        for (int32_t i = 0; i < 4; ++i) {
            std::vector<uint8_t> m(size_t(bytes), 0);
            BitmapHeader header{};
            header.size = 40, header.width = w, header.height = h, header.planes = 1, header.bitCount = 1;
            std::memcpy(m.data(), &header, sizeof header);
            masks.push_back(std::move(m));
        }
    auto mask = [bytes](std::vector<uint8_t>& m) {
        return adjust::MaskBuffer{reinterpret_cast<BitmapBuffer*>(m.data()), bytes};
    };
    SampleStatistics stats{};
    uint8_t zebraFound = 0, gamutFound = 0;
    adjust::AdjustAnalysis a;
    a.zebraEnable = a.gamutEnable = true;
    a.zebraDst = mask(masks[0]), a.zebraSrc = mask(masks[1]), a.gamutDst = mask(masks[2]), a.gamutSrc = mask(masks[3]);
    a.zebraFound = &zebraFound, a.gamutFound = &gamutFound, a.stats = &stats;
    adjust::AdjustFrame(clip.current, dst, p, &a, 255, 0, 0);
}
const RenderFn kAdjustPreview = RenderAdjustPreview;

struct BenchRow {
    const char* name;
    const char* key;      // plug-in key of the catalog (twparams, the stand-in host); "-": no
                          // record and no plug-in (native only)
    RenderFn render;
    double target;        // ours/copy to stay at or under
    const char* peer;     // the nearest ffmpeg filter(s)
    const char* graph;    // its filter graph for BGRA input; "[0:v]..." graphs are complex
    const char* fields;   // non-default record fields
};

// Row kernels for ffmpeg's convolution filter with the bandwidth limit's tap counts: 17 luma and
// 15 chroma taps for the default record, 37 and 37 for the longest kernels the design makes (the
// narrowest limits at any sample rate).
#define TW_TAPS_15 "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"
#define TW_TAPS_17 TW_TAPS_15 " 1 1"
#define TW_TAPS_37 TW_TAPS_17 " " TW_TAPS_17 " 1 1 1"
#define TW_ROW_CONVOLUTION(luma, lumaTaps, chroma, chromaTaps)                                      \
    "convolution=0m=" luma ":0rdiv=1/" lumaTaps ":1m=" chroma ":1rdiv=1/" chromaTaps ":2m=" chroma \
    ":2rdiv=1/" chromaTaps ":3m=1:0mode=row:1mode=row:2mode=row:3mode=row"

const BenchRow kRows[] = {
    {"adjust default", "adjust", kAdjust, 2.5, "lutrgb", "lutrgb=r=val*0.9+16:g=val*0.9+16:b=val*0.9+16", ""},
    {"adjust busy", "adjust", kAdjust, 2.5, "curves", "curves=preset=strong_contrast",
     "rgb.gamma=130 rgb.kneeLevel=90 rgb.kneeSlope=50 red.gain=110 blue.pedestal=-4 luma.blackStretch=140 "
     "chroma.gain=125 saturation=140 hue=150"},
    // The same settings against a chain that, like them, works on luma and chroma: contrast and
    // gamma, then saturation and hue.
    {"adjust busy eq+hue", "adjust", kAdjust, 2.5, "eq+hue", "eq=contrast=1.2:gamma=1.3:saturation=1.4,hue=h=15",
     "rgb.gamma=130 rgb.kneeLevel=90 rgb.kneeSlope=50 red.gain=110 blue.pedestal=-4 luma.blackStretch=140 "
     "chroma.gain=125 saturation=140 hue=150"},
    {"adjust busy preview", "-", kAdjustPreview, 5, "eq+hue", "eq=contrast=1.2:gamma=1.3:saturation=1.4,hue=h=15", ""},
    {"gamut limit", "gamut", kGamut, 4, "limiter", "limiter=min=16:max=235", "maxChromaLevel=100"},
    {"skin detail", "skindetail", kSkinDetail, 15, "avgblur+hsvkey+maskedmerge",
     "[0:v]format=yuva444p,split=3[a][b][c];[b]avgblur=sizeX=2:sizeY=2[bl];"
     "[c]hsvkey=hue=25:sat=0.4:similarity=0.3:blend=0.2,alphaextract,format=yuva444p[m];"
     "[a][bl][m]maskedmerge",
     ""},
    // gblur's sigma is the blur's own: the Gaussian that falls to 1/255 of its peak at
    // radius / 10 + 1 pixels (at least 2), sigma = r / sqrt(2 ln 255).
    {"gaussian blur r1", "blur", kBlur, 15, "gblur", "gblur=sigma=0.6", "radius=1"},
    {"gaussian blur r10", "blur", kBlur, 15, "gblur", "gblur=sigma=0.6", "radius=10"},
    {"gaussian blur r100", "blur", kBlur, 15, "gblur", "gblur=sigma=3.3", "radius=100"},
    {"gaussian blur r2000", "blur", kBlur, 15, "gblur", "gblur=sigma=60.4", "radius=2000"},
    {"bandwidth default", "bandwidth", kBandwidth, 20, "convolution rows 17/15",
     TW_ROW_CONVOLUTION(TW_TAPS_17, "17", TW_TAPS_15, "15"), ""},
    {"bandwidth longest", "bandwidth", kBandwidth, 20, "convolution rows 37/37",
     TW_ROW_CONVOLUTION(TW_TAPS_37, "37", TW_TAPS_37, "37"),
     "presetTarget=11 lumaBW=500 chromaBW=300 sampleRate=12272700"},
    {"sharpen", "sharpen", kSharpen, 6, "unsharp", "unsharp=lx=3:ly=3:la=1.0:cx=3:cy=3:ca=1.0",
     "sharpness=200 threshold=20"},
    {"soften low", "soften", kSoften, 6, "smartblur", "smartblur=lr=1.0:ls=1.0:lt=0", "softness=60 softnessRange=1"},
    {"soften max", "soften", kSoften, 10, "smartblur", "smartblur=lr=5.0:ls=1.0:lt=0", "softness=60 softnessRange=4"},
    {"noise reduction", "noise", kNoise, 4, "atadenoise", "atadenoise=s=5", ""},
    {"dropout", "dropout", kDropout, 3, "removegrain", "removegrain=m0=4:m1=4:m2=4", ""},
    // ffmpeg's luma waveform with the conversion to the planar YUV it reads.
    {"waveform docked", "-", kWaveformDocked, 10, "yuv444p+waveform", "format=yuv444p,waveform", ""},
    {"waveform 640x480", "-", kWaveformLarge, 10, "yuv444p+waveform", "format=yuv444p,waveform", ""},
    // ffmpeg's vectorscope needs planar input: its graph includes the conversion from BGRA, as
    // ours includes the U and V of each pixel. The docked scope samples every 5th (SD) or 12th
    // (HD) column of every line and writes scattered points, so it costs several plain copies of
    // an SD frame, where the copy streams; the peer is the measure that counts.
    {"vectorscope docked", "-", kVectorscope, 8, "format+vectorscope", "format=yuv444p,vectorscope=g=green", ""},
};

int Usage()
{
    std::fprintf(stderr, "usage: peer_bench rows\n"
                         "       peer_bench raw FILE WxH N [SOURCE]\n"
                         "       peer_bench bmp DIR WxH [SOURCE]\n"
                         "       peer_bench time ROW RECORD WxH REPEAT [SOURCE]\n"
                         "SOURCE: clip (default), noisy or photo:FILE\n");
    return 2;
}

// Where the frames come from (SOURCE above).
struct FrameSource {
    enum Kind { kClip, kNoisy, kPhoto } kind = kClip;
    std::vector<uint32_t> photo;  // (width + kPhotoPan) x height, top row first
};
constexpr int32_t kPhotoPan = 16;

bool ReadSource(const char* text, int32_t width, int32_t height, FrameSource& source)
{
    const std::string s = text;
    if (s == "clip" || s == "noisy") {
        source.kind = s == "clip" ? FrameSource::kClip : FrameSource::kNoisy;
        return true;
    }
    if (s.compare(0, 6, "photo:") != 0)
        return false;
    std::ifstream in(s.substr(6), std::ios::binary);
    source.kind = FrameSource::kPhoto;
    source.photo.resize(size_t(width + kPhotoPan) * size_t(height));
    if (!in.read(reinterpret_cast<char*>(source.photo.data()), std::streamsize(source.photo.size() * 4))) {
        std::fprintf(stderr, "peer_bench: %s is not a %dx%d BGRA picture\n", s.c_str() + 6, int(width + kPhotoPan),
                     int(height));
        return false;
    }
    return true;
}

// Frame `index` of the source.
Frame MakeSourceFrame(const FrameSource& source, int32_t width, int32_t height, int32_t index)
{
    if (source.kind == FrameSource::kPhoto) {
        Frame f(width, height);
        const int32_t x0 = (2 * index) % kPhotoPan;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                f.At(x, y) = source.photo[size_t(y) * size_t(width + kPhotoPan) + size_t(x0 + x)] | 0xFF000000u;
        return f;
    }
    Frame f = MakeTestFrame(width, height, index);
    if (source.kind == FrameSource::kNoisy) {
        // Noise of -16..15 on each channel from a hash of the position and the frame.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u ^ uint32_t(index) * 0xC2B2AE3Du;
                h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12;
                const uint32_t p = f.At(x, y);
                uint32_t out = p & 0xFF000000u;
                for (int32_t shift = 0; shift < 24; shift += 8) {
                    const int32_t c = int32_t((p >> shift) & 0xFF) + int32_t((h >> shift) & 31) - 16;
                    out |= uint32_t(c < 0 ? 0 : c > 255 ? 255 : c) << shift;
                }
                f.At(x, y) = out;
            }
    }
    return f;
}

bool ParseSize(const char* s, int32_t& width, int32_t& height)
{
    long w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(s, "%ldx%ld%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192)
        return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

bool ParseCount(const char* s, long& out)
{
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end != s && *end == 0 && out >= 1 && out <= 100000;
}

int PrintRows()
{
    for (const BenchRow& r : kRows)
        std::printf("%s\t%s\t%g\t%s\t%s\t%s\n", r.name, r.key, r.target, r.peer, r.graph, r.fields);
    return 0;
}

int WriteRaw(const char* path, int32_t width, int32_t height, long frames, const FrameSource& source)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (long i = 0; i < frames && out; ++i) {
        const Frame f = MakeSourceFrame(source, width, height, int32_t(i));
        const PixelMap m = f.View();
        for (int32_t y = 0; y < height && out; ++y)
            out.write(reinterpret_cast<const char*>(m.Row(y)), std::streamsize(width) * 4);
    }
    if (!out) {
        std::fprintf(stderr, "peer_bench: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int WriteBmps(const std::string& dir, int32_t width, int32_t height, const FrameSource& source)
{
    for (int32_t i = 0; i < 3; ++i) {
        std::string error;
        if (!WriteBmp(dir + "/frame_" + std::to_string(i) + ".bmp", MakeSourceFrame(source, width, height, i), error)) {
            std::fprintf(stderr, "peer_bench: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

int TimeRow(const BenchRow& row, const char* recordPath, int32_t width, int32_t height, long repeat,
            const FrameSource& source)
{
    std::vector<uint8_t> record(1, 0);
    if (std::string(recordPath) != "-") {
        std::ifstream in(recordPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "peer_bench: cannot read %s\n", recordPath);
            return 1;
        }
        record.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    StandinHeap heap;
    heap.Install();
    BenchClip clip;
    clip.mem = StandinHeap::Services();
    if (!record.empty()) {
        clip.params = clip.mem.newHandle(int32_t(record.size()));
        if (clip.params == nullptr) {
            std::fprintf(stderr, "peer_bench: no parameter handle\n");
            return 1;
        }
        std::memcpy(*clip.params, record.data(), record.size());
    }
    const Frame previous = MakeSourceFrame(source, width, height, 0),
                current = MakeSourceFrame(source, width, height, 1), next = MakeSourceFrame(source, width, height, 2);
    clip.previous = previous.View();
    clip.current = current.View();
    clip.next = next.View();
    Frame out(width, height), copy(width, height);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ours, copies;
    for (long i = 0; i <= repeat; ++i) {
        PlainCopy(clip.current, out.View());  // the host hands over a copy of the source
        const Clock::time_point t0 = Clock::now();
        row.render(clip, out.View());
        const Clock::time_point t1 = Clock::now();
        PlainCopy(clip.current, copy.View());
        const Clock::time_point t2 = Clock::now();
        if (i == 0)
            continue;  // the first round warms the caches and any tables the engine builds
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        copies.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::printf("%.3f %.3f\n", MedianOf(ours), MedianOf(copies));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    int32_t width = 0, height = 0;
    long count = 0;
    FrameSource source;
    if (command == "rows" && argc == 2)
        return PrintRows();
    if (command == "raw" && (argc == 5 || argc == 6) && ParseSize(argv[3], width, height) &&
        ParseCount(argv[4], count) && (argc == 5 || ReadSource(argv[5], width, height, source)))
        return WriteRaw(argv[2], width, height, count, source);
    if (command == "bmp" && (argc == 4 || argc == 5) && ParseSize(argv[3], width, height) &&
        (argc == 4 || ReadSource(argv[4], width, height, source)))
        return WriteBmps(argv[2], width, height, source);
    if (command == "time" && (argc == 6 || argc == 7) && ParseSize(argv[4], width, height) &&
        ParseCount(argv[5], count) && (argc == 6 || ReadSource(argv[6], width, height, source))) {
        for (const BenchRow& r : kRows)
            if (r.name == std::string(argv[2]))
                return TimeRow(r, argv[3], width, height, count, source);
        std::fprintf(stderr, "peer_bench: no row %s\n", argv[2]);
        return 2;
    }
    return Usage();
}
