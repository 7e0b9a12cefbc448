/*
 * Runs the home step: five product family tiles and, in the home design, an area with the shop's
 * details below them. One table describes the families, and its row number links a tile to its
 * visibility, its click and the workflow it starts. OnOpen builds the area and the tiles, ends the
 * previous workflow and registers for events; OnClose unregisters and lets go of the tiles. A
 * click passes the terms check, resets the family's workflow data and moves on. The area's height
 * is booked in fHeightAlreadyUsed, so a change of height has to be booked there too.
 */
#include "steps/home/CtrlTileChoiceHomeProducts.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangText.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/ConditionsKioskUse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "order/core/PrintOrder.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "platform/gui/StyleLookup.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/popups/CtrlPopupInfo.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "steps/home/HomeButton.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The tile pictures live in this library's resources.
static void initHomeResources()
{
    // Q_INIT_RESOURCE must not be used inside a namespace, so this function stands outside the
    // unnamed one below. The flag limits the registration to the first step constructed.
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(steps_home);
}

namespace {

// Tells tileClick which workflow data to reset. Cards and designer prints share fr_card and differ
// by the cardMode of their table rows.
enum TFamilyReset { fr_print, fr_album, fr_calendar, fr_card };

// Vertical margins of the shop information area (its height comes on top).
constexpr int ShopInfoMarginTop = 8;
constexpr int ShopInfoMarginBottom = 16;
// With both margins the area is 100 + 8 + 16 = 124 high while the window is wide.
constexpr int ShopInfoHeight = 100;
// Below this width the details stack in one column.
constexpr int NarrowWidth = 700;

} // namespace

// A row's position is the family number that tileOf, tileClick and the loops over the tiles use,
// so a new or moved row has to be matched in tileOf and in the field list of OnOpen. cardMode is
// read for fr_card rows only.
struct TCtrlTileChoiceHomeProducts::TFamily {
    const char* name;
    // A pointer to the text object, not its string: the words are fetched when OnOpen makes the
    // tile.
    TLangText* text;
    const char* resId;
    TProductVisibilityType visibility;
    TFamilyReset reset;
    TTemplateProduct::TTemplateType cardMode;
    TWorkflowType workflow;
};

const TCtrlTileChoiceHomeProducts::TFamily* TCtrlTileChoiceHomeProducts::families()
{
    // The grid order.
    static const TFamily table[5] = {
        {"ButtonHomePrints", &ltxtPrints, "home_prints", pvt_print, fr_print, TTemplateProduct::None, TWorkflowPrint},
        {"ButtonHomePhotoBooks", &ltxtPhotoBooks, "home_photobooks", pvt_book, fr_album, TTemplateProduct::None,
         TWorkflowAlbum},
        {"ButtonHomeCalendars", &ltxtCalendars, "home_calendars", pvt_calendar, fr_calendar, TTemplateProduct::None,
         TWorkflowCalendarMonthly},
        {"ButtonHomeCards", &ltxtCards, "home_cards", pvt_card, fr_card, TTemplateProduct::ClassicTemplate,
         TWorkflowCard},
        {"ButtonHomeDesignerPrints", &ltxtDesignerPrints, "home_designer_prints", pvt_photoprod, fr_card,
         TTemplateProduct::DesignerPrint, TWorkflowDesignerPrint},
    };
    return table;
}

