#pragma once
// The main window's step area: a stack of pages of which one is shown. Unlike
// a tab widget it shows no tab bar, and each page carries its own visible flag
// (a hidden page stays in the stack at its index but is skipped by next and
// previous). A page's order is its fixed index. The change can slide the new
// page in; sliding is switched off process-wide in tests.
//
// Main thread only.

#include <QStackedWidget>

class QLabel;
class QPropertyAnimation;

namespace platform {

class TNaviTabControl : public QStackedWidget {
    Q_OBJECT
public:
    explicit TNaviTabControl(QWidget* parent = nullptr);

    // Adds a page at the end; its order is the new index.
    int addTab(QWidget* page, bool visible = true);
    int tabCount() const { return count(); }
    QWidget* tab(int index) const { return widget(index); }
    int tabOrder(const QWidget* page) const;

    void setTabVisible(QWidget* page, bool visible);
    bool isTabVisible(const QWidget* page) const;

    QWidget* activeTab() const { return currentWidget(); }
    // Makes page the active tab (a hidden page may be made active on purpose:
    // the caller decides); animated slides it in from the side of its order.
    void setActiveTab(QWidget* page, bool animated = false);
    // The next / previous visible page after / before the active one, or none.
    QWidget* nextVisibleTab() const;
    QWidget* previousVisibleTab() const;
    // Moves to the next / previous visible page; false when there is none.
    bool next(bool animated = false);
    bool previous(bool animated = false);

    // Slides are on by default; tests and screenshots switch them off.
    static void setAnimationsEnabled(bool enabled);
    static bool animationsEnabled();
    static constexpr int SlideDurationMs = 200;

Q_SIGNALS:
    // The active tab changed (after the new page is current).
    void activeTabChanged(QWidget* newTab, QWidget* oldTab);

private:
    void slide(QWidget* oldPage, bool forward);

    QLabel* fSlideCover = nullptr;
    QPropertyAnimation* fSlideAnimation = nullptr;
};

} // namespace platform
