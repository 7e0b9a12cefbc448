#pragma once
// A Code 128 symbol drawn into a bitmap of a given size, and the order
// barcode the receipt prints under each sub-order number.
//
// The bitmap is transparent with the bars in the bar colour: no quiet zone
// and no human-readable text (the receipt prints the number above it and
// leaves white paper around it). Every module has the same whole number of
// pixels, and the symbol always fits in the bitmap whole: a module width
// rounded up would push the outer bars off its edges and no scanner could
// read them.

#include "checkout/barcode/Code128.h"

#include <QColor>
#include <QImage>
#include <QString>

class TBarCode {
public:
    explicit TBarCode(const QString& text = QString());
    virtual ~TBarCode() = default;

    // Each stores its arguments, encodes the text and returns a new bitmap.
    QImage encode();
    QImage encode(const QString& text);
    QImage encode(const QString& text, const QColor& foreColor, const QColor& backColor);
    QImage encode(const QString& text, int width, int height);
    QImage encode(const QString& text, const QColor& foreColor, int width, int height, const QColor& backColor);

    // The bitmap of the encoded pattern.
    QImage GenerateBitmap();

    QString RawData() const { return fRawData; }
    QString EncodedValue() const { return fEncodedValue; }
    int Width() const { return fWidth; }
    void SetWidth(int width) { fWidth = width; }
    int Height() const { return fHeight; }
    void SetHeight(int height) { fHeight = height; }
    int BarWidthMax() const { return fBarWidthMax; }
    void SetBarWidthMax(int pixels) { fBarWidthMax = pixels; }
    // The module width and left offset of the last bitmap.
    int ModuleWidth() const { return fModuleWidth; }
    int LeftOffset() const { return fLeftOffset; }

protected:
    QString fRawData;
    QString fEncodedValue;
    QColor fForeColor = Qt::white; // kept for callers; the bars use fBackColor
    QColor fBackColor = Qt::black; // the bar colour
    int fWidth = 300;
    int fHeight = 150;
    int fBarWidthMax = -1; // no limit

private:
    int fModuleWidth = 0;
    int fLeftOffset = 0;
};

// The barcode of a sub-order number: the number is first made safe for the
// symbol (orderToIntBarCode). The scanning side's clean-up and comparison
// serve the shop's scanners.
class TBarCodeForOrder : public TBarCode {
public:
    explicit TBarCodeForOrder(const QString& orderNumber);

    // Upper case; every character outside space to "]" (32 to 93) becomes
    // "."; length and positions never change.
    static QString orderToIntBarCode(const QString& orderNumber);
    // After upper-casing a to z, the character is in 32 to 93.
    static bool orderCharValid(QChar c);
    // Upper case, trimmed, characters outside 32 to 93 dropped at both ends;
    // answers whether anything remains.
    static bool orderFromScanClean(const QString& scanned, QString& order);
    // The scan equals the order's barcode text, or ends with it after one or
    // two extra characters.
    static bool orderToIntBarCodeCompare(const QString& orderNumber, const QString& scanned);
};
