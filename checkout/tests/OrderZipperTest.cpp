// Order archives: an order saved with its pictures loads back equal, with
// its pictures opening from the unpack folder; names and ids inside the
// archive; the automatic archive and the archive folder's cleaning; and
// hostile archives refused before anything is written.
#include "checkout/archive/PrintOrderZipper.h"

#include "foundation/core/AppException.h"
#include "interfaces/records/Channel2.h"
#include "interfaces/records/Commande2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "interfaces/records/Tirage2.h"
#include "order/backup/OrderBackup.h"
#include "order/backup/PictureRoots.h"
#include "order/core/PrintOrder.h"
#include "order/fakes/OrderFakeMainFrame.h"
#include "order/products/TirageProduct.h"
#include "sources/folders/SourceFolders.h"
#include "testsupport/ChildProcess.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

namespace {

// The fake window loads an unpacked order file as the real one does: only
// pictures inside the archive's folder.
class TArchiveFrame : public TOrderFakeMainFrame {
public:
    using TOrderFakeMainFrame::TOrderFakeMainFrame;
    // Stands in for the window's loading at the end of TPrintOrderZipper::loadOrder. It records
    // the path it was given and, unless parse is off, reads the order back into loaded and report
    // for the tests to examine.
    void orderLoad(const QString& path) override
    {
        loadedPath = path;
        if (!parse)
            return;
        TPictureRoots roots;
        // The only root given, so that just the pictures with an id inside the archive are
        // accepted.
        roots.Add(QStringLiteral("qdz:"));
        TKDfsFolderZipperRoot zipper(this, fConfig.CalcZipperPath());
        onOrderImageReload = [&zipper](const QString& id, const QString& label, const QString& data) -> TOrderImageBase* {
            const QString prefix = TPrintOrderZipper::IdPrefix();
            // Ids look like "qdz:/IMG_1.jpg". The prefix is cut off and the rest is looked up in
            // the unpack folder; an id without the prefix gives no picture.
            if (!id.startsWith(prefix))
                return nullptr;
            // The caller gets a raw pointer, so ownership is released to it here.
            return zipper.ImageFind(id.mid(prefix.size()), label, data).release();
        };
        loaded = TOrderBackup::TryLoadCreate(this, path, roots, &report);
        // The handler holds a reference to the local zipper and must not stay set once this method
        // has returned.
        onOrderImageReload = nullptr;
    }
    // Off: the test only looks at the unpacked file.
    bool parse = true;
    QString loadedPath;
    std::unique_ptr<TPrintOrder> loaded;
    TOrderBackupLoadReport report;
};

// A picture that is no plain file: it copies itself when stored.
class TDrawnImage : public TOrderImageBase {
public:
    TDrawnImage(const QString& id, const QString& source) : fId(id), fSource(source) {}
    QString GetImageID() override { return fId; }
    QDateTime GetImageDate() override { return {}; }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    void LoadBitmap(QImage& bmp, int, int, TOrderBitmapMode) override { bmp = QImage(fSource); }
    void CopyToFile(const QString& fname) override
    {
        // Counted so that a test can tell that the archiver asked the picture to write itself.
        ++copies;
        QFile::copy(fSource, fname);
    }
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return false; }
    QSizeF GetImageSize() override { return QImage(fSource).size(); }
    QString fId, fSource;
    int copies = 0;
};

// An unreadable archive gives a marker name, which keeps it apart from an archive that opens but
// has no entries.
QStringList zipNames(const QString& path)
{
    QStringList names;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return {QStringLiteral("<unreadable>")};
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    // The archive was only read, so it is discarded: that frees it without writing anything back.
    zip_discard(archive);
    return names;
}

