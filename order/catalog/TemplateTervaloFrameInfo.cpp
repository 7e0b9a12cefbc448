/*
 * Writes a template's frames as one text and rebuilds them from it, so info() and setInfo() must
 * keep the same field order. The Id leads the text, and reading a text therefore overwrites the Id
 * set before. For example "12|1;0;0;50;40;1;0" gives Id 12 and one background frame of 50 by 40 on
 * page 1, not turned.
 */
#include "order/catalog/TemplateTervaloFrameInfo.h"

#include "order/catalog/CompactText.h"

#include <QStringList>
#include <memory>

QDRtemplateTervaloFrameInfo::QDRtemplateTervaloFrameInfo(QObject* parent) : TXMLSerializable(parent) {}

QDRtemplateTervaloFrameInfo::~QDRtemplateTervaloFrameInfo() = default;

QString QDRtemplateTervaloFrameInfo::info() const
{
    QStringList frames;
    for (const TemplateTervaloFrame* f : fCadres) {
        frames << QStringList{QString::number(f->PageNum),
                              CompactText::fromFloat(f->X),
                              CompactText::fromFloat(f->Y),
                              CompactText::fromFloat(f->Largeur),
                              CompactText::fromFloat(f->Hauteur),
                              f->Background ? QStringLiteral("1") : QStringLiteral("0"),
                              CompactText::fromFloat(f->AngleRot)}
                      .join(QLatin1Char(';'));
    }
    return QString::number(fId) + QLatin1Char('|') + frames.join(QLatin1Char('#'));
}

void QDRtemplateTervaloFrameInfo::setInfo(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char('|'));
    fId = CompactText::toInt(parts.value(0));
    fCadres.Clear();
    // With no frames the list stays empty; splitting an empty text would give one empty piece,
    // which raises on its page number.
    if (parts.size() < 2 || parts.at(1).isEmpty())
        return;
    for (const QString& piece : parts.at(1).split(QLatin1Char('#'))) {
        const QStringList fields = piece.split(QLatin1Char(';'));
        auto frame = std::make_unique<TemplateTervaloFrame>();
        frame->PageNum = CompactText::toInt(fields.value(0));
        frame->X = CompactText::toFloat(fields.value(1));
        frame->Y = CompactText::toFloat(fields.value(2));
        frame->Largeur = CompactText::toFloat(fields.value(3));
        frame->Hauteur = CompactText::toFloat(fields.value(4));
        // Anything but exactly "1", a missing field included, reads as false, whereas a missing
        // page number raises.
        frame->Background = fields.value(5) == QLatin1String("1");
        frame->AngleRot = CompactText::toFloat(fields.value(6));
        fCadres.Add(std::move(frame));
    }
}
