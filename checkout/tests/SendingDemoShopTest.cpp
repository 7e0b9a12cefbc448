// The sending step against the demo shop: the whole send of an order in
// each connection mode, as the customer starts it from the recap.
#include "SendingDemoShopSupport.h"

#include "foundation/lang/LangTexts.h"
#include "foundation/tools/AppTools.h"

#include <QDirIterator>
#include <QProgressBar>
#include <zip.h>

namespace {

// Gives files and folders below root as relative paths, hidden ones included. The iterator
// promises no order, so the list is sorted; a folder then comes just before its contents, as in
// "a/DATA", "a/DATA/order.xml".
QStringList treeOf(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// Lists the entries in the order they have in the archive, unsorted, so a test can check the
// writing order too. An archive that cannot be opened gives an empty list, which fails the
// caller's comparison.
QStringList zipNames(const QString& path)
{
    QStringList names;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    // The archive was opened for reading, so it is closed with nothing to write back; the names
    // were already copied into QStrings.
    zip_discard(archive);
    return names;
}

// The names of the entries, the upload files' own names made generic.
QStringList generic(QStringList names)
{
    // Matches a file name directly under an IMAGE folder, up to the end of the path:
    // "SubOrders/0001/IMAGE/x.jpg" becomes "SubOrders/0001/IMAGE/<picture>", while the "IMAGE"
    // folder entry has no slash after it and stays. The list is passed by value, so the caller's
    // names are untouched.
    static const QRegularExpression upload(QStringLiteral("IMAGE/[^/]+$"));
    for (QString& name : names)
        name.replace(upload, QStringLiteral("IMAGE/<picture>"));
    return names;
}

} // namespace

// Builds one order of three product kinds and follows it from the titles on screen, through the
// calls the shop logged, down to the files in the shop's data folder.
TEST_F(SendingShopTest, LabPrintsCardAndPhotoBookGoAsThreeNumberedSubOrdersWithTheirFiles)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    addPrints(2);
    addCard();
    addPhotoBook();
    const Tirage2* format = labFormat();
    ASSERT_TRUE(format);
    // The lab prints at the shop's resolution, from pictures never enlarged:
    // the long side in pixels of the print, or of the 320 x 240 picture.
    const int printLongSide = qMin(320, qRound(qMax(format->Largeur(), format->Longueur()) * 10.0 * 300 / 25.4));
    std::shared_ptr<TCtrlImgSend> step = send();
    ASSERT_TRUE(step);
    const QStringList titles = step->TitlesShown();
    ASSERT_FALSE(titles.isEmpty());
    // Each of the three sub-orders must have had at least one title, such as "Order 2/3 : ", while
    // it was being sent.
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(titles.filter(QStringLiteral("Order %1/3 : ").arg(n)).size() > 0)
            << n << " " << titles.join(QStringLiteral(" | ")).toStdString() << " " << shownMessage().toStdString();
    // Every product kind goes through an operation of its own, once, and a single
    // ValidateMainOrder closes the three together.
    EXPECT_EQ(count(QStringLiteral("PasserCommande")), 1);
    EXPECT_EQ(count(QStringLiteral("AddOrderTemplate")), 1);
    EXPECT_EQ(count(QStringLiteral("AddOrderAlbum")), 1);
    EXPECT_EQ(count(QStringLiteral("ValidateMainOrder")), 1);
    // Each sub-order's folder holds its pictures and its lab order file.
    const QJsonArray orders =
        QJsonDocument::fromJson(fShop->Control(QStringLiteral("orders"))).object()[QStringLiteral("orders")].toArray();
    ASSERT_EQ(orders.size(), 3);
    // Two prints, one card picture, two book pages: the same order in which the products were
    // added above, so the shop must list the sub-orders in that order.
    const int pictures[] = {2, 1, 2};
    for (int i = 0; i < 3; ++i) {
        const QString number = orders[i].toObject()[QStringLiteral("numero")].toString();
        const QDir folder(QDir(fShop->DataDir()).filePath(QStringLiteral("orders/") + number));
        EXPECT_TRUE(folder.exists(QStringLiteral("DATA/order.xml"))) << number.toStdString();
        EXPECT_EQ(folder.entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), pictures[i]) << number.toStdString();
        EXPECT_TRUE(orders[i].toObject()[QStringLiteral("validated")].toBool());
        if (i == 0) {
            // The files go scrambled; unscrambled, each is a whole print-sized picture.
            for (const QString& name : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
                QImage print;
                // The stored file is not a readable JPEG until it is decrypted, so a load that
                // works shows that it arrived whole and was really scrambled back to the same
                // bytes.
                ASSERT_TRUE(print.loadFromData(TAppTools::LoadByteArrayFromCryptedFile(folder.filePath(name)), "JPG"))
                    << name.toStdString();
                // Two pixels of slack allow for rounding in the render. The longer side is
                // compared, so a turned picture passes too.
                EXPECT_NEAR(qMax(print.width(), print.height()), printLongSide, 2) << name.toStdString();
            }
        }
    }
    // The order was archived and reset, and the customer told.
    EXPECT_TRUE(fWindow->GetOrder()->IsEmpty());
}

