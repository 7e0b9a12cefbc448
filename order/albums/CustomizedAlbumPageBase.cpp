/*
 * Gives the covers and inner pages of a photo book their link to the book and the handling of
 * their background record. Lookups run from product to book and page list, and end in null or 0
 * when a link is absent. A background set before the page has a product is owned by the page;
 * XMLloadFinalize replaces it with the catalogue's record for the page size, or drops it.
 */
#include "order/albums/CustomizedAlbumPageBase.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "order/albums/AlbumSize.h"
#include "order/products/AlbumProduct.h"

TCustomizedAlbumPageBase::TCustomizedAlbumPageBase(QObject* parent) : TCustomizedPageBase(parent) {}

TCustomizedAlbumPageBase::TCustomizedAlbumPageBase(TAlbumProduct* prod, FondAlbum2* bgAlbum)
    : TCustomizedPageBase(prod)
    , fBgAlbum(bgAlbum)
{
}

TCustomizedAlbumPageBase::~TCustomizedAlbumPageBase()
{
    forgetBgAlbum();
}

void TCustomizedAlbumPageBase::forgetBgAlbum()
{
    if (fBgAlbumToFree)
        delete fBgAlbum;
    fBgAlbum = nullptr;
    fBgAlbumToFree = false;
}

void TCustomizedAlbumPageBase::SetBgAlbum(FondAlbum2* bg)
{
    // Without this test an owned record would be deleted and then kept as a dangling pointer.
    if (bg == fBgAlbum)
        return;
    forgetBgAlbum();
    fBgAlbum = bg;
    fBgAlbumToFree = bg && !Product();
}

TAlbumProduct* TCustomizedAlbumPageBase::AlbumProduct() const
{
    // Gives null both for a page without product and for a product that is not a photo book.
    return qobject_cast<TAlbumProduct*>(Product());
}

AlbumPhotographe2* TCustomizedAlbumPageBase::Album() const
{
    TAlbumProduct* prod = AlbumProduct();
    return prod ? prod->Album() : nullptr;
}

int TCustomizedAlbumPageBase::BookPageCount() const
{
    TAlbumProduct* prod = AlbumProduct();
    const TCustomizedPageArcList pages = prod ? prod->GetPagesList() : nullptr;
    return pages ? pages->Count() : 0;
}

int TCustomizedAlbumPageBase::PageWidth()
{
    AlbumPhotographe2* alb = Album();
    return alb ? alb->LargeurPage() : 0;
}

int TCustomizedAlbumPageBase::PageHeight()
{
    AlbumPhotographe2* alb = Album();
    return alb ? alb->HauteurPage() : 0;
}

bool TCustomizedAlbumPageBase::XMLloadFinalize(TPrintOrder*, IMainFrame* main)
{
    // The derived class answers here, so a page that cannot be designed loses its background and
    // still counts as loaded.
    if (!GetIsCustomizable()) {
        forgetBgAlbum();
        return true;
    }
    TAlbumSizeList* sizes = main ? main->GetWebSvcAlbumSize() : nullptr;
    TAlbumSize* size = sizes ? sizes->byWidthHeight(PageWidth(), PageHeight()) : nullptr;
    // A page stored without background is accepted for a cover and fails for an inner page.
    if (!fBgAlbum)
        return IsBgAlbumOptional();
    FondAlbum2* found = size ? size->AlbumBackgroundList().findById(fBgAlbum->Id()) : nullptr;
    if (!found) {
        forgetBgAlbum();
        return false;
    }
    // The record already belongs to the catalogue's list, so the page must not delete it.
    if (found == fBgAlbum) {
        fBgAlbumToFree = false;
        return true;
    }
    forgetBgAlbum();
    fBgAlbum = found;
    DataPrepare(main, size->bgAlbumDataById(main, found->Id())->Image(), nullptr);
    return true;
}
