// The variable-size tree: paths, ID order, sort mode, initialisation and size
// requests, the position index and the hit test, the rectangle contract, and
// the link to a view that goes away while a feed thread works.

#include "VarSizeTestSupport.h"

#include "foundation/core/AppException.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A host that counts what reaches it, without a widget.
class TCountingHost : public IKDguiVarSizeHost {
public:
    // The counters are atomic because the feed thread test creates elements on a second thread, so
    // the factory hooks below count there while the main thread goes on using the same host.
    std::atomic<int> calcSizeToDo{0};
    std::atomic<int> itemsCreated{0};
    std::atomic<int> foldersCreated{0};
    std::atomic<int> invalidates{0};
    // The spacing the tree is told through spacesCalcWidth(). Half of it, 5, widens each item on
    // both sides in the hit test, so the expected positions there depend on this 10.
    double spaces = 10;

    void onItemFocus(const IKDguiVarSizeItemBasePtr&, const QRectF&, bool) override {}
    void onItemSelectedChanged(const IKDguiVarSizeItemBasePtr&, const QRectF&, bool, bool) override {}
    void onItemCurrentChanged(const IKDguiVarSizeItemBasePtr&, const QRectF&, bool, bool) override {}
    void onItemBitmapLoaded(const IKDguiVarSizeItemBasePtr&, const QRectF&, bool) override {}
    void onItemClick(const IKDguiVarSizeItemBasePtr&) override {}
    void onAskGuiOp(const IKDguiVarSizeItemBasePtr&) override {}
    void onCancelGuiOp(const IKDguiVarSizeItemBasePtr&) override {}
    void invalidate() override { ++invalidates; }
    void invalidate(const QRectF&) override { ++invalidates; }
    void onCalcSizeToDo() override { ++calcSizeToDo; }
    // Both sort modes go to the natural comparison, which is what puts img2 before img10 in the
    // order test.
    TKDguiVarCompare compareIDfunc(TKDguiVarSortMode mode) override { return varNaturalCompare(mode); }
    IKDguiVarSizeItemBasePtr onCreateItemObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override
    {
        ++itemsCreated;
        return std::make_shared<TKDguiVarSizeItem>(parent, id);
    }
    IKDguiVarSizeFolderPtr onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent, const QString& id) override
    {
        ++foldersCreated;
        return std::make_shared<TKDguiVarSizeFolder>(parent, id);
    }
    double spacesCalcWidth() override { return spaces; }
    std::shared_ptr<IMainFrame> mainFrame() override { return nullptr; }
};

