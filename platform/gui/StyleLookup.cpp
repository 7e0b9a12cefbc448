/*
 * Stores style names on widgets as dynamic properties and styles the widgets again, because Qt
 * does not re-evaluate a style sheet's property selectors when a property changes. setStyleLookup
 * repolishes the one widget; setDesignName repolishes the whole subtree, since a selector on the
 * top widget can also decide the look of its descendants.
 */
#include "platform/gui/StyleLookup.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace platform {

void setStyleLookup(QWidget* widget, const QString& styleName)
{
    // An unchanged name spares the repolish. An unset property reads as an empty string, so an
    // empty name on a fresh widget also does nothing.
    if (widget == nullptr || widget->property(StyleLookupProperty).toString() == styleName)
        return;
    widget->setProperty(StyleLookupProperty, styleName);
    repolish(widget);
}

QString styleLookup(const QWidget* widget)
{
    return widget != nullptr ? widget->property(StyleLookupProperty).toString() : QString();
}

void setDesignName(QWidget* top, const QString& designName)
{
    if (top == nullptr || top->property(DesignProperty).toString() == designName)
        return;
    top->setProperty(DesignProperty, designName);
    repolish(top, true);
}

void repolish(QWidget* widget, bool withChildren)
{
    if (widget == nullptr)
        return;
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
    if (!withChildren)
        return;
    // findChildren returns descendants at every depth, so no recursive call is needed.
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (QWidget* child : children) {
        child->style()->unpolish(child);
        child->style()->polish(child);
    }
}

} // namespace platform
