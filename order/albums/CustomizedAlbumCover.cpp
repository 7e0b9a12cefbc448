/*
 * Draws the cover pages of a photo book, answers what may be designed or sent to the lab, and
 * keeps the cover's material record. The record is borrowed when the page is built for a product,
 * but owned when it is set on a page that has none; XMLloadFinalize then swaps that copy for the
 * catalogue's record of the same id. The page number decides the answers: 1 is the front, the last
 * page is the back. Drawing goes from the inside colour to the frames and then to the photo
 * window, which on page 1 shows page 3.
 */
#include "order/albums/CustomizedAlbumCover.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "order/cache/OrderBitmap.h"
#include "order/catalog/CatalogLists.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/pages/CustomizedFrame.h"
#include "order/products/AlbumProduct.h"
#include "order/render/RenderTools.h"

#include <QColor>
#include <QPainter>

TCustomizedAlbumCover::TCustomizedAlbumCover(QObject* parent) : TCustomizedAlbumPageBase(parent) {}

TCustomizedAlbumCover::TCustomizedAlbumCover(TAlbumProduct* prod, IMainFrame*, CouleurMatiere2* cover,
                                             TOrderImageBase* img, int pageNum)
    : TCustomizedAlbumPageBase(prod, nullptr)
    , fCover(cover)
{
    SetPageNum(pageNum);
    FrameAdd(new TCustomizedFrame(this, Album(), img, TTypeFrame::FrameBackground));
}

TCustomizedAlbumCover::TCustomizedAlbumCover(TAlbumProduct* prod, IMainFrame*, quint32 color, int pageNum)
    : TCustomizedAlbumPageBase(prod, nullptr)
    , fColorInside(color)
{
    SetPageNum(pageNum);
}

TCustomizedAlbumCover::~TCustomizedAlbumCover()
{
    // A drawing on a cache thread ends while the cover is still whole.
    cacheDetach();
    freeOwnedCover();
}

void TCustomizedAlbumCover::freeOwnedCover()
{
    // A borrowed record is left to its owner. Both fields are cleared, so a second call does
    // nothing.
    if (fCoverToFree)
        delete fCover;
    fCover = nullptr;
    fCoverToFree = false;
}

void TCustomizedAlbumCover::SetCover(CouleurMatiere2* cover)
{
    // Setting the same record again must stop here, or freeOwnedCover would delete the very object
    // that is then kept.
    if (cover == fCover)
        return;
    freeOwnedCover();
    fCover = cover;
    // Ownership is settled at this moment; a product attached later does not change the flag.
    fCoverToFree = cover && !Product();
}

bool TCustomizedAlbumCover::isBackCover() const
{
    const int n = BookPageCount();
    return n > 0 && PageNum() == n;
}

void TCustomizedAlbumCover::DataPrepare(IMainFrame* main, TOrderImageBase* imgBackground, quint32 colorInside)
{
    // 0 stands for "no colour given" and leaves the earlier colour in place.
    if (colorInside != 0)
        fColorInside = colorInside;
    for (TCustomizedFrame* frame : GetFrames()) {
        if (frame->isFrameBackground() && !BgAlbum())
            frame->SetImage(imgBackground);
    }
    if (!main)
        return;
    // Runs after the background pictures are set, so a background frame that was given a null
    // picture also gets a placeholder.
    for (TCustomizedFrame* frame : GetFrames()) {
        if (frame->GetImage() || frame->isText())
            continue; // a text frame shows no picture
        if (frame->isImageCustomizable())
            frame->SetImage(main->GetDropImgExample(frame->Width(), frame->Height()));
        else
            frame->SetImage(main->GetImgNotFound());
    }
}

bool TCustomizedAlbumCover::GetIsCustomizable()
{
    // A cover built from a colour alone has no frames and so cannot be designed, whatever the book
    // allows.
    AlbumPhotographe2* alb = Album();
    if (!alb || FramesList()->Count() == 0)
        return false;
    if (PageNum() == 1)
        return alb->CouvertureImprimee() && alb->CouvertureFrontCustomizable();
    if (isBackCover())
        return alb->CouvertureImprimee() && alb->CouvertureBackCustomizable();
    return false;
}

bool TCustomizedAlbumCover::IsFrameTemplatable()
{
    // Unlike GetIsCustomizable, this asks neither for a printed cover nor for existing frames.
    AlbumPhotographe2* alb = Album();
    if (!alb)
        return false;
    if (PageNum() == 1)
        return alb->CouvertureFrontCustomizable();
    if (isBackCover())
        return alb->CouvertureBackCustomizable();
    return false;
}

int TCustomizedAlbumCover::GetPageNumForLab()
{
    AlbumPhotographe2* alb = Album();
    const bool printed = alb && alb->CouvertureImprimee();
    if (PageNum() == 1)
        return printed ? AlbumLabPageFrontCover : AlbumLabPageNotSent;
    if (isBackCover())
        return printed ? AlbumLabPageBackCover : AlbumLabPageNotSent;
    return AlbumLabPageNotSent;
}

