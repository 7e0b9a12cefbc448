// The page overview strips on real products: the photo book's double-page
// keys, the drop tables (before, replace, after) and what a page that cannot
// move allows, the double page's drop zones, the long tap that starts a drag
// on a strip scrolled by touch (and waits for the page's rendering), and the
// refill that waits for the end of the drag; the controls that only the
// pages in view hold, the dragged page's that outlives its scrolling out of
// view, and a drop far down a scrolled strip.

#include "OverviewTestSupport.h"

#include "design/overview/OverviewAlbum.h"
#include "platform/gui/StyleLookup.h"
#include "shell/navigation/WorkflowTable.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <gtest/gtest.h>

class OverviewStripTest : public OverviewTest {
protected:
    // The photo-book strip in a vertical scroll box of 1000 x 700.
    TQDRguiOverviewAlbumList* albumStrip()
    {
        tab = std::make_unique<QWidget>();
        tab->resize(1000, 700);
        auto* box = new QScrollArea(tab.get());
        box->setGeometry(tab->rect());
        box->setWidgetResizable(true);
        auto* list = new TQDRguiOverviewAlbumList(nullptr, steps.get());
        list->setScrollBox(box, false);
        list->setBitmapTaskQueue(bitmaps.get());
        box->setWidget(list);
        tab->show();
        list->UpdateControlList();
        QCoreApplication::processEvents();
        return list;
    }
    TQDRguiOverviewBaseItem* itemOf(TQDRguiOverviewBaseList* list, const QString& key)
    {
        for (TQDRguiOverviewBaseItem* item : list->Items())
            if (item->Key() == key)
                return item;
        return nullptr;
    }
    // A point of an item in the list's coordinates (in view or not).
    static QPointF at(TQDRguiOverviewBaseItem* item, double fx, double fy = 0.5)
    {
        const QRect r = item->List()->itemRect(item);
        return QPointF(r.left() + r.width() * fx, r.top() + r.height() * fy);
    }
    QList<TCustomizedPageBase*> pagesOf(TProduct* product)
    {
        QList<TCustomizedPageBase*> list;
        for (TCustomizedPageBase* page : *product->GetPagesList())
            list << page;
        return list;
    }
};

TEST_F(OverviewStripTest, BookOf24PagesGives13DoublePages)
{
    TAlbumProduct* b = book(24);
    ASSERT_EQ(b->GetPagesList()->Count(), 24);
    TQDRguiOverviewAlbumList* list = albumStrip();
    QStringList expected;
    for (int k = 1; k <= 25; k += 2)
        expected << QString::asprintf("%04d", k);
    EXPECT_EQ(keysOf(*list), expected);
    auto* front = static_cast<TQDRguiOverviewAlbumItem*>(itemOf(list, QStringLiteral("0001")));
    auto* second = static_cast<TQDRguiOverviewAlbumItem*>(itemOf(list, QStringLiteral("0003")));
    auto* back = static_cast<TQDRguiOverviewAlbumItem*>(itemOf(list, QStringLiteral("0025")));
    EXPECT_EQ(front->getCustomizedPage(), b->GetPagesList()->GetItem(0));
    EXPECT_EQ(front->getCustomizedPageLeft(), nullptr);
    EXPECT_EQ(second->getCustomizedPageLeft(), b->GetPagesList()->GetItem(1));
    EXPECT_EQ(second->getCustomizedPage(), b->GetPagesList()->GetItem(2));
    EXPECT_EQ(back->getCustomizedPage(), nullptr);
    EXPECT_EQ(back->getCustomizedPageLeft(), b->GetPagesList()->GetItem(23));
    EXPECT_EQ(front->getCtrlStyleIdFmx(), QStringLiteral("productoverviewalbumfront"));
    EXPECT_EQ(second->getCtrlStyleIdFmx(), QStringLiteral("productoverviewalbumopen"));
    EXPECT_EQ(back->getCtrlStyleIdFmx(), QStringLiteral("productoverviewalbumback"));
    // A single page is half as wide as a double page of the same pages.
    EXPECT_NEAR(front->Control()->width() - 2 * TQDRguiOverviewBaseList::kMargin,
                (second->Control()->width() - 2 * TQDRguiOverviewBaseList::kMargin) / 2.0, 2);
}

