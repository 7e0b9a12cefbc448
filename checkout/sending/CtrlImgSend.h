#pragma once
// The sending step (TabItem_z400sendImg), the last step of every product
// road: on opening it sends the whole order as one task on the "WebSvc
// Queue" and only shows its progress. The order goes as sub-orders (the lab
// prints, each template product, each photo book, the prints made in the
// shop), each with its own number and lab order file "order.xml": the
// pictures are rendered, delivered by the connection mode (uploaded to the
// shop's transfer page, copied into the kiosk's "Ready" and "Direct"
// folders, or added to an order zip), the sub-order is registered,
// validated and paid with the shop's service, then the kiosk receipt or the
// direct prints and the order-sent popup end it.
//
// A send that fails leaves what the shop already has registered; the next
// send skips it (the order's backup keeps it across a crash) and the size
// check skips the pictures the shop holds whole.
//
// Threads: the sequence runs on the queue's worker; everything on screen is
// posted to the main thread. The step's run fields are the worker's while a
// run is active.

#include "order/core/PrintOrder.h"
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include "shell/controllers/CtrlScreenBase.h"

#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class IDirectPrinter;
class ICtrlImgSendNotif;
class TNetTransfer;
class TOrderRegistration;
class TProduct;
class TReceipt;
class TReceiptOrder;
class TSendProgress;
class TTirageProduct;
class TImageToTransfer;
struct zip;

class TCtrlImgSend : public TCtrlStepBase {
    Q_OBJECT
    Q_PROPERTY(QWidget* PanelPopupWaitForCode MEMBER PanelPopupWaitForCode)
    Q_PROPERTY(QWidget* PanelPopupCdBurner MEMBER PanelPopupCdBurner)
    Q_PROPERTY(QWidget* PanelPopupOrderSent MEMBER PanelPopupOrderSent)
public:
    Q_INVOKABLE TCtrlImgSend(IMainFrame* mainFrame, QWidget* tabItem);
    ~TCtrlImgSend() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;
    bool LockIdleResetToHome() override { return true; }
    void OnStatusText(const QString& text) override;
    void OnWaitStart() override;
    void OnStepResize(QWidget* stepControl) override;

    // Builds the step's progress panel into its tab item (once).
    static void BuildForm(QWidget* tabItem);

    // The longest a picture may wait for the renderer before the send fails
    // (tests shorten it).
    static void SetRenderWaitLimitMs(int ms);

    // Makes the printer the direct prints go to at the end of a kiosk send
    // (empty: the system's printers). Tests and walkthroughs give PDF
    // printers of the kiosk printers' names.
    static void SetDirectPrinterFactory(std::function<std::unique_ptr<IDirectPrinter>()> factory);

    // Each progress title shown, in order (tests, screenshots).
    QStringList TitlesShown() const { return fTitlesShown; }
    bool IsRunning() const { return fRunning.load(); }

    static QString getZipFileName(const QString& folder);

    QGroupBox* GroupBoxSendImg = nullptr;
    QLabel* GroupBoxSendImgContent = nullptr;
    QLabel* LabelProgressBarSendImg = nullptr;
    QProgressBar* ProgressBarSendImg = nullptr;
    QLabel* LabelMainInfoSendImg = nullptr;
    QWidget* PanelPopupWaitForCode = nullptr;
    QWidget* PanelPopupCdBurner = nullptr;
    QWidget* PanelPopupOrderSent = nullptr;

signals:
    // The run ended, sent or failed (main thread).
    void sendFinished(bool sent);

private:
    void StartSend();
    void AsyncSend();
    // false: the run stopped for the kiosk authorization.
    bool _asyncSendDo();
    void SendTirage(bool direct);
    void SendProduct(TProduct* product, bool album);
    QStringList PrintImageTransfo(bool direct);
    QStringList CadreTransfo(TProduct* product, bool album);
    QString ImageTransfo(TImageToTransfer* item, bool render, const QString& itemKey);
    // One picture's rendering: its files (a frame's border adds one) and the
    // label shown while it is done.
    struct TRenderJob {
        std::function<QStringList()> render;
        QString label;
    };
    QStringList renderAll(const std::vector<TRenderJob>& jobs);
    void ImageSend(const QStringList& files);
    bool folderRenamedUnrecorded(TProduct* product);
    void OrderAsXmlSend(TProduct* product, bool directPrint);
    void registerSubOrder(TProduct* product, TReceiptOrder* receiptOrder, const std::function<void()>& init,
                          bool directPrint);
    void remoteOrderFolderRename(TProduct* product);
    void orderPayment(TProduct* product);
    void SendOrdersEnd();
    QString getNextNumCmd();
    QString SetPathOrderReadyFor(bool direct);
    void SetPathOrderReadyForWithCmdNum(bool direct, const QString& number);
    void zipFileOrderStart();
    void zipFileAdd(const QString& file, const QString& entryName);
    void zipFileClose();
    void zipFileCancel();
    void DoDirectprintAndBurn();
    bool hasDirectPrintOrBurn();
    bool hasTirageProductToSend(bool direct) const { return direct ? fHasDirectPrint : fHasLabPrint; }
    bool paymentToDo();
    void CloseImgSend();
    void keepProgress();
    void failed(const std::exception& e);
    TReceipt* receipt() const;
    int mode() const { return fMode; }
    bool uploads() const;

    void ProgressTitleSet(const QString& title);
    void ProgressMaxSet(int count);
    void ProgressSet(int count);
    void ProgressLabelSet(const QString& label);
    // Runs work on the main thread without waiting, while the step lives.
    void onScreen(std::function<void(TCtrlImgSend&)> work);

    QString pathOrdersReadyForImg;
    QString pathOrdersReadyForXml;
    QString pathOrdersReadyForImgDirect;
    ICtrlImgSendNotif* fNotif = nullptr;
    TPrintOrder* forder = nullptr;
    IMainFrame* fTaskMain = nullptr;
    std::unique_ptr<TNetTransfer> ftransfer;
    std::unique_ptr<TOrderRegistration> fRegistration;
    std::unique_ptr<TSendProgress> fProgress;
    // The rendering threads keep and restore their files' names one at a time.
    std::mutex fProgressFilesLock;
    zip* fZipFile = nullptr;
    QString fZipFileName;
    int fZipFileOrderCount = 0;
    bool fHasDirectPrint = false;
    bool fHasLabPrint = false;
    QString fLabelProgressBarSendImg;
    bool fNeedAuthorization = true;
    bool fFirstProdSent = false;
    QString fFirstNumCmd;
    bool fTempLocForXml = false;
    int fVXTorderCount = 0;
    int fVXTorderNo = 0;
    QString fOrderFile;
    int fMode = 10;
    TPrintOrder::TSendType fSendType = TPrintOrder::stUpload;
    int fProgressMax = 100;
    int fProgressValue = 0;
    std::atomic<bool> fRunning{false};
    std::atomic<bool> fEnding{false};
    IThreadTaskPtr fTask;
    QStringList fTitlesShown;
};
