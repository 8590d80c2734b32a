// The block passes of the gaussian blur at one vector width. GaussianBlur.cpp includes this file
// twice, inside a namespace of its own each time: once as plain SSE2 code (vectors of two
// doubles) and once in a region compiled for AVX2 with TW_BLUR_WIDE set (four doubles, and
// byte conversions of whole pixels). Both must give the plain loop's bytes.
//
// A block is kBlockLines lines of one direction filtered together. Their selected bytes are laid
// out as `lanes` doubles per line position (lane = line * byteCount + byte), so that every step of
// the recursions runs on whole vectors of independent lanes. Each lane sees exactly the operations
// of CausalStep and AnticausalStep, in the same order and without contraction, and P + Q is added
// in that order, so the lanes' bytes equal the plain loop's.

#if TW_BLUR_WIDE
typedef double Doubles __attribute__((vector_size(32)));
typedef int32_t Ints __attribute__((vector_size(16)));
#else
typedef double Doubles __attribute__((vector_size(16)));
typedef int32_t Ints __attribute__((vector_size(8)));
#endif
constexpr int32_t kWidth = int32_t(sizeof(Doubles) / sizeof(double));

inline __attribute__((always_inline)) Doubles Splat(double c)
{
    Doubles v;
    for (int32_t i = 0; i < kWidth; ++i)
        v[i] = c;
    return v;
}

// The bytes of a vector of P + Q into `out`: truncated toward zero, 255 and above as 255. A lane
// below 0 stays negative (the conversion makes a NaN the most negative int), and the merge turns
// it into 0, so that each byte is BlurredByte's.
inline __attribute__((always_inline)) void StoreTruncated(int32_t* out, Doubles sum, Doubles top)
{
#if TW_BLUR_WIDE
    // minpd returns its second operand, the sum, when either is a NaN.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_cvttpd_epi32(_mm256_min_pd(__m256d(top), __m256d(sum))));
#elif defined(__SSE2__)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_cvttpd_epi32(_mm_min_pd(__m128d(top), __m128d(sum))));
#else
    const Doubles zero = Splat(0.0);
    sum = sum > zero ? sum : zero;
    sum = sum < top ? sum : top;
    const Ints bytes = __builtin_convertvector(sum, Ints);
    std::memcpy(out, &bytes, sizeof bytes);
#endif
}

// The lines of one block: line l's `count` pixels are read from from[l] on, `inStep` bytes
// apart, and written from out[l] on, `outStep` bytes apart. `lines` (1..kBlockLines) of them are
// real; the lanes of missing lines repeat the first line and are not written. `column`: the
// lines are columns, their positions a row apart. `adjacent`: all kBlockLines lines are there
// and are neighbouring pixels of one row, in and out.
struct BlockLines {
    int32_t count;
    int32_t lines;
    const uint8_t* from[kBlockLines];
    ptrdiff_t inStep;
    uint8_t* out[kBlockLines];
    ptrdiff_t outStep;
    bool column;
    bool adjacent;
};

// The bytes a pixel keeps (those not filtered), as a mask.
inline uint32_t KeptBytes(const int32_t* shift, int32_t byteCount)
{
    uint32_t keep = 0xFFFFFFFFu;
    for (int32_t c = 0; c < byteCount; ++c)
        keep &= ~(0xFFu << shift[c]);
    return keep;
}

