#pragma once
// The product steps' workflow data against the demo shop's catalogue: the
// catalogue is loaded through the real connection (ShopCatalogTest), then a
// main window with a real order answers the catalogue lists from the loaded
// root. Pictures are files written into the test folder and read with the
// picture sources' file class; the drop example is a grey picture that does
// not count as valid.

#include "ShopCatalogSupport.h"

#include "order/albums/AlbumSize.h"
#include "order/core/PrintOrder.h"
#include "interfaces/main/DragOrderImage.h"
#include "order/fakes/OrderFakeMainFrame.h"
#include "interfaces/records/Photographe2.h"
#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopInfo.h"
#include "service/catalog/ShopProdBookInfo.h"
#include "service/catalog/ShopProdPrintInfo.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "sources/disk/OrderImageFile.h"
#include "steps/workflow/StepsWorkflowData.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <vector>

class TDropExampleImage : public TOrderImageFile {
public:
    using TOrderImageFile::TOrderImageFile;
    bool GetIsImageValid() override { return false; }
    bool GetIsImageValidOrBroken() override { return false; }
};

class TStepsMainFrame : public TOrderFakeMainFrame {
public:
    TStepsMainFrame(const QString& folder, std::shared_ptr<TShopInfo> root, IMainFrame* catalogMain)
        : TOrderFakeMainFrame(folder), fRoot(std::move(root)), fCatalogMain(catalogMain)
    {
    }

    std::shared_ptr<TShopInfo> fRoot;
    IMainFrame* fCatalogMain;
    TOrderImageBase* fDropExample = nullptr;
    // What the main window does on an order change, when a test wants it done.
    std::function<void()> onOrderChanged;
    // The picture a drag carries, when a test drags one.
    std::shared_ptr<IDragOrderImage> fDraggedImage;
    bool fDirectPrint = false;
    bool fAltPrintWorkflow = false;

    TTirageList* GetWebSvcPrintProducts() override { return fRoot->ProdPrint()->PrintList(); }
    TPrintTarifList* GetWebSvcPrintPrices() override { return fRoot->ProdPrint()->PrintTarifList(); }
    TProductGroupList* GetWebSvcPrintGroups() override { return fRoot->ProdPrint()->ProductGroupList(); }
    TProductGroupList* GetWebSvcPrintSurfaces() override { return fRoot->ProdPrint()->SurfaceGroupList(); }
    TTirageList* GetWebSvcTemplateProducts() override { return fRoot->ProdTpl()->TemplateList(); }
    TPrintTarifList* GetWebSvcTemplatePrices() override { return fRoot->ProdTpl()->TemplateTarifList(); }
    TTemplateTervaloList* GetWebSvcTemplatesTervalo() override { return fRoot->ProdTpl()->TemplatesTervaloList(); }
    TTemplateCalendarList* GetWebSvcTemplateCalendars() override { return fRoot->ProdTpl()->CalendarList(); }
    TPhotographerAlbumList* GetWebSvcAlbumProducts() override { return fRoot->ProdBook()->PhotographerAlbumList(); }
    TAlbumSizeList* GetWebSvcAlbumSize() override { return fRoot->ProdBook()->AlbumSizeList(); }
    TBackgroundRangeList* GetWebSvcBackgroundRange() override { return fRoot->ProdBook()->BackgroundRangeList(); }
    TAlbumPriceList* GetWebSvcAlbumPrice() override { return fRoot->ProdBook()->AlbumPriceList(); }
    TAlbumCoverList* GetWebSvcAlbumCover() override { return fRoot->ProdBook()->AlbumCoverList(); }
    TMaterColorList* GetWebSvcMaterColor() override { return fRoot->ProdBook()->MaterColorList(); }
    bool LoadWebSvcTemplateTervaloInfo(int themeId, double sizeA, double sizeB) override
    {
        return fRoot->LoadTemplateTervaloInfo(themeId, int(sizeA), int(sizeB), fCatalogMain);
    }
    QDRtemplateTervaloFrameInfo* GetWebSvcTemplateTervaloInfo(const QDRtemplateTervalo2* tpl) override
    {
        return fRoot->GetTemplateTervaloInfo(tpl);
    }
    TOrderImageBase* GetDropImgExample(float, float) override { return fDropExample; }
    // A decoration picture: a file object of that name, which the caller frees.
    TOrderImageBase* ScrapImageLoad(const QString& name, bool& ownedByCaller) override
    {
        ownedByCaller = true;
        return new TOrderImageFile(QStringLiteral("scrap:/") + name, name);
    }
    void orderChanged() override
    {
        TOrderFakeMainFrame::orderChanged();
        if (onOrderChanged)
            onOrderChanged();
    }
    bool dragObjectIsImage(const QMimeData* data) override
    {
        return TOrderFakeMainFrame::dragObjectIsImage(data) || fDraggedImage != nullptr;
    }
    bool dragObjectAsImage(const QMimeData* data, std::shared_ptr<IDragOrderImage>& image) override
    {
        TOrderFakeMainFrame::dragObjectAsImage(data, image);
        image = fDraggedImage;
        return image != nullptr;
    }
    TChannelList* GetWebSvcChannels() override
    {
        return fRoot->Common() ? fRoot->Common()->ChannelList() : TOrderFakeMainFrame::GetWebSvcChannels();
    }
    // The screen design (the fake's own unless a test sets one).
    TQDRdesign fDesign = TQDRdesign{};
    TQDRdesign QDRdesign() override { return fDesign; }
    // The shop record, when a test gives one.
    Photographe2* fPhotographer = nullptr;
    Photographe2* GetWebSvcPhotographer() override
    {
        return fPhotographer ? fPhotographer : TOrderFakeMainFrame::GetWebSvcPhotographer();
    }
    // The warning boxes a test reads.
    std::function<void(const QString&)> onShowWarning;
    void ShowWarning(const QString& text, const TThreadProc& continuation) override
    {
        TOrderFakeMainFrame::ShowWarning(text, continuation);
        if (onShowWarning)
            onShowWarning(text);
    }
    bool IsDirectPrintAvailable() override { return fDirectPrint; }
    bool isAltPrintWorkflow() override { return fAltPrintWorkflow; }
    QString priceToStr(bool withCurrency, Currency amount) override
    {
        return QString::number(amount.toDouble(), 'f', 2) + (withCurrency ? QStringLiteral(" EUR") : QString());
    }
    QString pricePackToStr(int count, bool withUnit) override
    {
        return QString::number(count) + (withUnit ? QStringLiteral(" packs") : QString());
    }
};

