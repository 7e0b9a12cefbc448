/*
 * Runs a popup around one embedded browser, from its creation on opening to its release on closing
 * or destruction. The engine reports loads through callbacks, which keep a count of loads in
 * progress, update the status text and, after a finished load, show the view and schedule a
 * delayed page scan. A flag for the background effect decides whether the view may be seen.
 * Resizing recomputes the box and the button bar from the window's current size. The end of the
 * code opens addresses on the desktop or through an installed hook.
 */
#include "shell/browser/CtrlPopupWebBrowserBase.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/ScaleLayer.h"
#include "platform/gui/StyleLookup.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int BarHeight = 57;

std::function<bool(const QUrl&)>& openHook()
{
    static std::function<bool(const QUrl&)> hook;
    return hook;
}

} // namespace

TCtrlPopupWebBrowserBase::TCtrlPopupWebBrowserBase(IMainFrame* mainFrame, QWidget* backgroundPanel,
                                                   QWidget* focusControl)
    : TCtrlPopupHard(mainFrame, backgroundPanel, focusControl)
{
    // The design size is the upper limit in placeBox; BuildForm starts the box with the same 1200
    // by 780.
    fOriginalWidth = 1200;
    fOriginalHeight = 780;
    fMarginsWidth = 20;
    fMarginsHeight = 40;
    fLoadingCount = 0;
}

TCtrlPopupWebBrowserBase::~TCtrlPopupWebBrowserBase()
{
    // Covers a popup destroyed while its browser is still running. An exception leaving a
    // destructor would end the program, so it is only traced.
    try {
        stopBrowser();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlPopupWebBrowserBase.Destroy"), &e);
    }
}

void TCtrlPopupWebBrowserBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    // Drops the connection of an earlier opening; otherwise a reopened popup would handle one
    // click twice.
    disconnect(fCancelClick);
    fCancelClick = connect(btnPopUpWebBrowserCancel, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupWebBrowserBase.ButtonCloseClick", [this]() { ButtonCloseClick(btnPopUpWebBrowserCancel); });
    });
    lblPopUpWebBrowserStatus->setText(QStringLiteral("..."));
    startBrowser();
}

void TCtrlPopupWebBrowserBase::OnClose()
{
    TCtrlPopupHard::OnClose();
    disconnect(fCancelClick);
    stopBrowser();
}

void TCtrlPopupWebBrowserBase::ButtonCloseClick(QObject* sender)
{
    // Close may release the last other reference to this popup; the local pointer keeps the object
    // alive until the method returns.
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    Close();
}

void TCtrlPopupWebBrowserBase::startBrowser()
{
    // A second call keeps the running browser and its page.
    if (fWebBrowser)
        return;
    debugTrace(QStringLiteral("%s.startBrowser: start %s"), {ClassName(), AppMemoryUsageStr()});
    fWebBrowser = std::make_unique<TCustomWebBrowser>(newBrowserEngine());
    if (IBrowserEngine* engine = fWebBrowser->Service()) {
        // The engine may outlive this popup by a queued event: reach the
        // popup through a guarded pointer.
        QPointer<TCtrlPopupWebBrowserBase> self(this);
        TBrowserEngineEvents events;
        events.started = [self]() {
            if (self)
                guarded("TCtrlPopupWebBrowserBase.BrowserStartLoad", [&]() { self->BrowserStartLoad(self.data()); });
        };
        events.finished = [self](const QUrl& url) {
            if (self)
                guarded("TCtrlPopupWebBrowserBase.BrowserEndLoad", [&]() { self->BrowserEndLoad(self.data(), url); });
        };
        events.failed = [self]() {
            if (self)
                guarded("TCtrlPopupWebBrowserBase.BrowserFailLoad", [&]() { self->BrowserFailLoad(self.data()); });
        };
        engine->setEvents(events);
        if (QWidget* view = engine->widget()) {
            view->setParent(layPopUpWebBrowserContent);
            layPopUpWebBrowserContent->layout()->addWidget(view);
            // Qt hides a widget when its parent changes, so visibility is set explicitly, and the
            // view stays hidden while the background effect is on.
            view->setVisible(!fPopupBgEffect);
        }
    }
    debugTrace(QStringLiteral("%s.startBrowser: end %s"), {ClassName(), AppMemoryUsageStr()});
}

