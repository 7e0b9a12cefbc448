/*
 * Passes a widget's paint and resize events to optional callbacks run inside guarded.
 */
#include "shell/popups/CgTextLayout.h"

#include "foundation/core/Guard.h"

#include <QPainter>

void TCgTextLayout::paintEvent(QPaintEvent* event)
{
    if (!fPaint)
        return;
    QPainter painter(this);
    guarded("TCgTextLayout.Paint", [&]() { fPaint(painter, QRectF(rect())); });
}

void TCgTextLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The callback runs after the base class has handled the event.
    if (fResize)
        guarded("TCgTextLayout.Resize", [&]() { fResize(); });
}
