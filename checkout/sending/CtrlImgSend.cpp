/*
 * Runs the sending of an order: renders its pictures, delivers them by upload, local copy or zip
 * as the send type and mode ask, and registers uploaded sub-orders with the web service. Opening
 * the step sets the run's state and queues the worker, which goes through lab prints, templates,
 * albums and direct prints. The worker updates widgets through posted calls and waits for the main
 * thread where it needs that thread's data. Uploads record each finished stage, so a later send
 * can go on from there. The order, local paths and zip are shared by the whole run.
 */
#include "checkout/sending/CtrlImgSend.h"

#include "checkout/receipt/Receipt.h"
#include "checkout/sending/CtrlPopupOrderSent.h"
#include "checkout/sending/CtrlPopupWaitForCode.h"
#include "checkout/sending/SendProgress.h"
#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangText.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/CtrlConnecNotif.h"
#include "interfaces/records/Commande2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "interfaces/service/VXTLabService.h"
#include "order/directprint/DirectPrint.h"
#include "order/directprint/DirectPrinter.h"
#include "order/labfile/LabOrderFees.h"
#include "order/labfile/LabOrderFile.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/FrameBorder.h"
#include "order/prints/ImageTirageData.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/registration/OrderRegistration.h"
#include "platform/MainThread.h"
#include "platform/gui/StyleLookup.h"
#include "service/catalog/ShopInfo.h"
#include "service/net/NetTransfer.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "shell/navigation/WorkflowTable.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QVBoxLayout>

#include <thread>

#include <zip.h>

