// The connection step's task: the catalogue from its cache, its refresh
// from the shop (TShopConnection) or the offline start, the kiosk's
// preparations and the hand-over to the main window; the progress bar the
// data-initialising loads report to; the privacy policy of the enrolment.
#include "checkout/connection/CtrlConnec.h"
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/lang/LanguageLoader.h"
#include "foundation/lang/Languages.h"
#include "foundation/files/FileTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/CtrlConnecNotif.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "service/catalog/ShopConnection.h"
#include "service/catalog/ShopInfo.h"
#include "service/catalog/TemplatesInfo.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/events/MainLanguageHost.h"
#include "shell/main/MainNavi.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

QString TCtrlConnec::dtToStr(const TXSDateTime* dateTime)
{
    return TShopConnection::dtToStr(dateTime);
}

// Both callbacks hold a bare this, so a report must not be used after the step is gone.
// AsyncConnect passes it straight into the TShopConnection call, while the step is still at work.
TShopConnectionReport TCtrlConnec::connectReport()
{
    TShopConnectionReport report;
    report.status = [this](const QString& text) { status(text); };
    report.loadAll = [this](const std::shared_ptr<TShopInfo>& root) { loadAllForInitData(root); };
    return report;
}

// The steps run in a fixed order: the shop connection, the kiosk preparations, then a queued call
// that tells the main window. An exception in an earlier step jumps to the handlers at the end, so
// onCtrlConnected is not announced for a connection that failed.
void TCtrlConnec::AsyncConnect()
{
    try {
        IMainFrame* main = webSvcFrame();
        // The catalogue is shared: whatever the task still holds when it
        // fails goes with the task.
        TShopConnection::AsyncConnect(main, connectReport());
        if (ICtrlConnecNotif* n = notif())
            n->kioskInit();
        // The queued call can run after the step has been destroyed. The weak pointer lets it do
        // nothing then, where a captured this would dangle.
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        main->GuiQueueAddCall(
            [self]() {
                auto alive = std::static_pointer_cast<TCtrlConnec>(self.lock());
                if (!alive)
                    return;
                // The call runs from the queue, outside the outer try, so it needs handlers of its
                // own. The wait ends only after onCtrlConnected has returned; a retry leaves the
                // wait on.
                try {
                    if (ICtrlConnecNotif* n = alive->notif())
                        n->onCtrlConnected();
                    alive->waitEnd();
                } catch (const ETaskRetry&) {
                    // The queue runs the call again.
                    throw;
                } catch (const std::exception& e) {
                    alive->waitEndEx(e);
                }
            },
            false);
    } catch (const ECancel&) {
        // A cancel ends the wait without being passed on as an error.
        waitEnd();
    } catch (const std::exception& e) {
        waitEndEx(e, EditLogin);
    }
}

void TCtrlConnec::updateProgressBar(int value, int total, const TLangText& text)
{
    // The lambda reads the arguments by reference, so this relies on onMainThreadChecked having
    // run it before returning. loadAllTemplatesFrames relies on the same for its list.
    onMainThreadChecked([&]() {
        // Widening to qint64 before the multiplication keeps value * 100 from overflowing an int.
        // The division truncates: 3 of 8 gives 37. A total of zero gives 0 instead of a division
        // by zero.
        ProgressBarConnect->setValue(total > 0 ? int(qint64(value) * 100 / total) : 0);
        ProgressBarConnect->show();
        OnStatusText(text.Text({value, total}));
    });
}

void TCtrlConnec::hideProgressBar()
{
    onMainThreadChecked([&]() { ProgressBarConnect->hide(); });
}

