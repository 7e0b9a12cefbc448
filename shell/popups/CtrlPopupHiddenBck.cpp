/*
 * Builds and drives two boxes on one panel: a support box that sends a backup to a drive or a
 * server, and a code box that asks for a kiosk code before running a callback. BuildForm creates
 * both in the same grid cell, so OnOpen and OnClose of the two popups must show one and hide the
 * other. A backup starts on the main thread with waitStart, runs as a task of the web service
 * queue and reports back through the main thread's queue. The popup stays in its waiting state
 * until succeeded, waitEndEx or a failed start ends it. Wrong codes are counted in a TCodeAttempts
 * that can be shared between popups, so a running delay outlives the popup that caused it.
 */
#include "shell/popups/CtrlPopupHiddenBck.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/format/Format.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/Trace.h"
#include "order/cache/OrderBitmapCache.h"
#include "platform/gui/ActionBinder.h"
#include "platform/gui/GlyphIcon.h"
#include "platform/gui/ScaleLayer.h"
#include "platform/gui/StyleLookup.h"
#include "service/net/NetTransfer.h"
#include "service/support/SupportArchive.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace {

// An empty name leaves the label unnamed, which suits fixed texts that no code looks up or changes
// later.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QString& style)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    platform::setStyleLookup(l, style);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QString& style)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    platform::setStyleLookup(b, style);
    return b;
}

// The new layout is handed back through the reference, so a caller that passes the same variable
// again goes on filling the newest row. The layout belongs to the row widget, and so
// layout->parentWidget() gives the parent for the row's children.
QWidget* row(QWidget* parent, const QString& name, QHBoxLayout*& layout)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return w;
}

// Starts hidden and shares cell 0,0 with the backup box. TCtrlPopupHiddenCode::OnOpen swaps the
// two, and its OnClose swaps them back.
void buildCodeBox(QWidget* panel, QGridLayout* center)
{
    auto* box = new QGroupBox(QStringLiteral("Kiosk code"), panel);
    box->setObjectName(QStringLiteral("gbPopUpHiddenBckCode"));
    platform::setStyleLookup(box, QStringLiteral("MsgBoxStyle"));
    // The same two constants go into fOriginalWidth and fOriginalHeight in the popup's
    // constructor, so box and popup agree on the unscaled size.
    box->setFixedSize(TCtrlPopupHiddenCode::BoxWidth, TCtrlPopupHiddenCode::BoxHeight);
    box->hide();
    center->addWidget(box, 0, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(28, 60, 28, 24);
    column->setSpacing(12);
    column->addWidget(label(box, QString(), QStringLiteral("Please enter the kiosk code"), QStringLiteral("MsgBoxText")));
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("EditPopUpHiddenBckCode"));
    edit->setEchoMode(QLineEdit::Password);
    column->addWidget(edit);
    QLabel* status = label(box, QStringLiteral("LabelPopUpHiddenBckCodeStatus"), QString(), QStringLiteral("MsgBoxText"));
    status->setWordWrap(true);
    column->addWidget(status);
    column->addStretch(1);
    QHBoxLayout* buttons = nullptr;
    column->addWidget(row(box, QStringLiteral("LayoutPopUpHiddenBckCodeButton"), buttons));
    buttons->addStretch(1);
    buttons->addWidget(button(box, QStringLiteral("ButtonPopUpHiddenBckCodeCancel"), QStringLiteral("Cancel"),
                              QStringLiteral("BackBtnPrevious")));
    buttons->addWidget(button(box, QStringLiteral("ButtonPopUpHiddenBckCodeOk"), QStringLiteral("OK"),
                              QStringLiteral("BackBtnNext")));
}

} // namespace

// ---- form ---------------------------------------------------------------------

