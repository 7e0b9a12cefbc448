#include "foundation/xml/XmlToObjectParser.h"

#include "foundation/trace/Trace.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/DOMtools.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
// Long spans are counted with 32-byte registers where the processor has them.
#define QUINDRA_XML_WIDE 1
#include <immintrin.h>
#endif

namespace {

// Byte classes of the markup characters. Runs of ordinary bytes are skipped
// by the scanners below; the byte a scanner stops at is classed here.
enum ByteClass : quint8 {
    BC_Plain = 0,
    BC_Lt,        // '<'
    BC_Gt,        // '>'
    BC_Slash,     // '/'
    BC_Eq,        // '='
    BC_Quote,     // '"'
    BC_Space,     // space, TAB
    BC_Lf,        // LF
    BC_Invalid,   // control characters other than TAB, LF, CR
    BC_Ef,        // lead byte that may start U+FFFE / U+FFFF
};

constexpr std::array<quint8, 256> makeClasses()
{
    std::array<quint8, 256> t{};
    for (int c = 0; c < 0x20; ++c)
        t[c] = BC_Invalid;
    t['\t'] = BC_Space;
    t[' '] = BC_Space;
    t['\n'] = BC_Lf;
    t['\r'] = BC_Plain;
    t['<'] = BC_Lt;
    t['>'] = BC_Gt;
    t['/'] = BC_Slash;
    t['='] = BC_Eq;
    t['"'] = BC_Quote;
    t[0xEF] = BC_Ef;
    return t;
}

constexpr std::array<quint8, 256> kClass = makeClasses();

// What a scanner runs over: a text between tags, a quoted value, a name (an
// element, end tag or attribute name) or a CDATA or comment body.
enum ScanKind { SK_Text, SK_Quoted, SK_Name, SK_Body, SK_Count };

// Space, TAB or LF: the blanks inside markup.
inline bool isBlank(quint8 c)
{
    return c <= ' ' && ((quint64(1) << c) & ((quint64(1) << ' ') | (quint64(1) << '\t') | (quint64(1) << '\n'))) != 0;
}

constexpr bool isRefusedControl(int c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// The bytes each scanner stops at: the byte that ends its run, a control
// character that may not stand in a file, and 0xEF (U+FFFE and U+FFFF are
// refused too); the caller tells them apart. A text stops at every control
// character but LF (common in texts), a value or a body at every one (TAB,
// LF and CR are rare there, and the test is cheaper). A name stops at every
// byte up to the double quote and at the markup characters.
constexpr bool stopsScan(int kind, int c)
{
    if (kind == SK_Name)
        return c <= '"' || c == '/' || c == '=' || c == '>' || c >= 0x80;
    const int end = kind == SK_Text ? '<' : kind == SK_Quoted ? '"' : '>';
    const bool control = c < 0x20 && (kind != SK_Text || c != '\n');
    return c == end || control || c == 0xEF;
}

constexpr std::array<std::array<bool, 256>, SK_Count> makeStops()
{
    std::array<std::array<bool, 256>, SK_Count> t{};
    for (int kind = 0; kind < SK_Count; ++kind)
        for (int c = 0; c < 256; ++c)
            t[kind][c] = stopsScan(kind, c);
    return t;
}

constexpr std::array<std::array<bool, 256>, SK_Count> kStops = makeStops();

#if defined(__SSE2__)
inline __m128i load16(const quint8* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __m128i bytesEqual(__m128i c, char k)
{
    return _mm_cmpeq_epi8(c, _mm_set1_epi8(k));
}

// Bytes at or below k, unsigned.
inline __m128i bytesAtMost(__m128i c, char k)
{
    return _mm_cmpeq_epi8(_mm_min_epu8(c, _mm_set1_epi8(k)), c);
}

// One bit per byte of c that stopsScan(Kind, byte) answers true for.
template <int Kind>
inline unsigned stopMask(__m128i c)
{
    __m128i m;
    if constexpr (Kind == SK_Name) {
        m = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(c, _mm_set1_epi8('#')), bytesEqual(c, '/')),
                         _mm_or_si128(bytesEqual(c, '='), bytesEqual(c, '>')));
    } else {
        constexpr char end = Kind == SK_Text ? '<' : Kind == SK_Quoted ? '"' : '>';
        __m128i control = bytesAtMost(c, 0x1F);
        if constexpr (Kind == SK_Text)
            control = _mm_andnot_si128(bytesEqual(c, '\n'), control);
        m = _mm_or_si128(_mm_or_si128(control, bytesEqual(c, end)), bytesEqual(c, char(0xEF)));
    }
    return unsigned(_mm_movemask_epi8(m));
}
#endif

// The index of the first byte from i on that stops the scan, n when none.
template <int Kind>
[[gnu::always_inline]] inline qsizetype scanTo(const quint8* p, qsizetype i, qsizetype n)
{
#if defined(__SSE2__)
    // Most runs end within sixteen bytes: that look comes before any loop.
    if (i + 16 <= n) {
        const unsigned m = stopMask<Kind>(load16(p + i));
        if (m)
            return i + std::countr_zero(m);
        i += 16;
        while (i + 16 <= n) {
            const unsigned m = stopMask<Kind>(load16(p + i));
            if (m)
                return i + std::countr_zero(m);
            i += 16;
        }
    }
    if (i < n && n >= 16) {
        // The last bytes of the chunk: one load ending at its end, the bytes
        // before i shifted out.
        const unsigned m = stopMask<Kind>(load16(p + n - 16)) >> (16 - (n - i));
        return m ? i + std::countr_zero(m) : n;
    }
#endif
    while (i < n && !kStops[Kind][p[i]])
        ++i;
    return i;
}
// QString::fromUtf8 drops a byte-order mark at the start of its input: a
// U+FEFF that opens a word is part of the text and is kept.
QString utf8ToString(QByteArrayView w)
{
    return TvyxDOMtools::Utf8ToString(w.data(), w.size());
}

// Element and attribute names repeat all through a document: one QString per
// distinct name spares an allocation and a conversion for each. Keys live in
// the slots, so a miss allocates only the QString. (Texts and values are
// reported as bytes and kept so by the tree builder.)
class WordCache {
public:
    static constexpr qsizetype kMaxKey = 72;

    // A slot: the key's length and its first and last eight bytes (what a
    // lookup compares first), the key, and its string. 128 bytes: a slot's
    // place is a shift away from its set. `next` is kept by the reader: the
    // slot of the start tag's name that came after this one's last time
    // (elements mostly come in the same order, record after record).
    struct Slot {
        quint64 head = 0;
        quint64 tail = 0;
        int size = -1;
        char key[kMaxKey];
        mutable const Slot* next = nullptr;
        QString value;
    };

    WordCache()
    {
        for (Slot& slot : fSlots)
            slot.next = &fNone;
        fNone.next = &fNone;
    }

    // The slot that holds no word: the hint where there is none, so that a
    // hint is never null.
    const Slot* none() const { return &fNone; }

    // The string for the word; the reference holds until the next call.
    [[gnu::always_inline]] const QString& get(const char* p, qsizetype n) { return lookup<false>(nullptr, p, n); }

    // As get, looking first at `hint`, a slot an earlier call answered from
    // (lastSlot()) or none(): an end tag mostly names the element just
    // opened, an attribute mostly the attribute of the element before. The
    // slot may hold another word by now; its key tells.
    [[gnu::always_inline]] const QString& get(const Slot* hint, const char* p, qsizetype n)
    {
        return lookup<true>(hint, p, n);
    }