namespace {

TLangText ltxtSendConnecting(QStringLiteral(u"Connecting..."));
TLangText ltxtKeepAppOpen(QStringLiteral(u"Please keep this app open while we prepare your order."));
TLangText ltxtPleaseWaitPrepare(QStringLiteral(u"Please wait while we prepare your order."));
TLangText ltxtOrderNofM(QStringLiteral(u"Order %d/%d :"));
TLangText ltxtRenderTooLong(
    QStringLiteral(u"Your pictures could not be prepared for sending in time.\nPlease try again."));

// Atomic because the setter may run while render threads read it. The 120000 ms are two minutes
// for one image, counted anew in each ImageTransfo call and not for the whole order.
std::atomic<int> sRenderWaitLimitMs{120000};

const QString FolderReady = QStringLiteral("Ready");
const QString FolderDirect = QStringLiteral("Direct");
const QString FolderSubOrders = QStringLiteral("SubOrders");
const QString FolderImage = QStringLiteral("IMAGE");
const QString FolderData = QStringLiteral("DATA");

// The fees the lab order file takes from the order's own totals.
class TOrderLabFees : public ILabOrderFees {
public:
    explicit TOrderLabFees(TPrintOrder& order) : fOrder(order) {}
    Currency ExpressFees() override { return fOrder.getExpressFees(); }
    Currency ShippingFees() override { return fOrder.getShippingFees(); }
    Currency HandlingFees() override { return fOrder.getFDPCfees(); }
    bool TaxModeEnabled() override { return fOrder.taxModeEnabled(); }
    bool TaxModeInclusive() override { return fOrder.taxModeInclusive(); }
    Currency TaxOf(Currency amount) override { return fOrder.getTaxFees(amount); }

private:
    // Held by reference, so the adapter must not outlive the order. registerSubOrder builds one on
    // the stack for the single call that generates the order file.
    TPrintOrder& fOrder;
};

// A number the shop or the local numbering gave becomes a folder name here
// and on the transfer server: one plain segment only.
QString checkedNumber(const QString& number)
{
    // The pattern takes letters, digits, underscore, dot and hyphen, so "A-12.3" passes while
    // "12/3" and an empty string raise EOrder. The names "." and ".." fit the pattern too but mean
    // the current and the parent folder, hence the two extra tests.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    if (!plain.match(number).hasMatch() || number == QLatin1String(".") || number == QLatin1String(".."))
        throw EOrder(Format(QStringLiteral("Invalid order number \"%s\""), {number}));
    return number;
}

QString joinPath(const QString& a, const QString& b)
{
    // QDir::filePath answers b alone when b is absolute, so b must be relative for the result to
    // lie under a.
    return QDir(a).filePath(b);
}

// Copies a file's bytes into folder/name, whole or not at all.
void copyInto(const QString& source, const QString& folder, const QString& name)
{
    // A relative folder would be resolved against the process's current directory. The folder is
    // empty when SetPathOrderReadyForWithCmdNum had no path to set for this kind of sub-order.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        throw EappBase(QStringLiteral("TCtrlImgSend: no local order folder"));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EappBase(Format(QStringLiteral("Cannot read %s"), {source}));
    // QSaveFile writes to a temporary file that commit renames over the target. A throw before the
    // commit drops the temporary file and leaves an earlier file of that name as it was.
    QSaveFile out(joinPath(folder, name));
    if (!out.open(QIODevice::WriteOnly))
        throw EappBase(Format(QStringLiteral("Cannot write %s"), {out.fileName()}));
    char buffer[1 << 16];
    for (;;) {
        // A negative answer is an error and 0 is the end. Taking the first for the second would
        // commit a truncated file. A file of 150000 bytes comes as 65536, 65536 and 18928 before
        // the read that answers 0.
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw EappBase(Format(QStringLiteral("Cannot read %s"), {source}));
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            throw EappBase(Format(QStringLiteral("Cannot write %s"), {out.fileName()}));
    }
    if (!out.commit())
        throw EappBase(Format(QStringLiteral("Cannot write %s"), {out.fileName()}));
}

// Runs work on the main thread and waits: the order's prices and taxes
// read the product screens' data, which lives there.
void onMainThreadWait(const std::function<void()>& work)
{
    // The exception is caught inside the main-thread call and raised again on the calling thread,
    // so it keeps its type and reaches the caller's own catch blocks. The captures by reference
    // hold because the call waits for the work.
    std::exception_ptr failure;
    TThreadTaskQueueWithoutThread::MainThreadSynchro([&]() {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

bool isCancel(const std::exception& e)
{
    // Tells a requested stop from a failure: failed does not log a cancel, and ends the wait with
    // waitEnd instead of waitEndEx.
    return dynamic_cast<const ECancel*>(&e) != nullptr;
}

} // namespace

TCtrlImgSend::TCtrlImgSend(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem)
{
    // The progress panel is the step's own, built into its tab item.
    BuildForm(tabItem);
    if (tabItem != nullptr) {
        // The widgets are looked up by object name, not handed over by BuildForm, so a tab that
        // already holds the panel works too. A name not found gives a null pointer, which later
        // uses test for.
        GroupBoxSendImg = tabItem->findChild<QGroupBox*>(QStringLiteral("GroupBoxSendImg"));
        GroupBoxSendImgContent = tabItem->findChild<QLabel*>(QStringLiteral("GroupBoxSendImgContent"));
        LabelProgressBarSendImg = tabItem->findChild<QLabel*>(QStringLiteral("LabelProgressBarSendImg"));
        ProgressBarSendImg = tabItem->findChild<QProgressBar*>(QStringLiteral("ProgressBarSendImg"));
        LabelMainInfoSendImg = tabItem->findChild<QLabel*>(QStringLiteral("LabelMainInfoSendImg"));
    }
}

TCtrlImgSend::~TCtrlImgSend()
{
    // An archive still open here never reached zipFileClose, so its changes are dropped and its
    // memory freed. AsyncSend holds the step alive for its whole run, so that run is no longer
    // adding to the zip.
    if (fZipFile != nullptr)
        zip_discard(fZipFile);
}

void TCtrlImgSend::SetRenderWaitLimitMs(int ms)
{
    sRenderWaitLimitMs = ms;
}

void TCtrlImgSend::BuildForm(QWidget* tab)
{
    // The group box's object name marks a panel already built. Without this test a second call
    // would put a second panel in the tab.
    if (tab == nullptr || tab->findChild<QGroupBox*>(QStringLiteral("GroupBoxSendImg")) != nullptr)
        return;
    // A tab without a layout gets a grid. With a layout of another kind, grid is null, and the box
    // goes into that layout by addWidget at the end instead of into the centred cell.
    auto* grid = qobject_cast<QGridLayout*>(tab->layout());
    if (tab->layout() == nullptr)
        grid = new QGridLayout(tab);
    auto* box = new QGroupBox(tab);
    box->setObjectName(QStringLiteral("GroupBoxSendImg"));
    platform::setStyleLookup(box, QStringLiteral("GroupBoxPanelSimpleStyle"));
    // The widths 380 and 560 are also the ones OnStepResize restores for steps at least 450 pixels
    // wide, so both places have to change together.
    box->setMinimumWidth(380);
    box->setMaximumWidth(560);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(32, 28, 32, 32);
    column->setSpacing(14);
    auto* info = new QLabel(box);
    info->setObjectName(QStringLiteral("LabelMainInfoSendImg"));
    platform::setStyleLookup(info, QStringLiteral("LabelSendImgMainInfo"));
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignCenter);
    column->addWidget(info);
    auto* title = new QLabel(box);
    title->setObjectName(QStringLiteral("GroupBoxSendImgContent"));
    platform::setStyleLookup(title, QStringLiteral("LabelSendImgTitle"));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* bar = new QProgressBar(box);
    bar->setObjectName(QStringLiteral("ProgressBarSendImg"));
    // The bar's own text is off because LabelProgressBarSendImg shows the percentage that
    // ProgressSet works out.
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    column->addWidget(bar);
    auto* percent = new QLabel(box);
    percent->setObjectName(QStringLiteral("LabelProgressBarSendImg"));
    platform::setStyleLookup(percent, QStringLiteral("LabelSendImgPercent"));
    percent->setAlignment(Qt::AlignCenter);
    percent->setText(QStringLiteral("..."));
    column->addWidget(percent);
    if (grid != nullptr)
        grid->addWidget(box, 0, 0, Qt::AlignCenter);
    else if (tab->layout() != nullptr)
        tab->layout()->addWidget(box);
}

// ---- screen -----------------------------------------------------------------

void TCtrlImgSend::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    // Each opening asks for the authorization again. _asyncSendDo lowers the flag before the popup
    // appears, and that is what lets the restarted run go past this point.
    fNeedAuthorization = true;
    // The run calls fNotif mostly without testing it, so a main window that lacks the interface is
    // refused before anything starts.
    fNotif = dynamic_cast<ICtrlImgSendNotif*>(fMain);
    if (fNotif == nullptr)
        throw EappBase(QStringLiteral("TCtrlImgSend: the main window takes no sending notification"));
    forder = fMain->GetOrder();
    if (forder == nullptr)
        throw EappBase(QStringLiteral("TCtrlImgSend: no order"));
    // Read once here for the worker to use during the run. Only fMode can still change on the way,
    // between 10 and 11, after the connection test.
    fHasDirectPrint = forder->HasDirectPrint();
    fHasLabPrint = forder->HasLabPrint();
    fMode = fMain->KDConnectionMode();
    fSendType = forder->sendType;
    // The receipt numbers the sub-orders: the recap made it, or it is made now.
    if (dynamic_cast<TReceipt*>(forder->Receipt()) == nullptr)
        TReceipt::attachToOrder(fMain);
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    if (LabelMainInfoSendImg)
        LabelMainInfoSendImg->setText(mobile ? ltxtKeepAppOpen.Text() : ltxtPleaseWaitPrepare.Text());
    if (GroupBoxSendImg) {
        const QString style = mobile ? QStringLiteral("GroupBoxPanelSimpleMobileStyle")
                                     : QStringLiteral("GroupBoxPanelSimpleStyle");
        if (platform::styleLookup(GroupBoxSendImg) != style)
            platform::setStyleLookup(GroupBoxSendImg, style);
    }
    if (ProgressBarSendImg)
        ProgressBarSendImg->setValue(0);
    if (LabelProgressBarSendImg)
        LabelProgressBarSendImg->setText(QStringLiteral("..."));
    fTitlesShown.clear();
    // Has to come last: the worker may begin as soon as it is queued, and it reads the members set
    // above.
    StartSend();
}

void TCtrlImgSend::OnClose()
{
    // A running send is asked to stop; it cancels its own order zip, so the
    // zip is never freed under a worker still writing it.
    if (fRunning.load()) {
        // fEnding goes up once the order is fully sent. A close that comes while CloseImgSend
        // tells the window must not cancel a run that has succeeded.
        if (!fEnding.load() && fTask)
            fTask->CancelAsk(false);
    } else {
        zipFileCancel();
    }
    TCtrlStepBase::OnClose();
}

void TCtrlImgSend::OnStatusText(const QString& text)
{
    infoTrace(QStringLiteral("TCtrlImgSend: status=%s"), {text});
}

void TCtrlImgSend::OnWaitStart()
{
    if (GroupBoxSendImgContent)
        GroupBoxSendImgContent->setText(ltxtSendConnecting.Text());
    if (fNotif)
        fNotif->onCtrlImgSendStart();
}

void TCtrlImgSend::OnStepResize(QWidget* stepControl)
{
    if (!GroupBoxSendImg || !stepControl)
        return;
    // Narrow windows (phones) get a narrower panel rather than a cut one.
    const int width = stepControl->width();
    // A step 400 pixels wide gives a maximum of 376 and a minimum of 352. The maximum stops
    // shrinking at 240, for steps under 264, and the minimum at 200, for steps under 248.
    GroupBoxSendImg->setMaximumWidth(width < 450 ? qMax(240, width - 24) : 560);
    GroupBoxSendImg->setMinimumWidth(width < 450 ? qMax(200, width - 48) : 380);
}

void TCtrlImgSend::onScreen(std::function<void(TCtrlImgSend&)> work)
{
    // The work travels with a weak pointer, so a queued update neither keeps a closed step alive
    // nor touches a destroyed one: the lock fails and the work is dropped. On the main thread it
    // runs at once. From a worker it is posted and runs later, so callers must capture their
    // locals by value.
    std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
    auto run = [self, work = std::move(work)]() {
        guarded("TCtrlImgSend.onScreen", [&]() {
            if (auto alive = std::static_pointer_cast<TCtrlImgSend>(self.lock()))
                work(*alive);
        });
    };
    if (isMainThread())
        run();
    else
        platform::mainThreadPost(std::move(run));
}

// ---- progress (any thread; the screen follows without the worker waiting) --

void TCtrlImgSend::ProgressTitleSet(const QString& title)
{
    // fVXTorderNo counts the sub-orders already finished, hence the 1 added for display. With 1
    // finished out of 3, the title is preceded by "Order 2/3 :". An order of a single sub-order
    // shows the bare title.
    QString text = title;
    if (fVXTorderCount > 1)
        text = ltxtOrderNofM.Text({fVXTorderNo + 1, fVXTorderCount}) + QLatin1Char(' ') + title;
    debugTrace(QStringLiteral("TCtrlImgSend.ProgressTitleSet: %s"), {text});
    fProgressMax = 100;
    onScreen([text](TCtrlImgSend& s) {
        s.fTitlesShown << text;
        if (s.GroupBoxSendImgContent)
            s.GroupBoxSendImgContent->setText(text);
        if (s.ProgressBarSendImg)
            s.ProgressBarSendImg->setMaximum(100);
    });
}

void TCtrlImgSend::ProgressMaxSet(int count)
{
    // fProgressMax may be 0, which ProgressSet tests before dividing, but the widget gets at least
    // 1: a QProgressBar with both ends at 0 shows a busy indicator instead of an empty bar.
    fProgressMax = qMax(count, 0);
    fProgressValue = 0;
    fLabelProgressBarSendImg.clear();
    onScreen([count](TCtrlImgSend& s) {
        if (s.ProgressBarSendImg) {
            s.ProgressBarSendImg->setMaximum(qMax(count, 1));
            s.ProgressBarSendImg->setValue(0);
        }
        if (s.LabelProgressBarSendImg)
            s.LabelProgressBarSendImg->setText(QStringLiteral("..."));
    });
}

void TCtrlImgSend::ProgressSet(int count)
{
    fProgressValue = count;
    // The text is worked out here on the calling thread and goes to the screen by value. 2 done
    // out of 3 gives 66.7, shown as 67%, and a maximum of 0 gives 0%.
    const double percent = fProgressMax > 0 ? 100.0 * count / fProgressMax : 0.0;
    const QString text = Format(QStringLiteral("%0.0f%%"), {percent});
    onScreen([count, text](TCtrlImgSend& s) {
        if (s.ProgressBarSendImg)
            s.ProgressBarSendImg->setValue(count);
        if (s.LabelProgressBarSendImg)
            s.LabelProgressBarSendImg->setText(text);
    });
}

void TCtrlImgSend::ProgressLabelSet(const QString& label)
{
    fLabelProgressBarSendImg = label;
}

// ---- the run ----------------------------------------------------------------

void TCtrlImgSend::StartSend()
{
    waitStart();
    status(QStringLiteral("Sending..."));
    try {
        // Raised before the call is queued. OnClose goes by this flag, and a close that comes
        // before the worker starts must ask the task to stop instead of taking the step for idle.
        fRunning = true;
        fEnding = false;
        // The queued call holds the step weakly, so a step destroyed before its turn makes the
        // call do nothing. Once started, AsyncSend takes a shared pointer of its own.
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        fTask = fMain->WebSvcAddCall([self]() {
            if (auto alive = std::static_pointer_cast<TCtrlImgSend>(self.lock()))
                alive->AsyncSend();
        });
    } catch (const std::exception& e) {
        // The call could not be queued, so no run will end the wait and it has to end here. A
        // notification that throws is only logged, so that waitEndEx still gets the first error.
        fRunning = false;
        try {
            fNotif->onCtrlImgSendFailed();
        } catch (const std::exception& ignored) {
            errorTrace(QStringLiteral("TCtrlImgSend.StartSend"), &ignored);
        }
        waitEndEx(e);
    }
}

void TCtrlImgSend::AsyncSend()
{
    // Keeps the step alive to the end of the run, whatever the screen does.
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    fRunning = true;
    try {
        if (!_asyncSendDo()) {
            // The flag drops although the wait goes on: no worker runs until the popup restarts
            // one, so an OnClose in between has to cancel the zip itself.
            fRunning = false;
            return; // stopped for the kiosk authorization: the wait goes on
        }
        fRunning = false;
        waitEnd();
        onScreen([](TCtrlImgSend& s) { emit s.sendFinished(true); });
    } catch (const std::exception& e) {
        failed(e);
    }
}

void TCtrlImgSend::failed(const std::exception& e)
{
    if (!isCancel(e))
        errorTrace(QStringLiteral("TCtrlImgSend.AsyncSend"), &e);
    // The zip is cancelled on this thread before fRunning drops, because from then on OnClose may
    // call zipFileCancel from the main thread.
    zipFileCancel();
    ftransfer.reset();
    fRunning = false;
    // The window's answer leaves this step, which cancels this run, and a
    // cancelled run's main-thread calls no longer start: the end of the wait
    // (with the error) goes in the same main-thread call as the news, so
    // that no queued step change comes between them and the step's wait
    // never ends.
    bool told = false;
    try {
        TThreadTaskQueueWithoutThread::MainThreadSynchro([&]() {
            told = true;
            try {
                fNotif->onCtrlImgSendFailed();
            } catch (const std::exception& ignored) {
                errorTrace(QStringLiteral("TCtrlImgSend.AsyncSend: onCtrlImgSendFailed"), &ignored);
            }
            if (isCancel(e))
                waitEnd();
            else
                waitEndEx(e);
        });
    } catch (const ECancel&) {
        // Cancelled by the window's answer: the wait has ended all the same.
        // Cancelled before the call: the wait still ends (posted to the main
        // thread's loop), or the step would stay locked.
        if (!told) {
            if (isCancel(e))
                waitEnd();
            else
                waitEndEx(e);
            // Leaves before sendFinished is emitted, and the cancel goes on to whatever runs the
            // task. A cancel that arrives after the call has run is swallowed instead, and the
            // signal below still goes out.
            throw;
        }
    }
    onScreen([](TCtrlImgSend& s) { emit s.sendFinished(false); });
}

bool TCtrlImgSend::uploads() const
{
    // Registration, folder rename, validation, payment and the recorded stages all depend on this
    // answer. Mode 11 is absent because the connection test has by then either turned it into 10
    // or ended the send.
    return fSendType == TPrintOrder::stUpload && (fMode == 10 || fMode == 20);
}

TReceipt* TCtrlImgSend::receipt() const
{
    // Null once CloseImgSend has let go of the order, or when the order's receipt is of another
    // type. Callers test for it and then go on without a receipt.
    return forder ? dynamic_cast<TReceipt*>(forder->Receipt()) : nullptr;
}

void TCtrlImgSend::keepProgress()
{
    fNotif->onCtrlImgSendKeepProgress();
}

bool TCtrlImgSend::_asyncSendDo()
{
    // Inside a queued task, that task stands in for the main window, and otherwise fMain does. The
    // worker's service calls go through fTaskMain, while popups and order file generation on the
    // main thread use fMain.
    fTaskMain = TThreadTaskWebSvcQueue::Current() ? static_cast<IMainFrame*>(TThreadTaskWebSvcQueue::Current()) : fMain;
    zipFileCancel();
    fProgress = std::make_unique<TSendProgress>(*forder);
    fRegistration = std::make_unique<TOrderRegistration>(fTaskMain, *forder);
    // A send interrupted by a restart: the shop's answers come back first.
    fProgress->RestoreRegistrations();
    // A fresh order starts with the flag up, and registerSubOrder lowers it after generating the
    // first order file. An order already partly sent starts with it down, so its new sub-orders
    // are not treated as the first.
    fFirstProdSent = !forder->IsSentToLabInProgress();
    fFirstNumCmd.clear();
    fVXTorderCount = 0;
    fVXTorderNo = 0;
    ftransfer.reset();
    // Destroys the transfer on every way out of this function: the early return for the
    // authorization, a failure or a cancel. The explicit reset near the end merely does it before
    // the window is told.
    struct TTransferEnd {
        std::unique_ptr<TNetTransfer>& t;
        ~TTransferEnd() { t.reset(); }
    } transferEnd{ftransfer};

    // Connection test.
    if (fSendType == TPrintOrder::stUpload && (fMode == 10 || fMode == 11 || fMode == 20)) {
        // Success turns mode 11 into 10 and failure turns 10 into 11, with the window told of each
        // change, while mode 20 stays as it is. Any failure ends the send with the same connection
        // message, and its cause goes to the log only.
        try {
            Photographe2* shop = fTaskMain->GetWebSvcPhotographer();
            if (shop == nullptr)
                throw ESystem(QStringLiteral("No shop record"));
            ftransfer = std::make_unique<TNetTransfer>(shop->ProtoFtp(), shop->ServeurFtpOrHttp(), shop->LoginFtp(),
                                                       shop->PasswordFtp());
            status(QStringLiteral("Testing http transfer..."));
            if (!ftransfer->CheckConnec())
                throw ESystem(QStringLiteral("Http transfer not available"));
            status(QStringLiteral("Testing web service..."));
            const std::shared_ptr<IVXTLabService> service = fTaskMain->GetWebSvcVXT();
            if (!service)
                throw ESystem(QStringLiteral("No web service"));
            std::unique_ptr<QDRconsumer2> answer =
                service->GetQDRconsumerByLogin(fTaskMain->GetWebSvcAsker(), fTaskMain->GetWebSvcAskerClearLogin());
            QDRconsumer2* boot = fTaskMain->GetWebSvcConsumerBoot();
            // The fresh answer must carry the consumer id of GetWebSvcConsumerBoot and belong to
            // the same shop. A missing record on either side counts as a change of account.
            if (!answer || answer->PhotographeId() != shop->Id() || boot == nullptr || answer->Id() != boot->Id())
                throw ESystem(QStringLiteral("Web service available but consumer account has changed"));
            if (fMode == 11) {
                fNotif->onCtrlImgSendChangeConnectionMode(10);
                fMode = 10;
            }
        } catch (const ECancel&) {
            // This has to be caught ahead of std::exception, or a requested stop would be reported
            // as a lost connection and switch mode 10 to 11.
            throw;
        } catch (const std::exception& e) {
            if (fMode == 10) {
                fNotif->onCtrlImgSendChangeConnectionMode(11);
                fMode = 11;
            }
            errorTrace(QStringLiteral("TCtrlImgSend: web service or http transfer not available"), &e);
            throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect);
        }
    }

