#pragma once
// The media guidance steps: full-window instruction screens opened by the
// picture-source steps for a source that needs the customer to do something
// (plug in a USB device, insert a camera card or a disc, connect a phone by
// cable, send pictures over Bluetooth). A screen does not look for pictures
// itself: it listens to the devices event and, as soon as a device scan of
// the picture data source finds a new picture repository, moves the workflow
// on. The Bluetooth screens also show the kiosk's Bluetooth name and PIN,
// blink their status line while a reception runs and move on once the first
// picture has arrived; a reception service that cannot start sends the
// customer back.
//
// Each screen is built once into its tab item (every component named) and
// laid out at a design size that is scaled uniformly to the tab item.
//
// Main thread only.

#include "interfaces/main/MainObserver.h"
#include "interfaces/sources/BluetoothService.h"
#include "shell/controllers/CtrlScreenBase.h"
#include "widgets/buttons/TileButtons.h"

#include <QColor>
#include <QPointer>
#include <QSizeF>

class QLabel;
class QPushButton;
class QTimer;
class TScaledLayout;
class TWorkflowDataSource;

class TCtrlMediaGuidanceBase : public TCtrlStepBase, public IMainObserver {
    Q_OBJECT
public:
    TCtrlMediaGuidanceBase(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlMediaGuidanceBase() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepResize(QWidget* tabControl) override;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;

    // The screen's content, laid out at its design size.
    virtual TScaledLayout* getLayoutContainer() = 0;
    // Scales the content to the tab item's last known size.
    void mediaGuidanceSizeRecalc();
    QSizeF LastSize() const { return fszFrm; }

protected:
    // Builds the screen into the tab item on the first opening, finds its
    // named components, and fills its texts (every opening: the language
    // may have changed).
    virtual void buildScreen() = 0;
    std::shared_ptr<TWorkflowDataSource> dataSource() const;
    // The tab item's child of that name (the screen's components).
    template <class T>
    T* part(const char* name) const
    {
        return fStepTabItem ? fStepTabItem->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    QSizeF fszFrm;

private:
    std::shared_ptr<IMainObserver> asObserver();
    bool fObserving = false;
    QPointer<QObject> fResizeWatch;
};

// USB device, camera card and disc: a title, a picture and a button that
// only reassures (the device event moves on).
class TCtrlMediaGuidanceSimple : public TCtrlMediaGuidanceBase {
    Q_OBJECT
public:
    TScaledLayout* getLayoutContainer() override;

protected:
    struct TScreen {
        const char* layout;
        const char* button;
        const char* picture;
        const class TLangText* title;
        const class TLangText* buttonText;
    };
    TCtrlMediaGuidanceSimple(IMainFrame* mainFrame, QWidget* tabItem, const TScreen& screen);
    void buildScreen() override;

    TScreen fScreen;
    TScaledLayout* fLayout = nullptr;
    QPushButton* fButton = nullptr;
};

class TCtrlMediaGuidanceUsb : public TCtrlMediaGuidanceSimple {
    Q_OBJECT
public:
    TCtrlMediaGuidanceUsb(IMainFrame* mainFrame, QWidget* tabItem);
    TScaledLayout* LayoutUsb = nullptr;
    QPushButton* ButtonUsbConnected = nullptr;

protected:
    void buildScreen() override;
};

class TCtrlMediaGuidanceCameraCard : public TCtrlMediaGuidanceSimple {
    Q_OBJECT
public:
    TCtrlMediaGuidanceCameraCard(IMainFrame* mainFrame, QWidget* tabItem);
    TScaledLayout* LayoutCameraCard = nullptr;
    QPushButton* ButtonCameraCardInserted = nullptr;

protected:
    void buildScreen() override;
};

class TCtrlMediaGuidanceDisc : public TCtrlMediaGuidanceSimple {
    Q_OBJECT
public:
    TCtrlMediaGuidanceDisc(IMainFrame* mainFrame, QWidget* tabItem);
    TScaledLayout* LayoutDisc = nullptr;
    QPushButton* ButtonDiscInserted = nullptr;

protected:
    void buildScreen() override;
};

// A phone by cable: the phone kind chosen on the phone step picks the
// phone's picture and the instructions (trust the computer, or MTP mode).
class TCtrlMediaGuidanceUsbPhone : public TCtrlMediaGuidanceBase {
    Q_OBJECT
public:
    TCtrlMediaGuidanceUsbPhone(IMainFrame* mainFrame, QWidget* tabItem);
    TScaledLayout* getLayoutContainer() override { return LayoutUsbPhone; }

    TScaledLayout* LayoutUsbPhone = nullptr;
    QWidget* LayoutUsbPhoneAndroid = nullptr;
    QWidget* LayoutUsbPhoneIphone = nullptr;
    QPushButton* ButtonUsbPhoneApple = nullptr;
    QPushButton* ButtonUsbPhoneAndroid = nullptr;
    TSvgImagePart* svgImgPhone8 = nullptr;
    TSvgDocument svgDocAppleIphone5;
    TSvgDocument svgDocAndroidPhone;
    TSvgDocument svgDocWindowsPhone;
    QLabel* TextUsbIphoneExplanation = nullptr;
    QLabel* TextUsbIphoneSubtitle = nullptr;
    QLabel* TextUsbAndroidSubtitle = nullptr;
    QWidget* LayoutUsbPhoneAndroidMTPexp = nullptr;

protected:
    void buildScreen() override;
};

// The Bluetooth screens' common part.
class TCtrlMediaGuidanceBluetoothBase : public TCtrlMediaGuidanceBase, public IBluetoothObexNotif {
    Q_OBJECT
public:
    TCtrlMediaGuidanceBluetoothBase(IMainFrame* mainFrame, QWidget* tabItem);

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    TScaledLayout* getLayoutContainer() override { return getLayoutBluetooth(); }
    virtual QLabel* getLabelBluetoothStatus() = 0;
    virtual QLabel* getTextBluetoothName() = 0;
    virtual QLabel* getLabelBluetoothPinTitle() = 0;
    virtual QLabel* getTextBluetoothPin() = 0;
    virtual TScaledLayout* getLayoutBluetooth() = 0;

    // IBluetoothObexNotif (the window calls them on the main thread).
    void OnRecvConnecStart(IBluetoothService* service) override;
    void OnRecvFileStart(IBluetoothService* service, const QString& fileName) override;
    void OnRecvFileProgress(IBluetoothService* service, const QString& fileName, qint64 done, qint64 total) override;
    void OnRecvFileEnd(IBluetoothService* service, const QString& fileName, const QString& extra) override;
    void OnRecvConnecEnd(IBluetoothService* service) override;
    bool OnRecvConnecError(IBluetoothService* service, const std::exception& error) override;
    void OnRecvServerStartFailure(IBluetoothService* service, const std::exception& error) override;
    void OnRecvServerStartRecovered(IBluetoothService* service) override;

    QTimer* TimerGuiEffect = nullptr;
    // The status line's colour now (black, or orange while it blinks).
    QColor statusColour() const { return fStatusColour; }
    bool isBlinking() const;

protected:
    // Builds the three phones, their captions, the name and PIN and the
    // status line; suffix tells the two screens' components apart ("PD", "PU").
    void buildBluetoothScreen(const char* suffix, bool withIphoneNote);
    void setPhonePictures(const TSvgDocument& phone);
    void statusBlinkStart();
    void statusBlinkStop();
    void setStatusColour(const QColor& colour);
    void setStatus(const QString& text);

    TScaledLayout* fLayout = nullptr;
    QLabel* fStatus = nullptr;
    QLabel* fName = nullptr;
    QLabel* fPinTitle = nullptr;
    QLabel* fPin = nullptr;
    TSvgImagePart* fPhones[3] = {nullptr, nullptr, nullptr};
    QColor fStatusColour = QColor(0xFF000000u);
};

// Bluetooth for a phone whose kind the customer chose on the phone step.
class TCtrlMediaGuidanceBluetooth : public TCtrlMediaGuidanceBluetoothBase {
    Q_OBJECT
public:
    TCtrlMediaGuidanceBluetooth(IMainFrame* mainFrame, QWidget* tabItem);
    QLabel* getLabelBluetoothStatus() override { return LabelBluetoothStatusPD; }
    QLabel* getTextBluetoothName() override { return TextBluetoothNamePD; }
    QLabel* getLabelBluetoothPinTitle() override { return LabelBluetoothPinTitlePD; }
    QLabel* getTextBluetoothPin() override { return TextBluetoothPinPD; }
    TScaledLayout* getLayoutBluetooth() override { return LayoutBluetoothPD; }

    TScaledLayout* LayoutBluetoothPD = nullptr;
    TSvgImagePart* svgImgPhoneBt1PD = nullptr;
    TSvgImagePart* svgImgPhoneBt2PD = nullptr;
    TSvgImagePart* svgImgPhoneBt3PD = nullptr;
    TSvgDocument svgDocAppleIphone5;
    TSvgDocument svgDocAndroidPhone;
    TSvgDocument svgDocWindowsPhone;
    QLabel* TextBluetoothNamePD = nullptr;
    QLabel* LabelBluetoothPinTitlePD = nullptr;
    QLabel* TextBluetoothPinPD = nullptr;
    QLabel* LabelBluetoothStatusPD = nullptr;

protected:
    void buildScreen() override;
};

// Bluetooth straight from the source step: the phone's kind is not known.
class TCtrlMediaGuidanceBluetoothPhoneUnknown : public TCtrlMediaGuidanceBluetoothBase {
    Q_OBJECT
public:
    TCtrlMediaGuidanceBluetoothPhoneUnknown(IMainFrame* mainFrame, QWidget* tabItem);
    QLabel* getLabelBluetoothStatus() override { return LabelBluetoothStatusPU; }
    QLabel* getTextBluetoothName() override { return TextBluetoothNamePU; }
    QLabel* getLabelBluetoothPinTitle() override { return LabelBluetoothPinTitlePU; }
    QLabel* getTextBluetoothPin() override { return TextBluetoothPinPU; }
    TScaledLayout* getLayoutBluetooth() override { return LayoutBluetoothPU; }

    TScaledLayout* LayoutBluetoothPU = nullptr;
    TSvgImagePart* svgImgPhoneBt1PU = nullptr;
    TSvgImagePart* svgImgPhoneBt2PU = nullptr;
    TSvgImagePart* svgImgPhoneBt3PU = nullptr;
    TSvgDocument svgDocAndroidPhone;
    QLabel* TextBluetoothNamePU = nullptr;
    QLabel* LabelBluetoothPinTitlePU = nullptr;
    QLabel* TextBluetoothPinPU = nullptr;
    QLabel* LabelBluetoothStatusPU = nullptr;

protected:
    void buildScreen() override;
};
