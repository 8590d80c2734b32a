#include "filters/gamut/GamutLimiter.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "filters/gamut/YiqTables.h"
#include "host/ColorTables.h"
#include "host/VideoLevels.h"

namespace gamut {
namespace {

// Limits are kept within +-2^20 codes so that every 16.16 product below fits in 64 bits and
// every pixel comparison in 32; no sensible level setting comes near.
constexpr int64_t kLimitRange = int64_t(1) << 20;

inline int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

inline int32_t LumaOf(const uint8_t* lt, int32_t r, int32_t g, int32_t b) { return lt[r] + lt[256 + g] + lt[512 + b]; }

// A chroma component scaled by a 16.16 factor in 0..65536 (arithmetic shift, as the rounding of
// the scaled components has always been), kept inside the inverse rows.
inline int32_t ScaleChroma(int32_t v, int32_t s) { return std::clamp((v * s) >> 16, -256, 255); }

// A 16.16 factor num / den clamped to 0..65536; 0 when there is nothing to divide by.
inline int32_t ScaleFactor(int64_t num, int64_t den)
{
    if (den == 0)
        return 0;
    // The usual operands fit a 32-bit division (the same quotient, much cheaper than 64 bits).
    if (num > -32768 && num < 32768 && den > INT32_MIN)
        return std::clamp(int32_t(num) * 65536 / int32_t(den), 0, 65536);
    return int32_t(std::clamp<int64_t>(num * 65536 / den, 0, 65536));
}

// A channel scaled by a 16.16 factor in 0..65536, rounded: stays in 0..255.
inline int32_t ScaleChannel(int32_t v, int32_t k) { return (v * k + 0x8000) >> 16; }

// NTSC: I/Q from the forward YIQ rows, rebuilt with the inverse rows.
struct NtscChroma {
    const uint8_t* f;
    const int16_t* j;
    const uint8_t* magnitude = GetChromaMagnitudeTable();
    // Term of channel ch (0 R, 1 G, 2 B) with value v in chroma component c (0 I, 1 Q), signed
    // as Split adds it.
    int32_t Term(int c, int ch, int32_t v) const
    {
        const int32_t t = f[(c * 3 + ch) * 256 + v];
        return (ch == 0 || (c == 1 && ch == 2)) ? t : -t;
    }
    void Split(int32_t r, int32_t g, int32_t b, int32_t& i, int32_t& q) const
    {
        i = f[r] - f[256 + g] - f[512 + b];
        q = f[768 + r] - f[1024 + g] + f[1280 + b];
    }
    void Join(int32_t y, int32_t i, int32_t q, int32_t& r, int32_t& g, int32_t& b) const
    {
        r = Clamp255(y + j[i + 256] + j[512 + q + 256]);
        g = Clamp255(y + j[1024 + i + 256] + j[1536 + q + 256]);
        b = Clamp255(y + j[2048 + i + 256] + j[2560 + q + 256]);
    }
};

// PAL: U/V from the chroma terms T0-T5, rebuilt with the YUV-to-RGB terms I0-I3.
struct PalChroma {
    const uint8_t* t;
    const int16_t* inv;
    const uint8_t* magnitude = GetChromaMagnitudeTable();
    // Term of channel ch (0 R, 1 G, 2 B) with value x in chroma component c (0 U, 1 V), signed
    // as Split adds it.
    int32_t Term(int c, int ch, int32_t x) const
    {
        const int32_t t = this->t[(c * 3 + ch) * 256 + x];
        return ((c == 0 && ch == 2) || (c == 1 && ch == 0)) ? t : -t;
    }
    void Split(int32_t r, int32_t g, int32_t b, int32_t& u, int32_t& v) const
    {
        u = t[512 + b] - t[r] - t[256 + g];
        v = t[768 + r] - t[1024 + g] - t[1280 + b];
    }
    void Join(int32_t y, int32_t u, int32_t v, int32_t& r, int32_t& g, int32_t& b) const
    {
        r = Clamp255(y + inv[v + 256]);
        g = Clamp255(y + inv[512 + u + 256] + inv[1024 + v + 256]);
        b = Clamp255(y + inv[1536 + u + 256]);
    }
};

// The limiter of one pixel, for one chroma form and with or without the pedestal allowance
// (made a constant so that the frame loops carry no test for it).
template <class Chroma, bool kPedestal>
[[gnu::always_inline]] inline uint8_t LimitPixel(const Chroma& chroma, int16_t& R, int16_t& G, int16_t& B,
                                                 int16_t& Y, const uint8_t* lt, int32_t upper, int32_t lower,
                                                 int32_t limitMethod)
{
    const uint8_t* const magnitude = chroma.magnitude;
    // The pedestal allowance: chroma is measured on the colour without its 7.5 IRE set-up.
    const int32_t p = kPedestal ? 19 : 0;
    const int32_t r0 = kPedestal ? Clamp255(R - p) : R;
    const int32_t g0 = kPedestal ? Clamp255(G - p) : G;
    const int32_t b0 = kPedestal ? Clamp255(B - p) : B;
    int32_t a, c;
    chroma.Split(r0, g0, b0, a, c);
    const int32_t m = magnitude[std::min(a < 0 ? -a : a, 159) * 160 + std::min(c < 0 ? -c : c, 159)];
    const int32_t y = Y;
    // Upper limit: luma + pedestal + chroma amplitude; lower limit: luma + pedestal - chroma
    // amplitude, both from these measurements. A pixel exactly at a limit stays; most pixels
    // are inside both, tested with one branch.
    const int32_t high = m + p + y;
    const int32_t low = p + y - m;
    if (((high > upper) | (low < lower)) == 0)
        return 0;
    const bool reduceLuma = limitMethod == 0;  // any other value reduces saturation
    int32_t r = R, g = G, b = B;
    uint8_t changed = 0;

    if (high > upper) {
        if (reduceLuma) {
            const int32_t k = ScaleFactor(upper, high);
            r = ScaleChannel(r0, k), g = ScaleChannel(g0, k), b = ScaleChannel(b0, k);
        } else {
            // Chroma left to reach the limit; none when the luma alone is past it (and a pixel
            // without chroma, m = 0, becomes the grey of its own luma).
            const int32_t s = ScaleFactor(std::max(m - (high - upper), 0), m);
            a = ScaleChroma(a, s), c = ScaleChroma(c, s);
            chroma.Join(y, a, c, r, g, b);
        }
        changed = 1;
    }

    if (low < lower) {
        if (reduceLuma) {
            // Scaling toward black raises luma - chroma only toward a negative limit; at a limit
            // of 0 or more it cannot apply.
            if (lower < 0) {
                const int32_t k = ScaleFactor(lower, low);
                r = ScaleChannel(r0, k), g = ScaleChannel(g0, k), b = ScaleChannel(b0, k);
                changed = 1;
            }
        } else if (m > 0) {
            const int32_t s = ScaleFactor(y - lower, m);
            a = ScaleChroma(a, s), c = ScaleChroma(c, s);
            chroma.Join(y, a, c, r, g, b);
            changed = 1;
        }
    }

    if (changed) {
        R = int16_t(r), G = int16_t(g), B = int16_t(b);
        Y = int16_t(LumaOf(lt, r, g, b));
    }
    return changed;
}

// A mask's rows, marked only inside its own width and height.
struct MaskRows {
    uint8_t* bits = nullptr;
    int32_t rowBytes = 0, width = 0, height = 0;