void TCtrlPopupHiddenBck::BuildForm(QWidget* panel, QWidget* mainWindow)
{
    // Looks among the main window's direct children and gives null for an action that is not
    // there; actionButton then leaves its button without text or binding.
    const auto action = [mainWindow](const char* name) {
        return mainWindow->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };
    auto* center = new QGridLayout(panel);
    auto* box = new QGroupBox(QStringLiteral("Backup"), panel);
    box->setObjectName(QStringLiteral("gbPopUpHiddenBck"));
    platform::setStyleLookup(box, QStringLiteral("MsgBoxStyle"));
    box->setFixedSize(BoxWidth, BoxHeight);
    center->addWidget(box, 0, 0, Qt::AlignCenter);
    buildCodeBox(panel, center);

    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 60, 24, 18);
    column->setSpacing(10);

    auto* content = new QWidget(box);
    content->setObjectName(QStringLiteral("LayoutPopUpHiddenBckContent"));
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(10);
    QLabel* what = label(content, QStringLiteral("LabelPopUpHiddenBckWhatIsSent"), TSupportArchive::ContentDescription(),
                         QStringLiteral("HiddenBckText"));
    what->setWordWrap(true);
    contentColumn->addWidget(what);

    // Drive part: the invitation above the drive list and its button.
    auto* toKey = new QWidget(content);
    toKey->setObjectName(QStringLiteral("FlowLayoutHiddenBckContentToKey"));
    auto* toKeyColumn = new QVBoxLayout(toKey);
    toKeyColumn->setContentsMargins(0, 0, 0, 0);
    toKeyColumn->setSpacing(4);
    QLabel* insert = label(toKey, QString(), QStringLiteral("Please insert a media and select it to backup"),
                           QStringLiteral("HiddenBckText"));
    insert->setWordWrap(true);
    toKeyColumn->addWidget(insert);
    QHBoxLayout* line = nullptr;
    toKeyColumn->addWidget(row(toKey, QStringLiteral("LayoutPopUpHiddenBckDrive"), line));
    contentColumn->addWidget(toKey);
    // The combo box's parent is the row just made by row(), reached through its layout. Each item
    // added later carries the drive's folder as data, which is what StartZipToKey reads.
    auto* drives = new QComboBox(line->parentWidget());
    drives->setObjectName(QStringLiteral("cbPopUpHiddenBckSelectDrive"));
    drives->setMinimumWidth(120);
    line->addWidget(drives, 1);
    line->addWidget(button(line->parentWidget(), QStringLiteral("SpeedButtonPopUpHiddenBckBackup"), QStringLiteral("Backup"),
                           QStringLiteral("BackBtnNext")));

    contentColumn->addWidget(row(content, QStringLiteral("FlowLayoutHiddenBckContentToHttp"), line));
    line->addWidget(label(line->parentWidget(), QString(), QStringLiteral("Transfer backup to server "),
                          QStringLiteral("HiddenBckText")),
                    1);
    line->addWidget(button(line->parentWidget(), QStringLiteral("ButtonPopUpHiddenBckHttpTransfer"),
                           QStringLiteral("Transfer"), QStringLiteral("BackBtnNext")));

    contentColumn->addWidget(row(content, QStringLiteral("LayoutPopUpHiddenBckOptions"), line));
    auto* debug = new QCheckBox(QStringLiteral("Debug mode activated"), line->parentWidget());
    debug->setObjectName(QStringLiteral("cbPopupHiddenBckDebugMode"));
    line->addWidget(debug);
    auto* keyboard = new QCheckBox(QStringLiteral("Auto hide keyboard"), line->parentWidget());
    keyboard->setObjectName(QStringLiteral("cbPopupHiddenBckAutoHideKeyboard"));
    line->addWidget(keyboard);
    line->addStretch(1);

    contentColumn->addWidget(row(content, QStringLiteral("LayoutPopUpHiddenBckStatus"), line));
    QLabel* indicator = label(line->parentWidget(), QStringLiteral("AniIndicatorPopUpHiddenBckStatus"), QString(),
                              QStringLiteral("WaitingIndicator"));
    indicator->setText(QString(QChar(0xe88b)));
    indicator->hide();
    line->addWidget(indicator);
    QLabel* status = label(line->parentWidget(), QStringLiteral("LabelPopUpHiddenBckStatus"), QString(),
                           QStringLiteral("HiddenBckText"));
    status->setWordWrap(true);
    line->addWidget(status, 1);
    auto* bar = new QProgressBar(line->parentWidget());
    bar->setObjectName(QStringLiteral("ProgressBarPopUpHiddenBckStatus"));
    // Matches the whole percentages that progress() computes.
    bar->setRange(0, 100);
    bar->setFixedWidth(140);
    bar->hide();
    line->addWidget(bar);
    contentColumn->addStretch(1);
    column->addWidget(content, 1);

    // Two buttons a row, so that the box keeps them whole down to a phone's width.
    auto* buttons = new QWidget(box);
    buttons->setObjectName(QStringLiteral("LayoutPopUpHiddenBckButton"));
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    // The position counts cells from left to right, two a row: 2 gives row 1, column 0, and 4
    // gives row 2, column 0. Position 3 is left out of these calls because the Close button is put
    // there directly, at row 1, column 1.
    const auto actionButton = [&](const char* name, const char* actionName, int at) {
        QPushButton* b = button(buttons, QString::fromLatin1(name), QString(), QStringLiteral("BackBtnPrevious"));
        grid->addWidget(b, at / 2, at % 2);
        QAction* a = action(actionName);
        if (a == nullptr)
            return b;
        // The clear cache button takes just the action's caption. Its click is connected in
        // OnOpen, so that the status line can be refreshed after the action has run.
        if (qstrcmp(actionName, "ActionClearCache") == 0)
            b->setText(a->text()); // runs clearCacheClick, which triggers the action
        else
            platform::bindActionToButton(a, b);
        return b;
    };
    actionButton("SpeedButtonPopUpHiddenBckExit", "ActionExitApp", 0);
    actionButton("SpeedButtonPopUpHiddenBckDisconnect", "ActionDisconnect", 1);
    actionButton("SpeedButtonPopUpHiddenBckClearCache", "ActionClearCache", 2);
    grid->addWidget(button(buttons, QStringLiteral("ButtonPopUpHiddenBckClose"), QStringLiteral("Close"),
                           QStringLiteral("BackBtnNext")),
                    1, 1);
    actionButton("SpeedButtonPopUpHiddenBckLangKiosk", "ActionLangKiosk", 4);
    column->addWidget(buttons);
}

