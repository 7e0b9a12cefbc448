/*
 * Turns the current order into the rows, total and options of the cart screen, and carries the
 * customer's choices back into that order. OnOpen builds or finds the widgets, connects the
 * buttons, loads the lines and then registers for three main-frame events; OnClose undoes this.
 * Events lead to cartReload when the set of products changed and to refreshTotal when amounts did.
 * The lines report back through askProductDel, askProductTransfert, askOrderChanged and
 * refreshOption. fShoppingCartList and fShoppingCartOptionDictionary mirror the rows in fColumn,
 * so a row has to leave its container before its widget is freed.
 */
#include "checkout/cart/CtrlShoppingCart.h"

#include "checkout/CheckoutForm.h"
#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Photographe2.h"
#include "order/core/PrintOrder.h"
#include "platform/gui/ScaleLayer.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "steps/workflow/WorkflowDataCalendar.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "steps/workflow/WorkflowDataPrint.h"

#include <QAction>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace checkoutform;

namespace {

// A step is identified by its class's meta-object. Looking it up by class name lets the cart send
// the customer to other steps without including their headers, so a renamed step class has to be
// renamed in these strings too.
TWorkflowStep stepOf(const char* name)
{
    return TWorkflowStepClasses::Step(QLatin1String(name));
}

// These heights repeat the fixed heights set in the constructors of TShoppingCartLineBase and
// TShoppingCartOptionLine. columnHeightUpdate calculates with them, so a change has to be made in
// both places.
constexpr int LineHeight = 111;
constexpr int LineHeightMobile = 102;
constexpr int OptionHeight = 46;

const TLangText ltxtCartEmpty(QStringLiteral(u"Your cart is empty."));

} // namespace

TCtrlShoppingCart::TCtrlShoppingCart(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem) {}

TCtrlShoppingCart::~TCtrlShoppingCart() = default;

bool TCtrlShoppingCart::mobile() const
{
    return fMain->QDRdesign() == qdrd_mobile;
}

// The step has to be owned by a shared_ptr already, since shared_from_this throws otherwise, so
// this cannot be used in the constructor. The result shares that ownership, and registering and
// unregistering therefore name the same observer object.
std::shared_ptr<IMainObserver> TCtrlShoppingCart::asObserver()
{
    return std::dynamic_pointer_cast<IMainObserver>(shared_from_this());
}

