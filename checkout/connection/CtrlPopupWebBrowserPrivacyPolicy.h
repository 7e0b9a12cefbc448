#pragma once
// The shop's privacy policy, a page of the shop shown in the embedded
// browser, with "Agree" when the customer is asked to accept it (enrolment,
// or a policy changed since it was accepted) and without it when the policy
// is only read (the menu). The page address is the shop record's
// PolitiqueConfidentialiteUrl, "[langCode]" replaced by the language in use.
// The popup closes only through its buttons; with a refuse procedure the
// close button asks first.

#include "interfaces/tasks/ThreadTask.h"
#include "shell/browser/CtrlPopupWebBrowserBase.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

class Photographe2;
class TMainNavi;

class TCtrlPopupWebBrowserPrivacyPolicy : public TCtrlPopupWebBrowserBase {
    Q_OBJECT
    Q_PROPERTY(QPushButton* btnPopUpWebBrowserAccept MEMBER btnPopUpWebBrowserAccept)
public:
    static constexpr int ReferenceWidth = 700;
    static constexpr int ReferenceHeight = 450;
    static constexpr int ExplanationHeight = 60;

    TCtrlPopupWebBrowserPrivacyPolicy(IMainFrame* mainFrame, QWidget* backgroundPanel);
    ~TCtrlPopupWebBrowserPrivacyPolicy() override;

    // Makes the popup on the main window's web-browser panel, sets its
    // fields and adds it to the popup stack. Without onAccept it is the
    // read-only form; returnToConnecScreen chooses the close question.
    static std::shared_ptr<TCtrlPopupWebBrowserPrivacyPolicy> Open(IMainFrame* main, Photographe2* shop,
                                                                   const TThreadProc& onAccept,
                                                                   const TThreadProc& onRefuse,
                                                                   bool returnToConnecScreen);
    // The page address: "[langCode]" replaced by the language code without
    // any "?" (a language taken from the device carries one).
    static QString PolicyUrl(const QString& address, const QString& languageCode);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void PanelClick(QObject* sender) override;
    void ButtonCloseClick(QObject* sender) override;
    void browserPageScanDo() override;
    void startBrowser() override;
    void stopBrowser() override;
    void BrowserEndLoadStatusMessage(QString& text) override;
    void execAcceptProc();
    void execRefuseProc();

    // Set by the creator before the popup is added.
    TThreadProc fAcceptProc;
    TThreadProc fRefuseProc;
    Photographe2* fPhotographeActivKey = nullptr;
    bool fReturnToConnecScreenMsg = false;

    QLabel* TextExplanatory() const { return fTextExplanatory; }

protected:
    QPushButton* btnPopUpWebBrowserAccept = nullptr;

private:
    // Lives in the main window's group box while the popup is open.
    QPointer<QLabel> fTextExplanatory;
    QMetaObject::Connection fAcceptClick;
};

// The main window asks a changed policy through the popup and opens it for
// reading from its menu (the application installs both at start).
void installPrivacyPolicyPopup(TMainNavi& window);
