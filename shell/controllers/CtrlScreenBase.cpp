/*
 * Carries the life cycle shared by steps and popups. initFromMain binds a controller's widget
 * properties to the main window's components by name, then OnOpen and OnClose frame its use. A
 * wait is counted by waitStart and ended by waitEnd, waitEndError or waitEndEx, which a worker may
 * call too: their bodies are moved to the main thread. While a wait lasts the controller holds a
 * shared pointer to itself. A list of living controllers lets a closing main window clear their
 * fMain, which is why many methods test it.
 */
#include "shell/controllers/CtrlScreenBase.h"

#include "shell/controllers/AppDate.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "platform/MainThread.h"
#include "platform/gui/StyleLookup.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/controllers/MainFieldRegistry.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <mutex>
#include <stdexcept>
#include <unordered_set>

namespace {

// Atomic, so LiveCount can read it without taking gLiveMutex.
std::atomic<int> gLiveControllers{0};

// Every controller alive, for MainFrameGone.
std::mutex gLiveMutex;
// Hold gLiveMutex for every use of the returned set.
std::unordered_set<TCtrlScreenBase*>& liveControllers()
{
    static std::unordered_set<TCtrlScreenBase*> live;
    return live;
}

const char* const MainThreadOnlyText =
    "Call to this function is forbidden for current thread, allowed only for main thread";

} // namespace

// ---- TCtrlScreenBase -------------------------------------------------------

TCtrlScreenBase::TCtrlScreenBase(IMainFrame* mainFrame, QObject* owner) : fMain(mainFrame)
{
    ++gLiveControllers;
    const std::lock_guard<std::mutex> lock(gLiveMutex);
    liveControllers().insert(this);
}

TCtrlScreenBase::~TCtrlScreenBase()
{
    --gLiveControllers;
    const std::lock_guard<std::mutex> lock(gLiveMutex);
    liveControllers().erase(this);
}

// Controllers of another main window keep their pointer. The lock keeps a controller from leaving
// the set, and so from finishing its destruction, while the loop touches it.
void TCtrlScreenBase::MainFrameGone(IMainFrame* mainFrame)
{
    const std::lock_guard<std::mutex> lock(gLiveMutex);
    for (TCtrlScreenBase* controller : liveControllers())
        if (controller->fMain == mainFrame)
            controller->fMain = nullptr;
}

QString TCtrlScreenBase::ClassName() const
{
    return QString::fromLatin1(metaObject()->className());
}

bool TCtrlScreenBase::isMainThread()
{
    return platform::isMainThread();
}

void TCtrlScreenBase::mainThreadCheck()
{
    if (!isMainThread())
        throw std::runtime_error(MainThreadOnlyText);
}

int TCtrlScreenBase::LiveCount()
{
    return gLiveControllers;
}

void TCtrlScreenBase::onMainThreadChecked(const std::function<void()>& fn)
{
    // The cancel check comes before the choice of thread, so it also applies to a call from the
    // main thread.
    TThreadTaskQueueWithoutThread::CheckCancel();
    if (isMainThread())
        fn();
    else
        TThreadTaskQueueWithoutThread::MainThreadSynchro(fn);
}

// ---- TCtrlCommonBase -------------------------------------------------------

TCtrlCommonBase::TCtrlCommonBase(IMainFrame* mainFrame, QObject* owner) : TCtrlScreenBase(mainFrame, owner) {}

TCtrlCommonBase::~TCtrlCommonBase()
{
    // In a destructor ClassName no longer sees the derived class, so the name initFromMain stored
    // is used; the call is only a fallback for a controller that was never initialised.
    infoTrace(QStringLiteral("Step stopping : %s %s"),
              {fClassName.isEmpty() ? ClassName() : fClassName, AppMemoryUsageStrReleaseFast()});
}

void TCtrlCommonBase::OnOpen(IMainFrame* mainFrame)
{
    if (mainFrame != nullptr)
        mainFrame->MemCheckAll(ClassName() + QStringLiteral(".OnOpen"));
}

