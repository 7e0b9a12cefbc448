/*
 * Drives the hidden backup popup through a main window: how it opens, the kiosk code in front of
 * it, its drive list, the backup to a drive and the upload to a demo shop. The fixture builds the
 * settings in temporary folders and hands them, with a fake drive list, to the window that open()
 * makes. Clicks start the work, and its results come back through the window's queue, which the
 * tests run by hand with TimerQueueTimer() until the expected popup or message appears. The
 * support account is read when the popup opens, so a test sets it first and opens the popup again
 * after a change.
 */
#include "ShellFixture.h"

#include "foundation/settings/Config.h"
#include "foundation/tests/MemoryCredentialStore.h"
#include "service/net/NetTransfer.h"
#include "shell/popups/CtrlPopupHiddenBck.h"

// The demo shop launcher of the service tests.
#include "service/tests/NetHttpDemoShop.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A drive list the test edits directly. The popup refills its box only when ChangeTick() gives a
// new number, so a test that changes drives while the popup is open must also raise tick.
// Refresh() only counts its calls and leaves the drives alone.
class TFakeDrives : public IDriveList {
public:
    bool IsAvailable() override { return available; }
    void Refresh() override { ++refreshes; }
    unsigned ChangeTick() override { return tick; }
    std::vector<TDriveInfo> Drives() override { return drives; }

    bool available = true;
    unsigned tick = 1;
    int refreshes = 0;
    std::vector<TDriveInfo> drives;
};

// Holds everything the window borrows. The settings are passed to it as a plain pointer and must
// outlive it; the drive list is shared, so a test can still change it after the window is made.
class PopupHiddenBckTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(fDir.isValid());
        TConfigFolders folders;
        folders.persist = fDir.filePath(QStringLiteral("persist"));
        folders.cache = fDir.filePath(QStringLiteral("cache"));
        folders.temp = fDir.filePath(QStringLiteral("temp"));
        for (const QString& folder : {folders.persist, folders.cache, folders.temp})
            QDir().mkpath(folder);
        // The folders exist before the settings are created in them, and credentials go to a store
        // in memory, so nothing depends on the machine's own store or stays behind after the test.
        config = std::make_unique<TConfig>(QDir(folders.persist).filePath(TConfig::FileName), folders,
                                           std::make_shared<TMemoryCredentialStore>());
        config->Create();
        config->SetKioskDefaultCode(QStringLiteral("2468"));
        drives = std::make_shared<TFakeDrives>();
    }

    void TearDown() override
    {
        // The window goes first because it holds a plain pointer to the settings freed on the next
        // line.
        window.reset();
        config.reset();
        ShellTest::TearDown();
    }

    void open(TKDUseMode mode = TKDUseMode::Std)
    {
        // The mode is set before the window is built, so the window finds it in the settings from
        // its first moment.
        config->SetKDuseMode(mode);
        TMainNaviOptions options;
        options.startLanguageLoad = false;
        options.config = config.get();
        options.driveList = drives;
        // Wrong kiosk codes wait a few milliseconds here.
        options.kioskCodeAttempts = std::make_shared<TCodeAttempts>(1, 100);
        window = newWindow(options);
        window->show();
    }

    void clickTitle(int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(child<QWidget>(window.get(), QStringLiteral("LayoutBarTitle")), Qt::LeftButton);
    }

    template <class T>
    std::shared_ptr<T> top()
    {
        // Gives null both when no popup is shown and when the shown one has another type, so a
        // single call checks that a popup is open and which one it is.
        return std::dynamic_pointer_cast<T>(window->popupShownGet(0));
    }

    // Runs the "GUI Queue" until cond holds.
    template <class F>
    bool waitFor(F cond)
    {
        // The queue runs before each check, since a finished job shows its result only once the
        // queue has handled it. Gives false after 20 seconds, so callers wrap it in an assertion
        // and print the last message.
        return QTest::qWaitFor([&]() {
            window->TimerQueueTimer();
            return cond();
        }, 20000);
    }

    QString msgBoxText() { return child<QLabel>(window.get(), QStringLiteral("TextPopUpMsgBox"))->text(); }

    template <class T>
    T* named(const char* name)
    {
        return child<T>(window.get(), QString::fromLatin1(name));
    }

    QTemporaryDir fDir;
    std::unique_ptr<TConfig> config;
    std::shared_ptr<TFakeDrives> drives;
    std::unique_ptr<TMainNavi> window;
};

