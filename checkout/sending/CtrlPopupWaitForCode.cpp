/*
 * Holds a send back until someone types the right code or the request file disappears, then calls
 * one of two callbacks. OnOpen reads the code, creates the file and starts a polling timer;
 * okClick and timerTick both end in authorized, while cancelClick takes the other way out. fDone
 * makes the first outcome the only one, so a late click or tick does nothing. A missing file means
 * "authorized", so polling has to be over before the popup deletes the file itself. The widgets
 * stay in the panel, while both timers are made for one opening and dropped in OnClose.
 */
#include "checkout/sending/CtrlPopupWaitForCode.h"

#include "foundation/core/AppException.h"
#include "foundation/format/Format.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangText.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/StyleLookup.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TLangText ltxtWaitForCodeTitle(QStringLiteral(u"Authorization required"));
TLangText ltxtWaitForCodeText(
    QStringLiteral(u"Please ask the shop's staff to authorize your order."));
TLangText ltxtWaitForCodeWrong(QStringLiteral(u"Wrong code"));
TLangText ltxtOk(QStringLiteral(u"OK"));
TLangText ltxtCancel(QStringLiteral(u"Cancel"));

// Shared by all popups of this class, and read each time a delay is computed.
int sDelayUnitMs = 1000;

} // namespace

TCtrlPopupWaitForCode::TCtrlPopupWaitForCode(IMainFrame* mainFrame, QWidget* backgroundPanel, TProc sendOrder,
                                             TProc cancelled)
    : TCtrlPopupHard(mainFrame, (BuildForm(backgroundPanel), backgroundPanel)),
      fSendOrder(std::move(sendOrder)),
      fCancelled(std::move(cancelled))
{
    fOriginalWidth = 526;
    fOriginalHeight = 278;
    if (backgroundPanel != nullptr) {
        EditPassWordImpBorne = backgroundPanel->findChild<QLineEdit*>(QStringLiteral("EditPassWordImpBorne"));
        ButtonPopupPwdImpBorneCancel = backgroundPanel->findChild<QPushButton*>(QStringLiteral("ButtonPopupPwdImpBorneCancel"));
        ButtonPopupPwdImpBorneOk = backgroundPanel->findChild<QPushButton*>(QStringLiteral("ButtonPopupPwdImpBorneOk"));
        LayoutPopupPwdImpBorneButtoms = backgroundPanel->findChild<QWidget*>(QStringLiteral("LayoutPopupPwdImpBorneButtoms"));
        LabelPopupPwdImpBorneError = backgroundPanel->findChild<QLabel*>(QStringLiteral("LabelPopupPwdImpBorneError"));
    }
}

// Covers a popup destroyed without OnClose. After a normal close the file is already gone and the
// call does nothing.
TCtrlPopupWaitForCode::~TCtrlPopupWaitForCode()
{
    deleteRequestFile();
}

void TCtrlPopupWaitForCode::SetWrongCodeDelayUnitMs(int ms)
{
    sDelayUnitMs = ms;
}

// With the unit at 1000 ms, wrong codes 1, 2, 3 and 6 give 1, 2, 4 and 32 s. The seventh gives a
// factor of 64, which the second limit cuts to 60 s. Capping the shift at 6 also keeps a large
// count from overflowing the factor.
int TCtrlPopupWaitForCode::WrongCodeDelayMs(int wrongCount)
{
    if (wrongCount <= 0)
        return 0;
    const int factor = 1 << qMin(wrongCount - 1, 6);
    return qMin(sDelayUnitMs * factor, sDelayUnitMs * 60);
}

