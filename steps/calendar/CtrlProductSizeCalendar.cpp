/*
 * Shows the calendar formats as tiles and turns the tapped one into a calendar in the order. The
 * tiles are made from the catalogue's templates, and each paints one preview page that it asks the
 * bitmap cache for, repainting until a complete rendering is there. A tap is checked first, may
 * pass through the description popup, and ends in the executeChoiceButtonClick that takes
 * pictures. That method hands the pictures over, replaces the old calendar and builds the new
 * pages. The current calendar and its grid are kept in the calendar workflow data, where the
 * start-month step reads them, so both are set before the workflow moves on.
 */
#include "steps/calendar/CtrlProductSizeCalendar.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainObserver.h"
#include "interfaces/records/Tarif2.h"
#include "interfaces/records/Tirage2.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/core/PrintOrder.h"
#include "order/images/OrderImageBase.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProductBase.h"
#include "service/catalog/TemplatesInfo.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "widgets/styled/StyledControl.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

// ---- tile -------------------------------------------------------------------

TProductCalendarSizeButton::TProductCalendarSizeButton(bool monthly, IMainFrame* main, QWidget* parent)
    : TProductSizeButton(monthly ? QStringLiteral("productsizecalendarmonthly") : QStringLiteral("productsizecalendarannual"),
                         parent)
{
    fMain = main;
    // The base applied the style while it was being built, when this
    // class's ApplyStyle could not run yet: the tile would keep the base's
    // placeholder frame.
    hookCalendarPaint();
}

// The paint handler captures this tile, so it is cleared before the tile's own members go; a late
// paint then finds no handler.
TProductCalendarSizeButton::~TProductCalendarSizeButton()
{
    // The drawing area outlives this part of the tile for a moment.
    if (fDrawCalendarLayout)
        fDrawCalendarLayout->SetPaintHandler({});
    // An exception leaving a destructor would end the program, so a failure to release the bitmap
    // is only traced.
    try {
        if (fMain)
            fMain->BitmapCacheCtrlDestroyed(this);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TProductCalendarSizeButton.Destroy"), &e);
    }
}

// The base runs first because fDrawLayout is its member: the hook then takes whatever drawing area
// the style has left there.
void TProductCalendarSizeButton::ApplyStyle()
{
    TProductSizeButton::ApplyStyle();
    hookCalendarPaint();
}

// May run repeatedly: it reads fDrawLayout again and replaces the handler. Without a drawing area
// it leaves the pointer null, which the other methods test for.
void TProductCalendarSizeButton::hookCalendarPaint()
{
    fDrawCalendarLayout = fDrawLayout;
    if (fDrawCalendarLayout)
        fDrawCalendarLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) {
            // The handler runs inside Qt's painting, which exceptions must not cross, so a failed
            // preview is traced and the tile stays as far as it was drawn.
            try {
                layoutCalendarPaint(painter, rect);
            } catch (const std::exception& e) {
                errorTrace(QStringLiteral("TProductCalendarSizeButton.layoutCalendarPaint"), &e);
            }
        });
}

void TProductCalendarSizeButton::hideEvent(QHideEvent* event)
{
    // A hidden tile gives its bitmap back to the cache.
    TProductSizeButton::hideEvent(event);
    // With the picture dropped too, a tile shown again starts from the white page until the cache
    // delivers. The preview calendar itself is kept.
    fLastGood = QImage();
    if (fMain)
        guarded("TProductCalendarSizeButton.hide", [this] { fMain->BitmapCacheCtrlDestroyed(this); });
}

// The bitmap passed in is not used: the repaint asks the cache again, and layoutCalendarPaint
// decides there whether the picture may be shown.
void TProductCalendarSizeButton::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    if (fDrawCalendarLayout)
        fDrawCalendarLayout->update();
}