void TCtrlPopupWebBrowserBase::stopBrowser()
{
    // The timer has no parent to delete it, so it is deleted here, before the early return below,
    // and a pending scan goes with it.
    if (fTimerPageScan != nullptr) {
        fTimerPageScan->stop();
        delete fTimerPageScan;
        fTimerPageScan = nullptr;
    }
    if (!fWebBrowser)
        return;
    debugTrace(QStringLiteral("%s.stopBrowser: start %s"), {ClassName(), AppMemoryUsageStr()});
    // Emptying the field first makes a nested stopBrowser return early and lets a later
    // startBrowser create a new browser.
    std::unique_ptr<TCustomWebBrowser> browser = std::move(fWebBrowser);
    try {
        if (IBrowserEngine* engine = browser->Service()) {
            if (QWidget* view = engine->widget()) {
                view->hide();
                if (layPopUpWebBrowserContent != nullptr && layPopUpWebBrowserContent->layout() != nullptr)
                    layPopUpWebBrowserContent->layout()->removeWidget(view);
                // The engine owns its view. Left under the content panel, the view could also be
                // deleted by Qt as the panel's child.
                view->setParent(nullptr);
            }
            engine->stop();
            engine->setEvents({});
        }
    } catch (const std::exception& e) {
        // The failure is traced and not passed on, so the browser is still released below.
        errorTrace(QStringLiteral("TCtrlPopupWebBrowserBase.stopBrowser"), &e);
    }
    browser.reset();
    debugTrace(QStringLiteral("%s.stopBrowser: end %s"), {ClassName(), AppMemoryUsageStr()});
}

void TCtrlPopupWebBrowserBase::BrowserStartLoad(QObject* sender)
{
    // Loads can overlap: after two starts the count is 2, the first end lowers it to 1 and leaves
    // the text alone, and the second reaches 0 and changes it.
    ++fLoadingCount;
    QString text;
    BrowserStartLoadStatusMessage(text);
    lblPopUpWebBrowserStatus->setText(text);
}

void TCtrlPopupWebBrowserBase::BrowserEndLoad(QObject* sender, const QUrl& url)
{
    // An end without a counted start leaves the count at 0; a negative count would spoil the
    // balance of later loads.
    if (fLoadingCount > 0)
        --fLoadingCount;
    if (fLoadingCount <= 0) {
        QString text;
        BrowserEndLoadStatusMessage(text);
        lblPopUpWebBrowserStatus->setText(text);
    }
    // Runs for each finished load, even while others are still counted, so the page can appear
    // before the status text changes.
    BrowserEndLoad2(sender);
}

void TCtrlPopupWebBrowserBase::BrowserEndLoad2(QObject* sender)
{
    if (!fPopupBgEffect)
        showBrowser(true);
    browserPageScanSchedule();
}

void TCtrlPopupWebBrowserBase::BrowserFailLoad(QObject* sender)
{
    if (fLoadingCount > 0)
        --fLoadingCount;
    // A failure changes only the count and the text: the view is not shown and no scan is
    // scheduled.
    if (fLoadingCount <= 0) {
        QString text;
        BrowserFailLoadStatusMessage(text);
        lblPopUpWebBrowserStatus->setText(text);
    }
}

void TCtrlPopupWebBrowserBase::BrowserStartLoadStatusMessage(QString& text)
{
    text = ltxtLoadingPage.Text();
}

void TCtrlPopupWebBrowserBase::BrowserEndLoadStatusMessage(QString& text)
{
    text = ltxtPageLoadedPleaseFollowStatements.Text();
}

void TCtrlPopupWebBrowserBase::BrowserFailLoadStatusMessage(QString& text)
{
    text = ltxtPageLoadError.Text();
}