    // The slot the last get() answered from (none() for a long word).
    const Slot* lastSlot() const { return fLast; }
    // Counts the slots filled: a slot holds the same word while it stays.
    quint32 fills() const { return fFills; }

private:
    template <bool Hinted>
    [[gnu::always_inline]] const QString& lookup(const Slot* hint, const char* p, qsizetype n)
    {
        if (n > kMaxKey) [[unlikely]]
            return getLong(p, n);
        // Hash of the length and the first and last eight bytes: cheap, and
        // enough to tell apart the words of one document. A shorter word is
        // read in two overlapping halves (or its first, middle and last
        // byte), which with its length are the whole word.
        quint64 head = 0;
        quint64 tail = 0;
        if (n >= 8) {
            std::memcpy(&head, p, 8);
            std::memcpy(&tail, p + n - 8, 8);
        } else {
            if (n >= 4) {
                quint32 lo;
                quint32 hi;
                std::memcpy(&lo, p, 4);
                std::memcpy(&hi, p + n - 4, 4);
                head = lo | (quint64(hi) << 32);
            } else if (n > 0) {
                head = quint8(p[0]) | (quint32(quint8(p[n / 2])) << 8) | (quint32(quint8(p[n - 1])) << 16);
            }
            tail = head;
        }
        // Up to 16 bytes, the first and last eight are the whole word; up to 24, the
        // eight after the first eight cover the rest.
        const auto holds = [&](const Slot& slot) {
            return slot.size == n && slot.head == head && slot.tail == tail
                   && (n <= 16 || (n <= 24 ? sameWord(slot.key + 8, p + 8) : sameMiddle(slot.key, p, n)));
        };
        if constexpr (Hinted) {
            if (holds(*hint)) [[likely]] {
                fLast = hint;
                return hint->value;
            }
        }
        // The slot comes from the top bits of a product, which depend on every
        // input byte (the low bits of a product only on the low input bytes,
        // so names sharing a prefix would share a slot and evict each other).
        // Two slots per set: two names of one document that fall on the same
        // set do not evict each other at every use.
        const quint64 mixed = head ^ ((tail << 29) | (tail >> 35)) ^ (quint64(n) << 56);
        const size_t set = size_t((mixed * 0x9E3779B97F4A7C15ull) >> (64 - kSetBits));
        Slot* const ways = &fSlots[set * 2];
        if (holds(ways[0])) [[likely]] {
            fOlder[set] = 1;
            fLast = &ways[0];
            return ways[0].value;
        }
        if (holds(ways[1])) {
            fOlder[set] = 0;
            fLast = &ways[1];
            return ways[1].value;
        }
        // The way used less recently makes room.
        const quint8 victim = fOlder[set];
        fOlder[set] = quint8(1 - victim);
        fLast = &ways[victim];
        ++fFills;
        return fill(ways[victim], p, n, head, tail);
    }

    [[gnu::noinline]] const QString& getLong(const char* p, qsizetype n)
    {
        fLast = &fNone;
        fLong = utf8ToString(QByteArrayView(p, n));
        return fLong;
    }

    [[gnu::noinline]] static const QString& fill(Slot& slot, const char* p, qsizetype n, quint64 head, quint64 tail)
    {
        std::memcpy(slot.key, p, size_t(n));
        slot.size = int(n);
        slot.head = head;
        slot.tail = tail;
        slot.value = utf8ToString(QByteArrayView(p, n));
        return slot.value;
    }

    static bool sameWord(const char* a, const char* b)
    {
        quint64 x;
        quint64 y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        return x == y;
    }

    // Whether a and b, n bytes each, agree between their first and last eight bytes.
    static bool sameMiddle(const char* a, const char* b, qsizetype n)
    {
        for (qsizetype off = 8; off < n - 8; off += 8) {
            const qsizetype at = std::min(off, n - 16);
            quint64 x;
            quint64 y;
            std::memcpy(&x, a + at, 8);
            std::memcpy(&y, b + at, 8);
            if (x != y)
                return false;
        }
        return true;
    }

    // Only names go through the cache: a document uses a few hundred at most.
    static constexpr int kSetBits = 8;
    static constexpr int kSlots = 2 << kSetBits;
    std::array<Slot, kSlots> fSlots;
    // Per set, the way to fill on the next miss.
    std::array<quint8, (1 << kSetBits)> fOlder{};
    Slot fNone; // size -1: holds no word
    const Slot* fLast = &fNone;
    quint32 fFills = 0;
    QString fLong;
};
static_assert(sizeof(WordCache::Slot) == 128);

// One cache per thread, kept from read to read: a cache per reader cost a
// large block of fresh memory for every small document.
WordCache& threadWordCache()
{
    thread_local WordCache cache;
    return cache;
}

const char* stateTag(TvyxXmlToObjectParserState state)
{
    switch (state) {
    case TvyxPS_Noop: return "(MS.Noop)";
    case TvyxPS_InSectionDetected: return "(MS.InSection)";
    case TvyxPS_InSectionStart: return "(MS.InSectionStart)";
    case TvyxPS_InSectionStop: return "(MS.InSectionStop)";
    case TvyxPS_InSectionStartTagWaiting: return "(MS.InSectionStartTagWaiting)";
    case TvyxPS_InSectionStartClose: return "(MS.InSectionStartClose)";
    case TvyxPS_InTagName:
    case TvyxPS_InTagValue:
    case TvyxPS_InTagQuotedValue: return "(MS.InTagName)";
    case TvyxPS_InDataStopSearch:
    case TvyxPS_InCommentStopSearch: return "(MS.InDataStopSearch/InCommentStopSearch)";
    }
    return "(MS.?)";
}

bool hasNonBlank(const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (quint8(p[i]) > 0x20)
            return true;
    }
    return false;
}

} // namespace

struct TvyxXmlToObjectParser::Impl {
    explicit Impl(TvyxXmlToObjectParser* owner) : q(owner) {}

    TvyxXmlToObjectParser* q;

    const quint8* fChunk = nullptr; // the chunk being read, during run()
    qsizetype fChunkSize = 0;

    // The reading position is counted when a position is asked for, from the
    // last one counted: the bytes of the chunk before fPosAt (and those of
    // the chunks before) are counted into its line, column (UTF-16 units
    // since the line start) and UTF-16 units since the start.
    qsizetype fPosAt = 0;
    qint64 fPosLine = 1;
    qint64 fPosCol = 0;
    qint64 fPosUnits = 0;

    // The word being collected: a slice of the chunk, plus what earlier chunks held.
    bool fWordOpen = false;
    qsizetype fWordStart = 0;
    QByteArray fWordCarry;
    TvyxParseLocation fWordPos;
    int fBodyPrefix = 0;     // bytes of "![CDATA[" or "!--" before a body
    bool fSectionIsBlock = false; // the "start tag" being ended was a whole CDATA or comment
    bool fBomChecked = false;

    // The attribute being collected. Its name is the word cache's string
    // (no copy, no reference count), held in fTagNameKept when a chunk ends
    // before the attribute does.
    const QString fNoName;
    const QString* fTagName = &fNoName;
    QString fTagNameKept;
    QByteArrayView fTagValue; // the value word, reported as soon as it ends
    bool fTagAllowed = false;
    bool fTagNameSpecified = false;
    bool fTagValueSpecified = false;
    TvyxParseLocation fTagNamePos;
    TvyxParseLocation fTagValuePos;
    qsizetype fTagNameAt = -1; // the name's index in the chunk when fTagNamePos is not counted

    // The word being handled: its index in the chunk while its position is
    // not counted yet (it is counted only when asked for, or when the
    // handling fails), kProcessingCounted once q->fProcessingPos holds it,
    // kNoProcessing when there is none. One store per event sets it; the
    // events of wholeTags() do not clear it after them, each sets its own.
    static constexpr qsizetype kNoProcessing = -1;
    static constexpr qsizetype kProcessingCounted = -2;
    qsizetype fProcessingAt = kNoProcessing;

    QByteArray fPending;     // an incomplete UTF-8 sequence at the end of the last chunk
    WordCache& fNames = threadWordCache();
    // The cache slots of the last start tag's name and the last attribute's
    // name read whole: where an end tag's and an attribute's names are looked for first.
    const WordCache::Slot* fStartHint = fNames.none();
    const WordCache::Slot* fAttrHint = fNames.none();
    // Where the last start tag's name stands in the chunk (-1: not in this
    // one), its length, and the cache's fill count when its slot was found:
    // an end tag spelled the same byte for byte ends where it did, and while
    // no slot was filled since, its slot holds its string.
    qsizetype fStartAt = -1;
    qsizetype fStartLen = 0;
    quint32 fStartFills = 0;

    void reset()
    {
        fPosAt = 0;
        fPosLine = 1;
        fPosCol = 0;
        fPosUnits = 0;
        fWordOpen = false;
        fWordCarry.clear();
        fBodyPrefix = 0;
        fSectionIsBlock = false;
        fBomChecked = false;
        clearTag();
        fTagNameKept.clear();
        fPending.clear();
        fProcessingAt = -1;
    }

    void clearTag()
    {
        fTagName = &fNoName;
        fTagValue = QByteArrayView();
        fTagAllowed = false;
        fTagNameSpecified = false;
        fTagValueSpecified = false;
        fTagNameAt = -1;
    }

    // Copies a position without its url (always empty): a plain copy would
    // call into the string class for every word.
    static void copyPos(TvyxParseLocation& dst, const TvyxParseLocation& src)
    {
        dst.lineNo = src.lineNo;
        dst.colNo = src.colNo;
        dst.filePos = src.filePos;
    }