void TCtrlCommonBase::OnClose()
{
    if (fMain != nullptr)
        fMain->MemCheckAll(ClassName() + QStringLiteral(".OnClose"));
}

// Published fields are the controller's own Q_PROPERTY entries of a QObject
// pointer type; QObject's own property (objectName) is not one of them.
void TCtrlCommonBase::initFromMain(IMainFrame* mainFrame)
{
    fClassName = ClassName();
    infoTrace(QStringLiteral("Step starting : %s %s"), {fClassName, AppMemoryUsageStrReleaseFast()});
    const QMetaObject* meta = metaObject();
    auto* registry = dynamic_cast<IMainFieldRegistry*>(mainFrame);
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        const QMetaType type = prop.metaType();
        // Properties of other types, such as numbers or texts, are not bound to components.
        if (!(type.flags() & QMetaType::PointerToQObject))
            continue;
        const QString name = QString::fromLatin1(prop.name());
        const QString prefix = QStringLiteral("TCtrlCommonBase.initFromMain / property ") + name + QStringLiteral(" of ") +
                               ClassName();
        QObject* value = mainFrame != nullptr ? mainFrame->GetFieldValueByName(name) : nullptr;
        // The registry can tell an unknown name from a known but empty field. Without it a null
        // value counts as not found, so the second error is then left for a component of the wrong
        // class.
        const bool known = registry != nullptr ? registry->HasFieldByName(name) : value != nullptr;
        if (!known)
            throw std::runtime_error((prefix + QStringLiteral(" not found in main frame")).toStdString());
        // A component of another class is as good as none for this field.
        if (value == nullptr || (type.metaObject() != nullptr && !value->metaObject()->inherits(type.metaObject())))
            throw std::runtime_error((prefix + QStringLiteral(" found in main frame but empty")).toStdString());
        // The variant is built with the property's own pointer type from the address of value,
        // since it copies the pointer and not the object.
        prop.write(this, QVariant(type, &value));
    }
}

void TCtrlCommonBase::status(const QString& text)
{
    onMainThreadChecked([&]() { OnStatusText(text); });
}

namespace {

// Runs an end of wait on the main thread for a worker. A worker whose task is
// cancelled meanwhile is refused the main-thread call before it runs (the
// cancel reaches the task as ECancel); the wait must end all the same, or the
// screen would stay locked: then only its count goes down, from the main
// thread's loop, and the cancel goes on to the task.
void endWaitFromWorker(const std::shared_ptr<TCtrlCommonBase>& screen, const std::function<void()>& body)
{
    // Tells a refused call from a body that ran and threw. In the second case waitEnd has normally
    // lowered the count already, and posting another would take away the hold of a different wait.
    bool ran = false;
    try {
        TThreadTaskQueueWithoutThread::MainThreadSynchro([&ran, &body]() {
            ran = true;
            body();
        });
    } catch (...) {
        // The posted call owns the screen through its shared pointer, so the screen lives until
        // the count has gone down.
        if (!ran)
            platform::mainThreadPost([screen]() { screen->waitEnd(); });
        throw;
    }
}

} // namespace

void TCtrlCommonBase::waitStart()
{
    mainThreadCheck();
    // Waits may nest: two starts and two ends take the count 0, 1, 2, 1, 0, with OnWaitStart run
    // at the first start and OnWaitEnd at the last end. OnWaitStart runs before the count rises,
    // so if it throws no wait is left open.
    if (fWaitLck == 0)
        OnWaitStart();
    ++fWaitLck;
    if (!fWaitSelf)
        fWaitSelf = shared_from_this();
}

void TCtrlCommonBase::waitEnd()
{
    auto body = [this]() {
        // A surplus end is ignored, so the count never falls below zero and OnWaitEnd is not run
        // twice for one wait.
        if (fWaitLck <= 0)
            return;
        --fWaitLck;
        if (fWaitLck > 0)
            return;
        // The last hold: OnWaitEnd runs while this object is still held.
        std::shared_ptr<TCtrlScreenBase> keep = std::move(fWaitSelf);
        OnWaitEnd();
    };
    if (isMainThread())
        body();
    else
        endWaitFromWorker(std::static_pointer_cast<TCtrlCommonBase>(shared_from_this()), body);
}

