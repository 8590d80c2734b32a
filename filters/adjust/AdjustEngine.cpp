#include "filters/adjust/AdjustEngine.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "filters/adjust/CurveTables.h"
#include "host/ColorTables.h"
#include "host/VideoLevels.h"

namespace adjust {
namespace {

inline int32_t Clamp255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The colour tables: luma weights, chroma terms T0-T5 and the YUV-to-RGB terms I0-I3, these
// centred so that they take a signed chroma value (-256..255).
struct ColorTerms {
    const uint8_t* lt;
    const uint8_t* t0;
    const uint8_t* t1;
    const uint8_t* t2;
    const uint8_t* t3;
    const uint8_t* t4;
    const uint8_t* t5;
    const int16_t* i0;
    const int16_t* i1;
    const int16_t* i2;
    const int16_t* i3;

    ColorTerms()
    {
        lt = GetLumaWeightTable();
        const uint8_t* t = GetChromaTermTable();
        t0 = t, t1 = t + 256, t2 = t + 512, t3 = t + 768, t4 = t + 1024, t5 = t + 1280;
        const int16_t* i = GetYuvToRgbTable();
        i0 = i + 256, i1 = i + 768, i2 = i + 1280, i3 = i + 1792;
    }
    int32_t Y(int32_t r, int32_t g, int32_t b) const { return lt[r] + lt[256 + g] + lt[512 + b]; }
    int32_t U(int32_t r, int32_t g, int32_t b) const { return t2[b] - t0[r] - t1[g]; }  // -111..111
    int32_t V(int32_t r, int32_t g, int32_t b) const { return t3[r] - t4[g] - t5[b]; }  // -157..157
};

// U and V magnitudes through the chroma curve, on a 0..255 scale: 149212 and 105771 are 65536 x
// 2.2768 and x 1.6139, which stretch |U| <= 111 and |V| <= 157 to about 252 and 253. With curve
// entries in 0..255 the results stay within -112..112 and -158..158.
constexpr int32_t kUStretch = 149212;
constexpr int32_t kVStretch = 105771;

inline int32_t ChromaThroughCurve(int32_t c, const uint8_t* curve, int32_t stretch)
{
    const int32_t m = c < 0 ? -c : c;
    const int32_t v = (curve[(m * stretch) >> 16] * 65536) / stretch;
    return c < 0 ? -v : v;
}

// Everything a call derives from the record before the first pixel.
struct Prepared {
    ColorTerms ct;
    uint8_t curve[kCurveCount][kCurveEntries];  // the record's tables limited to 0..255
    bool lumaIdentity = true;
    bool chromaIdentity = true;
    bool rotate = false;
    bool saturate = false;
    int32_t satMix[512];
    // Rotation by the hue: Sn8/Cs8 for U (-128..127), Sn16/Cs16 for V (-256..255), centred.
    int8_t sn8Store[256], cs8Store[256];
    int16_t sn16Store[512], cs16Store[512];
    const int8_t* sn8 = sn8Store + 128;
    const int8_t* cs8 = cs8Store + 128;
    const int16_t* sn16 = sn16Store + 256;
    const int16_t* cs16 = cs16Store + 256;
    // Hoisted lookups of the fast loops: rgb[red[i]] and the like, and the chroma curve for every
    // U (-128..127) and V (-256..255).
    uint8_t rgbOfRed[256], rgbOfGreen[256], rgbOfBlue[256];
    int16_t chromaUStore[256], chromaVStore[512];
    const int16_t* chromaU = chromaUStore + 128;
    const int16_t* chromaV = chromaVStore + 256;
    // The luma and chroma sums packed per channel (through the channel curves): bits 0-20 the
    // luma weight, 21-41 the U term + 256, 42-62 the V term + 256, so that one addition of three
    // entries gives Y, U + 768 and V + 768 without carries between the lanes.
    uint64_t yuvOfRed[256], yuvOfGreen[256], yuvOfBlue[256];
    // The U and V terms of an adjusted colour for the rotation: bits 0-15 U term + 256, 16-31
    // V term + 256.
    uint32_t uvOfRed[256], uvOfGreen[256], uvOfBlue[256];

