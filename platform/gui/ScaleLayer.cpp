/*
 * Computes scale factors and applies them to widget trees. The first scaling of a widget stores
 * its font size and size limits as dynamic properties; later ones multiply those stored values,
 * not the current ones, so rounding does not build up over repeated zooming. applyScale does this
 * for a subtree. applyScaleStyled polishes the widgets first, calls applyScale and then gives
 * buttons and labels a font-size sheet.
 */
#include "platform/gui/ScaleLayer.h"

#include <QAbstractButton>
#include <QFont>
#include <QLabel>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const char* const FactorProperty = "scaleLayerFactor";
const char* const FontProperty = "scaleLayerFontPx";
const char* const MinProperty = "scaleLayerMin";
const char* const MaxProperty = "scaleLayerMax";
const char* const SheetProperty = "scaleLayerSheet";

// A fixed size is one whose maximum equals its minimum on an axis.
void scaleOne(QWidget* w, double factor)
{
    if (!w->property(FontProperty).isValid()) {
        const QFont f = w->font();
        // The sign holds the unit: 16 means 16 pixels and -9 means 9 points, because a font set in
        // points reports a pixel size of -1.
        w->setProperty(FontProperty, f.pixelSize() > 0 ? double(f.pixelSize()) : -f.pointSizeF());
        w->setProperty(MinProperty, w->minimumSize());
        w->setProperty(MaxProperty, w->maximumSize());
    }
    const double fontSize = w->property(FontProperty).toDouble();
    QFont f = w->font();
    // Both units stop at 1, since Qt accepts only sizes above zero: 12 px at 0.75 gives 9 px, 9 pt
    // at 1.5 gives 13.5 pt.
    if (fontSize > 0)
        f.setPixelSize(std::max(1, int(std::lround(fontSize * factor))));
    else if (fontSize < 0)
        f.setPointSizeF(std::max(1.0, -fontSize * factor));
    w->setFont(f);
    const QSize min = w->property(MinProperty).toSize();
    const QSize max = w->property(MaxProperty).toSize();
    // QWIDGETSIZE_MAX means no upper limit and must pass unscaled, or shrinking would turn it into
    // a real limit. A fixed 40 at 1.5 gives 60 for both minimum and maximum and so stays fixed.
    auto scaleAxis = [factor](int v) { return v >= QWIDGETSIZE_MAX ? v : int(std::lround(v * factor)); };
    w->setMinimumSize(scaleAxis(min.width()), scaleAxis(min.height()));
    w->setMaximumSize(scaleAxis(max.width()), scaleAxis(max.height()));
}

} // namespace

double fitScale(double availableWidth, double designWidth)
{
    // A design width of zero or less gives 1 and is never divided by. 600 available for 800 gives
    // 0.75.
    if (designWidth <= 0 || availableWidth >= designWidth)
        return 1.0;
    return std::max(0.0, availableWidth / designWidth);
}

double toolbarScale(double barWidth, double referenceWidth)
{
    return fitScale(barWidth, referenceWidth);
}

double clampZoom(double percent, double minPercent, double maxPercent)
{
    // minPercent must not exceed maxPercent, as std::clamp requires. With the default limits 30
    // becomes 50.
    return std::clamp(percent, minPercent, maxPercent);
}

QSize scaledSize(QSize designSize, double factor)
{
    return QSize(int(std::lround(designSize.width() * factor)), int(std::lround(designSize.height() * factor)));
}

void applyScale(QWidget* widget, double factor)
{
    if (widget == nullptr || factor <= 0)
        return;
    // Recorded only on the widget passed in, so appliedScale gives 1 for a descendant that was not
    // itself passed to applyScale.
    widget->setProperty(FactorProperty, factor);
    scaleOne(widget, factor);
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (QWidget* child : children)
        scaleOne(child, factor);
}

void applyScaleStyled(QWidget* widget, double factor)
{
    if (widget == nullptr || factor <= 0)
        return;
    // The first recorded font must be the style sheet's.
    QList<QWidget*> all = widget->findChildren<QWidget*>();
    all.prepend(widget);
    for (QWidget* w : all)
        if (!w->property(FontProperty).isValid())
            w->ensurePolished();
    applyScale(widget, factor);
    for (QWidget* w : all) {
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w))
            continue;
        const QString own = w->styleSheet();
        // A sheet equal to the recorded one came from an earlier call here and may be replaced;
        // another non-empty sheet belongs to the widget and is kept.
        const QString ours = w->property(SheetProperty).toString();
        if (!own.isEmpty() && own != ours)
            continue;
        // Point sizes are stored as negative numbers and get no sheet. 12 px at 1.25 gives 15px.
        const double px = w->property(FontProperty).toDouble();
        QString sheet;
        if (px > 0 && std::abs(factor - 1.0) > 1e-9)
            sheet = QStringLiteral("font-size: ") + QString::number(std::max(1L, std::lround(px * factor))) +
                    QStringLiteral("px;");
        // At factor 1 the new sheet is empty, which clears one set earlier. An unchanged sheet is
        // not set again, which spares a restyle.
        if (sheet != own) {
            w->setProperty(SheetProperty, sheet);
            w->setStyleSheet(sheet);
        }
    }
}

double appliedScale(const QWidget* widget)
{
    const QVariant v = widget != nullptr ? widget->property(FactorProperty) : QVariant();
    return v.isValid() ? v.toDouble() : 1.0;
}

} // namespace platform