TCtrlTileChoiceHomeProducts::TCtrlTileChoiceHomeProducts(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlTileChoiceBase(mainFrame, tabItem)
{
    initHomeResources();
    fGrid.buttonWidthMax = 800;
}

TCtrlTileChoiceHomeProducts::~TCtrlTileChoiceHomeProducts() = default;

std::shared_ptr<IMainObserver> TCtrlTileChoiceHomeProducts::asObserver()
{
    // shared_from_this needs a shared_ptr that owns the step, so this cannot be called from the
    // constructor or the destructor.
    return std::dynamic_pointer_cast<IMainObserver>(shared_from_this());
}

THomeButton* TCtrlTileChoiceHomeProducts::tileOf(int family) const
{
    // Same order as families(). After OnClose the entries are null, and a number outside 0 to 4
    // gives null as well, so callers have to check the result.
    THomeButton* const tiles[5] = {ButtonHomePrints, ButtonHomePhotoBooks, ButtonHomeCalendars, ButtonHomeCards,
                                   ButtonHomeDesignerPrints};
    return family >= 0 && family < 5 ? tiles[family] : nullptr;
}

void TCtrlTileChoiceHomeProducts::OnOpen(IMainFrame* mainFrame)
{
    TCtrlTileChoiceBase::OnOpen(mainFrame);
    resetEditorLeftovers();
    fMain->deleteUserStepsList();

    // buildShopInfo sets the pointers that shopInfoFit works on. The height is settled while
    // fShopInfoReserved is still false, so shopInfoFit books nothing itself and the final height
    // is added once below.
    buildShopInfo();
    shopInfoFit();
    if (fMain->QDRdesign() == qdrd_home) {
        setPageTitle(ltxtWelcomeToApp.Text());
        // The area's place is kept below the tiles whether it shows or not:
        // the shop's details arriving with the catalogue then lay no tile
        // out again.
        if (LayoutHomeProductsShopInfo != nullptr) {
            fHeightAlreadyUsed += LayoutHomeProductsShopInfo->maximumHeight();
            fShopInfoReserved = true;
            // Reset whenever this step changes fHeightAlreadyUsed; shopInfoFit does the same.
            fszFrm = QSizeF();
        }
        // Filling in the texts can make the area higher in a narrow window. Its place is booked by
        // now, so shopInfoFit adds only the difference.
        const bool common = fMain->getProductVisibility(pvt_common) == pvm_visible;
        if (common)
            refreshBottomShopInfos();
        shopInfoShow(common);
    } else {
        shopInfoShow(false);
    }

    // Addresses of the members, in the order of families(), so that the loop can fill them by row
    // number.
    THomeButton** fields[5] = {&ButtonHomePrints, &ButtonHomePhotoBooks, &ButtonHomeCalendars, &ButtonHomeCards,
                               &ButtonHomeDesignerPrints};
    for (int i = 0; i < 5; ++i) {
        const TFamily& family = families()[i];
        auto* tile = new THomeButton(fMain, svgDocMountain(), fLayoutContainer);
        tile->setObjectName(QLatin1String(family.name));
        tile->setText(family.text->Text());
        tile->setResId(QLatin1String(family.resId));
        // The row number is captured by value, so each tile keeps its own family after the loop.
        // With the step as context object, the connection ends when the step is destroyed.
        connect(tile, &TFloatingButtonImage::clicked, this, [this, i] { tileClick(i); });
        *fields[i] = tile;
    }

    // Coming home ends the road taken before: no workflow is set and the order's products are
    // cleaned. tileClick sets the next type.
    fMain->setWorkflowType(TWorkflowNone);
    if (TPrintOrder* order = fMain->GetOrder())
        order->ProductsClean();
    mobileButtonsUpdate();
    fMain->setWorkflowStepMax(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")));
    mediaForgottenCheck();
    // Registered last, so an event finds the area and the tiles already built.
    fMain->EventObserverRegister(asObserver(), moe_productVisibility);
    fMain->EventObserverRegister(asObserver(), moe_language);
    fObserving = true;
}

void TCtrlTileChoiceHomeProducts::OnClose()
{
    if (fObserving) {
        // The flag makes a second OnClose, or one without an OnOpen, skip the unregistering.
        fObserving = false;
        fMain->EventObserverUnregister(asObserver(), moe_productVisibility);
        fMain->EventObserverUnregister(asObserver(), moe_language);
    }
    // Done while the members still point to the tiles, because tileOf reads them. A click that
    // comes later no longer reaches tileClick.
    for (int i = 0; i < 5; ++i)
        if (THomeButton* tile = tileOf(i))
            disconnect(tile, nullptr, this, nullptr);
    // The tiles are let go here, not deleted. From now on tileOf gives null and buildButtonList
    // adds nothing.
    ButtonHomePrints = ButtonHomePhotoBooks = ButtonHomeCalendars = ButtonHomeCards = ButtonHomeDesignerPrints = nullptr;
    TCtrlTileChoiceBase::OnClose();
    // These buttons are found by name through the main frame and are not children made by this
    // step, so closing the step would not hide them.
    for (const char* name : {"ButtonMobileCart", "ButtonMobileShopInfo"})
        if (auto* button = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QLatin1String(name))))
            button->hide();
    // The area stays in the tab item, hidden, for the next opening.
    if (LayoutHomeProductsShopInfo != nullptr && !LayoutHomeProductsShopInfo->isHidden())
        shopInfoShow(false);
    // Lets the next OnOpen settle the height again before it books it.
    fShopInfoReserved = false;
}

