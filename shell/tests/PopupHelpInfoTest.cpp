// One-time hints: once for good in the home design (kept in the settings
// across a restart, shown again after the list is cleared), once per order
// at the kiosk, keys per variant, refusals, and the untitled look.
#include "InfoPopupFixture.h"

#include "foundation/core/AppException.h"
#include "order/products/AlbumProduct.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "platform/gui/StyleLookup.h"
#include "shell/popups/CtrlPopupHelpInfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Adds a current photo book to the popup fixture. The workflow data gets the book as a plain
// pointer while the fixture owns it, so useAlbum() and TearDown() have to keep the two in step.
class PopupHelpInfoTest : public InfoPopupTest {
protected:
    // Opens the hint; answers whether it showed.
    template <class T, class... Args>
    bool show(Args&&... args)
    {
        // With nothing left from an earlier step, the top popup after the opening can only be the
        // hint this call asked for. A refused hint opens nothing, so top() gives null and the
        // answer is false.
        window->popupCloseAll();
        openPopupHelpInfo<T>(window.get(), std::forward<Args>(args)...);
        const bool shown = top<T>() != nullptr;
        window->popupCloseAll();
        return shown;
    }

    // A photo book with that many frames per page is the current product.
    TAlbumProduct* useAlbum(TAlbumProduct::TAlbumFramesPerPage fpp)
    {
        window->setWorkflowType(TWorkflowAlbum);
        if (!album)
            album = std::make_unique<TAlbumProduct>(window->order.get());
        // The book is made once per test and then changed in place, so a second call switches the
        // variant of the same object, as from afpp_one to afpp_multi.
        album->SetnbFramesPerPage(fpp);
        WorkflowData<TWorkflowDataProductAlbum>(window.get())->setCurrentAlbumProduct(album.get());
        return album.get();
    }

    void TearDown() override
    {
        // The workflow data is reset while the book it points to still exists; freeing the book
        // first would leave a dangling pointer there.
        if (window)
            WorkflowDataReset<TWorkflowDataProductAlbum>(window.get());
        album.reset();
        InfoPopupTest::TearDown();
    }

    std::unique_ptr<TAlbumProduct> album;
};

} // namespace

TEST_F(PopupHelpInfoTest, AHintShowsOnceEvenAfterARestartUntilTheListIsCleared)
{
    open();
    window->setWorkflowType(TWorkflowAlbum);
    EXPECT_TRUE(show<TCtrlPopupHelpInfoPageOrder>());
    // The first showing stored the key, so the same hint in the same workflow is refused, and the
    // trace names the key: the hint's kind, then the workflow.
    EXPECT_FALSE(show<TCtrlPopupHelpInfoPageOrder>());
    EXPECT_TRUE(traced().contains(QStringLiteral("Popup PageOrder.TWorkflowAlbum already opened")));
    config->Save();

    // The program starts again on the same settings file.
    closeWindow();
    config = newConfig();
    config->Load();
    // One key, although the hint was asked for twice: a refusal adds no second entry.
    EXPECT_EQ(config->PopupHelpOpened(), QStringLiteral("PageOrder.TWorkflowAlbum"));
    open();
    window->setWorkflowType(TWorkflowAlbum);
    // The window is new, so only the list read back from the file can refuse the hint.
    EXPECT_FALSE(show<TCtrlPopupHelpInfoPageOrder>());
    // Clearing the cache empties the list.
    config->getPopupHelpOpenedList().clear();
    EXPECT_TRUE(show<TCtrlPopupHelpInfoPageOrder>());
    // Another workflow is another kind.
    window->setWorkflowType(TWorkflowCalendarMonthly);
    // The album key was stored again just above; the calendar hint still shows because the
    // workflow is part of the key.
    EXPECT_TRUE(show<TCtrlPopupHelpInfoPageOrder>());
}

