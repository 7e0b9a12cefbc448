/*
 * Builds a photo book's pages and spreads the order's pictures over them. BuildAlbum comes first
 * and adds numbered covers and interior pages, with materials from a list made on first use and
 * backgrounds drawn evenly from the book's range. InitAlbumFrames then walks these pages, asks the
 * page size for a model that suits the coming pictures, lets ApplyPageModel turn it into frames
 * and setImgInPageFrames fill them. The position in the picture list is handed from page to page
 * by reference. Missing backgrounds, page sizes or models end in an exception.
 */
#include "steps/albums/AlbumsInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/CouleurMatiere2.h"
#include "interfaces/records/Vignette2.h"
#include "order/albums/AlbumRandom.h"
#include "order/albums/AlbumSize.h"
#include "order/albums/CustomizedAlbumCover.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/catalog/CatalogLists.h"
#include "order/pages/CustomizedFrame.h"
#include "order/workflow/WorkflowDataProductBase.h"

#include <QColor>
#include <cmath>

// The thumbnail is made only if the material has an image and a ThumbnailFactory is installed.
TCoverAlbumData::TCoverAlbumData(IMainFrame* main, CouleurMatiere2* cover) : fCoverAlbum(cover)
{
    if (cover && cover->Image() && TBgAlbumData::ThumbnailFactory)
        fImage = TBgAlbumData::ThumbnailFactory(main, cover->Image()->VignetteId());
}

// The picture made by the factory belongs to this object.
TCoverAlbumData::~TCoverAlbumData()
{
    delete fImage;
}

TAlbumsInfo::TAlbumsInfo(IMainFrame* main) : TWorkflowData(main) {}

TAlbumsInfo::~TAlbumsInfo() = default;

TOwnerList<TCoverAlbumData>& TAlbumsInfo::getCoverAlbumDataList()
{
    // Built once and then kept, even if no material list was available: in that case the empty
    // list is what later calls get.
    if (!fCoverAlbumDataList) {
        fCoverAlbumDataList = std::make_unique<TOwnerList<TCoverAlbumData>>(true);
        if (TMaterColorList* materials = fMain->GetWebSvcMaterColor())
            for (CouleurMatiere2* material : *materials)
                fCoverAlbumDataList->Add(new TCoverAlbumData(fMain, material));
    }
    return *fCoverAlbumDataList;
}

// Returns the first entry with this material id, or nullptr; BuildAlbum copes with both.
TCoverAlbumData* TAlbumsInfo::GetCoverDataById(int id)
{
    for (TCoverAlbumData* data : getCoverAlbumDataList())
        if (data->fCoverAlbum && data->fCoverAlbum->Id() == id)
            return data;
    return nullptr;
}

TAlbumSize* TAlbumsInfo::albumSizeOf(IMainFrame* main, TAlbumProduct* book)
{
    TAlbumSizeList* sizes = main->GetWebSvcAlbumSize();
    AlbumPhotographe2* album = book ? book->Album() : nullptr;
    return sizes && album ? sizes->byWidthHeight(album->LargeurPage(), album->HauteurPage()) : nullptr;
}

// Pairs each usable background id with a use count of 0. An id counts as usable if the page size
// knows it too: a range of 3, 7, 9 with a size that has 3 and 9 gives (3, 0), (9, 0). The result
// is never empty, and a normal return also means that the book has a page size.
QList<QPair<int, int>> TAlbumsInfo::backgroundCounts(IMainFrame* main, TAlbumProduct* book,
                                                     const QString& errorContext)
{
    QList<QPair<int, int>> counts;
    TAlbumSize* size = albumSizeOf(main, book);
    GammeFond2* range = book ? book->BackgroundRange() : nullptr;
    if (size && range)
        for (int id : range->FondAlbumIds())
            if (size->AlbumBackgroundList().findById(id))
                counts.append({id, 0});
    if (counts.isEmpty())
        throw EappBase(errorContext + QStringLiteral(": No background found"));
    return counts;
}

