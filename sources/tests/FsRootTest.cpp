// The root of the picture file system: its sub-roots, every stored id kind
// resolving through it, the three placeholders, and ids that try to leave
// their folder.

#include "RootTestSupport.h"

#include "order/core/PrintOrder.h"
#include "sources/cache/KDfsCache.h"
#include "sources/folders/SourceFolders.h"
#include "sources/res/ShopPictures.h"
#include "sources/root/KDfsFolderRoot.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Builds a picture root over a main frame and cache path from the fixture, then checks what it
// answers for real files written below the fixture's folders. Most checks start from an id such as
// "demo:/Holidays/d.jpg": the part up to the colon picks a sub-root, and that sub-root looks up
// the rest. An id that finds nothing still yields an image, a placeholder carrying the same id, so
// tests compare class names or cast instead of just checking for null. Settings such as fKiosk are
// set before create(), because a root already built is not expected to change its sub-roots.
class FsRoot : public RootTestBase {
protected:
    std::shared_ptr<TKDfsFolderRoot> create() { return TKDfsFolderRoot::Create(&fMain, cachePath()); }
    // Goes through the enumerator of Folders(), which leaves out sub-roots with nothing to show,
    // whereas subFolders() lists them regardless. MoveNext() must succeed before Current() is
    // used, the first time included.
    QStringList browsable(const std::shared_ptr<TKDfsFolderRoot>& root)
    {
        QStringList ids;
        auto folders = root->Folders();
        while (folders->MoveNext())
            ids << folders->Current()->folderId();
        return ids;
    }
};
} // namespace

TEST_F(FsRoot, SubRootsAndWhichOfThemAreBrowsed)
{
    auto root = create();
    QStringList all;
    for (const auto& f : root->subFolders())
        all << f->folderSubId();
    // The order is part of the check, since the kiosk case below reads a sub-root by its index.
    EXPECT_EQ(all, QStringList({"bt:", "facebook:", "demo:", "extern:", "qdz:", "scrap:"}));
    // Empty demo and Bluetooth folders: nothing to browse.
    EXPECT_TRUE(browsable(root).isEmpty());
    EXPECT_FALSE(root->FolderDemoAvailable());
    EXPECT_FALSE(root->FolderLumadex());
    EXPECT_FALSE(root->FolderLumadexAvailable());

    // Both files are written after the root was created, so the same root has to notice new
    // content when it is asked again, not just at creation.
    writeJpeg(path("Demo/Holidays/d.jpg"), quarters(8, 8));
    writeJpeg(fMain.fBluetooth + "/s/p.jpg", quarters(8, 8));
    EXPECT_EQ(browsable(root), QStringList({"bt:", "demo:"}));
    EXPECT_TRUE(root->FolderDemoAvailable());
    EXPECT_EQ(root->FolderDemo()->folderLabel(), "Demo Images");
    EXPECT_TRUE(root->IsReadyToUse());

    // The part of the path below the Bluetooth folder is appended to "bt:". A path under none of
    // the sub-roots' folders gives an empty string instead of an error.
    EXPECT_EQ(root->OSpathToVpath(fMain.fBluetooth + "/s/p.jpg"), "bt:/s/p.jpg");
    EXPECT_EQ(root->OSpathToVpath(path("elsewhere/p.jpg")), "");

    // A second root is needed: the first one was built without kiosk mode and has no gallery
    // folder.
    fMain.fKiosk = true;
    auto kiosk = create();
    ASSERT_TRUE(kiosk->FolderLumadex());
    // The gallery takes index 2, where the root without kiosk mode has "demo:".
    EXPECT_EQ(kiosk->subFolders()[2]->folderSubId(), "gallery:");
    // The gallery folder exists as an object here, but no picture has been written for it yet, so
    // it does not count as available.
    EXPECT_FALSE(kiosk->FolderLumadexAvailable());
}

