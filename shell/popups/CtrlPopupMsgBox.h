#pragma once
// The message box: an icon, a title, a text and one or two buttons over the
// dimmed panel PanelPopUpMsgBox. It is not modal for the calling code: the
// follow-up work comes as continuations, and exactly one of them runs when
// the box closes (the first button's, the second button's, or on any other
// close the close procedure when given, else the second continuation).
// Created and opened only by the main window's messageDlgCusto.

#include "interfaces/tasks/ThreadTask.h"
#include "shell/controllers/CtrlPopupHard.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

class TCtrlPopupMsgBox : public TCtrlPopupHard {
    Q_OBJECT
    Q_PROPERTY(QGroupBox* GroupBoxPopUpMsgBox MEMBER GroupBoxPopUpMsgBox)
    Q_PROPERTY(QPushButton* ButtonPopUpMsgBox1 MEMBER ButtonPopUpMsgBox1)
    Q_PROPERTY(QPushButton* ButtonPopUpMsgBox2 MEMBER ButtonPopUpMsgBox2)
    Q_PROPERTY(QLabel* ImagePopUpMsgBox MEMBER ImagePopUpMsgBox)
    Q_PROPERTY(QLabel* TextPopUpMsgBox MEMBER TextPopUpMsgBox)
    Q_PROPERTY(QWidget* LayoutPopUpMsgBoxButton MEMBER LayoutPopUpMsgBoxButton)
    Q_PROPERTY(QWidget* PanelPopupMsgBox MEMBER PanelPopupMsgBox)
public:
    static constexpr int BoxWidth = 535;
    static constexpr int BoxHeight = 303;

    TCtrlPopupMsgBox(IMainFrame* mainFrame, QWidget* backgroundPanel, const QString& icon, const QString& title,
                     const QString& msg, const QString& btnText1, const TThreadProc& btnProc1, const QString& btnText2,
                     const TThreadProc& btnProc2, bool cancelIfClickOut, const TThreadProc& closeProc);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;
    void PanelClick(QObject* sender) override;

    void ButtonPopUpMsgBox1Click();
    void ButtonPopUpMsgBox2Click();
    // Enter presses the default button (the first one: "OK", "Yes"), Escape
    // closes the box as its cancel button does (the second one, or the only
    // one). Answers whether the key was taken.
    bool AnswerKey(int key);

private:
    void disconnectButtons();

    QGroupBox* GroupBoxPopUpMsgBox = nullptr;
    QPushButton* ButtonPopUpMsgBox1 = nullptr;
    QPushButton* ButtonPopUpMsgBox2 = nullptr;
    QLabel* ImagePopUpMsgBox = nullptr;
    QLabel* TextPopUpMsgBox = nullptr;
    QWidget* LayoutPopUpMsgBoxButton = nullptr;
    QWidget* PanelPopupMsgBox = nullptr;

    TThreadProc fMsgBoxBtnProc1;
    TThreadProc fMsgBoxBtnProc2;
    bool fMsgBoxCancelIfClickOut;
    QString ficon;
    QString ftitle;
    QString fmsg;
    QString fbtnText1;
    QString fbtnText2;
    TThreadProc fCloseProc;
    QMetaObject::Connection fClick1;
    QMetaObject::Connection fClick2;
};
