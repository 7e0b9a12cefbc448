#pragma once
// The long-text popups: the terms of sale (TCtrlPopupCgv), the kiosk
// conditions of use (TCtrlPopupCondKioskUse) and the shop's terms of
// service (TCtrlPopupCgu), over one base that measures,
// paints, pages and prints a long text (TCtrlPopupCgBase).
//
// The text is painted on a layout inside a scroll box. The first paint
// measures the text once for the paint rectangle and queues, on the "GUI
// Queue", a call that gives the layout the text's full height, so that the
// box scrolls over all of it. When the terms are mandatory the customer
// must have scrolled to the end before Accept accepts: each earlier press
// scrolls one box height further.

#include "interfaces/tasks/ThreadTask.h"
#include "shell/controllers/CtrlPopupHard.h"
#include "shell/popups/CgTextLayout.h"

#include <QFont>
#include <QGroupBox>
#include <QPushButton>
#include <QRectF>
#include <QScrollArea>

#include <functional>

class QPainter;
class QPrinter;

class TCtrlPopupCgBase : public TCtrlPopupHard {
    Q_OBJECT
public:
    TCtrlPopupCgBase(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl = nullptr);
    ~TCtrlPopupCgBase() override;

    void OnClose() override;
    void OnStatusText(const QString& text) override {}
    void OnWaitStart() override {}
    void OnWaitEnd() override {}

    // The extent of the text word-wrapped into r's width from its top left,
    // measured on the painter's device; kept in cache (fTextRect when none)
    // until the paint rectangle changes or the layout is resized.
    QRectF getTextRect(QPainter& canvas, const QRectF& r, QRectF* cache, const QString& text);
    // Paints page n (from 1) of the text into r; with a layout, the layout
    // is given the text's height through the "GUI Queue".
    void paintTextOnCanvas(QPainter& canvas, const QRectF& r, const QString& text, QWidget* layout, int page,
                           QRectF* cache);
    void OnTextLayoutResize();

    QFont& Font() { return fFont; }
    IThreadTaskPtr ResizeTask() const { return fResizeTask; }

protected:
    // The rectangle of the layout that the text is painted into.
    static QRectF textPaintRect(QWidget* layout);

    QRectF fTextRect;
    QRectF fTextRectRef;
    IThreadTaskPtr fResizeTask;
    QFont fFont;
};

class TCtrlPopupCgv : public TCtrlPopupCgBase {
    Q_OBJECT
    Q_PROPERTY(QGroupBox* GroupBoxPopUpCgv MEMBER GroupBoxPopUpCgv)
    Q_PROPERTY(QWidget* LayoutPopUpCgvButtons MEMBER LayoutPopUpCgvButtons)
    Q_PROPERTY(QPushButton* ButtonPopUpCgvSave MEMBER ButtonPopUpCgvSave)
    Q_PROPERTY(QPushButton* ButtonPopUpCgvPrint MEMBER ButtonPopUpCgvPrint)
    Q_PROPERTY(QPushButton* ButtonPopUpCgvAccept MEMBER ButtonPopUpCgvAccept)
    Q_PROPERTY(QPushButton* ButtonPopUpCgvRefuse MEMBER ButtonPopUpCgvRefuse)
    Q_PROPERTY(QScrollArea* VertScrollBoxPopUpCgvContent MEMBER VertScrollBoxPopUpCgvContent)
    Q_PROPERTY(TCgTextLayout* LayoutPopUpCgvDetails MEMBER LayoutPopUpCgvDetails)
public:
    static constexpr int ButtonRowHeight = 57;
    static constexpr int ButtonPitch = 150;

    TCtrlPopupCgv(IMainFrame* mainFrame, QWidget* backgroundPanel, std::function<void()> acceptProc = {});

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;

    void ButtonPopUpCgvAcceptClick();
    void ButtonPopUpCgvRefuseClick();
    void ButtonPopUpCgvPrintClick();
    void ButtonPopUpCgvSaveClick();
    // Prints the terms on the printer given (the print button uses the
    // default printer); answers the number of pages.
    int printTo(QPrinter& printer);
    // Writes the terms into a text file (UTF-8, CRLF line ends); a name
    // without extension gets ".txt". Answers the path written.
    QString saveTo(const QString& fileName);
    // The save dialog (tests replace it): answers the chosen path or nothing.
    static void setSaveDialog(std::function<QString(const QString& title)> dialog);
    // The default printer (tests send the print to a PDF file).
    static void setPrinterSetup(std::function<void(QPrinter& printer)> setup);
    // The layout's scale factor (1 on a wide box).
    double ButtonsScale() const { return fButtonsScale; }

private:
    void LayoutPopUpCgvDetailsPaint(QPainter& canvas, const QRectF& rect);
    void disconnectButtons();

