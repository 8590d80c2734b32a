#include "filters/adjust/AdjustEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <new>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if TW_VECTOR_AVX2
#include <immintrin.h>
#endif

#include "filters/adjust/CurveTables.h"
#include "filters/shared/VectorCode.h"
#include "host/FixedTerm.h"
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
    // Hoisted lookups of the fast loops: rgb[red[i]] and the like.
    uint8_t rgbOfRed[256], rgbOfGreen[256], rgbOfBlue[256];
    // The luma and chroma sums packed per channel (through the channel curves): bits 0-9 the luma
    // weight, 10-19 the U term + 128, 20-29 the V term + 160, so that one addition of three
    // entries gives Y, U + 384 and V + 480 without carries between the fields (each term + its
    // offset is 0..317 and the sums stay below 1024).
    uint32_t yuvOfRed[256], yuvOfGreen[256], yuvOfBlue[256];
    // The U and V terms of an adjusted colour for the rotation: bits 0-15 U term + 256, 16-31
    // V term + 256.
    uint32_t uvOfRed[256], uvOfGreen[256], uvOfBlue[256];
    // The I terms of a chroma pair, fused with the chroma curve (curved) or without it (plain):
    // for U the green and blue terms, for V the red and green terms.
    struct TermPair {
        int16_t first, second;
    };
    TermPair curvedUStore[256], curvedVStore[512], plainUStore[512], plainVStore[512];
    const TermPair* curvedU = curvedUStore + 128;
    const TermPair* curvedV = curvedVStore + 256;
    const TermPair* plainU = plainUStore + 256;
    const TermPair* plainV = plainVStore + 256;
    // The rotation's products: for U (Cs8, Sn8), for V (-Sn16, Cs16), so that U' and V' are one
    // sum of two pairs.
    TermPair rotUStore[256], rotVStore[512];
    const TermPair* rotU = rotUStore + 128;
    const TermPair* rotV = rotVStore + 256;
    // satMix of the clamped channel for every unclamped one (-768..1023).
    int32_t satOfStore[1792];
    const int32_t* satOf = satOfStore + 768;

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
    auto yuv = [](int32_t y, int32_t u, int32_t v) { return uint32_t(y) | uint32_t(u + 128) << 10 | uint32_t(v + 160) << 20; };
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
    for (int32_t u = -128; u < 128; ++u) {
        const int32_t curved = u < -111 || u > 111 ? 0 : ChromaThroughCurve(u, curve[kCurveChroma], kUStretch);
        curvedUStore[u + 128] = TermPair{c.i1[curved], c.i3[curved]};
        rotUStore[u + 128] = rotate ? TermPair{cs8[u], sn8[u]} : TermPair{0, 0};
    }
    for (int32_t v = -256; v < 256; ++v) {
        const int32_t curved = v < -157 || v > 157 ? 0 : ChromaThroughCurve(v, curve[kCurveChroma], kVStretch);
        curvedVStore[v + 256] = TermPair{c.i0[curved], c.i2[curved]};
        plainUStore[v + 256] = TermPair{c.i1[v], c.i3[v]};
        plainVStore[v + 256] = TermPair{c.i0[v], c.i2[v]};
        rotVStore[v + 256] = rotate ? TermPair{int16_t(-sn16[v]), cs16[v]} : TermPair{0, 0};
    }
    for (int32_t x = -768; x < 1024; ++x)
        satOfStore[x + 768] = satMix[Clamp255(x)];
}

// Which pixel steps run, as bits: the colour rebuilt from the luma (luma or chroma curve not
// the identity), the chroma curve, the rotation, the saturation.
enum : int32_t { kStepRebuild = 1, kStepChroma = 2, kStepRotate = 4, kStepSaturate = 8 };
// The 32-pixel loop's chroma curve as arithmetic (VectorTables::chromaLineFits), with kStepChroma.
constexpr int32_t kStepChromaLine = 16;

// The pixel steps for one source pixel, one lookup at a time as they are defined; y1 receives
// the adjusted luma. The reference of the fast kernels, and the sample's first three steps.
inline uint32_t AdjustPixel(const Prepared& t, uint32_t s, int32_t& y1)
{
    const ColorTerms& ct = t.ct;
    const int32_t r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
    const uint8_t* rgb = t.curve[kCurveRgb];
    int32_t r1 = rgb[t.curve[kCurveRed][r]], g1 = rgb[t.curve[kCurveGreen][g]], b1 = rgb[t.curve[kCurveBlue][b]];
    const int32_t yy = t.curve[kCurveLuma][ct.Y(r1, g1, b1)];
    y1 = yy;
    if (!t.lumaIdentity || !t.chromaIdentity) {
        int32_t u = ct.U(r1, g1, b1), v = ct.V(r1, g1, b1);
        if (!t.chromaIdentity) {
            u = ChromaThroughCurve(u, t.curve[kCurveChroma], kUStretch);
            v = ChromaThroughCurve(v, t.curve[kCurveChroma], kVStretch);
        }
        r1 = Clamp255(yy + ct.i0[v]);
        g1 = Clamp255(yy + ct.i1[u] + ct.i2[v]);
        b1 = Clamp255(yy + ct.i3[u]);
    }
    if (t.rotate) {
        // |U'| and |V'| stay below sqrt(111^2 + 157^2) < 193, inside the I tables.
        const int32_t u = ct.U(r1, g1, b1), v = ct.V(r1, g1, b1);
        const int32_t ur = t.cs8[u] - t.sn16[v];
        const int32_t vr = t.sn8[u] + t.cs16[v];
        r1 = Clamp255(yy + ct.i0[vr]);
        g1 = Clamp255(yy + ct.i1[ur] + ct.i2[vr]);
        b1 = Clamp255(yy + ct.i3[ur]);
    }
    if (t.saturate) {
        const int32_t m = t.satMix[256 + yy];
        r1 = Clamp255(m + t.satMix[r1]);
        g1 = Clamp255(m + t.satMix[g1]);
        b1 = Clamp255(m + t.satMix[b1]);
    }
    return (s & 0xFF000000u) | uint32_t(r1) << 16 | uint32_t(g1) << 8 | uint32_t(b1);
}

// The pixel steps with the fused tables (each equal to the lookups it replaces), the steps fixed
// at compile time. Chroma values stay inside the tables: U, V of a colour within -111..111 and
// -157..157, after the chroma curve within -112..112 and -158..158, after the rotation below 193.
template <int32_t Steps>
inline uint32_t AdjustPixelFast(const Prepared& t, uint32_t s, int32_t& y1)
{
    const int32_t r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
    const uint32_t sum = t.yuvOfRed[r] + t.yuvOfGreen[g] + t.yuvOfBlue[b];
    const int32_t yy = t.curve[kCurveLuma][sum & 0x3FF];
    y1 = yy;
    // Channel offsets from the luma: the colour is (yy + dr, yy + dg, yy + db) before its clamp.
    int32_t dr, dg, db;
    if (Steps & kStepRebuild) {
        const int32_t u = int32_t((sum >> 10) & 0x3FF) - 384, v = int32_t(sum >> 20) - 480;
        const Prepared::TermPair tu = (Steps & kStepChroma) ? t.curvedU[u] : t.plainU[u];
        const Prepared::TermPair tv = (Steps & kStepChroma) ? t.curvedV[v] : t.plainV[v];
        dr = tv.first, dg = tu.first + tv.second, db = tu.second;
    } else {
        dr = t.rgbOfRed[r] - yy, dg = t.rgbOfGreen[g] - yy, db = t.rgbOfBlue[b] - yy;
    }
    if (Steps & kStepRotate) {
        const int32_t r2 = Clamp255(yy + dr), g2 = Clamp255(yy + dg), b2 = Clamp255(yy + db);
        const uint32_t uv = t.uvOfRed[r2] + t.uvOfGreen[g2] + t.uvOfBlue[b2];
        const Prepared::TermPair pu = t.rotU[int32_t(uv & 0xFFFF) - 768], pv = t.rotV[int32_t(uv >> 16) - 768];
        const Prepared::TermPair tu = t.plainU[pu.first + pv.first], tv = t.plainV[pu.second + pv.second];
        dr = tv.first, dg = tu.first + tv.second, db = tu.second;
    }
    int32_t r4, g4, b4;
    if (Steps & kStepSaturate) {
        const int32_t m = t.satMix[256 + yy];
        r4 = Clamp255(m + t.satOf[yy + dr]), g4 = Clamp255(m + t.satOf[yy + dg]), b4 = Clamp255(m + t.satOf[yy + db]);
    } else {
        r4 = Clamp255(yy + dr), g4 = Clamp255(yy + dg), b4 = Clamp255(yy + db);
    }
    return (s & 0xFF000000u) | uint32_t(r4) << 16 | uint32_t(g4) << 8 | uint32_t(b4);
}

// The same steps over a block of pixels, one step at a time for the whole block: each loop has
// short chains of lookups that overlap from pixel to pixel, where one pixel's whole chain would
// keep the core waiting on its loads. The clamps and the packing into pixels run eight pixels at
// a time with SSE2: an int16 sum saturated (adds) and then packed to bytes with unsigned
// saturation (packus) is the sum clamped to 0..255.
constexpr int32_t kBlock = 256;

// Channel values of a block: the luma and the offsets from it, or (saturation) the mix terms.
struct BlockLanes {
    alignas(16) int16_t yy[kBlock];
    alignas(16) int16_t a[kBlock], b[kBlock], c[kBlock];  // red, green, blue
};

// out[i] = clamp(base[i] + off[i]) for i < n (n a multiple of 8 with SSE2).
inline void ClampSums(const int16_t* base, const int16_t* off, uint8_t* out, int32_t n)
{
#if defined(__SSE2__)
    for (int32_t i = 0; i < n; i += 8) {
        const __m128i sum = _mm_adds_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(base + i)),
                                           _mm_load_si128(reinterpret_cast<const __m128i*>(off + i)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(sum, sum));
    }
#else
    for (int32_t i = 0; i < n; ++i)
        out[i] = uint8_t(Clamp255(base[i] + off[i]));
#endif
}

// d[i] = alpha of s[i] | clamp(base + r) << 16 | clamp(base + g) << 8 | clamp(base + b), with
// base[i] per pixel.
inline void PackSums(const int16_t* base, const int16_t* r, const int16_t* g, const int16_t* b, const uint32_t* s,
                     uint32_t* d, int32_t n)
{
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(int32_t(0xFF000000u));
    for (; i + 8 <= n; i += 8) {
        const __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(base + i));
        const __m128i r8 = _mm_packus_epi16(_mm_adds_epi16(y, _mm_load_si128(reinterpret_cast<const __m128i*>(r + i))),
                                            _mm_setzero_si128());
        const __m128i g8 = _mm_packus_epi16(_mm_adds_epi16(y, _mm_load_si128(reinterpret_cast<const __m128i*>(g + i))),
                                            _mm_setzero_si128());
        const __m128i b8 = _mm_packus_epi16(_mm_adds_epi16(y, _mm_load_si128(reinterpret_cast<const __m128i*>(b + i))),
                                            _mm_setzero_si128());
        const __m128i bg = _mm_unpacklo_epi8(b8, g8);                    // B G pairs
        const __m128i r0 = _mm_unpacklo_epi8(r8, _mm_setzero_si128());   // R 0 pairs
        const __m128i lo = _mm_unpacklo_epi16(bg, r0), hi = _mm_unpackhi_epi16(bg, r0);
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(lo, _mm_and_si128(s0, alphaMask)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), _mm_or_si128(hi, _mm_and_si128(s1, alphaMask)));
    }
#endif
    for (; i < n; ++i)
        d[i] = (s[i] & 0xFF000000u) | uint32_t(Clamp255(base[i] + r[i])) << 16 |
               uint32_t(Clamp255(base[i] + g[i])) << 8 | uint32_t(Clamp255(base[i] + b[i]));
}

// The steps of AdjustPixelFast for n <= kBlock pixels; luma (when given) receives each Y1.
template <int32_t Steps>
void AdjustBlock(const Prepared& t, const uint32_t* s, uint32_t* d, int32_t n, uint8_t* luma)
{
    BlockLanes L;
    const uint32_t* yuvOfRed = t.yuvOfRed;
    const uint32_t* yuvOfGreen = t.yuvOfGreen;
    const uint32_t* yuvOfBlue = t.yuvOfBlue;
    const uint8_t* lumaCurve = t.curve[kCurveLuma];
    // The block rounded up to whole groups of eight; the lanes past n hold zeros, which every
    // step reads as a valid colour, and are never stored.
    const int32_t n8 = (n + 7) & ~7;
    for (int32_t i = n; i < n8; ++i)
        L.yy[i] = L.a[i] = L.b[i] = L.c[i] = 0;
    // Step 1-3: the luma and the colour rebuilt from it, as offsets from the luma.
    {
        const Prepared::TermPair* tabU = (Steps & kStepChroma) ? t.curvedU : t.plainU;
        const Prepared::TermPair* tabV = (Steps & kStepChroma) ? t.curvedV : t.plainV;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t p = s[i];
            const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const uint32_t sum = yuvOfRed[r] + yuvOfGreen[g] + yuvOfBlue[b];
            const int32_t yy = lumaCurve[sum & 0x3FF];
            L.yy[i] = int16_t(yy);
            if (luma != nullptr)
                luma[i] = uint8_t(yy);
            if (Steps & kStepRebuild) {
                const int32_t u = int32_t((sum >> 10) & 0x3FF) - 384, v = int32_t(sum >> 20) - 480;
                const Prepared::TermPair tu = tabU[u], tv = tabV[v];
                L.a[i] = tv.first, L.b[i] = int16_t(tu.first + tv.second), L.c[i] = tu.second;
            } else {
                L.a[i] = int16_t(t.rgbOfRed[r] - yy), L.b[i] = int16_t(t.rgbOfGreen[g] - yy);
                L.c[i] = int16_t(t.rgbOfBlue[b] - yy);
            }
        }
    }
    if (Steps & kStepRotate) {
        alignas(16) uint8_t r2[kBlock], g2[kBlock], b2[kBlock];
        ClampSums(L.yy, L.a, r2, n8);
        ClampSums(L.yy, L.b, g2, n8);
        ClampSums(L.yy, L.c, b2, n8);
        const uint32_t* uvOfRed = t.uvOfRed;
        const uint32_t* uvOfGreen = t.uvOfGreen;
        const uint32_t* uvOfBlue = t.uvOfBlue;
        const Prepared::TermPair* rotU = t.rotU;
        const Prepared::TermPair* rotV = t.rotV;
        const Prepared::TermPair* plainU = t.plainU;
        const Prepared::TermPair* plainV = t.plainV;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t uv = uvOfRed[r2[i]] + uvOfGreen[g2[i]] + uvOfBlue[b2[i]];
            const Prepared::TermPair pu = rotU[int32_t(uv & 0xFFFF) - 768], pv = rotV[int32_t(uv >> 16) - 768];
            const Prepared::TermPair tu = plainU[pu.first + pv.first], tv = plainV[pu.second + pv.second];
            L.a[i] = tv.first, L.b[i] = int16_t(tu.first + tv.second), L.c[i] = tu.second;
        }
    }
    if (Steps & kStepSaturate) {
        // The mix terms: satMix of each clamped channel over m = satMix[256 + Y1], both int16
        // (a stored table can hold any), their sum saturated before the clamp.
        const int32_t* satOf = t.satOf;
        const int32_t* satMix = t.satMix;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t yy = L.yy[i];
            L.a[i] = int16_t(satOf[yy + L.a[i]]), L.b[i] = int16_t(satOf[yy + L.b[i]]);
            L.c[i] = int16_t(satOf[yy + L.c[i]]);
            L.yy[i] = int16_t(satMix[256 + yy]);
        }
    }
    PackSums(L.yy, L.a, L.b, L.c, s, d, n);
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

