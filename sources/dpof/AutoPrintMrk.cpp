/*
 * Parses an Autprint.mrk print order into a list of jobs, each a picture path and a quantity. The
 * stream is read under a size bound, decoded as UTF-8 and handled line by line: a section line
 * closes the open job and may start another, and definition lines fill the open one. The base
 * folder and root depth must be set before the first line, because picture paths are resolved
 * against them as they are read. Any failure travels as an exception to the loader, which turns it
 * into false and a message.
 */
#include "sources/dpof/AutoPrintMrk.h"

#include "foundation/format/Format.h"
#include "foundation/helpers/NumberTools.h"
#include "foundation/trace/Trace.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {
// A camera's file is a few kilobytes; this bound keeps a hostile one from
// filling the memory before the line checks run.
constexpr qint64 MaxFileSize = 8 * 1024 * 1024;

// Empty segments are kept: a leading slash gives an empty first segment, by which resolvePath
// recognises an absolute path and which puts the slash back on joining.
QStringList splitSegments(const QString& path)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    return path.split(separators);
}
} // namespace

// On failure mrk is reset, so a caller never receives a partly filled list. errorText may be null.
bool TAutoPrintMrk::TryLoadCreate(const QString& fileName, QIODevice& stream, std::shared_ptr<IAutoPrintMrk>& mrk,
                                  QString* errorText)
{
    auto result = std::make_shared<TAutoPrintMrk>();
    mrk = result;
    try {
        result->parseStart(fileName);
        // Read in pieces: one read of the whole bound would reserve the 8 MB
        // for every file, however small.
        QByteArray bytes;
        for (;;) {
            const QByteArray piece = stream.read(64 * 1024);
            if (piece.isEmpty())
                break;
            bytes += piece;
            if (bytes.size() > MaxFileSize)
                throw EAutoPrintMrk(QStringLiteral("Autprint.mrk is too large"));
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(bytes);
        // The decoder is told to keep a byte order mark; left in place, it would hide the '[' of a
        // first section line.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // The pair comes first in the pattern so that CRLF counts as one break and line numbers
        // stay right.
        static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
        const QStringList lines = text.split(lineEnds);
        for (const QString& line : lines) {
            // Counted before parsing, so an error names the line being read; zero means that no
            // line was reached.
            ++result->fParseLineNo;
            result->parseLine(line);
        }
        // No section line follows the last job, so it is closed here.
        result->jobClose();
        if (result->fJobs.empty())
            throw EAutoPrintMrk(QStringLiteral("Autprint.mrk is empty"));
        return true;
    } catch (const std::exception& e) {
        const QString position = result->fParseLineNo > 0
                                     ? FormatSafe(QStringLiteral("(line no %d)"), {result->fParseLineNo})
                                     : QString();
        errorTrace(QStringLiteral("TAutoPrintMrk.TryLoadCreate(%s%s)"), {fileName, position}, &e);
        if (errorText) {
            *errorText = (exceptionMessage(e) + QLatin1Char(' ') + position).trimmed();
        }
        mrk.reset();
        return false;
    }
}

void TAutoPrintMrk::parseStart(const QString& fileName)
{
    fParseJob.reset();
    fParseLineNo = 0;
    fFileName = fileName;
    const qsizetype cut = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    fParseAbspath = cut >= 0 ? fileName.left(cut) : QString();
    // For /media/card/MISC/a.mrk the segments are "", media, card and MISC; the depth becomes 3,
    // which makes /media/card the root.
    const QStringList base = splitSegments(fParseAbspath);
    // A virtual path keeps its medium (the first segment, "name:"); a disk
    // path keeps the card's top folder, the one above the file's folder.
    if (!base.isEmpty() && base.first().endsWith(QLatin1Char(':')))
        fParseRootDepth = 1;
    else
        fParseRootDepth = std::max<int>(1, int(base.size()) - 1);
}

void TAutoPrintMrk::parseLine(QString line)
{
    if (line.size() > MaxLineLength)
        throw EAutoPrintMrk(QStringLiteral("Line too long"));
    line = line.trimmed();
    if (line.isEmpty())
        return;
    if (line.startsWith(QLatin1Char('['))) {
        if (!line.endsWith(QLatin1Char(']')) || line.size() < 2)
            throw EAutoPrintMrk(QStringLiteral("Missing end character ']' on section line (syntax: [section name])"));
        const QString section = line.mid(1, line.size() - 2);
        // An invalid job is therefore reported with the line number of the next section. After a
        // section other than JOB no job is open, and its definitions are checked for syntax but
        // otherwise ignored.
        jobClose();
        if (section == QLatin1String("JOB"))
            fParseJob = std::make_unique<TAutoPrintMrkJob>();
        return;
    }
    if (line.startsWith(QLatin1Char('<'))) {
        if (!line.endsWith(QLatin1Char('>')) || line.size() < 2)
            throw EAutoPrintMrk(QStringLiteral("Missing end character '>'"));
        line = line.mid(1, line.size() - 2);
    }
    // The first '=' divides the line, so a value may contain more of them.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        throw EAutoPrintMrk(QStringLiteral("Missing character '=' on definition line (syntax: var name=var value)"));
    const QString name = line.left(eq).trimmed();
    QString value = line.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    if (fParseJob)
        parseVariable(name, value);
}

// Needs an open job. Names match case-sensitively, unknown ones are skipped, and a repeated one
// overwrites the earlier value.
void TAutoPrintMrk::parseVariable(const QString& name, const QString& value)
{
    if (name == QLatin1String("IMG SRC")) {
        fParseJob->fAbsPath = resolvePath(value);
    } else if (name == QLatin1String("PRT QTY")) {
        const std::optional<qint64> number = wholeInteger(value);
        if (!number)
            throw EAutoPrintMrk(
                Format(QStringLiteral("Invalid value for 'PRT QTY', must be a valid integer (value: %s)"), {value}));
        const qint64 qty = *number;
        if (qty < 1 || qty > MaxQty) {
            // A count beyond the integer range is shown as the text read.
            if (qty < INT_MIN || qty > INT_MAX)
                throw EAutoPrintMrk(Format(
                    QStringLiteral("Invalid value for 'PRT QTY', must be a valid integer in range 1-%d (value: %s)"),
                    {MaxQty, value}));
            throw EAutoPrintMrk(
                Format(QStringLiteral("Invalid value for 'PRT QTY', must be a valid integer in range 1-%d (value: %d)"),
                       {MaxQty, int(qty)}));
        }
        fParseJob->fQty = int(qty);
    }
}

void TAutoPrintMrk::jobClose()
{
    if (!fParseJob)
        return;
    // Moved out first, so the open job is gone even when a check below throws.
    std::unique_ptr<TAutoPrintMrkJob> job = std::move(fParseJob);
    if (!job->isValid())
        throw EAutoPrintMrk(QStringLiteral("Invalid [JOB] section"));
    if (int(fJobs.size()) >= MaxJobs)
        throw EAutoPrintMrk(Format(QStringLiteral("Autprint.mrk holds more than %d jobs"), {MaxJobs}));
    fJobs.push_back(*job);
}

// With the base /media/card/MISC, "../DCIM/1.jpg" drops MISC and gives /media/card/DCIM/1.jpg,
// while "../../x.jpg" throws at the second step up.
QString TAutoPrintMrk::resolvePath(const QString& value) const
{
    const QStringList segments = splitSegments(value);
    const QStringList base = splitSegments(fParseAbspath);
    QStringList result;
    bool started = false;
    auto leaves = [&value]() {
        return EAutoPrintMrk(Format(
            QStringLiteral("Invalid value for 'IMG SRC', the picture must be on the same memory card (value: %s)"),
            {value}));
    };
    for (int i = 0; i < segments.size(); ++i) {
        const QString& seg = segments[i];
        if (i == 0 && seg.isEmpty())
            throw leaves(); // an absolute path names a file anywhere
        if (seg.isEmpty() || (seg == QLatin1String(".") && i > 0))
            continue;
        if (!started) {
            result = base;
            started = true;
        }
        if (seg == QLatin1String("."))
            continue;
        if (seg == QLatin1String("..")) {
            // Checked before removing, so the path cannot climb above the root even for a moment
            // and come back down.
            if (result.size() <= fParseRootDepth)
                throw leaves();
            result.removeLast();
            continue;
        }
        // A colon would let a segment name a drive or another medium.
        if (seg.contains(QLatin1Char(':')) || seg.contains(QChar(0)))
            throw leaves();
        result << seg;
    }
    // Nothing is left below the root, as with "..", so there is no picture to name.
    if (result.size() <= fParseRootDepth)
        return {};
    return result.join(QLatin1Char('/'));
}