void TCtrlTileChoiceHomeProducts::resetEditorLeftovers()
{
    // The picture editor's side panels may have been left pushed aside.
    if (auto* left = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("imageEditorActionsLayerLeft")))) {
        // Only the outer margin goes back to 0 and the other three sides keep their values; the
        // right panel is treated the same way, mirrored.
        QMargins m = left->contentsMargins();
        m.setLeft(0);
        left->setContentsMargins(m);
    }
    if (auto* right = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("imageEditorActionsLayerRight")))) {
        QMargins m = right->contentsMargins();
        m.setRight(0);
        right->setContentsMargins(m);
    }
    if (auto* hide = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("imageEditorPanelHideLeft"))))
        platform::setStyleLookup(hide, QStringLiteral("buttoncarretleftright"));
    if (auto* hide = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("imageEditorPanelHideRight"))))
        platform::setStyleLookup(hide, QStringLiteral("buttoncarretrightleft"));
}

void TCtrlTileChoiceHomeProducts::mobileButtonsUpdate()
{
    // Outside the mobile design both buttons are hidden whatever the visibility says. Within it,
    // the shop button follows pvt_common and the cart pvt_all.
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    if (auto* info = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("ButtonMobileShopInfo"))))
        info->setVisible(mobile && fMain->getProductVisibility(pvt_common) == pvm_visible);
    if (auto* cart = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("ButtonMobileCart"))))
        cart->setVisible(mobile && fMain->getProductVisibility(pvt_all) == pvm_visible);
}

void TCtrlTileChoiceHomeProducts::mediaForgottenCheck()
{
    if (fMain->QDRdesign() != qdrd_kiosk)
        return;
    // A missing order is treated like an unused one: the check goes on and the popup may open.
    // Once the order is in use, no reminder appears.
    TPrintOrder* order = fMain->GetOrder();
    if (order != nullptr && order->isUsed())
        return;
    // The cast gives null when the workflow's data source is of another type; then no popup opens.
    auto source = std::dynamic_pointer_cast<TWorkflowDataSource>(WorkflowDataSourceOf(fMain));
    if (source && source->HasDevicesDetected())
        openPopupMediaForgotten(fMain);
}

void TCtrlTileChoiceHomeProducts::buildButtonList()
{
    for (int i = 0; i < 5; ++i) {
        THomeButton* tile = tileOf(i);
        if (tile == nullptr)
            continue;
        const TProductVisibilityMode mode = fMain->getProductVisibility(families()[i].visibility);
        // The tile gets its mode even when it is left out of the grid. Only pvm_hidden leaves it
        // out; any other mode keeps its cell. The tiles come from OnOpen, so a rebuild chooses
        // among them and makes none.
        tile->setVisibilityMode(mode);
        if (mode != pvm_hidden)
            fButtonList.push_back(tile);
    }
    // Design size: the prints tile's width at the pictures' 800 x 560.
    if (ButtonHomePrints != nullptr && ButtonHomePrints->width() > 0) {
        // A prints tile 400 wide gives cells of 400 by 400 * 560 / 800 = 280. While its width is
        // still 0 the grid keeps the size it had.
        fGrid.buttonWidth = ButtonHomePrints->width();
        fGrid.buttonHeight = fGrid.buttonWidth * 560.0 / 800.0;
    }
}