// The step-by-step loop: the reference of the fast ones.
void AdjustRowsReference(const Prepared& t, const PixelMap& src, const PixelMap& dst, int32_t w, int32_t h)
{
    int32_t y1;
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* s = src.Row(y);
        uint32_t* d = dst.Row(y);
        for (int32_t x = 0; x < w; ++x)
            d[x] = AdjustPixel(t, s[x], y1);
    }
}

// The results of the most recent pixel values, direct-mapped by a hash of the whole pixel: a
// frame repeats colours (flat areas, graphics, quantised gradients) far more often than it has
// new ones, and a hit costs two loads instead of the whole chain of steps. Keyed with alpha, so
// that a value is the finished pixel; frames hold one alpha nearly always.
struct ColourCache {
    static constexpr int32_t kBits = 12;
    uint32_t key[1 << kBits];    // pixel value
    uint32_t value[1 << kBits];  // its adjusted pixel
    uint8_t luma[1 << kBits];    // its adjusted luma (the analysis mode)

    // An empty slot holds a key that hashes to another slot, which no pixel looked up there
    // can equal.
    ColourCache()
    {
        for (uint32_t i = 0; i < (1u << kBits); ++i)
            key[i] = Slot(0u) != i ? 0u : 1u;
    }
    static constexpr uint32_t Slot(uint32_t pixel) { return (pixel * 2654435761u) >> (32 - kBits); }
};
static_assert(ColourCache::Slot(0u) != ColourCache::Slot(1u), "the empty keys 0 and 1 hash apart");

// A colour's cache value: the adjusted colour, the adjusted luma in the top byte. Kept out of
// the span's loop so that the loop's values stay in registers.
template <int32_t Steps>
#if defined(__GNUC__)
__attribute__((noinline))
#endif
uint32_t CacheValue(const Prepared& t, uint32_t colour)
{
    int32_t y1;
    const uint32_t v = AdjustPixelFast<Steps>(t, colour, y1);
    return v | uint32_t(y1) << 24;
}

// One span of a row, through the cache when `cached`: the cached value keeps the adjusted
// colour in its low 24 bits and the adjusted luma in its top byte, which `luma` receives per
// pixel when Luma (the analysis mode). Returns the number of pixels computed (cache misses).
template <int32_t Steps, bool Luma>
int32_t AdjustSpan(const Prepared& t, const uint32_t* s, uint32_t* d, int32_t n, ColourCache& cache, bool cached,
                   uint8_t* luma)
{
    if (!cached) {
        for (int32_t x = 0; x < n; x += kBlock)
            AdjustBlock<Steps>(t, s + x, d + x, n - x < kBlock ? n - x : kBlock, Luma ? luma + x : nullptr);
        return n;
    }
    if (n <= 0)
        return 0;
    // The pixel before and its result: a run of one pixel value (bars, flat areas, the steps of
    // a ramp) costs one comparison and one store a pixel, with SSE2 one of each for four pixels.
    uint32_t runPixel = ~s[0], runOut = 0;
    uint8_t runLuma = 0;
    int32_t misses = 0;
    auto one = [&](int32_t x) {
        const uint32_t pixel = s[x];
        if (pixel != runPixel) {
            const uint32_t slot = ColourCache::Slot(pixel);
            if (cache.key[slot] != pixel) {
                const uint32_t v = CacheValue<Steps>(t, pixel & 0x00FFFFFFu);
                cache.key[slot] = pixel;
                cache.value[slot] = (pixel & 0xFF000000u) | (v & 0x00FFFFFFu);
                cache.luma[slot] = uint8_t(v >> 24);
                ++misses;
            }
            runPixel = pixel, runOut = cache.value[slot];
            if (Luma)
                runLuma = cache.luma[slot];
        }
        d[x] = runOut;
        if (Luma)
            luma[x] = runLuma;
    };
    int32_t x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= n; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, _mm_set1_epi32(int32_t(runPixel)))) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_set1_epi32(int32_t(runOut)));
            if (Luma)
                luma[x] = luma[x + 1] = luma[x + 2] = luma[x + 3] = runLuma;
            continue;
        }
        one(x), one(x + 1), one(x + 2), one(x + 3);
    }
#endif
    for (; x < n; ++x)
        one(x);
    return misses;
}

typedef int32_t (*SpanKernel)(const Prepared&, const uint32_t*, uint32_t*, int32_t, ColourCache&, bool, uint8_t*);

// Whether a span goes through the cache: while the spans before paid (no more than one pixel in
// `missShare` missed: flat graphics, quantised gradients, few colours), when three in four of the
// span's first pixels repeat their left neighbour, and else again after 16 spans, then after
// twice as many at each try in a row that fails (up to 512), so that photographs and noise, whose
// colours the cache misses, spend next to nothing on tries. A miss costs the scalar steps, which
// the block loop takes about twice as long for as a hit, the AVX2 loop more than ten times.
struct CachePolicy {
    static constexpr int32_t kLook = 64;
    int32_t missShare = 2;
    bool cached = true;
    int32_t uncachedSpans = 0;
    int32_t retryAfter = 16;
    bool failedBefore = false;

    bool TryCache(const uint32_t* s, int32_t n)
    {
        if (cached || ++uncachedSpans >= retryAfter)
            return true;
        const int32_t look = n < kLook ? n : kLook;
        int32_t repeats = 0;
        for (int32_t i = 1; i < look; ++i)
            repeats += s[i] == s[i - 1] ? 1 : 0;
        return repeats * 4 >= look * 3;
    }
    // The misses of a span (or of its first pixels) that went through the cache.
    void Update(int32_t misses, int32_t n)
    {
        cached = misses * missShare <= n;
        uncachedSpans = 0;
        if (cached)
            retryAfter = 16, failedBefore = false;
        else
            retryAfter = failedBefore ? std::min(retryAfter * 2, 512) : 16, failedBefore = true;
    }
};

// The cached, fused kernel with the record's steps fixed at compile time; with the per-pixel
// luma for the analysis mode.
// Which pixel steps a prepared call runs (the kStep bits).
int32_t StepsOf(const Prepared& t)
{
    return (t.lumaIdentity && t.chromaIdentity ? 0 : kStepRebuild) | (t.chromaIdentity ? 0 : kStepChroma) |
           (t.rotate ? kStepRotate : 0) | (t.saturate ? kStepSaturate : 0);
}

template <bool Luma>
SpanKernel PickSpanKernel(const Prepared& t)
{
    switch (StepsOf(t)) {
    case 0: return AdjustSpan<0, Luma>;
    case 1: return AdjustSpan<1, Luma>;
    case 3: return AdjustSpan<3, Luma>;
    case 4: return AdjustSpan<4, Luma>;
    case 5: return AdjustSpan<5, Luma>;
    case 7: return AdjustSpan<7, Luma>;
    case 8: return AdjustSpan<8, Luma>;
    case 9: return AdjustSpan<9, Luma>;
    case 11: return AdjustSpan<11, Luma>;
    case 12: return AdjustSpan<12, Luma>;
    case 13: return AdjustSpan<13, Luma>;
    default: return AdjustSpan<15, Luma>;  // 15; the chroma curve never comes without the rebuild
    }
}

// A table row over x = 0..count-1 (count <= 256) as 16-bit arithmetic, for the vector loops
// that work sixteen pixels to a register: times x + floor((floor((x << scale) * multiplier /
// 2^16) + addend) / 2^shift), a signed multiply keeping the high half, an addition and an
// arithmetic shift, every intermediate inside int16. `times` takes the whole part of a slope
// steeper than 1, which the 16-bit multiplier could not hold finely enough. shift -1 when no
// such form reproduces every entry.
struct NarrowTerm {
    int32_t times = 0, scale = 7, multiplier = 0, addend = 0, shift = -1;
};

NarrowTerm FindNarrowTerm(const int32_t* given, int32_t count)
{
    const int32_t times = (given[count - 1] - given[0]) / (count - 1);
    int32_t row[256];
    for (int32_t x = 0; x < count; ++x)
        row[x] = given[x] - times * x;
    for (int32_t scale = 7; scale >= 4; --scale) {
        auto inner = [scale](int32_t x, int64_t multiplier) { return int32_t((int64_t(x << scale) * multiplier) >> 16); };
        for (int32_t shift = 0; shift <= 8; ++shift) {
            const int64_t unit = int64_t(1) << shift;
            // The slope through the two ends, give or take 64 steps.
            const int64_t around = int64_t(row[count - 1] - row[0]) * (int64_t(1) << (16 - scale + shift)) / (count - 1);
            for (int64_t multiplier = around - 64; multiplier <= around + 64; ++multiplier) {
                if (multiplier < -32768 || multiplier > 32767)
                    continue;
                int64_t low = -32768, high = 32767;
                for (int32_t x = 0; x < count && low <= high; ++x) {
                    const int64_t in = inner(x, multiplier);
                    low = std::max(low, row[x] * unit - in);
                    high = std::min(high, (row[x] + 1) * unit - 1 - in);
                }
                if (low > high)
                    continue;
                bool inside = true;  // the sums stay inside int16
                for (int32_t x = 0; x < count && inside; ++x) {
                    const int64_t sum = inner(x, multiplier) + low;
                    inside = sum >= -32768 && sum <= 32767;
                }
                if (inside)
                    return {times, scale, int32_t(multiplier), int32_t(low), shift};
            }
        }
    }
    return {};
}

// A table row over x = 0..count-1 (count <= 256) in the cheaper form the 32-pixel loop tries
// first: sign (times x + floor(x multiplier / 2^16)) with an unsigned 16-bit multiplier, one
// multiply keeping the high half and at most one more step (the rows of truncated products,
// trunc(x s), mostly have it). `fits` false when no such form reproduces every entry.
struct FloorTerm {
    int32_t sign = 1, times = 0, multiplier = 0;
    bool fits = false;
};

FloorTerm FindFloorTerm(const int32_t* given, int32_t count)
{
    if (given[0] != 0 || count < 2)
        return {};
    const int32_t sign = given[count - 1] < 0 ? -1 : 1;
    const int32_t around = sign * given[count - 1] / (count - 1);
    for (const int32_t times : {around, around - 1, around + 1}) {
        if (times < 0)
            continue;
        // Every x asks rest * 2^16 <= x multiplier < (rest + 1) * 2^16.
        int64_t low = 0, high = 65535;
        for (int32_t x = 1; x < count && low <= high; ++x) {
            const int64_t rest = int64_t(sign) * given[x] - int64_t(times) * x;
            if (rest < 0) {
                low = high + 1;
                break;
            }
            low = std::max(low, (rest * 65536 + x - 1) / x);
            high = std::min(high, ((rest + 1) * 65536 + x - 1) / x - 1);
        }
        if (low <= high)
            return {sign, times, int32_t(low), true};
    }
    return {};
}

// ChromaThroughCurve of a magnitude m (0..157) when the curve below its first 255 is the line
// `line`, as the 32-pixel loop works it out in uint16 lanes: the index (m stretch) >> 16 as m
// (twice for U) plus a high-half product, the line's entry there clamped to 255, and the
// division by the stretch as a high-half product with 2^32 / stretch rounded down (exact for
// every entry 0..255). Every step is exact in 16 bits for the magnitudes it gets; VectorTables
// compares the results with the rows.
constexpr uint32_t kUShrink = 28784, kVShrink = 40606;  // floor(2^32 / kUStretch), floor(2^32 / kVStretch)
// The stretches less their whole parts (2 for U, 1 for V), the index's high-half products.
constexpr uint32_t kUStretchFraction = kUStretch - 131072, kVStretchFraction = kVStretch - 65536;
inline uint32_t HighHalf(uint32_t a, uint32_t b) { return (a * b) >> 16; }
int32_t ChromaLineOf(const FloorTerm& line, int32_t m, int32_t stretch)
{
    const bool isU = stretch == kUStretch;
    const uint32_t index = uint32_t(isU ? 2 * m : m) + HighHalf(uint32_t(m), isU ? kUStretchFraction : kVStretchFraction);
    const int32_t entry = int16_t(uint16_t(index * uint32_t(line.times) + HighHalf(index, uint32_t(line.multiplier))));
    const uint32_t clamped = uint32_t(entry < 255 ? entry : 255);
    return entry < 0 ? -1 : int32_t(HighHalf(clamped, isU ? kUShrink : kVShrink));
}

