/*
 * Shows a shop's privacy policy in the embedded browser popup and turns the customer's answer into
 * one of two callbacks. Open stores the callbacks and the shop record before the popup joins the
 * stack, because OnOpen and startBrowser read them. With an accept callback, OnOpen shows the
 * accept button and an explanatory text; without one the popup is for reading only. startBrowser
 * loads the page, or takes the accept path by itself when there is no policy address. OnClose
 * drops the callbacks and the record again.
 */
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Photographe2.h"
#include "platform/gui/StyleLookup.h"
#include "shell/main/MainNavi.h"

#include <QBoxLayout>
#include <QPointer>
#include <QTimer>

TCtrlPopupWebBrowserPrivacyPolicy::TCtrlPopupWebBrowserPrivacyPolicy(IMainFrame* mainFrame, QWidget* backgroundPanel)
    : TCtrlPopupWebBrowserBase(mainFrame, backgroundPanel)
{
    fOriginalWidth = ReferenceWidth;
    fOriginalHeight = ReferenceHeight;
    fMarginsWidth = 5;
}

TCtrlPopupWebBrowserPrivacyPolicy::~TCtrlPopupWebBrowserPrivacyPolicy()
{
    // The label is a child of the main window's group box, which may be destroyed first. The
    // QPointer is null in that case, and also after OnClose, so the delete does nothing then.
    delete fTextExplanatory;
}

std::shared_ptr<TCtrlPopupWebBrowserPrivacyPolicy> TCtrlPopupWebBrowserPrivacyPolicy::Open(
    IMainFrame* main, Photographe2* shop, const TThreadProc& onAccept, const TThreadProc& onRefuse,
    bool returnToConnecScreen)
{
    // Without the panel, EappBase is thrown before a popup has been created.
    auto* panel = qobject_cast<QWidget*>(main->GetFieldValueByName(QStringLiteral("PanelPopUpWebBrowser")));
    if (panel == nullptr)
        throw EappBase(QStringLiteral("TCtrlPopupWebBrowserPrivacyPolicy: no web-browser panel"));
    auto popup = ctrlCreate<TCtrlPopupWebBrowserPrivacyPolicy>(main, panel);
    popup->fAcceptProc = onAccept;
    popup->fRefuseProc = onRefuse;
    popup->fPhotographeActivKey = shop;
    popup->fReturnToConnecScreenMsg = returnToConnecScreen;
    main->popupAdd(popup->AsPopup());
    return popup;
}

// An address "policy_[langCode].htm" with the code "?fr" becomes "policy_fr.htm". Every occurrence
// of the marker is replaced, and an address without it comes back unchanged.
QString TCtrlPopupWebBrowserPrivacyPolicy::PolicyUrl(const QString& address, const QString& languageCode)
{
    QString code = languageCode;
    code.remove(QLatin1Char('?'));
    QString url = address;
    return url.replace(QStringLiteral("[langCode]"), code);
}

void TCtrlPopupWebBrowserPrivacyPolicy::OnOpen(IMainFrame* mainFrame)
{
    gbPopUpWebBrowser->setTitle(ltxtPrivacyPolicy.Text());
    // Drops the connection of an earlier opening, so that one click does not run the accept
    // procedure twice.
    disconnect(fAcceptClick);
    if (fAcceptProc) {
        btnPopUpWebBrowserAccept->setText(ltxtAgree.Text());
        btnPopUpWebBrowserAccept->show();
        fAcceptClick = connect(btnPopUpWebBrowserAccept, &QPushButton::clicked, this, [this]() {
            guarded("TCtrlPopupWebBrowserPrivacyPolicy.execAcceptProc", [this]() { execAcceptProc(); });
        });
        delete fTextExplanatory;
        fTextExplanatory = new QLabel(ltxtIfYouHaveReadAndAgreeThePrivacy.Text(), gbPopUpWebBrowser);
        fTextExplanatory->setObjectName(QStringLiteral("TextPopUpWebBrowserExplanatory"));
        platform::setStyleLookup(fTextExplanatory, QStringLiteral("WebBrowserExplanatory"));
        fTextExplanatory->setTextFormat(Qt::PlainText);
        fTextExplanatory->setWordWrap(true);
        fTextExplanatory->setAlignment(Qt::AlignCenter);
        fTextExplanatory->setContentsMargins(20, 5, 20, 5);
        // 60 for the text plus the 5 above and the 5 below set as margins: 70 in all.
        fTextExplanatory->setFixedHeight(ExplanationHeight + 10);
        if (auto* column = qobject_cast<QBoxLayout*>(gbPopUpWebBrowser->layout()))
            column->addWidget(fTextExplanatory);
        fTextExplanatory->show();
    } else {
        btnPopUpWebBrowserAccept->hide();
    }
    TCtrlPopupWebBrowserBase::OnOpen(mainFrame);
}

void TCtrlPopupWebBrowserPrivacyPolicy::OnClose()
{
    TCtrlPopupWebBrowserBase::OnClose();
    // Emptying the callbacks also releases what they captured. This can happen while one of them
    // is still running, which is why execAcceptProc and execRefuseProc call a copy.
    fAcceptProc = nullptr;
    fRefuseProc = nullptr;
    fPhotographeActivKey = nullptr;
    btnPopUpWebBrowserAccept->hide();
    disconnect(fAcceptClick);
    gbPopUpWebBrowser->setTitle(QString());
    delete fTextExplanatory;
    fTextExplanatory = nullptr;
}