void TCtrlTileChoiceHomeProducts::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&)
{
    if (event == moe_language) {
        // The title carries the application's name, so the shown text is no
        // dictionary key: it is built again in the new language.
        if (fMain->QDRdesign() == qdrd_home)
            setPageTitle(ltxtWelcomeToApp.Text());
        // A language change ends here, without a new tile list or layout.
        return;
    }
    if (event != moe_productVisibility)
        return;
    // Visibility can change while the step is open, so what OnOpen derived from it is worked out
    // again: the mobile buttons, the shop area and the tiles.
    mobileButtonsUpdate();
    if (fMain->QDRdesign() == qdrd_home) {
        const bool common = fMain->getProductVisibility(pvt_common) == pvm_visible;
        if (common)
            refreshBottomShopInfos();
        shopInfoShow(common);
    }
    // The list comes first: buildButtonList decides which tiles take a cell, and the sizes are
    // calculated for those.
    buttonListRebuild();
    tileChoiceSizeRecalc();
}

// ---- terms ------------------------------------------------------------------

bool TCtrlTileChoiceHomeProducts::checkCgv(const std::function<void()>& retry)
{
    // True lets the click go on. False means that a popup was opened and was given retry to call.
    // Without an order nothing counts as accepted, so terms that apply are asked for.
    TPrintOrder* order = fMain->GetOrder();
    const bool accepted = order != nullptr && order->acceptedCgv();
    if (fMain->IsKiosk()) {
        const ConditionsKioskUse2* conditions = fMain->GetWebSvcCondKioskUse();
        // A kiosk looks only at its conditions of use: missing or disabled ones do not hold the
        // customer up, and the shop's own terms below are not consulted.
        if (conditions == nullptr || !conditions->ConditionsEnabled() || accepted)
            return true;
        openPopupCondKioskUse(fMain, retry);
        return false;
    }
    // Elsewhere the popup opens only if all three hold: the shop has terms, they are not yet
    // accepted and accepting them is mandatory.
    if (fMain->GetWebSvcPhotographerCgv().isEmpty() || accepted || !fMain->isCguMandatory())
        return true;
    openPopupCgv(fMain, retry);
    return false;
}

void TCtrlTileChoiceHomeProducts::tileClick(int family)
{
    // The terms popup calls again after acceptance, if this step is still there.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    // The weak pointer lets the popup keep this callback without keeping the step alive. The retry
    // repeats the whole click, so checkCgv has to find the terms accepted by then, or it opens the
    // popup again.
    const auto retry = [self, family] {
        if (auto step = std::dynamic_pointer_cast<TCtrlTileChoiceHomeProducts>(self.lock()))
            step->tileClick(family);
    };
    if (!checkCgv(retry))
        return;
    const TFamily& f = families()[family];
    switch (f.reset) {
    case fr_print:
        WorkflowDataReset<TWorkflowDataProductPrint>(fMain);
        break;
    case fr_album:
        WorkflowDataReset<TWorkflowDataProductAlbum>(fMain);
        break;
    case fr_calendar:
        WorkflowDataReset<TWorkflowDataProductCalendar>(fMain);
        break;
    case fr_card:
        // The mode is set after the reset, so that it lands in the fresh data. The theme step
        // reads it to choose between card and designer-print themes.
        WorkflowDataReset<TWorkflowDataProductCard>(fMain);
        WorkflowDataCard(fMain)->setMode(f.cardMode);
        break;
    }
    // OnOpen left the type at TWorkflowNone, so it has to be set before the move for the next step
    // to be looked up on the right road.
    fMain->setWorkflowType(f.workflow);
    fMain->goWorkflowNext(true);
}

// ---- shop information ---------------------------------------------------------

namespace {

QLabel* infoText(QWidget* parent, const QString& name, const QString& style)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // The texts come from shop and customer records. By default QLabel guesses the format, and a
    // text that looks like markup would be shown as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    platform::setStyleLookup(label, style);
    return label;
}

