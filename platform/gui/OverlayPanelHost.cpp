/*
 * Keeps registered panels at the size of a host widget and remembers their order. registerPanel
 * sizes, hides and appends a panel, and its place in the list is its level. An event filter on the
 * host resizes the panels and then emits resized, while showPanel raises a panel without touching
 * the list.
 */
#include "platform/gui/OverlayPanelHost.h"

#include <QEvent>

namespace platform {

TOverlayPanelHost::TOverlayPanelHost(QWidget* host) : QObject(host), fHost(host)
{
    host->installEventFilter(this);
}

int TOverlayPanelHost::registerPanel(QWidget* panel)
{
    // Registering a panel again returns its old level and leaves it as it is, shown or hidden.
    const int known = levelOf(panel);
    if (known >= 0)
        return known;
    if (panel->parentWidget() != fHost)
        panel->setParent(fHost);
    panel->setGeometry(fHost->rect());
    panel->hide();
    fPanels.emplace_back(panel);
    return static_cast<int>(fPanels.size()) - 1;
}

int TOverlayPanelHost::levelOf(const QWidget* panel) const
{
    // The entry of a destroyed panel turns null but stays, so later levels do not shift; the null
    // test keeps a null argument from matching such an entry.
    for (size_t i = 0; i < fPanels.size(); ++i)
        if (fPanels[i] == panel && panel != nullptr)
            return static_cast<int>(i);
    return -1;
}

std::vector<QWidget*> TOverlayPanelHost::panels() const
{
    std::vector<QWidget*> result;
    for (const QPointer<QWidget>& p : fPanels)
        if (p)
            result.push_back(p);
    return result;
}

void TOverlayPanelHost::showPanel(QWidget* panel)
{
    panel->setGeometry(fHost->rect());
    panel->show();
    panel->raise();
}

bool TOverlayPanelHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fHost && event->type() == QEvent::Resize) {
        for (const QPointer<QWidget>& p : fPanels)
            if (p)
                p->setGeometry(fHost->rect());
        Q_EMIT resized();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