// Runs fn and returns the message of the EappBase it raises, or a null string when nothing is
// raised. A comparison with an expected text therefore also fails when the exception is missing.
// An exception outside the EappBase family passes through to the test.
QString raisedText(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const EappBase& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(VarSizeModel, PathLookupsCreateFoldersOnceAndFindThemAgain)
{
    TCountingHost host;
    IKDguiVarSizeRootPtr root = TKDguiVarSizeRoot::create(&host);
    // Three path parts make two folders, a and b, through the folder hook and one item through the
    // item hook. The root comes from create() and is not counted.
    IKDguiVarSizeItemPtr c = root->itemByPath(QStringLiteral("/a/b/c"), vf_createIfNot);
    ASSERT_TRUE(c);
    EXPECT_EQ(host.foldersCreated, 2);
    EXPECT_EQ(host.itemsCreated, 1);
    EXPECT_EQ(c->GetPath(), QStringLiteral("/a/b/c"));

    // The second lookup must give the same object and leave the total at 2 + 1 = 3.
    EXPECT_EQ(root->itemByPath(QStringLiteral("/a/b/c"), vf_createIfNot), c);
    EXPECT_EQ(host.foldersCreated + host.itemsCreated, 3);
    // Blanks around the path and slashes at either end do not count, so this spelling and the
    // plain one below must reach the same folder.
    IKDguiVarSizeFolderPtr b1 = root->folderByPath(QStringLiteral(" /a/b/ "), vf_required);
    IKDguiVarSizeFolderPtr b2 = root->folderByPath(QStringLiteral("a/b"), vf_required);
    EXPECT_EQ(b1, b2);
    EXPECT_EQ(b1->GetID(), QStringLiteral("b"));
    EXPECT_EQ(root->folderByPath(QString(), vf_required), root);
    // The folders passed through are initialised; the item is left to its creator.
    EXPECT_TRUE(b1->IsInitialized());
    EXPECT_FALSE(c->IsInitialized());
    EXPECT_EQ(root->elementByPath(QStringLiteral("a/b/c"), vf_required), c);
}

TEST(VarSizeModel, PathLookupsRaiseOrGiveNothingByFindMode)
{
    TCountingHost host;
    IKDguiVarSizeRootPtr root = TKDguiVarSizeRoot::create(&host);
    // One folder with one item serves all the cases: a is the wrong kind for an item lookup, x the
    // wrong kind for a folder lookup.
    root->itemByPath(QStringLiteral("/a/x"), vf_createIfNot);
    // The text names the part where the walk stopped, not the whole path: in /a/x/y it is x,
    // because an item cannot be entered and y is never looked for.
    struct Case {
        const char* path;
        bool folder;
        const char* text;
    } cases[] = {
        {"/a/zz", true, "TKDguiVarSizeFolderBase.folderByPath: element \"zz\" not found"},
        {"/a/x/y", true, "TKDguiVarSizeFolderBase.folderByPath: element \"x\" exists but it is not a folder"},
        {"/a/missing", false, "TKDguiVarSizeFolderBase.itemByPath: element \"missing\" not found"},
        {"/a", false, "TKDguiVarSizeFolderBase.itemByPath: element \"a\" exists but it is not an item"},
    };
    for (const Case& c : cases) {
        const QString path = QLatin1String(c.path);
        const QString text = raisedText([&] {
            if (c.folder)
                root->folderByPath(path, vf_required);
            else
                root->itemByPath(path, vf_required);
        });
        EXPECT_EQ(text, QLatin1String(c.text)) << c.path;
        // The same path with vf_optional gives a null pointer both for a missing element and for
        // one of the wrong kind.
        if (c.folder)
            EXPECT_FALSE(root->folderByPath(path, vf_optional)) << c.path;
        else
            EXPECT_FALSE(root->itemByPath(path, vf_optional)) << c.path;
    }
    // A lookup by ID does not create, even with vf_createIfNot: it raises the not found text. The
    // index pointer may be null.
    EXPECT_EQ(raisedText([&] { root->elementByID(QStringLiteral("q"), nullptr, vf_createIfNot); }),
              QStringLiteral("TKDguiVarSizeFolderBase.elementByID: element \"q\" not found"));
}

TEST(VarSizeModel, NaturalIdOrderBothWays)
{
    TCountingHost host;
    for (TKDguiVarSortMode mode : {vdm_sortAsc, vdm_sortDesc}) {
        // Each mode needs a new root, since the mode is fixed once children are present. The IDs
        // then go in unsorted, so the order read back comes from the insertion.
        IKDguiVarSizeRootPtr root = TKDguiVarSizeRoot::create(&host);
        root->SetItemsSortMode(mode);
        for (const char* id : {"img10", "img2", "img1", "img30"})
            root->itemByPath(QLatin1String(id), vf_createIfNot);
        QStringList ids;
        for (const IKDguiVarSizeItemBasePtr& child : root->Enum())
            ids << child->GetID();
        if (mode == vdm_sortAsc)
            EXPECT_EQ(ids, QStringList({"img1", "img2", "img10", "img30"}));
        else
            EXPECT_EQ(ids, QStringList({"img30", "img10", "img2", "img1"}));
        // A failed lookup still reports where the ID would be inserted. For img5 that is 2 both
        // ways: after img1 and img2 ascending, after img30 and img10 descending. The start value
        // -1 shows that the index was really written.
        int index = -1;
        EXPECT_FALSE(root->elementByID(QStringLiteral("img5"), &index, vf_optional));
        EXPECT_EQ(index, 2);
    }
}

TEST(VarSizeModel, SortModeChangesOnlyWhileEmptyAndTheSameModeIsAlwaysAccepted)
{
    TCountingHost host;
    IKDguiVarSizeRootPtr root = TKDguiVarSizeRoot::create(&host);
    root->SetItemsSortMode(vdm_sortDesc);
    root->itemByPath(QStringLiteral("one"), vf_createIfNot);
    // A feed sets the mode for every picture it adds: the same value is no change.
    EXPECT_NO_THROW(root->SetItemsSortMode(vdm_sortDesc));
    EXPECT_EQ(raisedText([&] { root->SetItemsSortMode(vdm_sortAsc); }),
              QStringLiteral("TKDguiVarSizeFolderBase.SetSortMode: can't be changed when children already present"));
    // The refused change must leave the old mode in place.
    EXPECT_EQ(root->GetItemsSortMode(), vdm_sortDesc);
}

TEST(VarSizeModel, SizeRequestsStartAtInitialisationAndMarkEveryAncestor)
{
    TCountingHost host;
    IKDguiVarSizeRootPtr root = TKDguiVarSizeRoot::create(&host);
    IKDguiVarSizeItemPtr c = root->itemByPath(QStringLiteral("/a/b/c"), vf_createIfNot);
    IKDguiVarSizeFolderPtr a = root->folderByPath(QStringLiteral("a"), vf_required);
    IKDguiVarSizeFolderPtr b = root->folderByPath(QStringLiteral("a/b"), vf_required);
    // Creating the path may already have sent requests to the host, so the test compares with this
    // count instead of zero.
    const int before = host.calcSizeToDo;
    // Before InitializationEnd() a size request is dropped: no mark on the item and no call to the
    // host.
    c->RecalcSize();
    EXPECT_FALSE(c->ChildOrSelfSizeToCalc());
    EXPECT_EQ(host.calcSizeToDo, before);

    // Ending the initialisation makes the first request itself. The mark climbs from c through b
    // and a to the root, and the host is told. It may be called once per element; a second call
    // raises.
    c->InitializationEnd();
    EXPECT_TRUE(c->ChildOrSelfSizeToCalc());
    EXPECT_TRUE(b->ChildOrSelfSizeToCalc());
    EXPECT_TRUE(a->ChildOrSelfSizeToCalc());
    EXPECT_TRUE(root->ChildOrSelfSizeToCalc());
    EXPECT_GT(host.calcSizeToDo, before);
    EXPECT_EQ(raisedText([&] { c->InitializationEnd(); }),
              QStringLiteral("TKDguiVarSizeItemBase.InitializationEnd: already called"));
}

TEST(VarSizeModel, ExpandingANestedFolderExpandsItsAncestors)
{
    TCountingHost host;
    IKDguiVarSizeRootPtr root = TKDguiVarSizeRoot::create(&host);
    IKDguiVarSizeFolderPtr c = root->folderByPath(QStringLiteral("/a/b/c"), vf_createIfNot);
    // The lookup initialises only the folders it passes through, a and b. The requested folder c
    // is left to the caller, as an item would be.
    c->InitializationEnd();
    IKDguiVarSizeFolderPtr a = root->folderByPath(QStringLiteral("a"), vf_required);
    IKDguiVarSizeFolderPtr b = root->folderByPath(QStringLiteral("a/b"), vf_required);
    EXPECT_FALSE(a->GetExpanded());
    // Expanding c must open a and b too, and mark the whole content of c for sizing.
    c->SetExpanded(true);
    EXPECT_TRUE(a->GetExpanded());
    EXPECT_TRUE(b->GetExpanded());
    EXPECT_TRUE(c->AllSizeToCalc());
}

TEST(VarSizeModel, PositionIndexAndHitTestWidenItemsByHalfTheSpacing)
{
    TCountingHost host;
    IKDguiVarSizeRootPtr root = TKDguiVarSizeRoot::create(&host);
    IKDguiVarSizeItemPtr first = root->itemByPath(QStringLiteral("a1"), vf_createIfNot);
    IKDguiVarSizeItemPtr second = root->itemByPath(QStringLiteral("a2"), vf_createIfNot);
    IKDguiVarSizeItemPtr third = root->itemByPath(QStringLiteral("a3"), vf_createIfNot);
    // The rectangles go in as a layout pass would give them: folder start, items, folder end, each
    // as calculated and then as final rectangle.
    root->SetSizeCalcRect(vrt_FolderStart, QRectF(0, 0, 600, 0), false);
    root->SetFinalViewRect(vrt_FolderStart, QRectF(0, 0, 600, 0));
    // Squares of 192 with a spacing of 10: the second column and the second line both start at
    // 202, and the footer at 202 + 192 + 10 = 404.
    const QRectF rects[] = {QRectF(0, 0, 192, 192), QRectF(202, 0, 192, 192), QRectF(0, 202, 192, 192)};
    IKDguiVarSizeItemPtr items[] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        items[i]->SetSizeCalcRect(vrt_Item, rects[i], false);
        items[i]->SetFinalViewRect(vrt_Item, rects[i]);
    }
    root->SetSizeCalcRect(vrt_FolderEnd, QRectF(0, 404, 600, 0), false);
    root->SetFinalViewRect(vrt_FolderEnd, QRectF(0, 404, 600, 0));

    TKDguiVarThumbInfo info;
    // The gap from 192 to 202 is split at 197, so x = 196 still belongs to the first item and x =
    // 198 to the second. The local point counts from the widened left edge: 198 - 197 = 1. Only
    // the width grows, so y = 197 hits nothing.
    ASSERT_TRUE(root->elementByMousePos(QPointF(196, 50), info));
    EXPECT_EQ(info.item, first);
    ASSERT_TRUE(root->elementByMousePos(QPointF(198, 50), info));
    EXPECT_EQ(info.item, second);
    EXPECT_EQ(info.ptLocal, QPointF(1, 50));
    EXPECT_FALSE(root->elementByMousePos(QPointF(100, 197), info)); // the vertical gap
    ASSERT_TRUE(root->elementByMousePos(QPointF(10, 300), info));
    EXPECT_EQ(info.item, third);

    // Lines at keys 0, 0 and 202.
    EXPECT_EQ(root->firstItemLocatedAtYposition(100), 0);
    // The first index is that of the line starting at or above the position; the last one reaches
    // to the next line below it, here index 2 for y = 100, and stays at the last item when there
    // is none.
    EXPECT_EQ(root->firstItemLocatedAtYposition(202), 2);
    EXPECT_EQ(root->firstItemLocatedAtYposition(500), 2);
    EXPECT_EQ(root->lastItemLocatedAtYposition(100), 2);
    EXPECT_EQ(root->lastItemLocatedAtYposition(500), 2);
    IKDguiVarSizeRootPtr empty = TKDguiVarSizeRoot::create(&host);
    // With no children the range is 0 to -1, so a loop from first to last does not run.
    EXPECT_EQ(empty->firstItemLocatedAtYposition(10), 0);
    EXPECT_EQ(empty->lastItemLocatedAtYposition(10), -1);
}

