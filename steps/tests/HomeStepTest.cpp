// The home step in the real main window, driven as a customer would: the
// families the catalogue offers as tiles, their loading and failed states,
// the grid that follows the window, the shop's details, the terms check and
// a tap that starts a product.
#include "InfoPopupFixture.h"

#include "foundation/lang/LangTexts.h"
#include "foundation/lang/LanguageLoader.h"
#include "shell/events/MainLanguageHost.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/popups/CtrlPopupCg.h"
#include "shell/popups/CtrlPopupInfo.h"
#include "shell/popups/SoundPlayer.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/media/DrivesRoot.h"
#include "sources/res/ShopPictures.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/StepsScreens.h"
#include "steps/home/CtrlTileChoiceHomeProducts.h"
#include "steps/home/HomeButton.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QFontMetrics>
#include <QTest>

#include <map>
#include <set>

namespace {

// A mount table the test fills: a memory card is in or not.
class TCardMounts : public IMountSource {
public:
    std::vector<TMountEntry> fEntries;
    std::vector<TMountEntry> Mounted() override { return fEntries; }
};

const char* const TileNames[] = {"ButtonHomePrints", "ButtonHomePhotoBooks", "ButtonHomeCalendars", "ButtonHomeCards",
                                 "ButtonHomeDesignerPrints"};

class HomeStepTest : public InfoPopupTest {
protected:
    void SetUp() override
    {
        InfoPopupTest::SetUp();
        StepsWorkflowDataRegister();
        StepsScreensRegister();
        // The home tiles are under test: the print and photo-book roads'
        // first steps stay the empty ones, since this window has no catalogue
        // (without which the real size steps send the customer home).
        for (const TWorkflowStepClass& cls : emptyWorkflowStepClasses())
            if (workflowStepShortName(cls.meta) == QLatin1String("TCtrlProductSizePrint")
                || workflowStepShortName(cls.meta) == QLatin1String("TCtrlProductSizeAlbum"))
                TWorkflowStepClasses::Register(cls);
    }
    void TearDown() override
    {
        InfoPopupTest::TearDown();
        TWorkflowStepClasses::Reset();
    }

    // The window with a catalogue whose families have these modes.
    void openHome(std::map<TProductVisibilityType, TProductVisibilityMode> modes, QSize size = QSize(1280, 800),
                  TKDUseMode mode = TKDUseMode::Std, const std::function<void(TMainNaviOptions&)>& tune = {})
    {
        config->SetKDuseMode(mode);
        TMainNaviOptions options;
        if (tune)
            tune(options);
        options.startLanguageLoad = false;
        options.withWebSvcQueue = false;
        options.config = config.get();
        options.resImageFactory = [](IMainFrame* frame, const QString& name, const QString& extension) -> TOrderImagePtr {
            return std::make_unique<TImageExeResource>(frame, name, extension);
        };
        window = std::make_unique<TInfoNavi>(options);
        window->order = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(window.get()));
        // A shop that takes orders and a customer paying in the shop.
        window->shop.SetAccountStatus(PhotographerStatus::enabled);
        window->customer.SetTypeTarif(Tarif_TypeTarif::EurosMagasin);
        window->resize(size);
        window->show();
        for (const auto& [family, visibility] : modes)
            window->setProductVisibility(family, visibility);
        goHome();
    }

    void goHome()
    {
        window->goWorkflowStep(home(), false);
        settle();
    }

    static TWorkflowStep home() { return TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")); }

    THomeButton* tile(const char* name) { return window->findChild<THomeButton*>(QLatin1String(name)); }

    // The names of the tiles on screen, in grid order.
    QStringList shownTiles()
    {
        QStringList names;
        for (const char* name : TileNames)
            if (THomeButton* t = tile(name); t != nullptr && t->isVisible())
                names << QLatin1String(name);
        return names;
    }

    // How many tiles share the first tile's row.
    int firstRowCount()
    {
        const QStringList shown = shownTiles();
        if (shown.isEmpty())
            return 0;
        const int top = tile(qPrintable(shown.first()))->y();
        int count = 0;
        for (const QString& name : shown)
            count += tile(qPrintable(name))->y() == top ? 1 : 0;
        return count;
    }

    bool partShown(THomeButton* button, const char* part)
    {
        auto* widget = button->findChild<QWidget*>(QLatin1String(part));
        return widget != nullptr && widget->isVisible();
    }

    QString partText(THomeButton* button, const char* part)
    {
        auto* label = button->findChild<QLabel*>(QLatin1String(part));
        return label != nullptr ? label->text() : QString();
    }

    void tap(const char* name)
    {
        THomeButton* t = tile(name);
        ASSERT_NE(t, nullptr) << name;
        QTest::mouseClick(t, Qt::LeftButton, {}, t->rect().center());
        settle();
    }

    static std::map<TProductVisibilityType, TProductVisibilityMode> allVisible()
    {
        return {{pvt_common, pvm_visible}, {pvt_print, pvm_visible},    {pvt_book, pvm_visible},
                {pvt_calendar, pvm_visible}, {pvt_card, pvm_visible}, {pvt_photoprod, pvm_visible}};
    }
};

} // namespace

