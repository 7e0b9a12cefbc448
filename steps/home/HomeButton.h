#pragma once
// A home-screen tile: one product family's picture (an embedded JPEG the
// main window hands out by resource name), its caption, and the state of the
// family's catalogue part: hidden (the tile is not shown), loading (a
// spinner and "Loading..." over the picture), visible, or failed ("Load
// error !" over the picture).

#include "interfaces/main/MainTypes.h"
#include "widgets/buttons/TileButtons.h"

#include <QImage>

class IMainFrame;
class QLabel;
class QTimer;
class TOrderImageBase;
class TStyledPaintPart;

// The "aniloading" part: a turning arc while enabled.
class TAniIndicator : public QWidget {
    Q_OBJECT
public:
    explicit TAniIndicator(QWidget* parent = nullptr);
    bool isAnimating() const;
    void setAnimating(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* fTimer;
    int fAngle = 0;
};

class THomeButton : public TTileButton {
    Q_OBJECT
public:
    THomeButton(IMainFrame* main, TSvgDocument placeholder, QWidget* parent = nullptr);

    QString getResId() const { return fResId; }
    // Takes the main window's resource picture "<name>.jpg"; a failure is
    // traced and leaves the placeholder.
    void setResId(const QString& name);
    TProductVisibilityMode getVisibilityMode() const { return fVisibilityMode; }
    void setVisibilityMode(TProductVisibilityMode mode);
    bool hasPicture() const { return fHomeImg != nullptr; }
    // The picture as drawn for the draw part's current size (tests, shots).
    QImage drawnPicture() const { return fScaled; }

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void updateImage() override;

private:
    void applyVisibility();
    void paintPicture(QPainter& painter, const QRectF& rect);

    TOrderImageBase* fHomeImg = nullptr;
    QString fResId;
    TStyledPaintPart* fDrawLayout = nullptr;
    QWidget* fLoadingLayout = nullptr;
    QWidget* fErrorLayout = nullptr;
    TAniIndicator* fLoadingAni = nullptr;
    IMainFrame* fMain;
    TProductVisibilityMode fVisibilityMode = pvm_hidden;
    QImage fFull;
    QImage fScaled;
};
