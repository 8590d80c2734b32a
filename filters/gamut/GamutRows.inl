// The gamut limiter over a row, a vector of pixels at a time: included by GamutLimiter.cpp once per
// instruction set, inside a namespace that defines `V`, the lane operations of that set (SSE2:
// four int32 lanes, AVX2: eight). The arithmetic is LimitPixel's, step for step, in int32 lanes:
// the colour tables as their fixed-point forms (RowLimits, fitted and checked against every entry
// once), the chroma magnitude as the rounded square root that its table holds (checked against
// every entry by MagnitudeMatches), the 16.16 factors as double quotients (exact in this range:
// see V::Factor). A group of pixels all inside both limits is stored as it came.

// A fixed term in every lane: the (multiplier, addend) pair of each int32 lane and the shift.
struct LaneTerm {
    V::I factor;
    __m128i shift;

    LaneTerm() = default;
    explicit LaneTerm(const FixedTerm& f)
        : factor(V::Set(int32_t(uint16_t(f.multiplier)) | int32_t(uint32_t(uint16_t(f.addend)) << 16))),
          shift(_mm_cvtsi32_si128(f.shift))
    {
    }
    // The table entry of lanes x = 0..255: floor((multiplier x + addend) / 2^shift).
    V::I Of(V::I x) const { return V::Sra(V::Madd(V::Or(x, V::Set(0x10000)), factor), shift); }
    // An odd row's entry for lanes c = -255..255: the term of |c| with the sign of c.
    V::I OfSigned(V::I c) const
    {
        const V::I sign = V::SignOf(c);
        return V::Sub(V::Xor(Of(V::Sub(V::Xor(c, sign), sign)), sign), sign);
    }
};

// The terms of one form: luma weights, the forward rows of the chroma components and the
// inverse rows, in the order of the form's tables (RowLimits).
struct LaneTerms {
    LaneTerm luma[3], forward[6], inverse[6];

    LaneTerms(const RowLimits& t, bool pal)
    {
        for (int32_t k = 0; k < 3; ++k)
            luma[k] = LaneTerm(t.luma[k]);
        for (int32_t k = 0; k < 6; ++k)
            forward[k] = LaneTerm(t.forward[k]);
        for (int32_t k = 0; k < (pal ? 4 : 6); ++k)
            inverse[k] = LaneTerm(t.inverse[k]);
    }
};

inline V::I Clamp255(V::I v) { return V::Max(V::Min(v, V::Set(255)), V::Set(0)); }

