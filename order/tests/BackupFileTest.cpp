/*
 * Saves print orders to a backup file and loads them back, with good, damaged and partly refused
 * content. TBackupFixture supplies the order, the file path and the allowed picture folder, and
 * fill() gives the order its content. The tests write through ForceSave, Save or SaveOrDelete,
 * read through TryLoadCreate, then compare raw bytes, the dirty mark and the load report. Loading
 * gets its pictures from the onOrderImageReload hook of the main frame, which some tests replace
 * to count requests or set sizes. The counters sLive and sIdCalls are static, so a test notes or
 * zeroes them just before the step it measures.
 */
#include "OrderTestSupport.h"

#include "order/backup/OrderBackup.h"
#include "order/backup/PictureRoots.h"
#include "order/effects/ImageEffects.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A file that can't be opened reads as empty bytes, so a test that compares two reads must first
// know that one of them isn't empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. The previous content
// is truncated, and the file is closed on return, so the caller can read it back at once.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct TBackupFixture : TOrderFixture {
    TBackupFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("cache"));
        path = QDir(dir.path()).filePath(QStringLiteral("cache/") + TOrderBackup::FileName());
        // The temporary folder is the one root registered here; a picture id that resolves
        // elsewhere is refused on loading.
        roots.Add(dir.path());
        // Reloading builds a picture from its id alone, so no picture file has to exist on disk.
        main.onOrderImageReload = [](const QString& id, const QString&, const QString&) {
            return new TTestImage(id);
        };
        main.fAddressHome->SetId(1);
    }

    // Two pictures printed on the lab format, one of them also in the shop
    // and with an edit.
    void fill()
    {
        TTirageProduct* lab1 = order->TirageProductAdd(lab, 1);
        TTirageProduct* shop = order->TirageProductAdd(direct, 2);
        TTestImage* a = makeImage(QStringLiteral("a"));
        TTestImage* b = makeImage(QStringLiteral("b"), 40, 60);
        lab1->ImageUsedAdd(a);
        lab1->ImageUsedAdd(b);
        // Picture a goes into a second product, so three adds give two registered pictures.
        shop->ImageUsedAdd(a);
        order->ImagesSelectionneesTirageFind(a)->LstFormats()[0]->SetQuantity(3);
        order->ImagesSelectionneesTirageFind(b)->LstFormats()[0]->GetImageEffects()->SetSepia(true);
        // The angle brackets, the ampersand and the line break below must survive the XML escaping
        // in both directions.
        order->SetConsumerName(QStringLiteral("Ana <Lopes> & co"));
        order->SetComments(QStringLiteral("line 1\nline 2"));
    }

    QString path;
    TPictureRoots roots;
};

} // namespace

TEST(BackupFile, SaveReloadSaveGivesTheSameBytes)
{
    TBackupFixture f;
    f.fill();
    TOrderBackup::ForceSave(*f.order, f.path);
    const QByteArray first = readAll(f.path);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.contains("<OrderImage"));

    TOrderBackupLoadReport report;
    std::unique_ptr<TPrintOrder> loaded = TOrderBackup::TryLoadCreate(&f.main, f.path, f.roots, &report);
    ASSERT_TRUE(loaded);
    // Loading fills the order through many changes, yet the result must count as unchanged, or the
    // next backup would rewrite the file for nothing.
    EXPECT_FALSE(loaded->Dirty());
    EXPECT_TRUE(report.PicturesRefused.isEmpty());
    EXPECT_EQ(loaded->ImageUsedCount(), 2);
    EXPECT_EQ(loaded->TirageProducts().Count(), 2);
    EXPECT_EQ(loaded->ConsumerName(), QStringLiteral("Ana <Lopes> & co"));

    const QString again = f.path + QStringLiteral(".2");
    TOrderBackup::ForceSave(*loaded, again);
    // Comparing bytes also covers what has no check of its own, such as the quantity 3, the sepia
    // edit and the comments. It can't reveal a field that the first save already left out.
    EXPECT_EQ(readAll(again), first);
}

