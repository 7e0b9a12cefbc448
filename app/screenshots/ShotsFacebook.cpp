// Screenshots of the social network: the login popup (the scripted engine
// shows a rendition of the demo shop's login dialog) and the pictures of an
// album of the demo user, logged in against the demo shop's stand-in and put
// into a print order, drawn from their downloaded files.
#include "PictureStage.h"
#include "ShotStage.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/products/TirageProduct.h"
#include "service/net/NetHttp.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "sources/facebook/KDfsFacebook.h"
#include "steps/media/CtrlPopupWebBrowserFacebook.h"
#include "steps/select/CtrlSelectImagePrint.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

// Puts the main window into two scenes and grabs each: the login popup, then the selection step
// holding an album of the demo user. The first needs no login. The second depends on demoLogin,
// which trades a code from the test endpoint for a logged-in graph; that graph becomes a session
// under the window's folder root, the album is looked up beneath it, and its pictures go either to
// the print product or to the sample source. settle runs between the steps, because the window's
// work advances only while its queue and events are pumped. The session and the order are cleared
// again at the end.
const char* const LoginPageHtml =
    "<html><body style=\"background:#e9ebee;font-family:sans-serif;margin:0\">"
    "<div style=\"background:#3b5998;color:#ffffff;padding:10px 16px;font-size:18px\"><b>Social network (demo)</b></div>"
    "<table align=\"center\" width=\"86%\" cellpadding=\"16\" style=\"background:#ffffff;margin-top:18px\"><tr><td>"
    "<p style=\"color:#555\">Log in to let <b>Studio Lumi&egrave;re</b> see your photos.</p>"
    "<p style=\"font-size:14px;margin-bottom:4px\">E-mail</p>"
    "<p style=\"border:1px solid #bbb;padding:7px;font-size:15px;margin-top:0\">alex.demo@example.org</p>"
    "<p style=\"font-size:14px;margin-bottom:4px\">Password</p>"
    "<p style=\"border:1px solid #bbb;padding:7px;font-size:15px;margin-top:0\">&bull;&bull;&bull;&bull;&bull;&bull;&bull;&bull;</p>"
    "<table width=\"100%\" cellpadding=\"9\"><tr>"
    "<td align=\"center\" style=\"background:#dddddd\">Cancel</td><td width=\"10\"></td>"
    "<td align=\"center\" style=\"background:#3b5998;color:#ffffff\">Log in</td></tr></table>"
    "</td></tr></table></body></html>";

// Pumps for a fixed number of rounds instead of waiting for a signal. Each round takes up to 20
// queue tasks and stops early once onProcessTask returns false. The sleeps alone add up to 40 x 5
// = 200 ms, or 40 x 25 = 1000 ms with a list, which leaves other threads time to deliver bitmaps.
void settle(TMainNavi& window, TKDguiVarSizeListViewImgSelBase* list = nullptr)
{
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
        }
        if (list) {
            // The list's timer handler is called by hand, then repaint draws at once instead of
            // queueing a paint event, so each round shows what has arrived so far.
            list->onTimer();
            list->repaint();
        }
        QCoreApplication::processEvents();
        QThread::msleep(list ? 25 : 5);
    }
}

// The popups are resized before the pumping, so that the events this causes are handled before the
// grab.
bool saveShot(TMainNavi& window, const QDir& dir, const QString& name)
{
    window.popupResize();
    settle(window);
    return shots::grabTo(window, dir, name);
}

// The demo user logged in as the popup would leave it, through the stand-in's
// test code (no browser draws here).
TFacebookGraphPhotoPtr demoLogin(TMainNavi& window)
{
    // Without this variable no request is sent, and the null result makes the caller skip the
    // album.
    const QString base = qEnvironmentVariable(TFacebookHosts::OverrideEnv);
    if (base.isEmpty())
        return nullptr;
    const TFacebookHosts hosts = TFacebookHosts::FromConfig(window.Config());
    auto graph = std::make_shared<TFacebookGraphPhoto>(hosts);
    const QString redirect = TCtrlPopupWebBrowserFacebook::RedirectUri(&window);
    TNetHttp http;
    http.SetCaFile(hosts.caFile);
    QByteArray request = QJsonDocument(QJsonObject{{"redirect_uri", redirect}}).toJson();
    QBuffer source(&request);
    source.open(QIODevice::ReadOnly);
    QByteArray answer;
    QBuffer response(&answer);
    response.open(QIODevice::WriteOnly);
    // The path is appended to base as it is, so the variable's value has to end with a slash.
    http.HttpPost(base + QStringLiteral("_control/social/code"), source, response);
    // An answer that is not JSON, or has no such key, gives an empty string here instead of an
    // error; the loginObj check at the end decides whether the login worked.
    const QString code = QJsonDocument::fromJson(answer).object().value(QStringLiteral("code")).toString();
    TWebBrowserFacebookHelper helper(graph, QStringLiteral("demo-app-1042"), QStringLiteral("demo-app-secret-7731"),
                                     redirect);
    // No browser loads the start page here. The answer is handed in directly afterwards, carrying
    // the state the graph holds once this call is done.
    helper.StartUrl(QStringLiteral("user_photos"));
    helper.ResponsePageScanOk({graph->FacebookState(), code, {}, {}, {}});
    return graph->loginObj() ? graph : nullptr;
}

} // namespace