// The dark background does not close the policy: only its buttons do.
void TCtrlPopupWebBrowserPrivacyPolicy::PanelClick(QObject*) {}

// Without a refuse procedure the base class handles the click. Otherwise only a yes runs
// execRefuseProc; this method gives no procedure for a no, so the popup stays as it is. The weak
// pointer covers a popup that has gone by the time the answer comes.
void TCtrlPopupWebBrowserPrivacyPolicy::ButtonCloseClick(QObject* sender)
{
    if (!fRefuseProc) {
        TCtrlPopupWebBrowserBase::ButtonCloseClick(sender);
        return;
    }
    const TLangText& question = fReturnToConnecScreenMsg ? ltxtReturnToTheConnectionScreen : ltxtReturnToTheActivationScreen;
    std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
    fMain->ConfirmYesNo(question.Text(), [self]() {
        if (auto alive = std::static_pointer_cast<TCtrlPopupWebBrowserPrivacyPolicy>(self.lock()))
            alive->execRefuseProc();
    });
}

// This page is not read: the scan only keeps its rhythm while the browser lives.
void TCtrlPopupWebBrowserPrivacyPolicy::browserPageScanDo()
{
    if (WebBrowser() != nullptr)
        browserPageScanSchedule();
}

void TCtrlPopupWebBrowserPrivacyPolicy::startBrowser()
{
    TCtrlPopupWebBrowserBase::startBrowser();
    if (fPhotographeActivKey == nullptr || fPhotographeActivKey->PolitiqueConfidentialiteUrl().isEmpty()) {
        // Nothing to read means nothing to refuse. The popup is still being
        // added to the stack: it closes right after.
        QPointer<TCtrlPopupWebBrowserPrivacyPolicy> guard(this);
        // Holds the popup until the timer has fired, on a later pass of the event loop. In the
        // read-only form there is no accept procedure, so execAcceptProc just closes the popup.
        std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
        QTimer::singleShot(0, this, [guard, keep]() {
            if (guard)
                guarded("TCtrlPopupWebBrowserPrivacyPolicy.execAcceptProc", [&]() { guard->execAcceptProc(); });
        });
        return;
    }
    const QString url = PolicyUrl(fPhotographeActivKey->PolitiqueConfidentialiteUrl(), fMain->Lang());
    debugTrace(QStringLiteral("TCtrlPopupWebBrowserPrivacyPolicy.startBrowser: url=%s"), {url});
    // The address comes from the shop's record: only a web page is opened.
    // Anything else shows as a page that did not load; the customer can
    // still answer.
    if (!browserUrlAllowed(QUrl(url))) {
        errorTrace(QStringLiteral("TCtrlPopupWebBrowserPrivacyPolicy.startBrowser: not a web address: %s"), {url});
        lblPopUpWebBrowserStatus->setText(ltxtPageLoadError.Text());
        return;
    }
    if (WebBrowser() != nullptr && WebBrowser()->Service() != nullptr)
        WebBrowser()->Service()->setUrl(QUrl(url));
}

void TCtrlPopupWebBrowserPrivacyPolicy::stopBrowser()
{
    TCtrlPopupWebBrowserBase::stopBrowser();
}

void TCtrlPopupWebBrowserPrivacyPolicy::BrowserEndLoadStatusMessage(QString& text)
{
    text.clear();
}

// The procedure may itself close the popup, so keep holds the object and proc is a copy that
// OnClose cannot empty during the call. Close comes last: a procedure that throws leaves the popup
// open. An empty procedure means closing only.
void TCtrlPopupWebBrowserPrivacyPolicy::execAcceptProc()
{
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    if (const TThreadProc proc = fAcceptProc)
        proc();
    Close();
}

// Follows the same pattern as execAcceptProc, and is reached only after the customer has confirmed
// the question of ButtonCloseClick.
void TCtrlPopupWebBrowserPrivacyPolicy::execRefuseProc()
{
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    if (const TThreadProc proc = fRefuseProc)
        proc();
    Close();
}

void installPrivacyPolicyPopup(TMainNavi& window)
{
    // A refused policy ends the connection: back to the connection screen.
    window.setPrivacyPolicyPopupFactory(
        [](TMainNavi& main, Photographe2* shop, const TThreadProc& onAccept, const TThreadProc& onRefuse) {
            // The true selects the question about returning to the connection screen; the
            // enrolment passes false and gets the one about the activation screen.
            return TCtrlPopupWebBrowserPrivacyPolicy::Open(&main, shop, onAccept, onRefuse, true)->AsPopup();
        });
    TMainNavi* main = &window;
    // Empty callbacks make this the read-only form. The shop record is asked for at each opening,
    // not once at installation, so a shop connected later is the one shown.
    window.setPopupOpener(QStringLiteral("TCtrlPopupWebBrowserPrivacyPolicy"), [main]() {
        TCtrlPopupWebBrowserPrivacyPolicy::Open(main, main->GetWebSvcPhotographer(), {}, {}, false);
    });
}