    // Counts the bytes of the chunk from the last counted position up to
    // index `to`: LF starts a line, a UTF-8 continuation byte adds no unit, a
    // lead byte of a 4-byte sequence adds two (a surrogate pair).
    [[gnu::always_inline]] inline void countTo(qsizetype to)
    {
        const qsizetype at = fPosAt;
#if defined(__SSE2__)
        // Mostly a few ASCII bytes on one line: one look at sixteen bytes.
        if (to - at <= 16 && at + 16 <= fChunkSize) {
            const qsizetype len = to - at;
            const __m128i c = load16(fChunk + at);
            const unsigned inSpan = 0xFFFFu >> (16 - len);
            const unsigned lf = unsigned(_mm_movemask_epi8(bytesEqual(c, '\n'))) & inSpan;
            const unsigned high = unsigned(_mm_movemask_epi8(c)) & inSpan;
            if (high == 0) {
                const qint64 units = fPosUnits + len;
                if (lf == 0) {
                    fPosCol += len;
                } else {
                    fPosLine += bitCount(lf);
                    fPosCol = len - (32 - std::countl_zero(lf));
                }
                fPosUnits = units;
                fPosAt = to;
                return;
            }
        }
#endif
        countSpan(at, to);
    }

    // The bits set in a 16-bit mask, counted without the processor's
    // instruction (which the build does not assume).
    static int bitCount(unsigned m)
    {
        m = m - ((m >> 1) & 0x5555u);
        m = (m & 0x3333u) + ((m >> 2) & 0x3333u);
        m = (m + (m >> 4)) & 0x0F0Fu;
        return int((m + (m >> 8)) & 0x1Fu);
    }

#if defined(__SSE2__)
    // The sum of the bytes of v.
    static qint64 byteSum(__m128i v)
    {
        const __m128i s = _mm_sad_epu8(v, _mm_setzero_si128());
        return _mm_cvtsi128_si64(s) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(s, s));
    }

    // The UTF-16 units of the bytes [at, to) of p and, with Lines, their LFs:
    // tallied in byte lanes, sixteen bytes a step, emptied before they overflow.
    // One unit a byte, none for a continuation byte (0x80..0xBF), two for the
    // lead byte of a 4-byte sequence (0xF0..0xF7): as signed bytes.
    static __m128i unitsOf(__m128i c)
    {
        const __m128i cont = _mm_cmplt_epi8(c, _mm_set1_epi8(char(0xC0)));
        const __m128i lead4 = _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8(char(0xEF))),
                                            _mm_cmplt_epi8(c, _mm_set1_epi8(char(0xF8))));
        return _mm_sub_epi8(_mm_add_epi8(_mm_set1_epi8(1), cont), lead4);
    }

#if defined(QUINDRA_XML_WIDE)
    // The sum of the bytes of v.
    [[gnu::target("avx2")]] static qint64 byteSum256(__m256i v)
    {
        const __m256i s = _mm256_sad_epu8(v, _mm256_setzero_si256());
        const __m128i h = _mm_add_epi64(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
        return _mm_cvtsi128_si64(h) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(h, h));
    }

    // The sixty-four-byte steps of tally() from `at` on, in 32-byte
    // registers; `at` is left after the last. A byte a unit less one per
    // continuation byte (below 0xC0 as a signed byte), looked for only in a
    // step that holds a byte above ASCII. The greatest byte seen tells
    // whether a 4-byte lead (two units) or a byte that leads no UTF-8
    // sequence is there: the steps are then counted again as sixteen-byte
    // steps (rare: a character beyond the BMP).
    template <bool Lines>
    [[gnu::target("avx2")]] static qint64 tallyWide(const quint8* p, qsizetype& atRef, qsizetype to, qint64& lines)
    {
        qsizetype at = atRef;
        const qsizetype from = at;
        qint64 units = 0;
        __m256i top = _mm256_setzero_si256();
        while (to - at >= 64) {
            const qsizetype steps = std::min<qsizetype>((to - at) / 64, 63);
            __m256i cont = _mm256_setzero_si256(); // minus one a continuation byte, at most 2 * 63 a lane
            __m256i lf = _mm256_setzero_si256();   // minus one a LF, the same
            for (qsizetype k = 0; k < steps; ++k, at += 64) {
                const __m256i c0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
                const __m256i c1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + 32));
                if (_mm256_movemask_epi8(_mm256_or_si256(c0, c1)) != 0) [[unlikely]] {
                    const __m256i c0Lead = _mm256_set1_epi8(char(0xC0));
                    cont = _mm256_add_epi8(cont, _mm256_add_epi8(_mm256_cmpgt_epi8(c0Lead, c0),
                                                                 _mm256_cmpgt_epi8(c0Lead, c1)));
                    top = _mm256_max_epu8(top, _mm256_max_epu8(c0, c1));
                }
                if constexpr (Lines) {
                    const __m256i nl = _mm256_set1_epi8('\n');
                    lf = _mm256_add_epi8(lf, _mm256_add_epi8(_mm256_cmpeq_epi8(c0, nl), _mm256_cmpeq_epi8(c1, nl)));
                }
            }
            units += steps * 64 - byteSum256(_mm256_sub_epi8(_mm256_setzero_si256(), cont));
            if constexpr (Lines)
                lines += byteSum256(_mm256_sub_epi8(_mm256_setzero_si256(), lf));
        }
        const __m256i atLeastF0 = _mm256_cmpeq_epi8(_mm256_max_epu8(top, _mm256_set1_epi8(char(0xF0))), top);
        if (_mm256_movemask_epi8(atLeastF0) != 0) [[unlikely]]
            units = unitsOfSteps(p, from, at);
        atRef = at;
        return units;
    }

    static bool hasWide()
    {
        static const bool wide = [] {
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") != 0;
        }();
        return wide;
    }
#endif

    // The UTF-16 units of [at, to), a whole number of sixteen-byte steps.
    static qint64 unitsOfSteps(const quint8* p, qsizetype at, qsizetype to)
    {
        qint64 units = 0;
        while (at < to) {
            const qsizetype steps = std::min<qsizetype>((to - at) / 16, 127);
            __m128i u = _mm_setzero_si128();
            for (qsizetype k = 0; k < steps; ++k, at += 16)
                u = _mm_add_epi8(u, unitsOf(load16(p + at))); // at most 2 * 127 a lane
            units += byteSum(u);
        }
        return units;
    }

    // The UTF-16 units of the bytes [at, to) of the chunk p and, with Lines,
    // their LFs: tallied in byte lanes, sixteen bytes a step, emptied before
    // they overflow.
    template <bool Lines>
    static qint64 tally(const quint8* p, qsizetype at, qsizetype to, qint64* lfs)
    {
        qint64 units = 0;
        qint64 lines = 0;
#if defined(QUINDRA_XML_WIDE)
        if (to - at >= 64 && hasWide())
            units = tallyWide<Lines>(p, at, to, lines);
#endif
        while (to - at >= 64) {
            // Four loads a step; a step of ASCII bytes is sixty-four units.
            const qsizetype steps = std::min<qsizetype>((to - at) / 64, 31);
            __m128i u = _mm_setzero_si128();
            __m128i l = _mm_setzero_si128();
            for (qsizetype k = 0; k < steps; ++k, at += 64) {
                const __m128i c0 = load16(p + at);
                const __m128i c1 = load16(p + at + 16);
                const __m128i c2 = load16(p + at + 32);
                const __m128i c3 = load16(p + at + 48);
                if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3))) == 0) {
                    u = _mm_add_epi8(u, _mm_set1_epi8(4));
                } else {
                    // At most 2 * 4 * 31 a lane.
                    u = _mm_add_epi8(u, _mm_add_epi8(_mm_add_epi8(unitsOf(c0), unitsOf(c1)),
                                                     _mm_add_epi8(unitsOf(c2), unitsOf(c3))));
                }
                if constexpr (Lines) {
                    const __m128i lf = _mm_add_epi8(_mm_add_epi8(bytesEqual(c0, '\n'), bytesEqual(c1, '\n')),
                                                    _mm_add_epi8(bytesEqual(c2, '\n'), bytesEqual(c3, '\n')));
                    l = _mm_sub_epi8(l, lf);
                }
            }
            units += byteSum(u);
            if constexpr (Lines)
                lines += byteSum(l);
        }
        while (to - at >= 16) {
            const qsizetype steps = std::min<qsizetype>((to - at) / 16, 127);
            __m128i u = _mm_setzero_si128();
            __m128i l = _mm_setzero_si128();
            for (qsizetype k = 0; k < steps; ++k, at += 16) {
                const __m128i c = load16(p + at);
                u = _mm_add_epi8(u, unitsOf(c)); // at most 2 * 127 a lane
                if constexpr (Lines)
                    l = _mm_sub_epi8(l, bytesEqual(c, '\n'));
            }
            units += byteSum(u);
            if constexpr (Lines)
                lines += byteSum(l);
        }
        if (at < to && to >= 16) {
            // The last bytes: one load ending at `to`, the lanes before `at` cleared.
            const __m128i c = load16(p + to - 16);
            const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const __m128i keep = _mm_cmpgt_epi8(lane, _mm_set1_epi8(char(15 - (to - at))));
            units += byteSum(_mm_and_si128(unitsOf(c), keep));
            if constexpr (Lines)
                lines += byteSum(_mm_and_si128(bytesEqual(c, '\n'), _mm_and_si128(keep, _mm_set1_epi8(1))));
            at = to;
        }
        for (; at < to; ++at) {
            const quint8 c = p[at];
            if constexpr (Lines)
                lines += c == '\n';
            if ((c & 0xC0) != 0x80)
                units += (c & 0xF8) == 0xF0 ? 2 : 1;
        }
        if constexpr (Lines)
            *lfs = lines;
        return units;
    }
