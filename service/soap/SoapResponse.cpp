/*
 * Takes a SOAP 1.1 answer apart and hands its result out as typed values. The constructor parses
 * the bytes and walks down from envelope to body, answer and result element, throwing
 * ESoapEnvelope at the first step that fails. What it finds stays in fResult, which every Result
 * method reads through TSoapRecordCodec; a null fResult yields the empty value instead of an
 * error. ReadFault is independent of this: it parses a body by itself and reports by its return
 * value.
 */
#include "service/soap/SoapResponse.h"

#include "foundation/format/Format.h"
#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMElement.h"
#include "service/soap/SoapRecordCodec.h"

#include <QObject>

#include <limits>

namespace {

// Looks at direct children only and returns the first match; null means none, so callers test it
// before descending.
TvyxElementRef onlyChild(const TvyxElementRef& parent, const QString& namespaceURI, const QString& localName)
{
    for (const TvyxElementRef& child : TSoapRecordCodec::ChildElements(parent))
        if (TSoapRecordCodec::IsElement(child, namespaceURI, localName))
            return child;
    return nullptr;
}

// The constructor relies on this not returning: the lines after each call use the element just
// checked.
[[noreturn]] void unreadable(const QString& operation, const QString& reason)
{
    throw ESoapEnvelope(Format(QStringLiteral("Invalid SOAP answer to %s: %s"), {operation, reason}));
}

} // namespace

TSoapResponse::TSoapResponse(const QString& operation, const QByteArray& body) : fOperation(operation)
{
    fDoc = TvyxDOMDocument::Create();
    // Elements are matched by namespace URI and local name, so namespace handling is switched on
    // before parsing.
    fDoc->setManageNamespaces(true);
    if (!fDoc->loadFromBytes(body))
        unreadable(operation, Format(QStringLiteral("%s (line %d, column %d)"),
                                     {fDoc->get_reason(), fDoc->get_line(), fDoc->get_linepos()}));
    const TvyxElementRef envelope = fDoc->get_documentElement();
    if (!TSoapRecordCodec::IsElement(envelope, TSoapRecordCodec::NsSoap, QStringLiteral("Envelope")))
        unreadable(operation, QStringLiteral("no SOAP 1.1 envelope"));
    const TvyxElementRef bodyElement = onlyChild(envelope, TSoapRecordCodec::NsSoap, QStringLiteral("Body"));
    if (!bodyElement)
        unreadable(operation, QStringLiteral("the envelope has no body"));
    // Tested before the answer element, so that a fault is reported with its own text and not as a
    // missing response.
    if (const TvyxElementRef fault = onlyChild(bodyElement, TSoapRecordCodec::NsSoap, QStringLiteral("Fault"))) {
        QString text;
        for (const TvyxElementRef& child : TSoapRecordCodec::ChildElements(fault))
            if (child->get_localName() == QLatin1String("faultstring"))
                text = TSoapRecordCodec::ElementText(child);
        unreadable(operation, Format(QStringLiteral("SOAP fault: %s"), {text.left(500)}));
    }
    // For operation GetAddress this looks for GetAddressResponse, then inside it for
    // GetAddressResult.
    const TvyxElementRef answer =
        onlyChild(bodyElement, TSoapRecordCodec::NsContract, operation + QStringLiteral("Response"));
    if (!answer)
        unreadable(operation, Format(QStringLiteral("the body holds no %sResponse"), {operation}));
    const TvyxElementRef result = onlyChild(answer, TSoapRecordCodec::NsContract, operation + QStringLiteral("Result"));
    if (result && !TSoapRecordCodec::IsNil(result))
        fResult = result;
}

// On false, text is left as it was. A fault without a faultstring still returns true, with text
// empty.
bool TSoapResponse::ReadFault(const QByteArray& body, QString& text)
{
    const TvyxDocumentRef doc = TvyxDOMDocument::Create();
    doc->setManageNamespaces(true);
    if (!doc->loadFromBytes(body))
        return false;
    const TvyxElementRef envelope = doc->get_documentElement();
    if (!TSoapRecordCodec::IsElement(envelope, TSoapRecordCodec::NsSoap, QStringLiteral("Envelope")))
        return false;
    const TvyxElementRef bodyElement = onlyChild(envelope, TSoapRecordCodec::NsSoap, QStringLiteral("Body"));
    const TvyxElementRef fault =
        bodyElement ? onlyChild(bodyElement, TSoapRecordCodec::NsSoap, QStringLiteral("Fault")) : nullptr;
    if (!fault)
        return false;
    text.clear();
    for (const TvyxElementRef& child : TSoapRecordCodec::ChildElements(fault))
        if (child->get_localName() == QLatin1String("faultstring"))
            text = TSoapRecordCodec::ElementText(child).left(500);
    return true;
}

// Label passed to the codec's readers with the value, such as "GetAddressResult".
QString TSoapResponse::where() const
{
    return fOperation + QStringLiteral("Result");
}

bool TSoapResponse::ResultBool() const
{
    return fResult && TSoapRecordCodec::ReadBool(TSoapRecordCodec::ElementText(fResult), where());
}

int TSoapResponse::ResultInt() const
{
    if (!fResult)
        return 0;
    // The limits passed are those of qint32, the range the narrowing to int depends on.
    return int(TSoapRecordCodec::ReadInteger(TSoapRecordCodec::ElementText(fResult), std::numeric_limits<qint32>::min(),
                                             std::numeric_limits<qint32>::max(), where()));
}

QString TSoapResponse::ResultString() const
{
    return fResult ? TSoapRecordCodec::ElementText(fResult) : QString();
}

QStringList TSoapResponse::ResultStringArray() const
{
    return fResult ? TSoapRecordCodec::ReadStringArray(fResult, where()) : QStringList();
}

QList<qint32> TSoapResponse::ResultIntArray() const
{
    return fResult ? TSoapRecordCodec::ReadIntArray(fResult, where()) : QList<qint32>();
}

// ResultRecord casts the object statically to its T, so recordClass must be the meta-object of
// that same T.
std::unique_ptr<QObject> TSoapResponse::ResultRecordOf(const QMetaObject* recordClass) const
{
    return fResult ? TSoapRecordCodec::ReadRecord(fResult, recordClass, where()) : nullptr;
}

// The list holds plain pointers: whoever receives it has to delete the items or pass them to an
// owner.
QList<QObject*> TSoapResponse::ResultRecordsOf(const QMetaObject* itemClass) const
{
    return fResult ? TSoapRecordCodec::ReadRecordArray(fResult, itemClass, where()) : QList<QObject*>();
}