// Starting a running QTimer begins its interval again, so several loads finishing close together
// give one scan, ScanIntervalMs after the last of them. The timer is created on first use and then
// reused.
void TCtrlPopupWebBrowserBase::browserPageScanSchedule()
{
    if (fTimerPageScan == nullptr) {
        fTimerPageScan = new QTimer;
        fTimerPageScan->setSingleShot(true);
        fTimerPageScan->setInterval(ScanIntervalMs);
        QObject::connect(fTimerPageScan, &QTimer::timeout, this, [this]() {
            guarded("TCtrlPopupWebBrowserBase.TimerPageScanTimer", [this]() { TimerPageScanTimer(); });
        });
    }
    fTimerPageScan->start();
}

void TCtrlPopupWebBrowserBase::TimerPageScanTimer()
{
    if (fTimerPageScan != nullptr)
        fTimerPageScan->stop();
    // The scan may close the popup, so a reference is held until it has returned.
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    browserPageScanDo();
}

// Does nothing without a browser, an engine or a view, so it can be called at any stage of the
// popup's life.
void TCtrlPopupWebBrowserBase::showBrowser(bool visible)
{
    if (fWebBrowser && fWebBrowser->Service() != nullptr)
        if (QWidget* view = fWebBrowser->Service()->widget())
            view->setVisible(visible);
}

void TCtrlPopupWebBrowserBase::popupBgEffect(bool on)
{
    TCtrlPopupHard::popupBgEffect(on);
    // The flag outlasts this call: a load that finishes during the effect leaves the view hidden,
    // and switching the effect off shows it.
    fPopupBgEffect = on;
    showBrowser(!on);
}

// The button bar shrinks on a narrow or low window: never wider than the
// window allows below 500 pixels, never higher than a tenth of its height.
// The page box is centred in the window below its top bar, with the same
// margin on every side, and never larger than its design size: the top bar
// (and the way back it offers) stays in sight.
void TCtrlPopupWebBrowserBase::placeBox(QWidget* mainWindow)
{
    QGroupBox* box = getGroupBox();
    auto* grid = fbg ? fbg->layout() : nullptr;
    if (box == nullptr || grid == nullptr || mainWindow == nullptr)
        return;
    int top = 0;
    if (auto* bar = mainWindow->findChild<QWidget*>(QStringLiteral("TopToolBar")); bar != nullptr && !bar->isHidden()) {
        // Both edges are converted to main window coordinates before they are compared. A bar
        // ending at 60 over a panel starting at 0 takes 60 from the top; if the panel starts at
        // 60, nothing is taken.
        const int barBottom = bar->mapTo(mainWindow, QPoint(0, bar->height())).y();
        const int panelTop = fbg->mapTo(mainWindow, QPoint(0, 0)).y();
        top = std::max(0, barBottom - panelTop);
    }
    const int margin = fbg->width() < 600 ? BoxMarginNarrow : BoxMargin;
    // The inner limit keeps the design size as maximum, the outer one gives 0 when the panel is
    // smaller than its margins, since a widget's size cannot be negative.
    const int width = std::max(0, std::min(int(fOriginalWidth), fbg->width() - 2 * margin));
    const int height = std::max(0, std::min(int(fOriginalHeight), fbg->height() - top - 2 * margin));
    box->setFixedSize(width, height);
    // Adding the bar's overlap to the top margin alone moves the centre of the grid cell into the
    // space below the bar.
    grid->setContentsMargins(margin, top + margin, margin, margin);
}