// Gives an entry's unpacked bytes, sized from the archive's own directory. The result is empty
// both when the archive does not open and when the entry is missing.
QByteArray zipEntry(const QString& path, const QString& name)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return {};
    QByteArray bytes;
    zip_stat_t st;
    if (zip_stat(archive, name.toUtf8().constData(), 0, &st) == 0) {
        zip_file_t* file = zip_fopen(archive, name.toUtf8().constData(), 0);
        bytes.resize(static_cast<qsizetype>(st.size));
        zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
    }
    zip_discard(archive);
    return bytes;
}

// Lists hidden and system files too, at any depth, and sorts them because QDirIterator promises no
// order. Two listings can therefore be compared directly. Folders are not listed, so an empty one
// goes unnoticed.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

class OrderZipperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lab = new Tirage2;
        lab->SetId(11);
        lab->SetLargeur(10);
        lab->SetLongueur(15);
        // Refers to the channel below, whose Numero is also 3; the two must be changed together.
        lab->SetChannel(3);
        main.fPrintProducts.Add(lab);
        auto* channel = new Channel2;
        channel->SetNumero(3);
        channel->SetLargeur(102);
        channel->SetLongueur(152);
        main.fChannels.Add(channel);
        main.fConsumerBoot->SetId(1234);
        order = std::make_unique<TPrintOrder>(&main);
        // The frame only borrows the order; the fixture owns it. A test that puts another order
        // here has to put this one back before its own is destroyed.
        main.fOrder = order.get();
        // Two folders let a test have two pictures with the same file name.
        QDir(dir.path()).mkpath(QStringLiteral("pics/a"));
        QDir(dir.path()).mkpath(QStringLiteral("pics/b"));
    }
    void TearDown() override
    {
        // The order was made with a pointer to main, so it is destroyed while main still exists.
        // The frame's pointer is cleared next, as it would otherwise dangle.
        order.reset();
        main.fOrder = nullptr;
    }

    QString pic(const QString& rel, QColor colour, int w = 64, int h = 48)
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("pics/") + rel);
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        EXPECT_TRUE(img.save(path, "JPG"));
        return path;
    }

    TOrderImageFile* add(TTirageProduct* product, const QString& path, int quantity = 1)
    {
        auto* img = new TOrderImageFile(QStringLiteral("disk:") + path, path);
        product->ImageUsedAdd(img);
        (void)quantity;
        return img;
    }

    // Saves whichever order main.fOrder points to at that moment. The percentages are appended to
    // percents, which is not cleared between saves of the same test.
    QString save(const QString& name = QStringLiteral("saved.qdz"))
    {
        const QString path = QDir(dir.path()).filePath(name);
        TPrintOrderZipper::saveOrder(&main, path, [this](TPrintOrderZipper& z) { percents << z.ProgressPercent(); });
        return path;
    }

    QString zipper() { return main.fConfig.CalcZipperPath(); }

    // Must stay above main, which is built from its path.
    QTemporaryDir dir;
    TArchiveFrame main{dir.path()};
    Tirage2* lab = nullptr;
    std::unique_ptr<TPrintOrder> order;
    QList<int> percents;
};

} // namespace

