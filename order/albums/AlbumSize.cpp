/*
 * Keeps the backgrounds and page models of one book size and picks a model for a given mix of
 * portrait and landscape pictures. Both lists are replaced as a whole, and what is derived from
 * them (background thumbnails, the range of frame counts) is worked out on first request and
 * dropped when its list changes. To pick a model, each candidate is scored against the picture
 * counts, then one of the best scored is drawn through AlbumRandom, so the same seed, lists and
 * counts give the same choice.
 */
#include "order/albums/AlbumSize.h"

#include "order/albums/AlbumRandom.h"

#include "foundation/core/AppException.h"

#include "interfaces/records/Vignette2.h"
#include "order/images/OrderImageBase.h"

#include <algorithm>

// Shared by all sizes. It must be set before the first getBgAlbumDataList call of a size, because
// entries built without it keep no thumbnail until the backgrounds are replaced.
std::function<TOrderImageBase*(IMainFrame* main, int vignetteId)> TBgAlbumData::ThumbnailFactory;

TBgAlbumData::TBgAlbumData(IMainFrame* main, FondAlbum2* background) : fBackgroundAlbum(background)
{
    if (ThumbnailFactory && background && background->Image())
        fImage = ThumbnailFactory(main, background->Image()->VignetteId());
}

TBgAlbumData::~TBgAlbumData()
{
    // Only the thumbnail is freed; the background belongs to the size's list.
    delete fImage;
}

TAlbumSize::TAlbumSize(QObject* parent)
    : TXMLSerializable(parent)
    , fAlbumBackgroundList(std::make_unique<TAlbumBackgroundList>(true))
    , fPageModelList(std::make_unique<TOwnerList<PageModeleQDR>>(true))
{
}

TAlbumSize::TAlbumSize(int x, int y) : TAlbumSize(static_cast<QObject*>(nullptr))
{
    fcx = x;
    fcy = y;
}

TAlbumSize::~TAlbumSize() = default;

QList<FondAlbum2*> TAlbumSize::GetBackgrounds() const
{
    QList<FondAlbum2*> list;
    for (FondAlbum2* bg : *fAlbumBackgroundList)
        list.append(bg);
    return list;
}

// Null entries are skipped. With A and B held and B and C given, B is moved, C is added and A goes
// with the old list.
void TAlbumSize::SetBackgrounds(const QList<FondAlbum2*>& backgrounds)
{
    auto fresh = std::make_unique<TAlbumBackgroundList>(true);
    for (FondAlbum2* bg : backgrounds) {
        if (!bg)
            continue;
        // Records written back from this very list move over unfreed.
        if (fAlbumBackgroundList->IndexOf(bg) >= 0)
            fAlbumBackgroundList->Extract(bg);
        fresh->Add(bg);
    }
    SetAlbumBackgroundList(std::move(fresh));
}

QList<PageModeleQDR*> TAlbumSize::GetPageTemplates() const
{
    QList<PageModeleQDR*> list;
    for (PageModeleQDR* model : *fPageModelList)
        list.append(model);
    return list;
}

void TAlbumSize::SetPageTemplates(const QList<PageModeleQDR*>& models)
{
    auto fresh = std::make_unique<TOwnerList<PageModeleQDR>>(true);
    for (PageModeleQDR* model : models) {
        if (!model)
            continue;
        // Taken out first, otherwise replacing the old list below would free a model that the new
        // one still holds.
        if (fPageModelList->IndexOf(model) >= 0)
            fPageModelList->Extract(model);
        model->Parent = this;
        fresh->Add(model);
    }
    SetPageModelList(std::move(fresh));
}

void TAlbumSize::SetAlbumBackgroundList(std::unique_ptr<TAlbumBackgroundList> list)
{
    // The thumbnails refer to the backgrounds they were made of.
    fBgAlbumDataList.reset();
    // A null list becomes an empty one, so the loops over it need no null check.
    fAlbumBackgroundList = list ? std::move(list) : std::make_unique<TAlbumBackgroundList>(true);
}

void TAlbumSize::SetPageModelList(std::unique_ptr<TOwnerList<PageModeleQDR>> list)
{
    fPageModelList = list ? std::move(list) : std::make_unique<TOwnerList<PageModeleQDR>>(true);
    // Back to the uncomputed state, so that getPageModelFramesLimit counts the new models.
    fPageModelFramesLimit = TPageModelFramesLimit{};
}

// The new list is complete before it replaces the old one; if a text makes setInfo raise, the
// current models stay.
void TAlbumSize::PageModelListStr(const QStringList& arr)
{
    auto fresh = std::make_unique<TOwnerList<PageModeleQDR>>(true);
    for (const QString& text : arr) {
        auto model = std::make_unique<PageModeleQDR>();
        model->setInfo(text);
        model->Parent = this;
        fresh->Add(std::move(model));
    }
    SetPageModelList(std::move(fresh));
}