// The selected bytes of the lines' pixels at one position (`at` bytes on from each line's
// first) as doubles into `row`, and the bytes each pixel keeps into `kept` (kBlockLines of them),
// so that merging reads no pixel again. `whole`: the bytes are the pixel's lowest three or all
// four, in order, and convert together.
template <int32_t BC, bool whole>
inline __attribute__((always_inline)) void ConvertPosition(const BlockLines& s, ptrdiff_t at, uint32_t keep,
                                                           const int32_t* shift, double* row, uint32_t* kept)
{
#if TW_BLUR_WIDE
    if constexpr (whole && BC == 3) {
        // Eight pixels at a time: their three bytes spread straight into the six vectors of ints
        // of the position (lane order blue, green, red of line 0, then line 1, ...), converted
        // and stored on whole aligned vectors.
        __m128i low, high;
        if (s.adjacent) {
            low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.from[0] + at));
            high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.from[0] + at + 16));
        } else {
            auto pixel = [&](int32_t l) {
                int32_t v;
                std::memcpy(&v, s.from[l] + at, 4);
                return _mm_cvtsi32_si128(v);
            };
            low = _mm_unpacklo_epi64(_mm_unpacklo_epi32(pixel(0), pixel(1)), _mm_unpacklo_epi32(pixel(2), pixel(3)));
            high = _mm_unpacklo_epi64(_mm_unpacklo_epi32(pixel(4), pixel(5)), _mm_unpacklo_epi32(pixel(6), pixel(7)));
        }
        const __m128i kept4 = _mm_set1_epi32(int(keep));
        const __m128i lanes0 = _mm_setr_epi8(0, -1, -1, -1, 1, -1, -1, -1, 2, -1, -1, -1, 4, -1, -1, -1);
        const __m128i lanes1 = _mm_setr_epi8(5, -1, -1, -1, 6, -1, -1, -1, 8, -1, -1, -1, 9, -1, -1, -1);
        const __m128i lanes2 = _mm_setr_epi8(10, -1, -1, -1, 12, -1, -1, -1, 13, -1, -1, -1, 14, -1, -1, -1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(kept), _mm_and_si128(low, kept4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + 4), _mm_and_si128(high, kept4));
        _mm256_store_pd(row, _mm256_cvtepi32_pd(_mm_shuffle_epi8(low, lanes0)));
        _mm256_store_pd(row + 4, _mm256_cvtepi32_pd(_mm_shuffle_epi8(low, lanes1)));
        _mm256_store_pd(row + 8, _mm256_cvtepi32_pd(_mm_shuffle_epi8(low, lanes2)));
        _mm256_store_pd(row + 12, _mm256_cvtepi32_pd(_mm_shuffle_epi8(high, lanes0)));
        _mm256_store_pd(row + 16, _mm256_cvtepi32_pd(_mm_shuffle_epi8(high, lanes1)));
        _mm256_store_pd(row + 20, _mm256_cvtepi32_pd(_mm_shuffle_epi8(high, lanes2)));
        return;
    }
#endif
#pragma GCC unroll 8
    for (int32_t l = 0; l < kBlockLines; ++l) {
        uint32_t pixel;
        std::memcpy(&pixel, s.from[l] + at, 4);
        kept[l] = pixel & keep;
        if constexpr (whole) {
#if TW_BLUR_WIDE
            // Four whole bytes (three are spread above).
            _mm256_storeu_pd(row + l * BC, _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(pixel)))));
#elif defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixel)), zero);
            const __m128i ints = _mm_unpacklo_epi16(words, zero);
            _mm_storeu_pd(row + l * BC, _mm_cvtepi32_pd(ints));
            const __m128d high = _mm_cvtepi32_pd(_mm_shuffle_epi32(ints, 0xEE));
            if (BC == 4)
                _mm_storeu_pd(row + l * BC + 2, high);
            else
                _mm_store_sd(row + l * BC + 2, high);
#endif
        } else {
            for (int32_t c = 0; c < BC; ++c)
                row[l * BC + c] = kByteValues.v[(pixel >> shift[c]) & 0xFFu];
        }
    }
}

#if TW_BLUR_WIDE
// The filtered bytes of the eight lines at one position (whole pixels: BC is 3 or 4), from the
// lanes' ints (at most 255; the packs' saturation takes those below 0 to 0), as eight pixels in
// two vectors; a fourth byte not filtered is 0.
template <int32_t BC>
inline __attribute__((always_inline)) void PackPosition(const int32_t* ints, __m128i& low, __m128i& high)
{
    auto load = [ints](int32_t i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(ints + 4 * i)); };
    const __m128i first = _mm_packus_epi16(_mm_packs_epi32(load(0), load(1)), _mm_packs_epi32(load(2), load(3)));
    if (BC == 4) {
        low = first;
        high = _mm_packus_epi16(_mm_packs_epi32(load(4), load(5)), _mm_packs_epi32(load(6), load(7)));
    } else {
        // 24 bytes, three to a line: lines 0..3 are bytes 0..11 and lines 4..7 bytes 12..23.
        const __m128i words = _mm_packs_epi32(load(4), load(5));
        const __m128i rest = _mm_packus_epi16(words, words);
        const __m128i spread = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
        low = _mm_shuffle_epi8(first, spread);
        high = _mm_shuffle_epi8(_mm_alignr_epi8(rest, first, 12), spread);
    }
}
#endif