TEST_F(OrderZipperTest, SavedOrderLoadsBackEqualWithItsPicturesFromTheArchive)
{
    TTirageProduct* product = order->TirageProductAdd(lab, 1);
    const QString red = pic(QStringLiteral("a/IMG_1.jpg"), Qt::red);
    // The sides are swapped against the red picture, 48 x 64 instead of 64 x 48, so that the sizes
    // read back later show which picture is which.
    const QString blue = pic(QStringLiteral("b/IMG_1.jpg"), Qt::blue, 48, 64);
    add(product, red);
    add(product, blue);
    order->SetConsumerName(QStringLiteral("Ana Lopes"));
    const QString first = save();

    // Both files are called IMG_1.jpg, so the second is stored with "-1" before its extension.
    EXPECT_EQ(zipNames(first), (QStringList{"IMG_1.jpg", "IMG_1-1.jpg", "order.kdo"}));
    // Compared byte for byte: the picture's file is stored as it is, not encoded again.
    EXPECT_EQ(zipEntry(first, "IMG_1.jpg"), [&] { QFile f(red); f.open(QIODevice::ReadOnly); return f.readAll(); }());
    const QByteArray kdo = zipEntry(first, "order.kdo");
    EXPECT_TRUE(kdo.contains("id=\"qdz:/IMG_1.jpg\"")) << kdo.constData();
    EXPECT_TRUE(kdo.contains("id=\"qdz:/IMG_1-1.jpg\""));
    EXPECT_FALSE(kdo.contains(dir.path().toUtf8())) << "no path of this computer inside the archive";
    EXPECT_EQ(percents.last(), 100);
    EXPECT_TRUE(filesBelow(zipper()).isEmpty()) << "the temporary order file is gone";

    TPrintOrderZipper::loadOrder(&main, first, {});
    ASSERT_TRUE(main.loaded) << "the window was asked to load the unpacked order";
    EXPECT_EQ(main.loadedPath, QDir(zipper()).filePath("order.kdo"));
    EXPECT_TRUE(main.report.PicturesRefused.isEmpty());
    EXPECT_EQ(main.loaded->ConsumerName(), QStringLiteral("Ana Lopes"));
    ASSERT_EQ(main.loaded->ImageUsedCount(), 2);
    ASSERT_EQ(main.loaded->TirageProducts().Count(), 1);
    for (int i = 0; i < 2; ++i) {
        auto* img = dynamic_cast<TOrderImageFile*>(main.loaded->usedImagesList()[i]);
        ASSERT_NE(img, nullptr);
        // The slash matters: without it a neighbouring folder whose name merely begins the same
        // would pass too.
        EXPECT_TRUE(img->GetPhysicalPath().startsWith(zipper() + "/")) << img->GetPhysicalPath().toStdString();
        QImage bmp;
        img->LoadBitmap(bmp, 0, 0, obm_sizeMax);
        EXPECT_EQ(bmp.size(), i == 0 ? QSize(64, 48) : QSize(48, 64)) << "the picture opens from the archive";
    }

    // The loaded order saved again gives the same order file.
    std::unique_ptr<TPrintOrder> loaded = std::move(main.loaded);
    // From here save() writes the loaded order, whose pictures now lie in the unpack folder under
    // their archive names. Those names come out unchanged the second time, which is why the order
    // files can be equal to the byte.
    main.fOrder = loaded.get();
    const QString second = save(QStringLiteral("again.qdz"));
    EXPECT_EQ(zipEntry(second, "order.kdo"), kdo);
    EXPECT_EQ(zipNames(second), zipNames(first));
    // The loaded order dies with this test body, so the frame goes back to the fixture's order
    // first.
    main.fOrder = order.get();
}

TEST_F(OrderZipperTest, UnzipListsThePicturesAndTheOrderFileLast)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed (tools/install-deps.sh installs it)";
    TTirageProduct* product = order->TirageProductAdd(lab, 1);
    // The space in the name has to survive the archive.
    add(product, pic(QStringLiteral("a/DSC 7.jpg"), Qt::green));
    add(product, pic(QStringLiteral("b/beach.jpg"), Qt::yellow));
    const QString archive = save();
    int exitCode = -1;
    const QString listing =
        QString::fromUtf8(testsupport::runToEnd(unzip, {QStringLiteral("-l"), archive}, 30000, &exitCode));
    EXPECT_EQ(exitCode, 0);
    const qsizetype dsc = listing.indexOf(QStringLiteral("DSC 7.jpg"));
    const qsizetype beach = listing.indexOf(QStringLiteral("beach.jpg"));
    const qsizetype kdo = listing.indexOf(QStringLiteral("order.kdo"));
    EXPECT_GE(dsc, 0) << listing.toStdString();
    EXPECT_GT(beach, dsc);
    EXPECT_GT(kdo, beach) << "the order file comes last";
}