TEST_F(PopupHiddenBckTest, TenClicksOnTheTitleOpenThePopupAndAPauseStartsTheCountAgain)
{
    open();
    auto* timer = named<QTimer>("TimerPopUpHiddenClick");
    EXPECT_EQ(timer->interval(), 2000);
    // One click short of the ten that open the popup.
    clickTitle(9);
    EXPECT_EQ(window->HiddenPanelClickCount(), 9);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(top<TCtrlPopupHiddenBck>());
    // The window of two seconds runs out.
    window->TimerPopUpHiddenClickTimer();
    EXPECT_EQ(window->HiddenPanelClickCount(), 0);
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(traced().contains(QStringLiteral("TimerPopUpHiddenClickTimer : RESET")));
    // With the earlier nine this would have been the tenth click; that nothing opens shows the
    // count began again at 1.
    clickTitle(1);
    EXPECT_FALSE(top<TCtrlPopupHiddenBck>());
    // 1 + 9 = 10, so the last of these clicks opens the popup, which also clears the count and
    // stops the timer.
    clickTitle(9);
    ASSERT_TRUE(top<TCtrlPopupHiddenBck>());
    EXPECT_EQ(window->HiddenPanelClickCount(), 0);
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(named<QWidget>("PanelPopUpHiddenBck")->isVisible());
    EXPECT_EQ(named<QGroupBox>("gbPopUpHiddenBck")->size(), QSize(654, 460));
    EXPECT_TRUE(named<QLabel>("LabelPopUpHiddenBckWhatIsSent")->text().contains(QStringLiteral("without any password")));

    // A click beside the box leaves it open; Close closes it.
    QTest::mouseClick(named<QWidget>("PanelPopUpHiddenBck"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(top<TCtrlPopupHiddenBck>());
    QTest::mouseClick(named<QPushButton>("ButtonPopUpHiddenBckClose"), Qt::LeftButton);
    EXPECT_FALSE(top<TCtrlPopupHiddenBck>());
    EXPECT_FALSE(named<QWidget>("PanelPopUpHiddenBck")->isVisible());
}

TEST_F(PopupHiddenBckTest, InKioskUseTheCodeComesFirstAndIsNeverTraced)
{
    open(TKDUseMode::Kiosk);
    clickTitle(10);
    ASSERT_TRUE(top<TCtrlPopupHiddenCode>());
    EXPECT_FALSE(named<QGroupBox>("gbPopUpHiddenBck")->isVisible());
    auto* edit = named<QLineEdit>("EditPopUpHiddenBckCode");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);

    // The OK button is disabled for a short while after a wrong code. A click in that time would
    // be lost, so each try waits until the button is enabled again.
    const auto entryOpen = [&]() {
        return QTest::qWaitFor([&]() { return named<QPushButton>("ButtonPopUpHiddenBckCodeOk")->isEnabled(); });
    };
    // Nothing, a wrong code of the right length, the right code with a digit too many, and only
    // its beginning: a comparison by prefix would let the last two through.
    for (const char* wrong : {"", "1357", "24680", "246"}) {
        ASSERT_TRUE(entryOpen());
        QTest::keyClicks(edit, QString::fromLatin1(wrong));
        QTest::mouseClick(named<QPushButton>("ButtonPopUpHiddenBckCodeOk"), Qt::LeftButton);
        EXPECT_TRUE(top<TCtrlPopupHiddenCode>()) << wrong;
        // The field is emptied after a refusal; otherwise the next code would be typed behind the
        // old one, as in 135724680.
        EXPECT_EQ(edit->text(), QString());
        EXPECT_FALSE(named<QLabel>("LabelPopUpHiddenBckCodeStatus")->text().isEmpty());
    }
    // The right code opens the popup by way of the queue, so the queue must run before its absence
    // means anything.
    window->TimerQueueTimer();
    EXPECT_FALSE(top<TCtrlPopupHiddenBck>());

    ASSERT_TRUE(entryOpen());
    QTest::keyClicks(edit, QStringLiteral("2468"));
    QTest::mouseClick(named<QPushButton>("ButtonPopUpHiddenBckCodeOk"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&]() { return top<TCtrlPopupHiddenBck>() != nullptr; }));
    EXPECT_TRUE(named<QGroupBox>("gbPopUpHiddenBck")->isVisible());
    EXPECT_FALSE(named<QGroupBox>("gbPopUpHiddenBckCode")->isVisible());
    EXPECT_FALSE(traced().contains(QStringLiteral("2468")));
    EXPECT_FALSE(traced().contains(QStringLiteral("1357")));

    // Cancel closes the code popup without opening anything.
    QTest::mouseClick(named<QPushButton>("ButtonPopUpHiddenBckClose"), Qt::LeftButton);
    clickTitle(10);
    ASSERT_TRUE(top<TCtrlPopupHiddenCode>());
    QTest::mouseClick(named<QPushButton>("ButtonPopUpHiddenBckCodeCancel"), Qt::LeftButton);
    // Runs whatever the cancelled popup may have queued, so that a late opening would be seen
    // here.
    window->TimerQueueTimer();
    EXPECT_FALSE(window->popupShownGet(0));
}

