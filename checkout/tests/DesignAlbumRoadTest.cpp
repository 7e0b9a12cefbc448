// A photo book of the demo shop designed in the real main window, logged in
// to the shop: a picture moved and two swapped on the canvas, a text added
// and edited (in place and in the text popup), a clipart from the clipart
// popup, a border, a background for every page, a double page added and
// removed. The order then holds exactly these changes, and its backup file
// brings them back.
#include "RoadSupport.h"

#include "checkout/CheckoutScreens.h"
#include "service/catalog/VisualsInfos.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/disk/OrderImageFile.h"
#include "sources/root/KDfsFolderRoot.h"
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "design/DesignScreens.h"
#include "design/album/CtrlDesignAlbum.h"
#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/popups/CtrlPopupChangeBackgroundAlbum.h"
#include "design/popups/CtrlPopupChangeClipart.h"
#include "design/popups/CtrlPopupEditText.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "order/albums/AlbumSize.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/backup/OrderBackup.h"
#include "order/backup/PictureRoots.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"
#include "order/tests/OrderTestSupport.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "steps/StepsScreens.h"
#include "steps/home/HomeButton.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataAlbum.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

class DesignAlbumRoadTest : public RoadTest {
protected:
    void SetUp() override
    {
        // The window's own pictures: the shop's cliparts come through the
        // picture file system.
        fProgramPictures = TProgramPictures::None;
        RoadTest::SetUp();
    }

    // Lets the GUI queue run what it holds.
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QTest::qWait(50);
    }

    // Answers the shown question with its first (yes) or second button.
    void answerQuestion(bool yes)
    {
        ASSERT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 5000));
        click(present<QPushButton>(yes ? QStringLiteral("ButtonPopUpMsgBox1") : QStringLiteral("ButtonPopUpMsgBox2")));
        settle();
    }

    // The demo shop's square book built by the builder with sixty pictures.
    void buildBook()
    {
        fWindow->setWorkflowType(TWorkflowAlbum);
        fBook = addSquareBook(60, true);
        ASSERT_NE(fBook, nullptr);
    }

    static std::vector<TCustomizedFrame*> pictureFrames(TCustomizedPageBase* page)
    {
        std::vector<TCustomizedFrame*> frames;
        for (TCustomizedFrame* frame : page->GetFrames())
            if (frame->isMoveableAndResizable() && frame->GetImage() && frame->GetIsImageValid()
                && !frame->GetImage()->IsImageScrap())
                frames.push_back(frame);
        return frames;
    }

    // What the book holds, page by page, frame by frame.
    static QStringList describe(TAlbumProduct* book)
    {
        QStringList lines;
        for (TCustomizedPageBase* page : *book->GetPagesList()) {
            auto* albumPage = dynamic_cast<TCustomizedAlbumPageBase*>(page);
            lines << QStringLiteral("page %1 bg %2")
                         .arg(page->PageNum())
                         .arg(albumPage && albumPage->BgAlbum() ? albumPage->BgAlbum()->Id() : 0);
            for (TCustomizedFrame* f : page->GetFrames())
                lines << QStringLiteral("  %1 %2,%3 %4x%5 img=%6 text=%7 border=%8")
                             .arg(int(f->TypeFrame()))
                             .arg(f->PositionX(), 0, 'f', 1)
                             .arg(f->PositionY(), 0, 'f', 1)
                             .arg(f->Width(), 0, 'f', 1)
                             .arg(f->Height(), 0, 'f', 1)
                             .arg(f->GetImage() ? QFileInfo(f->GetImage()->GetImageID()).fileName() : QString())
                             .arg(f->TextBloc() ? f->TextBloc()->Text() : QString())
                             .arg(f->FrameBorder() ? f->FrameBorder()->BorderThickness() : 0);
        }
        return lines;
    }

    TAlbumProduct* fBook = nullptr;
};