// Does nothing when the panel already has the form, so the constructor can call it each time. The
// object names set here are the ones the constructor searches for: a name changed in one place
// only leaves that pointer null.
void TCtrlPopupWaitForCode::BuildForm(QWidget* panel)
{
    if (panel == nullptr || panel->findChild<QGroupBox*>(QStringLiteral("GroupBoxPopupPwdImpBorne")) != nullptr)
        return;
    auto* grid = qobject_cast<QGridLayout*>(panel->layout());
    if (panel->layout() == nullptr)
        grid = new QGridLayout(panel);
    auto* box = new QGroupBox(panel);
    box->setObjectName(QStringLiteral("GroupBoxPopupPwdImpBorne"));
    platform::setStyleLookup(box, QStringLiteral("GroupBoxSimpleStyle"));
    box->setMaximumSize(526, 278);
    box->setMinimumWidth(300);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(12);
    auto* title = new QLabel(ltxtWaitForCodeTitle.Text(), box);
    title->setObjectName(QStringLiteral("LabelPopupPwdImpBorneTitle"));
    platform::setStyleLookup(title, QStringLiteral("SendingPopupTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text = new QLabel(ltxtWaitForCodeText.Text(), box);
    text->setObjectName(QStringLiteral("LabelPopupPwdImpBorneText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("EditPassWordImpBorne"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setAlignment(Qt::AlignCenter);
    column->addWidget(edit);
    auto* error = new QLabel(box);
    error->setObjectName(QStringLiteral("LabelPopupPwdImpBorneError"));
    platform::setStyleLookup(error, QStringLiteral("SendingPopupError"));
    error->setAlignment(Qt::AlignCenter);
    column->addWidget(error);
    auto* buttons = new QWidget(box);
    buttons->setObjectName(QStringLiteral("LayoutPopupPwdImpBorneButtoms"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* cancel = new QPushButton(ltxtCancel.Text(), buttons);
    cancel->setObjectName(QStringLiteral("ButtonPopupPwdImpBorneCancel"));
    platform::setStyleLookup(cancel, QStringLiteral("SendingButtonSecondary"));
    auto* ok = new QPushButton(ltxtOk.Text(), buttons);
    ok->setObjectName(QStringLiteral("ButtonPopupPwdImpBorneOk"));
    platform::setStyleLookup(ok, QStringLiteral("SendingButtonPrimary"));
    row->addWidget(cancel);
    row->addWidget(ok);
    column->addWidget(buttons);
    if (grid != nullptr)
        grid->addWidget(box, 0, 0, Qt::AlignCenter);
}

// The order matters: the request file must exist before the timer starts, or the first tick would
// take its absence for an authorization. If the file cannot be created, the exception leaves
// before any button is connected or any timer runs.
void TCtrlPopupWaitForCode::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    fDone = false;
    fWrongCount = 0;
    EditPassWordImpBorne->clear();
    LabelPopupPwdImpBorneError->clear();
    ButtonPopupPwdImpBorneOk->setEnabled(true);
    // The code first: without one nobody may print here, and no request
    // file is left waiting.
    fPwd = fMain->PasswordForDirectPrintOrBurn().toLower();
    fFicKDPwdImpBorne = fMain->Config()->CalcFileKioskLockedPath();
    {
        // The private temporary folder holds it; a file left by a crash goes
        // first, then the new one is created, never opened through a link.
        QFile::remove(fFicKDPwdImpBorne);
        // The file object lives in this inner block, so the file is closed before polling begins.
        // NewOnly makes the open fail if something still has that name after the removal.
        QFile file(fFicKDPwdImpBorne);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || file.write((QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + QLatin1Char('\n')).toUtf8())
                   < 0) {
            const QString why = file.errorString();
            throw EappBase(Format(QStringLiteral("Failed to create fic ImpBorne %s"), {why}));
        }
    }
    connect(ButtonPopupPwdImpBorneOk, &QPushButton::clicked, this,
            [this]() { guarded("TCtrlPopupWaitForCode.OK", [this]() { okClick(); }); });
    connect(ButtonPopupPwdImpBorneCancel, &QPushButton::clicked, this,
            [this]() { guarded("TCtrlPopupWaitForCode.Cancel", [this]() { cancelClick(); }); });
    connect(EditPassWordImpBorne, &QLineEdit::returnPressed, this,
            [this]() { guarded("TCtrlPopupWaitForCode.OK", [this]() { okClick(); }); });
    fTimerImp = new QTimer(fbg);
    fTimerImp->setObjectName(QStringLiteral("TimerImp"));
    fTimerImp->setInterval(600);
    fTimerImp->setSingleShot(true);
    connect(fTimerImp, &QTimer::timeout, this,
            [this]() { guarded("TCtrlPopupWaitForCode.Timer", [this]() { timerTick(); }); });
    fTimerImp->start();
    EditPassWordImpBorne->setFocus();
}

// Reached from the OK button and from the Return key. Return does not pass through the button, so
// the enabled state is tested here too; otherwise the key could get round the waiting time.
void TCtrlPopupWaitForCode::okClick()
{
    if (fDone || !ButtonPopupPwdImpBorneOk->isEnabled())
        return;
    // Both sides are in lower case, so the case typed does not matter. An empty code matches
    // nothing: without the first test, OK on an empty field would authorize.
    if (!fPwd.isEmpty() && EditPassWordImpBorne->text().toLower() == fPwd) {
        authorized();
        return;
    }
    // A wrong code: the next try waits, longer after each one.
    ++fWrongCount;
    EditPassWordImpBorne->clear();
    LabelPopupPwdImpBorneError->setText(ltxtWaitForCodeWrong.Text());
    ButtonPopupPwdImpBorneOk->setEnabled(false);
    EditPassWordImpBorne->setEnabled(false);
    // Created at the first wrong code and reused for the next ones, so its slot is connected once
    // per opening.
    if (fRetryTimer == nullptr) {
        fRetryTimer = new QTimer(fbg);
        fRetryTimer->setSingleShot(true);
        connect(fRetryTimer, &QTimer::timeout, this, [this]() {
            ButtonPopupPwdImpBorneOk->setEnabled(true);
            EditPassWordImpBorne->setEnabled(true);
            EditPassWordImpBorne->setFocus();
        });
    }
    // fWrongCount already includes this failure, so the first wrong code waits one unit, not zero.
    fRetryTimer->start(WrongCodeDelayMs(fWrongCount));
}

// fDone and the timer stop come before Close, because closing deletes the request file and a later
// tick would read that as a second authorization.
void TCtrlPopupWaitForCode::authorized()
{
    if (fDone)
        return;
    fDone = true;
    if (fTimerImp)
        fTimerImp->stop();
    // Copied to a local so that the call after Close does not depend on the popup's own members.
    TProc send = fSendOrder;
    Close();
    if (send)
        send();
}

// Mirrors authorized with the other callback. Setting fDone first keeps the file's removal on
// closing from turning a cancel into a send.
void TCtrlPopupWaitForCode::cancelClick()
{
    if (fDone)
        return;
    fDone = true;
    if (fTimerImp)
        fTimerImp->stop();
    TProc cancelled = fCancelled;
    Close();
    if (cancelled)
        cancelled();
}

// The timer is single-shot and started again only at the end, so polling stops by itself once the
// file is gone or fDone is set.
void TCtrlPopupWaitForCode::timerTick()
{
    if (fDone)
        return;
    if (!QFileInfo::exists(fFicKDPwdImpBorne)) {
        authorized();
        return;
    }
    fTimerImp->start();
}

void TCtrlPopupWaitForCode::deleteRequestFile()
{
    if (!fFicKDPwdImpBorne.isEmpty() && QFileInfo::exists(fFicKDPwdImpBorne) && !QFile::remove(fFicKDPwdImpBorne))
        errorTrace(QStringLiteral("TCtrlPopupWaitForCode: cannot delete %s"), {fFicKDPwdImpBorne});
}

// Timers go first, the request file last, so no tick can see the file missing. Dropping the
// connections matters because the widgets stay in the panel: a second opening would otherwise run
// each click twice.
void TCtrlPopupWaitForCode::OnClose()
{
    TCtrlPopupHard::OnClose();
    if (fTimerImp) {
        fTimerImp->stop();
        fTimerImp->disconnect(this);
        // timerTick can bring about this close from inside the timer's own timeout signal, so the
        // timer is deleted later, from the event loop, and not under its running signal.
        fTimerImp->deleteLater();
        fTimerImp = nullptr;
    }
    if (fRetryTimer) {
        // Its slot would enable and focus the code field after the popup has closed.
        fRetryTimer->stop();
        fRetryTimer->deleteLater();
        fRetryTimer = nullptr;
    }
    if (ButtonPopupPwdImpBorneOk)
        ButtonPopupPwdImpBorneOk->disconnect(this);
    if (ButtonPopupPwdImpBorneCancel)
        ButtonPopupPwdImpBorneCancel->disconnect(this);
    if (EditPassWordImpBorne)
        EditPassWordImpBorne->disconnect(this);
    deleteRequestFile();
}

void TCtrlPopupWaitForCode::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHard::OnPopupResize(mainWindow);
}