// Pixels 0 .. n - n % kLanes - 1 of the row through the limiter of one form; the rest is left to
// the caller. With kFlags, changed[x] is 1 where pixel x was limited, else 0. Returns the pixels
// done.
//
// Runs of one colour (flat graphics): a vector of the colour the vector before ended on takes
// that pixel's result. The row tries this on its first kProbe vectors and keeps it only when a
// quarter of them were such repeats, so that a photograph's or a noisy picture's rows leave it
// after those.
template <bool kPal, bool kPedestal, bool kReduceLuma, bool kFlags>
int32_t LimitRow(const RowLimits& t, const uint32_t* s, uint32_t* d, int32_t n, uint8_t* changed)
{
    const LaneTerms terms(t, kPal);
    const LaneTerm* const f = terms.forward;
    const LaneTerm* const j = terms.inverse;
    const V::I zero = V::Set(0), low8 = V::Set(0xFF), alpha = V::Set(int32_t(0xFF000000u));
    const V::I upper = V::Set(t.upper), lower = V::Set(t.lower);
    const V::I pedestal = V::Set(kPedestal ? 19 : 0);
    // Reduce Luma's lower correction can only apply below a negative limit (see LimitPixel).
    const bool lumaLower = t.lower < 0;
    constexpr int32_t kProbe = 16;
    bool runs = true;
    int32_t vectors = 0, repeats = 0;
    // The colour the last vector ended on and its result (none yet: no lane of the first vector
    // is the complement of its own first pixel).
    V::I lastIn = V::Set(n > 0 ? int32_t(~s[0]) : 0), lastOut = lastIn;
    uint8_t lastChanged = 0;
    int32_t x = 0;
    for (; x + V::kLanes <= n; x += V::kLanes) {
        const V::I px = V::Load(s + x);
        if (runs) {
            if (V::Same(px, lastIn)) {
                V::Store(d + x, lastOut);
                if (kFlags)
                    std::memset(changed + x, lastChanged, V::kLanes);
                ++repeats;
                continue;
            }
            if (++vectors == kProbe)
                runs = repeats * 4 >= kProbe;
            lastIn = V::BroadcastLast(px);
        }
        const V::I r = V::And(V::Srl(px, 16), low8), g = V::And(V::Srl(px, 8), low8), b = V::And(px, low8);
        const V::I y = V::Add(V::Add(terms.luma[0].Of(r), terms.luma[1].Of(g)), terms.luma[2].Of(b));
        // The pedestal allowance measures chroma on the colour less 19 codes (never below 0).
        const V::I r0 = kPedestal ? V::Max(V::Sub(r, pedestal), zero) : r;
        const V::I g0 = kPedestal ? V::Max(V::Sub(g, pedestal), zero) : g;
        const V::I b0 = kPedestal ? V::Max(V::Sub(b, pedestal), zero) : b;
        V::I a, c;
        if (kPal) {
            a = V::Sub(V::Sub(f[2].Of(b0), f[0].Of(r0)), f[1].Of(g0));
            c = V::Sub(V::Sub(f[3].Of(r0), f[4].Of(g0)), f[5].Of(b0));
        } else {
            a = V::Sub(V::Sub(f[0].Of(r0), f[1].Of(g0)), f[2].Of(b0));
            c = V::Add(V::Sub(f[3].Of(r0), f[4].Of(g0)), f[5].Of(b0));
        }
        const V::I m = V::Magnitude(a, c);
        const V::I high = V::Add(V::Add(m, pedestal), y);
        const V::I low = V::Sub(V::Add(pedestal, y), m);
        const V::I overUpper = V::Gt(high, upper);
        const V::I underLower = V::Gt(lower, low);
        if (V::None(V::Or(overUpper, underLower))) {
            V::Store(d + x, px);
            lastOut = lastIn, lastChanged = 0;
            if (kFlags)
                std::memset(changed + x, 0, V::kLanes);
            continue;
        }
        V::I outR, outG, outB, limited;
        if (kReduceLuma) {
            // The lower correction, where it applies, is the one kept (it is applied second).
            V::I k = V::Factor(upper, high);
            limited = overUpper;
            if (lumaLower) {
                k = V::Select(underLower, V::Factor(lower, low), k);
                limited = V::Or(overUpper, underLower);
            }
            outR = V::ScaleChannel(r0, k), outG = V::ScaleChannel(g0, k), outB = V::ScaleChannel(b0, k);
        } else {
            // Chroma left to reach the upper limit, then what the luma allows above the lower
            // one, each scaling the chroma the step before left.
            if (!V::None(overUpper)) {
                const V::I sUpper = V::Factor(V::Max(V::Sub(m, V::Sub(high, upper)), zero), m);
                a = V::Select(overUpper, V::ScaleChroma(a, sUpper), a);
                c = V::Select(overUpper, V::ScaleChroma(c, sUpper), c);
            }
            const V::I lowerApplies = V::And(underLower, V::Gt(m, zero));
            if (!V::None(lowerApplies)) {
                const V::I sLower = V::Factor(V::Sub(y, lower), m);
                a = V::Select(lowerApplies, V::ScaleChroma(a, sLower), a);
                c = V::Select(lowerApplies, V::ScaleChroma(c, sLower), c);
            }
            limited = V::Or(overUpper, lowerApplies);
            if (kPal) {
                outR = Clamp255(V::Add(y, j[0].OfSigned(c)));
                outG = Clamp255(V::Add(V::Add(y, j[1].OfSigned(a)), j[2].OfSigned(c)));
                outB = Clamp255(V::Add(y, j[3].OfSigned(a)));
            } else {
                outR = Clamp255(V::Add(V::Add(y, j[0].OfSigned(a)), j[1].OfSigned(c)));
                outG = Clamp255(V::Add(V::Add(y, j[2].OfSigned(a)), j[3].OfSigned(c)));
                outB = Clamp255(V::Add(V::Add(y, j[4].OfSigned(a)), j[5].OfSigned(c)));
            }
        }
        const V::I rgb = V::Or(V::Or(V::Shl(outR, 16), V::Shl(outG, 8)), outB);
        const V::I result = V::Select(limited, V::Or(V::And(px, alpha), rgb), px);
        V::Store(d + x, result);
        const int32_t bits = V::LaneBits(limited);
        lastOut = V::BroadcastLast(result), lastChanged = uint8_t((bits >> (V::kLanes - 1)) & 1);
        if (kFlags) {
            for (int32_t k = 0; k < V::kLanes; ++k)
                changed[x + k] = uint8_t((bits >> k) & 1);
        }
    }
    return x;
}

// The kernel of a form: index pal x 8 + pedestal x 4 + reduce luma x 2 + flags.
constexpr RowKernel kRowKernels[16] = {
    LimitRow<false, false, false, false>, LimitRow<false, false, false, true>, LimitRow<false, false, true, false>,
    LimitRow<false, false, true, true>,   LimitRow<false, true, false, false>, LimitRow<false, true, false, true>,
    LimitRow<false, true, true, false>,   LimitRow<false, true, true, true>,   LimitRow<true, false, false, false>,
    LimitRow<true, false, false, true>,   LimitRow<true, false, true, false>,  LimitRow<true, false, true, true>,
    LimitRow<true, true, false, false>,   LimitRow<true, true, false, true>,   LimitRow<true, true, true, false>,
    LimitRow<true, true, true, true>,
};

// Whether V::Magnitude gives the chroma magnitude table's entry for every |a|, |c| in 0..159.
bool MagnitudeMatches(const uint8_t* table)
{
    alignas(32) int32_t a[V::kLanes], c[V::kLanes], m[V::kLanes];
    for (int32_t i = 0; i < kChromaMagnitudeCount; i += V::kLanes) {
        for (int32_t k = 0; k < V::kLanes; ++k)
            a[k] = (i + k) / kChromaMagnitudeSide, c[k] = (i + k) % kChromaMagnitudeSide;
        V::Store(reinterpret_cast<uint32_t*>(m), V::Magnitude(V::Load(reinterpret_cast<const uint32_t*>(a)),
                                                              V::Load(reinterpret_cast<const uint32_t*>(c))));
        for (int32_t k = 0; k < V::kLanes; ++k)
            if (m[k] != table[i + k])
                return false;
    }
    return true;
}