TEST(VarSizeModel, RectangleContractRaisesItsTexts)
{
    TCountingHost host;
    IKDguiVarSizeRootPtr root = TKDguiVarSizeRoot::create(&host);
    IKDguiVarSizeFolderPtr folder = root->folderByPath(QStringLiteral("f"), vf_createIfNot);
    IKDguiVarSizeItemPtr item = root->itemByPath(QStringLiteral("i"), vf_createIfNot);
    EXPECT_EQ(raisedText([&] { folder->SetSizeCalcRect(vrt_FolderEnd, QRectF(0, 50, 100, 0), false); }),
              QStringLiteral("TKDguiVarSizeFolderBase.SetSizeCalcRect: unexpected call (folderEnd without folderStart)"));
    EXPECT_EQ(raisedText([&] { item->SetSizeCalcRect(vrt_FolderStart, QRectF(), false); }),
              QStringLiteral("TKDguiVarSizeItemBase.SetSizeCalcRect: unexpected call (not item)"));
    // A footer that begins before the header ends.
    folder->SetSizeCalcRect(vrt_FolderStart, QRectF(0, 0, 100, 30), false);
    // Setting this footer at 20, above the header's bottom at 30, is accepted; the error comes
    // only when the whole rectangle is asked for.
    folder->SetSizeCalcRect(vrt_FolderEnd, QRectF(0, 20, 100, 0), false);
    EXPECT_EQ(raisedText([&] { folder->SizeCalcRect(vrt_Item); }),
              QStringLiteral("TKDguiVarSizeFolderBase.SizeCalcRect: unexpected call (folderEnd not well set)"));
    // Start and end are joined: the height runs to 230 and the width is the larger of 100 and 120.
    folder->SetSizeCalcRect(vrt_FolderEnd, QRectF(0, 230, 120, 0), false);
    EXPECT_EQ(folder->SizeCalcRect(vrt_Item), QRectF(0, 0, 120, 230));
}

