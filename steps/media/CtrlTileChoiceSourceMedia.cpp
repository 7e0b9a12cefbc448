/*
 * Builds two screens of tiles that ask for the picture source and, for a phone, how to connect it.
 * OnOpen creates a step's tiles hidden, wires their clicks and registers for main-frame events;
 * buildButtonList then puts the offered ones into fButtonList for the grid of the base class. A
 * click records the choice in the shared TWorkflowDataSource before it asks fMain to change step,
 * so the following step can read it. Device events lead to a scan, and a new medium moves the
 * workflow on without a click. OnClose unregisters and clears the tile pointers before the base
 * closes.
 */
#include "steps/media/CtrlTileChoiceSourceMedia.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/Config.h"
#include "interfaces/fs/KDfsRoot.h"
#include "interfaces/records/Photographe2.h"
#include "platform/gui/StyleLookup.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "steps/media/MediaPictures.h"
#include "steps/print/CtrlTileChoiceChangeView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The reference tile size of both steps (the grid keeps its aspect ratio).
constexpr double TileWidth = 270;
constexpr double TileHeight = 350;
// Also the amount that bottomBarUpdate adds to fHeightAlreadyUsed and OnClose takes off again, so
// bar and bookkeeping have to use this one value.
constexpr int BottomBarHeight = 50;

TWorkflowStep stepNamed(const char* name)
{
    return TWorkflowStepClasses::Step(QLatin1String(name));
}

// A cross-cast to a second interface of the main frame. The result is null when the frame does not
// implement it, and also when it has no root, so callers test the pointer.
IKDfsRootPtr rootOf(IMainFrame* main)
{
    auto* container = dynamic_cast<IKDfsRootContainer*>(main);
    return container != nullptr ? container->FileSystemFolderRoot() : nullptr;
}

TTileButton* newMediaTile(IMainFrame* main, QWidget* container, const QString& text, TSvgDocument picture)
{
    TileChoiceMediaStylesRegister();
    const bool mobile = main->QDRdesign() == qdrd_mobile;
    auto* tile = new TTileButton(TCtrlTileChoiceBase::svgDocMountain(),
                                 mobile ? QStringLiteral("btntilemediamobile") : QStringLiteral("btntilemedia"), container);
    tile->setText(text);
    // Without a picture the tile keeps the mountain placeholder handed to its constructor.
    if (picture)
        tile->setImage(std::move(picture));
    // Hidden from the start, so a tile that buildButtonList leaves out of fButtonList does not
    // show up at its default position.
    tile->hide();
    return tile;
}

// A device scan of the window's root; true when a new medium was found.
bool devicesScan(IMainFrame* main, const std::shared_ptr<TWorkflowDataSource>& source)
{
    IKDfsRootPtr root = rootOf(main);
    // The tests run left to right: a missing data source or root counts as "nothing new" and the
    // scan is not attempted.
    return source && root && source->OnDevicesChangesDetected(root);
}

bool bluetoothOffered(IMainFrame* main)
{
    return main->BluetoothMode() != TBluetoothMode::BluetoothDisabled;
}

} // namespace

// ---- source step ------------------------------------------------------------------

enum { ChoicePhone, ChoiceUsb, ChoiceCameraCard, ChoiceDisc, ChoiceLumadex, ChoiceDemo, ChoiceNone };