TEST_F(FsRoot, EveryStoredIdKindResolves)
{
    writeJpeg(path("Demo/Holidays/d.jpg"), quarters(8, 8));
    writeJpeg(path("Lumadex/g.jpg"), quarters(8, 8));
    writeJpeg(fMain.fBluetooth + "/b.jpg", quarters(8, 8));
    writeJpeg(path("Zipper/sub/z.jpg"), quarters(8, 8));
    writeJpeg(path("Scrap/star.png"), quarters(8, 8));
    writeJpeg(path("outside/e.jpg"), quarters(8, 8));
    // Without kiosk mode there is no gallery sub-root, and the "gallery:" case below could not
    // resolve.
    fMain.fKiosk = true;
    auto root = create();

    struct TCase {
        QString id;
        const char* className;
    } cases[] = {
        {"demo:/Holidays/d.jpg", "TImageDemo"},
        {"gallery:/g.jpg", "TImageLumadex"},
        {"bt:/b.jpg", "TImageBluetooth"},
        {"qdz:/sub/z.jpg", "TKDfsZipperImage"},
        {"scrap:/star.png", "TResScrapImage"},
        {TKDfsFolderExternRoot::IdOfPath(path("outside/e.jpg")), "TKDfsExternImage"},
    };
    for (const TCase& c : cases) {
        TOrderImagePtr img = root->OrderImageReload(c.id, "label", "data");
        // A non-null result does not prove that the id resolved, as the broken placeholder is
        // non-null too. The class name check that follows tells them apart.
        ASSERT_TRUE(img) << c.id.toStdString();
        // The name comes from Qt's meta object, so a picture class declared without Q_OBJECT would
        // report its base class here and fail.
        EXPECT_STREQ(img->metaObject()->className(), c.className) << c.id.toStdString();
        EXPECT_EQ(img->ImageID(), c.id);
        EXPECT_EQ(img->GetImageSize(), QSizeF(8, 8)) << c.id.toStdString();
    }
    // Only a gallery picture reached through the gallery says it is one.
    EXPECT_TRUE(root->OrderImageReload("gallery:/g.jpg", "", "")->IsImageLumadex());
    EXPECT_FALSE(root->OrderImageReload("demo:/Holidays/d.jpg", "", "")->IsImageLumadex());
    // The label handed in at reload is the one reported, not one derived from the file name z.jpg.
    EXPECT_EQ(root->OrderImageReload("qdz:/sub/z.jpg", "stored", "")->ImageLabel(), "stored");
}

TEST_F(FsRoot, AnIdThatNoLongerResolvesBecomesTheBrokenPlaceholder)
{
    writeJpeg(path("Demo/x.jpg"), quarters(8, 8));
    auto root = create();
    QFile::remove(path("Demo/x.jpg"));
    // Mixes a deleted file, files that never existed, an unknown root, an empty id, and ids with
    // "." or ".." segments. %2F is an encoded slash, so the extern id spells /etc/nothing.jpg
    // within a single segment.
    const QStringList gone = {"demo:/x.jpg",          "qdz:/x.jpg",          "bt:/x.jpg",
                              "nosuchroot:/x.jpg",    "",                    "demo:/../../etc/x.jpg",
                              "qdz:/../Demo/x.jpg",   "scrap:/../x.png",     "extern:/%2Fetc%2Fnothing.jpg",
                              "qdz:/sub/../../x.jpg", "demo:/./x.jpg"};
    for (const QString& id : gone) {
        TOrderImagePtr img = root->OrderImageReload(id, "a label", "some data");
        ASSERT_TRUE(img);
        auto* notFound = qobject_cast<TOrderImageNotFound*>(img.get());
        ASSERT_TRUE(notFound) << id.toStdString() << " " << img->metaObject()->className();
        // Id, label and data survive in the placeholder, so an order holding it keeps what it
        // needs to ask for the picture again.
        EXPECT_EQ(img->ImageID(), id);
        EXPECT_EQ(img->ImageLabel(), "a label");
        EXPECT_EQ(img->ImageData(), "some data");
        EXPECT_FALSE(img->IsImageValid());
        // Compared by pointer: every missing picture refers to the root's one shared broken image
        // for caching.
        EXPECT_EQ(img->GetImageCacheRef(), root->ImageNotFound());
    }
    TOrderImagePtr img = root->OrderImageReload("demo:/x.jpg", "", "");
    QImage bmp;
    // EXPECT_THROW cannot look at the message, hence the try block; FAIL() leaves the test if
    // nothing is thrown.
    try {
        img->LoadBitmap(bmp, 0, 0, TOrderBitmapMode{});
        FAIL();
    } catch (const ESystem& e) {
        EXPECT_EQ(e.Message(), "TOrderImageNotFound.LoadBitmap : image source invalid or not found !");
    }
    try {
        img->CopyToFile(path("copy.jpg"));
        FAIL();
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), "TOrderImageNotFound.CopyToFile: not supported");
    }
    EXPECT_EQ(img->GetImageSize(), root->ImageNotFound()->GetImageSize());
}

