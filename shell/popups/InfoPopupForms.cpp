/*
 * Fills the panels of the information popups with their widgets, choosing the form by the panel's
 * object name. buildInfoPopupPanel is the entry: it hands the panel to one builder, which puts the
 * form together from the small helpers at the top. The builders here start from a centred box of
 * fixed size, except the mobile menu, which sits in a corner. Every widget ends up below the panel
 * in Qt's parent tree, so the panel owns the whole form. The builders return no pointers, so later
 * code has to reach the parts by object name.
 */
#include "shell/popups/InfoPopupForms.h"

#include "platform/gui/ActionBinder.h"
#include "platform/gui/FlowLayout.h"
#include "platform/gui/GlyphIcon.h"
#include "platform/gui/StyleLookup.h"
#include "shell/browser/CtrlPopupWebBrowserBase.h"
#include "shell/popups/CgTextLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QGroupBox* centeredBox(QWidget* panel, const QString& name, const QString& title, const QString& style, QSize size)
{
    // The grid is installed on the panel itself. A widget can hold only one layout and Qt refuses
    // a second, so a panel must come here without a layout and be built only once.
    auto* center = new QGridLayout(panel);
    auto* box = new QGroupBox(title, panel);
    box->setObjectName(name);
    platform::setStyleLookup(box, style);
    // A fixed size keeps the layout from stretching the box over a large panel. It does not shrink
    // in a small one either: fitting the box there means setting another fixed size.
    box->setFixedSize(size);
    center->addWidget(box, 0, 0, Qt::AlignCenter);
    return box;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QString& style)
{
    auto* l = new QLabel(text, parent);
    // Captions whose text never changes pass an empty name and stay unnamed, so a search by name
    // does not meet them.
    if (!name.isEmpty())
        l->setObjectName(name);
    platform::setStyleLookup(l, style);
    // Wrapping is the default for every label made here; a label that must stay on one line turns
    // it off after the call.
    l->setWordWrap(true);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QString& style)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    platform::setStyleLookup(b, style);
    return b;
}

QWidget* named(QWidget* parent, const QString& name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// A row of its own with one button in its middle.
QWidget* centredButtonRow(QWidget* parent, const QString& rowName, const QString& buttonName, const QString& text,
                          const QString& style)
{
    QWidget* row = named(parent, rowName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Equal stretches on both sides share the spare width, which keeps the button in the middle at
    // its own width.
    layout->addStretch(1);
    layout->addWidget(button(row, buttonName, text, style));
    layout->addStretch(1);
    return row;
}

QAction* action(QWidget* mainWindow, const char* name)
{
    // Only direct children of the main window are searched, so an action of the same name deeper
    // in the window is not picked up. The result is null when there is none.
    return mainWindow->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// A square action button: its glyph over its text.
QToolButton* actionButton(QWidget* parent, const QString& name, QAction* act, QChar glyph, const QString& text = {})
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    platform::setStyleLookup(b, QStringLiteral("InfoActionBtn"));
    platform::setGlyphIcon(b, glyph, 28);
    // Without an action the button is still built, with its glyph and perhaps a text, but a click
    // on it does nothing until someone connects it. The last argument tells the binder whether the
    // button has a text of its own.
    if (act != nullptr)
        platform::bindActionToButton(act, b, !text.isEmpty());
    // Set after the binding, so that the button's own text is the one that stands, whatever the
    // binding put there.
    if (!text.isEmpty())
        b->setText(text);
    return b;
}

// The text of a long-text popup scrolls in a box above its buttons.
void buildLongText(QGroupBox* box, const QString& scrollName, const QString& detailsName, QWidget*& buttons,
                   const QString& buttonsName)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 64, 24, 20);
    column->setSpacing(16);
    auto* scroll = new QScrollArea(box);
    scroll->setObjectName(scrollName);
    platform::setStyleLookup(scroll, QStringLiteral("LongTextScroll"));
    // The text widget keeps its own size instead of following the viewport, so its width has to be
    // set again whenever the box gets another width. With the horizontal bar switched off, a text
    // wider than the viewport has no bar to reach its right end.
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area's inner parts carry Qt's own names: keep them out of
    // the window's names.
    for (QWidget* inner : scroll->findChildren<QWidget*>())
        inner->setObjectName(QString());
    // Made and put in only after the loop above. setWidget makes the text a descendant of the
    // scroll area, so the loop would otherwise blank its name as well. setWidget also takes
    // ownership, which is why no parent is given here.
    auto* details = new TCgTextLayout;
    details->setObjectName(detailsName);
    platform::setStyleLookup(details, QStringLiteral("LongTextDetails"));
    scroll->setWidget(details);
    column->addWidget(scroll, 1);
    // The row goes back to the caller through the reference, empty and without a layout. Each
    // caller decides how its buttons are arranged in it.
    buttons = named(box, buttonsName);
    column->addWidget(buttons);
}