// Draws at random among the backgrounds used least so far and counts the use, so none comes up a
// second time before all have come up once. With counts 1, 0, 0 the first entry is a candidate
// until the second lowers the minimum to 0 and clears the list; the draw is then between the last
// two.
int TAlbumsInfo::pickLeastUsed(QList<QPair<int, int>>& counts, const QString& errorContext)
{
    int lowest = 9999;
    QList<int> candidates;
    for (int i = 0; i < counts.size(); ++i) {
        if (counts.at(i).second < lowest) {
            lowest = counts.at(i).second;
            candidates.clear();
        }
        if (counts.at(i).second == lowest)
            candidates.append(i);
    }
    if (candidates.isEmpty())
        throw EappBase(errorContext + QStringLiteral(": No background found (2)"));
    const int chosen = candidates.at(AlbumRandom::Bounded(int(candidates.size())));
    ++counts[chosen].second;
    return counts.at(chosen).first;
}

namespace {
// An interior colour of the book ("RRGGBB" without "#"); a named colour is
// taken as well. false when the text is no colour.
bool insideColour(const QString& text, quint32& argb)
{
    if (text.isEmpty())
        return false;
    // "FF8000" is read as "#FF8000". "red" fails as "#red" and is then found by name, and a text
    // that already has its "#" also passes on the second try. argb is left untouched when both
    // fail.
    QColor colour = QColor::fromString(QStringLiteral("#") + text);
    if (!colour.isValid())
        colour = QColor::fromString(text);
    if (!colour.isValid())
        return false;
    argb = colour.rgba();
    return true;
}
} // namespace

// Adds front cover, inside front, interior pages, inside back and back cover, numbered from 1
// without gaps. With RectoVerso and 20 pages the interior is 3 to 22 and the back 23 and 24;
// without it each page is followed by one without a background, so the interior is 3 to 42 and the
// back 43 and 44.
void TAlbumsInfo::BuildAlbum(TAlbumProduct* book, int pageCount)
{
    AlbumPhotographe2* album = book->Album();
    if (!album)
        throw EappBase(QStringLiteral("TAlbumsInfo.BuildAlbum: no book"));
    // Zero or a negative count asks for the book's minimum.
    if (pageCount <= 0)
        pageCount = album->NombrePagesMini();
    // An unknown front material is no error: the covers are then made with a null material and
    // image.
    TCoverAlbumData* front = GetCoverDataById(album->CouleurMatiereId());
    CouleurMatiere2* frontMaterial = front ? front->fCoverAlbum : nullptr;
    TOrderImageBase* frontImage = front ? front->fImage : nullptr;
    int num = 1;
    book->PageAdd(new TCustomizedAlbumCover(book, fMain, frontMaterial, frontImage, num++));

    quint32 colour = 0;
    // The interior colour counts only if the book has no photo on its first page. A text that is
    // no colour is traced, and the inside covers take the cover material instead.
    const bool withColour = !album->PhotoEn1erePage() && insideColour(album->CouleurInterieur(), colour);
    if (!album->PhotoEn1erePage() && !withColour && !album->CouleurInterieur().isEmpty())
        debugTrace(QStringLiteral("TAlbumsInfo.BuildAlbum: interior colour [%s] is no colour"),
                   {album->CouleurInterieur()});
    auto insideCover = [&](CouleurMatiere2* material, TOrderImageBase* image) {
        if (withColour)
            book->PageAdd(new TCustomizedAlbumCover(book, fMain, colour, num++));
        else
            book->PageAdd(new TCustomizedAlbumCover(book, fMain, material, image, num++));
    };
    insideCover(frontMaterial, frontImage);

    TAlbumSize* size = albumSizeOf(fMain, book);
    // Throws if there is no page size, so size can be used in the loop without a check. The counts
    // start afresh for each book.
    QList<QPair<int, int>> counts = backgroundCounts(fMain, book, QStringLiteral("TAlbumsInfo.BuildAlbum"));
    for (int i = 0; i < pageCount; ++i) {
        const int id = pickLeastUsed(counts, QStringLiteral("TAlbumsInfo.BuildAlbum"));
        TBgAlbumData* background = size->bgAlbumDataById(fMain, id);
        book->PageAdd(new TCustomizedAlbumPage(book, fMain, background ? background->BackgroundAlbum() : nullptr,
                                               background ? background->Image() : nullptr, num++));
        if (!album->RectoVerso())
            book->PageAdd(new TCustomizedAlbumPage(book, fMain, num++));
    }

    // A back material that is not found is replaced by the front one.
    TCoverAlbumData* back = GetCoverDataById(album->CouleurMatiereIdBack());
    if (!back)
        back = front;
    CouleurMatiere2* backMaterial = back ? back->fCoverAlbum : nullptr;
    TOrderImageBase* backImage = back ? back->fImage : nullptr;
    insideCover(backMaterial, backImage);
    book->PageAdd(new TCustomizedAlbumCover(book, fMain, backMaterial, backImage, num++));
}