class StepsCatalogTest : public ShopCatalogTest {
protected:
    void SetUp() override
    {
        ShopCatalogTest::SetUp();
        StepsWorkflowDataRegister();
        std::shared_ptr<TShopInfo> root = connectAndLoad();
        ASSERT_TRUE(root && root->ProdPrintLoaded() && root->ProdBookLoaded() && root->ProdTplLoaded());
        steps = newStepsMainFrame(dir.filePath(QStringLiteral("steps")), root, main.get());
        order = std::make_unique<TPrintOrder>(steps.get());
        steps->fOrder = order.get();
        // Shop thumbnails (backgrounds, covers, templates, month grids): a
        // plain white picture per thumbnail id.
        TBgAlbumData::ThumbnailFactory = [this](IMainFrame*, int vignetteId) -> TOrderImageBase* {
            const QString name = QStringLiteral("thumb%1").arg(vignetteId);
            return new TOrderImageFile(QStringLiteral("res:/") + name, picture(name, 100, 100, Qt::white));
        };
        steps->fDropExample = keep(new TDropExampleImage(QStringLiteral("res:/drop"), picture(QStringLiteral("drop"), 40, 40, Qt::gray)));
    }
    void TearDown() override
    {
        order.reset();
        if (steps)
            steps->fOrder = nullptr;
        steps.reset();
        pictures.clear();
        ShopCatalogTest::TearDown();
        TBgAlbumData::ThumbnailFactory = nullptr;
    }

    // The main frame of the test; a test class may give one that answers more.
    virtual std::unique_ptr<TStepsMainFrame> newStepsMainFrame(const QString& folder, std::shared_ptr<TShopInfo> root,
                                                               IMainFrame* catalogMain)
    {
        return std::make_unique<TStepsMainFrame>(folder, std::move(root), catalogMain);
    }

    // A picture file of that size, with a coloured square in its centre.
    QString picture(const QString& name, int width, int height, const QColor& color)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("pictures")));
        const QString path = dir.filePath(QStringLiteral("pictures/") + name + QStringLiteral(".png"));
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(color);
        img.save(path);
        return path;
    }
    TOrderImageBase* keep(TOrderImageBase* img)
    {
        pictures.emplace_back(img);
        return img;
    }
    // The order keeps img from now on (a picture added to a product).
    void adopt(TOrderImageBase* img)
    {
        for (auto& kept : pictures)
            if (kept.get() == img)
                (void)kept.release();
    }
    // count customer pictures "photoNN" (portrait every third one), read from files.
    std::vector<TOrderImageBase*> samplePictures(int count)
    {
        std::vector<TOrderImageBase*> list;
        for (int i = 1; i <= count; ++i) {
            const QString name = QStringLiteral("photo%1").arg(i, 2, 10, QLatin1Char('0'));
            const bool portrait = i % 3 == 0;
            const QColor color = QColor::fromHsv((i * 37) % 360, 200, 220);
            const QString path = picture(name, portrait ? 60 : 90, portrait ? 90 : 60, color);
            list.push_back(keep(new TOrderImageFile(QStringLiteral("disk:/pictures/") + name + QStringLiteral(".png"), path)));
        }
        return list;
    }

    std::unique_ptr<TStepsMainFrame> steps;
    std::unique_ptr<TPrintOrder> order;
    std::vector<std::unique_ptr<TOrderImageBase>> pictures;
};
