/*
 * Offers the designs that fit the chosen card format and turns the picked one into a product of
 * the order. A click leads to commit, either directly or by way of the information popup, which
 * works through the choiceButton methods and executeChoiceButtonClick. If a card of the same
 * format is already being made, commit asks first and runs again from the answer. Each tile owns a
 * preview product that it completes while painting, and the step listens for arriving design data
 * between OnOpen and OnClose.
 */
#include "steps/card/CtrlCardBackground.h"

#include "steps/card/CardPreviewPaint.h"
#include "steps/card/CtrlProductSizeCard.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Tirage2.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/products/TemplateProduct.h"
#include "service/catalog/TemplatesInfo.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "widgets/styled/StyledControl.h"

#include <QTimer>

void registerPictureTileStyles();

// ---- tile -------------------------------------------------------------------

TCardBackgroundButton::TCardBackgroundButton(IMainFrame* main, Tirage2* cardProduct, TTemplateTervaloData* tpl,
                                             QWidget* parent)
    : TProductButtonText3lines(nullptr, parent), fTemplateTervaloData(tpl), fMain(main), fCardProduct(cardProduct)
{
    registerPictureTileStyles();
    SetStyleLookup(QStringLiteral("productpicturetile"));
}

TCardBackgroundButton::~TCardBackgroundButton()
{
    // Tells the cache that this control is going away, and keeps any failure from leaving the
    // destructor.
    try {
        if (fMain)
            fMain->BitmapCacheCtrlDestroyed(this);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCardBackgroundButton.Destroy"), &e);
    }
}

bool TCardBackgroundButton::paintPreview(QPainter& painter, const QRectF& rect)
{
    auto card = WorkflowDataCard(fMain);
    // Made once per tile: the preview fills its frames with sample pictures.
    if (!fCardPreview) {
        fCardPreview = card->getPreview(fCardProduct, fTemplateTervaloData);
        fPreviewComplete = false;
    }
    // Tried again on each paint until it succeeds, then not repeated for this preview.
    if (!fPreviewComplete) {
        fPreviewComplete = card->completePreview(fCardPreview.get(), fTemplateTervaloData);
        // Runs once, on completion, so that no page bitmap cached from the half-filled state is
        // used again.
        if (fPreviewComplete)
            for (TCustomizedPageBase* page : *fCardPreview->GetPagesList())
                page->CacheInvalidate(nullptr);
    }
    // An unfinished preview is not drawn: its frames are still being filled
    // on this thread, and a drawing on the bitmap queue would read them. The
    // tile looks again shortly, whatever event brings the design's layout.
    if (!fPreviewComplete) {
        // The tile is the timer's context, so the call is dropped if the tile is destroyed first.
        // The part is checked again because the style may be freed within the 150 ms. A paint that
        // still finds the preview unfinished starts the next wait.
        QTimer::singleShot(150, this, [this]() {
            if (fDrawCardLayout)
                fDrawCardLayout->update();
        });
        return false;
    }
    const auto pages = fCardPreview->GetPagesList();
    // A preview without pages has nothing to wait for and counts as complete.
    if (!pages || pages->Count() == 0)
        return true;
    // Only the first page is shown, even for a design with a back; its size gives the blank sheet
    // its proportions.
    TCustomizedPageBase* page = pages->GetItem(0);
    const bool drawn = cardPreviewPaint(fMain, this, page, painter, rect, page->PageWidth(), page->PageHeight());
    return drawn && fPreviewComplete;
}

void TCardBackgroundButton::ApplyStyle()
{
    TProductButtonText3lines::ApplyStyle();
    fDrawCardLayout = findPart<TStyledPaintPart>(QStringLiteral("drawlayout"));
    if (fDrawCardLayout)
        fDrawCardLayout->SetPaintHandler([this](QPainter& painter, const QRectF& rect) {
            // The result is kept for PreviewPainted, since the paint handler itself returns
            // nothing.
            guarded("TCardBackgroundButton.Paint", [&] { fPreviewPainted = paintPreview(painter, rect); });
        });
    // The drawn preview takes the place of the base tile's SVG picture.
    if (fSVGImage)
        fSVGImage->hide();
}

void TCardBackgroundButton::FreeStyle()
{
    // Forgotten before the base frees the style; the waiting timer and OnOrderBitmapLoaded then
    // find null and do nothing.
    fDrawCardLayout = nullptr;
    TProductButtonText3lines::FreeStyle();
}

void TCardBackgroundButton::hideEvent(QHideEvent* event)
{
    // A hidden tile keeps no bitmap in the cache.
    try {
        // The flag is true here, whereas cardPreviewPaint passes false after each drawing. A tile
        // shown again requests its bitmap anew when it paints.
        if (fMain)
            fMain->BitmapCacheCtrlEndUse(this, true);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCardBackgroundButton.hide"), &e);
    }
    TProductButtonText3lines::hideEvent(event);
}

void TCardBackgroundButton::OnOrderBitmapLoaded(const std::shared_ptr<IOrderBitmap>&)
{
    // The repaint runs through paintPreview again, and cardPreviewPaint now finds the bitmap
    // loaded.
    if (fDrawCardLayout)
        fDrawCardLayout->update();
}