TEST_F(HomeStepTest, OnlyTheFamiliesTheCatalogueOffersAreTilesAndTheEventRebuildsTheGrid)
{
    openHome({{pvt_print, pvm_visible}, {pvt_book, pvm_visible}, {pvt_calendar, pvm_visible}});
    ASSERT_EQ(window->WorkflowStep(), home());
    EXPECT_EQ(shownTiles(), QStringList({"ButtonHomePrints", "ButtonHomePhotoBooks", "ButtonHomeCalendars"}));
    EXPECT_EQ(firstRowCount(), 3) << "three families make one row of three";
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("PageTitle"))->text(), ltxtWelcomeToApp.Text());
    // Every tile shows its family's picture and name.
    for (const QString& name : shownTiles()) {
        THomeButton* t = tile(qPrintable(name));
        EXPECT_TRUE(t->hasPicture()) << qPrintable(name);
        EXPECT_TRUE(partShown(t, "drawlayout")) << qPrintable(name);
        EXPECT_FALSE(partShown(t, "image")) << "no placeholder over the picture";
    }
    EXPECT_EQ(partText(tile("ButtonHomeCalendars"), "text"), QStringLiteral("Calendars"));

    window->setProductVisibility(pvt_card, pvm_visible);
    settle();
    EXPECT_EQ(shownTiles(), QStringList({"ButtonHomePrints", "ButtonHomePhotoBooks", "ButtonHomeCalendars",
                                         "ButtonHomeCards"}));
    window->setProductVisibility(pvt_book, pvm_hidden);
    settle();
    EXPECT_EQ(shownTiles(), QStringList({"ButtonHomePrints", "ButtonHomeCalendars", "ButtonHomeCards"}));
}

TEST_F(HomeStepTest, ALoadingFamilyShowsItsTileLoadingThenShown)
{
    openHome({{pvt_print, pvm_visible}, {pvt_book, pvm_loading}});
    THomeButton* books = tile("ButtonHomePhotoBooks");
    ASSERT_TRUE(books->isVisible());
    EXPECT_TRUE(partShown(books, "layoutloading"));
    EXPECT_EQ(partText(books, "textloading"), QStringLiteral("Loading..."));
    EXPECT_TRUE(books->findChild<TAniIndicator*>(QStringLiteral("aniloading"))->isAnimating());
    EXPECT_FALSE(partShown(tile("ButtonHomePrints"), "layoutloading"));

    window->setProductVisibility(pvt_book, pvm_visible);
    settle();
    books = tile("ButtonHomePhotoBooks");
    ASSERT_TRUE(books->isVisible());
    EXPECT_FALSE(partShown(books, "layoutloading"));
    EXPECT_FALSE(books->findChild<TAniIndicator*>(QStringLiteral("aniloading"))->isAnimating());
}