// Draws shadow, white page, last good picture and outline, in that order. In between it asks the
// cache for the page at the present size, so painting is also what drives the loading: a picture
// that is not ready is requested here and appears in a later paint.
void TProductCalendarSizeButton::layoutCalendarPaint(QPainter& painter, const QRectF& area)
{
    QRectF rect = area;
    // A picture narrower than the area is centred: with an area 200 wide and a picture width of
    // 120 the page starts 40 from the left, and the inset below leaves it 118 wide.
    if (fPictureWidth > 0 && fPictureWidth < area.width())
        rect = QRectF(area.left() + (area.width() - fPictureWidth) / 2, area.top(), fPictureWidth, area.height());
    rect = rect.adjusted(1, 1, -1, -1);
    if (rect.width() < 2 || rect.height() < 2 || !fMain || !fCalendarProduct || !fTemplateTervaloData)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The shadow is three faint layers, the lowest and roundest first. They overlap next to the
    // page, so it is darkest there and fades downwards.
    for (int i = 3; i >= 1; --i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(rect.translated(0, i), 2 + i, 2 + i);
    }
    painter.fillRect(rect, Qt::white);
    auto calendar = WorkflowDataCalendar(fMain);
    // The preview is made once and kept, so product and template must be set before the first
    // paint; setting others later would not change it.
    if (!fCalendarPreview)
        fCalendarPreview = calendar->getPreview(fCalendarProduct, fTemplateTervaloData);
    // Until the template's layout is there the page shows without its frames.
    calendar->completePreview(fCalendarPreview.get(), fTemplateTervaloData);
    const TCustomizedPageArcList pages = fCalendarPreview->GetPagesList();
    TCustomizedPageBase* page = pages && pages->Count() > 0 ? pages->GetItem(0) : nullptr;
    IWorkflowDataSourcePtr source = WorkflowDataSourceOf(fMain);
    // The cache is asked for whole pixels, while the drawing below uses the exact rectangle and
    // scales the picture to it.
    const int w = int(std::lround(rect.width()));
    const int h = int(std::lround(rect.height()));
    // The design's front picture comes from the shop on first use (the
    // page's rendering downloads it). A rendering made before it was there
    // lacks the design, so the tile keeps its placeholder and renders the
    // page again a little later, less often the longer it waits, until the
    // front is there.
    TOrderImageBase* front = fTemplateTervaloData->ImgRecto();
    // A template without a front picture does not count as missing one, so its page is shown as
    // soon as it is rendered.
    const bool frontMissing = front && !front->GetIsImageSizeReady();
    if (page && source && w > 0 && h > 0) {
        if (!frontMissing && fRenderedWithoutFront) {
            // What was rendered while the front was missing goes.
            fRenderedWithoutFront = false;
            page->CacheInvalidate(nullptr);
        }
        // Each paint without the front drops the cached page, so that a rendering lacking the
        // design is not handed out again. The page is still requested below, since that request is
        // what fetches the front.
        if (frontMissing) {
            fRenderedWithoutFront = true;
            page->CacheInvalidate(nullptr);
            // One pending retry at a time: paints for other reasons must not start further timers.
            if (!fFrontRetryQueued) {
                fFrontRetryQueued = true;
                // The division is by whole numbers: the first eight retries wait 250 ms, the next
                // eight 500 ms, and from fFrontRetries 56 on the wait stays at 2000 ms.
                const int delay = std::min(250 * (1 + fFrontRetries / 8), 2000);
                ++fFrontRetries;
                // The tile is the timer's context, so nothing fires after its destruction. The
                // flag is cleared even when the tile is hidden; the retries then stop, and the
                // next paint after showing it can start them again.
                QTimer::singleShot(delay, this, [this] {
                    fFrontRetryQueued = false;
                    if (fDrawCalendarLayout && isVisible())
                        fDrawCalendarLayout->update();
                });
            }
        }
        // Start and end of use enclose the request and the copying of the image; fLastGood keeps
        // its own QImage for the drawing after that.
        fMain->BitmapCacheCtrlStartUse(this);
        std::shared_ptr<IOrderBitmap> bmp = fMain->BitmapCache(page, w, h, obm_sizeMax);
        // fLastGood changes only for a loaded bitmap rendered with the front. Otherwise the
        // previous picture stays on show, stretched to the new rectangle if the size has changed.
        if (bmp && bmp->IsBitmapLoaded(source->getBitmapTaskQueue(), static_cast<QObject*>(this), false) && !frontMissing)
            if (std::shared_ptr<IOrderBitmap2D> bitmap = bmp->Bitmap(); bitmap && bitmap->Data())
                fLastGood = bitmap->Data()->Image();
        fMain->BitmapCacheCtrlEndUse(this, true);
    }
    if (!fLastGood.isNull())
        painter.drawImage(rect, fLastGood);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

// ---- step ---------------------------------------------------------------------

namespace {
// Holds the step through a QPointer, so an event arriving after the step is gone does nothing.
class TSizeCalendarObserver : public IMainObserver {
public:
    explicit TSizeCalendarObserver(TCtrlProductSizeCalendar* step) : fStep(step) {}
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&) override
    {
        // The template previews can now be completed.
        if (event == moe_templateTervaloInfoLoaded && fStep && fStep->ScrollBox())
            fStep->ScrollBox()->viewport()->update();
    }
    QPointer<TCtrlProductSizeCalendar> fStep;
};
} // namespace

