// The layout pass and the list view: the item size rule, lines and
// alignment, slices, kept rectangles, the empty-list texts, selection, focus,
// visible-only painting, resizing, failures and a view destroyed while a feed
// thread works on its tree.

#include "VarSizeTestSupport.h"

#include "testsupport/TestSupport.h"

#include <QScrollBar>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

double maxRight(TKDguiVarSizeListViewBase& view)
{
    double right = 0;
    for (const IKDguiVarSizeItemBasePtr& child : view.Root()->Enum())
        right = std::max(right, child->FinalViewRect(vrt_Item).right());
    return right;
}

// Calls a function for every event its watched objects get.
class TEventSpy : public QObject {
public:
    explicit TEventSpy(std::function<void(QObject*, QEvent*)> seen) : fSeen(std::move(seen)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        fSeen(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> fSeen;
};

} // namespace

TEST(VarSizeLayout, ItemSizeRuleGivesEveryLineTheSameColumns)
{
    struct Case {
        double width;
        double factor;
        double itemWidth;
        double spacing;
    } cases[] = {
        {800, 100, 192, 10},   // n = 3.85: one more column
        {700, 100, 200, 10},   // n = 3.37: the largest size, free space kept
        {735, 100, 743.0 / 3 - 10, 10}, // n = 3.54: three columns grow
        {750, 100, 179.5, 10}, // n = 3.61: four columns
        {150, 100, 148, 3.75}, // one column, the spacing lowered to W/40
        {800, 125, 240, 10},   // a kiosk's factor
    };
    for (const Case& c : cases) {
        const TKDguiVarItemSizeRule rule =
            varItemSizeRule(c.width, 800, c.factor, QSizeF(200, 200), QSizeF(10, 10), 0, 1, false);
        EXPECT_NEAR(rule.sizeMax.width(), c.itemWidth, 0.01) << c.width;
        EXPECT_NEAR(rule.sizeMax.height(), c.itemWidth, 0.01) << c.width;
        EXPECT_DOUBLE_EQ(rule.spaces.width(), c.spacing) << c.width;
    }
    // At least two pictures a line in a narrow view.
    EXPECT_NEAR(varItemSizeRule(120, 800, 100, QSizeF(200, 200), QSizeF(10, 10), 0, 2, false).sizeMax.width(),
                (120 + 3 - 2) / 2.0 - 3, 0.01);
}

TEST(VarSizeLayout, LinesAreFilledAlignedAndLaidOutInSlices)
{
    TListInBox list(800, 600);
    addItems(*list.view, 2500);
    TSliceBudget minimumOnly(0);
    EXPECT_EQ(list.view->layoutAll(), 3); // 1000 steps a tick at least
    IKDguiVarSizeItemPtr first = list.view->itemByPath(QStringLiteral("img1"), vf_required);
    IKDguiVarSizeItemPtr fifth = list.view->itemByPath(QStringLiteral("img5"), vf_required);
    EXPECT_EQ(first->FinalViewRect(vrt_Item), QRectF(0, 0, 192, 192));
    EXPECT_EQ(fifth->FinalViewRect(vrt_Item), QRectF(0, 202, 192, 192));
    EXPECT_LE(maxRight(*list.view), 800);
    // 625 full lines; the control is as high as its content.
    EXPECT_EQ(list.view->height(), 624 * 202 + 192);

    // Pictures added later go on the next line, which starts at the left.
    addItems(*list.view, 2, QString(), 2501);
    list.view->layoutAll();
    IKDguiVarSizeItemPtr last = list.view->itemByPath(QStringLiteral("img2502"), vf_required);
    EXPECT_EQ(last->FinalViewRect(vrt_Item), QRectF(202, 625 * 202, 192, 192));
}

TEST(VarSizeLayout, AppendingOnePictureSizesOnlyThatOne)
{
    TListInBox list(800, 600);
    addItems(*list.view, 3000);
    list.view->layoutAll();
    // Asked once more for each line it closed.
    EXPECT_EQ(list.view->itemSizeCalls, 3000 + 750);
    list.view->itemSizeCalls = 0;
    addItems(*list.view, 1, QString(), 3001);
    list.view->layoutAll();
    // The new one, asked again after its line feed.
    EXPECT_EQ(list.view->itemSizeCalls, 2);
    IKDguiVarSizeItemPtr added = list.view->itemByPath(QStringLiteral("img3001"), vf_required);
    EXPECT_EQ(added->FinalViewRect(vrt_Item).top(), 750 * 202);
    TKDguiVarThumbInfo info;
    ASSERT_TRUE(list.view->getThumbInfoByMousePos(QPointF(100, 750 * 202 + 50), info));
    EXPECT_EQ(info.item, added);
    // Earlier pictures are still found where they were.
    ASSERT_TRUE(list.view->getThumbInfoByMousePos(QPointF(250, 202 * 100 + 10), info));
    EXPECT_EQ(info.item->GetID(), QStringLiteral("img402"));
}

TEST(VarSizeLayout, ASliceGoesOnWhileItsTimeBudgetLasts)
{
    TListInBox list(800, 600);
    addItems(*list.view, 2500);
    TSliceBudget generous(60 * 1000);
    EXPECT_EQ(list.view->layoutAll(), 1);
    EXPECT_EQ(list.view->height(), 624 * 202 + 192);
}

// Thirty days of a hundred pictures: a picture added to the last day, or a
// picture of a day in the middle whose content changed, leaves the other days
// unwalked; their pictures keep their places and are still hit.
TEST(VarSizeLayout, FoldersWithNothingChangedInsideAreKeptWithoutAWalk)
{
    TListInBox list(800, 600);
    for (int day = 1; day <= 30; ++day) {
        const QString folder = QStringLiteral("/day%1").arg(day, 2, 10, QLatin1Char('0'));
        addItems(*list.view, 100, folder);
        list.view->folderByPath(folder.mid(1), vf_required)->SetExpanded(true);
    }
    TSliceBudget minimumOnly(0);
    EXPECT_EQ(list.view->layoutAll(), 4); // 3030 elements at 1000 steps a tick
    const int height = list.view->height();
    IKDguiVarSizeItemPtr middle = list.view->itemByPath(QStringLiteral("day15/img42"), vf_required);
    const QRectF middleRect = middle->FinalViewRect(vrt_Item);

    list.view->itemSizeCalls = 0;
    addItems(*list.view, 1, QStringLiteral("/day30"), 101);
    EXPECT_EQ(list.view->layoutAll(), 1) << "only the root and the last day are walked";
    EXPECT_EQ(list.view->itemSizeCalls, 2) << "the new picture, asked again after its line feed";
    IKDguiVarSizeItemPtr added = list.view->itemByPath(QStringLiteral("day30/img101"), vf_required);
    IKDguiVarSizeItemPtr before = list.view->itemByPath(QStringLiteral("day30/img97"), vf_required);
    EXPECT_EQ(added->FinalViewRect(vrt_Item).top(), before->FinalViewRect(vrt_Item).bottom() + 10);
    EXPECT_EQ(list.view->height(), height + 202);
    EXPECT_EQ(middle->FinalViewRect(vrt_Item), middleRect);
    TKDguiVarThumbInfo info;
    ASSERT_TRUE(list.view->getThumbInfoByMousePos(middleRect.center(), info));
    EXPECT_EQ(info.item, middle);
    ASSERT_TRUE(list.view->getThumbInfoByMousePos(added->FinalViewRect(vrt_Item).center(), info));
    EXPECT_EQ(info.item, added);

    // A content change inside a kept day still reaches its picture.
    const int updates = list.view->counts->contentUpdates;
    middle->ContentUpdate(true);
    EXPECT_EQ(list.view->layoutAll(), 1);
    EXPECT_EQ(list.view->counts->contentUpdates, updates + 1);
    ASSERT_TRUE(list.view->getThumbInfoByMousePos(middleRect.center(), info));
    EXPECT_EQ(info.item, middle);
}

// Three hundred days of twenty pictures: the layout after an append visits
// the last line of the last day only, whatever the length of the list; a
// picture added to a day in the middle moves the days after it, which are
// walked again, and every picture is still found where it is drawn.
TEST(VarSizeLayout, AnAppendWalksOnlyTheLastLineBeforeIt)
{
    TListInBox list(800, 600);
    auto dayPath = [](int day) { return QStringLiteral("/day%1").arg(day, 3, 10, QLatin1Char('0')); };
    for (int day = 1; day <= 300; ++day) {
        addItems(*list.view, 20, dayPath(day));
        list.view->folderByPath(dayPath(day).mid(1), vf_required)->SetExpanded(true);
    }
    list.view->layoutAll();
    const int height = list.view->height();

    struct Case {
        int day;
        int picture;
        int newLines; // lines the list grows by
    } cases[] = {
        {300, 21, 1}, // a sixth line of one picture
        {300, 22, 0}, // joins it
        {150, 21, 1}, // in the middle: the days after it move down
    };
    int grown = 0;
    for (const Case& c : cases) {
        list.view->counts->itemVisits = 0;
        list.view->folderVisits = 0;
        list.view->itemSizeCalls = 0;
        addItems(*list.view, 1, dayPath(c.day), c.picture);
        list.view->layoutAll();
        grown += c.newLines;
        EXPECT_EQ(list.view->height(), height + grown * 202) << c.day << "/" << c.picture;
        if (c.day == 300) {
            EXPECT_LE(list.view->counts->itemVisits, 4 + 1) << "the last line and the new picture";
            EXPECT_LE(list.view->folderVisits, 3) << "the root, the day before and the last day";
            EXPECT_LE(list.view->itemSizeCalls, 2);
        }
    }
    for (const QString& path : {QStringLiteral("day300/img22"), QStringLiteral("day150/img21"),
                                QStringLiteral("day151/img1"), QStringLiteral("day299/img20"),
                                QStringLiteral("day010/img7")}) {
        IKDguiVarSizeItemPtr item = list.view->itemByPath(path, vf_required);
        TKDguiVarThumbInfo info;
        ASSERT_TRUE(list.view->getThumbInfoByMousePos(item->FinalViewRect(vrt_Item).center(), info)) << qPrintable(path);
        EXPECT_EQ(info.item, item) << qPrintable(path);
    }
    IKDguiVarSizeItemPtr joined = list.view->itemByPath(QStringLiteral("day300/img22"), vf_required);
    IKDguiVarSizeItemPtr sixthLine = list.view->itemByPath(QStringLiteral("day300/img21"), vf_required);
    EXPECT_EQ(joined->FinalViewRect(vrt_Item).top(), sixthLine->FinalViewRect(vrt_Item).top());
    // The same layout as one complete pass gives.
    const QRectF before = joined->FinalViewRect(vrt_Item);
    list.view->requestResize();
    list.view->layoutAll();
    EXPECT_EQ(joined->FinalViewRect(vrt_Item), before);
    EXPECT_EQ(list.view->height(), height + grown * 202);
}

TEST(VarSizeLayout, FoldersGetAHeaderLineAndTheirChildrenFollow)
{
    TListInBox list(800, 600);
    addItems(*list.view, 5, QStringLiteral("/day1"));
    addItems(*list.view, 2, QStringLiteral("/day2"));
    for (const char* day : {"day1", "day2"})
        list.view->folderByPath(QLatin1String(day), vf_required)->SetExpanded(true);
    list.view->layoutAll();
    IKDguiVarSizeFolderPtr day2 = list.view->folderByPath(QStringLiteral("day2"), vf_required);
    // Header 30, two lines of pictures, header 30, one line.
    EXPECT_EQ(day2->FinalViewRect(vrt_FolderStart), QRectF(0, 30 + 10 + 202 + 192 + 10, 800, 30));
    IKDguiVarSizeItemPtr pic = list.view->itemByPath(QStringLiteral("day2/img1"), vf_required);
    EXPECT_EQ(pic->FinalViewRect(vrt_Item).top(), day2->FinalViewRect(vrt_FolderStart).bottom() + 10);
    TKDguiVarThumbInfo info;
    ASSERT_TRUE(list.view->getThumbInfoByMousePos(pic->FinalViewRect(vrt_Item).center(), info));
    EXPECT_EQ(info.item, pic);
    // A header is never the hit.
    EXPECT_FALSE(list.view->getThumbInfoByMousePos(day2->FinalViewRect(vrt_FolderStart).center(), info));
}

TEST(VarSizeLayout, StripContinuesAfterEachBatchOfElevenWithTheSpacingOnly)
{
    TListInBox list(800, 220, true);
    addItems(*list.view, 14);
    list.view->layoutAll();
    IKDguiVarSizeItemPtr eleventh = list.view->itemByPath(QStringLiteral("img11"), vf_required);
    IKDguiVarSizeItemPtr twelfth = list.view->itemByPath(QStringLiteral("img12"), vf_required);
    EXPECT_EQ(list.view->itemByPath(QStringLiteral("img1"), vf_required)->FinalViewRect(vrt_Item).left(), 0);
    EXPECT_DOUBLE_EQ(twelfth->FinalViewRect(vrt_Item).left(), eleventh->FinalViewRect(vrt_Item).right() + 10);
    EXPECT_GE(list.view->width(), 14 * 210 - 10);
}

TEST(VarSizeListView, EmptyListTextsFollowNestedFeeds)
{
    TListInBox list(800, 600);
    EXPECT_EQ(list.view->message(), QStringLiteral("Loading images, please wait..."));
    list.view->feedStart();
    list.view->feedStart();
    list.view->feedEnd();
    list.view->onTimer();
    EXPECT_EQ(list.view->message(), QStringLiteral("Loading images, please wait..."));
    list.view->feedEnd();
    list.view->layoutAll();
    EXPECT_TRUE(list.view->NoItem());
    EXPECT_EQ(list.view->message(), QStringLiteral("No image found"));
    try {
        list.view->feedEnd();
        FAIL() << "no exception";
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TKDguiVarSizeListViewBase.feedEnd: unexpected call"));
    }
    // The empty band fills the visible box and carries the text.
    const QImage shot = list.box.grab().toImage();
    EXPECT_EQ(list.view->height(), 600);
    bool grey = false;
    for (int x = 250; x < 550 && !grey; ++x)
        grey = shot.pixelColor(x, 300) == QColor(0xD3, 0xD3, 0xD3);
    EXPECT_TRUE(grey);
}

TEST(VarSizeListView, SelectingOneItemLeavesOnlyItSelectedAndNothingCurrent)
{
    TListInBox list(800, 600);
    addItems(*list.view, 3);
    IKDguiVarSizeItemPtr a = list.view->itemByPath(QStringLiteral("img1"), vf_required);
    IKDguiVarSizeItemPtr b = list.view->itemByPath(QStringLiteral("img2"), vf_required);
    a->SetSelected(true);
    a->SetCurrent(true);
    EXPECT_EQ(list.view->currentItem(), a);
    b->SetSelected(true);
    EXPECT_EQ(list.view->selectedList(), std::vector<IKDguiVarSizeItemPtr>({b}));
    EXPECT_FALSE(a->GetSelected());
    EXPECT_FALSE(a->GetCurrent());
    EXPECT_FALSE(list.view->currentItem());
}

TEST(VarSizeListView, FocusScrollsTheElementIntoView)
{
    TListInBox list(800, 600);
    list.view->itemSize = [](TKDguiVarSizeItem&) { return QSizeF(192, 50); };
    addItems(*list.view, 400);
    list.view->layoutAll();
    QScrollBar* bar = list.box.verticalScrollBar();
    // Line 50 starts at 3000: coming from above, its bottom ends 300 above the box's bottom.
    IKDguiVarSizeItemPtr below = list.view->itemByPath(QStringLiteral("img201"), vf_required);
    below->Focus();
    EXPECT_EQ(bar->value(), 3050 - 300);
    EXPECT_EQ(list.view->currentItem(), below);
    // Coming from below, the top ends 20 below the box's top.
    IKDguiVarSizeItemPtr above = list.view->itemByPath(QStringLiteral("img41"), vf_required);
    above->Focus();
    EXPECT_EQ(bar->value(), 600 - 20);

    // Focused before it was ever placed: scrolled to once the layout places it.
    bar->setValue(0);
    IKDguiVarSizeItemPtr late = list.view->itemByPath(QStringLiteral("img200a"), vf_createIfNot);
    late->InitializationEnd();
    late->Focus();
    EXPECT_EQ(bar->value(), 0);
    list.view->layoutAll();
    EXPECT_EQ(late->FinalViewRect(vrt_Item).top(), 3000);
    EXPECT_EQ(bar->value(), 3050 - 300);
}

TEST(VarSizeListView, OnlyTheVisiblePartIsPaintedAndEarlierElementsAreReleased)
{
    TListInBox list(800, 600);
    addItems(*list.view, 3000);
    list.view->layoutAll();
    list.view->repaint();
    // Three lines of four meet the 600 high box.
    EXPECT_EQ(list.view->counts->paintedOn, 12);
    EXPECT_EQ(list.view->itemPaints, 12);
    EXPECT_EQ(list.view->counts->paintedOff, 0);

    list.box.verticalScrollBar()->setValue(10000);
    list.view->repaint();
    // Lines at 9898, 10100, 10302 and 10504 meet 10000..10600; the first twelve leave.
    EXPECT_EQ(list.view->counts->paintedOn, 12 + 16);
    EXPECT_EQ(list.view->counts->paintedOff, 12);
    EXPECT_TRUE(list.view->itemByPath(QStringLiteral("img197"), vf_required)->GetPainted());
    EXPECT_FALSE(list.view->itemByPath(QStringLiteral("img1"), vf_required)->GetPainted());
}

TEST(VarSizeListView, AWindowWidenedAndNarrowedBackIsLaidOutAgain)
{
    TListInBox list(800, 600);
    addItems(*list.view, 40);
    list.view->layoutAll();
    EXPECT_LE(maxRight(*list.view), 800);
    list.setViewportSize(1000, 600);
    list.view->layoutAll();
    EXPECT_GT(maxRight(*list.view), 800);
    EXPECT_LE(maxRight(*list.view), 1000);
    list.setViewportSize(800, 600);
    list.view->layoutAll();
    EXPECT_LE(maxRight(*list.view), 800);
}

TEST(VarSizeListView, AFailedLayoutIsRetriedOnceThenWaitsForAChange)
{
    TTraceCapture traces;
    {
        TListInBox list(800, 600);
        addItems(*list.view, 10);
        int failures = 1;
        list.view->failSizing = [&] { return failures-- > 0; };
        list.view->layoutAll(5);
        EXPECT_EQ(traces.count(QStringLiteral("TKDguiVarSizeListViewBase.onTimer/resize")), 1);
        EXPECT_EQ(list.view->itemByPath(QStringLiteral("img10"), vf_required)->FinalViewRect(vrt_Item).top(), 404);
    }
    {
        TListInBox list(800, 600);
        addItems(*list.view, 10);
        list.view->failSizing = [] { return true; };
        for (int tick = 0; tick < 6; ++tick)
            list.view->onTimer();
        EXPECT_EQ(list.view->itemSizeCalls, 2);
        EXPECT_EQ(traces.count(QStringLiteral("TKDguiVarSizeListViewBase.onTimer/resize")), 3);
        // A change of the tree tries again.
        list.view->failSizing = nullptr;
        addItems(*list.view, 1, QString(), 11);
        list.view->layoutAll();
        EXPECT_FALSE(list.view->NoItem());
    }
}

TEST(VarSizeListView, ViewDestroyedWhileAFeedThreadRaisesEvents)
{
    for (int round = 0; round < 5; ++round) {
        auto list = std::make_unique<TListInBox>(800, 600);
        IKDguiVarSizeRootPtr root = list->view->Root();
        std::atomic<int> created{0};
        std::atomic<bool> cancelled{false};
        std::thread feed([&] {
            try {
                for (int i = 0; i < 100000; ++i) {
                    IKDguiVarSizeItemPtr item =
                        root->itemByPath(QStringLiteral("/d%1/p%2").arg(i % 5).arg(i), vf_createIfNot);
                    item->InitializationEnd();
                    item->SetSelected(true);
                    item->askGuiOp();
                    item->Invalidate();
                    ++created;
                }
            } catch (const ECancel&) {
                cancelled = true;
            }
        });
        while (created < 200)
            QThread::yieldCurrentThread();
        list->view->onTimer();
        list.reset();
        feed.join();
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(root->IsDetached());
    }
}

// The layout and the paint read and clear the elements' flags and write
// their rectangles without the tree's lock while a feed thread asks for new
// sizes, content updates, selection, focus and repaints of the same elements
// and adds pictures: every request is served and every picture ends up placed
// where it is hit.
TEST(VarSizeListView, AFeedThreadRaisesEventsWhileTheMainThreadLaysOutAndPaints)
{
    TListInBox list(800, 600);
    for (int day = 1; day <= 10; ++day) {
        addItems(*list.view, 200, QStringLiteral("/day%1").arg(day));
        list.view->folderByPath(QStringLiteral("day%1").arg(day), vf_required)->SetExpanded(true);
    }
    list.view->layoutAll();
    std::vector<IKDguiVarSizeItemPtr> items;
    for (int day = 1; day <= 10; ++day)
        for (int i = 1; i <= 200; i += 7)
            items.push_back(list.view->itemByPath(QStringLiteral("day%1/img%2").arg(day).arg(i), vf_required));
    constexpr int rounds = 300;
    std::atomic<bool> fed{false};
    std::thread feed([&] {
        for (int round = 0; round < rounds; ++round) {
            for (size_t k = 0; k < items.size(); ++k) {
                const IKDguiVarSizeItemPtr& item = items[k];
                switch ((k + size_t(round)) % 5) {
                case 0:
                    item->RecalcSize();
                    break;
                case 1:
                    item->ContentUpdate(true);
                    break;
                case 2:
                    item->SetSelected(round % 2 == 0);
                    break;
                case 3:
                    item->Invalidate();
                    break;
                default:
                    item->SetCurrent(round % 2 == 1);
                    break;
                }
            }
            addItems(*list.view, 1, QStringLiteral("/day10"), 201 + round);
            if (round % 10 == 0)
                std::this_thread::yield();
        }
        fed = true;
    });
    QScrollBar* bar = list.box.verticalScrollBar();
    for (int pass = 0; pass < 40 || !fed; ++pass) {
        if (pass % 4 == 0)
            list.view->requestResize();
        list.view->layoutAll();
        bar->setValue(bar->maximum() * (pass % 10) / 10);
        list.view->repaint();
        QCoreApplication::processEvents();
    }
    feed.join();
    list.view->layoutAll();

    IKDguiVarSizeFolderPtr last = list.view->folderByPath(QStringLiteral("day10"), vf_required);
    EXPECT_EQ(last->GetCount(), 200 + rounds);
    for (const IKDguiVarSizeItemBasePtr& day : list.view->Root()->Enum()) {
        for (const IKDguiVarSizeItemBasePtr& element : day->asFolder()->Enum()) {
            ASSERT_TRUE(element->IsFinalViewRectValid()) << qPrintable(element->GetPath());
            EXPECT_FALSE(element->ChildOrSelfSizeToCalc()) << qPrintable(element->GetPath());
            TKDguiVarThumbInfo info;
            ASSERT_TRUE(list.view->getThumbInfoByMousePos(element->FinalViewRect(vrt_Item).center(), info))
                << qPrintable(element->GetPath());
            EXPECT_EQ(info.item, element) << qPrintable(element->GetPath());
        }
    }
    // Every content update asked was run by a walk of the layout.
    list.view->counts->contentUpdates = 0;
    items.front()->ContentUpdate(true);
    list.view->layoutAll();
    EXPECT_EQ(list.view->counts->contentUpdates, 1);
}

TEST(VarSizeListView, AScrollAreaBeingDestroyedReadsAsNoBox)
{
    // Deleting a shown scroll area closes its window from inside ~QWidget,
    // which hides the view and so reaches the view's event filters while the
    // area is no longer a scroll area: they must not get it as one.
    auto main = std::make_shared<TWidgetsFakeMainFrame>();
    auto* box = new QScrollArea;
    auto* view = new TTestListView(main);
    view->attachToScrollArea(box, false);
    box->resize(400, 300);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    ASSERT_EQ(view->parentScrollBox(), box);
    EXPECT_EQ(view->parentScrollBoxScrolling(), false);

    bool hidden = false;
    QScrollArea* seenOnHide = box;
    bool scrollingOnHide = true;
    TEventSpy spy([&](QObject*, QEvent* event) {
        if (event->type() == QEvent::Hide && !hidden) {
            hidden = true;
            seenOnHide = view->parentScrollBox();
            scrollingOnHide = view->parentScrollBoxScrolling();
        }
    });
    view->installEventFilter(&spy);
    delete box;
    EXPECT_TRUE(hidden);
    EXPECT_EQ(seenOnHide, nullptr);
    EXPECT_FALSE(scrollingOnHide);
}

TEST(VarSizeListView, RootDetachFromATaskGivesTheOldTreeAndCancelsOnceTheViewIsGone)
{
    auto list = std::make_unique<TListInBox>(800, 600);
    addItems(*list->view, 20);
    list->view->layoutAll();
    IKDguiVarSizeRootPtr root = list->view->Root();
    IKDguiVarSizeItemPtr kept = list->view->itemByPath(QStringLiteral("img3"), vf_required);
    IKDguiVarSizeRootPtr old;
    std::atomic<bool> done{false};
    std::thread task([&] {
        old = TKDguiVarSizeListViewBase::RootDetachThrough(root);
        done = true;
    });
    EXPECT_TRUE(testsupport::waitFor([&] { return done.load(); }));
    task.join();
    EXPECT_EQ(old, root);
    EXPECT_NE(list->view->Root(), root);
    EXPECT_EQ(list->view->Root()->GetCount(), 0);
    EXPECT_THROW(kept->ListView(), ECancel);
    // The detached tree's elements were told they are no longer painted.
    EXPECT_FALSE(kept->GetPainted());

    IKDguiVarSizeRootPtr current = list->view->Root();
    list.reset();
    std::thread late([&] { EXPECT_THROW(TKDguiVarSizeListViewBase::RootDetachThrough(current), ECancel); });
    late.join();
}

TEST(VarSizeListView, ObservesTheThumbnailSizeWhileShownAndLaysOutAgainWithTheNewFactor)
{
    TListInBox list(800, 600);
    EXPECT_EQ(list.main->fObserversRegistered, 1);
    addItems(*list.view, 8);
    list.view->layoutAll();
    IKDguiVarSizeItemPtr first = list.view->itemByPath(QStringLiteral("img1"), vf_required);
    EXPECT_EQ(first->FinalViewRect(vrt_Item).width(), 192);
    list.main->fThumbnailsFactor = 50;
    list.view->OnObservedEventRaised(moe_thumbnailsSize);
    list.view->layoutAll();
    EXPECT_EQ(first->FinalViewRect(vrt_Item).width(), 96);
    list.box.hide();
    EXPECT_EQ(list.main->fObserversRegistered, 0);
}

TEST(VarSizeLayout, KeptRectanglesThatNoLongerFitGiveOneFailureAndAFullPass)
{
    TTraceCapture traces;
    TListInBox list(800, 600);
    list.view->indent = 20;
    for (const char* day : {"/day1", "/day2"})
        addItems(*list.view, 3, QLatin1String(day));
    for (const char* day : {"day1", "day2"})
        list.view->folderByPath(QLatin1String(day), vf_required)->SetExpanded(true);
    list.view->layoutAll();
    IKDguiVarSizeItemPtr pic = list.view->itemByPath(QStringLiteral("day1/img1"), vf_required);
    EXPECT_EQ(pic->FinalViewRect(vrt_Item).left(), 20);
    // The kept header now announces another indent: its pictures no longer fit.
    list.view->applyIndent = 40;
    addItems(*list.view, 1, QStringLiteral("/day2"), 4);
    list.view->layoutAll();
    EXPECT_EQ(traces.count(QStringLiteral("TKDguiVarSizeListViewBase.onTimer/resize")), 1);
    EXPECT_NE(traces.text().indexOf(QStringLiteral("TKDguiVarResizeCalcCtx.itemApplySize: internal error (x pos start")), -1);
    IKDguiVarSizeItemPtr added = list.view->itemByPath(QStringLiteral("day2/img4"), vf_required);
    // The full pass sized everything again, with the indent of the sizing hook.
    EXPECT_EQ(added->FinalViewRect(vrt_Item).left(), 20);
    EXPECT_EQ(added->FinalViewRect(vrt_Item).top(), list.view->itemByPath(QStringLiteral("day2/img1"), vf_required)
                                                             ->FinalViewRect(vrt_Item).bottom() + 10);
    EXPECT_EQ(pic->FinalViewRect(vrt_Item).left(), 20);
}
