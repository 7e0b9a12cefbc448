#include "foundation/image/ImageShrink.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The source pixels (or rows) one output pixel covers, with the part of it
// each one makes up, in 256ths (they add up to 256). A shrink to no less
// than half a side covers at most three.
struct TTaps {
    int first = 0;
    int count = 0;
    std::array<quint16, 3> weight{};
#if defined(__SSE2__)
    // The first two weights, each over a pixel's four channels.
    __m128i pair{};
#endif
};

std::vector<TTaps> computeTaps(int from, int to)
{
    std::vector<TTaps> taps(static_cast<size_t>(to));
    const double scale = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double start = i * scale;
        const double end = std::min(double(from), (i + 1) * scale);
        TTaps& t = taps[size_t(i)];
        t.first = std::min(from - 1, int(std::floor(start)));
        const int last = std::min(from - 1, int(std::ceil(end)) - 1);
        int total = 0;
        int largest = 0;
        for (int k = t.first; k <= last && t.count < 3; ++k) {
            const double covered = std::min(end, double(k + 1)) - std::max(start, double(k));
            const int w = int(std::lround(covered / scale * 256.0));
            if (w <= 0 && t.count == 0 && k < last) {
                // A sliver of the first pixel: the next one starts the span.
                ++t.first;
                continue;
            }
            t.weight[size_t(t.count)] = quint16(std::max(0, w));
            if (t.weight[size_t(t.count)] > t.weight[size_t(largest)])
                largest = t.count;
            total += t.weight[size_t(t.count)];
            ++t.count;
        }
        // Rounding leaves the sum a little off: the largest part takes it up,
        // so that a plain area keeps its colour exactly.
        t.weight[size_t(largest)] = quint16(int(t.weight[size_t(largest)]) + 256 - total);
#if defined(__SSE2__)
        const auto w0 = qint16(t.weight[0]);
        const auto w1 = qint16(t.weight[1]);
        t.pair = _mm_set_epi16(w1, w1, w1, w1, w0, w0, w0, w0);
#endif
    }
    return taps;
}

// The taps of the last shrink on this thread: a list's thumbnails are made
// from pictures of one size, into one box.
const std::vector<TTaps>& tapsOf(int from, int to, int axis)
{
    struct TCached {
        int from = 0;
        int to = 0;
        std::vector<TTaps> taps;
    };
    thread_local TCached cached[2];
    TCached& c = cached[axis];
    if (c.from != from || c.to != to) {
        c.taps = computeTaps(from, to);
        c.from = from;
        c.to = to;
    }
    return c.taps;
}

#if defined(__SSE2__)
// Sixteen bytes of three rows weighed, each byte widened so that a byte
// times its weight (at most 255 x 256) fits.
inline __m128i blend16(const uchar* a, const uchar* b, const uchar* c, __m128i w0, __m128i w1, __m128i w2)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(128);
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), w0);
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), w0);
    lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), w1));
    hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), w1));
    lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(vc, zero), w2));
    hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(vc, zero), w2));
    lo = _mm_srli_epi16(_mm_add_epi16(lo, round), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, round), 8);
    return _mm_packus_epi16(lo, hi);
}
#endif

// One output row from up to three source rows, byte by byte: every channel
// alike, sixteen bytes at a time where the processor can.
void blendRows(const uchar* const* rows, const TTaps& t, uchar* out, int bytes)
{
    const uchar* a = rows[0];
    if (t.count == 1) {
        std::memcpy(out, a, size_t(bytes));
        return;
    }
    const quint16 w0 = t.weight[0];
    const quint16 w1 = t.weight[1];
    const quint16 w2 = t.count > 2 ? t.weight[2] : 0;
    const uchar* b = rows[1];
    // A third row of weight 0 when there are two: one loop serves both.
    const uchar* c = t.count > 2 ? rows[2] : rows[1];
    int i = 0;
#if defined(__SSE2__)
    const __m128i v0 = _mm_set1_epi16(qint16(w0));
    const __m128i v1 = _mm_set1_epi16(qint16(w1));
    const __m128i v2 = _mm_set1_epi16(qint16(w2));
    for (; i + 16 <= bytes; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blend16(a + i, b + i, c + i, v0, v1, v2));
#endif
    for (; i < bytes; ++i)
        out[i] = uchar(quint16(a[i] * w0 + b[i] * w1 + c[i] * w2 + 128) >> 8);
}

// A pixel's four channels spread into the four 16-bit lanes of one word, so
// that one multiplication weighs them all (255 x 256 fits a lane).
inline quint64 spread(quint32 p)
{
    return quint64(p & 0x00FF00FFu) | (quint64(p & 0xFF00FF00u) << 24);
}

inline quint32 gather(quint64 lanes)
{
    lanes = ((lanes + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
    return quint32(lanes & 0x00FF00FFu) | quint32((lanes >> 24) & 0xFF00FF00u);
}

// One output pixel from up to three neighbours of a row (the one after the
// first is always readable).
inline quint32 blendPixels(const quint32* row, const TTaps& t)
{
    const quint32* p = row + t.first;
#if defined(__SSE2__)
    // Both neighbours in one register, each channel in a 16-bit lane.
    const __m128i zero = _mm_setzero_si128();
    const __m128i both = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    __m128i sum = _mm_mullo_epi16(_mm_unpacklo_epi8(both, zero), t.pair);
    sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
    if (t.count > 2) {
        const __m128i third = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[2])), zero);
        sum = _mm_add_epi16(sum, _mm_mullo_epi16(third, _mm_set1_epi16(qint16(t.weight[2]))));
    }
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
    return quint32(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
    quint64 sum = spread(p[0]) * t.weight[0] + spread(p[1]) * t.weight[1];
    if (t.count > 2)
        sum += spread(p[2]) * t.weight[2];
    return gather(sum);
#endif
}

