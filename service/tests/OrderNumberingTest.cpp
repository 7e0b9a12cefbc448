// Numbers and folder names of the orders kept on disk, handed out by the
// catalogue root: the wrap, the folders skipped, both naming forms.
#include "ShopCatalogSupport.h"

#include "foundation/core/AppException.h"
#include "foundation/tools/AppTools.h"
#include "service/catalog/ShopCommonInfo.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// Checks how the root loaded by connectAndLoad() numbers new orders and names their folders.
// SetUp() loads a catalogue and picks the orders path; a test then selects a naming form with
// naming(), occupies names with makeFolder() and draws new ones with next(). The last number used
// is kept between calls, so the order of the draws matters.
class OrderNumberingTest : public ShopCatalogTest {
protected:
    void SetUp() override
    {
        ShopCatalogTest::SetUp();
        root = connectAndLoad();
        // A fatal failure here keeps the test body from running, so the tests may use root
        // unchecked.
        ASSERT_TRUE(root && root->CommonLoaded());
        orders = dir.filePath(QStringLiteral("orders"));
    }
    void naming(int form, const QString& firstName = QStringLiteral("07"))
    {
        root->Common()->Photographer()->SetKioskOrderNaming(form);
        root->Common()->Consumer()->SetPrenom(firstName);
    }
    void makeFolder(const QString& relative) { QDir().mkpath(QDir(orders).filePath(relative)); }
    QString next() { return root->GetLastNextNumCmd(main.get(), orders); }

    std::shared_ptr<TShopInfo> root;
    QString orders;
};

} // namespace

TEST_F(OrderNumberingTest, KioskNamesWrapBefore999AndSkipTakenFolders)
{
    naming(1);
    // "o", the two-digit kiosk number 07, then the order number padded to five digits.
    EXPECT_EQ(root->FormaterNomRepertoire(42, main.get()), QStringLiteral("o0700042"));
    EXPECT_EQ(root->KioskID(main.get()), 7);
    EXPECT_THROW(root->FormaterNomRepertoire(1000, main.get()), EappBase);

    makeFolder(QStringLiteral("Ready/o0700002"));
    makeFolder(QStringLiteral("Archive/o0700003/SubOrders/o0700005"));
    makeFolder(QStringLiteral("Direct/o0700004"));
    // From 997 on: 998; 999 is never used, so 1 comes next; then 2, 3 and 4
    // are taken as orders and 5 as a sub-order of the archived order 3.
    while (root->LastNumCmdUsed() < 997)
        next();
    EXPECT_EQ(next(), QStringLiteral("o0700998"));
    EXPECT_EQ(next(), QStringLiteral("o0700001"));
    EXPECT_EQ(next(), QStringLiteral("o0700006"));
    // The last number handed out reaches the settings as well, not just root.
    EXPECT_EQ(settings->LastNumCmdUsed(), 6);
}

TEST_F(OrderNumberingTest, ComputerNameAndDateFormTheStandardName)
{
    naming(0);
    const QString name = root->FormaterNomRepertoire(42, main.get());
    EXPECT_TRUE(name.startsWith(QStringLiteral("00042-")));
    EXPECT_TRUE(name.endsWith(QLatin1Char('-') + QDate::currentDate().toString(QStringLiteral("yyMMdd"))));
    // Exactly two dashes means the middle part, between number and date, brings none of its own.
    EXPECT_EQ(name.count(QLatin1Char('-')), 2) << name.toStdString();
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
    naming(2);
    EXPECT_THROW(root->FormaterNomRepertoire(1, main.get()), EappBase);
}

TEST_F(OrderNumberingTest, NegativeSettingStartsAtOneAndFullFoldersAreRefused)
{
    settings->SetLastNumCmdUsed(-5);
    // A new object is built after the change, so it starts from the -5 and reports 0.
    EXPECT_EQ(TShopInfo(settings.get()).LastNumCmdUsed(), 0);

    naming(1, QStringLiteral("kiosk"));
    try {
        root->KioskID(main.get());
        ADD_FAILURE() << "no exception";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Internal problem: Kiosk ID invalid kiosk"));
    }

    naming(1, QStringLiteral("3"));
    // Takes every number this form can use: first name 3 becomes 03, so n = 7 makes
    // Ready/o0300007.
    for (int n = 1; n <= 998; ++n)
        makeFolder(QStringLiteral("Ready/o03%1").arg(QStringLiteral("00%1").arg(n, 3, 10, QLatin1Char('0'))));
    try {
        // With no number free, the search must end in an exception rather than circle forever.
        next();
        ADD_FAILURE() << "no exception";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Too many orders stored in archive, direct and ready folders"));
    }
}