void TCtrlPopupWebBrowserBase::OnPopupResize(QWidget* mainWindow)
{
    placeBox(mainWindow);
    if (mainWindow == nullptr || layPopUpWebBrowserBtn == nullptr)
        return;
    // Held as double so that the divisions below keep their fractions.
    const double w = mainWindow->width();
    const double h = mainWindow->height();
    double scale = 1;
    if (w < BarNarrowWidth)
        scale = std::min(scale, w / BarNarrowWidth);
    // Applies below a height of 570. At 456 a tenth is 45.6, and 45.6 / 57 gives a scale of 0.8;
    // on a window both narrow and low the smaller scale wins.
    if (BarHeight > h / 10)
        scale = std::min(scale, (h / 10) / BarHeight);
    // The scale comes from the window size, not from the previous scale, so repeated resizes do
    // not add up, and an unchanged scale skips the work.
    if (platform::appliedScale(layPopUpWebBrowserBtn) != scale) {
        platform::applyScale(layPopUpWebBrowserBtn, scale);
        layPopUpWebBrowserBtn->setFixedHeight(platform::scaledSize(QSize(0, BarHeight), scale).height());
    }
}

void TCtrlPopupWebBrowserBase::ClearCache()
{
    browserClearAll();
}

// An exception leaving a noexcept function ends the program, so the second handler also takes
// those not derived from std::exception.
void TCtrlPopupWebBrowserBase::ClearCacheNoThrow() noexcept
{
    try {
        ClearCache();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlPopupWebBrowserBase.ClearCache"), &e);
    } catch (...) {
        errorTrace(QStringLiteral("TCtrlPopupWebBrowserBase.ClearCache"));
    }
}

void TCtrlPopupWebBrowserBase::BuildForm(QWidget* panel)
{
    auto* center = new QGridLayout(panel);
    center->setContentsMargins(10, 20, 10, 20);
    auto* box = new QGroupBox(panel);
    box->setObjectName(QStringLiteral("gbPopUpWebBrowser"));
    platform::setStyleLookup(box, QStringLiteral("WebBrowserBoxStyle"));
    box->setFixedSize(1200, 780);
    center->addWidget(box, 0, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* content = new QWidget(box);
    content->setObjectName(QStringLiteral("layPopUpWebBrowserContent"));
    platform::setStyleLookup(content, QStringLiteral("WebBrowserContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    // Only the content has a stretch factor, so it takes the height that the fixed bar leaves.
    column->addWidget(content, 1);

    auto* bar = new QWidget(box);
    bar->setObjectName(QStringLiteral("layPopUpWebBrowserBtn"));
    bar->setFixedHeight(BarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(12);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), bar);
    cancel->setObjectName(QStringLiteral("btnPopUpWebBrowserCancel"));
    platform::setStyleLookup(cancel, QStringLiteral("BackBtnPrevious"));
    row->addWidget(cancel);
    auto* status = new QLabel(QStringLiteral("..."), bar);
    status->setObjectName(QStringLiteral("lblPopUpWebBrowserStatus"));
    platform::setStyleLookup(status, QStringLiteral("WebBrowserStatus"));
    status->setAlignment(Qt::AlignCenter);
    status->setWordWrap(true);
    row->addWidget(status, 1);
    auto* accept = new QPushButton(QStringLiteral("Agree"), bar);
    accept->setObjectName(QStringLiteral("btnPopUpWebBrowserAccept"));
    platform::setStyleLookup(accept, QStringLiteral("BackBtnNext"));
    // Starts hidden, leaving cancel as the one visible button; a popup that asks for agreement has
    // to show it.
    accept->hide();
    row->addWidget(accept);
    column->addWidget(bar);
}

QUrl TSystemGeneric::desktopUrlFor(const QString& url)
{
    if (url.left(7).toLower() == QLatin1String("file://"))
        return QUrl::fromLocalFile(url.mid(7));
    return QUrl(url, QUrl::TolerantMode);
}

void TSystemGeneric::openUrl(const QString& url)
{
    const QUrl target = desktopUrlFor(url);
    // An installed hook replaces the desktop entirely: its result is ignored, and a false does not
    // fall back to QDesktopServices.
    if (openHook()) {
        openHook()(target);
        return;
    }
    QDesktopServices::openUrl(target);
}

// Replaces the earlier hook for the whole process; passing an empty function brings the desktop
// back.
void TSystemGeneric::setOpenHook(std::function<bool(const QUrl&)> hook)
{
    openHook() = std::move(hook);
}