    TReceipt* rec = receipt();
    // Numbering for the authorization: the receipt carries every number.
    if (!forder->IsSentToLabInProgress() && hasDirectPrintOrBurn() && fNeedAuthorization && rec != nullptr) {
        // A sub-order missing from the receipt uses up no number. SendTirage and SendProduct take
        // over a number they find on the receipt where they need a local one, instead of drawing
        // another.
        auto number = [&](TReceiptOrder* ro) {
            if (ro != nullptr)
                ro->setNumber(getNextNumCmd());
        };
        if (fHasDirectPrint)
            number(rec->getDirectPrintOrder());
        if (fHasLabPrint)
            number(rec->getPrintOrder());
        for (TTemplateProduct* tpl : forder->TemplatesProducts())
            number(rec->getTemplateOrderByTemplate(tpl));
        for (TAlbumProduct* book : forder->AlbumsProducts())
            number(rec->getAlbumOrderByAlbum(book));
        // These modes print now, before the authorization is asked. The print near the end belongs
        // to the branch without direct print or burn, so a run does not print in both places. The
        // run restarted after the authorization finds fNeedAuthorization down and skips both
        // numbering and printing.
        if (fMode == 20 || fMode == 21 || fMode == 22)
            TThreadTaskQueueWithoutThread::MainThreadSynchro([rec]() { rec->print(); });
    }

