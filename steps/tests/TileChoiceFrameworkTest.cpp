// The tile choice framework around the grid: the product information popup
// (one cancel report whatever closes it, none after ordering, the commit
// after the click handler), its preview placement, the tile grid in a popup
// and the view options drop-down.
#include "InfoPopupFixture.h"

#include "steps/tiles/CtrlPopupProductInfo.h"
#include "steps/tiles/CtrlPopupTileChoiceBase.h"
#include "steps/tiles/ViewOptionsButton.h"
#include "shell/navigation/WorkflowTable.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

class TInfoOpener : public IProductInfoPopup {
public:
    explicit TInfoOpener(IMainFrame* main) : fMain(main) {}
    QString choiceButtonTitle(TTileButton*) override { return QStringLiteral("<b>13 x 18</b>"); }
    QString choiceButtonDescription(TTileButton*) override { return QStringLiteral("Glossy paper, white border."); }
    // Builds a new tile on each call and keeps no pointer to it, so from then on the copy belongs
    // to the caller. The tile passed in is only read for its text.
    TTileButton* choiceButtonPreview(TTileButton* button) override
    {
        auto* copy = new TTileButton(nullptr);
        copy->setObjectName(QStringLiteral("PreviewCopy"));
        copy->setText(button->text());
        ++previews;
        return copy;
    }
    QSizeF choiceButtonSizeRef(TTileButton*) override { return ref; }
    // The tile is stored as well as counted, so a test can check that the order names the original
    // tile and not its preview copy.
    void executeChoiceButtonClick(TTileButton* button, bool) override
    {
        ++executes;
        executed = button;
    }
    void cancelChoiceButtonClick(bool) override { ++cancels; }
    IMainFrame* getMainFrame() override { return fMain; }

    IMainFrame* fMain;
    // A negative size means no reference: the preview then fills the whole area inside its margins
    // instead of keeping a product's proportions.
    QSizeF ref = QSizeF(-1, -1);
    int previews = 0;
    int executes = 0;
    int cancels = 0;
    TTileButton* executed = nullptr;
};

class ProductInfoPopupTest : public InfoPopupTest {
protected:
    // The window must be open before the opener and the tile are made, because both take its
    // pointer. The tile is a child of the window, so Qt deletes it with the window and the test
    // never frees it.
    void SetUp() override
    {
        InfoPopupTest::SetUp();
        open();
        opener = std::make_shared<TInfoOpener>(window.get());
        tile = new TTileButton(nullptr, QStringLiteral("btntilewhite"), window.get());
        tile->setText(QStringLiteral("13 x 18"));
    }
    void TearDown() override
    {
        closeWindow();
        InfoPopupTest::TearDown();
    }
    // Events are settled before returning, so the callers look at a popup that is already shown.
    // The returned pointer also keeps the popup object alive after it closes, which lets tests
    // query it or close it again.
    std::shared_ptr<TCtrlPopupProductInfo> openInfo()
    {
        auto popup = TCtrlPopupProductInfo::Open(opener, tile, QStringLiteral("From 0.50 EUR"));
        settle();
        return popup;
    }
    std::shared_ptr<TInfoOpener> opener;
    TTileButton* tile = nullptr;
};

// A popup whose content is a box on the picture sort panel.
class TTestTilePopup : public TCtrlPopupTileChoiceBase {
public:
    // The box stays on the panel after a popup closes, so a later popup on the same panel finds it
    // by name and reuses it. Building it again would put a second layout on a panel that already
    // has one, which Qt refuses.
    TTestTilePopup(IMainFrame* main, QWidget* panel, int count) : TCtrlPopupTileChoiceBase(main, panel), fCount(count)
    {
        fBox = panel->findChild<QGroupBox*>(QStringLiteral("GroupBoxTestTiles"));
        if (fBox == nullptr) {
            auto* centre = new QVBoxLayout(panel);
            fBox = new QGroupBox(panel);
            fBox->setObjectName(QStringLiteral("GroupBoxTestTiles"));
            fBox->setFixedSize(int(PopupDesignWidth), int(PopupDesignHeight));
            centre->addWidget(fBox, 0, Qt::AlignCenter);
            auto* column = new QVBoxLayout(fBox);
            column->setContentsMargins(0, 0, 0, 0);
            auto* content = new QWidget(fBox);
            content->setObjectName(QStringLiteral("LayoutTestTilesContent"));
            column->addWidget(content);
        }
    }
    // Looked up by name because a popup that reused the box never ran the code that creates the
    // content widget.
    QWidget* getContentControl() override { return fBox->findChild<QWidget*>(QStringLiteral("LayoutTestTilesContent")); }
    // A count of 0 adds nothing, which gives the test its empty grid.
    void buildButtonList() override
    {
        for (int i = 0; i < fCount; ++i) {
            TTileButton* button = getNewTileButton(QStringLiteral("Sort %1").arg(i), nullptr);
            button->resize(250, 200);
            fButtonList.push_back(button);
        }
    }
    QGroupBox* fBox = nullptr;
    int fCount;
};