// Fixed-point forms of the colour tables (host/FixedTerm.h), fitted once and checked against
// every entry: the luma weights and chroma terms over 0..255, the YUV-to-RGB terms over the
// magnitude 0..255 (those rows are odd, I[-c] = -I[c], so a term and the sign give every entry).
// `usable` false when a row has no such form; the vector loops are then not used.
struct ColorFits {
    FixedTerm lt[3], t[6], i[4];
    bool usable = true;
};

const ColorFits& Fits()
{
    static const ColorFits fits = [] {
        ColorFits f;
        const ColorTerms ct;
        int32_t row[256];
        auto fit = [&f, &row]() {
            const FixedTerm term = FindFixedTerm(row, 0, 256);
            f.usable = f.usable && term.shift != 0;
            return term;
        };
        for (int32_t k = 0; k < 3; ++k) {
            for (int32_t v = 0; v < 256; ++v)
                row[v] = ct.lt[k * 256 + v];
            f.lt[k] = fit();
        }
        const uint8_t* const terms[6] = {ct.t0, ct.t1, ct.t2, ct.t3, ct.t4, ct.t5};
        for (int32_t k = 0; k < 6; ++k) {
            for (int32_t v = 0; v < 256; ++v)
                row[v] = terms[k][v];
            f.t[k] = fit();
        }
        const int16_t* const inverse[4] = {ct.i0, ct.i1, ct.i2, ct.i3};
        for (int32_t k = 0; k < 4; ++k) {
            for (int32_t c = 0; c < 256; ++c) {
                row[c] = inverse[k][c];
                f.usable = f.usable && inverse[k][-c] == -inverse[k][c];
            }
            f.i[k] = fit();
        }
        return f;
    }();
    return fits;
}

// The colour tables' rows as 16-bit arithmetic for the 32-pixel loop, each a rounding multiply
// (mulhrs: (x m + 2^14) >> 15, one instruction) plus a whole multiple of x, except the blue term
// of U, a multiply keeping the high half, an addition and a shift: the luma weights and chroma
// terms over 0..255, the magnitudes of the YUV-to-RGB terms over 0..192 (every chroma value the
// steps reach; the rows are odd). ColourFormsHold checks every entry once.
constexpr int16_t kLumaForm[3] = {9798, 19234, 3736};
constexpr int16_t kChromaForm[6] = {4815, 9470, 0, 20153, 16876, 3277};  // T2: kT2Form
constexpr int16_t kT2Multiplier = 28639, kT2Addend = 16;
constexpr int32_t kT2Scale = 5, kT2Shift = 5;
// I0 = x + hrs(x, 4588), -I1 = hrs(x, 12908), -I2 = hrs(x, 19038), I3 = 2x + hrs(x, 918).
constexpr int16_t kInverseForm[4] = {4588, 12908, 19038, 918};
constexpr int32_t kInverseFormRange = 193;

inline int32_t RoundingMultiply(int32_t x, int32_t m) { return (x * m + 16384) >> 15; }

bool ColourFormsHold()
{
    static const bool hold = [] {
        const ColorTerms ct;
        const uint8_t* const terms[6] = {ct.t0, ct.t1, ct.t2, ct.t3, ct.t4, ct.t5};
        for (int32_t x = 0; x < 256; ++x) {
            for (int32_t k = 0; k < 3; ++k)
                if (ct.lt[k * 256 + x] != RoundingMultiply(x, kLumaForm[k]))
                    return false;
            for (int32_t k = 0; k < 6; ++k) {
                const int32_t form = k == 2 ? ((((x << kT2Scale) * kT2Multiplier) >> 16) + kT2Addend) >> kT2Shift
                                            : RoundingMultiply(x, kChromaForm[k]);
                if (terms[k][x] != form)
                    return false;
            }
        }
        // Over signed values too: the rounding multiplies meet no tie in this range, so that
        // the forms of -c are minus those of c, as the rows are.
        const int16_t* const inverse[4] = {ct.i0, ct.i1, ct.i2, ct.i3};
        for (int32_t c = 1 - kInverseFormRange; c < kInverseFormRange; ++c) {
            const int32_t form[4] = {c + RoundingMultiply(c, kInverseForm[0]), -RoundingMultiply(c, kInverseForm[1]),
                                     -RoundingMultiply(c, kInverseForm[2]), 2 * c + RoundingMultiply(c, kInverseForm[3])};
            for (int32_t k = 0; k < 4; ++k)
                if (inverse[k][c] != form[k] || inverse[k][-c] != -form[k])
                    return false;
        }
        return true;
    }();
    return hold;
}

// A byte table of up to 256 entries as the rows the vector loops look bytes up in with byte
// shuffles (LookUpBytes), both 16-byte halves alike: in each group of four rows, row k holds
// entries 16k..16k+15 less those of row k + 1 (bytes, modulo 256), the group's last row the
// entries themselves, so that the rows from k to the group's last add up to row k's entries.
// Entries past `count` are zero.
void SpreadTableRows(const uint8_t* table, int32_t count, uint8_t* rows, int32_t rowCount)
{
    auto entry = [table, count](int32_t at) { return at < count ? int32_t(table[at]) : 0; };
    for (int32_t k = 0; k < rowCount; ++k) {
        const bool last = k % 4 == 3 || k + 1 == rowCount;
        for (int32_t j = 0; j < 16; ++j) {
            const int32_t at = 16 * k + j;
            rows[k * 32 + j] = rows[k * 32 + 16 + j] = uint8_t(entry(at) - (last ? 0 : entry(at + 16)));
        }
    }
}

// What the vector loops read besides Prepared, made for one call.
struct VectorTables {
    // The curves as byte-shuffle rows (SpreadTableRows): the channel curves (rgb[red[i]] and the
    // like), the luma curve, and the chroma curve's magnitudes |U| -> |U'| (0..111) and |V| ->
    // |V'| (0..157).
    alignas(32) uint8_t redRows[512];
    alignas(32) uint8_t greenRows[512];
    alignas(32) uint8_t blueRows[512];
    alignas(32) uint8_t lumaRows[512];
    alignas(32) uint8_t chromaURows[7 * 32];
    alignas(32) uint8_t chromaVRows[10 * 32];
    // The luma curve and the saturation's luma term of each luma sum: Y1 in bits 0-15,
    // satMix[256 + Y1] (int16) in bits 16-31.
    int32_t lumaMix[256];
    // The channel curves as int32 (the steps without the rebuild).
    int32_t rgbOfRed[256], rgbOfGreen[256], rgbOfBlue[256];
    // satMix of a channel as a fixed-point term when one reproduces satMix[0..255].
    FixedTerm sat{0, 0, 0};
    bool satFits = false;
    // The rotation's products Cs8, Sn8 (over |U| <= 111) and Sn16, Cs16 (over |V| <= 157) as
    // terms of the magnitude with a sign (each row odd, its entries of one sign) when all four
    // have that form.
    FixedTerm rotation[4] = {};
    int32_t rotationSign[4] = {1, 1, 1, 1};
    bool rotationFits = false;
    // The 16-bit forms (NarrowTerm) of satMix[0..255], satMix[256..511] and the rotation's
    // products; `narrow` when the 32-pixel loop has every term it needs.
    NarrowTerm sat16, lumaSat16, rotation16[4];
    FloorTerm satFloor, lumaSatFloor, rotationFloor[4];
    bool narrow = false;
    bool floor = false;  // the 32-pixel loop takes the FloorTerms
    bool satByOne = false;  // with floor and saturation: satFloor's times 1, lumaSatFloor's 0
    // The chroma curve as a straight line below its clamp at 255 (a chroma gain), which makes
    // |U| -> |U'| and |V| -> |V'| arithmetic in int16 lanes (ChromaLineOf) in place of lookups;
    // taken only when it gives every entry of both rows.
    FloorTerm chromaLine;
    bool chromaLineFits = false;
    // The luma curve is the identity from 128 up (a black stretch alone): the 32-pixel loop looks
    // up the low half's eight rows and keeps the sums of the high half as they are.
    bool lumaLowHalf = false;
    // The 32-pixel loop's constants in every int16 lane, read from memory as operands (built as
    // immediates they would cost three instructions at every use).
    enum Constant { kLuma0, kLuma1, kLuma2, kChroma0, kChroma1, kChroma2Multiplier, kChroma2Addend, kChroma3, kChroma4,
                    kChroma5, kInverse0, kInverse1, kInverse2, kInverse3, kOne, kByteMax, kLowSixBits, kPick0, kPick1, kPick2, kPick3,
                    kStretchU, kStretchV, kLineTimes, kLineMultiplier, kShrinkU, kShrinkV, kConstantCount };
    alignas(32) int16_t constants[kConstantCount][16];

    explicit VectorTables(const Prepared& t)
    {
        SpreadTableRows(t.rgbOfRed, 256, redRows, 16);
        SpreadTableRows(t.rgbOfGreen, 256, greenRows, 16);
        SpreadTableRows(t.rgbOfBlue, 256, blueRows, 16);
        SpreadTableRows(t.curve[kCurveLuma], 256, lumaRows, 16);
        uint8_t u[112], v[158];
        for (int32_t m = 0; m <= 111; ++m)
            u[m] = uint8_t(ChromaThroughCurve(m, t.curve[kCurveChroma], kUStretch));
        for (int32_t m = 0; m <= 157; ++m)
            v[m] = uint8_t(ChromaThroughCurve(m, t.curve[kCurveChroma], kVStretch));
        SpreadTableRows(u, 112, chromaURows, 7);
        SpreadTableRows(v, 158, chromaVRows, 10);
        {
            // The line through the curve's entries up to its first 255.
            int32_t curve[256], count = 1;
            for (int32_t i = 0; i < 256; ++i)
                curve[i] = t.curve[kCurveChroma][i];
            while (count < 256 && curve[count - 1] != 255)
                ++count;
            chromaLine = FindFloorTerm(curve, count);
            chromaLineFits = chromaLine.fits && chromaLine.sign > 0;
            for (int32_t m = 0; m <= 157 && chromaLineFits; ++m)
                chromaLineFits = (m > 111 || ChromaLineOf(chromaLine, m, kUStretch) == u[m]) &&
                                 ChromaLineOf(chromaLine, m, kVStretch) == v[m];
        }
        lumaLowHalf = true;
        for (int32_t i = 128; i < 256 && lumaLowHalf; ++i)
            lumaLowHalf = t.curve[kCurveLuma][i] == i;
        for (int32_t i = 0; i < 256; ++i) {
            const int32_t yy = t.curve[kCurveLuma][i];
            lumaMix[i] = yy | int32_t(uint32_t(uint16_t(t.satMix[256 + yy])) << 16);
            rgbOfRed[i] = t.rgbOfRed[i], rgbOfGreen[i] = t.rgbOfGreen[i], rgbOfBlue[i] = t.rgbOfBlue[i];
        }
        // The FloorTerms first: where the record's rows have them the other forms, dearer to fit,
        // are not needed.
        floor = true;
        if (t.saturate) {
            satFloor = FindFloorTerm(t.satMix, 256);
            satFloor.fits = satFloor.fits && satFloor.sign > 0;  // only the luma term is taken negated
            lumaSatFloor = FindFloorTerm(t.satMix + 256, 256);
            floor = satFloor.fits && lumaSatFloor.fits;
        }
        int32_t rotationRows[4][158];
        if (t.rotate) {
            const int8_t* const small[2] = {t.cs8, t.sn8};
            const int16_t* const large[2] = {t.sn16, t.cs16};
            rotationFits = true;
            for (int32_t k = 0; k < 4; ++k) {
                const int32_t last = k < 2 ? 111 : 157;
                int32_t* row = rotationRows[k];
                auto entry = [&](int32_t m) { return k < 2 ? int32_t(small[k][m]) : int32_t(large[k - 2][m]); };
                rotationSign[k] = entry(last) < 0 ? -1 : 1;
                for (int32_t m = 0; m <= last; ++m) {
                    row[m] = entry(m) * rotationSign[k];
                    rotationFits = rotationFits && row[m] >= 0 && entry(-m) == -entry(m);
                }
                rotationFloor[k] = FindFloorTerm(row, last + 1);
                floor = floor && rotationFloor[k].fits && rotationFloor[k].times == 0;
            }
            floor = floor && rotationFits;
        }
        satByOne = floor && t.saturate && satFloor.times == 1 && lumaSatFloor.times == 0;
        // (The eight-pixel loop, taken when the colour tables lack their 16-bit forms, needs them.)
        const bool forms = ColourFormsHold();
        if (t.saturate && !(floor && forms)) {
            sat = FindFixedTerm(t.satMix, 0, 256);
            satFits = sat.shift != 0;
            sat16 = FindNarrowTerm(t.satMix, 256);
            lumaSat16 = FindNarrowTerm(t.satMix + 256, 256);
        }
        if (t.rotate && !(floor && forms)) {
            for (int32_t k = 0; k < 4; ++k) {
                const int32_t count = k < 2 ? 112 : 158;
                rotation[k] = FindFixedTerm(rotationRows[k], 0, count);
                rotationFits = rotationFits && rotation[k].shift != 0;
                rotation16[k] = FindNarrowTerm(rotationRows[k], count);
            }
        }
        narrow = forms;
        const int16_t values[kConstantCount] = {kLumaForm[0],   kLumaForm[1],   kLumaForm[2],   kChromaForm[0],
                                                kChromaForm[1], kT2Multiplier,  kT2Addend,      kChromaForm[3],
                                                kChromaForm[4], kChromaForm[5], kInverseForm[0], kInverseForm[1],
                                                kInverseForm[2], kInverseForm[3], 1,             255,             0x3F3F,
                                                0x7070,          0x6060,          0x5050,        0x4040,
                                                int16_t(kUStretchFraction), int16_t(kVStretchFraction),
                                                int16_t(chromaLine.times), int16_t(uint16_t(chromaLine.multiplier)),
                                                int16_t(kUShrink), int16_t(kVShrink)};
        for (int32_t c = 0; c < kConstantCount; ++c)
            for (int32_t j = 0; j < 16; ++j)
                constants[c][j] = values[c];
        if (t.saturate)
            narrow = narrow && (floor || (sat16.shift >= 0 && lumaSat16.shift >= 0));
        if (t.rotate)
            for (int32_t k = 0; k < 4; ++k)
                narrow = narrow && rotationFits && (floor || rotation16[k].shift >= 0);
    }
};

