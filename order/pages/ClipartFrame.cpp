/*
 * Keeps the border widths and resolution of a clipart border together with its picture, and tracks
 * in fImageToFree whether this object must delete that picture. Ownership arises when the main
 * window's loader asks for it, and ends when the order's registry keeps the picture or SetImage is
 * called.
 */
#include "order/pages/ClipartFrame.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/ScrapFrame2.h"
#include "order/core/PrintOrder.h"
#include "order/images/OrderImageBase.h"

TClipartFrame::TClipartFrame(QObject* parent) : TXMLSerializable(parent) {}

TClipartFrame::TClipartFrame(const ScrapFrame2* scrapFrame, IMainFrame* main) : TXMLSerializable(nullptr)
{
    // The field starts as true, so it is cleared before the early return.
    fImageToFree = false;
    if (!scrapFrame)
        return;
    fBorderBottom = scrapFrame->BorderBottom();
    fBorderLeft = scrapFrame->BorderLeft();
    fBorderRight = scrapFrame->BorderRight();
    fBorderTop = scrapFrame->BorderTop();
    fDpiX = scrapFrame->DpiX();
    fDpiY = scrapFrame->DpiY();
    if (main) {
        bool toFree = false;
        fImage = main->ScrapImageLoad(scrapFrame->Nom(), toFree);
        // The loader's toFree counts only when a picture came back.
        fImageToFree = fImage && toFree;
    }
}

TClipartFrame::TClipartFrame(TClipartFrame* clipartFrame, IMainFrame* main) : TXMLSerializable(nullptr)
{
    fImageToFree = false;
    if (!clipartFrame)
        return;
    fBorderBottom = clipartFrame->fBorderBottom;
    fBorderLeft = clipartFrame->fBorderLeft;
    fBorderRight = clipartFrame->fBorderRight;
    fBorderTop = clipartFrame->fBorderTop;
    fDpiX = clipartFrame->fDpiX;
    fDpiY = clipartFrame->fDpiY;
    TOrderImageBase* source = clipartFrame->fImage;
    TPrintOrder* order = main ? main->GetOrder() : nullptr;
    // Without a picture or an order, the copy has the measures but no picture.
    if (!source || !order)
        return;
    // The registry keeps one picture per id; when it kept this very object,
    // the registry owns it from now on.
    fImage = order->GlobalImageUsedAdd(source);
    // If the registry answers with another picture for the id, the source frame keeps its own and
    // its duty to free it.
    if (fImage == source)
        clipartFrame->fImageToFree = false;
}

TClipartFrame::~TClipartFrame()
{
    freeOwnedImage();
}

void TClipartFrame::freeOwnedImage()
{
    if (fImageToFree && fImage)
        delete fImage;
    fImage = nullptr;
    fImageToFree = false;
}

void TClipartFrame::SetImage(TOrderImageBase* img)
{
    // Freeing first would delete the very picture being set if it was owned; here it just stops
    // being owned.
    if (img == fImage) {
        fImageToFree = false;
        return;
    }
    freeOwnedImage();
    fImage = img;
    fImageToFree = false;
}

bool TClipartFrame::onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg)
{
    if (!fImage || fImage != oldimg)
        return false;
    // An owned picture is never one of the registry's: it goes with us.
    freeOwnedImage();
    // freeOwnedImage has cleared the flag, so the new picture is not owned.
    fImage = newimg;
    return true;
}