    // colourSteps false: only the channel, luma and chroma curves (the sample's own rotation
    // and saturation are computed in floating point).
    Prepared(const AdjustParams& p, bool colourSteps);
};

// The hue angle in radians: minus the remainder of the tenths of a degree (sign of `hue`).
double HueAngle(int32_t hue) { return -double(hue % 3600) * 0.01745329 * 0.1; }

Prepared::Prepared(const AdjustParams& p, bool colourSteps)
{
    for (int32_t k = 0; k < kCurveCount; ++k)
        for (int32_t i = 0; i < kCurveEntries; ++i) {
            const int16_t v = p.curveTables[k][i];
            curve[k][i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);  // a stored table can hold anything
            if (k == kCurveLuma && v != i)
                lumaIdentity = false;
            if (k == kCurveChroma && v != i)
                chromaIdentity = false;
        }
    for (int32_t i = 0; i < 512; ++i)
        satMix[i] = p.satMix[i];
    saturate = colourSteps && p.saturation != 100;
    rotate = colourSteps && p.hue != 0;
    if (rotate) {
        const double theta = HueAngle(p.hue);
        const double s = std::sin(theta), c = std::cos(theta);
        for (int32_t i = -128; i < 128; ++i) {
            sn8Store[i + 128] = int8_t(s * i);
            cs8Store[i + 128] = int8_t(c * i);
        }
        for (int32_t j = -256; j < 256; ++j) {
            sn16Store[j + 256] = int16_t(s * j);
            cs16Store[j + 256] = int16_t(c * j);
        }
    }
    const uint8_t* rgb = curve[kCurveRgb];
    for (int32_t i = 0; i < 256; ++i) {
        rgbOfRed[i] = rgb[curve[kCurveRed][i]];
        rgbOfGreen[i] = rgb[curve[kCurveGreen][i]];
        rgbOfBlue[i] = rgb[curve[kCurveBlue][i]];
    }
    const ColorTerms& c = ct;
    auto yuv = [](int32_t y, int32_t u, int32_t v) {
        return uint64_t(y) | uint64_t(u + 256) << 21 | uint64_t(v + 256) << 42;
    };
    auto uv = [](int32_t u, int32_t v) { return uint32_t(u + 256) | uint32_t(v + 256) << 16; };
    for (int32_t i = 0; i < 256; ++i) {
        const int32_t r1 = rgbOfRed[i], g1 = rgbOfGreen[i], b1 = rgbOfBlue[i];
        yuvOfRed[i] = yuv(c.lt[r1], -c.t0[r1], c.t3[r1]);
        yuvOfGreen[i] = yuv(c.lt[256 + g1], -c.t1[g1], -c.t4[g1]);
        yuvOfBlue[i] = yuv(c.lt[512 + b1], c.t2[b1], -c.t5[b1]);
        uvOfRed[i] = uv(-c.t0[i], c.t3[i]);
        uvOfGreen[i] = uv(-c.t1[i], -c.t4[i]);
        uvOfBlue[i] = uv(c.t2[i], -c.t5[i]);
    }
    for (int32_t u = -128; u < 128; ++u)
        chromaUStore[u + 128] = int16_t(u < -111 || u > 111 ? 0 : ChromaThroughCurve(u, curve[kCurveChroma], kUStretch));
    for (int32_t v = -256; v < 256; ++v)
        chromaVStore[v + 256] = int16_t(v < -157 || v > 157 ? 0 : ChromaThroughCurve(v, curve[kCurveChroma], kVStretch));
}

// Which pixel steps run, as bits: the colour rebuilt from the luma (luma or chroma curve not
// the identity), the chroma curve, the rotation, the saturation. kStepsFromRecord reads them
// from the prepared flags at every pixel; the fast loops fix them at compile time.
enum : int32_t { kStepRebuild = 1, kStepChroma = 2, kStepRotate = 4, kStepSaturate = 8, kStepsFromRecord = -1 };

// The pixel steps for one source pixel; y1 receives the adjusted luma. Hoisted selects the
// precomputed lookups, which give the same values as the step-by-step form.
template <bool Hoisted, int32_t Steps = kStepsFromRecord>
inline uint32_t AdjustPixel(const Prepared& t, uint32_t s, int32_t& y1)
{
    const bool rebuild = Steps < 0 ? (!t.lumaIdentity || !t.chromaIdentity) : (Steps & kStepRebuild) != 0;
    const bool chroma = Steps < 0 ? !t.chromaIdentity : (Steps & kStepChroma) != 0;
    const bool rotate = Steps < 0 ? t.rotate : (Steps & kStepRotate) != 0;
    const bool saturate = Steps < 0 ? t.saturate : (Steps & kStepSaturate) != 0;
    const ColorTerms& ct = t.ct;
    const int32_t r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
    int32_t r1, g1, b1, y0, u0 = 0, v0 = 0;
    if (Hoisted) {
        r1 = t.rgbOfRed[r], g1 = t.rgbOfGreen[g], b1 = t.rgbOfBlue[b];
        const uint64_t sum = t.yuvOfRed[r] + t.yuvOfGreen[g] + t.yuvOfBlue[b];
        y0 = int32_t(sum & 0x1FFFFF);
        u0 = int32_t((sum >> 21) & 0x1FFFFF) - 768;
        v0 = int32_t(sum >> 42) - 768;
    } else {
        const uint8_t* rgb = t.curve[kCurveRgb];
        r1 = rgb[t.curve[kCurveRed][r]], g1 = rgb[t.curve[kCurveGreen][g]], b1 = rgb[t.curve[kCurveBlue][b]];
        y0 = ct.Y(r1, g1, b1);
    }
    const int32_t yy = t.curve[kCurveLuma][y0];
    y1 = yy;
    if (rebuild) {
        int32_t u = Hoisted ? u0 : ct.U(r1, g1, b1), v = Hoisted ? v0 : ct.V(r1, g1, b1);
        if (chroma) {
            if (Hoisted) {
                u = t.chromaU[u], v = t.chromaV[v];
            } else {
                u = ChromaThroughCurve(u, t.curve[kCurveChroma], kUStretch);
                v = ChromaThroughCurve(v, t.curve[kCurveChroma], kVStretch);
            }
        }
        r1 = Clamp255(yy + ct.i0[v]);
        g1 = Clamp255(yy + ct.i1[u] + ct.i2[v]);
        b1 = Clamp255(yy + ct.i3[u]);
    }
    if (rotate) {
        int32_t u, v;
        if (Hoisted) {
            const uint32_t sum = t.uvOfRed[r1] + t.uvOfGreen[g1] + t.uvOfBlue[b1];
            u = int32_t(sum & 0xFFFF) - 768, v = int32_t(sum >> 16) - 768;
        } else {
            u = ct.U(r1, g1, b1), v = ct.V(r1, g1, b1);
        }
        // |U'| and |V'| stay below sqrt(111^2 + 157^2) < 193, inside the I tables.
        const int32_t ur = t.cs8[u] - t.sn16[v];
        const int32_t vr = t.sn8[u] + t.cs16[v];
        r1 = Clamp255(yy + ct.i0[vr]);
        g1 = Clamp255(yy + ct.i1[ur] + ct.i2[vr]);
        b1 = Clamp255(yy + ct.i3[ur]);
    }
    if (saturate) {
        const int32_t m = t.satMix[256 + yy];
        r1 = Clamp255(m + t.satMix[r1]);
        g1 = Clamp255(m + t.satMix[g1]);
        b1 = Clamp255(m + t.satMix[b1]);
    }
    return (s & 0xFF000000u) | uint32_t(r1) << 16 | uint32_t(g1) << 8 | uint32_t(b1);
}

// The picture area both maps have (the host's frames are always the same size).
void CommonSize(const PixelMap& src, const PixelMap& dst, int32_t& w, int32_t& h)
{
    if (src.Empty() || dst.Empty()) {
        w = h = 0;
        return;
    }
    w = src.width < dst.width ? src.width : dst.width;
    h = src.height < dst.height ? src.height : dst.height;
}

template <bool Hoisted, int32_t Steps>
void AdjustRows(const Prepared& t, const PixelMap& src, const PixelMap& dst, int32_t w, int32_t h)
{
    int32_t y1;
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* s = src.Row(y);
        uint32_t* d = dst.Row(y);
        for (int32_t x = 0; x < w; ++x)
            d[x] = AdjustPixel<Hoisted, Steps>(t, s[x], y1);
    }
}

// The hoisted loop with the record's steps fixed at compile time.
void AdjustRowsFast(const Prepared& t, const PixelMap& src, const PixelMap& dst, int32_t w, int32_t h)
{
    const int32_t steps = (t.lumaIdentity && t.chromaIdentity ? 0 : kStepRebuild) |
                          (t.chromaIdentity ? 0 : kStepChroma) | (t.rotate ? kStepRotate : 0) |
                          (t.saturate ? kStepSaturate : 0);
    switch (steps) {
#define TW_STEPS_CASE(n) \
    case n:              \
        return AdjustRows<true, n>(t, src, dst, w, h);
        TW_STEPS_CASE(0) TW_STEPS_CASE(1) TW_STEPS_CASE(3) TW_STEPS_CASE(4) TW_STEPS_CASE(5) TW_STEPS_CASE(7)
        TW_STEPS_CASE(8) TW_STEPS_CASE(9) TW_STEPS_CASE(11) TW_STEPS_CASE(12) TW_STEPS_CASE(13) TW_STEPS_CASE(15)
#undef TW_STEPS_CASE
    default:  // not reached: the chroma step always comes with the rebuild
        return AdjustRows<true, kStepsFromRecord>(t, src, dst, w, h);
    }
}

bool IsFastPath(const Prepared& t) { return !t.saturate && !t.rotate && t.lumaIdentity && t.chromaIdentity; }

// A pair of masks (result and source) laid out as the result mask's header says, when both
// blocks hold every row of it and it covers the frame.
struct MaskPair {
    uint8_t* dst = nullptr;
    uint8_t* src = nullptr;
    int64_t rowBytes = 0;
    int64_t rows = 0;
    bool usable = false;