// Counts the show and hide events of the tiles and where they go.
class TTileEventCount : public QObject {
public:
    int shows = 0;
    int hides = 0;
    int moves = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        shows += event->type() == QEvent::Show ? 1 : 0;
        hides += event->type() == QEvent::Hide ? 1 : 0;
        moves += event->type() == QEvent::Move || event->type() == QEvent::Resize ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(HomeStepTest, TilesThatStayInTheGridAreNotHiddenAndShownAgainOnAFamilysChange)
{
    // The catalogue's parts come one after the other: each change of one
    // family leaves the others' tiles where they are, on screen, untouched.
    openHome({{pvt_print, pvm_visible}, {pvt_book, pvm_loading}, {pvt_calendar, pvm_loading},
              {pvt_card, pvm_visible}, {pvt_photoprod, pvm_visible}});
    ASSERT_EQ(shownTiles().size(), 5);
    std::map<QString, TTileEventCount> counts;
    for (const char* name : TileNames)
        tile(name)->installEventFilter(&counts[QLatin1String(name)]);

    window->setProductVisibility(pvt_book, pvm_visible);
    settle();
    EXPECT_FALSE(partShown(tile("ButtonHomePhotoBooks"), "layoutloading"));
    EXPECT_TRUE(partShown(tile("ButtonHomeCalendars"), "layoutloading"));
    for (const auto& [name, count] : counts) {
        EXPECT_EQ(count.shows + count.hides, 0) << qPrintable(name);
        EXPECT_EQ(count.moves, 0) << qPrintable(name) << ": the grid did not change";
    }

    // A family that leaves: its tile goes, the others move up without being
    // hidden; the tiles that stay keep their state.
    window->setProductVisibility(pvt_calendar, pvm_hidden);
    settle();
    EXPECT_EQ(shownTiles(), QStringList({"ButtonHomePrints", "ButtonHomePhotoBooks", "ButtonHomeCards",
                                         "ButtonHomeDesignerPrints"}));
    EXPECT_EQ(counts[QStringLiteral("ButtonHomeCalendars")].hides, 1);
    for (const char* name : {"ButtonHomePrints", "ButtonHomePhotoBooks", "ButtonHomeCards", "ButtonHomeDesignerPrints"})
        EXPECT_EQ(counts[QLatin1String(name)].shows + counts[QLatin1String(name)].hides, 0) << name;

    // And one that comes back is shown again in its place of the grid.
    window->setProductVisibility(pvt_calendar, pvm_visible);
    settle();
    EXPECT_EQ(shownTiles().size(), 5);
    EXPECT_EQ(counts[QStringLiteral("ButtonHomeCalendars")].shows, 1);
    EXPECT_FALSE(partShown(tile("ButtonHomeCalendars"), "layoutloading"));
}

TEST_F(HomeStepTest, AFamilyWhoseCataloguePartFailedKeepsItsTileWithLoadError)
{
    openHome({{pvt_print, pvm_visible}, {pvt_card, pvm_error}, {pvt_photoprod, pvm_visible}});
    EXPECT_EQ(shownTiles(), QStringList({"ButtonHomePrints", "ButtonHomeCards", "ButtonHomeDesignerPrints"}));
    THomeButton* cards = tile("ButtonHomeCards");
    EXPECT_TRUE(partShown(cards, "layouterror"));
    EXPECT_EQ(partText(cards, "texterror"), QStringLiteral("Load error !"));
    EXPECT_FALSE(partShown(cards, "layoutloading"));
    EXPECT_FALSE(partShown(tile("ButtonHomeDesignerPrints"), "layouterror"));
}

TEST_F(HomeStepTest, ATileTapStartsItsFamilysWorkflowOnAFreshWorkflowData)
{
    openHome(allVisible());
    // Each family's first step on the home design's roads.
    struct Case {
        const char* tile;
        TWorkflowType type;
        const char* next;
    };
    for (const Case& c : {Case{"ButtonHomePrints", TWorkflowPrint, "TCtrlProductSizePrint"},
                          Case{"ButtonHomePhotoBooks", TWorkflowAlbum, "TCtrlProductSizeAlbum"},
                          Case{"ButtonHomeCalendars", TWorkflowCalendarMonthly, "TCtrlTileChoiceCalendarTypes"},
                          Case{"ButtonHomeCards", TWorkflowCard, "TCtrlProductChoiceCardGroups"},
                          Case{"ButtonHomeDesignerPrints", TWorkflowDesignerPrint, "TCtrlProductChoiceCardGroups"}}) {
        goHome();
        ASSERT_EQ(window->WorkflowStep(), home()) << c.tile;
        EXPECT_EQ(window->getWorkflowType(), TWorkflowNone) << "home leaves no workflow";
        tap(c.tile);
        EXPECT_EQ(window->getWorkflowType(), c.type) << c.tile;
        EXPECT_NE(window->WorkflowStep(), home()) << c.tile << " moves to the family's next step";
        EXPECT_EQ(window->WorkflowStep(), TWorkflowStepClasses::Step(QLatin1String(c.next))) << c.tile;
    }

    // Cards and designer prints share one data object, made fresh with its mode.
    goHome();
    std::shared_ptr<TWorkflowDataProductCardImpl> before = WorkflowDataCard(window.get());
    before->setMode(TTemplateProduct::DesignerPrint);
    tap("ButtonHomeCards");
    std::shared_ptr<TWorkflowDataProductCardImpl> cards = WorkflowDataCard(window.get());
    EXPECT_NE(cards, before);
    EXPECT_EQ(cards->getMode(), TTemplateProduct::ClassicTemplate);
    goHome();
    tap("ButtonHomeDesignerPrints");
    EXPECT_NE(WorkflowDataCard(window.get()), cards);
    EXPECT_EQ(WorkflowDataCard(window.get())->getMode(), TTemplateProduct::DesignerPrint);
}

// The calendar kind tiles call the window when they go (its bitmap cache):
// the closed step's scroll box and tiles go with the window, none waits for
// an event loop that would find the window freed.
TEST_F(HomeStepTest, ClosingTheWindowOnTheCalendarKindsFreesTheirTilesWithIt)
{
    openHome(allVisible());
    // The step is opened by the queued move alone, without a turn of the
    // event loop after it: this catalogue offers no calendar, so the kind
    // tiles are let go (deleted later) and still wait for that turn when the
    // window closes.
    THomeButton* calendars = tile("ButtonHomeCalendars");
    ASSERT_NE(calendars, nullptr);
    QTest::mouseClick(calendars, Qt::LeftButton, {}, calendars->rect().center());
    const TWorkflowStep kinds = TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceCalendarTypes"));
    for (int i = 0; i < 20 && window->WorkflowStep() != kinds; ++i)
        window->GuiQueue()->onProcessTask();
    ASSERT_EQ(window->WorkflowStep(), kinds);
    QPointer<QWidget> kind = w<QWidget>(QStringLiteral("ButtonCalendarTypesMonth"));
    ASSERT_NE(kind, nullptr);
    closeWindow();
    EXPECT_TRUE(kind.isNull());
}

TEST_F(HomeStepTest, TheGridFollowsTheWindowSize)
{
    openHome(allVisible(), QSize(1280, 800));
    EXPECT_EQ(firstRowCount(), 3);
    const int wideWidth = tile("ButtonHomePrints")->width();
    // The tiles keep the pictures' 800 x 560.
    EXPECT_NEAR(double(tile("ButtonHomePrints")->height()) / wideWidth, 0.7, 0.02);
    // All five fit the window: no scrolling.
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("VertScrollBoxContainer"));
    ASSERT_NE(scroll, nullptr);
    for (const QString& name : shownTiles())
        EXPECT_LE(tile(qPrintable(name))->geometry().bottom(), scroll->viewport()->height()) << qPrintable(name);

