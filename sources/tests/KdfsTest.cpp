// The picture file system's folder bases: lookup, ghost flattening, cookies
// handed back on cancel, refresh forwarding and the path converter.

#include "SourcesTestSupport.h"

#include "sources/disk/OrderImageFile.h"
#include "sources/fs/KDfsFolderBase.h"
#include "sources/fs/OSpathToVpathConverter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A list-based folder with named pictures; counts the cookies it hands out
// and gets back.
class TTestFolder : public TKDfsFolderAdvWithFolderDicoBase {
public:
    // An empty parentId makes a root whose id is subId alone, such as "demo:". Otherwise the id is
    // the parent's, a separator and subId, such as "demo:/A".
    TTestFolder(IMainFrame* main, const QString& parentId, const QString& subId, QStringList pictures = {})
        : TKDfsFolderAdvWithFolderDicoBase(main, parentId, subId), fPictures(std::move(pictures))
    {
    }

    QString fmxStyle() override { return QStringLiteral("test"); }
    bool IsVisible() override { return fVisible; }
    bool HasImagesInSubFolders() override { return fHasImages; }
    // Matches the whole name, case included, and makes a new picture object on each call. Its file
    // path is just the bare name and no such file is written, so tests may compare ids but not
    // load pixels.
    TOrderImagePtr subImageFind(const QString& name, const QString&, const QString&) override
    {
        if (!fPictures.contains(name))
            return nullptr;
        return std::make_unique<TOrderImageFile>(folderId() + Separator + name, name);
    }
    // Null past the last index is what ends an enumeration of pictures.
    TOrderImagePtr SubImageByIndice(int index) override
    {
        if (index < 0 || index >= fPictures.size())
            return nullptr;
        return subImageFind(fPictures.at(index), QString(), QString());
    }
    // The cookie is created on the first call that arrives without one and comes back with later
    // indices, so one enumeration of a folder counts one cookie however many sub-folders it has.
    IKDfsFolderPtr FolderByIndice(int index, TKDfsCookie& cookie) override
    {
        if (!cookie) {
            cookie = std::make_shared<int>(0);
            ++fCookiesMade;
        }
        return TKDfsFolderAdvWithFolderDicoBase::FolderByIndice(index, cookie);
    }
    // Only a cookie that exists is counted, and the reset keeps a repeated call from counting it
    // twice.
    void FolderByIndiceFreeData(TKDfsCookie& cookie) override
    {
        if (cookie)
            ++fCookiesFreed;
        cookie.reset();
    }
    bool autoRefresh() override { return fAuto || TKDfsFolderAdvWithFolderDicoBase::autoRefresh(); }
    // The folder's own tick is added to what the base collects from its sub-folders, so a test can
    // tell the two apart by the sum.
    int refreshTick() override { return fTick + TKDfsFolderAdvWithFolderDicoBase::refreshTick(); }

    // The child gets this folder's id as its parent id, so trees have to be built from the top
    // down. The returned pointer is the very object stored in the parent, which lets a test change
    // its flags after adding it.
    std::shared_ptr<TTestFolder> add(const QString& subId, QStringList pictures = {}, bool ghost = false)
    {
        auto sub = std::make_shared<TTestFolder>(fMainFrame, folderId(), subId, std::move(pictures));
        sub->SetGhostNode(ghost);
        subFolderAdd(sub);
        return sub;
    }

    QStringList fPictures;
    bool fVisible = true;
    bool fHasImages = true;
    bool fAuto = false;
    int fTick = 0;
    // Must equal fCookiesFreed once no enumerator is left, whether it ran to its end or was
    // cancelled.
    int fCookiesMade = 0;
    int fCookiesFreed = 0;
};

QStringList folderIds(IKDfsFolder& folder)
{
    QStringList ids;
    auto e = folder.Folders();
    while (e->MoveNext())
        ids.append(e->Current()->folderId());
    return ids;
}