// Moves and swaps by index, as the drop hands them to the workflow data.
TEST_F(OverviewStripTest, DropTablesMoveBeforeReplaceAndAfter)
{
    TAlbumProduct* b = book(24);
    TQDRguiOverviewAlbumList* list = albumStrip();
    struct Case {
        int source, target;
        TQDRguiOverviewDragOp op;
        int landsAt; // index of the source page afterwards; -1: swapped with the target
        bool unchanged;
    };
    const Case cases[] = {
        {4, 7, godo_moveAfter, 7, false},  {7, 4, godo_moveBefore, 4, false}, {7, 4, godo_moveAfter, 5, false},
        {5, 6, godo_moveBefore, 5, true},  {6, 5, godo_moveAfter, 6, true},   {4, 9, godo_Replace, -1, false},
        {9, 4, godo_moveBefore, 4, false},
    };
    for (const Case& c : cases) {
        const QList<TCustomizedPageBase*> before = pagesOf(b);
        TCustomizedPageBase* source = before[c.source];
        TCustomizedPageBase* target = before[c.target];
        ASSERT_TRUE(source->GetIsMoveable() && target->GetIsMoveable());
        ASSERT_TRUE(list->isPageDroppable(source, target, c.op));
        list->onDragDrop(source, target, c.op);
        const QList<TCustomizedPageBase*> after = pagesOf(b);
        if (c.unchanged) {
            EXPECT_EQ(after, before) << c.source << " on " << c.target;
        } else if (c.landsAt < 0) {
            EXPECT_EQ(after.indexOf(source), c.target);
            EXPECT_EQ(after.indexOf(target), c.source);
        } else {
            EXPECT_EQ(after.indexOf(source), c.landsAt) << c.source << " on " << c.target << " op " << c.op;
        }
        for (int i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i]->PageNum(), i + 1);
    }
    EXPECT_TRUE(list->updateTaskPending());
}