QLabel* glyph(QWidget* parent, ushort code, const QString& name = QString())
{
    // The codes passed in lie in Unicode's private use area, so what appears depends on the font
    // the label's style gives it.
    auto* label = new QLabel(QString(QChar(code)), parent);
    label->setObjectName(name);
    platform::setStyleLookup(label, QStringLiteral("HomeInfoGlyph"));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    label->setFixedWidth(24);
    return label;
}

QWidget* styledBox(QWidget* parent, const QString& name, const QString& style)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    // Asks Qt to draw the background from the style, which a bare QWidget may otherwise leave
    // unpainted.
    box->setAttribute(Qt::WA_StyledBackground);
    platform::setStyleLookup(box, style);
    return box;
}

} // namespace

void TCtrlTileChoiceHomeProducts::buildShopInfo()
{
    // OnClose leaves the area in the tab item, so a later opening finds it here and skips the
    // building. New or found, the members are then set by name below.
    LayoutHomeProductsShopInfo = fStepTabItem->findChild<QWidget*>(QStringLiteral("LayoutHomeProductsShopInfo"));
    if (LayoutHomeProductsShopInfo == nullptr) {
        QWidget* area = styledBox(fStepTabItem, QStringLiteral("LayoutHomeProductsShopInfo"),
                                  QStringLiteral("HomeShopInfoArea"));
        area->hide();
        area->setFixedHeight(ShopInfoHeight + ShopInfoMarginTop + ShopInfoMarginBottom);
        auto* areaRow = new QHBoxLayout(area);
        areaRow->setContentsMargins(20, ShopInfoMarginTop, 20, ShopInfoMarginBottom);
        QWidget* content = styledBox(area, QStringLiteral("LayoutHomeProductsInfosContent"), QString());
        // The stretches are items 0 and 2 around the content at 1. refreshBottomShopInfos changes
        // their weights by these positions, so an item added here would shift them.
        areaRow->addStretch(1);
        areaRow->addWidget(content, 0);
        areaRow->addStretch(1);
        auto* contentRow = new QHBoxLayout(content);
        contentRow->setContentsMargins(0, 0, 0, 0);
        contentRow->setSpacing(16);

        QWidget* textBox = styledBox(content, QStringLiteral("RectangleHomeProductsTextBox"),
                                     QStringLiteral("HomeShopInfoBox"));
        auto* grid = new QGridLayout(textBox);
        grid->setContentsMargins(20, 12, 20, 12);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(4);
        // This is the wide arrangement, four columns of glyph and text pairs. shopInfoFit takes
        // the same widgets out and lays them again, and it finds the glyphs by the names given
        // here.
        grid->addWidget(infoText(textBox, QStringLiteral("TextHomeProductsShopName"), QStringLiteral("HomeShopName")), 0,
                        0, 1, 4);
        grid->addWidget(glyph(textBox, 0xe7fd, QStringLiteral("GlyphHomeProductsContact")), 1, 0);
        grid->addWidget(infoText(textBox, QStringLiteral("TextHomeProductsContact"), QStringLiteral("HomeShopText")), 1, 1);
        grid->addWidget(glyph(textBox, 0xe0cd, QStringLiteral("GlyphHomeProductsPhone")), 1, 2);
        grid->addWidget(infoText(textBox, QStringLiteral("TextHomeProductsPhone"), QStringLiteral("HomeShopText")), 1, 3);
        grid->addWidget(glyph(textBox, 0xe55f, QStringLiteral("GlyphHomeProductsAddress")), 2, 0);
        grid->addWidget(infoText(textBox, QStringLiteral("TextHomeProductsAddress"), QStringLiteral("HomeShopText")), 2, 1);
        grid->addWidget(glyph(textBox, 0xe0be, QStringLiteral("GlyphHomeProductsEmail")), 2, 2);
        grid->addWidget(infoText(textBox, QStringLiteral("TextHomeProductsEmail"), QStringLiteral("HomeShopText")), 2, 3);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        grid->setRowStretch(3, 1);
        contentRow->addWidget(textBox, 1);

        QWidget* pack = styledBox(content, QStringLiteral("RectangleHomeProductsPack"), QStringLiteral("HomeShopInfoBox"));
        auto* packColumn = new QVBoxLayout(pack);
        packColumn->setContentsMargins(20, 12, 20, 12);
        packColumn->setSpacing(8);
        QWidget* message = styledBox(pack, QStringLiteral("LayoutInfosMessage"), QString());
        auto* messageRow = new QHBoxLayout(message);
        messageRow->setContentsMargins(0, 0, 0, 0);
        messageRow->addWidget(glyph(message, 0xe0c9));
        QLabel* messageText = infoText(message, QStringLiteral("TextHomeProductsMessage"), QStringLiteral("HomeShopText"));
        // Wrapping makes the height of the message depend on its width, which is why shopInfoFit
        // asks the layout for a height at a given width.
        messageText->setWordWrap(true);
        messageRow->addWidget(messageText, 1);
        packColumn->addWidget(message);
        QWidget* balance = styledBox(pack, QStringLiteral("LayoutInfosPackBalance"), QString());
        auto* balanceRow = new QHBoxLayout(balance);
        balanceRow->setContentsMargins(0, 0, 0, 0);
        auto* balanceLabel = infoText(balance, QString(), QStringLiteral("HomeShopText"));
        balanceLabel->setText(ltxtPackBalance.Text());
        balanceRow->addWidget(balanceLabel);
        balanceRow->addWidget(infoText(balance, QStringLiteral("TextHomeProductsPackBalance"), QStringLiteral("HomeShopStrong")), 1);
        packColumn->addWidget(balance);
        packColumn->addStretch(1);
        contentRow->addWidget(pack, 1);
        tabColumn()->addWidget(area);
        LayoutHomeProductsShopInfo = area;
    }
    QWidget* area = LayoutHomeProductsShopInfo;
    // findChild gives null for a name that does not match. refreshBottomShopInfos checks only the
    // area before it uses these pointers, so a widget renamed above has to be renamed here too.
    LayoutHomeProductsInfosContent = area->findChild<QWidget*>(QStringLiteral("LayoutHomeProductsInfosContent"));
    RectangleHomeProductsTextBox = area->findChild<QWidget*>(QStringLiteral("RectangleHomeProductsTextBox"));
    RectangleHomeProductsPack = area->findChild<QWidget*>(QStringLiteral("RectangleHomeProductsPack"));
    LayoutInfosMessage = area->findChild<QWidget*>(QStringLiteral("LayoutInfosMessage"));
    LayoutInfosPackBalance = area->findChild<QWidget*>(QStringLiteral("LayoutInfosPackBalance"));
    TextHomeProductsContact = area->findChild<QLabel*>(QStringLiteral("TextHomeProductsContact"));
    TextHomeProductsEmail = area->findChild<QLabel*>(QStringLiteral("TextHomeProductsEmail"));
    TextHomeProductsAddress = area->findChild<QLabel*>(QStringLiteral("TextHomeProductsAddress"));
    TextHomeProductsPhone = area->findChild<QLabel*>(QStringLiteral("TextHomeProductsPhone"));
    TextHomeProductsShopName = area->findChild<QLabel*>(QStringLiteral("TextHomeProductsShopName"));
    TextHomeProductsMessage = area->findChild<QLabel*>(QStringLiteral("TextHomeProductsMessage"));
    TextHomeProductsPackBalance = area->findChild<QLabel*>(QStringLiteral("TextHomeProductsPackBalance"));
    // The area lies below the tiles' scroll area.
    QVBoxLayout* column = tabColumn();
    // Widgets added to the column since the last opening would stand below the area. removeWidget
    // takes it out of the layout only; the widget keeps its parent and is added again at the end.
    if (column->indexOf(area) != column->count() - 1) {
        column->removeWidget(area);
        column->addWidget(area);
    }
}