    // A tall narrow window: two columns of three rows fit.
    window->resize(600, 1400);
    settle();
    EXPECT_EQ(firstRowCount(), 2);
    // Less height: a third column rather than scrolling.
    window->resize(600, 800);
    settle();
    EXPECT_EQ(firstRowCount(), 3);
    EXPECT_LE(scroll->widget()->height(), scroll->viewport()->height());

    window->resize(414, 896);
    settle();
    EXPECT_EQ(firstRowCount(), 1);
    EXPECT_GT(tile("ButtonHomePrints")->width(), 300) << "one tile fills a phone's width";
    // Five rows do not fit: the container is taller than the area and scrolls.
    EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height());
    // The title takes a smaller size to show whole; the shop's details stack.
    auto* title = w<QLabel>(QStringLiteral("PageTitle"));
    EXPECT_FALSE(title->property("fontFit").toString().isEmpty());
    EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->text()), title->width());
    const QWidget* details = w<QWidget>(QStringLiteral("RectangleHomeProductsTextBox"));
    const QWidget* phone = w<QWidget>(QStringLiteral("TextHomeProductsPhone"));
    const QWidget* contact = w<QWidget>(QStringLiteral("TextHomeProductsContact"));
    EXPECT_GT(phone->y(), contact->y()) << "one column of details";
    EXPECT_LE(details->width(), 414);

    window->resize(1280, 800);
    settle();
    EXPECT_TRUE(title->property("fontFit").toString().isEmpty());
    EXPECT_EQ(phone->y(), contact->y()) << "two columns again";
}

