// The galleries filled from the demo shop's catalogue as the design screens
// fill them: the calendar grids of the monthly calendar's template, the
// calendar backgrounds of a grid, the backgrounds and page models of a
// photo-book page size and the shop's decorations as cliparts. The shop's
// thumbnails are stood in for by plain coloured pictures, one per thumbnail.

#include "GalleryTestSupport.h"
#include "PictureTestSupport.h"
#include "ShopCatalogSupport.h"

#include "interfaces/records/FondAlbum2.h"
#include "interfaces/records/KeyValueOfstringstring.h"
#include "interfaces/service/VXTLabService.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "interfaces/records/TemplateCalendrier2.h"
#include "interfaces/records/Vignette2.h"
#include "interfaces/records/VignetteDeco2.h"
#include "order/albums/AlbumSize.h"
#include "order/images/OrderImageBase.h"
#include "service/catalog/ShopProdBookInfo.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "service/catalog/TemplatesInfo.h"
#include "service/catalog/VisualsInfos.h"
#include "testsupport/TestSupport.h"
#include "widgets/galleries/Galleries.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The ordinary box colour of a cell; the blue below marks the chosen one.
const QColor kGrey(0xD3, 0xD3, 0xD3);
const QColor kBlue(0x1E, 0x90, 0xFF);

// A shop picture: a thumbnail of the service or a decoration, in a colour
// of its own.
class TShopPicture : public TGalleryPicture {
public:
    // Each new picture moves the hue on by 47 degrees: 0, 47, 94, and for the ninth 376, which
    // wraps to 16. As 47 and 360 share no factor, a hue returns only after 360 pictures, so a
    // cell's colour tells which picture was drawn in it.
    explicit TShopPicture(QString id, int vignetteId = 0)
        : TGalleryPicture(std::move(id), QColor::fromHsv((made++ * 47) % 360, 150, 210)), fVignetteId(vignetteId)
    {
    }
    // 0 marks a picture without a thumbnail at the service, which fetchThumbnails passes over.
    int fVignetteId;

private:
    // Runs on through all tests of the program, so a picture's colour depends on what was built
    // before. Tests therefore ask colourOf and never write a colour down.
    static inline int made = 0;
};

class TGalleryMainFrame : public TWidgetsFakeMainFrame {
public:
    QStringList scrapsLoaded;
    // The object the last drag began with, not owned, and null until a gallery starts a drag.
    QObject* dragSource = nullptr;
    void BeginDrag(QObject* source, const QImage& dragPicture) override
    {
        dragSource = source;
        TWidgetsFakeMainFrame::BeginDrag(source, dragPicture);
    }
    // Setting the flag makes the caller the owner, so a clipart entry has to free this picture
    // unless it was detached before.
    TOrderImageBase* ScrapImageLoad(const QString& name, bool& ownedByCaller) override
    {
        scrapsLoaded << name;
        ownedByCaller = true;
        return new TShopPicture(QStringLiteral("scrap:") + name);
    }
};

