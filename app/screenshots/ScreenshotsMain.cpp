// Renders the main window offscreen into PNG files, one per screen and popup
// that exists, in the home design at 1280x800 and the mobile design at
// 414x896, so that the look can be checked without a display.
// Usage: quindra_screenshots OUTDIR (tools/screenshots.sh sets up the rest).
#include "checkout/connection/CtrlConnec.h"
#include "ShotStage.h"
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/Config.h"
#include "foundation/trace/LogFile.h"
#include "platform/gui/ActionBinder.h"
#include "platform/gui/GuardedApplication.h"
#include "platform/gui/NaviTabControl.h"
#include "resources/AppLook.h"
#include "order/images/OrderImageBase.h"
#include "platform/gui/StyleLookup.h"
#include "service/catalog/ShopInfo.h"
#include "service/catalog/ShopConnection.h"
#include "service/catalog/ShopInfo.h"
#include "service/soap/WebSvcProxyFactory.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "shell/main/MainNavi.h"
#include "sources/media/DrivesRoot.h"
#include "shell/popups/CtrlPopupLangText.h"
#include "shell/navigation/WorkflowTable.h"
#include "sources/res/ShopPictures.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/StepsScreens.h"
#include "design/DesignScreens.h"
#include "steps/home/HomeButton.h"
#include "steps/tiles/CtrlPopupProductInfo.h"
#include "widgets/pictures/CtrlPopupImageSelect.h"

#include "PictureStage.h"
#include "checkout/CheckoutScreens.h"
#include "ShotsReceipt.h"
#include "order/albums/AlbumSize.h"
#include "sources/res/ShopPictures.h"

// The picture editor's shots (ShotsImageEditor.cpp).
bool shootImageEditor(TMainNavi& window, const QDir& outDir, const QString& prefix);

#include <QAbstractButton>
#include "interfaces/records/Adresse2.h"
#include "interfaces/records/ConditionsKioskUse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Photographe2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "order/core/PrintOrder.h"
#include "shell/browser/CtrlPopupWebBrowserBase.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "service/net/NetHttp.h"
#include "shell/popups/CtrlPopupCg.h"
#include "shell/popups/CtrlPopupHelpInfo.h"
#include "shell/popups/CtrlPopupInfo.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QElapsedTimer>
#include <QThread>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QThread>
#include <QTextStream>

#include <cstdio>

