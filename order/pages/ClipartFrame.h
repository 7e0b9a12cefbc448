#pragma once
// The description of a clipart border picture: the widths of its border
// bands, in pixels of the picture, and its resolution (0: the picture's own).
// It owns its picture only when the main window's loader handed it one that
// nobody else keeps; pictures of the order's registry are only referenced.

#include "foundation/serializer/XMLSerializable.h"
#include "order/images/OrderImageBase.h"

class IMainFrame;
class ScrapFrame2;
class TOrderImageBase;

class TClipartFrame : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(int BorderBottom READ BorderBottom WRITE SetBorderBottom)
    Q_PROPERTY(int BorderLeft READ BorderLeft WRITE SetBorderLeft)
    Q_PROPERTY(int BorderRight READ BorderRight WRITE SetBorderRight)
    Q_PROPERTY(int BorderTop READ BorderTop WRITE SetBorderTop)
    Q_PROPERTY(int DpiX READ DpiX WRITE SetDpiX)
    Q_PROPERTY(int DpiY READ DpiY WRITE SetDpiY)
    Q_PROPERTY(TOrderImageBase* Image READ Image WRITE SetImage)
public:
    Q_INVOKABLE explicit TClipartFrame(QObject* parent = nullptr);
    // From the catalogue's clipart record; the picture comes from the main window.
    TClipartFrame(const ScrapFrame2* scrapFrame, IMainFrame* main);
    // A copy whose picture is the order's registered one.
    TClipartFrame(TClipartFrame* clipartFrame, IMainFrame* main);
    ~TClipartFrame() override;

    int BorderBottom() const { return fBorderBottom; }
    void SetBorderBottom(int value) { fBorderBottom = value; }
    int BorderLeft() const { return fBorderLeft; }
    void SetBorderLeft(int value) { fBorderLeft = value; }
    int BorderRight() const { return fBorderRight; }
    void SetBorderRight(int value) { fBorderRight = value; }
    int BorderTop() const { return fBorderTop; }
    void SetBorderTop(int value) { fBorderTop = value; }
    int DpiX() const { return fDpiX; }
    void SetDpiX(int value) { fDpiX = value; }
    int DpiY() const { return fDpiY; }
    void SetDpiY(int value) { fDpiY = value; }
    TOrderImageBase* Image() const { return fImage; }
    // Frees an owned previous picture; the new one is not owned.
    void SetImage(TOrderImageBase* img);
    bool ImageOwned() const { return fImageToFree; }

    virtual bool onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg);

private:
    void freeOwnedImage();

    int fBorderBottom = 0;
    int fBorderLeft = 0;
    int fBorderRight = 0;
    int fBorderTop = 0;
    int fDpiX = 0;
    int fDpiY = 0;
    TOrderImageBase* fImage = nullptr;
    bool fImageToFree = true;
};