TEST_F(HomeStepTest, MandatoryTermsAreAcceptedBeforeAProductStarts)
{
    openHome(allVisible());
    window->cgv = QStringLiteral("Article 1. Short terms.");
    window->mandatory = true;
    window->order->SetacceptedCgv(false);
    tap("ButtonHomePrints");
    auto popup = top<TCtrlPopupCgv>();
    ASSERT_NE(popup, nullptr) << "the terms popup opens first";
    EXPECT_EQ(window->getWorkflowType(), TWorkflowNone);
    EXPECT_EQ(window->WorkflowStep(), home());
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopUpCgvAccept")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(window->order->acceptedCgv());
    EXPECT_EQ(window->getWorkflowType(), TWorkflowPrint) << "the product starts after acceptance";
    EXPECT_NE(window->WorkflowStep(), home());

    // Accepted, not mandatory or no terms at all: straight on.
    struct Case {
        QString cgv;
        bool mandatory;
        bool accepted;
    };
    for (const Case& c : {Case{QStringLiteral("Terms"), true, true}, Case{QStringLiteral("Terms"), false, false},
                          Case{QString(), true, false}}) {
        goHome();
        window->cgv = c.cgv;
        window->mandatory = c.mandatory;
        window->order->SetacceptedCgv(c.accepted);
        tap("ButtonHomeCalendars");
        EXPECT_EQ(window->popupShownGet(0), nullptr);
        EXPECT_EQ(window->getWorkflowType(), TWorkflowCalendarMonthly);
    }
}

TEST_F(HomeStepTest, KioskUseAsksTheKioskConditionsOnlyWhenTheShopEnablesThem)
{
    openHome(allVisible(), QSize(1280, 800), TKDUseMode::Kiosk);
    window->cgv = QStringLiteral("Terms");
    window->mandatory = true;
    window->order->SetacceptedCgv(false);
    window->conditions.SetConditionsEnabled(false);
    tap("ButtonHomePrints");
    EXPECT_EQ(window->popupShownGet(0), nullptr) << "no terms of sale in kiosk use";
    EXPECT_EQ(window->getWorkflowType(), TWorkflowPrint);

    goHome();
    window->popupCloseAll();
    settle();
    window->conditions.SetConditionsEnabled(true);
    tap("ButtonHomePrints");
    EXPECT_NE(top<TCtrlPopupCondKioskUse>(), nullptr);
    EXPECT_EQ(window->getWorkflowType(), TWorkflowNone);
}

TEST_F(HomeStepTest, TheShopsDetailsShowBelowTheTilesAsPlainText)
{
    openHome(allVisible());
    // The records are read at each opening of the step.
    window->address.SetIdentite(QStringLiteral("<b>Claire</b> Martin"));
    window->address.SetRue(QStringLiteral("12 Harbour Street"));
    window->address.SetCodePostal(QStringLiteral("75011"));
    window->address.SetVille(QStringLiteral("Paris"));
    window->address.SetTelephone(QStringLiteral("+33 1 00 00 00 00"));
    window->shop.SetEmail(QStringLiteral("hello@shop.example"));
    window->customer.SetTypeTarif(Tarif_TypeTarif::EurosMagasin);
    goHome();
    window->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
    settle();
    goHome();
    auto text = [&](const char* name) { return w<QLabel>(QLatin1String(name)); };
    ASSERT_TRUE(w<QWidget>(QStringLiteral("LayoutHomeProductsShopInfo"))->isVisible());
    EXPECT_EQ(text("TextHomeProductsShopName")->text(), QStringLiteral("Demo Photo Shop"));
    EXPECT_EQ(text("TextHomeProductsContact")->text(), QStringLiteral("<b>Claire</b> Martin"));
    EXPECT_EQ(text("TextHomeProductsContact")->textFormat(), Qt::PlainText);
    EXPECT_EQ(text("TextHomeProductsEmail")->text(), QStringLiteral("hello@shop.example"));
    EXPECT_EQ(text("TextHomeProductsPhone")->text(), QStringLiteral("+33 1 00 00 00 00"));
    EXPECT_EQ(text("TextHomeProductsAddress")->text(), QStringLiteral("12 Harbour Street\n75011 Paris"));
    // No message, no packs: the customer's part is not shown.
    EXPECT_FALSE(w<QWidget>(QStringLiteral("RectangleHomeProductsPack"))->isVisible());
    // The tiles stay above the area.
    const QWidget* area = w<QWidget>(QStringLiteral("LayoutHomeProductsShopInfo"));
    const QPoint areaTop = area->mapTo(window.get(), QPoint(0, 0));
    for (const QString& name : shownTiles()) {
        const THomeButton* t = tile(qPrintable(name));
        EXPECT_LE(t->mapTo(window.get(), QPoint(0, t->height())).y(), areaTop.y()) << qPrintable(name);
    }

    // A message and a pack balance; the Japanese address style.
    window->boot.SetMessage_(QStringLiteral("Closed on Sunday."));
    window->customer.SetTypeTarif(Tarif_TypeTarif::Packs);
    window->customer.SetSoldePacks(12);
    window->japan = true;
    window->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
    settle();
    goHome();
    EXPECT_TRUE(w<QWidget>(QStringLiteral("RectangleHomeProductsPack"))->isVisible());
    EXPECT_EQ(text("TextHomeProductsMessage")->text(), QStringLiteral("Closed on Sunday."));
    EXPECT_EQ(text("TextHomeProductsPackBalance")->text(), QStringLiteral("12"));
    EXPECT_EQ(text("TextHomeProductsAddress")->text(), QStringLiteral("75011 Paris\n12 Harbour Street"));
}

