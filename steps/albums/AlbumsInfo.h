#pragma once
// The photo-book builder: turns a photo book (TAlbumProduct) and the
// customer's pictures into a laid-out book. Front and back covers from the
// shop's cover materials, inner pages with backgrounds spread evenly over
// the book's background range, a page model per page chosen for the
// orientation of the pictures that will go on it, and the pictures placed
// into the model's frames by orientation. It also re-applies a page model
// to a page that holds pictures, keeping them.
//
// Random choices (backgrounds, page models) go through AlbumRandom, so a
// book built from a preview's seed comes out as the preview did. A
// workflow-data object the main window keeps; main thread only.

#include "foundation/lists/OwnerList.h"
#include "order/products/AlbumProduct.h"
#include "order/workflow/WorkflowData.h"

#include <QList>
#include <memory>

class CouleurMatiere2;
class PageModeleQDR;
class PageModelFrameQDR;
class TAlbumSize;
class TCustomizedFrame;
class TCustomizedPageBase;
class TOrderImageBase;

// One cover material of the catalogue with its picture (owned).
class TCoverAlbumData {
public:
    TCoverAlbumData(IMainFrame* main, CouleurMatiere2* cover);
    ~TCoverAlbumData();
    TCoverAlbumData(const TCoverAlbumData&) = delete;
    TCoverAlbumData& operator=(const TCoverAlbumData&) = delete;

    CouleurMatiere2* fCoverAlbum;
    TOrderImageBase* fImage = nullptr;
    quint32 fColorInside = 0;
};

class TAlbumsInfo : public TWorkflowData {
public:
    using TAlbumFramesPerPage = TAlbumProduct::TAlbumFramesPerPage;

    explicit TAlbumsInfo(IMainFrame* main);
    ~TAlbumsInfo() override;

    TOwnerList<TCoverAlbumData>& getCoverAlbumDataList();
    TCoverAlbumData* GetCoverDataById(int id);

    // Appends the pages of a new book: front cover, inside front, pageCount
    // inner pages (each followed by a blank back in a single-sided book),
    // inside back, back cover. pageCount 0: the book's minimum.
    void BuildAlbum(TAlbumProduct* book, int pageCount);
    // Chooses and applies page models and places the available pictures.
    void InitAlbumFrames(TAlbumProduct* book, int pageCount, TAlbumFramesPerPage mode, bool noFullPageModels);
    // Gives the page the model's frames, keeping the pictures it holds.
    void ApplyPageModel(TAlbumProduct* book, TCustomizedPageBase* page, PageModeleQDR* model);
    void ReplacePageFramesWithPageModel(TCustomizedPageBase* page, QList<const PageModelFrameQDR*>& remaining);
    // Places the book's available pictures from next on into the page's
    // frames, by orientation; false when the pictures ran out.
    bool setImgInPageFrames(TAlbumProduct* book, TCustomizedPageBase* page, int pictureCount, int& next);

    // The catalogue size of the book's pages, or nothing.
    static TAlbumSize* albumSizeOf(IMainFrame* main, TAlbumProduct* book);
    // A background of range spread evenly: one of the least used ones, at
    // random; counts holds the use counts by background id.
    static int pickLeastUsed(QList<QPair<int, int>>& counts, const QString& errorContext);
    // The background ids of the book's range that its size offers, each used 0 times.
    static QList<QPair<int, int>> backgroundCounts(IMainFrame* main, TAlbumProduct* book, const QString& errorContext);

private:
    static bool isPortrait(TOrderImageBase* img);
    bool isFirstPhotoPage(TAlbumProduct* book, TCustomizedPageBase* page) const;

    std::unique_ptr<TOwnerList<TCoverAlbumData>> fCoverAlbumDataList;
};