TCtrlProductSizeCalendar::TCtrlProductSizeCalendar(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlProductSizeBase(mainFrame, tabItem)
{
}

void TCtrlProductSizeCalendar::OnOpen(IMainFrame* mainFrame)
{
    TCtrlProductSizeBase::OnOpen(mainFrame);
    fObserver = std::make_shared<TSizeCalendarObserver>(this);
    fMain->EventObserverRegister(fObserver, moe_templateTervaloInfoLoaded);
}

// Undoes the registration made in OnOpen before the base closes. The reset makes a second close
// skip it.
void TCtrlProductSizeCalendar::OnClose()
{
    if (fObserver) {
        fMain->EventObserverUnregister(fObserver, moe_templateTervaloInfoLoaded);
        fObserver.reset();
    }
    TCtrlProductSizeBase::OnClose();
}

void TCtrlProductSizeCalendar::OnGetTopBarTitle(QString& text)
{
    text = fMain->QDRdesign() == qdrd_mobile ? ltxtSelectCalendarStyle.Text() : ltxtChooseACalendarSize.Text();
}

// Gives an empty text when the format has no price or one of undefined type. The price type
// decides whether the amount is read as packs or as money, as each has its own getter and
// formatting.
QString TCtrlProductSizeCalendar::priceTextOf(const Tirage2* product)
{
    const Tarif2* price = WorkflowDataCalendar(fMain)->getMinimumPrice(product);
    if (!price)
        return {};
    switch (price->TypeDeTarif()) {
    case ServiceEnums::Tarif_TypeTarif::Packs:
        return ltxtFrom.Text({fMain->pricePackToStr(price->CoutEnPacks(), true)});
    case ServiceEnums::Tarif_TypeTarif::EurosMagasin:
    case ServiceEnums::Tarif_TypeTarif::EurosCB:
        return ltxtFrom.Text({fMain->priceToStr(true, Currency::fromDouble(price->CoutEnPrix()))});
    case ServiceEnums::Tarif_TypeTarif::Undef:
        break;
    }
    return {};
}

// Reads both the product and the template, so a tile must have been given the two before this is
// called.
QString TCtrlProductSizeCalendar::sizeText(TProductCalendarSizeButton* tile)
{
    QString text = fMain->printFmtSizeLabel(tile->CalendarProduct(), tile->TemplateTervaloData()->TplTervalo(), plm_full);
    if (tile->CalendarProduct()->TemplateCalendrierMois())
        text += QStringLiteral(", ") + ltxtNPagesCalendar.Text({13});
    return text;
}

// Makes one tile per template, in catalogue order, each linked to the product the calendar data
// finds for that template. The tile's text, size and price come from that pair, so the setters
// come first.
void TCtrlProductSizeCalendar::onChoiceButtonListInit(std::vector<TCtrlPagingTileChoiceButton*>& list, QWidget* parent)
{
    auto calendar = WorkflowDataCalendar(fMain);
    const auto templates = calendar->getCalendarTemplateTervaloDataList();
    const bool monthly = calendar->getCalType() == TCalendarType::ct_month;
    for (int i = 0; i < templates->Count(); ++i) {
        TTemplateTervaloData* tpl = templates->GetItem(i);
        Tirage2* product = calendar->getCalendarProductFromTemplateTervaloData(tpl);
        auto* tile = new TProductCalendarSizeButton(monthly, fMain, parent);
        tile->hide();
        tile->setObjectName(QStringLiteral("ButtonCalendarSize%1").arg(i + 1));
        tile->setCalendarProduct(product);
        tile->setTemplateTervaloData(tpl);
        tile->setText(sizeText(tile));
        tile->fDisplayOrder = product->PositionAffichage();
        // The template's index fills the upper 32 bits and the format's id the lower ones, so two
        // templates of the same format still get different ids. Index 2 with format id 5 gives
        // 8589934597.
        tile->fId = (qint64(i) << 32) + qint64(TTirageProductBase::tirageFormatMakeID(product));
        // The product's sides are turned to match the template's paper. A 20 x 30 product with a
        // 30 x 20 paper is not the same way round, so fX becomes 30 and fY 20; these are the
        // proportions choiceButtonSizeRef reports.
        const bool same = product->TemplateLargeur() == tpl->TplTervalo()->LargeurPapier()
                          && product->TemplateHauteur() == tpl->TplTervalo()->HauteurPapier();
        tile->fX = same ? product->TemplateLargeur() : product->TemplateHauteur();
        tile->fY = same ? product->TemplateHauteur() : product->TemplateLargeur();
        tile->setPriceTxt(priceTextOf(product));
        list.push_back(tile);
    }
    // A stable sort, so tiles that compare as equal keep the order of the template list.
    std::stable_sort(list.begin(), list.end(), &TCtrlPagingTileChoiceBase::Compare);
}

void TCtrlProductSizeCalendar::choiceButtonClick(TCtrlPagingTileChoiceButton* button)
{
    auto* tile = dynamic_cast<TProductCalendarSizeButton*>(button);
    if (!tile)
        return;
    // Checked before anything is changed: a calendar cannot be built from a template that is not
    // ready, and the customer gets a message instead.
    if (!tile->TemplateTervaloData()->isReady())
        throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect.Text());
    if (!tile->CalendarProduct()->Description().isEmpty()) {
        TCtrlPopupProductInfo::Open(std::dynamic_pointer_cast<IProductInfoPopup>(shared_from_this()), tile,
                                    tile->getPriceTxt());
        return;
    }
    // An empty list pointer means that no pictures are supplied; those of the current calendar are
    // then looked up by the called method.
    executeChoiceButtonClick(tile, TImageArcList());
}