    MaskPair(const MaskBuffer& d, const MaskBuffer& s, int32_t w, int32_t h)
    {
        if (d.buffer == nullptr || s.buffer == nullptr || d.bytes < int32_t(sizeof(BitmapBuffer)))
            return;
        const BitmapHeader& header = d.buffer->header;
        if (header.width < w || header.height < h || header.bitCount == 0)
            return;
        rowBytes = (int64_t(header.bitCount) * header.width + 15) / 16 * 2;  // as BitmapRowBytes, in 64 bits
        rows = header.height;
        const int64_t need = int64_t(sizeof(BitmapBuffer)) + rowBytes * rows;
        if (need > d.bytes || need > s.bytes)
            return;
        dst = BitmapRows(d.buffer), src = BitmapRows(s.buffer), usable = true;
    }
    void Clear() const
    {
        std::memset(dst, 0, size_t(rowBytes * rows));
        std::memset(src, 0, size_t(rowBytes * rows));
    }
    // Picture row y, top row first.
    void Mark(uint8_t* rowsStart, int32_t x, int32_t y) const { rowsStart[y * rowBytes + x / 8] |= MaskBit(x); }
};

void AnalyseFrame(const Prepared& t, const PixelMap& src, const PixelMap& dst, int32_t w, int32_t h,
                  const AdjustAnalysis& a, const AdjustParams& p, const VideoLevels& lv)
{
    const ColorTerms& ct = t.ct;
    const MaskPair zebra(a.zebraDst, a.zebraSrc, w, h);
    const MaskPair gamut(a.gamutDst, a.gamutSrc, w, h);
    const bool markZebra = a.zebraEnable && zebra.usable;
    const bool markGamut = a.gamutEnable && gamut.usable;
    if (markZebra)
        zebra.Clear();
    if (markGamut)
        gamut.Clear();
    if (a.zebraFound)
        *a.zebraFound = 0;
    if (a.gamutFound)
        *a.gamutFound = 0;
    int64_t level = int64_t(a.zebraLevel) * 255 / 100;
    const int32_t threshold = int32_t(level < INT32_MIN ? INT32_MIN : level > INT32_MAX ? INT32_MAX : level);

    int32_t minR = 256, minG = 256, minB = 256, minY = 256, maxR = -1, maxG = -1, maxB = -1, maxY = -1;
    uint64_t sumR = 0, sumG = 0, sumB = 0, sumY = 0;
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* s = src.Row(y);
        uint32_t* d = dst.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            int32_t y1;
            const uint32_t out = AdjustPixel<true>(t, s[x], y1);
            d[x] = out;
            const int32_t r4 = (out >> 16) & 0xFF, g4 = (out >> 8) & 0xFF, b4 = out & 0xFF;
            minR = r4 < minR ? r4 : minR, maxR = r4 > maxR ? r4 : maxR, sumR += uint32_t(r4);
            minG = g4 < minG ? g4 : minG, maxG = g4 > maxG ? g4 : maxG, sumG += uint32_t(g4);
            minB = b4 < minB ? b4 : minB, maxB = b4 > maxB ? b4 : maxB, sumB += uint32_t(b4);
            minY = y1 < minY ? y1 : minY, maxY = y1 > maxY ? y1 : maxY, sumY += uint32_t(y1);
            const int32_t r = (s[x] >> 16) & 0xFF, g = (s[x] >> 8) & 0xFF, b = s[x] & 0xFF;
            if (markZebra) {
                const bool resultHit = a.zebraType == 1 ? y1 >= threshold
                                       : a.zebraType == 0 ? (r4 >= threshold || g4 >= threshold || b4 >= threshold)
                                                          : false;
                const bool sourceHit = a.zebraType == 1 ? ct.Y(r, g, b) >= threshold
                                       : a.zebraType == 0 ? (r >= threshold || g >= threshold || b >= threshold)
                                                          : false;
                if (resultHit)
                    zebra.Mark(zebra.dst, x, y);
                if (sourceHit)
                    zebra.Mark(zebra.src, x, y);
                if ((resultHit || sourceHit) && a.zebraFound)
                    *a.zebraFound = 1;
            }
            if (markGamut) {
                const bool resultHit =
                    IsCompositeOutOfRange(r4, g4, b4, a.gamutLevel, -25, lv.white, lv.black, lv.blackSetting) == 1;
                const bool sourceHit =
                    IsCompositeOutOfRange(r, g, b, a.gamutLevel, -25, lv.white, lv.black, lv.blackSetting) == 1;
                if (resultHit)
                    gamut.Mark(gamut.dst, x, y);
                if (sourceHit)
                    gamut.Mark(gamut.src, x, y);
                if ((resultHit || sourceHit) && a.gamutFound)
                    *a.gamutFound = 1;
            }
        }
    }

    if (a.stats == nullptr)
        return;
    SampleStatistics& st = *a.stats;
    const uint64_t count = uint64_t(w > 0 ? w : 0) * uint64_t(h > 0 ? h : 0);
    auto ire = [&lv](int32_t code) {
        return int8_t(uint8_t(CodeToIre(code, lv.white, lv.black, lv.blackSetting) & 0xFF));
    };
    if (count == 0) {
        // No pixels: zero figures rather than a division by zero.
        for (uint8_t* slot : {st.minColor, st.maxColor, st.avgColor})
            slot[1] = slot[2] = slot[3] = 0;
        st.minIre = st.maxIre = st.avgIre = 0;
    } else {
        st.minColor[1] = uint8_t(minR), st.minColor[2] = uint8_t(minG), st.minColor[3] = uint8_t(minB);
        st.maxColor[1] = uint8_t(maxR), st.maxColor[2] = uint8_t(maxG), st.maxColor[3] = uint8_t(maxB);
        st.avgColor[1] = uint8_t(sumR / count), st.avgColor[2] = uint8_t(sumG / count);
        st.avgColor[3] = uint8_t(sumB / count);
        st.minIre = ire(minY);
        st.maxIre = ire(maxY);
        st.avgIre = ire(int32_t(sumY / count));
    }
    ProcessSample(st, p, a.gamutLevel, lv.white, lv.black, lv.blackSetting);
}

}  // namespace