// ---- step ---------------------------------------------------------------------

TCtrlCardBackground::TCtrlCardBackground(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlProductChoiceBase(mainFrame, tabItem)
{
    fGrid.btnPerRowMax = 6;
}

void TCtrlCardBackground::OnOpen(IMainFrame* mainFrame)
{
    TCtrlProductChoiceBase::OnOpen(mainFrame);
    // The mobile design names the step in its top bar already.
    if (fMain->QDRdesign() != qdrd_mobile)
        setPageTitle(ltxtBrowseDesigns.Text());
    // Needs the step to be held by a shared_ptr, and must be matched by the call in OnClose with
    // the same event.
    fMain->EventObserverRegister(std::dynamic_pointer_cast<IMainObserver>(shared_from_this()),
                                 moe_templateTervaloInfoLoaded);
}

void TCtrlCardBackground::OnClose()
{
    // Unregistered before the base closes the step, so no event arrives while it is being taken
    // down.
    fMain->EventObserverUnregister(std::dynamic_pointer_cast<IMainObserver>(shared_from_this()),
                                   moe_templateTervaloInfoLoaded);
    TCtrlProductChoiceBase::OnClose();
}

void TCtrlCardBackground::OnGetTopBarTitle(QString& text)
{
    text = ltxtBrowseDesigns.Text();
}

void TCtrlCardBackground::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&)
{
    if (event == moe_templateTervaloInfoLoaded && fLayoutContainer) {
        // Repainting makes an unfinished preview try again at once instead of waiting for its
        // timer.
        for (TTileButton* tile : fButtonList)
            tile->update();
        fLayoutContainer->update();
    }
}

// Compares a design's format with the chosen one. For 105 x 148, a design of 148 x 105 fits and
// one of 105 x 150 does not. A two-sided format needs a back picture, but a design with a back
// also fits a one-sided format. A missing format on either side never fits.
bool TCtrlCardBackground::templateFits(const Tirage2* chosen, const Tirage2* ofTemplate, bool hasBackPicture)
{
    if (chosen == nullptr || ofTemplate == nullptr)
        return false;
    if (chosen->TemplateRectoVerso() && !hasBackPicture)
        return false;
    const int h = chosen->TemplateHauteur();
    const int w = chosen->TemplateLargeur();
    return (ofTemplate->TemplateHauteur() == h && ofTemplate->TemplateLargeur() == w)
           || (ofTemplate->TemplateHauteur() == w && ofTemplate->TemplateLargeur() == h);
}

void TCtrlCardBackground::buildButtonList()
{
    auto card = WorkflowDataCard(fMain);
    // When no format has been chosen this is null, templateFits refuses every design and the list
    // stays empty.
    Tirage2* chosen = card->getCardProduct();
    for (TTemplateTervaloData* tpl : *card->getCardTemplateTervaloDataList()) {
        Tirage2* format = nullptr;
        try {
            format = card->getCardProductFromTemplateTervaloData(tpl);
        } catch (const EappBase& e) {
            // A design no product of the road prints is not offered.
            errorTrace(QStringLiteral("TCtrlCardBackground.buildButtonList"), &e);
            continue;
        }
        if (!templateFits(chosen, format, tpl->ImgVerso() != nullptr))
            continue;
        // The tile gets the chosen format, not the design's own, so a design matched the other way
        // round is still ordered in the format the customer picked.
        auto* tile = new TCardBackgroundButton(fMain, chosen, tpl, fLayoutContainer);
        tile->hide();
        tile->setObjectName(QStringLiteral("ButtonCardBackground%1").arg(tpl->TplTervalo()->Id()));
        connect(tile, &TFloatingButtonImage::clicked, this, [this, tile] {
            guarded("TCtrlCardBackground.buttonCardBackgroundClick", [&] { buttonCardBackgroundClick(tile); });
        });
        fButtonList.push_back(tile);
    }
    fGrid.buttonWidth = 125;
    fGrid.buttonHeight = 110;
    if (fMain->QDRdesign() == qdrd_mobile)
        fGrid.btnPerRowMax = 2;
}

void TCtrlCardBackground::buttonCardBackgroundClick(TCardBackgroundButton* button)
{
    // Stops before anything in the order changes; the exception goes to the guarded call around
    // the click.
    if (!button->fTemplateTervaloData->isReady())
        throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect.Text());
    // With a description the popup comes first and the choice continues from there; without one
    // the design is taken at once.
    if (button->fCardProduct != nullptr && !button->fCardProduct->Description().isEmpty()) {
        const QString priceTxt =
            TCtrlProductSizeCard::priceText(fMain, WorkflowDataCard(fMain)->getMinimumPrice(button->fCardProduct));
        TCtrlPopupProductInfo::Open(std::dynamic_pointer_cast<IProductInfoPopup>(shared_from_this()), button, priceTxt);
        return;
    }
    executeChoiceButtonClick(button, false);
}