#if TW_VECTOR_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")

// A fixed term in every lane: (multiplier, addend) pairs and the shift.
struct Term256 {
    __m256i factor;
    __m128i shift;

    Term256() = default;
    explicit Term256(const FixedTerm& f)
        : factor(_mm256_set1_epi32(int32_t(uint16_t(f.multiplier)) | int32_t(uint32_t(uint16_t(f.addend)) << 16))),
          shift(_mm_cvtsi32_si128(f.shift))
    {
    }
    // The term of lanes x = 0..32767.
    __m256i Of(__m256i x) const
    {
        const __m256i pairs = _mm256_or_si256(x, _mm256_set1_epi32(0x10000));
        return _mm256_sra_epi32(_mm256_madd_epi16(pairs, factor), shift);
    }
    // An odd row's entry for lanes c = -255..255: the term of |c| with the sign of c.
    __m256i OfSigned(__m256i c) const { return _mm256_sign_epi32(Of(_mm256_abs_epi32(c)), c); }
};

// A NarrowTerm in every int16 lane.
struct Term16 {
    __m256i multiplier, addend, times;
    __m128i scale, shift;
    bool steep;

    Term16() = default;
    explicit Term16(const NarrowTerm& f)
        : multiplier(_mm256_set1_epi16(int16_t(f.multiplier))), addend(_mm256_set1_epi16(int16_t(f.addend))),
          times(_mm256_set1_epi16(int16_t(f.times))), scale(_mm_cvtsi32_si128(f.scale)),
          shift(_mm_cvtsi32_si128(f.shift < 0 ? 0 : f.shift)), steep(f.times != 0)
    {
    }
    // The term of lanes x = 0..255.
    [[gnu::always_inline]] __m256i Of(__m256i x) const
    {
        const __m256i high = _mm256_mulhi_epi16(_mm256_sll_epi16(x, scale), multiplier);
        const __m256i term = _mm256_sra_epi16(_mm256_add_epi16(high, addend), shift);
        return steep ? _mm256_add_epi16(term, _mm256_mullo_epi16(x, times)) : term;
    }
    // An odd row's entry for lanes c = -255..255: the term of |c| with the sign of c.
    __m256i OfSigned(__m256i c) const { return _mm256_sign_epi16(Of(_mm256_abs_epi16(c)), c); }
};

// A FloorTerm in every int16 lane: the row's magnitude, times x + floor(x multiplier / 2^16)
// (rotation rows, whose slopes are below 1, without the whole part).
struct FloorTerm16 {
    __m256i multiplier, times, sign;

    FloorTerm16() = default;
    explicit FloorTerm16(const FloorTerm& f)
        : multiplier(_mm256_set1_epi16(int16_t(uint16_t(f.multiplier)))), times(_mm256_set1_epi16(int16_t(f.times))),
          sign(_mm256_set1_epi16(int16_t(f.sign)))
    {
    }
    [[gnu::always_inline]] __m256i Fraction(__m256i x) const { return _mm256_mulhi_epu16(x, multiplier); }
    [[gnu::always_inline]] __m256i Magnitude(__m256i x) const
    {
        return _mm256_add_epi16(Fraction(x), _mm256_mullo_epi16(x, times));
    }
};

// The forms of the record's straight rows a 32-pixel loop is compiled for (Terms16).
enum : int32_t { kRowForms, kFloorForms, kFloorSatByOne };

// The record's terms of the 32-pixel loop: each row's FloorTerm when every row the steps use has
// one (and the rotation's have no whole part), else each row's NarrowTerm.
struct Terms16 {
    Term16 sat, lumaSat, rotation[4];
    FloorTerm16 satFloor, lumaSatFloor, rotationFloor[4];
    __m256i rotationSign[4];

    explicit Terms16(const VectorTables& v)
    {
        for (int32_t k = 0; k < 4; ++k) {
            rotation[k] = Term16(v.rotation16[k]);
            rotationFloor[k] = FloorTerm16(v.rotationFloor[k]);
            rotationSign[k] = _mm256_set1_epi16(int16_t(v.rotationSign[k]));
        }
        sat = Term16(v.sat16);
        lumaSat = Term16(v.lumaSat16);
        satFloor = FloorTerm16(v.satFloor);
        lumaSatFloor = FloorTerm16(v.lumaSatFloor);
    }
    // Form: kRowForms (the NarrowTerms), kFloorForms, or kFloorSatByOne (the FloorTerms where
    // VectorTables::satByOne: the saturation row x + its fraction, the luma's its fraction alone;
    // the common saturations above 100, without two multiplies).
    template <int32_t Form>
    [[gnu::always_inline]] __m256i Rotation(int32_t j, __m256i magnitude) const
    {
        return Form != kRowForms ? rotationFloor[j].Fraction(magnitude) : rotation[j].Of(magnitude);
    }
    template <int32_t Form>
    [[gnu::always_inline]] __m256i Sat(__m256i x) const
    {
        if (Form == kFloorSatByOne)
            return _mm256_add_epi16(satFloor.Fraction(x), x);
        return Form != kRowForms ? satFloor.Magnitude(x) : sat.Of(x);
    }
    template <int32_t Form>
    [[gnu::always_inline]] __m256i LumaSat(__m256i x) const
    {
        if (Form == kFloorSatByOne)
            return _mm256_sign_epi16(lumaSatFloor.Fraction(x), lumaSatFloor.sign);
        return Form != kRowForms ? _mm256_sign_epi16(lumaSatFloor.Magnitude(x), lumaSatFloor.sign) : lumaSat.Of(x);
    }
};

struct Terms256 {
    Term256 lt[3], t[6], i[4], sat, rotation[4];
    __m256i rotationSign[4];
    Terms16 narrow;  // for the 32-pixel loop

    Terms256(const ColorFits& f, const VectorTables& v) : narrow(v)
    {
        for (int32_t k = 0; k < 3; ++k)
            lt[k] = Term256(f.lt[k]);
        for (int32_t k = 0; k < 6; ++k)
            t[k] = Term256(f.t[k]);
        for (int32_t k = 0; k < 4; ++k) {
            i[k] = Term256(f.i[k]);
            rotation[k] = Term256(v.rotation[k]);
            rotationSign[k] = _mm256_set1_epi32(v.rotationSign[k]);
        }
        sat = Term256(v.sat);
    }
    // Rotation product k of lanes c (|c| within its row).
    __m256i Rotation(int32_t k, __m256i c) const
    {
        return _mm256_sign_epi32(rotation[k].OfSigned(c), rotationSign[k]);
    }
};

inline __m256i Gather(const int32_t* table, __m256i index) { return _mm256_i32gather_epi32(table, index, 4); }
inline __m256i Clamp255x8(__m256i v)
{
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}
// The two int16 halves of TermPair lanes, sign-extended.
inline __m256i FirstOf(__m256i pair) { return _mm256_srai_epi32(_mm256_slli_epi32(pair, 16), 16); }
inline __m256i SecondOf(__m256i pair) { return _mm256_srai_epi32(pair, 16); }

// AdjustPixelFast for eight pixels at a time, from x = 0 while eight are left; returns where it
// stopped. Gathers read the tables that carry the record's curves; the colour tables' terms are
// fixed-point arithmetic. A group equal to the one before it takes that group's results.
template <int32_t Steps, bool Luma>
int32_t AdjustRowAvx2(const Prepared& t, const VectorTables& v, const Terms256& k, const uint32_t* s, uint32_t* d,
                      int32_t n, uint8_t* luma)
{
    const __m256i byte = _mm256_set1_epi32(0xFF), tenBits = _mm256_set1_epi32(0x3FF);
    const int32_t* yuvOfRed = reinterpret_cast<const int32_t*>(t.yuvOfRed);
    const int32_t* yuvOfGreen = reinterpret_cast<const int32_t*>(t.yuvOfGreen);
    const int32_t* yuvOfBlue = reinterpret_cast<const int32_t*>(t.yuvOfBlue);
    const int32_t* tabU = reinterpret_cast<const int32_t*>((Steps & kStepChroma) ? t.curvedUStore : t.plainUStore);
    const __m256i offsetU = _mm256_set1_epi32((Steps & kStepChroma) ? 128 - 384 : 256 - 384);
    const int32_t* tabV = reinterpret_cast<const int32_t*>((Steps & kStepChroma) ? t.curvedVStore : t.plainVStore);
    const int32_t* rotU = reinterpret_cast<const int32_t*>(t.rotUStore);
    const int32_t* rotV = reinterpret_cast<const int32_t*>(t.rotVStore);
    if (n < 8)
        return 0;
    __m256i before = _mm256_set1_epi32(int32_t(~s[0])), result = _mm256_setzero_si256(), lumaBefore = result;
    int32_t x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(p, before)) != -1) {
            before = p;
            const __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, 16), byte);
            const __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, 8), byte);
            const __m256i b = _mm256_and_si256(p, byte);
            const __m256i sum =
                _mm256_add_epi32(_mm256_add_epi32(Gather(yuvOfRed, r), Gather(yuvOfGreen, g)), Gather(yuvOfBlue, b));
            const __m256i mix = Gather(v.lumaMix, _mm256_and_si256(sum, tenBits));
            const __m256i yy = _mm256_and_si256(mix, _mm256_set1_epi32(0xFFFF));
            __m256i dr, dg, db;
            if (Steps & kStepRebuild) {
                const __m256i u = _mm256_and_si256(_mm256_srli_epi32(sum, 10), tenBits);
                const __m256i vv = _mm256_srli_epi32(sum, 20);
                const __m256i tu = Gather(tabU, _mm256_add_epi32(u, offsetU));
                const __m256i tv = Gather(tabV, _mm256_sub_epi32(vv, _mm256_set1_epi32(480 - 256)));
                dr = FirstOf(tv), dg = _mm256_add_epi32(FirstOf(tu), SecondOf(tv)), db = SecondOf(tu);
            } else {
                dr = _mm256_sub_epi32(Gather(v.rgbOfRed, r), yy);
                dg = _mm256_sub_epi32(Gather(v.rgbOfGreen, g), yy);
                db = _mm256_sub_epi32(Gather(v.rgbOfBlue, b), yy);
            }
            if (Steps & kStepRotate) {
                const __m256i r2 = Clamp255x8(_mm256_add_epi32(yy, dr));
                const __m256i g2 = Clamp255x8(_mm256_add_epi32(yy, dg));
                const __m256i b2 = Clamp255x8(_mm256_add_epi32(yy, db));
                const __m256i u = _mm256_sub_epi32(_mm256_sub_epi32(k.t[2].Of(b2), k.t[0].Of(r2)), k.t[1].Of(g2));
                const __m256i vv = _mm256_sub_epi32(_mm256_sub_epi32(k.t[3].Of(r2), k.t[4].Of(g2)), k.t[5].Of(b2));
                __m256i ur, vr;
                if (v.rotationFits) {
                    // U' = Cs8[U] - Sn16[V], V' = Sn8[U] + Cs16[V].
                    ur = _mm256_sub_epi32(k.Rotation(0, u), k.Rotation(2, vv));
                    vr = _mm256_add_epi32(k.Rotation(1, u), k.Rotation(3, vv));
                } else {
                    const __m256i pu = Gather(rotU, _mm256_add_epi32(u, _mm256_set1_epi32(128)));
                    const __m256i pv = Gather(rotV, _mm256_add_epi32(vv, _mm256_set1_epi32(256)));
                    ur = _mm256_add_epi32(FirstOf(pu), FirstOf(pv));
                    vr = _mm256_add_epi32(SecondOf(pu), SecondOf(pv));
                }
                dr = k.i[0].OfSigned(vr);
                dg = _mm256_add_epi32(k.i[1].OfSigned(ur), k.i[2].OfSigned(vr));
                db = k.i[3].OfSigned(ur);
            }
            __m256i r4, g4, b4;
            if (Steps & kStepSaturate) {
                const __m256i m = _mm256_srai_epi32(mix, 16);
                const __m256i r3 = Clamp255x8(_mm256_add_epi32(yy, dr));
                const __m256i g3 = Clamp255x8(_mm256_add_epi32(yy, dg));
                const __m256i b3 = Clamp255x8(_mm256_add_epi32(yy, db));
                if (v.satFits) {
                    r4 = k.sat.Of(r3), g4 = k.sat.Of(g3), b4 = k.sat.Of(b3);
                } else {
                    r4 = Gather(t.satMix, r3), g4 = Gather(t.satMix, g3), b4 = Gather(t.satMix, b3);
                }
                r4 = Clamp255x8(_mm256_add_epi32(m, r4));
                g4 = Clamp255x8(_mm256_add_epi32(m, g4));
                b4 = Clamp255x8(_mm256_add_epi32(m, b4));
            } else {
                r4 = Clamp255x8(_mm256_add_epi32(yy, dr));
                g4 = Clamp255x8(_mm256_add_epi32(yy, dg));
                b4 = Clamp255x8(_mm256_add_epi32(yy, db));
            }
            result = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r4, 16), _mm256_slli_epi32(g4, 8)), b4);
            result = _mm256_or_si256(result, _mm256_and_si256(p, _mm256_set1_epi32(int32_t(0xFF000000u))));
            if (Luma) {
                const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(yy, yy), _mm256_setzero_si256());
                lumaBefore = bytes;
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), result);
        if (Luma) {
            const int32_t low = _mm_cvtsi128_si32(_mm256_castsi256_si128(lumaBefore));
            const int32_t high = _mm_cvtsi128_si32(_mm256_extracti128_si256(lumaBefore, 1));
            std::memcpy(luma + x, &low, 4);
            std::memcpy(luma + x + 4, &high, 4);
        }
    }
    return x;
}

// Constant c of VectorTables::constants in every lane.
[[gnu::always_inline]] inline __m256i Constant(const VectorTables& v, int32_t c)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(v.constants[c]));
}