// Returns false when a shot fails or an exception is caught. An album skipped for lack of a login,
// order or format is not a failure: the result of the login shot is returned.
bool shootFacebook(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    try {
        window.popupCloseAll();
        settle(window);
        auto popup = TCtrlPopupWebBrowserFacebook::Open(&window);
        // With another engine the cast gives null and the popup is shot with whatever it shows.
        if (auto* engine = dynamic_cast<TFakeBrowserEngineBasic*>(popup->WebBrowser()->Service()))
            engine->setHtml(QString::fromUtf8(LoginPageHtml));
        settle(window);
        // The &= operator does not short-circuit, so a failed shot is remembered while the later
        // ones are still taken.
        ok &= saveShot(window, outDir, prefix + QStringLiteral("facebook-login"));
        window.popupCloseAll();
        settle(window);

        TFacebookGraphPhotoPtr graph = demoLogin(window);
        IKDfsRootPtr root = window.FileSystemFolderRoot();
        auto sessions = root ? std::dynamic_pointer_cast<TKDfsFacebookSessionsRoot>(
                                   root->FolderFind(TKDfsFacebookSessionsRoot::SubId()))
                             : nullptr;
        TPrintOrder* order = window.GetOrder();
        TTirageList* formats = window.GetWebSvcPrintProducts();
        if (!graph || !sessions || !order || !formats || formats->Count() == 0) {
            std::fprintf(stderr, "facebook: no demo login, order or print format\n");
            return ok;
        }
        // The session goes in before the album lookup below, whose path starts from this login's
        // id.
        sessions->AddGraphSession(graph);
        window.orderReset(false);
        settle(window);
        window.popupCloseAll();
        StepsWorkflowDataRegister();
        auto source = std::make_shared<TSampleDataSource>(&window, QString());
        window.setWorkflowData(WorkflowDataSourceClass(), source);
        WorkflowDataReset<TWorkflowDataProductPrint>(&window);
        window.setWorkflowType(TWorkflowPrint);
        // The order is fetched anew because the pointer checked above was taken before orderReset.
        // Format 101 is preferred; the first format is the fallback, and it exists because an
        // empty list has already returned.
        TTirageProduct* product = window.GetOrder()->TirageProductAdd(
            formats->findById(101) ? formats->findById(101) : (*formats)[0], 1);
        WorkflowDataPrint(&window)->setCurrentPrintProduct(product);
        // A login id of 55 would give "facebook:/55/700001". If nothing is found, the loop below
        // runs zero times and the step is shown without album pictures.
        IKDfsFolderPtr album = root->FolderFind(QStringLiteral("facebook:/") + graph->loginId() + QStringLiteral("/700001"));
        // At home the list shows the order's pictures, elsewhere those of
        // the browsed source.
        const bool home = window.QDRdesign() == qdrd_home;
        for (auto images = album ? album->Images() : nullptr; images && images->MoveNext();) {
            TOrderImagePtr picture = images->Current();
            if (!home) {
                // The source owns the picture from here on. The local pointer is empty after the
                // move, so the rest of the loop body must not run.
                source->pictures.push_back(std::move(picture));
                continue;
            }
            TOrderImageBase* given = picture.get();
            // Getting the same object back means the product has kept it, so the local pointer
            // must let go or the picture would be deleted twice. If another object comes back, the
            // local pointer deletes this one at the end of the round.
            if (product->ImageUsedSet(given, 1) == given)
                (void)picture.release();
        }
        const TWorkflowStep step = TWorkflowStepClasses::Step(QStringLiteral("TCtrlSelectImagePrint"));
        window.setWorkflowStepMax(step);
        window.goWorkflowStep(step, false);
        settle(window);
        window.popupCloseAll();
        if (auto select = std::dynamic_pointer_cast<TCtrlSelectImagePrint>(window.ActiveStep()); select && select->List()) {
            settle(window, select->List());
            window.popupCloseAll();
            settle(window, select->List());
            ok &= saveShot(window, outDir, prefix + QStringLiteral("facebook-album"));
        }
        sessions->SessionClear();
        window.orderReset(false);
        settle(window);
        window.popupCloseAll();
        window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
        settle(window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "facebook: %s\n", e.what());
        ok = false;
    }
    return ok;
}
