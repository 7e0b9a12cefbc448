/*
 * Builds and draws the inner pages of a photo book and decides which of them can be designed,
 * moved and sent to the lab. The answers follow from the page number and from whether the book is
 * printed on both sides. Page 3 is special in a book with a photo on its cover: it carries a fixed
 * photo frame placed by the book's window measures, and a change to it also invalidates the front
 * cover.
 */
#include "order/albums/CustomizedAlbumPageBase.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "order/pages/CustomizedFrame.h"
#include "order/products/AlbumProduct.h"

#include <QPainter>
#include <algorithm>

TCustomizedAlbumPage::TCustomizedAlbumPage(QObject* parent) : TCustomizedAlbumPageBase(parent) {}

TCustomizedAlbumPage::TCustomizedAlbumPage(TAlbumProduct* prod, IMainFrame* main, FondAlbum2* bgAlbum,
                                           TOrderImageBase* img, int pageNum)
    : TCustomizedAlbumPageBase(prod, bgAlbum)
{
    // The number must be set before isFirstPagePhotoPage is asked below, since that test reads it.
    SetPageNum(pageNum);
    AlbumPhotographe2* alb = Album();
    FrameAdd(new TCustomizedFrame(this, alb, img, TTypeFrame::FrameBackground));
    if (isFirstPagePhotoPage()) {
        const QRectF r = FirstPagePhotoRect(alb);
        // The typed null picks the constructor that takes a template frame; position and size are
        // then set by hand from the rectangle.
        auto* frame = new TCustomizedFrame(this, static_cast<const TemplateTervaloFrame*>(nullptr),
                                           main ? main->GetDropImgExample(float(r.width()), float(r.height()))
                                                : nullptr,
                                           TTypeFrame::FrameFixed);
        frame->SetPositionX(float(r.x()));
        frame->SetPositionY(float(r.y()));
        frame->SetWidth(float(r.width()));
        frame->SetHeight(float(r.height()));
        FrameAdd(frame);
    }
}

TCustomizedAlbumPage::TCustomizedAlbumPage(TAlbumProduct* prod, IMainFrame*, int pageNum)
    : TCustomizedAlbumPageBase(prod, nullptr)
{
    SetPageNum(pageNum);
}

TCustomizedAlbumPage::~TCustomizedAlbumPage()
{
    // A drawing on a cache thread ends while the page is still whole.
    cacheDetach();
}

QRectF TCustomizedAlbumPage::FirstPagePhotoRect(const AlbumPhotographe2* alb)
{
    if (!alb)
        return QRectF();
    const double x = alb->XPhoto1erePage();
    const double y = alb->YPhoto1erePage();
    const double w = alb->LargeurPhoto1erePage();
    const double h = alb->HauteurPhoto1erePage();
    const double pw = alb->LargeurPage();
    const double ph = alb->HauteurPage();
    const double bleed = AlbumFirstPagePhotoBleedMm;
    // The bleed cannot reach past the left or top edge. With a bleed of 7, a window at x 20 gives
    // a frame starting at 13, and one at x 4 gives a frame starting at 0.
    const double bl = std::min(bleed, x);
    const double bt = std::min(bleed, y);
    // As the book's makers give it: the room right and below counted from
    // the page size less the window's size, plus the left (top) bleed.
    const double br = std::min(bleed, pw - w + bl);
    const double bb = std::min(bleed, ph - h + bt);
    return QRectF(x - bl, y - bt, w + bl + br, h + bt + bb);
}

bool TCustomizedAlbumPage::isFirstPagePhotoPage() const
{
    AlbumPhotographe2* alb = Album();
    return alb && alb->PhotoEn1erePage() && PageNum() == 3;
}

bool TCustomizedAlbumPage::GetIsCustomizable()
{
    AlbumPhotographe2* alb = Album();
    // In a double-sided book every inner page can be designed, otherwise the odd ones alone;
    // without a book the odd rule applies too.
    return (alb && alb->RectoVerso()) || PageNum() % 2 != 0;
}

bool TCustomizedAlbumPage::GetIsMoveable()
{
    // The photo page can still be designed, but it must keep its place because the cover's window
    // looks onto page 3.
    return GetIsCustomizable() && !isFirstPagePhotoPage();
}

bool TCustomizedAlbumPage::IsFrameTemplatable()
{
    return !isFirstPagePhotoPage() && GetIsCustomizable();
}

int TCustomizedAlbumPage::GetPageNumForLab()
{
    AlbumPhotographe2* alb = Album();
    // Double-sided books count pages, so page 3 is 1 and page 4 is 2. Single-sided books count
    // sheets: by whole division page 3 gives 1 and page 5 gives 2, while page 4 is not sent.
    if (alb && alb->RectoVerso())
        return PageNum() - 2;
    return PageNum() % 2 != 0 ? PageNum() / 2 : AlbumLabPageNotSent;
}

void TCustomizedAlbumPage::CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp)
{
    TCustomizedAlbumPageBase::CacheInvalidate(exceptBmp);
    if (PageNum() != 3)
        return;
    // The front cover shows this page through its window.
    TAlbumProduct* prod = AlbumProduct();
    const TCustomizedPageArcList pages = prod ? prod->GetPagesList() : nullptr;
    // The test against this page prevents endless recursion if it is itself first in the list. The
    // exception is not passed on, since it concerns this page's bitmaps and not the cover's.
    if (pages && pages->Count() > 0 && pages->GetItem(0) != this)
        pages->GetItem(0)->CacheInvalidate(nullptr);
}

void TCustomizedAlbumPage::drawContent(IMainFrame* main, QPainter& canvas, const QRectF& pageRect,
                                       TThreadTaskQueueBase* taskQueue,
                                       const std::shared_ptr<IOrderBitmapNotif>& notif, TCustomizedFrame* frameSel)
{
    // The blank back of a sheet gets a white ground first, and the base drawing follows on top.
    if (!GetIsCustomizable())
        canvas.fillRect(pageRect, QColor(255, 255, 255, 255));
    TCustomizedAlbumPageBase::drawContent(main, canvas, pageRect, taskQueue, notif, frameSel);
}
