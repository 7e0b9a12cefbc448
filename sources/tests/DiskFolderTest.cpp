// Disk folders: which sub-folders and pictures are listed, lookups of
// relative paths, names from outside refused, a link loop listed in bounded
// time, and the converter fed by disk folders.

#include "SourcesTestSupport.h"

#include "sources/disk/KDfsFolderDisk.h"
#include "sources/fs/OSpathToVpathConverter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh directory, removed with the fixture. The disk folders hold a plain
// pointer to main, so they must not outlive it; those made inside a test body are gone before the
// members are destroyed.
class DiskFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The same JPEG bytes are written under every picture name, top.png included, so what sets
        // those files apart in a listing is their name and place.
        picture = jpegBytes(filled(8, 8, Qt::gray));
    }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    void put(const QString& relative) { writeFile(path(relative), picture); }
    std::shared_ptr<TKDfsFolderDiskRoot> root()
    {
        return std::make_shared<TKDfsFolderDiskRoot>(&main, QStringLiteral("disk:"), dir.path(), nullptr, -1);
    }
    static QStringList names(IKDfsFolderEnum& e)
    {
        QStringList out;
        while (e.MoveNext())
            out.append(e.Current()->folderLabel());
        // Directory order is not fixed, so the labels are sorted before they are compared.
        out.sort();
        return out;
    }

    TSourcesMainFrame main;
    QTemporaryDir dir;
    QByteArray picture;
};

} // namespace

TEST_F(DiskFolder, ListsFoldersWithPicturesBelowThemAndNoHiddenOnes)
{
    put(QStringLiteral("Holidays/a.jpg"));
    // The picture lies three levels down and has an upper-case extension; Deep must be listed
    // although it holds no picture directly.
    put(QStringLiteral("Deep/one/two/three.JPG"));
    QDir().mkpath(path(QStringLiteral("Empty/x/y")));
    writeFile(path(QStringLiteral("Empty/x/notes.txt")), "text");
    // This folder and the next do hold a picture, so their absence from the listing comes from
    // their names and not from being empty.
    put(QStringLiteral(".hidden/a.jpg"));
    put(QStringLiteral("$RECYCLE.BIN/a.jpg"));
    put(QStringLiteral("top.png"));
    writeFile(path(QStringLiteral("print.MRK")), "[HDR]");
    writeFile(path(QStringLiteral("vector.svg")), "<svg/>");

    auto disk = root();
    EXPECT_EQ(names(*disk->Folders()), (QStringList{"Deep", "Holidays"}));
    QStringList pictures;
    auto images = disk->Images();
    while (images->MoveNext())
        pictures.append(images->Current()->GetImageID());
    pictures.sort();
    EXPECT_EQ(pictures, (QStringList{"disk:/print.MRK", "disk:/top.png"}));

    auto deep = disk->FolderFind(QStringLiteral("Deep"));
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->HasImagesInSubFolders());
    // The listing leaves Empty out, yet a lookup by name still finds it: the picture test filters
    // Folders(), not FolderFind().
    auto empty = disk->FolderFind(QStringLiteral("Empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->HasImagesInSubFolders());

    // By index, materialised on demand; walking to the end leaves no cookie.
    TKDfsCookie cookie;
    QStringList byIndex;
    for (int i = 0;; ++i) {
        IKDfsFolderPtr f = disk->FolderByIndice(i, cookie);
        if (!f)
            break;
        byIndex.append(f->folderLabel());
    }
    byIndex.sort();
    EXPECT_EQ(byIndex, (QStringList{"Deep", "Holidays"}));
    EXPECT_EQ(cookie, nullptr);

    // On Linux /sys is the kernel's own tree, not a place for pictures, and must be refused by its
    // path.
    TKDfsFolderDisk sys(&main, nullptr, QStringLiteral("sys"), QStringLiteral("/"));
    EXPECT_FALSE(sys.folderOk(QStringLiteral("/sys")));
}

TEST_F(DiskFolder, RelativePathsAreLookedUpWholeAndOutsideNamesRefused)
{
    put(QStringLiteral("A/B/pic.jpg"));
    put(QStringLiteral("secret.jpg"));
    auto disk = root();
    auto ab = disk->FolderFind(QStringLiteral("A/B"));
    ASSERT_NE(ab, nullptr);
    // For "A/B" the sub id is the whole relative path, the label its last part, and the id the
    // root's prefix plus the path.
    EXPECT_EQ(ab->folderSubId(), QStringLiteral("A/B"));
    EXPECT_EQ(ab->folderLabel(), QStringLiteral("B"));
    EXPECT_EQ(ab->folderId(), QStringLiteral("disk:/A/B"));
    auto pic = disk->ImageFind(QStringLiteral("A/B/pic.jpg"), QString(), QString());
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->GetImageID(), QStringLiteral("disk:/A/B/pic.jpg"));
    // The image id is the virtual path, whereas the unic id is the path on disk.
    EXPECT_EQ(pic->GetImageUnicId(), path(QStringLiteral("A/B/pic.jpg")));
    EXPECT_NE(ab->ImageFind(QStringLiteral("pic.jpg"), QString(), QString()), nullptr);

    auto inner = std::make_shared<TKDfsFolderDiskRoot>(&main, QStringLiteral("in:"), path(QStringLiteral("A")), nullptr, 3);
    EXPECT_EQ(inner->fmxIconIndex(), 3);
    // The first two names lead to secret.jpg, which exists one level above this root, so null
    // means refused and not missing. "./B/pic.jpg" and "B//pic.jpg" would reach a real picture
    // inside the root and are still refused for their spelling.
    for (const char* bad : {"../secret.jpg", "B/../../secret.jpg", "./B/pic.jpg", "B//pic.jpg", "B\\pic.jpg"}) {
        EXPECT_EQ(inner->ImageFind(QString::fromLatin1(bad), QString(), QString()), nullptr) << bad;
    }
    EXPECT_EQ(inner->FolderFind(QStringLiteral("..")), nullptr);
    // This resolves to the root itself, not outside it, but any ".." part is expected to fail.
    EXPECT_EQ(inner->FolderFind(QStringLiteral("B/..")), nullptr);
    EXPECT_EQ(disk->FolderFind(QStringLiteral("Missing")), nullptr);
    EXPECT_EQ(disk->ImageFind(QStringLiteral("A"), QString(), QString()), nullptr) << "a folder is no picture";
}

