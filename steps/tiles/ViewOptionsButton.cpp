/*
 * Implements a button that opens a drop-down of view options. The constructor creates the popup
 * and its items once; each opening refreshes their texts and visibility, then fits, places and
 * shows the popup. An item's click goes back to the owning button, whose itemClick closes the
 * popup and passes the choice to fNotif. The texts and the offered items depend on fNotif's state,
 * which is read anew at each opening. Without a notifier the popup still opens, but a choice only
 * closes it.
 */
#include "steps/tiles/ViewOptionsButton.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/StyleLookup.h"
#include "widgets/styled/StyledControl.h"

#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int PopupPadding = 5;
constexpr int ItemHeight = 44;

// A row of the drop-down or the button: its picture and text on a styled
// background, within the given margins.
void buildRowStyle(QWidget* root, const QMargins& margins)
{
    auto* outer = new QHBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(root);
    background->setObjectName(QStringLiteral("background"));
    background->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(background);
    auto* row = new QHBoxLayout(background);
    row->setContentsMargins(margins);
    auto* image = new TSvgImagePart(background);
    image->setObjectName(QStringLiteral("image"));
    image->setFixedSize(20, 20);
    row->addWidget(image);
    auto* text = new QLabel(background);
    text->setObjectName(QStringLiteral("text"));
    text->setTextFormat(Qt::PlainText);
    // Lets the mouse through to the widgets behind the text, so that the label does not take a
    // click meant for the row.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 1);
}

// An item of the drop-down: a full-width row with its text.
void buildItemStyle(QWidget* root) { buildRowStyle(root, QMargins(16, 0, 16, 0)); }

// The "Options" button itself: its text with margins 20 left, 10 elsewhere.
void buildOptionsStyle(QWidget* root) { buildRowStyle(root, QMargins(20, 10, 10, 10)); }

// Both constructors call this before SetStyleLookup, so the names are registered before they are
// used; only the first call does the work.
void registerStyles()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TStyleRegistry::Register(QStringLiteral("btnfloatingbigbottombarimagelow"), buildItemStyle);
    TStyleRegistry::Register(QStringLiteral("btnviewoptions"), buildOptionsStyle);
}

} // namespace

TViewOptionsItemButton::TViewOptionsItemButton(TViewOptionsButton* owner, TViewOptionsItem option, QWidget* parent)
    : TFloatingButtonImage(nullptr, QString(), parent), fOptBtn(owner), fOpt(option)
{
    registerStyles();
    SetStyleLookup(QStringLiteral("btnfloatingbigbottombarimagelow"));
    // Indexed by the option's value, so the order has to follow the enum, and a new option needs a
    // name here.
    static const char* const names[] = {"ButtonViewOptionsChangeView", "ButtonViewOptionsFileNames",
                                        "ButtonViewOptionsGoToDate"};
    setObjectName(QLatin1String(names[option]));
    setFixedHeight(ItemHeight);
    connect(this, &TFloatingButtonImage::clicked, this, [this] { fOptBtn->itemClick(fOpt); });
}

TViewOptionsButton::TViewOptionsButton(IViewOptionsNotif* notif, QWidget* parent)
    : TFloatingButtonImage(nullptr, QString(), parent), fNotif(notif)
{
    registerStyles();
    SetStyleLookup(QStringLiteral("btnviewoptions"));
    setObjectName(QStringLiteral("ButtonViewOptions"));
    setText(ltxtOptions.Text());
    resize(140, 44);
    // A Qt::Popup window closes by itself on a click outside it. As a child of the button it is
    // freed with it, together with the items.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("PopupViewOptions"));
    platform::setStyleLookup(popup, QStringLiteral("combopopupstyle"));
    popup->setFrameShape(QFrame::NoFrame);
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(PopupPadding, PopupPadding, PopupPadding, PopupPadding);
    column->setSpacing(0);
    for (TViewOptionsItem option : {voi_changeView, voi_showFileNames, voi_gotoDate}) {
        auto* item = new TViewOptionsItemButton(this, option, popup);
        column->addWidget(item);
        fBtnList.push_back(item);
    }
    fPopup = popup;
    connect(this, &TFloatingButtonImage::clicked, this, [this] { togglePopup(); });
}

TViewOptionsButton::~TViewOptionsButton() = default;

TViewOptionsItemButton* TViewOptionsButton::Item(TViewOptionsItem option) const
{
    for (TViewOptionsItemButton* item : fBtnList)
        if (item->option() == option)
            return item;
    return nullptr;
}

bool TViewOptionsButton::isPopupOpen() const
{
    // Asks the window itself instead of keeping a flag, as the popup can also close without
    // closePopup.
    return fPopup && fPopup->isVisible();
}

void TViewOptionsButton::updateItems()
{
    if (TViewOptionsItemButton* view = Item(voi_changeView)) {
        view->setText(ltxtChangeView.Text());
        view->setVisible(true);
    }
    if (TViewOptionsItemButton* names = Item(voi_showFileNames)) {
        const bool shown = fNotif != nullptr && fNotif->GetShowFileNames();
        // The text says what a click will do, not the present state: names that are shown offer to
        // hide them.
        names->setText(shown ? ltxtHideFilenames.Text() : ltxtShowFilenames.Text());
        names->setVisible(true);
    }
    if (TViewOptionsItemButton* date = Item(voi_gotoDate)) {
        date->setText(ltxtGoToDate.Text());
        date->setVisible(fNotif != nullptr && fNotif->GoToDateAvailable());
    }
}

// The drop-down is as high as its visible items and its padding.
void TViewOptionsButton::resizePopup()
{
    if (!fPopup)
        return;
    int height = 2 * PopupPadding;
    // Tests isHidden, not isVisible: while the popup is closed no item counts as visible. Three
    // items of 44 and twice the padding of 5 give 142; without the date item it is 98.
    for (TViewOptionsItemButton* item : fBtnList)
        if (!item->isHidden())
            height += item->height();
    const int old = fPopup->height();
    if (old != height) {
        debugTrace(QStringLiteral("TViewOptionsButton.ResizePopup: FPopup: old height=%.1f, new height=%.1f"),
                   {double(old), double(height)});
        fPopup->setFixedHeight(height);
    }
}

void TViewOptionsButton::togglePopup()
{
    if (!fPopup)
        return;
    if (isPopupOpen()) {
        closePopup();
        return;
    }
    // The order matters: the items' visibility decides the popup's height, and a popup placed
    // above the button is moved up by that height.
    updateItems();
    fPopup->setFixedWidth(std::max(width(), 220));
    resizePopup();
    QPoint at = mapToGlobal(QPoint(0, fPlacement == Below ? height() : -fPopup->height()));
    // Kept on the display under the pointer.
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. A popup wider than the display then starts at its left edge; the next
        // line does the same for the height.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - fPopup->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - fPopup->height())));
    }
    fPopup->move(at);
    fPopup->show();
}

void TViewOptionsButton::closePopup()
{
    if (fPopup)
        fPopup->hide();
}

void TViewOptionsButton::itemClick(TViewOptionsItem option)
{
    // Closed before the notifier is called, so that the drop-down is not in the way of what the
    // handler shows.
    closePopup();
    if (fNotif == nullptr)
        return;
    switch (option) {
    case voi_changeView:
        fNotif->btnChangeViewClick();
        break;
    case voi_showFileNames:
        // Only flips the setting; the item's text follows when updateItems runs at the next
        // opening.
        fNotif->SetShowFileNames(!fNotif->GetShowFileNames());
        break;
    case voi_gotoDate:
        fNotif->btnGoToDateClick();
        break;
    }
}
