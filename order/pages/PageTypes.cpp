/*
 * Converts colours between 32-bit ARGB values and their stored text.
 */
#include "order/pages/PageTypes.h"

#include "foundation/core/AppException.h"

#include <QColor>

QString alphaColorToText(quint32 argb)
{
    // The padding to eight digits matters: 0x00FF0000 written as "FF0000" would be read back as
    // opaque red.
    return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

quint32 alphaColorFromText(const QString& text)
{
    const QColor color = QColor::fromString(QLatin1Char('#') + text.trimmed());
    if (!color.isValid())
        throw EappBase(QStringLiteral("Invalid alpha color: ") + text);
    return color.rgba();
}