// The widgets belong to the tab item, not to the step. They are built when the tab lacks them; the
// member pointers are looked up in both cases, so a step that meets an already built tab gets them
// as well.
void TCtrlShoppingCart::buildForm()
{
    QWidget* tab = fStepTabItem;
    if (!tab->findChild<QWidget*>(QStringLiteral("layoutShoppingCartContent"))) {
        auto* column = qobject_cast<QVBoxLayout*>(tab->layout());
        if (!column)
            column = new QVBoxLayout(tab);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* scroll = new QScrollArea(tab);
        scroll->setObjectName(QStringLiteral("VertScrollBoxShoppingCart"));
        // The content follows the width of the viewport and there is no horizontal bar, so a row
        // has to fit whatever width it is given; TCartDescription cuts its text for that reason.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        platform::setStyleLookup(scroll, QStringLiteral("ShoppingCartScroll"));
        QWidget* content = widget(nullptr, QStringLiteral("layoutShoppingCartContent"), QStringLiteral("ShoppingCartContent"));
        auto* lines = new QVBoxLayout(content);
        lines->setSpacing(10);
        // Said where the lines would be, rather than an empty column.
        QLabel* empty = label(content, QStringLiteral("TextShoppingCartEmpty"), ltxtCartEmpty.Text(),
                              QStringLiteral("ShoppingCartEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->hide();
        // The order in this column matters: product lines are inserted from index 0, ahead of this
        // label, and option lines just before the stretch, which has to stay the last item.
        lines->addWidget(empty);
        lines->addStretch(1);
        // The content was created without a parent. The scroll area takes ownership here, which
        // also places it below the tab so that the lookups by name can find it.
        scroll->setWidget(content);
        column->addWidget(scroll, 1);

        QWidget* checkout = widget(tab, QStringLiteral("LayoutShoppingCartCheckout"), QStringLiteral("ShoppingCartCheckout"));
        auto* checkoutRow = new QHBoxLayout(checkout);
        checkoutRow->setContentsMargins(10, 0, 10, 0);
        checkoutRow->setSpacing(10);
        QWidget* bottom = widget(checkout, QStringLiteral("LayoutShoppingCartBottom"));
        auto* bottomColumn = new QVBoxLayout(bottom);
        bottomColumn->setContentsMargins(0, 0, 0, 0);
        bottomColumn->setSpacing(10);
        QWidget* subTotal = widget(bottom, QStringLiteral("LayoutShoppingCartSubTotal"));
        auto* subTotalRow = new QHBoxLayout(subTotal);
        subTotalRow->setContentsMargins(0, 0, 0, 0);
        subTotalRow->addWidget(
            label(subTotal, QStringLiteral("TextShoppingCartSubTotal"), QString(), QStringLiteral("ShoppingCartSubTotal")), 0,
            Qt::AlignRight);
        bottomColumn->addStretch(1);
        bottomColumn->addWidget(subTotal);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        buttons->addWidget(button(bottom, QStringLiteral("ButtonShoppingCartHome"), QStringLiteral("Continue Shopping"),
                                  QStringLiteral("BackBtnPrevious")));
        buttons->addWidget(button(bottom, QStringLiteral("ButtonShoppingCartOrder"), ltxtCheckout.Text(),
                                  QStringLiteral("BackBtnNext")));
        bottomColumn->addLayout(buttons);
        bottomColumn->addStretch(1);
        // The bottom block is the row's single item at this point. Outside the mobile design
        // OnOpen inserts the cross-selling panel in front of it at index 0.
        checkoutRow->addWidget(bottom);
        column->addWidget(checkout);
    }
    // The names have to match the object names given above, because they are the sole link between
    // the built widgets and these members.
    layoutShoppingCartContent = find<QWidget>(tab, "layoutShoppingCartContent");
    VertScrollBoxShoppingCart = find<QScrollArea>(tab, "VertScrollBoxShoppingCart");
    LayoutShoppingCartCheckout = find<QWidget>(tab, "LayoutShoppingCartCheckout");
    LayoutShoppingCartBottom = find<QWidget>(tab, "LayoutShoppingCartBottom");
    LayoutShoppingCartSubTotal = find<QWidget>(tab, "LayoutShoppingCartSubTotal");
    TextShoppingCartSubTotal = find<QLabel>(tab, "TextShoppingCartSubTotal");
    ButtonShoppingCartHome = find<QPushButton>(tab, "ButtonShoppingCartHome");
    ButtonShoppingCartOrder = find<QPushButton>(tab, "ButtonShoppingCartOrder");
    // The content's layout is the QVBoxLayout made above, so the cast succeeds; OnOpen and
    // cartReload use fColumn without a further test.
    fColumn = qobject_cast<QVBoxLayout*>(layoutShoppingCartContent->layout());
}

void TCtrlShoppingCart::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    // The order is cleaned before any line exists, because the lines are given plain pointers to
    // its products.
    if (TPrintOrder* order = fMain->GetOrder())
        order->ProductsClean();
    buildForm();
    const bool isMobile = mobile();
    fColumn->setContentsMargins(isMobile ? 0 : 10, 10, isMobile ? 0 : 10, 10);
    // The buttons outlive a closing of the step, so the connections are kept for OnClose to cut.
    // Otherwise a second opening of the same step would run the action twice for one click.
    fHandlers << connect(ButtonShoppingCartOrder, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlShoppingCart.ButtonShoppingCartOrderClick", [this]() { fMain->goWorkflowNext(true); });
    });
    fHandlers << connect(ButtonShoppingCartHome, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlShoppingCart.ButtonShoppingCartHomeClick", [this]() {
            fMain->setWorkflowType(TWorkflowNone);
            fMain->goWorkflowStep(stepOf("TCtrlTileChoiceHomeProducts"), true);
        });
    });
    auto* checkoutRow = qobject_cast<QHBoxLayout*>(LayoutShoppingCartCheckout->layout());
    // Both branches set the visibility, height and cartScale explicitly, because the widgets
    // survive from one opening to the next and keep the values set earlier.
    if (isMobile) {
        LayoutShoppingCartSubTotal->hide();
        LayoutShoppingCartCheckout->setFixedHeight(55);
        ButtonShoppingCartHome->show();
        ButtonShoppingCartOrder->setMinimumSize(0, 0);
        ButtonShoppingCartOrder->setProperty("cartScale", QString());
    } else {
        // The panel lives for one opening and does not exist in the mobile design, which is why
        // its other uses in this class test the pointer first.
        fShoppingCartCrossSelling = new TShoppingCartCrossSelling(fMain, this, LayoutShoppingCartCheckout);
        checkoutRow->insertWidget(0, fShoppingCartCrossSelling, 1);
        fShoppingCartCrossSelling->show();
        LayoutShoppingCartSubTotal->show();
        LayoutShoppingCartCheckout->setFixedHeight(300);
        ButtonShoppingCartHome->hide();
        // The way on is the screen's first button: half as large again as
        // the others (its style doubles nothing but size and type).
        ButtonShoppingCartOrder->setMinimumSize(240, 0);
        ButtonShoppingCartOrder->setProperty("cartScale", QStringLiteral("large"));
    }
    // Qt does not reapply a style sheet when a dynamic property changes, so the new cartScale
    // needs this to show.
    platform::repolish(ButtonShoppingCartOrder);
    // The first load comes before the registrations, so an event from them finds the lines, the
    // total and the options already in place.
    cartReload();
    fMain->EventObserverRegister(asObserver(), moe_cartEmptiedOrReloaded);
    fMain->EventObserverRegister(asObserver(), moe_orderChanged);
    fMain->EventObserverRegister(asObserver(), moe_productVisibility);
    fObserving = true;
}