// The design screen: it hands the catalogue's entries to the galleries and
// keeps what the customer chose.
struct TCatalogScreen : IQDRguiCalendarGridNotif,
                        IQDRguiAlbumBackgroundNotif,
                        IQDRguiCalendarBackgroundNotif,
                        IQDRguiPageModelNotif,
                        IQDRguiClipartNotif {
    // Declared first and so destroyed last: clipart entries hold a plain pointer to this frame and
    // are freed while it still lives.
    std::shared_ptr<TGalleryMainFrame> main = std::make_shared<TGalleryMainFrame>();
    std::shared_ptr<TFakeMainBitmapCache> cache = std::make_shared<TFakeMainBitmapCache>();
    // The entries of these lists are plain pointers that the screen never frees. They belong to
    // the catalogue's lists, which have to outlive their use here.
    std::vector<TTemplateCalendar*> grids;
    std::vector<TBgAlbumData*> albumBackgrounds;
    std::vector<TTemplateTervaloData*> calendarBackgrounds;
    std::vector<PageModeleQDR*> models;
    // Shared ownership, so an entry under drag can outlast its place in this list.
    std::vector<std::shared_ptr<TClipartObj>> cliparts;
    // Untyped pointers let one list record, in order, the choices made in galleries of different
    // kinds. Tests clear it between galleries.
    std::vector<const void*> chosen;
    std::vector<IClipart*> added;
    // The screen's answer to both background galleries when they ask whether a choice goes to all
    // pages.
    bool allPages = false;

    TCatalogScreen() { main->SetBitmapCache(cache); }
    // The cache is unhooked before the members go, so the frame no longer has it while the entries
    // and the cache are taken down.
    ~TCatalogScreen() { main->SetBitmapCache(nullptr); }
    // The cache builds every picture asked for, in its colour.
    void buildPictures()
    {
        // Entries already built are passed over, so this can be called after each new gallery and
        // finishes only what was asked for since.
        for (auto& [key, entry] : cache->entries)
            if (!entry->loaded) {
                auto* picture = dynamic_cast<TGalleryPicture*>(std::get<0>(key));
                // A picture of another kind is completed with an empty image, so its entry does
                // not stay open.
                entry->complete(picture ? picture->render() : QImage());
            }
    }
    template <class T>
    static T* at(const std::vector<T*>& list, int index)
    {
        // Every index outside the list gives null, a negative one included. With three grids,
        // index 2 is the last entry and index 3 gives null. The size is cast to int so that the
        // comparison stays signed.
        return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
    }

    std::shared_ptr<IMainFrame> mainFrame() override { return main; }
    // No queue is offered. The tests decide themselves, through buildPictures, when a picture
    // becomes ready.
    TThreadTaskQueueBase* bitmapTaskQueue() override { return nullptr; }

    TTemplateCalendar* getCalendarGridByIndice(int index) override { return at(grids, index); }
    std::vector<TTemplateCalendar*> getCalendarGridList() override { return grids; }
    void onCalendarGridSelectedChanged(TQDRguiCalendarGrid*, TTemplateCalendar* calendar) override
    {
        chosen.push_back(calendar);
    }

    TBgAlbumData* getBgAlbumDataByIndice(int index) override { return at(albumBackgrounds, index); }
    std::vector<TBgAlbumData*> getBgAlbumDataList() override { return albumBackgrounds; }
    void onBgAlbumSelectedChanged(TQDRguiAlbumBackground*, TBgAlbumData* background) override
    {
        chosen.push_back(background);
    }
    bool applyToAllPages(TQDRguiAlbumBackground*) override { return allPages; }

    TTemplateTervaloData* getBgCalendarDataByIndice(int index) override { return at(calendarBackgrounds, index); }
    std::vector<TTemplateTervaloData*> getBgCalendarDataList() override { return calendarBackgrounds; }
    void onBgCalendarSelectedChanged(TQDRguiCalendarBackground*, TTemplateTervaloData* background) override
    {
        chosen.push_back(background);
    }
    bool applyToAllPages(TQDRguiCalendarBackground*) override { return allPages; }

    void onPageModelSelectedChanged(TQDRguiPageModel*, PageModeleQDR* model, bool) override
    {
        chosen.push_back(model);
    }
    PageModeleQDR* getAlbumPageModelByIndice(int index) override { return at(models, index); }
    std::vector<PageModeleQDR*> getAlbumPageModelList() override { return models; }

    IClipart* getClipartImageByIndice(int index) override
    {
        // The same range rule as at(), written out because this list holds shared pointers.
        return index >= 0 && index < int(cliparts.size()) ? cliparts[size_t(index)].get() : nullptr;
    }
    std::vector<IClipart*> getClipartImageList() override
    {
        // Built anew on each call, so an entry removed from the list by a test is missing from the
        // next answer.
        std::vector<IClipart*> list;
        for (auto& clipart : cliparts)
            list.push_back(clipart.get());
        return list;
    }
    void addImgIntoCustomizedPage(IClipart* clipart) override { added.push_back(clipart); }
};