TEST_F(OrderZipperTest, PictureUsedTwiceIsStoredOnceAndDrawnPicturesCopyThemselves)
{
    TTirageProduct* one = order->TirageProductAdd(lab, 1);
    const QString path = pic(QStringLiteral("a/same.jpg"), Qt::red);
    TOrderImageFile* img = add(one, path);
    // ImageToSave rewrites the id it is given, so each call gets its own copy. Both start as the
    // same disk id and must end as the same archive id.
    QString id1 = img->ImageID(), id2 = img->ImageID(), label, data;
    TPrintOrderZipper zipperObj(&main, {});
    zipperObj.setOutputPath(QDir(dir.path()).filePath("twice.qdz"));
    // With four steps, one stored picture is 1 / 4 = 25 percent. Had the repeated picture counted
    // as a step, the check below would see 50.
    zipperObj.progressStepMax(4);
    zipperObj.ImageToSave(*img, id1, label, data);
    zipperObj.ImageToSave(*img, id2, label, data);
    EXPECT_EQ(id1, QStringLiteral("qdz:/same.jpg"));
    EXPECT_EQ(id2, id1);
    EXPECT_EQ(zipperObj.ProgressPercent(), 25) << "one step for the picture stored once";
    // Another picture of the same cleaned name, and one that is no plain file.
    TDrawnImage drawn(QStringLiteral("res:/same.jpg"), path);
    QString id3 = drawn.ImageID();
    zipperObj.ImageToSave(drawn, id3, label, data);
    EXPECT_EQ(id3, QStringLiteral("qdz:/same-1.jpg"));
    EXPECT_EQ(drawn.copies, 1);
    // The names are read only after the close, since libzip writes the file when the archive is
    // closed.
    zipperObj.ZipClose();
    EXPECT_EQ(zipNames(QDir(dir.path()).filePath("twice.qdz")), (QStringList{"same.jpg", "same-1.jpg"}));

    EXPECT_THROW(zipperObj.ZipAdd(path, "x.jpg"), EappBase) << "closed: nothing more is added";
}

TEST_F(OrderZipperTest, EmptyOrderGivesTheOrderFileAloneAndNoProgress)
{
    const QString archive = save();
    EXPECT_EQ(zipNames(archive), QStringList{"order.kdo"});
    // An order without pictures has no steps to count, so any report made must say 0 and never
    // divide by the number of steps.
    for (int percent : percents)
        EXPECT_EQ(percent, 0);
}

