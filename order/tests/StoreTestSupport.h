#pragma once
// What the tests of designed products in the order backup share (and the
// order backup's fuzz target): the page tests' main frame with a card
// template, a photo book, its cover material and background, and the
// window's pictures for pages, covers and calendar grids; the backup file
// lies in the fixture's folder, whose pictures the load accepts.

#include "order/backup/OrderBackup.h"
#include "order/backup/PictureRoots.h"
#include "order/tests/PageTestSupport.h"

#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/Vignette2.h"

#include <QHash>

struct TStoreFixture : TPageFixture {
    TStoreFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("cache"));
        path = QDir(dir.path()).filePath(QStringLiteral("cache/") + TOrderBackup::FileName());
        roots.Add(dir.path());
        main.onOrderImageReload = [](const QString& id, const QString&, const QString&) {
            return new TTestImage(id);
        };
        main.fAddressHome->SetId(1);

        format = new Tirage2;
        format->SetId(21);
        format->SetTemplate(true);
        format->SetTemplateLargeur(148);
        format->SetTemplateHauteur(105);
        main.fTemplateProducts.Add(format);
        tpl = addTemplate(5, 148, 105);

        album = new AlbumPhotographe2;
        album->SetAlbumPhotographeId(31);
        album->SetLargeurPage(200);
        album->SetHauteurPage(200);
        album->SetRectoVerso(true);
        album->SetCouvertureImprimee(true);
        main.fAlbums.Add(album);
        material = new CouleurMatiere2;
        material->SetId(2);
        main.fMaterColors.Add(material);
        auto* size = new TAlbumSize(200, 200);
        auto* background = new FondAlbum2;
        background->SetId(8);
        auto* vignette = new Vignette2;
        vignette->SetVignetteId(80);
        background->SetImage(vignette);
        size->SetBackgrounds({background});
        main.fAlbumSizes.Add(size);
        bgAlbum = background;
        albumSize = size;

        // The window gives a page the pictures of its catalogue entries: the
        // same ones when the order is read back.
        pageBg = solid(QStringLiteral("page-bg"), Qt::white);
        coverPic = solid(QStringLiteral("cover"), Qt::darkGreen);
        const QString thumb = solid(QStringLiteral("thumb80"), Qt::yellow)->fPath;
        TBgAlbumData::ThumbnailFactory = [thumb](IMainFrame*, int) { return new TTestImage(thumb); };
        main.onBackgroundImg = [this](TTemplateProduct*, TCustomizedPage*) { return pageBg; };
        main.onCoverImage = [this](int id) { return id == 2 ? coverPic : nullptr; };
        main.onCalImg = [this](TTemplateProduct*, TCustomizedPage* page) { return grid(page->PageNum()); };
    }
    ~TStoreFixture() { TBgAlbumData::ThumbnailFactory = nullptr; }

    // The calendar grid of a month page.
    TOrderImageBase* grid(int pageNum)
    {
        if (!grids.contains(pageNum))
            grids[pageNum] = solid(QStringLiteral("grid%1").arg(pageNum), Qt::blue);
        return grids[pageNum];
    }

    // A picture of the order, or of target (the registry frees it).
    TOrderImageBase* picture(const QString& name, const QColor& color, TPrintOrder* target = nullptr)
    {
        const QString file = solid(name, color)->fPath;
        return (target ? target : order.get())->GlobalImageUsedAdd(new TTestImage(file));
    }

    QString path;
    TPictureRoots roots;
    Tirage2* format = nullptr;
    QDRtemplateTervalo2* tpl = nullptr;
    AlbumPhotographe2* album = nullptr;
    CouleurMatiere2* material = nullptr;
    FondAlbum2* bgAlbum = nullptr;
    TAlbumSize* albumSize = nullptr;
    TOrderImageBase* pageBg = nullptr;
    TOrderImageBase* coverPic = nullptr;
    QHash<int, TOrderImageBase*> grids;
};
