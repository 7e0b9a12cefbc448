#pragma once
// The application's look: the embedded fonts, the base widget style and the
// one application style sheet, which selects widgets by their styleLookup
// property and the design by the main window's qdrDesign property.

#include <QString>
#include <QStringList>

class QApplication;

// Loads the embedded fonts, makes Inter the application font and applies the
// style sheet. Call once, after the application object exists.
void installAppLook(QApplication& app);
// The application style sheet's text.
QString appStyleSheet();
// The families of the embedded fonts that loaded ("Inter", "Material Icons").
QStringList embeddedFontFamilies();
