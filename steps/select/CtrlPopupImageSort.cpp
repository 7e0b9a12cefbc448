/*
 * Offers the three picture groupings as tiles in a popup and applies the tapped one. The
 * constructor finds or builds the box and its container, OnOpen builds, sizes and then shows the
 * tiles, and OnClose forgets them. The click handlers all lead to choose, which sets the grouping
 * on the data source, tells the notifier and queues the closing of the popup, in that order.
 */
#include "steps/select/CtrlPopupImageSort.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "interfaces/sources/DataSourceImg.h"
#include "platform/gui/StyleLookup.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

const char* ClockSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
<circle cx="32" cy="32" r="26" fill="none" stroke="#2f7de1" stroke-width="5"/>
<path d="M32 16 V32 L43 39" fill="none" stroke="#2f7de1" stroke-width="5" stroke-linecap="round"/></svg>)";
const char* FolderSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
<path d="M6 16 h18 l6 7 h28 v29 h-52 z" fill="#2f7de1"/></svg>)";
const char* FileImageSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
<path d="M14 6 h26 l12 12 v40 h-38 z" fill="none" stroke="#2f7de1" stroke-width="4"/>
<path d="M20 48 L29 36 L35 43 L40 37 L46 48 Z" fill="#2f7de1"/></svg>)";

} // namespace

TCtrlPopupImageSort::TCtrlPopupImageSort(IMainFrame* mainFrame, QWidget* backgroundPanel, ICtrlPopupImageSort* notif)
    : TCtrlPopupTileChoiceBase(mainFrame, backgroundPanel), fNotif(notif)
{
    // A box left on the panel by an earlier popup is found by name and used again, so the object
    // names must match those set below.
    fBox = backgroundPanel->findChild<QGroupBox*>(QStringLiteral("GroupBoxPopupImageSort"));
    if (!fBox) {
        auto* centre = backgroundPanel->layout() ? nullptr : new QVBoxLayout(backgroundPanel);
        fBox = new QGroupBox(backgroundPanel);
        platform::setStyleLookup(fBox, QStringLiteral("GroupBoxSimpleStyleWithoutTitle"));
        fBox->setObjectName(QStringLiteral("GroupBoxPopupImageSort"));
        // The size is fixed once, when the box is created; a reused box keeps the size it has.
        fBox->setFixedSize(int(PopupDesignWidth), int(PopupDesignHeight));
        if (centre)
            centre->addWidget(fBox, 0, Qt::AlignCenter);
        else
            backgroundPanel->layout()->addWidget(fBox);
        auto* column = new QVBoxLayout(fBox);
        column->setContentsMargins(10, 10, 10, 10);
        fContainer = new QWidget(fBox);
        fContainer->setObjectName(QStringLiteral("ContainerPopupImageSort"));
        column->addWidget(fContainer);
    } else {
        // fContainer stays null if the reused box has no child of this name, and getContentControl
        // then returns null.
        fContainer = fBox->findChild<QWidget*>(QStringLiteral("ContainerPopupImageSort"));
    }
}

TCtrlPopupImageSort::~TCtrlPopupImageSort() = default;

QWidget* TCtrlPopupImageSort::getContentControl()
{
    return fContainer;
}

void TCtrlPopupImageSort::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupTileChoiceBase::OnOpen(mainFrame);
    buttonList();
    // Sizing comes before showing, so the customer does not see the tiles jump into place.
    tileChoiceSizeRecalc();
    for (TTileButton* tile : fButtonList)
        tile->show();
}

void TCtrlPopupImageSort::OnClose()
{
    // The members are cleared before the base closes, so they cannot be used to reach tiles of a
    // popup that is shutting down.
    ButtonPhotoViewDate = ButtonPhotoViewFolder = ButtonPhotoViewFilename = nullptr;
    TCtrlPopupTileChoiceBase::OnClose();
}

TTileButton* TCtrlPopupImageSort::getNewTileButton(const QString& text, TSvgDocument picture)
{
    // The base makes the tile, then its size and style are replaced here. Both designs use the
    // same card style and differ in the starting width, 150 on mobile and 270 otherwise.
    TTileButton* tile = TCtrlPopupTileChoiceBase::getNewTileButton(text, std::move(picture));
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    const int width = mobile ? 150 : 270;
    tile->resize(width, width);
    platform::setStyleLookup(tile, QStringLiteral("btntilemedia"));
    return tile;
}

void TCtrlPopupImageSort::buildButtonList()
{
    // These limits bound the tile width in the grid: 150 to 270, or 100 to 270 in the mobile
    // design.
    fGrid.buttonWidthMax = 270;
    fGrid.buttonWidthMin = fMain->QDRdesign() == qdrd_mobile ? 100 : 150;
    // Makes one tile and wires its click to a member function. The name serves both as object name
    // and as label for guarded, and it must be a string literal because the click lambda keeps
    // just the pointer.
    auto make = [this](const QString& text, const char* svg, const char* name, void (TCtrlPopupImageSort::*click)()) {
        TTileButton* tile = getNewTileButton(text, TFloatingButtonImage::SvgFromData(QByteArray(svg)));
        tile->setObjectName(QLatin1String(name));
        connect(tile, &TFloatingButtonImage::clicked, this, [this, click, name] {
            guarded(name, [this, click] { (this->*click)(); });
        });
        // Tiles enter the list in the order of the make calls below, so reordering those calls
        // reorders the popup.
        fButtonList.push_back(tile);
        return tile;
    };
    ButtonPhotoViewDate =
        make(ltxtViewByDate.Text(), ClockSvg, "ButtonPhotoViewDate", &TCtrlPopupImageSort::ButtonPhotoViewDateClick);
    ButtonPhotoViewFolder = make(ltxtViewByFolder.Text(), FolderSvg, "ButtonPhotoViewFolder",
                                 &TCtrlPopupImageSort::ButtonPhotoViewFolderClick);
    ButtonPhotoViewFilename = make(ltxtViewByFilename.Text(), FileImageSvg, "ButtonPhotoViewFilename",
                                   &TCtrlPopupImageSort::ButtonPhotoViewFilenameClick);
}

// The grouping is set before the notifier is called, so a step that reads it in onViewChanged gets
// the new value. Without a data source nothing is set, yet the step is still told and the popup
// still closes.
void TCtrlPopupImageSort::choose(int groupBy)
{
    if (IWorkflowDataSourcePtr source = WorkflowDataSourceOf(fMain))
        source->SetImageGroupBy(TPhotoSourceGroupBy(groupBy));
    if (fNotif)
        fNotif->onViewChanged();
    // The popup goes once the click has run.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    // The call holds a weak pointer, so it neither keeps the popup alive nor touches one that was
    // destroyed in the meantime.
    fMain->GuiQueueAddCall(
        [self] {
            if (auto popup = std::dynamic_pointer_cast<TCtrlPopupImageSort>(self.lock()))
                popup->Close();
        },
        false);
}

// The three handlers differ only in the value they pass. choose casts the int straight back to
// TPhotoSourceGroupBy without a range check, so it must come from that enum.
void TCtrlPopupImageSort::ButtonPhotoViewDateClick()
{
    choose(int(TPhotoSourceGroupBy::psgb_date));
}

void TCtrlPopupImageSort::ButtonPhotoViewFolderClick()
{
    choose(int(TPhotoSourceGroupBy::psgb_folder));
}

void TCtrlPopupImageSort::ButtonPhotoViewFilenameClick()
{
    choose(int(TPhotoSourceGroupBy::psgb_filename));
}