// ---- support popup --------------------------------------------------------------

TCtrlPopupHiddenBck::TCtrlPopupHiddenBck(IMainFrame* mainFrame, QWidget* backgroundPanel, THiddenBckServices services)
    : TCtrlPopupHard(mainFrame, backgroundPanel), fServices(std::move(services)),
      fProgressAttached(std::make_shared<std::atomic<bool>>(false)), fTimer(new QTimer(this))
{
    // Must stay equal to the fixed size that BuildForm gives the box.
    fOriginalWidth = BoxWidth;
    fOriginalHeight = BoxHeight;
    // TimerOnTimer starts the timer again when it is done, so the pause between two polls counts
    // from the end of a refresh and polls do not pile up behind a slow one.
    fTimer->setSingleShot(true);
    connect(fTimer, &QTimer::timeout, this, [this]() { guarded("TCtrlPopupHiddenBck.TimerOnTimer", [this]() { TimerOnTimer(); }); });
}

TCtrlPopupHiddenBck::~TCtrlPopupHiddenBck()
{
    // Covers a popup destroyed without OnClose. The progress callback holds its own share of the
    // flag, so it can still read it after the popup is gone.
    fProgressAttached->store(false);
}

// Prepares the form anew at each opening: actions, click handlers, the drive part, the server
// part, then the options. The drive and server parts are hidden when their service is missing, and
// the rest of the popup works without them.
void TCtrlPopupHiddenBck::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    if (QGroupBox* code = PanelPopUpHiddenBck->findChild<QGroupBox*>(QStringLiteral("gbPopUpHiddenBckCode")))
        code->hide();
    gbPopUpHiddenBck->show();

    // The state must be read before the two actions are activated below, since OnClose puts back
    // exactly what is recorded here.
    fActionExitActive = ActionExitApp->isVisible() && ActionExitApp->isEnabled();
    fActionDisconnectActive = ActionDisconnect->isVisible() && ActionDisconnect->isEnabled();
    platform::setActionActivated(ActionExitApp, true);
    platform::setActionActivated(ActionDisconnect, true);

    // Dropping earlier connections first keeps a click from running its handler twice when the
    // popup is opened again. It also silences the debug check box while its state is being set.
    disconnectAll();
    // Wraps a member function as a click handler. The shared pointer keeps the popup alive until
    // the handler returns, because a handler such as Close may release the last other owner.
    const auto on = [this](QAbstractButton* b, const char* what, void (TCtrlPopupHiddenBck::*fn)()) {
        fConnections << connect(b, &QAbstractButton::clicked, this, [this, what, fn]() {
            guarded(what, [this, fn]() {
                std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
                (this->*fn)();
            });
        });
    };
    on(ButtonPopUpHiddenBckClose, "TCtrlPopupHiddenBck.ButtonPopUpHiddenBckCloseClick", &TCtrlPopupBase::Close);
    on(SpeedButtonPopUpHiddenBckBackup, "TCtrlPopupHiddenBck.StartZipToKey", &TCtrlPopupHiddenBck::StartZipToKey);
    on(ButtonPopUpHiddenBckHttpTransfer, "TCtrlPopupHiddenBck.StartZipToHttp", &TCtrlPopupHiddenBck::StartZipToHttp);
    on(SpeedButtonPopUpHiddenBckClearCache, "TCtrlPopupHiddenBck.clearCacheClick", &TCtrlPopupHiddenBck::clearCacheClick);

    // Drive part.
    if (fServices.drives && fServices.drives->IsAvailable()) {
        FlowLayoutHiddenBckContentToKey->show();
        // The refresh comes before the fill, so that the list and the change tick stored with it
        // are current when polling starts.
        fServices.drives->Refresh();
        FillComboBoxDrives();
        fTimer->start(DrivePollMs);
    } else {
        FlowLayoutHiddenBckContentToKey->hide();
    }

    // Server part: only with a server and an account to send to.
    fNetTransfer.reset();
    if (fServices.config != nullptr) {
        const std::optional<TSupportTransferTarget> target =
            TSupportArchive::TransferTarget(fMain->GetWebSvcPhotographer(), fServices.supportHost,
                                            fServices.config->SupportLogin(), fServices.config->SupportPassword());
        if (target) {
            // A client that cannot be made is traced and leaves fNetTransfer null. That hides the
            // transfer row instead of stopping the popup from opening.
            try {
                fNetTransfer = std::make_unique<TNetTransfer>(target->proto, target->server, target->login, target->password);
            } catch (const std::exception& e) {
                errorTrace(QStringLiteral("TCtrlPopupHiddenBck.OnOpen: no transfer client"), &e);
            }
        }
    }
    FlowLayoutHiddenBckContentToHttp->setVisible(fNetTransfer != nullptr);
    if (fNetTransfer) {
        // Each opening with a client gets its own flag. A callback left from an earlier opening
        // keeps the old one, which OnClose set to false, and so stays silent.
        fProgressAttached = std::make_shared<std::atomic<bool>>(true);
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        std::shared_ptr<std::atomic<bool>> attached = fProgressAttached;
        fNetTransfer->fProgressEvent = [self, attached](TNetTransfer* sender) {
            if (!attached->load())
                return;
            // Held by its waiting state while the upload runs (see StartZipToHttp).
            if (auto* popup = std::static_pointer_cast<TCtrlPopupHiddenBck>(self.lock()).get())
                popup->onTransferProgress(sender);
        };
    }

    // Options.
    cbPopupHiddenBckDebugMode->setChecked(fMain->GetDebugMode());
    // Connected after the box has been given its state, so that showing the current mode does not
    // count as a change by the user.
    fConnections << connect(cbPopupHiddenBckDebugMode, &QCheckBox::toggled, this, [this]() {
        guarded("TCtrlPopupHiddenBck.cbPopupHiddenBckDebugModeChange", [this]() { cbPopupHiddenBckDebugModeChange(); });
    });
    cbPopupHiddenBckAutoHideKeyboard->hide();
    ProgressBarPopUpHiddenBckStatus->hide();

    // An empty text brings up the resource figures, and OnWaitEnd then puts the box into its idle
    // state: enabled, with no indicator or bar.
    OnStatusText(QString());
    OnWaitEnd();
}

