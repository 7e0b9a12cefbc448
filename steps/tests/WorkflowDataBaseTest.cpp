#include "StepsTestSupport.h"

#include "foundation/core/AppException.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "order/cache/BitmapTaskServices.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/CustomizedPage.h"
#include "order/products/TemplateProduct.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "testsupport/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <thread>

namespace {
// A picture whose only traits are its size, date and path.
class TSortImage : public TOrderImageFile {
public:
    TSortImage(const QString& id, const QString& path, const QDateTime& date, bool scrap = false)
        : TOrderImageFile(id, path), fDate(date), fScrap(scrap)
    {
    }
    QDateTime GetImageDate() override { return fDate; }
    QString GetImagePathForSort() override { return GetImageID(); }
    bool GetIsImageScrap() override { return fScrap; }

private:
    QDateTime fDate;
    bool fScrap;
};

// A picture whose bitmap is read only once the test lets it go: a drawing of
// its page on a worker is held inside it meanwhile.
class THeldImage : public TOrderImageFile {
public:
    using TOrderImageFile::TOrderImageFile;
    void LoadBitmap(QImage& bmp, int width, int height, TOrderBitmapMode mode) override
    {
        inside = true;
        while (!released)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TOrderImageFile::LoadBitmap(bmp, width, height, mode);
    }
    std::atomic<bool> inside{false};
    std::atomic<bool> released{false};
};
} // namespace

class WorkflowDataBaseTest : public StepsCatalogTest {
protected:
    void SetUp() override
    {
        StepsCatalogTest::SetUp();
        if (HasFatalFailure())
            return;
        card = WorkflowData<TWorkflowDataProductCard>(steps.get());
        product = order->TemplateProductAdd(steps->GetWebSvcTemplateProducts()->First(), 1);
        card->setCurrentCardProduct(product);
    }
    // A page with frames of these sizes (width, height), each holding the drop example.
    TCustomizedPage* page(std::initializer_list<QSizeF> frames)
    {
        auto* p = new TCustomizedPage(product, nullptr);
        for (const QSizeF& size : frames) {
            auto* frame = new TCustomizedFrame(p);
            frame->SetWidth(float(size.width()));
            frame->SetHeight(float(size.height()));
            frame->SetImage(steps->fDropExample);
            p->FrameAdd(frame);
        }
        product->PageAdd(p);
        return p;
    }
    TOrderImageBase* photo(const QString& name, bool landscape, int day = 1, bool scrap = false)
    {
        auto* img = new TSortImage(QStringLiteral("disk:/") + name, picture(name, landscape ? 90 : 60, landscape ? 60 : 90, Qt::red),
                                   QDateTime(QDate(2025, 6, day), QTime(12, 0)), scrap);
        keep(img);
        TOrderImageBase* used = product->ImageUsedAdd(img);
        adopt(used);
        return used;
    }
    static QList<TOrderImageBase*> imagesOf(TCustomizedPageBase* p)
    {
        QList<TOrderImageBase*> list;
        for (TCustomizedFrame* frame : *p->FramesList())
            list << (TWorkflowDataProductBase::frameEmpty(frame) ? nullptr : frame->GetImage());
        return list;
    }

    std::shared_ptr<TWorkflowDataProductCard> card;
    TTemplateProduct* product = nullptr;
};