// The filtered bytes of position j (`bytes`: lanes ints, each truncated and at most 255, those
// below 0 taken as 0, with four readable ints after them) merged with the kept bytes into the
// real lines.
template <int32_t BC>
inline __attribute__((always_inline)) void MergePosition(const BlockLines& s, const uint32_t* kept,
                                                         const int32_t* bytes, int32_t j, const int32_t* shift,
                                                         bool whole)
{
    uint8_t* const* out = s.out;
    const ptrdiff_t at = ptrdiff_t(j) * s.outStep;
#if TW_BLUR_WIDE
    if (whole) {
        __m128i low, high;
        PackPosition<BC>(bytes, low, high);
        low = _mm_or_si128(low, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept)));
        high = _mm_or_si128(high, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + 4)));
        if (s.adjacent) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out[0] + at), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out[0] + at + 16), high);
            return;
        }
        // Lines of different rows: a pixel at a time (the missing lines of a last block have no
        // row to go to).
        const int32_t pixels[kBlockLines] = {_mm_cvtsi128_si32(low),     _mm_extract_epi32(low, 1),
                                             _mm_extract_epi32(low, 2),  _mm_extract_epi32(low, 3),
                                             _mm_cvtsi128_si32(high),    _mm_extract_epi32(high, 1),
                                             _mm_extract_epi32(high, 2), _mm_extract_epi32(high, 3)};
        if (s.lines == kBlockLines) {
            for (int32_t l = 0; l < kBlockLines; ++l)
                std::memcpy(out[l] + at, &pixels[l], 4);
        } else {
            for (int32_t l = 0; l < s.lines; ++l)
                std::memcpy(out[l] + at, &pixels[l], 4);
        }
        return;
    }
#endif
    for (int32_t l = 0; l < s.lines; ++l) {
        uint32_t pixel = kept[l];
#if defined(__SSE2__) && !TW_BLUR_WIDE
        if (whole) {
            // The four ints from the line's first byte on (for three bytes the fourth is the next
            // lane or a spare one, kept bytes masked off), packed to bytes with saturation.
            const __m128i ints = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + l * BC));
            const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(ints, ints), ints);
            pixel |= uint32_t(_mm_cvtsi128_si32(packed)) & ~KeptBytes(shift, BC);
            std::memcpy(out[l] + at, &pixel, 4);
            continue;
        }
#endif
        for (int32_t c = 0; c < BC; ++c) {
            const int32_t v = bytes[l * BC + c];
            pixel |= uint32_t(v > 0 ? v : 0) << shift[c];
        }
        std::memcpy(out[l] + at, &pixel, 4);
    }
}

#if TW_BLUR_WIDE
// The pixels of a block of kBlockLines separate rows, position-major in `pixels` (kBlockLines to
// a position), written to the rows (outStep 4): eight positions at a time through an 8 x 8
// transpose, so that each row takes whole vectors, the last few one by one.
inline void WriteRows(const BlockLines& s, const uint32_t* pixels)
{
    static_assert(kBlockLines == 8, "the transpose is eight by eight");
    int32_t j = 0;
    for (; j + 8 <= s.count; j += 8) {
        const __m256i* at = reinterpret_cast<const __m256i*>(pixels + ptrdiff_t(j) * kBlockLines);
        __m256i r[8], t[8];
        for (int32_t k = 0; k < 8; ++k)
            r[k] = _mm256_loadu_si256(at + k);
        for (int32_t k = 0; k < 8; k += 2) {
            t[k] = _mm256_unpacklo_epi32(r[k], r[k + 1]);
            t[k + 1] = _mm256_unpackhi_epi32(r[k], r[k + 1]);
        }
        for (int32_t k = 0; k < 8; k += 4) {
            r[k] = _mm256_unpacklo_epi64(t[k], t[k + 2]);
            r[k + 1] = _mm256_unpackhi_epi64(t[k], t[k + 2]);
            r[k + 2] = _mm256_unpacklo_epi64(t[k + 1], t[k + 3]);
            r[k + 3] = _mm256_unpackhi_epi64(t[k + 1], t[k + 3]);
        }
        for (int32_t l = 0; l < 4; ++l) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(s.out[l] + 4 * ptrdiff_t(j)),
                                _mm256_permute2x128_si256(r[l], r[l + 4], 0x20));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(s.out[l + 4] + 4 * ptrdiff_t(j)),
                                _mm256_permute2x128_si256(r[l], r[l + 4], 0x31));
        }
    }
    for (; j < s.count; ++j)
        for (int32_t l = 0; l < kBlockLines; ++l)
            std::memcpy(s.out[l] + 4 * ptrdiff_t(j), pixels + ptrdiff_t(j) * kBlockLines + l, 4);
}
#endif

