#include "sources/datasource/PictureMeasureAhead.h"

#include "service/tasks/ThreadTaskQueue.h"
#include "sources/disk/OrderImageFile.h"

#include <algorithm>
#include <utility>

namespace {

// What admitting the picture reads first. A failure is left for the browse,
// which meets it again, and reports it, as it admits the picture.
void measure(TOrderImageBase& image) noexcept
{
    try {
        image.GetImageSize();
    } catch (...) {
    }
}

} // namespace

TPictureMeasurePool::TPictureMeasurePool(QCoreApplication* app, IMainFrame* main, int helperCount)
{
    if (helperCount > 0)
        fQueue = std::make_unique<TThreadTaskQueue>(app, main, QStringLiteral("TWorkflowDataSource MeasureTaskQueue"),
                                                    helperCount);
}

TPictureMeasurePool::~TPictureMeasurePool() = default;

int TPictureMeasurePool::HelperCountFor(int cores)
{
    // A few readers are enough to keep ahead of the admissions; more would
    // only take cores from the thumbnails the admitted pictures ask for.
    return cores < 4 ? 0 : std::clamp(cores / 4, 1, 4);
}

int TPictureMeasurePool::HelperCount() const
{
    return fQueue ? fQueue->WorkerCount() : 0;
}

void TPictureMeasurePool::Post(std::vector<TSlotPtr> batch)
{
    if (batch.empty() || !fQueue)
        return;
    fQueue->AddCall([batch = std::move(batch)]() {
        for (const TSlotPtr& slot : batch)
            MeasureIfWaiting(*slot);
    });
}

bool TPictureMeasurePool::MeasureIfWaiting(TSlot& slot)
{
    int expected = TSlot::Waiting;
    if (!slot.state.compare_exchange_strong(expected, TSlot::Claimed))
        return false;
    if (slot.image)
        measure(*slot.image);
    slot.state = TSlot::Measured;
    slot.state.notify_all();
    return true;
}

bool TPictureMeasurePool::Withdraw(TSlot& slot)
{
    int expected = TSlot::Waiting;
    return slot.state.compare_exchange_strong(expected, TSlot::Measured);
}

void TPictureMeasurePool::Wait(TSlot& slot)
{
    for (int state = slot.state.load(); state != TSlot::Measured; state = slot.state.load())
        slot.state.wait(state);
}

TPictureMeasureWindow::TPictureMeasureWindow(std::shared_ptr<TPictureMeasurePool> pool,
                                             std::shared_ptr<IKDfsImageEnum> images)
    : fPool(std::move(pool))
    , fImages(std::move(images))
    , fAheadMax(fPool && fPool->HelperCount() > 0 ? Size : 1)
{
}

TPictureMeasureWindow::~TPictureMeasureWindow()
{
    // Pictures not admitted are freed here, on the browse's thread, once no
    // helper measures them any more. All are taken back first, so that the
    // helpers start none of them while the measures in progress end.
    std::vector<TPictureMeasurePool::TSlot*> started;
    for (const TPictureMeasurePool::TSlotPtr& slot : fAhead)
        if (!TPictureMeasurePool::Withdraw(*slot))
            started.push_back(slot.get());
    for (TPictureMeasurePool::TSlot* slot : started)
        TPictureMeasurePool::Wait(*slot);
    for (const TPictureMeasurePool::TSlotPtr& slot : fAhead)
        slot->image.reset();
}

void TPictureMeasureWindow::fill()
{
    if (fFolderEnd || int(fAhead.size()) > fAheadMax / 2)
        return;
    // The browse measures the first picture of an empty window itself (a
    // helper would have to wake first), and the rest go to the helpers a few
    // at a time, so that they start while the folder is still being read.
    // An empty window takes only the first batch beyond that picture: the
    // first picture is admitted without waiting for the rest of the window
    // to be listed, and the next call fills it.
    const bool first = fAhead.empty();
    const int target = first ? std::min(fAheadMax, 1 + int(PostBatch)) : fAheadMax;
    std::vector<TPictureMeasurePool::TSlotPtr> posted;
    while (int(fAhead.size()) < target) {
        if (posted.size() >= PostBatch)
            fPool->Post(std::exchange(posted, {}));
        if (!fImages || !fImages->MoveNext()) {
            fFolderEnd = true;
            break;
        }
        auto slot = std::make_shared<TPictureMeasurePool::TSlot>();
        slot->image = fImages->Current();
        // A camera's print-order file is read, not measured, by the browse;
        // what is not a local picture file is measured by the browse itself.
        auto* file = dynamic_cast<TOrderImageFile*>(slot->image.get());
        if (file == nullptr || file->IsFileMrk() || !file->MeasurableAhead())
            slot->state = TPictureMeasurePool::TSlot::Measured;
        else if (fAheadMax > 1 && !(first && fAhead.empty()))
            posted.push_back(slot);
        fAhead.push_back(std::move(slot));
    }
    if (!posted.empty())
        fPool->Post(std::move(posted));
}

bool TPictureMeasureWindow::Next(TOrderImagePtr& image)
{
    fill();
    if (fAhead.empty())
        return false;
    TPictureMeasurePool::TSlotPtr slot = std::move(fAhead.front());
    fAhead.pop_front();
    if (!TPictureMeasurePool::MeasureIfWaiting(*slot))
        TPictureMeasurePool::Wait(*slot);
    image = std::move(slot->image);
    return true;
}
