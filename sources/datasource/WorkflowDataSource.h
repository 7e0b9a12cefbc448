#pragma once
// The picture data source of the workflow: which source the customer chose,
// one repository per browsed device or folder (browsed on a background
// queue), the feeding of the registered picture lists one picture at a
// time, the loading and working counts behind the waiting indicators, who
// owns each picture (its repository or the order), pictures for product
// previews and the camera print-order file found on a medium. The main
// window keeps one for the whole run, under WorkflowDataSourceClass().
//
// Threads: created, reset, scanned and destroyed on the main thread; the
// repository queue browses and removes; the feed queue calls the lists;
// the bitmap queue builds the lists' thumbnails; the copy queue copies the
// pictures the order uses. One re-entrant lock guards the repositories,
// the registrations and the counts; it is never held while a folder is read
// or a list is called. Events reach the main thread through the GUI queue.

#include "interfaces/fs/KDfsRoot.h"
#include "interfaces/sources/DataSourceImg.h"
#include "sources/datasource/DataSourceImgRepository.h"

#include <QList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

class IAutoPrintMrk;
class TPictureMeasurePool;
class TThreadTaskQueue;
class TThreadTaskQueueImgCopy;
class TThreadTaskQueueWkSource;
class TTirageProduct;
class TWorkflowDataSource;

enum class TPhotoSourceChoice : std::uint8_t {
    psc_none, psc_phone, psc_usb, psc_cameraCard, psc_disc, psc_demo, psc_lumadex, psc_bluetooth
};
enum class TPhotoSourcePhone : std::uint8_t { psp_iphone, psp_android, psp_windows };
enum class TPhotoSourcePhoneChoice : std::uint8_t { pspc_app, pspc_usb, pspc_airPrint, pspc_bluetooth };

// One registered picture list and where its feed stands.
class TDataSourceImgTargetReg {
public:
    TDataSourceImgTargetReg(TWorkflowDataSource* parent, const IDataSourceImgTargetPtr& target);
    // Ends an open feed pass.
    ~TDataSourceImgTargetReg();

    IDataSourceImgTargetPtr GetTarget();
    // Back to the first picture.
    void resetControlToFeed();
    // More pictures came: the feed goes on after the last one fed.
    void restartControlToFeed();
    bool IsImageFeedEnd();
    // Index of the next picture; a pass from the first one starts with
    // ImageFeedStart and ImageFeedReset.
    int ImageFeedNextIndex();
    // img nullptr: no picture at that index yet (ends the pass).
    void ImageFeed(const IDataSourceImgRepositoryPtr& rep, TOrderImageBase* img);
    // Unregistration: ends the pass (waiting for a call in progress on the
    // list) and forgets the list.
    void EndOfUse();
    // Held by the feed task around each call of the list.
    std::recursive_mutex& FeedCallLock() { return fFeedCallLock; }

private:
    void feedStart();
    void feedEnd();

    TWorkflowDataSource* fParent;
    std::shared_ptr<std::recursive_mutex> fSect;
    std::recursive_mutex fFeedCallLock;
    IDataSourceImgTargetPtr fTarget;
    int fCurImgIdx = 0;
    bool fImgEnd = false;
    bool fFeedStarted = false;
};
using TDataSourceImgTargetRegPtr = std::shared_ptr<TDataSourceImgTargetReg>;

class TWorkflowDataSource : public IWorkflowDataSource, public IWorkflowDataSourceMain {
public:
    // First index of the sample pictures of imageToUseForPreview.
    static constexpr int SampleIndexBase = 100000;
    // The current print product for a camera print-order file: nullptr when
    // there is none; paused set when the print workflow holds the file back.
    using TPrintProductProvider = std::function<TTirageProduct*(bool& paused)>;

    // measureHelpers: the threads that measure a browse's next pictures
    // ahead (TPictureMeasurePool); below 0, as many as suit the machine.
    explicit TWorkflowDataSource(IMainFrame* main, int measureHelpers = -1);
    ~TWorkflowDataSource() override;

    IMainFrame* mainFrame() const { return fMain; }

    // The customer's choices.
    TPhotoSourceChoice getPhotoSourceChoice() const { return fPhotoSourceChoice; }
    void setPhotoSourceChoice(TPhotoSourceChoice value);
    TPhotoSourcePhone getPhotoSourcePhone() const { return fPhotoSourcePhone; }
    void setPhotoSourcePhone(TPhotoSourcePhone value) { fPhotoSourcePhone = value; }
    TPhotoSourcePhoneChoice getPhotoSourcePhoneChoice() const { return fPhotoSourcePhoneChoice; }
    void setPhotoSourcePhoneChoice(TPhotoSourcePhoneChoice value) { fPhotoSourcePhoneChoice = value; }

    // IWorkflowDataSource
    void registerControlToFeed(const IDataSourceImgTargetPtr& lstView) override;
    void unregisterControlToFeed(const IDataSourceImgTargetPtr& lstView) override;
    TPhotoSourceGroupBy ImageGroupBy() override;
    void SetImageGroupBy(TPhotoSourceGroupBy groupBy) override;
    bool getShowFileNames() override { return fShowFileNames.load(); }
    void setShowFileNames(bool show) override { fShowFileNames = show; }
    TThreadTaskQueue* getBitmapTaskQueue() override;
    TThreadTaskQueue* feedCtrlTaskQueue() override;
    TThreadTaskQueue* imgCopyTaskQueue() override;
    bool ImagesLoading() override;
    bool ImagesWorking() override;