QString TCtrlCardBackground::choiceButtonTitle(TTileButton* button)
{
    auto* tile = dynamic_cast<TCardBackgroundButton*>(button);
    return tile && tile->fCardProduct ? fMain->printFmtSizeLabel(tile->fCardProduct, nullptr, plm_full) : QString();
}

QString TCtrlCardBackground::choiceButtonDescription(TTileButton* button)
{
    auto* tile = dynamic_cast<TCardBackgroundButton*>(button);
    return tile && tile->fCardProduct ? tile->fCardProduct->Description() : QString();
}

TTileButton* TCtrlCardBackground::choiceButtonPreview(TTileButton* button)
{
    auto* tile = dynamic_cast<TCardBackgroundButton*>(button);
    if (!tile)
        return nullptr;
    // A second tile with its own preview product, as the first tile does not share the one it
    // owns. It has no parent, so the receiver must take care of it, and it lets mouse events
    // through.
    auto* preview = new TCardBackgroundButton(fMain, tile->fCardProduct, tile->fTemplateTervaloData, nullptr);
    preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    return preview;
}

void TCtrlCardBackground::executeChoiceButtonClick(TTileButton* button, bool)
{
    auto* tile = dynamic_cast<TCardBackgroundButton*>(button);
    if (tile == nullptr)
        return;
    commit(tile, nullptr);
}

// Puts the design into the order. A current card of the same format leads to a question and a
// return with the order untouched. One of another format is replaced without asking and hands on
// its pictures and quantity. With no current card the passed pictures are used, and null means
// none. Both answers clear the current card before calling commit again, so the second call cannot
// ask again.
void TCtrlCardBackground::commit(TCardBackgroundButton* button, const TImageArcList& passed)
{
    auto card = WorkflowDataCard(fMain);
    TPrintOrder* order = fMain->GetOrder();
    int quantity = 1;
    TImageArcList pictures;
    if (TTemplateProduct* current = card->getCurrentCardProduct()) {
        // Formats are the same when their ids match; if either one is missing they count as
        // different.
        const bool sameFormat = current->Tirage() && button->fCardProduct
                                && current->Tirage()->Id() == button->fCardProduct->Id();
        if (sameFormat) {
            const QString question = current->IsDesignerPrint() ? ltxtDoYouWantToDeleteTheCurrentDesigner.Text()
                                                                : ltxtDoYouWantToDeleteTheCurrentCard.Text();
            // The answer comes later, when the step may be closed or the tile gone, so neither is
            // kept alive or assumed to exist. The current card is still cleared in that case, but
            // no new one is made.
            std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
            QPointer<TCardBackgroundButton> tile(button);
            IMainFrame* main = fMain;
            auto yes = [self, tile, main] {
                auto step = std::dynamic_pointer_cast<TCtrlCardBackground>(self.lock());
                auto data = WorkflowDataCard(main);
                TTemplateProduct* old = data->getCurrentCardProduct();
                // Read at the time of the answer and before the deletion, because the list is
                // reached through the card that is about to go.
                TImageArcList kept = old ? old->ImgsAvailableList() : nullptr;
                if (old)
                    main->GetOrder()->TemplateProductDel(old, false);
                data->setCurrentCardProduct(nullptr);
                if (step && tile)
                    step->commit(tile, kept);
            };
            auto no = [self, tile, main] {
                auto step = std::dynamic_pointer_cast<TCtrlCardBackground>(self.lock());
                // The card stays in the order; the new one starts without pictures.
                WorkflowDataCard(main)->setCurrentCardProduct(nullptr);
                if (step && tile)
                    step->commit(tile, nullptr);
            };
            // Asked once the information popup that led here has closed:
            // its closing would otherwise close the question with it.
            fMain->GuiQueueAddCall([main, question, yes, no] { main->ConfirmYesNo(question, yes, no); }, false);
            return;
        }
        // Pictures and quantity must be read before the deletion that follows.
        pictures = current->ImgsAvailableList();
        quantity = current->Quantity();
        order->TemplateProductDel(current, false);
        card->setCurrentCardProduct(nullptr);
    } else if (passed) {
        pictures = passed;
    }

    TTemplateProduct* product = order->TemplateProductAdd(button->fCardProduct, 1);
    product->SetTplType(card->getMode());
    if (pictures) {
        // A new list, so that later changes to one product's pictures do not show up in another's;
        // the images themselves are shared, as only pointers are copied.
        auto copy = TArcList<TOrderImageBase*>::Create();
        for (TOrderImageBase* img : *pictures)
            copy->Add(img);
        product->SetImgsAvailableList(copy);
    }
    product->SetQuantity(quantity);
    card->templatesInfo()->BuildClassicTemplate(fMain, product, button->fTemplateTervaloData);
    // Set before the two calls below, which take no product and so depend on what the card data
    // holds.
    card->setCurrentCardProduct(product);
    card->addFrameUserIfNeeded();
    card->autofillUserFramesToDo();
    // Announced once the product is complete, and before the next step opens.
    fMain->orderChanged();
    fMain->goWorkflowNext(true);
}