    // Kiosk authorization: the run stops here and the popup starts it again.
    if (hasDirectPrintOrBurn() && fNeedAuthorization) {
        const QString code = fTaskMain->PasswordForDirectPrintOrBurn();
        if (code.isEmpty()) {
            fNeedAuthorization = false;
            debugTrace(QStringLiteral("TCtrlImgSend: direct print or burn: no password -> no authorization request"));
        } else {
            status(QStringLiteral("Waiting photographer authorization..."));
            std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
            TThreadTaskQueueWithoutThread::MainThreadSynchro([this, self]() {
                // Lowered before the popup can start a new run, which would otherwise stop here
                // again. The popup gets only a weak pointer, so its restart does nothing once the
                // step is gone.
                fNeedAuthorization = false;
                auto restart = [self]() {
                    auto alive = std::static_pointer_cast<TCtrlImgSend>(self.lock());
                    if (!alive)
                        return;
                    // Through the step's own run: a failure after the
                    // authorization unlocks the screen like any other.
                    alive->fRunning = true;
                    alive->fTask = alive->fMain->WebSvcAddCall([self]() {
                        if (auto again = std::static_pointer_cast<TCtrlImgSend>(self.lock()))
                            again->AsyncSend();
                    });
                };
                fMain->popupAdd(ctrlCreate<TCtrlPopupWaitForCode>(fMain, PanelPopupWaitForCode, restart));
            });
            // Tells AsyncSend to leave the wait running. The transfer opened above is destroyed on
            // the way out, and the restarted run tests the connection and opens its own.
            return false;
        }
    }

    // The count serves the progress titles. Each template and album is one sub-order, and prints
    // add one for each kind still to send: 2 templates, 1 album and both kinds of print make 5.
    fVXTorderCount = forder->TemplatesProducts().Count() + forder->AlbumsProducts().Count();
    fVXTorderNo = 0;
    if (forder->TirageProducts().Count() > 0) {
        if (hasTirageProductToSend(true))
            ++fVXTorderCount;
        if (hasTirageProductToSend(false))
            ++fVXTorderCount;
    }
    if (forder->TirageProducts().Count() > 0) {
        infoTrace(QStringLiteral("TCtrlImgSend: Sending Prints (not direct) : BEGIN"));
        SendTirage(false);
    }
    for (TTemplateProduct* tpl : forder->TemplatesProducts())
        SendProduct(tpl, false);
    for (TAlbumProduct* book : forder->AlbumsProducts())
        SendProduct(book, true);
    if (forder->TirageProducts().Count() > 0) {
        // Direct prints go last because each SetPathOrderReadyForWithCmdNum call clears
        // pathOrdersReadyForImgDirect, and DoDirectprintAndBurn still needs that folder after
        // SendOrdersEnd.
        infoTrace(QStringLiteral("TCtrlImgSend: Sending Prints (direct) : BEGIN"));
        SendTirage(true);
    }
    SendOrdersEnd();

    if (hasDirectPrintOrBurn())
        TThreadTaskQueueWithoutThread::MainThreadSynchro([this]() { DoDirectprintAndBurn(); });
    else if ((fMode == 20 || fMode == 21 || fMode == 22) && rec != nullptr)
        TThreadTaskQueueWithoutThread::MainThreadSynchro([rec]() { rec->print(); });
    status(fSendType == TPrintOrder::stSave ? QStringLiteral("Order saved !") : QStringLiteral("Order posted !"));
    // The popup that says the order is sent appears only when no card payment follows. Otherwise
    // the window learns of the payment from the argument of onCtrlImgSendEnd.
    const bool payment = paymentToDo();
    if (!payment) {
        const TPrintOrder::TSendType sendType = fSendType;
        TThreadTaskQueueWithoutThread::MainThreadSynchro([this, sendType]() {
            fMain->popupAdd(ctrlCreate<TCtrlPopupOrderSent>(fMain, PanelPopupOrderSent, sendType));
        });
    }
    ftransfer.reset();
    fEnding = true;
    CloseImgSend();
    return true;
}

void TCtrlImgSend::CloseImgSend()
{
    // From here the order belongs to the main window again (archived and reset).
    const bool payment = paymentToDo();
    // Both objects were built on the order, so they go before the window may archive and reset it.
    // The notification is the last step, and forder must not be used after this point.
    fProgress.reset();
    fRegistration.reset();
    forder = nullptr;
    fNotif->onCtrlImgSendEnd(payment);
}

bool TCtrlImgSend::hasDirectPrintOrBurn()
{
    // A direct print settles the answer before the shop record is read. A disc counts only when
    // the order wants one and the shop burns discs on the kiosk itself.
    if (fHasDirectPrint)
        return true;
    Photographe2* shop = fTaskMain ? fTaskMain->GetWebSvcPhotographer() : fMain->GetWebSvcPhotographer();
    return forder != nullptr && forder->CdWanted() && shop != nullptr && shop->CDburnOnKiosk();
}

bool TCtrlImgSend::paymentToDo()
{
    // A saved order asks for no payment. For an upload, only the EurosCB tariff leads to one after
    // the send, and a missing customer record counts as none.
    if (fSendType == TPrintOrder::stSave)
        return false;
    Consommateur2* customer = (fTaskMain ? fTaskMain : fMain)->GetWebSvcConsumerFull();
    return customer != nullptr && customer->TypeTarif() == ServiceEnums::Tarif_TypeTarif::EurosCB;
}

// ---- sub-orders -------------------------------------------------------------

