// A send survives the application being killed: a child process (this test
// program again, running only SendingCrashChild.Run) logs in to the parent's
// demo shop, builds or reloads its order and sends it; the parent kills it
// with SIGKILL during the uploads, or right after a registration, starts it
// again on the same files, and the send goes on: the shop's call log shows
// each sub-order registered once and no whole picture uploaded twice.
#include "SendingDemoShopSupport.h"

#include "FakeRoot.h"
#include "order/backup/PictureRoots.h"
#include "testsupport/ChildProcess.h"

#include <csignal>
#include <sys/types.h>

namespace {

const char* const ChildDirEnv = "QUINDRA_SEND_CRASH_DIR";
const char* const ChildShopEnv = "QUINDRA_SEND_CRASH_SHOP";

// Gives back the pictures of the order as the files they are.
class TFileRoot : public TFakeRoot {
public:
    TOrderImagePtr OrderImageReload(const QString& id, const QString&, const QString&) override
    {
        const QString path = id.startsWith(QLatin1String("disk:")) ? id.mid(5) : id;
        return std::make_unique<TOrderImageFile>(id, path);
    }
};

class SendingCrashChild : public SendingShopTest {
protected:
    void SetUp() override
    {
        SendingShopTest::SetUp();
        const QString dir = qEnvironmentVariable(ChildDirEnv);
        if (dir.isEmpty())
            GTEST_SKIP() << "runs only as the child of SendingCrashTest";
        // The same settings, backup and pictures in every run.
        const TConfigFolders folders{dir + QStringLiteral("/data"), dir + QStringLiteral("/cache"),
                                     dir + QStringLiteral("/cache/tmp")};
        QDir().mkpath(folders.persist);
        QDir().mkpath(folders.cache);
        fSettings = std::make_unique<TConfig>(QDir(folders.persist).filePath(QStringLiteral("Quindra.kdcfg")), folders,
                                              std::make_shared<TTestMemoryStore>());
        fSettings->SetServerUrl(qEnvironmentVariable(ChildShopEnv));
        fPictures = QDir(dir + QStringLiteral("/pics"));
        QDir().mkpath(fPictures.path());
    }

    void startWithRoots()
    {
        TMainNaviOptions options;
        options.config = fSettings.get();
        options.startLanguageLoad = false;
        options.withWebSvcQueue = true;
        auto root = std::make_shared<TFileRoot>();
        options.folderRootFactory = [root](IMainFrame*, TThreadTaskQueueBase*) -> IKDfsRootPtr { return root; };
        const QString pics = fPictures.path();
        // Stored pictures are known by their "disk:" ids.
        options.pictureRootsProvider = [pics](IKDfsRoot*) { return TPictureRoots(QStringList{QStringLiteral("disk:") + pics}); };
        fWindow = newWindow(options);
        fWindow->resize(1024, 700);
        prepareWindow(*fWindow);
        fWindow->show();
        fWindow->goWorkflowStep(connecStep(), false);
        ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->WorkflowStep() != nullptr; }, 10000));
    }
};

class SendingCrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fShop = std::make_unique<TDemoShopProcess>();
        ASSERT_TRUE(fShop->Error().isEmpty()) << fShop->Error().toStdString();
    }

    void startChild()
    {
        testsupport::TChildProcess::TOptions options;
        options.environment = {{QString::fromLatin1(ChildDirEnv), fDir.path()},
                               {QString::fromLatin1(ChildShopEnv), fShop->BaseUrl()},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
        options.outputFile = fDir.filePath(QStringLiteral("child.log"));
        ASSERT_TRUE(fChild.Start(QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--gtest_filter=SendingCrashChild.Run")}, options))
            << fChild.Error().toStdString();
    }

    QJsonArray calls() const
    {
        return QJsonDocument::fromJson(fShop->Control(QStringLiteral("log"))).object()[QStringLiteral("calls")].toArray();
    }
    int count(const QString& what, int minStatus = 200) const
    {
        int n = 0;
        for (const QJsonValue& c : calls()) {
            const QJsonObject o = c.toObject();
            if ((o[QStringLiteral("op")].toString() == what || o[QStringLiteral("action")].toString() == what)
                && o[QStringLiteral("status")].toInt() == minStatus)
                ++n;
        }
        return n;
    }
    // Whether the shop got the request, answered or not.
    bool asked(const QString& action) const
    {
        for (const QJsonValue& c : calls())
            if (c.toObject()[QStringLiteral("action")].toString() == action)
                return true;
        return false;
    }
    void killChild()
    {
        ASSERT_TRUE(fChild.Kill(SIGKILL));
        ASSERT_TRUE(fChild.WaitForFinished(10000));
    }
    // Pictures the shop took whole (the connection test's file left out).
    int picturePuts() const
    {
        int n = 0;
        for (const QJsonValue& c : calls()) {
            const QJsonObject o = c.toObject();
            if (o[QStringLiteral("action")].toString() == QLatin1String("PUT") && o[QStringLiteral("status")].toInt() == 200
                && (o[QStringLiteral("dir")].toString() + o[QStringLiteral("file")].toString()).contains(QLatin1Char('#')))
                ++n;
        }
        return n;
    }
    // Uploads of each file that the shop took whole.
    QMap<QString, int> putsPerFile() const
    {
        QMap<QString, int> puts;
        for (const QJsonValue& c : calls()) {
            const QJsonObject o = c.toObject();
            const QString path = o[QStringLiteral("dir")].toString() + o[QStringLiteral("file")].toString();
            if (o[QStringLiteral("action")].toString() == QLatin1String("PUT") && o[QStringLiteral("status")].toInt() == 200
                && !path.startsWith(QLatin1String("test")))
                ++puts[path];
        }
        return puts;
    }
    void expectEachOnce()
    {
        EXPECT_EQ(count(QStringLiteral("PasserCommande")), 1);
        EXPECT_EQ(count(QStringLiteral("AddOrderTemplate")), 1);
        EXPECT_EQ(count(QStringLiteral("ValidateMainOrder")), 1);
        const QMap<QString, int> puts = putsPerFile();
        for (auto it = puts.begin(); it != puts.end(); ++it)
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        EXPECT_EQ(puts.size(), 6 + 1 + 2) << "six prints, one card picture, two order files";
    }

    void TearDown() override
    {
        if (HasFailure()) {
            QFile log(fDir.filePath(QStringLiteral("child.log")));
            if (log.open(QIODevice::ReadOnly))
                for (const QByteArray& line : log.readAll().split('\n'))
                    if (!line.startsWith("DEBUG") && !line.startsWith("INFO") && !line.trimmed().isEmpty())
                        std::fprintf(stderr, "child: %s\n", line.constData());
        }
        if (fChild.Running()) {
            fChild.Kill(SIGKILL);
            fChild.WaitForFinished(5000);
        }
    }

    std::unique_ptr<TDemoShopProcess> fShop;
    QTemporaryDir fDir;
    testsupport::TChildProcess fChild;
};

} // namespace

// The child: logs in; a first run builds the order (six prints and a card),
// a later one finds it reloaded from the backup; then it sends and writes
// "sent" once the send ended.
TEST_F(SendingCrashChild, Run)
{
    startWithRoots();
    loginWith(Login, Password);
    ASSERT_TRUE(waitConnected());
    std::fprintf(stderr, "child: connected\n");
    ASSERT_NO_FATAL_FAILURE(acceptShopPopups());
    std::fprintf(stderr, "child: popups done, message '%s'\n", qPrintable(shownMessage()));
    const bool again = QFile::exists(fPictures.filePath(QStringLiteral("built")));
    if (again) {
        const bool reloaded = testsupport::waitFor([&]() { return !fWindow->GetOrder()->IsEmpty(); }, 40000);
        std::fprintf(stderr, "child: reload %d, message '%s', popup %d, backup %d\n", int(reloaded),
                     qPrintable(shownMessage()), int(fWindow->popupShownGet(0) != nullptr),
                     int(QFile::exists(fSettings->GetFileOrderBackupPath())));
        ASSERT_TRUE(reloaded);
        std::fprintf(stderr, "child: reloaded\n");
    } else {
        ASSERT_NO_FATAL_FAILURE(waitCatalogue());
        addPrints(6);
        addCard();
        QFile(fPictures.filePath(QStringLiteral("built"))).open(QIODevice::WriteOnly);
    }
    std::shared_ptr<TCtrlImgSend> step = send(!again);
    ASSERT_TRUE(step);
    std::fprintf(stderr, "child: send ended, message '%s'\n", qPrintable(shownMessage()));
    QFile done(fPictures.filePath(QStringLiteral("sent")));
    done.open(QIODevice::WriteOnly);
    done.write(shownMessage().toUtf8());
}

TEST_F(SendingCrashTest, KilledDuringTheUploadsThenSentAgainNothingTwice)
{
    // Each picture takes a while to arrive, so that the kill lands among them.
    fShop->Fault(R"({"path": "/FileTransfer.aspx", "action": "PUT", "kind": "delay", "delay": 0.4, "times": 4})");
    startChild();
    ASSERT_TRUE(testsupport::waitFor([&]() { return picturePuts() >= 2; }, 120000));
    killChild();
    EXPECT_EQ(count(QStringLiteral("PasserCommande")), 0);
    EXPECT_TRUE(QFile::exists(fDir.filePath(QStringLiteral("cache/OrderBackup.kdo"))))
        << QDir(fDir.filePath(QStringLiteral("cache"))).entryList().join(QLatin1Char(' ')).toStdString();
    startChild();
    ASSERT_TRUE(fChild.WaitForFinished(110000));
    EXPECT_TRUE(QFile::exists(fDir.filePath(QStringLiteral("pics/sent"))));
    expectEachOnce();
}

TEST_F(SendingCrashTest, KilledRightAfterARegistrationThenSentAgainRegisteredOnce)
{
    // The rename after the first registration is done by the shop but its
    // answer hangs: the registration is answered and kept, then the
    // application dies without knowing that its pictures are under the number.
    fShop->Fault(R"({"path": "/FileTransfer.aspx", "action": "RENAME", "kind": "delay", "delay": 30, "times": 1})");
    startChild();
    const QString backup = fDir.filePath(QStringLiteral("cache/OrderBackup.kdo"));
    ASSERT_TRUE(testsupport::waitFor(
        [&]() {
            QFile file(backup);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("numero") && asked(QStringLiteral("RENAME"));
        },
        120000));
    killChild();
    EXPECT_EQ(count(QStringLiteral("PasserCommande")), 1);
    fShop->Control(QStringLiteral("faults/clear"), "{}");
    startChild();
    ASSERT_TRUE(fChild.WaitForFinished(110000));
    EXPECT_TRUE(QFile::exists(fDir.filePath(QStringLiteral("pics/sent"))));
    expectEachOnce();
}
