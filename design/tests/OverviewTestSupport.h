/*
 * Gives the overview tests a main frame and two task queues without threads, so that work waits
 * until a test runs it. The base's SetUp gets the frame from newStepsMainFrame, which also sets
 * nav; then the queues and the bitmap cache are built on the catalogue's steps object. A test
 * builds a product with book() or monthlyCalendar(), drives the steps, calls settle() to run what
 * was queued, and reads the results from the frame's public fields. TearDown takes things apart in
 * a fixed order, ahead of the base, because they hang on one another.
 */
#pragma once
// The overview strips and steps and the design step on products of the demo
// shop's catalogue: a main frame that runs the GUI queue when the test says
// so, answers the delete and remove questions as told, records the step it
// was asked to go to, and hands a drag to the test while it runs; the page
// renderings come from a real bitmap cache built on a queue of the test.

#include "StepsTestSupport.h"

#include "order/cache/OrderBitmapCache.h"
#include "shell/controllers/MainController.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "service/catalog/TemplatesInfo.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "steps/overview/OverviewList.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <map>
#include <functional>

class TOverviewMainFrame : public TStepsMainFrame {
public:
    using TStepsMainFrame::TStepsMainFrame;

    // Has to exist before a GUI call is queued, since GuiQueueAddCall uses it without a check. The
    // fixture fills it after the frame is built and empties it in TearDown.
    std::unique_ptr<TThreadTaskQueueWithoutThread> guiQueue;
    // Runs inside BeginDrag, so what it does happens before control returns to the code that
    // started the drag. It may stay empty; the drag is then just counted.
    std::function<void()> onDrag;
    int drags = 0;
    TWorkflowStep lastStep = nullptr;
    TWorkflowStep nextMax = nullptr;
    bool answerYes = true;
    QStringList questions;
    TKDUseMode useMode = TKDUseMode::Std;
    TQDRdesign design = qdrd_home;
    float ovwFactor = 100;

    // The call is not run here but waits until the test runs the queue; the flag is ignored.
    IThreadTaskPtr GuiQueueAddCall(const TThreadProc& proc, bool) override { return guiQueue->AddCall(proc); }
    void BeginDrag(QObject*, const QImage&) override
    {
        ++drags;
        if (onDrag)
            onDrag();
    }
    void goWorkflowStep(TWorkflowStep step, bool) override { lastStep = step; }
    void setWorkflowStepNextMax(TWorkflowStep step) override { nextMax = step; }
    void setWorkflowStepVisible(TWorkflowStep, bool) override {}
    // Answers before it returns, so the chosen handler has already run when the caller goes on.
    // The text is recorded first, which keeps questions in order even if a handler asks another
    // one. An answer without a handler does nothing.
    void ConfirmYesNo(const QString& text, const TThreadProc& onYes, const TThreadProc& onNo) override
    {
        questions << text;
        if (answerYes && onYes)
            onYes();
        else if (!answerYes && onNo)
            onNo();
    }
    float GetThumbnailsOvwFactor() override { return ovwFactor; }
    void SetThumbnailsOvwFactor(float factor) override { ovwFactor = factor; }
    TKDUseMode KDUseMode() override { return useMode; }
    TQDRdesign QDRdesign() override { return design; }
    void setWorkflowBreadCrumbVisible(bool) override {}