TEST_F(PopupHelpInfoTest, AtTheKioskAHintShowsOncePerOrder)
{
    open(TKDUseMode::Kiosk);
    window->setWorkflowType(TWorkflowCalendarMonthly);
    EXPECT_TRUE(show<TCtrlPopupHelpInfoPageOrder>());
    EXPECT_FALSE(show<TCtrlPopupHelpInfoPageOrder>());
    // At the kiosk the list in the settings stays empty; the memory of shown hints ends when the
    // order is replaced.
    EXPECT_TRUE(config->getPopupHelpOpenedList().isEmpty());
    // The next customer's order.
    window->order = std::make_unique<TPrintOrder>(static_cast<IMainFrame*>(window.get()));
    EXPECT_TRUE(show<TCtrlPopupHelpInfoPageOrder>());
}

TEST_F(PopupHelpInfoTest, PhotoBookVariantsHaveKeysOfTheirOwn)
{
    open();
    useAlbum(TAlbumProduct::afpp_one);
    EXPECT_TRUE(show<TCtrlPopupHelpInfoPhotoMin>(20));
    useAlbum(TAlbumProduct::afpp_multi);
    // Same workflow and same count of 20, but the frames per page change the end of the key from
    // One to Multi, so the hint shows once more.
    EXPECT_TRUE(show<TCtrlPopupHelpInfoPhotoMin>(20));
    EXPECT_FALSE(show<TCtrlPopupHelpInfoPhotoMin>(20));
    EXPECT_EQ(config->getPopupHelpOpenedList(),
              (QStringList{QStringLiteral("PhotoMin.TWorkflowAlbum.One"), QStringLiteral("PhotoMin.TWorkflowAlbum.Multi")}));
    // The blank book has no ok hint; the one-photo book's reads "Please press Next".
    useAlbum(TAlbumProduct::afpp_none);
    EXPECT_FALSE(show<TCtrlPopupHelpInfoPhotoOk>());
    EXPECT_TRUE(traced().contains(QStringLiteral("No ok popup if album is blank")));
    useAlbum(TAlbumProduct::afpp_one);
    window->popupCloseAll();
    // Opened without show(), which would close the box before its text and buttons could be read.
    openPopupHelpInfo<TCtrlPopupHelpInfoPhotoOk>(window.get());
    EXPECT_EQ(w<QLabel>(QStringLiteral("LabelPopupHelpInfoText"))->text(), QStringLiteral("Please press Next to continue"));
    EXPECT_FALSE(w<QPushButton>(QStringLiteral("ButtonPopupHelpInfoCancel"))->isVisible());
    EXPECT_TRUE(config->getPopupHelpOpenedList().contains(QStringLiteral("PhotoOk.TWorkflowAlbum.One")));
    QTest::mouseClick(w<QPushButton>(QStringLiteral("ButtonPopupHelpInfoOk")), Qt::LeftButton);
    EXPECT_FALSE(top<TCtrlPopupHelpInfoPhotoOk>());
}

TEST_F(PopupHelpInfoTest, ThePhotoCountHintSpeaksOfTheProductBeingMade)
{
    open();
    struct Case {
        TWorkflowType type;
        QString title;
    };
    const Case cases[] = {
        {TWorkflowCard, QStringLiteral("Please select at least 2 photos for your card")},
        {TWorkflowCalendarMonthly, QStringLiteral("Please select at least 2 photos for your calendar")},
        {TWorkflowDesignerPrint, QStringLiteral("Please select at least 2 photos for your designer print")},
    };
    for (const Case& c : cases) {
        window->popupCloseAll();
        config->getPopupHelpOpenedList().clear();
        window->setWorkflowType(c.type);
        openPopupHelpInfo<TCtrlPopupHelpInfoPhotoMin>(window.get(), 2);
        ASSERT_TRUE(top<TCtrlPopupHelpInfoPhotoMin>()) << c.title.toStdString();
        EXPECT_EQ(w<QGroupBox>(QStringLiteral("GroupBoxPopupHelpInfo"))->title(), c.title);
        EXPECT_FALSE(w<QLabel>(QStringLiteral("LabelPopupHelpInfoText"))->text().contains(QStringLiteral("book")))
            << c.title.toStdString();
    }
    // The photo book keeps its word on the automatic layout.
    window->popupCloseAll();
    useAlbum(TAlbumProduct::afpp_multi);
    // The last pass of the loop left only the designer print's key in the list, so the book's hint
    // is still free to show.
    openPopupHelpInfo<TCtrlPopupHelpInfoPhotoMin>(window.get(), 20);
    EXPECT_TRUE(w<QLabel>(QStringLiteral("LabelPopupHelpInfoText"))->text().startsWith(
        QStringLiteral("We will automatically create your photo book")));
    window->popupCloseAll();
}

