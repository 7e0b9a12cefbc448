#pragma once
// The screens' image buttons. TFloatingButtonImage is a styled button that
// shows an SVG picture, optionally rotated, and ignores a tap when it moved
// with its list between press and release. TTileButton adds a title, a
// description and a price text (home tiles, product, size, theme and layout
// choices); TProductButton and TProductButtonText3lines only pick another
// style. Each finds the named parts of its style and keeps them filled and
// visible only when they have content; a screen that lays out a page of tiles
// is told when a tile's style has been applied (ICtrlToResize).

#include "widgets/styled/StyledControl.h"

#include <QPointF>

#include <memory>

class QLabel;
class QSvgRenderer;

using TSvgDocument = std::shared_ptr<QSvgRenderer>;

// The style part "image": draws its document centred, fitted and rotated.
class TSvgImagePart : public QWidget {
    Q_OBJECT
public:
    explicit TSvgImagePart(QWidget* parent = nullptr);
    TSvgDocument Document() const { return fDocument; }
    void SetDocument(TSvgDocument document);
    int RotationAngle() const { return fRotation; }
    void SetRotationAngle(int degrees);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TSvgDocument fDocument;
    int fRotation = 0;
};

class TFloatingButtonImage : public TStyledControl {
    Q_OBJECT
public:
    explicit TFloatingButtonImage(TSvgDocument defaultImage,
                                  const QString& styleName = QStringLiteral("btnfloatingblackimage"),
                                  QWidget* parent = nullptr);

    TSvgDocument getImage() const { return fImage; }
    void setImage(TSvgDocument image);
    int getImageRotation() const { return fImageRotation; }
    void setImageRotation(int degrees);
    QString text() const { return fText; }
    void setText(const QString& text);
    TSvgImagePart* imagePart() const { return fSVGImage; }

    // Reads an SVG document from a file or resource; null when unreadable.
    static TSvgDocument LoadSvg(const QString& fileName);
    static TSvgDocument SvgFromData(const QByteArray& data);
    // The style sheet of the built-in button styles.
    static QString ButtonStyleSheet();

signals:
    void clicked();

protected:
    virtual void updateImage();
    virtual void DoTextChanged() {}
    void ApplyStyle() override;
    void FreeStyle() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QPointF windowOrigin() const;

    TSvgImagePart* fSVGImage = nullptr;
    TSvgDocument fImage;
    int fImageRotation = 0;
    TSvgDocument fDefaultImage;
    QPointF fPtClickTop;
    QString fText;
    bool fPressed = false;
};

class TTileButton;

class ICtrlToResize {
public:
    virtual ~ICtrlToResize() = default;
    virtual void onTileButtonStyleApplied(TTileButton* button) = 0;
};

class TTileButton : public TFloatingButtonImage {
    Q_OBJECT
public:
    explicit TTileButton(TSvgDocument defaultImage, const QString& styleName = QStringLiteral("btntilewhite"),
                         QWidget* parent = nullptr);

    QString getDescription() const { return fDescription; }
    void setDescription(const QString& text);
    QString getPriceTxt() const { return fPriceTxt; }
    void setPriceTxt(const QString& text);
    ICtrlToResize* getCtrlToResize() const { return fCtrlToResize; }
    void setCtrlToResize(ICtrlToResize* screen) { fCtrlToResize = screen; }
    Qt::Alignment descriptionAlign() const { return fTTextDescriptionAlign; }
    void setDescriptionAlign(Qt::Alignment align);
    double margins() const { return fMargins; }

    // The button's height outside its resizable area; 0 without one.
    int getExternalHeight() const;
    // Lets the texts spread beyond the button's sides up to minWidth.
    virtual void setTextAndDescMinWidth(double minWidth);

protected:
    virtual void updateDescription();
    virtual void updatePriceTxt();
    virtual void applyMargins();
    void ApplyStyle() override;
    void FreeStyle() override;
    void DoTextChanged() override;

    QLabel* fTTextText = nullptr;
    double fMargins = 0;
    QLabel* fTTextDescription = nullptr;
    QLabel* fTTextPrice = nullptr;
    Qt::Alignment fTTextDescriptionAlign = Qt::AlignHCenter;
    QString fDescription;
    QString fPriceTxt;
    ICtrlToResize* fCtrlToResize = nullptr;
    QWidget* fTLayoutResize = nullptr;
};

class TProductButton : public TTileButton {
    Q_OBJECT
public:
    explicit TProductButton(TSvgDocument defaultImage, QWidget* parent = nullptr)
        : TTileButton(std::move(defaultImage), QStringLiteral("btnimage"), parent)
    {
    }
};

class TProductButtonText3lines : public TTileButton {
    Q_OBJECT
public:
    explicit TProductButtonText3lines(TSvgDocument defaultImage, QWidget* parent = nullptr)
        : TTileButton(std::move(defaultImage), QStringLiteral("btnImageTxt3line"), parent)
    {
    }
};
