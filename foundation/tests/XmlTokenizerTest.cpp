// The tokenizer reads long runs and whole tags in one go: what it reports, and
// where it places a failure, must not depend on how the input is cut into
// chunks, and positions count lines and characters (UTF-16 units) exactly.

#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMException.h"
#include "foundation/xml/XmlToDomParser.h"
#include "XmlTestSupport.h"

#include <QByteArray>
#include <QStringList>
#include <string>
#include <gtest/gtest.h>

namespace {

// Lets a case state the length of a run as a number, from which its expected column can be worked
// out. A count of zero gives an empty array.
QByteArray times(const QByteArray& piece, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Cuts bytes into chunks of the given size (0: whole) and feeds them.
template <typename Reader>
void feed(Reader& reader, const QByteArray& bytes, qsizetype chunk)
{
    if (chunk <= 0) {
        reader.parseUtf8(bytes);
        return;
    }
    // The cuts go by bytes, not characters: in chunks of 1 the two bytes of "\xC3\xA9" arrive in
    // two calls, so the reader has to carry half a character over. The last chunk is shortened to
    // what is left.
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        reader.parseUtf8(bytes.constData() + at, std::min(chunk, bytes.size() - at));
}

// A place and its reason in one form, whether it comes from an exception or from the end check.
// Lines count from 1 and columns from 0, so a column is the number of UTF-16 units before the
// place on its line.
struct Failure {
    QString reason;
    qint64 line = 0;
    qint64 column = 0;
    qint64 filePos = 0;
};

// Reads into a fresh document; a failure raised while reading, or the end
// check's failure at the end position.
Failure readFailure(const QByteArray& bytes, qsizetype chunk)
{
    auto doc = TvyxDOMDocument::Create();
    TvyxXmlToDomParser reader;
    reader.parseStart(doc);
    try {
        feed(reader, bytes, chunk);
    } catch (const std::exception& e) {
        TvyxParseErrorInfo info;
        // The reader still stands where it failed, so the place is asked for before parseEnd
        // finishes the read.
        reader.errorSet(e, info);
        reader.parseEnd(doc);
        return {info.reason, info.line, info.linePos, info.filePos};
    }
    // The end position is taken before parseEnd, the reason after it. An input that stops inside a
    // tag or with open elements raises nothing while it is fed and is told apart only here.
    const TvyxParseLocation end = reader.sourcePos();
    reader.parseEnd(doc);
    return {reader.endCheckFailure(), end.lineNo, end.colNo, end.filePos};
}

// The attributes as the tokenizer reports them, with their positions.
class AttributeRecorder : public TvyxXmlToObjectParser {
public:
    QStringList seen;
    // To be called before the first chunk, as this class has no constructor that resets the
    // reader.
    void start() { parseReset(); }

protected:
    void onAddSectionTag(const QString& name, const TvyxParseLocation& namePos, const TvyxParseLocation& valuePos,
                         QByteArrayView value, bool valueSpecified) override
    {
        QString s = name + QStringLiteral("@%1:%2").arg(namePos.lineNo).arg(namePos.colNo);
        if (valueSpecified)
            s += u'=' + QString::fromUtf8(value) + QStringLiteral("@%1:%2").arg(valuePos.lineNo).arg(valuePos.colNo);
        seen << s;
        files << namePos.filePos << (valueSpecified ? valuePos.filePos : -1);
    }

public:
    // Two entries for each attribute: the position of the name, then that of the value, or -1
    // where none is specified. The first entry is thus the first attribute's name.
    QList<qint64> files;
};

} // namespace

TEST(XmlTokenizer, FailuresAreReportedAtTheSamePlaceFedWholeOrInPieces)
{
    const QByteArray e = "\xC3\xA9";             // one character, two bytes
    const QByteArray smile = "\xF0\x9F\x98\x80"; // two UTF-16 units, four bytes
    struct Case {
        QByteArray input;
        const char* reason;
        int line;
        int column;
    } cases[] = {
        {"<r>\n  <a>" + times(e, 20) + "\x01</a></r>", "XML contains an invalid character. (MS.Noop)", 2, 25},
        {"<r>" + times(smile, 8) + "ab\xEF\xBF\xBE</r>", "XML contains an invalid character. (MS.Noop)", 1, 21},
        {"<r a=\"" + times(smile, 10) + "x\x02\"/>", "XML contains an invalid character. (MS.InTagName)", 1, 27},
        {"<r>\n<" + times("n", 30) + "\xEF\xBF\xBF/>", "XML contains an invalid character. (MS.InSectionStart)", 2, 31},
        {"<r>" + times(e, 17) + "</r x>", "XML contains an invalid character. (MS.InSectionStop)", 1, 23},
        {"<r>\n" + times("<a b=\"1\" c=\"2\">x</a>\n", 3) + "<b></c>",
         "TvyxXmlToDomParser.stackPop: unexpected section closed", 5, 5},
        {"<r>" + times(e, 40) + "<b\n  x=\"1\" y=\"&bad\"/></r>", "XmlUnescape: string contains an '&' without a ';'.",
         2, 8},
        {"<r>\n" + times("x", 50) + "&#xD800;</r>", "&#xD800; is not a valid XmlCharRef value.", 1, 3},
        {"<r>\n<a x=\"" + times(smile, 9), "Missing '>' or quoted string not closed !", 2, 24},
        {"<r>\n  " + times(e, 33) + "<a/>", "Some XML sections are not closed !", 2, 39},
    };
    for (const Case& c : cases) {
        // Only the whole read is checked against the written numbers. The cut reads are compared
        // with it, which also covers filePos, for which the cases hold no number.
        const Failure whole = readFailure(c.input, 0);
        EXPECT_EQ(whole.reason, QString::fromUtf8(c.reason)) << c.input.toStdString();
        EXPECT_EQ(whole.line, c.line) << c.input.toStdString();
        EXPECT_EQ(whole.column, c.column) << c.input.toStdString();
        for (qsizetype chunk : {1, 2, 3, 5, 16, 17}) {
            const Failure cut = readFailure(c.input, chunk);
            EXPECT_EQ(cut.reason, whole.reason) << c.input.toStdString() << " in chunks of " << chunk;
            EXPECT_EQ(cut.line, whole.line) << c.input.toStdString() << " in chunks of " << chunk;
            EXPECT_EQ(cut.column, whole.column) << c.input.toStdString() << " in chunks of " << chunk;
            EXPECT_EQ(cut.filePos, whole.filePos) << c.input.toStdString() << " in chunks of " << chunk;
        }
    }
}

TEST(XmlTokenizer, AttributePositionsCountLinesAndCharactersInAnyChunking)
{
    const QByteArray input = "<?xml version=\"1.0\"?>\n<r a=\"1\"\n  \xC3\xA9=\"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\" c=\"\" d=x>"
                             + times("\xC3\xA9", 20) + "<s t=\"v\"/></r>";
    const QStringList expected = {
        QStringLiteral("version@1:6=1.0@1:15"),
        QStringLiteral("a@2:3=1@2:6"),
        QString::fromUtf8("\xC3\xA9@3:2=\xF0\x9F\x98\x80\xF0\x9F\x98\x80@3:5"),
        QStringLiteral("c@3:11"),
        QStringLiteral("d@3:16=x@3:18"),
        QStringLiteral("t@3:43=v@3:46"),
    };
    AttributeRecorder whole;
    whole.start();
    feed(whole, input, 0);
    EXPECT_EQ(whole.seen, expected);
    for (qsizetype chunk : {1, 2, 3, 7, 16}) {
        AttributeRecorder cut;
        cut.start();
        feed(cut, input, chunk);
        EXPECT_EQ(cut.seen, expected) << "chunks of " << chunk;
        // The expected strings hold only lines and columns, so the file positions are compared
        // with those of the whole read.
        EXPECT_EQ(cut.files, whole.files) << "chunks of " << chunk;
    }
}

TEST(XmlTokenizer, LongRunsAndEveryKindOfMarkupGiveTheSameTreeInAnyChunking)
{
    // Gathers forms that are easily broken by a cut: a byte order mark, values without quotes, a
    // name without a value, attributes with no blank between them, single "]" and ">" inside
    // CDATA, and blanks within a tag. The name of 45 letters is longer than the largest chunk, so
    // each chunk size cuts it at least once.
    const QByteArray input =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"" + times("v\xC3\xA9", 30) + "\" b=x c d=\"\">\n"
        + "  <t>" + times("text \xF0\x9F\x98\x80 &amp; more ", 6) + "</t>\n"
        + "  <u k=\"1\"l=\"2\" m=\"\" n=\"" + times("\xEF\xBC\x8C", 12) + "\"/>\n"
        + "  <!--" + times(" comment - ", 5) + "--><![CDATA[" + times("a]b>", 9) + "]]>\n"
        + "  <" + times("w", 45) + " x=\"\t\n\"></" + times("w", 45) + ">\n"
        + "  < v / >\n</r>\n";
    auto whole = TvyxDOMDocument::Create();
    // The tree of this read is what the others are measured by, so the test stops here if it
    // fails.
    ASSERT_TRUE(whole->loadFromBytes(input)) << whole->get_reason().toStdString();
    const QString tree = xmltest::dump(whole);
    for (qsizetype chunk = 1; chunk <= 40; ++chunk) {
        auto doc = TvyxDOMDocument::Create();
        TvyxXmlToDomParser reader;
        reader.parseStart(doc);
        feed(reader, input, chunk);
        EXPECT_TRUE(reader.parseEnd(doc)) << "chunks of " << chunk;
        EXPECT_EQ(xmltest::dump(doc), tree) << "chunks of " << chunk;
    }
}

namespace {

// A reader that fails on the event of one word: an element ("r"), an end tag
// ("/r"), an attribute ("@a") or a text; with or without attribute positions.
class FailingReader : public TvyxXmlToObjectParser {
public:
    FailingReader(bool tagPositions, QString failAt) : fFailAt(std::move(failAt))
    {
        // The option is set before parseReset, so that it holds from the first byte on.
        fReportTagPositions = tagPositions;
        parseReset();
    }

protected:
    void onAddText(QByteArrayView text) override { failOn(QString::fromUtf8(text)); }
    void onAddSection(const QString& name) override { failOn(name); }
    void onAddSectionStop(const QString& name) override { failOn(u'/' + name); }
    void onAddSectionTag(const QString& name, const TvyxParseLocation&, const TvyxParseLocation&, QByteArrayView,
                         bool) override
    {
        failOn(u'@' + name);
    }

private:
    void failOn(const QString& word)
    {
        // The whole word must match, so a text handed over in pieces would not fail where it
        // should. Elements and texts are both compared without a prefix, so an input must not use
        // one word for both.
        if (word == fFailAt)
            throw DOMException(QStringLiteral("refused here"));
    }
    QString fFailAt;
};

// Needs no parseStart or parseEnd, because the reader builds no document and its constructor has
// already reset it.
Failure failureOn(const QByteArray& bytes, const QString& word, bool tagPositions, qsizetype chunk)
{
    FailingReader reader(tagPositions, word);
    try {
        feed(reader, bytes, chunk);
    } catch (const std::exception& e) {
        TvyxParseErrorInfo info;
        reader.errorSet(e, info);
        return {info.reason, info.line, info.linePos, info.filePos};
    }
    // Nothing was refused: the empty reason then differs from the one the test expects, so a word
    // that never comes cannot pass unnoticed.
    return {};
}

// Every event, as text.
class EventRecorder : public TvyxXmlToObjectParser {
public:
    QStringList events;
    EventRecorder() { parseReset(); }

protected:
    void onAddText(QByteArrayView text) override { events << u'"' + QString::fromUtf8(text) + u'"'; }
    void onAddDataBlock(const QString& text) override { events << u'<' + text + u'>'; }
    void onAddCommentBlock(const QString& text) override { events << QStringLiteral("!") + text; }
    void onAddSection(const QString& name) override { events << name; }
    void onAddSectionStop(const QString& name) override { events << u'/' + name; }
    // Tells how the start tag ended, so that "<s/>" and "<s>" leave different traces.
    void onAddSectionParseEnd(bool closed) override { events << (closed ? QStringLiteral("/>") : QStringLiteral(">")); }
    void onAddSectionTag(const QString& name, const TvyxParseLocation&, const TvyxParseLocation&, QByteArrayView value,
                         bool valueSpecified) override
    {
        events << u'@' + name + (valueSpecified ? u'=' + QString::fromUtf8(value) : QString());
    }
};

} // namespace

TEST(XmlTokenizer, AFailingEventIsPlacedAtItsWordWithOrWithoutAttributePositions)
{
    // Attributes with empty values stay pending until the next one or the end of the tag.
    const QByteArray input = "<r a=\"1\"\n  \xC3\xA9=\"\xF0\x9F\x98\x80\" c=\"\" d=\"v\" e=\"\">" + times("\xC3\xA9", 20)
                             + "<s t=\"v\"/>\n\xF0\x9F\x98\x80 x</r>";
    struct Case {
        QString word;
        int line;
        int column;
    } cases[] = {
        {QStringLiteral("r"), 1, 1},
        {QStringLiteral("@a"), 1, 3},
        {QString::fromUtf8("@\xC3\xA9"), 2, 2},
        {QStringLiteral("@c"), 2, 9},
        {QStringLiteral("@d"), 2, 14},
        {QStringLiteral("@e"), 2, 20},
        {QString::fromUtf8(times("\xC3\xA9", 20)), 2, 25},
        {QStringLiteral("s"), 2, 46},
        {QStringLiteral("@t"), 2, 48},
        {QString::fromUtf8("\n\xF0\x9F\x98\x80 x"), 2, 55},
        {QStringLiteral("/r"), 3, 6},
    };
    for (const Case& c : cases) {
        const Failure whole = failureOn(input, c.word, true, 0);
        EXPECT_EQ(whole.reason, QStringLiteral("refused here")) << c.word.toStdString();
        EXPECT_EQ(whole.line, c.line) << c.word.toStdString();
        EXPECT_EQ(whole.column, c.column) << c.word.toStdString();
        // With attribute positions turned off the events no longer need them, yet a failure must
        // still be placed at its own attribute and not at the end of the tag.
        for (bool tagPositions : {true, false}) {
            for (qsizetype chunk : {0, 1, 2, 3, 5, 16, 17, 64}) {
                const Failure cut = failureOn(input, c.word, tagPositions, chunk);
                const std::string where = c.word.toStdString() + " in chunks of " + std::to_string(chunk)
                                          + (tagPositions ? "" : " without attribute positions");
                EXPECT_EQ(cut.reason, whole.reason) << where;
                EXPECT_EQ(cut.line, whole.line) << where;
                EXPECT_EQ(cut.column, whole.column) << where;
                EXPECT_EQ(cut.filePos, whole.filePos) << where;
            }
        }
    }
}

TEST(XmlTokenizer, TabsCarriageReturnsAndLineBreaksInEveryKindOfRunReadTheSameInAnyChunking)
{
    const QByteArray input = "<r a=\"x\ty\r\nz\" b=\"\t\">\r\n\t" + times("t\tu\rv\n", 6) + "<!--" + times("c\t\r\n-", 5)
                             + "--><![CDATA[" + times("d\t\r\n]", 5) + "]]>" + times("\xC3\xA9\t", 9)
                             + "<s\tk=\"\r\"\r\n/>\t\r\n</r>\n";
    EventRecorder whole;
    whole.parseUtf8(input);
    ASSERT_FALSE(whole.inParseError());
    // TAB, CR and LF come through as they stand: "\r\n" is not folded into one line break, and
    // values are not normalized.
    EXPECT_EQ(whole.events.mid(0, 5), (QStringList{QStringLiteral("r"), QStringLiteral("@a=x\ty\r\nz"),
                                                   QStringLiteral("@b=\t"), QStringLiteral(">"),
                                                   u'"' + QString::fromUtf8("\r\n\t" + times("t\tu\rv\n", 6)) + u'"'}));
    // The count shows a text reported in two parts or an event lost, which the first five entries
    // alone would not.
    EXPECT_EQ(whole.events.size(), 14) << whole.events.join(u'|').toStdString();
    for (qsizetype chunk = 1; chunk <= 40; ++chunk) {
        EventRecorder cut;
        feed(cut, input, chunk);
        EXPECT_EQ(cut.events, whole.events) << "chunks of " << chunk;
    }
}

namespace {

// Each text and attribute value with whether the tokenizer said it holds a '&'.
class AmpRecorder : public TvyxXmlToObjectParser {
public:
    QStringList seen;
    // Lean turns off both the reports of blank texts and the attribute positions. What is said
    // about '&' must be the same either way.
    void start(bool lean)
    {
        fReportBlankText = !lean;
        fReportTagPositions = !lean;
        parseReset();
    }

protected:
    void onAddText(QByteArrayView text) override
    {
        // Asked within the event, as the answer belongs to the text or value being reported.
        seen << QString::fromUtf8(text) + (reportedHasAmp() ? QStringLiteral("|&") : QStringLiteral("|-"));
    }
    void onAddSectionTag(const QString& name, const TvyxParseLocation&, const TvyxParseLocation&,
                         QByteArrayView value, bool valueSpecified) override
    {
        // The mark "+" or "0" keeps a specified value apart from an empty one that only shows as
        // "".
        seen << name + u'=' + QString::fromUtf8(value) + (valueSpecified ? u'+' : u'0')
                    + (reportedHasAmp() ? QStringLiteral("|&") : QStringLiteral("|-"));
    }
};

} // namespace

TEST(XmlTokenizer, TextsAndValuesTellWhetherTheyHoldAnAmpersandInAnyChunking)
{
    // Short and long runs, a '&' at a run's first and last byte, in the
    // second sixteen bytes, after a TAB or a CR the scan passes over, and
    // runs without one next to runs with one.
    const QByteArray doc = QByteArray("<r a=\"&amp;\" b=\"plain\" c=\"") + times("x", 20) + "&lt;\" d=\"\" e=\"x\ty&#38;\">"
                           "&amp;x<s>no reference here, a long text without one</s>\n  <t>"
                           + times("y", 30) + "&amp;</t><u>\xC3\xA9t\xC3\xA9\r&quot;</u><v f=\"\xC3\xA9\"/>"
                           "<!-- & --><![CDATA[&]]>tail &gt;</r>";
    // References stay unresolved at this level. The '&' of the comment and of the CDATA section
    // leave no entry, as the recorder does not take those events.
    const QStringList expected = {
        QStringLiteral("a=&amp;+|&"),
        QStringLiteral("b=plain+|-"),
        QStringLiteral("c=") + QString(20, u'x') + QStringLiteral("&lt;+|&"),
        QStringLiteral("e=x\ty&#38;+|&"),
        QStringLiteral("&amp;x|&"),
        QStringLiteral("no reference here, a long text without one|-"),
        QString(30, u'y') + QStringLiteral("&amp;|&"),
        QStringLiteral("\u00E9t\u00E9\r&quot;|&"),
        QStringLiteral("f=\u00E9+|-"),
        QStringLiteral("tail &gt;|&"),
    };
    for (const bool lean : {true, false}) {
        for (const qsizetype chunk : {qsizetype(0), qsizetype(1), qsizetype(3), qsizetype(7), qsizetype(17), qsizetype(40)}) {
            AmpRecorder recorder;
            recorder.start(lean);
            feed(recorder, doc, chunk);
            QStringList got = recorder.seen;
            // The blank text between "</s>" and "<t>" comes only when blanks are reported;
            // the empty value d="" is reported with the next attribute's turn.
            got.removeAll(QStringLiteral("\n  |-"));
            // Only the entry with "|-" is taken out. The value before it, of c, does hold a '&',
            // so an answer left over from there would give "d=0|&", stay in the list and fail the
            // comparison.
            got.removeAll(QStringLiteral("d=0|-"));
            EXPECT_EQ(got, expected) << "lean " << lean << " chunk " << chunk;
        }
    }
}

namespace {

// Line, column and UTF-16 units up to byte `to`, counted byte by byte.
TvyxParseLocation countedByHand(const QByteArray& bytes, qsizetype to)
{
    TvyxParseLocation pos;
    pos.lineNo = 1;
    pos.colNo = 0;
    qint64 units = 0;
    for (qsizetype i = 0; i < to; ++i) {
        const quint8 c = quint8(bytes[i]);
        if (c == '\n') {
            ++pos.lineNo;
            pos.colNo = 0;
            ++units;
        } else if ((c & 0xC0) != 0x80) {
            // Bytes of the form 10xxxxxx continue a character and were passed over above, so each
            // character counts once, at its lead byte. One of four bytes takes two UTF-16 units: a
            // euro sign and a smiley, seven bytes, give 1 + 2 = 3.
            const int n = (c & 0xF8) == 0xF0 ? 2 : 1;
            pos.colNo += n;
            units += n;
        }
    }
    // File positions count from 1, unlike columns: the very first byte has column 0 and file
    // position 1.
    pos.filePos = units + 1;
    return pos;
}

} // namespace

TEST(XmlTokenizer, LongSpansAreCountedLikeByteByByteInAnyChunking)
{
    const QByteArray e = "\xC3\xA9";             // one unit, two bytes
    const QByteArray euro = "\xE2\x82\xAC";      // one unit, three bytes
    const QByteArray smile = "\xF0\x9F\x98\x80"; // two units, four bytes
    // 312 bytes without a line break, against 280 bytes with one at every seventh byte in the next
    // run.
    const QByteArray ascii = times("plain text, no line break ", 12);
    const QByteArray lines = times("a line\n", 40);
    // Spans of several hundred bytes: ASCII only, with characters of two and
    // three bytes in some stretches, with one beyond the BMP, the last line
    // break at the start, in the middle or at the end of a stretch.
    const QByteArray texts[] = {
        ascii + lines + ascii,
        lines + times(e, 70) + ascii,
        ascii + times(euro + "\n", 50) + times(e + "x", 40),
        lines + ascii + smile + ascii + lines,
        times(e, 100) + "\n" + times(euro, 90),
        times(ascii + "\r\n", 6) + smile,
    };
    for (const QByteArray& text : texts) {
        // The text stands before the attribute, after it and behind the root. The attribute's
        // position checks the first span, the end position all three. Every input is longer than
        // 1000 bytes, so even the largest chunk cuts it.
        const QByteArray input = "<r>" + text + "<a b=\"1\"/>" + text + "</r>\n" + text;
        // The texts hold no quotes, so the first match is the attribute itself.
        const qsizetype nameAt = input.indexOf("b=\"1\"");
        const TvyxParseLocation name = countedByHand(input, nameAt);
        const TvyxParseLocation end = countedByHand(input, input.size());
        for (qsizetype chunk : {0, 64, 100, 333, 1000}) {
            AttributeRecorder reader;
            reader.start();
            feed(reader, input, chunk);
            // Stops the test before front() is called on an empty list.
            ASSERT_EQ(reader.seen.size(), 1) << "chunks of " << chunk;
            // The value starts three columns after the name, past b, "=" and the quote, and on the
            // same line, hence %1 twice.
            EXPECT_EQ(reader.seen.front(), QStringLiteral("b@%1:%2=1@%1:%3")
                                               .arg(name.lineNo)
                                               .arg(name.colNo)
                                               .arg(name.colNo + 3))
                << "chunks of " << chunk;
            EXPECT_EQ(reader.files.front(), name.filePos) << "chunks of " << chunk;
            // No parseEnd is called, so this is where the reader stands after the last byte it was
            // fed.
            const TvyxParseLocation at = reader.sourcePos();
            EXPECT_EQ(at.lineNo, end.lineNo) << "chunks of " << chunk;
            EXPECT_EQ(at.colNo, end.colNo) << "chunks of " << chunk;
            EXPECT_EQ(at.filePos, end.filePos) << "chunks of " << chunk;
        }
    }
}