// A square picture counts as portrait, matching the frame tests below, where a slot is landscape
// only if it is wider than high.
bool TAlbumsInfo::isPortrait(TOrderImageBase* img)
{
    const QSizeF size = img->GetImageSize();
    return size.height() >= size.width();
}

// The covers take numbers 1 and 2, so 3 is the first interior page; changing the numbering in
// BuildAlbum would break this test.
bool TAlbumsInfo::isFirstPhotoPage(TAlbumProduct* book, TCustomizedPageBase* page) const
{
    return book->Album() && book->Album()->PhotoEn1erePage() && page->PageNum() == 3;
}

// Works in two passes: first the covers and the first photo page, then the remaining customizable
// pages with the pictures spread evenly. Pages that are not customizable are skipped in both.
void TAlbumsInfo::InitAlbumFrames(TAlbumProduct* book, int pageCount, TAlbumFramesPerPage mode, bool noFullPageModels)
{
    TAlbumSize* size = albumSizeOf(fMain, book);
    if (!size)
        throw EappBase(QStringLiteral("TAlbumsInfo.InitAlbumFrames: no page size"));
    const TPageModelFramesLimit limits = size->getPageModelFramesLimit();
    const TImageArcList pictures = book->ImgsAvailableList();
    const int total = pictures ? pictures->Count() : 0;
    // next is the index of the first picture not yet placed; left turns false once a page asked
    // for more pictures than there are.
    int next = 0;
    bool left = true;
    int afterFirstPhoto = 0;
    const TCustomizedPageArcList pages = book->GetPagesList();

    for (TCustomizedPageBase* page : *pages) {
        if (!page->GetIsCustomizable())
            continue;
        if (dynamic_cast<TCustomizedAlbumCover*>(page)) {
            // A cover takes its model from the next picture's orientation, or portrait when none
            // is left, with all frames asked for in that one orientation.
            const bool portrait = next >= total || isPortrait(pictures->GetItem(next));
            const int frames = std::max(1, limits.min);
            ApplyPageModel(book, page,
                           size->getRandomInBestPageModelAvailable(portrait ? frames : 0, portrait ? 0 : frames, true));
            if (left)
                left = setImgInPageFrames(book, page, total, next);
        } else if (isFirstPhotoPage(book, page) && page->FramesList()->Count() > 0) {
            if (left)
                left = setImgInPageFrames(book, page, total, next);
            // Remembers how many pictures are gone once the first photo page is filled. That page
            // also leaves the count over which the rest is spread, though never below 1.
            afterFirstPhoto = next;
            if (pageCount > 1)
                --pageCount;
        }
    }
    // Goes back to just behind the first photo page. Without such a page this is 0, so pictures
    // shown on the covers appear inside the book as well.
    next = afterFirstPhoto;
    left = next < total;

    double perPage = 1;
    if (mode != TAlbumProduct::afpp_one) {
        // 50 pictures on 20 pages give 2.5 per page, then kept within the size's limits; the lower
        // bound is at least 1, even with no pictures or pages.
        perPage = pageCount > 0 ? double(total - afterFirstPhoto) / pageCount : 0;
        perPage = std::clamp(perPage, double(std::max(1, limits.min)), double(std::max(1, limits.max)));
    }
    int given = 0;
    int k = 0;
    for (TCustomizedPageBase* page : *pages) {
        if (!page->GetIsCustomizable() || dynamic_cast<TCustomizedAlbumCover*>(page) || isFirstPhotoPage(book, page))
            continue;
        // The target is the running total less the frames already given. At 2.5 per page the first
        // page wants 2 (2.5 to even), the second 5 - 2 = 3, the third 7.5 - 5 = 2.5, so 2 again.
        // If the first model had 3 frames, the second page would want 2, so deviations even out.
        ++k;
        // Rounded to nearest, halves to even.
        const int wanted = int(std::nearbyint(k * perPage - given));
        int portrait = 0;
        int landscape = 0;
        // Looks ahead at the coming pictures without consuming them; next moves only when frames
        // are filled.
        const int available = std::min(wanted, std::max(0, total - next));
        for (int i = 0; i < available; ++i)
            (isPortrait(pictures->GetItem(next + i)) ? portrait : landscape) += 1;
        // Frames wanted beyond the last picture are counted as landscape, so pages without
        // pictures still get a model.
        landscape += wanted - available;
        PageModeleQDR* model = size->getRandomInBestPageModelAvailable(portrait, landscape, noFullPageModels);
        ApplyPageModel(book, page, model);
        // ApplyPageModel has already thrown for a null model, since the pages it would skip are
        // left out of this loop.
        given += model->Cadres().Count();
        if (left)
            left = setImgInPageFrames(book, page, total, next);
    }
}