// Events and button clicks are cut off first, so nothing can ask for a refresh while the rows are
// being taken away.
void TCtrlShoppingCart::OnClose()
{
    if (fObserving) {
        // The flag pairs the registrations with their removal: a closing without an opening, or a
        // second closing, skips this block.
        fObserving = false;
        fMain->EventObserverUnregister(asObserver(), moe_cartEmptiedOrReloaded);
        fMain->EventObserverUnregister(asObserver(), moe_orderChanged);
        fMain->EventObserverUnregister(asObserver(), moe_productVisibility);
    }
    for (const QMetaObject::Connection& c : fHandlers)
        disconnect(c);
    fHandlers.clear();
    // Closing can start inside a line's own event handler, when a tap reopens a product, so
    // clearLines leaves the actual deletion to the event loop.
    clearLines();
    // Option lines are deleted at once. Their destructor cancels a refresh that is still queued
    // and would otherwise call this step after it closed.
    for (TShoppingCartOptionLine* line : fShoppingCartOptionDictionary)
        delete line;
    fShoppingCartOptionDictionary.clear();
    delete fShoppingCartCrossSelling.data();
    TCtrlStepBase::OnClose();
}

void TCtrlShoppingCart::OnGetTopBarTitle(QString& text)
{
    text = ltxtBasket.Text();
}

// The order's total as the cart action shows it; the action keeps its
// placeholder while it is off the screen, so the total is asked of the
// order the same way.
QString TCtrlShoppingCart::cartCaption() const
{
    try {
        if (TPrintOrder* order = fMain->GetOrder(); order && fMain->GetWebSvcPrintPrices())
            return fMain->priceToStr(order->totalPrice(), true);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlShoppingCart.cartCaption"), &e);
    }
    // Reached without an order, when prices are not to be shown, or when the calculation threw.
    // The action's own text then stands in, or an empty string if there is no such action.
    auto* cart = qobject_cast<QAction*>(fMain->GetFieldValueByName(QStringLiteral("ActionCart")));
    return cart ? cart->text() : QString();
}

void TCtrlShoppingCart::OnGetTopBarAltInfo(QString& text)
{
    text = ltxtSubtotal.Text({cartCaption()});
}

