/*
 * Shows the customer how to connect a medium or phone, or send photos by Bluetooth, and moves the
 * workflow on once something arrives. Opening a step builds or finds its screen in the tab item,
 * starts watching the tab's size and registers for device events; closing undoes the watch and the
 * registration. A device event makes the workflow's data source scan for changes, and a positive
 * answer leads to the next step. The Bluetooth screens can also be moved on by a received file,
 * and their receive callbacks drive the status line. Screens are laid out in design units and
 * scaled as a whole.
 */
#include "steps/media/CtrlMediaGuidance.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangText.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/fs/KDfsRoot.h"
#include "platform/gui/StyleLookup.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "steps/media/MediaPictures.h"
#include "steps/media/ScaledLayout.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The screen descriptions below keep pointers to some of these texts, so they have to live as long
// as the steps do. Their wording is fetched when a screen opens, not when it is first built.
const TLangText ltxtPleaseConnectYourUsbDevice(QStringLiteral("Please connect your USB device"));
const TLangText ltxtDeviceConnected(QStringLiteral("Device connected"));
const TLangText ltxtPleaseInsertYourCameraCard(QStringLiteral("Please insert your camera card"));
const TLangText ltxtMediaInserted(QStringLiteral("Media inserted"));
const TLangText ltxtPleaseInsertYourDisk(QStringLiteral("Please insert your disk"));
const TLangText ltxtPleaseConnectYourPhoneUsingAUsbCable(QStringLiteral("Please connect your phone using a USB cable"));
const TLangText ltxtUnlockPhoneChooseTrust(
    QStringLiteral("Unlock phone, connect cable and choose Trust when prompted"));
// The dictionaries are keyed by this wording, slip included.
const TLangText ltxtIphoneTrustExplanation(
    QStringLiteral("When you have clicked on the trust button on your iPhone, and if it is no detected by kiosk, try "
                   "to disconnect and reconnect it."));
const TLangText ltxtUnlockPhoneChooseMtp(QStringLiteral("Unlock phone, connect cable and choose MTP mode"));
const TLangText ltxtMtp(QStringLiteral("MTP"));
const TLangText ltxtChooseTrust(QStringLiteral("Choose trust"));
const TLangText ltxtPhoneConnected(QStringLiteral("Phone connected"));
const TLangText ltxtPleaseSendPhotoUsingBluetooth(QStringLiteral("Please send photo using Bluetooth"));
const TLangText ltxtOpenPhotoThenTouchShare(QStringLiteral("Open photo then touch Share"));
const TLangText ltxtSelectBluetooth(QStringLiteral("Select Bluetooth"));
const TLangText ltxtBluetoothName(QStringLiteral("Bluetooth Name:"));
const TLangText ltxtPin(QStringLiteral("Pin:"));
const TLangText ltxtIphoneCantSendThroughBluetooth(QStringLiteral("iPhone can't send your photos through Bluetooth."));

// The screens' design size; the tab item scales it uniformly.
const QSizeF DesignSize(1000, 640);

// The blinking status line's two colours.
const QColor StatusBlack(0xFF000000u);
const QColor StatusOrange(0xFFFFA500u);
// The colour changes at this interval, so a full black and orange cycle takes 400 ms.
constexpr int BlinkIntervalMs = 200;

// Tells the step whenever its tab item changes size (the window tells it
// only of its tab control's resizes).
class TGuidanceResizeWatch : public QObject {
public:
    // The watch is the tab item's child but points to a step it does not own, so the step deletes
    // it on closing and in its destructor.
    TGuidanceResizeWatch(QWidget* tab, TCtrlMediaGuidanceBase* step) : QObject(tab), fStep(step)
    {
        tab->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends the resize event after the widget has its new size, so the step can read it
        // from the tab item. There is no tab control to pass on, hence the null.
        if (event->type() == QEvent::Resize && fStep != nullptr)
            guarded("TCtrlMediaGuidanceBase.TabResize", [this] { fStep->OnStepResize(nullptr); });
        // The event is passed on, so the tab item still handles its own resize.
        return QObject::eventFilter(watched, event);
    }
    TCtrlMediaGuidanceBase* fStep;
};