// One block through the buffers of `b`: its positions read into x, both recursions, and, going
// back, the clamped, truncated P + Q of each position's lanes merged into its pixels at once.
template <int32_t BC, bool whole>
void SweepBlock(const DericheCoefficients& k, BlockBuffers& b, const BlockLines s, const int32_t* shift)
{
    constexpr int32_t lanes = kBlockLines * BC;
    const int32_t count = s.count;
    const uint32_t keep = KeptBytes(shift, BC);
    uint32_t* const kept = b.kept.Get();
    // With sixteen vector registers each position is read just ahead of the forward step that
    // first needs it, so that the conversions run beside the recursion's arithmetic; with eight
    // (i686) they would push the recursion's values out of registers, and the whole block is
    // read first.
#if defined(__x86_64__)
    constexpr bool kReadAlong = true;
#else
    constexpr bool kReadAlong = false;
#endif
    // With eight vector registers a step that forms both sums of a recursion at once holds
    // too few of the coefficients in registers and reads the rest from the stack at every
    // vector, which makes the sweeps wait on loads. There each recursion runs in two sweeps:
    // the first forms the sums over the samples (the numerators) alone, the second subtracts
    // the sums over the past outputs; the operations and their order are the same.
#if defined(__x86_64__)
    constexpr bool kSplitSums = false;
#else
    constexpr bool kSplitSums = true;
#endif
    constexpr int32_t kSplitRun = 32;
    static_assert(!(kSplitSums && kReadAlong), "the split sweeps read the block first");
    auto read = [&](int32_t j) {
        // Down a column each position is a row apart: the row kAhead positions on is asked for
        // early, so that its cache line is on its way.
        if (s.column && j + kAhead < count)
            __builtin_prefetch(s.from[0] + ptrdiff_t(j + kAhead) * s.inStep);
        ConvertPosition<BC, whole>(s, ptrdiff_t(j) * s.inStep, keep, shift, b.x + (4 + ptrdiff_t(j)) * lanes,
                                   kept + ptrdiff_t(j) * kBlockLines);
    };
    const Doubles n0 = Splat(k.causalNum[0]), n1 = Splat(k.causalNum[1]), n2 = Splat(k.causalNum[2]),
                  n3 = Splat(k.causalNum[3]);
    const Doubles m1 = Splat(k.anticausalNum[1]), m2 = Splat(k.anticausalNum[2]), m3 = Splat(k.anticausalNum[3]),
                  m4 = Splat(k.anticausalNum[4]);
    const Doubles d1 = Splat(k.den[1]), d2 = Splat(k.den[2]), d3 = Splat(k.den[3]), d4 = Splat(k.den[4]);
    const Doubles causalGain = Splat(k.causalGain), anticausalGain = Splat(k.anticausalGain);
    const Doubles top = Splat(255.0);
    // Positions in vectors: row j of x at x + j * L; the buffers' rows are 32-byte aligned.
    constexpr ptrdiff_t L = ptrdiff_t(lanes) / kWidth;
    Doubles* const x = reinterpret_cast<Doubles*>(b.x) + 4 * L;
    Doubles* const p = reinterpret_cast<Doubles*>(b.p) + 4 * L;
    // The start states before the first position: samples and past outputs.
    for (int32_t j = 0; j < (kReadAlong ? 1 : count); ++j)
        read(j);
    for (ptrdiff_t l = 0; l < L; ++l) {
        const Doubles first = x[l], pFirst = first * causalGain;
        for (int32_t h = 1; h <= 4; ++h) {
            x[-h * L + l] = first;
            p[-h * L + l] = pFirst;
        }
    }
    if constexpr (kSplitSums) {
        // P(j) first holds the sum over x(j)..x(j-3), then becomes P(j); kSplitRun positions at
        // a time, so that the second sweep finds the first one's rows in the nearest cache.
        for (int32_t j0 = 0; j0 < count; j0 += kSplitRun) {
            const int32_t j1 = count - j0 < kSplitRun ? count : j0 + kSplitRun;
            for (int32_t j = j0; j < j1; ++j) {
                const Doubles* x0 = x + j * L;
                Doubles* p0 = p + j * L;
                for (ptrdiff_t l = 0; l < L; ++l)
                    p0[l] = ((x0[l] * n0 + x0[l - L] * n1) + x0[l - 2 * L] * n2) + x0[l - 3 * L] * n3;
            }
            for (int32_t j = j0; j < j1; ++j) {
                Doubles* p0 = p + j * L;
                for (ptrdiff_t l = 0; l < L; ++l)
                    p0[l] = p0[l] -
                            (((p0[l - 4 * L] * d4 + p0[l - 3 * L] * d3) + p0[l - 2 * L] * d2) + p0[l - L] * d1);
            }
        }
    } else {
        for (int32_t j = 0; j < count; ++j) {
            if (kReadAlong && j + 1 < count)
                read(j + 1);
            const Doubles* x0 = x + j * L;
            Doubles* p0 = p + j * L;
            for (ptrdiff_t l = 0; l < L; ++l)
                p0[l] = (((x0[l] * n0 + x0[l - L] * n1) + x0[l - 2 * L] * n2) + x0[l - 3 * L] * n3) -
                        (((p0[l - 4 * L] * d4 + p0[l - 3 * L] * d3) + p0[l - 2 * L] * d2) + p0[l - L] * d1);
        }
    }
    // The start states after the last position.
    for (ptrdiff_t l = 0; l < L; ++l) {
        const Doubles last = x[(count - 1) * L + l], qLast = last * anticausalGain;
        for (int32_t h = 1; h <= 4; ++h) {
            x[(count - 1 + h) * L + l] = last;
            x[(count + 3 + h) * L + l] = qLast;
        }
    }
    // Eight whole rows: the merged pixels go back over the kept ones, position by position, and
    // are then written to the rows eight positions at a time (WriteRows).
    BlockLines to = s;
#if TW_BLUR_WIDE
    const bool rows = whole && !s.adjacent && s.lines == kBlockLines && s.outStep == 4;
    if (rows) {
        for (int32_t l = 0; l < kBlockLines; ++l)
            to.out[l] = reinterpret_cast<uint8_t*>(kept) + 4 * l;
        to.outStep = 4 * kBlockLines;
        to.adjacent = true;
    }
#endif
    // Going back, Q(i) takes the place of x(i + 4), which no later step reads: from a = x(i + 1)
    // on, a row apart, lie x(i + 1)..x(i + 4) and then Q(i + 1)..Q(i + 4), all at fixed offsets
    // from one pointer.
    alignas(16) int32_t out[lanes + 4] = {};
    for (int32_t i0 = count - 1; i0 >= 0; i0 -= kSplitRun) {
        const int32_t i1 = i0 < kSplitRun ? -1 : i0 - kSplitRun;
        // Split: the sum over x(i+1)..x(i+4) first takes the place of x(i + 4), where Q(i) goes
        // (no sum of a run reads a row the runs before it have written: those are x(i+5) on).
        if constexpr (kSplitSums) {
            for (int32_t i = i0; i > i1; --i) {
                Doubles* const a = x + (i + 1) * L;
                for (ptrdiff_t l = 0; l < L; ++l)
                    a[l + 3 * L] = ((a[l] * m1 + a[l + L] * m2) + a[l + 2 * L] * m3) + a[l + 3 * L] * m4;
            }
        }
        for (int32_t i = i0; i > i1; --i) {
            if (s.column && i >= kAhead)
                __builtin_prefetch(s.out[0] + ptrdiff_t(i - kAhead) * s.outStep, 1);
            Doubles* const a = x + (i + 1) * L;
            const Doubles* p0 = p + i * L;
            for (ptrdiff_t l = 0; l < L; ++l) {
                const Doubles sum =
                    kSplitSums ? a[l + 3 * L]
                               : (((a[l] * m1 + a[l + L] * m2) + a[l + 2 * L] * m3) + a[l + 3 * L] * m4);
                const Doubles q =
                    sum - (((a[l + 7 * L] * d4 + a[l + 6 * L] * d3) + a[l + 5 * L] * d2) + a[l + 4 * L] * d1);
                a[l + 3 * L] = q;
                StoreTruncated(out + l * kWidth, p0[l] + q, top);
            }
            MergePosition<BC>(to, kept + ptrdiff_t(i) * kBlockLines, out, i, shift, whole);
        }
    }
#if TW_BLUR_WIDE
    if (rows)
        WriteRows(s, kept);
#endif
}