void buildCgv(QWidget* panel)
{
    QGroupBox* box = centeredBox(panel, QStringLiteral("GroupBoxPopUpCgv"), QStringLiteral("Terms of sales"),
                                 QStringLiteral("InfoBoxStyle"), QSize(900, 680));
    QWidget* buttons = nullptr;
    buildLongText(box, QStringLiteral("VertScrollBoxPopUpCgvContent"), QStringLiteral("LayoutPopUpCgvDetails"), buttons,
                  QStringLiteral("LayoutPopUpCgvButtons"));
    // Placed by the popup's resize (one or two rows).
    buttons->setFixedHeight(57);
    // std::tuple turns the literals into plain character pointers, so the four entries have one
    // type and can stand in one list although their texts differ in length.
    for (const auto& [name, text, style] :
         {std::tuple{"ButtonPopUpCgvSave", "Save", "BackBtnPrevious"}, std::tuple{"ButtonPopUpCgvPrint", "Print", "BackBtnNext"},
          std::tuple{"ButtonPopUpCgvRefuse", "Refuse", "BackBtnPrevious"},
          std::tuple{"ButtonPopUpCgvAccept", "Accept", "BackBtnNext"}}) {
        QPushButton* b = button(buttons, QString::fromLatin1(name), QString::fromLatin1(text), QString::fromLatin1(style));
        // The row has no layout, so the buttons need an explicit size or they would keep Qt's
        // default geometry. Four of them take 4 * 140 = 560 pixels before gaps, which fits on one
        // row of the full box, at most 900 - 24 - 24 = 852 wide. A second row needs more than the
        // 57 pixels of height set above.
        b->setFixedSize(140, 48);
    }
}

void buildCondKioskUse(QWidget* panel)
{
    QGroupBox* box = centeredBox(panel, QStringLiteral("GroupBoxPopUpCondKioskUse"),
                                 QStringLiteral("Conditions of use"), QStringLiteral("InfoBoxStyle"), QSize(900, 680));
    QWidget* buttons = nullptr;
    buildLongText(box, QStringLiteral("VertScrollBoxPopUpCondKioskUseContent"),
                  QStringLiteral("LayoutPopUpCondKioskUseDetails"), buttons, QStringLiteral("LayoutPopUpCondKioskUseButtons"));
    // Unlike the terms of sales, this row has a layout of its own, so the two buttons are placed
    // by Qt at their natural size and need no help when the popup is resized.
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    row->addWidget(button(buttons, QStringLiteral("ButtonPopUpCondKioskUseDisagree"), QStringLiteral("Disagree"),
                          QStringLiteral("BackBtnPrevious")));
    row->addWidget(button(buttons, QStringLiteral("ButtonPopUpCondKioskUseAgree"), QStringLiteral("Agree"),
                          QStringLiteral("BackBtnNext")));
    row->addStretch(1);
}