TEST(BackupFile, SaveFollowsTheDirtyMarkAndAnEmptyOrderDeletesTheFile)
{
    TBackupFixture f;
    // An empty path and a missing file both give null without raising: having no backup is a
    // normal case, unlike a damaged one, which throws.
    EXPECT_EQ(TOrderBackup::TryLoadCreate(&f.main, QString(), f.roots), nullptr);
    EXPECT_EQ(TOrderBackup::TryLoadCreate(&f.main, f.path, f.roots), nullptr);

    f.fill();
    // fill() changes the order, so the mark is cleared by hand to show that Save goes by the mark
    // and not by the content.
    f.order->UnsetDirty();
    TOrderBackup::Save(*f.order, f.path);
    EXPECT_FALSE(QFile::exists(f.path)); // not dirty: nothing written

    f.order->SetDirty();
    TOrderBackup::ForceSave(*f.order, f.path);
    EXPECT_TRUE(QFile::exists(f.path));
    EXPECT_TRUE(f.order->Dirty()); // ForceSave leaves the mark
    // Unlike ForceSave, this call clears the mark once the order is stored.
    TOrderBackup::SaveOrDelete(*f.order, f.path);
    EXPECT_FALSE(f.order->Dirty());

    // A new order starts out dirty and has no products, which makes SaveOrDelete take the deleting
    // path.
    TPrintOrder empty(&f.main);
    TOrderBackup::SaveOrDelete(empty, f.path + QStringLiteral(".none"));
    EXPECT_TRUE(empty.Dirty()); // no file: nothing to do
    // This time there is a file to remove, and removing it counts as storing the empty order, so
    // the mark is cleared.
    TOrderBackup::SaveOrDelete(empty, f.path);
    EXPECT_FALSE(QFile::exists(f.path));
    EXPECT_FALSE(empty.Dirty());
}

namespace {

// A picture whose id fails after some reads: the save stops half-way.
class TFailingImage : public TTestImage {
public:
    using TTestImage::TTestImage;
    // Number of id reads that still succeed; a large value disarms the failure.
    int readsLeft = 1;
    QString GetImageID() override
    {
        // The count is tested before it drops: with 1 left, the first read passes and the second
        // throws.
        if (readsLeft-- <= 0)
            throw EappBase(QStringLiteral("disk gone"));
        return TTestImage::GetImageID();
    }
};

} // namespace

TEST(BackupFile, AFailedWriteLeavesThePreviousBackupWhole)
{
    TBackupFixture f;
    f.fill();
    TOrderBackup::ForceSave(*f.order, f.path);
    const QByteArray before = readAll(f.path);

    TTirageProduct* product = f.order->TirageProducts()[0];
    // This picture just lends its path to the failing one and is freed at the end of the test.
    std::unique_ptr<TTestImage> file(f.makeImage(QStringLiteral("c")));
    auto* failing = new TFailingImage(file->fPath);
    product->ImageUsedAdd(failing);
    // Set again after the add, so that ids read while adding don't use up the one allowed read.
    failing->readsLeft = 1; // the registry's reference is written, the print group's fails
    f.order->SetDirty();
    EXPECT_THROW(TOrderBackup::Save(*f.order, f.path), std::exception);
    EXPECT_TRUE(f.order->Dirty()); // tried again at the next backup
    EXPECT_EQ(readAll(f.path), before);
    // The listing covers the whole backup folder, so a leftover under any ordinary name would
    // show.
    const QStringList left = QDir(QFileInfo(f.path).path()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{TOrderBackup::FileName()}); // no temporary file left behind
    // Lets later id reads succeed, such as those made while the fixture is torn down, where an
    // exception leaving a destructor would end the program.
    failing->readsLeft = 1000000;
}

TEST(BackupFile, ADamagedFileFailsCleanlyAndACopyIsKept)
{
    TBackupFixture f;
    f.fill();
    TOrderBackup::ForceSave(*f.order, f.path);
    const QByteArray whole = readAll(f.path);
    struct {
        const char* what;
        QByteArray bytes;
    } const cases[] = {
        {"cut in half", whole.left(whole.size() / 2)},
        // A list stored as one object once built the list from the wrong memory.
        {"a list stored as an object", "<XmlSerializerV1_0><PrintOrder><PrintOrder.AlbumProducts type=\"Object\"/>"},
        {"a list stored as an object, with a product",
         "<XmlSerializerV1_0><PrintOrder><PrintOrder.PrintProducts type=\"Object\"><PrintProduct/>"
         "</PrintOrder.PrintProducts></PrintOrder></XmlSerializerV1_0>"},
    };
    for (const auto& c : cases) {
        writeAll(f.path, c.bytes);
        TOrderBackupLoadReport report;
        // Taken before the load, because the pictures of the fixture's own order are alive too; an
        // equal count afterwards means that the load leaked none.
        const int live = TTestImage::sLive;
        EXPECT_THROW(TOrderBackup::TryLoadCreate(&f.main, f.path, f.roots, &report), std::exception) << c.what;
        EXPECT_EQ(TTestImage::sLive, live) << c.what; // the partial order was freed
        EXPECT_EQ(readAll(f.path), c.bytes) << c.what; // left in place
        // An assertion that stops the test, since the checks below read the file at this path.
        ASSERT_FALSE(report.DamagedCopyPath.isEmpty()) << c.what;
        EXPECT_EQ(readAll(report.DamagedCopyPath), c.bytes) << c.what;

        // The next save replaces the backup, never the kept copy.
        f.order->SetDirty();
        // The fixture's order hasn't changed since the first save, so this write must give the
        // bytes of the whole backup again.
        TOrderBackup::Save(*f.order, f.path);
        EXPECT_EQ(readAll(report.DamagedCopyPath), c.bytes) << c.what;
        EXPECT_EQ(readAll(f.path), whole) << c.what;
    }
}

