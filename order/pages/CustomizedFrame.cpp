/*
 * Builds the frames of a page and keeps their picture, edit log, border and text consistent with
 * bitmaps that may be being drawn on cache threads. A frame owns its log, border and text block,
 * while the picture and the page are only pointed to. Setters that take away something a drawing
 * may be reading first go through drawingsEnd, then change the pointer. Invalidation runs upwards,
 * from the frame to its page, because the page's bitmap contains the frame. The permission tests
 * are derived from the frame type, the text block and the picture, so they follow a change of any
 * of these.
 */
#include "order/pages/CustomizedFrame.h"

#include "foundation/core/AppException.h"
#include "foundation/image/ImageTools.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "order/cache/OrderBitmapCacheItem.h"
#include "order/catalog/TemplateTervaloFrameInfo.h"
#include "order/effects/ImageEffects.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"

// An empty log until the stored one is set, so that a stored frame without
// one never leaves the frame without log.
TCustomizedFrame::TCustomizedFrame(QObject* parent) : TImageWithEffects(parent), fImgEffects(new TImageEffects) {}

// Shared start of the constructors that take a page. It overwrites the log pointer without freeing
// it, so it may only run while the frame has no log yet.
void TCustomizedFrame::initEmpty(TCustomizedPageBase* page, TOrderImageBase* img, TTypeFrame typeFrame)
{
    fPage = page;
    fImage = img;
    fTypeFrame = typeFrame;
    fImgEffects = new TImageEffects;
}

TCustomizedFrame::TCustomizedFrame(TCustomizedPageBase* page) : TImageWithEffects(nullptr)
{
    initEmpty(page, nullptr, TTypeFrame::FrameUser);
    fWidth = 100;
    fHeight = 100;
}

TCustomizedFrame::TCustomizedFrame(TCustomizedPageBase* page, const TemplateTervaloFrame* frame,
                                   TOrderImageBase* img, TTypeFrame typeFrame)
    : TImageWithEffects(nullptr)
{
    initEmpty(page, img, typeFrame);
    if (frame) {
        fWidth = float(frame->Largeur);
        fHeight = float(frame->Hauteur);
        fPositionX = float(frame->X);
        fPositionY = float(frame->Y);
        // The catalogue turns its angles the other way.
        fRotationAngle = float(-frame->AngleRot);
    } else {
        fWidth = 100;
        fHeight = 100;
    }
}

TCustomizedFrame::TCustomizedFrame(TCustomizedPageBase* page, const QDRtemplateTervalo2* tplNor,
                                   TOrderImageBase* img, TTypeFrame typeFrame)
    : TImageWithEffects(nullptr)
{
    // Tested before initEmpty: a constructor that throws does not get its destructor run, so a log
    // allocated earlier would leak.
    if (!tplNor)
        throw EappBase(QStringLiteral("TCustomizedFrame.Create: tplNor nil"));
    initEmpty(page, img, typeFrame);
    // Position and angle keep their zero defaults, so the frame covers the whole sheet from its
    // top-left corner.
    fWidth = float(tplNor->LargeurPapier());
    fHeight = float(tplNor->HauteurPapier());
}

TCustomizedFrame::TCustomizedFrame(TCustomizedPageBase* page, const AlbumPhotographe2* alb, TOrderImageBase* img,
                                   TTypeFrame typeFrame)
    : TImageWithEffects(nullptr)
{
    // As for the template, the test comes before the log is allocated.
    if (!alb)
        throw EappBase(QStringLiteral("TCustomizedFrame.Create: alb nil"));
    initEmpty(page, img, typeFrame);
    fWidth = float(alb->LargeurPage());
    fHeight = float(alb->HauteurPage());
}

// The page pointer is used here, so a page must still exist when its frames are deleted. The
// picture is only forgotten, as it belongs to others.
TCustomizedFrame::~TCustomizedFrame()
{
    cacheDetach(); // a drawing of this source on a cache thread ends before its parts go
    // So does a drawing of its page, which walks this frame.
    if (fPage)
        orderBitmapWaitBuildsOf(fPage);
    delete fImgEffects;
    fImgEffects = nullptr;
    delete fFrameBorder;
    fFrameBorder = nullptr;
    delete fTextBloc;
    fTextBloc = nullptr;
    fImage = nullptr;
}

void TCustomizedFrame::drawingsEnd()
{
    // A frame being built or read back, or of a page never shown, is drawn
    // nowhere: it waits for nothing.
    if (Cache() == nullptr && (!fPage || fPage->Cache() == nullptr))
        return;
    // Invalidate first, then wait: queued drawings are cancelled, so the waits below only cover
    // those already running.
    CacheInvalidate(nullptr);
    orderBitmapWaitBuildsOf(this);
    // The page is a cache source of its own, and its drawing reads this frame too, so waiting for
    // the frame's drawings alone is not enough.
    if (fPage)
        orderBitmapWaitBuildsOf(fPage);
}