// The "Order n/N" part belongs to orders with several sub-orders; a lone one is sent without it.
TEST_F(SendingShopTest, ASingleSubOrderHasNoOrderNumberInItsTitles)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    addPrints(1);
    std::shared_ptr<TCtrlImgSend> step = send();
    ASSERT_TRUE(step);
    // An empty title list would pass the next check without proving anything, so it is ruled out
    // first.
    ASSERT_FALSE(step->TitlesShown().isEmpty());
    EXPECT_TRUE(step->TitlesShown().filter(QStringLiteral("Order ")).isEmpty());
}

TEST_F(SendingShopTest, ShopStoppedTheServerIsNotAvailableAndNothingIsSent)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    addPrints(1);
    // The shop stops after the login and the catalogue, so it is the send itself that finds the
    // server gone.
    fShop->Stop();
    send();
    EXPECT_EQ(shownMessage(), ltxtConnectionToAppServerNotAvailablePleaseConnect.Text());
    // The window stays in its connected mode: a failed send does not switch it to another one.
    EXPECT_EQ(fWindow->KDConnectionMode(), 11);
    EXPECT_FALSE(fWindow->GetOrder()->IsEmpty()) << "the order stays for another try";
}

// In this mode the order ends up in a local folder: the lab prints form the main order, and the
// card and the book sit below it under SubOrders.
TEST_F(SendingShopTest, KioskLocalModeWritesTheReadyFolderTreeWithSubOrders)
{
    // Must come before connect(), since mode 21 is settled by the customer record read at login.
    kioskLetter('L');
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_EQ(fWindow->KDConnectionMode(), 21);
    addPrints(2);
    addCard();
    addPhotoBook();
    send();
    const QString ready = QDir(fSettings->CalcLocalOrdersPath()).filePath(QStringLiteral("Ready"));
    const QStringList numbers = QDir(ready).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(numbers.size(), 1);
    const QString a = numbers.first();
    const QStringList subs = QDir(ready + QStringLiteral("/") + a + QStringLiteral("/SubOrders"))
                                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(subs.size(), 2);
    // entryList sorts by name by default, so b is the lower-named folder. The list below expects
    // the card there, with one picture, and the book with two in c.
    const QString b = subs[0], c = subs[1];
    // Written in the sorted order treeOf() gives. The two equal "<picture>" lines are two
    // different files whose names generic() made alike, so the number of pictures is still
    // checked.
    const QStringList expected = {
        a,
        a + "/DATA",
        a + "/DATA/order.xml",
        a + "/IMAGE",
        a + "/IMAGE/<picture>",
        a + "/IMAGE/<picture>",
        a + "/SubOrders",
        a + "/SubOrders/" + b,
        a + "/SubOrders/" + b + "/DATA",
        a + "/SubOrders/" + b + "/DATA/order.xml",
        a + "/SubOrders/" + b + "/IMAGE",
        a + "/SubOrders/" + b + "/IMAGE/<picture>",
        a + "/SubOrders/" + c,
        a + "/SubOrders/" + c + "/DATA",
        a + "/SubOrders/" + c + "/DATA/order.xml",
        a + "/SubOrders/" + c + "/IMAGE",
        a + "/SubOrders/" + c + "/IMAGE/<picture>",
        a + "/SubOrders/" + c + "/IMAGE/<picture>",
    };
    EXPECT_EQ(generic(treeOf(ready)), expected) << treeOf(ready).join(QLatin1Char('\n')).toStdString();
    // Neither a lab order nor a card may have reached the shop over the network.
    EXPECT_EQ(count(QStringLiteral("PasserCommande")) + count(QStringLiteral("AddOrderTemplate")), 0);
}

