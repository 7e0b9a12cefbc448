#pragma once
// Styles by name: a widget's style is its "styleLookup" property, which the
// application style sheet selects with [styleLookup="..."]. Changing it
// re-polishes the widget so that the sheet applies at once. The screen design
// is a property of the main window ("qdrDesign") that the sheet selects the
// same way, as an ancestor.

#include <QString>

class QWidget;

namespace platform {

inline constexpr const char* StyleLookupProperty = "styleLookup";
inline constexpr const char* DesignProperty = "qdrDesign";

void setStyleLookup(QWidget* widget, const QString& styleName);
QString styleLookup(const QWidget* widget);
// Sets the design name on the top widget and re-polishes its whole tree.
void setDesignName(QWidget* top, const QString& designName);
// Applies the style sheet again to the widget and its children.
void repolish(QWidget* widget, bool withChildren = false);

} // namespace platform