    explicit MaskRows(BitmapBuffer* mask)
    {
        if (mask == nullptr)
            return;
        width = std::max(mask->header.width, 0);
        height = std::max(mask->header.height, 0);
        rowBytes = BitmapRowBytes(1, width);
        bits = BitmapRows(mask);
    }
    void Clear() const
    {
        if (bits != nullptr)
            std::memset(bits, 0, size_t(rowBytes) * size_t(height));
    }
    void Set(int32_t x, int32_t y) const
    {
        if (bits != nullptr && x < width && y < height)
            bits[size_t(y) * size_t(rowBytes) + size_t(x / 8)] |= MaskBit(x);
    }
};

// Colour cells that the limiter provably leaves alone. A cell is 8 x 8 x 8 colours (the top 5
// bits of R, G and B); its byte is 1 when every colour in it passes both limit tests. The bound
// is taken over the box: each table term's minimum and maximum over the cell's 8 values of its
// channel bound the luma and both chroma components, and the chroma magnitude table grows with
// each of |a| and |c|, so its entry at the largest |a| and |c| bounds m. A 1 therefore
// means "unchanged" exactly; a 0 only sends the pixel through the limiter.
struct InsideCells {
    static constexpr int kCells = 32;  // per channel
    uint8_t inside[kCells * kCells * kCells];  // 0 or 1, by IndexOf