// A gallery shown in a scroll box three cells wide.
template <class G>
struct TShown {
    // The box takes the gallery over through setWidget and deletes it with itself. As tests
    // declare this after the screen, the gallery goes before the screen it calls back.
    QScrollArea box;
    G* gallery;
    explicit TShown(G* g) : gallery(g)
    {
        box.setWidgetResizable(true);
        // Without a frame the full width of 400 is left for cells: three of 130 need 390, a fourth
        // would need 520. The positions below rely on these three columns.
        box.setFrameShape(QFrame::NoFrame);
        box.setWidget(g);
        box.resize(400, 400);
        box.show();
        // Told only after the box has its size and is shown, so the gallery lays out its cells for
        // the real width. The pending layout events are then run before a test clicks or grabs.
        g->contentCountChanged();
        QCoreApplication::processEvents();
    }
    // The middle of a cell's picture and a point of its box above the picture.
    static QPoint picture(int index) { return QPoint(130 * (index % 3) + 65, 165 * (index / 3) + 65); }
    // Cells are 130 wide and 165 high. Index 4 is column 1 of row 1, so its picture point is (195,
    // 230) and its box point (195, 177), 12 below the top of the cell and above the picture.
    static QPoint boxEdge(int index) { return QPoint(130 * (index % 3) + 65, 165 * (index / 3) + 12); }
    QImage shot() { return gallery->grab().toImage(); }
    void tap(int index) { QTest::mouseClick(gallery, Qt::LeftButton, {}, picture(index)); }
};

// Pixels and pictures compared as RGB values.
QRgb colourOf(TImageSource* picture)
{
    // A picture of another kind gives 0, which has no alpha. An opaque pixel has full alpha, so a
    // wrong or missing picture can never pass a colour comparison by chance.
    auto* shop = dynamic_cast<TShopPicture*>(picture);
    return shop ? shop->fColour.rgb() : 0;
}

class GalleriesCatalog : public ShopCatalogTest {
protected:
    void SetUp() override
    {
        // Set before the shop is loaded, so that thumbnails made from the catalogue are coloured
        // pictures from the start. The vignette id is kept in them, since fetchThumbnails needs it
        // later.
        TBgAlbumData::ThumbnailFactory = [](IMainFrame*, int vignetteId) -> TOrderImageBase* {
            return new TShopPicture(QStringLiteral("vignette:%1").arg(vignetteId), vignetteId);
        };
        ShopCatalogTest::SetUp();
        root = connectAndLoad();
        // A fatal failure in SetUp keeps the test body from running, so the tests use root without
        // checking it again.
        ASSERT_TRUE(root && root->ProdTplLoaded() && root->ProdBookLoaded());
        // The language is set before the views are made, because the calendar grids are filtered
        // by it.
        main->fLanguage = QStringLiteral("fr");
        views = std::make_unique<TTemplatesInfo>(main.get());
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp: the views first, then the catalogue, then the
        // base fixture with its main frame. The factory is static and goes last, so it cannot
        // reach a later test.
        views.reset();
        root.reset();
        ShopCatalogTest::TearDown();
        TBgAlbumData::ThumbnailFactory = nullptr;
    }

    // The service's own thumbnails into the pictures that have one.
    void fetchThumbnails(const std::vector<TShopPicture*>& pictures)
    {
        // The service is asked from a task of the queue that owns the service object. The list is
        // captured by reference, so the caller's pictures have to stay in place until the wait
        // below has ended.
        IThreadTaskPtr task = main->fQueue->AddCall([&]() {
            for (TShopPicture* picture : pictures)
                if (picture && picture->fVignetteId > 0)
                    if (std::unique_ptr<Vignette2> v = main->fQueue->GetWebSvcVXT()->GetVignette(main->GetWebSvcAsker(),
                                                                                         picture->fVignetteId))
                        picture->fPicture = QImage::fromData(v->Image());
        });
        ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 30000));
    }

    std::shared_ptr<TShopInfo> root;
    std::unique_ptr<TTemplatesInfo> views;
};

} // namespace

