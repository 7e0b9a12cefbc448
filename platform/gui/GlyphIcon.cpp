/*
 * Draws a font glyph into an icon and keeps a button's icon in step with its palette. setGlyphIcon
 * stores the glyph and size as dynamic properties on the button and attaches one event filter. On
 * style, palette and enabled changes the filter calls refresh, which reads the properties back and
 * draws the icon anew.
 */
#include "platform/gui/GlyphIcon.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace platform {

namespace {

const char* const GlyphProperty = "glyphIcon";
const char* const GlyphSizeProperty = "glyphIconSize";

void refresh(QAbstractButton* button)
{
    const QVariant glyph = button->property(GlyphProperty);
    if (!glyph.isValid())
        return;
    const int size = button->property(GlyphSizeProperty).toInt();
    // A disabled button takes its colour from the Disabled group, which is why the watcher also
    // reacts to EnabledChange.
    const QColor color = button->palette().color(button->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                 QPalette::ButtonText);
    button->setIcon(glyphIcon(glyph.value<QChar>(), color, size));
    button->setIconSize(QSize(size, size));
}

class TGlyphWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::EnabledChange:
            refresh(static_cast<QAbstractButton*>(watched));
            break;
        default:
            break;
        }
        // The event is only observed; returning false lets the button handle it as usual.
        return false;
    }
};

} // namespace

QIcon glyphIcon(QChar glyph, const QColor& color, int sizePx)
{
    // Twice the pixels at a ratio of 2 keep the glyph sharp on dense screens. Painting stays in
    // logical units: size 24 gives a 48 x 48 pixmap drawn through a 24 x 24 rectangle.
    QPixmap pixmap(sizePx * 2, sizePx * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font(QString::fromLatin1(IconFontFamily));
    font.setPixelSize(sizePx);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 0, sizePx, sizePx), Qt::AlignCenter, QString(glyph));
    painter.end();
    return QIcon(pixmap);
}

void setGlyphIcon(QAbstractButton* button, QChar glyph, int sizePx)
{
    // Must be read before the property is set below: a valid value means a watcher is already
    // attached, and a second one would draw every change twice.
    const bool watched = button->property(GlyphProperty).isValid();
    button->setProperty(GlyphProperty, QVariant::fromValue(glyph));
    button->setProperty(GlyphSizeProperty, sizePx);
    if (!watched)
        button->installEventFilter(new TGlyphWatcher(button));
    refresh(button);
}

} // namespace platform