// The covers cannot move: a drag of one is never accepted, a cover is never
// replaced, and nothing goes before the front cover or after the back cover.
TEST_F(OverviewStripTest, PagesThatCannotMoveRefuseTheirGaps)
{
    TAlbumProduct* b = book(24);
    TQDRguiOverviewAlbumList* list = albumStrip();
    const QList<TCustomizedPageBase*> p = pagesOf(b);
    TCustomizedPageBase* front = p.first();
    TCustomizedPageBase* back = p.last();
    ASSERT_FALSE(front->GetIsMoveable());
    ASSERT_FALSE(back->GetIsMoveable());
    TCustomizedPageBase* inner = p[5];
    // The inner sides of the covers cannot move either.
    ASSERT_FALSE(p[1]->GetIsMoveable());
    ASSERT_FALSE(p[p.size() - 2]->GetIsMoveable());
    ASSERT_TRUE(p[2]->GetIsMoveable());
    TCustomizedPageBase* innerBack = p[p.size() - 2];
    struct Case {
        TCustomizedPageBase* dragged;
        TCustomizedPageBase* target;
        TQDRguiOverviewDragOp op;
        bool ok;
    };
    const Case cases[] = {
        {front, p[5], godo_moveAfter, false}, {front, p[5], godo_Replace, false}, {inner, front, godo_Replace, false},
        {inner, front, godo_moveBefore, false}, {inner, back, godo_moveAfter, false},
        // Between two pages that cannot move: refused.
        {inner, front, godo_moveAfter, false}, {inner, innerBack, godo_moveAfter, false},
        // Beside one that can: accepted, unless that one is the dragged page.
        {inner, p[1], godo_moveAfter, true}, {p[2], p[1], godo_moveAfter, false}, {inner, innerBack, godo_moveBefore, true},
        {p[1], front, godo_moveAfter, false}, {inner, inner, godo_moveAfter, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list->isPageDroppable(c.dragged, c.target, c.op), c.ok)
            << c.dragged->PageNum() << " on " << c.target->PageNum() << " op " << c.op;
    EXPECT_THROW(list->isPageDroppable(inner, p[6], TQDRguiOverviewDragOp(7)), EappBase);
}

// Where a page held over a double page lands, from left to right.
TEST_F(OverviewStripTest, DoublePageDropZones)
{
    TAlbumProduct* b = book(24);
    TQDRguiOverviewAlbumList* list = albumStrip();
    TQDRguiOverviewBaseItem* dragged = itemOf(list, QStringLiteral("0011"));
    TQDRguiOverviewBaseItem* over = itemOf(list, QStringLiteral("0005"));
    const QList<TCustomizedPageBase*> p = pagesOf(b);
    list->setItemInDrag(dragged->Control());
    struct Case {
        double fx;
        TQDRguiOverviewDragOp op;
        int target; // page index
    };
    // Each half shrinks by a twelfth of the width at both ends.
    const Case cases[] = {{0.02, godo_moveBefore, 3}, {0.25, godo_Replace, 3}, {0.5, godo_moveAfter, 3},
                          {0.75, godo_Replace, 4},   {0.97, godo_moveAfter, 4}};
    for (const Case& c : cases) {
        ASSERT_TRUE(list->dragOverAt(at(over, c.fx))) << c.fx;
        EXPECT_EQ(list->DragOp(), c.op) << c.fx;
        EXPECT_EQ(list->DragTargetPage(), p[c.target]) << c.fx;
        EXPECT_TRUE(list->DragTargetPanel()->isVisible());
        EXPECT_EQ(platform::styleLookup(list->DragTargetPanel()),
                  c.op == godo_Replace ? QStringLiteral("dragDropReplaceStyle") : QStringLiteral("dragDropInsertStyle"));
    }
    // Over the front cover's replace zone: refused, and the indicator goes.
    EXPECT_FALSE(list->dragOverAt(at(itemOf(list, QStringLiteral("0001")), 0.5)));
    EXPECT_FALSE(list->DragTargetPanel()->isVisible());
    // Between the two halves: after the left page.
    list->dragDropAt(at(over, 0.5));
    EXPECT_EQ(pagesOf(b).indexOf(p[10]), 4);
    EXPECT_THROW(list->setItemInDrag(over->Control()), EappBase);
    list->setItemInDrag(nullptr);
}

// On a strip scrolled by touch, holding a page still starts its drag after
// 500 ms; a page still being rendered cannot be dragged and is tried again
// every 250 ms; the drop's refill waits for the drag to end.
TEST_F(OverviewStripTest, LongTapStartsTheDragAndTheRefillWaitsForItsEnd)
{
    nav->useMode = TKDUseMode::TouchScreen;
    TAlbumProduct* b = book(24);
    TQDRguiOverviewAlbumList* list = albumStrip();
    EXPECT_FALSE(list->dragVertOk());
    EXPECT_TRUE(list->dragHorzOk());
    EXPECT_TRUE(list->dragLongTap());
    const QList<TCustomizedPageBase*> p = pagesOf(b);
    auto* ctrl = itemOf(list, QStringLiteral("0005"))->Control();
    TQDRguiOverviewBaseItem* target = itemOf(list, QStringLiteral("0011"));

    // A move of 6 pixels first: no long tap, no click.
    ctrl->MouseDown(QPointF(10, 10));
    EXPECT_TRUE(ctrl->longTapTimerActive());
    ctrl->MouseMove(QPointF(16, 10));
    EXPECT_FALSE(ctrl->longTapTimerActive());
    EXPECT_FALSE(ctrl->checkClick());
    ctrl->MouseUp(QPointF(16, 10));
    EXPECT_EQ(nav->lastStep, nullptr);

    // Held on the left page of 4-5 before any rendering: tried again at 250 ms.
    QStringList keysDuringDrag;
    QList<TCustomizedPageBase*> pagesOfItemDuringDrag;
    nav->onDrag = [&] {
        // The customer drops page 4 on the right page of 10-11, then the
        // queue runs while the drag still holds.
        ASSERT_TRUE(list->dragOverAt(at(target, 0.75)));
        list->dragDropAt(at(target, 0.75));
        runQueue(*nav->guiQueue);
        pagesOfItemDuringDrag << static_cast<TQDRguiOverviewAlbumItem*>(itemOf(list, QStringLiteral("0005")))
                                     ->getCustomizedPageLeft();
    };
    ctrl->MouseDown(QPointF(ctrl->width() * 0.25, ctrl->height() / 2.0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctrl->longTapInterval() == TQDRguiOverviewBaseItemCtrl::kLongTapRetryMs; },
                                3000));
    EXPECT_TRUE(ctrl->longTapPending());
    EXPECT_EQ(nav->drags, 0);
    runQueue(*bitmaps);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav->drags == 1; }, 3000));
    ctrl->MouseUp(QPointF(ctrl->width() * 0.25, ctrl->height() / 2.0));

    // The swap is made at the drop; the strip is not refilled while the drag runs.
    EXPECT_EQ(pagesOf(b).indexOf(p[3]), 10);
    ASSERT_EQ(pagesOfItemDuringDrag.size(), 1);
    EXPECT_EQ(pagesOfItemDuringDrag.first(), p[3]);
    EXPECT_EQ(list->CtrlInDrag(), nullptr);
    EXPECT_TRUE(list->updateTaskPending());
    runQueue(*nav->guiQueue);
    EXPECT_FALSE(list->updateTaskPending());
    EXPECT_EQ(static_cast<TQDRguiOverviewAlbumItem*>(itemOf(list, QStringLiteral("0005")))->getCustomizedPageLeft(),
              p[10]);
    EXPECT_EQ(static_cast<TQDRguiOverviewAlbumItem*>(itemOf(list, QStringLiteral("0011")))->getCustomizedPage(), p[3]);
}