// Undoes OnOpen. Progress is cut off and the timer stopped before the base class closes the popup,
// and the exit and disconnect actions get back the state they had before opening.
void TCtrlPopupHiddenBck::OnClose()
{
    fProgressAttached->store(false);
    fTimer->stop();
    if (ActionExitApp)
        platform::setActionActivated(ActionExitApp, fActionExitActive);
    if (ActionDisconnect)
        platform::setActionActivated(ActionDisconnect, fActionDisconnectActive);
    disconnectAll();
    TCtrlPopupHard::OnClose();
}

void TCtrlPopupHiddenBck::disconnectAll()
{
    for (const QMetaObject::Connection& c : fConnections)
        disconnect(c);
    fConnections.clear();
}

// Rebuilds the list and remembers the tick it belongs to, which TimerOnTimer compares to see
// whether another fill is needed.
void TCtrlPopupHiddenBck::FillComboBoxDrives()
{
    fTickChange = fServices.drives->ChangeTick();
    // Taken before clear(), which loses the selection. The folder identifies the drive, not its
    // position: if the second of two drives is chosen and the first is removed, the chosen one is
    // found again at index 0.
    const QString selected = cbPopUpHiddenBckSelectDrive->currentData().toString();
    cbPopUpHiddenBckSelectDrive->clear();
    for (const TDriveInfo& drive : fServices.drives->Drives())
        cbPopUpHiddenBckSelectDrive->addItem(drive.name, drive.folder);
    // The drive chosen before stays chosen while it is there.
    const int again = cbPopUpHiddenBckSelectDrive->findData(selected);
    if (again >= 0)
        cbPopUpHiddenBckSelectDrive->setCurrentIndex(again);
    else if (cbPopUpHiddenBckSelectDrive->count() > 0 && cbPopUpHiddenBckSelectDrive->currentIndex() < 0)
        cbPopUpHiddenBckSelectDrive->setCurrentIndex(0);
    // Without a drive there is nothing to back up to, so the button goes away until a poll finds
    // one.
    SpeedButtonPopUpHiddenBckBackup->setVisible(cbPopUpHiddenBckSelectDrive->count() > 0);
}

