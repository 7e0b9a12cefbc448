// Entry of the application, in the start-up order every screen relies on:
// the settings are created and record this version, the trace log opens with
// the settings' folder, level, file count and debug switch, the application
// object is created (after which the credential store can answer), the start
// line is written, Qt's own messages go to the trace log, the look is
// installed, and the main window is created and runs until it closes. Then
// the stop line is written. A failure that reaches the entry is a FATAL trace
// "main", and also goes to the standard error (it may come before the log).
#include "checkout/account/CtrlPopupMyAccount.h"
#include "checkout/archive/OrderArchiverZipper.h"
#include "checkout/connection/CtrlConnec.h"
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "checkout/CheckoutScreens.h"
#include "checkout/pastorders/CtrlMyOrders.h"
#include "checkout/payment/CtrlPopupWebBrowserPayment.h"
#include "checkout/sending/SendingScreens.h"
#include "foundation/settings/Config.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/LogFile.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/GuardedApplication.h"
#include "resources/AppLook.h"
#include "shell/main/AppHandlers.h"
#include "service/soap/WebSvcProxyFactory.h"
#include "shell/main/MainNavi.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "shell/navigation/WorkflowTable.h"
#include "foundation/image/PictureFormats.h"
#include "sources/bluetooth/BluetoothService.h"
#include "shell/webengine/WebEngineBrowser.h"
#include "sources/media/DrivesRoot.h"
#include "order/albums/AlbumSize.h"
#include "sources/res/ShopPictures.h"
#include "order/albums/AlbumSize.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/media/CtrlPopupWebBrowserFacebook.h"
#include "steps/StepsScreens.h"
#include "design/DesignScreens.h"
#include "foundation/core/AppException.h"
#include "design/editor/ImageEditorOrderPrints.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "widgets/dragdrop/DraggedImages.h"

