// Replays on a worker while the main thread goes on editing the log. The
// worker only ever sees snapshots taken on the main thread; run under
// ThreadSanitizer this shows that no replay reads the live log.
#include "order/bitmap/QDRbitmap.h"
#include "order/effects/ImageEffects.h"

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Snapshots handed from the main thread to the worker.
class SnapshotQueue {
public:
    void push(TImageEffectsSnapshot s)
    {
        {
            std::scoped_lock lock(fMutex);
            fItems.push_back(std::move(s));
        }
        fReady.notify_one();
    }
    void close()
    {
        {
            std::scoped_lock lock(fMutex);
            fClosed = true;
        }
        fReady.notify_one();
    }
    std::optional<TImageEffectsSnapshot> pop()
    {
        std::unique_lock lock(fMutex);
        fReady.wait(lock, [&] { return fClosed || !fItems.empty(); });
        if (fItems.empty())
            return std::nullopt;
        TImageEffectsSnapshot s = std::move(fItems.front());
        fItems.pop_front();
        return s;
    }

private:
    std::mutex fMutex;
    std::condition_variable fReady;
    std::deque<TImageEffectsSnapshot> fItems;
    bool fClosed = false;
};

} // namespace

TEST(EffectsThreads, WorkerReplaysSnapshotsWhileTheMainThreadEdits)
{
    // Large enough for the colour effects to work in bands on several threads.
    QImage cached(1024, 1000, QImage::Format_RGB32);
    for (int y = 0; y < cached.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(cached.scanLine(y));
        for (int x = 0; x < cached.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, 90);
    }
    const QImage before = cached.copy();

    SnapshotQueue queue;
    std::atomic<int> rendered{0};
    std::atomic<int> failures{0};
    std::thread worker([&] {
        while (auto snapshot = queue.pop()) {
            try {
                TImageEffectInfo info;
                info.src = cached.size();
                info.dst = QSizeF(60, 40);
                info.rotate90 = (rendered.load() % 2) == 1;
                QImage surface = cached; // the cache's surface, shared read-only
                bool readOnly = true;
                std::unique_ptr<TQDRbitmap> bitmap;
                if (rendered.load() % 3 == 0) {
                    snapshot->renderFinalBitmap(nullptr, surface, readOnly, bitmap, info);
                } else {
                    snapshot->play(surface, readOnly, info);
                    snapshot->generateFinalBitmap(nullptr, surface, readOnly, bitmap, info);
                }
                if (!bitmap && surface.isNull())
                    ++failures;
                ++rendered;
            } catch (...) {
                ++failures;
            }
        }
    });

    TImageEffects log; // edited here, on the main thread only
    for (int i = 0; i < 90; ++i) {
        switch (i % 6) {
        case 0:
            log.SetZoom(1 + (i % 7) * 0.2f);
            break;
        case 1:
            log.OffsetAdd(1, -1);
            break;
        case 2:
            log.SetSepia(i % 4 == 0);
            break;
        case 3:
            log.AngleAdd(15);
            break;
        case 4:
            log.SetBrightness(float(i % 50));
            break;
        default:
            if (log.CanUndo())
                log.Undo();
            break;
        }
        queue.push(log.Snapshot());
    }
    queue.close();
    worker.join();

    EXPECT_EQ(rendered.load(), 90);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(cached, before);
}