TEST_F(PopupHiddenBckTest, ClosingGivesTheExitAndDisconnectActionsBackAsTheyWere)
{
    open();
    auto* exitApp = window->findChild<QAction*>(QStringLiteral("ActionExitApp"));
    auto* disconnect = window->findChild<QAction*>(QStringLiteral("ActionDisconnect"));
    // The two actions start in opposite states. Closing must restore what it found: setting both
    // on or both off would fail for one of them.
    exitApp->setVisible(false);
    exitApp->setEnabled(false);
    disconnect->setVisible(true);
    disconnect->setEnabled(true);
    window->PopUpHiddenBckOpen();
    ASSERT_TRUE(top<TCtrlPopupHiddenBck>());
    // While the popup is open the exit action is switched on, whatever its state before.
    EXPECT_TRUE(exitApp->isVisible() && exitApp->isEnabled());
    EXPECT_TRUE(named<QPushButton>("SpeedButtonPopUpHiddenBckExit")->isVisible());
    EXPECT_EQ(named<QPushButton>("SpeedButtonPopUpHiddenBckExit")->text(), exitApp->text());
    top<TCtrlPopupHiddenBck>()->Close();
    EXPECT_FALSE(exitApp->isVisible() || exitApp->isEnabled());
    EXPECT_TRUE(disconnect->isVisible() && disconnect->isEnabled());
}