// The object name is more than a label: later openings find the widget by it. The rectangle is in
// design units relative to the parent, as the MTP badge at 0, 0 inside its own container shows.
QLabel* newLabel(TScaledLayout* layout, QWidget* parent, const char* name, const char* style, const QRectF& rect,
                 int fontPx, Qt::Alignment align = Qt::AlignCenter)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    label->setWordWrap(true);
    platform::setStyleLookup(label, QLatin1String(style));
    layout->place(label, rect, fontPx);
    return label;
}

TSvgImagePart* newPicture(TScaledLayout* layout, QWidget* parent, const char* name, const QRectF& rect,
                          const TSvgDocument& document)
{
    auto* picture = new TSvgImagePart(parent);
    picture->setObjectName(QLatin1String(name));
    picture->SetDocument(document);
    layout->place(picture, rect);
    return picture;
}

QPushButton* newButton(TScaledLayout* layout, QWidget* parent, const char* name, const QRectF& rect)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    platform::setStyleLookup(button, QStringLiteral("MediaGuidanceButton"));
    // Without focus, a press on the button does not take the keyboard focus from another widget.
    button->setFocusPolicy(Qt::NoFocus);
    layout->place(button, rect, 20);
    return button;
}

// The name given here is the one buildScreen looks for on the next opening; if the two differ, a
// second screen is built over the first.
TScaledLayout* newLayout(QWidget* tab, const char* name)
{
    auto* layout = new TScaledLayout(DesignSize, tab);
    layout->setObjectName(QLatin1String(name));
    platform::setStyleLookup(layout, QStringLiteral("MediaGuidanceLayout"));
    return layout;
}

} // namespace

// ---- base ---------------------------------------------------------------------

TCtrlMediaGuidanceBase::TCtrlMediaGuidanceBase(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlStepBase(mainFrame, tabItem)
{
}

TCtrlMediaGuidanceBase::~TCtrlMediaGuidanceBase()
{
    // Covers a step destroyed without OnClose, whose watch would otherwise keep a pointer to it in
    // the tab item. Deleting null does nothing.
    delete fResizeWatch.data();
}

std::shared_ptr<IMainObserver> TCtrlMediaGuidanceBase::asObserver()
{
    // Needs a step already held by a shared_ptr, so it cannot be used in the constructor or the
    // destructor.
    return std::dynamic_pointer_cast<IMainObserver>(shared_from_this());
}

std::shared_ptr<TWorkflowDataSource> TCtrlMediaGuidanceBase::dataSource() const
{
    // Null when there is no source or it is of another type; callers have to check.
    return std::dynamic_pointer_cast<TWorkflowDataSource>(WorkflowDataSourceOf(fMain));
}

void TCtrlMediaGuidanceBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    // The screen has to exist before it is shown and scaled; this call also refreshes its texts on
    // later openings.
    buildScreen();
    // Qt does not show a child added to an already visible parent until it is told to.
    if (TScaledLayout* layout = getLayoutContainer())
        layout->show();
    // Forgetting the last size makes the next OnStepResize scale the screen even if the tab item
    // has not changed.
    fszFrm = QSizeF();
    if (!fResizeWatch && fStepTabItem)
        fResizeWatch = new TGuidanceResizeWatch(fStepTabItem, this);
    fMain->EventObserverRegister(asObserver(), moe_devices);
    fObserving = true;
}

void TCtrlMediaGuidanceBase::OnClose()
{
    // The flag pairs one unregistration with one registration, so a close without an open, or a
    // second close, leaves the main window's list alone.
    if (fObserving) {
        fObserving = false;
        fMain->EventObserverUnregister(asObserver(), moe_devices);
    }
    // From here on, resizes of the tab item no longer reach the closed step.
    delete fResizeWatch.data();
    fResizeWatch = nullptr;
    TCtrlStepBase::OnClose();
}

void TCtrlMediaGuidanceBase::OnStepResize(QWidget* tabControl)
{
    TCtrlStepBase::OnStepResize(tabControl);
    if (!fStepTabItem)
        return;
    // The window and the resize watch both lead here. The size is read from the tab item, not from
    // the argument, and an unchanged one is dropped, so one resize reported twice is worked out
    // once.
    const QSizeF size = fStepTabItem->size();
    if (size.isEmpty() || size == fszFrm)
        return;
    // Stored before the recalculation, which takes the size from this field.
    fszFrm = size;
    mediaGuidanceSizeRecalc();
    fStepTabItem->update();
}