void TCtrlPopupHiddenBck::TimerOnTimer()
{
    fTimer->stop();
    // A timeout that arrives after closing ends the polling here, as the timer is not started
    // again.
    if (!fOpened || !fServices.drives)
        return;
    fServices.drives->Refresh();
    // Refilling just on a changed tick leaves the combo box alone between changes, so a list the
    // user has open is not rebuilt at each poll.
    if (fServices.drives->ChangeTick() != fTickChange)
        FillComboBoxDrives();
    fTimer->start(DrivePollMs);
}

// Runs on the main thread. After a successful start the wait goes on, and the task ends it through
// succeeded or waitEndEx; if starting fails, the catch block ends it and passes the exception on
// to the click handler's guard.
void TCtrlPopupHiddenBck::StartZipToKey()
{
    waitStart();
    try {
        // Read here and copied into the task, because the worker thread must not touch the combo
        // box.
        const QString folder = cbPopUpHiddenBckSelectDrive->currentData().toString();
        if (folder.isEmpty())
            throw EUser(QStringLiteral("Please select a drive"));
        status(QStringLiteral("Starting zip backup to key..."));
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        fMain->WebSvcAddCall([self, folder]() {
            // The waiting state holds the popup until this task ends it; the
            // task holds none, so the popup is never freed on this thread.
            auto* popup = std::static_pointer_cast<TCtrlPopupHiddenBck>(self.lock()).get();
            if (popup != nullptr)
                popup->AsyncZipToKey(folder);
        });
    } catch (...) {
        status(QString());
        waitEnd();
        throw;
    }
}

// Follows the same pattern as StartZipToKey: a started task ends the wait itself, a failed start
// ends it in the catch block.
void TCtrlPopupHiddenBck::StartZipToHttp()
{
    waitStart();
    try {
        if (!fNetTransfer)
            throw EUser(QStringLiteral("No transfer server is known"));
        status(QStringLiteral("Starting zip backup to server..."));
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        fMain->WebSvcAddCall([self]() {
            // The waiting state holds the popup until this task ends it; the
            // task holds none, so the popup is never freed on this thread.
            auto* popup = std::static_pointer_cast<TCtrlPopupHiddenBck>(self.lock()).get();
            if (popup != nullptr)
                popup->AsyncZipToHttp();
        });
    } catch (...) {
        status(QString());
        waitEnd();
        throw;
    }
}