#endif

    [[gnu::noinline]] void countSpan(qsizetype at, qsizetype to)
    {
        // Kept in locals: the members would be reloaded after every store
        // (a byte pointer may point anywhere).
        const quint8* const p = fChunk;
        const qsizetype size = fChunkSize;
        qint64 line = fPosLine;
        qint64 col = fPosCol;
        qint64 units = fPosUnits;
#if defined(__SSE2__)
        if (to - at >= 256) {
            // A long span (mostly the rest of a chunk): its lines and units
            // tallied, then the column counted from its last LF.
            qint64 lfs = 0;
            const qint64 spanUnits = tally<true>(p, at, to, &lfs);
            units += spanUnits;
            if (lfs == 0) {
                col += spanUnits;
            } else {
                line += lfs;
                const auto* last = static_cast<const quint8*>(memrchr(p + at, '\n', size_t(to - at)));
                col = tally<false>(p, (last - p) + 1, to, nullptr);
            }
            fPosLine = line;
            fPosCol = col;
            fPosUnits = units;
            fPosAt = to;
            return;
        }
        if (to - at >= 16) {
            // A span of some lines (the text and tags between two attributes
            // whose positions are reported): its LFs tallied in byte lanes
            // (at most sixteen a lane), the last one found from the last
            // block that has one, the units counted apart only where a byte
            // is not ASCII.
            const qsizetype len = to - at;
            __m128i lfs = _mm_setzero_si128();
            __m128i high = _mm_setzero_si128();
            unsigned lastLf = 0;
            qsizetype lastLfBlock = 0;
            qsizetype k = at;
            for (; k + 16 <= to; k += 16) {
                const __m128i c = load16(p + k);
                const __m128i lf = bytesEqual(c, '\n');
                lfs = _mm_sub_epi8(lfs, lf);
                high = _mm_or_si128(high, c);
                if (const unsigned m = unsigned(_mm_movemask_epi8(lf))) {
                    lastLf = m;
                    lastLfBlock = k;
                }
            }
            if (k < to) {
                // The last bytes: one load ending at `to`, the lanes before k cleared.
                const __m128i c = load16(p + to - 16);
                const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
                const __m128i keep = _mm_cmpgt_epi8(lane, _mm_set1_epi8(char(15 - (to - k))));
                const __m128i lf = _mm_and_si128(bytesEqual(c, '\n'), keep);
                lfs = _mm_sub_epi8(lfs, lf);
                high = _mm_or_si128(high, _mm_and_si128(c, keep));
                if (const unsigned m = unsigned(_mm_movemask_epi8(lf))) {
                    lastLf = m;
                    lastLfBlock = to - 16;
                }
            }
            const bool ascii = _mm_movemask_epi8(high) == 0;
            const qint64 spanUnits = ascii ? len : tally<false>(p, at, to, nullptr);
            units += spanUnits;
            if (lastLf == 0) {
                col += spanUnits;
            } else {
                line += byteSum(lfs);
                const qsizetype after = lastLfBlock + (31 - std::countl_zero(lastLf)) + 1;
                col = ascii ? to - after : tally<false>(p, after, to, nullptr);
            }
            fPosLine = line;
            fPosCol = col;
            fPosUnits = units;
            fPosAt = to;
            return;
        }
        while (at < to && at + 16 <= size) {
            const qsizetype len = std::min<qsizetype>(16, to - at);
            const unsigned inSpan = 0xFFFFu >> (16 - len);
            const __m128i c = load16(p + at);
            const unsigned lf = unsigned(_mm_movemask_epi8(bytesEqual(c, '\n'))) & inSpan;
            const unsigned high = unsigned(_mm_movemask_epi8(c)) & inSpan;
            if (high == 0) {
                units += len;
                if (lf == 0) {
                    col += len;
                } else {
                    line += bitCount(lf);
                    col = len - (32 - std::countl_zero(lf));
                }
            } else {
                // Continuation bytes are 0x80..0xBF, 4-byte leads 0xF0..0xF7 (as signed bytes).
                const unsigned cont = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(c, _mm_set1_epi8(char(0xC0))))) & inSpan;
                const unsigned lead4 = unsigned(_mm_movemask_epi8(_mm_and_si128(
                                           _mm_cmpgt_epi8(c, _mm_set1_epi8(char(0xEF))),
                                           _mm_cmplt_epi8(c, _mm_set1_epi8(char(0xF8))))))
                                       & inSpan;
                units += len - bitCount(cont) + bitCount(lead4);
                if (lf) {
                    line += bitCount(lf);
                    const unsigned after = inSpan & ~((2u << (31 - std::countl_zero(lf))) - 1);
                    col = bitCount(after) - bitCount(cont & after) + bitCount(lead4 & after);
                } else {
                    col += len - bitCount(cont) + bitCount(lead4);
                }
            }
            at += len;
        }