// The page canvas and the colour palette (ShotsDesignCanvas.cpp).
bool shootDesignCanvas(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The cart, customer details, recap and terms of service (ShotsCart.cpp).
bool shootCart(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The home screen and the cart in other languages (ShotsLanguages.cpp).
bool shootLanguages(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The calendar road (ShotsCalendar.cpp).
bool shootCalendar(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The photo book's overview and design steps (ShotsOverview.cpp).
bool shootOverview(TMainNavi& window, const QDir& outDir, const QString& prefix);
bool shootDesignAlbum(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The past orders (ShotsPastOrders.cpp).
bool shootPastOrders(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The picture-source steps and media guidance screens (ShotsPictureSources.cpp).
bool shootPictureSources(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The social-network login and an album's pictures (ShotsFacebook.cpp).
bool shootFacebook(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The payment and account popups (ShotsPaymentAccount.cpp).
bool shootPaymentAccount(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The kiosk code's entry waiting after wrong codes (ShotsKioskCode.cpp).
bool shootKioskCode(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The sending step and its popups (ShotsSending.cpp).
bool shootSending(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The card and designer-print roads (ShotsCards.cpp).
bool shootCards(TMainNavi& window, const QDir& outDir, const QString& prefix);

namespace {

// A mount table with one USB stick.
class TOneStick : public IMountSource {
public:
    std::vector<TMountEntry> Mounted() override
    {
        TMountEntry stick;
        stick.rootPath = QStringLiteral("/media/support/USB STICK");
        stick.device = QStringLiteral("/dev/sdz1");
        stick.fsType = QStringLiteral("vfat");
        stick.label = QStringLiteral("USB STICK");
        stick.uuid = QStringLiteral("5EC0-0001");
        stick.removable = true;
        return {stick};
    }
};

struct Design {
    const char* name;
    TKDUseMode useMode;
    QSize size;
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

bool save(QWidget* window, const QDir& dir, const QString& name)
{
    settle();
    return shots::grabTo(*window, dir, name);
}

// Shows the connection step's face named by tabName (the login form or the
// shop code), as the customer does with the link under the buttons.
void showConnecFace(TMainNavi& window, const QString& tabName)
{
    auto* tabs = window.findChild<platform::TNaviTabControl*>(QStringLiteral("TabControlStepLogin"));
    if (!tabs || !tabs->activeTab() || tabs->activeTab()->objectName() == tabName)
        return;
    if (auto* change = window.findChild<QPushButton*>(QStringLiteral("LabelChangeConnect")))
        change->click();
}

// The enrolment wizard after a valid shop code, filled as a new customer
// would: personal details, delivery address (marked fields first), invoice
// address, the suggested login and password.
bool shootEnrolmentWizard(TMainNavi& window, const QDir& dir, const QString& prefix)
{
    auto connec = std::dynamic_pointer_cast<TCtrlConnec>(window.ActiveStep());
    if (!connec) {
        std::fprintf(stderr, "the connection step is not active\n");
        return false;
    }
    const auto edit = [&window](const char* name, const QString& text) {
        if (auto* field = window.findChild<QLineEdit*>(QLatin1String(name)))
            field->setText(text);
    };
    const auto click = [&window](const char* name) {
        if (auto* button = window.findChild<QAbstractButton*>(QLatin1String(name)))
            button->click();
    };
    bool ok = true;
    connec->goNextProc();
    if (auto* titles = window.findChild<QComboBox*>(QStringLiteral("ComboBoxCivilite")))
        titles->setCurrentIndex(0);
    edit("EditLastname", QStringLiteral("Martin"));
    edit("EditFirstname", QStringLiteral("Claire"));
    edit("EditEmail", QStringLiteral("claire.martin@example.org"));
    ok &= save(&window, dir, prefix + QStringLiteral("connection-step2"));
    click("btnConnectStepNext");
    click("RadioSameNo");
    click("btnConnectStepNext");
    ok &= save(&window, dir, prefix + QStringLiteral("connection-step3-check"));
    edit("EditStreet", QStringLiteral("14 rue des Tanneurs"));
    edit("EditPostcode", QStringLiteral("67000"));
    edit("EditCity", QStringLiteral("Strasbourg"));
    edit("EditCountry", QStringLiteral("France"));
    edit("EditPhone", QStringLiteral("03 88 00 00 00"));
    connec->goStep(2);
    ok &= save(&window, dir, prefix + QStringLiteral("connection-step3"));
    click("btnConnectStepNext");
    edit("EditInvoiceRecipient", QStringLiteral("Atelier Martin"));
    edit("EditInvoiceStreet", QStringLiteral("2 place Kl\u00e9ber"));
    edit("EditInvoicePostcode", QStringLiteral("67000"));
    edit("EditInvoiceCity", QStringLiteral("Strasbourg"));
    edit("EditInvoiceCountry", QStringLiteral("France"));
    ok &= save(&window, dir, prefix + QStringLiteral("connection-step4"));
    click("btnConnectStepNext");
    ok &= save(&window, dir, prefix + QStringLiteral("connection-step5"));
    connec->clearFields();
    return ok;
}

// The application menu and its two sub-menus, each opened as the customer
// would see it, side by side in one picture.
bool saveMenus(TMainNavi& window, const QDir& dir, const QString& name)
{
    QMenuBar* bar = window.MainMenuApp();
    if (bar == nullptr || bar->actions().isEmpty())
        return false;
    QMenu* app = bar->actions()[0]->menu();
    QList<QMenu*> menus{app};
    for (QAction* a : app->actions())
        if (a->menu() != nullptr)
            menus << a->menu();
    QList<QPixmap> shots;
    int width = 0;
    int height = 0;
    for (QMenu* menu : menus) {
        menu->popup(window.mapToGlobal(QPoint(0, 0)));
        settle();
        shots << menu->grab();
        menu->hide();
        width += shots.last().width() + 16;
        height = std::max(height, shots.last().height());
    }
    QPixmap all(width + 16, height + 32);
    all.fill(QColor(0xF6, 0xF6, 0xF3));
    QPainter painter(&all);
    int x = 16;
    for (const QPixmap& shot : shots) {
        painter.drawPixmap(x, 16, shot);
        x += shot.width() + 16;
    }
    painter.end();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!all.save(path))
        return false;
    QTextStream(stdout) << path << '\n';
    return true;
}

// The pictures the window gives screens for empty and failed places: the
// three drop examples and the placeholders of pictures not found or too big.
bool savePlaceholders(TMainNavi& window, const QDir& dir, const QString& name, QSize size)
{
    QWidget page;
    page.setAttribute(Qt::WA_StyledBackground);
    platform::setStyleLookup(&page, QStringLiteral("AppBackground"));
    page.resize(size);
    auto* grid = new QGridLayout(&page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(16);
    const bool narrow = size.width() < 600;
    const int side = narrow ? 150 : 220;
    struct Entry {
        TOrderImageBase* image;
        const char* caption;
    };
    const Entry entries[] = {{window.GetDropImgExample(10, 10), "Drop example (square)"},
                             {window.GetDropImgExample(15, 10), "Drop example (landscape)"},
                             {window.GetDropImgExample(10, 15), "Drop example (portrait)"},
                             {window.GetImgNotFound(), "Picture not found"},
                             {window.GetImgTooBig(), "Picture too big"}};
    int index = 0;
    for (const Entry& entry : entries) {
        auto* cell = new QWidget(&page);
        auto* column = new QVBoxLayout(cell);
        auto* picture = new QLabel(cell);
        picture->setFixedSize(side, side);
        picture->setAlignment(Qt::AlignCenter);
        if (entry.image != nullptr) {
            QImage image;
            entry.image->LoadBitmap(image, side, side, obm_sizeMax);
            picture->setPixmap(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        auto* caption = new QLabel(QString::fromLatin1(entry.caption), cell);
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(picture, 0, Qt::AlignHCenter);
        column->addWidget(caption);
        const int columns = narrow ? 2 : 3;
        grid->addWidget(cell, index / columns, index % columns);
        ++index;
    }
    const int columns = narrow ? 2 : 3;
    grid->setRowStretch((index + columns - 1) / columns, 1);
    page.show();
    return save(&page, dir, name);
}

void runMoves(TMainNavi& window)
{
    for (int i = 0; i < 20 && window.GuiQueue()->onProcessTask(); ++i) {
    }
}

// One product's road walked to its second breadcrumb step: the first is
// done, the second current, the third reachable, the rest ahead.
void walkRoad(TMainNavi& window, TWorkflowType type)
{
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    runMoves(window);
    window.setWorkflowType(type);
    for (int i = 0; i < 2; ++i) {
        window.setWorkflowStepNextMax(window.WorkflowStep());
        window.goWorkflowNext(false);
        runMoves(window);
    }
    window.setWorkflowStepNextMax(window.WorkflowStep());
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Connects to the demo shop as its demo customer, as the connection step
// does, and waits for the whole catalogue.
bool connectToShop(TMainNavi& window)
{
    TThreadTaskWebSvcQueue* queue = window.WebSvcQueue();
    IThreadTaskPtr task = queue->AddCall([queue]() { TShopConnection::AsyncConnect(queue); });
    if (!waitUntil([&]() { return task->IsDone(); }, 30000) || !window.GetWebSvcShopInfo()) {
        std::fprintf(stderr, "cannot connect to the demo shop\n");
        return false;
    }
    window.onCtrlConnected();
    IThreadTaskPtr load = window.GetWebSvcShopInfo()->productInfoTask();
    return waitUntil([&]() { return !load || load->IsDone(); }, 60000);
}

// The window with the shop's texts and the customer's records that the
// information popups show.
class TShotNavi : public TMainNavi {
public:
    explicit TShotNavi(TMainNaviOptions options) : TMainNavi(std::move(options))
    {
        order = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(this));
        address.SetIdentite(QStringLiteral("Demo Photo Shop"));
        address.SetRue(QStringLiteral("12 Harbour Street"));
        address.SetCodePostal(QStringLiteral("75011"));
        address.SetVille(QStringLiteral("Paris"));
        address.SetTelephone(QStringLiteral("+33 1 00 00 00 00"));
        shop.SetEmail(QStringLiteral("hello@demo-photo-shop.example"));
        customer.SetTypeTarif(Tarif_TypeTarif::Packs);
        customer.SetSoldePacks(12);
        boot.SetMessage_(QStringLiteral("We are closed on Sunday."));
        QStringList terms;
        for (int i = 1; i <= 40; ++i)
            terms << QStringLiteral("Article %1. Every order placed with the shop is subject to these terms of sale. "
                                    "Prices include taxes; prints are made within two working days and can be "
                                    "collected in the shop or sent by post.")
                         .arg(i);
        cgv = terms.join(QStringLiteral("\n\n"));
    }
    ~TShotNavi() override { order.reset(); }
    // While true (the information popups' shots) the window answers with
    // the records above; otherwise with those of the shop it is connected to.
    bool fakeRecords = false;
    bool isCguMandatory() override { return fakeRecords || TMainNavi::isCguMandatory(); }
    QString GetWebSvcPhotographerCgv() override { return fakeRecords ? cgv : TMainNavi::GetWebSvcPhotographerCgv(); }
    TPrintOrder* GetOrder() override { return fakeRecords ? order.get() : TMainNavi::GetOrder(); }
    Adresse2* GetWebSvcAddressPhotographer() override
    {
        return fakeRecords ? &address : TMainNavi::GetWebSvcAddressPhotographer();
    }
    Photographe2* GetWebSvcPhotographer() override { return fakeRecords ? &shop : TMainNavi::GetWebSvcPhotographer(); }
    QString WebSvcPhotographerName() override
    {
        return fakeRecords ? QStringLiteral("Demo Photo Shop") : TMainNavi::WebSvcPhotographerName();
    }
    Consommateur2* GetWebSvcConsumerFull() override
    {
        return fakeRecords ? &customer : TMainNavi::GetWebSvcConsumerFull();
    }
    QDRconsumer2* GetWebSvcConsumerBoot() override { return fakeRecords ? &boot : TMainNavi::GetWebSvcConsumerBoot(); }

    QString cgv;
    std::unique_ptr<TPrintOrder> order;
    Adresse2 address;
    Photographe2 shop;
    Consommateur2 customer;
    QDRconsumer2 boot;
};

const QString PrivacyPageHtml = QStringLiteral(
    "<h1>Privacy policy</h1><p>The demo shop keeps your photos only as long as it needs them to "
    "make your prints, and shares them with no one.</p><p>You may ask the shop to delete your "
    "account and your orders at any time.</p>");

// The scripted engine showing the page the shop serves at the address, with
// the shop's own style sheet, as the running application shows it; the
// sample page when the shop does not answer.
class TShotPageEngine : public TFakeBrowserEngine {
public:
    void setUrl(const QUrl& url) override
    {
        QString html = PrivacyPageHtml;
        try {
            TNetHttp http;
            QBuffer page;
            page.open(QIODevice::WriteOnly);
            http.HttpGet(url.toString(), page);
            if (!page.data().isEmpty())
                html = QString::fromUtf8(page.data());
        } catch (const std::exception&) {
        }
        setHtml(html);
        TFakeBrowserEngine::setUrl(url);
    }
};

// The shop's page at path, on the demo shop the shots run against.
QUrl shopPageUrl(const QString& path)
{
    QString root = qEnvironmentVariable(TConfig::ServerUrlEnv);
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return QUrl(root + path);
}

// A page in the web-browser popup (the scripted engine shows its HTML).
class TShotBrowserPopup : public TCtrlPopupWebBrowserBase {
public:
    using TCtrlPopupWebBrowserBase::TCtrlPopupWebBrowserBase;
    void startBrowser() override
    {
        TCtrlPopupWebBrowserBase::startBrowser();
        if (auto* engine = dynamic_cast<TFakeBrowserEngineBasic*>(WebBrowser()->Service())) {
            engine->autoLoad = true;
            engine->setUrl(shopPageUrl(QStringLiteral("privacy.html")));
        }
    }
    void browserPageScanDo() override {}
};

// Every information popup and hint, one picture each.
bool shootInfoPopups(TShotNavi& window, const QDir& outDir, const QString& prefix)
{
    bool ok = true;
    const auto shot = [&](const QString& name, const std::function<void()>& openIt) {
        window.popupCloseAll();
        openIt();
        // The long texts take their height from the first paint.
        for (int i = 0; i < 3; ++i) {
            settle();
            runMoves(window);
        }
        window.popupResize();
        ok &= save(&window, outDir, prefix + name);
    };
    shot(QStringLiteral("terms-of-sale"), [&]() { openPopupCgv(&window, []() {}); });
    shot(QStringLiteral("kiosk-conditions"), [&]() { openPopupCondKioskUse(&window, []() {}); });
    // As after a connection: every action on (until the end of these shots).
    std::vector<std::pair<QAction*, bool>> actionsBefore;
    for (QAction* action : window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        actionsBefore.emplace_back(action, action->isVisible() && action->isEnabled());
        platform::setActionActivated(action, true);
    }
    shot(QStringLiteral("more-actions"), [&]() { openPopupHelp(&window); });
    shot(QStringLiteral("mobile-menu"), [&]() { openMobileMenu(&window); });
    shot(QStringLiteral("shop-info"), [&]() { openPopupShopInfo(&window); });
    shot(QStringLiteral("back-home"), [&]() { openPopupBackHome(&window); });
    shot(QStringLiteral("user-idle"), [&]() { window.popupAdd(newPopupUserIdle(&window)); });
    shot(QStringLiteral("media-forgotten"), [&]() {
        TCtrlPopupMediaForgotten::setMediaPresenceProbe([](IMainFrame*) { return true; });
        openPopupMediaForgotten(&window);
    });
    shot(QStringLiteral("calibration"), [&]() { openPopupCalibration(&window); });
    window.setWorkflowType(TWorkflowCalendarMonthly);
    shot(QStringLiteral("hint-page-order"), [&]() {
        window.Config()->getPopupHelpOpenedList().clear();
        window.GetOrder()->getPopupHelpOpenedList().clear();
        openPopupHelpInfo<TCtrlPopupHelpInfoPageOrder>(&window);
    });
    window.setWorkflowType(TWorkflowPrint);
    shot(QStringLiteral("hint-print-selection"), [&]() {
        window.Config()->getPopupHelpOpenedList().clear();
        openPopupHelpInfo<TCtrlPopupHelpInfoPrintSelection>(&window);
    });
    window.setWorkflowType(TWorkflowCard);
    shot(QStringLiteral("hint-photo-count"), [&]() {
        window.Config()->getPopupHelpOpenedList().clear();
        openPopupHelpInfo<TCtrlPopupHelpInfoPhotoMin>(&window, 2);
    });
    window.setWorkflowType(TWorkflowNone);
    window.Config()->getPopupHelpOpenedList().clear();
    shot(QStringLiteral("web-page"), [&]() {
        window.popupAdd(ctrlCreate<TShotBrowserPopup>(&window, window.findChild<QWidget*>(QStringLiteral("PanelPopUpWebBrowser")))
                            ->AsPopup());
    });
    window.popupCloseAll();
    for (const auto& [action, on] : actionsBefore)
        platform::setActionActivated(action, on);
    return ok;
}

struct RoadShot {
    const char* name;
    TWorkflowType type;
};

// The picture selection popup over the card road with the sample
// photographs of three days, four of them chosen.
bool savePictureSelect(TMainNavi& window, const QDir& outDir, const QString& name)
{
    const QString folder = QStringLiteral("/usr/share/backgrounds");
    if (QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty()) {
        std::fprintf(stderr, "no sample photographs in %s (tools/install-deps.sh installs them)\n", qPrintable(folder));
        return true;
    }
    window.setWorkflowType(TWorkflowCard);
    auto source = std::make_shared<TSampleDataSource>(&window, folder);
    window.setWorkflowData(WorkflowDataSourceClass(), source);
    TSampleProduct product;
    auto card = std::make_shared<TSampleCardData>(&window);
    card->product = &product;
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), card);
    for (int i : {0, 2, 4, 7})
        if (i < int(source->pictures.size()))
            product.used.push_back(source->pictures[size_t(i)].get());
    auto* panel = qobject_cast<QWidget*>(window.GetFieldValueByName(QStringLiteral("PanelPopupSelectImage")));
    auto popup = ctrlCreate<TCtrlPopupImageSelect>(&window, nullptr, panel);
    window.popupAdd(popup);
    settle();
    // The home design lists the order's pictures; here the samples stand in for them.
    if (window.QDRdesign() == qdrd_home && popup->List())
        source->registerControlToFeed(popup->List()->FeedTarget());
    for (int i = 0; i < 400 && popup->List(); ++i) {
        popup->List()->onTimer();
        popup->List()->repaint();
        QCoreApplication::processEvents();
        if (i > 20 && !source->busy() && !popup->List()->LayoutWanted() && !popup->List()->LayoutInProgress())
            break;
        QThread::msleep(20);
    }
    const bool ok = save(&window, outDir, name);
    window.popupCloseAll();
    settle();
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), nullptr);
    window.setWorkflowData(WorkflowDataSourceClass(), nullptr);
    return ok;
}

// What a print step tells the product information popup of a print size.
class TShotInfoOpener : public IProductInfoPopup {
public:
    explicit TShotInfoOpener(IMainFrame* main) : fMain(main) {}
    QString choiceButtonTitle(TTileButton*) override { return QStringLiteral("13 x 18 cm"); }
    QString choiceButtonDescription(TTileButton*) override
    {
        return QStringLiteral("Glossy photo paper with a classic white border. The shop prints your photos within "
                              "two working days; collect them in the shop or have them sent by post.");
    }
    TTileButton* choiceButtonPreview(TTileButton*) override
    {
        auto* tile = new THomeButton(fMain, nullptr);
        tile->setText(QStringLiteral("13 x 18 cm"));
        tile->setResId(QStringLiteral("home_prints"));
        tile->setVisibilityMode(pvm_visible);
        return tile;
    }
    QSizeF choiceButtonSizeRef(TTileButton*) override { return QSizeF(18, 13); }
    void executeChoiceButtonClick(TTileButton*, bool) override {}
    void cancelChoiceButtonClick(bool) override {}
    IMainFrame* getMainFrame() override { return fMain; }
    IMainFrame* fMain;
};

// The home step's tiles as the shop offers them, then one family still
// loading and one whose catalogue part failed; the product information popup.
bool shootHome(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    const auto shot = [&](const QString& name) {
        runMoves(window);
        window.popupCloseAll();
        runMoves(window);
        window.waitingIndicatorUpdate();
        return save(&window, outDir, prefix + name);
    };
    window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    bool ok = shot(QStringLiteral("home-tiles"));
    const TProductVisibilityMode books = window.getProductVisibility(pvt_book);
    const TProductVisibilityMode calendars = window.getProductVisibility(pvt_calendar);
    window.setProductVisibility(pvt_book, pvm_loading);
    ok &= shot(QStringLiteral("home-tile-loading"));
    window.setProductVisibility(pvt_calendar, pvm_error);
    ok &= shot(QStringLiteral("home-tile-error"));
    window.setProductVisibility(pvt_book, books);
    window.setProductVisibility(pvt_calendar, calendars);
    runMoves(window);
    auto* pressed = window.findChild<TTileButton*>(QStringLiteral("ButtonHomePrints"));
    TCtrlPopupProductInfo::Open(std::make_shared<TShotInfoOpener>(&window), pressed, QString());
    settle();
    window.popupResize();
    ok &= save(&window, outDir, prefix + QStringLiteral("product-info"));
    window.popupCloseAll();
    runMoves(window);
    return ok;
}

} // namespace

// The print road's screens (ShotsPrintRoad.cpp).
bool shootPrintRoad(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The picture selection steps (ShotsPictureSelection.cpp).
bool shootPictureSelection(TMainNavi& window, const QDir& outDir, const QString& prefix);
// The photo-book choice steps (ShotsPhotoBookSteps.cpp).
bool shootPhotoBookSteps(TMainNavi& window, const QDir& outDir, const QString& prefix);

namespace {

const RoadShot Roads[] = {{"prints", TWorkflowPrint},
                          {"cards", TWorkflowCard},
                          {"calendar-monthly", TWorkflowCalendarMonthly},
                          {"calendar-annual", TWorkflowCalendarAnnual},
                          {"photobook", TWorkflowAlbum}};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Quindra"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quindra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUINDRA_VERSION));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(outDir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    platform::TGuardedApplication app(argc, argv);
    installAppLook(app);
    platform::TNaviTabControl::setAnimationsEnabled(false);
    // The scripted engine shows the shop's privacy page wherever a page is opened.
    setBrowserEngineFactory([]() -> IBrowserEnginePtr {
        auto engine = std::make_shared<TShotPageEngine>();
        engine->setHtml(PrivacyPageHtml);
        engine->autoLoad = true;
        return engine;
    });
    setSoundPlayerFactory([](const QString&, const QString&) -> ISoundPlayerPtr { return nullptr; });
    TConfig& config = TConfig::Instance();
    config.CredentialStoreReady();
    // The demo shop's demo customer.
    InstallWebSvcProxyFactory();
    config.SetLogin(QStringLiteral("claire.martin@example.org"));
    config.SetPassword(QStringLiteral("demo1234"));

    TWorkflowStepClasses::Register<TCtrlConnec>();
    StepsScreensRegister();
    DesignScreensRegister();
    CheckoutScreensRegister();
    bool ok = true;
    for (const Design& design : {Design{"home", TKDUseMode::Std, QSize(1280, 800)},
                                 Design{"mobile", TKDUseMode::Mobile, QSize(414, 896)}}) {
        config.SetKDuseMode(design.useMode);
        TMainNaviOptions options;
        options.startLanguageLoad = false;
        // One stick among the media of the picture file system, whatever
        // this machine has: the support popup lists it.
        options.folderRootFactory = [&config](IMainFrame* frame, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
            const QString cache = config.CalcImagesCachePath();
            return TKDfsFolderRoot::Create(
                frame, cache, TKDfsDrivesRoot::Create(frame, cache, std::make_shared<TOneStick>(), copyQueue), copyQueue);
        };
        options.resImageFactory = [](IMainFrame* frame, const QString& name, const QString& extension) -> TOrderImagePtr {
            return std::make_unique<TImageExeResource>(frame, name, extension);
        };
        // The shop's design thumbnails, as the application has them.
        TBgAlbumData::ThumbnailFactory = [](IMainFrame* frame, int vignetteId) -> TOrderImageBase* {
            return new TResWebSvcVignetteBg(frame, vignetteId);
        };
        TShotNavi window(options);
        window.resize(design.size);
        window.show();
        const QString prefix = QString::fromLatin1(design.name) + QLatin1Char('-');
        ok &= save(&window, outDir, prefix + QStringLiteral("start"));
        window.close(); // the close question
        ok &= save(&window, outDir, prefix + QStringLiteral("close-question"));
        window.popupClose(nullptr);
        window.ShowError(QStringLiteral("Configuration file problem :\r\nThe settings file could not be read."));
        ok &= save(&window, outDir, prefix + QStringLiteral("error-box"));
        window.popupClose(nullptr);
        window.PopUpHiddenBckOpen();
        ok &= save(&window, outDir, prefix + QStringLiteral("hidden-support"));
        window.popupClose(nullptr);
        ok &= shootKioskCode(window, outDir, prefix);
        window.langPopupOpen(TCtrlPopupLangMode::LangChoose);
        ok &= save(&window, outDir, prefix + QStringLiteral("language-popup"));
        window.popupCloseAll();
        // The language load: only the waiting indicator over the dimmed window.
        // The web-service queue waits meanwhile, or a load from the cache
        // would end before the shot.
        if (window.WebSvcQueue() != nullptr)
            window.WebSvcQueue()->SetQueuePaused(true);
        window.langPopupOpen(TCtrlPopupLangMode::LangLoad);
        ok &= save(&window, outDir, prefix + QStringLiteral("waiting"));
        if (window.WebSvcQueue() != nullptr)
            window.WebSvcQueue()->SetQueuePaused(false);
        window.popupCloseAll();
        window.fakeRecords = true;
        ok &= shootInfoPopups(window, outDir, prefix);
        window.fakeRecords = false;
        ok &= savePictureSelect(window, outDir, prefix + QStringLiteral("picture-select"));
        // The mobile design has no bar (its top bar carries the actions).
        if (design.useMode != TKDUseMode::Mobile) {
            for (const RoadShot& road : Roads) {
                walkRoad(window, road.type);
                ok &= save(&window, outDir, prefix + QStringLiteral("breadcrumb-") + QString::fromLatin1(road.name));
            }
        }
        // Connected to the demo shop: its message, its privacy policy
        // changed since the customer accepted it, then the top bar with the
        // shop's logo, the tool bar, the menu and the placeholders.
        window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
        runMoves(window);
        installPrivacyPolicyPopup(window);
        // (Both are told once: the second design's connection shows neither.)
        if (connectToShop(window)) {
            runMoves(window);
            if (window.popupShownGet(0)) {
                ok &= save(&window, outDir, prefix + QStringLiteral("shop-message"));
                window.popupCloseAll();
                runMoves(window);
            }
            if (window.popupShownGet(0)) {
                ok &= save(&window, outDir, prefix + QStringLiteral("privacy-policy"));
                if (auto* agree = window.findChild<QAbstractButton*>(QStringLiteral("btnPopUpWebBrowserAccept")))
                    agree->click();
                runMoves(window);
            }
            window.setWorkflowType(TWorkflowNone);
            window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
            runMoves(window);
            // The shop's message may come again once the catalogue is whole.
            window.popupCloseAll();
            runMoves(window);
            window.waitingIndicatorUpdate();
            ok &= save(&window, outDir, prefix + QStringLiteral("connected"));
            ok &= shootHome(window, outDir, prefix);
            ok &= shootDesignCanvas(window, outDir, prefix);
            ok &= shootOverview(window, outDir, prefix);
            ok &= shootDesignAlbum(window, outDir, prefix);
            ok &= shootCalendar(window, outDir, prefix);
            ok &= shootPrintRoad(window, outDir, prefix);
            ok &= shootPhotoBookSteps(window, outDir, prefix);
            ok &= shootCards(window, outDir, prefix);
            ok &= shootPictureSources(window, outDir, prefix);
            ok &= shootCart(window, outDir, prefix);
            ok &= shootLanguages(window, outDir, prefix);
            ok &= shootPictureSelection(window, outDir, prefix);
            ok &= shootFacebook(window, outDir, prefix);
            window.setProductVisibility(pvt_all, pvm_visible);
            window.orderReset(false);
            runMoves(window);
            // The shop's message comes again with the new order: not on this shot.
            window.popupCloseAll();
            runMoves(window);
            window.waitingIndicatorUpdate();
            ok &= save(&window, outDir, prefix + QStringLiteral("toolbar"));
            // Archived from the new order: the canvas's staged pictures are gone by now.
            ok &= shootPastOrders(window, outDir, prefix);
            ok &= shootPaymentAccount(window, outDir, prefix);
            ok &= shootSending(window, outDir, prefix);
            ok &= shootImageEditor(window, outDir, prefix);
            runMoves(window);
            // The privacy policy opened from the menu, for reading.
            window.popupOpenByClass(QStringLiteral("TCtrlPopupWebBrowserPrivacyPolicy"));
            runMoves(window);
            ok &= save(&window, outDir, prefix + QStringLiteral("privacy-policy-read"));
            window.popupCloseAll();
            runMoves(window);
            if (design.useMode != TKDUseMode::Mobile)
                ok &= saveMenus(window, outDir, prefix + QStringLiteral("menu"));
            ok &= savePlaceholders(window, outDir, prefix + QStringLiteral("placeholders"), design.size);
            window.onCtrlDisconnected();
        } else {
            ok = false;
        }
        // The connection step: the shop code of a first start, then the
        // login form of a known customer.
        window.popupCloseAll();
        window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
        runMoves(window);
        window.popupCloseAll();
        runMoves(window);
        showConnecFace(window, QStringLiteral("TabItemConnectStep1"));
        window.waitingIndicatorUpdate();
        ok &= save(&window, outDir, prefix + QStringLiteral("connection-key"));
        showConnecFace(window, QStringLiteral("TabItemConnectLogin"));
        window.waitingIndicatorUpdate();
        ok &= save(&window, outDir, prefix + QStringLiteral("connection-login"));
        showConnecFace(window, QStringLiteral("TabItemConnectStep1"));
        ok &= shootEnrolmentWizard(window, outDir, prefix);
        // Connecting on the login form: the status line and the progress bar
        // of a long load.
        if (auto* login = window.findChild<QWidget*>(QStringLiteral("EditLogin")); login && !login->isVisible())
            if (auto* change = window.findChild<QPushButton*>(QStringLiteral("LabelChangeConnect")))
                change->click();
        if (auto step = std::dynamic_pointer_cast<TCtrlConnec>(window.ActiveStep())) {
            step->updateProgressBar(3, 8, ltxtLoadingTemplatesFrames);
            ok &= save(&window, outDir, prefix + QStringLiteral("connection-progress"));
            step->hideProgressBar();
            step->status(QString());
        }
        window.ForceClose();
    }
    // The bar in a narrow window of the home design (the mobile design
    // shows the next and previous actions in its top bar instead).
    {
        config.SetKDuseMode(TKDUseMode::Std);
        TMainNaviOptions options;
        options.startLanguageLoad = false;
        options.resImageFactory = [](IMainFrame* frame, const QString& name, const QString& extension) -> TOrderImagePtr {
            return std::make_unique<TImageExeResource>(frame, name, extension);
        };
        TMainNavi window(options);
        window.resize(414, 896);
        window.show();
        for (const RoadShot& road : Roads) {
            walkRoad(window, road.type);
            ok &= save(&window, outDir, QStringLiteral("narrow-breadcrumb-") + QString::fromLatin1(road.name));
        }
        // The shop's logo in the narrow top bar, over the home step of the
        // connected shop.
        if (connectToShop(window)) {
            runMoves(window);
            // The shop's message and, when it asks, the privacy policy, agreed
            // to: closed unanswered, the policy would end the connection.
            for (int i = 0; i < 3 && window.popupShownGet(0); ++i) {
                // This window asks in a message box, whose primary answer agrees.
                QAbstractButton* agree = nullptr;
                for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->text() == ltxtAgree.Text())
                        agree = button;
                if (agree)
                    agree->click();
                else
                    window.popupCloseAll();
                runMoves(window);
            }
            window.setWorkflowType(TWorkflowNone);
            window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
            runMoves(window);
            ok &= save(&window, outDir, QStringLiteral("narrow-connected"));
            window.onCtrlDisconnected();
        } else {
            ok = false;
        }
        window.ForceClose();
    }
    config.SetKDuseMode(TKDUseMode::Std);
    ok &= shootReceipt(outDir);
    return ok ? 0 : 1;
}