// Gives the page the model's slots, reusing its present frames where possible. The first photo
// page keeps its own frames, and a null model is an error only for pages that may change.
void TAlbumsInfo::ApplyPageModel(TAlbumProduct* book, TCustomizedPageBase* page, PageModeleQDR* model)
{
    if (!page->GetIsCustomizable() || isFirstPhotoPage(book, page))
        return;
    if (!model)
        throw EappBase(QStringLiteral("TAlbumsInfo.ApplyPageModel: no page model given !"));
    QList<const PageModelFrameQDR*> remaining;
    for (const PageModelFrameQDR* frame : model->Cadres())
        remaining.append(frame);
    // Takes the slots it could serve with existing frames out of remaining; the ones left over get
    // new frames below.
    if (page->FramesList()->Count() > 0)
        ReplacePageFramesWithPageModel(page, remaining);
    for (const PageModelFrameQDR* modelFrame : remaining) {
        auto* frame = new TCustomizedFrame(page);
        frame->SetTypeFrame(TTypeFrame::FrameFromModel);
        frame->SetWidth(float(modelFrame->Largeur));
        frame->SetHeight(float(modelFrame->Hauteur));
        frame->SetPositionX(float(modelFrame->X));
        frame->SetPositionY(float(modelFrame->Y));
        frame->SetImage(fMain->GetDropImgExample(frame->Width(), frame->Height()));
        page->FrameAdd(frame);
    }
    page->CacheInvalidate(nullptr);
}

