/*
 * Runs the folder-watching Bluetooth service against a real temporary directory and checks which
 * files it reports, when and how often. The tests write files from their own thread, while the
 * service calls TRecordingNotif from its watcher thread; a mutex and a condition variable join the
 * two sides. Arrivals are awaited with waitFor(), whereas the absence of a report can only be
 * shown by sleeping for a while and looking again. The last test needs no watcher's report: it
 * checks which settings produce a service at all.
 */
#include "sources/bluetooth/BluetoothService.h"

#include "foundation/core/AppException.h"
#include "foundation/image/PictureFormats.h"
#include "foundation/settings/Config.h"
#include "foundation/tests/MemoryCredentialStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Records what the watcher reports; the watcher calls it on its own thread.
class TRecordingNotif : public IBluetoothObexNotif {
public:
    // The size is stored with the name because the file may go on growing after the report; a
    // later look could not tell whether it was reported too early.
    struct Report {
        QString name;
        qint64 sizeWhenReported;
    };

    explicit TRecordingNotif(QString folder) : fFolder(std::move(folder)) {}

    void OnRecvConnecStart(IBluetoothService*) override {}
    void OnRecvFileStart(IBluetoothService*, const QString&) override {}
    void OnRecvFileProgress(IBluetoothService*, const QString&, qint64, qint64) override {}
    void OnRecvFileEnd(IBluetoothService*, const QString& fileName, const QString& extra) override
    {
        EXPECT_TRUE(extra.isEmpty());
        std::lock_guard lock(fLock);
        fReports.push_back({fileName, QFileInfo(fFolder + QLatin1Char('/') + fileName).size()});
        fChanged.notify_all();
        // Throws after the report is stored and the waiters are woken, so waitFor() also sees the
        // file whose receiver fails. The lock is released as the exception leaves.
        if (fThrowOn == fileName)
            throw EappBase(QStringLiteral("receiver failed"));
    }
    void OnRecvConnecEnd(IBluetoothService*) override {}
    bool OnRecvConnecError(IBluetoothService*, const std::exception&) override
    {
        std::lock_guard lock(fLock);
        ++fErrors;
        return true;
    }
    void OnRecvServerStartFailure(IBluetoothService*, const std::exception&) override {}
    void OnRecvServerStartRecovered(IBluetoothService*) override {}

    // Waits (bounded) until count reports have arrived; returns them all.
    std::vector<Report> waitFor(size_t count, std::chrono::milliseconds limit = 3s)
    {
        std::unique_lock lock(fLock);
        // Returns at once if enough reports are already there, so one that came before the call is
        // not missed. After the time limit the shorter list is returned without an error, and the
        // test has to check its size.
        fChanged.wait_for(lock, limit, [&] { return fReports.size() >= count; });
        return fReports;
    }
    std::vector<Report> reports()
    {
        std::lock_guard lock(fLock);
        return fReports;
    }
    QStringList names()
    {
        QStringList out;
        // Goes through reports(), which takes the lock; locking here as well would deadlock, since
        // the mutex is not recursive.
        for (const Report& r : reports())
            out << r.name;
        // Sorted because the tests do not depend on the order in which the watcher finds the
        // files. A file reported twice still shows up twice.
        out.sort();
        return out;
    }
    int errors()
    {
        std::lock_guard lock(fLock);
        return fErrors;
    }
    void clear()
    {
        // Drops the reports but leaves the error count as it is.
        std::lock_guard lock(fLock);
        fReports.clear();
    }

    // Read on the watcher thread without the lock, so set it before reception is enabled.
    QString fThrowOn;

private:
    QString fFolder;
    std::mutex fLock;
    std::condition_variable fChanged;
    std::vector<Report> fReports;
    int fErrors = 0;
};

// The file is closed when f goes out of scope, so its bytes are written out on return. A failed
// ASSERT leaves only this helper, and the calling test runs on.
void writeBytes(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile f(path);
    ASSERT_TRUE(f.open(mode));
    f.write(bytes);
}

class BluetoothWatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("Bluetooth"));
        QDir().mkpath(folder);
        notif = std::make_unique<TRecordingNotif>(folder);
        service = std::make_unique<TBluetoothExternService>(TPictureFormats::SupportedExtList(),
                                                            QStringLiteral("Shop phone desk"), QStringLiteral("1234"));
        service->SetOutputPath(folder);
        service->SetNotif(notif.get());
    }
    // The service goes first: it holds a plain pointer to notif and uses it from another thread,
    // so notif must outlive it.
    void TearDown() override { service.reset(); }

    QString file(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<TRecordingNotif> notif;
    std::unique_ptr<TBluetoothExternService> service;
};

} // namespace

TEST_F(BluetoothWatch, ReportsEachPictureOnceAndNewArrivalsLater)
{
    // "b.JPG" checks that the extension is compared without regard to case.
    for (const char* name : {"a.jpg", "b.JPG", "c.png"})
        writeBytes(file(name), QByteArray(100, 'x'));
    // Its extension is not among the supported ones, so it must be missing from the names below.
    writeBytes(file("notes.txt"), QByteArray(100, 'x'));
    QDir().mkpath(file("folder.jpg")); // a folder with a picture's name is no picture

    // Nothing is reported while reception is disabled.
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(notif->reports().empty());

    service->SetReceptionEnabled(true);
    notif->waitFor(3);
    EXPECT_EQ(notif->names(), (QStringList{"a.jpg", "b.JPG", "c.png"}));

    writeBytes(file("d.jpeg"), QByteArray(50, 'y'));
    notif->waitFor(4);
    std::this_thread::sleep_for(700ms); // several more passes: nothing twice
    EXPECT_EQ(notif->names(), (QStringList{"a.jpg", "b.JPG", "c.png", "d.jpeg"}));
}