TCtrlTileChoiceSourceMedia::TCtrlTileChoiceSourceMedia(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlTileChoiceBase(mainFrame, tabItem)
{
}

TCtrlTileChoiceSourceMedia::~TCtrlTileChoiceSourceMedia() = default;

// shared_from_this needs a living shared_ptr owner, so this cannot be used from the constructor or
// destructor. That is why registration sits in OnOpen and its counterpart in OnClose.
std::shared_ptr<IMainObserver> TCtrlTileChoiceSourceMedia::asObserver()
{
    return std::dynamic_pointer_cast<IMainObserver>(shared_from_this());
}

// Looked up on each call instead of being kept. Null when the frame's data source is of another
// type, which callers treat as "nothing to tell".
std::shared_ptr<TWorkflowDataSource> TCtrlTileChoiceSourceMedia::dataSource() const
{
    return std::dynamic_pointer_cast<TWorkflowDataSource>(WorkflowDataSourceOf(fMain));
}

TTileButton* TCtrlTileChoiceSourceMedia::getNewTileButton(const QString& text, TSvgDocument picture)
{
    return newMediaTile(fMain, fLayoutContainer, text, std::move(picture));
}

void TCtrlTileChoiceSourceMedia::OnOpen(IMainFrame* mainFrame)
{
    // The base opens first and closes last, so this step's own widgets live inside the time the
    // base is open.
    TCtrlTileChoiceBase::OnOpen(mainFrame);
    // The bottom bar below everything else of the tab item.
    auto* bar = new QWidget(fStepTabItem);
    bar->setObjectName(QStringLiteral("LayoutSourceMediaBottom"));
    // Lets a plain QWidget paint the background that its style defines.
    bar->setAttribute(Qt::WA_StyledBackground);
    platform::setStyleLookup(bar, QStringLiteral("SourceMediaBottomBar"));
    bar->setFixedHeight(BottomBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 20, 10);
    row->addStretch(1);
    auto* skip = new QPushButton(ltxtUseLoadedPhotos.Text(), bar);
    skip->setObjectName(QStringLiteral("ButtonSourceMediaSkip"));
    platform::setStyleLookup(skip, QStringLiteral("btnfloatingbigbottombarlow"));
    skip->setFixedWidth(250);
    // A click on the button leaves the keyboard focus where it was.
    skip->setFocusPolicy(Qt::NoFocus);
    row->addWidget(skip, 0, Qt::AlignBottom);
    connect(skip, &QPushButton::clicked, this,
            [this] { guarded("TCtrlTileChoiceSourceMedia.ButtonSkipClick", [this] { fMain->goWorkflowNext(true); }); });
    // Starts hidden to agree with fHeightAlreadyUsed, which does not count the bar yet.
    // bottomBarUpdate reads the hidden flag as its record of whether those 50 pixels are included.
    bar->hide();
    tabColumn()->addWidget(bar);
    fBottomContainer = bar;
    fButtonSkip = skip;

    // Holds the address of each member, so the loop can store the new tile in it. The order here
    // has no effect on the screen; the table in buildButtonList sets the order of fButtonList.
    const struct {
        TTileButton** field;
        const char* name;
        const TLangText* text;
        const char* picture;
    } tiles[] = {
        {&ButtonSourceMediaPhone, "ButtonSourceMediaPhone", &ltxtPhone, "tile_mobile"},
        {&ButtonSourceMediaUSB, "ButtonSourceMediaUSB", &ltxtUSB, "tile_usb"},
        {&ButtonSourceMediaCameraCard, "ButtonSourceMediaCameraCard", &ltxtCameraCard, "tile_camera"},
        {&ButtonSourceMediaDisc, "ButtonSourceMediaDisc", &ltxtDisc, "tile_disc"},
        {&ButtonSourceMediaBluetooth, "ButtonSourceMediaBluetooth", &ltxtUseBluetooth, "tile_bluetooth"},
        {&ButtonSourceMediaLumadex, "ButtonSourceMediaLumadex", &ltxtPhotographerGallery, "tile_picture"},
        {&ButtonSourceMediaDemoImages, "ButtonSourceMediaDemoImages", &ltxtDemoImages, "tile_picture"},
        {&ButtonSourceMediaFacebook, "ButtonSourceMediaFacebook", &ltxtFacebook, "tile_social"},
    };
    for (const auto& t : tiles) {
        *t.field = getNewTileButton(t.text->Text(), mediapictures::picture(t.picture));
        (*t.field)->setObjectName(QLatin1String(t.name));
    }
    // The handler keeps the bare name pointer, so name must be a string literal or something else
    // that outlives the tile. With this as context object, Qt drops the connection when the step
    // is destroyed.
    auto onClick = [this](TTileButton* tile, const char* name, std::function<void()> action) {
        connect(tile, &TFloatingButtonImage::clicked, this, [name, action = std::move(action)] { guarded(name, action); });
    };
    onClick(ButtonSourceMediaPhone, "TCtrlTileChoiceSourceMedia.ButtonPhoneClick",
            [this] { choose(ChoicePhone, "TCtrlTileChoiceSourcePhone"); });
    onClick(ButtonSourceMediaUSB, "TCtrlTileChoiceSourceMedia.ButtonUSBClick",
            [this] { choose(ChoiceUsb, "TCtrlMediaGuidanceUsb"); });
    onClick(ButtonSourceMediaCameraCard, "TCtrlTileChoiceSourceMedia.ButtonCameraCardClick",
            [this] { choose(ChoiceCameraCard, "TCtrlMediaGuidanceCameraCard"); });
    onClick(ButtonSourceMediaDisc, "TCtrlTileChoiceSourceMedia.ButtonDiscClick",
            [this] { choose(ChoiceDisc, "TCtrlMediaGuidanceDisc"); });
    // ChoiceNone makes choose() leave the data source's choice untouched and just change the step.
    onClick(ButtonSourceMediaBluetooth, "TCtrlTileChoiceSourceMedia.ButtonBluetoothClick",
            [this] { choose(ChoiceNone, "TCtrlMediaGuidanceBluetoothPhoneUnknown"); });
    // A null step name means there is no guidance screen to show: choose() goes straight to the
    // next step of the workflow.
    onClick(ButtonSourceMediaLumadex, "TCtrlTileChoiceSourceMedia.ButtonLumadexClick",
            [this] { choose(ChoiceLumadex, nullptr); });
    onClick(ButtonSourceMediaDemoImages, "TCtrlTileChoiceSourceMedia.ButtonDemoImagesClick",
            [this] { choose(ChoiceDemo, nullptr); });
    onClick(ButtonSourceMediaFacebook, "TCtrlTileChoiceSourceMedia.ButtonFacebookClick", [this] {
        // The login popup opens over the step, which stays.
        if (auto* window = dynamic_cast<TMainNavi*>(fMain))
            window->popupOpenByClass(QStringLiteral("TCtrlPopupWebBrowserFacebook"));
        else
            throw EToDo();
    });

    // A new choice starts from none (which rescans the devices).
    if (std::shared_ptr<TWorkflowDataSource> source = dataSource())
        source->setPhotoSourceChoice(TPhotoSourceChoice::psc_none);
    // Comes after the choice was reset, so a medium that is already known shows the bar at once,
    // without waiting for an event.
    bottomBarUpdate();
    fMain->EventObserverRegister(asObserver(), moe_devices);
    fMain->EventObserverRegister(asObserver(), moe_imagesLoading);
    // Stands for both registrations, so OnClose removes the two together and just when they were
    // made.
    fObserving = true;
    setPageTitle(ltxtInsertYourMediaOrChooseASource.Text());
}

void TCtrlTileChoiceSourceMedia::OnClose()
{
    if (fObserving) {
        // Cleared before unregistering, so a second OnClose does not unregister again.
        fObserving = false;
        fMain->EventObserverUnregister(asObserver(), moe_devices);
        fMain->EventObserverUnregister(asObserver(), moe_imagesLoading);
    }
    // Gives back the height the bar took, if it was showing: with the bar visible,
    // fHeightAlreadyUsed drops by 50; with it hidden, nothing was added and nothing is taken off.
    if (fBottomContainer) {
        if (!fBottomContainer->isHidden())
            fHeightAlreadyUsed -= BottomBarHeight;
        fBottomContainer->hide();
        fBottomContainer->setParent(nullptr);
        // Deferred deletion keeps the bar and its button alive until control is back in the event
        // loop. If the close is reached from the button's own click, the button still exists while
        // its signal returns.
        fBottomContainer->deleteLater();
    }
    fBottomContainer = nullptr;
    fButtonSkip = nullptr;
    // The tiles are children of fLayoutContainer and are not deleted here. Null pointers make
    // buildButtonList skip them until the next OnOpen creates new ones.
    ButtonSourceMediaPhone = ButtonSourceMediaUSB = ButtonSourceMediaCameraCard = ButtonSourceMediaFacebook = nullptr;
    ButtonSourceMediaDisc = ButtonSourceMediaBluetooth = ButtonSourceMediaLumadex = ButtonSourceMediaDemoImages = nullptr;
    TCtrlTileChoiceBase::OnClose();
}

// Decides anew at each call which tiles are offered, and in table order. Without a file-system
// root the gallery and the demo pictures drop out, while the first four sources stay on offer in
// any case.
void TCtrlTileChoiceSourceMedia::buildButtonList()
{
    IKDfsRootPtr root = rootOf(fMain);
    const struct {
        TTileButton* tile;
        bool offered;
    } tiles[] = {
        {ButtonSourceMediaPhone, true},
        {ButtonSourceMediaUSB, true},
        {ButtonSourceMediaCameraCard, true},
        {ButtonSourceMediaDisc, true},
        {ButtonSourceMediaBluetooth, bluetoothOffered(fMain)},
        {ButtonSourceMediaLumadex, root && root->FolderLumadexAvailable()},
        {ButtonSourceMediaDemoImages, root && root->FolderDemoAvailable()},
        {ButtonSourceMediaFacebook, facebookOk()},
    };
    for (const auto& t : tiles) {
        // Before OnOpen has made the tiles, and after OnClose, the pointers are null.
        if (t.tile == nullptr)
            continue;
        if (t.offered)
            fButtonList.push_back(t.tile);
        else
            t.tile->hide();
    }
    fGrid.buttonWidth = fGrid.buttonWidthMax = TileWidth;
    fGrid.buttonHeight = TileHeight;
    // Up to eight sources: two rows of four on a wide screen.
    fGrid.btnPerRowMax = 4;
}

// All conditions must hold, and the first that fails ends the check with false. The result depends
// on the current online state and the shop's data, so it can change between two openings of the
// step.
bool TCtrlTileChoiceSourceMedia::facebookOk()
{
    const KDConnectionModeValue mode = fMain->KDConnectionMode();
    // Three modes qualify: 20 goes on to the next test, while 11 ends here.
    if (mode != 10 && mode != 20 && mode != 21)
        return false;
    // A missing configuration, or one that is not a TConfig, does not rule the tile out; just an
    // explicit FacebookDisabled() does.
    if (auto* config = dynamic_cast<TConfig*>(fMain->Config()); config != nullptr && config->FacebookDisabled())
        return false;
    if (!fMain->IsOnline())
        return false;
    // No shop record means no tile. An ID that begins with an exclamation mark counts as not set,
    // so "!123" is refused like an empty one.
    const Photographe2* shop = fMain->GetWebSvcPhotographer();
    if (shop == nullptr || shop->FacebookAppID().isEmpty() || shop->FacebookAppID().startsWith(QLatin1Char('!')))
        return false;
    if (shop->FacebookAppSecret().isEmpty())
        return false;
    return fMain->isQDRfeatureOk(QStringLiteral("Facebook"));
}

// Records the choice, then navigates. The choice doubles as index into the table, so the enum and
// the table must keep the same order: ChoiceDisc is 3 and choices[3] is psc_disc. A new source has
// to be added to both at the same place, ahead of ChoiceNone.
void TCtrlTileChoiceSourceMedia::choose(int choice, const char* step)
{
    static const TPhotoSourceChoice choices[] = {TPhotoSourceChoice::psc_phone,      TPhotoSourceChoice::psc_usb,
                                                 TPhotoSourceChoice::psc_cameraCard, TPhotoSourceChoice::psc_disc,
                                                 TPhotoSourceChoice::psc_lumadex,    TPhotoSourceChoice::psc_demo};
    // ChoiceNone is 6, one past the last of the six entries, and must not reach the table.
    if (choice != ChoiceNone)
        if (std::shared_ptr<TWorkflowDataSource> source = dataSource())
            source->setPhotoSourceChoice(choices[choice]);
    if (step != nullptr)
        fMain->goWorkflowStep(stepNamed(step), true);
    else
        fMain->goWorkflowNext(true);
}

// Brings the bar in line with the data source. It may be called as often as wanted, because it
// acts just on a change of state.
void TCtrlTileChoiceSourceMedia::bottomBarUpdate()
{
    if (!fBottomContainer)
        return;
    std::shared_ptr<TWorkflowDataSource> source = dataSource();
    const bool visible = source && source->HasDevicesDetectedWithImages();
    // isHidden() reports the bar's own flag, whereas isVisible() is also false while a parent is
    // not shown. Leaving early on "no change" keeps the height from being counted twice: two calls
    // with pictures present add 50, not 100.
    if (visible == !fBottomContainer->isHidden())
        return;
    fBottomContainer->setVisible(visible);
    fHeightAlreadyUsed += visible ? BottomBarHeight : -BottomBarHeight;
    // The frame keeps its size and just the room left in it changes, so the remembered size is
    // dropped before the tiles are laid out again.
    fszFrm = QSizeF();
    tileChoiceSizeRecalc();
}

void TCtrlTileChoiceSourceMedia::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&)
{
    // The event is tested first, so a loading event does not set off a device scan.
    if (event == moe_devices && devicesScan(fMain, dataSource())) {
        // Done before navigating, and followed by a return, so that no member is touched after
        // goWorkflowNext, which may close this step.
        bottomBarUpdate();
        fMain->goWorkflowNext(true);
        return;
    }
    // A medium's browse ends after the event that found it: the bar follows
    // the loading too.
    if (event == moe_devices || event == moe_imagesLoading)
        bottomBarUpdate();
}

