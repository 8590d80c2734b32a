#include "filters/skindetail/SkinDetailFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/shared/ChannelFrames.h"
#include "filters/shared/Convolution.h"
#include "filters/skindetail/SaturationTable.h"
#include "host/ColorTables.h"
#include "host/HostRecords.h"
#include "host/VideoLevels.h"

namespace skindetail {
namespace {

// Chroma ranges of the YUV chroma terms: U in -111..111, V in -157..157.
constexpr int32_t kMaxU = 111;
constexpr int32_t kMaxV = 157;
constexpr int32_t kSpanV = 2 * kMaxV + 1;

const int16_t kBox[6] = {5, 1, 1, 1, 1, 1};
const int16_t kIdentity[6] = {1, 0, 0, 1, 0, 0};

inline int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

struct Tables {
    const uint8_t* luma = GetLumaWeightTable();
    const uint8_t* terms = GetChromaTermTable();
    const uint8_t* saturation = GetSaturationTable();

    int32_t Luma(int32_t r, int32_t g, int32_t b) const { return luma[r] + luma[256 + g] + luma[512 + b]; }
    int32_t U(int32_t r, int32_t g, int32_t b) const { return -terms[r] - terms[256 + g] + terms[512 + b]; }
    int32_t V(int32_t r, int32_t g, int32_t b) const { return terms[768 + r] - terms[1024 + g] - terms[1280 + b]; }
};

// The 5x5 box blur of the colour channels, with the source's alpha, into the destination. The
// passes walk both maps with one stride: a destination of another stride gets the source copied
// in first and is blurred in place. When the passes' line buffers cannot be had, the destination
// holds the source, and each mixed pixel comes out as its mix with itself.
void BoxBlur(const PixelMap& s, const PixelMap& d)
{
    PixMapOver src(s), dst(d);
    bool done;
    if (s.rowBytes == d.rowBytes) {
        done = ConvolveRows(src.Handle(), dst.Handle(), 5, kIdentity, kBox, kBox, kBox, 0);
    } else {
        CopyFrameRows(s, d);
        done = ConvolveRows(dst.Handle(), dst.Handle(), 5, kIdentity, kBox, kBox, kBox, 0);
    }
    if (!done || !ConvolveColumns(dst.Handle(), dst.Handle(), 5, kIdentity, kBox, kBox, kBox, 0))
        CopyFrameRows(s, d);
}

// The mix weights: blurred and source. A detail of 100 or more leaves the source alone (and no
// blur exists then to mix in).
struct MixWeights {
    double blurred = 0.0, source = 1.0;
    bool blur = false;
};
MixWeights MakeMix(const SkinDetailParams& p, bool preview)
{
    MixWeights w;
    // A detail above 100 mixes nothing in (there is no blur then); the difference is taken in
    // double so that no stored value overflows it.
    const int32_t detail = std::min(p.detail, 100);
    const double m = (100.0 - detail) * 0.01;
    w.blurred = preview ? 0.5 * m : m;
    w.source = 1.0 - w.blurred;
    w.blur = p.detail < 100;
    return w;
}

// The mix of a blurred byte and a source byte.
inline int32_t MixBytes(int32_t blurred, int32_t source, const MixWeights& w)
{
    const double v = double(blurred) * w.blurred + double(source) * w.source;
    // Truncated toward zero, then held to 0..255: clamping first gives the same and keeps the
    // conversion in range whatever the weights.
    return int32_t(std::clamp(v, 0.0, 255.0));
}

inline int32_t MixChannel(uint32_t d, uint32_t s, int shift, const MixWeights& w)
{
    return MixBytes(int32_t((d >> shift) & 0xFF), int32_t((s >> shift) & 0xFF), w);
}

// The per-pixel work shared by both frame passes; `mixed` decides the pixel.
struct PixelPass {
    const Tables& t;
    const MixWeights& mix;
    bool preview, greyUnmixed;
    FrameFigures figures;

