#pragma once
// The border of one frame: a plain coloured line (BorderThickness in tenths
// of a millimetre) or a clipart border picture cut into nine pieces
// (BorderThickness then scales the clipart's bands, in percent). A clipart
// border is a picture of its own for the lab: it is rendered at the frame's
// output size and sent as a file beside the frame's picture.

#include "order/images/ImageToTransfer.h"
#include "order/pages/ClipartFrame.h"

#include <QRectF>

class TClipartFrame;
class TCustomizedFrame;

// The four band widths of a border in millimetres (not a rectangle).
struct TBorderBands {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const TBorderBands&) const = default;
};

class TFrameBorder : public TImageToTransfer {
    Q_OBJECT
    Q_PROPERTY(TClipartFrame* ClipartFrame READ ClipartFrame WRITE SetClipartFrame)
    Q_PROPERTY(float BorderThickness READ BorderThickness WRITE SetBorderThickness)
    Q_PROPERTY(QString BorderColor READ BorderColorText WRITE SetBorderColorText)
public:
    Q_INVOKABLE explicit TFrameBorder(QObject* parent = nullptr);
    // Thickness 100, colour 0; with a clipart frame and a main window, a copy
    // of the clipart frame (see TClipartFrame).
    TFrameBorder(TCustomizedFrame* frame, TClipartFrame* clipartFrame, IMainFrame* main);
    ~TFrameBorder() override;

    TClipartFrame* ClipartFrame() const { return fClipartFrame; }
    // Takes cf over and frees the previous one.
    void SetClipartFrame(TClipartFrame* cf);
    float BorderThickness() const { return fBorderThickness; }
    // A changed thickness changes the border's picture.
    void SetBorderThickness(float thickness);
    quint32 BorderColor() const { return fBorderColor; }
    void SetBorderColor(quint32 argb) { fBorderColor = argb; }
    QString BorderColorText() const;
    void SetBorderColorText(const QString& value);

    TCustomizedFrame* Frame() const { return fFrame; }
    void SetFrame(TCustomizedFrame* frame) { fFrame = frame; }

    // The bands around the frame in mm; all 0 when the thickness is not positive.
    TBorderBands GetBorderRectInMm();

    virtual bool onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg);

    // TImageToTransfer.
    QString GetImageID() override;
    bool GetImageEffectsRedEyes() override { return false; }
    int GetImageQuantity() override { return 1; }
    int GetImageChannelId() override;
    int GetImageChannelIdForFTPfileName() override { return 0; }
    QString ImageTransfo(IMainFrame* main, bool forceCrop) override;
    bool transparencyAllowedForOutput() override { return true; }

    // TImageSource.
    const QMetaObject* onSerializerSetParent(QObject* parent) override;
    QSizeF GetImageSize() override;
    QSizeF ImageSizeForMax(int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) override;
    void onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode,
                            QImage& bitmapSurface, std::unique_ptr<TQDRbitmap>& bitmap) override;
    void CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp) override;
    QString DebugLabel() override;

private:
    TClipartFrame* fClipartFrame = nullptr;
    quint32 fBorderColor = 0;
    float fBorderThickness = 0;
    TCustomizedFrame* fFrame = nullptr;
};