TEST_F(HomeStepTest, WithoutTheCommonCatalogueTheShopAreaIsHiddenAndTheStepLimitIsHome)
{
    openHome({{pvt_print, pvm_visible}, {pvt_book, pvm_visible}, {pvt_calendar, pvm_visible}, {pvt_card, pvm_visible},
              {pvt_photoprod, pvm_visible}});
    EXPECT_FALSE(w<QWidget>(QStringLiteral("LayoutHomeProductsShopInfo"))->isVisible());
    std::map<QString, QRect> placed;
    for (const char* name : TileNames)
        placed[QLatin1String(name)] = tile(name)->geometry();
    window->setProductVisibility(pvt_common, pvm_visible);
    settle();
    const QWidget* area = w<QWidget>(QStringLiteral("LayoutHomeProductsShopInfo"));
    EXPECT_TRUE(area->isVisible());
    // The grid had kept its place: no tile moves, none runs under the area.
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("VertScrollBoxContainer"));
    EXPECT_LE(scroll->widget()->height(), scroll->viewport()->height());
    for (const char* name : TileNames) {
        const THomeButton* t = tile(name);
        EXPECT_EQ(t->geometry(), placed[QLatin1String(name)]) << name;
        EXPECT_LE(t->mapTo(window.get(), QPoint(0, t->height())).y(), area->mapTo(window.get(), QPoint(0, 0)).y()) << name;
    }
    EXPECT_EQ(window->getWorkflowType(), TWorkflowNone);
}

// The window's own way home (a new order after connecting, a reset): the
// home step opens with its tiles, also again over itself.
TEST_F(HomeStepTest, TheWindowGoingHomeOpensTheHomeStepWithItsTiles)
{
    openHome(allVisible());
    window->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
    settle();
    ASSERT_NE(window->WorkflowStep(), home());
    window->orderReset(false);
    settle();
    EXPECT_EQ(window->WorkflowStep(), home());
    EXPECT_EQ(shownTiles().size(), 5);
    window->orderReset(false);
    settle();
    EXPECT_EQ(window->WorkflowStep(), home());
    EXPECT_EQ(shownTiles().size(), 5);
    EXPECT_EQ(window->findChildren<QScrollArea*>(QStringLiteral("VertScrollBoxContainer")).size(), 1);
    tap("ButtonHomeCards");
    EXPECT_EQ(window->getWorkflowType(), TWorkflowCard);
}

