#pragma once
// The road tests' fixture: the real main window as the application builds it
// (every screen of the customer's roads in its step table, the application's
// picture sources and popups) against a demo shop of its own, driven through
// named components as a customer drives it: logged in, a tile tapped,
// pictures added with "Add Photos", the cart, the recap and the send. After
// a send the demo shop's sub-orders are read back: their records, their lab
// order files and their pictures.

#include "SendingDemoShopSupport.h"

#include "checkout/CheckoutScreens.h"
#include "design/DesignScreens.h"
#include "foundation/tools/AppTools.h"
#include "order/albums/AlbumSize.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/tests/OrderTestSupport.h"
#include "steps/workflow/WorkflowDataAlbum.h"
#include "order/workflow/WorkflowDataProductBase.h"
#include "shell/controllers/AppDate.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/res/ShopPictures.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/StepsScreens.h"
#include "steps/card/CtrlCardBackground.h"
#include "steps/home/HomeButton.h"
#include "steps/print/CtrlPrintCropCheck.h"
#include "steps/print/CtrlProductChoicePrint.h"
#include "steps/select/CtrlSelectImagePrint.h"
#include "shell/popups/CtrlPopupMsgBox.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "steps/workflow/WorkflowDataPrint.h"
#include "testsupport/SourceTree.h"
#include "widgets/dragdrop/DraggedImages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>

class RoadTest : public SendingShopTest {
protected:
    // The program's own pictures (the home tiles' ones, the drop example of
    // empty frames) as the window gets them.
    enum class TProgramPictures {
        Placeholder, // a grey picture that is no photo, as the drop example is
        PlainFiles,  // plain light grey files, valid pictures
        Application, // the application's own, as the customer sees them
        None,        // none: the window's default
    };

    void SetUp() override
    {
        SendingShopTest::SetUp();
        StepsWorkflowDataRegister();
        StepsScreensRegister();
        CheckoutScreensRegister();
        DesignScreensRegister();
        // The shop's design thumbnails, as the application installs them.
        TBgAlbumData::ThumbnailFactory = [](IMainFrame* frame, int vignetteId) -> TOrderImageBase* {
            return new TResWebSvcVignetteBg(frame, vignetteId);
        };
    }

    void TearDown() override
    {
        // A send still rendering or uploading ends first: its tasks use the
        // order that closing the window frees.
        if (fWindow)
            if (auto sending = std::dynamic_pointer_cast<TCtrlImgSend>(fWindow->ActiveStep()))
                testsupport::waitFor([&]() { return !sending->IsRunning() && !sending->isWaiting(); }, 300000);
        TDraggedFileSystemFiles::SetFileChooser(nullptr);
        SendingShopTest::TearDown();
        TBgAlbumData::ThumbnailFactory = nullptr;
    }

    // The application's picture sources (the data source, the picture file
    // system without removable media, the files of the open dialog) and the
    // program's own pictures.
    void windowOptions(TMainNaviOptions& options) override
    {
        options.workflowDataSourceFactory = [](IMainFrame* frame) -> IWorkflowDataSourcePtr {
            return std::make_shared<TWorkflowDataSource>(frame);
        };
        options.folderRootFactory = [this](IMainFrame* frame, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
            return TKDfsFolderRoot::Create(frame, fSettings->CalcImagesCachePath(), nullptr, copyQueue);
        };
        options.draggedFilesFactory = makeDraggedFilesSet;
        switch (fProgramPictures) {
        case TProgramPictures::None:
            break;
        case TProgramPictures::Application:
            options.resImageFactory = [](IMainFrame* frame, const QString& name, const QString& extension) -> TOrderImagePtr {
                return std::make_unique<TImageExeResource>(frame, name, extension);
            };
            break;
        case TProgramPictures::PlainFiles:
            options.resImageFactory = [this](IMainFrame*, const QString& name, const QString& extension) -> TOrderImagePtr {
                const QString path = fResFolder.filePath(name + QLatin1Char('.') + extension);
                if (!QFileInfo::exists(path)) {
                    QImage img(300, 300, QImage::Format_RGB32);
                    img.fill(QColor(0xE8, 0xEA, 0xED));
                    img.save(path, "JPG");
                }
                return std::make_unique<TImageFileResource>(path, name);
            };
            break;
        case TProgramPictures::Placeholder:
            options.resImageFactory = [this](IMainFrame*, const QString& name, const QString&) -> TOrderImagePtr {
                const QString path = fResFolder.filePath(name + QStringLiteral(".jpg"));
                if (!QFile::exists(path)) {
                    QImage grey(120, 120, QImage::Format_RGB32);
                    grey.fill(Qt::lightGray);
                    grey.save(path, "JPG");
                }
                return std::make_unique<TPlaceholderPicture>(QStringLiteral("res:/") + name, path);
            };
            break;
        }
    }

