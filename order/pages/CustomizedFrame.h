#pragma once
// A frame of a designed page: a rectangle in millimetres (top-left corner
// before rotation, turned by RotationAngle degrees about its centre) that
// shows a picture with its own edit log, or a text block, and may carry a
// border. Its type decides what the customer may do with it. The picture is
// the order's (or a placeholder of the main window): never owned.

#include "order/effects/ImageEffects.h"
#include "order/images/ImageWithEffects.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"
#include "order/pages/PageTypes.h"

#include <QRectF>
#include <QTransform>

class AlbumPhotographe2;
class IOrderBitmapNotif;
class QDRtemplateTervalo2;
class QPainter;
class TCustomizedPageBase;
class TemplateTervaloFrame;
class TFrameBorder;
class TTextBloc;
class TThreadTaskQueueBase;

class TCustomizedFrame : public TImageWithEffects {
    Q_OBJECT
    Q_PROPERTY(TImageEffects* ImageEffects READ GetImageEffects WRITE SetImageEffects)
    Q_PROPERTY(TOrderImageBase* Image READ GetImage WRITE SetImage)
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(float PositionX READ PositionX WRITE SetPositionX)
    Q_PROPERTY(float PositionY READ PositionY WRITE SetPositionY)
    Q_PROPERTY(float RotationAngle READ RotationAngle WRITE SetRotationAngle)
    Q_PROPERTY(qdrPages::TTypeFrame TypeFrame READ TypeFrame WRITE SetTypeFrame)
    Q_PROPERTY(TFrameBorder* FrameBorder READ FrameBorder WRITE SetFrameBorder)
    Q_PROPERTY(TTextBloc* TextBloc READ TextBloc WRITE SetTextBloc)
public:
    // The loader's: everything zero, no log until the stored one is set.
    Q_INVOKABLE explicit TCustomizedFrame(QObject* parent = nullptr);
    // A customer frame: FrameUser, 100 x 100 mm at (0, 0).
    explicit TCustomizedFrame(TCustomizedPageBase* page);
    // From a catalogue template frame (its angle negated); without one,
    // 100 x 100 mm at (0, 0).
    TCustomizedFrame(TCustomizedPageBase* page, const TemplateTervaloFrame* frame, TOrderImageBase* img,
                     TTypeFrame typeFrame);
    // A full-page frame of a template; raises without template.
    TCustomizedFrame(TCustomizedPageBase* page, const QDRtemplateTervalo2* tplNor, TOrderImageBase* img,
                     TTypeFrame typeFrame);
    // A full-page frame of a photo book; raises without book.
    TCustomizedFrame(TCustomizedPageBase* page, const AlbumPhotographe2* alb, TOrderImageBase* img,
                     TTypeFrame typeFrame);
    ~TCustomizedFrame() override;

    // Stored members.
    void SetImageEffects(TImageEffects* effects); // takes it over, frees the previous log
    // A frame that is in the bitmap cache, or whose page is, may be drawn on
    // a cache thread right now: the new picture waits for those drawings to
    // end (their bitmaps dropped, queued ones cancelled) and they are drawn
    // again with it. Until the caller serves the main thread's events again
    // no new drawing of the frame or its page starts, so the changes that
    // go with the picture (its edit log, its size) are safe too.
    void SetImage(TOrderImageBase* img);
    float Width() const { return fWidth; }
    void SetWidth(float value) { fWidth = value; }
    float Height() const { return fHeight; }
    void SetHeight(float value) { fHeight = value; }
    float PositionX() const { return fPositionX; }
    void SetPositionX(float value) { fPositionX = value; }
    float PositionY() const { return fPositionY; }
    void SetPositionY(float value) { fPositionY = value; }
    float RotationAngle() const { return fRotationAngle; }
    void SetRotationAngle(float value) { fRotationAngle = value; }
    TTypeFrame TypeFrame() const { return fTypeFrame; }
    void SetTypeFrame(TTypeFrame value) { fTypeFrame = value; }
    TFrameBorder* FrameBorder() const { return fFrameBorder; }
    void SetFrameBorder(TFrameBorder* border); // takes it over, frees the previous one
    TTextBloc* TextBloc() const { return fTextBloc; }
    void SetTextBloc(TTextBloc* textBloc); // takes it over, frees the previous one