// Landscape frames take landscape pictures first; what is left fills the
// frames still empty, portraits first; a picture goes to one frame only and
// a decoration picture never.
TEST_F(WorkflowDataBaseTest, AutofillPlacesByOrientationThenFillsTheRest)
{
    const QSizeF wide(150, 100);
    const QSizeF tall(100, 150);
    TCustomizedPage* first = page({wide, wide, tall});
    TCustomizedPage* second = page({wide, wide, wide});
    TOrderImageBase* p1 = photo(QStringLiteral("a1"), false, 1);
    TOrderImageBase* l1 = photo(QStringLiteral("a2"), true, 2);
    photo(QStringLiteral("a3"), true, 3, true); // a decoration
    TOrderImageBase* l2 = photo(QStringLiteral("a4"), true, 4);
    TOrderImageBase* p2 = photo(QStringLiteral("a5"), false, 5);
    TOrderImageBase* p3 = photo(QStringLiteral("a6"), false, 6);
    steps->ClearCalls();

    card->autofillUserFrames(true);
    EXPECT_EQ(imagesOf(first), (QList<TOrderImageBase*>{l1, l2, p1}));
    // Only portraits are left for three landscape frames: they go in source order.
    EXPECT_EQ(imagesOf(second), (QList<TOrderImageBase*>{p2, p3, nullptr}));
    // Once for the pictures sorted before the fill, once for the fill.
    EXPECT_EQ(steps->CallCount(QStringLiteral("orderChanged")), 2);

    // A second fill places nothing already placed.
    card->autofillUserFrames(false);
    EXPECT_EQ(imagesOf(second).last(), nullptr);

    card->removeAllPhotos();
    EXPECT_EQ(imagesOf(first), (QList<TOrderImageBase*>{nullptr, nullptr, nullptr}));
}