void TCtrlTileChoiceHomeProducts::shopInfoShow(bool visible)
{
    if (LayoutHomeProductsShopInfo == nullptr)
        return;
    LayoutHomeProductsShopInfo->setVisible(visible);
    // The text box follows the area. The customer's box is left alone, because
    // refreshBottomShopInfos shows or hides it by its content.
    if (RectangleHomeProductsTextBox != nullptr)
        RectangleHomeProductsTextBox->setVisible(visible);
}

void TCtrlTileChoiceHomeProducts::refreshBottomShopInfos()
{
    if (LayoutHomeProductsShopInfo == nullptr)
        return;
    const Adresse2* address = fMain->GetWebSvcAddressPhotographer();
    const Photographe2* shop = fMain->GetWebSvcPhotographer();
    // A missing record empties its fields, so no text of an earlier call stays on screen.
    TextHomeProductsContact->setText(address != nullptr ? address->Identite() : QString());
    TextHomeProductsEmail->setText(shop != nullptr ? shop->Email() : QString());
    TextHomeProductsPhone->setText(address != nullptr ? address->Telephone() : QString());
    TextHomeProductsShopName->setText(fMain->WebSvcPhotographerName());
    if (address != nullptr) {
        // The arguments keep one order, street, postal code, city, and only the format differs. "1
        // High Street", "12345" and "Town" give the street above "12345 Town", or in the Japanese
        // style "12345 Town" above the street.
        const QString format = fMain->isJapanAddressStyle() ? QStringLiteral("%1:s\t%2:s\n%0:s")
                                                            : QStringLiteral("%0:s\n%1:s\t%2:s");
        // On screen the tab between postal code and city is a space (a label
        // would widen it to the next tab stop).
        TextHomeProductsAddress->setText(
            TLangTextBase::Format(format, {address->Rue(), address->CodePostal(), address->Ville()})
                .replace(QLatin1Char('\t'), QLatin1Char(' ')));
    } else {
        TextHomeProductsAddress->clear();
    }

    const QDRconsumer2* boot = fMain->GetWebSvcConsumerBoot();
    const Consommateur2* customer = fMain->GetWebSvcConsumerFull();
    const QString message = boot != nullptr ? boot->Message_() : QString();
    // The balance concerns only customers who pay in packs; without a customer record it stays
    // hidden.
    const bool packs = customer != nullptr && customer->TypeTarif() == Tarif_TypeTarif::Packs;
    auto* row = qobject_cast<QHBoxLayout*>(LayoutHomeProductsShopInfo->layout());
    if (message.isEmpty() && !packs) {
        // Only the shop's details: centred at the text box's width.
        RectangleHomeProductsPack->hide();
        if (row != nullptr) {
            // With weights 1, 0, 1 the outer stretches take the spare width and the content keeps
            // its preferred one.
            row->setStretch(0, 1);
            row->setStretch(1, 0);
            row->setStretch(2, 1);
        }
        // Hiding the customer's box changes the height that a narrow window needs, so it is worked
        // out again before leaving.
        shopInfoFit();
        return;
    }
    // The details and the customer's part side by side across the area.
    if (row != nullptr) {
        // With weights 0, 1, 0 the content takes the full width, and its two boxes, both with
        // stretch 1, share it.
        row->setStretch(0, 0);
        row->setStretch(1, 1);
        row->setStretch(2, 0);
    }
    RectangleHomeProductsPack->show();
    // Message and balance show independently of each other; at least one of them is present once
    // the code gets here.
    LayoutInfosMessage->setVisible(!message.isEmpty());
    TextHomeProductsMessage->setText(message);
    LayoutInfosPackBalance->setVisible(packs);
    // packs is true only with a customer record, so a null customer is not read here.
    TextHomeProductsPackBalance->setText(packs ? QString::number(customer->SoldePacks()) : QString());
    shopInfoFit();
}

