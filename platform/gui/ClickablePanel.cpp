#include "platform/gui/ClickablePanel.h"

#include <QMouseEvent>

namespace platform {

TClickablePanel::TClickablePanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

// A child that ignores the press (a label) passes it on to the panel: the
// position then lies on that child, which is not a click on the panel.
void TClickablePanel::mousePressEvent(QMouseEvent* event)
{
    fPressedOnSelf = event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr;
    event->accept();
}

void TClickablePanel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool onSelf = fPressedOnSelf && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
                        childAt(event->position().toPoint()) == nullptr;
    fPressedOnSelf = false;
    event->accept();
    if (onSelf)
        Q_EMIT clicked(this);
}

} // namespace platform
