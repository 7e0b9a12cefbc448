/*
 * Holds the ordered frames of a page, owns them, and passes picture changes on to them. The frame
 * list is read by drawings on cache threads, so FrameAdd, SetFrames and framesExtract first go
 * through framesChanging, which drops the page's bitmaps and waits for running drawings. Labels,
 * output channel and main window come from the product, with a fallback when there is none.
 * DataPrepare fills in pictures once the frames exist, and ImageUsedDel and onImageUsedReplace
 * take a picture out of use again.
 */
#include "order/pages/CustomizedPageBase.h"

#include "foundation/core/AppException.h"
#include "foundation/image/ImageTools.h"
#include "foundation/lang/LangTexts.h"

#include "interfaces/main/MainFrame.h"
#include "order/cache/OrderBitmapCacheItem.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/CustomizedFrame.h"
#include "order/products/Product.h"

TCustomizedPageBase::TCustomizedPageBase(QObject* parent)
    : TImageSource(parent)
    , fCustomizedFrameList(TArcList<TCustomizedFrame*>::Create())
{
}

TCustomizedPageBase::TCustomizedPageBase(TProduct* prod)
    : TImageSource(nullptr)
    , fCustomizedFrameList(TArcList<TCustomizedFrame*>::Create())
    , fProduct(prod)
{
}

TCustomizedPageBase::~TCustomizedPageBase()
{
    // A drawing of this page on a cache thread reads its frames.
    cacheDetach();
    // The list is emptied before the frames are deleted, so it never holds pointers to freed
    // frames.
    const QList<TCustomizedFrame*> frames = framesExtract();
    qDeleteAll(frames);
}

// Gives a copy of the list, so a caller can loop over it while frames are added or removed. The
// frames themselves still belong to the page.
QList<TCustomizedFrame*> TCustomizedPageBase::GetFrames() const
{
    QList<TCustomizedFrame*> list;
    list.reserve(fCustomizedFrameList->Count());
    for (TCustomizedFrame* frame : *fCustomizedFrameList)
        list.append(frame);
    return list;
}

// Must run before the list changes. Dropping the bitmaps first keeps queued drawings from
// starting, then the wait lets a running one finish with the old list.
void TCustomizedPageBase::framesChanging()
{
    CacheInvalidate(nullptr);
    orderBitmapWaitBuildsOf(this);
}

// Takes over the given frames and deletes the old ones that are not among them. With A, B in the
// page and B, C, C given, A is deleted and the list becomes B, C.
void TCustomizedPageBase::SetFrames(const QList<TCustomizedFrame*>& frames)
{
    const QList<TCustomizedFrame*> old = framesExtract();
    auto fresh = TArcList<TCustomizedFrame*>::Create();
    for (TCustomizedFrame* frame : frames) {
        // A frame listed twice would be deleted twice with the page.
        if (!frame || fresh->Contains(frame))
            continue;
        frame->SetPage(this);
        fresh->Add(frame);
    }
    // Compared with the new list, because a caller may pass back frames obtained from GetFrames.
    for (TCustomizedFrame* frame : old) {
        if (!fresh->Contains(frame))
            delete frame;
    }
    fCustomizedFrameList = fresh;
}

// The page takes ownership. Add a frame only once, as each entry of the list is deleted with the
// page.
void TCustomizedPageBase::FrameAdd(TCustomizedFrame* frame)
{
    if (!frame)
        return;
    framesChanging();
    frame->SetPage(this);
    fCustomizedFrameList->Add(frame);
}

// Ownership passes to the caller, who must delete the frames or add them again. They still point
// to this page meanwhile.
QList<TCustomizedFrame*> TCustomizedPageBase::framesExtract()
{
    QList<TCustomizedFrame*> frames = GetFrames();
    framesChanging();
    fCustomizedFrameList->Clear();
    return frames;
}

IMainFrame* TCustomizedPageBase::mainFrame() const
{
    return fProduct ? fProduct->mainFrame() : nullptr;
}

// Goes through all the frames without stopping at the first hit, since one picture can be used in
// several.
bool TCustomizedPageBase::onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg)
{
    bool changed = false;
    for (TCustomizedFrame* frame : *fCustomizedFrameList) {
        if (frame->onImageUsedReplace(oldimg, newimg))
            changed = true;
    }
    return changed;
}

void TCustomizedPageBase::DataPrepare(IMainFrame* main, TOrderImageBase* imgBackground, TOrderImageBase* imgCalendar)
{
    // The given pictures may be null; such frames are then caught by the second loop, which needs
    // this one to be finished.
    for (TCustomizedFrame* frame : *fCustomizedFrameList) {
        if (frame->isFrameBackground())
            frame->SetImage(imgBackground);
        else if (frame->isCalendarGrid())
            frame->SetImage(imgCalendar);
    }
    // A text frame shows no picture: a placeholder there would only be
    // stored, so an order would change each time it is read back.
    for (TCustomizedFrame* frame : *fCustomizedFrameList) {
        // Pictures already set are kept. Without a main window there is no source of placeholders,
        // so empty frames stay empty.
        if (frame->GetImage() || frame->isText() || !main)
            continue;
        if (frame->isFrameBackground() || frame->isCalendarGrid())
            frame->SetImage(main->GetImgNotFound());
        else
            frame->SetImage(main->GetDropImgExample(frame->Width(), frame->Height()));
    }
}

