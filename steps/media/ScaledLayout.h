#pragma once
// A screen laid out once at a design size and shown at any size by one
// uniform scale: every placed child keeps its design rectangle (relative to
// its parent) and its design font size, both multiplied by the scale, so the
// screen grows and shrinks without ever being distorted or re-flowed. The
// instruction screens of the media guidance steps are built on it.

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <vector>

class TScaledLayout : public QWidget {
    Q_OBJECT
public:
    TScaledLayout(const QSizeF& designSize, QWidget* parent = nullptr);

    QSizeF designSize() const { return fDesignSize; }
    double scaleX() const { return fScaleX; }
    double scaleY() const { return fScaleY; }
    // Resizes the layout to its design size times the scale and places every
    // child again.
    void setScale(double sx, double sy);
    // child keeps rect (design units, in its parent's coordinates) and, when
    // fontPx > 0, a font of that many design pixels.
    void place(QWidget* child, const QRectF& rect, int fontPx = 0);

private:
    struct TItem {
        QPointer<QWidget> widget;
        QRectF rect;
        int fontPx = 0;
    };
    void apply(const TItem& item) const;

    QSizeF fDesignSize;
    double fScaleX = 1;
    double fScaleY = 1;
    std::vector<TItem> fItems;
};
