// The installed font families, with a font the application embeds.

#include "widgets/fonts/PlatformExtensions.h"

#include <QFile>
#include <QFontDatabase>

#include <gtest/gtest.h>

// Registers a font file with Qt for this process and checks that GetSystemFonts appends the
// database's families, in the database's order, behind what the caller's list already holds.
TEST(SystemFonts, ListsTheEmbeddedFontAfterWhatTheListHeld)
{
    const QString file = QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
    ASSERT_TRUE(QFile::exists(file)) << "run tools/install-deps.sh";
    const int id = QFontDatabase::addApplicationFont(file);
    ASSERT_GE(id, 0);
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);

    QStringList list{QStringLiteral("kept first")};
    TPlatformExtensions::GetSystemFonts(list);
    ASSERT_GT(list.size(), 1);
    EXPECT_EQ(list.first(), QStringLiteral("kept first"));
    EXPECT_TRUE(list.contains(family)) << family.toStdString();
    EXPECT_EQ(list.mid(1), QFontDatabase::families()); // the database's order, unsorted by us
    // Application fonts belong to the whole process, so the font is taken out again for tests that
    // follow.
    QFontDatabase::removeApplicationFont(id);
}