// The bytes of b where the top bit of the mask's byte is set, else those of a: a byte blend, written
// out because the compiler compares a mask made by a shift with zero first (two operations more);
// an index as it is it blends by directly, which LookUpBytes leaves to the intrinsic.
[[gnu::always_inline]] inline __m256i BlendByTopBits(__m256i a, __m256i b, __m256i mask)
{
    __m256i r;
    asm("vpblendvb %3, %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b), "x"(mask));
    return r;
}

// Bytes through a table of `Rows` shuffle rows (SpreadTableRows). Row j of each group of four is
// looked up with (index & 0x3F) + 0x70 - 16 j, whose top bit is clear exactly when bits 4-5 of
// the index are at most j (a shuffle gives zero for an index with its top bit set and reads only
// its low four bits otherwise), so that the sum of the group's results is the entry of the row
// that bits 4-5 name; the groups are then chosen by bits 6 and 7 with byte blends (a blend takes
// the top bit of each mask byte; bit 6 is brought there by a shift of 1). The additions run on
// more ports than blends do.
template <int32_t Rows>
[[gnu::always_inline]] inline __m256i LookUpBytes(const VectorTables& v, const uint8_t* rows, __m256i index)
{
    constexpr int32_t kGroups = (Rows + 3) / 4;
    // One pick at a time, looked up in every group before the next, so that the picks are not held
    // all at once (the i686 build has eight vector registers: the groups' results, one pick and a
    // row).
    const __m256i low = _mm256_and_si256(index, Constant(v, VectorTables::kLowSixBits));
    __m256i group[kGroups];
#pragma GCC unroll 4
    for (int32_t j = 0; j < 4; ++j) {
        const __m256i pick = _mm256_add_epi8(low, Constant(v, VectorTables::kPick0 + j));
#pragma GCC unroll 4
        for (int32_t g = 0; g < kGroups; ++g) {
            if (4 * g + j >= Rows)
                continue;
            const __m256i r =
                _mm256_shuffle_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(rows + 32 * (4 * g + j))), pick);
            group[g] = j == 0 ? r : _mm256_add_epi8(group[g], r);
            asm("" : "+x"(group[g]));  // in this order, one addition at a time (not regrouped)
        }
    }
    if (Rows <= 4)
        return group[0];
    const __m256i bit6 = _mm256_slli_epi16(index, 1);
    const __m256i low8 = BlendByTopBits(group[0], group[1], bit6);
    if (Rows <= 8)
        return low8;
    const __m256i high8 = Rows > 12 ? BlendByTopBits(group[2], group[3], bit6) : group[2];
    return _mm256_blendv_epi8(low8, high8, index);
}

// The channels of 32 pixels (four registers of eight) as four registers of bytes. The byte order
// is the same in all four and in every value derived from them; JoinChannels puts it back.
struct ChannelBytes {
    __m256i b, g, r, a;
};
[[gnu::always_inline]] inline __m256i FourByFour()
{
    return _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10,
                            14, 3, 7, 11, 15);
}
// The channels of the 32 pixels at s, and back to the 32 pixels at d. The pixels are loaded and
// stored register by register (an array of them lives on the stack in the i686 build, copied
// there in 16-byte halves that a 32-byte load then cannot take from the store buffer).
[[gnu::always_inline]] inline ChannelBytes SplitChannels(const uint32_t* s)
{
    // Per lane of each register: the four blue bytes, then green, red and alpha (a 4x4 transpose).
    auto quads = [s](int32_t j) {
        return _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 8 * j)), FourByFour());
    };
    const __m256i q0 = quads(0), q1 = quads(1), q2 = quads(2), q3 = quads(3);
    const __m256i bg01 = _mm256_unpacklo_epi32(q0, q1), bg23 = _mm256_unpacklo_epi32(q2, q3);
    const __m256i ra01 = _mm256_unpackhi_epi32(q0, q1), ra23 = _mm256_unpackhi_epi32(q2, q3);
    return {_mm256_unpacklo_epi64(bg01, bg23), _mm256_unpackhi_epi64(bg01, bg23), _mm256_unpacklo_epi64(ra01, ra23),
            _mm256_unpackhi_epi64(ra01, ra23)};
}
[[gnu::always_inline]] inline void JoinChannels(const ChannelBytes& c, uint32_t* d)
{
    auto store = [d](int32_t j, __m256i quads) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 8 * j), _mm256_shuffle_epi8(quads, FourByFour()));
    };
    const __m256i bg01 = _mm256_unpacklo_epi32(c.b, c.g), bg23 = _mm256_unpackhi_epi32(c.b, c.g);
    const __m256i ra01 = _mm256_unpacklo_epi32(c.r, c.a), ra23 = _mm256_unpackhi_epi32(c.r, c.a);
    store(0, _mm256_unpacklo_epi64(bg01, ra01));
    store(1, _mm256_unpackhi_epi64(bg01, ra01));
    store(2, _mm256_unpacklo_epi64(bg23, ra23));
    store(3, _mm256_unpackhi_epi64(bg23, ra23));
}
// Bytes in pixel order (the 32 bytes of one of ChannelBytes' registers).
[[gnu::always_inline]] inline __m256i PixelOrder(__m256i bytes) { return _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)); }

// Half h of 32 bytes (ChannelBytes' order) as int16 lanes: the low bytes of each 16-byte lane
// (h = 0) or the high ones; Narrow puts the two halves back, packed with unsigned saturation,
// which clamps each value to 0..255.
[[gnu::always_inline]] inline __m256i Widen(__m256i bytes, int32_t h)
{
    return h ? _mm256_unpackhi_epi8(bytes, _mm256_setzero_si256()) : _mm256_unpacklo_epi8(bytes, _mm256_setzero_si256());
}
[[gnu::always_inline]] inline __m256i Narrow(__m256i lo, __m256i hi) { return _mm256_packus_epi16(lo, hi); }

// The colour tables' rows (kLumaForm and the like) of int16 lanes.
struct ColourForms {
    const VectorTables& v;

    __m256i Rounded(__m256i x, int32_t c) const { return _mm256_mulhrs_epi16(x, Constant(v, c)); }
    // 255 in every int16 lane. The i686 build, whose loads of operands are what limit the loop,
    // makes it from all ones at every use (the asm is not merged with another, so the value is
    // not held and spilled); the x86-64 build, limited by its arithmetic, reads it.
    __m256i ByteMax() const
    {
#if defined(__x86_64__)
        return Constant(v, VectorTables::kByteMax);
#else
        __m256i ones;
        asm volatile("vpcmpeqd %0, %0, %0" : "=x"(ones));
        return _mm256_srli_epi16(ones, 8);
#endif
    }
    // Int16 lanes clamped to 0..255, as Narrow and Widen would.
    __m256i Clamped(__m256i x) const
    {
        return _mm256_max_epi16(_mm256_min_epi16(x, ByteMax()), _mm256_setzero_si256());
    }
    __m256i Luma(__m256i r, __m256i g, __m256i b) const
    {
        return _mm256_add_epi16(_mm256_add_epi16(Rounded(r, VectorTables::kLuma0), Rounded(g, VectorTables::kLuma1)),
                                Rounded(b, VectorTables::kLuma2));
    }
    __m256i U(__m256i r, __m256i g, __m256i b) const
    {
        const __m256i high = _mm256_mulhi_epi16(_mm256_slli_epi16(b, kT2Scale), Constant(v, VectorTables::kChroma2Multiplier));
        const __m256i t2 = _mm256_srai_epi16(_mm256_add_epi16(high, Constant(v, VectorTables::kChroma2Addend)), kT2Shift);
        return _mm256_sub_epi16(_mm256_sub_epi16(t2, Rounded(r, VectorTables::kChroma0)), Rounded(g, VectorTables::kChroma1));
    }
    __m256i V(__m256i r, __m256i g, __m256i b) const
    {
        return _mm256_sub_epi16(_mm256_sub_epi16(Rounded(r, VectorTables::kChroma3), Rounded(g, VectorTables::kChroma4)),
                                Rounded(b, VectorTables::kChroma5));
    }

    // ChromaLineOf for lanes of magnitudes m (|U| when isU, else |V|).
    __m256i ChromaLine(__m256i m, bool isU) const
    {
        __m256i index = _mm256_mulhi_epu16(m, Constant(v, isU ? VectorTables::kStretchU : VectorTables::kStretchV));
        index = _mm256_add_epi16(index, isU ? _mm256_add_epi16(m, m) : m);
        const __m256i entry = _mm256_add_epi16(_mm256_mullo_epi16(index, Constant(v, VectorTables::kLineTimes)),
                                               _mm256_mulhi_epu16(index, Constant(v, VectorTables::kLineMultiplier)));
        return _mm256_mulhi_epu16(_mm256_min_epi16(entry, ByteMax()),
                                  Constant(v, isU ? VectorTables::kShrinkU : VectorTables::kShrinkV));
    }

    // The colour rebuilt from signed chroma values u, v (-192..192): the offsets of red and blue
    // from the luma and that of green negated (I0[V], I3[U], -(I1[U] + I2[V])), the forms taking
    // the sign themselves (ColourFormsHold: no rounding tie in this range).
    struct Offsets {
        __m256i r, gNegated, b;
    };
    Offsets OffsetsOf(__m256i u, __m256i vv) const
    {
        return {_mm256_add_epi16(vv, Rounded(vv, VectorTables::kInverse0)),
                _mm256_add_epi16(Rounded(u, VectorTables::kInverse1), Rounded(vv, VectorTables::kInverse2)),
                _mm256_add_epi16(_mm256_add_epi16(u, u), Rounded(u, VectorTables::kInverse3))};
    }
};
using Offsets = ColourForms::Offsets;

// Tells the compiler that the staged values of AdjustRowNarrowAvx2 are read and written here, so
// that they are stored and read back instead of carried in registers from pass to pass, and that
// other memory may have changed, so that the constants are read again as operands after it
// instead of being kept in registers (which the i686 build would spill to the stack). The x86-64
// build, with sixteen vector registers, is faster carrying them (by about a tenth).
template <typename Bytes, typename Halves>
[[gnu::always_inline]] inline void Staged(Bytes& bytes, Halves& halves)
{
#if !defined(__x86_64__)
    asm volatile("" : "+m"(bytes), "+m"(halves) : : "memory");
#endif
}

// AdjustPixelFast for G groups of 32 pixels at s in int16 lanes, into d (and their luma). The
// record's curves are byte lookups in registers, the colour tables 16-bit arithmetic, the record's
// straight rows too (used only when VectorTables::narrow). Each group goes in passes that hand
// their values on through memory, each pass holding few at once (the i686 build has eight vector
// registers): the channel curves of the 32 bytes; the luma and chroma sums of each int16 half,
// then their curves; the rest of each half; the bytes joined. Each pass is taken by every group
// before the next pass, so that the groups' chains of dependent steps, which are what limits a
// group alone, overlap.
template <int32_t Steps, bool Luma, int32_t Form, int32_t G>
[[gnu::always_inline]] inline void AdjustGroupsNarrow(const VectorTables& v, const Terms16& k, const uint32_t* s,
                                                     uint32_t* d, uint8_t* luma)
{
    const ColourForms f{v};
    // The staged values: bytes of the 32 pixels, and int16 halves (U, V and the results, two each).
    enum { kRed, kGreen, kBlue, kAlpha, kLumaBytes, kMu, kMv, kByteCount };
    enum { kU = 0, kV = 2, kOutRed = 4, kOutGreen = 6, kOutBlue = 8, kHalfCount = 10 };
    alignas(32) __m256i bytes[G][kByteCount], halves[G][kHalfCount];
#pragma GCC unroll 2
    for (int32_t e = 0; e < G; ++e) {
        const ChannelBytes c = SplitChannels(s + 32 * e);
        bytes[e][kRed] = c.r, bytes[e][kGreen] = c.g, bytes[e][kBlue] = c.b, bytes[e][kAlpha] = c.a;
    }
    const uint8_t* const channelRows[3] = {v.redRows, v.greenRows, v.blueRows};
#pragma GCC unroll 3
    for (int32_t channel = kRed; channel <= kBlue; ++channel)
#pragma GCC unroll 2
        for (int32_t e = 0; e < G; ++e)
            bytes[e][channel] = LookUpBytes<16>(v, channelRows[channel], bytes[e][channel]);
#pragma GCC unroll 2
    for (int32_t e = 0; e < G; ++e) {
        __m256i sum[2];
#pragma GCC unroll 2
        for (int32_t h = 0; h < 2; ++h) {
            const __m256i r = Widen(bytes[e][kRed], h), g = Widen(bytes[e][kGreen], h), b = Widen(bytes[e][kBlue], h);
            sum[h] = f.Luma(r, g, b);
            if (Steps & kStepRebuild)
                halves[e][kU + h] = f.U(r, g, b), halves[e][kV + h] = f.V(r, g, b);
        }
        Staged(bytes, halves);
        const __m256i lumaSums = Narrow(sum[0], sum[1]);
        bytes[e][kLumaBytes] = v.lumaLowHalf
                                   ? _mm256_blendv_epi8(LookUpBytes<8>(v, v.lumaRows, lumaSums), lumaSums, lumaSums)
                                   : LookUpBytes<16>(v, v.lumaRows, lumaSums);
        Staged(bytes, halves);
        if (Luma)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(luma + 32 * e), PixelOrder(bytes[e][kLumaBytes]));
    }
    if ((Steps & kStepRebuild) && (Steps & kStepChroma) && !(Steps & kStepChromaLine)) {
#pragma GCC unroll 2
        for (int32_t e = 0; e < G; ++e) {
            // |U| and |V| through the curve.
            bytes[e][kMu] = LookUpBytes<7>(
                v, v.chromaURows, Narrow(_mm256_abs_epi16(halves[e][kU]), _mm256_abs_epi16(halves[e][kU + 1])));
            Staged(bytes, halves);
            bytes[e][kMv] = LookUpBytes<10>(
                v, v.chromaVRows, Narrow(_mm256_abs_epi16(halves[e][kV]), _mm256_abs_epi16(halves[e][kV + 1])));
            Staged(bytes, halves);
        }
    }
#pragma GCC unroll 2
    for (int32_t h = 0; h < 2; ++h)
