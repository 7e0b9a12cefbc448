/*
 * Turns text into its escaped XML form and back, writes UTF-16 as UTF-8, and tests or decodes
 * names and references. Escaping exists twice, once appending to a string and once writing UTF-8
 * bytes straight into a caller's buffer; both take the text for a single character from the same
 * tables and helpers. Text may reach the UTF-8 writers in pieces: a surrogate pair split between
 * two pieces is carried over in a variable the caller owns and hands to each call in turn.
 * Unescaping a string throws on malformed input, while the byte version answers -1 for whatever it
 * does not handle itself.
 */
#include "foundation/xml/DOMtools.h"

#include <array>
#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "foundation/format/Format.h"
#include "foundation/xml/ByteRuns.h"
#include "foundation/xml/DOMException.h"

namespace {

bool inRange(char16_t c, char16_t lo, char16_t hi)
{
    return c >= lo && c <= hi;
}

// Leading zero digits are dropped, but the last digit is always written: U+000D gives "&#xD;" and
// U+0000 gives "&#x0;". The longest result, such as "&#xFFFE;", has 8 units, which is what the
// callers' fixed buffers of 8 rely on.
void appendHexRef(char16_t c, QString& out)
{
    static const char digits[] = "0123456789ABCDEF";
    out += u"&#x";
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const int d = (c >> shift) & 0xF;
        if (d || started || shift == 0) {
            out += QLatin1Char(digits[d]);
            started = true;
        }
    }
    out += u';';
}

// What the escaped form writes for c, or nullptr when c stands as it is.
const char16_t* entityFor(char16_t c)
{
    switch (c) {
    case u'"': return u"&quot;";
    case u'&': return u"&amp;";
    case u'\'': return u"&apos;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    default: return nullptr;
    }
}

// Control characters, U+FFFE and U+FFFF would make a file the reader
// refuses, and a CR would come back as LF from a stream: all become
// character references, which the reader resolves.
bool needsEscape(char16_t c)
{
    return TvyxDOMtools::XmlNeedsEscape(c);
}

[[noreturn]] void invalidReference(QStringView ref)
{
    throw DOMException(FormatSafe(QStringLiteral("XmlUnescape: string contains an invalid reference %s."),
                                  {ref.toString()}));
}

} // namespace

// Writes at most 8 units to out, with no terminating zero, and answers how many. It does not ask
// whether c needs escaping: a plain 'A' would come out as "&#x41;", so callers decide that first.
int TvyxDOMtools::XmlEscapeChar(char16_t c, char16_t* out)
{
    if (const char16_t* entity = entityFor(c)) {
        int n = 0;
        while (entity[n]) {
            out[n] = entity[n];
            ++n;
        }
        return n;
    }
    QString ref;
    appendHexRef(c, ref);
    for (qsizetype i = 0; i < ref.size(); ++i)
        out[i] = ref.at(i).unicode();
    return int(ref.size());
}

// Copies unescaped stretches in one go instead of unit by unit. For "a<b" the loop appends "a" and
// "&lt;" and sets runStart to 2, and the tail adds "b".
void TvyxDOMtools::XmlEscapeAppend(QStringView s, QString& out)
{
    qsizetype runStart = 0;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (!needsEscape(c))
            continue;
        if (i > runStart)
            out.append(s.mid(runStart, i - runStart));
        if (const char16_t* entity = entityFor(c))
            out.append(QStringView(entity));
        else
            appendHexRef(c, out);
        runStart = i + 1;
    }
    // An escape at index i leaves runStart at i + 1, so 0 here means that nothing was escaped and
    // s goes out whole.
    if (runStart == 0)
        out.append(s);
    else if (runStart < n)
        out.append(s.mid(runStart));
}

