#include "shell/events/MainLanguageHost.h"

#include "foundation/lang/LangText.h"
#include "foundation/settings/Config.h"
#include "interfaces/service/VXTLabService.h"
#include "service/net/NetErrors.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QWidget>

#include <stdexcept>

namespace {

// The application's number for the service's language operations.
constexpr int LangAppId = 4;

bool translated(const QObject* object)
{
    const QVariant flag = object->property(AutoTranslateProperty);
    return !flag.isValid() || flag.toBool();
}

QString unmarked(QString text)
{
    return text.remove(QChar(0x0002));
}

// A translation that two keys share carries the uniqueness mark, which the
// window never shows: the marked wording is kept on the object beside the
// shown one (property "langMarked_<slot>"), so that the next language starts
// from the text's own key and not from its twin's.
template <class Get, class Set>
void retranslate(QObject* object, const char* slot, Get get, Set set)
{
    const QString shown = get();
    if (shown.isEmpty())
        return;
    const QByteArray property = QByteArray("langMarked_") + slot;
    const QString marked = object->property(property.constData()).toString();
    const QString source = !marked.isEmpty() && unmarked(marked) == shown ? marked : shown;
    const QString next = langTranslate(source);
    const QString display = unmarked(next);
    object->setProperty(property.constData(), next != display ? QVariant(next) : QVariant());
    if (display != shown)
        set(display);
}

void refreshOne(QWidget* widget)
{
    if (!translated(widget))
        return;
    if (auto* label = qobject_cast<QLabel*>(widget))
        retranslate(label, "text", [label]() { return label->text(); }, [label](const QString& t) { label->setText(t); });
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        retranslate(button, "text", [button]() { return button->text(); },
                    [button](const QString& t) { button->setText(t); });
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        retranslate(box, "title", [box]() { return box->title(); }, [box](const QString& t) { box->setTitle(t); });
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        retranslate(edit, "placeholder", [edit]() { return edit->placeholderText(); },
                    [edit](const QString& t) { edit->setPlaceholderText(t); });
    retranslate(widget, "toolTip", [widget]() { return widget->toolTip(); },
                [widget](const QString& t) { widget->setToolTip(t); });
}

} // namespace

bool TMainLanguageHost::IsOnline()
{
    return fMain.IsOnline();
}

QString TMainLanguageHost::LangCachePath()
{
    if (auto* config = dynamic_cast<TConfig*>(fMain.Config()))
        return config->CalcCachePath();
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// The proxy of the queue the language task runs on: proxies belong to the
// queues' workers, never to the window.
std::shared_ptr<IVXTLabService> TMainLanguageHost::queueService()
{
    if (auto* queue = dynamic_cast<TThreadTaskQueue*>(TThreadTaskQueueWithoutThread::Current()))
        return queue->TThreadTaskQueue::GetWebSvcVXT();
    return nullptr;
}

QList<LangChoice2*> TMainLanguageHost::GetLangChoices()
{
    const auto service = queueService();
    if (!service)
        throw std::runtime_error("TMainLanguageHost.GetLangChoices: not connected");
    return service->GetLangChoices(fMain.GetWebSvcAsker(), LangAppId).Take();
}

std::unique_ptr<LangDico2> TMainLanguageHost::GetLangDico(quint8 part, const QString& code,
                                                          const TXSDateTime* timestamp)
{
    const auto service = queueService();
    if (!service)
        throw std::runtime_error("TMainLanguageHost.GetLangDico: not connected");
    return service->GetLangDico(fMain.GetWebSvcAsker(), part, code, timestamp);
}

bool TMainLanguageHost::IsNetError(const std::exception& e)
{
    return isNetError(e);
}

void TMainLanguageHost::MainThreadSynchro(const std::function<void()>& fn)
{
    TThreadTaskQueueWithoutThread::MainThreadSynchro(fn);
}

void TMainLanguageHost::InternalChangeLang(const QString& code, bool kioskFlag)
{
    fMain.internalChangeLang(code, kioskFlag);
}

void TMainLanguageHost::RefreshScenes()
{
    QWidget* window = &fMain;
    for (QWidget* top : QApplication::topLevelWidgets())
        // A hidden window without a parent, other than the main window, is a
        // widget let go and waiting for its deletion, which may be under way
        // further down this very stack (a wait in a destructor serves the
        // calls of other threads, this one among them): its children are no
        // longer whole, and it shows nothing to translate.
        if (top == window || top->isVisible() || top->parentWidget() != nullptr)
            RefreshTexts(top);
}

void TMainLanguageHost::RefreshTexts(QWidget* root)
{
    refreshOne(root);
    for (QWidget* child : root->findChildren<QWidget*>())
        refreshOne(child);
    for (QAction* action : root->findChildren<QAction*>())
        if (translated(action))
            retranslate(action, "text", [action]() { return action->text(); },
                        [action](const QString& t) { action->setText(t); });
    if (root->isWindow())
        retranslate(root, "windowTitle", [root]() { return root->windowTitle(); },
                    [root](const QString& t) { root->setWindowTitle(t); });
}

void TMainLanguageHost::LanguageChanged()
{
    fMain.EventObservedRaise(moe_language, {});
}