TEST_F(GalleriesCatalog, CalendarGridsAndTheirBackgrounds)
{
    TCatalogScreen screen;
    // The grids of the monthly calendar's template, in French: the French
    // one and the two for every language.
    QDRtemplateTervalo2* monthly = root->ProdTpl()->TemplatesTervaloList()->findById(311);
    ASSERT_NE(monthly, nullptr);
    const auto grids = views->getTplCalendarFilteredList(monthly, false);
    for (int i = 0; i < grids->GetCount(); ++i)
        screen.grids.push_back(grids->GetItem(i));
    // Fatal, because the entries are taken by index from here on.
    ASSERT_EQ(screen.grids.size(), 3u);

    auto* gallery = new TQDRguiCalendarGrid(&screen);
    TShown<TQDRguiCalendarGrid> shown(gallery);
    EXPECT_EQ(gallery->onThumbListCount(), 3);
    // The design step shows the grid in use as chosen.
    gallery->SetSelected(screen.grids[0]);
    // This grab is thrown away. Painting is what asks the cache for pictures; buildPictures then
    // completes them, and only the next grab shows them.
    gallery->grab();
    screen.buildPictures();
    QImage shot = shown.shot();
    EXPECT_EQ(shot.pixel(shown.picture(0)), colourOf(screen.grids[0]->ImgCalendar()));
    EXPECT_EQ(shot.pixel(shown.picture(1)), colourOf(screen.grids[1]->ImgCalendar()));
    EXPECT_EQ(shot.pixelColor(shown.boxEdge(0)), kBlue);
    EXPECT_EQ(shot.pixelColor(shown.boxEdge(1)), kGrey);
    // A tap chooses the other grid; the highlight follows it.
    shown.tap(1);
    EXPECT_EQ(gallery->selected(), screen.grids[1]);
    // One entry only: the earlier SetSelected moved the highlight without reporting a choice,
    // while the tap does both.
    EXPECT_EQ(screen.chosen, std::vector<const void*>{screen.grids[1]});
    shot = shown.shot();
    EXPECT_EQ(shot.pixelColor(shown.boxEdge(0)), kGrey);
    EXPECT_EQ(shot.pixelColor(shown.boxEdge(1)), kBlue);
    // The empty cell after the last grid chooses nothing.
    QTest::mouseClick(gallery, Qt::LeftButton, {}, shown.picture(3));
    // Cell 3 would be the first of the second row, at (65, 230). A tap there must neither report a
    // null choice nor clear the present one.
    EXPECT_EQ(screen.chosen.size(), 1u);
    EXPECT_EQ(gallery->selected(), screen.grids[1]);

    // The backgrounds of the chosen grid: its templates, by their front picture.
    const auto backgrounds = views->getTplBackgroundCalFilteredList(screen.grids[1]->Calendar(), false);
    // The backgrounds depend on the grid just chosen, as on the design screen, where the grid
    // comes first.
    for (int i = 0; i < backgrounds->GetCount(); ++i)
        screen.calendarBackgrounds.push_back(backgrounds->GetItem(i));
    ASSERT_FALSE(screen.calendarBackgrounds.empty());
    EXPECT_EQ(screen.calendarBackgrounds[0]->TplTervalo()->Id(), 311);
    // Emptied so that the comparison after the next tap sees the background gallery's choice
    // alone.
    screen.chosen.clear();
    auto* bgGallery = new TQDRguiCalendarBackground(&screen);
    TShown<TQDRguiCalendarBackground> bgShown(bgGallery);
    bgGallery->grab();
    screen.buildPictures();
    bgShown.tap(0);
    EXPECT_EQ(screen.chosen, std::vector<const void*>{screen.calendarBackgrounds[0]});
    shot = bgShown.shot();
    EXPECT_EQ(shot.pixel(bgShown.picture(0)), colourOf(screen.calendarBackgrounds[0]->ImgRecto()));
    EXPECT_EQ(shot.pixelColor(bgShown.boxEdge(0)), kGrey); // backgrounds never highlight
    EXPECT_FALSE(bgGallery->applyToAllPages());
    screen.allPages = true;
    // The gallery asks the screen each time and keeps no copy, so the changed answer is seen at
    // once.
    EXPECT_TRUE(bgGallery->applyToAllPages());
}

