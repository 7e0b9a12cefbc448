/*
 * Shows a message with an icon, a title and one or two buttons, and runs the procedure that
 * belongs to the way the box was left. The click handlers do not run anything themselves: they
 * arrange the stored procedures and call Close, and OnClose then picks what to run.
 * fMsgBoxBtnProc2 thus serves as the slot for the chosen answer, while fCloseProc, if still set,
 * goes before it. Keys take the same path, because AnswerKey clicks the buttons.
 */
#include "shell/popups/CtrlPopupMsgBox.h"

#include "foundation/core/Guard.h"
#include "foundation/image/ImageTools.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/ScaleLayer.h"
#include "platform/gui/StyleLookup.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TCtrlPopupMsgBox::TCtrlPopupMsgBox(IMainFrame* mainFrame, QWidget* backgroundPanel, const QString& icon,
                                   const QString& title, const QString& msg, const QString& btnText1,
                                   const TThreadProc& btnProc1, const QString& btnText2, const TThreadProc& btnProc2,
                                   bool cancelIfClickOut, const TThreadProc& closeProc)
    : TCtrlPopupHard(mainFrame, backgroundPanel, nullptr), fMsgBoxBtnProc1(btnProc1), fMsgBoxBtnProc2(btnProc2),
      fMsgBoxCancelIfClickOut(cancelIfClickOut), ficon(icon), ftitle(title), fmsg(msg), fbtnText1(btnText1),
      fbtnText2(btnText2), fCloseProc(closeProc)
{
    fOriginalWidth = BoxWidth;
    fOriginalHeight = BoxHeight;
}

void TCtrlPopupMsgBox::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    debugTrace(QStringLiteral("TCtrlPopupMsgBox.OnOpen: title=%s, message=%s"), {ftitle, fmsg});
    // Cleared first, so that a failed load leaves an empty label and not the picture it showed
    // before. The failure is only traced: the question still has to reach the user. A 200 x 100
    // picture in a 50 x 50 label becomes 50 x 25.
    ImagePopUpMsgBox->clear();
    try {
        const QImage picture = TImageTools::LoadBitmapFromRes(ficon);
        ImagePopUpMsgBox->setPixmap(QPixmap::fromImage(picture).scaled(ImagePopUpMsgBox->size(), Qt::KeepAspectRatio,
                                                                       Qt::SmoothTransformation));
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlPopupMsgBox.OnOpen"), &e);
    }
    GroupBoxPopUpMsgBox->setTitle(ftitle);
    TextPopUpMsgBox->setText(fmsg);
    // An empty text hides its button, which is how a box gets a single one. AnswerKey relies on
    // this hidden state.
    for (auto [button, text] : {std::pair{ButtonPopUpMsgBox1, fbtnText1}, std::pair{ButtonPopUpMsgBox2, fbtnText2}}) {
        button->setText(text);
        button->setVisible(!text.isEmpty());
    }
    // Opening the same box again would otherwise connect a second handler and answer each click
    // twice.
    disconnectButtons();
    fClick1 = connect(ButtonPopUpMsgBox1, &QPushButton::clicked, this,
                      [this]() { guarded("TCtrlPopupMsgBox.ButtonPopUpMsgBox1Click", [this]() { ButtonPopUpMsgBox1Click(); }); });
    fClick2 = connect(ButtonPopUpMsgBox2, &QPushButton::clicked, this,
                      [this]() { guarded("TCtrlPopupMsgBox.ButtonPopUpMsgBox2Click", [this]() { ButtonPopUpMsgBox2Click(); }); });
    // A single button is the box's one primary action.
    platform::setStyleLookup(ButtonPopUpMsgBox1,
                             fbtnText2.isEmpty() ? QStringLiteral("BackBtnNext") : QStringLiteral("BackBtnPrevious"));
    // The first button answers the box ("OK", "Yes"): it is the default one
    // and holds the focus, so Enter answers it; Escape is the second.
    ButtonPopUpMsgBox1->setDefault(true);
    ButtonPopUpMsgBox2->setDefault(false);
    ButtonPopUpMsgBox1->setFocus(Qt::OtherFocusReason);
}