TEST_F(PopupHiddenBckTest, TheDriveListFollowsTheDrivesAndTheBackupButtonNeedsOne)
{
    drives->drives = {TDriveInfo{QStringLiteral("STICK"), QStringLiteral("/media/u/STICK")}};
    open();
    window->PopUpHiddenBckOpen();
    auto popup = top<TCtrlPopupHiddenBck>();
    ASSERT_TRUE(popup);
    auto* combo = named<QComboBox>("cbPopUpHiddenBckSelectDrive");
    auto* backup = named<QPushButton>("SpeedButtonPopUpHiddenBckBackup");
    EXPECT_TRUE(named<QWidget>("FlowLayoutHiddenBckContentToKey")->isVisible());
    EXPECT_EQ(combo->count(), 1);
    // The entry shows the drive's label and carries its root path as data.
    EXPECT_EQ(combo->currentData().toString(), QStringLiteral("/media/u/STICK"));
    EXPECT_TRUE(backup->isVisible());
    EXPECT_EQ(popup->DriveTimer()->interval(), TCtrlPopupHiddenBck::DrivePollMs);
    EXPECT_TRUE(popup->DriveTimer()->isActive());

    // A second drive comes; the chosen one stays chosen.
    drives->drives.insert(drives->drives.begin(), TDriveInfo{QStringLiteral("CARD"), QStringLiteral("/media/u/CARD")});
    popup->TimerOnTimer();
    EXPECT_EQ(combo->count(), 1) << "no refill while the change counter stands";
    // Only now does the popup learn of the second drive: the tick goes from 1 to 2 and the next
    // poll fills the box again.
    ++drives->tick;
    popup->TimerOnTimer();
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("STICK"));
    EXPECT_TRUE(popup->DriveTimer()->isActive());
    // All gone: no backup button.
    drives->drives.clear();
    ++drives->tick;
    popup->TimerOnTimer();
    EXPECT_EQ(combo->count(), 0);
    EXPECT_FALSE(backup->isVisible());
    popup->Close();
    // The poll ends with the popup, although the test still holds the object.
    EXPECT_FALSE(popup->DriveTimer()->isActive());

    // Without a drive root there is no drive part.
    drives->available = false;
    // Whether drives are available at all is looked at on opening, so the popup is opened again
    // after the change.
    window->PopUpHiddenBckOpen();
    EXPECT_FALSE(named<QWidget>("FlowLayoutHiddenBckContentToKey")->isVisible());
}

TEST_F(PopupHiddenBckTest, TheServerPartNeedsTheSupportAccount)
{
    open();
    struct Case {
        QString login, password;
        bool shown;
    };
    // Login and password must both be filled. One alone counts as no account: the server part
    // stays hidden and no transfer object is made.
    for (const Case& c : {Case{"", "", false}, Case{"team", "", false}, Case{"", "pw", false}, Case{"team", "pw", true}}) {
        config->SetSupportLogin(c.login);
        config->SetSupportPassword(c.password);
        // Opened anew for each case, since the account is read at opening.
        window->PopUpHiddenBckOpen();
        auto popup = top<TCtrlPopupHiddenBck>();
        ASSERT_TRUE(popup);
        EXPECT_EQ(named<QWidget>("FlowLayoutHiddenBckContentToHttp")->isVisible(), c.shown) << c.login.toStdString();
        EXPECT_EQ(popup->NetTransfer() != nullptr, c.shown);
        popup->Close();
    }
}

