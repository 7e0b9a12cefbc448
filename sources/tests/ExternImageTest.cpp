// Outside pictures and the images cache: ids, cache paths, the background
// copy found again after a restart, and copies cut short.

#include "RootTestSupport.h"

#include "foundation/tools/AppTools.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "sources/cache/KDfsCache.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Plays the life of a picture that lies outside the shop's own folders: its path becomes an id,
// the id becomes a path in the cache, and a task copies the picture there. The fixture gives a new
// root at each call, over the same cache folder, so a second call plays the application after a
// restart. Tests write a small JPEG, ask for the picture by path or by id, then check which file
// answers. The queue runs a copy only when a test calls onProcessTask, so the states before and
// after the copy can both be checked.
class ExternImage : public RootTestBase {
protected:
    std::shared_ptr<TKDfsFolderExternRoot> root(TThreadTaskQueueBase* queue = nullptr)
    {
        return std::make_shared<TKDfsFolderExternRoot>(&fMain, cachePath(), queue);
    }
    QString picture(const QString& rel)
    {
        const QString p = path(rel);
        writeJpeg(p, quarters(40, 30));
        return p;
    }
};
} // namespace

TEST_F(ExternImage, IdsAreOneSegmentAndCachePathsStayInsideTheCache)
{
    const QString os = QStringLiteral("/t/x:y/50%/IMG_1.jpg");
    const QString id = TKDfsFolderExternRoot::IdOfPath(os);
    EXPECT_TRUE(id.startsWith("extern:/"));
    // Skips the eight characters of "extern:/", so only the encoded path is searched for
    // separators.
    EXPECT_FALSE(id.mid(8).contains('/'));
    EXPECT_FALSE(id.mid(8).contains(':'));
    EXPECT_EQ(root()->absPathOfId(id), os);

    TKDfsCacheRoot cache(cachePath(), "extern:");
    // Ids that differ only in characters unsafe for file names stay apart.
    EXPECT_NE(cache.idToCachePath("fb:/a?b.jpg"), cache.idToCachePath("fb:/a*b.jpg"));
    // Dot segments would climb out of the folder when the system resolves the path. The prefix
    // check alone would accept "<cache>/../x", hence the two checks after it.
    for (const QString& hostile : {QStringLiteral("fb:/../../x.jpg"), QStringLiteral("../x"), QStringLiteral("fb:/./..")}) {
        const QString p = cache.idToCachePath(hostile);
        EXPECT_TRUE(p.startsWith(cachePath() + "/")) << p.toStdString();
        EXPECT_FALSE(p.contains("/../")) << p.toStdString();
        EXPECT_FALSE(p.endsWith("/..")) << p.toStdString();
    }
    // Slashes alone leave no segment that could name a file.
    EXPECT_THROW(cache.idToCachePath("//"), EUnsafePath);
}

TEST_F(ExternImage, LabelsComeFromTheOrderOrTheFileName)
{
    auto r = root();
    const QString src = picture("outside/IMG_1.jpg");
    auto fresh = r->ExternImage(src);
    EXPECT_EQ(fresh->GetImageLabel(), "IMG_1");
    EXPECT_EQ(fresh->GetImageSubPathForSort(), "extern:");
    EXPECT_EQ(fresh->GetImagePathForSort(), "extern:/IMG_1");

    // The second argument is the label kept in the order. A colon in it stands for a slash, and
    // the sort path writes that slash as "%_%" so that the label stays one segment.
    TOrderImagePtr reloaded = r->ImageFind(TKDfsFolderExternRoot::IdOfPath(src).mid(8), "a:b", "");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->GetImageLabel(), "a/b");
    EXPECT_EQ(reloaded->GetImagePathForSort(), "extern:/a%_%b");
    // With neither a source nor a cached copy the lookup gives null and does not throw.
    EXPECT_FALSE(r->ImageFind(TKDfsFolderExternRoot::IdOfPath(path("missing.jpg")).mid(8), "", ""));
    EXPECT_FALSE(r->IsVisible());
    EXPECT_THROW(r->onFolderCreate("x"), EappBase);
}