#endif
        for (; at < to; ++at) {
            const quint8 c = p[at];
            if (c == '\n') {
                ++line;
                col = 0;
                ++units;
            } else if ((c & 0xC0) == 0x80) {
                // no unit of its own
            } else {
                const int n = (c & 0xF8) == 0xF0 ? 2 : 1;
                col += n;
                units += n;
            }
        }
        fPosLine = line;
        fPosCol = col;
        fPosUnits = units;
        fPosAt = to;
    }

    [[gnu::always_inline]] void counted(TvyxParseLocation& dst) const
    {
        dst.lineNo = fPosLine;
        dst.colNo = fPosCol;
        dst.filePos = fPosUnits + 1;
    }

    // The position of byte i of the chunk; positions are asked for in reading order.
    [[gnu::always_inline]] void setPosAt(TvyxParseLocation& dst, qsizetype i)
    {
        if (fTagNameAt >= 0) [[unlikely]]
            settleTagName();
        countTo(i);
        counted(dst);
    }

    // Counts the position of the pending attribute's name, before anything
    // after it is counted.
    void settleTagName()
    {
        countTo(fTagNameAt);
        counted(fTagNamePos);
        fTagNameAt = -1;
    }

    [[noreturn]] void fail(qsizetype)
    {
        throw DOMException(QStringLiteral("XML contains an invalid character. ")
                           + QLatin1String(stateTag(q->fMachState)));
    }

    // Counts the positions of an attribute's name and value, both passed to
    // its event, the name's as the word being handled.
    [[gnu::noinline]] void notePositions(qsizetype nameAt, qsizetype valueAt)
    {
        setPosAt(fTagNamePos, nameAt);
        setPosAt(fTagValuePos, valueAt);
        copyPos(q->fProcessingPos, fTagNamePos);
        fProcessingAt = kProcessingCounted;
    }

    // Whether byte i starts a character that may not stand in a file: a
    // control character other than TAB, LF and CR, or U+FFFE / U+FFFF.
    static bool refused(const quint8* p, qsizetype n, qsizetype i)
    {
        const quint8 c = p[i];
        if (c == 0xEF)
            return i + 2 < n && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF);
        return isRefusedControl(c);
    }

    // What scanText() and scanValue() learn of the bytes they pass over.
    struct Seen {
        unsigned nonBlank = 0; // a byte above the space
        unsigned amp = 0;      // a '&'
    };

    // From i on, the index of the byte that ends a text: its '<', a refused
    // character, or n; what the text holds goes to seen. One look at each
    // sixteen bytes serves the end, the blanks and the references.
    // Without Blanks, seen.nonBlank is not looked for (the caller knows it).
    template <bool Blanks = true>
    [[gnu::always_inline]] static qsizetype scanText(const quint8* p, qsizetype i, qsizetype n, Seen& seen)
    {
        unsigned nonBlank = 0;
        unsigned amp = 0;
#if defined(__SSE2__)
        while (i + 16 <= n) {
            const __m128i c = load16(p + i);
            const unsigned stop = stopMask<SK_Text>(c);
            const unsigned above = Blanks ? ~unsigned(_mm_movemask_epi8(bytesAtMost(c, 0x20))) & 0xFFFFu : 0;
            const unsigned amps = unsigned(_mm_movemask_epi8(bytesEqual(c, '&')));
            if (stop) {
                const int t = std::countr_zero(stop);
                const unsigned before = (1u << t) - 1;
                if constexpr (Blanks)
                    nonBlank |= above & before;
                amp |= amps & before;
                i += t;
                if (p[i] == '<' || refused(p, n, i))
                    goto done;
                if constexpr (Blanks)
                    nonBlank |= p[i] > 0x20; // a TAB, a CR, a 0xEF byte that starts no refused character
                ++i;
            } else {
                if constexpr (Blanks)
                    nonBlank |= above;
                amp |= amps;
                i += 16;
            }
        }
#endif
        for (; i < n; ++i) {
            const quint8 c = p[i];
            if (c == '<' || (kStops[SK_Text][c] && refused(p, n, i)))
                break;
            nonBlank |= c > 0x20;
            amp |= c == '&';
        }
#if defined(__SSE2__)
    done:
#endif
        seen.nonBlank = nonBlank;
        seen.amp = amp;
        return i;
    }

    // The index of the '<' that ends a text of spaces and line breaks only
    // (an indent between two tags) starting at i, found in one look; -1 when
    // the text is not that, or runs on past sixteen bytes.
    [[gnu::always_inline]] static qsizetype blankRunTo(const quint8* p, qsizetype i, qsizetype n)
    {
#if defined(__SSE2__)
        if (p[i] <= ' ' && i + 16 <= n) {
            const __m128i c = load16(p + i);
            const unsigned blank = unsigned(_mm_movemask_epi8(_mm_or_si128(bytesEqual(c, ' '), bytesEqual(c, '\n'))));
            const int t = std::countr_zero(~blank);
            if (t < 16 && p[i + t] == '<')
                return i + t;
        }
#endif
        return -1;
    }

    // From i on, the index of the byte that ends a quoted value: its '"', a
    // refused character, or n; seen.amp tells whether it holds a '&'.
    [[gnu::always_inline]] static qsizetype scanValue(const quint8* p, qsizetype i, qsizetype n, Seen& seen)
    {
        unsigned amp = 0;
#if defined(__SSE2__)
        while (i + 16 <= n) {
            const __m128i c = load16(p + i);
            const unsigned stop = stopMask<SK_Quoted>(c);
            const unsigned amps = unsigned(_mm_movemask_epi8(bytesEqual(c, '&')));
            if (stop) {
                const int t = std::countr_zero(stop);
                amp |= amps & ((1u << t) - 1);
                i += t;
                if (p[i] == '"' || refused(p, n, i))
                    goto done;
                ++i;
            } else {
                amp |= amps;
                i += 16;
            }
        }
#endif
        for (; i < n; ++i) {
            const quint8 c = p[i];
            if (c == '"' || (kStops[SK_Quoted][c] && refused(p, n, i)))
                break;
            amp |= c == '&';
        }
#if defined(__SSE2__)
    done:
#endif
        seen.amp = amp;
        return i;
    }

    static bool holdsAmp(QByteArrayView w)
    {
        return !w.isEmpty() && std::memchr(w.data(), '&', size_t(w.size())) != nullptr;
    }

    inline void check(const quint8* p, qsizetype n, qsizetype i)
    {
        if (refused(p, n, i))
            fail(i);
    }

    void openWord(qsizetype i)
    {
        fWordOpen = true;
        fWordStart = i;
        if (!fWordCarry.isEmpty())
            fWordCarry.clear();
        setPosAt(fWordPos, i);
    }

    // The word's bytes up to (not including) i.
    QByteArrayView wordBytes(const quint8* p, qsizetype i)
    {
        const char* start = reinterpret_cast<const char*>(p) + fWordStart;
        if (fWordCarry.isEmpty())
            return QByteArrayView(start, i - fWordStart);
        fWordCarry.append(start, i - fWordStart);
        fWordStart = i;
        return QByteArrayView(fWordCarry);
    }

    qsizetype wordSize(qsizetype i) const { return fWordCarry.size() + (i - fWordStart); }

    // Byte k counted back from the end of the word ending before i (k = 1 is the last).
    quint8 wordByteFromEnd(const quint8* p, qsizetype i, qsizetype k) const
    {
        const qsizetype inChunk = i - fWordStart;
        if (k <= inChunk)
            return p[i - k];
        return quint8(fWordCarry.at(fWordCarry.size() - (k - inChunk)));
    }

    void setProcessing()
    {
        copyPos(q->fProcessingPos, fWordPos);
        fProcessingAt = kProcessingCounted;
    }
    // The word being handled starts at index i of the chunk.
    void setProcessingAt(qsizetype i) { fProcessingAt = i; }
    void clearProcessing() { fProcessingAt = kNoProcessing; }
    // Counts the position of the word being handled if it is not counted yet
    // (nothing after it has been counted).
    void resolveProcessing()
    {
        if (fProcessingAt < 0)
            return;
        countTo(fProcessingAt);
        counted(q->fProcessingPos);
        fProcessingAt = kProcessingCounted;
    }
    bool hasProcessingPos() const { return fProcessingAt == kProcessingCounted; }

    void closePendingTag()
    {
        if (fTagNameSpecified || fTagValueSpecified) [[unlikely]]
            reportPendingTag();
    }

    // Reports the attribute being collected (kept out of the loops that
    // mostly have none: they keep what they use in registers).
    [[gnu::noinline]] void reportPendingTag()
    {
        const QString& name = *fTagName;
        const bool drop = !fTagValueSpecified && name.size() == 1 && name.front() == u'?';
        const QByteArrayView value = fTagValue;
        const bool valueSpecified = fTagValueSpecified && !value.isEmpty();
        const qsizetype nameAt = fTagNameAt;
        fTagName = &fNoName;
        fTagValue = QByteArrayView();
        fTagNameSpecified = false;
        fTagValueSpecified = false;
        fTagNameAt = -1;
        if (drop)
            return;
        if (nameAt >= 0) {
            setProcessingAt(nameAt);
        } else {
            copyPos(q->fProcessingPos, fTagNamePos);
            fProcessingAt = kProcessingCounted;
        }
        q->fReportedHasAmp = valueSpecified && holdsAmp(value);
        q->onAddSectionTag(name, fTagNamePos, fTagValuePos, value, valueSpecified);
        clearProcessing();
    }

    [[gnu::always_inline]] void endStartTag(bool closed)
    {
        closePendingTag();
        // A CDATA section or comment read whole as a name ends no element.
        if (!fSectionIsBlock)
            q->onAddSectionParseEnd(closed);
        fSectionIsBlock = false;
        clearTag();
    }

    void requireTagAllowed()
    {
        if (!fTagAllowed)
            throw DOMException(QStringLiteral("TvyxXmlToObjectParser.parseWordEnd: tag not allowed here"));
    }

    // Word-end step for every state but the element name.
    void endWord(const quint8* p, qsizetype i)
    {
        if (!fWordOpen)
            return;
        const QByteArrayView w = wordBytes(p, i);
        fWordOpen = false;
        switch (q->fMachState) {
        case TvyxPS_Noop:
            if (q->fReportBlankText || hasNonBlank(w.data(), w.size())) {
                setProcessing();
                q->fReportedHasAmp = holdsAmp(w);
                q->onAddText(w);
                clearProcessing();
            }
            break;
        case TvyxPS_InSectionStop:
            setProcessing();
            q->onAddSectionStop(fNames.get(w.data(), w.size()));
            clearProcessing();
            clearTag();
            break;
        case TvyxPS_InTagName:
            requireTagAllowed();
            closePendingTag();
            fTagName = &fNames.get(w.data(), w.size());
            fTagNameSpecified = true;
            copyPos(fTagNamePos, fWordPos);
            break;
        case TvyxPS_InTagValue:
        case TvyxPS_InTagQuotedValue:
            requireTagAllowed();
            if (!fTagNameSpecified) {
                fTagName = &fNoName;
                fTagNameSpecified = true;
                copyPos(fTagNamePos, fWordPos);
            }
            fTagValue = w;
            fTagValueSpecified = true;
            copyPos(fTagValuePos, fWordPos);
            closePendingTag();
            break;
        default:
            throw DOMException(QStringLiteral("TvyxXmlToDomParser.parseWordEnd: unexpected parser state"));
        }
        if (!fWordCarry.isEmpty())
            fWordCarry.clear();
    }
    // Word-end step for the element name. Answers true when the name opened a
    // CDATA or comment body: the word then stays open as that body, and the
    // character that ended the name is read again in the new state.
    bool endSectionName(const quint8* p, qsizetype i, bool atGt)
    {
        const QByteArrayView w = wordBytes(p, i);
        int prefix = 0;
        TvyxXmlToObjectParserState bodyState = TvyxPS_Noop;
        if (w.startsWith("![CDATA[")) {
            prefix = 8;
            bodyState = TvyxPS_InDataStopSearch;
        } else if (w.startsWith("!--")) {
            prefix = 3;
            bodyState = TvyxPS_InCommentStopSearch;
        }
        if (prefix) {
            const QByteArrayView rest = w.sliced(prefix);
            const char* marker = bodyState == TvyxPS_InDataStopSearch ? "]]" : "--";
            // Only "]]>" or "-->" ends a body: "<![CDATA[a]] b]]>" holds "a]] b".
            if (atGt && rest.size() >= 2 && rest.endsWith(marker)) {
                fWordOpen = false;
                fTagAllowed = false;
                fTagNameSpecified = fTagValueSpecified = false;
                fSectionIsBlock = true;
                reportBody(bodyState, rest.first(rest.size() - 2));
                fWordCarry.clear();
                return false;
            }
            fBodyPrefix = prefix;
            q->fMachState = bodyState;
            return true;
        }
        fWordOpen = false;
        fSectionIsBlock = false;
        setProcessing();
        q->onAddSection(fNames.get(w.data(), w.size()));
        clearProcessing();
        fTagAllowed = true;
        fTagNameSpecified = fTagValueSpecified = false;
        if (!fWordCarry.isEmpty())
            fWordCarry.clear();
        return false;
    }

    void reportBody(TvyxXmlToObjectParserState bodyState, QByteArrayView body)
    {
        setProcessing();
        if (bodyState == TvyxPS_InDataStopSearch)
            q->onAddDataBlock(utf8ToString(body));
        else
            q->onAddCommentBlock(utf8ToString(body));
        clearProcessing();
    }


    // Whether the len (at most 16) bytes at a and b agree; sixteen bytes
    // from each may be read.
    [[gnu::always_inline]] static bool same16(const quint8* a, const quint8* b, qsizetype len)
    {
#if defined(__SSE2__)
        const unsigned eq = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(load16(a), load16(b))));
        return ((eq | (0xFFFFu << len)) & 0xFFFFu) == 0xFFFFu;