void TCtrlShoppingCart::OnStepNext()
{
    TPrintOrder* order = fMain->GetOrder();
    if (!order)
        throw EUser(ltxtYourCartIsEmptyYouCanTComplete);
    // The order is checked before the workflow type is cleared, so an exception from this first
    // check leaves the type as it was. The base class moves on after both checks have returned.
    order->Check();
    fMain->setWorkflowType(TWorkflowNone);
    order->Check();
    TCtrlStepBase::OnStepNext();
}

void TCtrlShoppingCart::OnStepResize(QWidget* tabControl)
{
    if (!tabControl || !LayoutShoppingCartBottom)
        return;
    // The scale is 1 from the reference width upwards and shrinks in proportion below it. On a
    // desktop tab 900 wide and 500 high, 900/1200 gives 0.75 and 500/600 gives 0.83; the smaller
    // one wins and the checkout area becomes 300 * 0.75 = 225 high. At a width of 600 the result
    // would be 150, so the floor of 160 applies.
    const double reference = mobile() ? 410 : 1200;
    double s = tabControl->width() < reference ? tabControl->width() / reference : 1;
    if (fShoppingCartCrossSelling && tabControl->height() < 600)
        s = std::min(s, tabControl->height() / 600.0);
    if (s != fBottomScale) {
        fBottomScale = s;
        // The mobile checkout bar keeps the 55 set in OnOpen whatever the scale.
        if (!mobile())
            LayoutShoppingCartCheckout->setFixedHeight(std::max(160, int(std::round(300 * s))));
    }
    if (fShoppingCartCrossSelling)
        fShoppingCartCrossSelling->relayout();
}

// A changed order refreshes the existing rows in place instead of rebuilding them, so a copy field
// the customer is typing in survives the change it caused.
void TCtrlShoppingCart::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&)
{
    switch (event) {
    case moe_cartEmptiedOrReloaded:
        cartReload();
        break;
    case moe_orderChanged:
        refreshTotal();
        break;
    case moe_productVisibility:
        if (fShoppingCartCrossSelling)
            fShoppingCartCrossSelling->refreshTiles();
        refreshTotal();
        break;
    default:
        break;
    }
}

// Works on a copy so that the member list is already empty when the widgets are touched. A line
// may be the sender of the signal being handled, hence deleteLater. Until the event loop frees
// them, the hidden lines still sit in fColumn but take up no room there.
void TCtrlShoppingCart::clearLines()
{
    const QList<TShoppingCartLineBase*> lines = fShoppingCartList;
    fShoppingCartList.clear();
    for (TShoppingCartLineBase* line : lines) {
        line->hide();
        line->deleteLater();
    }
}

void TCtrlShoppingCart::cartReload()
{
    clearLines();
    TPrintOrder* order = fMain->GetOrder();
    if (order) {
        const bool isMobile = mobile();
        QList<TShoppingCartLineBase*> lines;
        // Print products without content get no line; albums and templates are listed without that
        // test.
        for (TTirageProduct* product : order->TirageProducts())
            if (!product->IsEmpty())
                lines << new TShoppingCartLinePrint(fMain, product, this, layoutShoppingCartContent, isMobile);
        for (TAlbumProduct* product : order->AlbumsProducts())
            lines << new TShoppingCartLineAlbum(fMain, product, this, layoutShoppingCartContent, isMobile);
        for (TTemplateProduct* product : order->TemplatesProducts()) {
            if (product->IsCalendar())
                lines << new TShoppingCartLineCalendar(fMain, product, this, layoutShoppingCartContent, isMobile);
            else
                lines << new TShoppingCartLineCard(fMain, product, this, layoutShoppingCartContent, isMobile);
        }
        for (TShoppingCartLineBase* line : lines) {
            // The size of the list is the next free index: with two lines placed, the third goes
            // to index 2. New lines thus end up ahead of the empty-cart label and of old lines
            // still waiting for deletion.
            fColumn->insertWidget(int(fShoppingCartList.size()), line);
            fShoppingCartList << line;
            line->show();
        }
    }
    // The total is refreshed on its own because refreshOption returns before doing so when there
    // is no order or the option is not available.
    refreshTotal();
    refreshOption(sco_cd);
    refreshOption(sco_index);
}