TEST_F(SendingShopTest, KioskOfflineModeWritesOneOrderZipWithItsSubOrders)
{
    kioskLetter('O');
    // Placed inside the temporary picture folder, so the archives disappear with it.
    const QString offline = fPictures.filePath(QStringLiteral("offline"));
    fSettings->SetKioskOffLinePath(offline);
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_EQ(fWindow->KDConnectionMode(), 22);
    addPrints(2);
    addCard();
    // A zip of today's name is there already.
    QDir().mkpath(offline);
    // Asks for the name the step would choose now and occupies it with an empty file. The send
    // must then take the next free name instead of overwriting.
    const QString taken = TCtrlImgSend::getZipFileName(offline);
    QFile(taken).open(QIODevice::WriteOnly);
    send();
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // In plain name order "(" sorts before ".", which would put the "(1)" archive first; Reversed
    // puts the occupied name first and the new one second.
    EXPECT_EQ(QDir(offline).entryList(QDir::Files, QDir::Name | QDir::Reversed),
              (QStringList{"Order" + date + ".txz", "Order" + date + "(1).txz"}));
    // The entries come in archive order: in the main order and in the sub-order alike, the
    // pictures are written ahead of order.xml. The card is sub-order 0001.
    EXPECT_EQ(generic(zipNames(offline + "/Order" + date + "(1).txz")),
              (QStringList{"IMAGE/<picture>", "IMAGE/<picture>", "DATA/order.xml", "SubOrders/0001/IMAGE/<picture>",
                           "SubOrders/0001/DATA/order.xml"}));
}

TEST_F(SendingShopTest, ClosingTheWindowDuringASendEndsTheSendBeforeTheOrderGoes)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    // Large pictures, so that renders are still under way when the window goes.
    TTirageProduct* product = fWindow->GetOrder()->TirageProductAdd(labFormat(), 1);
    // Twelve pictures of 4000 x 3000 pixels give the renderer enough work for the window to be
    // closed in the middle of it.
    for (int i = 0; i < 12; ++i) {
        const QString path = fPictures.filePath(QStringLiteral("large%1.jpg").arg(i));
        QImage img(4000, 3000, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 29 % 360, 180, 200));
        ASSERT_TRUE(img.save(path, "JPG"));
        product->ImageUsedAdd(new TOrderImageFile(QStringLiteral("disk:") + path, path));
    }
    // The step is opened by hand here because send() would wait for the end of the run, and this
    // test has to act during it.
    fWindow->orderChanged();
    fWindow->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlImgSend")), false);
    std::shared_ptr<TCtrlImgSend> step;
    ASSERT_TRUE(testsupport::waitFor(
        [&]() { return (step = std::dynamic_pointer_cast<TCtrlImgSend>(fWindow->ActiveStep())) != nullptr; }, 10000));
    auto* bar = fWindow->findChild<QProgressBar*>(QStringLiteral("ProgressBarSendImg"));
    ASSERT_NE(bar, nullptr);
    // Waits for visible progress, but gives up early if the run has already ended; the next assert
    // tells the two outcomes apart.
    ASSERT_TRUE(testsupport::waitFor([&]() { return bar->value() > 0 || !step->IsRunning(); }, 60000));
    ASSERT_TRUE(step->IsRunning()) << "the send ended before the window could close during it";
    // The customer quits while the order is still going out: the send stops
    // and has ended once the window is gone, so nothing runs on a freed order.
    closeWindow();
    // The test's own shared pointer keeps the step alive after the window has gone, so it can
    // still be asked.
    EXPECT_FALSE(step->IsRunning());
}
