/*
 * Writes a page model's two counts and its frames as one text and rebuilds them from it, so info()
 * and setInfo() must keep the same field order. The counts are stored as they are and not worked
 * out from the frames. For example "1;0|10;20;300;200" gives one vertical, no horizontal and one
 * frame at 10,20, 300 wide and 200 high.
 */
#include "order/catalog/PageModeleQDR.h"

#include "order/albums/AlbumSize.h"
#include "order/catalog/CompactText.h"

#include <QStringList>
#include <memory>

PageModeleQDR::PageModeleQDR(QObject* parent) : TXMLSerializableNeedParent(parent) {}

PageModeleQDR::~PageModeleQDR() = default;

const QMetaObject* PageModeleQDR::onSerializerSetParent(QObject* parent)
{
    if (qobject_cast<TAlbumSize*>(parent)) {
        Parent = parent;
        return nullptr;
    }
    return &TAlbumSize::staticMetaObject;
}

QString PageModeleQDR::info() const
{
    QStringList frames;
    for (const PageModelFrameQDR* f : fCadres)
        frames << QStringLiteral("%1;%2;%3;%4").arg(f->X).arg(f->Y).arg(f->Largeur).arg(f->Hauteur);
    return QString::number(NombreCadreOrientationVerticale) + QLatin1Char(';')
           + QString::number(NombreCadreOrientationHorizontale) + QLatin1Char('|') + frames.join(QLatin1Char('#'));
}

void PageModeleQDR::setInfo(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char('|'));
    const QStringList counts = parts.value(0).split(QLatin1Char(';'));
    fCadres.Clear();
    NombreCadreOrientationVerticale = CompactText::toInt(counts.value(0));
    NombreCadreOrientationHorizontale = CompactText::toInt(counts.value(1));
    // Splitting an empty text would still give one empty piece, whose first number would raise.
    if (parts.size() < 2 || parts.at(1).isEmpty())
        return;
    for (const QString& piece : parts.at(1).split(QLatin1Char('#'))) {
        const QStringList fields = piece.split(QLatin1Char(';'));
        // The pointer frees a half-read frame when a number raises.
        auto frame = std::make_unique<PageModelFrameQDR>();
        frame->X = CompactText::toInt(fields.value(0));
        frame->Y = CompactText::toInt(fields.value(1));
        frame->Largeur = CompactText::toInt(fields.value(2));
        frame->Hauteur = CompactText::toInt(fields.value(3));
        fCadres.Add(std::move(frame));
    }
}