#pragma GCC unroll 2
        for (int32_t e = 0; e < G; ++e) {
            const __m256i yy = Widen(bytes[e][kLumaBytes], h);
            // The colour as offsets from the luma, green's negated.
            Offsets o;
            if (Steps & kStepRebuild) {
                const __m256i u = halves[e][kU + h], vv = halves[e][kV + h];
                if (Steps & kStepChroma) {
                    // The sign of zero is plus (a curve with a pedestal takes 0 elsewhere); the line
                    // starts at 0, which a sign of zero keeps.
                    if (Steps & kStepChromaLine) {
                        o = f.OffsetsOf(_mm256_sign_epi16(f.ChromaLine(_mm256_abs_epi16(u), true), u),
                                        _mm256_sign_epi16(f.ChromaLine(_mm256_abs_epi16(vv), false), vv));
                    } else {
                        const __m256i one = Constant(v, VectorTables::kOne);
                        o = f.OffsetsOf(_mm256_sign_epi16(Widen(bytes[e][kMu], h), _mm256_or_si256(u, one)),
                                        _mm256_sign_epi16(Widen(bytes[e][kMv], h), _mm256_or_si256(vv, one)));
                    }
                } else {
                    o = f.OffsetsOf(u, vv);
                }
            } else {
                o = {_mm256_sub_epi16(Widen(bytes[e][kRed], h), yy), _mm256_sub_epi16(yy, Widen(bytes[e][kGreen], h)),
                     _mm256_sub_epi16(Widen(bytes[e][kBlue], h), yy)};
            }
            __m256i r = _mm256_add_epi16(yy, o.r), g = _mm256_sub_epi16(yy, o.gNegated), b = _mm256_add_epi16(yy, o.b);
            if (Steps & kStepRotate) {
                r = f.Clamped(r), g = f.Clamped(g), b = f.Clamped(b);
                const __m256i u = f.U(r, g, b), vv = f.V(r, g, b);
                const __m256i mu = _mm256_abs_epi16(u), mv = _mm256_abs_epi16(vv);
                // Product j of the magnitude with the sign of the value and of its row.
                auto product = [&k](int32_t j, __m256i magnitude, __m256i value) {
                    return _mm256_sign_epi16(k.Rotation<Form>(j, magnitude), _mm256_sign_epi16(value, k.rotationSign[j]));
                };
                // U' = Cs8[U] - Sn16[V], V' = Sn8[U] + Cs16[V].
                const __m256i ur = _mm256_sub_epi16(product(0, mu, u), product(2, mv, vv));
                const __m256i vr = _mm256_add_epi16(product(1, mu, u), product(3, mv, vv));
                o = f.OffsetsOf(ur, vr);
                r = _mm256_add_epi16(yy, o.r), g = _mm256_sub_epi16(yy, o.gNegated), b = _mm256_add_epi16(yy, o.b);
            }
            if (Steps & kStepSaturate) {
                // Both terms are int16 (a stored table can hold any straight line), their sum
                // saturated before the clamp as the int32 sum would be clamped.
                const __m256i m = k.LumaSat<Form>(yy);
                r = _mm256_adds_epi16(m, k.Sat<Form>(f.Clamped(r)));
                g = _mm256_adds_epi16(m, k.Sat<Form>(f.Clamped(g)));
                b = _mm256_adds_epi16(m, k.Sat<Form>(f.Clamped(b)));
            }
            halves[e][kOutRed + h] = r, halves[e][kOutGreen + h] = g, halves[e][kOutBlue + h] = b;
            Staged(bytes, halves);
        }
#pragma GCC unroll 2
    for (int32_t e = 0; e < G; ++e)
        JoinChannels({Narrow(halves[e][kOutBlue], halves[e][kOutBlue + 1]),
                      Narrow(halves[e][kOutGreen], halves[e][kOutGreen + 1]),
                      Narrow(halves[e][kOutRed], halves[e][kOutRed + 1]), bytes[e][kAlpha]},
                     d + 32 * e);
}

// The groups AdjustRowNarrowAvx2 takes at once: two in the i686 build, whose group alone waits on
// its loads through the stack (about an eighth faster), one in the x86-64 build, which is limited
// by its arithmetic (two gain it 3 % there, for three times the compile time under the
// sanitizers).
#if defined(__x86_64__)
constexpr int32_t kGroupsAtOnce = 1;
#else
constexpr int32_t kGroupsAtOnce = 2;
#endif

// AdjustGroupsNarrow over a row, from x = 0 while 32 pixels are left, kGroupsAtOnce groups at a
// time where as many are left; returns where it stopped. Nothing is carried from one group to the
// next (repeated colours are the colour cache's part).
template <int32_t Steps, bool Luma, int32_t Form>
int32_t AdjustRowNarrowAvx2(const Prepared&, const VectorTables& v, const Terms256& terms, const uint32_t* s,
                            uint32_t* d, int32_t n, uint8_t* luma)
{
    const Terms16& k = terms.narrow;
    // A group equal to the one before it (bars, flat areas) takes that group's results, compared
    // in memory (nothing held across groups); not where the rows overlap, as in place, where the
    // group before has been overwritten.
    const bool repeats = d + n <= s || s + n <= d;
    int32_t x = 0;
    while (x + 32 <= n) {
        if (repeats && x >= 32) {
            __m256i same = _mm256_set1_epi32(-1);
            for (int32_t j = 0; j < 4; ++j)
                same = _mm256_and_si256(
                    same, _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x + 8 * j)),
                                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x - 32 + 8 * j))));
            if (_mm256_movemask_epi8(same) == -1) {
                for (int32_t j = 0; j < 4; ++j)
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x + 8 * j),
                                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x - 32 + 8 * j)));
                if (Luma)
                    std::memcpy(luma + x, luma + x - 32, 32);
                x += 32;
                continue;
            }
        }
        if constexpr (kGroupsAtOnce == 2) {
            if (x + 64 <= n) {
                AdjustGroupsNarrow<Steps, Luma, Form, 2>(v, k, s + x, d + x, Luma ? luma + x : nullptr);
                x += 64;
                continue;
            }
        }
        AdjustGroupsNarrow<Steps, Luma, Form, 1>(v, k, s + x, d + x, Luma ? luma + x : nullptr);
        x += 32;
    }
    return x;
}

#pragma GCC pop_options
#endif


#if TW_VECTOR_AVX2
typedef int32_t (*RowKernelAvx2)(const Prepared&, const VectorTables&, const Terms256&, const uint32_t*, uint32_t*,
                                 int32_t, uint8_t*);

// The 32-pixel loop when `narrow` (VectorTables::narrow), for the record's forms (`form`, Terms16),
// else the eight-pixel one.
template <int32_t Steps, bool Luma>
RowKernelAvx2 RowKernelOf(bool narrow, int32_t form)
{
    if (!narrow)
        return AdjustRowAvx2<Steps & ~kStepChromaLine, Luma>;
    if (!(Steps & (kStepRotate | kStepSaturate)))
        return AdjustRowNarrowAvx2<Steps, Luma, kFloorForms>;
    if (form == kRowForms)
        return AdjustRowNarrowAvx2<Steps, Luma, kRowForms>;
    if ((Steps & kStepSaturate) && form == kFloorSatByOne)
        return AdjustRowNarrowAvx2<Steps, Luma, kFloorSatByOne>;
    return AdjustRowNarrowAvx2<Steps, Luma, kFloorForms>;
}

template <bool Luma>
RowKernelAvx2 PickRowKernelAvx2(int32_t steps, bool narrow, int32_t form)
{
    switch (steps) {
    case 0: return RowKernelOf<0, Luma>(narrow, form);
    case 1: return RowKernelOf<1, Luma>(narrow, form);
    case 3: return RowKernelOf<3, Luma>(narrow, form);
    case 4: return RowKernelOf<4, Luma>(narrow, form);
    case 5: return RowKernelOf<5, Luma>(narrow, form);
    case 7: return RowKernelOf<7, Luma>(narrow, form);
    case 8: return RowKernelOf<8, Luma>(narrow, form);
    case 9: return RowKernelOf<9, Luma>(narrow, form);
    case 11: return RowKernelOf<11, Luma>(narrow, form);
    case 12: return RowKernelOf<12, Luma>(narrow, form);
    case 13: return RowKernelOf<13, Luma>(narrow, form);
    case 15: return RowKernelOf<15, Luma>(narrow, form);
    case 3 | kStepChromaLine: return RowKernelOf<3 | kStepChromaLine, Luma>(narrow, form);
    case 7 | kStepChromaLine: return RowKernelOf<7 | kStepChromaLine, Luma>(narrow, form);
    case 11 | kStepChromaLine: return RowKernelOf<11 | kStepChromaLine, Luma>(narrow, form);
    default: return RowKernelOf<15 | kStepChromaLine, Luma>(narrow, form);
    }
}
#endif

// The record's fields that CallTables reads.
struct RecordKey {
    int32_t saturation, hue;
    int16_t curveTables[kCurveCount][kCurveEntries];
    int16_t satMix[512];

    explicit RecordKey(const AdjustParams& p)
    {
        std::memcpy(&saturation, &p.saturation, sizeof saturation);
        std::memcpy(&hue, &p.hue, sizeof hue);
        std::memcpy(curveTables, p.curveTables, sizeof curveTables);
        std::memcpy(satMix, p.satMix, sizeof satMix);
    }
    // Whether p holds these fields (compared in place: p is packed).
    bool Matches(const AdjustParams& p) const
    {
        return std::memcmp(&saturation, &p.saturation, sizeof saturation) == 0 &&
               std::memcmp(&hue, &p.hue, sizeof hue) == 0 &&
               std::memcmp(curveTables, p.curveTables, sizeof curveTables) == 0 &&
               std::memcmp(satMix, p.satMix, sizeof satMix) == 0;
    }
};

// What a call derives from the record before the first pixel: Prepared, and the vector loops'
// tables once a row adjuster asks for them; `key`, the record's fields they come from.
class CallTables {
public:
    explicit CallTables(const AdjustParams& p) : t(p, true), key(p) {}
    CallTables(const CallTables&) = delete;
    CallTables& operator=(const CallTables&) = delete;
    ~CallTables()
    {
#if TW_VECTOR_AVX2
        if (terms_ != nullptr)
            terms_->~Terms256();
        if (vector_ != nullptr)
            vector_->~VectorTables();
#endif
    }

    const Prepared t;
    const RecordKey key;
#if TW_VECTOR_AVX2
    // The AVX2 loops' tables and terms (Fits().usable), built at the first use.
    const VectorTables& Vector()
    {
        if (vector_ == nullptr)
            vector_ = new (vectorStore_) VectorTables(t);
        return *vector_;
    }
    const Terms256& Terms()
    {
        if (terms_ == nullptr)
            terms_ = new (termsStore_) Terms256(Fits(), Vector());
        return *terms_;
    }

private:
    alignas(32) unsigned char vectorStore_[sizeof(VectorTables)];
    alignas(32) unsigned char termsStore_[sizeof(Terms256)];
    VectorTables* vector_ = nullptr;
    Terms256* terms_ = nullptr;
#endif
};

// The last call's tables, kept for the next call with the same record: a render calls once a
// frame with the same settings, and building the tables costs as much as some ten thousand
// pixels (about 3 % of a 720x486 frame). One call at a time uses them; a call made while
// another holds them builds its own.
class KeptTables {
public:
    // The tables for p: the kept ones (rebuilt when p differs) while `hold` owns the lock, else
    // those built in `own`.
    CallTables& For(const AdjustParams& p, std::unique_lock<std::mutex>& hold, std::optional<CallTables>& own)
    {
        hold = std::unique_lock<std::mutex>(lock_, std::try_to_lock);
        if (!hold.owns_lock())
            return own.emplace(p);
        if (!tables_ || !tables_->key.Matches(p))
            tables_.emplace(p);
        return *tables_;
    }

private:
    std::mutex lock_;
    std::optional<CallTables> tables_;
};

KeptTables& Kept()
{
    static KeptTables kept;
    return kept;
}

// The pixel steps over whole rows with the chosen code: the plain loop (AdjustPixel, one pixel
// at a time); SSE2, the fused block steps; AVX2, 32 pixels at a time (eight where the record's
// rows lack 16-bit forms), the last pixels of a span through a padded copy. Both vector codes go
// through the cache of recent colours while most pixels hit it, and try it again now and then
// when they do not. With `luma` (the analysis mode) each pixel's Y1 is kept too.
class RowAdjuster {
public:
    RowAdjuster(CallTables& tables, VectorCode code, bool luma)
        : t_(tables.t), code_(ResolveVectorCode(code)), luma_(luma),
          span_(luma ? PickSpanKernel<true>(t_) : PickSpanKernel<false>(t_))
    {
#if TW_VECTOR_AVX2
        if (code_ == VectorCode::kAvx2 && Fits().usable) {
            vector_ = &tables.Vector();
            terms_ = &tables.Terms();
            const bool narrow = vector_->narrow;
            const int32_t form = !vector_->floor ? kRowForms : vector_->satByOne ? kFloorSatByOne : kFloorForms;
            const int32_t chroma = StepsOf(t_) & kStepChroma;
            const int32_t steps = StepsOf(t_) | (chroma != 0 && vector_->chromaLineFits ? kStepChromaLine : 0);
            avx2_ = luma ? PickRowKernelAvx2<true>(steps, narrow, form) : PickRowKernelAvx2<false>(steps, narrow, form);
            policy_.missShare = 10;
        }
#endif
        if (code_ == VectorCode::kAvx2 && avx2_ == nullptr)
            code_ = VectorCodeAvailable(VectorCode::kSse2) ? VectorCode::kSse2 : VectorCode::kPlainLoop;
    }
    RowAdjuster(const RowAdjuster&) = delete;
    RowAdjuster& operator=(const RowAdjuster&) = delete;

#if TW_VECTOR_AVX2
    // The fixed-point terms when the rows go through AVX2, else null.
    const Terms256* Avx2Terms() const { return avx2_ != nullptr ? terms_ : nullptr; }
    const VectorTables* Avx2Tables() const { return avx2_ != nullptr ? vector_ : nullptr; }
#endif

