#pragma once
// The product information popup a choice step opens before it commits a
// choice: the choice's title and description (from the shop's catalogue,
// shown as plain text), a preview tile of the choice drawn to the product's
// proportions, and the order and cancel buttons. Ordering commits through
// the "GUI Queue", after the popup's own click handler has returned, so that
// the opener may move to another step; any other close (cancel button, a
// click on the background, a step change) reports one cancel to the opener.

#include "shell/controllers/CtrlPopupHard.h"
#include "widgets/buttons/TileButtons.h"

#include <QPointer>
#include <QSizeF>

class QLabel;
class QPushButton;

// Implemented by the steps that open the popup.
class IProductInfoPopup {
public:
    virtual ~IProductInfoPopup() = default;
    virtual QString choiceButtonTitle(TTileButton* button) = 0;
    virtual QString choiceButtonDescription(TTileButton* button) = 0;
    // A new tile showing the choice, parented and freed by the popup.
    virtual TTileButton* choiceButtonPreview(TTileButton* button) = 0;
    // Reference size of the product picture; a negative width: none.
    virtual QSizeF choiceButtonSizeRef(TTileButton* button) = 0;
    virtual void executeChoiceButtonClick(TTileButton* button, bool flag) = 0;
    virtual void cancelChoiceButtonClick(bool flag) = 0;
    virtual IMainFrame* getMainFrame() = 0;
};

// Where the preview tile goes in a preview area of previewSize: inside a
// border of 20, the picture fitted to refSize (none: the whole area less
// margins of 5) above a caption of captionHeight, centred.
QRectF productInfoPreviewRect(QSizeF previewSize, double captionHeight, QSizeF refSize);

class TCtrlPopupProductInfo : public TCtrlPopupHard {
    Q_OBJECT
public:
    static constexpr float InfoWidth = 900;
    static constexpr float InfoWidthWithoutPreview = 450;
    static constexpr float InfoHeight = 500;

    TCtrlPopupProductInfo(IMainFrame* mainFrame, QWidget* backgroundPanel, std::shared_ptr<IProductInfoPopup> notif,
                          TTileButton* pressed, const QString& priceTxt);
    ~TCtrlPopupProductInfo() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    void OnPopupResize(QWidget* mainWindow) override;

    TTileButton* PreviewButton() const { return fProductButtonCopy; }
    QString PriceTxt() const { return fPriceTxt; }

    // Opens the popup on the main window's product information panel.
    static std::shared_ptr<TCtrlPopupProductInfo> Open(const std::shared_ptr<IProductInfoPopup>& notif,
                                                       TTileButton* pressed, const QString& priceTxt);

private:
    void buildForm();
    void orderClick();
    void placePreview();

    std::shared_ptr<IProductInfoPopup> fNotif;
    bool fNotifCancel = false;
    QPointer<TTileButton> fProductButtonRef;
    QPointer<TTileButton> fProductButtonCopy;
    QString fPriceTxt;
    IThreadTaskPtr fGuiTask;

    QGroupBox* GroupBoxPopupProductInfo = nullptr;
    QWidget* LayoutPopupProductInfo = nullptr;
    QWidget* LayoutPopupProductInfoPreview = nullptr;
    QWidget* LayoutPopupProductInfoText = nullptr;
    QPushButton* ButtonPopupProductInfoOrder = nullptr;
    QPushButton* ButtonPopupProductInfoCancel = nullptr;
    QLabel* TextPopupProductInfoTitle = nullptr;
    QLabel* TextPopupProductInfoDetails = nullptr;
    QPointer<QObject> fPreviewWatch;
};