    static uint32_t IndexOf(uint32_t px) { return ((px >> 9) & 0x7C00) | ((px >> 6) & 0x3E0) | ((px >> 3) & 0x1F); }

    template <class Chroma, bool kPedestal>
    void Build(const Chroma& chroma, const uint8_t* lt, int32_t upper, int32_t lower)
    {
        const int32_t p = kPedestal ? 19 : 0;
        // [channel][cell]: luma term range (raw value), chroma term ranges (pedestal-reduced).
        int32_t yLo[3][kCells], yHi[3][kCells], cLo[2][3][kCells], cHi[2][3][kCells];
        for (int ch = 0; ch < 3; ++ch) {
            for (int cell = 0; cell < kCells; ++cell) {
                yLo[ch][cell] = cLo[0][ch][cell] = cLo[1][ch][cell] = INT32_MAX;
                yHi[ch][cell] = cHi[0][ch][cell] = cHi[1][ch][cell] = INT32_MIN;
                for (int32_t v = cell * 8; v < cell * 8 + 8; ++v) {
                    const int32_t y = lt[ch * 256 + v];
                    yLo[ch][cell] = std::min(yLo[ch][cell], y), yHi[ch][cell] = std::max(yHi[ch][cell], y);
                    const int32_t pv = kPedestal ? Clamp255(v - p) : v;
                    for (int c = 0; c < 2; ++c) {
                        const int32_t t = chroma.Term(c, ch, pv);
                        cLo[c][ch][cell] = std::min(cLo[c][ch][cell], t);
                        cHi[c][ch][cell] = std::max(cHi[c][ch][cell], t);
                    }
                }
            }
        }
        const uint8_t* const magnitude = chroma.magnitude;
        auto largest = [](int32_t lo, int32_t hi) { return std::min(std::max(lo < 0 ? -lo : lo, hi < 0 ? -hi : hi), 159); };
        for (int r = 0; r < kCells; ++r) {
            for (int g = 0; g < kCells; ++g) {
                for (int b = 0; b < kCells; ++b) {
                    const int32_t a = largest(cLo[0][0][r] + cLo[0][1][g] + cLo[0][2][b],
                                              cHi[0][0][r] + cHi[0][1][g] + cHi[0][2][b]);
                    const int32_t c = largest(cLo[1][0][r] + cLo[1][1][g] + cLo[1][2][b],
                                              cHi[1][0][r] + cHi[1][1][g] + cHi[1][2][b]);
                    const int32_t m = magnitude[a * 160 + c];
                    const int32_t yl = yLo[0][r] + yLo[1][g] + yLo[2][b];
                    const int32_t yh = yHi[0][r] + yHi[1][g] + yHi[2][b];
                    inside[(r << 10) | (g << 5) | b] = uint8_t(m + p + yh <= upper && p + yl - m >= lower);
                }
            }
        }
    }
};

// What the cells depend on: the limits and the form.
struct CellsKey {
    bool built, valid, pal, pedestal;
    int32_t upper, lower;
    bool operator==(const CellsKey& o) const
    {
        return built == o.built && valid == o.valid && pal == o.pal && pedestal == o.pedestal && upper == o.upper &&
               lower == o.lower;
    }
};
// The cells of the last plain pass, kept for the next: a clip's frames are rendered with the
// same limits (the filter runs on the host's thread only).
InsideCells gLastCells;
CellsKey gLastCellsKey{};  // built false until the first pass

struct LimiterSetup {
    GamutLimits limits;
    int32_t method;
    uint8_t pedestal;
    bool pal;
    NtscChroma ntsc;
    PalChroma palChroma;
    const uint8_t* luma;

