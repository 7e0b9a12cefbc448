#pragma once
// The order recap step, between the cart (or the kiosk's customer details)
// and the sending step: the order summary as the receipt paints it, what
// the shop needs to hand the order over (withdrawal date, reference,
// comment, delivery by post with an address of the account or a new one,
// the calibrating photo; at the kiosk name, phone and notes), the shop's
// terms to accept, then either the sending step or a backup of the order
// on a medium the customer chooses. At most 800 wide the same step is
// walked through in three sub-steps: Information, Delivery, Summary.
//
// The step builds its components into its tab item on the first opening
// and finds them there afterwards.

#include "shell/controllers/CtrlScreenBase.h"
#include "shell/popups/CtrlPopupCg.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class TPrintOrder;
class TReceiptRecapView;

enum TCtrlOrderRecapSubStep { corss_full, corss_orderInfo, corss_orderDelivery, corss_orderRecap };

class TCtrlOrderRecap : public TCtrlStepBase, public ICtrlPopupCguNotif {
    Q_OBJECT
public:
    TCtrlOrderRecap(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlOrderRecap() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnStepNext() override;
    void OnGetTopBarTitle(QString& text) override;
    bool HasTopBarBtnValid() override { return false; }
    bool HasTopBarBtnCancel() override { return fSubStep != corss_full; }
    bool TopBarBtnValidClick() override;
    bool TopBarBtnCancelClick() override;
    void OnStepResize(QWidget* tabControl) override;

    void onPopupCguAgree(QObject* sender) override;
    void onPopupCguDisagree(QObject* sender) override;

    // The Next button ("Place Order" on the summary).
    void btnPanelBottomRecapNextClick();
    void btnSaveOnMediaClick();
    void loadAddresses();
    void fillAddressInputs();
    bool checkFieldsAddress(bool setFocus);
    void chkPanelOrderRecapConsPostDeliveryChange(bool fromCustomer);
    void editPanelOrderRecapConsDateChange();
    void checkBoxCguAcceptBlink();
    void checkBoxCguAcceptBlinkStop();
    void TimerGuiEffectTimer();
    void labelCguAcceptClick();
    // The sub-step from the step's width (a change is traced and shown).
    void viewModeSwitch(int width);
    void viewModeUpdate();

    TCtrlOrderRecapSubStep SubStep() const { return fSubStep; }
    int BlinkCount() const { return fTimerGuiEffectCount; }
    bool CguToAccept() const { return fCguToAccept; }
    // The save dialog (tests replace it): the chosen path, or nothing.
    static void setSaveDialog(std::function<QString(const QString& initial)> dialog);

    QGroupBox* GroupBoxRecapOrder = nullptr;
    QScrollArea* VertScrollBoxRecapOrderContainer = nullptr;
    QWidget* LayoutRecapOrderContainer = nullptr;
    QWidget* LayoutTopRecapOrder = nullptr;
    QGroupBox* GroupBoxTopLeftRecapOrder = nullptr;
    QWidget* LayoutTopLeftRecapOrderConsumer = nullptr;
    QWidget* LayoutTopLeftRecapOrderKiosk = nullptr;
    QLabel* lblPanelOrderRecapConsDate = nullptr;
    QLineEdit* editPanelOrderRecapConsDate = nullptr;
    QLineEdit* editPanelOrderRecapConsRef = nullptr;
    QWidget* RectanglePanelOrderRecapConsComment = nullptr;
    QPlainTextEdit* memoPanelOrderRecapConsComment = nullptr;
    QCheckBox* chkPanelOrderRecapConsPostDelivery = nullptr;
    QComboBox* CbOrderRecapAddressChoose = nullptr;
    QCheckBox* chkPanelOrderRecapConsCalibration = nullptr;
    QPushButton* btnCalibrationReadMore = nullptr;
    QLineEdit* editPanelOrderRecapKioskName = nullptr;
    QLineEdit* editPanelOrderRecapKioskPhone = nullptr;
    QLabel* lblPanelOrderRecapKioskPhone = nullptr;
    QPlainTextEdit* memoPanelOrderRecapKioskRef = nullptr;
    QGroupBox* GroupBoxTopRightRecapOrder = nullptr;
    QWidget* layoutRecapOrderAddress = nullptr;
    QWidget* layoutRecapOrderAddressNoForm = nullptr;
    QLineEdit* editLayoutRecapOrderAddressLabel = nullptr;
    QLineEdit* editLayoutRecapOrderAddressName = nullptr;
    QLineEdit* editLayoutRecapOrderAddressAdr1 = nullptr;
    QLineEdit* editLayoutRecapOrderAddressAdr2 = nullptr;
    QLineEdit* editLayoutRecapOrderAddressAdr3 = nullptr;
    QLineEdit* editLayoutRecapOrderAddressPostbox = nullptr;
    QLineEdit* editLayoutRecapOrderAddressPostcode = nullptr;
    QLineEdit* editLayoutRecapOrderAddressCity = nullptr;
    QLineEdit* editLayoutRecapOrderAddressCountry = nullptr;
    QWidget* LayoutBottomRecapOrder = nullptr;
    QGroupBox* GroupBoxRecapOrderSummary = nullptr;
    QScrollArea* VertScrollBoxRecapOrder = nullptr;
    TReceiptRecapView* LayoutRecapOrder = nullptr;
    QWidget* LayoutBottomRecapButtons = nullptr;
    QPushButton* btnPanelBottomRecapPrevious = nullptr;
    QWidget* LayoutPanelBottomRecapCgu = nullptr;
    QCheckBox* checkBoxCguAccept = nullptr;
    QLabel* labelCguAccept = nullptr;
    QPushButton* btnSaveOnMedia = nullptr;
    QPushButton* btnPanelBottomRecapNext = nullptr;
    QTimer* TimerGuiEffect = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void bindForm();
    void addrCtrlPlace();
    void placeAddressInputs();
    void changeInputsReadOnly(bool readOnly);
    void cguCheck();
    void updateShippingFees();
    void SaveOnDisk();
    void adjustBottomPositions(int width);
    void setCguColour(bool orange);
    QLabel* addressLabel(QLineEdit* edit) const;
    QList<QLineEdit*> addressEdits() const;

    TPrintOrder* fOrder = nullptr;
    TCtrlOrderRecapSubStep fSubStep = corss_full;
    int fTimerGuiEffectCount = 0;
    bool fCguToAccept = false;
    bool fCguOrange = false;
    int fAddrCtrlTabOrder = 2;
    double fAddrCtrlPosY = 72;
    bool fOpened = false;
    QList<QMetaObject::Connection> fHandlers;
    std::weak_ptr<IMainPopupController> fCguPopup;
};