// Switching reception off and on makes the service forget what it has reported, so the same files
// are announced again.
TEST_F(BluetoothWatch, ReEnablingReportsTheFolderAgain)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        writeBytes(file(name), QByteArray(10, 'x'));
    service->SetReceptionEnabled(true);
    ASSERT_EQ(notif->waitFor(3).size(), 3u);

    service->SetReceptionEnabled(false);
    // Cleared while reception is off and after the three reports have arrived, so the names
    // checked at the end can only come from the second start.
    notif->clear();
    service->SetReceptionEnabled(true);
    notif->waitFor(3);
    EXPECT_EQ(notif->names(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST_F(BluetoothWatch, AFileStillBeingReceivedIsReportedOnceComplete)
{
    service->SetReceptionEnabled(true);
    const QString path = file("growing.jpg");
    writeBytes(path, QByteArray(1000, 'a'));
    // Keep the file growing faster than the watcher's pause, like a transfer.
    for (int i = 0; i < 12; ++i) {
        // Twelve appends 50 ms apart keep the file changing for about 600 ms.
        std::this_thread::sleep_for(50ms);
        writeBytes(path, QByteArray(1000, 'b'), QIODevice::Append);
    }
    const auto reports = notif->waitFor(1);
    // Leaves time for a wrong second report of the same file before the count is checked.
    std::this_thread::sleep_for(700ms);
    ASSERT_EQ(notif->reports().size(), 1u);
    // 1000 bytes at first plus 12 times 1000 appended. A report made during the growth would carry
    // a smaller size.
    EXPECT_EQ(reports[0].sizeWhenReported, 13000);
}

TEST_F(BluetoothWatch, AnEmptyFileWaitsForItsContent)
{
    service->SetReceptionEnabled(true);
    writeBytes(file("empty.jpg"), QByteArray());
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(notif->reports().empty());
    // Opening with WriteOnly replaces the empty file under the same name, so having seen it empty
    // must not keep it from being reported later.
    writeBytes(file("empty.jpg"), QByteArray(20, 'z'));
    EXPECT_EQ(notif->waitFor(1).size(), 1u);
}

TEST_F(BluetoothWatch, AFailingReceiverIsOfferedTheErrorAndWatchingGoesOn)
{
    notif->fThrowOn = QStringLiteral("bad.jpg");
    service->SetReceptionEnabled(true);
    writeBytes(file("bad.jpg"), QByteArray(10, 'x'));
    // Waits for the failing file before writing the next one; a report of good.jpg then proves
    // that the watcher survived the exception.
    notif->waitFor(1);
    writeBytes(file("good.jpg"), QByteArray(10, 'x'));
    notif->waitFor(2);
    EXPECT_EQ(notif->names(), (QStringList{"bad.jpg", "good.jpg"}));
    // At least one: the test leaves open how often the error is offered.
    EXPECT_GE(notif->errors(), 1);
}

TEST_F(BluetoothWatch, AMissingFolderIsNoErrorAndStopEndsTheWatcher)
{
    service->SetOutputPath(dir.filePath(QStringLiteral("not-yet")));
    service->SetReceptionEnabled(true);
    // Lets the watcher run for a while with its folder missing; the error count below must still
    // be 0.
    std::this_thread::sleep_for(700ms);
    QDir().mkpath(dir.filePath(QStringLiteral("not-yet")));
    writeBytes(dir.filePath(QStringLiteral("not-yet/late.jpg")), QByteArray(10, 'x'));
    EXPECT_EQ(notif->waitFor(1).size(), 1u);
    EXPECT_EQ(notif->errors(), 0);

    EXPECT_TRUE(service->GetAdapterConnected());
    service->SetAppTerminated(true); // joins the watcher; the CTest time-out guards a hang
    EXPECT_FALSE(service->GetAdapterConnected());
    // Written after the watcher has ended, so the count must stay at the one report of late.jpg.
    writeBytes(dir.filePath(QStringLiteral("not-yet/after.jpg")), QByteArray(10, 'x'));
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(notif->reports().size(), 1u);
}

TEST(BluetoothSettings, TheSettingsChooseTheService)
{
    QTemporaryDir dir;
    TConfigFolders folders{dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("cache")),
                           dir.filePath(QStringLiteral("tmp"))};
    // Folders inside the temporary directory and credentials held in memory keep the test away
    // from the user's real settings.
    TConfig config(QString(), folders, std::make_shared<TMemoryCredentialStore>());
    const QStringList ext = TPictureFormats::SupportedExtList();
    TRecordingNotif notif(dir.path());

    config.SetBluetoothMode(TBluetoothMode::BluetoothDisabled);
    EXPECT_EQ(TBluetoothServiceBase::CreateFromSettings(config, ext, &notif), nullptr);
    // No adapter on this platform: the built-in receiver is not kept.
    config.SetBluetoothMode(TBluetoothMode::BluetoothAuto);
    EXPECT_EQ(TBluetoothServiceBase::CreateFromSettings(config, ext, &notif), nullptr);
    config.SetBluetoothMode(TBluetoothMode::BluetoothEnabled);
    EXPECT_EQ(TBluetoothServiceBase::CreateFromSettings(config, ext, &notif), nullptr);
    // The extern mode needs the device's name.
    config.SetBluetoothMode(TBluetoothMode::BluetoothExtern);
    EXPECT_EQ(TBluetoothServiceBase::CreateFromSettings(config, ext, &notif), nullptr);

    // The mode is still the extern one; the name is the single change that turns the null result
    // above into a service.
    config.SetBluetoothDeviceId(QStringLiteral("Shop phone desk"));
    auto service = TBluetoothServiceBase::CreateFromSettings(config, ext, &notif);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetAdapterName(), QStringLiteral("Shop phone desk"));
    EXPECT_EQ(service->GetOutputPath(), config.CalcBluetoothPath());
    // A new service starts with reception off, so nothing is reported until
    // SetReceptionEnabled(true).
    EXPECT_FALSE(service->ReceptionEnabled());
    EXPECT_EQ(service->Notif(), &notif);
    EXPECT_TRUE(service->GetAdapterConnected());
}
