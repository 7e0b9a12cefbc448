#pragma once
// Small makers of the checkout screens' named components: each carries its
// name as objectName and its look through styleLookup.

#include "platform/gui/StyleLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// What a kiosk asks of the customer before the recap (the main window's
// customerDetailMode): nothing, name, phone and note, or name and note.
enum TCustomerDetailMode : quint8 { cdm_none, cdm_NamePhoneNote, cdm_NameNote };

namespace checkoutform {

inline QWidget* widget(QWidget* parent, const QString& name, const QString& style = QString())
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    if (!style.isEmpty()) {
        w->setAttribute(Qt::WA_StyledBackground);
        platform::setStyleLookup(w, style);
    }
    return w;
}

inline QLabel* label(QWidget* parent, const QString& name, const QString& text, const QString& style)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    platform::setStyleLookup(l, style);
    return l;
}

inline QLineEdit* edit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    platform::setStyleLookup(e, QStringLiteral("editFieldStyle"));
    return e;
}

inline QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QString& style)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    platform::setStyleLookup(b, style);
    return b;
}

// The component of that name inside the tab item; raises when the form lacks it.
template <class T>
T* find(QWidget* root, const char* name)
{
    T* found = root->findChild<T*>(QLatin1String(name));
    if (found == nullptr)
        throw std::runtime_error(std::string("checkout form: component missing: ") + name);
    return found;
}

} // namespace checkoutform