void TCtrlImgSend::SendTirage(bool direct)
{
    TTirageProduct* product = direct ? forder->GetFirstDirectPrintProduct() : forder->GetFirstLabPrintProduct();
    TReceipt* rec = receipt();
    TReceiptOrder* ro = rec ? (direct ? rec->getDirectPrintOrder() : rec->getPrintOrder()) : nullptr;
    if (product == nullptr)
        return;
    // A product without a SentLabOrder is new and goes through everything below. A registered one
    // with a stage above 0 but below Paid also falls through, to finish what is left. With no
    // stage, or at Paid, it is done: it passes its number to the receipt, counts in the progress
    // titles and returns.
    if (product->SentLabOrder() != nullptr && fProgress->Stage(product) != 0 && fProgress->Stage(product) < TSendProgress::Paid) {
        // Registered before an interruption: only what is left is done.
    } else if (product->SentLabOrder() != nullptr) {
        if (ro != nullptr && ro->getNumber().isEmpty())
            ro->setNumber(product->SentLabOrder()->Numero());
        if (direct)
            SetPathOrderReadyForWithCmdNum(true, ro && !ro->getNumber().isEmpty() ? ro->getNumber()
                                                                                  : product->SentLabOrder()->Numero());
        ++fVXTorderNo;
        infoTrace(direct ? QStringLiteral("TCtrlImgSend: Direct Prints already sent")
                         : QStringLiteral("TCtrlImgSend: Normal Prints already sent"));
        return;
    }
    // Mode 21 does not register with the web service, so the local number becomes the product's
    // own: the one given before the authorization if there is one, else a fresh one that is also
    // written on the receipt.
    if (fMode == 21) {
        QString number = ro ? ro->getNumber() : QString();
        if (number.isEmpty()) {
            number = SetPathOrderReadyFor(direct);
            if (ro)
                ro->setNumber(number);
        } else {
            SetPathOrderReadyForWithCmdNum(direct, number);
        }
        product->SetNumCommande(number);
    } else if (direct) {
        // The shop's own prints need their local folders in every mode: the
        // receipt's number, else a local one.
        QString number = ro ? ro->getNumber() : QString();
        if (number.isEmpty()) {
            number = getNextNumCmd();
            if (ro)
                ro->setNumber(number);
        }
        SetPathOrderReadyForWithCmdNum(true, number);
    }
    status(QStringLiteral("Processing print images..."));
    const QStringList files = PrintImageTransfo(direct);
    if (!direct) {
        status(QStringLiteral("Posting print images..."));
        // From FolderRenamed on, the shop holds the pictures under the order number and they are
        // not sent again. The second test finds a rename that was never recorded, and must run
        // before ImageSend, which would create the temporary folder anew.
        if (fProgress->Stage(product) < TSendProgress::FolderRenamed && !folderRenamedUnrecorded(product))
            ImageSend(files);
    } else if (fSendType == TPrintOrder::stSave || fMode == 22) {
        // Direct prints skip ImageSend, which opens the zip for the other sub-orders. Without this
        // call, adding the order file would find no archive, or would put it in the previous
        // sub-order's folder.
        zipFileOrderStart();
    }
    registerSubOrder(product, ro, [&]() { fRegistration->WebSvcInitOrderPrint(product); }, direct);
    infoTrace(direct ? QStringLiteral("TCtrlImgSend: Sending Prints : ENDING Direct Prints")
                     : QStringLiteral("TCtrlImgSend: Sending Prints : ENDING Normal Prints"));
}

void TCtrlImgSend::SendProduct(TProduct* product, bool album)
{
    TReceipt* rec = receipt();
    TReceiptOrder* ro = rec ? (album ? rec->getAlbumOrderByAlbum(product) : rec->getTemplateOrderByTemplate(product))
                            : nullptr;
    // Read before anything is rendered. 0 means no stage is recorded: with a SentLabOrder the
    // product is finished, without one it is new.
    const int stage = fProgress->Stage(product);
    if (product->SentLabOrder() != nullptr && (stage == 0 || stage >= TSendProgress::Paid)) {
        if (ro != nullptr && ro->getNumber().isEmpty())
            ro->setNumber(product->SentLabOrder()->Numero());
        infoTrace(QStringLiteral("TCtrlImgSend: Product = %s already sent"), {product->DebugLabel()});
        ++fVXTorderNo;
        return;
    }
    infoTrace(QStringLiteral("TCtrlImgSend: Sending product = %s"), {product->DebugLabel()});
    if (fMode == 21) {
        QString number = ro ? ro->getNumber() : QString();
        if (number.isEmpty()) {
            number = SetPathOrderReadyFor(false);
            if (ro)
                ro->setNumber(number);
        } else {
            SetPathOrderReadyForWithCmdNum(false, number);
        }
        product->SetNumCommande(number);
    }
    status(album ? QStringLiteral("Processing Albums...") : QStringLiteral("Processing images templates..."));
    const QStringList files = CadreTransfo(product, album);
    // An empty list means that no frame was marked for sending. For a new product this stops the
    // send before its registration, so the shop gets no sub-order without pictures.
    if (files.isEmpty())
        throw EappBase(album ? QStringLiteral("Album doesn't have Image to send")
                             : QStringLiteral("Template doesn't have Image to send"));
    status(album ? QStringLiteral("Posting Albums...") : QStringLiteral("Posting Templates..."));
    if (stage < TSendProgress::FolderRenamed && !folderRenamedUnrecorded(product))
        ImageSend(files);
    registerSubOrder(product, ro,
                     [&]() {
                         if (album)
                             fRegistration->WebSvcInitOrderAlbum(qobject_cast<TAlbumProduct*>(product));
                         else
                             fRegistration->WebSvcInitOrderTemplate(qobject_cast<TTemplateProduct*>(product));
                     },
                     false);
    if (album)
        status(QStringLiteral("Album order sent !"));
}

// The records, the lab order file, the registration and what follows it,
// each step kept in the order's backup before the next one: a send resumed
// after a crash goes on from the first step not done.
void TCtrlImgSend::registerSubOrder(TProduct* product, TReceiptOrder* ro, const std::function<void()>& init,
                                    bool directPrint)
{
    TThreadTaskQueueWithoutThread::CheckCancel();
    const bool resumed = product->SentLabOrder() != nullptr;
    // Stays 0 for a new sub-order until its registration is kept. The catch below relies on that 0
    // to tell a registration to forget from one to go on with.
    int stage = resumed ? fProgress->Stage(product) : 0;
    try {
        // A resumed sub-order is the first when the order recorded it as such, whatever this run
        // has sent. A new one goes by fFirstProdSent.
        const bool first = resumed ? product->SentLabOrder() == forder->FirstSentLabOrder() : fFirstProdSent;
        onMainThreadWait([&]() {
            // Prepares the registration's records for this product. It must run before
            // GenerateLabOrderFile, which is given them through SubOrder.
            init();
            TOrderLabFees fees(*forder);
            fOrderFile = TLabOrderFile::GenerateLabOrderFile(fMain, *forder, fRegistration->SubOrder(), first, fees,
                                                             forder->tempFolderGet());
        });
        fFirstProdSent = false;
        if (uploads()) {
            if (!resumed) {
                TThreadTaskQueueWithoutThread::CheckCancel();
                // Asked before WebSvcSendOrder, while the order's first sub-order still shows
                // whether one was registered earlier.
                const bool mainOrder = forder->FirstSentLabOrder() == nullptr;
                fRegistration->WebSvcSendOrder(product);
                // The number will name a remote folder, so it is checked before it is recorded. A
                // refused one throws with stage still at 0, and the catch then resets the
                // registration.
                checkedNumber(product->SentLabOrder()->Numero());
                fProgress->KeepRegistration(product, mainOrder);
                // Kept before any further step: a crash from here on finds the registration in the
                // backup, and the next send goes on with it instead of registering the sub-order a
                // second time.
                keepProgress();
                stage = TSendProgress::Registered;
            }
            // Called only after the action of that stage has returned. An interruption between the
            // two makes the next send repeat the action, not skip it, which is why the rename
            // first looks at the folders.
            auto reached = [&](TSendProgress::TStage next) {
                fProgress->Reached(product, next);
                keepProgress();
                stage = next;
            };
            if (stage < TSendProgress::FolderRenamed) {
                // Direct prints uploaded no pictures, so there is no remote folder to rename. The
                // stage is recorded all the same, and the later comparisons hold for both kinds.
                if (!directPrint)
                    remoteOrderFolderRename(product);
                reached(TSendProgress::FolderRenamed);
            }
            if (stage < TSendProgress::Validated) {
                TThreadTaskQueueWithoutThread::CheckCancel();
                fRegistration->WebSvcValidateOrder(product);
                reached(TSendProgress::Validated);
            }
            // The shop's number takes the place of any local one on the receipt. This runs on a
            // resumed send too, whatever stages are skipped.
            if (ro != nullptr)
                ro->setNumber(product->SentLabOrder()->Numero());
            if (stage < TSendProgress::OrderFileSent) {
                OrderAsXmlSend(product, directPrint);
                reached(TSendProgress::OrderFileSent);
            }
            ++fVXTorderNo;
            if (stage < TSendProgress::Paid) {
                orderPayment(product);
                reached(TSendProgress::Paid);
            }
        } else {
            // Without an upload there is no registration, stage or payment, and only the order
            // file is delivered.
            OrderAsXmlSend(product, directPrint);
            ++fVXTorderNo;
        }
    } catch (...) {
        // A sub-order the shop never answered is forgotten; one it holds
        // stays registered so that the next send goes on with it.
        if (product->SentLabOrder() != nullptr && stage == 0) {
            fRegistration->WebSvcSendReset(product);
            fProgress->Forget(product);
        }
        throw;
    }
}

