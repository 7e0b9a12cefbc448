#pragma once
// The picture-source steps of the kiosk design. The source step asks where
// the pictures come from, one tile per source the installation and the shop
// allow (phone, USB, camera card, disc, Bluetooth, the photographer's
// gallery, the demo pictures, the social network), and offers "Use Loaded
// Photos" while a medium with pictures is present; the phone step asks for
// the kind of phone, then offers the cable or Bluetooth. Both keep the
// picture data source told of the customer's choice and move the workflow
// on by themselves as soon as a device scan finds a new medium.
//
// Main thread only.

#include "interfaces/main/MainObserver.h"
#include "steps/tiles/CtrlTileChoiceBase.h"

#include <QPointer>

class QPushButton;
class TWorkflowDataSource;

class TCtrlTileChoiceSourceMedia : public TCtrlTileChoiceBase, public IMainObserver {
    Q_OBJECT
public:
    TCtrlTileChoiceSourceMedia(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlTileChoiceSourceMedia() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;
    TTileButton* getNewTileButton(const QString& text, TSvgDocument picture) override;

    // The mobile design's picture browse in place of this step: the demo
    // pictures (no other location of the device answers here).
    static void StartMobileImageBrowse(IMainFrame* mainFrame);
    // Whether the social-network tile is offered.
    bool facebookOk();

    TTileButton* ButtonSourceMediaPhone = nullptr;
    TTileButton* ButtonSourceMediaUSB = nullptr;
    TTileButton* ButtonSourceMediaCameraCard = nullptr;
    TTileButton* ButtonSourceMediaFacebook = nullptr;
    TTileButton* ButtonSourceMediaDisc = nullptr;
    TTileButton* ButtonSourceMediaBluetooth = nullptr;
    TTileButton* ButtonSourceMediaLumadex = nullptr;
    TTileButton* ButtonSourceMediaDemoImages = nullptr;
    QPointer<QWidget> fBottomContainer;
    QPointer<QPushButton> fButtonSkip;

protected:
    void buildButtonList() override;

private:
    void bottomBarUpdate();
    void choose(int choice, const char* step);
    std::shared_ptr<TWorkflowDataSource> dataSource() const;
    std::shared_ptr<IMainObserver> asObserver();
    bool fObserving = false;
};

class TCtrlTileChoiceSourcePhone : public TCtrlTileChoiceBase, public IMainObserver {
    Q_OBJECT
public:
    enum TTCSPPage { tcspHome, tcspIphone, tcspAndroid, tcspWindows };

    TCtrlTileChoiceSourcePhone(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlTileChoiceSourcePhone() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnObservedEventRaised(TMainObservedEvent event, const TMainEventParam& param) override;
    TTileButton* getNewTileButton(const QString& text, TSvgDocument picture) override;
    bool TopBarBtnCancelClick() override;

    TTCSPPage LastPage() const { return flastPage; }

    TTileButton* ButtonSourcePhoneIphone = nullptr;
    TTileButton* ButtonSourcePhoneAndroid = nullptr;
    TTileButton* ButtonSourcePhoneWindows = nullptr;
    TTileButton* ButtonSourcePhoneUsb = nullptr;
    TTileButton* ButtonSourcePhoneBluetooth = nullptr;

protected:
    void buildButtonList() override;

private:
    void getButtonListHome();
    void getButtonListPhone(TTCSPPage page);
    void showPage(TTCSPPage page);
    void phoneClick(int phone);
    void cableClick();
    void bluetoothClick();
    std::shared_ptr<TWorkflowDataSource> dataSource() const;
    std::shared_ptr<IMainObserver> asObserver();

    TTCSPPage flastPage = tcspHome;
    bool fObserving = false;
};