void TCtrlProductSizeCalendar::executeChoiceButtonClick(TTileButton* button, bool)
{
    if (auto* tile = dynamic_cast<TProductCalendarSizeButton*>(button))
        executeChoiceButtonClick(tile, TImageArcList());
}

// The upper limit is applied first and the lower one last, so the grid's first month wins when the
// grid is shorter than twelve months. With a grid from 24300 to 24323 and today 24315, the start
// 24316 is brought back to 24312, whose twelfth month is 24323.
int TCtrlProductSizeCalendar::defaultStartMonth(int today, int gridFrom, int gridTo)
{
    // Twelve months must fit in the grid, as in the previews and the
    // start-month lists (a start up to the grid's last month would leave
    // months without their grid).
    int start = today + 1;
    if (start > gridTo - 11)
        start = gridTo - 11;
    if (start < gridFrom)
        start = gridFrom;
    return start;
}

// Runs once for a plain choice. When the same monthly format is chosen again it only asks and
// returns; either answer clears the current calendar and calls it anew, so the second run finds
// none and does not ask again.
void TCtrlProductSizeCalendar::executeChoiceButtonClick(TProductCalendarSizeButton* tile, const TImageArcList& pictures)
{
    auto calendar = WorkflowDataCalendar(fMain);
    TPrintOrder* order = fMain->GetOrder();
    int quantity = 1;
    TImageArcList carried;
    TTemplateProduct* current = calendar->getCurrentCalendarProduct();
    if (current) {
        if (current->Tirage() == tile->CalendarProduct() && calendar->getCalType() == TCalendarType::ct_month) {
            // The answer may come after the step or the tile has gone, so both are held weakly and
            // tested again.
            QPointer<TProductCalendarSizeButton> kept(tile);
            std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
            auto step = [self]() { return std::dynamic_pointer_cast<TCtrlProductSizeCalendar>(self.lock()); };
            fMain->ConfirmYesNo(
                ltxtDoYouWantToDeleteTheCurrentCalendar.Text(),
                [step, kept, current]() {
                    // This shared pointer keeps the step alive to the end of the answer, although
                    // the nested call already moves the workflow on.
                    auto ctrl = step();
                    if (!ctrl || !kept)
                        return;
                    auto data = WorkflowDataCalendar(ctrl->fMain);
                    // The old calendar is held as a bare pointer, so it is compared with the
                    // current one before it is used; if another has taken its place, the answer is
                    // dropped.
                    if (data->getCurrentCalendarProduct() != current)
                        return;
                    // The pictures go to the new calendar, the old one out of the order.
                    TImageArcList list = TArcList<TOrderImageBase*>::Create();
                    for (TOrderImageBase* img : *current->ImgsAvailableList())
                        list->Add(img);
                    // Cleared before the nested call, which would otherwise ask the same question
                    // again and ignore the list passed to it.
                    data->setCurrentCalendarProduct(nullptr);
                    ctrl->executeChoiceButtonClick(kept, list);
                    // Deleted only now that the new calendar has adopted the pictures.
                    ctrl->fMain->GetOrder()->TemplateProductDel(current, false);
                    ctrl->fMain->orderChanged();
                },
                [step, kept]() {
                    auto ctrl = step();
                    if (!ctrl || !kept)
                        return;
                    // The old calendar stays in the order; a new one starts.
                    WorkflowDataCalendar(ctrl->fMain)->setCurrentCalendarProduct(nullptr);
                    ctrl->executeChoiceButtonClick(kept, TImageArcList());
                });
            return;
        }
        // Another format, or a single-page calendar, replaces the old one without asking. The
        // pictures are copied to a separate list because the old calendar is deleted below.
        carried = TArcList<TOrderImageBase*>::Create();
        for (TOrderImageBase* img : *current->ImgsAvailableList())
            carried->Add(img);
        quantity = current->Quantity();
    } else if (pictures) {
        carried = pictures;
    }

    TTemplateProduct* product = order->TemplateProductAdd(tile->CalendarProduct(), 1);
    // The pictures are adopted before the old calendar goes, so that none of
    // them is dropped from the order on the way.
    if (carried)
        for (TOrderImageBase* img : *carried)
            product->ImageUsedAdd(img);
    if (current) {
        // The current calendar is cleared first, so the workflow data does not point to a deleted
        // product.
        calendar->setCurrentCalendarProduct(nullptr);
        order->TemplateProductDel(current, false);
    }
    product->SetQuantity(quantity);
    calendar->setCurrentCalendarProduct(product);
    TTemplateTervaloData* tpl = tile->TemplateTervaloData();
    auto templates = calendar->templatesInfo();
    if (calendar->getCalType() == TCalendarType::ct_month) {
        TTemplateCalendar* grid = calendar->getCalendarGrid(tpl);
        product->SetTplType(TTemplateProduct::MonthCalendar);
        // Without a grid no calendar is set on the product, and the start is simply next month,
        // with no range to fit it into.
        if (grid)
            product->SetTplCal(grid->Calendar());
        const int today = TTemplateProduct::getTodayAsInt();
        product->SetDateStart(grid ? defaultStartMonth(today, grid->DateMin(), grid->DateMax()) : today + 1);
        // The start-month step takes its range from this grid; when it is null, that step offers
        // only the start set here.
        calendar->setCurrentCalendarGrid(grid);
        templates->BuildCalendarTemplate(fMain, product, tpl, grid);
    } else {
        product->SetTplType(TTemplateProduct::ClassicTemplate);
        // Clears a grid left from an earlier monthly choice.
        calendar->setCurrentCalendarGrid(nullptr);
        templates->BuildClassicTemplate(fMain, product, tpl);
    }
    // User frames are added to the pages just built, so this follows the build, and the filling
    // follows the adding.
    calendar->addFrameUserIfNeeded();
    calendar->autofillUserFramesToDo();
    fMain->orderChanged();
    fMain->goWorkflowNext(true);
}