// A send that died after asking for the rename of its registered sub-order's
// folder, without hearing the answer: the shop may have renamed it all the
// same. The pictures are then under the number already, and sending them
// again into a new temporary folder would leave them where nothing renames
// them (the number is taken).
bool TCtrlImgSend::folderRenamedUnrecorded(TProduct* product)
{
    if (!uploads() || product->SentLabOrder() == nullptr || fProgress->Stage(product) != TSendProgress::Registered)
        return false;
    TThreadTaskQueueWithoutThread::CheckCancel();
    const QString remote = forder->ftpPathGet(fTaskMain);
    const QString number = checkedNumber(product->SentLabOrder()->Numero());
    // Temporary folder gone and numbered folder present is the trace of a finished rename. With
    // the temporary folder still there, or with neither, the answer is false and the pictures are
    // sent.
    if (ftransfer->DirectoryExists(remote) || !ftransfer->DirectoryExists(number))
        return false;
    infoTrace(QStringLiteral("TCtrlImgSend: pictures of %s found under %s"), {product->DebugLabel(), number});
    // Recorded as if the shop's answer had been heard. registerSubOrder reads the stage again, so
    // it skips the rename and starts at the validation.
    fProgress->Reached(product, TSendProgress::FolderRenamed);
    keepProgress();
    return true;
}

void TCtrlImgSend::remoteOrderFolderRename(TProduct* product)
{
    TThreadTaskQueueWithoutThread::CheckCancel();
    if (!uploads())
        return;
    const QString remote = forder->ftpPathGet(fTaskMain);
    const QString number = checkedNumber(product->SentLabOrder()->Numero());
    // Resumed after the rename itself: the pictures are under the number.
    if (!ftransfer->DirectoryExists(remote) && ftransfer->DirectoryExists(number))
        return;
    ftransfer->DirectoryOrFileRename(remote, number);
}

void TCtrlImgSend::orderPayment(TProduct* product)
{
    TThreadTaskQueueWithoutThread::CheckCancel();
    if (!uploads())
        return;
    status(QStringLiteral("Order payment..."));
    // The price is the order's (main thread); its record goes from here.
    TProductPrice total;
    onMainThreadWait([&]() { total = forder->totalPrice(); });
    if (total.price <= Currency())
        throw EappBase(QStringLiteral("Order with invalid price !"));
    // The caller records Paid as soon as this returns, so an unknown tariff type has to throw. The
    // card case returns with no payment recorded here.
    switch (total.priceType) {
    case ServiceEnums::Tarif_TypeTarif::Packs:
        fRegistration->WebSvcOrderPayment(product, QStringLiteral("PAK"));
        break;
    case ServiceEnums::Tarif_TypeTarif::EurosMagasin:
        fRegistration->WebSvcOrderPayment(product, QStringLiteral("EUR"));
        break;
    case ServiceEnums::Tarif_TypeTarif::EurosCB:
        break; // the payment page records it
    default:
        throw EappBase(QStringLiteral("Invalid order price type!"));
    }
}

// ---- rendering --------------------------------------------------------------

QString TCtrlImgSend::ImageTransfo(TImageToTransfer* item, bool render, const QString& itemKey)
{
    // Only images with effects use the kept files. RestoreFile comes before the first try and
    // KeepFile after the render, under the same key, so a resumed send meets what an earlier one
    // kept. The threads of renderAll share fProgress, hence the lock, and the render stays outside
    // it so that pictures still run side by side.
    auto* withEffects = dynamic_cast<TImageWithEffects*>(item);
    if (withEffects != nullptr) {
        std::lock_guard<std::mutex> lock(fProgressFilesLock);
        fProgress->RestoreFile(fTaskMain, itemKey, withEffects);
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        TThreadTaskQueueWithoutThread::CheckCancel();
        try {
            const QString path = item->ImageTransfo(fTaskMain, render);
            if (withEffects != nullptr) {
                std::lock_guard<std::mutex> lock(fProgressFilesLock);
                fProgress->KeepFile(itemKey, withEffects);
            }
            return path;
        } catch (const ETaskRetry&) {
            // The renderer is not ready yet; a renderer that never gets
            // ready must not hold the send for ever.
            if (waited.elapsed() >= sRenderWaitLimitMs.load())
                throw EUser(ltxtRenderTooLong);
            debugTrace(QStringLiteral("TCtrlImgSend.ImageTransfo: retry"));
            // With 100 ms pauses and the 120000 ms limit, an image that keeps asking for a retry
            // gets about 1200 tries at most. A slow render that does return is not cut off,
            // because the clock is read only after a retry.
            QThread::msleep(100);
        }
    }
}

// Renders on several threads: a camera picture keeps a core busy for a
// tenth of a second or more and an order holds hundreds, while the upload
// that follows is quick. The files keep the jobs' order. This thread renders
// too and is the one that sees a cancel; the first failure stops the others
// after their current picture and is raised here.
QStringList TCtrlImgSend::renderAll(const std::vector<TRenderJob>& jobs)
{
    ProgressMaxSet(int(jobs.size()));
    // One slot per job, made before the threads start. A thread writes only the slot whose index
    // it drew, so the slots need no lock and keep the jobs' order however the renders finish.
    std::vector<QStringList> results(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::exception_ptr failure;
    int done = 0;
    auto work = [&](bool cancellable) {
        while (!stop.load()) {
            try {
                if (cancellable)
                    TThreadTaskQueueWithoutThread::CheckCancel();
                // Hands each index out once. With 5 jobs the threads share 0 to 4, and a thread
                // that draws 5 or more is finished.
                const size_t i = next.fetch_add(1);
                if (i >= jobs.size())
                    return;
                results[i] = jobs[i].render();
                // Covers done and the progress members, which the threads share, and keeps the
                // counts passed to ProgressSet rising.
                std::lock_guard<std::mutex> guard(lock);
                ProgressLabelSet(jobs[i].label);
                ProgressSet(++done);
            } catch (...) {
                std::lock_guard<std::mutex> guard(lock);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
            }
        }
    };
    // The calling thread takes one of at most 4 places. With 8 cores and 10 jobs this is min(3, 9)
    // = 3 helpers. One job gives 0 and no job gives -1, and the loop then starts none.
    const int helpers = std::min(qBound(1, QThread::idealThreadCount(), 4) - 1, int(jobs.size()) - 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < helpers; ++t)
        threads.emplace_back(work, false);
    work(true);
    // Every helper is joined before a failure is raised: they use this function's locals by
    // reference, and destroying a joinable std::thread terminates the program.
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    QStringList files;
    for (const QStringList& some : results)
        files << some;
    return files;
}

QStringList TCtrlImgSend::PrintImageTransfo(bool direct)
{
    ProgressTitleSet(ltxtProcessingPhotos.Text());
    std::vector<TRenderJob> jobs;
    int groupIndex = 0;
    for (TImageTirageGroupData* group : forder->ImagesSelectionneesTirage()) {
        int printIndex = 0;
        for (TImageTirageData* print : group->LstFormats()) {
            if (print->IsDirectPrint() == direct) {
                // Both indexes also count the prints of the other kind, so a print has the same
                // key in either call and on a resumed send of the same selection. The first print
                // of the third group is "P2.0".
                const QString key = QStringLiteral("P%1.%2").arg(groupIndex).arg(printIndex);
                jobs.push_back({[this, print, direct, key]() { return QStringList{ImageTransfo(print, direct, key)}; },
                                group->ImageLabel()});
            }
            ++printIndex;
        }
        ++groupIndex;
    }
    return renderAll(jobs);
}

QStringList TCtrlImgSend::CadreTransfo(TProduct* product, bool album)
{
    ProgressTitleSet(ltxtProcessingPhotos.Text());
    const QString key = fProgress->SubOrderKey(product);
    QList<TCustomizedPageBase*> pages;
    if (album) {
        pages = qobject_cast<TAlbumProduct*>(product)->GetPages();
    } else {
        // Template pages come as pointers to a derived type, so they are copied one by one into
        // the list of base pointers that the code below shares with albums.
        for (TCustomizedPage* page : qobject_cast<TTemplateProduct*>(product)->GetPages())
            pages << page;
    }
    auto framesOf = [](TCustomizedPageBase* page) {
        QList<TCustomizedFrame*> frames;
        const TCustomizedFrameArcList& list = page->FramesList();
        // A page may have no frames list at all. The null test in the condition then gives an
        // empty list.
        for (int i = 0; list && i < list->GetCount(); ++i)
            frames.append(list->GetItem(i));
        return frames;
    };
    std::vector<TRenderJob> jobs;
    for (int p = 0; p < pages.size(); ++p) {
        const QList<TCustomizedFrame*> frames = framesOf(pages[p]);
        for (int f = 0; f < frames.size(); ++f) {
            TCustomizedFrame* frame = frames[f];
            if (!frame->isToSendToVXTlab())
                continue;
            // The positions also count the frames that are not sent, so skipping one does not
            // shift the keys of the others. Sub-order key K, page 1 and frame 3 give "K.1.3".
            const QString itemKey = QStringLiteral("%1.%2.%3").arg(key).arg(p).arg(f);
            jobs.push_back({[this, frame, itemKey]() {
                                // A frame with clip art gives two files from one job, the frame's
                                // own and then its border's, so they stay next to each other in
                                // the result. Files can therefore outnumber jobs, and ImageSend
                                // sets its own progress maximum.
                                QStringList files{ImageTransfo(frame, true, itemKey)};
                                if (frame->HasClipartFrame())
                                    files << ImageTransfo(frame->FrameBorder(), true, QString());
                                return files;
                            },
                            frame->isText() || !frame->GetImage() ? QString() : frame->GetImage()->ImageLabel()});
        }
    }
    return renderAll(jobs);
}

// ---- delivery ---------------------------------------------------------------

void TCtrlImgSend::ImageSend(const QStringList& files)
{
    TThreadTaskQueueWithoutThread::CheckCancel();
    ProgressTitleSet(ltxtUploadingPhotos.Text());
    ProgressMaxSet(files.size());
    // The zip goes before the mode: a saved order is zipped even in a mode that could upload.
    const bool zipped = fSendType == TPrintOrder::stSave || fMode == 22;
    QString remote;
    bool existed = false;
    if (uploads()) {
        // The upload names are kept before anything leaves: a send resumed
        // after a crash finds the shop's copies under the same names.
        keepProgress();
        remote = forder->ftpPathGet(fTaskMain);
        debugTrace(QStringLiteral("TCtrlImgSend.ImageSend: test: ftp path=%s"), {remote});
        // A folder that is already there may hold pictures from an interrupted send. UploadFile is
        // told so for each picture.
        existed = ftransfer->DirectoryExists(remote);
        if (!existed)
            ftransfer->DirectoryCreate(remote);
    }
    if (zipped)
        zipFileOrderStart();
    int done = 0;
    for (const QString& file : files) {
        TThreadTaskQueueWithoutThread::CheckCancel();
        const QFileInfo info(file);
        ProgressLabelSet(info.completeBaseName());
        if (zipped)
            zipFileAdd(file, FolderImage + QLatin1Char('/') + info.fileName());
        else if (fMode == 10 || fMode == 20)
            ftransfer->UploadFile(file, remote + QLatin1Char('/') + info.fileName(), existed);
        else if (fMode == 21)
            copyInto(file, pathOrdersReadyForImg, info.fileName());
        else if (fMode == 11)
            throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect);
        else
            throw EappBase(QStringLiteral("TCtrlImgSend.ImageSend: ConnectionMode not supported"));
        ProgressSet(++done);
    }
}

