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

#include <cstdint>
#include <memory>
#include <typeindex>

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
    // The order took img over: no repository (rep nullptr) owns it any more.
    virtual void setImageOwnedByRepository(TOrderImageBase* img, const IDataSourceImgRepositoryPtr& rep) {}
    // Whether the browsed sources accept img (a dropped file of a kind they
    // cannot print is left out).
    virtual bool isImageSupported(TOrderImageBase* img) { return img != nullptr; }
    // A removable medium came or went (moe_devices): browse what appeared.
    virtual void OnDevicesChangesDetected() {}
};
using IWorkflowDataSourcePtr = std::shared_ptr<IWorkflowDataSource>;

// The key under which the main window keeps its picture data source.
inline TWorkflowDataClass WorkflowDataSourceClass()
{
    return std::type_index(typeid(IWorkflowDataSource));
}

inline IWorkflowDataSourcePtr WorkflowDataSourceOf(IMainFrame* main)
{
    return std::dynamic_pointer_cast<IWorkflowDataSource>(main->getWorkflowData(WorkflowDataSourceClass()));
}