void TCtrlShoppingCart::columnHeightUpdate()
{
    // Each row counts with the column's spacing of 10. Two product lines and one option on the
    // desktop need 2 * 121 + 56 = 298, and the final 10 makes it 308.
    const int lineStep = (mobile() ? LineHeightMobile : LineHeight) + 10;
    const int height = int(fShoppingCartList.size()) * lineStep + int(fShoppingCartOptionDictionary.size()) * (OptionHeight + 10);
    layoutShoppingCartContent->setMinimumHeight(height + 10);
}

void TCtrlShoppingCart::refreshTotal()
{
    // The label is null until buildForm has run; there is nothing to refresh before that.
    if (!TextShoppingCartSubTotal)
        return;
    TextShoppingCartSubTotal->setText(ltxtSubtotal.Text({cartCaption()}));
    // The label gives way to a product line or an option line, whichever is there.
    if (auto* empty = layoutShoppingCartContent->findChild<QLabel*>(QStringLiteral("TextShoppingCartEmpty")))
        empty->setVisible(fShoppingCartList.isEmpty() && fShoppingCartOptionDictionary.isEmpty());
    for (TShoppingCartLineBase* line : fShoppingCartList)
        line->refreshLine();
    fMain->updateTopBarInfo();
    columnHeightUpdate();
    productListStepsChanged();
}

void TCtrlShoppingCart::productListStepsChanged()
{
    TPrintOrder* order = fMain->GetOrder();
    const TWorkflowStep self = &staticMetaObject;
    // A missing order counts as not ready, just like one that cannot be printed yet.
    const bool ready = order && order->IsReadyToPrint();
    if (ready)
        fMain->setWorkflowStepNextMax(self);
    else
        fMain->setWorkflowStepMax(self);
    // Both optional steps start as hidden and are set on every pass, so a step shown earlier
    // disappears again once its conditions fail. The order has to be ready, on a kiosk and hold
    // more than direct prints; express also needs a shop with an express price above zero.
    bool express = false;
    bool details = false;
    if (ready && fMain->IsKiosk() && !order->HasOnlyDirectPrint()) {
        Photographe2* shop = fMain->GetWebSvcPhotographer();
        express = shop && shop->PrixExpress() > 0 && fMain->KDConnectionMode() != 20;
        details = fMain->customerDetailMode() != cdm_none;
    }
    fMain->setWorkflowStepVisible(stepOf("TCtrlOrderInfosAskExpress"), express);
    fMain->setWorkflowStepVisible(stepOf("TCtrlCustomerDetails"), details);
}