void buildCgu(QWidget* panel)
{
    QGroupBox* box = centeredBox(panel, QStringLiteral("GroupBoxPopUpCgu"), QStringLiteral("Terms of service"),
                                 QStringLiteral("InfoBoxStyle"), QSize(900, 680));
    QWidget* buttons = nullptr;
    buildLongText(box, QStringLiteral("VertScrollBoxPopUpCguContent"), QStringLiteral("LayoutPopUpCguDetails"), buttons,
                  QStringLiteral("LayoutPopUpCguButtons"));
    // The same arrangement as in the conditions of use: the refusing button on the left, the
    // accepting one on the right, and the pair centred between two stretches.
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    row->addWidget(button(buttons, QStringLiteral("ButtonPopUpCguDisagree"), QStringLiteral("Disagree"),
                          QStringLiteral("BackBtnPrevious")));
    row->addWidget(button(buttons, QStringLiteral("ButtonPopUpCguAgree"), QStringLiteral("Agree"),
                          QStringLiteral("BackBtnNext")));
    row->addStretch(1);
}

void buildHelp(QWidget* panel, QWidget* mainWindow)
{
    QGroupBox* box = centeredBox(panel, QStringLiteral("GroupBoxPopUpHelp"), QStringLiteral("More actions..."),
                                 QStringLiteral("InfoBoxStyle"), QSize(720, 420));
    auto* column = new QVBoxLayout(box);
    // The large top margin keeps the content clear of the group box's title.
    column->setContentsMargins(24, 64, 24, 20);
    column->setSpacing(12);
    QWidget* content = named(box, QStringLiteral("LayoutPopUpHelpContent"));
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    QWidget* flow = named(content, QStringLiteral("FlowLayoutPopUpHelpContent"));
    auto* flowLayout = new platform::TFlowLayout(flow, 10);
    struct Entry {
        const char* name;
        const char* action;
        // One 16-bit unit holds the glyph, so a code above 0xffff would not fit in this table.
        ushort glyph;
        const char* text;
    };
    // The order here is the order on screen. Zoom out must stay before zoom in: the loop below
    // adds the factor label right after the first and puts the finished group into the flow at the
    // second.
    const Entry entries[] = {
        {"SpeedButtonPopUpHelpMyAccount", "ActionMyAccount", 0xe7fd, "My Account"},
        {"SpeedButtonPopUpHelpPrivacyPolicy", "ActionPrivacyPolicy", 0xe897, "Privacy"},
        {"SpeedButtonPopUpHelpPriceFile", "ActionPriceFile", 0xef6e, "Prices"},
        {"SpeedButtonPopUpHelpZoomOut", "ActionZoomDec", 0xe900, "Zoom -"},
        {"SpeedButtonPopUpHelpZoomIn", "ActionZoomInc", 0xe8ff, "Zoom +"},
        {"SpeedButtonPopUpHelpFullscreen", "ActionFullScreen", 0xe5d0, "Fullscreen"},
        {"SpeedButtonPopUpHelpUpdate", "ActionUpdateApp", 0xe923, "Update"},
        {"SpeedButtonPopUpHelpExit", "ActionExitApp", 0xe879, "Exit"},
    };
    // The zoom buttons and the zoom factor between them stay on one row.
    QWidget* zoomGroup = named(flow, QStringLiteral("LayoutPopUpHelpZoom"));
    auto* zoomRow = new QHBoxLayout(zoomGroup);
    zoomRow->setContentsMargins(0, 0, 0, 0);
    zoomRow->setSpacing(10);
    for (const Entry& e : entries) {
        const QLatin1String name(e.name);
        const bool zoomButton =
            name == QLatin1String("SpeedButtonPopUpHelpZoomOut") || name == QLatin1String("SpeedButtonPopUpHelpZoomIn");
        // The parent is chosen up front, because the zoom buttons belong to the group's row and
        // the others directly to the flow.
        QToolButton* b = actionButton(zoomButton ? zoomGroup : flow, QString::fromLatin1(e.name),
                                      action(mainWindow, e.action), QChar(e.glyph), QString::fromLatin1(e.text));
        if (!zoomButton) {
            flowLayout->addWidget(b);
            continue;
        }
        zoomRow->addWidget(b);
        // Row contents grow in table order: zoom out, the factor, then zoom in. Reaching zoom in
        // is the signal that the group is complete and can enter the flow as a single item.
        // Without that entry in the table the group would never be added.
        if (name == QLatin1String("SpeedButtonPopUpHelpZoomOut")) {
            QLabel* zoom = label(zoomGroup, QStringLiteral("LabelPopUpHelpZoom"), QStringLiteral("100 %"),
                                 QStringLiteral("InfoZoomLabel"));
            // The text "100 %" holds a space, where a wrapping label could break it over two
            // lines.
            zoom->setWordWrap(false);
            zoom->setAlignment(Qt::AlignCenter);
            zoomRow->addWidget(zoom);
        } else {
            flowLayout->addWidget(zoomGroup);
        }
    }
    // This stretch and the one after the tooltip centre the buttons and the tooltip together in
    // the height left above the Close row.
    contentColumn->addStretch(1);
    contentColumn->addWidget(flow);
    QLabel* tooltip = label(content, QStringLiteral("LabelPopUpHelpTooltip"), QString(), QStringLiteral("InfoTooltip"));
    tooltip->setAlignment(Qt::AlignCenter);
    // The tooltip label starts empty. The minimum height reserves a line for it, so the buttons do
    // not jump when a one-line text appears or goes away.
    tooltip->setMinimumHeight(24);
    contentColumn->addWidget(tooltip);
    contentColumn->addStretch(1);
    column->addWidget(content, 1);
    column->addWidget(centredButtonRow(box, QStringLiteral("LayoutPopUpHelpButton"), QStringLiteral("ButtonPopUpHelpClose"),
                                       QStringLiteral("Close"), QStringLiteral("BackBtnNext")));
}