TEST_F(PopupHelpInfoTest, RefusedHintsLeaveNoKey)
{
    open();
    // The minimum already reached.
    TAlbumProduct* book = useAlbum(TAlbumProduct::afpp_multi);
    EXPECT_FALSE(show<TCtrlPopupHelpInfoPhotoMin>(0));
    EXPECT_TRUE(traced().contains(QStringLiteral("Too much photos selected")));
    // A refusal stores no key, so the hint can still show later for a book that lacks photos.
    EXPECT_TRUE(config->getPopupHelpOpenedList().isEmpty());
    (void)book;
    // No photo-count hint for prints: the opening fails.
    window->setWorkflowType(TWorkflowPrint);
    window->popupCloseAll();
    // Prints are an error here and not a quiet refusal: the exception passes through
    // openPopupHelpInfo() to the caller.
    EXPECT_THROW(openPopupHelpInfo<TCtrlPopupHelpInfoPhotoMin>(window.get(), 3), EToDo);
    window->popupCloseAll();
    closeWindow();
    // The page-order hint never shows on a phone.
    open(TKDUseMode::Mobile, QSize(414, 896));
    window->setWorkflowType(TWorkflowAlbum);
    EXPECT_FALSE(show<TCtrlPopupHelpInfoPageOrder>());
    EXPECT_TRUE(traced().contains(QStringLiteral("Not on mobile")));
}

TEST_F(PopupHelpInfoTest, AnUntitledHintIsLowerAndPrintSelectionPlacesItsIcon)
{
    open();
    window->setWorkflowType(TWorkflowPrint);
    openPopupHelpInfo<TCtrlPopupHelpInfoPrintSelection>(window.get());
    auto popup = top<TCtrlPopupHelpInfoPrintSelection>();
    ASSERT_TRUE(popup);
    settle();
    auto* box = w<QGroupBox>(QStringLiteral("GroupBoxPopupHelpInfo"));
    EXPECT_EQ(platform::styleLookup(box), QStringLiteral("GroupBoxSimpleStyleWithoutTitle"));
    EXPECT_EQ(box->height(), 260);
    auto* text2 = w<QLabel>(QStringLiteral("LabelPopupHelpInfoText2"));
    EXPECT_TRUE(text2->isVisible());
    EXPECT_EQ(text2->text(), QStringLiteral("Press"));
    ASSERT_NE(popup->ButtonFullscreen(), nullptr);
    EXPECT_TRUE(popup->ButtonFullscreen()->isVisible());
    EXPECT_GT(popup->ButtonFullscreen()->x(), text2->width() / 2);
    window->popupCloseAll();
    // Closing lets go of the icon button: the accessor gives null even though the test still holds
    // the popup object.
    EXPECT_EQ(popup->ButtonFullscreen(), nullptr);

    // A titled hint keeps the titled look and its design height.
    useAlbum(TAlbumProduct::afpp_multi);
    openPopupHelpInfo<TCtrlPopupHelpInfoPhotoMin>(window.get(), 20);
    settle();
    // The box is the same widget as before, filled again by the second hint, so the pointer taken
    // above still serves.
    EXPECT_EQ(box->title(), QStringLiteral("Please select at least 20 photos for your book"));
    // 100 pixels more than the untitled hint's 260: the lower height does not stick to the shared
    // box.
    EXPECT_EQ(box->height(), 360);
}