// Takes the fillable frames off the page, deletes the empty ones, sorts the rest by picture
// orientation and moves them into the model's slots. On return remaining holds the unserved slots.
void TAlbumsInfo::ReplacePageFramesWithPageModel(TCustomizedPageBase* page, QList<const PageModelFrameQDR*>& remaining)
{
    QList<TCustomizedFrame*> withLandscape;
    QList<TCustomizedFrame*> withPortrait;
    // Iterates over a separate list, because the loop removes frames from the page's own.
    const QList<TCustomizedFrame*> frames = page->GetFrames();
    for (TCustomizedFrame* frame : frames) {
        if (!TWorkflowDataProductBase::frameFillable(frame))
            continue;
        page->framesChanging();
        page->FramesList()->Remove(frame);
        if (TWorkflowDataProductBase::frameEmpty(frame))
            delete frame;
        else
            (isPortrait(frame->GetImage()) ? withPortrait : withLandscape).append(frame);
    }
    // With true, a landscape slot draws from the landscape pool and a portrait slot from the
    // portrait pool; with false the pools are swapped. The index advances only when a slot is
    // skipped, since removeAt moves the next slot into the current place.
    auto place = [&](bool sameOrientation) {
        for (int i = 0; i < remaining.size();) {
            const PageModelFrameQDR* modelFrame = remaining.at(i);
            const bool landscapeSlot = modelFrame->Largeur > modelFrame->Hauteur;
            QList<TCustomizedFrame*>& pool =
                (landscapeSlot == sameOrientation) ? withLandscape : withPortrait;
            if (pool.isEmpty()) {
                ++i;
                continue;
            }
            TCustomizedFrame* frame = pool.takeFirst();
            frame->SetWidth(float(modelFrame->Largeur));
            frame->SetHeight(float(modelFrame->Hauteur));
            frame->SetPositionX(float(modelFrame->X));
            frame->SetPositionY(float(modelFrame->Y));
            // The frame takes over the slot's upright measures, so a turn from its old place must
            // not remain.
            frame->SetRotationAngle(0);
            frame->CacheInvalidate(nullptr);
            page->FrameAdd(frame);
            remaining.removeAt(i);
        }
    };
    // Matching orientations go first; the other way round, a picture could take a slot that fits
    // another one better.
    place(true);
    place(false);
    // Frames without a place go; their pictures stay the order's.
    qDeleteAll(withLandscape);
    qDeleteAll(withPortrait);
}

// Fills the page's fillable frames from position next and moves next on. Returns false if a frame
// found no picture left, or if there are none at all; using up the last picture exactly still
// returns true.
bool TAlbumsInfo::setImgInPageFrames(TAlbumProduct* book, TCustomizedPageBase* page, int pictureCount, int& next)
{
    if (pictureCount <= 0)
        return false;
    const TImageArcList pictures = book->ImgsAvailableList();
    bool ranOut = false;
    QList<TOrderImageBase*> landscapes;
    QList<TOrderImageBase*> portraits;
    QList<TCustomizedFrame*> frames;
    for (TCustomizedFrame* frame : *page->FramesList()) {
        if (!TWorkflowDataProductBase::frameFillable(frame))
            continue;
        if (next >= pictureCount) {
            ranOut = true;
            break;
        }
        // One picture is taken for each frame collected, so both pools together hold as many
        // pictures as frames has entries.
        TOrderImageBase* img = pictures->GetItem(next++);
        (isPortrait(img) ? portraits : landscapes).append(img);
        frames.append(frame);
    }
    for (TCustomizedFrame* frame : frames) {
        QList<TOrderImageBase*>& pool = frame->Width() > frame->Height() ? landscapes : portraits;
        if (!pool.isEmpty()) {
            frame->SetImage(pool.takeFirst());
            frame->CacheInvalidate(nullptr);
        }
    }
    // Pictures without a matching frame go to frames still empty, whatever their shape. With one
    // landscape and one portrait frame and two landscape pictures, the first fills the landscape
    // frame above and the second the portrait frame here.
    for (QList<TOrderImageBase*>* pool : {&portraits, &landscapes})
        for (TCustomizedFrame* frame : frames) {
            if (pool->isEmpty())
                break;
            if (TWorkflowDataProductBase::frameEmpty(frame)) {
                frame->SetImage(pool->takeFirst());
                frame->CacheInvalidate(nullptr);
            }
        }
    return !ranOut;
}