TEST_F(FsRoot, ThePlaceholdersAndSamples)
{
    auto root = create();
    TOrderImageBase* broken = root->ImageNotFound();
    TOrderImageBase* tooBig = root->ImageTooBig();
    ASSERT_TRUE(broken && tooBig);
    EXPECT_NE(broken, tooBig);
    EXPECT_EQ(root->ImageNotFound(), broken);
    EXPECT_TRUE(broken->IsImageValidOrBroken());
    EXPECT_FALSE(broken->IsImageValid());
    EXPECT_EQ(broken->ImageID(), "");
    EXPECT_GT(broken->GetImageSize().width(), 0);
    EXPECT_GT(tooBig->GetImageSize().width(), 0);
    EXPECT_EQ(broken->DebugLabel(), "TImageBroken(filebroken)");
    // The cast is unchecked and relies on the placeholder being a file-based picture. The path is
    // copied into a string because it is needed after the root is gone.
    const QString brokenFile = static_cast<TOrderImageFile*>(broken)->GetPhysicalPath();
    EXPECT_TRUE(brokenFile.startsWith(path("InternalRes/")));
    {
        // A second object of the same resource has a file of its own.
        TImageBroken other(&fMain, "filebroken", "jpg");
        EXPECT_NE(other.GetPhysicalPath(), brokenFile);
    }
    // The second object has been destroyed by now, and that must not take the first one's file
    // with it.
    EXPECT_TRUE(QFileInfo::exists(brokenFile));
    EXPECT_THROW(TImageBroken(&fMain, "nosuchresource", "jpg"), ESystem);

    writeJpeg(path("FrontPrintWithDate.png"), quarters(8, 4));
    EXPECT_EQ(root->FrontPrintImgWithDate()->GetImageSize(), QSizeF(8, 4));
    EXPECT_FALSE(root->FrontPrintImgWithDate()->IsImageValid());
    // This is the last owner of the root. From here broken and tooBig dangle, and the
    // placeholder's file must have been removed with its object.
    root.reset();
    EXPECT_FALSE(QFileInfo::exists(brokenFile));
}

TEST_F(FsRoot, ScrapPicturesByPlainNameOnly)
{
    writeJpeg(path("Scrap/star.png"), quarters(8, 8));
    auto root = create();
    TPrintOrder order(&fMain);
    bool created = false;
    TOrderImageBase* existing = nullptr;
    TOrderImagePtr first = root->ScrapImageLoad(&order, "star.png", created, existing);
    ASSERT_TRUE(first);
    EXPECT_TRUE(created);
    EXPECT_EQ(first->ImageID(), "scrap:/star.png");
    EXPECT_TRUE(first->IsImageScrap());
    TOrderImageBase* kept = first.get();
    // Ownership passes to the order, so the pointer it returns is the one to go on using.
    kept = order.GlobalImageUsedAdd(first.release());
    // The order already holds this id, so nothing new is returned: the result is null, created is
    // false and existing points to the order's own picture. A caller has to check for this before
    // using the result.
    TOrderImagePtr second = root->ScrapImageLoad(&order, "star.png", created, existing);
    EXPECT_FALSE(second);
    EXPECT_FALSE(created);
    EXPECT_EQ(existing, kept);

    // A name must be a plain file name. Unlike OrderImageReload, which answers with a placeholder,
    // this call throws for a separator, ".." or an empty name.
    for (const QString& name : {QStringLiteral("../x.png"), QStringLiteral(".."), QStringLiteral("a/b.png"),
                                QStringLiteral("")})
        EXPECT_THROW(root->ScrapImageLoad(&order, name, created, existing), ENotFound) << name.toStdString();
}

namespace {
// A ghost sub-root whose listing fails (a medium that errs while it is read).
class TFailingGhost : public TKDfsFolderAdvWithFolderDicoBase {
public:
    TFailingGhost() : TKDfsFolderAdvWithFolderDicoBase(nullptr, QString(), QStringLiteral("failing:")) {}
    QString fmxStyle() override { return {}; }
    bool HasImagesInSubFolders() override { return true; }
    TOrderImagePtr subImageFind(const QString&, const QString&, const QString&) override { return nullptr; }
    TOrderImagePtr SubImageByIndice(int) override { return nullptr; }
    // Throws on the first folder asked for, so any walk through this ghost's sub-folders fails at
    // once.
    IKDfsFolderPtr FolderByIndice(int, TKDfsCookie&) override { throw EappBase(QStringLiteral("read error")); }
};
} // namespace

TEST_F(FsRoot, ASourceThatFailsWhileAskedIsNotReady)
{
    // Answering "ready" here would reload the order's pictures into
    // placeholders while a source cannot be read.
    auto root = TKDfsFolderRoot::Create(&fMain, cachePath(), std::make_shared<TFailingGhost>());
    // The read error must be turned into "not ready" inside the call; an exception getting out
    // would fail the test as well.
    EXPECT_FALSE(root->IsReadyToUse());
    EXPECT_EQ(root->OSpathToVpath(path("x.jpg")), "");
    EXPECT_TRUE(qobject_cast<TOrderImageNotFound*>(root->OrderImageReload("failing:/x.jpg", "", "").get()));
}