QStringList pictureIds(IKDfsFolder& folder)
{
    QStringList ids;
    auto e = folder.Images();
    while (e->MoveNext())
        ids.append(e->Current()->GetImageID());
    return ids;
}

} // namespace

TEST(Kdfs, LookupTable)
{
    TSourcesMainFrame main;
    auto root = std::make_shared<TTestFolder>(&main, QString(), QStringLiteral("demo:"));
    auto a = root->add(QStringLiteral("A"), {QStringLiteral("x.jpg")});
    // The sub id itself contains a slash: this is one folder directly under the root, a sibling of
    // A and not a child of it.
    auto ab = root->add(QStringLiteral("A/B"));
    auto c = ab->add(QStringLiteral("C"), {QStringLiteral("y.jpg")});
    auto photos = root->add(QStringLiteral("Photos"));
    auto lower = root->add(QStringLiteral("photos"));

    EXPECT_EQ(c->folderId(), QStringLiteral("demo:/A/B/C"));
    // An empty path finds nothing; it does not stand for the folder itself.
    EXPECT_EQ(root->FolderFind(QString()), nullptr);
    EXPECT_EQ(root->ImageFind(QString(), QString(), QString()), nullptr);
    EXPECT_EQ(root->FolderFind(QStringLiteral("A")), a);
    // One leading slash makes no difference, so the part of an id after its root can be passed as
    // it is.
    EXPECT_EQ(root->FolderFind(QStringLiteral("/A")), a);
    // Prefix A is found but holds no B/C; the sub id A/B is found as a whole.
    EXPECT_EQ(root->FolderFind(QStringLiteral("A/B/C")), nullptr);
    a->add(QStringLiteral("Other"));
    EXPECT_EQ(root->FolderFind(QStringLiteral("A/B")), nullptr) << "A holds no B";
    // A fresh tree without a folder A, so no shorter prefix is found before the sub id "A/B". The
    // same path that failed above now leads through A/B to C.
    auto root2 = std::make_shared<TTestFolder>(&main, QString(), QStringLiteral("demo:"));
    auto ab2 = root2->add(QStringLiteral("A/B"));
    auto c2 = ab2->add(QStringLiteral("C"), {QStringLiteral("y.jpg")});
    EXPECT_EQ(root2->FolderFind(QStringLiteral("A/B/C")), c2);
    EXPECT_EQ(root2->ImageGet(QStringLiteral("/A/B/C/y.jpg"))->GetImageID(), QStringLiteral("demo:/A/B/C/y.jpg"));
    EXPECT_EQ(root->ImageFind(QStringLiteral("A/x.jpg"), QString(), QString())->GetImageID(),
              QStringLiteral("demo:/A/x.jpg"));
    // The Find calls answer null for a missing picture as well as for a missing folder; the Get
    // calls further down throw ENotFound instead.
    EXPECT_EQ(root->ImageFind(QStringLiteral("A/missing.jpg"), QString(), QString()), nullptr);
    EXPECT_EQ(root->ImageFind(QStringLiteral("Nope/x.jpg"), QString(), QString()), nullptr);
    // Case-sensitive lookup; case-insensitive sort keeps the two together.
    EXPECT_EQ(root->FolderFind(QStringLiteral("Photos")), photos);
    EXPECT_EQ(root->FolderFind(QStringLiteral("photos")), lower);
    std::vector<IKDfsFolderPtr> sorted{photos, a, lower, ab};
    // Photos and photos compare as equal, and std::sort does not fix the order of equal elements.
    // That is why the checks lower the case first: a, a/b, photos, photos.
    std::sort(sorted.begin(), sorted.end(), TKDfsFolderBase::Less);
    EXPECT_EQ(sorted[0]->folderSubId().toLower(), QStringLiteral("a"));
    EXPECT_EQ(sorted[2]->folderSubId().toLower(), QStringLiteral("photos"));
    EXPECT_EQ(sorted[3]->folderSubId().toLower(), QStringLiteral("photos"));

    try {
        root->FolderGet(QStringLiteral("Nope"));
        FAIL() << "no ENotFound";
    } catch (const ENotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("File 'Nope' not found"));
    }
    EXPECT_THROW(root->ImageGet(QStringLiteral("A/none.jpg")), ENotFound);
}

