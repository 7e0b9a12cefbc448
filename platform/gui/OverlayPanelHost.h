#pragma once
// A widget over which full-area panels (popup backgrounds) lie: the whole
// window or the step area. Each registered panel keeps the host's size and is
// hidden until a popup opens on it. The order of registration is the order of
// the form, which gives each panel its stacking level; it is kept in a list
// of its own because raising a widget reorders the host's children.
//
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace platform {

class TOverlayPanelHost : public QObject {
    Q_OBJECT
public:
    explicit TOverlayPanelHost(QWidget* host);

    QWidget* host() const { return fHost; }
    // Makes panel a child of the host at the end of the form order, sized to
    // the host and hidden. Returns its level.
    int registerPanel(QWidget* panel);
    // The panel's index in form order, or -1 when it is not registered here.
    int levelOf(const QWidget* panel) const;
    std::vector<QWidget*> panels() const;
    // Shows the panel over everything else on the host.
    void showPanel(QWidget* panel);

Q_SIGNALS:
    // The host changed size; its panels already have the new size.
    void resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* fHost;
    std::vector<QPointer<QWidget>> fPanels;
};

} // namespace platform