namespace {

// ASCII units that the escaped form does not keep as they are.
constexpr std::array<bool, 128> makeAsciiEscapes()
{
    std::array<bool, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[size_t(c)] = TvyxDOMtools::XmlNeedsEscape(char16_t(c));
    return t;
}
// Built at compile time from the same test the string version uses, so both forms escape the same
// ASCII characters.
constexpr std::array<bool, 128> kAsciiEscapes = makeAsciiEscapes();

// Writes U+FFFD, which stands in for a surrogate without its partner: a lone surrogate has no
// valid UTF-8 form.
inline quint8* putReplacement(quint8* o)
{
    *o++ = 0xEF;
    *o++ = 0xBF;
    *o++ = 0xBD;
    return o;
}

// Needs a real high and low surrogate in that order. D83D DE00 joins to U+1F600 and is written as
// F0 9F 98 80.
inline quint8* putPair(quint8* o, char16_t high, char16_t low)
{
    const char32_t u = QChar::surrogateToUcs4(high, low);
    *o++ = quint8(0xF0 | (u >> 18));
    *o++ = quint8(0x80 | ((u >> 12) & 0x3F));
    *o++ = quint8(0x80 | ((u >> 6) & 0x3F));
    *o++ = quint8(0x80 | (u & 0x3F));
    return o;
}

// One unit at or above 0x80 (the surrogate pair it may open included); answers the next index.
inline qsizetype putWide(const char16_t* p, qsizetype i, qsizetype n, quint8*& o, char16_t& pendingHigh)
{
    // The caller has already dealt with units below 0x80; here they would wrongly take two bytes.
    // U+00E9, for example, becomes C3 A9.
    const char16_t c = p[i];
    if (c < 0x800) {
        *o++ = quint8(0xC0 | (c >> 6));
        *o++ = quint8(0x80 | (c & 0x3F));
    } else if (c < 0xD800 || c > 0xDFFF) {
        *o++ = quint8(0xE0 | (c >> 12));
        *o++ = quint8(0x80 | ((c >> 6) & 0x3F));
        *o++ = quint8(0x80 | (c & 0x3F));
    } else if (c <= 0xDBFF) {
        // A high surrogate that ends the piece writes nothing yet: its partner may open the next
        // piece, so it waits in pendingHigh.
        if (i + 1 == n) {
            pendingHigh = c;
        } else if (p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            o = putPair(o, c, p[i + 1]);
            return i + 2;
        } else {
            // Only the high surrogate is replaced. The unit after it is not consumed, and the
            // caller's loop looks at it in its own right.
            o = putReplacement(o);
        }
    } else {
        o = putReplacement(o);
    }
    return i + 1;
}

// Settles a high surrogate left by the previous piece; answers where s goes on.
inline qsizetype takePending(const char16_t* p, qsizetype n, quint8*& o, char16_t& pendingHigh)
{
    // An empty piece leaves the waiting surrogate alone, so a pair still joins when empty pieces
    // come between its halves. Zero can mean "none waiting" because it is no surrogate.
    if (!pendingHigh || n == 0)
        return 0;
    const char16_t high = std::exchange(pendingHigh, char16_t(0));
    if (p[0] >= 0xDC00 && p[0] <= 0xDFFF) {
        o = putPair(o, high, p[0]);
        return 1;
    }
    // The first unit of this piece was no partner, so it has not been used: answering 0 makes the
    // caller encode it as usual.
    o = putReplacement(o);
    return 0;
}

} // namespace

// Answers the end of what was written. The caller provides the room: up to 3 bytes for each unit
// of s, plus 3 for a surrogate left from the piece before. When pendingHigh is still set after the
// last piece, that surrogate has not been written in any form.
char* TvyxDOMtools::Utf8Append(QStringView s, char* out, char16_t& pendingHigh)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    quint8* o = reinterpret_cast<quint8*>(out);
    qsizetype i = takePending(p, n, o, pendingHigh);
    while (i < n) {
#ifdef __SSE2__
        // Eight ASCII units at a time.
        while (i + 8 <= n) {
            // A unit is ASCII when no bit of 0xFF80 is set in it, and the mask is 0xFFFF only when
            // this holds for all eight. Packing then merely drops the zero high bytes. A block
            // with a wider unit is left to the single step below, after which blocks are tried
            // again.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))),
                                                  _mm_setzero_si128()))
                != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
            o += 8;
            i += 8;
        }
        // The blocks may have used up the piece exactly, and p[i] would then lie past its end.
        if (i >= n)
            break;
#endif
        const char16_t c = p[i];
        if (c < 0x80) {
            *o++ = quint8(c);
            ++i;
        } else {
            i = putWide(p, i, n, o, pendingHigh);
        }
    }
    return reinterpret_cast<char*>(o);
}

