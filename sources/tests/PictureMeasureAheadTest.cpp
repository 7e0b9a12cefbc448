// Measuring a browse's next pictures on helper threads: the pictures come
// back in the folder's order, each measured before it is handed over, only
// local picture files are measured off the browse's thread, and a window that
// goes mid-browse frees its pictures only once no helper measures them.

#include "sources/datasource/PictureMeasureAhead.h"
#include "sources/disk/OrderImageFile.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// What the pictures of one test saw, shared by all of them.
struct TMeasureLog {
    std::mutex lock;
    std::set<std::thread::id> threads;
    std::atomic<int> measuring{0};
    std::atomic<int> measures{0};
    std::atomic<int> freedWhileMeasured{0};
    std::atomic<int> live{0};
};

class TLoggedPicture : public TOrderImageFile {
public:
    TLoggedPicture(int index, TMeasureLog& log, bool ahead, int delayUs)
        : TOrderImageFile(QStringLiteral("pic:/%1").arg(index), QStringLiteral("/nowhere/%1.jpg").arg(index)),
          fIndex(index), fLog(log), fAhead(ahead), fDelayUs(delayUs)
    {
        ++fLog.live;
    }
    ~TLoggedPicture() override
    {
        if (fMeasuring.load())
            ++fLog.freedWhileMeasured;
        --fLog.live;
    }
    QSizeF GetImageSize() override
    {
        fMeasuring = true;
        ++fLog.measuring;
        {
            std::scoped_lock locker(fLog.lock);
            fLog.threads.insert(std::this_thread::get_id());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(fDelayUs));
        fMeasuredOn = std::this_thread::get_id();
        ++fMeasures;
        ++fLog.measures;
        --fLog.measuring;
        fMeasuring = false;
        return {200, 150};
    }
    bool MeasurableAhead() override { return fAhead; }

    const int fIndex;
    TMeasureLog& fLog;
    const bool fAhead;
    const int fDelayUs;
    std::atomic<bool> fMeasuring{false};
    std::atomic<int> fMeasures{0};
    std::thread::id fMeasuredOn;
};

// A folder's pictures, made as they are asked for; every seventh is not
// measurable ahead, and every eleventh entry gives no picture.
class TLoggedEnum : public IKDfsImageEnum {
public:
    TLoggedEnum(int count, TMeasureLog& log, int delayUs) : fCount(count), fLog(log), fDelayUs(delayUs) {}
    bool MoveNext() override { return ++fIndex < fCount; }
    TOrderImagePtr Current() override
    {
        if (fIndex % 11 == 10)
            return nullptr;
        return std::make_unique<TLoggedPicture>(fIndex, fLog, fIndex % 7 != 3, fDelayUs);
    }

private:
    const int fCount;
    TMeasureLog& fLog;
    const int fDelayUs;
    int fIndex = -1;
};

} // namespace

TEST(PictureMeasureAhead, PicturesComeBackInTheFoldersOrderEachMeasuredOnce)
{
    for (const int helpers : {0, 1, 3}) {
        SCOPED_TRACE(helpers);
        TMeasureLog log;
        constexpr int count = 150;
        {
            auto pool = std::make_shared<TPictureMeasurePool>(QCoreApplication::instance(), nullptr, helpers);
            TPictureMeasureWindow window(pool, std::make_shared<TLoggedEnum>(count, log, 50));
            std::vector<int> order;
            TOrderImagePtr image;
            while (window.Next(image)) {
                if (!image) {
                    order.push_back(-1);
                    continue;
                }
                auto* picture = static_cast<TLoggedPicture*>(image.get());
                order.push_back(picture->fIndex);
                // Handed over measured once, or left for the browse to measure.
                EXPECT_EQ(picture->fMeasures.load(), picture->fAhead ? 1 : 0) << picture->fIndex;
            }
            std::vector<int> expected;
            for (int i = 0; i < count; ++i)
                expected.push_back(i % 11 == 10 ? -1 : i);
            EXPECT_EQ(order, expected);
        }
        EXPECT_EQ(log.live.load(), 0);
        // With three helpers, the measures ran side by side off the browse's thread.
        if (helpers == 3) {
            std::scoped_lock locker(log.lock);
            log.threads.erase(std::this_thread::get_id());
            EXPECT_GE(log.threads.size(), 2u);
        }
    }
}

TEST(PictureMeasureAhead, AWindowDroppedMidBrowseFreesItsPicturesOnceNoHelperMeasuresThem)
{
    TMeasureLog log;
    auto pool = std::make_shared<TPictureMeasurePool>(QCoreApplication::instance(), nullptr, 3);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        {
            // Slow measures, so that helpers are in the middle of some.
            TPictureMeasureWindow window(pool, std::make_shared<TLoggedEnum>(200, log, 300));
            TOrderImagePtr image;
            for (int taken = 0; taken < round % 5 && window.Next(image); ++taken)
                image.reset();
        }
        EXPECT_EQ(log.live.load(), 0);
        EXPECT_EQ(log.measuring.load(), 0);
    }
    EXPECT_EQ(log.freedWhileMeasured.load(), 0);
    // Of the 16 windows that took pictures ahead, only the pictures handed
    // over and those a helper had started were measured, not all of them.
    EXPECT_LT(log.measures.load(), 16 * TPictureMeasureWindow::Size / 2);
}