TEST_F(OrderZipperTest, FailedSaveKeepsTheArchiveThatWasThere)
{
    TTirageProduct* product = order->TirageProductAdd(lab, 1);
    const QString path = pic(QStringLiteral("a/keep.jpg"), Qt::red);
    add(product, path);
    const QString archive = save();
    const QByteArray before = [&] { QFile f(archive); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The second save goes to the same path and fails on this picture. The bytes read before and
    // after must match, so a save may not touch the existing file until it has succeeded.
    QFile::remove(path); // the picture is gone by the next save
    EXPECT_ANY_THROW(save());
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(OrderZipperTest, ArchiveFileNamePrefersTheArchiveAndRefusesNumbersThatAreNoPlainName)
{
    const QString folder = main.fConfig.CalcOrderArchivePath();
    QDir().mkpath(folder);
    // A1 has both kinds of file and the .qdz one wins; B2 has only the plain order file, which is
    // then used.
    for (const char* name : {"A1.qdz", "A1.kdo", "B2.kdo"})
        QFile(QDir(folder).filePath(name)).open(QIODevice::WriteOnly);
    EXPECT_EQ(TPrintOrderZipper::archiveFileName(&main, "A1"), QDir(folder).filePath("A1.qdz"));
    EXPECT_EQ(TPrintOrderZipper::archiveFileName(&main, "B2"), QDir(folder).filePath("B2.kdo"));
    EXPECT_FALSE(TPrintOrderZipper::archiveExists(&main, "C3"));
    // The number becomes part of a path, so anything with folder parts, and an empty number too,
    // counts as having no archive.
    for (const char* hostile : {"../A1", "", "x/../../A1", "/etc/passwd"})
        EXPECT_FALSE(TPrintOrderZipper::archiveExists(&main, hostile)) << hostile;
    EXPECT_TRUE(TPrintOrderZipper::isZipperFile("/x/Order.QDZ"));
    EXPECT_FALSE(TPrintOrderZipper::isZipperFile("/x/order.kdo"));
    EXPECT_EQ(TPrintOrderZipper::saveDialogPath("/x/mine"), QStringLiteral("/x/mine.qdz"));
    // The ending is added, not exchanged, so mine.kdo becomes mine.kdo.qdz. An existing ending is
    // recognised in any case, and an empty path stays empty instead of turning into ".qdz".
    EXPECT_EQ(TPrintOrderZipper::saveDialogPath("/x/mine.kdo"), QStringLiteral("/x/mine.kdo.qdz"));
    EXPECT_EQ(TPrintOrderZipper::saveDialogPath("/x/mine.QDZ"), QStringLiteral("/x/mine.QDZ"));
    EXPECT_EQ(TPrintOrderZipper::saveDialogPath(""), QString());
}

TEST_F(OrderZipperTest, HundredAndFirstArchiveRemovesTheOldest)
{
    const QString folder = main.fConfig.CalcOrderArchivePath();
    QDir().mkpath(folder);
    const QDateTime base = QDateTime::currentDateTime().addDays(-200);
    // Order numbers of different lengths: name order is no age order.
    for (int i = 0; i < 100; ++i) {
        // The names run from 99950 to 100049, each file one day younger than the one before.
        // Sorted as text, 100000 would come before 99950, so a cleaning that went by name would
        // delete the wrong file.
        QFile file(QDir(folder).filePath(QString::number(99950 + i) + ".qdz"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setFileTime(base.addDays(i), QFileDevice::FileModificationTime);
    }
    QFile notes(QDir(folder).filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();

    TTirageProduct* product = order->TirageProductAdd(lab, 1);
    add(product, pic(QStringLiteral("a/sent.jpg"), Qt::red));
    Commande2 sent;
    sent.SetNumero(QStringLiteral("100050"));
    order->SetFirstSentLabOrder(&sent);
    const QString path = TPrintOrderZipper::archiveOrder(&main, {});
    EXPECT_EQ(path, QDir(folder).filePath("100050.qdz"));
    EXPECT_EQ(zipNames(path), (QStringList{"sent.jpg", "order.kdo"}));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("99950.qdz"))) << "the oldest went";
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("99951.qdz")));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("notes.txt"))) << "not an archive: not ours to delete";
    // 100 old archives, plus the new one, minus the oldest. The text file is not counted.
    EXPECT_EQ(QDir(folder).entryList({"*.qdz"}, QDir::Files).size(), 100);

    // The same number archived again replaces its file.
    EXPECT_EQ(TPrintOrderZipper::archiveOrder(&main, {}), path);
    // Replacing a file does not raise the count, so no further archive is removed.
    EXPECT_EQ(QDir(folder).entryList({"*.qdz"}, QDir::Files).size(), 100);

    // A number from the shop that is no plain name writes nothing.
    sent.SetNumero(QStringLiteral("../../escaped"));
    // The order refers to sent itself and not to a copy, so the number changed above is the one
    // used here.
    EXPECT_ANY_THROW(TPrintOrderZipper::archiveOrder(&main, {}));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("escaped.qdz")));
    // sent is destroyed at the end of this test but the order only in TearDown, so the order must
    // let go of it now.
    order->SetFirstSentLabOrder(nullptr);
}

