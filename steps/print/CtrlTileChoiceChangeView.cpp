/*
 * Shows three square tiles for grouping the pictures by date, folder or file name, and applies the
 * tapped choice. OnOpen creates the tiles, buildButtonList hands them to the base class's grid,
 * and tileChoiceSizeRecalc makes them square after the base has sized them. A click runs a virtual
 * handler that ends in setGrouping, which writes the grouping to the data source and then takes
 * the workflow back. The card style the tiles use is registered by the step's constructor, ahead
 * of the first tile.
 */
#include "steps/print/CtrlTileChoiceChangeView.h"

#include "foundation/lang/LangTexts.h"
#include "interfaces/sources/DataSourceImg.h"
#include "widgets/styled/StyledControl.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const char* ClockSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">
<circle cx="24" cy="24" r="18" fill="none" stroke="#3C4043" stroke-width="3.5"/>
<path d="M24 13 V24 L32 29" fill="none" stroke="#3C4043" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)";
const char* FolderSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">
<path d="M5 12 Q5 9 8 9 H19 L23 13 H40 Q43 13 43 16 V36 Q43 39 40 39 H8 Q5 39 5 36 Z" fill="none" stroke="#3C4043" stroke-width="3.5" stroke-linejoin="round"/>
</svg>)";
const char* FileImageSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">
<path d="M11 5 H29 L38 14 V43 H11 Z" fill="none" stroke="#3C4043" stroke-width="3.5" stroke-linejoin="round"/>
<path d="M29 5 V14 H38" fill="none" stroke="#3C4043" stroke-width="3" stroke-linejoin="round"/>
<path d="M15 37 L21 29 L25 33 L28 30 L34 37 Z" fill="#3C4043"/>
<circle cx="30" cy="22" r="2.6" fill="#3C4043"/>
</svg>)";

// A square card: a picture above its caption.
void buildMediaTile(QWidget* root)
{
    auto* frame = new QWidget(root);
    // The parts are given object names because style parts are looked up by name; renaming one
    // here breaks that lookup.
    frame->setObjectName(QStringLiteral("background"));
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(10);
    auto* resize = new QWidget(frame);
    resize->setObjectName(QStringLiteral("layoutresize"));
    auto* resizeLayout = new QVBoxLayout(resize);
    resizeLayout->setContentsMargins(0, 0, 0, 0);
    auto* image = new TSvgImagePart(resize);
    image->setObjectName(QStringLiteral("image"));
    resizeLayout->addWidget(image);
    // The stretch gives the picture the height that the visible captions leave over.
    layout->addWidget(resize, 1);
    for (const char* name : {"text", "description", "pricetext"}) {
        auto* label = new QLabel(frame);
        label->setObjectName(QLatin1String(name));
        // Plain text keeps characters such as "<" in a caption from being read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // Mouse events pass through the label, so a click on the caption counts as a click on the
        // tile.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A hidden label takes no room in the layout, so an unused description or price leaves no
        // gap.
        label->hide();
        layout->addWidget(label);
    }
}

// Without a data source the choice is dropped, but the workflow still goes back, so the customer
// is not held on this step.
void setGrouping(IMainFrame* main, TPhotoSourceGroupBy groupBy)
{
    if (IWorkflowDataSourcePtr source = WorkflowDataSourceOf(main))
        source->SetImageGroupBy(groupBy);
    main->goWorkflowPrevious(true);
}

} // namespace

void TileChoiceMediaStylesRegister()
{
    // The constructor calls this for every step object, and the flag makes later calls return at
    // once. Both style names share one builder, so the mobile look differs through the tile sizes
    // and not through the card.
    static bool done = false;
    if (done)
        return;
    done = true;
    TStyleRegistry::Register(QStringLiteral("btntilemedia"), buildMediaTile);
    TStyleRegistry::Register(QStringLiteral("btntilemediamobile"), buildMediaTile);
}

TSvgDocument TCtrlTileChoiceChangeViewBase::svgDocClock()
{
    // The drawing is parsed on the first call and kept until the program ends. The folder and file
    // picture functions below work the same way.
    static TSvgDocument document = TFloatingButtonImage::SvgFromData(QByteArray(ClockSvg));
    return document;
}

TSvgDocument TCtrlTileChoiceChangeViewBase::svgDocFolder()
{
    static TSvgDocument document = TFloatingButtonImage::SvgFromData(QByteArray(FolderSvg));
    return document;
}