void TCustomizedFrame::SetImage(TOrderImageBase* img)
{
    // Must come before the assignment, or a running drawing could see the picture change under it.
    drawingsEnd();
    fImage = img;
    // Bitmaps made with the old picture meanwhile go, and so does a failed
    // picture's placeholder.
    CacheInvalidate(nullptr);
}

void TCustomizedFrame::SetImageEffects(TImageEffects* effects)
{
    // Setting the same log again must do nothing, otherwise the delete below would free the log
    // being kept.
    if (effects == fImgEffects)
        return;
    if (fImgEffects)
        drawingsEnd();
    delete fImgEffects;
    fImgEffects = effects;
}

void TCustomizedFrame::SetFrameBorder(TFrameBorder* border)
{
    if (border == fFrameBorder)
        return;
    // A drawing of the frame or its page on a cache thread reads the border
    // it is about to lose.
    if (fFrameBorder)
        drawingsEnd();
    delete fFrameBorder;
    fFrameBorder = border;
    // The border needs a link back to its frame. A null border simply removes the old one.
    if (fFrameBorder)
        fFrameBorder->SetFrame(this);
}

// isText tests this pointer, so setting or clearing the block also switches the frame between text
// and picture behaviour.
void TCustomizedFrame::SetTextBloc(TTextBloc* textBloc)
{
    if (textBloc == fTextBloc)
        return;
    if (fTextBloc)
        drawingsEnd();
    delete fTextBloc;
    fTextBloc = textBloc;
}

IMainFrame* TCustomizedFrame::mainFrame() const
{
    return fPage ? fPage->mainFrame() : nullptr;
}

bool TCustomizedFrame::isClickable() const
{
    return fTypeFrame != TTypeFrame::FrameBackground && fTypeFrame != TTypeFrame::FrameCalendarGrid
           && fTypeFrame != TTypeFrame::FrameBgEditable;
}

// Differs from isClickable in one type: FrameBgEditable cannot be clicked but is still sent.
bool TCustomizedFrame::isToSendToVXTlab() const
{
    return fTypeFrame != TTypeFrame::FrameBackground && fTypeFrame != TTypeFrame::FrameCalendarGrid;
}

bool TCustomizedFrame::isMoveableAndResizable() const
{
    switch (fTypeFrame) {
    case TTypeFrame::FrameBackground:
    case TTypeFrame::FrameFixedUnderBg:
    case TTypeFrame::FrameFixed:
    case TTypeFrame::FrameCalendarGrid:
    case TTypeFrame::FrameBgEditable:
    case TTypeFrame::FrameBgUser:
        return false;
    default:
        return true;
    }
}

// Shorter list than in isMoveableAndResizable: FrameBgEditable and FrameBgUser are fixed in place
// and yet deletable.
bool TCustomizedFrame::isDeletable() const
{
    switch (fTypeFrame) {
    case TTypeFrame::FrameBackground:
    case TTypeFrame::FrameFixedUnderBg:
    case TTypeFrame::FrameFixed:
    case TTypeFrame::FrameCalendarGrid:
        return false;
    default:
        return true;
    }
}

bool TCustomizedFrame::isBorderEditable() const
{
    return fTypeFrame == TTypeFrame::FrameUser || fTypeFrame == TTypeFrame::FrameFromModel;
}

bool TCustomizedFrame::isImageCustomizable() const
{
    return fTypeFrame != TTypeFrame::FrameBackground && fTypeFrame != TTypeFrame::FrameCalendarGrid && !isText();
}

// Stricter than isImageCustomizable: the frame must already hold a picture, one that is not scrap,
// and FrameBgUser is left out.
bool TCustomizedFrame::isImageCustomizableForAutoFill()
{
    return isImageCustomizable() && fImage && !fImage->IsImageScrap() && fTypeFrame != TTypeFrame::FrameBgUser;
}

bool TCustomizedFrame::isImageMoveable()
{
    return isImageCustomizable() && GetIsImageValid();
}

// Needs no picture, so an empty frame accepts a drop.
bool TCustomizedFrame::isDroppable() const
{
    return !isText() && fTypeFrame != TTypeFrame::FrameBackground && fTypeFrame != TTypeFrame::FrameCalendarGrid
           && fTypeFrame != TTypeFrame::FrameBgUser;
}

bool TCustomizedFrame::isPopupEditable()
{
    if (isText()) {
        // Text can be edited in the popup only in the mobile design, which the main window tells;
        // a frame that cannot reach one answers no.
        IMainFrame* main = mainFrame();
        return main && main->QDRdesign() == qdrd_mobile;
    }
    return isImageCustomizable();
}