void TCtrlImgSend::OrderAsXmlSend(TProduct* product, bool directPrint)
{
    TThreadTaskQueueWithoutThread::CheckCancel();
    status(QStringLiteral("Posting xml..."));
    const QString xmlName = TLabOrderFile::FileName();
    // The order of the tests matters. A saved order goes into the zip whatever the mode, and
    // direct prints are picked out before the upload branch because their order file stays in the
    // local DATA folder.
    if (fSendType == TPrintOrder::stSave) {
        zipFileAdd(fOrderFile, FolderData + QLatin1Char('/') + xmlName);
        infoTrace(QStringLiteral("TCtrlImgSend: Order sent: xml zipped (stSave)"));
    } else if ((fMode == 10 || fMode == 20) && directPrint) {
        copyInto(fOrderFile, pathOrdersReadyForXml, xmlName);
        infoTrace(QStringLiteral("TCtrlImgSend: Order sent: xml saved to %s (KioskOnline)"), {pathOrdersReadyForXml});
    } else if (fMode == 10 || fMode == 20) {
        // The DATA folder is made under the shop's number, so the picture folder must have been
        // renamed by now. registerSubOrder runs the rename stage first.
        const QString number = checkedNumber(product->SentLabOrder()->Numero());
        const QString folder = number + QStringLiteral("/DATA\\");
        if (!ftransfer->DirectoryExists(number + QStringLiteral("/DATA")))
            ftransfer->DirectoryCreate(number + QStringLiteral("/DATA"));
        ftransfer->UploadFile(fOrderFile, folder + QFileInfo(fOrderFile).fileName(), false);
        infoTrace(QStringLiteral("TCtrlImgSend: Order sent: xml uploaded to %s%s (UserOnline, KioskOnline)"),
                  {folder, QFileInfo(fOrderFile).fileName()});
    } else if (fMode == 21) {
        // The first sub-order's file waits as order.tmp until SendOrdersEnd renames it, after the
        // other sub-orders have been written below the same folder. The others get their final
        // name at once.
        copyInto(fOrderFile, pathOrdersReadyForXml,
                 fTempLocForXml ? QStringLiteral("order.tmp") : QStringLiteral("order.xml"));
        infoTrace(QStringLiteral("TCtrlImgSend: Order sent: xml saved to %s (KioskLocal)"), {pathOrdersReadyForXml});
    } else if (fMode == 22) {
        zipFileAdd(fOrderFile, FolderData + QLatin1Char('/') + xmlName);
        infoTrace(QStringLiteral("TCtrlImgSend: Order. sent: xml zipped (KioskOffline)"));
    } else if (fMode == 11) {
        throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect);
    } else {
        throw EappBase(QStringLiteral("TCtrlImgSend.OrderAsXmlSend: ConnectionMode not supported"));
    }
}

void TCtrlImgSend::SendOrdersEnd()
{
    try {
        // fFirstNumCmd is set in mode 21 only, so the other modes have nothing to rename. The old
        // order.xml is removed first because QFile::rename does not overwrite an existing file.
        if (!fFirstNumCmd.isEmpty()) {
            const QString data = joinPath(
                joinPath(joinPath(fTaskMain->Config()->CalcLocalOrdersPath(), FolderReady), fFirstNumCmd), FolderData);
            const QString tmp = joinPath(data, QStringLiteral("order.tmp"));
            const QString xml = joinPath(data, QStringLiteral("order.xml"));
            QFile::remove(xml);
            if (!QFile::rename(tmp, xml))
                throw EappBase(Format(QStringLiteral("Cannot rename %s"), {tmp}));
        }
        // libzip writes the archive when it is closed, so a full disk shows up here, before the
        // order is reported as saved or posted.
        if (fZipFile != nullptr)
            zipFileClose();
        if (uploads())
            fRegistration->WebSvcValidateAllOrders();
        infoTrace(QStringLiteral("TCtrlImgSend: Sending orders END"));
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlImgSend.SendOrdersEnd"), &e);
        throw;
    }
}

// ---- numbers and local folders ----------------------------------------------

QString TCtrlImgSend::getNextNumCmd()
{
    IMainFrame* main = fTaskMain ? fTaskMain : fMain;
    std::shared_ptr<TShopInfo> shop = main->GetWebSvcShopInfo();
    if (!shop)
        throw EappBase(QStringLiteral("TCtrlImgSend.getNextNumCmd: no shop information"));
    // Checked at the source, so each caller can use the number as a folder name.
    return checkedNumber(shop->GetLastNextNumCmd(main, main->Config()->CalcLocalOrdersPath()));
}

QString TCtrlImgSend::SetPathOrderReadyFor(bool direct)
{
    const QString number = getNextNumCmd();
    SetPathOrderReadyForWithCmdNum(direct, number);
    return number;
}