// Everything the shop offers, now, through the root the main window holds.
void TCtrlConnec::loadAllForInitData(const std::shared_ptr<TShopInfo>& root)
{
    IMainFrame* main = webSvcFrame();
    QDRconsumer2* boot = root->Consumer();
    // Cards, photo products and calendars share one template load, so any one of them is enough to
    // need it.
    const bool templates = boot->HasCard() || boot->HasPhotoProduct() || boot->HasCalendar();
    root->CommonLoadForce(main);
    if (boot->HasPrint())
        root->ProdPrintLoadForce(main);
    // Handed to both the template and the book load, and read only after them. It stays false when
    // neither runs, and the scrap visuals are then skipped.
    bool scrapNeeded = false;
    if (templates)
        root->ProdTplLoadForce(main, scrapNeeded);
    if (boot->HasBook())
        root->ProdBookLoadForce(main, scrapNeeded);
    const TShopInfo::TPictureProgress progress = [this](int done, int total, const TLangText& text) {
        updateProgressBar(done, total, text);
    };
    root->loadVisualsDatas(main, progress);
    if (scrapNeeded)
        root->loadScrapDatas(main, progress);
    // The front print load below reports through the status text alone, so the bar goes first;
    // loadAllTemplatesFrames shows it again for its own count.
    hideProgressBar();
    status(ltxtLoadingFrontPrintImages.Text());
    root->loadFrontPrint(main);
    if (templates)
        loadAllTemplatesFrames(root->TSprodTplInfo());
    status(ltxtLoadingLanguages.Text());
    loadAllLanguages();
}

void TCtrlConnec::loadAllTemplatesFrames(double stamp)
{
    IMainFrame* main = webSvcFrame();
    const std::shared_ptr<TTemplatesInfo> templates = WorkflowData<TTemplatesInfo>(fMain);
    updateProgressBar(0, 1, ltxtLoadingTemplatesFrames);
    QList<TTemplatesInfo::TplInfoRec> list;
    // The list is fetched on the main thread into a local one, and the loop then works on that.
    onMainThreadChecked([&]() { list = templates->getTplInfoList(); });
    const int count = int(list.size());
    updateProgressBar(0, count, ltxtLoadingTemplatesFrames);
    // The bar moves after each template: with 4 templates, the second one done gives 50. Since
    // updateProgressBar checks for a cancel, the loop can stop between two templates. An empty
    // list leaves the bar at 0 and skips the loop.
    for (int i = 0; i < count; ++i) {
        TTemplatesInfo::loadTplInfo(main, list.at(i), stamp);
        updateProgressBar(i + 1, count, ltxtLoadingTemplatesFrames);
    }
    hideProgressBar();
}

// A failure here is only traced, so missing dictionaries do not fail the connection; a cancel
// still gets through.
void TCtrlConnec::loadAllLanguages()
{
    try {
        auto* window = dynamic_cast<TMainNavi*>(fMain);
        if (window == nullptr)
            return;
        TMainLanguageHost& host = window->LanguageHost();
        TLanguages languages;
        const QString path = TFileTools::SafeJoin(host.LangCachePath(), QStringLiteral("lang_choices.xml"));
        if (QFileInfo::exists(path))
            languages.loadFromXmlFile(path, false);
        // The codes are copied out first, because LanguageLoad is handed languages itself and
        // should not run in the middle of a walk over its list.
        QStringList codes;
        for (const LangChoice2* choice : languages.getLanguages())
            codes << choice->IsoCode();
        // Each dictionary goes to the cache; the window keeps its language.
        for (const QString& code : codes)
            TLanguageLoader::LanguageLoad(host, languages, code, false, true);
    } catch (const ECancel&) {
        throw;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlConnec.loadAllLanguages"), &e);
    }
}

// Agreeing resumes the enrolment through goNextProc; refusing clears the status and ends the wait.
// The popup keeps the bare fphotActivKey pointer until its OnClose, so the step must not replace
// that record while the popup is open.
void TCtrlConnec::privacyPolicyAsk()
{
    std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
    TCtrlPopupWebBrowserPrivacyPolicy::Open(
        fMain, fphotActivKey.get(),
        [self]() {
            if (auto alive = std::static_pointer_cast<TCtrlConnec>(self.lock()))
                alive->goNextProc();
        },
        [self]() {
            if (auto alive = std::static_pointer_cast<TCtrlConnec>(self.lock())) {
                alive->status(QString());
                alive->waitEnd();
            }
        },
        false);
}