TSvgDocument TCtrlTileChoiceChangeViewBase::svgDocFileImage()
{
    static TSvgDocument document = TFloatingButtonImage::SvgFromData(QByteArray(FileImageSvg));
    return document;
}

TCtrlTileChoiceChangeViewBase::TCtrlTileChoiceChangeViewBase(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlTileChoiceBase(mainFrame, tabItem)
{
    TileChoiceMediaStylesRegister();
}

// The tile starts with the mountain picture, which stays when the caller passes an empty document.
// It is made square at its initial width and kept hidden at first.
TTileButton* TCtrlTileChoiceChangeViewBase::getNewTileButton(const QString& text, TSvgDocument picture)
{
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    auto* tile = new TTileButton(svgDocMountain(),
                                 mobile ? QStringLiteral("btntilemediamobile") : QStringLiteral("btntilemedia"),
                                 fLayoutContainer);
    tile->setText(text);
    if (picture)
        tile->setImage(std::move(picture));
    tile->resize(tile->width(), tile->width());
    tile->hide();
    return tile;
}

void TCtrlTileChoiceChangeViewBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlTileChoiceBase::OnOpen(mainFrame);
    ButtonPhotoViewDate = getNewTileButton(ltxtViewByDate.Text(), svgDocClock());
    ButtonPhotoViewDate->setObjectName(QStringLiteral("ButtonPhotoViewDate"));
    ButtonPhotoViewFolder = getNewTileButton(ltxtViewByFolder.Text(), svgDocFolder());
    ButtonPhotoViewFolder->setObjectName(QStringLiteral("ButtonPhotoViewFolder"));
    ButtonPhotoViewFilename = getNewTileButton(ltxtViewByFilename.Text(), svgDocFileImage());
    ButtonPhotoViewFilename->setObjectName(QStringLiteral("ButtonPhotoViewFilename"));
    // The lambdas call the handlers as virtual methods, so an override in a derived step is what a
    // click reaches.
    connect(ButtonPhotoViewDate, &TFloatingButtonImage::clicked, this, [this] { buttonDateClick(); });
    connect(ButtonPhotoViewFolder, &TFloatingButtonImage::clicked, this, [this] { buttonFolderClick(); });
    connect(ButtonPhotoViewFilename, &TFloatingButtonImage::clicked, this, [this] { buttonFilenameClick(); });
}

void TCtrlTileChoiceChangeViewBase::OnClose()
{
    // The pointers are cleared before the base closes, and buildButtonList skips null tiles, so a
    // closed step cannot offer its old ones.
    ButtonPhotoViewDate = ButtonPhotoViewFolder = ButtonPhotoViewFilename = nullptr;
    TCtrlTileChoiceBase::OnClose();
}

void TCtrlTileChoiceChangeViewBase::buildButtonList()
{
    for (TTileButton* tile : {ButtonPhotoViewDate, ButtonPhotoViewFolder, ButtonPhotoViewFilename})
        if (tile != nullptr)
            fButtonList.push_back(tile);
    // The mobile design divides the sizes by 1.5: 270 becomes 180 and 350 becomes about 233. The
    // height is just the grid's starting value, as tileChoiceSizeRecalc later sets it to the
    // width.
    const double factor = fMain->QDRdesign() == qdrd_mobile ? 1.5 : 1.0;
    fGrid.buttonWidth = 270 / factor;
    fGrid.buttonHeight = 350 / factor;
    fGrid.buttonWidthMax = 270 / factor;
}

void TCtrlTileChoiceChangeViewBase::tileChoiceSizeRecalc()
{
    // The base has to run first because it may change the widths. A tile it leaves at 180 by 233
    // then ends up 180 by 180.
    TCtrlTileChoiceBase::tileChoiceSizeRecalc();
    // Square tiles: as high as they are wide.
    for (TTileButton* tile : fButtonList)
        if (tile != nullptr && tile->height() != tile->width())
            tile->resize(tile->width(), tile->width());
}

void TCtrlTileChoiceChangeViewBase::buttonDateClick()
{
    // setGrouping also leaves the step, so nothing that relies on the step still being open should
    // follow this call.
    setGrouping(fMain, TPhotoSourceGroupBy::psgb_date);
}

void TCtrlTileChoiceChangeViewBase::buttonFolderClick()
{
    setGrouping(fMain, TPhotoSourceGroupBy::psgb_folder);
}

void TCtrlTileChoiceChangeViewBase::buttonFilenameClick()
{
    setGrouping(fMain, TPhotoSourceGroupBy::psgb_filename);
}