// Plays the list behind the options button. SetShowFileNames writes the same flag that
// GetShowFileNames reads, so a click on the item shows up in the caption the next time the menu
// opens.
class TViewNotif : public IViewOptionsNotif {
public:
    bool GoToDateAvailable() override { return dates; }
    bool GetShowFileNames() override { return names; }
    void SetShowFileNames(bool show) override { names = show; }
    void btnChangeViewClick() override { ++views; }
    void btnGoToDateClick() override { ++gotos; }
    bool dates = false;
    bool names = false;
    int views = 0;
    int gotos = 0;
};

} // namespace

TEST(ProductInfoPreview, PictureKeepsTheProductsProportionsAboveItsCaption)
{
    // No reference: the area inside the border of 20, less margins of 5.
    EXPECT_EQ(productInfoPreviewRect(QSizeF(450, 500), 30, QSizeF(-1, -1)), QRectF(25, 25, 400, 450));
    // A landscape print in a 410 x 460 area: 410 wide, 205 high plus the caption, centred.
    const QRectF landscape = productInfoPreviewRect(QSizeF(450, 500), 30, QSizeF(18, 9));
    // 18 x 9 is twice as wide as high, so the full width of 410 gives a height of 205. That is
    // below the 430 left above the caption, so the width is the limit.
    EXPECT_NEAR(landscape.width(), 410, 1e-9);
    // The returned rectangle includes the caption height of 30, not just the picture.
    EXPECT_NEAR(landscape.height(), 205 + 30, 1e-9);
    EXPECT_NEAR(landscape.center().x(), 225, 1e-9);
    EXPECT_NEAR(landscape.center().y(), 250, 1e-9);
    // A tall one is limited by the height left for the picture.
    const QRectF portrait = productInfoPreviewRect(QSizeF(450, 500), 30, QSizeF(10, 30));
    // The caption takes 30 of the 460, leaving 430 for the picture. At 10 : 30 the width is a
    // third of that, about 143.3, while picture and caption together fill the height.
    EXPECT_NEAR(portrait.height(), 460, 1e-9);
    EXPECT_NEAR(portrait.width(), 430.0 / 3, 1e-9);
    // A reference without area never divides by zero.
    EXPECT_FALSE(productInfoPreviewRect(QSizeF(450, 500), 30, QSizeF(0, 0)).isEmpty());
}

TEST_F(ProductInfoPopupTest, ShowsTheChoiceAsPlainTextWithItsPreview)
{
    auto popup = openInfo();
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_TRUE(w<QWidget>(QStringLiteral("PanelPopupProductInfo"))->isVisible());
    auto* title = w<QLabel>(QStringLiteral("TextPopupProductInfoTitle"));
    EXPECT_EQ(title->text(), QStringLiteral("<b>13 x 18</b>"));
    // text() returns the tags whether or not they are rendered, so the format is what proves that
    // a title with markup is shown literally.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(w<QLabel>(QStringLiteral("TextPopupProductInfoDetails"))->text(), QStringLiteral("Glossy paper, white border."));
    EXPECT_TRUE(w<QWidget>(QStringLiteral("LayoutPopupProductInfoPreview"))->isVisible());
    ASSERT_NE(popup->PreviewButton(), nullptr);
    EXPECT_TRUE(popup->PreviewButton()->isVisible());
    EXPECT_EQ(w<QGroupBox>(QStringLiteral("GroupBoxPopupProductInfo"))->width(), 900);
    EXPECT_EQ(popup->PriceTxt(), QStringLiteral("From 0.50 EUR"));
}

// One opener serves all three popups, so its cancel count runs on from 1 to 3 and any double
// report would shift the later numbers.
TEST_F(ProductInfoPopupTest, EveryCloseButOrderingReportsOneCancel)
{
    // The cancel button.
    auto popup = openInfo();
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopupProductInfoCancel")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(opener->cancels, 1);
    popup->Close();
    settle();
    EXPECT_EQ(opener->cancels, 1) << "a second close reports nothing";

    // A click on the background.
    popup = openInfo();
    // A point in the corner is given because QTest would otherwise click the middle of the panel.
    QTest::mouseClick(w<QWidget>(QStringLiteral("PanelPopupProductInfo")), Qt::LeftButton, {}, QPoint(3, 3));
    settle();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(opener->cancels, 2);

    // A step change.
    popup = openInfo();
    window->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
    settle();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(opener->cancels, 3);
    EXPECT_EQ(opener->executes, 0);
}