// Works like Utf8Append, with the same carrying of pendingHigh, but needs more room: a unit can
// take 8 bytes, as U+FFFE does with "&#xFFFE;".
char* TvyxDOMtools::Utf8AppendEscaped(QStringView s, char* out, char16_t& pendingHigh)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    quint8* o = reinterpret_cast<quint8*>(out);
    qsizetype i = takePending(p, n, o, pendingHigh);
    while (i < n) {
        const char16_t c = p[i];
        if (c < 0x80) {
            if (!kAsciiEscapes[c]) {
                *o++ = quint8(c);
            } else {
                char16_t esc[8];
                const int len = XmlEscapeChar(c, esc);
                for (int k = 0; k < len; ++k)
                    *o++ = quint8(esc[k]);
            }
            ++i;
        } else if (c >= 0xFFFE) {
            // U+FFFE and U+FFFF must be caught before putWide, which would write them as ordinary
            // three-byte characters.
            char16_t esc[8];
            const int len = XmlEscapeChar(c, esc);
            for (int k = 0; k < len; ++k)
                *o++ = quint8(esc[k]);
            ++i;
        } else {
            i = putWide(p, i, n, o, pendingHigh);
        }
    }
    return reinterpret_cast<char*>(o);
}

QString TvyxDOMtools::Utf8ToString(const char* p, qsizetype n)
{
    // QString::fromUtf8 drops a leading byte order mark, so it is put back by hand as U+FEFF. The
    // rest goes through this function again because it may begin with another mark that would be
    // lost in the same way.
    if (n >= 3 && quint8(p[0]) == 0xEF && quint8(p[1]) == 0xBB && quint8(p[2]) == 0xBF)
        return QString(QChar(0xFEFF)) + Utf8ToString(p + 3, n - 3);
    return QString::fromUtf8(p, n);
}

QString TvyxDOMtools::XmlEscape(QStringView s)
{
    QString out;
    out.reserve(s.size() + 16);
    XmlEscapeAppend(s, out);
    return out;
}

QString TvyxDOMtools::XmlUnescape(const QString& s)
{
    const qsizetype n = s.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    qsizetype firstAmp = -1;
    // This pass checks the whole string before anything is built, and remembers the first '&' so
    // that a string without references is returned as it is, sharing its data.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u'&') {
            if (firstAmp < 0)
                firstAmp = i;
        } else if (!IsXmlChar(c)) {
            throw DOMException(QStringLiteral("XmlUnescape: string contains an invalid character."));
        }
    }
    if (firstAmp < 0)
        return s;

    QString out;
    // The result is never longer than s: a reference that gets replaced has at least 4 units and
    // gives at most 2.
    out.reserve(n);
    qsizetype runStart = 0;
    // Starting at the first '&' skips nothing, since runStart is still 0 and the first append
    // brings in the text before it.
    qsizetype i = firstAmp;
    while (i < n) {
        if (p[i] != u'&') {
            ++i;
            continue;
        }
        // The search takes any character up to the next ';'. In "a & b &lt;" the reference
        // therefore reads "& b &lt;", which is no name, and the string is refused.
        qsizetype semi = i + 1;
        while (semi < n && p[semi] != u';')
            ++semi;
        if (semi >= n)
            throw DOMException(QStringLiteral("XmlUnescape: string contains an '&' without a ';'."));
        out.append(QStringView(p + runStart, i - runStart));
        const QStringView ref(p + i, semi + 1 - i); // "&...;"
        const QStringView body = ref.mid(1, ref.size() - 2);
        // The five predefined entities, the usual case, without building a string each.
        char16_t predefined = 0;
        if (body == u"amp")
            predefined = u'&';
        else if (body == u"lt")
            predefined = u'<';
        else if (body == u"gt")
            predefined = u'>';
        else if (body == u"quot")
            predefined = u'"';
        else if (body == u"apos")
            predefined = u'\'';
        if (predefined) {
            out.append(QChar(predefined));
        } else if (body.startsWith(u'#')) {
            out.append(XmlCharRefToStr(ref));
        } else if (IsXmlPredefinedEntityName(body)) {
            out.append(XmlPredefinedEntityToStr(body));
        } else if (IsXmlName(body)) {
            out.append(ref); // an entity we do not know stays as written
        } else {
            invalidReference(ref);
        }
        i = semi + 1;
        runStart = i;
    }
    out.append(QStringView(p + runStart, n - runStart));
    return out;
}