    // Popups open on host panels of their own, one over the other.
    std::map<QString, std::unique_ptr<QWidget>> panels;
    std::vector<IMainPopupControllerPtr> popups;
    // A panel is made on the first request for its name and kept, so the same name gives the same
    // widget again. The map owns the panels; callers get a plain pointer.
    QObject* GetFieldValueByName(const QString& name) override
    {
        std::unique_ptr<QWidget>& panel = panels[name];
        if (!panel) {
            panel = std::make_unique<QWidget>();
            panel->setObjectName(name);
            panel->resize(414, 800);
        }
        return panel.get();
    }
    // The popup is stored before OnOpen, so popupShownGet(0) already finds it while it opens.
    void popupAdd(const IMainPopupControllerPtr& popup) override
    {
        popups.push_back(popup);
        popup->OnOpen(this);
        popup->OnPopupResize(nullptr);
    }
    // The popup leaves the vector before OnClose, so a second close from inside OnClose finds
    // nothing and returns. Closing a popup that is not in the vector is ignored.
    void popupClose(const IMainPopupControllerPtr& popup) override
    {
        auto found = std::find(popups.begin(), popups.end(), popup);
        if (found == popups.end())
            return;
        popups.erase(found);
        popup->OnClose();
    }
    // Depth 0 is the popup opened last: with three open, depth 2 gives popups[0]. A negative depth
    // or one past the oldest popup gives null.
    IMainPopupControllerPtr popupShownGet(int depth) override
    {
        return depth >= 0 && depth < int(popups.size()) ? popups[popups.size() - 1 - size_t(depth)] : nullptr;
    }
};

class OverviewTest : public StepsCatalogTest {
protected:
    std::unique_ptr<TStepsMainFrame> newStepsMainFrame(const QString& folder, std::shared_ptr<TShopInfo> root,
                                                       IMainFrame* catalogMain) override
    {
        auto frame = std::make_unique<TOverviewMainFrame>(folder, std::move(root), catalogMain);
        // Taken before ownership leaves with the return value; nav is a borrowed pointer.
        nav = frame.get();
        return frame;
    }
    void SetUp() override
    {
        StepsCatalogTest::SetUp();
        // A fatal assertion in the base's SetUp only leaves that function, so without this test
        // the lines below would use a nav or steps that may not be set.
        if (HasFatalFailure())
            return;
        nav->guiQueue = std::make_unique<TThreadTaskQueueWithoutThread>(QCoreApplication::instance(), steps.get(),
                                                                         QStringLiteral("GUI Queue"));
        bitmaps = std::make_unique<TThreadTaskQueueWithoutThread>(QCoreApplication::instance(), steps.get(),
                                                                   QStringLiteral("Bitmaps"));
        cache = std::make_shared<TOrderBitmapCache>(steps.get());
        steps->SetBitmapCache(cache);
    }
    void TearDown() override
    {
        // The widget goes first, while the frame, queues and cache behind it still exist. The
        // cache is detached from steps before it is cleared, and the products' data goes before
        // the base's TearDown. The null checks cover a SetUp that stopped early.
        tab.reset();
        if (steps)
            steps->SetBitmapCache(nullptr);
        if (cache)
            cache->ClearAll();
        cache.reset();
        bitmaps.reset();
        if (nav)
            nav->guiQueue.reset();
        album.reset();
        calendar.reset();
        StepsCatalogTest::TearDown();
    }

    // Runs what the queue holds (a task that asks to wait stays queued).
    static int runQueue(TThreadTaskQueueWithoutThread& queue, int max = 200)
    {
        int runs = 0;
        // The bound ends the loop when tasks keep queueing new ones; a caller sees that case as a
        // result equal to max.
        while (runs < max && queue.onProcessTask())
            ++runs;
        return runs;
    }
    void settle()
    {
        // A task of one queue may put work on the other or post an event, so both are run in
        // rounds. A round without work ends the loop from the fourth on (i = 3); the first three
        // never do, and 50 rounds are the limit.
        for (int i = 0; i < 50; ++i) {
            const int n = runQueue(*bitmaps) + runQueue(*nav->guiQueue);
            QCoreApplication::processEvents();
            if (n == 0 && i > 2)
                break;
        }
    }

