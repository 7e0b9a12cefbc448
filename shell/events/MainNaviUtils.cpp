// The small services of the main window: the display factors, the screen
// design of the window's own controls, the debug line, the main-thread
// checks and the cursor refresh.
#include "shell/main/MainNavi.h"

#include "foundation/format/Format.h"
#include "foundation/settings/Config.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "platform/MainThread.h"
#include "platform/gui/ActionBinder.h"
#include "platform/gui/ScaleLayer.h"
#include "shell/controllers/CtrlScreenBase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>

#include <stdexcept>

namespace {

// The limits of the display factors, in percent; the settings clamp alike.
constexpr float ZoomMin = 50;
constexpr float ZoomMax = 150;
constexpr float ThumbMin = 50;
constexpr float ThumbMax = 400;

} // namespace

void TMainNavi::SetZoomFactor(float factor)
{
    if (factor == fZoomFactor)
        return;
    fZoomFactor = factor;
    if (fZoomFactor <= ZoomMin)
        fZoomFactor = ZoomMin;
    action(QStringLiteral("ActionZoomDec"))->setEnabled(factor > ZoomMin);
    if (fZoomFactor >= ZoomMax)
        fZoomFactor = ZoomMax;
    action(QStringLiteral("ActionZoomInc"))->setEnabled(factor < ZoomMax);
    platform::applyScale(fWindowHostWidget, fZoomFactor / 100.0);
    // A kiosk customer's zoom stays with the customer, whether the kiosk
    // reaches the shop's server or works from its local catalogue.
    if (fCfg != nullptr && !(ShopInfoLoaded() && IsKiosk()))
        fCfg->SetZoomFactor(fZoomFactor);
    popupResize();
}

namespace {

// Stores and clamps one thumbnail factor; true when it was a change.
bool thumbFactorSet(float& field, float factor)
{
    if (factor == field)
        return false;
    field = std::clamp(factor, ThumbMin, ThumbMax);
    return true;
}

} // namespace

void TMainNavi::SetThumbnailsFactor(float factor)
{
    if (!thumbFactorSet(fThumbFactor, factor))
        return;
    EventObservedRaise(moe_thumbnailsSize, {});
    if (fCfg != nullptr && !(ShopInfoLoaded() && IsKiosk()))
        fCfg->SetThumbnailsFactor(fThumbFactor);
}

void TMainNavi::SetThumbnailsBigFactor(float factor)
{
    if (!thumbFactorSet(fThumbBigFactor, factor))
        return;
    EventObservedRaise(moe_thumbnailsSize, {});
    if (fCfg != nullptr && !(ShopInfoLoaded() && IsKiosk()))
        fCfg->SetThumbnailsBigFactor(fThumbBigFactor);
}

void TMainNavi::SetThumbnailsOvwFactor(float factor)
{
    if (!thumbFactorSet(fThumbOvwFactor, factor))
        return;
    EventObservedRaise(moe_thumbnailsSize, {});
    if (fCfg != nullptr && !(ShopInfoLoaded() && IsKiosk()))
        fCfg->SetThumbnailsOvwFactor(fThumbOvwFactor);
}

// The mobile design has its own back and done buttons in the top bar and no
// tool-bar buttons.
void TMainNavi::initMainFormDesign()
{
    const bool mobile = fDesign == qdrd_mobile;
    if (QWidget* home = findChild<QWidget*>(QStringLiteral("LayoutToolBarButtonHome")))
        home->setVisible(!mobile);
    findChild<QWidget*>(QStringLiteral("LayoutToolBarButtons"))->setVisible(!mobile);
    platform::setActionActivated(action(QStringLiteral("ActionMobileMenuOpen")), mobile);
    const std::pair<const char*, const char*> mobileButtons[] = {{"ButtonMobileBack", "ActionPreviousStep"},
                                                                 {"ButtonMobileDone", "ActionNextStep"}};
    for (const auto& [buttonName, actionName] : mobileButtons) {
        auto* button = findChild<QAbstractButton*>(QString::fromLatin1(buttonName));
        if (mobile && !button->property("boundAction").toBool()) {
            // Bound once: from then on the button follows its action.
            platform::bindActionToButton(action(QString::fromLatin1(actionName)), button, true);
            button->setProperty("boundAction", true);
        } else if (!mobile) {
            button->hide();
        }
    }
    debugInfoUpdate();
}

void TMainNavi::debugInfoUpdate()
{
    fDebugInfoToUpdate = false;
    QString text;
    if (GetDebugMode())
        text = Format(QStringLiteral("%u/%u/"), {TCtrlScreenBase::LiveCount(), static_cast<int>(findChildren<QWidget*>().size())});
    text += QStringLiteral("V") + TAppTools::GetAppVersionStr();
    if (fDesign == qdrd_mobile) {
        auto* alt = findChild<QLabel*>(QStringLiteral("textaltmobile"));
        if (alt != nullptr && alt->palette().color(QPalette::WindowText) == QColor(0xD3, 0xD3, 0xD3))
            alt->setText(text);
    } else if (auto* label = findChild<QLabel*>(QStringLiteral("lblDebugInfo"))) {
        label->setText(text);
    }
    if (auto* help = findChild<QLabel*>(QStringLiteral("LabelPopUpHelpDebug")))
        help->setText(text);
}

bool TMainNavi::isMainThread()
{
    return QThread::currentThread() == qApp->thread();
}

void TMainNavi::mainThreadCheck()
{
    if (!isMainThread())
        throw std::runtime_error("Call to this function is forbidden for current thread, allowed only for main thread");
}

void TMainNavi::mouseMoveEvent(QMouseEvent* event)
{
    fMouseMoveLastPos = event->position().toPoint();
    QMainWindow::mouseMoveEvent(event);
}

// The controls under the mouse changed: the cursor and the hovered control
// are computed again at the last position.
void TMainNavi::UpdateCursorAndHovered()
{
    if (!isVisible())
        return;
    const QPoint global = mapToGlobal(fMouseMoveLastPos);
    QMouseEvent move(QEvent::MouseMove, QPointF(fMouseMoveLastPos), QPointF(global), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(this, &move);
}

// The step is made again in the new language: the tab change is replayed on
// the same tab, which closes the old controller and opens a new one.
void TMainNavi::activeStepRebuild()
{
    if (fActiveStepRebuild) {
        fActiveStepRebuild();
        return;
    }
    if (fActiveStepTabItem == nullptr || fTabControlMain == nullptr)
        return;
    fActiveStepTabItem = nullptr;
    TabControlMainChange();
}