// Worker thread of the "WebSvc Queue"; the popup is held by its waiting state.
void TCtrlPopupHiddenBck::AsyncZipToKey(const QString& driveFolder)
{
    try {
        const TSupportArchiveResult result = TSupportArchive::ZipToFolder(
            *fServices.config, driveFolder, [this](const QString& text) { status(text); });
        succeeded(result.message);
    } catch (const std::exception& e) {
        // An exception must not leave the task without ending the wait, or the box would stay
        // disabled.
        waitEndEx(e);
    }
}

void TCtrlPopupHiddenBck::AsyncZipToHttp()
{
    try {
        // Forgets the size of an earlier upload, which onTransferProgress would otherwise use
        // until the new total is known.
        fTotalBytesToTransfer = 0;
        const TSupportArchiveResult result = TSupportArchive::ZipToServer(
            *fServices.config, *fNetTransfer, [this](const QString& text) { status(text); });
        succeeded(result.message);
    } catch (const std::exception& e) {
        waitEndEx(e);
    }
}

// Called on the worker thread, so the message and the end of the wait are passed to the main
// thread's queue.
void TCtrlPopupHiddenBck::succeeded(const QString& message)
{
    std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
    fMain->GuiQueueAddCall(
        [self, message]() {
            // A strong reference, unlike in the tasks: waitEnd below ends the state that holds the
            // popup, and the popup must last until the call returns.
            auto popup = std::static_pointer_cast<TCtrlPopupHiddenBck>(self.lock());
            if (!popup)
                return;
            popup->fMain->ShowInfo(message);
            popup->OnStatusText(QString());
            popup->waitEnd();
        },
        true);
}

// Transfer thread: the numbers are taken here, shown on the main thread.
void TCtrlPopupHiddenBck::onTransferProgress(TNetTransfer* sender)
{
    // While the sender reports no size, the last total seen in this upload is used; at the start
    // that is 0, which progress() shows as 0 percent.
    const qint64 total = sender->fBytesToTransfer > 0 ? sender->fBytesToTransfer : fTotalBytesToTransfer;
    fTotalBytesToTransfer = total;
    const qint64 done = sender->fBytesTransfered;
    const double rate = sender->DnUpByteTransfertPerSec();
    // The remaining time is in days: 8,640,000 bytes left at 1,000 bytes per second are 8,640
    // seconds, or 0.1. A rate of 0 gives 0 instead of a division by zero, and a count beyond the
    // total is taken as nothing left.
    const double remainingDays = rate > 0 ? double(std::max<qint64>(total - done, 0)) / rate / 86400.0 : 0;
    const QString text = ltxtRemainingTime.Text() + QStringLiteral(": ") + TNetTransfer::estimatedTimeToStr(remainingDays)
        + QStringLiteral(" / ") + ltxtTransferRate.Text() + QStringLiteral(": ")
        + TNetTransfer::rateToStr(TStepRateUnit::rateBytePerSec, rate);
    QPointer<TCtrlPopupHiddenBck> guard(this);
    QMetaObject::invokeMethod(this, [guard, done, total, text]() {
        if (guard)
            guard->progress(done, total, text);
    });
}

void TCtrlPopupHiddenBck::progress(qint64 done, qint64 total, const QString& text)
{
    // The call was queued from the transfer thread and may arrive after the popup has closed.
    if (!fOpened)
        return;
    ProgressBarPopUpHiddenBckStatus->setVisible(true);
    // With 512 of 2,048 bytes done the bar stands at 25. The clamp keeps the value within the
    // bar's range when more is counted than the total says.
    ProgressBarPopUpHiddenBckStatus->setValue(total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0);
    LabelPopUpHiddenBckStatus->setText(text);
}