    void Row(const uint32_t* s, uint32_t* d, int32_t n, uint8_t* luma)
    {
        if (code_ == VectorCode::kPlainLoop) {
            PlainSpan(s, d, n, luma);
            return;
        }
        // Span by span, through the cache while it hits (flat graphics); AVX2 otherwise. With
        // AVX2 a span the cache is tried on starts with a probe of its first pixels, so that a
        // span that repeats colours the cache does not hold leaves it after those.
        for (int32_t x = 0; x < n; x += kSpan) {
            const int32_t m = n - x < kSpan ? n - x : kSpan;
            uint8_t* spanLuma = luma_ ? luma + x : nullptr;
            const bool tryCache = policy_.TryCache(s + x, m);
            if (avx2_ == nullptr) {
                const int32_t misses = span_(t_, s + x, d + x, m, cache_, tryCache, spanLuma);
                if (tryCache)
                    policy_.Update(misses, m);
                continue;
            }
            int32_t from = 0;
            if (tryCache) {
                const int32_t probe = m < kProbe ? m : kProbe;
                const int32_t misses = span_(t_, s + x, d + x, probe, cache_, true, spanLuma);
                if (misses * policy_.missShare <= probe) {
                    const int32_t rest = span_(t_, s + x + probe, d + x + probe, m - probe, cache_, true,
                                               luma_ ? spanLuma + probe : nullptr);
                    policy_.Update(misses + rest, m);
                    continue;
                }
                policy_.Update(misses, probe);
                from = probe;
            }
#if TW_VECTOR_AVX2
            const int32_t done = from + avx2_(t_, *vector_, *terms_, s + x + from, d + x + from, m - from,
                                              luma_ ? spanLuma + from : nullptr);
            if (done < m)
                Avx2Tail(s + x + done, d + x + done, m - done, luma_ ? spanLuma + done : nullptr);
#endif
        }
    }

private:
#if TW_VECTOR_AVX2
    // The last pixels of a span, fewer than a kernel group, through the same kernel on a copy
    // padded to whole groups (in place too: the copy is read before d is written).
    void Avx2Tail(const uint32_t* s, uint32_t* d, int32_t n, uint8_t* luma) const
    {
        constexpr int32_t kGroup = 32;
        uint32_t in[kGroup] = {}, out[kGroup];
        uint8_t lumaOut[kGroup];
        std::memcpy(in, s, size_t(n) * 4);
        const int32_t done = avx2_(t_, *vector_, *terms_, in, out, kGroup, luma_ ? lumaOut : nullptr);
        if (done < n) {  // a kernel of smaller groups
            PlainSpan(s, d, n, luma);
            return;
        }
        std::memcpy(d, out, size_t(n) * 4);
        if (luma_)
            std::memcpy(luma, lumaOut, size_t(n));
    }
#endif
    void PlainSpan(const uint32_t* s, uint32_t* d, int32_t n, uint8_t* luma) const
    {
        int32_t y1;
        for (int32_t x = 0; x < n; ++x) {
            d[x] = AdjustPixel(t_, s[x], y1);
            if (luma_)
                luma[x] = uint8_t(y1);
        }
    }

    static constexpr int32_t kSpan = 1024;
    static constexpr int32_t kProbe = 32;
    const Prepared& t_;
    VectorCode code_;
    bool luma_;
    SpanKernel span_;
    ColourCache cache_;
    CachePolicy policy_;
#if TW_VECTOR_AVX2
    const VectorTables* vector_ = nullptr;
    const Terms256* terms_ = nullptr;
    RowKernelAvx2 avx2_ = nullptr;
#else
    void* avx2_ = nullptr;
#endif
};

bool ChannelCurvesAreIdentity(const Prepared& t)
{
    for (int32_t i = 0; i < 256; ++i)
        if (t.rgbOfRed[i] != i || t.rgbOfGreen[i] != i || t.rgbOfBlue[i] != i)
            return false;
    return true;
}

// Channel curves only: each channel's rgb[channel[c]] already in its place in the pixel word, so
// a pixel is three lookups ORed over its alpha.
//
// Kept scalar: the vectoriser would move every index out of a vector register one at a time,
// which costs more than the lookups themselves.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-vectorize")))
#endif
void AdjustRowsChannelCurves(const Prepared& t, const PixelMap& src, const PixelMap& dst, int32_t w, int32_t h)
{
    uint32_t red[256], green[256], blue[256];
    for (int32_t i = 0; i < 256; ++i)
        red[i] = uint32_t(t.rgbOfRed[i]) << 16, green[i] = uint32_t(t.rgbOfGreen[i]) << 8, blue[i] = t.rgbOfBlue[i];
    for (int32_t y = 0; y < h; ++y) {
        // The channels read as bytes (0 blue, 1 green, 2 red, 3 alpha): each is a table index as
        // loaded, with no shifts or masks.
        const uint8_t* s = src.RowBytes(y);
        uint32_t* d = dst.Row(y);
        for (int32_t x = 0; x < w; ++x, s += 4)
            d[x] = uint32_t(s[3]) << 24 | red[s[2]] | green[s[1]] | blue[s[0]];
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

// The analysis of one span: running figures of the result (R4, G4, B4, Y1) and the rows of the
// masks for the span's picture row (null when that mask is not marked).
struct Tally {
    int32_t lo[4] = {256, 256, 256, 256}, hi[4] = {-1, -1, -1, -1};
    uint64_t sum[4] = {0, 0, 0, 0};
};
struct SpanMarks {
    uint8_t* zebraDst = nullptr;
    uint8_t* zebraSrc = nullptr;
    uint8_t* gamutDst = nullptr;
    uint8_t* gamutSrc = nullptr;
    int32_t zebraType = 1;
    int32_t threshold = 0;
    const int32_t* chroma2Limit = nullptr;
    bool zebraHit = false, gamutHit = false;
};

// The composite limits of the analysis for the 32-pixel loop: a colour is out of range when
// U^2 + V^2 > D^2 with D = min(|Y - first|, |Y - second|) (PrepareCompositeRange's table), D held
// at 193, beyond every chroma magnitude, so that the codes fit int16 lanes and D^2 a uint16 one.
struct GamutCodes {
    int16_t first = 0, second = 0;
    bool usable = false;

    GamutCodes() = default;
    explicit GamutCodes(const CompositeRangeLimits& range)
    {
        const int64_t f = range.firstCode, s = range.secondCode;
        first = int16_t(f < -512 ? -512 : f > 1024 ? 1024 : f);
        second = int16_t(s < -512 ? -512 : s > 1024 ? 1024 : s);
        usable = true;
        for (int32_t y = 0; y < 256 && usable; ++y) {
            const int32_t d1 = y > first ? y - first : first - y, d2 = y > second ? y - second : second - y;
            const int32_t d = std::min(std::min(d1, d2), 193);
            usable = std::min<int64_t>(range.chroma2Limit[y], 193 * 193) == d * d;
        }
    }
};

#if TW_VECTOR_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")

// Mask bit order: the first pixel of eight is the byte's top bit.
inline uint8_t MaskByteOfLanes(__m256i hits)
{
    static const struct Reversed {
        uint8_t of[256];
        Reversed()
        {
            for (int32_t i = 0; i < 256; ++i) {
                int32_t r = 0;
                for (int32_t bit = 0; bit < 8; ++bit)
                    r |= ((i >> bit) & 1) << (7 - bit);
                of[i] = uint8_t(r);
            }
        }
    } reversed;
    return reversed.of[_mm256_movemask_ps(_mm256_castsi256_ps(hits))];
}

// The analysis steps for eight pixels at a time of a span whose first pixel is column x0 (a
// multiple of eight) while eight are left; returns where it stopped.
int32_t AnalyseSpanAvx2(const Terms256& k, const uint32_t* s, const uint32_t* d, const uint8_t* luma, int32_t n,
                        int32_t x0, Tally& tally, SpanMarks& marks)
{
    const __m256i byte = _mm256_set1_epi32(0xFF);
    __m256i lo[4], hi[4], sum[4];
    for (int32_t c = 0; c < 4; ++c)
        lo[c] = _mm256_set1_epi32(256), hi[c] = _mm256_set1_epi32(-1), sum[c] = _mm256_setzero_si256();
    const __m256i threshold = _mm256_set1_epi32(marks.threshold);
    __m256i zebraAny = _mm256_setzero_si256(), gamutAny = _mm256_setzero_si256();
    auto atLeast = [&threshold](__m256i v) {  // v >= threshold, as not (threshold > v)
        return _mm256_xor_si256(_mm256_cmpgt_epi32(threshold, v), _mm256_set1_epi32(-1));
    };
    auto outOfGamut = [&k, &marks](__m256i r, __m256i g, __m256i b) {
        const __m256i y = _mm256_add_epi32(_mm256_add_epi32(k.lt[0].Of(r), k.lt[1].Of(g)), k.lt[2].Of(b));
        const __m256i u = _mm256_sub_epi32(_mm256_sub_epi32(k.t[2].Of(b), k.t[0].Of(r)), k.t[1].Of(g));
        const __m256i v = _mm256_sub_epi32(_mm256_sub_epi32(k.t[3].Of(r), k.t[4].Of(g)), k.t[5].Of(b));
        const __m256i chroma2 = _mm256_add_epi32(_mm256_mullo_epi32(u, u), _mm256_mullo_epi32(v, v));
        return _mm256_cmpgt_epi32(chroma2, _mm256_i32gather_epi32(marks.chroma2Limit, y, 4));
    };
    int32_t x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i out = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i channel[4] = {_mm256_and_si256(_mm256_srli_epi32(out, 16), byte),
                                    _mm256_and_si256(_mm256_srli_epi32(out, 8), byte), _mm256_and_si256(out, byte),
                                    _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma + x)))};
        for (int32_t c = 0; c < 4; ++c) {
            lo[c] = _mm256_min_epi32(lo[c], channel[c]);
            hi[c] = _mm256_max_epi32(hi[c], channel[c]);
            sum[c] = _mm256_add_epi32(sum[c], channel[c]);
        }
        const int32_t at = (x0 + x) / 8;
        if (marks.zebraDst != nullptr || marks.gamutDst != nullptr) {
            const __m256i r = _mm256_and_si256(_mm256_srli_epi32(in, 16), byte);
            const __m256i g = _mm256_and_si256(_mm256_srli_epi32(in, 8), byte);
            const __m256i b = _mm256_and_si256(in, byte);
            if (marks.zebraDst != nullptr && (marks.zebraType == 0 || marks.zebraType == 1)) {
                __m256i resultHit, sourceHit;
                if (marks.zebraType == 1) {
                    resultHit = atLeast(channel[3]);
                    sourceHit = atLeast(_mm256_add_epi32(_mm256_add_epi32(k.lt[0].Of(r), k.lt[1].Of(g)), k.lt[2].Of(b)));
                } else {
                    resultHit = atLeast(_mm256_max_epi32(_mm256_max_epi32(channel[0], channel[1]), channel[2]));
                    sourceHit = atLeast(_mm256_max_epi32(_mm256_max_epi32(r, g), b));
                }
                marks.zebraDst[at] |= MaskByteOfLanes(resultHit);
                marks.zebraSrc[at] |= MaskByteOfLanes(sourceHit);
                zebraAny = _mm256_or_si256(zebraAny, _mm256_or_si256(resultHit, sourceHit));
            }
            if (marks.gamutDst != nullptr) {
                const __m256i resultHit = outOfGamut(channel[0], channel[1], channel[2]);
                const __m256i sourceHit = outOfGamut(r, g, b);
                marks.gamutDst[at] |= MaskByteOfLanes(resultHit);
                marks.gamutSrc[at] |= MaskByteOfLanes(sourceHit);
                gamutAny = _mm256_or_si256(gamutAny, _mm256_or_si256(resultHit, sourceHit));
            }
        }
    }
    marks.zebraHit = marks.zebraHit || !_mm256_testz_si256(zebraAny, zebraAny);
    marks.gamutHit = marks.gamutHit || !_mm256_testz_si256(gamutAny, gamutAny);
    alignas(32) int32_t l[8], h[8], m[8];
    for (int32_t c = 0; c < 4; ++c) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(l), lo[c]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(h), hi[c]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(m), sum[c]);
        for (int32_t i = 0; i < 8; ++i) {
            tally.lo[c] = l[i] < tally.lo[c] ? l[i] : tally.lo[c];
            tally.hi[c] = h[i] > tally.hi[c] ? h[i] : tally.hi[c];
            tally.sum[c] += uint32_t(m[i]);  // each lane holds at most 128 values of 0..255
        }
    }
    return x;
}

// Byte lanes of ChannelBytes' order (or pixel order, `pixelOrder`) as mask bits: the first pixel
// of eight in each byte's top bit, four mask bytes.
[[gnu::always_inline]] inline uint32_t MaskBitsOf(__m256i hits, bool pixelOrder)
{
    if (!pixelOrder)
        hits = PixelOrder(hits);
    const __m256i reverse = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1,
                                             0, 15, 14, 13, 12, 11, 10, 9, 8);
    return uint32_t(_mm256_movemask_epi8(_mm256_shuffle_epi8(hits, reverse)));
}
inline void StoreMaskBits(uint8_t* at, uint32_t bits) { std::memcpy(at, &bits, 4); }