// An option ends in one of three states. Not available: neither line nor tile. Wanted: a line in
// the cart and no tile. Offered but not wanted: a tile with its price and no line. Going through
// all the cases here keeps the line and the tile from showing together.
void TCtrlShoppingCart::refreshOption(TShoppingCartOptions option)
{
    TPrintOrder* order = fMain->GetOrder();
    Photographe2* shop = fMain->GetWebSvcPhotographer();
    if (!order || !layoutShoppingCartContent)
        return;
    const bool kiosk = fMain->QDRdesign() == qdrd_kiosk;
    const bool labPrints = order->HasLabPrint();
    Currency price;
    bool available = false;
    bool wanted = false;
    if (option == sco_cd) {
        price = Currency::fromDouble(shop ? shop->PrixCd() : 0);
        // Both conditions in front are required: lab prints in the order and the kiosk design.
        // After that, a shop that burns CDs on the kiosk depends on the burner alone, so a price
        // of zero does not matter; for other shops the price has to be above zero.
        available = labPrints && kiosk &&
                    (shop && shop->CDburnOnKiosk() ? fMain->IsCdBurningAvailable() : price > Currency());
        wanted = order->CdWanted();
        // An option can lose its ground while it is chosen, for example when the last lab print is
        // deleted. The choice is withdrawn before the change is announced, otherwise the order
        // would keep an option that no line shows.
        if (!available && wanted) {
            order->SetCdWanted(false);
            wanted = false;
            fMain->orderChanged();
        }
    } else if (option == sco_index) {
        price = Currency::fromDouble(shop ? shop->PrixIndex() : 0);
        available = labPrints && price > Currency() && kiosk;
        wanted = order->IndexWanted();
        if (!available && wanted) {
            order->SetIndexWanted(false);
            wanted = false;
            fMain->orderChanged();
        }
    } else {
        throw EToDo();
    }
    const auto removeLine = [this, option]() {
        // take removes the entry before the widget goes and yields null when the option has no
        // line, so calling this for an absent line does nothing.
        if (TShoppingCartOptionLine* line = fShoppingCartOptionDictionary.take(option)) {
            line->hide();
            line->deleteLater();
        }
    };
    if (!available) {
        if (fShoppingCartCrossSelling)
            fShoppingCartCrossSelling->setOptionTile(option, false, QString());
        removeLine();
        columnHeightUpdate();
        return;
    }
    if (wanted) {
        if (fShoppingCartCrossSelling)
            fShoppingCartCrossSelling->setOptionTile(option, false, QString());
        TShoppingCartOptionLine* line = fShoppingCartOptionDictionary.value(option);
        if (!line) {
            line = new TShoppingCartOptionLine(fMain, this, option, layoutShoppingCartContent);
            fShoppingCartOptionDictionary.insert(option, line);
            // The last item of the column is the stretch, so one position before it places the
            // option below the product lines.
            fColumn->insertWidget(fColumn->count() - 1, line);
            line->show();
        }
        // Set for an existing line too, since the shop's price may differ from the one shown
        // before.
        line->setTotalPrice(price);
    } else {
        removeLine();
        if (fShoppingCartCrossSelling)
            fShoppingCartCrossSelling->setOptionTile(option, true, fMain->priceToStr(true, price));
    }
    refreshTotal();
    if (fShoppingCartCrossSelling)
        fShoppingCartCrossSelling->relayout();
}

void TCtrlShoppingCart::removeLine(TShoppingCartLineBase* line)
{
    // Taken out of the list first, so that the next refreshTotal no longer reaches it. The request
    // may stem from the line's own button, hence the delayed deletion.
    fShoppingCartList.removeAll(line);
    line->hide();
    line->deleteLater();
}

void TCtrlShoppingCart::askProductDel(TShoppingCartLineBase* line)
{
    // The product is remembered as a plain pointer. Until the check below has matched it against
    // the product of a line still in the cart, it serves for comparison and is not dereferenced.
    TProduct* product = line->getProduct();
    // Weak references, so that an open question neither keeps a closed step alive nor leaves a
    // dangling line behind.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    QPointer<TShoppingCartLineBase> target(line);
    // The answer comes later: both continuations check that the cart and its
    // line are still there, and that the line still shows that product.
    const auto cart = [self, target, product]() -> TCtrlShoppingCart* {
        auto step = std::dynamic_pointer_cast<TCtrlShoppingCart>(self.lock());
        if (!step || !target || !step->fShoppingCartList.contains(target.data()) || target->getProduct() != product)
            return nullptr;
        return step.get();
    };
    fMain->ConfirmYesNo(
        ltxtAreYouSureYouWantToDeleteProduct.Text({product->ProductLabel()}),
        [cart, target, product]() {
            TCtrlShoppingCart* step = cart();
            if (!step)
                return;
            // Kept in locals because the calls from orderChanged onwards may close the cart; after
            // that point step is not used again.
            IMainFrame* main = step->fMain;
            TPrintOrder* order = main->GetOrder();
            auto* print = dynamic_cast<TTirageProduct*>(product);
            auto* album = dynamic_cast<TAlbumProduct*>(product);
            auto* tpl = dynamic_cast<TTemplateProduct*>(product);
            // Tested before anything is removed, so an unsupported product leaves both the line
            // and the order untouched.
            if (!print && !album && !tpl)
                throw std::runtime_error("TCtrlShoppingCart.askProductDel/Yes: product not supported");
            // The line goes first: nothing refreshes it once its product is freed.
            step->removeLine(target.data());
            if (print)
                order->TirageProductDel(print, true);
            else if (album)
                order->AlbumProductDel(album, true);
            else
                order->TemplateProductDel(tpl, true);
            // The CD and the index depend on the order's lab prints, so deleting a print product
            // can withdraw them; this is settled before the change is announced.
            if (print) {
                step->refreshOption(sco_cd);
                step->refreshOption(sco_index);
            }
            main->orderChanged();
            // The last product gone: the order is given up (the cart closes).
            if (!order->HasProductsValid())
                main->orderCancel();
        },
        [cart, target, product]() {
            TCtrlShoppingCart* step = cart();
            if (!step)
                return;
            // The minus button or a typed 0 has already stored a quantity of 0 when the question
            // appears. Answering no brings the product back to one copy, while a product of 3
            // copies whose delete button was pressed keeps its 3.
            if (product->Quantity() <= 0)
                product->SetQuantity(1);
            target->refreshLine();
            target->editCopyCountUpdate();
            step->fMain->orderChanged();
        });
}

