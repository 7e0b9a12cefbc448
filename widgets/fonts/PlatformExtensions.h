#pragma once
// The font families installed on the computer, for the font choices of the
// text tools.

#include <QStringList>

class TPlatformExtensions {
public:
    // Appends the family name of every available font family, in the order
    // the font database reports them; the list is neither cleared nor
    // sorted. Nothing is appended when no family is known.
    static void GetSystemFonts(QStringList& list);
};