TEST_F(ProductInfoPopupTest, OrderingCommitsAfterTheClickHandlerAndReportsNoCancel)
{
    auto popup = openInfo();
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopupProductInfoOrder")), Qt::LeftButton);
    // This and the next check must stand before settle(), which lets the queued commit run and
    // close the popup.
    EXPECT_EQ(opener->executes, 0) << "the commit waits for the GUI queue";
    EXPECT_TRUE(popup->IsOpened());
    settle();
    EXPECT_EQ(opener->executes, 1);
    EXPECT_EQ(opener->executed, tile);
    // Ordering closes the popup too, so this shows that the close after a commit is not counted as
    // a cancel.
    EXPECT_EQ(opener->cancels, 0);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(popup->PreviewButton(), nullptr) << "the preview tile goes with the popup";
}

TEST_F(ProductInfoPopupTest, WithoutATileTheBoxIsNarrowAndHasNoPreview)
{
    auto popup = TCtrlPopupProductInfo::Open(opener, nullptr, QString());
    settle();
    EXPECT_FALSE(w<QWidget>(QStringLiteral("LayoutPopupProductInfoPreview"))->isVisible());
    EXPECT_EQ(w<QGroupBox>(QStringLiteral("GroupBoxPopupProductInfo"))->width(), 450);
    // Without a tile the opener is not even asked for a preview.
    EXPECT_EQ(opener->previews, 0);
}

TEST_F(ProductInfoPopupTest, PopupGridLaysItsTilesOutOnItsContent)
{
    auto* panel = w<QWidget>(QStringLiteral("PanelPopUpImageSort"));
    ASSERT_NE(panel, nullptr);
    auto popup = ctrlCreate<TTestTilePopup>(window.get(), panel, 5);
    window->popupAdd(popup->AsPopup());
    settle();
    ASSERT_EQ(popup->buttonList().size(), 5u);
    EXPECT_GE(popup->LastLayout().columns, 3);
    // Tiles inside the container, none over another.
    for (size_t i = 0; i < 5; ++i) {
        const QRect a = popup->buttonList()[i]->geometry();
        EXPECT_TRUE(popup->Container()->rect().contains(a)) << i;
        // Starting at i + 1 compares each pair once, ten pairs for five tiles.
        for (size_t j = i + 1; j < 5; ++j)
            EXPECT_FALSE(a.intersects(popup->buttonList()[j]->geometry())) << i << " " << j;
    }
    popup->Close();
    settle();
    // Uses the same panel again, so the first popup has to be closed and settled before this one
    // is added.
    auto empty = ctrlCreate<TTestTilePopup>(window.get(), panel, 0);
    window->popupAdd(empty->AsPopup());
    settle();
    EXPECT_TRUE(empty->LastLayout().rects.empty());
    empty->Close();
    settle();
}

TEST_F(ProductInfoPopupTest, ViewOptionsOfferWhatTheListCanDo)
{
    TViewNotif notif;
    auto* button = new TViewOptionsButton(&notif, window.get());
    button->show();
    EXPECT_EQ(button->text(), QStringLiteral("Options"));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(button->isPopupOpen());
    EXPECT_EQ(button->Item(voi_changeView)->text(), QStringLiteral("Change View"));
    EXPECT_EQ(button->Item(voi_showFileNames)->text(), QStringLiteral("Show Filenames"));
    // isHidden() tells whether the item itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(button->Item(voi_gotoDate)->isHidden()) << "no date to go to";
    const int shortHeight = button->Popup()->height();

    // The file-name item toggles the list and its own caption.
    QTest::mouseClick(button->Item(voi_showFileNames), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(notif.names);
    EXPECT_FALSE(button->isPopupOpen());
    // Changed while the menu is closed; the next opening asks the list again and offers the date
    // item.
    notif.dates = true;
    button->togglePopup();
    EXPECT_EQ(button->Item(voi_showFileNames)->text(), QStringLiteral("Hide Filenames"));
    EXPECT_FALSE(button->Item(voi_gotoDate)->isHidden());
    // A hidden item takes no room, so the menu grows by exactly the height of the item that
    // appeared.
    EXPECT_EQ(button->Popup()->height(), shortHeight + button->Item(voi_gotoDate)->height());
    QTest::mouseClick(button->Item(voi_gotoDate), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(notif.gotos, 1);
    button->togglePopup();
    QTest::mouseClick(button->Item(voi_changeView), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(notif.views, 1);
    // A second press closes it.
    button->togglePopup();
    button->togglePopup();
    EXPECT_FALSE(button->isPopupOpen());
    // The button points at notif, a local of this test. As a child of the window it would
    // otherwise live until TearDown, after notif is gone; deleting it here also takes it off the
    // window's list of children.
    delete button;
}