#else
        return std::memcmp(a, b, size_t(len)) == 0;
#endif
    }

    // How run() goes on after wholeTags().
    enum WholeExit { kGoPlain, kGoNext, kGoEnd };

    // The common case read straight through: texts, end tags and start
    // tags whose name and attributes (with quoted values) lie whole in the
    // chunk, with the events, states and positions of the steps around.
    // Anything else (a tag cut by the end of the chunk, a comment, a
    // refused character, an unquoted value, a blank inside a tag) is left
    // to those steps from a point where they take over as they are.
    // A function of its own, so that its loop keeps what it uses in registers.
    // From index io of the chunk, at a text or "<", with no word open; answers how run()
    // goes on from the index it leaves in io: the plain Noop step, the step
    // of the state it leaves (or the chunk's end).
    //
    // What the steps would note byte by byte is noted only where it is seen:
    // the state is stored before each event (the one the steps would have
    // then) and where the loop leaves; the attribute fields stay clear in the
    // Noop state, so an element's tag needs only the empty-valued attribute
    // it leaves pending; a failure of an event is placed at the index i holds
    // during the event.
    [[gnu::noinline]] WholeExit wholeTags(const quint8* chunk, qsizetype& io, qsizetype n)
    {
        // The chunk is read through the member (the same pointer) at each
        // use: one register fewer to keep across the events.
        Q_ASSERT(chunk == fChunk);
        const quint8* const& p = fChunk;
        const bool reportBlank = q->fReportBlankText;
        const bool tagPositions = q->fReportTagPositions;
        qsizetype i = io;
        // An attribute with an empty value waits, in the fields, for what comes after it.
        bool pending = false;
        const auto leave = [&](WholeExit how, TvyxXmlToObjectParserState state) {
            q->fMachState = state;
            fProcessingAt = kNoProcessing;
            io = i;
            return how;
        };
        // Leaving inside a start tag: its attributes may follow.
        const auto leaveInTag = [&](TvyxXmlToObjectParserState state) {
            fTagAllowed = true;
            return leave(kGoNext, state);
        };
        // The '>' of a start tag was read; i is after it.
        const auto endTag = [&](bool closed) {
            q->fMachState = TvyxPS_Noop;
            if (pending) [[unlikely]] {
                pending = false;
                reportPendingTag();
            }
            fProcessingAt = kNoProcessing;
            q->onAddSectionParseEnd(closed);
        };
        try {
            for (;;) {
                if (p[i] != '<') {
                    Seen seen;
                    qsizetype j;
                    if (p[i] > ' ') {
                        // A byte above the space: the text is not blank.
                        j = scanText<false>(p, i, n, seen);
                        seen.nonBlank = 1;
                    } else {
                        j = blankRunTo(p, i, n);
                        if (j < 0)
                            j = scanText(p, i, n, seen);
                    }
                    if (j >= n || p[j] != '<')
                        return leave(kGoPlain, TvyxPS_Noop);
                    if (reportBlank || seen.nonBlank) {
                        const QByteArrayView w(reinterpret_cast<const char*>(p) + i, j - i);
                        q->fMachState = TvyxPS_Noop;
                        setProcessingAt(i);
                        i = j;
                        q->fReportedHasAmp = seen.amp != 0;
                        q->onAddText(w);
                    }
                    i = j;
                }
                // At "<".
                if (i + 2 >= n)
                    return leave(kGoPlain, TvyxPS_Noop);
                const quint8 first = p[i + 1];
                if (first == '/') {
                    const qsizetype start = i + 2;
                    // Mostly the name of the element just opened, compared in one look.
                    const qsizetype len = fStartLen;
                    const bool asOpened = fStartAt >= 0 && len <= 16 && start + 16 < n && p[start + len] == '>'
                                          && same16(p + start, p + fStartAt, len);
                    const qsizetype end = asOpened ? start + len : scanTo<SK_Name>(p, start, n);
                    if (end >= n || p[end] != '>')
                        return leave(kGoPlain, TvyxPS_Noop);
                    q->fMachState = TvyxPS_InSectionStop;
                    i = end;
                    setProcessingAt(start);
                    q->onAddSectionStop(asOpened && fStartFills == fNames.fills()
                                                ? fStartHint->value
                                                : fNames.get(fStartHint, reinterpret_cast<const char*>(p) + start, end - start));
                    i = end + 1;
                } else {
                    if (kStops[SK_Name][first])
                        return leave(kGoPlain, TvyxPS_Noop);
                    const qsizetype start = i + 1;
                    const qsizetype end = scanTo<SK_Name>(p, start + 1, n);
                    if (end >= n)
                        return leave(kGoPlain, TvyxPS_Noop);
                    const quint8 stop = p[end];
                    if (stop != ' ' && stop != '\n' && stop != '>' && stop != '/' && stop != '\t')
                        return leave(kGoPlain, TvyxPS_Noop);
                    q->fMachState = TvyxPS_InSectionStart;
                    i = end;
                    setProcessingAt(start);
                    // Looked for first where the start tag after the last one was last time.
                    const WordCache::Slot* const last = fStartHint;
                    const WordCache::Slot* const predicted = last->next;
                    const QString& name = fNames.get(predicted, reinterpret_cast<const char*>(p) + start, end - start);
                    fStartHint = fNames.lastSlot();
                    if (fStartHint != predicted)
                        last->next = fStartHint;
                    fStartAt = fStartHint != fNames.none() ? start : -1;
                    fStartLen = end - start;
                    fStartFills = fNames.fills();
                    q->onAddSection(name);
                    i = end + 1;
                    if (stop == '>') {
                        endTag(false);
                    } else if (stop == '/') {
                        if (i >= n || p[i] != '>')
                            return leaveInTag(TvyxPS_InSectionStartClose);
                        ++i;
                        endTag(true);
                    } else {
                        for (;;) {
                            while (i < n && isBlank(p[i]))
                                ++i;
                            if (i >= n)
                                return leaveInTag(TvyxPS_InSectionStartTagWaiting);
                            const quint8 c = p[i];
                            if (c == '>') {
                                ++i;
                                endTag(false);
                                break;
                            }
                            if (c == '/') {
                                if (i + 1 >= n || p[i + 1] != '>')
                                    return leaveInTag(TvyxPS_InSectionStartTagWaiting);
                                i += 2;
                                endTag(true);
                                break;
                            }
                            if (kStops[SK_Name][c])
                                return leaveInTag(TvyxPS_InSectionStartTagWaiting);
                            // An attribute: name="value", whole in the chunk.
                            const qsizetype nameStart = i;
                            const qsizetype nameEnd = scanTo<SK_Name>(p, nameStart + 1, n);
                            if (nameEnd + 1 >= n || p[nameEnd] != '=' || p[nameEnd + 1] != '"')
                                return leaveInTag(TvyxPS_InSectionStartTagWaiting);
                            const qsizetype valueStart = nameEnd + 2;
                            Seen seen;
                            const qsizetype valueEnd = scanValue(p, valueStart, n, seen);
                            if (valueEnd >= n || p[valueEnd] != '"')
                                return leaveInTag(TvyxPS_InSectionStartTagWaiting);
                            if (pending) [[unlikely]] {
                                pending = false;
                                q->fMachState = TvyxPS_InTagName;
                                i = nameEnd;
                                reportPendingTag();
                            }
                            const QString& name = fNames.get(fAttrHint, reinterpret_cast<const char*>(p) + nameStart, nameEnd - nameStart);
                            fAttrHint = fNames.lastSlot();
                            if (valueEnd > valueStart) {
                                // Reported at once, as closePendingTag() would.
                                q->fMachState = TvyxPS_InTagQuotedValue;
                                i = valueEnd;
                                if (tagPositions)
                                    notePositions(nameStart, valueStart);
                                else
                                    setProcessingAt(nameStart);
                                q->fReportedHasAmp = seen.amp != 0;
                                q->onAddSectionTag(name, fTagNamePos, fTagValuePos,
                                                       QByteArrayView(reinterpret_cast<const char*>(p) + valueStart, valueEnd - valueStart),
                                                       true);
                            } else {
                                // An empty value leaves the attribute pending, without a value.
                                pending = true;
                                fTagName = &name;
                                fTagNameSpecified = true;
                                if (tagPositions)
                                    setPosAt(fTagNamePos, nameStart);
                                else
                                    fTagNameAt = nameStart;
                            }
                            i = valueEnd + 1;
                        }
                    }
                }
                if (i >= n)
                    return leave(kGoEnd, TvyxPS_Noop);
            }
        } catch (...) {
            // A failure of an event is placed at the index it was reported at.
            io = i;
            throw;
        }
    }

    void run(const quint8* p, qsizetype n);
};

