/*
 * Turns a table of margins per style id into an XML file and back. Loading creates a TStyleInfo
 * whose entries parse their own margin text as the serializer sets it, and ToDico then gives the
 * lookup table. Saving goes the other way: FromDico builds fresh entries from a table, and
 * SaveToXmlFile writes them out. Malformed margin text raises, while well-formed but unusable
 * numbers become zero margins, so one odd entry does not cost the whole file.
 */
#include "widgets/styled/StyleInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/trace/Trace.h"

#include <QFileInfo>
#include <QLocale>

#include <QRegularExpression>

#include <cmath>

namespace {
// An XML Schema float and nothing else: a decimal point, no grouping, and the
// special values spelt exactly "INF", "+INF", "-INF" and "NaN". The C locale's
// own reading is wider: it takes "0,125" as 125 and "inf" or "nan" in any case.
bool xsFloatFromText(const QString& text, double& value)
{
    if (text == QLatin1String("NaN")) {
        value = std::nan("");
        return true;
    }
    if (text == QLatin1String("INF") || text == QLatin1String("+INF")) {
        value = INFINITY;
        return true;
    }
    if (text == QLatin1String("-INF")) {
        value = -INFINITY;
        return true;
    }
    // The \A and \z anchors take in the whole text, where a $ would let a trailing line break
    // through. "1." and ".5" pass, a lone "." does not.
    static const QRegularExpression lexical(
        QStringLiteral("\\A[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?\\z"));
    if (!lexical.match(text).hasMatch())
        return false;
    bool ok = false;
    value = QLocale::c().toDouble(text, &ok);
    return ok;
}
} // namespace

TStyleInfoMargins::TStyleInfoMargins(QObject* parent) : TXMLSerializable(parent)
{
}

TStyleInfoMargins::TStyleInfoMargins(const QString& id, const QMarginsF& rect, QObject* parent)
    : TXMLSerializable(parent), fId(id), fRect(rect)
{
}

QString TStyleInfoMargins::RectStr() const
{
    // Nine significant digits round the value: a third is written as 0.333333333. The decimal mark
    // is a point whatever the user's locale, as the reader requires.
    const auto number = [](double v) { return QString::number(v, 'g', 9); };
    return number(fRect.left()) + QLatin1Char(';') + number(fRect.top()) + QLatin1Char(';') +
           number(fRect.right()) + QLatin1Char(';') + number(fRect.bottom());
}

void TStyleInfoMargins::SetRectStr(const QString& value)
{
    if (value.isEmpty()) {
        fRect = QMarginsF();
        return;
    }
    const QString invalid = QStringLiteral("TStyleInfoMargins.SetRectStr(") + value + QStringLiteral("): invalid value");
    const QStringList parts = value.split(QLatin1Char(';'));
    // Empty parts count: "1;2;3" stops here, while "1;2;3;" has four parts and fails below on the
    // empty last one.
    if (parts.size() != 4)
        throw EappBase(invalid);
    // Parsed into a local array first, so a raise leaves fRect as it was.
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const QString part = parts[i].trimmed();
        if (!xsFloatFromText(part, v[i]))
            throw EappBase(invalid);
    }
    // One bad value drops all four: "4;4;250;4" gives zero margins without raising. The limits
    // themselves, 200 and -50, are kept.
    for (double x : v) {
        // A value that is not finite would poison every layout: read as none.
        if (!std::isfinite(x) || x > 200 || x < -50) {
            debugTrace(QStringLiteral("TStyleInfoMargins.SetRectStr(") + value + QStringLiteral("): invalid values"));
            fRect = QMarginsF();
            return;
        }
    }
    fRect = QMarginsF(v[0], v[1], v[2], v[3]);
}

// ---------------------------------------------------------------------------

TStyleInfo::TStyleInfo(QObject* parent) : TXMLSerializable(parent)
{
}

TStyleInfo::~TStyleInfo()
{
    qDeleteAll(fLst);
}

void TStyleInfo::SetMargins(const QList<TStyleInfoMargins*>& value)
{
    // An entry present in both lists survives, so a caller may pass back a changed copy of
    // Margins(). Pointers to the dropped entries dangle afterwards.
    for (TStyleInfoMargins* old : fLst)
        if (!value.contains(old))
            delete old;
    fLst = value;
}

TStyleInfoDico TStyleInfo::ToDico() const
{
    TStyleInfoDico dico;
    for (const TStyleInfoMargins* entry : fLst) {
        // A plain insert would silently let the last duplicate win.
        if (dico.contains(entry->Id()))
            throw EappBase(QStringLiteral("TStyleInfo.ToDico: duplicated id \"") + entry->Id() +
                           QStringLiteral("\""));
        dico.insert(entry->Id(), entry->Rect());
    }
    return dico;
}

void TStyleInfo::FromDico(const TStyleInfoDico& dico)
{
    QList<TStyleInfoMargins*> entries;
    // QHash has no fixed order, so neither do the entries.
    for (auto it = dico.constBegin(); it != dico.constEnd(); ++it)
        entries.append(new TStyleInfoMargins(it.key(), it.value()));
    SetMargins(entries);
}

namespace {

void registerStyleInfo(TXMLSerializer& serializer)
{
    serializer.ClassRegister<TStyleInfo>(QStringLiteral("TStyleInfo"));
    serializer.ClassRegister<TStyleInfoMargins>(QStringLiteral("TStyleInfoMargins"));
}

} // namespace

std::unique_ptr<TStyleInfo> TStyleInfo::LoadFromXmlFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return nullptr;
    debugTrace(QStringLiteral("TStyleInfo.LoadFromXmlFile: path=") + fileName);
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    registerStyleInfo(serializer);
    // The file lies in the customer's cache folder: only our two classes may come out of it.
    serializer.SetClassesOptions(true);
    serializer.LoadFromFile(fileName);
    return std::unique_ptr<TStyleInfo>(serializer.LoadObjectAs<TStyleInfo>());
}

void TStyleInfo::SaveToXmlFile(const QString& fileName)
{
    debugTrace(QStringLiteral("TStyleInfo.SaveToXmlFile: path=") + fileName);
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    registerStyleInfo(serializer);
    serializer.SaveObject(this);
    serializer.SaveToFile(fileName);
}