    TCustomizedPageBase* Page() const { return fPage; }
    void SetPage(TCustomizedPageBase* page) { fPage = page; }
    // The main window, through the page's product; nothing without them.
    IMainFrame* mainFrame() const;

    // Behaviour flags for the design screens.
    bool isFrameBackground() const { return fTypeFrame == TTypeFrame::FrameBackground; }
    bool isCalendarGrid() const { return fTypeFrame == TTypeFrame::FrameCalendarGrid; }
    bool isText() const { return fTextBloc != nullptr; }
    bool isClickable() const;
    bool isMagnetVisible() const { return isClickable(); }
    bool isToSendToVXTlab() const;
    bool isMoveableAndResizable() const;
    bool isDeletable() const;
    bool IsFrameCustomizable() const { return isDeletable(); }
    bool isBorderEditable() const;
    bool isImageCustomizable() const;
    bool isImageCustomizableForAutoFill();
    bool isImageMoveable();
    bool isDroppable() const;
    bool isPopupEditable();
    bool HasClipartFrame() const;

    // Geometry.
    QRectF RectInMm() const;
    // Shrinks the panel to the frame's proportions; mm per pixel.
    float getRatioMmPerPx(float& panelWidth, float& panelHeight) const;
    QTransform getLocMatrix() const { return fMatrix; }
    void setLocMatrix(const QTransform& matrix) { fMatrix = matrix; }

    // Edits and pictures.
    // A new log with a copy of every operation (groups not copied); the caller owns it.
    TImageEffects* copyImgEffect() const;
    // Exchanges pictures and logs with frm, without their moves, zooms and rotations.
    void SwapImageAndEffectsWithFrame(TCustomizedFrame* frm);
    void RemoveMovingEffects();
    virtual bool onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg);

    // Draws the frame on a canvas whose page area is localRect (main thread).
    void draw(IMainFrame* main, QPainter& canvas, const QRectF& localRect, TThreadTaskQueueBase* taskQueue,
              const std::shared_ptr<IOrderBitmapNotif>& notif, bool bForceLoad);

    // TImageWithEffects.
    TImageEffects* GetImageEffects() override { return fImgEffects; }
    TOrderImageBase* GetImage() override { return fImage; }
    bool GetImageRotateIfBetter() override { return false; }
    QSizeF GetImageSizeInMm(IMainFrame* main) override;
    int GetImageQuantity() override { return 0; }
    int GetImageChannelId() override;
    int GetImageChannelIdForFTPfileName() override { return 0; }
    const QMetaObject* onSerializerSetParent(QObject* parent) override;
    QSizeF GetImageSize() override;
    void CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp) override;
    void onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode,
                            QImage& bitmapSurface, std::unique_ptr<TQDRbitmap>& bitmap) override;

private:
    // Drops the bitmaps of the frame and of its page and waits for their
    // drawings on cache threads, before the frame's picture or log changes.
    void drawingsEnd();
    void initEmpty(TCustomizedPageBase* page, TOrderImageBase* img, TTypeFrame typeFrame);
    // The text frame's bitmap.
    void textBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode,
                         std::unique_ptr<TQDRbitmap>& bitmap);

    float fWidth = 0;
    float fHeight = 0;
    float fPositionX = 0;
    float fPositionY = 0;
    float fRotationAngle = 0;
    TImageEffects* fImgEffects = nullptr;
    TOrderImageBase* fImage = nullptr;
    TTextBloc* fTextBloc = nullptr;
    TTypeFrame fTypeFrame = TTypeFrame::FrameBackground;
    QTransform fMatrix;
    TFrameBorder* fFrameBorder = nullptr;
    TCustomizedPageBase* fPage = nullptr;
};