    // IWorkflowDataSourceMain
    bool getQueuesPaused() override;
    void setQueuesPaused(bool value) override;
    bool OnDevicesChangesDetected(const std::shared_ptr<IKDfsRoot>& root) override;
    void imageOwnershipRecup(const QList<TOrderImageBase*>& lstImg) override;
    void onImagesLoadingInc() override;
    void onImagesLoadingDec() override;
    void Reset() override;
    void Shutdown() noexcept override;

    void onImagesWorkingInc();
    void onImagesWorkingDec();
    TThreadTaskQueue* repositoryTaskQueue();
    // The helpers that measure a browse's next pictures; null once shut down.
    std::shared_ptr<TPictureMeasurePool> measurePool();
    TThreadTaskQueueImgCopy* imgCopyQueue();

    // Device scan.
    void deviceBrowseStart();
    bool deviceBrowseAdd(const IKDfsFolderPtr& folder);
    void deviceBrowseEnd();
    bool HasDevicesDetected();
    bool HasDevicesDetectedWithImages();

    // A file received over Bluetooth (main thread).
    void OnBluetoothRecvFileEnd(const QString& fname) override;
    bool IsImageSupported(const QString& fileName);

    // Pictures.
    TOrderImageBase* imageToUseForPreview(int& idx, IDataSourceImgRepositoryPtr& repository);
    TOrderImageBase* imageLoaded(int& idx, IDataSourceImgRepositoryPtr& repository);
    IDataSourceImgRepositoryPtr setImageOwnedByRepository(TOrderImageBase* img, bool val);
    // What the picture lists ask through IWorkflowDataSource.
    void setImageOwnedByRepository(TOrderImageBase* img, const IDataSourceImgRepositoryPtr& rep) override;
    bool isImageSupported(TOrderImageBase* img) override;
    void OnDevicesChangesDetected() override;
    std::vector<TDataSourceImgRepositoryPtr> Repositories();

    // Camera print-order file.
    void setPrintProductProvider(TPrintProductProvider provider);
    void updateCurrentPrintProduct();
    void onAutoPrintMrkLoaded(const std::shared_ptr<IAutoPrintMrk>& mrk);
    void onAutoPrintMrkLoadCancel();
    std::shared_ptr<IAutoPrintMrk> AutoPrintMrk();

    // Feeding (also run by the repositories).
    void startControlToFeed();
    void resetControlToFeed();
    void onImageAdded();

    // The one lock, shared with the repositories and registrations.
    const std::shared_ptr<std::recursive_mutex>& Sect() const { return fSect; }

private:
    friend class TDataSourceImgTargetReg;

    TDataSourceImgTargetRegPtr registeredControlInfoFind(const IDataSourceImgTargetPtr& target);
    void controlToFeedTaskCb();
    void countChanged(TMainObservedEvent event) noexcept;
    TOrderImageBase* imageSampleForPreview(int& idx, IDataSourceImgRepositoryPtr& repository);
    void autoPrintMrkToLoadCheck();
    void onAutoPrintMrkToLoadCheckCb();
    std::shared_ptr<IKDfsRoot> rootOrMain();

    IMainFrame* fMain;
    TPhotoSourceChoice fPhotoSourceChoice = TPhotoSourceChoice::psc_none;
    TPhotoSourcePhone fPhotoSourcePhone = TPhotoSourcePhone::psp_iphone;
    TPhotoSourcePhoneChoice fPhotoSourcePhoneChoice = TPhotoSourcePhoneChoice::pspc_app;
    std::unique_ptr<TThreadTaskQueue> fRepositoryTaskQueue;
    std::unique_ptr<TThreadTaskQueueWkSource> fBitmapTaskQueue;
    std::unique_ptr<TThreadTaskQueue> fFeedCtrlTaskQueue;
    std::unique_ptr<TThreadTaskQueueImgCopy> fImgCopyTaskQueue;
    std::shared_ptr<TPictureMeasurePool> fMeasurePool;
    std::shared_ptr<IKDfsRoot> fRootFolder;
    int fRootFolderTick = 0;
    std::vector<TDataSourceImgRepositoryPtr> fRepositoryList;
    std::shared_ptr<std::recursive_mutex> fSect;
    TPhotoSourceGroupBy fGroupBy = TPhotoSourceGroupBy::psgb_date;
    std::vector<TDataSourceImgTargetRegPtr> fTargetList;
    std::atomic<bool> fTargetEnded{false};
    IThreadTaskPtr fFeedTask;
    std::atomic<bool> fShowFileNames{false};
    int fImagesLoadingCount = 0;
    int fImagesWorkingCount = 0;
    TDataSourceImgRepositoryPtr fRepositorySampleForPreview;
    bool fSampleMade = false;
    std::shared_ptr<IAutoPrintMrk> fAutoPrintMrk;
    IThreadTaskPtr fAutoPrintTask;
    TPrintProductProvider fPrintProductProvider;
    // Shared by whoever queues work on the queues; taken exclusively once to
    // stop all queuing before the queues go.
    std::shared_mutex fQueuesLife;
    std::atomic<bool> fShutdown{false};
    // Lets a queued call know whether the data source still exists.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};