    std::function<void()> fAcceptProc;
    double fButtonsScale = 1;
    QList<QMetaObject::Connection> fClicks;
    QGroupBox* GroupBoxPopUpCgv = nullptr;
    QWidget* LayoutPopUpCgvButtons = nullptr;
    QPushButton* ButtonPopUpCgvSave = nullptr;
    QPushButton* ButtonPopUpCgvPrint = nullptr;
    QPushButton* ButtonPopUpCgvAccept = nullptr;
    QPushButton* ButtonPopUpCgvRefuse = nullptr;
    QScrollArea* VertScrollBoxPopUpCgvContent = nullptr;
    TCgTextLayout* LayoutPopUpCgvDetails = nullptr;
};

class TCtrlPopupCondKioskUse : public TCtrlPopupCgBase {
    Q_OBJECT
    Q_PROPERTY(QGroupBox* GroupBoxPopUpCondKioskUse MEMBER GroupBoxPopUpCondKioskUse)
    Q_PROPERTY(QWidget* LayoutPopUpCondKioskUseButtons MEMBER LayoutPopUpCondKioskUseButtons)
    Q_PROPERTY(QPushButton* ButtonPopUpCondKioskUseDisagree MEMBER ButtonPopUpCondKioskUseDisagree)
    Q_PROPERTY(QPushButton* ButtonPopUpCondKioskUseAgree MEMBER ButtonPopUpCondKioskUseAgree)
    Q_PROPERTY(QScrollArea* VertScrollBoxPopUpCondKioskUseContent MEMBER VertScrollBoxPopUpCondKioskUseContent)
    Q_PROPERTY(TCgTextLayout* LayoutPopUpCondKioskUseDetails MEMBER LayoutPopUpCondKioskUseDetails)
public:
    TCtrlPopupCondKioskUse(IMainFrame* mainFrame, QWidget* backgroundPanel, std::function<void()> acceptProc = {});

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    // A click beside the box does nothing.
    void PanelClick(QObject* sender) override {}

    void ButtonPopUpCondKioskUseAgreeClick();
    void ButtonPopUpDisagreeClick();
    QString Text() const { return fTxt; }
    // The readable default conditions of the current language.
    static QString defaultConditionsText();

private:
    std::function<void()> fAcceptProc;
    QString fTxt;
    QList<QMetaObject::Connection> fClicks;
    QGroupBox* GroupBoxPopUpCondKioskUse = nullptr;
    QWidget* LayoutPopUpCondKioskUseButtons = nullptr;
    QPushButton* ButtonPopUpCondKioskUseDisagree = nullptr;
    QPushButton* ButtonPopUpCondKioskUseAgree = nullptr;
    QScrollArea* VertScrollBoxPopUpCondKioskUseContent = nullptr;
    TCgTextLayout* LayoutPopUpCondKioskUseDetails = nullptr;
};

// The opener of the terms of service that wants the customer's answer (the
// order recap): told of Agree or Disagree before the popup closes.
class ICtrlPopupCguNotif {
public:
    virtual ~ICtrlPopupCguNotif() = default;
    virtual void onPopupCguAgree(QObject* sender) = 0;
    virtual void onPopupCguDisagree(QObject* sender) = 0;
};

// The shop's terms of service. With a notifier the customer agrees or
// disagrees; without one (the menu's command) it is read only, with one
// "Close" button. A click beside the box never closes it.
class TCtrlPopupCgu : public TCtrlPopupCgBase {
    Q_OBJECT
    Q_PROPERTY(QGroupBox* GroupBoxPopUpCgu MEMBER GroupBoxPopUpCgu)
    Q_PROPERTY(QWidget* LayoutPopUpCguButtons MEMBER LayoutPopUpCguButtons)
    Q_PROPERTY(QPushButton* ButtonPopUpCguAgree MEMBER ButtonPopUpCguAgree)
    Q_PROPERTY(QPushButton* ButtonPopUpCguDisagree MEMBER ButtonPopUpCguDisagree)
    Q_PROPERTY(QScrollArea* VertScrollBoxPopUpCguContent MEMBER VertScrollBoxPopUpCguContent)
    Q_PROPERTY(TCgTextLayout* LayoutPopUpCguDetails MEMBER LayoutPopUpCguDetails)
public:
    // notif may be nothing (read only); it must outlive the popup or be
    // forgotten through forgetNotif.
    TCtrlPopupCgu(IMainFrame* mainFrame, ICtrlPopupCguNotif* notif, QWidget* backgroundPanel);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    void PanelClick(QObject* sender) override {}

    void ButtonPopUpCguAgreeClick();
    void ButtonPopUpCguDisagreeClick();
    void forgetNotif() { fNotif = nullptr; }
    double ButtonsScale() const { return fButtonsScale; }

private:
    ICtrlPopupCguNotif* fNotif;
    double fButtonsScale = 1;
    QList<QMetaObject::Connection> fClicks;
    QGroupBox* GroupBoxPopUpCgu = nullptr;
    QWidget* LayoutPopUpCguButtons = nullptr;
    QPushButton* ButtonPopUpCguAgree = nullptr;
    QPushButton* ButtonPopUpCguDisagree = nullptr;
    QScrollArea* VertScrollBoxPopUpCguContent = nullptr;
    TCgTextLayout* LayoutPopUpCguDetails = nullptr;
};