TEST(VarSizeModel, DetachedRootRaisesCancelAndDropsEvents)
{
    TCountingHost host;
    IKDguiVarSizeRootPtr root = TKDguiVarSizeRoot::create(&host);
    IKDguiVarSizeItemPtr item = root->itemByPath(QStringLiteral("i"), vf_createIfNot);
    item->InitializationEnd();
    root->SetSizeCalcRect(vrt_Item, QRectF(0, 0, 10, 10), false);
    root->SetFinalViewRect(vrt_Item, QRectF(0, 0, 10, 10));
    root->Invalidate();
    EXPECT_EQ(host.invalidates, 1);
    // After the detach, Invalidate() is dropped silently, while calls that need the view raise
    // ECancel.
    root->CtrlDetach();
    root->Invalidate();
    EXPECT_EQ(host.invalidates, 1);
    // Caught by hand instead of with raisedText() because the exact type matters as well as the
    // text.
    try {
        item->ListView();
        FAIL() << "no exception";
    } catch (const ECancel& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TKDguiVarSizeRoot.ListView: root detached"));
    }
    EXPECT_THROW(root->itemByPath(QStringLiteral("new"), vf_createIfNot), ECancel);
}

TEST(VarSizeModel, FeedThreadCreatesWhileTheMainThreadReadsAndTheViewGoesAway)
{
    TCountingHost host;
    IKDguiVarSizeRootPtr root = TKDguiVarSizeRoot::create(&host);
    std::atomic<bool> stop{false};
    // Items are spread over seven folders, d0 to d6; i = 8 gives /d1/p8. ECancel is the normal end
    // once the root is detached, and it must be caught here, since an exception leaving a thread
    // function terminates the program.
    std::thread feed([&] {
        try {
            for (int i = 0; i < 10000 && !stop; ++i) {
                IKDguiVarSizeItemPtr item = root->itemByPath(
                    QStringLiteral("/d%1/p%2").arg(i % 7).arg(i), vf_createIfNot);
                item->InitializationEnd();
                item->SetTitle(QStringLiteral("t"));
            }
        } catch (const ECancel&) {
        }
    });
    // Waiting for all seven folders ensures that the detach comes after real work and that at
    // least d0 already holds an item, which the final check on seen relies on.
    while (root->GetCount() < 7)
        std::this_thread::yield();
    int seen = 0;
    for (int round = 0; round < 200; ++round) {
        // A folder can be seen just after its creation and before its first item, so an empty one
        // is not an error.
        for (const IKDguiVarSizeItemBasePtr& child : root->Enum())
            if (TKDguiVarSizeFolderBase* folder = child->asFolder())
                seen += folder->GetCount() > 0 ? 1 : 0;
        TKDguiVarThumbInfo info;
        root->elementByMousePos(QPointF(5, 5), info);
        // Halfway through, the view goes away; the remaining rounds read and hit-test a detached
        // root, which must not raise.
        if (round == 100)
            root->CtrlDetach();
    }
    stop = true;
    // The thread uses root and stop by reference and calls the host, so it must end before these
    // locals go.
    feed.join();
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(root->IsDetached());
}