TEST(BackupFile, PicturesOutsideThePictureFoldersAreLeftOutAndReported)
{
    TBackupFixture f;
    f.fill();
    TOrderBackup::ForceSave(*f.order, f.path);
    // The ids are read from the order because the saved file holds them in full, not as the short
    // names given to makeImage.
    const QString a = (*f.order->TirageProducts()[0]->ImgsDataList())[0]->ImageSource()->ImageID();
    const QString b = (*f.order->TirageProducts()[0]->ImgsDataList())[1]->ImageSource()->ImageID();
    struct {
        const char* label;
        QString replacement;
    } const cases[] = {
        {"absolute path elsewhere", QStringLiteral("/etc/passwd")},
        {"climbs out of the root", QDir(f.dir.path()).filePath(QStringLiteral("../../etc/passwd"))},
        {"backslash", f.dir.path() + QStringLiteral("\\..\\x.png")},
        {"relative", QStringLiteral("b.png")},
    };
    const QByteArray saved = readAll(f.path);
    for (const auto& c : cases) {
        QByteArray bytes = saved;
        // Replaces each occurrence of b, in the registry and in the print group alike. The new
        // path is escaped as the file stores it, while the report must give it back unescaped.
        bytes.replace(b.toUtf8(), c.replacement.toHtmlEscaped().toUtf8());
        writeAll(f.path, bytes);
        int reloads = 0;
        // Installed afresh for each case because it captures that case's counter by reference.
        f.main.onOrderImageReload = [&](const QString& id, const QString&, const QString&) {
            ++reloads;
            return new TTestImage(id);
        };
        TOrderBackupLoadReport report;
        std::unique_ptr<TPrintOrder> loaded = TOrderBackup::TryLoadCreate(&f.main, f.path, f.roots, &report);
        ASSERT_TRUE(loaded) << c.label;
        EXPECT_EQ(report.PicturesRefused, QStringList{c.replacement}) << c.label;
        EXPECT_EQ(reloads, 1) << c.label; // only a was asked for
        // The refused picture must be gone from the registry, from the print selection and from
        // the product, or one of them would refer to a picture that was not loaded.
        EXPECT_EQ(loaded->ImageUsedCount(), 1) << c.label;
        EXPECT_NE(loaded->ImageUsedFind(a), nullptr) << c.label;
        EXPECT_EQ(loaded->ImagesSelectionneesTirage().Count(), 1) << c.label;
        EXPECT_EQ(loaded->TirageProducts()[0]->ImgsDataList()->Count(), 1) << c.label;
    }
}

TEST(BackupFile, ADeliveryAddressTheAccountNoLongerHasIsLeftOut)
{
    TBackupFixture f;
    f.fill();
    auto* account = new Adresse2;
    account->SetId(12);
    account->SetVille(QStringLiteral("Lyon"));
    f.main.fAddressesDelivery.Add(account);
    f.order->SetPostalShipping(true);
    f.order->SetPostalAddressId(12);
    TOrderBackup::ForceSave(*f.order, f.path);

    std::unique_ptr<TPrintOrder> kept = TOrderBackup::TryLoadCreate(&f.main, f.path, f.roots);
    ASSERT_TRUE(kept);
    // The same pointer, not an equal copy: the loaded order refers to the address held by the main
    // frame.
    EXPECT_EQ(kept->PostalAddress(), account);

    // This order still points at the address, so it is freed before the address leaves the
    // account.
    kept.reset();
    f.main.fAddressesDelivery.Remove(account);
    TOrderBackupLoadReport report;
    std::unique_ptr<TPrintOrder> loaded = TOrderBackup::TryLoadCreate(&f.main, f.path, f.roots, &report);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(report.PostalAddressDropped);
    EXPECT_EQ(loaded->PostalAddress(), nullptr);
    // The choice of postal delivery survives without its address, so code using a loaded order
    // must be ready for postal shipping with a null address.
    EXPECT_TRUE(loaded->PostalShipping());
    EXPECT_EQ(loaded->TirageProducts().Count(), 2);
    // Dropping the address doesn't mark the order as changed; the report is what tells the caller.
    EXPECT_FALSE(loaded->Dirty());
}