void TCtrlShoppingCart::askOrderChanged()
{
    fMain->orderChanged();
}

// The class of the line decides the route, because calendars and cards are both TTemplateProduct.
// In each branch the workflow data is reset first and then given the product, so the chosen
// product lands in the fresh data; the step change comes last, when the data and the workflow type
// are complete.
void TCtrlShoppingCart::askProductTransfert(TShoppingCartLineBase* line)
{
    fMain->deleteUserStepsList();
    TWorkflowStep target = nullptr;
    if (auto* print = dynamic_cast<TShoppingCartLinePrint*>(line)) {
        WorkflowDataReset<TWorkflowDataProductPrint>(fMain);
        WorkflowDataPrint(fMain)->setCurrentPrintProduct(print->PrintProduct());
        fMain->setWorkflowType(TWorkflowPrint);
        target = stepOf("TCtrlPrintCropCheck");
    } else if (auto* calendar = dynamic_cast<TShoppingCartLineCalendar*>(line)) {
        WorkflowDataReset<TWorkflowDataProductCalendar>(fMain);
        auto data = WorkflowDataCalendar(fMain);
        data->setCurrentCalendarProduct(calendar->CalendarProduct());
        // The same flag picks the calendar type, the workflow and the first step, so the three
        // agree.
        const bool monthly = calendar->CalendarProduct()->IsCalendarMonthly();
        data->setCalType(monthly ? TCalendarType::ct_month : TCalendarType::ct_year);
        fMain->setWorkflowType(monthly ? TWorkflowCalendarMonthly : TWorkflowCalendarAnnual);
        target = stepOf(monthly ? "TCtrlOverviewCalendar" : "TCtrlDesignCalendar");
    } else if (auto* album = dynamic_cast<TShoppingCartLineAlbum*>(line)) {
        WorkflowDataReset<TWorkflowDataProductAlbum>(fMain);
        WorkflowDataAlbum(fMain)->setCurrentAlbumProduct(album->AlbumProduct());
        fMain->setWorkflowType(TWorkflowAlbum);
        // An album that already has pages opens in its overview; one without pages starts at the
        // choice of theme.
        target = stepOf(album->AlbumProduct()->GetPagesList()->Count() > 0 ? "TCtrlOverviewAlbum" : "TCtrlAlbumTheme");
    } else if (auto* card = dynamic_cast<TShoppingCartLineCard*>(line)) {
        WorkflowDataReset<TWorkflowDataProductCard>(fMain);
        auto data = WorkflowDataCard(fMain);
        data->setCurrentCardProduct(card->CardProduct());
        data->setMode(card->CardProduct()->TplType());
        fMain->setWorkflowType(card->CardProduct()->TplType() == TTemplateProduct::DesignerPrint ? TWorkflowDesignerPrint
                                                                                                : TWorkflowCard);
        target = stepOf("TCtrlDesignCard");
    } else {
        throw std::runtime_error("TCtrlShoppingCart.askProductTransfert: product not supported");
    }
    fMain->goWorkflowStep(target, true);
}
