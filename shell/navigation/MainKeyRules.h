#pragma once
// The main window's keyboard rules see every key of the window before the
// focused control does: Enter moves the focus on like Tab (Ctrl+Enter passes),
// the hardware back key goes to the previous step, the menu keys open the
// mobile menu. The window decides (TMainNavi::FormKeyDown / FormKeyUp).

#include <QObject>

class TMainNavi;

class TMainKeyRules : public QObject {
    Q_OBJECT
public:
    explicit TMainKeyRules(TMainNavi* window);
    ~TMainKeyRules() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainNavi* fWindow;
};