// Loading looked each picture up by a scan of the registry: an order of
// thousands of pictures took tens of seconds. The ids asked for stay linear.
TEST(BackupFile, AnOrderOfManyPicturesLoadsWithoutScanningTheRegistry)
{
    // Large enough to tell the two costs apart: a scan reads about 4000 ids per lookup on average,
    // so 8000 lookups need 32 million, against the limit of 160000 below.
    constexpr int kPictures = 8000;
    TBackupFixture f;
    f.main.onOrderImageReload = [](const QString& id, const QString&, const QString&) {
        return new TTestImage(id, QSizeF(60, 40));
    };
    TTirageProduct* prints = f.order->TirageProductAdd(f.lab, 1);
    QList<TTestImage*> pictures;
    for (int i = 0; i < kPictures; ++i) {
        auto* img = new TTestImage(QDir(f.dir.path()).filePath(QStringLiteral("p%1.jpg").arg(i)), QSizeF(60, 40));
        pictures.append(img);
        // Registers the picture without printing it, which is why the registry holds 8000 entries
        // while the print selection ends with 2.
        f.order->GlobalImageUsedAdd(img);
    }
    ASSERT_EQ(f.order->ImageUsedCount(), kPictures);
    // The first and the last picture are the two ends of a scan, the last being the dearest to
    // find.
    prints->ImageUsedAdd(pictures[0]);
    prints->ImageUsedAdd(pictures[kPictures - 1]);
    TOrderBackup::ForceSave(*f.order, f.path);

    // Zeroed after the save, so that just the ids read by the load are counted.
    TTestImage::sIdCalls = 0;
    TOrderBackupLoadReport report;
    std::unique_ptr<TPrintOrder> loaded = TOrderBackup::TryLoadCreate(&f.main, f.path, f.roots, &report);
    ASSERT_TRUE(loaded);
    EXPECT_LT(TTestImage::sIdCalls, 20 * kPictures); // a scan per picture asks about 32 million times
    ASSERT_EQ(loaded->ImageUsedCount(), kPictures);
    EXPECT_EQ(loaded->ImagesSelectionneesTirage().Count(), 2);

    // Lookups answer from the index: one question per hit, none per miss.
    TTestImage::sIdCalls = 0;
    // Also checks that loading kept the registry in its saved order, as picture i must be found at
    // position i.
    for (int i = 0; i < kPictures; ++i)
        ASSERT_EQ(loaded->ImageUsedFind(pictures[i]->fPath), loaded->usedImagesList()[i]);
    EXPECT_EQ(loaded->ImageUsedFind(QStringLiteral("nowhere.jpg")), nullptr);
    EXPECT_LE(TTestImage::sIdCalls, kPictures);

    // Removing and replacing keep the index true to the list.
    const QString first = pictures[0]->fPath;
    const QString last = pictures[kPictures - 1]->fPath;
    // Takes charge of the picture, which is still read after its removal from the registry and
    // then freed by the test.
    std::unique_ptr<TOrderImageBase> gone(loaded->usedImagesList()[1]);
    loaded->GlobalImageUsedDel(gone->ImageID());
    EXPECT_EQ(loaded->ImageUsedFind(gone->ImageID()), nullptr);
    TOrderImageBase* oldFirst = loaded->ImageUsedFind(first);
    // The new picture has the same id as the old one, so the index must change the object it
    // points to, although the key stays the same.
    auto* browsed = new TTestImage(first, QSizeF(60, 40));
    ASSERT_TRUE(loaded->ImageUsedReplace(oldFirst, browsed));
    EXPECT_EQ(loaded->ImageUsedFind(first), browsed);
    // Removing entry 1 moved the last picture from position 7999 to 7998; an index of stale
    // positions would miss it here.
    EXPECT_NE(loaded->ImageUsedFind(last), nullptr);
    EXPECT_EQ(loaded->ImageUsedCount(), kPictures - 1);
}
