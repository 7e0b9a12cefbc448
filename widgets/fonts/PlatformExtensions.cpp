#include "widgets/fonts/PlatformExtensions.h"

#include <QFontDatabase>

void TPlatformExtensions::GetSystemFonts(QStringList& list)
{
    // Fonts the application embeds are part of the answer: they are
    // available to every text the customer writes.
    list.append(QFontDatabase::families());
}