void buildMobileMenu(QWidget* panel, QWidget* mainWindow)
{
    // The menu drops from the top bar's right edge.
    auto* grid = new QGridLayout(panel);
    // Space between the menu and the panel's edges, which also sets it off from the top right
    // corner.
    grid->setContentsMargins(8, 8, 8, 8);
    auto* menu = new QWidget(panel);
    menu->setObjectName(QStringLiteral("FlowLayoutMobileMenuPopup"));
    platform::setStyleLookup(menu, QStringLiteral("MobileMenuStyle"));
    // A plain widget may not paint a background from a style sheet by itself; this attribute asks
    // Qt to do so.
    menu->setAttribute(Qt::WA_StyledBackground);
    // The width sets the number of columns. Inside the flow's margins 324 - 8 - 8 = 308 pixels
    // remain: three buttons of 88 take 264 and leave room for the gaps, four would need 352.
    // Change the width and the button size together.
    menu->setFixedWidth(324);
    grid->addWidget(menu, 0, 0, Qt::AlignTop | Qt::AlignRight);
    auto* flow = new platform::TFlowLayout(menu, 6);
    flow->setContentsMargins(8, 8, 8, 8);
    struct Entry {
        const char* name;
        const char* action;
        ushort glyph;
        const char* text;
    };
    // A null text leaves the wording to the bound action, while a text given here replaces it. A
    // null action marks a button that is bound to nothing.
    const Entry entries[] = {
        {"ButtonMobileMenuHome", "ActionStartAgain", 0xe88a, nullptr},
        {"ButtonMobileMenuSave", "ActionSaveOrder", 0xe161, nullptr},
        {"ButtonMobileMenuLoad", "ActionLoadOrder", 0xe2c8, nullptr},
        {"ButtonMobileMenuUpdate", "ActionUpdateApp", 0xe923, nullptr},
        {"ButtonMobileMenuPrices", "ActionPriceFile", 0xef6e, nullptr},
        {"ButtonMobileMenuCgu", "ActionCgu", 0xe873, nullptr},
        {"ButtonMobileMenuCgv", "ActionCgv", 0xe8b0, "ToS"},
        {"ButtonMobileMenuPrivacy", "ActionPrivacyPolicy", 0xe897, "Privacy"},
        {"ButtonMobileMenuMore", nullptr, 0xe5d3, "More..."},
        {"ButtonMobileMenuLang", "ActionLang", 0xe894, nullptr},
        {"ButtonMobileMenuMyOrders", "ActionMyOrders", 0xe889, nullptr},
        {"ButtonMobileMenuCart", "ActionCart", 0xe8cc, nullptr},
    };
    for (const Entry& e : entries) {
        // A null action name must not reach the lookup: Qt's findChild takes a null name as "any
        // name", so the button would be bound to whichever action comes first.
        QToolButton* b = actionButton(menu, QString::fromLatin1(e.name),
                                      e.action != nullptr ? action(mainWindow, e.action) : nullptr, QChar(e.glyph),
                                      e.text != nullptr ? QString::fromLatin1(e.text) : QString());
        // Given after actionButton has set the style of the help popup's buttons, so that the
        // menu's own style is the one set last.
        platform::setStyleLookup(b, QStringLiteral("MobileMenuBtn"));
        b->setFixedSize(88, 76);
        flow->addWidget(b);
    }
}