int TCustomizedAlbumCover::OutputChannelId()
{
    AlbumPhotographe2* alb = Album();
    if (!alb)
        return 0;
    // A cover channel of 0 or less means the cover has none of its own and goes out on the book's
    // channel.
    return alb->ChannelCouvertureImprimee() > 0 ? alb->ChannelCouvertureImprimee() : alb->Channel();
}

bool TCustomizedAlbumCover::XMLloadFinalize(TPrintOrder* order, IMainFrame* main)
{
    // The base result is kept for later, so the material is resolved even when the background
    // could not be.
    const bool base = TCustomizedAlbumPageBase::XMLloadFinalize(order, main);
    TMaterColorList* colors = main ? main->GetWebSvcMaterColor() : nullptr;
    CouleurMatiere2* found = (colors && fCover) ? colors->findById(fCover->Id()) : nullptr;
    // The front cover cannot do without a material the catalogue knows, so the load fails here;
    // another cover page keeps its stored copy.
    if (!found && PageNum() == 1) {
        freeOwnedCover();
        return false;
    }
    // The page already holds the catalogue's record, or both are null; either way there is nothing
    // left for the page to delete.
    if (found == fCover) {
        fCoverToFree = false;
        return base;
    }
    if (!found)
        return base;
    freeOwnedCover();
    fCover = found;
    if (!base)
        return false;
    AlbumPhotographe2* alb = Album();
    quint32 inside = 0;
    if (alb && !alb->PhotoEn1erePage() && !alb->CouleurInterieur().isEmpty())
        inside = QColor::fromString(QLatin1Char('#') + alb->CouleurInterieur()).rgba();
    // A found record can only have come from main, so main is not null here.
    DataPrepare(main, main->GetCoverImage(fCover->Id()), inside);
    return true;
}

QRectF TCustomizedAlbumCover::windowRect(const QRectF& pageRect)
{
    AlbumPhotographe2* alb = Album();
    if (!alb || PageWidth() <= 0 || pageRect.width() <= 0)
        return QRectF();
    // k is page units per drawing unit. With a page width of 200 drawn 400 wide, k is 0.5: a
    // window at x 50 and 60 wide starts 100 from the left on page 1 and is 120 wide. On page 2 its
    // right edge is at 400 - 100 = 300, so it starts at 180.
    const double k = PageWidth() / pageRect.width();
    const double w = alb->LargeurPhoto1erePage() / k;
    const double h = alb->HauteurPhoto1erePage() / k;
    const double top = pageRect.top() + alb->YPhoto1erePage() / k;
    if (PageNum() == 1)
        return QRectF(pageRect.left() + alb->XPhoto1erePage() / k, top, w, h);
    // The inside of the front cover sees the window from behind.
    const double right = pageRect.left() + pageRect.width() - alb->XPhoto1erePage() / k;
    return QRectF(right - w, top, w, h);
}

void TCustomizedAlbumCover::drawContent(IMainFrame* main, QPainter& canvas, const QRectF& pageRect,
                                        TThreadTaskQueueBase* taskQueue,
                                        const std::shared_ptr<IOrderBitmapNotif>& notif, TCustomizedFrame* frameSel)
{
    AlbumPhotographe2* alb = Album();
    if (alb && !alb->CouleurInterieur().isEmpty()) {
        // Six hex digits become the form #AARRGGBB with full alpha; a text that gives no valid
        // colour paints nothing.
        const QColor inside = QColor::fromString(QStringLiteral("#FF") + alb->CouleurInterieur());
        if (inside.isValid())
            canvas.fillRect(pageRect, inside);
    }
    TCustomizedAlbumPageBase::drawContent(main, canvas, pageRect, taskQueue, notif, frameSel);
    if (!alb || !alb->PhotoEn1erePage() || (PageNum() != 1 && PageNum() != 2))
        return;
    const QRectF window = windowRect(pageRect);
    // Painted over the frames, so the window cuts through the design. It stays white on page 2,
    // and on page 1 until the inner page's bitmap is loaded.
    canvas.fillRect(window, QColor(255, 255, 255, 255));
    if (PageNum() != 1 || !main)
        return;
    TAlbumProduct* prod = AlbumProduct();
    const TCustomizedPageArcList pages = prod ? prod->GetPagesList() : nullptr;
    if (!pages || pages->Count() < 3)
        return;
    // Index 2 is page 3. It is asked for at the size of the whole cover page, so that window
    // positions mean the same on both.
    IOrderBitmapPtr inner =
        main->BitmapCache(pages->GetItem(2), renderRound(pageRect.width()), renderRound(pageRect.height()), obm_sizeMax);
    if (!inner || !inner->IsBitmapLoaded(taskQueue, notif, false))
        return;
    std::shared_ptr<IOrderBitmap2D> b2d = inner->Bitmap();
    if (!b2d || !b2d->Data())
        return;
    const QImage img = b2d->Data()->Image();
    canvas.setOpacity(1.0);
    // The source is the window measured from the bitmap's own corner: with pageRect starting at 10
    // and the window at 110, it is read from 100.
    canvas.drawImage(window, img, window.translated(-pageRect.left(), -pageRect.top()));
}