    LimiterSetup(const GamutParams& p, int32_t white, int32_t black, int32_t blackSetting)
        : limits(ComputeLimits(p.maxChromaLevel, p.videoSystem, white, black, blackSetting)),
          method(p.limitMethod),
          pedestal(p.allowPedestal),
          pal(p.videoSystem != 0),
          ntsc{GetYiqForwardTable(), GetYiqInverseTable()},
          palChroma{GetChromaTermTable(), GetYuvToRgbTable()},
          luma(GetLumaWeightTable())
    {
    }
    // Runs body(limit, cells) with the limiter of this setup's system and pedestal as a callable
    // limit(r, g, b, y) -> changed, so that the pixel loop is built once per form, and with
    // cells(table), which fills an InsideCells table for the same limiter.
    template <class Body>
    void With(Body body) const
    {
        const int32_t up = limits.upper, lo = limits.lower, m = method;
        const uint8_t* lt = luma;
        if (!limits.valid) {
            body([](int16_t&, int16_t&, int16_t&, int16_t&) { return uint8_t(0); },
                 [](InsideCells& cells) { std::memset(cells.inside, 1, sizeof cells.inside); });
        } else if (pal && pedestal) {
            body([&](int16_t& r, int16_t& g, int16_t& b, int16_t& y) {
                return LimitPixel<PalChroma, true>(palChroma, r, g, b, y, lt, up, lo, m);
            }, [&](InsideCells& cells) { cells.Build<PalChroma, true>(palChroma, lt, up, lo); });
        } else if (pal) {
            body([&](int16_t& r, int16_t& g, int16_t& b, int16_t& y) {
                return LimitPixel<PalChroma, false>(palChroma, r, g, b, y, lt, up, lo, m);
            }, [&](InsideCells& cells) { cells.Build<PalChroma, false>(palChroma, lt, up, lo); });
        } else if (pedestal) {
            body([&](int16_t& r, int16_t& g, int16_t& b, int16_t& y) {
                return LimitPixel<NtscChroma, true>(ntsc, r, g, b, y, lt, up, lo, m);
            }, [&](InsideCells& cells) { cells.Build<NtscChroma, true>(ntsc, lt, up, lo); });
        } else {
            body([&](int16_t& r, int16_t& g, int16_t& b, int16_t& y) {
                return LimitPixel<NtscChroma, false>(ntsc, r, g, b, y, lt, up, lo, m);
            }, [&](InsideCells& cells) { cells.Build<NtscChroma, false>(ntsc, lt, up, lo); });
        }
    }
};

// One packed pixel through the limiter: the pixel with its limited R, G, B and its own alpha.
template <class Limit>
inline uint32_t LimitPacked(const Limit& limit, const uint8_t* lt, uint32_t px)
{
    int16_t r = int16_t((px >> 16) & 0xFF), g = int16_t((px >> 8) & 0xFF), b = int16_t(px & 0xFF);
    int16_t luma = int16_t(LumaOf(lt, r, g, b));
    limit(r, g, b, luma);
    return (px & 0xFF000000u) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

}  // namespace

GamutLimits ComputeLimits(int32_t maxChromaLevel, int32_t videoSystem, int32_t white, int32_t black,
                          int32_t blackSetting)
{
    GamutLimits out;
    const int64_t b10 = BlackLevelTenths(blackSetting);
    if (b10 == 1000)
        return out;  // black at 100 IRE: no IRE scale
    // The lower limit lies 20 IRE below black in NTSC, 25 in PAL. A stored level far out of
    // range is held to +-2^20 IRE, as the limits themselves are.
    const int64_t lowerIre = videoSystem == 0 ? -20 : -25;
    const int64_t level = std::clamp<int64_t>(maxChromaLevel, -kLimitRange, kLimitRange);
    const int64_t upper = IreToCode(level, white, black, b10);
    const int64_t lower = IreToCode(lowerIre, white, black, b10);
    out.upper = int32_t(std::clamp(upper, -kLimitRange, kLimitRange));
    out.lower = int32_t(std::clamp(lower, -kLimitRange, kLimitRange));
    out.valid = true;
    return out;
}

uint8_t LimitPixelNtsc(int16_t& r, int16_t& g, int16_t& b, int16_t& y, const uint8_t* forward, const int16_t* inverse,
                       const uint8_t* luma, int32_t upperLimit, int32_t lowerLimit, int32_t limitMethod,
                       uint8_t allowPedestal)
{
    const NtscChroma c{forward, inverse};
    return allowPedestal ? LimitPixel<NtscChroma, true>(c, r, g, b, y, luma, upperLimit, lowerLimit, limitMethod)
                         : LimitPixel<NtscChroma, false>(c, r, g, b, y, luma, upperLimit, lowerLimit, limitMethod);
}

uint8_t LimitPixelPal(int16_t& r, int16_t& g, int16_t& b, int16_t& y, const uint8_t* forward, const int16_t* inverse,
                      const uint8_t* luma, int32_t upperLimit, int32_t lowerLimit, int32_t limitMethod,
                      uint8_t allowPedestal)
{
    const PalChroma c{forward, inverse};
    return allowPedestal ? LimitPixel<PalChroma, true>(c, r, g, b, y, luma, upperLimit, lowerLimit, limitMethod)
                         : LimitPixel<PalChroma, false>(c, r, g, b, y, luma, upperLimit, lowerLimit, limitMethod);
}

void LimitGamutFramePlain(const PixelMap& src, const PixelMap& dst, const GamutParams& p, int32_t white, int32_t black,
                          int32_t blackSetting)
{
    const LimiterSetup limiter(p, white, black, blackSetting);
    const int32_t width = std::min(src.width, dst.width);
    const int32_t height = std::min(src.height, dst.height);
    if (src.Empty() || dst.Empty())
        return;
    limiter.With([&](auto limit, auto) {
        for (int32_t y = 0; y < height; ++y) {
            const uint32_t* s = src.Row(y);
            uint32_t* d = dst.Row(y);
            for (int32_t x = 0; x < width; ++x)
                d[x] = LimitPacked(limit, limiter.luma, s[x]);
        }
    });
}

void LimitGamutFrame(const PixelMap& src, const PixelMap& dst, const GamutParams& p, const GamutAnalysis* analysis,
                     SampleStatistics* stats, int32_t white, int32_t black, int32_t blackSetting)
{
    const LimiterSetup limiter(p, white, black, blackSetting);
    const int32_t width = std::min(src.width, dst.width);
    const int32_t height = std::min(src.height, dst.height);
    const bool frame = !src.Empty() && !dst.Empty();

    if (stats == nullptr) {
        if (!frame)
            return;
        const CellsKey key{true, limiter.limits.valid, limiter.pal, limiter.pedestal != 0, limiter.limits.upper,
                           limiter.limits.lower};
        limiter.With([&](auto limit, auto fillCells) {
            const InsideCells& cells = gLastCells;
            if (!(key == gLastCellsKey)) {
                fillCells(gLastCells);
                gLastCellsKey = key;
            }
            // The last pixel and its result (runs of one colour are looked at once), and the
            // recent results of the limiter by a hash of the pixel (a few colours repeating
            // near the gamut's edge are limited once each). Every pair holds a pixel and its
            // true result from the start: pixel 0 and its result.
            struct Recent {
                uint32_t in, out;
            } recent[256];
            const Recent zero{0, LimitPacked(limit, limiter.luma, 0)};
            std::fill(std::begin(recent), std::end(recent), zero);
            uint32_t lastIn = zero.in, lastOut = zero.out;
            auto one = [&](uint32_t px) {
                if (px == lastIn)
                    return lastOut;
                lastIn = px;
                if (cells.inside[InsideCells::IndexOf(px)])
                    return lastOut = px;
                Recent& e = recent[(px * 0x9E3779B1u) >> 24];
                if (e.in != px)
                    e.in = px, e.out = LimitPacked(limit, limiter.luma, px);
                return lastOut = e.out;
            };
            for (int32_t y = 0; y < height; ++y) {
                const uint32_t* s = src.Row(y);
                uint32_t* d = dst.Row(y);
                int32_t x = 0;
#if defined(__SSE2__)
                // Eight pixels at a time: a block that repeats the last colour, or whose eight
                // cells are all inside, is stored without the limiter.
                const __m128i rMask = _mm_set1_epi32(0x7C00), gMask = _mm_set1_epi32(0x3E0),
                              bMask = _mm_set1_epi32(0x1F);
                auto cellIndex = [&](__m128i v) {
                    return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 9), rMask),
                                                     _mm_and_si128(_mm_srli_epi32(v, 6), gMask)),
                                        _mm_and_si128(_mm_srli_epi32(v, 3), bMask));
                };
                for (; x + 8 <= width; x += 8) {
                    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
                    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x + 4));
                    __m128i* out = reinterpret_cast<__m128i*>(d + x);
                    const __m128i last = _mm_set1_epi32(int32_t(lastIn));
                    if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(v0, last), _mm_cmpeq_epi32(v1, last))) ==
                        0xFFFF) {
                        const __m128i result = _mm_set1_epi32(int32_t(lastOut));
                        _mm_storeu_si128(out, result), _mm_storeu_si128(out + 1, result);
                        continue;
                    }
                    // The eight cell indices (below 2^15) as 16-bit lanes.
                    const __m128i index = _mm_packs_epi32(cellIndex(v0), cellIndex(v1));
                    const uint8_t* in = cells.inside;
                    if (in[_mm_extract_epi16(index, 0)] & in[_mm_extract_epi16(index, 1)] &
                        in[_mm_extract_epi16(index, 2)] & in[_mm_extract_epi16(index, 3)] &
                        in[_mm_extract_epi16(index, 4)] & in[_mm_extract_epi16(index, 5)] &
                        in[_mm_extract_epi16(index, 6)] & in[_mm_extract_epi16(index, 7)]) {
                        _mm_storeu_si128(out, v0), _mm_storeu_si128(out + 1, v1);
                        lastIn = lastOut = s[x + 7];
                        continue;
                    }
                    for (int32_t k = 0; k < 8; ++k)
                        d[x + k] = one(s[x + k]);
                }