QString TCtrlPopupHiddenBck::ResourceStatus()
{
    // Without a bitmap cache both figures are 0. The size is shown in units of 1,048,576 bytes
    // with one decimal, so 1,572,864 bytes read as 1.5MB.
    const qint64 cacheBytes = fServices.bitmapCache ? fServices.bitmapCache->CacheSizeActual() : 0;
    const int cacheItems = fServices.bitmapCache ? fServices.bitmapCache->GetItemCount() : 0;
    return QStringLiteral("DL: %1, ram: %2, cache: %3MB (%4)")
        .arg(QLocale::system().uiLanguages().value(0), fMain->AppMemoryUsageStr(),
             QString::number(double(cacheBytes) / 1048576.0, 'f', 1), QString::number(cacheItems));
}

void TCtrlPopupHiddenBck::OnStatusText(const QString& text)
{
    LabelPopUpHiddenBckStatus->setText(text.isEmpty() ? ResourceStatus() : text);
}

// Disabling the group box disables all the buttons in it, Close included, so no second backup can
// be started from it while one runs.
void TCtrlPopupHiddenBck::OnWaitStart()
{
    gbPopUpHiddenBck->setEnabled(false);
    AniIndicatorPopUpHiddenBckStatus->show();
    ProgressBarPopUpHiddenBckStatus->hide();
}

void TCtrlPopupHiddenBck::OnWaitEnd()
{
    gbPopUpHiddenBck->setEnabled(true);
    AniIndicatorPopUpHiddenBckStatus->hide();
    ProgressBarPopUpHiddenBckStatus->hide();
}

void TCtrlPopupHiddenBck::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHard::OnPopupResize(mainWindow);
    // Content and buttons shrink separately, as the buttons need more room. At a width of 360 the
    // content stays at 1.0 and the buttons go to 0.8; at 240 the content goes to 0.8 as well.
    const int width = gbPopUpHiddenBck->width();
    platform::applyScale(LayoutPopUpHiddenBckContent, width < 300 ? width / 300.0 : 1.0);
    platform::applyScale(LayoutPopUpHiddenBckButton, width < 450 ? width / 450.0 : 1.0);
}

void TCtrlPopupHiddenBck::clearCacheClick()
{
    ActionClearCache->trigger();
    // Refreshes the resource figures, so that the line shows the cache after the action instead of
    // before it.
    OnStatusText(QString());
}

void TCtrlPopupHiddenBck::cbPopupHiddenBckDebugModeChange()
{
    // The setting is stored before the event is raised, so an observer that reads it finds the new
    // value.
    if (fServices.config != nullptr)
        fServices.config->SetDebugMode(cbPopupHiddenBckDebugMode->isChecked());
    fMain->EventObservedRaise(moe_debugMode);
}

// ---- kiosk code ---------------------------------------------------------------

TCtrlPopupHiddenCode::TCtrlPopupHiddenCode(IMainFrame* mainFrame, QWidget* backgroundPanel, QString expectedCode,
                                           std::function<void()> onUnlocked, std::shared_ptr<TCodeAttempts> attempts)
    : TCtrlPopupHard(mainFrame, backgroundPanel),
      fExpected(std::move(expectedCode)),
      fOnUnlocked(std::move(onUnlocked)),
      fAttempts(attempts ? std::move(attempts) : std::make_shared<TCodeAttempts>())
{
    fOriginalWidth = BoxWidth;
    fOriginalHeight = BoxHeight;
    fUnlockTimer = new QTimer(this);
    fUnlockTimer->setSingleShot(true);
    // Never before the delay: a coarse timer may fire a little early.
    fUnlockTimer->setTimerType(Qt::PreciseTimer);
    connect(fUnlockTimer, &QTimer::timeout, this,
            [this]() { guarded("TCtrlPopupHiddenCode.UnlockTimer", [this]() { entryLockUpdate(); }); });
}