void TCtrlMediaGuidanceBase::mediaGuidanceSizeRecalc()
{
    TScaledLayout* layout = getLayoutContainer();
    if (layout == nullptr || fszFrm.isEmpty())
        return;
    layout->setScale(1, 1);
    const QSizeF design = layout->designSize();
    // The smaller ratio lets the whole design fit without distortion. A tab item of 1500 x 800
    // gives 1.5 and 1.25, so the 1000 x 640 design is drawn at 1.25 as 1250 x 800, with 125 left
    // free on either side.
    const double s = std::min(fszFrm.width() / design.width(), fszFrm.height() / design.height());
    // Comes before the move, which centres by the scaled width and height.
    layout->setScale(s, s);
    // Centred in the tab item.
    layout->move(int((fszFrm.width() - layout->width()) / 2), int((fszFrm.height() - layout->height()) / 2));
    layout->update();
}

void TCtrlMediaGuidanceBase::OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam&)
{
    if (event != moe_devices)
        return;
    std::shared_ptr<TWorkflowDataSource> source = dataSource();
    // The folder root is reached through a second interface of the main window. If that or the
    // data source is absent, the event is ignored and the screen stays.
    auto* container = dynamic_cast<IKDfsRootContainer*>(fMain);
    if (!source || container == nullptr)
        return;
    // The scan of the window's root (the one the event was raised for).
    if (source->OnDevicesChangesDetected(container->FileSystemFolderRoot()))
        fMain->goWorkflowNext(true);
}

// ---- USB, camera card, disc ---------------------------------------------------------

TCtrlMediaGuidanceSimple::TCtrlMediaGuidanceSimple(IMainFrame* mainFrame, QWidget* tabItem, const TScreen& screen)
    : TCtrlMediaGuidanceBase(mainFrame, tabItem), fScreen(screen)
{
}

TScaledLayout* TCtrlMediaGuidanceSimple::getLayoutContainer()
{
    // Null until buildScreen has run; the base checks for that before showing or scaling.
    return fLayout;
}

void TCtrlMediaGuidanceSimple::buildScreen()
{
    // A screen already in the tab item is reused, so widgets are created on the first opening and
    // later ones just renew pointers and texts.
    fLayout = part<TScaledLayout>(fScreen.layout);
    if (fLayout == nullptr) {
        fLayout = newLayout(fStepTabItem, fScreen.layout);
        newLabel(fLayout, fLayout, "TextMediaGuidanceTitle", "MediaGuidanceTitle", QRectF(40, 20, 920, 80), 38);
        newPicture(fLayout, fLayout, "svgImgMediaGuidance", QRectF(200, 120, 600, 400),
                   mediapictures::picture(fScreen.picture));
        // Pressing it changes nothing: the medium itself moves the screen on.
        newButton(fLayout, fLayout, fScreen.button, QRectF(360, 550, 280, 64));
    }
    // Looked up for new and reused screens alike. The name is the one the button was created with,
    // so the result is used below without a check.
    fButton = fLayout->findChild<QPushButton*>(QLatin1String(fScreen.button));
    if (auto* title = fLayout->findChild<QLabel*>(QStringLiteral("TextMediaGuidanceTitle")))
        title->setText(fScreen.title->Text());
    fButton->setText(fScreen.buttonText->Text());
}