// With a mouse (no touch scrolling) a vertical pull of more than 50 pixels
// drags at once; a touch on the left half opens the design step there.
TEST_F(OverviewStripTest, MouseDragAndTouchOpenTheDesignStep)
{
    TAlbumProduct* b = book(24);
    TQDRguiOverviewAlbumList* list = albumStrip();
    EXPECT_FALSE(list->dragLongTap());
    auto* ctrl = itemOf(list, QStringLiteral("0007"))->Control();
    settle();
    ctrl->MouseDown(QPointF(5, 5));
    EXPECT_FALSE(ctrl->longTapTimerActive());
    ctrl->MouseMove(QPointF(5, 50));
    EXPECT_EQ(nav->drags, 0);
    ctrl->MouseMove(QPointF(5, 56));
    EXPECT_EQ(nav->drags, 1);
    ctrl->MouseUp(QPointF(5, 56));

    ctrl->MouseDown(QPointF(ctrl->width() * 0.3, 20));
    ctrl->MouseUp(QPointF(ctrl->width() * 0.3, 20));
    EXPECT_EQ(nav->lastStep, TWorkflowStepClasses::Step(QStringLiteral("TCtrlDesignAlbum")));
    EXPECT_EQ(album->getAskedPageNum(), 6);
    EXPECT_EQ(b->GetPagesList()->GetItem(5)->PageNum(), 6);
}

// Every item in view shows on a control of its own, at its place; no item
// out of the control area holds one (the dragged one aside).
static void expectControlsFollowTheView(TQDRguiOverviewBaseList* list, QScrollArea* box)
{
    const QRect view(list->mapFrom(box->viewport(), QPoint(0, 0)), box->viewport()->size());
    const QRect area = list->controlArea();
    for (TQDRguiOverviewBaseItem* item : list->Items()) {
        const QRect r = list->itemRect(item);
        if (r.intersects(view)) {
            ASSERT_NE(item->Control(), nullptr) << item->Key().toStdString();
            EXPECT_EQ(item->Control()->Item(), item);
            EXPECT_EQ(item->Control()->geometry(), r);
            EXPECT_FALSE(item->Control()->isHidden());
        }
        if (item->Control() && !item->fIsItemInDrag) {
            EXPECT_TRUE(r.intersects(area)) << item->Key().toStdString();
        }
    }
}

// Scrolled from the first double page to the last and back, a 100-page book
// (51 double pages) keeps the controls of about two screens and makes no new
// one on the way back: the pages that leave hand theirs to those that come.
TEST_F(OverviewStripTest, HundredPageBookScrolledEndToEndKeepsFewControls)
{
    TAlbumProduct* b = book(100, 40);
    ASSERT_EQ(b->GetPagesList()->Count(), 100);
    TQDRguiOverviewAlbumList* list = albumStrip();
    ASSERT_EQ(list->Items().size(), 51u);
    QScrollArea* box = list->ScrollBox();
    QScrollBar* bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3 * box->viewport()->height());
    int most = list->ControlsAttached();
    for (int v = 0; v <= bar->maximum() + 60; v += 60) {
        bar->setValue(v);
        expectControlsFollowTheView(list, box);
        most = std::max(most, list->ControlsAttached());
    }
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_LE(most, 20);
    EXPECT_EQ(list->ControlsCreated(), most);
    EXPECT_EQ(list->ControlsAttached() + list->ControlsInReserve(), list->ControlsCreated());
    // The last double page (the back cover) is drawn by a recycled control.
    TQDRguiOverviewBaseItem* back = itemOf(list, QStringLiteral("0101"));
    ASSERT_NE(back->Control(), nullptr);
    EXPECT_EQ(platform::styleLookup(back->Control()),
              QStringLiteral("productoverviewalbumback"));
    EXPECT_EQ(itemOf(list, QStringLiteral("0001"))->Control(), nullptr);
    for (int v = bar->maximum(); v >= -60; v -= 60)
        bar->setValue(v);
    expectControlsFollowTheView(list, box);
    EXPECT_EQ(list->ControlsCreated(), most);
    // A wider strip lays out again and still only its view holds controls.
    tab->resize(1400, 500);
    box->setGeometry(tab->rect());
    QCoreApplication::processEvents();
    expectControlsFollowTheView(list, box);
}