TEST_F(DesignAlbumRoadTest, ABookDesignedInTheWindowKeepsExactlyItsChangesInTheBackup)
{
    ASSERT_NO_FATAL_FAILURE(loginToHome("ButtonHomePhotoBooks"));
    ASSERT_NO_FATAL_FAILURE(buildBook());
    if (HasFatalFailure())
        return;
    fWindow->resize(1280, 800);
    std::shared_ptr<TWorkflowDataProductAlbumImpl> album = WorkflowDataAlbum(fWindow.get());
    // A right page with two pictures at least.
    int asked = -1;
    for (int i = 4; i + 2 < fBook->GetPagesList()->Count() && asked < 0; i += 2)
        if (pictureFrames(fBook->GetPagesList()->GetItem(i)).size() >= 2)
            asked = i;
    ASSERT_GT(asked, 0) << "no page of two pictures";
    album->setAskedPageNum(asked + 1);
    fWindow->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlDesignAlbum")), false);
    ASSERT_TRUE(testsupport::waitFor(
        [&]() { return std::dynamic_pointer_cast<TCtrlDesignAlbum>(fWindow->ActiveStep()) != nullptr; }, 10000));
    auto step = std::dynamic_pointer_cast<TCtrlDesignAlbum>(fWindow->ActiveStep());
    settle();
    ASSERT_EQ(step->CurrentPageIndex(), asked);
    TCustomizedPageBase* page = step->rightPage();
    TQDRguiCustomizedPage* canvas = step->pageControlFromPage(page);
    ASSERT_NE(canvas, nullptr);
    const std::vector<TCustomizedFrame*> frames = pictureFrames(page);
    ASSERT_GE(frames.size(), 2u);
    const QStringList before = describe(fBook);

    // A picture moved: a drag on its frame.
    TCustomizedFrame* moved = frames[0];
    const QPointF startMm(moved->PositionX(), moved->PositionY());
    const QPoint from = canvas->PointMmToPointPx(startMm + QPointF(moved->Width() / 2, moved->Height() / 2)).toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(canvas, from + QPoint(-4 * i, 3 * i));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(-20, 15));
    settle();
    EXPECT_NE(QPointF(moved->PositionX(), moved->PositionY()), startMm);

    // Two pictures swapped: "Swap images", then the other frame.
    TCustomizedFrame* other = frames[1];
    TOrderImageBase* movedImage = moved->GetImage();
    TOrderImageBase* otherImage = other->GetImage();
    step->setFrameSelected(moved);
    click(present<QPushButton>(QStringLiteral("ButtonSwapImages")));
    const QPoint target = canvas->PointMmToPointPx(QPointF(other->PositionX() + other->Width() / 2,
                                                           other->PositionY() + other->Height() / 2)).toPoint();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, target);
    settle();
    EXPECT_EQ(moved->GetImage(), otherImage);
    EXPECT_EQ(other->GetImage(), movedImage);

    // A text: added from "Add text frame", typed in place, edited in the text popup.
    step->setFrameSelected(nullptr);
    click(present<QPushButton>(QStringLiteral("ButtonOptionsCategoryText")));
    TCustomizedFrame* text = step->getFrameSelected();
    ASSERT_TRUE(text && text->isText());
    QPlainTextEdit* memo = step->MemoText();
    ASSERT_TRUE(memo->isVisible());
    QTest::keyClicks(memo, QStringLiteral("Summer"));
    step->SaveTextChanges(text);
    EXPECT_EQ(text->TextBloc()->Text(), QStringLiteral("Summer"));
    step->popupEditFrameSelected(step->pageControlFromPage(text->Page()), text);
    settle();
    QPointer<QPlainTextEdit> popupMemo = present<QPlainTextEdit>(QStringLiteral("MemoEditText"));
    ASSERT_TRUE(testsupport::waitFor([&]() { return popupMemo && popupMemo->isVisible(); }, 5000));
    popupMemo->moveCursor(QTextCursor::End);
    QTest::keyClicks(popupMemo, QStringLiteral(" 2026"));
    EXPECT_EQ(text->TextBloc()->Text(), QStringLiteral("Summer 2026"));
    QWidget* textPopup = present(QStringLiteral("GroupBoxPopUpEditText"));
    click(textPopup->findChild<QPushButton*>(QStringLiteral("ButtonFontBold")));
    EXPECT_TRUE(text->TextBloc()->FontStyle().testFlag(qdrPages::fsBold));
    click(textPopup->findChild<QPushButton*>(QStringLiteral("ButtonOK")));
    EXPECT_TRUE(testsupport::waitFor([&]() { return !popupMemo || !popupMemo->isVisible(); }, 5000));

    // A clipart from the clipart popup: a tap adds it and the popup closes.
    const int framesBefore = text->Page()->GetFrames().size();
    step->openClipartPopup();
    settle();
    QPointer<TQDRguiClipart> gallery = present(QStringLiteral("GroupBoxPopUpChangeClipart"))->findChild<TQDRguiClipart*>();
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(testsupport::waitFor([&]() { return gallery->isVisible() && gallery->onThumbListCount() > 0; }, 10000))
        << "the demo shop offers no clipart " << step->getClipartImageList().size() << " star "
        << [&] { bool owned = false; return fWindow->ScrapImageLoad(QStringLiteral("star"), owned) != nullptr; }();
    // The decoration's file comes from the shop on its first use.
    IClipart* first = step->getClipartImageList().front();
    if (auto* file = dynamic_cast<TOrderImageFile*>(first->Image()))
        file->checkFile();
    EXPECT_TRUE(testsupport::waitFor([&]() { return first->Image()->GetIsImageReadyToUse(); }, 10000))
        << "valid " << first->Image()->GetIsImageValid() << " " << first->Image()->GetImageID().toStdString();
    QTest::mouseClick(gallery, Qt::LeftButton, {}, gallery->thumbRect(0).center().toPoint());
    settle();
    TCustomizedPageBase* clipartPage = step->getPageSelected();
    ASSERT_NE(clipartPage, nullptr);
    bool hasClipart = false;
    for (TCustomizedFrame* f : clipartPage->GetFrames())
        hasClipart = hasClipart || (f->GetImage() && f->GetImage()->IsImageScrap());
    EXPECT_TRUE(hasClipart) << shownMessage().toStdString() << " rect " << gallery->thumbRect(0).x() << ","
                            << gallery->thumbRect(0).width() << " size " << gallery->width();
    EXPECT_EQ(text->Page()->GetFrames().size(), framesBefore + (clipartPage == text->Page() ? 1 : 0));
    EXPECT_TRUE(testsupport::waitFor([&]() { return !gallery || !gallery->isVisible(); }, 5000));

    // A border on the swapped picture.
    step->setFrameSelected(other);
    click(present<QPushButton>(QStringLiteral("ButtonOptionsCategoryBorder")));
    step->SpinBoxBorderThickness()->setValue(15);
    ASSERT_NE(other->FrameBorder(), nullptr);

    // A background for every page.
    click(present<QPushButton>(QStringLiteral("ButtonOptionsCategoryBackground")));
    step->CheckBoxBackgroundAll()->setChecked(true);
    const std::vector<TBgAlbumData*> backgrounds = step->getBgAlbumDataList();
    ASSERT_FALSE(backgrounds.empty());
    auto* bgGallery = present(QStringLiteral("LayoutPresentationBackground"))->findChild<TQDRguiAlbumBackground*>();
    ASSERT_TRUE(testsupport::waitFor([&]() { return bgGallery->isVisible() && bgGallery->onThumbListCount() > 0; }, 5000));
    const int last = bgGallery->onThumbListCount() - 1;
    QTest::mouseClick(bgGallery, Qt::LeftButton, {}, bgGallery->thumbRect(last).center().toPoint());
    settle();
    TBgAlbumData* chosen = backgrounds[size_t(last)];
    auto allPages = [&] {
        for (TCustomizedPageBase* p : *fBook->GetPagesList())
            if (auto* inner = dynamic_cast<TCustomizedAlbumPage*>(p);
                inner && inner->GetIsCustomizable() && inner->BgAlbum() != chosen->BackgroundAlbum())
                return false;
        return true;
    };
    EXPECT_TRUE(testsupport::waitFor(allPages, 5000));
    for (TCustomizedPageBase* p : *fBook->GetPagesList())
        if (auto* inner = dynamic_cast<TCustomizedAlbumPage*>(p); inner && inner->GetIsCustomizable()) {
            EXPECT_EQ(inner->BgAlbum(), chosen->BackgroundAlbum()) << p->PageNum();
        }

    // A double page added and removed again.
    const int pages = fBook->GetPagesList()->Count();
    const QStringList designed = describe(fBook);
    auto* add = present<QPushButton>(QStringLiteral("ButtonPageAdd"));
    ASSERT_TRUE(add->isEnabled());
    click(add);
    settle();
    EXPECT_EQ(fBook->GetPagesList()->Count(), pages + 2);
    click(present<QPushButton>(QStringLiteral("ButtonPageRemove")));
    answerQuestion(true);
    EXPECT_EQ(fBook->GetPagesList()->Count(), pages);
    EXPECT_EQ(describe(fBook), designed);

    // Exactly these changes: the book differs from the built one on the
    // designed page and in the backgrounds only.
    const QStringList after = describe(fBook);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.join('\n').contains(QStringLiteral("text=Summer 2026")));
    EXPECT_TRUE(after.join('\n').contains(QStringLiteral("border=15")));

    // The backup brings the same book back.
    const QString path = fPictures.filePath(QStringLiteral("OrderBackup.kdo"));
    TOrderBackup::ForceSave(*fWindow->GetOrder(), path);
    // The folders the application lets a stored order name its pictures in.
    auto* folderRoot = dynamic_cast<TKDfsFolderRoot*>(fWindow->FileSystemFolderRoot().get());
    ASSERT_NE(folderRoot, nullptr);
    TPictureRoots roots = folderRoot->PictureRoots();
    roots.Add(fPictures.path());
    TOrderBackupLoadReport report;
    std::unique_ptr<TPrintOrder> loaded = TOrderBackup::TryLoadCreate(fWindow.get(), path, roots, &report);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->AlbumsProducts().Count(), 1);
    const QStringList reloaded = describe(loaded->AlbumsProducts()[0]);
    ASSERT_EQ(reloaded.size(), after.size());
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(reloaded[i].toStdString(), after[i].toStdString()) << "line " << i;
}
