#pragma once
// Whether a kiosk code is the one every copy of the application is built
// with: a kiosk still using it is told to set a code of its own.

#include <QString>

bool KioskCodeIsBuiltIn(const QString& code);