    uint32_t Apply(uint32_t s, uint32_t d, bool mixed)
    {
        const int32_t r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
        uint32_t out;
        int32_t fr = r, fg = g, fb = b;
        if (mixed) {
            fr = MixChannel(d, s, 16, mix), fg = MixChannel(d, s, 8, mix), fb = MixChannel(d, s, 0, mix);
            out = (s & 0xFF000000u) | (uint32_t(fr) << 16) | (uint32_t(fg) << 8) | uint32_t(fb);
        } else if (greyUnmixed) {
            const uint32_t y = uint32_t(t.Luma(r, g, b));
            out = (s & 0xFF000000u) | (y << 16) | (y << 8) | y;
        } else {
            out = s;
        }
        if (preview)
            figures.Add(fr, fg, fb, t.Luma(r, g, b));
        return out;
    }
};

// The hue of every chroma pair the tables can give, computed once with the same expression.
const std::vector<int32_t>& HueTable()
{
    static const std::vector<int32_t> table = [] {
        std::vector<int32_t> h(size_t(2 * kMaxU + 1) * kSpanV);
        for (int32_t u = -kMaxU; u <= kMaxU; ++u)
            for (int32_t v = -kMaxV; v <= kMaxV; ++v)
                h[size_t(u + kMaxU) * kSpanV + size_t(v + kMaxV)] = HueOf(u, v);
        return h;
    }();
    return table;
}

// Both maps cut to the smaller size; the source's 5x5 blur put into the destination when the mix
// takes it in; then each destination pixel set to pixel(source, blurred), the source standing in
// for the blur when there is none (its weight is 0 then).
template <class PixelFn>
void MixFrame(const PixelMap& src, const PixelMap& dst, const MixWeights& mix, PixelFn pixel)
{
    const int32_t width = std::min(src.width, dst.width);
    const int32_t height = std::min(src.height, dst.height);
    const PixelMap s = src.TopLeft(width, height), d = dst.TopLeft(width, height);
    if (mix.blur)
        BoxBlur(s, d);
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* sr = s.Row(y);
        uint32_t* dr = d.Row(y);
        for (int32_t x = 0; x < width; ++x)
            dr[x] = pixel(sr[x], mix.blur ? dr[x] : sr[x]);
    }
}

// The index of a pixel's chroma pair in the tables over (U, V), (U + kMaxU) kSpanV + V + kMaxV,
// as the sum of one share per channel value: the chroma terms are sums of one term per channel.
struct PairIndexShares {
    int32_t r[256], g[256], b[256];
    PairIndexShares()
    {
        const uint8_t* terms = GetChromaTermTable();
        for (int32_t v = 0; v < 256; ++v) {
            r[v] = -terms[v] * kSpanV + terms[768 + v];
            g[v] = -terms[256 + v] * kSpanV - terms[1024 + v];
            b[v] = terms[512 + v] * kSpanV - terms[1280 + v] + kMaxU * kSpanV + kMaxV;
        }
    }
};

// The render form (no figures, no greying): each pixel's selection is one look-up of its pair,
// and each mixed byte one look-up in the frame's table of the mix of every (blurred, source)
// pair, made with MixBytes.
void RenderFrameByTables(const PixelMap& src, const PixelMap& dst, const MixWeights& mix,
                         const std::vector<uint8_t>& mixedPairs)
{
    static const PairIndexShares shares;
    std::vector<uint8_t> mixTable(size_t(256) * 256);
    for (int32_t b = 0; b < 256; ++b)
        for (int32_t s = 0; s < 256; ++s)
            mixTable[size_t(b) * 256 + size_t(s)] = uint8_t(MixBytes(b, s, mix));
    const uint8_t* mixed = mixedPairs.data();
    MixFrame(src, dst, mix, [&](uint32_t px, uint32_t blurred) {
        const uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        if (mixed[shares.r[r] + shares.g[g] + shares.b[b]] == 0)
            return px;
        const uint8_t* mr = &mixTable[size_t((blurred >> 16) & 0xFF) * 256];
        const uint8_t* mg = &mixTable[size_t((blurred >> 8) & 0xFF) * 256];
        const uint8_t* mb = &mixTable[size_t(blurred & 0xFF) * 256];
        return (px & 0xFF000000u) | uint32_t(mr[r]) << 16 | uint32_t(mg[g]) << 8 | mb[b];
    });
}

template <class MixedOf>
void RunFrame(const PixelMap& src, const PixelMap& dst, const SkinDetailParams& p, SampleStatistics* stats,
              int32_t white, int32_t black, int32_t blackSetting, MixedOf mixedOf)
{
    const bool preview = stats != nullptr;
    const Tables t;
    const MixWeights mix = MakeMix(p, preview);
    PixelPass pass{t, mix, preview, preview && p.previewSelection != 0, {}};
    if (!src.Empty() && !dst.Empty()) {
        MixFrame(src, dst, mix, [&](uint32_t px, uint32_t blurred) {
            const int32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            return pass.Apply(px, blurred, mixedOf(t.U(r, g, b), t.V(r, g, b)));
        });
    }
    if (preview) {
        StoreFrameFigures(pass.figures, *stats, white, black, blackSetting);
        ProcessSample(*stats, p, white, black, blackSetting);
    }
}

}  // namespace