    // A photo book of the demo shop (id 701) of count pages, with pictures;
    // the book may grow to maxPages pages besides its covers where given,
    // else to at least what count asks.
    TAlbumProduct* book(int count, int pictures = 30, int maxPages = 0)
    {
        album = WorkflowDataAlbum(steps.get());
        TChoiceAlbumProduct* chosen = nullptr;
        for (TChoiceAlbumProduct* choice : album->getChoiceAlbumProductList())
            if (choice->fAlbum->AlbumPhotographeId() == 701)
                chosen = choice;
        // ASSERT_NE cannot be used in a function that returns a value, hence the expectation
        // followed by a return of null, which the calling test has to check.
        EXPECT_NE(chosen, nullptr);
        if (!chosen)
            return nullptr;
        TAlbumProduct* b = order->AlbumProductAdd(chosen->fAlbum, 1);
        for (const TChoiceBackgroundRange& range : chosen->fChoiceBackgroundRangeList)
            if (range.fIsDefault)
                b->SetBackgroundRange(range.fBackgroundRange);
        for (TOrderImageBase* img : samplePictures(pictures))
            adopt(b->ImageUsedAdd(img));
        // The covers and their inner sides are four of the pages.
        if (maxPages > 0)
            b->Album()->SetNombrePagesMaxi(maxPages);
        else if (b->Album()->NombrePagesMaxi() < count - 4)
            b->Album()->SetNombrePagesMaxi(count - 4);
        // For book(24) the inner pages are 20: the maximum is raised to 20 if it was lower, the
        // minimum becomes 20, and 20 pages are asked of the build.
        b->Album()->SetNombrePagesMini(count - 4);
        album->setCurrentAlbumProduct(b);
        album->SetNbFramesPerPage(TAlbumProduct::afpp_multi);
        album->SetNbPagesForBuid(count - 4);
        // The build takes no arguments, so the current product, the frames per page and the page
        // count are set on album beforehand.
        album->BuildAlbumIfEmpty();
        return b;
    }

    // A page-per-month calendar of 13 pages on the demo shop's monthly template.
    TTemplateProduct* monthlyCalendar()
    {
        calendar = WorkflowDataCalendar(steps.get());
        calendar->setCalType(TCalendarType::ct_month);
        EXPECT_TRUE(testsupport::waitFor(
            [&]() { return steps->LoadWebSvcTemplateTervaloInfo(TTemplatesInfo::TypeCalendarMonthly, -1, -1); },
            30000));
        // The first template of the list is used, which is why the load above has to succeed
        // before this line.
        TTemplateTervaloData* tpl = calendar->getCalendarTemplateTervaloDataList()->GetItem(0);
        TTemplateProduct* product =
            order->TemplateProductAdd(calendar->getCalendarProductFromTemplateTervaloData(tpl), 1);
        TTemplateCalendar* grid = calendar->getCalendarGrid(tpl);
        // Calendar and start date come from the same grid that is handed to the build below, so
        // the three agree.
        product->SetTplCal(grid->Calendar());
        product->SetDateStart(grid->DateMin());
        calendar->setCurrentCalendarProduct(product);
        calendar->templatesInfo()->BuildCalendarTemplate(steps.get(), product, tpl, grid);
        calendar->UpdatePages();
        return product;
    }

    // The keys keep the order of the list's items, so one comparison checks both content and
    // order.
    static QStringList keysOf(TQDRguiOverviewBaseList& list)
    {
        QStringList keys;
        for (TQDRguiOverviewBaseItem* item : list.Items())
            keys << item->Key();
        return keys;
    }
    // A frame has to pass both tests: one that cannot be filled is left out whatever frameEmpty
    // says of it.
    static int framesWithPicture(TProduct* product)
    {
        int n = 0;
        for (TCustomizedPageBase* page : *product->GetPagesList())
            for (TCustomizedFrame* frame : *page->FramesList())
                if (TWorkflowDataProductBase::frameFillable(frame) && !TWorkflowDataProductBase::frameEmpty(frame))
                    ++n;
        return n;
    }

    TOverviewMainFrame* nav = nullptr;
    std::unique_ptr<TThreadTaskQueueWithoutThread> bitmaps;
    std::shared_ptr<TOrderBitmapCache> cache;
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album;
    std::shared_ptr<TWorkflowDataProductCalendarImpl> calendar;
    // Filled by the tests that need a host widget; TearDown destroys it before everything else.
    std::unique_ptr<QWidget> tab;
};