// Order of preference: the first FrameBgUser, wherever it stands in the list, then the last
// FrameBackground, then the last FrameBgEditable. Null if the page has none of them.
TCustomizedFrame* TCustomizedPageBase::getFrameBackground() const
{
    TCustomizedFrame* background = nullptr;
    TCustomizedFrame* editable = nullptr;
    for (TCustomizedFrame* frame : *fCustomizedFrameList) {
        switch (frame->TypeFrame()) {
        case TTypeFrame::FrameBgUser:
            return frame;
        case TTypeFrame::FrameBackground:
            background = frame;
            break;
        case TTypeFrame::FrameBgEditable:
            editable = frame;
            break;
        default:
            break;
        }
    }
    return background ? background : editable;
}

void TCustomizedPageBase::ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force)
{
    if (!img)
        return;
    for (TCustomizedFrame* frame : *fCustomizedFrameList) {
        if (frame->GetImage() != img)
            continue;
        // Raised at the first frame using the picture, before anything is changed, so a refused
        // deletion leaves the page as it was.
        if (!force)
            throw EUser(ltxtYouHaveUsedTheImageInAFrame.Text({img->ImageLabel(), PageLabel()}));
        frame->SetImage(main ? main->GetDropImgExample(frame->Width(), frame->Height()) : nullptr);
        frame->CacheInvalidate(nullptr);
    }
}

// Shrinks the caller's panel to the page's proportions. For a 200 x 100 mm page, a 400 x 400 panel
// becomes 400 x 200 and the result is 200 / 400 = 0.5 mm per pixel.
float TCustomizedPageBase::getRatioMmPerPx(IMainFrame*, float& panelWidth, float& panelHeight)
{
    const int w = PageWidth();
    const int h = PageHeight();
    // A page without template reports 0 x 0 and has no proportions to apply.
    if (w <= 0 || h <= 0)
        throw EappBase(
            QStringLiteral("TCustomizedPage.getRatioMmPerPx: no background frame or background frame with invalid size"));
    TImageTools::AspectRatioSizeCoerceF(panelWidth, panelHeight, float(w), float(h));
    return float(w) / panelWidth;
}

QString TCustomizedPageBase::PageLabel()
{
    return fProduct ? fProduct->PageLabel(fPageNum, plm_std) : QStringLiteral("???");
}

QString TCustomizedPageBase::PageShortLabel()
{
    return fProduct ? fProduct->PageLabel(fPageNum, plm_short) : QStringLiteral("???");
}

int TCustomizedPageBase::OutputChannelId()
{
    return fProduct ? fProduct->ChannelId() : 0;
}

// Null means the product was accepted; for another kind of parent the answer is the class the page
// needs.
const QMetaObject* TCustomizedPageBase::onSerializerSetParent(QObject* parent)
{
    if (auto* prod = qobject_cast<TProduct*>(parent)) {
        fProduct = prod;
        return nullptr;
    }
    return &TProduct::staticMetaObject;
}

QSizeF TCustomizedPageBase::GetImageSize()
{
    throw EappBase(QStringLiteral("TCustomizedPage.GetImageSize: not implemented"));
}

QSizeF TCustomizedPageBase::ImageSizeForMax(int, int, TOrderBitmapMode)
{
    throw EappBase(QStringLiteral("TCustomizedPage.ImageSizeForMax: not implemented"));
}

// Builds the label in guarded steps, so a part that throws is replaced by question marks and the
// rest is kept. Page 2 of a TCustomizedPage without product gives "TCustomizedPage(n°2, lab:2,
// nil)".
QString TCustomizedPageBase::DebugLabel()
{
    QString label;
    try {
        label = QString::fromLatin1(metaObject()->className());
    } catch (...) {
        label = QStringLiteral("???");
    }
    try {
        // The whole text is put together before it is appended, so if the lab number throws, the
        // label still ends with the class name and takes the replacement cleanly.
        label += QStringLiteral("(n°") + QString::number(fPageNum) + QStringLiteral(", lab:")
                 + QString::number(GetPageNumForLab());
    } catch (...) {
        label += QStringLiteral("(???");
    }
    if (!fProduct)
        return label + QStringLiteral(", nil)");
    try {
        return label + QStringLiteral(", ") + fProduct->DebugLabel() + QLatin1Char(')');
    } catch (...) {
        // The backslashes keep two question marks and a parenthesis from being read as a trigraph,
        // which would turn them into a bracket.
        return label + QStringLiteral(", ?\?\?)");
    }
}