// In the kiosk design, coming home with a medium still in the reader and an
// order in which nothing was made yet reminds the customer of the medium.
TEST_F(HomeStepTest, KioskHomeRemindsOfAMediumLeftInTheReader)
{
    // The reminder's sound stays silent here.
    setSoundPlayerFactory([](const QString&, const QString&) -> ISoundPlayerPtr { return nullptr; });
    auto mounts = std::make_shared<TCardMounts>();
    TMountEntry card;
    card.rootPath = fDir.filePath(QStringLiteral("media/CARD"));
    card.device = QStringLiteral("/dev/sdx1");
    card.fsType = QStringLiteral("vfat");
    card.label = QStringLiteral("CARD");
    card.uuid = QStringLiteral("c4");
    card.removable = true;
    QDir().mkpath(card.rootPath);
    std::shared_ptr<TKDfsDrivesRoot> drives;
    const QString cache = fDir.filePath(QStringLiteral("ImagesCache"));
    openHome(allVisible(), QSize(1280, 800), TKDUseMode::Kiosk, [&](TMainNaviOptions& options) {
        options.folderRootFactory = [&](IMainFrame* frame, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
            drives = TKDfsDrivesRoot::Create(frame, cache, mounts, copyQueue);
            return TKDfsFolderRoot::Create(frame, cache, drives, copyQueue);
        };
        options.workflowDataSourceFactory = [](IMainFrame* frame) -> IWorkflowDataSourcePtr {
            return std::make_shared<TWorkflowDataSource>(frame);
        };
    });
    ASSERT_EQ(window->QDRdesign(), qdrd_kiosk);
    EXPECT_EQ(top<TCtrlPopupMediaForgotten>(), nullptr) << "no medium, no reminder";

    ASSERT_TRUE(drives);
    mounts->fEntries = {card};
    ASSERT_TRUE(drives->refreshNow());
    window->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
    settle();
    goHome();
    EXPECT_NE(top<TCtrlPopupMediaForgotten>(), nullptr);
    window->popupCloseAll();
    settle();

    // Something was made: no reminder.
    window->order->markAsUsed();
    window->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlConnec")), false);
    settle();
    goHome();
    EXPECT_EQ(top<TCtrlPopupMediaForgotten>(), nullptr);
    window->popupCloseAll();
    settle();
    setSoundPlayerFactory({});
}

namespace {

// Every text a customer reads in the window: labels, buttons and group
// titles that are on screen.
QStringList textsOnScreen(QWidget* window)
{
    QStringList texts;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            text = box->title();
        if (!text.trimmed().isEmpty())
            texts << text;
    }
    return texts;
}

} // namespace

TEST_F(HomeStepTest, ALanguageChangeTranslatesEveryTextOfTheHomeScreen)
{
    openHome(allVisible());
    const QStringList english = textsOnScreen(window.get());
    // A small French dictionary of the home screen's words.
    TLangDicoMap french;
    const std::pair<const char*, const char*> words[] = {
        {"Prints", "Tirages"},
        {"Photo Books", "Livres photo"},
        {"Calendars", "Calendriers"},
        {"Cards", "Cartes"},
        {"Designer Prints", "Cr\u00e9ations"},
        {"Save", "Enregistrer"},
        {"Load", "Ouvrir"},
        {"Prices", "Tarifs"},
        {"Language", "Langue"},
        {"My Orders", "Mes commandes"},
        {"Terms of sales", "CGV"},
        {"T&C", "CGU"},
        {"Menu", "Menu FR"},
        {"Home", "Accueil"},
        {"Loading...", "Chargement..."},
        {"Help", "Aide"},
        {"photo shop", "boutique photo"},
        {"Welcome to {APP}!", "Bienvenue dans {APP} !"},
    };
    for (const auto& [key, translation] : words)
        french.insert(QString::fromUtf8(key), QString::fromUtf8(translation));
    TLanguageLoader::ApplyLanguage(window->LanguageHost(), french);
    settle();
    const QStringList shown = textsOnScreen(window.get());
    // Every text the dictionary knows is shown translated.
    for (const QString& text : shown)
        EXPECT_FALSE(french.contains(text)) << "still in English: " << text.toStdString();
    for (const char* french : {"Livres photo", "Tirages", "Calendriers", "Cartes", "Aide", "Langue",
                               "Bienvenue dans Quindra !"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(french))) << french;
    EXPECT_EQ(shown.size(), english.size()) << "the same texts, translated";
    // Back to English from the French texts.
    TLanguageLoader::ApplyLanguage(window->LanguageHost(), TLangDicoMap());
    settle();
    QStringList back = textsOnScreen(window.get());
    QStringList before = english;
    back.sort();
    before.sort();
    EXPECT_EQ(back.join(QLatin1Char('|')).toStdString(), before.join(QLatin1Char('|')).toStdString());
    TLanguageLoader::LangDicoDestroy();
}
