/*
 * Filters the application's key events and hands those for widgets of the main window to
 * FormKeyDown or FormKeyUp.
 */
#include "shell/navigation/MainKeyRules.h"

#include "foundation/core/Guard.h"
#include "shell/main/MainNavi.h"

#include <QApplication>
#include <QKeyEvent>

TMainKeyRules::TMainKeyRules(TMainNavi* window) : fWindow(window)
{
    qApp->installEventFilter(this);
}

TMainKeyRules::~TMainKeyRules()
{
    qApp->removeEventFilter(this);
}

bool TMainKeyRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Dialogs are windows of their own, so their keys pass untouched.
    if (widget == nullptr || widget->window() != fWindow)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Stays false unless the window answers, so the key then reaches the control.
    bool consumed = false;
    guarded("TMainNavi.FormKey", [&]() {
        consumed = event->type() == QEvent::KeyPress ? fWindow->FormKeyDown(widget, key->key(), key->modifiers())
                                                     : fWindow->FormKeyUp(key->key(), key->modifiers());
    });
    return consumed;
}