// Judges single UTF-16 units. Surrogates fall in none of the ranges, so a name with a character
// above U+FFFF is refused.
bool TvyxDOMtools::IsXmlNameStartChar(char16_t c)
{
    return c == u':' || inRange(c, u'A', u'Z') || c == u'_' || inRange(c, u'a', u'z') || inRange(c, 0xC0, 0xD6)
           || inRange(c, 0xD8, 0xF6) || inRange(c, 0xF8, 0x2FF) || inRange(c, 0x370, 0x37D)
           || inRange(c, 0x37F, 0x1FFF) || inRange(c, 0x200C, 0x200D) || inRange(c, 0x2070, 0x218F)
           || inRange(c, 0x2C00, 0x2FEF) || inRange(c, 0x3001, 0xD7FF) || inRange(c, 0xF900, 0xFDCF)
           || inRange(c, 0xFDF0, 0xFFFD);
}

bool TvyxDOMtools::IsXmlNameChar(char16_t c)
{
    return IsXmlNameStartChar(c) || c == u'-' || c == u'.' || inRange(c, u'0', u'9') || c == 0xB7
           || inRange(c, 0x300, 0x36F) || inRange(c, 0x203F, 0x2040);
}

bool TvyxDOMtools::IsXmlName(QStringView s)
{
    if (s.isEmpty() || !IsXmlNameStartChar(s[0].unicode()))
        return false;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (!IsXmlNameChar(s[i].unicode()))
            return false;
    }
    return true;
}

// Accepts named references only: "&a;" passes, while "&#65;" does not because '#' cannot start a
// name.
bool TvyxDOMtools::IsXmlEntityRef(QStringView s)
{
    return s.size() >= 3 && s.startsWith(u'&') && s.endsWith(u';') && IsXmlName(s.mid(1, s.size() - 2));
}

bool TvyxDOMtools::IsXmlPredefinedEntityName(QStringView s)
{
    return s == u"lt" || s == u"gt" || s == u"amp" || s == u"apos" || s == u"quot";
}

// Takes the bare name, without '&' and ';', and answers a null string for any other name.
QString TvyxDOMtools::XmlPredefinedEntityToStr(QStringView s)
{
    if (s == u"lt")
        return QStringLiteral("<");
    if (s == u"gt")
        return QStringLiteral(">");
    if (s == u"amp")
        return QStringLiteral("&");
    if (s == u"apos")
        return QStringLiteral("'");
    if (s == u"quot")
        return QStringLiteral("\"");
    return QString();
}

// The '&' and the ';' are optional, so "&#x41;", "#x41" and "#65" all give 65. Answers -1 when the
// form is wrong, as with "&#;" or a capital 'X'. Whether the number is a usable character is left
// to XmlCharRefToStr.
qint64 TvyxDOMtools::XmlCharRefToInt(QStringView s)
{
    if (s.startsWith(u'&'))
        s = s.mid(1);
    if (s.endsWith(u';'))
        s = s.chopped(1);
    if (!s.startsWith(u'#'))
        return -1;
    s = s.mid(1);
    int base = 10;
    if (s.startsWith(u'x')) {
        base = 16;
        s = s.mid(1);
    }
    if (s.isEmpty())
        return -1;
    qint64 value = 0;
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        int d;
        if (inRange(c, u'0', u'9'))
            d = c - u'0';
        else if (base == 16 && inRange(c, u'a', u'f'))
            d = c - u'a' + 10;
        else if (base == 16 && inRange(c, u'A', u'F'))
            d = c - u'A' + 10;
        else
            return -1;
        value = value * base + d;
        if (value > 0x7FFFFFFF)
            value = 0x7FFFFFFF; // keeps growing digits from overflowing; still out of range
    }
    return value;
}

bool TvyxDOMtools::IsXmlCharRef(QStringView s)
{
    return XmlCharRefToInt(s) >= 0;
}

