/*
 * Checks decimal text against a pattern and keeps it as text.
 */
#include "foundation/serializer/XSDecimal.h"

#include "foundation/serializer/SerializerExceptions.h"

#include <QRegularExpression>

TXSDecimal::TXSDecimal(QObject* parent) : TRemotableXS(parent)
{
}

void TXSDecimal::XSToNative(const QString& text)
{
    // Both "5." and ".5" match; a lone sign or "1e3" throws, and the old text stays.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        throw EXSSerializationException(QStringLiteral("TXSDecimal.XSToNative: invalid decimal '") + text
                                        + QStringLiteral("'"));
    fText = t;
}