TEST_F(GalleriesCatalog, PhotoBookBackgroundsAndPageModelsOfAPageSize)
{
    TCatalogScreen screen;
    TAlbumSize* square = root->ProdBook()->AlbumSizeList()->byWidthHeight(200, 200);
    ASSERT_NE(square, nullptr);
    for (TBgAlbumData* background : square->getBgAlbumDataList(main.get()))
        screen.albumBackgrounds.push_back(background);
    for (PageModeleQDR* model : square->PageModelList())
        screen.models.push_back(model);
    // One gallery entry per background of the catalogue: none is lost or doubled on the way.
    ASSERT_EQ(screen.albumBackgrounds.size(), size_t(square->AlbumBackgroundList().Count()));
    // At least four are needed because the test taps index 3, the first cell of the second row.
    ASSERT_GE(screen.albumBackgrounds.size(), 4u);
    EXPECT_EQ(screen.albumBackgrounds[1]->BackgroundAlbum()->Id(), 1102);

    auto* gallery = new TQDRguiAlbumBackground(&screen);
    TShown<TQDRguiAlbumBackground> shown(gallery);
    EXPECT_EQ(gallery->onThumbListCount(), int(screen.albumBackgrounds.size()));
    gallery->grab();
    screen.buildPictures();
    shown.tap(1);
    shown.tap(3); // second row
    EXPECT_EQ(screen.chosen,
              (std::vector<const void*>{screen.albumBackgrounds[1], screen.albumBackgrounds[3]}));
    const QImage shot = shown.shot();
    // Cells 1 and 3 were tapped and cell 0 was not, yet all three boxes stay grey: a background is
    // applied, not kept as a selection.
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shot.pixel(shown.picture(i)), colourOf(screen.albumBackgrounds[size_t(i)]->Image()));
        EXPECT_EQ(shot.pixelColor(shown.boxEdge(i)), kGrey);
    }
    screen.allPages = true;
    EXPECT_TRUE(gallery->applyToAllPages());

    // The page models of the same size: square pages fill their box.
    screen.chosen.clear();
    auto* models = new TQDRguiPageModel(&screen);
    TShown<TQDRguiPageModel> modelsShown(models);
    EXPECT_EQ(models->onThumbListCount(), 3);
    // A page of 200 by 200 is scaled by 100/200 to 100 by 100 and centred on (65, 65), so it
    // starts at 15 in both directions.
    EXPECT_EQ(TQDRguiPageModel::pageRectInCell(QRectF(0, 0, 130, 165), *screen.models[0]), QRectF(15, 15, 100, 100));
    modelsShown.tap(2);
    EXPECT_EQ(screen.chosen, std::vector<const void*>{screen.models[2]});
}