TEST(Kdfs, GhostFoldersAreFlattenedDepthFirst)
{
    TSourcesMainFrame main;
    auto root = std::make_shared<TTestFolder>(&main, QString(), QStringLiteral("r:"), QStringList{"own.jpg"});
    root->add(QStringLiteral("first"), {QStringLiteral("f.jpg")});
    // A ghost is not listed itself: its sub-folders and pictures appear in its parent's listing,
    // at the place where the ghost stands.
    auto ghost = root->add(QStringLiteral("ghost"), {QStringLiteral("g.jpg")}, true);
    ghost->add(QStringLiteral("inGhost"), {QStringLiteral("ig.jpg")});
    auto inner = ghost->add(QStringLiteral("innerGhost"), {QStringLiteral("ii.jpg")}, true);
    inner->add(QStringLiteral("deep"));
    auto hidden = root->add(QStringLiteral("hidden"), {QStringLiteral("h.jpg")}, true);
    hidden->fVisible = false;
    auto empty = root->add(QStringLiteral("empty"));
    empty->fHasImages = false;
    root->add(QStringLiteral("last"));

    // "first" comes as it is, the ghost is replaced by inGhost, its inner ghost by deep, and then
    // "last" follows. The hidden ghost and the folder without images drop out. The ghosts' names
    // remain in the ids, so the ids still lead to the folders.
    EXPECT_EQ(folderIds(*root), (QStringList{"r:/first", "r:/ghost/inGhost", "r:/ghost/innerGhost/deep", "r:/last"}));
    // Own pictures first, then the ghosts' depth first; never those of
    // folders that are not ghosts, nor of an invisible ghost.
    EXPECT_EQ(pictureIds(*root), (QStringList{"r:/own.jpg", "r:/ghost/g.jpg", "r:/ghost/innerGhost/ii.jpg"}));

    // With no pictures of its own, the root must move on to its ghost at once instead of ending
    // the enumeration. The picture in "plain" stays out because that folder is not a ghost.
    auto onlyGhost = std::make_shared<TTestFolder>(&main, QString(), QStringLiteral("o:"));
    onlyGhost->add(QStringLiteral("g"), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, true);
    onlyGhost->add(QStringLiteral("plain"), {QStringLiteral("c.jpg")});
    EXPECT_EQ(pictureIds(*onlyGhost), (QStringList{"o:/g/a.jpg", "o:/g/b.jpg"}));
}

TEST(Kdfs, CancelledEnumerationHandsItsCookiesBack)
{
    TSourcesMainFrame main;
    auto root = std::make_shared<TTestFolder>(&main, QString(), QStringLiteral("r:"));
    auto ghost = root->add(QStringLiteral("ghost"), {}, true);
    ghost->add(QStringLiteral("a"));
    ghost->add(QStringLiteral("b"));
    {
        // The enumerator lives in this block, so the counters are read after it has been
        // destroyed. A cookie still missing then was lost.
        auto e = root->Folders();
        main.fChecksBeforeStop = 2; // root's ghost, then "a", then stop at "b"
        ASSERT_TRUE(e->MoveNext());
        EXPECT_EQ(e->Current()->folderId(), QStringLiteral("r:/ghost/a"));
        EXPECT_THROW(e->MoveNext(), ECancel);
    }
    // One cookie for the root and one for the ghost, the two folders that were being walked when
    // the cancel came; both must be back.
    EXPECT_EQ(root->fCookiesMade, 1);
    EXPECT_EQ(root->fCookiesFreed, 1);
    EXPECT_EQ(ghost->fCookiesMade, 1);
    EXPECT_EQ(ghost->fCookiesFreed, 1);

    // Turns the stop off, so the full walk delivers both a and b.
    main.fChecksBeforeStop = -1;
    EXPECT_EQ(folderIds(*root).size(), 2);
    // The counters still include the cancelled walk, so made is compared with freed and not with a
    // fixed number.
    EXPECT_EQ(root->fCookiesMade, root->fCookiesFreed);
    EXPECT_EQ(ghost->fCookiesMade, ghost->fCookiesFreed);
}