// One block of BC selected bytes at bit positions shift[]. The block is read whole before any
// pixel is written, so the lines may be the destination's own.
template <int32_t BC>
void FilterBlock(const DericheCoefficients& k, BlockBuffers& b, const BlockLines& s, const int32_t* shift)
{
#if defined(__SSE2__)
    const bool whole = BC >= 3 && shift[0] == 0 && shift[1] == 8 && shift[2] == 16;
#else
    const bool whole = false;
#endif
    if (whole)
        SweepBlock<BC, BC >= 3>(k, b, s, shift);
    else
        SweepBlock<BC, false>(k, b, s, shift);
}

// The two passes over `read` into `destination` (which may be the same frame): rows in blocks of
// kBlockLines rows, then columns in blocks of kBlockLines columns.
// False, with nothing written, when the block buffers cannot be had.
bool BlurPasses(const PixelMap& read, const PixelMap& destination, int32_t mask, const DericheCoefficients& k,
                bool horizontal, bool vertical)
{
    int32_t bytes[4];
    const int32_t byteCount = SelectedBytes(mask, bytes);
    int32_t shift[4];
    for (int32_t c = 0; c < byteCount; ++c)
        shift[c] = 8 * bytes[c];
    const int32_t longest = read.width > read.height ? read.width : read.height;
    BlockBuffers b(longest, kBlockLines * byteCount);
    if (!b.Ready())
        return false;
    const uint8_t* in[kBlockLines];
    uint8_t* out[kBlockLines];
    auto block = [&](int32_t count, int32_t lines, ptrdiff_t inStep, ptrdiff_t outStep, bool column) {
        BlockLines s;
        s.count = count;
        s.lines = lines;
        s.inStep = inStep;
        for (int32_t l = 0; l < kBlockLines; ++l)
            s.out[l] = out[l < lines ? l : 0];
        s.outStep = outStep;
        s.column = column;
        s.adjacent = lines == kBlockLines;
        for (int32_t l = 0; l < kBlockLines; ++l) {
            s.from[l] = in[l < lines ? l : 0];
            if (l < lines && (in[l] != in[0] + 4 * l || out[l] != out[0] + 4 * l))
                s.adjacent = false;
        }
        switch (byteCount) {
        case 1: FilterBlock<1>(k, b, s, shift); break;
        case 2: FilterBlock<2>(k, b, s, shift); break;
        case 3: FilterBlock<3>(k, b, s, shift); break;
        default: FilterBlock<4>(k, b, s, shift); break;
        }
    };
    const PixelMap* from = &read;
    if (horizontal) {
        for (int32_t y0 = 0; y0 < read.height; y0 += kBlockLines) {
            const int32_t lines = read.height - y0 < kBlockLines ? read.height - y0 : kBlockLines;
            for (int32_t l = 0; l < lines; ++l) {
                in[l] = from->RowBytes(y0 + l);
                out[l] = destination.RowBytes(y0 + l);
            }
            block(read.width, lines, 4, 4, false);
        }
        from = &destination;
    }
    if (vertical) {
        // One pixel to the next down a column, in bytes (negative: rows are stored bottom-up).
        const ptrdiff_t inDown = read.height > 1 ? from->RowBytes(1) - from->RowBytes(0) : 0;
        const ptrdiff_t outDown = read.height > 1 ? destination.RowBytes(1) - destination.RowBytes(0) : 0;
        for (int32_t x0 = 0; x0 < read.width; x0 += kBlockLines) {
            const int32_t lines = read.width - x0 < kBlockLines ? read.width - x0 : kBlockLines;
            for (int32_t l = 0; l < lines; ++l) {
                in[l] = from->RowBytes(0) + size_t(x0 + l) * 4;
                out[l] = destination.RowBytes(0) + size_t(x0 + l) * 4;
            }
            block(read.height, lines, inDown, outDown, true);
        }
    }
    return true;
}