// The braces fill the screen description in order: layout name, button name, picture name, title,
// button text. The base does the rest from these.
TCtrlMediaGuidanceUsb::TCtrlMediaGuidanceUsb(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlMediaGuidanceSimple(mainFrame, tabItem,
                               {"LayoutUsb", "ButtonUsbConnected", "guide_usb", &ltxtPleaseConnectYourUsbDevice,
                                &ltxtDeviceConnected})
{
}

void TCtrlMediaGuidanceUsb::buildScreen()
{
    // The base call sets fLayout and fButton, so the copies under this screen's own names have to
    // follow it.
    TCtrlMediaGuidanceSimple::buildScreen();
    LayoutUsb = fLayout;
    ButtonUsbConnected = fButton;
}

TCtrlMediaGuidanceCameraCard::TCtrlMediaGuidanceCameraCard(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlMediaGuidanceSimple(mainFrame, tabItem,
                               {"LayoutCameraCard", "ButtonCameraCardInserted", "guide_card",
                                &ltxtPleaseInsertYourCameraCard, &ltxtMediaInserted})
{
}

// As with the USB screen, the pointers are taken over on each opening, once the base has built or
// found the widgets.
void TCtrlMediaGuidanceCameraCard::buildScreen()
{
    TCtrlMediaGuidanceSimple::buildScreen();
    LayoutCameraCard = fLayout;
    ButtonCameraCardInserted = fButton;
}

// The button shares its text with the camera card screen, so a change of that wording shows on
// both.
TCtrlMediaGuidanceDisc::TCtrlMediaGuidanceDisc(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlMediaGuidanceSimple(mainFrame, tabItem,
                               {"LayoutDisc", "ButtonDiscInserted", "guide_disc", &ltxtPleaseInsertYourDisk,
                                &ltxtMediaInserted})
{
}

void TCtrlMediaGuidanceDisc::buildScreen()
{
    TCtrlMediaGuidanceSimple::buildScreen();
    LayoutDisc = fLayout;
    ButtonDiscInserted = fButton;
}

// ---- phone by cable -------------------------------------------------------------

TCtrlMediaGuidanceUsbPhone::TCtrlMediaGuidanceUsbPhone(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlMediaGuidanceBase(mainFrame, tabItem),
      svgDocAppleIphone5(mediapictures::picture("phone_apple")),
      svgDocAndroidPhone(mediapictures::picture("phone_android")),
      svgDocWindowsPhone(mediapictures::picture("phone_windows"))
{
}

void TCtrlMediaGuidanceUsbPhone::buildScreen()
{
    LayoutUsbPhone = part<TScaledLayout>("LayoutUsbPhone");
    if (LayoutUsbPhone == nullptr) {
        TScaledLayout* l = newLayout(fStepTabItem, "LayoutUsbPhone");
        newLabel(l, l, "TextUsbPhoneTitle", "MediaGuidanceTitle", QRectF(40, 10, 920, 70), 34);
        // The iPhone and Android subtitles occupy the same rectangle, as do the two button rows
        // further down. The visibility set at the end of this method keeps them from overlapping.
        newLabel(l, l, "TextUsbIphoneSubtitle", "MediaGuidanceSubtitle", QRectF(40, 80, 920, 44), 22);
        newLabel(l, l, "TextUsbAndroidSubtitle", "MediaGuidanceSubtitle", QRectF(40, 80, 920, 44), 22);
        // The Apple picture is a starting value; the phone kind read below decides which one is
        // shown.
        newPicture(l, l, "svgImgPhone8", QRectF(200, 140, 220, 340), svgDocAppleIphone5);
        newPicture(l, l, "svgImgUsbPhoneCable", QRectF(440, 170, 300, 300), mediapictures::picture("guide_cable"));
        // The badge gets a container of its own, which is what is hidden or shown.
        auto* mtp = new QWidget(l);
        mtp->setObjectName(QStringLiteral("LayoutUsbPhoneAndroidMTPexp"));
        l->place(mtp, QRectF(760, 200, 150, 70));
        newLabel(l, mtp, "TextUsbPhoneMTP", "MediaGuidanceBadge", QRectF(0, 0, 150, 70), 30);
        newLabel(l, l, "TextUsbIphoneExplanation", "MediaGuidanceText", QRectF(100, 490, 800, 60), 17);
        for (const auto& [layoutName, buttonName] :
             {std::pair{"LayoutUsbPhoneIphone", "ButtonUsbPhoneApple"},
              std::pair{"LayoutUsbPhoneAndroid", "ButtonUsbPhoneAndroid"}}) {
            auto* row = new QWidget(l);
            row->setObjectName(QLatin1String(layoutName));
            l->place(row, QRectF(360, 562, 280, 64));
            // Pressing it changes nothing: the phone itself moves the screen on.
            newButton(l, row, buttonName, QRectF(0, 0, 280, 64));
        }
        LayoutUsbPhone = l;
    }
    TScaledLayout* l = LayoutUsbPhone;
    // From here on the code runs on every opening. The lookups are used unchecked, so each name
    // has to match the one given at creation above.
    LayoutUsbPhoneAndroid = l->findChild<QWidget*>(QStringLiteral("LayoutUsbPhoneAndroid"));
    LayoutUsbPhoneIphone = l->findChild<QWidget*>(QStringLiteral("LayoutUsbPhoneIphone"));
    ButtonUsbPhoneApple = l->findChild<QPushButton*>(QStringLiteral("ButtonUsbPhoneApple"));
    ButtonUsbPhoneAndroid = l->findChild<QPushButton*>(QStringLiteral("ButtonUsbPhoneAndroid"));
    svgImgPhone8 = l->findChild<TSvgImagePart*>(QStringLiteral("svgImgPhone8"));
    TextUsbIphoneExplanation = l->findChild<QLabel*>(QStringLiteral("TextUsbIphoneExplanation"));
    TextUsbIphoneSubtitle = l->findChild<QLabel*>(QStringLiteral("TextUsbIphoneSubtitle"));
    TextUsbAndroidSubtitle = l->findChild<QLabel*>(QStringLiteral("TextUsbAndroidSubtitle"));
    LayoutUsbPhoneAndroidMTPexp = l->findChild<QWidget*>(QStringLiteral("LayoutUsbPhoneAndroidMTPexp"));

    l->findChild<QLabel*>(QStringLiteral("TextUsbPhoneTitle"))->setText(ltxtPleaseConnectYourPhoneUsingAUsbCable.Text());
    TextUsbIphoneSubtitle->setText(ltxtUnlockPhoneChooseTrust.Text());
    TextUsbAndroidSubtitle->setText(ltxtUnlockPhoneChooseMtp.Text());
    TextUsbIphoneExplanation->setText(ltxtIphoneTrustExplanation.Text());
    l->findChild<QLabel*>(QStringLiteral("TextUsbPhoneMTP"))->setText(ltxtMtp.Text());
    ButtonUsbPhoneApple->setText(ltxtChooseTrust.Text());
    ButtonUsbPhoneAndroid->setText(ltxtPhoneConnected.Text());

    // Without a data source the iPhone instructions are shown.
    TPhotoSourcePhone phone = TPhotoSourcePhone::psp_iphone;
    if (std::shared_ptr<TWorkflowDataSource> source = dataSource())
        phone = source->getPhotoSourcePhone();
    const bool iphone = phone == TPhotoSourcePhone::psp_iphone;
    const bool android = phone == TPhotoSourcePhone::psp_android;
    svgImgPhone8->SetDocument(iphone ? svgDocAppleIphone5 : android ? svgDocAndroidPhone : svgDocWindowsPhone);
    LayoutUsbPhoneIphone->setVisible(iphone);
    // Tests for not iPhone rather than for Android, so a Windows phone also gets this row with its
    // "Phone connected" button. It gets no subtitle, explanation or MTP badge, since the lines
    // below ask for one exact kind.
    LayoutUsbPhoneAndroid->setVisible(!iphone);
    TextUsbIphoneSubtitle->setVisible(iphone);
    TextUsbIphoneExplanation->setVisible(iphone);
    TextUsbAndroidSubtitle->setVisible(android);
    LayoutUsbPhoneAndroidMTPexp->setVisible(android);
}

// ---- Bluetooth ------------------------------------------------------------------------

TCtrlMediaGuidanceBluetoothBase::TCtrlMediaGuidanceBluetoothBase(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlMediaGuidanceBase(mainFrame, tabItem)
{
    // The timer belongs to the step, not to the screen; its handler is connected when blinking
    // starts and removed when it stops.
    TimerGuiEffect = new QTimer(this);
    TimerGuiEffect->setObjectName(QStringLiteral("TimerGuiEffect"));
}

void TCtrlMediaGuidanceBluetoothBase::buildBluetoothScreen(const char* suffix, bool withIphoneNote)
{
    const QString tail = QLatin1String(suffix);
    // Appends the suffix to a base name, so "LayoutBluetooth" with "PD" gives "LayoutBluetoothPD".
    // It returns a temporary: constData() may be used within the same statement, but must not be
    // stored.
    auto name = [&](const char* base) { return (QLatin1String(base) + tail).toLatin1(); };
    const QByteArray layoutName = name("LayoutBluetooth");
    fLayout = part<TScaledLayout>(layoutName.constData());
    if (fLayout == nullptr) {
        TScaledLayout* l = newLayout(fStepTabItem, layoutName.constData());
        newLabel(l, l, name("TextBluetoothTitle").constData(), "MediaGuidanceTitle", QRectF(40, 10, 920, 70), 34);
        const char* const overlays[3] = {"bt_share", "bt_select", "bt_sent"};
        for (int i = 0; i < 3; ++i) {
            // The phones start at 110, 410 and 710 and are 180 wide, so their centres at 200, 500
            // and 800 match those of the 280 wide texts below them.
            const double x = 110 + i * 300;
            const QByteArray phoneName = name(QByteArray("svgImgPhoneBt" + QByteArray::number(i + 1)).constData());
            // Created without a picture; the derived screens choose one through setPhonePictures
            // after this method.
            TSvgImagePart* phone = newPicture(l, l, phoneName.constData(), QRectF(x, 90, 180, 290), nullptr);
            // What the phone's screen shows at that point.
            newPicture(l, phone, name(QByteArray("svgImgPhoneBtScreen" + QByteArray::number(i + 1)).constData()).constData(),
                       QRectF(50, 100, 80, 80), mediapictures::picture(overlays[i]));
        }
        newLabel(l, l, name("TextBluetoothShare").constData(), "MediaGuidanceText", QRectF(60, 392, 280, 60), 19);
        newLabel(l, l, name("TextBluetoothSelect").constData(), "MediaGuidanceText", QRectF(360, 392, 280, 60), 19);
        newLabel(l, l, name("LabelBluetoothNameTitle").constData(), "MediaGuidanceText", QRectF(660, 388, 280, 28), 17);
        newLabel(l, l, name("TextBluetoothName").constData(), "MediaGuidanceStrong", QRectF(660, 416, 280, 34), 22);
        newLabel(l, l, name("LabelBluetoothPinTitle").constData(), "MediaGuidanceText", QRectF(660, 452, 280, 28), 17);
        newLabel(l, l, name("TextBluetoothPin").constData(), "MediaGuidanceStrong", QRectF(660, 480, 280, 34), 22);
        newLabel(l, l, name("LabelBluetoothStatus").constData(), "MediaGuidanceStatus", QRectF(40, 528, 920, 44), 24);
        if (withIphoneNote)
            newLabel(l, l, name("TextBluetoothIphoneNote").constData(), "MediaGuidanceText", QRectF(40, 580, 920, 40), 18);
        fLayout = l;
        // Stands until OnOpen clears the status line, right after the screen is built.
        fLayout->findChild<QLabel*>(QLatin1String(name("LabelBluetoothStatus")))->setText(QStringLiteral("..."));
    }
    // Gives null for a label this screen lacks. That is expected for the iPhone note alone, which
    // is why it is the one checked below.
    auto label = [&](const char* base) { return fLayout->findChild<QLabel*>(QLatin1String(name(base))); };
    for (int i = 0; i < 3; ++i)
        fPhones[i] = fLayout->findChild<TSvgImagePart*>(
            QLatin1String(name(QByteArray("svgImgPhoneBt" + QByteArray::number(i + 1)).constData())));
    fStatus = label("LabelBluetoothStatus");
    fName = label("TextBluetoothName");
    fPinTitle = label("LabelBluetoothPinTitle");
    fPin = label("TextBluetoothPin");
    label("TextBluetoothTitle")->setText(ltxtPleaseSendPhotoUsingBluetooth.Text());
    label("TextBluetoothShare")->setText(ltxtOpenPhotoThenTouchShare.Text());
    label("TextBluetoothSelect")->setText(ltxtSelectBluetooth.Text());
    label("LabelBluetoothNameTitle")->setText(ltxtBluetoothName.Text());
    fPinTitle->setText(ltxtPin.Text());
    if (QLabel* note = label("TextBluetoothIphoneNote"))
        note->setText(ltxtIphoneCantSendThroughBluetooth.Text());
    setStatusColour(StatusBlack);
}

void TCtrlMediaGuidanceBluetoothBase::setPhonePictures(const TSvgDocument& phone)
{
    // The three phones show the same model; what differs is the overlay on their screens.
    for (TSvgImagePart* picture : fPhones)
        if (picture != nullptr)
            picture->SetDocument(phone);
}

void TCtrlMediaGuidanceBluetoothBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlMediaGuidanceBase::OnOpen(mainFrame);
    // Reuses the recovery handler to put the screen into its starting state: status empty and
    // black, name and PIN filled in. It has to follow the base call, which builds the labels, and
    // the handler ignores its service argument.
    OnRecvServerStartRecovered(nullptr);
}

void TCtrlMediaGuidanceBluetoothBase::OnClose()
{
    TCtrlMediaGuidanceBase::OnClose();
    // The timer would otherwise go on ticking after the screen is closed.
    statusBlinkStop();
}

void TCtrlMediaGuidanceBluetoothBase::setStatus(const QString& text)
{
    if (QLabel* status = getLabelBluetoothStatus())
        status->setText(text);
}

void TCtrlMediaGuidanceBluetoothBase::setStatusColour(const QColor& colour)
{
    // Remembered even without a label, because the blink handler decides the next colour from this
    // field.
    fStatusColour = colour;
    // The colours are the blinking's own, not the look's.
    if (QLabel* status = getLabelBluetoothStatus())
        status->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexRgb)));
}

bool TCtrlMediaGuidanceBluetoothBase::isBlinking() const
{
    return TimerGuiEffect != nullptr && TimerGuiEffect->isActive();
}

void TCtrlMediaGuidanceBluetoothBase::statusBlinkStart()
{
    // Progress reports call this repeatedly. Without the check each would connect another handler,
    // and with two connected every tick would switch the colour twice and leave it as it was.
    if (TimerGuiEffect->isActive())
        return;
    // Orange shows at once; the first change back to black follows 200 ms later.
    setStatusColour(StatusOrange);
    TimerGuiEffect->setInterval(BlinkIntervalMs);
    connect(TimerGuiEffect, &QTimer::timeout, this, [this] {
        guarded("TCtrlMediaGuidanceBluetoothBase.TimerGuiEffect", [this] {
            setStatusColour(fStatusColour == StatusBlack ? StatusOrange : StatusBlack);
        });
    });
    TimerGuiEffect->start();
}

void TCtrlMediaGuidanceBluetoothBase::statusBlinkStop()
{
    TimerGuiEffect->stop();
    // Undoes the connection made in statusBlinkStart, so the next start again has a single
    // handler. Stopping when nothing blinks does no harm, which OnOpen relies on.
    disconnect(TimerGuiEffect, &QTimer::timeout, this, nullptr);
    setStatusColour(StatusBlack);
}

void TCtrlMediaGuidanceBluetoothBase::OnRecvConnecStart(IBluetoothService*)
{
    setStatus(ltxtBluetoothConnectionStarted.Text());
    statusBlinkStart();
}

void TCtrlMediaGuidanceBluetoothBase::OnRecvFileStart(IBluetoothService*, const QString&)
{
    setStatus(ltxtBluetoothReceptionStarted.Text());
    // Normally the blinking already runs from the connection's start, and then this changes
    // nothing but the text.
    statusBlinkStart();
}

void TCtrlMediaGuidanceBluetoothBase::OnRecvFileProgress(IBluetoothService*, const QString&, qint64, qint64)
{
    QLabel* status = getLabelBluetoothStatus();
    // Reports can come often, so the text is set just when it differs. This also brings it up if
    // another status was showing; the byte counts are not displayed.
    if (status != nullptr && status->text() != ltxtBluetoothReceptionStarted.Text())
        status->setText(ltxtBluetoothReceptionStarted.Text());
    statusBlinkStart();
}

void TCtrlMediaGuidanceBluetoothBase::OnRecvFileEnd(IBluetoothService*, const QString&, const QString&)
{
    // The choice is recorded before moving on, so that it is in place when the next step opens.
    // Blinking is not ended here but by OnRecvConnecEnd or OnClose.
    if (std::shared_ptr<TWorkflowDataSource> source = dataSource())
        source->setPhotoSourceChoice(TPhotoSourceChoice::psc_bluetooth);
    fMain->goWorkflowNext(true);
}

void TCtrlMediaGuidanceBluetoothBase::OnRecvConnecEnd(IBluetoothService*)
{
    statusBlinkStop();
    QLabel* status = getLabelBluetoothStatus();
    // An error message stays readable when the connection ends after it; other texts are cleared.
    if (status != nullptr && status->text() != ltxtBluetoothError.Text())
        status->clear();
}

// The customer stays on this screen, unlike after a failed server start. The error text is what
// OnRecvConnecEnd recognises and leaves standing.
bool TCtrlMediaGuidanceBluetoothBase::OnRecvConnecError(IBluetoothService*, const std::exception& error)
{
    statusBlinkStop();
    setStatus(ltxtBluetoothError.Text());
    fMain->ShowEx(error);
    return true;
}

void TCtrlMediaGuidanceBluetoothBase::OnRecvServerStartFailure(IBluetoothService*, const std::exception& error)
{
    // Without the server no photo can be received here, so the workflow steps back before the
    // error is shown.
    fMain->goWorkflowPrevious(true);
    fMain->ShowEx(error);
}

void TCtrlMediaGuidanceBluetoothBase::OnRecvServerStartRecovered(IBluetoothService*)
{
    statusBlinkStop();
    setStatus(QString());
    // Name and PIN are read from the main window again, so values changed since the last opening
    // appear.
    if (QLabel* name = getTextBluetoothName())
        name->setText(fMain->BluetoothDeviceId());
    const QString pin = fMain->BluetoothDevicePwd();
    QLabel* pinTitle = getLabelBluetoothPinTitle();
    QLabel* pinText = getTextBluetoothPin();
    if (pinTitle != nullptr && pinText != nullptr) {
        // With an empty PIN both the heading and the value are hidden, rather than leaving a
        // heading with nothing under it.
        pinTitle->setVisible(!pin.isEmpty());
        pinText->setVisible(!pin.isEmpty());
        pinText->setText(pin);
    }
}

TCtrlMediaGuidanceBluetooth::TCtrlMediaGuidanceBluetooth(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlMediaGuidanceBluetoothBase(mainFrame, tabItem),
      svgDocAppleIphone5(mediapictures::picture("phone_apple")),
      svgDocAndroidPhone(mediapictures::picture("phone_android")),
      svgDocWindowsPhone(mediapictures::picture("phone_windows"))
{
}

void TCtrlMediaGuidanceBluetooth::buildScreen()
{
    buildBluetoothScreen("PD", false);
    // The shared builder sets the general fields first; these copies give them the names of this
    // screen.
    LayoutBluetoothPD = fLayout;
    svgImgPhoneBt1PD = fPhones[0];
    svgImgPhoneBt2PD = fPhones[1];
    svgImgPhoneBt3PD = fPhones[2];
    TextBluetoothNamePD = fName;
    LabelBluetoothPinTitlePD = fPinTitle;
    TextBluetoothPinPD = fPin;
    LabelBluetoothStatusPD = fStatus;
    // The design's phone unless the customer said which kind.
    TSvgDocument phone = svgDocAppleIphone5;
    // An iPhone, or no data source at all, keeps the Apple picture chosen above.
    if (std::shared_ptr<TWorkflowDataSource> source = dataSource()) {
        if (source->getPhotoSourcePhone() == TPhotoSourcePhone::psp_android)
            phone = svgDocAndroidPhone;
        else if (source->getPhotoSourcePhone() == TPhotoSourcePhone::psp_windows)
            phone = svgDocWindowsPhone;
    }
    setPhonePictures(phone);
}

TCtrlMediaGuidanceBluetoothPhoneUnknown::TCtrlMediaGuidanceBluetoothPhoneUnknown(IMainFrame* mainFrame,
                                                                                 QWidget* tabItem)
    : TCtrlMediaGuidanceBluetoothBase(mainFrame, tabItem), svgDocAndroidPhone(mediapictures::picture("phone_android"))
{
}

void TCtrlMediaGuidanceBluetoothPhoneUnknown::buildScreen()
{
    // The true adds the note that an iPhone cannot send by Bluetooth, which the other Bluetooth
    // screen leaves out.
    buildBluetoothScreen("PU", true);
    LayoutBluetoothPU = fLayout;
    svgImgPhoneBt1PU = fPhones[0];
    svgImgPhoneBt2PU = fPhones[1];
    svgImgPhoneBt3PU = fPhones[2];
    TextBluetoothNamePU = fName;
    LabelBluetoothPinTitlePU = fPinTitle;
    TextBluetoothPinPU = fPin;
    LabelBluetoothStatusPU = fStatus;
    // The phone kind is not asked of the data source here; the Android picture is used on every
    // opening.
    setPhonePictures(svgDocAndroidPhone);
}