TEST_F(PopupHiddenBckTest, ABackupToADriveIsReportedAndItsFailureNamesTheMedia)
{
    QTemporaryDir drive;
    // A temporary folder stands in for the stick; the backup needs only a path it can write to.
    drives->drives = {TDriveInfo{QStringLiteral("STICK"), drive.path()}};
    open();
    window->PopUpHiddenBckOpen();
    auto popup = top<TCtrlPopupHiddenBck>();
    ASSERT_TRUE(popup);
    QTest::mouseClick(named<QPushButton>("SpeedButtonPopUpHiddenBckBackup"), Qt::LeftButton);
    // Checked right after the click, before the queue has run: the box is locked while the backup
    // works, so a second one cannot be started on top.
    EXPECT_FALSE(named<QGroupBox>("gbPopUpHiddenBck")->isEnabled());
    ASSERT_TRUE(waitFor([&]() { return msgBoxText().startsWith(QStringLiteral("A zip backup was successfully created")); }))
        << msgBoxText().toStdString();
    const QStringList zips = QDir(drive.path()).entryList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(zips.size(), 1);
    // The message ends with the file's name, and that name is the one zip found on the drive.
    EXPECT_TRUE(msgBoxText().endsWith(zips.first()));
    EXPECT_TRUE(named<QGroupBox>("gbPopUpHiddenBck")->isEnabled());
    EXPECT_TRUE(named<QLabel>("LabelPopUpHiddenBckStatus")->text().startsWith(QStringLiteral("DL: ")));
    // The wide pattern with hidden files included would also find a partial archive such as
    // x.zip.tmp, so an empty list shows that no working copy is left.
    EXPECT_EQ(QDir(config->CalcTempPath()).entryList({QStringLiteral("*.zip*")}, QDir::Files | QDir::Hidden), QStringList());
    // The message is dismissed first, so the next click reaches the backup button.
    QTest::mouseClick(named<QPushButton>("ButtonPopUpMsgBox1"), Qt::LeftButton);

    // The drive went away meanwhile.
    drive.remove();
    QTest::mouseClick(named<QPushButton>("SpeedButtonPopUpHiddenBckBackup"), Qt::LeftButton);
    // The old success text may still be in the label, so the wait looks for words that only the
    // failure message has.
    ASSERT_TRUE(waitFor([&]() { return msgBoxText().contains(QStringLiteral("The ZIP creation has failed on your media")); }))
        << msgBoxText().toStdString();
    EXPECT_TRUE(named<QGroupBox>("gbPopUpHiddenBck")->isEnabled());
    EXPECT_EQ(QDir(config->CalcTempPath()).entryList({QStringLiteral("*.zip*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(PopupHiddenBckTest, TheDebugBoxSwitchesTheDebugModeAndTheStatusShowsTheResources)
{
    open();
    // Set before the popup opens, because the check box takes its state from the settings.
    config->SetDebugMode(false);
    window->PopUpHiddenBckOpen();
    auto popup = top<TCtrlPopupHiddenBck>();
    ASSERT_TRUE(popup);
    auto* debug = named<QCheckBox>("cbPopupHiddenBckDebugMode");
    EXPECT_FALSE(debug->isChecked());
    EXPECT_FALSE(named<QCheckBox>("cbPopupHiddenBckAutoHideKeyboard")->isVisible());
    QTest::mouseClick(debug, Qt::LeftButton);
    EXPECT_TRUE(config->DebugMode());
    QTest::mouseClick(debug, Qt::LeftButton);
    EXPECT_FALSE(config->DebugMode());

    // The ends of the line are fixed, and with nothing in the cache its part must read exactly
    // 0.0MB (0); the download and memory parts vary by machine.
    EXPECT_TRUE(popup->ResourceStatus().contains(QRegularExpression(QStringLiteral("^DL: .*, ram: .*, cache: 0\\.0MB \\(0\\)$"))))
        << popup->ResourceStatus().toStdString();
    // A status text takes the place of the resource line until something brings that line back,
    // which clearing the cache does below.
    popup->OnStatusText(QStringLiteral("Generating zip file..."));
    EXPECT_EQ(named<QLabel>("LabelPopUpHiddenBckStatus")->text(), QStringLiteral("Generating zip file..."));
    int cleared = 0;
    QObject::connect(window->findChild<QAction*>(QStringLiteral("ActionClearCache")), &QAction::triggered,
                     [&]() { ++cleared; });
    QTest::mouseClick(named<QPushButton>("SpeedButtonPopUpHiddenBckClearCache"), Qt::LeftButton);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(named<QLabel>("LabelPopUpHiddenBckStatus")->text().startsWith(QStringLiteral("DL: ")));
}

TEST_F(PopupHiddenBckTest, TheUploadToTheShopsTransferPageShowsItsProgressAndWhereTheArchiveWent)
{
    // The support endpoint on the service's host, over HTTPS with the test CA.
    TDemoShopProcess::TOptions options;
    options.https = true;
    // The same login and password are put into the settings below; the shop accepts the upload
    // only for this account.
    options.extraArgs = {QStringLiteral("--transfer-account"), QStringLiteral("support-team:support-pw")};
    TDemoShopProcess shop(options);
    ASSERT_TRUE(shop.Error().isEmpty()) << shop.Error().toStdString();
    config->SetServerUrl(shop.BaseUrl());
    config->SetSupportLogin(QStringLiteral("support-team"));
    config->SetSupportPassword(QStringLiteral("support-pw"));
    {
        QFile boot(config->GetShopInfoBootPath());
        ASSERT_TRUE(boot.open(QIODevice::WriteOnly));
        // The 512 * 1024 = 524288 bytes are on disk before the popup opens: the file is closed at
        // the end of this block.
        boot.write(QByteArray(512 * 1024, 'b'));
    }
    // The shop keeps its answer to the upload for a moment: the progress stays on screen.
    shop.Fault(R"({"path": "/JPN/FileTransfer.aspx", "action": "PUT", "kind": "delay", "delay": 1.5})");
    open();
    window->PopUpHiddenBckOpen();
    auto popup = top<TCtrlPopupHiddenBck>();
    ASSERT_TRUE(popup && popup->NetTransfer());
    // The transfer object exists only once the popup is open, and it needs the test CA before the
    // click starts the HTTPS connection.
    popup->NetTransfer()->SetCaFile(shop.CaFile());

    auto* status = named<QLabel>("LabelPopUpHiddenBckStatus");
    auto* bar = named<QProgressBar>("ProgressBarPopUpHiddenBckStatus");
    QStringList texts;
    int barShown = 0;
    // Notes each new status text once and counts the looks at which the bar was visible. Both
    // change quickly, so the wait below has to sample them as it goes.
    const auto look = [&]() {
        if (texts.isEmpty() || texts.last() != status->text())
            texts << status->text();
        if (bar->isVisible())
            ++barShown;
    };
    QTest::mouseClick(named<QPushButton>("ButtonPopUpHiddenBckHttpTransfer"), Qt::LeftButton);
    EXPECT_FALSE(named<QGroupBox>("gbPopUpHiddenBck")->isEnabled());
    // Taken before any event is handled, so the starting text becomes the first entry.
    look();
    const QString done = QStringLiteral("A zip backup was successfully transfered on server : \n127.0.0.1:%1/JPN\nFile name: ")
                             .arg(shop.Port());
    // Looks before and after the queue runs, as one run can replace a text that was on screen only
    // briefly.
    ASSERT_TRUE(QTest::qWaitFor([&]() {
        look();
        window->TimerQueueTimer();
        look();
        return msgBoxText().startsWith(done);
    }, 30000)) << msgBoxText().toStdString() << "\n" << texts.join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(texts.value(0), QStringLiteral("Starting zip backup to server..."));
    const QRegularExpression rate(QStringLiteral("^Remaining Time: .+ / Transfer rate: .+$"));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return rate.match(t).hasMatch(); }))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(barShown, 0);
    // Done: the resources again, no bar, the box usable.
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("DL: ")));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(named<QGroupBox>("gbPopUpHiddenBck")->isEnabled());
    // What follows the fixed beginning of the message is the archive's name, used next to find the
    // file in the shop's data folder.
    const QString name = msgBoxText().mid(done.size());
    const QFileInfo stored(shop.DataDir() + QStringLiteral("/transfer/QDR zips/") + name);
    EXPECT_TRUE(stored.isFile()) << stored.filePath().toStdString();
    EXPECT_GT(stored.size(), 0);
    QTest::mouseClick(named<QPushButton>("ButtonPopUpMsgBox1"), Qt::LeftButton);
    // Closed and opened again below, so that the new password is taken up by a new transfer
    // object, which then needs the CA file once more.
    popup->Close();

    // A support password the shop refuses: said so, naming the server.
    config->SetSupportPassword(QStringLiteral("wrong"));
    window->PopUpHiddenBckOpen();
    popup = top<TCtrlPopupHiddenBck>();
    ASSERT_TRUE(popup && popup->NetTransfer());
    popup->NetTransfer()->SetCaFile(shop.CaFile());
    QTest::mouseClick(named<QPushButton>("ButtonPopUpHiddenBckHttpTransfer"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&]() { return msgBoxText().contains(QStringLiteral("The ZIP transfer has failed on server")); }))
        << msgBoxText().toStdString();
    EXPECT_TRUE(msgBoxText().contains(QStringLiteral("127.0.0.1:%1/JPN").arg(shop.Port()))) << msgBoxText().toStdString();
    EXPECT_TRUE(named<QGroupBox>("gbPopUpHiddenBck")->isEnabled());
    // A refused upload also leaves no archive behind in the temporary folder.
    EXPECT_EQ(QDir(config->CalcTempPath()).entryList({QStringLiteral("*.zip*")}, QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