void TvyxXmlToObjectParser::Impl::run(const quint8* p, qsizetype n)
{
    fChunk = p;
    fChunkSize = n;
    fStartAt = -1; // the name noted is in the last chunk
    fPosAt = 0; // the last chunk was counted to its end
    qsizetype i = 0;
    // Each step goes on to the next state's code from where it ends, by its
    // own jump: one shared dispatch would be one hard-to-predict branch for
    // every markup character of the document. Runs of ordinary bytes (texts,
    // names, values, bodies) are skipped sixteen at a time up to the next byte
    // that needs a look of its own.
    static void* const kStep[] = {
        &&Noop,
        &&InSectionDetected,
        &&InSectionStart,
        &&InSectionStop,
        &&InSectionStartTagWaiting,
        &&InSectionStartClose,
        &&InTagName,
        &&InTagValue,
        &&InTagQuotedValue,
        &&InBodyStopSearch,
        &&InBodyStopSearch,
    };
    static_assert(sizeof(kStep) / sizeof(kStep[0]) == TvyxPS_InCommentStopSearch + 1);
#define QUINDRA_XML_NEXT()                                                                                              \
    do {                                                                                                               \
        if (i >= n)                                                                                                    \
            goto chunkEnd;                                                                                             \
        if (q->fMachState > TvyxPS_InCommentStopSearch)                                                                \
            goto badState;                                                                                             \
        goto* kStep[q->fMachState];                                                                                    \
    } while (0)
    try {
        QUINDRA_XML_NEXT();
    badState:
        throw DOMException(QStringLiteral("TvyxXmlToDomParser.parseText: unexpected parser state"));

    Noop: {
        if (!fWordOpen)
            goto wholeTags;
    plainNoop:
        if (!fWordOpen && p[i] != '<')
            openWord(i);
        for (;;) {
            i = scanTo<SK_Text>(p, i, n);
            if (i >= n)
                goto chunkEnd;
            if (p[i] == '<')
                break;
            check(p, n, i);
            ++i;
        }
        endWord(p, i);
        q->fMachState = TvyxPS_InSectionDetected;
        ++i;
        QUINDRA_XML_NEXT();
    }
    wholeTags: {
        switch (wholeTags(p, i, n)) {
        case kGoPlain:
            goto plainNoop;
        case kGoNext:
            QUINDRA_XML_NEXT();
        case kGoEnd:
            goto chunkEnd;
        }
    }
    InSectionDetected: {
        const quint8 cls = kClass[p[i]];
        if (cls == BC_Space || cls == BC_Lf) {
            ++i;
        } else if (cls == BC_Slash) {
            ++i;
            openWord(i);
            q->fMachState = TvyxPS_InSectionStop;
        } else if (cls == BC_Eq || cls == BC_Quote) {
            fail(i);
        } else {
            openWord(i);
            check(p, n, i);
            q->fMachState = TvyxPS_InSectionStart;
            ++i;
        }
        QUINDRA_XML_NEXT();
    }
    InSectionStart: {
        quint8 cls;
        for (;;) {
            i = scanTo<SK_Name>(p, i, n);
            if (i >= n)
                goto chunkEnd;
            cls = kClass[p[i]];
            if (cls == BC_Gt || cls == BC_Space || cls == BC_Lf || cls == BC_Slash)
                break;
            check(p, n, i);
            ++i;
        }
        if (endSectionName(p, i, cls == BC_Gt))
            QUINDRA_XML_NEXT(); // body opened: read the character again
        ++i;
        if (cls == BC_Gt) {
            q->fMachState = TvyxPS_Noop;
            endStartTag(false);
        } else if (cls == BC_Slash) {
            q->fMachState = TvyxPS_InSectionStartClose;
        } else {
            q->fMachState = TvyxPS_InSectionStartTagWaiting;
        }
        QUINDRA_XML_NEXT();
    }
    InSectionStop: {
        for (;;) {
            i = scanTo<SK_Name>(p, i, n);
            if (i >= n)
                goto chunkEnd;
            const quint8 cls = kClass[p[i]];
            if (cls == BC_Gt)
                break;
            if (cls == BC_Space || cls == BC_Lf || cls == BC_Slash)
                fail(i);
            check(p, n, i);
            ++i;
        }
        endWord(p, i);
        q->fMachState = TvyxPS_Noop;
        ++i;
        QUINDRA_XML_NEXT();
    }
    InSectionStartTagWaiting: {
        const quint8 cls = kClass[p[i]];
        if (cls == BC_Space || cls == BC_Lf) {
            ++i;
        } else if (cls == BC_Gt) {
            ++i;
            q->fMachState = TvyxPS_Noop;
            endStartTag(false);
        } else if (cls == BC_Slash) {
            ++i;
            q->fMachState = TvyxPS_InSectionStartClose;
        } else if (cls == BC_Eq || cls == BC_Quote) {
            fail(i);
        } else {
            openWord(i);
            check(p, n, i);
            q->fMachState = TvyxPS_InTagName;
            ++i;
        }
        QUINDRA_XML_NEXT();
    }
    InSectionStartClose: {
        const quint8 cls = kClass[p[i]];
        if (cls == BC_Space || cls == BC_Lf) {
            ++i;
        } else if (cls == BC_Gt) {
            ++i;
            q->fMachState = TvyxPS_Noop;
            endStartTag(true);
        } else {
            fail(i);
        }
        QUINDRA_XML_NEXT();
    }
    InTagName: {
        quint8 cls;
        for (;;) {
            i = scanTo<SK_Name>(p, i, n);
            if (i >= n)
                goto chunkEnd;
            cls = kClass[p[i]];
            if (cls == BC_Gt || cls == BC_Slash || cls == BC_Eq || cls == BC_Space || cls == BC_Lf)
                break;
            if (cls == BC_Quote)
                fail(i);
            check(p, n, i);
            ++i;
        }
        endWord(p, i);
        ++i;
        switch (cls) {
        case BC_Gt:
            q->fMachState = TvyxPS_Noop;
            endStartTag(false);
            break;
        case BC_Slash:
            q->fMachState = TvyxPS_InSectionStartClose;
            break;
        case BC_Eq:
            q->fMachState = TvyxPS_InTagValue;
            break;
        default:
            q->fMachState = TvyxPS_InSectionStartTagWaiting;
            break;
        }
        QUINDRA_XML_NEXT();
    }
    InTagValue: {
        const quint8 cls = kClass[p[i]];
        switch (cls) {
        case BC_Gt:
            endWord(p, i);
            ++i;
            q->fMachState = TvyxPS_Noop;
            endStartTag(false);
            break;
        case BC_Slash:
            endWord(p, i);
            ++i;
            q->fMachState = TvyxPS_InSectionStartClose;
            break;
        case BC_Quote:
            ++i;
            q->fMachState = TvyxPS_InTagQuotedValue;
            break;
        case BC_Space:
        case BC_Lf:
            if (fWordOpen) {
                endWord(p, i);
                q->fMachState = TvyxPS_InSectionStartTagWaiting;
            }
            ++i;
            break;
        default:
            if (!fWordOpen)
                openWord(i);
            check(p, n, i);
            ++i;
        }
        QUINDRA_XML_NEXT();
    }
    InTagQuotedValue: {
        if (!fWordOpen && p[i] != '"')
            openWord(i);
        for (;;) {
            i = scanTo<SK_Quoted>(p, i, n);
            if (i >= n)
                goto chunkEnd;
            if (p[i] == '"')
                break;
            check(p, n, i);
            ++i;
        }
        endWord(p, i);
        ++i;
        q->fMachState = TvyxPS_InSectionStartTagWaiting;
        QUINDRA_XML_NEXT();
    }
    InBodyStopSearch: {
        if (!fWordOpen)
            throw DOMException(QStringLiteral("TvyxXmlToDomParser.parseWordAdd: unexpected state"));
        for (;;) {
            i = scanTo<SK_Body>(p, i, n);
            if (i >= n)
                goto chunkEnd;
            if (p[i] == '>') {
                const char m = q->fMachState == TvyxPS_InDataStopSearch ? ']' : '-';
                if (wordSize(i) - fBodyPrefix >= 2 && wordByteFromEnd(p, i, 1) == m
                    && wordByteFromEnd(p, i, 2) == m)
                    break;
            } else {
                check(p, n, i);
            }
            ++i;
        }
        const QByteArrayView w = wordBytes(p, i);
        const TvyxXmlToObjectParserState bodyState = q->fMachState;
        fWordOpen = false;
        q->fMachState = TvyxPS_Noop;
        reportBody(bodyState, w.sliced(fBodyPrefix, w.size() - fBodyPrefix - 2));
        fWordCarry.clear();
        ++i;
        QUINDRA_XML_NEXT();
    }
    chunkEnd:;
    } catch (...) {
        // The reading position of a failure is the byte being read; the word
        // being handled, if any, lies before it.
        resolveProcessing();
        countTo(i);
        fChunk = nullptr;
        throw;
    }
#undef QUINDRA_XML_NEXT
    // The chunk ends: a word still open keeps its bytes for the next chunk,
    // an attribute name its string (the word cache is shared by the readers of the thread).
    if (fWordOpen) {
        fWordCarry.append(reinterpret_cast<const char*>(p) + fWordStart, n - fWordStart);
        fWordStart = 0;
    }
    if (fTagName != &fNoName && fTagName != &fTagNameKept) {
        fTagNameKept = *fTagName;
        fTagName = &fTagNameKept;
    }
    if (fTagNameAt >= 0)
        settleTagName();
    countTo(n);
    fChunk = nullptr;
}

