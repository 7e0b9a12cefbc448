/*
 * Builds a small scene on disk for the page tests. TPageFixture makes a temporary folder, a fake
 * main frame on it, an order of that frame and a bitmap cache, and its constructor links them. The
 * frame answers the code under test from public fields and callbacks, so a test prepares a case by
 * filling a list or setting a function before the call. Pictures are written as PNG files into the
 * folder and stay in the fixture until the cache and the order are gone.
 */
#pragma once
// What the tests of pages, frames, template products and photo books share:
// a main frame with a small template and photo-book catalogue, placeholder
// pictures, a real bitmap cache, and a stand-in task queue whose "own
// worker" is the test thread, so that the cache builds at once.

#include "order/albums/AlbumSize.h"
#include "order/cache/BitmapTaskServices.h"
#include "order/cache/OrderBitmapCache.h"
#include "order/catalog/CatalogLists.h"
#include "order/catalog/TemplateTervaloFrameInfo.h"
#include "order/tests/OrderTestSupport.h"

#include "interfaces/records/Consommateur2.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <functional>

class TTestQueue : public TThreadTaskQueueBase {
public:
    // The procedure is neither run nor kept and the caller gets a null task, so work handed to
    // this queue does not happen.
    IThreadTaskPtr AddCall(const TThreadProc&, TAttachedData, bool) override { return nullptr; }
    bool hasHighPriorityTasks() override { return false; }
    bool highPriorityTaskAdd(const IThreadTaskPtr&) override { return false; }
    QString DebugLabel() const override { return QStringLiteral("TTestQueue(test)"); }
};

// A placeholder of the main window (drop example, picture not found): no
// picture of the customer, neither valid nor broken.
class TPlaceholderImage : public TTestImage {
public:
    using TTestImage::TTestImage;
    // Both answers have to be false: a picture that is merely invalid could still count as a
    // broken one.
    bool GetIsImageValid() override { return false; }
    bool GetIsImageValidOrBroken() override { return false; }
};

// The catalogue getters return pointers to the lists held here, so entries added during a test are
// seen by the next call. The raw picture pointers are borrowed; this class does not delete them.
class TPageFakeMainFrame : public TOrderFakeMainFrame {
public:
    explicit TPageFakeMainFrame(const QString& folder) : TOrderFakeMainFrame(folder) {}

    TTemplateTervaloList fTemplates;
    TAlbumSizeList fAlbumSizes;
    TPhotographerAlbumList fAlbums;
    TAlbumPriceList fAlbumPrices;
    TMaterColorList fMaterColors;
    TPrintTarifList fTemplatePrices;
    TTemplateCalendarList fTemplateCalendars;
    TBackgroundRangeList fBackgroundRanges;
    std::unique_ptr<Consommateur2> fConsumerFull = std::make_unique<Consommateur2>();
    TOrderImageBase* fDropExample = nullptr;
    TOrderImageBase* fScrap = nullptr;
    // Handed on by ScrapImageLoad. Leave it false for a picture made by the fixture, since a
    // caller that frees it would collide with the delete in the fixture's destructor.
    bool fScrapOwnedByCaller = false;
    bool fFilesToCrypt = false;

    // The pictures the real window gives a page of a product: none unless
    // the test says.
    std::function<TOrderImageBase*(TTemplateProduct*, TCustomizedPage*)> onBackgroundImg;
    std::function<TOrderImageBase*(TTemplateProduct*, TCustomizedPage*)> onCalImg;
    std::function<TOrderImageBase*(int materColorId)> onCoverImage;