    class TPlaceholderPicture : public TOrderImageFile {
    public:
        using TOrderImageFile::TOrderImageFile;
        bool GetIsImageValid() override { return false; }
        bool GetIsImageValidOrBroken() override { return false; }
    };

    // The demo shop again, on a copy of its fixture changed by edit (file
    // name to its JSON object).
    void restartShopWithFixture(const std::function<void(const QString&, QJsonObject&)>& edit)
    {
        const QString fixture = fFixture.filePath(QStringLiteral("fixture"));
        QDir().mkpath(fixture);
        const QDir source(testsupport::sourcePath(QStringLiteral("tools/demoshop/fixture")));
        for (const QString& name : source.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile in(source.filePath(name));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            const QJsonDocument document = QJsonDocument::fromJson(in.readAll());
            QByteArray bytes = document.toJson();
            if (document.isObject()) {
                QJsonObject object = document.object();
                edit(name, object);
                bytes = QJsonDocument(object).toJson();
            }
            QFile out(fixture + QLatin1Char('/') + name);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        fShop.reset();
        TDemoShopProcess::TOptions options;
        options.extraArgs << QStringLiteral("--fixture") << fixture;
        fShop = std::make_unique<TDemoShopProcess>(options);
        ASSERT_TRUE(fShop->Error().isEmpty()) << fShop->Error().toStdString();
        fSettings->SetServerUrl(fShop->BaseUrl());
    }

    // ---- where the customer is ------------------------------------------

    static TWorkflowStep step(const char* name) { return TWorkflowStepClasses::Step(QLatin1String(name)); }

    QString stepName() const
    {
        return fWindow->WorkflowStep() ? QString::fromLatin1(fWindow->WorkflowStep()->className()) : QStringLiteral("no step");
    }

    bool isOn(const char* name, int timeoutMs = 30000)
    {
        const bool on = testsupport::waitFor([&]() { return fWindow->WorkflowStep() == step(name); }, timeoutMs);
        if (!on)
            ADD_FAILURE() << "on " << stepName().toStdString() << " instead of " << name
                          << ", message: " << shownMessage().toStdString()
                          << ", popup: " << (fWindow->popupShownGet(0) ? typeid(*fWindow->popupShownGet(0)).name() : "none");
        return on;
    }

    // The visible component of that name (the last one made) once one
    // shows, else any of that name.
    template <class T = QWidget>
    T* named(const QString& name, int timeoutMs = 10000)
    {
        T* found = nullptr;
        testsupport::waitFor(
            [&]() {
                found = nullptr;
                for (T* w : fWindow->findChildren<T*>(name))
                    if (w->isVisible())
                        found = w;
                return found != nullptr;
            },
            timeoutMs);
        return found ? found : fWindow->findChild<T*>(name);
    }

    // The component of that name once it exists, shown or not (for what a
    // test expects hidden).
    template <class T = QWidget>
    T* present(const QString& name, int timeoutMs = 10000)
    {
        T* found = nullptr;
        testsupport::waitFor([&]() { return (found = fWindow->findChild<T*>(name)) != nullptr; }, timeoutMs);
        return found;
    }

    // Whether a component of that name shows now.
    bool shown(const char* name)
    {
        for (QWidget* w : fWindow->findChildren<QWidget*>(QLatin1String(name)))
            if (w->isVisible())
                return true;
        return false;
    }

    // The names of the visible buttons of the window, for a failure's message.
    QStringList visibleNames()
    {
        QStringList names;
        for (QWidget* w : fWindow->findChildren<QWidget*>())
            if (w->isVisible() && !w->objectName().isEmpty() && w->objectName().startsWith(QLatin1String("Button")))
                names << w->objectName();
        names.removeDuplicates();
        return names;
    }

    QString topBarTitle()
    {
        QString text;
        if (auto screen = fWindow->ActiveStep())
            screen->OnGetTopBarTitle(text);
        return text;
    }

    QString altInfo()
    {
        QString text;
        if (auto screen = fWindow->ActiveStep())
            screen->OnGetTopBarAltInfo(text);
        return text;
    }

    // The texts of the visible print choice tiles.
    QStringList choiceTexts()
    {
        QStringList texts;
        for (auto* tile : fWindow->findChildren<TProductChoicePrintButton*>())
            if (tile->isVisible())
                texts << tile->text();
        return texts;
    }

    int visibleChoices() { return int(choiceTexts().size()); }

    // The pictures' tiles of the print picture selection, in reading order.
    std::vector<TKDguiVarSizeListViewPrintCtrlImg*> printTiles()
    {
        std::vector<TKDguiVarSizeListViewPrintCtrlImg*> shown;
        for (auto* control : fWindow->findChildren<TKDguiVarSizeListViewPrintCtrlImg*>())
            if (control->isVisible() && control->PrintItem() && control->PrintItem()->IsMainItem())
                shown.push_back(control);
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        return shown;
    }

    // The frames of a product that hold a picture of the customer's.
    static int filledFrames(TProduct* product)
    {
        int filled = 0;
        for (TCustomizedPageBase* page : *product->GetPagesList())
            for (TCustomizedFrame* frame : *page->FramesList())
                if (TWorkflowDataProductBase::frameFillable(frame) && !TWorkflowDataProductBase::frameEmpty(frame))
                    ++filled;
        return filled;
    }

    // ---- the customer's gestures ------------------------------------------

    // A tap in the middle of the component (or at a point of it) once it is
    // shown and enabled.
    void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&]() { return widget->isVisible() && widget->isEnabled(); }, 20000))
            << qPrintable(widget->objectName());
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.x() < 0 ? widget->rect().center() : at);
    }

    void click(const char* name)
    {
        QWidget* widget = named(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name << " not among " << visibleNames().join(QLatin1Char(' ')).toStdString();
        click(widget);
    }

    // Answers the question box with its button of that text; the question.
    QString answer(const QString& text)
    {
        QPushButton* found = nullptr;
        testsupport::waitFor(
            [&]() {
                for (auto* button : fWindow->findChildren<QPushButton*>())
                    if (button->isVisible() && button->text() == text &&
                        button->objectName().startsWith(QStringLiteral("ButtonPopUpMsgBox")))
                        found = button;
                return found != nullptr;
            },
            10000);
        const QString question = shownMessage();
        EXPECT_NE(found, nullptr) << "no button " << text.toStdString() << " for " << question.toStdString();
        if (found)
            QTest::mouseClick(found, Qt::LeftButton);
        runGui();
        return question;
    }

    void answerYes() { answer(QStringLiteral("Yes")); }

    // The help a step brings (a first picture, a picture count): closed
    // when it shows.
    void closeHintIfShown()
    {
        testsupport::waitFor([&]() { return !fWindow->GuiQueue()->hasTasks(); }, 5000);
        if (auto* ok = fWindow->findChild<QPushButton*>(QStringLiteral("ButtonPopupHelpInfoOk")); ok && ok->isVisible())
            QTest::mouseClick(ok, Qt::LeftButton);
        testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 5000);
    }

    // The help popup's button once the help shows, else null.
    QPushButton* helpButton(int timeoutMs = 30000)
    {
        QPushButton* ok = nullptr;
        testsupport::waitFor(
            [&]() {
                ok = fWindow->findChild<QPushButton*>(QStringLiteral("ButtonPopupHelpInfoOk"));
                return ok && ok->isVisible();
            },
            timeoutMs);
        return ok && ok->isVisible() ? ok : nullptr;
    }

    // The product information popup's "Add to order": the popup closes and
    // none follows, or, with questionFollows, the question box it leads to
    // takes its place (it may come at once, before any wait sees no popup).
    void orderFromDescription(bool questionFollows = false)
    {
        click("ButtonPopupProductInfoOrder");
        if (!questionFollows) {
            ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 10000));
            return;
        }
        ASSERT_TRUE(testsupport::waitFor(
            [&]() { return std::dynamic_pointer_cast<TCtrlPopupMsgBox>(fWindow->popupShownGet(0)) != nullptr; },
            10000));
    }

    // count camera pictures of size in the demo folder, named stem01.jpg...,
    // each its own colour with a darker square; with portraitEvery, every
    // portraitEvery-th one turned upright.
    QStringList demoPictures(const QString& stem, int count, QSize size = QSize(1800, 1200), int portraitEvery = 0)
    {
        const QString folder = fWindow->Config()->CalcDemoImagePath();
        QDir().mkpath(folder);
        QStringList files;
        for (int i = 0; i < count; ++i) {
            const QSize shape = portraitEvery > 0 && (i + 1) % portraitEvery == 0 ? size.transposed() : size;
            const bool portrait = shape.width() < shape.height();
            QImage img(shape, QImage::Format_RGB32);
            img.fill(QColor::fromHsv((int(stem.size()) * 50 + 29 * i) % 360, 140, 210));
            QPainter painter(&img);
            painter.fillRect(portrait ? QRect(shape.width() / 4, shape.height() / 3, shape.width() / 2, shape.height() / 3)
                                      : QRect(shape.width() / 3, shape.height() / 4, shape.width() / 3, shape.height() / 2),
                             Qt::darkBlue);
            painter.end();
            const QString path = QDir(folder).filePath(QStringLiteral("%1%2.jpg").arg(stem).arg(i + 1, 2, 10, QLatin1Char('0')));
            EXPECT_TRUE(img.save(path, "JPG"));
            files << path;
        }
        return files;
    }

    // The open dialog of "Add Photos" answers these files.
    void chooseFiles(const QStringList& files)
    {
        TDraggedFileSystemFiles::SetFileChooser([files](const QString&, const QString&) { return files; });
    }

    // ---- logged in --------------------------------------------------------

    // Logged in, the shop's message and privacy policy accepted, on the
    // home screen with the catalogue whole, online (and that tile of the
    // home screen shown, when named).
    void loginToHome(const char* tileShown = nullptr)
    {
        start();
        loginWith(Login, Password);
        ASSERT_TRUE(waitConnected());
        ASSERT_TRUE(testsupport::waitFor([&]() { return !shownMessage().isEmpty(); }, 60000));
        closeMessage();
        auto* agree = named<QPushButton>(QStringLiteral("btnPopUpWebBrowserAccept"), 60000);
        ASSERT_NE(agree, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&]() { return agree->isVisible(); }, 60000));
        QTest::mouseClick(agree, Qt::LeftButton);
        std::shared_ptr<TShopInfo> root = fWindow->GetWebSvcShopInfo();
        ASSERT_TRUE(root);
        ASSERT_TRUE(testsupport::waitFor(
            [&]() {
                return root->CommonLoaded() && root->ProdPrintLoaded() && root->ProdTplLoaded() && root->ProdBookLoaded();
            },
            60000));
        ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 10000));
        ASSERT_EQ(fWindow->KDConnectionMode(), 10) << "online upload";
        if (tileShown != nullptr) {
            ASSERT_NE(waitHomeTile(tileShown), nullptr);
        }
    }

    // Logged in as connect() logs in (a kiosk shows no shop popup), on the
    // home screen with its tiles.
    void connectedHome()
    {
        ASSERT_NO_FATAL_FAILURE(connect());
        ASSERT_NO_FATAL_FAILURE(waitHomeTile("ButtonHomePrints"));
    }

    // A tile of the home screen once its family is loaded.
    THomeButton* waitHomeTile(const char* name)
    {
        auto* tile = fWindow->findChild<THomeButton*>(QLatin1String(name));
        EXPECT_TRUE(testsupport::waitFor(
            [&]() { return tile && tile->isVisible() && tile->getVisibilityMode() == pvm_visible; }, 60000))
            << name;
        return tile;
    }

    // That tile of the home screen tapped, once its family is loaded.
    void homeTile(const char* name)
    {
        ASSERT_TRUE(isOn("TCtrlTileChoiceHomeProducts"));
        THomeButton* tile = waitHomeTile(name);
        ASSERT_NE(tile, nullptr);
        click(tile);
    }

    // A product family started as a customer starts it: its tile on the
    // home screen, or from the cart its tile of the cross-selling panel.
    void startFamily(const char* homeTileName, const char* cartTileButton)
    {
        if (fWindow->WorkflowStep() == step("TCtrlShoppingCart"))
            click(cartTileButton);
        else
            homeTile(homeTileName);
    }

    // ---- orders made through the order model -----------------------------

    // A picture of the customer's as the order model's tests make them.
    TTestImage* testPicture(const QString& name, QColor colour)
    {
        const QString path = fPictures.filePath(name + QStringLiteral(".png"));
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(colour);
        image.save(path);
        return new TTestImage(path);
    }

    // The demo shop's square photo book with its default backgrounds, built
    // by the book builder from count pictures of the customer's, its empty
    // frames then filled as the design step fills them.
    TAlbumProduct* addSquareBook(int count, bool multiplePerPage = false)
    {
        auto album = WorkflowDataAlbum(fWindow.get());
        TChoiceAlbumProduct* chosen = nullptr;
        for (TChoiceAlbumProduct* choice : album->getChoiceAlbumProductList())
            if (choice->fAlbum->AlbumPhotographeId() == 701)
                chosen = choice;
        EXPECT_NE(chosen, nullptr);
        if (chosen == nullptr)
            return nullptr;
        TAlbumProduct* book = fWindow->GetOrder()->AlbumProductAdd(chosen->fAlbum, 1);
        for (const TChoiceBackgroundRange& range : chosen->fChoiceBackgroundRangeList)
            if (range.fIsDefault)
                book->SetBackgroundRange(range.fBackgroundRange);
        QList<TOrderImageBase*> photos;
        for (int i = 0; i < count; ++i)
            photos << book->ImageUsedAdd(testPicture(QStringLiteral("book%1").arg(i), QColor::fromHsv(i * 6 % 360, 160, 200)));
        album->setCurrentAlbumProduct(book);
        if (multiplePerPage)
            album->SetNbFramesPerPage(TAlbumProduct::afpp_multi);
        album->BuildAlbumIfEmpty();
        int next = 0;
        for (TCustomizedPageBase* page : *book->GetPagesList())
            for (TCustomizedFrame* frame : *page->FramesList())
                if (frame->isImageCustomizable() && (!frame->GetImage() || !frame->GetIsImageValid()))
                    frame->SetImage(photos[next++ % photos.size()]);
        EXPECT_FALSE(book->IsEmpty()) << book->GetPagesList()->Count() << " pages";
        return book->IsEmpty() ? nullptr : book;
    }

    // ---- the print road ---------------------------------------------------

    // From the format groups (four of them) through the first group's
    // finishes (two) to the sizes of its glossy finish.
    void firstGroupGlossy()
    {
        ASSERT_TRUE(isOn("TCtrlProductChoicePrintGroup"));
        ASSERT_TRUE(testsupport::waitFor([&]() { return visibleChoices() == 4; }, 10000));
        click("ButtonPrintChoice1");
        ASSERT_TRUE(isOn("TCtrlProductChoicePrintSurface"));
        ASSERT_TRUE(testsupport::waitFor([&]() { return visibleChoices() == 2; }, 10000));
        click("ButtonPrintChoice1");
        ASSERT_TRUE(isOn("TCtrlProductSizePrint"));
    }

    // On the print picture selection: the files through "Add Photos" (each
    // printed once), then the first `taps` pictures of an empty selection
    // tapped once each (taps < 0: keep one print of every picture).
    void printPictures(const QStringList& files, int taps = -1)
    {
        ASSERT_TRUE(isOn("TCtrlSelectImagePrint"));
        chooseFiles(files);
        click("btnSelectImagePrintAddPhotos");
        const int count = int(files.size());
        ASSERT_TRUE(testsupport::waitFor(
            [&]() { return int(printTiles().size()) >= count && altInfo() == QStringLiteral("%1 print(s)").arg(count); },
            30000))
            << printTiles().size() << " tiles, " << altInfo().toStdString() << ", " << shownMessage().toStdString();
        closeHintIfShown();
        if (taps >= 0) {
            ASSERT_NO_FATAL_FAILURE(tapPictures(count, taps));
        }
    }

    // On the print picture selection of pictures listed already (a medium,
    // the order's): the first `taps` of them tapped once each, from no print.
    void tapPictures(int listed, int taps)
    {
        ASSERT_TRUE(isOn("TCtrlSelectImagePrint"));
        ASSERT_TRUE(testsupport::waitFor([&]() { return int(printTiles().size()) >= listed; }, 30000))
            << printTiles().size() << " tiles, " << shownMessage().toStdString();
        closeHintIfShown();
        if (!altInfo().isEmpty()) {
            click("btnSelectImagePrintSelectNone");
            answerYes();
            ASSERT_TRUE(testsupport::waitFor([&]() { return altInfo().isEmpty(); }, 10000)) << altInfo().toStdString();
        }
        for (int i = 0; i < taps; ++i) {
            TKDguiVarSizeListViewPrintCtrlImg* tile = printTiles()[size_t(i)];
            // Away from the corners, where the buttons are.
            click(tile, QPoint(tile->width() / 2, tile->height() / 2));
            ASSERT_TRUE(testsupport::waitFor([&]() { return altInfo() == QStringLiteral("%1 print(s)").arg(i + 1); },
                                             10000))
                << altInfo().toStdString();
        }
    }

    // From the picture selection through the crop check to the cart.
    void printsToCart()
    {
        click("btnSelectImagePrintPlaceOrder");
        ASSERT_TRUE(isOn("TCtrlPrintCropCheck"));
        click("btnPrintCropNext");
        ASSERT_TRUE(isOn("TCtrlShoppingCart"));
    }

    // ---- cards and designer prints ----------------------------------------

    // On the themes: the theme, the size, the design once its preview
    // shows, ordered from its description.
    void chooseCardDesign(const char* theme, const char* size, const char* design)
    {
        ASSERT_TRUE(isOn("TCtrlProductChoiceCardGroups"));
        click(theme);
        ASSERT_TRUE(isOn("TCtrlProductSizeCard"));
        click(size);
        ASSERT_TRUE(isOn("TCtrlCardBackground"));
        auto* tile = named<TCardBackgroundButton>(QLatin1String(design));
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&]() { return tile->PreviewPainted(); }, 30000));
        click(tile);
        ASSERT_NO_FATAL_FAILURE(orderFromDescription());
    }


    // From its theme on: poster, design, two pictures, filled by Autofill,
    // completed into the cart. listed > 0: the pictures of a medium are
    // listed already, all chosen with "Select All"; otherwise two come
    // through "Add Photos".
    void designerPrintToCart(int listed = 0)
    {
        ASSERT_NO_FATAL_FAILURE(chooseCardDesign("ButtonCardTheme101", "ButtonCardSize_205", "ButtonCardBackground321"));
        ASSERT_TRUE(isOn("TCtrlSelectImageCommon"));
        const int chosen = listed > 0 ? listed : 2;
        if (listed > 0) {
            closeHintIfShown();
            click("btnSelectImageCommonSelectAll");
            answerYes();
        } else {
            chooseFiles(demoPictures(QStringLiteral("poster"), 2, QSize(1500, 1000)));
            click("btnSelectImageCommonAddPhoto");
        }
        ASSERT_TRUE(testsupport::waitFor(
            [&]() {
                closeHintIfShown();
                TTemplateProduct* product = WorkflowDataCard(fWindow.get())->getCurrentCardProduct();
                return product && product->ImgsAvailableList()->Count() == chosen;
            },
            30000))
            << "message: " << shownMessage().toStdString();
        closeHintIfShown();
        click("btnSelectImageCommonPlaceOrder");
        ASSERT_TRUE(isOn("TCtrlDesignCard"));
        TTemplateProduct* product = WorkflowDataCard(fWindow.get())->getCurrentCardProduct();
        click("ButtonAutofill");
        ASSERT_TRUE(testsupport::waitFor([&]() { return filledFrames(product) > 0; }, 10000));
        click("ButtonCompleteProduct");
        ASSERT_TRUE(isOn("TCtrlShoppingCart"));
    }

    // ---- the checkout -----------------------------------------------------

    // The recap's terms read and agreed, when it asks for them.
    void agreeTerms()
    {
        auto* accept = present<QCheckBox>(QStringLiteral("checkBoxCguAccept"));
        if (accept != nullptr && accept->isVisible() && !accept->isChecked()) {
            QTest::mouseClick(named(QStringLiteral("labelCguAccept")), Qt::LeftButton);
            click("ButtonPopUpCguAgree");
            ASSERT_TRUE(testsupport::waitFor([&]() { return accept->isChecked(); }, 10000));
        }
    }

    // The cart's order button, then the recap with the shop's terms agreed
    // (when it asks for them) and "Place Order". At a kiosk the customer's
    // name and phone and standard printing come first.
    void orderFromCart(const std::function<void()>& onRecap = {})
    {
        click("ButtonShoppingCartOrder");
        auto on = [&](const char* name) { return fWindow->WorkflowStep() == step(name); };
        for (int asked = 0; asked < 3; ++asked) {
            ASSERT_TRUE(testsupport::waitFor(
                [&]() { return on("TCtrlOrderRecap") || on("TCtrlOrderInfosAskExpress") || on("TCtrlCustomerDetails"); },
                30000));
            const TWorkflowStep was = fWindow->WorkflowStep();
            if (on("TCtrlOrderInfosAskExpress")) {
                click("btnStandardPrinting");
            } else if (on("TCtrlCustomerDetails")) {
                for (const auto& [name, text] : {std::pair{"EditCustomerDetailsName", "Claire Martin"},
                                                 std::pair{"EditCustomerDetailsPhone", "06 12 34 56 78"}}) {
                    auto* edit = fWindow->findChild<QLineEdit*>(QLatin1String(name));
                    if (edit && edit->isVisible() && edit->text().isEmpty()) {
                        edit->setFocus();
                        QTest::keyClicks(edit, QLatin1String(text));
                    }
                }
                click("ButtonCustomerDetailsPlaceOrder");
            } else {
                break;
            }
            ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->WorkflowStep() != was; }, 30000));
        }
        ASSERT_TRUE(isOn("TCtrlOrderRecap"));
        if (onRecap)
            onRecap();
        ASSERT_NO_FATAL_FAILURE(agreeTerms());
        // The withdrawal date, today.
        auto* date = present<QLineEdit>(QStringLiteral("editPanelOrderRecapConsDate"));
        if (date != nullptr && date->isVisible() && date->text().trimmed().isEmpty()) {
            date->setFocus();
            QTest::keyClicks(date, appDateToStr(QDate::currentDate()));
            emit date->editingFinished();
        }
        // A narrow recap walks its sub-steps (information, delivery,
        // summary) with the same button first.
        for (int press = 0; press < 4 && fWindow->WorkflowStep() == step("TCtrlOrderRecap"); ++press) {
            click("btnPanelBottomRecapNext");
            testsupport::waitFor([&]() { return fWindow->WorkflowStep() != step("TCtrlOrderRecap"); }, 3000);
        }
    }

    // From the cart: "Checkout", the recap with the terms read and agreed,
    // "Place Order", and the sending step to its end (the order-sent popup
    // closed). The order then is archived and empty.
    void checkoutAndSend()
    {
        ASSERT_TRUE(isOn("TCtrlShoppingCart"));
        click("ButtonShoppingCartOrder");
        ASSERT_TRUE(isOn("TCtrlOrderRecap"));
        ASSERT_NE(present<QCheckBox>(QStringLiteral("checkBoxCguAccept")), nullptr);
        ASSERT_NO_FATAL_FAILURE(agreeTerms());
        click("btnPanelBottomRecapNext");
        ASSERT_TRUE(isOn("TCtrlImgSend"));
        std::shared_ptr<TCtrlImgSend> sending;
        ASSERT_TRUE(testsupport::waitFor(
            [&]() { return (sending = std::dynamic_pointer_cast<TCtrlImgSend>(fWindow->ActiveStep())) != nullptr; }, 10000));
        ASSERT_TRUE(testsupport::waitFor([&]() { return !sending->IsRunning() && !sending->isWaiting(); }, 300000))
            << "still sending";
        runGui();
        ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->GetOrder()->IsEmpty(); }, 30000))
            << "the order was not sent: " << shownMessage().toStdString() << " | "
            << sending->TitlesShown().join(QStringLiteral(" | ")).toStdString();
    }

    // The order-sent popup's text once it shows (it closes itself after a
    // while), empty when it never came.
    QString orderSentText(int timeoutMs = 180000)
    {
        QString shown;
        testsupport::waitFor(
            [&]() {
                auto* sent = fWindow->findChild<QLabel*>(QStringLiteral("LabelPopupOrderSent"));
                if (sent && sent->isVisible())
                    shown = sent->text();
                return !shown.isEmpty() || !shownMessage().isEmpty();
            },
            timeoutMs);
        return shown;
    }

    // ---- what the demo shop received --------------------------------------

    struct TSubOrder {
        QString kind;   // "prints", "template", "album"
        QString number; // its folder under orders/
        bool validated = false;
        QDir folder;
        QByteArray orderXml;
        // The pictures uploaded beside the lab order file, unscrambled.
        QList<QImage> pictures;
        QStringList pictureNames;
    };

    // The picture bytes as uploaded: scrambled when the shop wants its
    // files scrambled, as they are when not.
    static QImage uploadedPicture(const QString& path)
    {
        QImage image;
        if (image.loadFromData(TAppTools::LoadByteArrayFromCryptedFile(path)))
            return image;
        image.load(path);
        return image;
    }

    // The registered sub-orders, in registration order.
    std::vector<TSubOrder> subOrders()
    {
        QJsonArray orders =
            QJsonDocument::fromJson(fShop->Control(QStringLiteral("orders"))).object()[QStringLiteral("orders")].toArray();
        std::vector<QJsonObject> sorted;
        for (const QJsonValue& o : orders)
            sorted.push_back(o.toObject());
        std::sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a[QStringLiteral("id")].toInt() < b[QStringLiteral("id")].toInt();
        });
        std::vector<TSubOrder> result;
        for (const QJsonObject& o : sorted) {
            TSubOrder sub;
            sub.kind = o[QStringLiteral("kind")].toString();
            sub.number = o[QStringLiteral("numero")].toString();
            sub.validated = o[QStringLiteral("validated")].toBool();
            sub.folder = QDir(QDir(fShop->DataDir()).filePath(QStringLiteral("orders/") + sub.number));
            QFile xml(sub.folder.filePath(QStringLiteral("DATA/order.xml")));
            if (xml.open(QIODevice::ReadOnly))
                sub.orderXml = xml.readAll();
            for (const QString& name : sub.folder.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files,
                                                            QDir::Name)) {
                sub.pictureNames << name;
                sub.pictures << uploadedPicture(sub.folder.filePath(name));
            }
            result.push_back(sub);
        }
        return result;
    }

    // The texts of every element of that name in an order file, in order.
    static QStringList xmlValues(const QByteArray& xml, const QString& element)
    {
        QStringList values;
        QXmlStreamReader reader(xml);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element) {
                const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                values << text.trimmed();
            }
        }
        return values;
    }

    static QString xmlValue(const QByteArray& xml, const QString& element)
    {
        const QStringList values = xmlValues(xml, element);
        return values.isEmpty() ? QString() : values.first();
    }

    // The sizes of pictures as unordered pairs (the long side first), sorted,
    // so that rendered files can be matched to the frames they render.
    static std::vector<std::pair<int, int>> shapes(const QList<QSize>& sizes)
    {
        std::vector<std::pair<int, int>> out;
        for (const QSize& s : sizes)
            out.emplace_back(std::max(s.width(), s.height()), std::min(s.width(), s.height()));
        std::sort(out.begin(), out.end());
        return out;
    }

    static QList<QSize> sizesOf(const QList<QImage>& pictures)
    {
        QList<QSize> sizes;
        for (const QImage& p : pictures)
            sizes << p.size();
        return sizes;
    }

    // Every shape of actual within tolerance pixels of expected's, in order.
    static ::testing::AssertionResult sameShapes(const QList<QSize>& expected, const QList<QSize>& actual,
                                                  int tolerance = 2)
    {
        const auto e = shapes(expected);
        const auto a = shapes(actual);
        auto dump = [](const std::vector<std::pair<int, int>>& v) {
            QStringList parts;
            for (const auto& [l, s] : v)
                parts << QStringLiteral("%1x%2").arg(l).arg(s);
            return parts.join(QLatin1Char(' ')).toStdString();
        };
        bool same = e.size() == a.size();
        for (size_t i = 0; same && i < e.size(); ++i)
            same = std::abs(e[i].first - a[i].first) <= tolerance && std::abs(e[i].second - a[i].second) <= tolerance;
        if (same)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "expected " << dump(e) << ", uploaded " << dump(a);
    }

    TProgramPictures fProgramPictures = TProgramPictures::Placeholder;
    QTemporaryDir fResFolder;
    QTemporaryDir fFixture;
};