void AdjustFrame(const PixelMap& src, const PixelMap& dst, const AdjustParams& p, const AdjustAnalysis* analysis,
                 int32_t white, int32_t black, int32_t blackSetting)
{
    int32_t w, h;
    CommonSize(src, dst, w, h);
    const Prepared t(p, true);
    const bool analyse =
        analysis != nullptr && (analysis->stats != nullptr || analysis->zebraEnable || analysis->gamutEnable);
    if (analyse) {
        AnalyseFrame(t, src, dst, w, h, *analysis, p, UsableLevels(white, black, blackSetting));
        return;
    }
    if (!IsFastPath(t)) {
        AdjustRowsFast(t, src, dst, w, h);
        return;
    }
    // Channel curves only: three lookups per pixel.
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* s = src.Row(y);
        uint32_t* d = dst.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = s[x];
            d[x] = (v & 0xFF000000u) | uint32_t(t.rgbOfRed[(v >> 16) & 0xFF]) << 16 |
                   uint32_t(t.rgbOfGreen[(v >> 8) & 0xFF]) << 8 | t.rgbOfBlue[v & 0xFF];
        }
    }
}

void AdjustFrameReference(const PixelMap& src, const PixelMap& dst, const AdjustParams& p)
{
    int32_t w, h;
    CommonSize(src, dst, w, h);
    const Prepared t(p, true);
    AdjustRows<false, kStepsFromRecord>(t, src, dst, w, h);
}

