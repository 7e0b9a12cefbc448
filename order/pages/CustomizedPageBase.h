#pragma once
// A page of a designed product (template product or photo book): an ordered
// list of frames, drawn in list order (a later frame over the earlier ones),
// and its number in the product. The page owns its frames; the product owns
// the page. Sizes are whole millimetres, given by each kind of page.

#include "foundation/lists/ArcList.h"
#include "order/images/ImageSource.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/PageTypes.h"

#include <QList>
#include <QRectF>
#include <memory>

class IOrderBitmapNotif;
class QPainter;
class TCustomizedFrame;
class TPrintOrder;
class TProduct;
class TThreadTaskQueueBase;

using TCustomizedFrameArcList = std::shared_ptr<IArcList<TCustomizedFrame*>>;

class TCustomizedPageBase : public TImageSource {
    Q_OBJECT
    Q_PROPERTY(QList<TCustomizedFrame*> Frames READ GetFrames WRITE SetFrames)
    Q_PROPERTY(int PageNum READ PageNum WRITE SetPageNum)
public:
    explicit TCustomizedPageBase(QObject* parent = nullptr);
    explicit TCustomizedPageBase(TProduct* prod);
    ~TCustomizedPageBase() override;

    QList<TCustomizedFrame*> GetFrames() const;
    // Takes the given frames over; frames of the page that are not given are freed.
    void SetFrames(const QList<TCustomizedFrame*>& frames);
    const TCustomizedFrameArcList& FramesList() const { return fCustomizedFrameList; }
    // Appends a frame, which the page owns from now on.
    void FrameAdd(TCustomizedFrame* frame);
    int PageNum() const { return fPageNum; }
    void SetPageNum(int value) { fPageNum = value; }
    TProduct* Product() const { return fProduct; }
    void SetProduct(TProduct* prod) { fProduct = prod; }
    IMainFrame* mainFrame() const;

    // The page's slots.
    virtual bool XMLloadFinalize(TPrintOrder* order, IMainFrame* main) = 0;
    virtual void drawContent(IMainFrame* main, QPainter& canvas, const QRectF& pageRect, TThreadTaskQueueBase* taskQueue,
                             const std::shared_ptr<IOrderBitmapNotif>& notif, TCustomizedFrame* frameSel);
    virtual bool onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg);
    virtual bool GetIsCustomizable() = 0;
    virtual bool GetIsMoveable() { return GetIsCustomizable(); }
    virtual int GetPageNumForLab() = 0;
    // Gives the background and calendar-grid frames their pictures and every
    // frame still without one a placeholder.
    virtual void DataPrepare(IMainFrame* main, TOrderImageBase* imgBackground, TOrderImageBase* imgCalendar);
    virtual void draw(IMainFrame* main, QPainter& canvas, const QRectF& localRect, TThreadTaskQueueBase* taskQueue,
                      const std::shared_ptr<IOrderBitmapNotif>& notif, TPagePlacement pagePlacement,
                      TCustomizedFrame* frameSel);
    virtual int PageWidth() = 0;
    virtual int PageHeight() = 0;
    virtual bool IsFrameTemplatable() { return false; }
    virtual QString PageLabel();
    virtual QString PageShortLabel();
    virtual int OutputChannelId();

    // The background frame: the first FrameBgUser, else the last
    // FrameBackground, else the last FrameBgEditable, else nothing.
    TCustomizedFrame* getFrameBackground() const;
    // Removing a picture from the order: without force, raises the
    // customer's EUser when a frame shows it; with force, every frame that
    // shows it gets the drop example of its size.
    void ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force);
    // Shrinks the panel to the page's proportions; mm per pixel.
    float getRatioMmPerPx(IMainFrame* main, float& panelWidth, float& panelHeight);

    // TImageSource.
    const QMetaObject* onSerializerSetParent(QObject* parent) override;
    QSizeF GetImageSize() override;
    QSizeF ImageSizeForMax(int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) override;
    void onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode,
                            QImage& bitmapSurface, std::unique_ptr<TQDRbitmap>& bitmap) override;
    QString DebugLabel() override;

    // A drawing of the page on a cache thread walks its frames: it is
    // dropped and waited for before the list changes (whoever changes the
    // list through FramesList calls this first).
    void framesChanging();

protected:
    // Takes every frame out of the list without freeing it, in order.
    QList<TCustomizedFrame*> framesExtract();

private:
    TCustomizedFrameArcList fCustomizedFrameList;
    int fPageNum = 0;
    TProduct* fProduct = nullptr;
};
