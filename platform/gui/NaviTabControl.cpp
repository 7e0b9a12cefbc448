/*
 * Keeps a stack of pages with a visible flag for each and moves between them. The flag is a
 * dynamic property on the page; next and previous use it to pick a target and hand that to
 * setActiveTab. There the optional slide is started, the page is switched and then
 * activeTabChanged is emitted. The animation switch is one atomic shared by all instances.
 */
#include "platform/gui/NaviTabControl.h"

#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>

#include <atomic>

namespace platform {

namespace {

const char* const VisibleProperty = "naviTabVisible";
std::atomic<bool> gAnimations{true};

} // namespace

TNaviTabControl::TNaviTabControl(QWidget* parent) : QStackedWidget(parent) {}

int TNaviTabControl::addTab(QWidget* page, bool visible)
{
    page->setProperty(VisibleProperty, visible);
    return addWidget(page);
}

int TNaviTabControl::tabOrder(const QWidget* page) const
{
    return page != nullptr ? indexOf(const_cast<QWidget*>(page)) : -1;
}

void TNaviTabControl::setTabVisible(QWidget* page, bool visible)
{
    // Only the flag changes: clearing it on the active page leaves that page current until the
    // caller moves on.
    if (page != nullptr)
        page->setProperty(VisibleProperty, visible);
}

bool TNaviTabControl::isTabVisible(const QWidget* page) const
{
    // A page put in with addWidget directly has no flag, which reads as false, so next and
    // previous skip it.
    return page != nullptr && page->property(VisibleProperty).toBool();
}

void TNaviTabControl::setActiveTab(QWidget* page, bool animated)
{
    QWidget* old = currentWidget();
    // Null, the current page and a page outside this stack change nothing and emit no signal.
    if (page == nullptr || page == old || indexOf(page) < 0)
        return;
    const bool forward = indexOf(page) > indexOf(old);
    // slide comes before the switch because it takes its picture of the old page while that page
    // is still current.
    if (animated && gAnimations && old != nullptr && isVisible())
        slide(old, forward);
    setCurrentWidget(page);
    Q_EMIT activeTabChanged(page, old);
}

QWidget* TNaviTabControl::nextVisibleTab() const
{
    // Without a current page the index is -1, so the search starts at 0; previousVisibleTab then
    // starts at -2 and finds nothing.
    for (int i = currentIndex() + 1; i < count(); ++i)
        if (isTabVisible(widget(i)))
            return widget(i);
    return nullptr;
}

QWidget* TNaviTabControl::previousVisibleTab() const
{
    for (int i = currentIndex() - 1; i >= 0; --i)
        if (isTabVisible(widget(i)))
            return widget(i);
    return nullptr;
}

bool TNaviTabControl::next(bool animated)
{
    QWidget* target = nextVisibleTab();
    if (target == nullptr)
        return false;
    setActiveTab(target, animated);
    return true;
}

bool TNaviTabControl::previous(bool animated)
{
    QWidget* target = previousVisibleTab();
    if (target == nullptr)
        return false;
    setActiveTab(target, animated);
    return true;
}

void TNaviTabControl::setAnimationsEnabled(bool enabled)
{
    gAnimations = enabled;
}

bool TNaviTabControl::animationsEnabled()
{
    return gAnimations;
}

// The old page's picture covers the stack and slides out while the new page,
// already current beneath it, is revealed.
void TNaviTabControl::slide(QWidget* oldPage, bool forward)
{
    // Made on the first slide and reused; as children of the control, both are deleted with it.
    // The label is not added through addWidget, so it takes no tab index.
    if (fSlideCover == nullptr) {
        fSlideCover = new QLabel(this);
        fSlideCover->setAttribute(Qt::WA_TransparentForMouseEvents);
        fSlideAnimation = new QPropertyAnimation(fSlideCover, "pos", this);
        fSlideAnimation->setDuration(SlideDurationMs);
        fSlideAnimation->setEasingCurve(QEasingCurve::OutCubic);
        connect(fSlideAnimation, &QPropertyAnimation::finished, fSlideCover, &QWidget::hide);
    }
    // A slide still running is cut short, since the label and the animation are about to be reused
    // for the new one.
    fSlideAnimation->stop();
    fSlideCover->setPixmap(oldPage->grab());
    fSlideCover->setGeometry(rect());
    fSlideCover->show();
    fSlideCover->raise();
    fSlideAnimation->setStartValue(QPoint(0, 0));
    // For a control 800 wide the end position is x = -800 going forward and x = 800 going back.
    fSlideAnimation->setEndValue(QPoint(forward ? -width() : width(), 0));
    fSlideAnimation->start();
}

} // namespace platform
