/*
 * Collects an operation's parameters as XML text and wraps them into a complete envelope on
 * demand. The Add methods append to fParams at once, so the order of calls is the order on the
 * wire, and a record changed afterwards is still sent as it was. Records are also searched for a
 * password, kept in fSecrets for the proxy and the transport to hide. Envelope changes nothing and
 * can be called repeatedly.
 */
#include "service/soap/SoapRequest.h"

#include "foundation/format/Format.h"
#include "foundation/serializer/XSDateTime.h"
#include "foundation/tools/AppTools.h"
#include "service/soap/SoapRecordCodec.h"

#include <QObject>
#include <QVariant>

#include <algorithm>

namespace {

// Parameters have no prefix: the default namespace declared in Envelope places them in the
// contract.
void textParam(QString& out, const QString& name, const QString& text)
{
    out += QLatin1Char('<') + name + QLatin1Char('>');
    TSoapRecordCodec::AppendEscaped(out, text);
    out += QStringLiteral("</") + name + QLatin1Char('>');
}

void nilParam(QString& out, const QString& name)
{
    out += QLatin1Char('<') + name + QStringLiteral(" i:nil=\"true\"/>");
}

} // namespace

TSoapRequest::TSoapRequest(const QString& operation, const QObject* demandeur) : fOperation(operation)
{
    // Added in the constructor, so it precedes the parameters added later; a null one is written
    // as nil.
    AddRecord(QStringLiteral("demandeur"), demandeur);
}

void TSoapRequest::addSecretsOf(const QObject* record)
{
    const QVariant password = record->property("Password");
    // A record without a Password property gives an invalid variant and is left here.
    if (password.typeId() != QMetaType::QString)
        return;
    const QString wrapped = password.toString();
    if (wrapped.isEmpty())
        return;
    fSecrets << wrapped;
    // Inside XML the password appears escaped, "a&b" as "a&amp;b", so both forms must be hidden.
    QString escaped;
    TSoapRecordCodec::AppendEscaped(escaped, wrapped);
    fSecrets << escaped;
    // The clear password inside the service's wrapping.
    const QString prefix = TAppTools::ServicePasswordPrefix();
    const QString suffix = TAppTools::ServicePasswordSuffix();
    // The size must be greater, not equal, so that clear has at least one character; an empty
    // secret would match everywhere when replaced. With a prefix of 3 and a suffix of 2, a text of
    // 9 gives 4 characters and one of 5 is passed over.
    if (wrapped.size() > prefix.size() + suffix.size() && wrapped.startsWith(prefix) && wrapped.endsWith(suffix)) {
        const QString clear = wrapped.mid(prefix.size(), wrapped.size() - prefix.size() - suffix.size());
        QString clearEscaped;
        TSoapRecordCodec::AppendEscaped(clearEscaped, clear);
        fSecrets << clear << clearEscaped;
    }
    fSecrets.removeDuplicates();
    // The longest first, so that a secret inside another is hidden whole.
    std::sort(fSecrets.begin(), fSecrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

void TSoapRequest::AddInt(const QString& name, qint64 value)
{
    textParam(fParams, name, QString::number(value));
}

void TSoapRequest::AddBool(const QString& name, bool value)
{
    textParam(fParams, name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void TSoapRequest::AddDouble(const QString& name, double value)
{
    textParam(fParams, name, TSoapRecordCodec::DoubleText(value));
}

void TSoapRequest::AddString(const QString& name, const QString& value)
{
    textParam(fParams, name, value);
}

void TSoapRequest::AddDateTime(const QString& name, const TXSDateTime* value)
{
    // A null date-time parameter is sent as nil, whereas inside a record it is left out.
    if (!value)
        nilParam(fParams, name);
    else
        textParam(fParams, name, value->NativeToXS());
}

void TSoapRequest::AddEnum(const QString& name, const QMetaEnum& enumInfo, int value)
{
    const char* key = enumInfo.valueToKey(value);
    if (!key)
        throw ESoapEnvelope(Format(QStringLiteral("%s.%s: value %d is not one of %s"),
                                   {fOperation, name, value, TSoapRecordCodec::EnumWireName(enumInfo)}));
    textParam(fParams, name, QString::fromLatin1(key));
}

void TSoapRequest::AddRecord(const QString& name, const QObject* record)
{
    if (!record) {
        nilParam(fParams, name);
        return;
    }
    addSecretsOf(record);
    fParams += QLatin1Char('<') + name + QLatin1Char('>');
    TSoapRecordCodec::WriteRecordMembers(fParams, record);
    fParams += QStringLiteral("</") + name + QLatin1Char('>');
}

void TSoapRequest::AddRecordArray(const QString& name, const QMetaObject* itemClass,
                                  const QList<const QObject*>& items)
{
    // Null items have no password to collect, but WriteRecordArray still writes them as nil.
    for (const QObject* item : items)
        if (item)
            addSecretsOf(item);
    TSoapRecordCodec::WriteRecordArray(fParams, name, itemClass, items);
}

void TSoapRequest::AddIntArray(const QString& name, const QList<qint32>& items)
{
    TSoapRecordCodec::WriteIntArray(fParams, name, items);
}

void TSoapRequest::AddStringArray(const QString& name, const QStringList& items)
{
    TSoapRecordCodec::WriteStringArray(fParams, name, items);
}

QByteArray TSoapRequest::Envelope() const
{
    QString out;
    // The 512 is room for the fixed text around the parameters; it only saves reallocations and is
    // no limit.
    out.reserve(fParams.size() + 512);
    out += QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    out += QStringLiteral("<s:Envelope xmlns:s=\"") + TSoapRecordCodec::NsSoap + QStringLiteral("\"><s:Body>");
    // The codec writes the prefixes "a:", "b:" and "i:" literally, so a change here must be made
    // there as well.
    out += QLatin1Char('<') + fOperation + QStringLiteral(" xmlns=\"") + TSoapRecordCodec::NsContract
        + QStringLiteral("\" xmlns:a=\"") + TSoapRecordCodec::NsData + QStringLiteral("\" xmlns:b=\"")
        + TSoapRecordCodec::NsArrays + QStringLiteral("\" xmlns:i=\"") + TSoapRecordCodec::NsXsi
        + QStringLiteral("\">");
    out += fParams;
    out += QStringLiteral("</") + fOperation + QStringLiteral("></s:Body></s:Envelope>");
    return out.toUtf8();
}
