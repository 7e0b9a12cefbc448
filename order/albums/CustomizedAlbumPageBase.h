#pragma once
// A page of a photo book: the page with its background record (the
// catalogue's after a load; a stored copy read back is owned until the load
// is finished). Pages are numbered 1 (front cover) to N (back cover); the
// inner pages are 3 to N - 2.

#include "order/pages/CustomizedPageBase.h"

#include "interfaces/records/FondAlbum2.h"

class AlbumPhotographe2;
class TAlbumProduct;

// The bleed of the first-page photo frame beyond its window, in mm.
constexpr int AlbumFirstPagePhotoBleedMm = 7;
// Lab numbers of a page that is not sent, of the printed front and back covers.
constexpr int AlbumLabPageNotSent = -1;
constexpr int AlbumLabPageFrontCover = 0;
constexpr int AlbumLabPageBackCover = 9999;

class TCustomizedAlbumPageBase : public TCustomizedPageBase {
    Q_OBJECT
    Q_PROPERTY(FondAlbum2* BgAlbum READ BgAlbum WRITE SetBgAlbum)
public:
    explicit TCustomizedAlbumPageBase(QObject* parent = nullptr);
    TCustomizedAlbumPageBase(TAlbumProduct* prod, FondAlbum2* bgAlbum);
    ~TCustomizedAlbumPageBase() override;

    FondAlbum2* BgAlbum() const { return fBgAlbum; }
    // A page made by the loader (no product yet) owns what it is given.
    void SetBgAlbum(FondAlbum2* bg);

    virtual bool IsBgAlbumOptional() = 0;
    bool XMLloadFinalize(TPrintOrder* order, IMainFrame* main) override;
    int PageWidth() override;
    int PageHeight() override;

    TAlbumProduct* AlbumProduct() const;
    // The book, or nothing.
    AlbumPhotographe2* Album() const;
    // The number of pages of the book, 0 without product.
    int BookPageCount() const;

protected:
    void forgetBgAlbum();

private:
    FondAlbum2* fBgAlbum = nullptr;
    bool fBgAlbumToFree = false;
};

// An inner page (pages 3 to N - 2). In a single-sided book the even inner
// pages are the blank backs of the sheets.
class TCustomizedAlbumPage : public TCustomizedAlbumPageBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCustomizedAlbumPage(QObject* parent = nullptr);
    // A page with its background frame and, on page 3 of a book with a photo
    // on its cover, the photo frame seen through the cover's window.
    TCustomizedAlbumPage(TAlbumProduct* prod, IMainFrame* main, FondAlbum2* bgAlbum, TOrderImageBase* img,
                         int pageNum);
    TCustomizedAlbumPage(TAlbumProduct* prod, IMainFrame* main, int pageNum);
    ~TCustomizedAlbumPage() override;

    void CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp) override;
    void drawContent(IMainFrame* main, QPainter& canvas, const QRectF& pageRect, TThreadTaskQueueBase* taskQueue,
                     const std::shared_ptr<IOrderBitmapNotif>& notif, TCustomizedFrame* frameSel) override;
    bool GetIsCustomizable() override;
    bool GetIsMoveable() override;
    int GetPageNumForLab() override;
    bool IsFrameTemplatable() override;
    bool IsBgAlbumOptional() override { return false; }

    // The first-page photo frame's rectangle for a book: the window widened
    // by the bleed on each side where the page allows it.
    static QRectF FirstPagePhotoRect(const AlbumPhotographe2* alb);

private:
    bool isFirstPagePhotoPage() const;
};
