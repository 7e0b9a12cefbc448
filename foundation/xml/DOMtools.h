#pragma once
// Escaping and unescaping of character data and the XML character and name tests.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

class TvyxDOMtools {
public:
    // Replaces the five markup characters by their entities and writes every
    // code unit that the reader does not take as it stands (control characters,
    // U+FFFE, U+FFFF) and CR as a hexadecimal character reference.
    static QString XmlEscape(QStringView s);
    // Appends the escaped form of s to out.
    static void XmlEscapeAppend(QStringView s, QString& out);
    // True when the escaped form does not keep c as it is.
    static constexpr bool XmlNeedsEscape(char16_t c)
    {
        return c < 0x20 ? (c != 0x9 && c != 0xA) : (c >= 0xFFFE || c == u'"' || c == u'&' || c == u'\'' || c == u'<' || c == u'>');
    }
    // Writes the escaped form of one character into out (at most 8 units); answers its length.
    static int XmlEscapeChar(char16_t c, char16_t* out);
    // Appends s as UTF-8 at out and answers the new end, byte for byte as Qt's
    // UTF-8 encoder writes it: a surrogate without its partner becomes U+FFFD;
    // a high surrogate ending s waits in pendingHigh for the next piece. out
    // needs room for 3 bytes per unit of s plus 4.
    static char* Utf8Append(QStringView s, char* out, char16_t& pendingHigh);
    // The same for the escaped form of s (as XmlEscapeAppend); out needs room
    // for 8 bytes per unit of s plus 4.
    static char* Utf8AppendEscaped(QStringView s, char* out, char16_t& pendingHigh);
    // UTF-8 as a string, as QString::fromUtf8 reads it, except that a U+FEFF
    // opening the bytes is kept (it is part of the text, not a byte-order mark).
    static QString Utf8ToString(const char* p, qsizetype n);
    // Resolves the five entities and character references; other entity names stay as written.
    static QString XmlUnescape(const QString& s);
    // Resolves the five predefined entities of UTF-8 in into out (room for
    // in.size() bytes: each becomes shorter) and answers the length written,
    // or -1 when in holds any other reference (left to XmlUnescape, with its checks).
    static qsizetype UnescapePredefinedUtf8(QByteArrayView in, char* out);

    // An element or attribute name as the readers keep it: trimmed of blanks
    // and control characters at both ends. The name itself when it needs no
    // trimming (nearly always), else the trimmed copy made in store.
    static const QString& TrimmedName(const QString& s, QString& store)
    {
        if (s.isEmpty() || (s.front().unicode() > 0x20 && s.back().unicode() > 0x20))
            return s;
        qsizetype b = 0;
        qsizetype e = s.size();
        while (b < e && s.at(b).unicode() <= 0x20)
            ++b;
        while (e > b && s.at(e - 1).unicode() <= 0x20)
            --e;
        store = s.mid(b, e - b);
        return store;
    }

    static bool IsXmlChar(char16_t c) { return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xFFFD); }
    static bool IsXmlName(QStringView s);
    static bool IsXmlNameStartChar(char16_t c);
    static bool IsXmlNameChar(char16_t c);
    static bool IsXmlEntityRef(QStringView s);
    static bool IsXmlPredefinedEntityName(QStringView s);
    static QString XmlPredefinedEntityToStr(QStringView s);
    static bool IsXmlCharRef(QStringView s);
    // Value of "&#...;" / "&#x...;" (also without "&" and ";"); -1 when malformed or too large.
    static qint64 XmlCharRefToInt(QStringView s);
    static QString XmlCharRefToStr(QStringView s);

    static bool IsUtf16HighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
    static bool IsUtf16LowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
    static char16_t ExtractUtf16HighSurrogate(char32_t c) { return char16_t(0xD800 + ((c - 0x10000) >> 10)); }
    static char16_t ExtractUtf16LowSurrogate(char32_t c) { return char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)); }
};