QString TCtrlProductSizeCalendar::choiceButtonTitle(TTileButton* button)
{
    auto* tile = dynamic_cast<TProductCalendarSizeButton*>(button);
    return tile ? sizeText(tile) : QString();
}

QString TCtrlProductSizeCalendar::choiceButtonDescription(TTileButton* button)
{
    auto* tile = dynamic_cast<TProductCalendarSizeButton*>(button);
    return tile ? tile->CalendarProduct()->Description() : QString();
}

// Makes a separate tile with the same product, template and measures, which paints its own
// preview. It has no parent, so it belongs to the caller until it is given one, and it is disabled
// so that it takes no clicks. A button of another kind gives null.
TTileButton* TCtrlProductSizeCalendar::choiceButtonPreview(TTileButton* button)
{
    auto* tile = dynamic_cast<TProductCalendarSizeButton*>(button);
    if (!tile)
        return nullptr;
    auto* copy = new TProductCalendarSizeButton(tile->CalendarProduct()->TemplateCalendrierMois(), fMain, nullptr);
    copy->setCalendarProduct(tile->CalendarProduct());
    copy->setTemplateTervaloData(tile->TemplateTervaloData());
    copy->fDisplayOrder = tile->fDisplayOrder;
    copy->fId = tile->fId;
    copy->fX = tile->fX;
    copy->fY = tile->fY;
    copy->setEnabled(false);
    return copy;
}

// A button of another kind gives -1 x -1, which Qt treats as an invalid size.
QSizeF TCtrlProductSizeCalendar::choiceButtonSizeRef(TTileButton* button)
{
    auto* tile = dynamic_cast<TProductCalendarSizeButton*>(button);
    return tile ? QSizeF(tile->fX, tile->fY) : QSizeF(-1, -1);
}
