/*
 * Reads numbers out of compact layout texts and writes floating values back. Blanks around a piece
 * are dropped before parsing, yet the raised message quotes the piece as given; an empty piece is
 * no integer and raises too.
 */
#include "order/catalog/CompactText.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/serializer/SerializerValues.h"

namespace CompactText {

qint32 toInt(const QString& piece)
{
    bool ok = false;
    const qint32 value = piece.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EappBase(Format(QStringLiteral("'%s' is not a valid integer value"), {piece}));
    return value;
}

double toFloat(const QString& piece)
{
    double value = 0;
    if (!floatFromText(piece.trimmed(), value))
        throw EappBase(Format(QStringLiteral("'%s' is not a valid floating point value"), {piece}));
    return value;
}

QString fromFloat(double value)
{
    return floatToText(value);
}

} // namespace CompactText
