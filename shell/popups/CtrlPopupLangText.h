#pragma once
// The language popup: the one place where the application's language is
// chosen and loaded. In a choice mode it shows one button per language of
// the language list; a tap makes that language the window's and loads it.
// In LangLoad mode it shows only the waiting state while the window's
// current language loads on the "WebSvc Queue"; it closes itself when the
// load ends, whether it succeeded or not (the queue shows a failure).

#include "shell/controllers/CtrlPopupHard.h"

#include <QGroupBox>
#include <QScrollArea>

#include <memory>

class TLanguages;

enum class TCtrlPopupLangMode : quint8 { LangLoad, LangChoose, LangChooseForKiosk };

class TCtrlPopupLangText : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelPopupLangText MEMBER PanelPopupLangText)
    Q_PROPERTY(QGroupBox* GroupBoxPopupLangText MEMBER GroupBoxPopupLangText)
    Q_PROPERTY(QScrollArea* VertScrollBoxPopupLangText MEMBER VertScrollBoxPopupLangText)
    Q_PROPERTY(QWidget* LayoutPopUpLangText MEMBER LayoutPopUpLangText)
public:
    static constexpr int ButtonHeight = 70;
    static constexpr int ButtonPitch = 80;
    static constexpr int ButtonSideMargin = 150;
    static constexpr int BoxChrome = 130;
    static constexpr int BoxWidth = 600;
    static constexpr int NarrowSideGap = 16;

    TCtrlPopupLangText(IMainFrame* mainFrame, QWidget* backgroundPanel, TCtrlPopupLangMode mode);
    ~TCtrlPopupLangText() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    void PanelClick(QObject* sender) override;
    // A language button was tapped.
    void OnFlagClick(const QString& isoCode);

    TCtrlPopupLangMode Mode() const { return fMode; }
    // The scale of the popup on a narrow window (1 from 600 pixels on).
    double Scale() const { return fScale; }

protected:
    void OnWaitStart() override;
    void OnWaitEnd() override;

private:
    void StartAsyncLanguageLoad();
    void AsyncLanguageLoad(const QString& isoCode, bool required);
    void BuildPopupLangTextChoice();
    void ClearPopupLangText();

    std::unique_ptr<TLanguages> fLG;
    TCtrlPopupLangMode fMode;
    double fScale = 1;
    bool fWaitLocked = false;
    QWidget* PanelPopupLangText = nullptr;
    QGroupBox* GroupBoxPopupLangText = nullptr;
    QScrollArea* VertScrollBoxPopupLangText = nullptr;
    QWidget* LayoutPopUpLangText = nullptr;
};

// Builds the popup's frame into its background panel (the main form).
void buildPopupLangTextPanel(QWidget* panel);
