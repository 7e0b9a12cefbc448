#pragma once
// Measuring the pictures of a browse ahead of their admission. A folder is
// browsed on one thread, and admitting a picture means reading its file's
// header first (its size decides whether it is listed); on a camera card that
// read is most of the browse. The pool's helpers read the headers of the next
// pictures side by side while the browse admits the earlier ones, in the
// order the folder gave them: a picture is still listed only once measured,
// and only by the browse.
//
// TPictureMeasurePool: a worker queue of a few threads owned by the data
// source, whose tasks each measure a handful of pictures. TPictureMeasureWindow:
// one browse's pictures taken ahead from its folder; the browse takes them
// back one by one, in order, each measured by a helper or, when no helper has
// started it yet, by the browse itself.
//
// Threads: a window belongs to its browse's thread; a picture in it is
// touched by one thread at a time (the helper that claimed it, then the
// browse once the helper is done). A window that goes (the browse ended or was
// cancelled) first waits for the measures in progress of its pictures; those
// not started are never started.

#include "interfaces/fs/KDfsFolder.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class IMainFrame;
class QCoreApplication;
class TThreadTaskQueue;

class TPictureMeasurePool {
public:
    // One picture taken ahead: waiting, being measured, measured.
    struct TSlot {
        enum : int { Waiting = 0, Claimed = 1, Measured = 2 };
        TOrderImagePtr image;
        std::atomic<int> state{Waiting};
    };
    using TSlotPtr = std::shared_ptr<TSlot>;

    TPictureMeasurePool(QCoreApplication* app, IMainFrame* main, int helperCount);
    ~TPictureMeasurePool();
    TPictureMeasurePool(const TPictureMeasurePool&) = delete;
    TPictureMeasurePool& operator=(const TPictureMeasurePool&) = delete;

    // Helpers for a machine with this many cores: none below four cores,
    // where the thumbnail workers already have every core.
    static int HelperCountFor(int cores);
    int HelperCount() const;

    // Queues the measures of these pictures as one task.
    void Post(std::vector<TSlotPtr> batch);
    // Claims a waiting slot and measures it on the calling thread; false when
    // a helper had claimed it (then Wait for it).
    static bool MeasureIfWaiting(TSlot& slot);
    // Takes a waiting slot back unmeasured; false when a helper had claimed it.
    static bool Withdraw(TSlot& slot);
    static void Wait(TSlot& slot);

private:
    std::unique_ptr<TThreadTaskQueue> fQueue;
};

class TPictureMeasureWindow {
public:
    // How many pictures a browse takes ahead of the one it admits, when the
    // pool has helpers; without, the folder is read one picture at a time.
    static constexpr int Size = 32;
    // How many are handed to the helpers at once while the window fills.
    static constexpr size_t PostBatch = 8;

    TPictureMeasureWindow(std::shared_ptr<TPictureMeasurePool> pool, std::shared_ptr<IKDfsImageEnum> images);
    ~TPictureMeasureWindow();
    TPictureMeasureWindow(const TPictureMeasureWindow&) = delete;
    TPictureMeasureWindow& operator=(const TPictureMeasureWindow&) = delete;

    // The folder's next picture, measured (or null where the folder gave
    // none for an entry); false once the folder has no more.
    bool Next(TOrderImagePtr& image);

private:
    void fill();

    std::shared_ptr<TPictureMeasurePool> fPool;
    std::shared_ptr<IKDfsImageEnum> fImages;
    const int fAheadMax;
    std::deque<TPictureMeasurePool::TSlotPtr> fAhead;
    bool fFolderEnd = false;
};