bool TCustomizedFrame::HasClipartFrame() const
{
    return fFrameBorder && fFrameBorder->ClipartFrame() && fFrameBorder->BorderThickness() > 0;
}

// Ignores the rotation. A 100 x 50 frame at (10, 20) gives the corners (10, 20) and (110, 70)
// whatever its angle.
QRectF TCustomizedFrame::RectInMm() const
{
    return QRectF(QPointF(fPositionX, fPositionY), QPointF(fPositionX + fWidth, fPositionY + fHeight));
}

// Both arguments are changed for the caller. With a 100 x 50 mm frame, a 400 x 400 panel becomes
// 400 x 200 and the result is 100 / 400 = 0.25 mm per pixel. Width alone is enough, since the
// proportions now match.
float TCustomizedFrame::getRatioMmPerPx(float& panelWidth, float& panelHeight) const
{
    TImageTools::AspectRatioSizeCoerceF(panelWidth, panelHeight, fWidth, fHeight);
    return fWidth / panelWidth;
}

// Each operation is created anew, so editing the copy leaves this frame's log alone. A frame
// without log gives an empty log, not null.
TImageEffects* TCustomizedFrame::copyImgEffect() const
{
    auto* copy = new TImageEffects;
    if (fImgEffects) {
        for (int i = 0; i < fImgEffects->Count(); ++i) {
            const TImageEffectOpItem* op = fImgEffects->Item(i);
            copy->Add(new TImageEffectOpItem(op->OpType(), op->OpArg1(), op->OpArg2()));
        }
    }
    return copy;
}

void TCustomizedFrame::RemoveMovingEffects()
{
    auto* kept = new TImageEffects;
    if (fImgEffects) {
        const QList<TImageEffectOpItem*> ops = fImgEffects->GetOperations();
        for (TImageEffectOpItem* op : ops) {
            const TImageEffectOpType t = op->OpType();
            if (t == TImageEffectOpType::Move || t == TImageEffectOpType::Zoom || t == TImageEffectOpType::Rotate)
                continue;
            // A copy and not the item itself, because SetImageEffects below frees the log it comes
            // from.
            kept->Add(new TImageEffectOpItem(op->Value()));
        }
    }
    SetImageEffects(kept);
}

void TCustomizedFrame::SwapImageAndEffectsWithFrame(TCustomizedFrame* frm)
{
    if (!frm || frm == this)
        return;
    // Both logs are replaced and both pictures change.
    drawingsEnd();
    // Both frames are stopped before either is touched, since they may be on different pages with
    // separate drawings.
    frm->drawingsEnd();
    RemoveMovingEffects();
    frm->RemoveMovingEffects();
    // Swapped directly: SetImageEffects would delete the log that the other frame is about to
    // receive.
    std::swap(fImgEffects, frm->fImgEffects);
    std::swap(fImage, frm->fImage);
    frm->CacheInvalidate(nullptr);
    CacheInvalidate(nullptr);
}

// The picture and the border are checked independently, as both may use the old picture. A null
// oldimg never matches an empty frame.
bool TCustomizedFrame::onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg)
{
    bool changed = false;
    if (fImage && fImage == oldimg) {
        // The old picture is freed once it is replaced everywhere.
        drawingsEnd();
        fImage = newimg;
        changed = true;
    }
    if (fFrameBorder && fFrameBorder->onImageUsedReplace(oldimg, newimg))
        changed = true;
    return changed;
}

QSizeF TCustomizedFrame::GetImageSizeInMm(IMainFrame*)
{
    return QSizeF(fWidth, fHeight);
}

int TCustomizedFrame::GetImageChannelId()
{
    return fPage ? fPage->OutputChannelId() : 0;
}

// Null means the parent was accepted; otherwise the answer is the class of parent this frame
// needs.
const QMetaObject* TCustomizedFrame::onSerializerSetParent(QObject* parent)
{
    if (auto* page = qobject_cast<TCustomizedPageBase*>(parent)) {
        fPage = page;
        return nullptr;
    }
    return &TCustomizedPageBase::staticMetaObject;
}

QSizeF TCustomizedFrame::GetImageSize()
{
    // Without a picture the size is a default QSizeF, which is invalid (-1 x -1) rather than 0 x
    // 0.
    return fImage ? fImage->GetImageSize() : QSizeF();
}

// exceptBmp spares a bitmap of this frame only. The page is given null, so its own bitmaps are not
// spared.
void TCustomizedFrame::CacheInvalidate(const std::shared_ptr<IOrderBitmap>& exceptBmp)
{
    TImageWithEffects::CacheInvalidate(exceptBmp);
    // The page's preview shows this frame.
    if (fPage)
        fPage->CacheInvalidate(nullptr);
}