#include <QDate>
#include <QDir>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    // The folders of the settings derive from these names: set them first.
    QCoreApplication::setApplicationName(QStringLiteral("Quindra"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quindra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINDRA_VERSION));

    QTextStream out(stdout);
    int result = 0;
    QString logFolder;
    try {
        TConfig& config = TConfig::Instance();
        config.SetLastUsedByApp(TAppTools::GetAppWebSvcVersionStr());
        logFolder = config.CalcLogFilePath();
        TLogFile::GlobalOpen(logFolder, static_cast<TLogLevel>(config.LogFileLevel()), config.LogFileMax(),
                             config.LastUsedByApp(), config.DebugMode());

        platform::TGuardedApplication app(argc, argv);
        config.CredentialStoreReady();
        debugTrace(QStringLiteral("%s starting (%s)..."), {TAppTools::GetAppNameStr(), TAppTools::GetAppVersionStr()});
        installAppHandlers(nullptr);
        installAppLook(app);
        // The shop's pages show in the embedded browser.
        installWebEngineBrowser();
        // The demo shop standing in for the social network signs its pages
        // with its own test authority.
        TWebEngineBrowser::TrustAuthorityFile(TFacebookHosts::FromConfig(&config).caFile);
        // Every queue worker talks to the shop through its own SOAP proxy.
        InstallWebSvcProxyFactory();
        out << TAppTools::GetAppNameStr() << ' ' << TAppTools::GetAppVersionStr() << ": settings "
            << TConfig::FileName << " in the user data folder; server: " << config.ServerUrl() << '\n'
            << "Trace log: "
            << QDir(logFolder).filePath(QStringLiteral("KD-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                        QStringLiteral(".log"))
            << (debugTraceEnabled() ? "\n" : " (start and stop lines in debug mode only)\n");
        out.flush();
        // The order's product workflow data are made as the product steps' classes.
        StepsWorkflowDataRegister();
        // The shop's thumbnails (design templates' fronts, calendar grids,
        // backgrounds), downloaded from the shop on first use.
        TBgAlbumData::ThumbnailFactory = [](IMainFrame* frame, int vignetteId) -> TOrderImageBase* {
            return new TResWebSvcVignetteBg(frame, vignetteId);
        };
        {
            // The root of the picture file system with the removable media
            // of this machine; both keep their pictures in the images cache.
            TMainNaviOptions options;
            // One picture data source for the whole run.
            options.workflowDataSourceFactory = [](IMainFrame* frame) -> IWorkflowDataSourcePtr {
                return std::make_shared<TWorkflowDataSource>(frame);
            };
            options.folderRootFactory = [&config](IMainFrame* frame, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
                const QString cache = config.CalcImagesCachePath();
                return TKDfsFolderRoot::Create(
                    frame, cache, TKDfsDrivesRoot::Create(frame, cache, std::make_shared<TStorageMountSource>(), copyQueue),
                    copyQueue);
            };
            // A stored order names its pictures inside the root's folders only.
            options.pictureRootsProvider = [](IKDfsRoot* root) {
                auto* folderRoot = dynamic_cast<TKDfsFolderRoot*>(root);
                return folderRoot != nullptr ? folderRoot->PictureRoots() : TPictureRoots();
            };
            options.resImageFactory = [](IMainFrame* frame, const QString& name, const QString& extension) -> TOrderImagePtr {
                return std::make_unique<TImageExeResource>(frame, name, extension);
            };
            options.bluetoothServiceFactory = [](TConfig& cfg, IBluetoothObexNotif* notif) -> IBluetoothServicePtr {
                return TBluetoothServiceBase::CreateFromSettings(cfg, TPictureFormats::SupportedExtList(), notif);
            };
            options.draggedFilesFactory = makeDraggedFilesSet;
            // Orders saved, loaded and archived with their pictures (".qdz").
            options.orderZipper = std::make_shared<TOrderArchiverZipper>();
            TWorkflowStepClasses::Register<TCtrlConnec>();
            // The shop on this computer that ./run.sh starts answers to the
            // shop codes of server "DM".
            TCtrlConnec::AddDemoShopServer(qEnvironmentVariable(TConfig::ServerUrlEnv));
            StepsScreensRegister();
            // The cart, the kiosk's customer details and the order recap.
            CheckoutScreensRegister();
            // The sending step, the last of every road.
            SendingScreensRegister();
            // The design screens' steps and the picture editor, in the step
            // table before the window builds it.
            DesignScreensRegister();
            TMainNavi window(options);
            installAppHandlers(&window);
            // The shop's privacy policy in the embedded browser: asked when it
            // changed since the customer accepted it, read from the menu.
            installPrivacyPolicyPopup(window);
            // The picture editor over the order's prints.
            window.setPopupOpener(QStringLiteral("TCtrlImageEditor"), [&window]() {
                if (!openImageEditorOnOrderPrints(&window))
                    throw EToDo();
            });
            // The customer's past orders, from the "My Orders" command.
            installMyOrdersPopup(window);
            // The order-sent popup and the kiosk's authorization.
            installSendingPopups(window);
            // The customer's account, from the "My Account" command.
            installMyAccountPopup(window);
            // The online payment after a send, on the shop's payment page.
            installPaymentPopup(window);
            // The social-network login, from the picture sources.
            installFacebookPopup(window);
            prepareWindowForWebEngine(&window);
            window.show();
            // The customer starts on the connection step, once the start-up
            // calls queued before it (the language load) have run.
            window.GuiQueueAddCall([&window]() { window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false); },
                                   false);
            result = app.exec();
            installAppHandlers(nullptr);
        }
        config.Save();
        debugTrace(QStringLiteral("%s stopping (%s)..."), {TAppTools::GetAppNameStr(), TAppTools::GetAppVersionStr()});
        removeAppHandlers();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("main"), &e);
        std::fprintf(stderr, "main: %s\n", e.what());
        result = 1;
    }
    TLogFile::GlobalClose();
    return result;
}
