#pragma once
// What the picture lists (widgets) and the picture data source (sources) know
// of each other. The data source browses the chosen picture sources on its
// background queues and feeds every registered list one picture at a time;
// the lists sit below the sources, so they reach the data source only
// through IWorkflowDataSource, which the main window keeps for the whole run
// under the key WorkflowDataSourceClass().
//
// Threads: the IDataSourceImgTarget calls arrive on the data source's feed
// queue thread, under the data source's lock; a list hands its view changes
// to the main thread itself. unregisterControlToFeed waits for a feed call in
// progress on that list, so a list that unregisters before it is destroyed
// is never called afterwards.

#include "interfaces/main/MainFrame.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <typeindex>

class IKDfsRoot;
class TOrderImageBase;
class TKDguiVarSizeItemBase;
class TThreadTaskQueue;

// Grouping of the picture lists.
enum class TPhotoSourceGroupBy : std::uint8_t { psgb_date, psgb_filename, psgb_folder, psgb_addOrder };

// One browsed source (a device, a folder). A list keeps a reference to the
// repository of every picture it shows, so that the pictures live as long.
class IDataSourceImgRepository {
public:
    virtual ~IDataSourceImgRepository() = default;
};
using IDataSourceImgRepositoryPtr = std::shared_ptr<IDataSourceImgRepository>;

// Implemented by the picture lists.
class IDataSourceImgTarget {
public:
    virtual ~IDataSourceImgTarget() = default;
    // Before the first picture of a feed pass.
    virtual void ImageFeedStart() = 0;
    // A pass starts from the first picture: drop every item and folder and
    // group the pictures to come by groupBy.
    virtual void ImageFeedReset(TPhotoSourceGroupBy groupBy) = 0;
    // Once per picture; rep may be nullptr (pictures of the order). The
    // source ignores the result.
    virtual std::shared_ptr<TKDguiVarSizeItemBase> ImageFeed(const IDataSourceImgRepositoryPtr& rep,
                                                            TOrderImageBase* img) = 0;
    // After the last picture available for now.
    virtual void ImageFeedEnd() = 0;
};
using IDataSourceImgTargetPtr = std::shared_ptr<IDataSourceImgTarget>;

// What the picture lists and the screens use of the picture data source.
class IWorkflowDataSource : public IWorkflowData {
public:
    // Raises EappBase "TWorkflowDataSource.registerControlToFeed: control
    // already registered" for a second registration of the same list.
    virtual void registerControlToFeed(const IDataSourceImgTargetPtr& lstView) = 0;
    // Nothing happens for a list that is not registered; ImageFeedEnd is
    // called when a feed was started.
    virtual void unregisterControlToFeed(const IDataSourceImgTargetPtr& lstView) = 0;
    virtual TPhotoSourceGroupBy ImageGroupBy() = 0;
    // Feeds every registered list again from the first picture.
    virtual void SetImageGroupBy(TPhotoSourceGroupBy groupBy) = 0;
    virtual bool getShowFileNames() = 0;
    virtual void setShowFileNames(bool show) = 0;
    // The queues of the picture side; owned by the data source.
    virtual TThreadTaskQueue* getBitmapTaskQueue() = 0;
    virtual TThreadTaskQueue* feedCtrlTaskQueue() = 0;
    virtual TThreadTaskQueue* imgCopyTaskQueue() = 0;
    virtual bool ImagesLoading() = 0;
    virtual bool ImagesWorking() = 0;
    // A loading that the data source does not run itself (a Bluetooth
    // reception) counts while it lasts.
    virtual void onImagesLoadingInc() {}
    virtual void onImagesLoadingDec() {}
    // A picture received over Bluetooth (its bare name in the reception
    // folder) becomes a source picture.
    virtual void OnBluetoothRecvFileEnd(const QString& fileName) {}
    // The order took img over: no repository (rep nullptr) owns it any more.
    virtual void setImageOwnedByRepository(TOrderImageBase* img, const IDataSourceImgRepositoryPtr& rep) {}
    // Whether the browsed sources accept img (a dropped file of a kind they
    // cannot print is left out).
    virtual bool isImageSupported(TOrderImageBase* img) { return img != nullptr; }
    // A removable medium came or went (moe_devices): browse what appeared.
    virtual void OnDevicesChangesDetected() {}
};
using IWorkflowDataSourcePtr = std::shared_ptr<IWorkflowDataSource>;

// What the main window uses of its picture data source beside the lists'
// part (the data source implements both; the window casts to this one).
// Main thread.
class IWorkflowDataSourceMain {
public:
    virtual ~IWorkflowDataSourceMain() = default;
    // Pause flag of the bitmap and feed queues.
    virtual bool getQueuesPaused() = 0;
    virtual void setQueuesPaused(bool value) = 0;
    // Device scan of the given root (nullptr: the last root seen again);
    // true when a new source was found.
    virtual bool OnDevicesChangesDetected(const std::shared_ptr<IKDfsRoot>& root) = 0;
    // Pictures an order gives up: each goes back to the source that lists
    // it, or is freed.
    virtual void imageOwnershipRecup(const QList<TOrderImageBase*>& lstImg) = 0;
    // Back to no source, no repositories and no registered lists (kiosk
    // order reset).
    virtual void Reset() = 0;
    // Stops the queues (their running tasks end first) and drops the
    // repositories and registrations; no event is raised afterwards. Run by
    // the window before its "GUI Queue" goes; the destructor runs it too.
    virtual void Shutdown() noexcept = 0;
};

// The key under which the main window keeps its picture data source.
inline TWorkflowDataClass WorkflowDataSourceClass()
{
    return std::type_index(typeid(IWorkflowDataSource));
}

inline IWorkflowDataSourcePtr WorkflowDataSourceOf(IMainFrame* main)
{
    return std::dynamic_pointer_cast<IWorkflowDataSource>(main->getWorkflowData(WorkflowDataSourceClass()));
}