// The message box takes the keyboard while it is open and leaves none when
// it closes: the faulty field gets it back once the box is gone.
TThreadProc TCtrlCommonBase::focusAfterMessage(const QPointer<QWidget>& focus)
{
    if (!focus)
        return {};
    return [focus]() {
        // The timer has the widget as its context and is dropped if the widget is destroyed first.
        // A widget hidden meanwhile, for example with its step, does not get the focus.
        QTimer::singleShot(0, focus.data(), [focus]() {
            if (focus && focus->isVisible())
                focus->setFocus();
        });
    };
}

void TCtrlCommonBase::waitEndError(const QString& errorText, QWidget* focusControl)
{
    // The widget may be destroyed before the main thread gets to the body; the QPointer is null
    // then and the focus step is skipped.
    QPointer<QWidget> focus(focusControl);
    auto body = [this, errorText, focus]() {
        // waitEnd may release the last hold on this object, and the lines after it still use it.
        std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
        waitEnd();
        if (focus)
            focus->setFocus();
        // An empty text ends the wait without a message; focus and status are handled as usual.
        // For a worker refused by a cancel none of this body runs, so no message appears either.
        if (!errorText.isEmpty() && fMain != nullptr)
            fMain->ShowError(errorText, focusAfterMessage(focus));
        status(QString());
    };
    if (isMainThread())
        body();
    else
        endWaitFromWorker(std::static_pointer_cast<TCtrlCommonBase>(shared_from_this()), body);
}

void TCtrlCommonBase::waitEndEx(const std::exception& e, QWidget* focusControl)
{
    QPointer<QWidget> focus(focusControl);
    // The exception is captured by reference, so the body must have run before this method
    // returns. The late call that endWaitFromWorker may post does not touch it.
    auto body = [this, &e, focus]() {
        std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
        waitEnd();
        // A failure to set the focus is swallowed, so that the error itself still gets shown.
        try {
            if (focus)
                focus->setFocus();
        } catch (...) {
        }
        if (fMain != nullptr)
            fMain->ShowEx(e, focusAfterMessage(focus));
        status(QString());
    };
    if (isMainThread())
        body();
    else
        endWaitFromWorker(std::static_pointer_cast<TCtrlCommonBase>(shared_from_this()), body);
}

QString appDateFormat()
{
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // A format such as dd.MM.yy becomes dd.MM.yyyy. One that already has yyyy must be left alone,
    // as the replacement would hit both of its halves and give eight letters.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString appDateToStr(const QDate& date)
{
    return QLocale::system().toString(date, appDateFormat());
}

QDate appStrToDate(const QString& text)
{
    // Blanks around the text are dropped, so a date pasted with a trailing space still reads.
    return QLocale::system().toDate(text.trimmed(), appDateFormat());
}

// Lengths are checked before the pattern. A maxLen of 0 means no upper limit, and an empty value
// passes only if minLen is 0 and the pattern, if there is one, accepts it; the date pattern does
// not.
bool TCtrlCommonBase::fieldOk(const QString& value, int maxLen, const QString& pattern, int minLen)
{
    if (value.length() < minLen)
        return false;
    if (maxLen > 0 && value.length() > maxLen)
        return false;
    if (pattern.isEmpty())
        return true;
    if (pattern == QLatin1String("date"))
        return appStrToDate(value).isValid();
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!re.isValid()) {
        // A pattern that does not compile fails the field rather than the form.
        errorTrace(QStringLiteral("TCtrlCommonBase.fieldOk: invalid pattern %s"), {pattern});
        return false;
    }
    // The match may lie anywhere in the value and ignores letter case: [0-9]+ accepts a1b. A
    // pattern meant for the whole value needs its own anchors.
    return re.match(value).hasMatch();
}