void TCtrlImgSend::SetPathOrderReadyForWithCmdNum(bool direct, const QString& number)
{
    checkedNumber(number);
    const bool local = fMode == 21;
    // In mode 21 the first number names the folder that holds all the others. Using it again would
    // nest it in itself, as in Ready/100/SubOrders/100.
    if (local && !fFirstNumCmd.isEmpty() && fFirstNumCmd == number)
        throw EappBase(QStringLiteral("TCtrlImgSend.SetPathOrderReadyForWithCmdNum: unexpected context"));
    // Cleared first so that a path of the previous sub-order cannot serve this one. copyInto
    // refuses a folder left empty.
    pathOrdersReadyForImg.clear();
    pathOrdersReadyForXml.clear();
    pathOrdersReadyForImgDirect.clear();
    const QString localOrders = (fTaskMain ? fTaskMain : fMain)->Config()->CalcLocalOrdersPath();
    if (localOrders.isEmpty() || !QDir::isAbsolutePath(localOrders))
        throw EappBase(QStringLiteral("TCtrlImgSend: the local orders folder is not set"));
    QString base = joinPath(localOrders, FolderReady);
    // In mode 21, numbers 100 and then 101 give Ready/100 and Ready/100/SubOrders/101. In the
    // other modes each number has its own folder directly under Ready.
    if (local && !fFirstNumCmd.isEmpty())
        base = joinPath(joinPath(base, fFirstNumCmd), FolderSubOrders);
    base = joinPath(base, number);
    // Direct prints keep their order file under base but their pictures in Direct/number, the
    // folder DoDirectprintAndBurn prints from. Other sub-orders get local paths in mode 21 only.
    if (direct) {
        pathOrdersReadyForXml = joinPath(base, FolderData);
        pathOrdersReadyForImg = joinPath(joinPath(localOrders, FolderDirect), number);
        pathOrdersReadyForImgDirect = pathOrdersReadyForImg;
    } else if (local) {
        pathOrdersReadyForImg = joinPath(base, FolderImage);
        pathOrdersReadyForXml = joinPath(base, FolderData);
    }
    for (const QString& folder : {pathOrdersReadyForImg, pathOrdersReadyForXml, pathOrdersReadyForImgDirect})
        if (!folder.isEmpty())
            TFileTools::MakeDirRec(folder);
    if (local) {
        // Up for the first sub-order alone. It has to be read before fFirstNumCmd is set just
        // below, and that number then stays the root folder for the rest of the run.
        fTempLocForXml = fFirstNumCmd.isEmpty();
        if (fTempLocForXml)
            fFirstNumCmd = number;
    }
}

// ---- order zip --------------------------------------------------------------

QString TCtrlImgSend::getZipFileName(const QString& folder)
{
    QString name = Format(QStringLiteral("Order%s.txz"), {QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))});
    // A name already taken gets (1), then (2), and so on until one is free. The archive is opened
    // with ZIP_TRUNCATE, so reusing a name would replace an earlier zip of the same day.
    for (int n = 1; QFileInfo::exists(joinPath(folder, name)); ++n)
        name = Format(QStringLiteral("Order%s(%d).txz"), {QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), n});
    return joinPath(folder, name);
}

void TCtrlImgSend::zipFileOrderStart()
{
    // An archive already open means a further sub-order: only the counter moves, and zipFileAdd
    // then puts the entries in a folder of their own. The first sub-order stays at 0.
    if (fZipFile != nullptr) {
        ++fZipFileOrderCount;
        return;
    }
    const QString offline = (fTaskMain ? fTaskMain : fMain)->KioskOffLinePath();
    QString path;
    // Mode 22 with an offline folder picks a free name there. In the other cases the order's
    // SendSavePath is used, and it must be absolute and have a file suffix.
    if (fMode == 22 && !offline.isEmpty()) {
        if (!QDir::isAbsolutePath(offline))
            throw EappBase(QStringLiteral("TCtrlImgSend.zipFileOrderStart: invalid file path"));
        TFileTools::MakeDirRec(offline);
        path = getZipFileName(offline);
    } else {
        path = forder->SendSavePath;
        if (QFileInfo(path).suffix().isEmpty() || !QDir::isAbsolutePath(path))
            throw EappBase(QStringLiteral("TCtrlImgSend.zipFileOrderStart: invalid file path"));
    }
    int error = 0;
    // libzip writes beside the file and renames at the close: a cancelled or
    // failed zip never leaves a partial file under the name.
    fZipFile = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (fZipFile == nullptr)
        throw EappBase(Format(QStringLiteral("Cannot create %s"), {path}));
    fZipFileName = path;
    fZipFileOrderCount = 0;
}

void TCtrlImgSend::zipFileAdd(const QString& file, const QString& entryName)
{
    if (fZipFile == nullptr)
        throw EappBase(QStringLiteral("TCtrlImgSend.zipFileAdd: unexpected context"));
    QString entry = entryName;
    // The first sub-order's entries lie at the root, as in IMAGE/a.jpg. With the counter at 2, the
    // third one's become SubOrders/0002/IMAGE/a.jpg.
    if (fZipFileOrderCount > 0)
        entry = Format(QStringLiteral("%s/%.4d/%s"), {FolderSubOrders, fZipFileOrderCount, entryName});
    // Only names the file, from its start (0) to its end (-1). libzip reads it at zip_close, so it
    // must still be there, unchanged, until zipFileClose.
    zip_source_t* source = zip_source_file(fZipFile, QFile::encodeName(file).constData(), 0, -1);
    if (source == nullptr)
        throw EappBase(Format(QStringLiteral("Cannot add %s to the order zip"), {file}));
    const zip_int64_t index = zip_file_add(fZipFile, entry.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // zip_file_add takes over the source only when it succeeds. After a failure it still
        // belongs to this code and has to be freed.
        zip_source_free(source);
        throw EappBase(Format(QStringLiteral("Cannot add %s to the order zip"), {file}));
    }
    zip_set_file_compression(fZipFile, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
}

void TCtrlImgSend::zipFileClose()
{
    // The member is emptied before the close, so that after a failure here neither zipFileCancel
    // nor the destructor frees the same archive again.
    zip_t* archive = std::exchange(fZipFile, nullptr);
    if (archive == nullptr)
        return;
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it must still be discarded. The error
        // text belongs to the archive and is copied before that.
        const QString why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        throw EappBase(Format(QStringLiteral("Cannot write %s: %s"), {fZipFileName, why}));
    }
}

void TCtrlImgSend::zipFileCancel()
{
    try {
        // With no archive open there is nothing to discard, so the start of a run, a failure and
        // an idle close can all call this. Emptying the member first means an archive is discarded
        // once.
        zip_t* archive = std::exchange(fZipFile, nullptr);
        if (archive != nullptr)
            zip_discard(archive); // nothing was written under the name yet
        fZipFileName.clear();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlImgSend.zipFileCancel"), &e);
    }
}

// ---- end ----------------------------------------------------------------------

namespace {
std::function<std::unique_ptr<IDirectPrinter>()>& directPrinterFactory()
{
    // Made at the first use and shared by all steps. It stays empty until SetDirectPrinterFactory
    // is called, and DoDirectprintAndBurn then prints with TQtDirectPrinter.
    static std::function<std::unique_ptr<IDirectPrinter>()> factory;
    return factory;
}
} // namespace

void TCtrlImgSend::SetDirectPrinterFactory(std::function<std::unique_ptr<IDirectPrinter>()> factory)
{
    directPrinterFactory() = std::move(factory);
}

void TCtrlImgSend::DoDirectprintAndBurn()
{
    if (!fHasDirectPrint)
        return;
    try {
        // The folder was set by the direct call of SendTirage in this run. If it is missing, there
        // are no pictures to print from and the run fails here.
        if (pathOrdersReadyForImgDirect.isEmpty() || !QDir::isAbsolutePath(pathOrdersReadyForImgDirect))
            throw EappBase(QStringLiteral("TCtrlImgSend.DoDirectprintAndBurn: no direct print folder"));
        std::unique_ptr<IDirectPrinter> printer =
            directPrinterFactory() ? directPrinterFactory()() : std::make_unique<TQtDirectPrinter>();
        TDirectPrint(fMain, *forder, *printer).SendDirectPrint(pathOrdersReadyForImgDirect);
    } catch (...) {
        // This comes after SendOrdersEnd, so the order has been delivered even though its printing
        // failed. The window is sent back to the recap, and the exception goes on to the caller.
        fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlOrderRecap")), true);
        throw;
    }
}