TPageModelFramesLimit TAlbumSize::getPageModelFramesLimit()
{
    if (fPageModelFramesLimit.min == 9999 && fPageModelFramesLimit.max == -1) {
        TPageModelFramesLimit limit;
        for (PageModeleQDR* model : *fPageModelList) {
            const int n = model->Cadres().Count();
            // A model without frames would pull the minimum to 0: counts of 0, 2 and 5 give 2 to
            // 5.
            if (n <= 0)
                continue;
            limit.min = std::min(limit.min, n);
            limit.max = std::max(limit.max, n);
        }
        fPageModelFramesLimit = limit;
    }
    return fPageModelFramesLimit;
}

TOwnerList<TBgAlbumData>& TAlbumSize::getBgAlbumDataList(IMainFrame* main)
{
    if (!fBgAlbumDataList) {
        auto list = std::make_unique<TOwnerList<TBgAlbumData>>(true);
        for (FondAlbum2* bg : *fAlbumBackgroundList)
            list->Add(std::make_unique<TBgAlbumData>(main, bg));
        fBgAlbumDataList = std::move(list);
    }
    return *fBgAlbumDataList;
}

// The first call builds the entries of all backgrounds. An unknown id raises, so the result is
// never null.
TBgAlbumData* TAlbumSize::bgAlbumDataById(IMainFrame* main, int id)
{
    for (TBgAlbumData* data : getBgAlbumDataList(main)) {
        if (data->BackgroundAlbum() && data->BackgroundAlbum()->Id() == id)
            return data;
    }
    throw EappBase(QStringLiteral("AlbumSize.bgAlbumDataById: background not found"));
}

bool TAlbumSize::fullSizeFrame(const PageModelFrameQDR& frame) const
{
    // Frames that overrun the page count too: on a 200 x 300 page, one at -5, -5 measuring 210 x
    // 310 passes, while one starting at X = 1 does not.
    return frame.X <= 0 && frame.Y <= 0 && frame.Largeur >= fcx && frame.Hauteur >= fcy;
}

bool TAlbumSize::pageModelWithFullSizeFrame(const PageModeleQDR& pageModel) const
{
    for (const PageModelFrameQDR* frame : pageModel.Cadres()) {
        if (fullSizeFrame(*frame))
            return true;
    }
    return false;
}

// From 0 to 1, where 1 means equal counts: 2 and 4 give 0.5. The zero tests also keep the division
// from meeting 0 / 0.
double TAlbumSize::getPageModelScoreRatio(int a, int b)
{
    if (a == 0 && b == 0)
        return 1;
    if (a == 0 || b == 0)
        return 0;
    return double(std::min(a, b)) / double(std::max(a, b));
}

double TAlbumSize::getPageModelAvailableScore(int countPortrait, int countLandscape, int modelPortrait,
                                              int modelLandscape)
{
    // The total weighs most and orientation refines it. For 2 portraits and 1 landscape, a 2 + 1
    // model scores 1100, a 1 + 2 model 1050 and a 2 + 2 model 825.
    return 1000 * getPageModelScoreRatio(countPortrait + countLandscape, modelPortrait + modelLandscape)
           + 50 * getPageModelScoreRatio(countPortrait, modelPortrait)
           + 50 * getPageModelScoreRatio(countLandscape, modelLandscape);
}

TPageModelScoreMap TAlbumSize::getPageModelAvailableList(int countPortrait, int countLandscape, bool bNoFullSizeFrame)
{
    TPageModelScoreMap scores;
    for (PageModeleQDR* model : *fPageModelList) {
        if (bNoFullSizeFrame && pageModelWithFullSizeFrame(*model))
            continue;
        const double score = getPageModelAvailableScore(countPortrait, countLandscape,
                                                        model->NombreCadreOrientationVerticale,
                                                        model->NombreCadreOrientationHorizontale);
        // Models with equal scores share one entry; poor matches are kept too, so a model is found
        // even when none fits exactly.
        scores[score].append(model);
    }
    return scores;
}

PageModeleQDR* TAlbumSize::getRandomInBestPageModelAvailable(int countPortrait, int countLandscape,
                                                             bool bNoFullSizeFrame)
{
    const TPageModelScoreMap scores = getPageModelAvailableList(countPortrait, countLandscape, bNoFullSizeFrame);
    if (scores.empty())
        throw EappBase(QStringLiteral("TAlbumSize.getRandomInBestPageModelAvailable: no page model found !"));
    // The map is sorted by ascending score, so its last entry holds the best models.
    const QList<PageModeleQDR*>& best = scores.rbegin()->second;
    return best.at(AlbumRandom::Bounded(int(best.size())));
}

// Exact match without swapping sides: 300 x 200 does not find 200 x 300. The result stays in the
// list, and is null when nothing matches.
TAlbumSize* TAlbumSizeList::byWidthHeight(int width, int height) const
{
    for (TAlbumSize* size : *this) {
        if (size && size->cx() == width && size->cy() == height)
            return size;
    }
    return nullptr;
}