void TCtrlCommonBase::fieldCheck(QWidget* label, QLineEdit* edit, int maxLen, int minLen, const QString& pattern,
                                 bool setFocus)
{
    const bool ok = fieldOk(edit != nullptr ? edit->text() : QString(), maxLen, pattern, minLen);
    platform::setStyleLookup(label, ok ? QStringLiteral("lblFieldStyle") : QStringLiteral("lblFieldRequiredStyle"));
    platform::setStyleLookup(edit, ok ? QStringLiteral("editFieldStyle") : QStringLiteral("editFieldRequiredStyle"));
    if (ok)
        return;
    // Only the first faulty field of a round takes the focus. If the second and third of three
    // fields fail, the second gets it and lowers fFieldCheckOk, so the third is only marked. The
    // flag has to be true when a round begins, as this method never raises it.
    if (fFieldCheckOk && setFocus && edit != nullptr)
        edit->setFocus();
    fFieldCheckOk = false;
}

// Workflows that share a product kind share its data class. A workflow without product data, or
// one not listed here, ends in the exception, so a new type needs its own case.
std::shared_ptr<TWorkflowData> TCtrlCommonBase::workflowDataProduct(IMainFrame* main)
{
    switch (main->getWorkflowType()) {
    case TWorkflowPrint:
        return WorkflowData<TWorkflowDataProductPrint>(main);
    case TWorkflowCard:
    case TWorkflowDesignerPrint:
        return WorkflowData<TWorkflowDataProductCard>(main);
    case TWorkflowCalendarMonthly:
    case TWorkflowCalendarAnnual:
        return WorkflowData<TWorkflowDataProductCalendar>(main);
    case TWorkflowAlbum:
        return WorkflowData<TWorkflowDataProductAlbum>(main);
    case TWorkflowNone:
    case TWorkflowGift:
        break;
    }
    throw std::runtime_error("TCtrlCommonBase.workflowDataProduct: invalid workflow");
}

QString TCtrlCommonBase::AppMemoryUsageStr() const
{
    return fMain != nullptr ? fMain->AppMemoryUsageStr() : QString();
}

QString TCtrlCommonBase::AppMemoryUsageStrRelease() const
{
    return fMain != nullptr ? fMain->AppMemoryUsageStrRelease() : QString();
}

// Empty once the main window is gone; the destructor's trace counts on this, as a controller may
// outlive the window.
QString TCtrlCommonBase::AppMemoryUsageStrReleaseFast() const
{
    return fMain != nullptr ? fMain->AppMemoryUsageStrReleaseFast() : QString();
}

// ---- TCtrlStepBase ---------------------------------------------------------

TCtrlStepBase::TCtrlStepBase(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlCommonBase(mainFrame, tabItem), fStepTabItem(tabItem)
{
}

void TCtrlStepBase::OnClose()
{
    TCtrlCommonBase::OnClose();
    // A closed step waits for nothing more. Its tasks hold it themselves
    // while they run; one its queue drops unrun (the window closing, a send
    // stopped for the kiosk code) would leave it holding itself for ever.
    waitHoldRelease();
}

// ---- TCtrlPopupBase --------------------------------------------------------

TCtrlPopupBase::TCtrlPopupBase(IMainFrame* mainFrame, QObject* owner) : TCtrlCommonBase(mainFrame, owner) {}

void TCtrlPopupBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlCommonBase::OnOpen(mainFrame);
    fOpened = true;
}

void TCtrlPopupBase::OnClose()
{
    TCtrlCommonBase::OnClose();
    fOpened = false;
}

void TCtrlPopupBase::PanelClick(QObject* sender)
{
    Close();
}

// No earlier focus is remembered or given back: whichever widget has the keyboard just loses it.
void TCtrlPopupBase::RestoreFocus()
{
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}

void TCtrlPopupBase::Close()
{
    // Does nothing before OnOpen or after OnClose, so a repeated click cannot close the popup
    // twice. fOpened is lowered by OnClose, not here.
    if (fOpened && fMain != nullptr)
        fMain->popupClose(AsPopup());
}

std::shared_ptr<IMainPopupController> TCtrlPopupBase::AsPopup()
{
    // The controller must already be owned by a shared pointer, or shared_from_this throws. The
    // result is null for a class that does not implement IMainPopupController.
    return std::dynamic_pointer_cast<IMainPopupController>(shared_from_this());
}