// The strip goes with its scroll box: while the box is being destroyed (the
// strip, inside its viewport, goes from ~QWidget) the strip no longer takes
// it for a scroll area.
TEST_F(OverviewStripTest, AScrollBoxBeingDestroyedIsNoBoxForItsStrip)
{
    book(8, 40);
    TQDRguiOverviewAlbumList* list = albumStrip();
    QScrollArea* box = list->ScrollBox();
    ASSERT_NE(box, nullptr);
    // A widget in the viewport ahead of the strip goes first, while the strip
    // is still there and the box is half destroyed.
    auto* probe = new QWidget(box->viewport());
    probe->lower();
    bool asked = false;
    QScrollArea* seen = box;
    QObject::connect(probe, &QObject::destroyed, [&] {
        asked = true;
        seen = list->ScrollBox();
    });
    delete box;
    EXPECT_TRUE(asked);
    EXPECT_EQ(seen, nullptr);
}

// A page dragged from the top of a 100-page book: the strip scrolls by
// itself while the page is held at its lower edge, the page keeps its
// control out of view for as long as the drag runs, and a drop on a double
// page far down lands the page right after that page.
TEST_F(OverviewStripTest, DraggedPageKeepsItsControlAndADropAfterScrollingLandsRight)
{
    TAlbumProduct* b = book(100, 40);
    TQDRguiOverviewAlbumList* list = albumStrip();
    QScrollArea* box = list->ScrollBox();
    QScrollBar* bar = box->verticalScrollBar();
    const QList<TCustomizedPageBase*> p = pagesOf(b);
    TQDRguiOverviewBaseItem* dragged = itemOf(list, QStringLiteral("0005"));
    TQDRguiOverviewBaseItemCtrl* ctrl = dragged->Control();
    ASSERT_NE(ctrl, nullptr);
    settle();
    bool keptDuringDrag = false;
    bool hiddenFlag = false;
    int attachedDuringDrag = 0;
    nav->onDrag = [&] {
        // Held near the lower edge: the automatic scrolling starts.
        const QPoint lowEdge(box->viewport()->width() / 2, box->viewport()->height() - 5);
        list->dragOverAt(list->mapFrom(box->viewport(), lowEdge));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 60; }, 5000));
        // Then a long way down at once, as a wheel does.
        bar->setValue(bar->maximum());
        keptDuringDrag = dragged->Control() == ctrl && ctrl->Item() == dragged;
        hiddenFlag = dragged->fIsItemInDragHidden;
        attachedDuringDrag = list->ControlsAttached();
        // Right of the double page 94-95: after page 95.
        TQDRguiOverviewBaseItem* target = itemOf(list, QStringLiteral("0095"));
        ASSERT_NE(target->Control(), nullptr);
        ASSERT_TRUE(list->dragOverAt(at(target, 0.97)));
        EXPECT_EQ(list->DragOp(), godo_moveAfter);
        EXPECT_EQ(list->DragTargetPage(), p[94]);
        list->dragDropAt(at(target, 0.97));
    };
    // A pull of 56 pixels on the left page (page 4) of the double page 4-5.
    ctrl->MouseDown(QPointF(5, 5));
    ctrl->MouseMove(QPointF(5, 61));
    ctrl->MouseUp(QPointF(5, 61));
    ASSERT_EQ(nav->drags, 1);
    EXPECT_TRUE(keptDuringDrag);
    EXPECT_TRUE(hiddenFlag);
    EXPECT_LE(attachedDuringDrag, 21);
    // The drag ended: the page out of view gave its control back.
    EXPECT_EQ(list->CtrlInDrag(), nullptr);
    EXPECT_EQ(dragged->Control(), nullptr);
    EXPECT_FALSE(dragged->fIsItemInDragHidden);
    EXPECT_FALSE(dragged->fIsItemInDrag);
    EXPECT_EQ(pagesOf(b).indexOf(p[3]), 94);
    runQueue(*nav->guiQueue);
    EXPECT_EQ(static_cast<TQDRguiOverviewAlbumItem*>(itemOf(list, QStringLiteral("0095")))->getCustomizedPage(), p[3]);
    EXPECT_EQ(static_cast<TQDRguiOverviewAlbumItem*>(itemOf(list, QStringLiteral("0005")))->getCustomizedPageLeft(),
              p[4]);
    expectControlsFollowTheView(list, box);
}
