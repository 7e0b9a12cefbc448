/*
 * Copies an action's state onto a button, once when bound and again at each change of the action.
 * Two dynamic properties on the button link the functions: the bound action and the folded flag,
 * so folding and action changes reach the same visibility in either order.
 */
#include "platform/gui/ActionBinder.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QVariant>

namespace platform {

void bindActionToButton(QAction* action, QAbstractButton* button, bool keepText)
{
    QPointer<QAbstractButton> target(button);
    auto sync = [action, target, keepText]() {
        if (!target)
            return;
        if (!keepText)
            target->setText(action->text());
        target->setEnabled(action->isEnabled());
        target->setVisible(action->isVisible() && !target->property(FoldedProperty).toBool());
        target->setCheckable(action->isCheckable());
        // Must follow setCheckable, since Qt ignores setChecked on a button that is not checkable.
        // It emits no clicked, so the action is not triggered again.
        if (action->isCheckable())
            target->setChecked(action->isChecked());
    };
    button->setProperty(BoundActionProperty, QVariant::fromValue<QObject*>(action));
    sync();
    QObject::connect(action, &QAction::changed, button, sync);
    QObject::connect(button, &QAbstractButton::clicked, action, [action]() { action->trigger(); });
}

void setButtonFolded(QAbstractButton* button, bool folded)
{
    if (button == nullptr || button->property(FoldedProperty).toBool() == folded)
        return;
    button->setProperty(FoldedProperty, folded);
    auto* action = qobject_cast<QAction*>(button->property(BoundActionProperty).value<QObject*>());
    button->setVisible(!folded && (action == nullptr || action->isVisible()));
}

bool setActionActivated(QAction* action, bool on)
{
    // Both states must already match: an enabled but hidden action still changes when on is true.
    if (action == nullptr || (action->isEnabled() == on && action->isVisible() == on))
        return false;
    action->setEnabled(on);
    action->setVisible(on);
    return true;
}

} // namespace platform