TEST_F(GalleriesCatalog, ShopDecorationsAsCliparts)
{
    // The decoration names the shop lists.
    QStringList names;
    // The names are filled in on the queue and read only after the wait, so the list is not
    // touched from two sides at once.
    IThreadTaskPtr task = main->fQueue->AddCall([&]() {
        for (KeyValueOfstringstring* pair : main->fQueue->GetWebSvcVXT()->GetVignettesDecoMD5(main->GetWebSvcAsker(), {}))
            names << pair->Key();
    });
    ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 30000));
    ASSERT_EQ(names.size(), 4);

    // The counter is static and other tests move it too, so it starts from zero here.
    TGalleryPicture::destroyed = 0;
    {
        TCatalogScreen screen;
        for (const QString& name : names)
            screen.cliparts.push_back(std::make_shared<TClipartObj>(name, screen.main.get()));
        // Each entry loads its picture once, when it is made, and in the order of the names.
        EXPECT_EQ(screen.main->scrapsLoaded, names);
        EXPECT_EQ(screen.cliparts[0]->Image()->GetImageID(), QStringLiteral("scrap:") + names[0]);
        EXPECT_TRUE(screen.cliparts[0]->ownsImage());

        auto* gallery = new TQDRguiClipart(&screen);
        TShown<TQDRguiClipart> shown(gallery);
        EXPECT_EQ(gallery->onThumbListCount(), 4);
        gallery->grab();
        screen.buildPictures();
        const QImage shot = shown.shot();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shot.pixel(shown.picture(i)), colourOf(screen.cliparts[size_t(i)]->Image())) << i;
        shown.tap(2);
        // A tap on a clipart adds the entry itself to the page, where the other galleries report a
        // choice.
        EXPECT_EQ(screen.added, std::vector<IClipart*>{screen.cliparts[2].get()});
        // A swipe drags the clipart entry itself, which hands its picture over.
        QTest::mousePress(gallery, Qt::LeftButton, {}, shown.picture(1));
        QTest::mouseMove(gallery, shown.picture(1) + QPoint(60, 0));
        QTest::mouseRelease(gallery, Qt::LeftButton, {}, shown.picture(1) + QPoint(60, 0));
        // The drag source is known only as a QObject. The cast across to the drag interface shows
        // that the entry can serve as the payload by itself.
        auto* payload = dynamic_cast<IDragOrderImage*>(screen.main->dragSource);
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(payload->DraggedImage(), screen.cliparts[1]->Image());

        // A page canvas that takes the picture over keeps it after the entry is gone.
        std::shared_ptr<IDragOrderImage> dragged = screen.cliparts[3];
        TOrderImageBase* taken = dragged->DraggedImage();
        // After this the entry no longer frees the picture, and the test is its owner, as a page
        // canvas would be.
        dragged->DraggedImageDetach(taken);
        dragged->DropUseEnd();
        screen.cliparts.pop_back();
        // The list and this pointer held the last two references, so the entry dies here. The
        // count of 0 below proves that its picture did not die with it.
        dragged.reset();
        EXPECT_EQ(TGalleryPicture::destroyed, 0);
        delete taken;
        // One picture freed by hand here; the three remaining entries free theirs when the screen
        // goes, which makes four.
        EXPECT_EQ(TGalleryPicture::destroyed, 1);
    }
    // The others were freed with their entries.
    EXPECT_EQ(TGalleryPicture::destroyed, 4);
}

TEST(DraggedImage, OwnershipAndSetOfOne)
{
    TGalleryPicture::destroyed = 0;
    // One picture on the heap for the owning payload and one on the stack for the borrowing
    // payload, which must not delete it.
    auto* mine = new TShopPicture(QStringLiteral("mine"));
    TShopPicture other(QStringLiteral("other"));
    {
        auto owned = std::make_shared<TDraggedImage>(nullptr, mine, true);
        EXPECT_EQ(owned->DraggedImageCount(), 1);
        EXPECT_EQ(owned->DraggedImage(0), mine);
        EXPECT_EQ(owned->DraggedImage(1), nullptr);
        // Another picture detached leaves the own one owned.
        owned->DraggedImageDetach(&other);
        EXPECT_TRUE(owned->ownsImage());
    }
    // Only the owned picture went with its payload; the detached stranger is still there.
    EXPECT_EQ(TGalleryPicture::destroyed, 1);
    {
        TDraggedImage borrowed(nullptr, &other, false);
        EXPECT_EQ(borrowed.Image(), &other);
    }
    EXPECT_EQ(TGalleryPicture::destroyed, 1);
}