TEST_F(DiskFolder, LinkLoopIsListedInBoundedTime)
{
    // Links to ancestors without a picture anywhere: each search sees every
    // real folder once.
    QDir().mkpath(path(QStringLiteral("L/a/b")));
    // From L/a/b the link leads back to L, so a search that followed it blindly would go round
    // through a and b again.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("L")), path(QStringLiteral("L/a/b/up"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("L/a")), path(QStringLiteral("L/a/b/side"))));
    ASSERT_TRUE(QFile::link(dir.path(), path(QStringLiteral("L/top"))));
    put(QStringLiteral("Real/p.jpg"));
    QElapsedTimer timer;
    timer.start();
    auto disk = root();
    EXPECT_EQ(names(*disk->Folders()), (QStringList{"L", "Real"})) << "L reaches Real through its link to the top";
    auto l = disk->FolderFind(QStringLiteral("L"));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->HasImagesInSubFolders());
    // Removes the link, not the folder it points to. The two links left lead back into L, where
    // there is no picture. The same object l must now answer differently, so its earlier result
    // may not be kept.
    QFile::remove(path(QStringLiteral("L/top")));
    EXPECT_FALSE(l->HasImagesInSubFolders());
    EXPECT_TRUE(names(*l->Folders()).isEmpty());
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST_F(DiskFolder, CancelStopsTheListing)
{
    put(QStringLiteral("A/a.jpg"));
    put(QStringLiteral("B/b.jpg"));
    auto disk = root();
    // Set after the root is made, so the stop meets the listing itself. Both Folders() and the
    // walk through it are inside the expectation, and ECancel may come from either.
    main.fChecksBeforeStop = 0;
    EXPECT_THROW(names(*disk->Folders()), ECancel);
}

TEST_F(DiskFolder, ConverterFindsTheVirtualPathOfAFile)
{
    put(QStringLiteral("DCIM/100/IMG.JPG"));
    auto disk = root();
    auto dcim = disk->FolderFind(QStringLiteral("DCIM"));
    TKDosPathToVpathConverter converter(path(QStringLiteral("DCIM/100/IMG.JPG")));
    // The deeper folder is asked first and the root second, on one converter. Both contain the
    // file, and the expected folder is still DCIM, so the later and shorter match must not replace
    // the longer one.
    dcim->OSpathToVpathSearch(converter);
    disk->OSpathToVpathSearch(converter);
    EXPECT_EQ(converter.fVpathFound, QStringLiteral("disk:/DCIM/100/IMG.JPG"));
    EXPECT_EQ(converter.fOSpathFolderFound, path(QStringLiteral("DCIM")));
}