// A page's preview drawn on a cache thread reads its frames and their
// pictures: the automatic fill, a frame added or taken out, a picture set in
// a frame (whoever sets it), a frame's border or text dropped or replaced,
// the photos taken out of the page and a picture
// taken out of the order wait for that drawing to end before they change the
// page, so that it draws each frame with its old picture whole.
TEST_F(WorkflowDataBaseTest, ChangesOfAPageWaitForADrawingOfItOnAnotherThread)
{
    TBitmapTaskServices services;
    services.currentQueue = []() -> TThreadTaskQueueBase* { return TThreadTaskQueueWithoutThread::Current(); };
    services.checkCancel = []() { TThreadTaskQueueWithoutThread::CheckCancel(); };
    services.mainThreadSynchro = [](const TThreadProc& proc) { TThreadTaskQueueWithoutThread::MainThreadSynchro(proc); };
    auto cache = std::make_shared<TOrderBitmapCache>(steps.get(), services);
    steps->SetBitmapCache(cache);
    QDRtemplateTervalo2 paper;
    paper.SetLargeurPapier(200);
    paper.SetHauteurPapier(200);
    const struct {
        const char* what;
        std::function<void(TCustomizedPage*)> change;
        int frames;
        // What the second frame holds before the drawing starts.
        std::function<void(TCustomizedFrame*)> before = nullptr;
    } cases[] = {
        {"the automatic fill", [&](TCustomizedPage*) { card->autofillUserFrames(true); }, 2},
        {"a frame added", [](TCustomizedPage* p) { p->FrameAdd(new TCustomizedFrame(p)); }, 3},
        {"a frame taken out and freed, as the design steps do",
         [](TCustomizedPage* p) {
             TCustomizedFrame* frame = p->FramesList()->GetItem(1);
             p->framesChanging();
             p->FramesList()->Remove(frame);
             delete frame;
         },
         1},
        {"a picture set in the frame the drawing has yet to reach",
         [&](TCustomizedPage* p) { p->FramesList()->GetItem(1)->SetImage(photo(QStringLiteral("set"), true)); }, 2},
        {"the border taken off the frame the drawing has yet to reach",
         [](TCustomizedPage* p) { p->FramesList()->GetItem(1)->SetFrameBorder(nullptr); }, 2,
         [](TCustomizedFrame* frame) {
             auto* border = new TFrameBorder(frame, nullptr, nullptr);
             border->SetBorderThickness(10);
             frame->SetFrameBorder(border);
         }},
        {"the text of that frame replaced",
         [](TCustomizedPage* p) { p->FramesList()->GetItem(1)->SetTextBloc(new TTextBloc()); }, 2,
         [](TCustomizedFrame* frame) { frame->SetTextBloc(new TTextBloc()); }},
        {"the photos taken out of the page", [&](TCustomizedPage* p) { card->removePhotosOfPage(p); }, 2},
        {"the picture being drawn taken out of the order",
         [&](TCustomizedPage* p) { p->ImageUsedDel(steps.get(), p->FramesList()->GetItem(0)->GetImage(), true); }, 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCustomizedPage* p = page({QSizeF(100, 100), QSizeF(100, 100)});
        p->SetTplTervalo(&paper);
        if (c.before)
            c.before(p->FramesList()->GetItem(1));
        const QString name = QStringLiteral("held%1").arg(++n);
        auto* held = new THeldImage(QStringLiteral("disk:/") + name, picture(name, 60, 60, Qt::blue));
        keep(held);
        TOrderImageBase* heldUsed = product->ImageUsedAdd(held);
        adopt(heldUsed);
        p->FramesList()->GetItem(0)->SetImage(heldUsed);
        photo(QStringLiteral("fill%1").arg(n), true);
        {
            TThreadTaskQueue queue(QCoreApplication::instance(), steps.get(), QStringLiteral("Bitmap Queue"));
            const IOrderBitmapPtr preview = steps->BitmapCache(p, 200, 200, obm_sizeMax);
            ASSERT_FALSE(preview->IsBitmapLoaded(&queue, IOrderBitmapNotifPtr(), false));
            ASSERT_TRUE(testsupport::waitFor([&]() { return held->inside.load(); }, 20000));

            std::thread releaser([&]() {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                held->released = true;
            });
            c.change(p);
            EXPECT_TRUE(held->released.load()) << "the page changed while it was being drawn";
            releaser.join();
            EXPECT_EQ(p->FramesList()->Count(), c.frames);
            ASSERT_TRUE(testsupport::waitFor([&]() { return !queue.hasTaskInProgress() && !queue.hasTasks(); }));
        }
        p->SetTplTervalo(nullptr);
    }
    steps->SetBitmapCache(nullptr);
    cache->ClearAll();
}

TEST_F(WorkflowDataBaseTest, AutofillWithoutAnyPictureRaisesOnlyWhenAsked)
{
    page({QSizeF(100, 100)});
    try {
        card->autofillUserFrames(true);
        FAIL() << "no error";
    } catch (const EUser& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No image found for autoFill function"));
    }
    EXPECT_NO_THROW(card->autofillUserFrames(false));
}

// The pictures sort by date, equal dates by path compared naturally.
TEST_F(WorkflowDataBaseTest, PicturesSortByDateThenNaturalPath)
{
    TOrderImageBase* x10 = photo(QStringLiteral("x10"), true, 3);
    TOrderImageBase* x2 = photo(QStringLiteral("x2"), true, 3);
    TOrderImageBase* early = photo(QStringLiteral("z"), true, 1);
    card->onCurrentProductChanged();
    card->imgAvailableSort();
    const TImageArcList list = product->ImgsAvailableList();
    EXPECT_EQ(list->ToArray(), (std::vector<TOrderImageBase*>{early, x2, x10}));
    EXPECT_LT(card->Compare(x2, x10), 0);
}

// Moving and exchanging pages keeps each page's pictures and renumbers them.
TEST_F(WorkflowDataBaseTest, MoveAndExchangePagesKeepTheirPictures)
{
    TCustomizedPage* one = page({QSizeF(100, 100)});
    TCustomizedPage* two = page({QSizeF(100, 100)});
    TCustomizedPage* three = page({QSizeF(100, 100)});
    photo(QStringLiteral("p1"), false, 1);
    photo(QStringLiteral("p2"), false, 2);
    photo(QStringLiteral("p3"), false, 3);
    card->autofillUserFrames(true);
    const QList<TOrderImageBase*> onOne = imagesOf(one);
    steps->ClearCalls();

    card->MovePage(0, 2);
    EXPECT_EQ(product->GetPagesList()->ToArray(), (std::vector<TCustomizedPageBase*>{two, three, one}));
    EXPECT_EQ(one->PageNum(), 3);
    EXPECT_EQ(two->PageNum(), 1);
    EXPECT_EQ(imagesOf(one), onOne);
    EXPECT_EQ(steps->CallCount(QStringLiteral("orderChanged")), 1);

    card->ReplacePage(0, 2);
    EXPECT_EQ(product->GetPagesList()->ToArray(), (std::vector<TCustomizedPageBase*>{one, three, two}));
    EXPECT_EQ(one->PageNum(), 1);
    EXPECT_EQ(imagesOf(one), onOne);
}