SkinWindow MakeSkinWindow(const SkinDetailParams& p)
{
    SkinWindow w;
    // Hue centre in whole degrees, -359..359 (remainder and quotient keep the dividend's sign).
    const int64_t c = (-int64_t(p.centerAngle) % 3600) / 10;
    const int64_t w2 = p.width / 2;
    auto wrapEdge = [](int64_t e) {
        if (e < 0)
            e += kTurn;
        if (e < 0)
            e += kTurn;
        if (e >= kTurn)
            e -= kTurn;
        return e;
    };
    w.lo = wrapEdge((c - w2) * kDegree);
    w.hi = wrapEdge((c + w2) * kDegree);
    w.wraps = w.lo > w.hi;
    const int64_t j = (int64_t(p.lowerSatThreshold) * 71113 + 32768) >> 16;
    const int64_t h = int64_t(p.upperSatThreshold) * 65536 / 71113;
    w.tight[0] = j;
    w.tight[1] = h;
    w.loose[0] = (j * 58982) >> 16;
    w.loose[1] = (h * 72090) >> 16;
    w.invert = p.invertSelection != 0;
    return w;
}

int32_t HueOf(int32_t u, int32_t v)
{
    int32_t h = int32_t(std::atan2(double(v), double(u)) * 65536.0);
    if (v < 0)
        h += kTurn;
    return h;
}

bool IsMixed(const SkinWindow& w, int64_t h, int64_t s)
{
    const bool inHue = w.wraps ? (h > w.lo || h < w.hi) : (w.lo < h && h < w.hi);
    const bool inBand = (w.tight[0] <= s && s <= w.tight[1]) || (w.loose[0] < s && s < w.loose[1]);
    return (inHue && inBand) != w.invert;
}

void SkinDetailFrame(const PixelMap& src, const PixelMap& dst, const SkinDetailParams& p, SampleStatistics* stats,
                     int32_t white, int32_t black, int32_t blackSetting)
{
    // The selection depends on the chroma pair alone: decide each pair once for the frame, from
    // the hues computed once for all frames.
    const SkinWindow w = MakeSkinWindow(p);
    const std::vector<int32_t>& hues = HueTable();
    const uint8_t* saturation = GetSaturationTable();
    std::vector<uint8_t> mixed(hues.size());
    for (int32_t u = -kMaxU; u <= kMaxU; ++u) {
        for (int32_t v = -kMaxV; v <= kMaxV; ++v) {
            const size_t i = size_t(u + kMaxU) * kSpanV + size_t(v + kMaxV);
            mixed[i] = IsMixed(w, hues[i], saturation[std::abs(u) * 256 + std::abs(v)]);
        }
    }
    if (stats == nullptr) {
        if (!src.Empty() && !dst.Empty())
            RenderFrameByTables(src, dst, MakeMix(p, false), mixed);
        return;
    }
    RunFrame(src, dst, p, stats, white, black, blackSetting, [&](int32_t u, int32_t v) {
        return mixed[size_t(u + kMaxU) * kSpanV + size_t(v + kMaxV)] != 0;
    });
}

void SkinDetailFrameReference(const PixelMap& src, const PixelMap& dst, const SkinDetailParams& p,
                              SampleStatistics* stats, int32_t white, int32_t black, int32_t blackSetting)
{
    const SkinWindow w = MakeSkinWindow(p);
    const uint8_t* saturation = GetSaturationTable();
    RunFrame(src, dst, p, stats, white, black, blackSetting, [&](int32_t u, int32_t v) {
        return IsMixed(w, HueOf(u, v), saturation[std::abs(u) * 256 + std::abs(v)]);
    });
}

void ProcessSample(SampleStatistics& stats, const SkinDetailParams&, int32_t white, int32_t black, int32_t blackSetting)
{
    std::memcpy(stats.sampleResult, stats.sampleColor, 4);
    const uint8_t* lt = GetLumaWeightTable();
    const int32_t y = lt[stats.sampleColor[1]] + lt[256 + stats.sampleColor[2]] + lt[512 + stats.sampleColor[3]];
    stats.sampleIre = int8_t(CodeToIre(y, white, black, blackSetting));
}

}  // namespace skindetail
