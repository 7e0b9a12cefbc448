// The hidden support popup's opening: ten quick clicks on the title area of
// the top bar, then the kiosk code in kiosk use.

#include "shell/main/MainNavi.h"

#include "foundation/core/Guard.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "shell/popups/CtrlPopupHiddenBck.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int HiddenPanelClicks = 10;

// Left clicks on a widget.
class TClickFilter : public QObject {
public:
    TClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), fOnClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            fOnClick();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> fOnClick;
};

} // namespace

void TMainNavi::buildHiddenClick()
{
    fTimerPopUpHiddenClick = findChild<QTimer*>(QStringLiteral("TimerPopUpHiddenClick"));
    connect(fTimerPopUpHiddenClick, &QTimer::timeout, this,
            [this]() { guarded("TMainNavi.TimerPopUpHiddenClickTimer", [this]() { TimerPopUpHiddenClickTimer(); }); });
    auto* title = findChild<QWidget*>(QStringLiteral("LayoutBarTitle"));
    auto* filter = new TClickFilter(title, [this]() {
        guarded("TMainNavi.LayoutBarTitleClick", [this]() { LayoutBarTitleClick(); });
    });
    title->installEventFilter(filter);
    // The name and icon let clicks through, so each click counts once.
    for (QWidget* child : title->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TMainNavi::LayoutBarTitleClick()
{
    fTimerPopUpHiddenClick->stop();
    debugTrace(QStringLiteral("fCptHiddenPanelClick : %s"), {QString::number(fCptHiddenPanelClick)});
    ++fCptHiddenPanelClick;
    if (fCptHiddenPanelClick >= HiddenPanelClicks) {
        fCptHiddenPanelClick = 0;
        stepCurrentTaskCancel();
        PopUpHiddenBckOpen();
    } else {
        fTimerPopUpHiddenClick->start();
    }
}

void TMainNavi::TimerPopUpHiddenClickTimer()
{
    debugTrace(QStringLiteral("TimerPopUpHiddenClickTimer : RESET"));
    fCptHiddenPanelClick = 0;
    fTimerPopUpHiddenClick->stop();
}

void TMainNavi::stepCurrentTaskCancel()
{
    IMainControllerPtr front = popupShownGet(0);
    if (!front)
        front = fActiveStep;
    if (front)
        front->OnTaskCancelAsked();
}

void TMainNavi::PopUpHiddenBckOpen()
{
    TCtrlScreenBase::mainThreadCheck();
    QWidget* panel = findChild<QWidget*>(QStringLiteral("PanelPopUpHiddenBck"));
    if (KDUseMode() != TKDUseMode::Kiosk) {
        PopUpHiddenBckOpenUnlocked();
        return;
    }
    QPointer<TMainNavi> self(this);
    if (!fKioskCodeAttempts)
        fKioskCodeAttempts = fOptions.kioskCodeAttempts ? fOptions.kioskCodeAttempts : std::make_shared<TCodeAttempts>();
    auto code = ctrlCreate<TCtrlPopupHiddenCode>(this, panel, fCfg != nullptr ? fCfg->KioskDefaultCode() : QString(),
                                                 [self]() {
                                                     // After the code popup's close has finished.
                                                     if (self)
                                                         self->GuiQueueAddCall([self]() {
                                                             if (self)
                                                                 self->PopUpHiddenBckOpenUnlocked();
                                                         },
                                                                               false);
                                                 },
                                                 fKioskCodeAttempts);
    popupAdd(code);
}

void TMainNavi::PopUpHiddenBckOpenUnlocked()
{
    // The media of the picture file system's drives root: one mount table
    // for the pictures and the support archive.
    // A medium the popup's poll found first is announced by the next
    // device watch all the same.
    QPointer<TMainNavi> self(this);
    fDriveList = fOptions.driveList ? fOptions.driveList : std::make_shared<TDriveListOfRoot>(fRoot, [self]() {
        if (self)
            self->fRootFolderTick = 0;
    });
    THiddenBckServices services;
    services.config = fCfg;
    services.drives = fDriveList;
    services.bitmapCache = fBitmapCache;
    if (fCfg != nullptr) {
        // The support endpoint lies on the service's host.
        const QUrl service(fCfg->ServerUrl());
        services.supportHost = service.host();
        if (service.port() > 0)
            services.supportHost += QLatin1Char(':') + QString::number(service.port());
    }
    auto popup = ctrlCreate<TCtrlPopupHiddenBck>(this, findChild<QWidget*>(QStringLiteral("PanelPopUpHiddenBck")),
                                                 std::move(services));
    popupAdd(popup);
}