void buildShopInfo(QWidget* panel)
{
    QGroupBox* box = centeredBox(panel, QStringLiteral("GroupBoxPopUpShopInfo"), QStringLiteral("Shop"),
                                 QStringLiteral("InfoBoxStyle"), QSize(560, 440));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(32, 72, 32, 24);
    column->setSpacing(10);
    // Adds one row to the column: a glyph and an empty label to be filled in later. Only the label
    // gets the name; the row itself stays unnamed.
    auto line = [&](const char* name, ushort glyph) {
        QWidget* row = named(box, QString());
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        auto* icon = new QLabel(QString(QChar(glyph)), row);
        platform::setStyleLookup(icon, QStringLiteral("InfoGlyph"));
        // The same glyph width in each row makes the texts start at the same left edge.
        icon->setFixedWidth(28);
        // Aligned to the top, so that the glyph stays beside the first line when a long address
        // wraps.
        icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        h->addWidget(icon);
        h->addWidget(label(row, QString::fromLatin1(name), QString(), QStringLiteral("InfoText")), 1);
        column->addWidget(row);
    };
    line("TextHomeProductsContactMobile", 0xe7fd);
    line("TextHomeProductsAddressMobile", 0xe55f);
    line("TextHomeProductsPhoneMobile", 0xe0cd);
    line("TextHomeProductsEmailMobile", 0xe0be);
    // This row has a name, unlike the lines above, so the caption and the amount can be shown or
    // hidden as one widget.
    QWidget* pack = named(box, QStringLiteral("LayoutPopUpPackBalance"));
    auto* packRow = new QHBoxLayout(pack);
    packRow->setContentsMargins(0, 0, 0, 0);
    packRow->addWidget(label(pack, QString(), QStringLiteral("Pack balance"), QStringLiteral("InfoText")));
    packRow->addWidget(label(pack, QStringLiteral("TextHomeProductsPackMobile"), QString(), QStringLiteral("InfoTextStrong")), 1);
    column->addWidget(pack);
    // Takes up the spare height, which keeps the lines together at the top and the message button
    // at the bottom, also when some rows are hidden.
    column->addStretch(1);
    column->addWidget(centredButtonRow(box, QStringLiteral("LayoutPopUpMessage"), QStringLiteral("ButtonDisplayMessageMobile"),
                                       QStringLiteral("Message from the shop"), QStringLiteral("BackBtnNext")));
}

void buildBackHome(QWidget* panel, QWidget* mainWindow)
{
    QGroupBox* box = centeredBox(panel, QStringLiteral("GroupBoxPopupBackHome"),
                                 QStringLiteral("Are you sure you want to start again?"), QStringLiteral("InfoBoxStyle"),
                                 QSize(900, 300));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(32, 72, 32, 28);
    column->setSpacing(16);
    QLabel* text = label(box, QStringLiteral("TextPopupBackHome"),
                         QStringLiteral("If you go back to the home screen now, you will lose this order."),
                         QStringLiteral("MsgBoxText"));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 1);
    QWidget* buttons = named(box, QStringLiteral("LayoutPopupBackHomeButtons"));
    auto* flow = new platform::TFlowLayout(buttons, 12);
    // Abandon and keep are created without a text and are bound to actions of the main window.
    // Those actions must exist as its direct children before this form is built.
    QPushButton* abandon = button(buttons, QStringLiteral("ButtonPopupBackHomeAbandon"), QString(),
                                  QStringLiteral("BackBtnPrevious"));
    platform::bindActionToButton(action(mainWindow, "ActionCancelOrder"), abandon);
    flow->addWidget(abandon);
    QPushButton* keep = button(buttons, QStringLiteral("ButtonPopupBackHomeKeepPhotos"), QString(),
                               QStringLiteral("BackBtnPrevious"));
    platform::bindActionToButton(action(mainWindow, "ActionHome"), keep);
    flow->addWidget(keep);
    // Has a fixed text and no action, so its click has to be connected by the code that runs the
    // popup.
    flow->addWidget(button(buttons, QStringLiteral("ButtonPopupBackHomeContinue"), QStringLiteral("Continue this order"),
                           QStringLiteral("BackBtnNext")));
    column->addWidget(buttons);
}

