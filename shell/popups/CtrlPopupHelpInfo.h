#pragma once
// One-time hints shown while the customer works through a product (how many
// photos to select, enough are selected, how to reorder pages, how to order
// a print). Each kind is shown once: at the kiosk once per order (or per
// product), elsewhere once for good, remembered in the settings until the
// cache is cleared. The key of a kind is its short name, the workflow type
// and the derived popup's suffix, for example "PhotoMin.TWorkflowAlbum.Multi".
// A hint that is not to be shown raises ECancel from OnOpen, which the
// popup stack takes as a silent refusal.
//
// The screens that show hints create the derived popup on the main window's
// PanelPopupHelpInfo and add it to the popup stack (openPopupHelpInfo).

#include "shell/controllers/CtrlPopupHard.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QPointer>

class TProductBase;

class TCtrlPopupHelpInfo : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelPopupHelpInfo MEMBER PanelPopupHelpInfo)
    Q_PROPERTY(QGroupBox* GroupBoxPopupHelpInfo MEMBER GroupBoxPopupHelpInfo)
    Q_PROPERTY(QWidget* LayoutPopupHelpInfo MEMBER LayoutPopupHelpInfo)
    Q_PROPERTY(QLabel* LabelPopupHelpInfoText MEMBER LabelPopupHelpInfoText)
    Q_PROPERTY(QLabel* LabelPopupHelpInfoText2 MEMBER LabelPopupHelpInfoText2)
    Q_PROPERTY(QWidget* FlowLayoutPopupHelpInfoButtons MEMBER FlowLayoutPopupHelpInfoButtons)
    Q_PROPERTY(QPushButton* ButtonPopupHelpInfoCancel MEMBER ButtonPopupHelpInfoCancel)
    Q_PROPERTY(QPushButton* ButtonPopupHelpInfoOk MEMBER ButtonPopupHelpInfoOk)
public:
    TCtrlPopupHelpInfo(IMainFrame* mainFrame, QWidget* backgroundPanel);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    bool OnStepChangeAutoClose() override { return true; }

    // The short name of the kind ("PhotoMin", ...): a fixed name, since it is
    // stored in the settings.
    virtual QString miniName() const = 0;
    virtual void getMiniClassName(QString& text);
    virtual void getTitle(QString& text) = 0;
    virtual void getContent(QString& text) = 0;
    virtual void getContent2(QString& text) { text.clear(); }
    virtual bool needBtnOk() { return true; }
    virtual void getBtnOkText(QString& text);
    virtual void getBtnOkCallback(QObject* sender);
    virtual bool needBtnCancel() { return false; }
    virtual void getBtnCancelText(QString& text) { text.clear(); }
    virtual void getBtnCancelCallback(QObject* sender) {}

    // The kiosk keeps the once-per-kind record with the current product
    // instead of the order.
    void setProductInfo(bool productInfo) { fProductInfo = productInfo; }
    // The name of a workflow type as keys carry it ("TWorkflowAlbum").
    static QString workflowTypeName(TWorkflowType type);
    // The product of the workflow in progress, or none.
    static TProductBase* currentProduct(IMainFrame* main);

protected:
    bool fProductInfo = false;
    QWidget* PanelPopupHelpInfo = nullptr;
    QGroupBox* GroupBoxPopupHelpInfo = nullptr;
    QWidget* LayoutPopupHelpInfo = nullptr;
    QLabel* LabelPopupHelpInfoText = nullptr;
    QLabel* LabelPopupHelpInfoText2 = nullptr;
    QWidget* FlowLayoutPopupHelpInfoButtons = nullptr;
    QPushButton* ButtonPopupHelpInfoCancel = nullptr;
    QPushButton* ButtonPopupHelpInfoOk = nullptr;

private:
    QMetaObject::Connection fOkClick;
    QMetaObject::Connection fCancelClick;
};

class TCtrlPopupHelpInfoPhotoMin : public TCtrlPopupHelpInfo {
    Q_OBJECT
public:
    // minPhotos: the workflow's minimum number of photos (below 0: the
    // current photo book's).
    TCtrlPopupHelpInfoPhotoMin(IMainFrame* mainFrame, QWidget* backgroundPanel, int minPhotos = -1);
    void OnOpen(IMainFrame* mainFrame) override;
    QString miniName() const override { return QStringLiteral("PhotoMin"); }
    void getMiniClassName(QString& text) override;
    void getTitle(QString& text) override;
    void getContent(QString& text) override;

private:
    int fMinPhotosGiven;
    int fPhotoMin = 0;
};

class TCtrlPopupHelpInfoPhotoOk : public TCtrlPopupHelpInfo {
    Q_OBJECT
public:
    using TCtrlPopupHelpInfo::TCtrlPopupHelpInfo;
    void OnOpen(IMainFrame* mainFrame) override;
    QString miniName() const override { return QStringLiteral("PhotoOk"); }
    void getMiniClassName(QString& text) override;
    void getTitle(QString& text) override;
    void getContent(QString& text) override;
    void getBtnOkText(QString& text) override;
    void getBtnOkCallback(QObject* sender) override;
    bool needBtnCancel() override { return !onePhotoPerPage(); }
    void getBtnCancelText(QString& text) override;
    void getBtnCancelCallback(QObject* sender) override;

private:
    bool onePhotoPerPage();
};

class TCtrlPopupHelpInfoPageOrder : public TCtrlPopupHelpInfo {
    Q_OBJECT
public:
    using TCtrlPopupHelpInfo::TCtrlPopupHelpInfo;
    void OnOpen(IMainFrame* mainFrame) override;
    QString miniName() const override { return QStringLiteral("PageOrder"); }
    void getTitle(QString& text) override { text.clear(); }
    void getContent(QString& text) override;
};

class TCtrlPopupHelpInfoPrintSelection : public TCtrlPopupHelpInfo {
    Q_OBJECT
public:
    using TCtrlPopupHelpInfo::TCtrlPopupHelpInfo;
    ~TCtrlPopupHelpInfoPrintSelection() override;
    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    QString miniName() const override { return QStringLiteral("PrintSelection"); }
    void getTitle(QString& text) override { text.clear(); }
    void getContent(QString& text) override;
    void getContent2(QString& text) override;
    // Places the full-screen icon just after the second text.
    void OnLabelResize();
    QWidget* ButtonFullscreen() const { return fButtonFullscreen.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> fButtonFullscreen;
};

// Makes the hint on the main window's PanelPopupHelpInfo and adds it to the
// popup stack (a hint already shown, or declined, does not open).
template <class T, class... Args>
std::shared_ptr<T> openPopupHelpInfo(IMainFrame* main, Args&&... args)
{
    auto* panel = qobject_cast<QWidget*>(main->GetFieldValueByName(QStringLiteral("PanelPopupHelpInfo")));
    std::shared_ptr<T> popup = ctrlCreate<T>(main, panel, std::forward<Args>(args)...);
    main->popupAdd(popup->AsPopup());
    return popup;
}