void ProcessSample(SampleStatistics& stats, const AdjustParams& p, int32_t gamutLevel, int32_t white, int32_t black,
                   int32_t blackSetting)
{
    const VideoLevels lv = UsableLevels(white, black, blackSetting);
    const Prepared t(p, false);
    const ColorTerms& ct = t.ct;

    int32_t y1;
    const uint32_t in = uint32_t(stats.sampleColor[1]) << 16 | uint32_t(stats.sampleColor[2]) << 8 | stats.sampleColor[3];
    const uint32_t out = AdjustPixel<false>(t, in, y1);
    int32_t r = (out >> 16) & 0xFF, g = (out >> 8) & 0xFF, b = out & 0xFF;

    if (p.hue != 0) {
        const double theta = HueAngle(p.hue);
        const int32_t u = ct.U(r, g, b), v = ct.V(r, g, b);
        const int32_t ur = int32_t(std::cos(theta) * u - std::sin(theta) * v);  // |ur|, |vr| < 193
        const int32_t vr = int32_t(std::sin(theta) * u + std::cos(theta) * v);
        r = Clamp255(y1 + ct.i0[vr]);
        g = Clamp255(y1 + ct.i1[ur] + ct.i2[vr]);
        b = Clamp255(y1 + ct.i3[ur]);
    }
    if (p.saturation != 100) {
        const double s = p.saturation * 0.01;
        auto mix = [&](int32_t c) {
            const double v = std::trunc(c * s + y1 * (1.0 - s));
            return v <= 0.0 ? 0 : v >= 255.0 ? 255 : int32_t(v);
        };
        r = mix(r), g = mix(g), b = mix(b);
    }
    stats.sampleResult[1] = uint8_t(r), stats.sampleResult[2] = uint8_t(g), stats.sampleResult[3] = uint8_t(b);
    stats.sampleIre = int8_t(uint8_t(CodeToIre(ct.Y(r, g, b), lv.white, lv.black, lv.blackSetting) & 0xFF));
    stats.sampleOutOfGamut = IsCompositeOutOfRange(r, g, b, gamutLevel, -25, lv.white, lv.black, lv.blackSetting) ? 1 : 0;
}

}  // namespace adjust
