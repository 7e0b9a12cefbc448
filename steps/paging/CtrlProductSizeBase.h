#pragma once
// The size screens on the paged base: each tile stands for one size, drawn
// to scale beside a phone silhouette on the desktop so that the customer
// sees how large a print really is, or fitted into one of the stacked slots
// of a page in the mobile design. The tile's picture is a sample
// photograph cut to the size's proportions; its caption (size label,
// prefix line, price) lies below it.

#include "steps/paging/CtrlPagingTileChoiceBase.h"
#include "steps/paging/PagingGeometry.h"

#include <initializer_list>

class TStyledPaintPart;

// The parts of a tile that draws its product above a caption: "background"
// holding "layoutresize" with the drawn "drawlayout" filling the room the
// caption leaves, then the caption block captionsName with one label per
// name of captions (plain text, centred, wrapped, hidden until given a text).
void productTileBuild(QWidget* root, const QString& captionsName, std::initializer_list<const char*> captions);

class TProductSizeButton : public TCtrlPagingTileChoiceButton {
    Q_OBJECT
public:
    TProductSizeButton(const QString& styleName, QWidget* parent = nullptr);

    QString getPrefix() const { return fPrefix; }
    virtual void setPrefix(const QString& prefix);
    // The width of the drawn size within the tile (the tile may be wider, for its caption).
    void setPictureWidth(double width);
    double PictureWidth() const { return fPictureWidth; }

    QString fKey;           // the tile's grouping key
    bool fHideSizeTxt = false;
    int fFilterWidth = 0;   // the size the choice selects
    int fFilterHeight = 0;

    // The sample photograph the size tiles show.
    static const QImage& SamplePicture();

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void paintPicture(QPainter& painter, const QRectF& rect);

    QString fPrefix;
    double fPictureWidth = -1;
    TStyledPaintPart* fDrawLayout = nullptr;
};

class TProductSizePage : public TCtrlPagingTileChoicePage {
    Q_OBJECT
public:
    TProductSizePage(TCtrlPagingTileChoiceScrollBox* scrollBox, int pageNo);
    void choiceListResize() override;
    // The phone silhouette (created on the first layout).
    QWidget* PhoneSilhouette() const { return fSvgImageIphone5; }

private:
    TSvgImagePart* fSvgImageIphone5 = nullptr;
};

class TCtrlProductSizeBase : public TCtrlPagingTileChoiceBase {
    Q_OBJECT
public:
    using TCtrlPagingTileChoiceBase::TCtrlPagingTileChoiceBase;

    // The phone silhouette's size in the unit of the tiles' layout sizes.
    virtual TSizePagePhone sizePagePhone() const { return {}; }
    // The phone silhouette picture (proportions 58 : 123).
    static TSvgDocument svgDocAppleIphone5();

protected:
    TCtrlPagingTileChoicePage* onCreatePage(TCtrlPagingTileChoiceScrollBox* scrollBox, int pageNo) override;
};
