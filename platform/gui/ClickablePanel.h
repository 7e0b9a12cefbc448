#pragma once
// A panel that tells when it is clicked on itself, not on one of its
// children: the background of a popup, where a click beside the popup's box
// may close it. It paints its style sheet background (the popup's dimming).

#include <QWidget>

namespace platform {

class TClickablePanel : public QWidget {
    Q_OBJECT
public:
    explicit TClickablePanel(QWidget* parent = nullptr);

Q_SIGNALS:
    // A press and its release both landed on the panel itself.
    void clicked(QWidget* sender);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool fPressedOnSelf = false;
};

} // namespace platform