// The galleries as a design screen shows them, with the shop's pictures;
// with QUINDRA_GRAB_DIR set, written there as "galleries-catalog-<width>.png".
TEST_F(GalleriesCatalog, Look)
{
    TCatalogScreen screen;
    QDRtemplateTervalo2* monthly = root->ProdTpl()->TemplatesTervaloList()->findById(311);
    const auto grids = views->getTplCalendarFilteredList(monthly, false);
    // Gathers the thumbnails of grids and backgrounds for one fetch. An entry of another kind is
    // stored as null, which fetchThumbnails skips.
    std::vector<TShopPicture*> pictures;
    for (int i = 0; i < grids->GetCount(); ++i) {
        screen.grids.push_back(grids->GetItem(i));
        pictures.push_back(dynamic_cast<TShopPicture*>(grids->GetItem(i)->ImgCalendar()));
    }
    const auto calendarBackgrounds = views->getTplBackgroundCalFilteredList(screen.grids[0]->Calendar(), false);
    for (int i = 0; i < calendarBackgrounds->GetCount(); ++i) {
        screen.calendarBackgrounds.push_back(calendarBackgrounds->GetItem(i));
        pictures.push_back(dynamic_cast<TShopPicture*>(calendarBackgrounds->GetItem(i)->ImgRecto()));
    }
    // Fetched before any gallery paints, because the cache builds a picture once and would keep
    // the plain colour.
    fetchThumbnails(pictures);
    TAlbumSize* square = root->ProdBook()->AlbumSizeList()->byWidthHeight(200, 200);
    // Photo-book backgrounds: the catalogue keeps them without their
    // pictures; the shop sends them on demand.
    QHash<int, QByteArray> backgroundPictures;
    IThreadTaskPtr task = main->fQueue->AddCall([&]() {
        for (int family : {1, 2})
            for (FondAlbum2* bg : main->fQueue->GetWebSvcVXT()->GetFondsAlbumParFamille(main->GetWebSvcAsker(), family,
                                                                                       200, 200, true))
                if (bg->Image())
                    backgroundPictures.insert(bg->Id(), bg->Image()->Image());
    });
    ASSERT_TRUE(testsupport::waitFor([&]() { return task->IsDone(); }, 30000));
    for (TBgAlbumData* background : square->getBgAlbumDataList(main.get())) {
        screen.albumBackgrounds.push_back(background);
        // Matched by the background's id. For an id the shop sent nothing for, value() gives empty
        // bytes and the picture is set to a null image.
        if (auto* picture = dynamic_cast<TShopPicture*>(background->Image()))
            picture->fPicture = QImage::fromData(backgroundPictures.value(background->BackgroundAlbum()->Id()));
    }
    for (PageModeleQDR* model : square->PageModelList())
        screen.models.push_back(model);

    const QString dir = qEnvironmentVariable("QUINDRA_GRAB_DIR");
    for (QSize size : {QSize(1280, 800), QSize(414, 896)}) {
        // A new page for each size takes its galleries with it when it goes. The screen and its
        // cache stay, so pictures built for the first size need not be built again.
        QWidget page;
        page.resize(size);
        page.setStyleSheet(QStringLiteral("QWidget { background: #FFFFFF; } QLabel { color: #333333; font-size: 15px;"
                                          " font-weight: bold; padding: 6px 10px 0 10px; }"));
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* grid = new TQDRguiCalendarGrid(&screen);
        auto* calBg = new TQDRguiCalendarBackground(&screen);
        auto* albumBg = new TQDRguiAlbumBackground(&screen);
        auto* models = new TQDRguiPageModel(&screen);
        const std::pair<const char*, QWidget*> parts[] = {{"Calendar grids", grid},
                                                          {"Calendar backgrounds", calBg},
                                                          {"Photo-book backgrounds", albumBg},
                                                          {"Page models", models}};
        for (const auto& [title, gallery] : parts) {
            layout->addWidget(new QLabel(QString::fromLatin1(title)));
            auto* box = new QScrollArea;
            box->setWidgetResizable(true);
            box->setFrameShape(QFrame::NoFrame);
            box->setWidget(gallery);
            // The four boxes share the height equally, while the titles keep the height they need.
            layout->addWidget(box, 1);
        }
        page.show();
        QCoreApplication::processEvents();
        grid->SetSelected(screen.grids[0]);
        // The first grab makes the galleries ask for their pictures, buildPictures completes them,
        // and the grab after the pending events is the one that counts.
        page.grab();
        screen.buildPictures();
        QCoreApplication::processEvents();
        const QImage shot = page.grab().toImage();
        // Holds at a device pixel ratio of 1, as the grabbed image is measured in device pixels.
        EXPECT_EQ(shot.size(), size);
        if (!dir.isEmpty())
            shot.save(QDir(dir).filePath(QStringLiteral("galleries-catalog-%1.png").arg(size.width())));
    }
}