// Returns true for Enter and Escape even when no button could be clicked, so the key goes no
// further; other keys give false. Nothing of the box is used after click(), since the click may
// close it.
bool TCtrlPopupMsgBox::AnswerKey(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!ButtonPopUpMsgBox1->isHidden() && ButtonPopUpMsgBox1->isEnabled())
            ButtonPopUpMsgBox1->click();
        return true;
    }
    if (key == Qt::Key_Escape) {
        // With two buttons Escape gives the second answer. With one it falls back to the first, so
        // Escape on a plain "OK" box runs that button's procedure. isHidden looks at the button's
        // own state, not at whether its parents are on screen.
        QPushButton* cancel = !ButtonPopUpMsgBox2->isHidden() ? ButtonPopUpMsgBox2 : ButtonPopUpMsgBox1;
        if (cancel->isEnabled())
            cancel->click();
        return true;
    }
    return false;
}

void TCtrlPopupMsgBox::disconnectButtons()
{
    disconnect(fClick1);
    disconnect(fClick2);
}

void TCtrlPopupMsgBox::ButtonPopUpMsgBox1Click()
{
    debugTrace(QStringLiteral("TCtrlPopupMsgBox.ButtonPopUpMsgBox1Click: btn=%s called"), {ButtonPopUpMsgBox1->text()});
    // Close may drop the last other reference to this box; this one keeps it alive until the
    // method returns.
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    // Both lines must come before Close: fCloseProc would win over the answer, and OnClose reads
    // only the second slot, so the first procedure is moved there.
    fCloseProc = nullptr;
    fMsgBoxBtnProc2 = fMsgBoxBtnProc1;
    Close();
}

void TCtrlPopupMsgBox::ButtonPopUpMsgBox2Click()
{
    debugTrace(QStringLiteral("TCtrlPopupMsgBox.ButtonPopUpMsgBox2Click: btn=%s called"), {ButtonPopUpMsgBox2->text()});
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    // The second procedure is already in the slot OnClose reads, so only fCloseProc has to go.
    fCloseProc = nullptr;
    Close();
}

void TCtrlPopupMsgBox::PanelClick(QObject* sender)
{
    // Unlike the buttons, a click outside leaves fCloseProc set. On closing, that one runs if it
    // was given, otherwise the second button's procedure.
    if (!fMsgBoxCancelIfClickOut)
        return;
    debugTrace(QStringLiteral("TCtrlPopupMsgBox.PanelClick -> close"));
    TCtrlPopupHard::PanelClick(sender);
}

// Exactly one procedure runs; its failure goes on to the popup stack.
void TCtrlPopupMsgBox::OnClose()
{
    TCtrlPopupHard::OnClose();
    disconnectButtons();
    // Taken into a local and cleared from the members before it runs, so a second OnClose finds
    // nothing to repeat.
    TThreadProc toRun = fCloseProc ? fCloseProc : fMsgBoxBtnProc2;
    fCloseProc = nullptr;
    fMsgBoxBtnProc1 = nullptr;
    fMsgBoxBtnProc2 = nullptr;
    if (toRun)
        toRun();
}

// The box keeps its design size and shrinks with a narrow window, never in
// height alone.
void TCtrlPopupMsgBox::OnPopupResize(QWidget* mainWindow)
{
    if (!fbg)
        return;
    const double scale = platform::fitScale(fbg->width(), BoxWidth + 40);
    // A resize that leaves the scale as it is, such as one in height alone, ends here without a
    // new layout.
    if (platform::appliedScale(GroupBoxPopUpMsgBox) == scale)
        return;
    platform::applyScale(GroupBoxPopUpMsgBox, scale);
    GroupBoxPopUpMsgBox->setFixedSize(platform::scaledSize(QSize(BoxWidth, BoxHeight), scale));
}