    TOrderImageBase* GetDropImgExample(float, float) override { return fDropExample; }
    TOrderImageBase* GetBackgroundImg(TTemplateProduct* product, TCustomizedPage* page) override
    {
        // Calling an empty std::function throws, so an unset callback is tested first and gives no
        // picture.
        return onBackgroundImg ? onBackgroundImg(product, page) : nullptr;
    }
    TOrderImageBase* GetCalImg(TTemplateProduct* product, TCustomizedPage* page) override
    {
        return onCalImg ? onCalImg(product, page) : nullptr;
    }
    TOrderImageBase* GetCoverImage(int materColorId) override
    {
        return onCoverImage ? onCoverImage(materColorId) : nullptr;
    }
    TOrderImageBase* ScrapImageLoad(const QString&, bool& ownedByCaller) override
    {
        // The path is ignored, and the ownership answer is written even when fScrap is null.
        ownedByCaller = fScrapOwnedByCaller;
        return fScrap;
    }
    TTemplateTervaloList* GetWebSvcTemplatesTervalo() override { return &fTemplates; }
    TAlbumSizeList* GetWebSvcAlbumSize() override { return &fAlbumSizes; }
    TPhotographerAlbumList* GetWebSvcAlbumProducts() override { return &fAlbums; }
    TAlbumPriceList* GetWebSvcAlbumPrice() override { return &fAlbumPrices; }
    TMaterColorList* GetWebSvcMaterColor() override { return &fMaterColors; }
    TPrintTarifList* GetWebSvcTemplatePrices() override { return &fTemplatePrices; }
    TTemplateCalendarList* GetWebSvcTemplateCalendars() override { return &fTemplateCalendars; }
    TBackgroundRangeList* GetWebSvcBackgroundRange() override { return &fBackgroundRanges; }
    Consommateur2* GetWebSvcConsumerFull() override { return fConsumerFull.get(); }
    bool FilesToCrypt() override { return fFilesToCrypt; }
};

// The member order matters: the frame needs the folder's path and the order needs the frame's
// address, and members are destroyed in reverse, so the folder goes last.
struct TPageFixture {
    TPageFixture()
    {
        main.fOrder = order.get();
        cache = std::make_shared<TOrderBitmapCache>(&main);
        main.SetBitmapCache(cache);
        // Placeholders write files, which works here because dir was constructed before this body
        // runs.
        main.fDropExample = placeholder(QStringLiteral("drop"), QColor(128, 128, 128));
        main.fImgNotFound = placeholder(QStringLiteral("notfound"), QColor(0, 0, 0));
    }
    ~TPageFixture()
    {
        // The frame is detached before the cache is emptied, then the order goes, and the pictures
        // are deleted last, so nothing torn down earlier is left pointing at a freed picture.
        main.SetBitmapCache(nullptr);
        cache->ClearAll();
        cache.reset();
        order.reset();
        main.fOrder = nullptr;
        for (TTestImage* img : owned)
            delete img;
    }

    // A picture of one colour, kept by the fixture.
    TTestImage* solid(const QString& name, const QColor& color, int width = 60, int height = 40)
    {
        // The name becomes the file name, so a second picture of the same name overwrites the
        // first one's file. PNG is lossless, so tests can compare exact colours.
        const QString path = QDir(dir.path()).filePath(name + QStringLiteral(".png"));
        QImage img(width, height, QImage::Format_ARGB32);
        img.fill(color);
        img.save(path);
        auto* pic = new TTestImage(path);
        owned.push_back(pic);
        return pic;
    }

    TTestImage* placeholder(const QString& name, const QColor& color)
    {
        // Only the file of the solid picture is wanted here. That picture object also stays in
        // owned, next to the placeholder that reads the same path.
        const QString path = solid(name, color)->fPath;
        auto* pic = new TPlaceholderImage(path);
        owned.push_back(pic);
        return pic;
    }

    // The template is not put into owned; the returned pointer is for setting further fields.
    QDRtemplateTervalo2* addTemplate(int id, int width, int height)
    {
        auto* tpl = new QDRtemplateTervalo2;
        tpl->SetId(id);
        tpl->SetLargeurPapier(width);
        tpl->SetHauteurPapier(height);
        main.fTemplates.Add(tpl);
        return tpl;
    }

    QTemporaryDir dir;
    TPageFakeMainFrame main{dir.path()};
    std::unique_ptr<TPrintOrder> order = std::make_unique<TPrintOrder>(&main);
    std::shared_ptr<TOrderBitmapCache> cache;
    TTestQueue queue;
    std::vector<TTestImage*> owned;
};

// A surface painted by draw, transparent at first.
inline QImage paintedSurface(int width, int height, const std::function<void(QPainter&)>& draw)
{
    // The premultiplied format suits QPainter's blending. The result is converted back so that
    // tests read plain colour values.
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this fill the unpainted parts would vary from
    // run to run.
    img.fill(Qt::transparent);
    QPainter painter(&img);
    draw(painter);
    // Painting has to be finished before the image is read for the conversion.
    painter.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}