// ---------------------------------------------------------------- TvyxXmlToObjectParser

TvyxXmlToObjectParser::TvyxXmlToObjectParser() : d(new Impl(this))
{
}

TvyxXmlToObjectParser::~TvyxXmlToObjectParser()
{
    delete d;
}

void TvyxXmlToObjectParser::parseReset()
{
    d->reset();
    fMachState = TvyxPS_Noop;
    fInParseError = false;
    fProcessingPos = TvyxParseLocation();
}

void TvyxXmlToObjectParser::parseText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    parseUtf8(bytes.constData(), bytes.size());
}

void TvyxXmlToObjectParser::parseLine(const QString& line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    parseUtf8(bytes.constData(), bytes.size());
}

void TvyxXmlToObjectParser::parseUtf8(const char* data, qsizetype size)
{
    if (fInParseError)
        throw DOMException(
            QStringLiteral("TvyxXmlToObjectParser.parseText: parser in error, can't continue to parse text"));
    QByteArray joined;
    if (!d->fPending.isEmpty()) {
        joined = d->fPending + QByteArray::fromRawData(data, size);
        d->fPending.clear();
        data = joined.constData();
        size = joined.size();
    }
    // A byte-order mark at the very start is no part of the text (a chunk too
    // short to tell is held back below as an unfinished character).
    if (!d->fBomChecked && size >= 3) {
        d->fBomChecked = true;
        if (quint8(data[0]) == 0xEF && quint8(data[1]) == 0xBB && quint8(data[2]) == 0xBF) {
            data += 3;
            size -= 3;
        }
    } else if (!d->fBomChecked && size > 0 && quint8(data[0]) != 0xEF) {
        d->fBomChecked = true;
    }
    // Hold back a character cut by the end of the chunk.
    qsizetype keep = size;
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const quint8 c = quint8(data[size - back]);
        if ((c & 0xC0) == 0x80)
            continue;
        const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (len > back)
            keep = size - back;
        break;
    }
    if (keep < size)
        d->fPending = QByteArray(data + keep, size - keep);
    if (keep > 0)
        d->fBomChecked = true;
    try {
        d->run(reinterpret_cast<const quint8*>(data), keep);
    } catch (const std::exception& e) {
        fInParseError = true;
        onParseErrorTrace(e);
        throw;
    }
}

TvyxParseLocation TvyxXmlToObjectParser::sourcePos() const
{
    // The position counted last: the end of the last chunk, or the byte a read failed at.
    // Within an event, the word being handled.
    if (d->fChunk)
        d->resolveProcessing();
    TvyxParseLocation loc;
    d->counted(loc);
    return loc;
}
void TvyxXmlToObjectParser::errorSet(const std::exception& e, TvyxParseErrorInfo& info) const
{
    if (d->fChunk)
        d->resolveProcessing();
    const TvyxParseLocation pos = d->hasProcessingPos() ? fProcessingPos : sourcePos();
    info.errorCode = 1;
    info.errorCodeStr = exceptionClassName(e);
    info.url = pos.url;
    info.reason = exceptionMessage(e);
    info.srcText.clear();
    info.line = pos.lineNo;
    info.linePos = pos.colNo;
    info.filePos = pos.filePos;
}

void TvyxXmlToObjectParser::errorClear(TvyxParseErrorInfo& info)
{
    info = TvyxParseErrorInfo();
}

void TvyxXmlToObjectParser::onParseErrorTrace(const std::exception& e)
{
    errorTrace(QStringLiteral("XML parser"), &e);
}

void TvyxXmlToObjectParser::onAddText(QByteArrayView) {}
void TvyxXmlToObjectParser::onAddDataBlock(const QString&) {}
void TvyxXmlToObjectParser::onAddCommentBlock(const QString&) {}
void TvyxXmlToObjectParser::onAddSection(const QString&) {}
void TvyxXmlToObjectParser::onAddSectionStop(const QString&) {}
void TvyxXmlToObjectParser::onAddSectionParseEnd(bool) {}
void TvyxXmlToObjectParser::onAddSectionTag(const QString&, const TvyxParseLocation&, const TvyxParseLocation&,
                                            QByteArrayView, bool)
{
}