TEST_F(OrderZipperTest, OrderFileInASubFolderLoadsFromThere)
{
    const QString archive = QDir(dir.path()).filePath("sub.qdz");
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // libzip reads this buffer only at zip_close and, with the last argument of zip_source_buffer
    // at 0, does not free it. It has to live until then.
    const QByteArray order = "<x/>";
    zip_source_t* src = zip_source_buffer(z, order.constData(), order.size(), 0);
    zip_file_add(z, "saved/mine.KDO", src, 0);
    ASSERT_EQ(zip_close(z), 0);
    // The content is no real order, so the frame only notes the path. That path must keep the
    // sub-folder and the capitals of the ending, as the file is found by its extension in any
    // case.
    main.parse = false;
    TPrintOrderZipper::loadOrder(&main, archive, {});
    EXPECT_EQ(main.loadedPath, QDir(zipper()).filePath("saved/mine.KDO"));
}

namespace {

// A ZIP file written byte by byte, so that a test can say anything in it.
struct TRawEntry {
    QByteArray name;
    QByteArray data;
    // The default is a marker, so this exact size cannot be declared. The test for a huge size
    // uses 0xFFFFFFF0 for that reason.
    quint32 declaredSize = 0xFFFFFFFF; // the data's size unless set
    // In octal, as Unix writes it: 0100644 is a regular file, 0120777 a symbolic link and 0020644
    // a character device.
    quint32 unixMode = 0100644;
};

// ZIP numbers are little-endian: 0x04034b50 comes out as the bytes 50 4B 03 04, which begin with
// "PK".
void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void put32(QByteArray& b, quint32 v) { put16(b, quint16(v & 0xFFFF)); put16(b, quint16(v >> 16)); }

// Each entry's header and data go straight to out, while its directory record is gathered in
// central. The directory can only follow after the last entry, because its records and the end
// record hold offsets into what was written before.
void writeRawZip(const QString& path, const std::vector<TRawEntry>& entries)
{
    QByteArray out, central;
    for (const TRawEntry& e : entries) {
        // The checksum is that of the real data even when the declared size is false, so a refusal
        // is not owed to a bad checksum.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), uInt(e.data.size())));
        const quint32 size = e.declaredSize == 0xFFFFFFFF ? quint32(e.data.size()) : e.declaredSize;
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50); put16(out, 20); put16(out, 0); put16(out, 0); put16(out, 0); put16(out, 0);
        // Entries are stored without compression. The first size is the true length of the data
        // and the second the declared one, so only the unpacked size can lie.
        put32(out, crc); put32(out, quint32(e.data.size())); put32(out, size);
        put16(out, quint16(e.name.size())); put16(out, 0);
        out += e.name;
        out += e.data;
        // The 3 in the high byte says the entry was made on Unix. Readers then take the upper 16
        // bits of the external attributes as the file mode, which is where unixMode goes below.
        put32(central, 0x02014b50); put16(central, (3 << 8) | 20); put16(central, 20); put16(central, 0);
        put16(central, 0); put16(central, 0); put16(central, 0);
        put32(central, crc); put32(central, quint32(e.data.size())); put32(central, size);
        put16(central, quint16(e.name.size())); put16(central, 0); put16(central, 0); put16(central, 0);
        put16(central, 0); put32(central, e.unixMode << 16); put32(central, offset);
        central += e.name;
    }
    const quint32 centralOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50); put16(out, 0); put16(out, 0);
    // The count field has 16 bits, so the number is capped to fit; the 20001 entries used below
    // are still written exactly.
    put16(out, quint16(std::min<size_t>(entries.size(), 0xFFFF))); put16(out, quint16(std::min<size_t>(entries.size(), 0xFFFF)));
    put32(out, quint32(central.size())); put32(out, centralOffset); put16(out, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out);
}

} // namespace