TEST_F(ExternImage, CopiedOnceInTheBackgroundAndFoundAgainAfterARestart)
{
    TThreadTaskQueueWithoutThread queue(QCoreApplication::instance(), &fMain, QStringLiteral("copy"));
    const QString src = picture("outside/IMG_2.jpg");
    const QString id = TKDfsFolderExternRoot::IdOfPath(src);
    QString cacheFile;
    {
        auto r = root(&queue);
        cacheFile = r->cacheRoot()->idToCachePath(id);
        auto img = r->ExternImage(src);
        img->UsedPrepare(&fMain);
        img->UsedPrepare(&fMain); // the copy is pending: not queued twice
        EXPECT_EQ(img->cacheStatus(), wdic_notincache);
        // One task runs and the next call finds none, which proves that the two UsedPrepare calls
        // queued a single copy.
        EXPECT_TRUE(queue.onProcessTask());
        EXPECT_FALSE(queue.onProcessTask());
        EXPECT_EQ(img->cacheStatus(), wdic_incache);
        EXPECT_TRUE(QFileInfo(cacheFile).isFile());
        // The label stays the source's name once the picture reads the copy.
        EXPECT_EQ(img->GetImageSize(), QSizeF(40, 30));
        EXPECT_EQ(img->GetPhysicalPath(), cacheFile);
        EXPECT_EQ(img->GetImageLabel(), "IMG_2");
        img->UsedPrepare(&fMain); // in the cache now: nothing more
        EXPECT_FALSE(queue.onProcessTask());
    }
    // The medium is gone; after a restart the stored id still resolves.
    QFile::remove(src);
    auto again = root(&queue)->ImageFind(id.mid(8), "IMG_2", "");
    ASSERT_TRUE(again);
    EXPECT_EQ(static_cast<TOrderImageFile*>(again.get())->GetPhysicalPath(), cacheFile);
    EXPECT_EQ(again->GetImageSize(), QSizeF(40, 30));
}

TEST_F(ExternImage, TheCacheCopyWinsOverTheSourceOnReload)
{
    const QString src = picture("outside/IMG_3.jpg");
    auto r = root();
    const QString id = TKDfsFolderExternRoot::IdOfPath(src);
    // The copy measures 20 by 10 and the source 40 by 30, so the size tells which file was read.
    writeJpeg(r->cacheRoot()->idToCachePath(id), quarters(20, 10));
    auto img = r->ImageFind(id.mid(8), "", "");
    ASSERT_TRUE(img);
    EXPECT_EQ(static_cast<TKDfsExternImage*>(img.get())->cacheStatus(), wdic_incache);
    EXPECT_EQ(img->GetImageSize(), QSizeF(20, 10));
}

TEST_F(ExternImage, ACopyCutShortIsNeverTakenAsComplete)
{
    const QString src = picture("outside/IMG_4.jpg");
    auto r = root();
    const QString id = TKDfsFolderExternRoot::IdOfPath(src);
    const QString cacheFile = r->cacheRoot()->idToCachePath(id);
    auto img = r->ExternImage(src);
    // The medium goes before the copy.
    QFile::remove(src);
    // Called directly and not through a queue, so the exception reaches the test.
    EXPECT_THROW(img->onUsedPrepare(), EMediaEjected);
    EXPECT_EQ(img->cacheStatus(), wdic_notincache);
    EXPECT_FALSE(QFileInfo::exists(cacheFile));
    // Lists the whole folder, because a partial copy could also remain under another name.
    const QStringList left = QDir(QFileInfo(cacheFile).path()).entryList(QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(',').toStdString();
    EXPECT_FALSE(r->ImageFind(id.mid(8), "", ""));
}