QString TvyxDOMtools::XmlCharRefToStr(QStringView s)
{
    // Two kinds of failure follow: a malformed reference, and a well-formed number that is no
    // character. The surrogate test below puts 0 in place of values above 0xFFFF, because cutting
    // 0x1D800 to 16 bits would make it look like the surrogate 0xD800.
    const qint64 value = XmlCharRefToInt(s);
    if (value < 0)
        invalidReference(s);
    // Control characters and U+FFFE/U+FFFF are taken as references: that is how
    // the writer stores them. Surrogates and values beyond Unicode are refused.
    if (value > 0x10FFFF || inRange(char16_t(value <= 0xFFFF ? value : 0), 0xD800, 0xDFFF))
        throw DOMException(FormatSafe(QStringLiteral("%s is not a valid XmlCharRef value."), {s.toString()}));
    // One UTF-16 unit cannot hold these values: 0x1F600 becomes the pair D83D DE00.
    if (value > 0xFFFF) {
        const char16_t pair[2] = {ExtractUtf16HighSurrogate(char32_t(value)),
                                  ExtractUtf16LowSurrogate(char32_t(value))};
        return QString(reinterpret_cast<const QChar*>(pair), 2);
    }
    return QString(QChar(char16_t(value)));
}

namespace {

// The length of the predefined entity at amp (rest bytes from there on) and
// its character, or 0 when there is none.
inline int predefinedAt(const char* amp, qsizetype rest, char& ch)
{
    // The shortest entity, "&lt;", has 4 bytes, so after this test amp[1] to amp[3] can be read
    // freely. Longer entities check rest again before reading further. ch counts only when the
    // answer is not 0.
    if (rest < 4)
        return 0;
    switch (amp[1]) {
    case 'a':
        if (rest >= 5 && amp[2] == 'm' && amp[3] == 'p' && amp[4] == ';') {
            ch = '&';
            return 5;
        }
        if (rest >= 6 && std::memcmp(amp + 2, "pos;", 4) == 0) {
            ch = '\'';
            return 6;
        }
        return 0;
    case 'l':
        ch = '<';
        return amp[2] == 't' && amp[3] == ';' ? 4 : 0;
    case 'g':
        ch = '>';
        return amp[2] == 't' && amp[3] == ';' ? 4 : 0;
    case 'q':
        ch = '"';
        return rest >= 6 && std::memcmp(amp + 2, "uot;", 4) == 0 ? 6 : 0;
    default:
        return 0;
    }
}

} // namespace

// Answers the number of bytes written, or -1 at the first '&' that does not open one of the five
// predefined entities; out then holds only a partial result. out needs room for in.size() bytes
// and must not overlap in, since the block writes could destroy input not yet read.
qsizetype TvyxDOMtools::UnescapePredefinedUtf8(QByteArrayView in, char* out)
{
    const char* p = in.data();
    const char* const end = p + in.size();
    char* o = out;
    const __m128i amps = _mm_set1_epi8('&');
    for (;;) {
        // Sixteen bytes at a time while as many are left: the output is never
        // ahead of the input, so the whole block written stays within out's room.
        const char* amp = nullptr;
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, amps)));
            if (mask) {
                // The whole block has been stored already, but o moves only to the '&', so what
                // was copied beyond it is overwritten by later output or lies past the answered
                // length.
                const int k = __builtin_ctz(mask);
                amp = p + k;
                o += k;
                break;
            }
            p += 16;
            o += 16;
        }
        if (!amp) {
            // Fewer than sixteen bytes left.
            const qsizetype left = end - p;
            if (in.size() >= 16) {
                // The last sixteen bytes of the input, those before p masked off.
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
                // The shift drops the bytes before p, so that bit 0 stands for p. With 5 bytes
                // left the mask moves by 11; with none left it moves by 16 and becomes 0, which
                // ends the loop with an empty run.
                const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, amps))) >> (16 - left);
                if (mask)
                    amp = p + __builtin_ctz(mask);
            } else {
                for (const char* q = p; q < end; ++q) {
                    if (*q == '&') {
                        amp = q;
                        break;
                    }
                }
            }
            const qsizetype run = (amp ? amp : end) - p;
            copyByteRun(o, p, size_t(run));
            o += run;
            if (!amp)
                return o - out;
        }
        char ch;
        const int len = predefinedAt(amp, end - amp, ch);
        if (!len)
            return -1;
        *o++ = ch;
        // Scanning goes on behind the entity, so the '&' just written is not read again:
        // "&amp;lt;" gives "&lt;" and not '<'.
        p = amp + len;
    }
}