#endif
                for (; x < width; ++x)
                    d[x] = one(s[x]);
            }
        });
        return;
    }

    // Analysis pass: a mask pair takes part only when enabled and both of its masks are given.
    GamutAnalysis none;
    const GamutAnalysis& a = analysis != nullptr ? *analysis : none;
    const bool zebra = analysis != nullptr && p.zebraEnable && a.zebraMaskDst && a.zebraMaskSrc;
    const bool gamutMarks = analysis != nullptr && p.gamutWarnEnable && a.gamutMaskDst && a.gamutMaskSrc;
    const MaskRows zebraDst(zebra ? a.zebraMaskDst : nullptr), zebraSrc(zebra ? a.zebraMaskSrc : nullptr);
    const MaskRows gamutDst(gamutMarks ? a.gamutMaskDst : nullptr), gamutSrc(gamutMarks ? a.gamutMaskSrc : nullptr);
    zebraDst.Clear(), zebraSrc.Clear(), gamutDst.Clear(), gamutSrc.Clear();
    if (a.zebraMaskValid != nullptr)
        *a.zebraMaskValid = 0;
    if (a.gamutMaskValid != nullptr)
        *a.gamutMaskValid = 0;
    const int32_t threshold = int32_t(int64_t(a.zebraLevel) * 255 / 100);
    auto zebraHit = [&](int32_t r, int32_t g, int32_t b, int32_t y) {
        if (a.zebraType == 1)
            return y >= threshold;
        if (a.zebraType == 0)
            return r >= threshold || g >= threshold || b >= threshold;
        return false;
    };

    FrameFigures figures;
    limiter.With([&](auto limit, auto) {
        for (int32_t y = 0; frame && y < height; ++y) {
            const uint32_t* s = src.Row(y);
            uint32_t* d = dst.Row(y);
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t px = s[x];
                const int16_t r0 = int16_t((px >> 16) & 0xFF), g0 = int16_t((px >> 8) & 0xFF), b0 = int16_t(px & 0xFF);
                const int16_t y0 = int16_t(LumaOf(limiter.luma, r0, g0, b0));
                int16_t r = r0, g = g0, b = b0, luma = y0;
                const uint8_t changed = limit(r, g, b, luma);
                figures.Add(r, g, b, luma);
                if (gamutMarks && changed) {
                    gamutDst.Set(x, y), gamutSrc.Set(x, y);
                    if (a.gamutMaskValid != nullptr)
                        *a.gamutMaskValid = 1;
                }
                if (zebra) {
                    bool marked = false;
                    if (zebraHit(r, g, b, luma))
                        zebraDst.Set(x, y), marked = true;
                    if (zebraHit(r0, g0, b0, y0))
                        zebraSrc.Set(x, y), marked = true;
                    if (marked && a.zebraMaskValid != nullptr)
                        *a.zebraMaskValid = 1;
                }
                d[x] = (px & 0xFF000000u) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
            }
        }
    });
    StoreFrameFigures(figures, *stats, white, black, blackSetting);
    ProcessSample(*stats, p, white, black, blackSetting);
}

void ProcessSample(SampleStatistics& stats, const GamutParams& p, int32_t white, int32_t black, int32_t blackSetting)
{
    const LimiterSetup limiter(p, white, black, blackSetting);
    int16_t r = stats.sampleColor[1], g = stats.sampleColor[2], b = stats.sampleColor[3];
    int16_t y = int16_t(LumaOf(limiter.luma, r, g, b));
    limiter.With([&](auto limit, auto) { stats.sampleOutOfGamut = limit(r, g, b, y); });
    stats.sampleResult[1] = uint8_t(r);
    stats.sampleResult[2] = uint8_t(g);
    stats.sampleResult[3] = uint8_t(b);
    stats.sampleIre = int8_t(CodeToIre(y, white, black, blackSetting));
}

}  // namespace gamut