TEST(Kdfs, RefreshIsForwardedToGhostSubFoldersOnly)
{
    TSourcesMainFrame main;
    auto root = std::make_shared<TTestFolder>(&main, QString(), QStringLiteral("r:"));
    auto ghost = root->add(QStringLiteral("g"), {}, true);
    auto plain = root->add(QStringLiteral("p"));
    // Set on a folder that is not a ghost, so the root must ignore both values. If they were
    // forwarded, the root would report true and a tick of 5.
    plain->fAuto = true;
    plain->fTick = 5;
    EXPECT_FALSE(root->autoRefresh());
    EXPECT_EQ(root->refreshTick(), 0);
    ghost->fAuto = true;
    ghost->fTick = 3;
    EXPECT_TRUE(root->autoRefresh());
    // The root's own 0 plus the ghost's 3; the 5 of the plain folder is left out.
    EXPECT_EQ(root->refreshTick(), 3);
    // The qualified name bypasses virtual dispatch and reaches the base's own version, which
    // throws instead of silently doing nothing.
    EXPECT_THROW(ghost->TKDfsFolderBase::refreshNow(), EappBase);
}

TEST(Kdfs, ConverterTakesTheLongestFolderPath)
{
    TSourcesMainFrame main;
    auto x = std::make_shared<TTestFolder>(&main, QString(), QStringLiteral("x"));
    auto y = std::make_shared<TTestFolder>(&main, QString(), QStringLiteral("y"));
    const QString wanted = QStringLiteral("/Volumes/CARD/DCIM/100/IMG.JPG");
    struct TCase {
        QString first;
        std::shared_ptr<TTestFolder> firstFolder;
        QString second;
        std::shared_ptr<TTestFolder> secondFolder;
        QString expected;
    };
    // The first two cases swap the order of the same folders: the longer path wins both times and
    // leaves /100/IMG.JPG to append to y. An empty path does not match, and a trailing slash is
    // not counted. /Volumes/CA is a prefix of the text but not a parent folder, while a path equal
    // to the whole file gives the bare id y. When two paths differ just by the slash, the first
    // one matched stays. Neither "/" nor "/Other" yields a match, so the result is empty.
    const TCase cases[] = {
        {"/Volumes/CARD", x, "/Volumes/CARD/DCIM", y, "y/100/IMG.JPG"},
        {"/Volumes/CARD/DCIM", y, "/Volumes/CARD", x, "y/100/IMG.JPG"},
        {"/Volumes/CARD/", x, "", y, "x/DCIM/100/IMG.JPG"},
        {"/Volumes/CA", x, "/Volumes/CARD/DCIM/100/IMG.JPG", y, "y"},
        {"/Volumes/CARD/DCIM", x, "/Volumes/CARD/DCIM/", y, "x/100/IMG.JPG"},
        {"/", x, "/Other", y, ""},
    };
    for (const TCase& c : cases) {
        // A new converter for each case, since it carries the best match from one Match call to
        // the next.
        TKDosPathToVpathConverter converter(wanted);
        converter.Match(c.first, *c.firstFolder);
        converter.Match(c.second, *c.secondFolder);
        EXPECT_EQ(converter.fVpathFound, c.expected) << c.first.toStdString() << " " << c.second.toStdString();
    }
}