void TCtrlPopupHiddenCode::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    // The backup box lies in the same cell, so it is hidden while the code is asked for.
    gbPopUpHiddenBck->hide();
    gbPopUpHiddenBckCode->show();
    EditPopUpHiddenBckCode->clear();
    LabelPopUpHiddenBckCodeStatus->clear();
    // Shared by the OK button and the Return key, so both go through the same check of the delay.
    const auto ok = [this]() {
        guarded("TCtrlPopupHiddenCode.ButtonPopUpHiddenBckCodeOkClick", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            ButtonPopUpHiddenBckCodeOkClick();
        });
    };
    fConnections << connect(ButtonPopUpHiddenBckCodeOk, &QPushButton::clicked, this, ok);
    fConnections << connect(EditPopUpHiddenBckCode, &QLineEdit::returnPressed, this, ok);
    fConnections << connect(ButtonPopUpHiddenBckCodeCancel, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupHiddenCode.ButtonPopUpHiddenBckCodeCancelClick", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            // Drops the callback before closing, so a cancelled entry cannot unlock anything.
            fOnUnlocked = nullptr;
            Close();
        });
    });
    // A popup opened again while an earlier wrong code's delay runs waits too.
    entryLockUpdate();
    if (EditPopUpHiddenBckCode->isEnabled())
        EditPopUpHiddenBckCode->setFocus();
}

void TCtrlPopupHiddenCode::OnClose()
{
    // The delay itself goes on in fAttempts; what stops here is this popup's wake-up for it.
    fUnlockTimer->stop();
    for (const QMetaObject::Connection& c : fConnections)
        disconnect(c);
    fConnections.clear();
    // The widgets belong to the panel and outlive the popup. The entered text is removed, both
    // controls are enabled again and the backup box is shown, so the next popup finds the form in
    // its usual state.
    EditPopUpHiddenBckCode->clear();
    EditPopUpHiddenBckCode->setEnabled(true);
    ButtonPopUpHiddenBckCodeOk->setEnabled(true);
    gbPopUpHiddenBckCode->hide();
    gbPopUpHiddenBck->show();
    TCtrlPopupHard::OnClose();
}

// Brings the controls into line with the remaining delay. It runs on opening, after a wrong code
// and when the timer fires; if time is still left then, it locks again and waits for the rest.
void TCtrlPopupHiddenCode::entryLockUpdate()
{
    const qint64 remaining = fAttempts->RemainingMs();
    const bool open = remaining <= 0;
    EditPopUpHiddenBckCode->setEnabled(open);
    ButtonPopUpHiddenBckCodeOk->setEnabled(open);
    if (!open) {
        // Rounded up to whole seconds: 2,500 ms left read as 3 s and 2,000 ms as 2 s, so the text
        // does not promise too short a wait. It is set once per call and does not count down.
        LabelPopUpHiddenBckCodeStatus->setText(
            FormatSafe(QStringLiteral("Wrong code, please wait %d s"), {int((remaining + 999) / 1000)}));
        // QTimer takes an int, so a longer delay is cut to the largest int; the next timeout then
        // works out what is left.
        fUnlockTimer->start(int(std::min<qint64>(remaining, INT_MAX)));
        return;
    }
    // Failures from an earlier popup with the same attempts count too, so this text can already
    // appear on opening.
    if (fAttempts->Failures() > 0)
        LabelPopUpHiddenBckCodeStatus->setText(QStringLiteral("Wrong code, please try again"));
    EditPopUpHiddenBckCode->setFocus();
}

void TCtrlPopupHiddenCode::ButtonPopUpHiddenBckCodeOkClick()
{
    // While a wrong code's delay runs, nothing entered is compared.
    if (fAttempts->Locked()) {
        EditPopUpHiddenBckCode->clear();
        entryLockUpdate();
        return;
    }
    const bool same = TCodeAttempts::CodeMatches(EditPopUpHiddenBckCode->text(), fExpected);
    // The field is emptied after the comparison whatever the outcome, so a wrong code has to be
    // typed again in full.
    EditPopUpHiddenBckCode->clear();
    if (!same) {
        debugTrace(QStringLiteral("TCtrlPopupHiddenCode: wrong kiosk code"));
        // The failure is recorded first, because entryLockUpdate reads the new delay and count
        // from fAttempts.
        fAttempts->Failed();
        entryLockUpdate();
        return;
    }
    fAttempts->Succeeded();
    // Moved to a local so that it runs once and after Close, when the code box is gone and the
    // callback can open another popup on the same panel. The member is cleared explicitly, since a
    // moved-from std::function has no defined content.
    std::function<void()> unlocked = std::move(fOnUnlocked);
    fOnUnlocked = nullptr;
    Close();
    if (unlocked)
        unlocked();
}
