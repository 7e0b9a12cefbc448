#pragma once
// A cover page of a photo book: the front cover (page 1), the insides of the
// covers (pages 2 and N - 1) and the back cover (page N). The cover carries
// the material colour of the book's cover; a printed cover may be designed.

#include "order/albums/CustomizedAlbumPageBase.h"

#include "interfaces/records/CouleurMatiere2.h"

class TCustomizedAlbumCover : public TCustomizedAlbumPageBase {
    Q_OBJECT
    Q_PROPERTY(CouleurMatiere2* Cover READ Cover WRITE SetCover)
public:
    Q_INVOKABLE explicit TCustomizedAlbumCover(QObject* parent = nullptr);
    // A cover with its material and one full-page background frame.
    TCustomizedAlbumCover(TAlbumProduct* prod, IMainFrame* main, CouleurMatiere2* cover, TOrderImageBase* img,
                          int pageNum);
    // A cover without material and without frames, of an inside colour.
    TCustomizedAlbumCover(TAlbumProduct* prod, IMainFrame* main, quint32 color, int pageNum);
    ~TCustomizedAlbumCover() override;

    CouleurMatiere2* Cover() const { return fCover; }
    // A cover made by the loader (no product yet) owns what it is given.
    void SetCover(CouleurMatiere2* cover);
    quint32 ColorInside() const { return fColorInside; }

    using TCustomizedPageBase::DataPrepare;
    void DataPrepare(IMainFrame* main, TOrderImageBase* imgBackground, quint32 colorInside);

    bool XMLloadFinalize(TPrintOrder* order, IMainFrame* main) override;
    void drawContent(IMainFrame* main, QPainter& canvas, const QRectF& pageRect, TThreadTaskQueueBase* taskQueue,
                     const std::shared_ptr<IOrderBitmapNotif>& notif, TCustomizedFrame* frameSel) override;
    bool GetIsCustomizable() override;
    bool GetIsMoveable() override { return false; }
    int GetPageNumForLab() override;
    bool IsFrameTemplatable() override;
    int OutputChannelId() override;
    bool IsBgAlbumOptional() override { return true; }

    // The cover's photo window on page 1 (or mirrored on page 2) in pageRect.
    QRectF windowRect(const QRectF& pageRect);

private:
    bool isBackCover() const;
    void freeOwnedCover();

    CouleurMatiere2* fCover = nullptr;
    bool fCoverToFree = false;
    quint32 fColorInside = 0;
};