void TCtrlTileChoiceHomeProducts::OnStepResize(QWidget* tabControl)
{
    // Runs before the base, so that the base lays out the tiles with the area's new height already
    // booked.
    shopInfoFit();
    TCtrlTileChoiceBase::OnStepResize(tabControl);
}

// Side by side in two columns of details while the window is wide; in a
// narrow window one column, the customer's part below the shop's, and the
// area as high as that needs.
void TCtrlTileChoiceHomeProducts::shopInfoFit()
{
    QWidget* area = LayoutHomeProductsShopInfo;
    if (area == nullptr || RectangleHomeProductsTextBox == nullptr || !fStepTabItem)
        return;
    const int width = fStepTabItem->width();
    // A width of 0, as before the first layout, counts as wide. At 699 the details stack, at 700
    // they stand side by side.
    const bool narrow = width > 0 && width < NarrowWidth;
    // The arrangement is remembered on the area, which outlives this step in the tab item, so a
    // later step object knows how it was left. On a new area the property is invalid, and the
    // widgets are arranged whatever the width.
    const QVariant arranged = area->property("narrowArrange");
    if (!arranged.isValid() || arranged.toBool() != narrow) {
        area->setProperty("narrowArrange", narrow);
        auto* grid = qobject_cast<QGridLayout*>(RectangleHomeProductsTextBox->layout());
        if (grid != nullptr) {
            // takeAt hands over the layout item, which has to be deleted here. The widget in it is
            // not deleted and stays a child of the text box, so it can be found by name and placed
            // again.
            while (QLayoutItem* item = grid->takeAt(0))
                delete item;
            auto find = [&](const char* name) { return RectangleHomeProductsTextBox->findChild<QWidget*>(QLatin1String(name)); };
            grid->addWidget(TextHomeProductsShopName, 0, 0, 1, narrow ? 2 : 4);
            const char* const rows[4][2] = {{"GlyphHomeProductsContact", "TextHomeProductsContact"},
                                            {"GlyphHomeProductsPhone", "TextHomeProductsPhone"},
                                            {"GlyphHomeProductsAddress", "TextHomeProductsAddress"},
                                            {"GlyphHomeProductsEmail", "TextHomeProductsEmail"}};
            for (int i = 0; i < 4; ++i) {
                // For i from 0 to 3 a wide window gives rows 1, 1, 2, 2 and glyph columns 0, 2, 0,
                // 2; a narrow one gives rows 1 to 4, all in column 0. The text goes one column to
                // the right of its glyph.
                const int row = narrow ? 1 + i : 1 + i / 2;
                const int column = narrow ? 0 : 2 * (i % 2);
                grid->addWidget(find(rows[i][0]), row, column);
                grid->addWidget(find(rows[i][1]), row, column + 1);
            }
            grid->setColumnStretch(1, 1);
            // In one column nothing stands in column 3, so it must not take any width.
            grid->setColumnStretch(3, narrow ? 0 : 1);
            // The stretch belongs to the empty row below the details: row 3 when wide, row 5 when
            // narrow. Row 3 then holds the address and must not grow, and clearing the unused one
            // undoes the previous arrangement.
            grid->setRowStretch(3, narrow ? 0 : 1);
            grid->setRowStretch(5, narrow ? 1 : 0);
        }
        if (auto* content = qobject_cast<QBoxLayout*>(LayoutHomeProductsInfosContent->layout()))
            content->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
    int height = ShopInfoHeight + ShopInfoMarginTop + ShopInfoMarginBottom;
    if (narrow) {
        QLayout* layout = area->layout();
        // Layouts cache their sizes. Without this, the height could still be that of the former
        // arrangement or texts.
        layout->invalidate();
        height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    }
    // The area has a fixed height, so its maximum is the height set last time.
    const int old = area->maximumHeight();
    if (height == old)
        return;
    if (fShopInfoReserved) {
        // Only the difference is booked. Growing from 124 to 220 adds 96, and going back to the
        // wide arrangement takes the same 96 off again.
        fHeightAlreadyUsed += height - old;
        fszFrm = QSizeF();
    }
    area->setFixedHeight(height);
}