// The analysis steps for 32 pixels at a time (int16 and byte lanes) of a span whose first pixel
// is column x0 (a multiple of 32), while 32 are left; returns where it stopped.
int32_t AnalyseSpanNarrowAvx2(const VectorTables& v, const GamutCodes& codes, const uint32_t* s, const uint32_t* d,
                              const uint8_t* luma, int32_t n, int32_t x0, Tally& tally, SpanMarks& marks)
{
    const ColourForms f{v};
    const __m256i zero = _mm256_setzero_si256();
    // Few running figures, for the i686 build's eight registers: the byte minimums and maximums
    // of the result pixels as they are (each byte keeps its channel's place) and of Y1, and the
    // sums of absolute differences of red and green, blue and Y1 in the two halves of 64-bit
    // lanes (a span's lane sums stay below 2^32).
    __m256i lo = _mm256_set1_epi8(-1), hi = zero, lumaLo = lo, lumaHi = zero, sumRg = zero, sumBy = zero;
    const bool zebra = marks.zebraDst != nullptr && (marks.zebraType == 0 || marks.zebraType == 1);
    const bool gamut = marks.gamutDst != nullptr;
    // v >= threshold for bytes: always for a threshold at or below 0, never above 255.
    const bool zebraNever = marks.threshold > 255;
    const __m256i threshold = _mm256_set1_epi8(int8_t(uint8_t(marks.threshold < 0 ? 0 : marks.threshold)));
    auto atLeast = [&threshold, zebraNever, zero](__m256i bytes) {
        return zebraNever ? zero : _mm256_cmpeq_epi8(_mm256_max_epu8(bytes, threshold), bytes);
    };
    const __m256i first = _mm256_set1_epi16(codes.first), second = _mm256_set1_epi16(codes.second);
    const __m256i most = _mm256_set1_epi16(193);
    // Inside the range (0xFF bytes in ChannelBytes' order) of a half's channels and luma.
    auto inRange = [&](__m256i rr, __m256i gg, __m256i bb, __m256i y) {
        const __m256i u = f.U(rr, gg, bb), vv = f.V(rr, gg, bb);
        const __m256i chroma2 = _mm256_add_epi16(_mm256_mullo_epi16(u, u), _mm256_mullo_epi16(vv, vv));
        const __m256i dd = _mm256_min_epi16(
            _mm256_min_epi16(_mm256_abs_epi16(_mm256_sub_epi16(y, first)), _mm256_abs_epi16(_mm256_sub_epi16(y, second))),
            most);
        // chroma2 > D^2 as unsigned 16-bit values: their saturated difference is not zero.
        return _mm256_cmpeq_epi16(_mm256_subs_epu16(chroma2, _mm256_mullo_epi16(dd, dd)), zero);
    };
    auto halfLuma = [&f](const ChannelBytes& c, int32_t h) {
        return f.Luma(Widen(c.r, h), Widen(c.g, h), Widen(c.b, h));
    };
    // The out-of-range mask bits of bytes (the inside bits inverted), the halves' lumas given.
    auto outOfRangeBits = [&](const ChannelBytes& c, __m256i y0, __m256i y1) {
        const __m256i inside = _mm256_packs_epi16(inRange(Widen(c.r, 0), Widen(c.g, 0), Widen(c.b, 0), y0),
                                                  inRange(Widen(c.r, 1), Widen(c.g, 1), Widen(c.b, 1), y1));
        return ~MaskBitsOf(inside, false);
    };
    uint32_t zebraAny = 0, gamutAny = 0;
    int32_t x = 0;
    for (; x + 32 <= n; x += 32) {
        for (int32_t j = 0; j < 4; ++j) {
            const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x + 8 * j));
            lo = _mm256_min_epu8(lo, pixels), hi = _mm256_max_epu8(hi, pixels);
        }
        const ChannelBytes out = SplitChannels(d + x);
        const __m256i y1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma + x));
        lumaLo = _mm256_min_epu8(lumaLo, y1), lumaHi = _mm256_max_epu8(lumaHi, y1);
        sumRg = _mm256_add_epi64(sumRg, _mm256_or_si256(_mm256_sad_epu8(out.r, zero),
                                                        _mm256_slli_epi64(_mm256_sad_epu8(out.g, zero), 32)));
        sumBy = _mm256_add_epi64(sumBy, _mm256_or_si256(_mm256_sad_epu8(out.b, zero),
                                                        _mm256_slli_epi64(_mm256_sad_epu8(y1, zero), 32)));
        if (!zebra && !gamut)
            continue;
        const ChannelBytes in = SplitChannels(s + x);
        const int32_t at = (x0 + x) / 8;
        // The source's luma, for the luma zebra and the gamut test alike.
        const bool sourceLuma = (zebra && marks.zebraType == 1) || gamut;
        const __m256i inY0 = sourceLuma ? halfLuma(in, 0) : zero, inY1 = sourceLuma ? halfLuma(in, 1) : zero;
        if (zebra) {
            uint32_t result, source;
            if (marks.zebraType == 1) {
                result = MaskBitsOf(atLeast(y1), true);
                source = MaskBitsOf(atLeast(Narrow(inY0, inY1)), false);
            } else {
                result = MaskBitsOf(atLeast(_mm256_max_epu8(_mm256_max_epu8(out.r, out.g), out.b)), false);
                source = MaskBitsOf(atLeast(_mm256_max_epu8(_mm256_max_epu8(in.r, in.g), in.b)), false);
            }
            StoreMaskBits(marks.zebraDst + at, result);
            StoreMaskBits(marks.zebraSrc + at, source);
            zebraAny |= result | source;
        }
        if (gamut) {
            const uint32_t result = outOfRangeBits(out, halfLuma(out, 0), halfLuma(out, 1));
            const uint32_t source = outOfRangeBits(in, inY0, inY1);
            StoreMaskBits(marks.gamutDst + at, result);
            StoreMaskBits(marks.gamutSrc + at, source);
            gamutAny |= result | source;
        }
    }
    marks.zebraHit = marks.zebraHit || zebraAny != 0;
    marks.gamutHit = marks.gamutHit || gamutAny != 0;
    if (x == 0)
        return 0;
    alignas(32) uint8_t l[32], h[32], yl[32], yh[32];
    alignas(32) uint64_t rg[4], by[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(l), lo);
    _mm256_store_si256(reinterpret_cast<__m256i*>(h), hi);
    _mm256_store_si256(reinterpret_cast<__m256i*>(yl), lumaLo);
    _mm256_store_si256(reinterpret_cast<__m256i*>(yh), lumaHi);
    _mm256_store_si256(reinterpret_cast<__m256i*>(rg), sumRg);
    _mm256_store_si256(reinterpret_cast<__m256i*>(by), sumBy);
    // Pixel bytes: blue, green, red, alpha; Tally's channels: red, green, blue, Y1.
    for (int32_t i = 0; i < 32; ++i) {
        tally.lo[3] = yl[i] < tally.lo[3] ? yl[i] : tally.lo[3];
        tally.hi[3] = yh[i] > tally.hi[3] ? yh[i] : tally.hi[3];
        if (i % 4 == 3)
            continue;  // alpha
        const int32_t c = 2 - i % 4;
        tally.lo[c] = l[i] < tally.lo[c] ? l[i] : tally.lo[c];
        tally.hi[c] = h[i] > tally.hi[c] ? h[i] : tally.hi[c];
    }
    for (int32_t i = 0; i < 4; ++i) {
        tally.sum[0] += rg[i] & 0xFFFFFFFFu, tally.sum[1] += rg[i] >> 32;
        tally.sum[2] += by[i] & 0xFFFFFFFFu, tally.sum[3] += by[i] >> 32;
    }
    return x;
}

#pragma GCC pop_options
#endif

void AnalyseFrame(CallTables& tables, VectorCode code, const PixelMap& src, const PixelMap& dst, int32_t w, int32_t h,
                  const AdjustAnalysis& a, const AdjustParams& p, const VideoLevels& lv)
{
    const Prepared& t = tables.t;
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

    Tally tally;
    // The gamut limits worked out once (the plain loop keeps the per-pixel test as its reference).
    const bool gamutByLimits = ResolveVectorCode(code) != VectorCode::kPlainLoop;
    CompositeRangeLimits range;
    if (markGamut && gamutByLimits)
        PrepareCompositeRange(range, a.gamutLevel, -25, lv.white, lv.black, lv.blackSetting);
    auto outOfGamut = [&](int32_t r, int32_t g, int32_t b) {
        if (!gamutByLimits)
            return IsCompositeOutOfRange(uint8_t(r), uint8_t(g), uint8_t(b), a.gamutLevel, -25, lv.white, lv.black,
                                         lv.blackSetting) == 1;
        const int32_t u = ct.U(r, g, b), v = ct.V(r, g, b);
        return u * u + v * v > range.chroma2Limit[ct.Y(r, g, b)];
    };
    SpanMarks marks;
    marks.zebraType = a.zebraType, marks.threshold = threshold, marks.chroma2Limit = range.chroma2Limit;
    // The analysis steps of one pixel at column x of picture row y.
    auto analysePixel = [&](uint32_t in, uint32_t out, int32_t y1, int32_t x, int32_t y) {
        const int32_t v[4] = {int32_t((out >> 16) & 0xFF), int32_t((out >> 8) & 0xFF), int32_t(out & 0xFF), y1};
        for (int32_t c = 0; c < 4; ++c) {
            tally.lo[c] = v[c] < tally.lo[c] ? v[c] : tally.lo[c];
            tally.hi[c] = v[c] > tally.hi[c] ? v[c] : tally.hi[c];
            tally.sum[c] += uint32_t(v[c]);
        }
        const int32_t r4 = v[0], g4 = v[1], b4 = v[2];
        const int32_t r = (in >> 16) & 0xFF, g = (in >> 8) & 0xFF, b = in & 0xFF;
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
            marks.zebraHit = marks.zebraHit || resultHit || sourceHit;
        }
        if (markGamut) {
            const bool resultHit = outOfGamut(r4, g4, b4);
            const bool sourceHit = outOfGamut(r, g, b);
            if (resultHit)
                gamut.Mark(gamut.dst, x, y);
            if (sourceHit)
                gamut.Mark(gamut.src, x, y);
            marks.gamutHit = marks.gamutHit || resultHit || sourceHit;
        }
    };
    RowAdjuster rows(tables, code, true);
#if TW_VECTOR_AVX2
    const Terms256* terms = rows.Avx2Terms();
    // The 32-pixel analysis where the colour tables have their 16-bit forms and the gamut test
    // its codes.
    const VectorTables* vector = terms != nullptr && ColourFormsHold() ? rows.Avx2Tables() : nullptr;
    const GamutCodes codes = markGamut && gamutByLimits ? GamutCodes(range) : GamutCodes();
    if (markGamut && !codes.usable)
        vector = nullptr;
#endif
    constexpr int32_t kSpan = 1024;
    uint8_t lumaSpan[kSpan];
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* s = src.Row(y);
        uint32_t* d = dst.Row(y);
        marks.zebraDst = markZebra ? zebra.dst + y * zebra.rowBytes : nullptr;
        marks.zebraSrc = markZebra ? zebra.src + y * zebra.rowBytes : nullptr;
        marks.gamutDst = markGamut ? gamut.dst + y * gamut.rowBytes : nullptr;
        marks.gamutSrc = markGamut ? gamut.src + y * gamut.rowBytes : nullptr;
        for (int32_t x0 = 0; x0 < w; x0 += kSpan) {
            const int32_t n = w - x0 < kSpan ? w - x0 : kSpan;
            rows.Row(s + x0, d + x0, n, lumaSpan);
            int32_t x = 0;
#if TW_VECTOR_AVX2
            if (vector != nullptr)
                x = AnalyseSpanNarrowAvx2(*vector, codes, s + x0, d + x0, lumaSpan, n, x0, tally, marks);
            if (terms != nullptr)
                x += AnalyseSpanAvx2(*terms, s + x0 + x, d + x0 + x, lumaSpan + x, n - x, x0 + x, tally, marks);
#endif
            for (; x < n; ++x)
                analysePixel(s[x0 + x], d[x0 + x], lumaSpan[x], x0 + x, y);
        }
    }
    if (marks.zebraHit && a.zebraFound)
        *a.zebraFound = 1;
    if (marks.gamutHit && a.gamutFound)
        *a.gamutFound = 1;
    const int32_t minR = tally.lo[0], minG = tally.lo[1], minB = tally.lo[2], minY = tally.lo[3];
    const int32_t maxR = tally.hi[0], maxG = tally.hi[1], maxB = tally.hi[2], maxY = tally.hi[3];
    const uint64_t sumR = tally.sum[0], sumG = tally.sum[1], sumB = tally.sum[2], sumY = tally.sum[3];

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
    AdjustFrameUsing(VectorCode::kFastest, src, dst, p, analysis, white, black, blackSetting);
}

void AdjustFrameUsing(VectorCode code, const PixelMap& src, const PixelMap& dst, const AdjustParams& p,
                      const AdjustAnalysis* analysis, int32_t white, int32_t black, int32_t blackSetting)
{
    int32_t w, h;
    CommonSize(src, dst, w, h);
    std::unique_lock<std::mutex> hold;
    std::optional<CallTables> own;
    CallTables& tables = Kept().For(p, hold, own);
    const Prepared& t = tables.t;
    const bool analyse =
        analysis != nullptr && (analysis->stats != nullptr || analysis->zebraEnable || analysis->gamutEnable);
    if (analyse) {
        // The readouts and the gamut test take the levels as given: their conversions are
        // defined for any three values.
        AnalyseFrame(tables, code, src, dst, w, h, *analysis, p, VideoLevels{white, black, blackSetting});
        return;
    }
    if (ResolveVectorCode(code) == VectorCode::kPlainLoop) {
        AdjustRowsReference(t, src, dst, w, h);
        return;
    }
    if (!IsFastPath(t)) {
        RowAdjuster rows(tables, code, false);
        for (int32_t y = 0; y < h; ++y)
            rows.Row(src.Row(y), dst.Row(y), w, nullptr);
        return;
    }
    if (ChannelCurvesAreIdentity(t)) {
        // Every pixel comes out as it went in, alpha included.
        for (int32_t y = 0; y < h; ++y)
            if (dst.Row(y) != src.Row(y))
                std::memmove(dst.Row(y), src.Row(y), size_t(w) * 4);
        return;
    }
    AdjustRowsChannelCurves(t, src, dst, w, h);
}

void AdjustFrameReference(const PixelMap& src, const PixelMap& dst, const AdjustParams& p)
{
    int32_t w, h;
    CommonSize(src, dst, w, h);
    const Prepared t(p, true);
    AdjustRowsReference(t, src, dst, w, h);
}

void ProcessSample(SampleStatistics& stats, const AdjustParams& p, int32_t gamutLevel, int32_t white, int32_t black,
                   int32_t blackSetting)
{
    const VideoLevels lv = {white, black, blackSetting};
    const Prepared t(p, false);
    const ColorTerms& ct = t.ct;

    int32_t y1;
    const uint32_t in = uint32_t(stats.sampleColor[1]) << 16 | uint32_t(stats.sampleColor[2]) << 8 | stats.sampleColor[3];
    const uint32_t out = AdjustPixel(t, in, y1);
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