void buildUserIdle(QWidget* panel)
{
    QGroupBox* box = centeredBox(panel, QStringLiteral("GroupBoxPopupUserIdle"), QStringLiteral("Are you still there?"),
                                 QStringLiteral("InfoBoxStyle"), QSize(560, 260));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(32, 72, 32, 28);
    // Left empty because the text is not known when the form is built; the name is there to find
    // the label and fill it.
    QLabel* text = label(box, QStringLiteral("TextPopupUserIdle"), QString(), QStringLiteral("MsgBoxText"));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 1);
    // This hint never changes, so it goes without a name. It has no stretch, and the text above
    // takes the remaining height.
    QLabel* hint = label(box, QString(), QStringLiteral("Touch the screen to continue"), QStringLiteral("InfoHint"));
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
}

void buildMediaForgotten(QWidget* panel)
{
    QGroupBox* box = centeredBox(panel, QStringLiteral("GroupBoxPopupMediaForgotten"),
                                 QStringLiteral("Please do not forget your media"), QStringLiteral("InfoBoxStyle"),
                                 QSize(560, 300));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(32, 72, 32, 28);
    column->setSpacing(12);
    // Together with the stretch at the end this keeps the glyph and the text as one group in the
    // middle of the box.
    column->addStretch(1);
    auto* icon = new QLabel(QString(QChar(0xe1e0)), box);
    platform::setStyleLookup(icon, QStringLiteral("InfoBigGlyph"));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel* text = label(box, QStringLiteral("TextPopupMediaForgotten"),
                         QStringLiteral("At least one media you inserted is still plugged"), QStringLiteral("MsgBoxText"));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
}

void buildCalibration(QWidget* panel)
{
    QGroupBox* box = centeredBox(panel, QStringLiteral("GroupBoxPopUpCalibration"), QStringLiteral("Calibration photo"),
                                 QStringLiteral("InfoBoxStyle"), QSize(640, 400));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(32, 72, 32, 24);
    column->setSpacing(14);
    QWidget* content = named(box, QStringLiteral("PanelPopUpLangContent"));
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(14);
    // The shop's calibration picture, put in by the window when it opens the popup.
    auto* picture = new QLabel(content);
    picture->setObjectName(QStringLiteral("ImagePopUpCalibration"));
    picture->setAlignment(Qt::AlignCenter);
    // A hidden widget takes no room and no spacing in the layout, so without a picture the text
    // starts at the top. Whoever sets the picture must also show the label.
    picture->hide();
    contentColumn->addWidget(picture);
    contentColumn->addWidget(label(content, QStringLiteral("TextPopUpCalibration"),
                                   QStringLiteral("Colours differ from one screen to another. To see how your prints "
                                                  "will look, order the free calibration chart with your prints: "
                                                  "set your screen so that it looks like the printed chart."),
                                   QStringLiteral("MsgBoxText")));
    // A new check box is unchecked, so the free print is ordered only if the customer asks for it.
    auto* check = new QCheckBox(QStringLiteral("I would like to receive a free print of calibration"), content);
    check->setObjectName(QStringLiteral("chkAddCalibratingPhoto"));
    platform::setStyleLookup(check, QStringLiteral("InfoCheck"));
    contentColumn->addWidget(check);
    column->addWidget(content, 1);
    column->addWidget(centredButtonRow(box, QStringLiteral("LayoutPopUpCalibrationButtons"),
                                       QStringLiteral("btnPopUpMsgBoxCancel"), QStringLiteral("Close"),
                                       QStringLiteral("BackBtnNext")));
}