// Static, as no step is open in this case: it works from the frame alone and hands the folders to
// the data source as one batch.
void TCtrlTileChoiceSourceMedia::StartMobileImageBrowse(IMainFrame* mainFrame)
{
    auto source = std::dynamic_pointer_cast<TWorkflowDataSource>(WorkflowDataSourceOf(mainFrame));
    IKDfsRootPtr root = rootOf(mainFrame);
    // Checked before the batch begins, so a start is not left without its end.
    if (!source || !root)
        return;
    source->deviceBrowseStart();
    if (root->FolderDemoAvailable())
        source->deviceBrowseAdd(root->FolderDemo());
    // The device's own pictures, where a root answers for them.
    if (IKDfsFolderPtr pictures = root->FolderFind(QStringLiteral("pictures:")))
        source->deviceBrowseAdd(pictures);
    // Closes the batch even if neither folder was added.
    source->deviceBrowseEnd();
}

// ---- phone step --------------------------------------------------------------------

TCtrlTileChoiceSourcePhone::TCtrlTileChoiceSourcePhone(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlTileChoiceBase(mainFrame, tabItem)
{
}

TCtrlTileChoiceSourcePhone::~TCtrlTileChoiceSourcePhone() = default;

std::shared_ptr<IMainObserver> TCtrlTileChoiceSourcePhone::asObserver()
{
    return std::dynamic_pointer_cast<IMainObserver>(shared_from_this());
}

std::shared_ptr<TWorkflowDataSource> TCtrlTileChoiceSourcePhone::dataSource() const
{
    return std::dynamic_pointer_cast<TWorkflowDataSource>(WorkflowDataSourceOf(fMain));
}

TTileButton* TCtrlTileChoiceSourcePhone::getNewTileButton(const QString& text, TSvgDocument picture)
{
    TTileButton* tile = newMediaTile(fMain, fLayoutContainer, text, std::move(picture));
    // A starting size for the tile; the grid's own measures are set in buildButtonList.
    tile->resize(300, 120);
    return tile;
}

void TCtrlTileChoiceSourcePhone::OnOpen(IMainFrame* mainFrame)
{
    TCtrlTileChoiceBase::OnOpen(mainFrame);
    // Tiles for both pages are made up front. Changing page later just swaps what is in
    // fButtonList and creates nothing.
    const struct {
        TTileButton** field;
        const char* name;
        const TLangText* text;
        const char* picture;
    } tiles[] = {
        {&ButtonSourcePhoneIphone, "ButtonSourcePhoneIphone", &ltxtApplePhone, "tile_apple"},
        {&ButtonSourcePhoneAndroid, "ButtonSourcePhoneAndroid", &ltxtAndroidPhone, "tile_android"},
        {&ButtonSourcePhoneWindows, "ButtonSourcePhoneWindows", &ltxtWindowsPhone, "tile_windows"},
        {&ButtonSourcePhoneUsb, "ButtonSourcePhoneUsb", &ltxtConnectYourCable, "tile_usb"},
        {&ButtonSourcePhoneBluetooth, "ButtonSourcePhoneBluetooth", &ltxtUseBluetooth, "tile_bluetooth"},
    };
    for (const auto& t : tiles) {
        *t.field = getNewTileButton(t.text->Text(), mediapictures::picture(t.picture));
        (*t.field)->setObjectName(QLatin1String(t.name));
    }
    // As in the source step, name is kept as a pointer and must be a literal.
    auto onClick = [this](TTileButton* tile, const char* name, std::function<void()> action) {
        connect(tile, &TFloatingButtonImage::clicked, this, [name, action = std::move(action)] { guarded(name, action); });
    };
    onClick(ButtonSourcePhoneIphone, "TCtrlTileChoiceSourcePhone.ButtonIphoneClick",
            [this] { phoneClick(int(TPhotoSourcePhone::psp_iphone)); });
    onClick(ButtonSourcePhoneAndroid, "TCtrlTileChoiceSourcePhone.ButtonAndroidClick",
            [this] { phoneClick(int(TPhotoSourcePhone::psp_android)); });
    onClick(ButtonSourcePhoneWindows, "TCtrlTileChoiceSourcePhone.ButtonWindowsClick",
            [this] { phoneClick(int(TPhotoSourcePhone::psp_windows)); });
    // Reaches the same cableClick as the first phone tile, but without naming a kind of phone;
    // that was recorded when its page was opened.
    onClick(ButtonSourcePhoneUsb, "TCtrlTileChoiceSourcePhone.ButtonUsbClick", [this] { cableClick(); });
    onClick(ButtonSourcePhoneBluetooth, "TCtrlTileChoiceSourcePhone.ButtonBluetoothClick", [this] { bluetoothClick(); });
    // Device events suffice here, since this step has no bar that depends on the loading of
    // pictures.
    fMain->EventObserverRegister(asObserver(), moe_devices);
    fObserving = true;
    setPageTitle(ltxtConnectYourPhone.Text());
    setPageSubtitle(ltxtOrSelectAnOptionForMoreInstructions.Text());
}

void TCtrlTileChoiceSourcePhone::OnClose()
{
    if (fObserving) {
        fObserving = false;
        fMain->EventObserverUnregister(asObserver(), moe_devices);
    }
    // The page functions test each pointer, so they tolerate being called while the step is
    // closed.
    ButtonSourcePhoneIphone = ButtonSourcePhoneAndroid = ButtonSourcePhoneWindows = nullptr;
    ButtonSourcePhoneUsb = ButtonSourcePhoneBluetooth = nullptr;
    TCtrlTileChoiceBase::OnClose();
}

void TCtrlTileChoiceSourcePhone::buildButtonList()
{
    // Every opening starts on the three phones.
    getButtonListHome();
    fGrid.buttonWidth = fGrid.buttonWidthMax = TileWidth;
    fGrid.buttonHeight = TileHeight;
}

// Hides the tiles of the other page by hand, because taking them out of fButtonList does not hide
// them here. The list is cleared first, as showPage also comes here when it is already filled;
// otherwise tiles would pile up or appear twice.
void TCtrlTileChoiceSourcePhone::getButtonListHome()
{
    for (TTileButton* tile : {ButtonSourcePhoneUsb, ButtonSourcePhoneBluetooth})
        if (tile != nullptr)
            tile->hide();
    fButtonList.clear();
    for (TTileButton* tile : {ButtonSourcePhoneIphone, ButtonSourcePhoneAndroid, ButtonSourcePhoneWindows})
        if (tile != nullptr)
            fButtonList.push_back(tile);
    // Read by showPage to spot a page that is already built, and by TopBarBtnCancelClick to tell
    // whether there is a page to go back to.
    flastPage = tcspHome;
}

// The phone pages share the same tiles; page is just remembered. With Bluetooth disabled the cable
// is the one tile left.
void TCtrlTileChoiceSourcePhone::getButtonListPhone(TTCSPPage page)
{
    for (TTileButton* tile : {ButtonSourcePhoneIphone, ButtonSourcePhoneAndroid, ButtonSourcePhoneWindows})
        if (tile != nullptr)
            tile->hide();
    fButtonList.clear();
    if (ButtonSourcePhoneUsb != nullptr)
        fButtonList.push_back(ButtonSourcePhoneUsb);
    if (ButtonSourcePhoneBluetooth != nullptr) {
        if (bluetoothOffered(fMain))
            fButtonList.push_back(ButtonSourcePhoneBluetooth);
        else
            ButtonSourcePhoneBluetooth->hide();
    }
    flastPage = page;
}

// Switches page inside the step, without a workflow change. Coming from home, tcspAndroid differs
// from flastPage, so the list is rebuilt; asking for the page already built skips that and just
// lays it out again.
void TCtrlTileChoiceSourcePhone::showPage(TTCSPPage page)
{
    if (!(fButtonListBuilt && flastPage == page)) {
        if (page == tcspHome)
            getButtonListHome();
        else
            getButtonListPhone(page);
        // Marks the list as ready. A rebuild through buildButtonList would put the home page back.
        fButtonListBuilt = true;
    }
    // The frame has not changed size but the tiles have, so the remembered size is dropped to get
    // a new layout.
    fszFrm = QSizeF();
    tileChoiceSizeRecalc();
    if (fLayoutContainer)
        fLayoutContainer->update();
}

// Takes an int that must be a TPhotoSourcePhone value. The kind of phone is recorded before the
// page or step changes, so the guidance that follows can rely on it.
void TCtrlTileChoiceSourcePhone::phoneClick(int phone)
{
    if (std::shared_ptr<TWorkflowDataSource> source = dataSource())
        source->setPhotoSourcePhone(TPhotoSourcePhone(phone));
    switch (TPhotoSourcePhone(phone)) {
    case TPhotoSourcePhone::psp_iphone:
        // No page of its own: straight to the cable.
        cableClick();
        break;
    case TPhotoSourcePhone::psp_android:
        showPage(tcspAndroid);
        break;
    case TPhotoSourcePhone::psp_windows:
        showPage(tcspWindows);
        break;
    }
}

// Shared end of two paths: the cable tile, and psp_iphone directly from the home page.
void TCtrlTileChoiceSourcePhone::cableClick()
{
    if (std::shared_ptr<TWorkflowDataSource> source = dataSource())
        source->setPhotoSourcePhoneChoice(TPhotoSourcePhoneChoice::pspc_usb);
    fMain->goWorkflowStep(stepNamed("TCtrlMediaGuidanceUsbPhone"), true);
}

void TCtrlTileChoiceSourcePhone::bluetoothClick()
{
    if (std::shared_ptr<TWorkflowDataSource> source = dataSource())
        source->setPhotoSourcePhoneChoice(TPhotoSourcePhoneChoice::pspc_bluetooth);
    fMain->goWorkflowStep(stepNamed("TCtrlMediaGuidanceBluetooth"), true);
}

// True means the click was used up by going back to the phones. On the home page it returns false
// and leaves the click to the caller.
bool TCtrlTileChoiceSourcePhone::TopBarBtnCancelClick()
{
    if (flastPage == tcspHome)
        return false;
    showPage(tcspHome);
    return true;
}

void TCtrlTileChoiceSourcePhone::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&)
{
    // Nothing follows the navigation, which may close the step.
    if (event == moe_devices && devicesScan(fMain, dataSource()))
        fMain->goWorkflowNext(true);
}