TEST_F(OrderZipperTest, HostileArchivesAreRefusedAndWriteNothing)
{
    // Added to the cases that spoil another entry, so that they are not refused merely for lacking
    // an order file.
    const TRawEntry order{"order.kdo", "<x/>"};
    std::vector<TRawEntry> many;
    for (int i = 0; i < 20001; ++i)
        many.push_back({"p" + QByteArray::number(i), ""});
    // 33 entries of one byte, each declared as 2^30 bytes: the file is tiny but claims 33 GiB in
    // all.
    std::vector<TRawEntry> heavy;
    for (int i = 0; i < 33; ++i)
        heavy.push_back({"p" + QByteArray::number(i), "x", quint32(1) << 30});
    // Each case has one thing wrong. The symbolic link comes with an entry that would be written
    // through it into /etc, and "liar.jpg" holds 16 bytes but declares 4.
    const struct {
        const char* what;
        std::vector<TRawEntry> entries;
    } cases[] = {
        {"parent folder", {{"../evil.jpg", "bad"}, order}},
        {"parent folder deeper", {{"a/../../evil.jpg", "bad"}, order}},
        {"absolute name", {{"/tmp/evil.jpg", "bad"}, order}},
        {"backslash name", {{"..\\evil.jpg", "bad"}, order}},
        {"drive name", {{"C:evil.jpg", "bad"}, order}},
        {"symbolic link", {{"link", "/etc", 0xFFFFFFFF, 0120777}, {"link/evil.jpg", "bad"}, order}},
        {"device", {{"dev", "", 0xFFFFFFFF, 0020644}, order}},
        {"duplicate names", {{"a.jpg", "one"}, {"a.jpg", "two"}, order}},
        {"huge declared size", {{"bomb.jpg", "small", 0xFFFFFFF0}, order}},
        {"size not as declared", {{"liar.jpg", "longer than said", 4}, order}},
        {"too many entries", many},
        {"too many bytes", heavy},
        {"no order file", {{"a.jpg", "one"}}},
        {"file used as folder", {{"a", "one"}, {"a/b.jpg", "two"}, order}},
    };
    // A picture of the order loaded before stays where it was.
    QDir().mkpath(zipper());
    QFile previous(QDir(zipper()).filePath("previous.jpg"));
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.close();
    const QStringList before = filesBelow(dir.path());
    main.parse = false;
    for (const auto& c : cases) {
        const QString archive = QDir(dir.path()).filePath("hostile.qdz");
        writeRawZip(archive, c.entries);
        // Taken after the hostile archive is written, so that the archive itself is not mistaken
        // for something the load produced.
        const QStringList expected = filesBelow(dir.path());
        main.loadedPath.clear();
        try {
            TPrintOrderZipper::loadOrder(&main, archive, {});
            // Reached only when loadOrder did not throw. A refusal has to arrive as EUser with a
            // text; any other exception fails the case, and so the EUser handler stands first.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const EUser& e) {
            EXPECT_FALSE(e.Message().isEmpty()) << c.what;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": not a message for the customer: " << e.what();
        }
        EXPECT_TRUE(main.loadedPath.isEmpty()) << c.what;
        // The whole temporary folder is compared, not just the unpack folder, so a file that
        // climbed out of it is noticed as well.
        EXPECT_EQ(filesBelow(dir.path()), expected) << c.what << ": something was written";
        QFile::remove(archive);
    }
    EXPECT_EQ(filesBelow(dir.path()), before);
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("evil.jpg")));
}

TEST_F(OrderZipperTest, ArchiveLoadReplacesThePreviousUnpackedOrder)
{
    QDir().mkpath(zipper());
    QFile old(QDir(zipper()).filePath("old.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    const QString archive = QDir(dir.path()).filePath("ok.qdz");
    writeRawZip(archive, {{"new.jpg", "jpeg"}, {"order.kdo", "<x/>"}});
    // The entries hold placeholder text, neither a picture nor an order, so only the unpacking is
    // tested.
    main.parse = false;
    TPrintOrderZipper::loadOrder(&main, archive, {});
    // An exact list: the new files are there and old.jpg from the earlier order is gone.
    EXPECT_EQ(filesBelow(zipper()), (QStringList{QDir(zipper()).filePath("new.jpg"), QDir(zipper()).filePath("order.kdo")}));
    EXPECT_FALSE(QFileInfo::exists(zipper() + ".new"));
}
