#pragma once
// The real main window of a kiosk against a demo shop of its own, with every
// product screen registered as the application registers them, driven
// through the screens' named components as a customer would: the print road
// (format, finish, size, pictures through "Add Photos", crop check), the
// designer-print road, the cart, the recap and the send.

#include "SendingDemoShopSupport.h"

#include "checkout/CheckoutScreens.h"
#include "design/DesignScreens.h"
#include "order/albums/AlbumSize.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/workflow/WorkflowDataProductBase.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/res/ShopPictures.h"
#include "sources/root/KDfsFolderRoot.h"
#include "shell/controllers/AppDate.h"
#include "steps/StepsScreens.h"
#include "steps/card/CtrlCardBackground.h"
#include "steps/home/HomeButton.h"
#include "steps/print/CtrlPrintCropCheck.h"
#include "steps/print/CtrlProductChoicePrint.h"
#include "steps/select/CtrlSelectImagePrint.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "steps/workflow/WorkflowDataPrint.h"
#include "testsupport/SourceTree.h"
#include "widgets/dragdrop/DraggedImages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <functional>
#include <typeinfo>

class RoadWindowTest : public SendingShopTest {
protected:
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
        TDraggedFileSystemFiles::SetFileChooser(nullptr);
        SendingShopTest::TearDown();
        TBgAlbumData::ThumbnailFactory = nullptr;
    }

    // The application's picture sources and the files chosen in the open dialog.
    void windowOptions(TMainNaviOptions& options) override
    {
        options.workflowDataSourceFactory = [](IMainFrame* frame) -> IWorkflowDataSourcePtr {
            return std::make_shared<TWorkflowDataSource>(frame);
        };
        options.folderRootFactory = [this](IMainFrame* frame, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
            return TKDfsFolderRoot::Create(frame, fSettings->CalcImagesCachePath(), nullptr, copyQueue);
        };
        options.draggedFilesFactory = makeDraggedFilesSet;
        if (fAppPictures) {
            options.resImageFactory = [](IMainFrame* frame, const QString& name, const QString& extension) -> TOrderImagePtr {
                return std::make_unique<TImageExeResource>(frame, name, extension);
            };
            return;
        }
        // The drop placeholder of empty frames, a grey picture that is no photo.
        options.resImageFactory = [this](IMainFrame*, const QString& name, const QString&) -> TOrderImagePtr {
            const QString path = fPictures.filePath(name + QStringLiteral(".jpg"));
            QImage grey(120, 120, QImage::Format_RGB32);
            grey.fill(Qt::lightGray);
            grey.save(path, "JPG");
            return std::make_unique<TPlaceholderPicture>(QStringLiteral("res:/") + name, path);
        };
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

    static TWorkflowStep step(const char* name) { return TWorkflowStepClasses::Step(QLatin1String(name)); }

    bool isOn(const char* name, int timeoutMs = 30000)
    {
        const bool on = testsupport::waitFor([&]() { return fWindow->WorkflowStep() == step(name); }, timeoutMs);
        if (!on)
            ADD_FAILURE() << "on " << (fWindow->WorkflowStep() ? fWindow->WorkflowStep()->className() : "no step")
                          << " instead of " << name << ", message: " << shownMessage().toStdString()
                          << ", popup: " << (fWindow->popupShownGet(0) ? typeid(*fWindow->popupShownGet(0)).name() : "none");
        return on;
    }

    template <class T = QWidget>
    T* named(const QString& name, int timeoutMs = 10000)
    {
        T* found = nullptr;
        testsupport::waitFor([&]() { return (found = fWindow->findChild<T*>(name)) != nullptr; }, timeoutMs);
        return found;
    }

    void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&]() { return widget->isVisible() && widget->isEnabled(); }, 20000))
            << qPrintable(widget->objectName());
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.x() < 0 ? widget->rect().center() : at);
    }
    void click(const char* name) { click(named(QLatin1String(name))); }

    // Logged in, the catalogue whole, on the home screen with its tiles.
    void connectedHome()
    {
        ASSERT_NO_FATAL_FAILURE(connect());
        auto* prints = fWindow->findChild<THomeButton*>(QStringLiteral("ButtonHomePrints"));
        ASSERT_TRUE(testsupport::waitFor(
            [&]() { return prints && prints->isVisible() && prints->getVisibilityMode() == pvm_visible; }, 60000));
    }

    int visibleChoices()
    {
        int count = 0;
        for (auto* tile : fWindow->findChildren<TProductChoicePrintButton*>())
            count += tile->isVisible() ? 1 : 0;
        return count;
    }

    // The product's description "Add to order", when the format has one.
    void orderDescribedFormat()
    {
        click("ButtonPopupProductInfoOrder");
        ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 10000));
    }

    // The hint a first picture brings: closed when it shows.
    void closeHintIfShown()
    {
        testsupport::waitFor([&]() { return !fWindow->GuiQueue()->hasTasks(); }, 5000);
        if (auto* ok = fWindow->findChild<QPushButton*>(QStringLiteral("ButtonPopupHelpInfoOk")); ok && ok->isVisible())
            QTest::mouseClick(ok, Qt::LeftButton);
        testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 5000);
    }

    // Camera pictures in the demo folder, each its own colour with a
    // darker square, in landscape.
    QStringList demoPictures(const QString& stem, int count, QSize size = QSize(1800, 1200))
    {
        const QString folder = fWindow->Config()->CalcDemoImagePath();
        QDir().mkpath(folder);
        QStringList files;
        for (int i = 0; i < count; ++i) {
            QImage img(size, QImage::Format_RGB32);
            img.fill(QColor::fromHsv((70 * i + 20 * int(stem.size())) % 360, 120, 220));
            QPainter painter(&img);
            painter.fillRect(size.width() / 3, size.height() / 3, size.width() / 3, size.height() / 3, Qt::darkBlue);
            painter.end();
            const QString path = QDir(folder).filePath(QStringLiteral("%1%2.jpg").arg(stem).arg(i + 1));
            img.save(path, "JPG");
            files << path;
        }
        return files;
    }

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

    QString altInfo()
    {
        QString text;
        if (auto screen = fWindow->ActiveStep())
            screen->OnGetTopBarAltInfo(text);
        return text;
    }

    // On the print picture selection: the files through "Add Photos" (each
    // printed once), then the first `taps` pictures of an empty selection
    // tapped once each (taps < 0: keep one print of every picture).
    void printPictures(const QStringList& files, int taps = -1)
    {
        ASSERT_TRUE(isOn("TCtrlSelectImagePrint"));
        TDraggedFileSystemFiles::SetFileChooser([files](const QString&, const QString&) { return files; });
        click("btnSelectImagePrintAddPhotos");
        const int count = int(files.size());
        ASSERT_TRUE(testsupport::waitFor(
            [&]() { return int(printTiles().size()) >= count && altInfo() == QStringLiteral("%1 print(s)").arg(count); },
            30000))
            << printTiles().size() << " tiles, " << altInfo().toStdString() << ", " << shownMessage().toStdString();
        closeHintIfShown();
        if (taps >= 0) {
            click("btnSelectImagePrintSelectNone");
            answerYes();
            ASSERT_TRUE(testsupport::waitFor([&]() { return altInfo().isEmpty(); }, 10000)) << altInfo().toStdString();
            for (int i = 0; i < taps; ++i) {
                TKDguiVarSizeListViewPrintCtrlImg* tile = printTiles()[size_t(i)];
                // Away from the corners, where the buttons are.
                click(tile, QPoint(tile->width() / 2, tile->height() / 2));
                ASSERT_TRUE(testsupport::waitFor(
                    [&]() { return altInfo() == QStringLiteral("%1 print(s)").arg(i + 1); }, 10000))
                    << altInfo().toStdString();
            }
        }
    }

    // On the print picture selection of pictures listed already (a medium):
    // the first `taps` of them tapped once each, from no print.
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

    // Answers the question box with its "Yes" button.
    void answerYes()
    {
        QPushButton* yes = nullptr;
        ASSERT_TRUE(testsupport::waitFor(
            [&]() {
                for (auto* button : fWindow->findChildren<QPushButton*>())
                    if (button->isVisible() && button->text() == QStringLiteral("Yes") &&
                        button->objectName().startsWith(QStringLiteral("ButtonPopUpMsgBox")))
                        return (yes = button) != nullptr;
                return false;
            },
            10000));
        QTest::mouseClick(yes, Qt::LeftButton);
    }

    // The designer print road from its theme on: poster, design, two
    // pictures, filled by Autofill, completed into the cart.
    // listed > 0: the pictures of a medium are listed already, all chosen
    // with "Select All"; otherwise two come through "Add Photos".
    void designerPrintToCart(int listed = 0)
    {
        ASSERT_TRUE(isOn("TCtrlProductChoiceCardGroups"));
        click("ButtonCardTheme101");
        ASSERT_TRUE(isOn("TCtrlProductSizeCard"));
        click("ButtonCardSize_205");
        ASSERT_TRUE(isOn("TCtrlCardBackground"));
        auto* design = named<TCardBackgroundButton>(QStringLiteral("ButtonCardBackground321"));
        ASSERT_NE(design, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&]() { return design->PreviewPainted(); }, 30000));
        click(design);
        orderDescribedFormat();
        ASSERT_TRUE(isOn("TCtrlSelectImageCommon"));
        const int chosen = listed > 0 ? listed : 2;
        if (listed > 0) {
            closeHintIfShown();
            click("btnSelectImageCommonSelectAll");
            answerYes();
        } else {
            const QStringList files = demoPictures(QStringLiteral("poster"), 2, QSize(1500, 1000));
            TDraggedFileSystemFiles::SetFileChooser([files](const QString&, const QString&) { return files; });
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

    static int filledFrames(TTemplateProduct* product)
    {
        int filled = 0;
        for (TCustomizedPageBase* page : *product->GetPagesList())
            for (TCustomizedFrame* frame : *page->FramesList())
                if (TWorkflowDataProductBase::frameFillable(frame) && !TWorkflowDataProductBase::frameEmpty(frame))
                    ++filled;
        return filled;
    }

    // The cart's order button, then the recap with the shop's terms agreed
    // (when it asks for them) and "Place Order".
    void orderFromCart(const std::function<void()>& onRecap = {})
    {
        click("ButtonShoppingCartOrder");
        // At the kiosk: the customer's name and phone, and standard printing.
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
        auto* accept = named<QCheckBox>(QStringLiteral("checkBoxCguAccept"));
        if (accept != nullptr && accept->isVisible() && !accept->isChecked()) {
            QTest::mouseClick(named(QStringLiteral("labelCguAccept")), Qt::LeftButton);
            click("ButtonPopUpCguAgree");
            ASSERT_TRUE(testsupport::waitFor([&]() { return accept->isChecked(); }, 10000));
        }
        // The withdrawal date, today.
        auto* date = named<QLineEdit>(QStringLiteral("editPanelOrderRecapConsDate"));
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

    QTemporaryDir fFixture;
    // The application's own pictures (the home tiles' ones, the frames'
    // placeholder), as the customer sees them; else plain grey ones.
    bool fAppPictures = false;
};