void buildHelpInfo(QWidget* panel)
{
    QGroupBox* box = centeredBox(panel, QStringLiteral("GroupBoxPopupHelpInfo"), QString(),
                                 QStringLiteral("GroupBoxSimpleStyle"), QSize(900, 300));
    auto* column = new QVBoxLayout(box);
    // No margins here, so the content covers the whole inside of the box and brings its own
    // margins instead.
    column->setContentsMargins(0, 0, 0, 0);
    QWidget* content = named(box, QStringLiteral("LayoutPopupHelpInfo"));
    auto* contentColumn = new QVBoxLayout(content);
    // Of the box's 300 pixels at most 300 - 120 - 24 = 156 remain, and two gaps of 8 leave 140 for
    // both texts and the buttons. Longer texts need a higher box or a smaller top margin.
    contentColumn->setContentsMargins(32, 120, 32, 24);
    contentColumn->setSpacing(8);
    QLabel* text = label(content, QStringLiteral("LabelPopupHelpInfoText"), QString(), QStringLiteral("MsgBoxText"));
    text->setAlignment(Qt::AlignCenter);
    contentColumn->addWidget(text, 1);
    QLabel* text2 = label(content, QStringLiteral("LabelPopupHelpInfoText2"), QString(), QStringLiteral("MsgBoxText"));
    text2->setAlignment(Qt::AlignCenter);
    // The second text stays on one line, while the first one may wrap. A long second text
    // therefore asks for more width, not more height.
    text2->setWordWrap(false);
    contentColumn->addWidget(text2, 1);
    QWidget* buttons = named(content, QStringLiteral("FlowLayoutPopupHelpInfoButtons"));
    auto* flow = new platform::TFlowLayout(buttons, 12);
    // Created without a text, so its wording has to be set before the popup is shown; OK already
    // has one.
    flow->addWidget(button(buttons, QStringLiteral("ButtonPopupHelpInfoCancel"), QString(), QStringLiteral("BackBtnPrevious")));
    flow->addWidget(button(buttons, QStringLiteral("ButtonPopupHelpInfoOk"), QStringLiteral("OK"), QStringLiteral("BackBtnNext")));
    contentColumn->addWidget(buttons);
    column->addWidget(content, 1);
}

} // namespace

void buildInfoPopupPanel(QWidget* panel, QWidget* mainWindow)
{
    // The comparison is exact and case-sensitive, and the names mix "PopUp" and "Popup", so a new
    // panel must be spelled here just as it is named. A panel with an unknown name is left as it
    // came, without any message. Only the three forms with buttons bound to actions need the main
    // window.
    const QString name = panel->objectName();
    if (name == QLatin1String("PanelPopUpCgv"))
        buildCgv(panel);
    else if (name == QLatin1String("PanelPopupCondKioskUse"))
        buildCondKioskUse(panel);
    else if (name == QLatin1String("PanelPopUpCgu"))
        buildCgu(panel);
    else if (name == QLatin1String("PanelPopUpHelp"))
        buildHelp(panel, mainWindow);
    else if (name == QLatin1String("PanelMobileMenuPopup"))
        buildMobileMenu(panel, mainWindow);
    else if (name == QLatin1String("PanelPopUpShopInfo"))
        buildShopInfo(panel);
    else if (name == QLatin1String("PanelPopupBackHome"))
        buildBackHome(panel, mainWindow);
    else if (name == QLatin1String("PanelPopupUserIdle"))
        buildUserIdle(panel);
    else if (name == QLatin1String("PanelPopupMediaForgotten"))
        buildMediaForgotten(panel);
    else if (name == QLatin1String("PanelPopUpCalibration"))
        buildCalibration(panel);
    else if (name == QLatin1String("PanelPopupHelpInfo"))
        buildHelpInfo(panel);
    else if (name == QLatin1String("PanelPopUpWebBrowser"))
        TCtrlPopupWebBrowserBase::BuildForm(panel);
}