#if defined(__SSE2__)
// Four output pixels side by side, from a row and their four taps, when
// none of them covers three pixels: the same sums as blendPixels, four
// pixels to a few instructions instead of one.
inline bool blendFour(const quint32* row, const TTaps* t, __m128i& four)
{
    if (t[0].count > 2 || t[1].count > 2 || t[2].count > 2 || t[3].count > 2)
        return false;
    const __m128i zero = _mm_setzero_si128();
    const auto weighed = [&](const TTaps& tap) {
        const __m128i both = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + tap.first));
        return _mm_mullo_epi16(_mm_unpacklo_epi8(both, zero), tap.pair);
    };
    const __m128i a = weighed(t[0]);
    const __m128i b = weighed(t[1]);
    const __m128i c = weighed(t[2]);
    const __m128i d = weighed(t[3]);
    // Each pixel is its first neighbour's half plus its second's.
    const __m128i round = _mm_set1_epi16(128);
    __m128i ab = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
    __m128i cd = _mm_add_epi16(_mm_unpacklo_epi64(c, d), _mm_unpackhi_epi64(c, d));
    ab = _mm_srli_epi16(_mm_add_epi16(ab, round), 8);
    cd = _mm_srli_epi16(_mm_add_epi16(cd, round), 8);
    four = _mm_packus_epi16(ab, cd);
    return true;
}

// The four pixels written from to on, each step bytes after the one before.
inline void storeFour(uchar* to, qsizetype step, __m128i four)
{
    if (step == 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), four);
        return;
    }
    if (step == -4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to - 12), _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 1, 2, 3)));
        return;
    }
    for (int k = 0; k < 4; ++k, to += step) {
        const quint32 pixel = quint32(_mm_cvtsi128_si32(four));
        std::memcpy(to, &pixel, sizeof pixel);
        four = _mm_srli_si128(four, 4);
    }
}
#endif

} // namespace

bool TImageShrink::ShrinkTurned(const QImage& src, QSize size, int quarterTurns, bool mirror, QImage& out)
{
    const QImage::Format format = src.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const int w0 = src.width();
    const int h0 = src.height();
    const int w1 = size.width();
    const int h1 = size.height();
    if (w1 <= 0 || h1 <= 0 || w1 > w0 || h1 > h0 || w1 * 2 < w0 || h1 * 2 < h0 || quarterTurns < 0 || quarterTurns > 3)
        return false;

    // Rows first (whole rows at a time), then along each row.
    const std::vector<TTaps>& rowTaps = tapsOf(h0, h1, 0);
    const std::vector<TTaps>& columnTaps = tapsOf(w0, w1, 1);
    const int rowBytes = w0 * 4;
    // A pixel's neighbour is read with it even where it weighs nothing: the
    // last row is followed by one pixel of zeros.
    const size_t rowsBytes = size_t(rowBytes) * size_t(h1);
    const std::unique_ptr<uchar[]> rows(new uchar[rowsBytes + 4]);
    std::memset(rows.get() + rowsBytes, 0, 4);
    for (int y = 0; y < h1; ++y) {
        const TTaps& t = rowTaps[size_t(y)];
        const uchar* from[3] = {src.constScanLine(t.first), nullptr, nullptr};
        for (int k = 1; k < t.count; ++k)
            from[k] = src.constScanLine(t.first + k);
        blendRows(from, t, rows.get() + size_t(y) * size_t(rowBytes), rowBytes);
    }

    const bool sideways = quarterTurns % 2 == 1;
    QImage turned(sideways ? h1 : w1, sideways ? w1 : h1, format);
    if (turned.isNull())
        return false;
    const qsizetype line = turned.bytesPerLine();
    const int width = turned.width();
    // Where the shrunk picture's pixel (x, y) lands once turned and flipped,
    // and how far the next pixel of its row lies from it.
    const auto place = [&](int x, int y) {
        int dx = x, dy = y;
        switch (quarterTurns) {
        case 1: dx = h1 - 1 - y; dy = x; break;
        case 2: dx = w1 - 1 - x; dy = h1 - 1 - y; break;
        case 3: dx = y; dy = w1 - 1 - x; break;
        default: break;
        }
        if (mirror)
            dx = width - 1 - dx;
        return qsizetype(dy) * line + qsizetype(dx) * 4;
    };
    static constexpr int StepX[4] = {1, 0, -1, 0};
    static constexpr int StepY[4] = {0, 1, 0, -1};
    const qsizetype step = qsizetype(StepY[quarterTurns]) * line
                           + qsizetype(mirror ? -StepX[quarterTurns] : StepX[quarterTurns]) * 4;
    uchar* const bits = turned.bits();
    for (int y = 0; y < h1; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(rows.get() + size_t(y) * size_t(rowBytes));
        uchar* to = bits + place(0, y);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= w1; x += 4, to += 4 * step) {
            __m128i four;
            if (blendFour(row, &columnTaps[size_t(x)], four)) {
                storeFour(to, step, four);
                continue;
            }
            uchar* at = to;
            for (int k = 0; k < 4; ++k, at += step)
                *reinterpret_cast<quint32*>(at) = blendPixels(row, columnTaps[size_t(x + k)]);
        }
#endif
        for (; x < w1; ++x, to += step)
            *reinterpret_cast<quint32*>(to) = blendPixels(row, columnTaps[size_t(x)]);
    }
    out = std::move(turned);
    return true;
}
