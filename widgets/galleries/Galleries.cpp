/*
 * Draws the thumbnail galleries for borders, cliparts, page models, calendar grids and
 * backgrounds, and reports what is clicked. A notifier, not owned, supplies each gallery's list;
 * the items travel as untyped entry pointers, which entryPicture casts back to find the picture.
 * The shared onThumbPaint draws a box and then the bitmap from the main frame's cache once it is
 * loaded, while page models are drawn directly as a white page with its frames. A click turns the
 * cell's index into an item through the notifier, then tells the notifier. Cliparts can also be
 * dragged out.
 */
#include "widgets/galleries/Galleries.h"

#include "interfaces/main/MainFrame.h"
#include "order/albums/AlbumSize.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/catalog/PageModeleQDR.h"
#include "order/images/OrderImageBase.h"
#include "service/catalog/TemplatesInfo.h"

#include <QPainter>

#include <algorithm>

using namespace qdrGallery;

namespace {

const QColor kBoxGrey(0xD3, 0xD3, 0xD3);
const QColor kSelected(0x1E, 0x90, 0xFF); // DodgerBlue

// Resets the opacity and leaves the painter without a pen and with antialiasing off, so what is
// drawn next has hard edges unless it sets its own state.
void fillBox(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setOpacity(1);
    painter.setBrush(colour);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawRoundedRect(box, 10, 10);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// Each entry is the address of a T, so entryPicture must cast it back to that same T: going
// through a base or another type could give a different address.
template <class T>
std::vector<TKDguiThumbEntry> entriesOf(const std::vector<T*>& list)
{
    return std::vector<TKDguiThumbEntry>(list.begin(), list.end());
}

} // namespace

// ---------------------------------------------------------------------------

TClipartObj::TClipartObj(const QString& name, IMainFrame* main) : TDraggedImage(main, nullptr, false), fName(name)
{
    bool owned = false;
    // The base starts with no picture; ScrapImageLoad then tells through owned whether this object
    // must free what was loaded. A null main leaves the entry without a picture.
    fImage = main ? main->ScrapImageLoad(name, owned) : nullptr;
    fToFree = owned && fImage;
}

// ---------------------------------------------------------------------------

TQDRguiPictureGallery::TQDRguiPictureGallery(QWidget* parent) : TKDguiListViewBase(parent) {}

TQDRguiPictureGallery::~TQDRguiPictureGallery()
{
    forgetInBitmapCache();
}

QSizeF TQDRguiPictureGallery::onThumbCalcSize()
{
    fimgSize = QSizeF(kPictureBox, kPictureBox);
    return QSizeF(kCellWidth, kCellHeight);
}

std::shared_ptr<IMainFrame> TQDRguiPictureGallery::mainFrame()
{
    IQDRguiGalleryNotifBase* notif = galleryNotif();
    return notif ? notif->mainFrame() : nullptr;
}

// The box spans the cell's width less a margin on both sides, but its height is fixed at
// kPictureBox plus two paddings, so a taller cell keeps free space below it. TQDRguiPageModel lays
// out its pages in the same box.
QRectF TQDRguiPictureGallery::boxRect(const QRectF& cell)
{
    return QRectF(QPointF(cell.left() + kOuterMargin, cell.top() + kOuterMargin),
                  QPointF(cell.right() - kOuterMargin, cell.top() + kOuterMargin + 2 * kInnerPadding + kPictureBox));
}

QRectF TQDRguiPictureGallery::pictureRect(const QRectF& cell)
{
    const QRectF box = boxRect(cell);
    return QRectF(box.left() + kInnerPadding, box.top() + kInnerPadding, kPictureBox, kPictureBox);
}

// The box is painted first, so an entry without a picture, or one whose bitmap is still being
// built, shows as an empty box that still carries its selection colour.
void TQDRguiPictureGallery::onThumbPaint(QPainter& painter, const QRectF& cell, TKDguiThumbEntry entry)
{
    fillBox(painter, boxRect(cell), entryIsSelected(entry) ? kSelected : kBoxGrey);
    TImageSource* picture = entryPicture(entry);
    IQDRguiGalleryNotifBase* notif = galleryNotif();
    std::shared_ptr<IMainFrame> main = mainFrame();
    if (!picture || !main || !notif)
        return;
    std::shared_ptr<IOrderBitmap> bmp = main->BitmapCache(picture, int(kPictureBox), int(kPictureBox), obm_sizeMax);
    // Not built yet: the box only; the cache's notification repaints the gallery.
    if (!bmp || !bmp->IsBitmapLoaded(notif->bitmapTaskQueue(), this, false))
        return;
    std::shared_ptr<IOrderBitmap2D> bitmap = bmp->Bitmap();
    if (!bitmap || !bitmap->Data())
        return;
    const QImage& image = bitmap->Data()->Image();
    const QRectF area = pictureRect(cell);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Centred at its own size, without scaling: a 60 by 90 image in a 100 by 100 area starts 20 to
    // the right and 5 down.
    painter.drawImage(QPointF(area.left() + (area.width() - image.width()) / 2.0,
                              area.top() + (area.height() - image.height()) / 2.0),
                      image);
}

// ---------------------------------------------------------------------------

TQDRguiClipartFrame::TQDRguiClipartFrame(IQDRguiClipartFrameNotif* notif, QWidget* parent)
    : TQDRguiPictureGallery(parent), fNotif(notif)
{
}

TQDRguiClipartFrame::~TQDRguiClipartFrame()
{
    // Called while fNotif is still set; the base destructor repeats it later. The pointers cleared
    // below are not owned, so nothing is deleted.
    forgetInBitmapCache();
    fSelected = nullptr;
    fNotif = nullptr;
}

// Sets the highlight from outside without telling the notifier; only a click reports a change.
void TQDRguiClipartFrame::SetSelected(TOrderImageBase* picture)
{
    if (picture == fSelected)
        return;
    fSelected = picture;
    contentChanged();
}

// Entries follow the order of the notifier's list, and onThumbClick looks info.indice up in the
// notifier, so list, count and index lookup must agree.
std::vector<TKDguiThumbEntry> TQDRguiClipartFrame::onThumbListEnumerable()
{
    std::vector<TKDguiThumbEntry> entries;
    if (fNotif)
        for (TOrderImageBase* img : fNotif->getBorderImageList())
            entries.push_back(img);
    return entries;
}

int TQDRguiClipartFrame::onThumbListCount()
{
    return fNotif ? int(fNotif->getBorderImageList().size()) : 0;
}

TImageSource* TQDRguiClipartFrame::entryPicture(TKDguiThumbEntry entry) const
{
    // Goes back to TOrderImageBase first, the type that onThumbListEnumerable stored; the step to
    // TImageSource is then an ordinary base conversion.
    return static_cast<TOrderImageBase*>(const_cast<void*>(entry));
}

bool TQDRguiClipartFrame::entryIsSelected(TKDguiThumbEntry entry) const
{
    return fSelected && entry == fSelected;
}

bool TQDRguiClipartFrame::onThumbClick(const TKDguiThumbInfo& info)
{
    if (!fNotif)
        return false;
    TOrderImageBase* picture = fNotif->getBorderImageByIndice(info.indice);
    if (!picture || !picture->GetIsImageReadyToUse())
        return false;
    // Tapping the chosen border again takes it off.
    fSelected = picture == fSelected ? nullptr : picture;
    // fSelected already holds the new choice, null when the border was taken off, so a SetSelected
    // call with the same picture from the notifier does nothing more.
    fNotif->onBorderImageSelectedChanged(this, fSelected);
    contentChanged();
    return false;
}

// ---------------------------------------------------------------------------

TQDRguiClipart::TQDRguiClipart(IQDRguiClipartNotif* notif, QWidget* parent)
    : TQDRguiPictureGallery(parent), FNotif(notif)
{
}

TQDRguiClipart::~TQDRguiClipart()
{
    forgetInBitmapCache();
    FSelected = nullptr;
    FNotif = nullptr;
}

// The selection is kept as the entry's picture, not as the IClipart, so entryIsSelected compares
// pictures, and entries that share one are highlighted together.
void TQDRguiClipart::SetSelected(TOrderImageBase* picture)
{
    if (picture == FSelected)
        return;
    FSelected = picture;
    contentChanged();
}

std::vector<TKDguiThumbEntry> TQDRguiClipart::onThumbListEnumerable()
{
    std::vector<TKDguiThumbEntry> entries;
    if (FNotif)
        for (IClipart* clipart : FNotif->getClipartImageList())
            entries.push_back(clipart);
    return entries;
}

int TQDRguiClipart::onThumbListCount()
{
    return FNotif ? int(FNotif->getClipartImageList().size()) : 0;
}

TImageSource* TQDRguiClipart::entryPicture(TKDguiThumbEntry entry) const
{
    auto* clipart = static_cast<IClipart*>(const_cast<void*>(entry));
    return clipart ? clipart->Image() : nullptr;
}

bool TQDRguiClipart::entryIsSelected(TKDguiThumbEntry entry) const
{
    return FSelected && entryPicture(entry) == FSelected;
}

bool TQDRguiClipart::onThumbClick(const TKDguiThumbInfo&)
{
    fCheckDrag = false;
    // The cell is found again from fDragInitialPos instead of the parameter, so if the pointer
    // slid onto a neighbour before the release, the clipart first pressed is the one added.
    const TKDguiThumbInfo info = getThumbInfoByMousePos(fDragInitialPos.x(), fDragInitialPos.y());
    IClipart* clipart = FNotif && info.indice >= 0 ? FNotif->getClipartImageByIndice(info.indice) : nullptr;
    if (clipart && clipart->Image() && clipart->Image()->GetIsImageReadyToUse()) {
        // Raised only for the length of the call. The catch lowers it too, since an exception
        // would otherwise leave the gallery marked as being in a drag.
        fIsInDragOp = true;
        try {
            FNotif->addImgIntoCustomizedPage(clipart);
        } catch (...) {
            fIsInDragOp = false;
            fCheckClick = false;
            throw;
        }
        fIsInDragOp = false;
    }
    fCheckClick = false;
    return false;
}

// Returns true only once BeginDrag has come back. A picture or bitmap that is not ready yet ends
// in false, with no drag begun.
bool TQDRguiClipart::onThumbStartDrag(const TKDguiThumbInfo& info)
{
    IClipart* clipart = FNotif ? FNotif->getClipartImageByIndice(info.indice) : nullptr;
    TOrderImageBase* picture = clipart ? clipart->Image() : nullptr;
    if (!picture || !picture->GetIsImageReadyToUse())
        return false; // tried again on the next move
    std::shared_ptr<IMainFrame> main = mainFrame();
    if (!main)
        return false;
    std::shared_ptr<IOrderBitmap> bmp = main->BitmapCache(picture, int(kPictureBox), int(kPictureBox), obm_sizeMax);
    // No notification target is passed, unlike in onThumbPaint: a later move asks again, so no
    // callback is needed.
    if (!bmp || !bmp->IsBitmapLoaded(FNotif->bitmapTaskQueue(), IOrderBitmapNotifPtr(), false))
        return false;
    std::shared_ptr<IOrderBitmap2D> bitmap = bmp->Bitmap();
    // The clipart entry itself travels with the drag, so that the page
    // canvas can take its picture over.
    auto* source = dynamic_cast<QObject*>(clipart);
    fIsInDragOp = true;
    try {
        // The gallery itself is the source when the clipart is not a QObject. Without bitmap data
        // the drag still starts, with an empty image.
        main->BeginDrag(source ? source : this, bitmap && bitmap->Data() ? bitmap->Data()->Image() : QImage());
    } catch (...) {
        fIsInDragOp = false;
        throw;
    }
    fIsInDragOp = false;
    return true;
}

// ---------------------------------------------------------------------------

TQDRguiPageModel::TQDRguiPageModel(IQDRguiPageModelNotif* notif, QWidget* parent)
    : TKDguiListViewBase(parent), fNotif(notif)
{
}

TQDRguiPageModel::~TQDRguiPageModel()
{
    forgetInBitmapCache();
    fNotif = nullptr;
}

QSizeF TQDRguiPageModel::onThumbCalcSize()
{
    fimgSize = QSizeF(kPictureBox, kPictureBox);
    return QSizeF(kCellWidth, kCellHeight);
}

std::vector<TKDguiThumbEntry> TQDRguiPageModel::onThumbListEnumerable()
{
    std::vector<TKDguiThumbEntry> entries;
    if (fNotif)
        for (PageModeleQDR* model : fNotif->getAlbumPageModelList())
            entries.push_back(model);
    return entries;
}

int TQDRguiPageModel::onThumbListCount()
{
    return fNotif ? int(fNotif->getAlbumPageModelList().size()) : 0;
}

std::shared_ptr<IMainFrame> TQDRguiPageModel::mainFrame()
{
    return fNotif ? fNotif->mainFrame() : nullptr;
}

// Fits the longer side of the photo book to the box less 5 units at each edge and scales the other
// side by the same k. With 100 by 100 available, a 300 by 200 book gives k = 1/3 and a page of 100
// by about 66.7; a 200 by 300 book gives about 66.7 by 100.
QRectF TQDRguiPageModel::pageRectInCell(const QRectF& cell, const PageModeleQDR& model, double* scale)
{
    const QRectF box = TQDRguiPictureGallery::boxRect(cell);
    const double availW = box.width() - 10;
    const double availH = box.height() - 10;
    // A null Parent, or one of another class, gives sizes of 0, so k and the rectangle stay 0 and
    // onThumbPaint stops after the box.
    const auto* size = qobject_cast<const TAlbumSize*>(model.Parent);
    const double W = size ? size->cx() : 0;
    const double H = size ? size->cy() : 0;
    double w = 0;
    double h = 0;
    double k = 0;
    if (W > 0 && H > 0) {
        if (H < W) {
            w = availW;
            k = availW / W;
            h = H * k;
        } else if (W < H) {
            h = availH;
            k = availH / H;
            w = W * k;
        } else {
            w = availW;
            h = availH;
            k = availW / W;
        }
    }
    if (scale)
        *scale = k;
    return QRectF(box.center().x() - w / 2, box.center().y() - h / 2, w, h);
}

void TQDRguiPageModel::onThumbPaint(QPainter& painter, const QRectF& cell, TKDguiThumbEntry entry)
{
    fillBox(painter, TQDRguiPictureGallery::boxRect(cell), kBoxGrey);
    const auto* model = static_cast<const PageModeleQDR*>(entry);
    if (!model)
        return;
    double k = 0;
    const QRectF page = pageRectInCell(cell, *model, &k);
    if (page.isEmpty())
        return; // a model without its photo-book size has no shape to draw
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    // Frames take the colour of the box, so they look like openings in the white page.
    painter.setBrush(kBoxGrey);
    for (int i = 0; i < model->Cadres().Count(); ++i) {
        const PageModelFrameQDR* frame = model->Cadres()[i];
        // Frame values must be in the unit of the album size, as both use the same k: with k =
        // 1/3, an X of 30 lies 10 from the page's left edge.
        painter.drawRect(QRectF(page.left() + frame->X * k, page.top() + frame->Y * k, frame->Largeur * k,
                                frame->Hauteur * k));
    }
}

bool TQDRguiPageModel::onThumbClick(const TKDguiThumbInfo& info)
{
    selectAlbumPageModel(info);
    return true;
}

void TQDRguiPageModel::selectAlbumPageModel(const TKDguiThumbInfo& info)
{
    if (fNotif)
        selectAlbumPageModel(fNotif->getAlbumPageModelByIndice(info.indice));
}

// Keeps no selection of its own: the model goes straight to the notifier, also when the index
// lookup gave null.
void TQDRguiPageModel::selectAlbumPageModel(PageModeleQDR* model)
{
    if (fNotif)
        fNotif->onPageModelSelectedChanged(this, model, false);
}

// ---------------------------------------------------------------------------

TQDRguiCalendarGrid::TQDRguiCalendarGrid(IQDRguiCalendarGridNotif* notif, QWidget* parent)
    : TQDRguiPictureGallery(parent), FNotif(notif)
{
}

TQDRguiCalendarGrid::~TQDRguiCalendarGrid()
{
    forgetInBitmapCache();
    FSelected = nullptr;
    FNotif = nullptr;
}

void TQDRguiCalendarGrid::SetSelected(TTemplateCalendar* calendar)
{
    if (calendar == FSelected)
        return;
    FSelected = calendar;
    contentChanged();
}

// Choosing the same grid again does not take it off, unlike a border. The notifier is told on each
// click, but contentChanged runs only when the choice differs.
void TQDRguiCalendarGrid::selectCalendar(const TKDguiThumbInfo& info)
{
    if (!FNotif)
        return;
    TTemplateCalendar* chosen = FNotif->getCalendarGridByIndice(info.indice);
    // The whole gallery, so that the previous choice loses its highlight.
    if (chosen != FSelected) {
        FSelected = chosen;
        contentChanged();
    }
    FNotif->onCalendarGridSelectedChanged(this, FSelected);
}

std::vector<TKDguiThumbEntry> TQDRguiCalendarGrid::onThumbListEnumerable()
{
    return FNotif ? entriesOf(FNotif->getCalendarGridList()) : std::vector<TKDguiThumbEntry>();
}

int TQDRguiCalendarGrid::onThumbListCount()
{
    return FNotif ? int(FNotif->getCalendarGridList().size()) : 0;
}

TImageSource* TQDRguiCalendarGrid::entryPicture(TKDguiThumbEntry entry) const
{
    const auto* calendar = static_cast<const TTemplateCalendar*>(entry);
    return calendar ? calendar->ImgCalendar() : nullptr;
}

bool TQDRguiCalendarGrid::entryIsSelected(TKDguiThumbEntry entry) const
{
    if (!FSelected)
        return false;
    // Two grid records may share one picture: it is the picture that shows.
    TImageSource* picture = entryPicture(entry);
    // If records A and B share a picture, choosing A highlights both; records without a picture
    // match only by their own address.
    return entry == FSelected || (picture && picture == FSelected->ImgCalendar());
}

bool TQDRguiCalendarGrid::onThumbClick(const TKDguiThumbInfo& info)
{
    selectCalendar(info);
    return false;
}

// ---------------------------------------------------------------------------

TQDRguiAlbumBackground::TQDRguiAlbumBackground(IQDRguiAlbumBackgroundNotif* notif, QWidget* parent)
    : TQDRguiPictureGallery(parent), fNotif(notif)
{
}

TQDRguiAlbumBackground::~TQDRguiAlbumBackground()
{
    forgetInBitmapCache();
    fNotif = nullptr;
}

void TQDRguiAlbumBackground::selectBgAlbum(const TKDguiThumbInfo& info)
{
    // No choice is remembered here, so a second click on the same background is reported again,
    // and the lookup result is handed on unchecked.
    if (fNotif)
        fNotif->onBgAlbumSelectedChanged(this, fNotif->getBgAlbumDataByIndice(info.indice));
}

bool TQDRguiAlbumBackground::applyToAllPages()
{
    // Passes on the notifier's answer; false can also mean that there is no notifier.
    return fNotif && fNotif->applyToAllPages(this);
}

std::vector<TKDguiThumbEntry> TQDRguiAlbumBackground::onThumbListEnumerable()
{
    return fNotif ? entriesOf(fNotif->getBgAlbumDataList()) : std::vector<TKDguiThumbEntry>();
}

int TQDRguiAlbumBackground::onThumbListCount()
{
    return fNotif ? int(fNotif->getBgAlbumDataList().size()) : 0;
}

TImageSource* TQDRguiAlbumBackground::entryPicture(TKDguiThumbEntry entry) const
{
    const auto* background = static_cast<const TBgAlbumData*>(entry);
    return background ? background->Image() : nullptr;
}

bool TQDRguiAlbumBackground::onThumbClick(const TKDguiThumbInfo& info)
{
    selectBgAlbum(info);
    return true;
}

// ---------------------------------------------------------------------------

TQDRguiCalendarBackground::TQDRguiCalendarBackground(IQDRguiCalendarBackgroundNotif* notif, QWidget* parent)
    : TQDRguiPictureGallery(parent), fNotif(notif)
{
}

TQDRguiCalendarBackground::~TQDRguiCalendarBackground()
{
    // Keeps the order used by the other galleries: this call first, then the notifier is cleared.
    forgetInBitmapCache();
    fNotif = nullptr;
}

void TQDRguiCalendarBackground::selectBgCalendar(const TKDguiThumbInfo& info)
{
    // As with album backgrounds, a repeated click is reported again.
    if (fNotif)
        fNotif->onBgCalendarSelectedChanged(this, fNotif->getBgCalendarDataByIndice(info.indice));
}

bool TQDRguiCalendarBackground::applyToAllPages()
{
    return fNotif && fNotif->applyToAllPages(this);
}

std::vector<TKDguiThumbEntry> TQDRguiCalendarBackground::onThumbListEnumerable()
{
    return fNotif ? entriesOf(fNotif->getBgCalendarDataList()) : std::vector<TKDguiThumbEntry>();
}

int TQDRguiCalendarBackground::onThumbListCount()
{
    return fNotif ? int(fNotif->getBgCalendarDataList().size()) : 0;
}

TImageSource* TQDRguiCalendarBackground::entryPicture(TKDguiThumbEntry entry) const
{
    const auto* tpl = static_cast<const TTemplateTervaloData*>(entry);
    // Only ImgRecto() serves as the thumbnail; a template without one shows the bare box.
    return tpl ? tpl->ImgRecto() : nullptr;
}

bool TQDRguiCalendarBackground::onThumbClick(const TKDguiThumbInfo& info)
{
    selectBgCalendar(info);
    return true;
}
