/*
 * Drives the sending step from end to end: a test logs in, fills the window's order, opens the
 * step and looks at what the shop or the disk received. connect() has to succeed before the add
 * helpers run, since they take their formats, templates and album models from the catalogue it
 * waits for. The helpers build on fWindow's current order, and send() opens the step on that order
 * and blocks until the run is over. Afterwards calls() and count() read the shop process's own
 * log, so a test checks what reached the server rather than what the step reports about itself.
 */
#pragma once
// The real main window logged in to a demo shop of its own, with the
// sending step registered, and orders built through the order model (lab
// prints, a card, a photo book) as the product screens will build them.

#include "ConnecDemoShopSupport.h"

#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "checkout/sending/CtrlImgSend.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "checkout/sending/SendingScreens.h"
#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "interfaces/records/Tirage2.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProduct.h"
#include "sources/disk/OrderImageFile.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

class SendingShopTest : public ConnecShopWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the sending screens and the browser factory are then
        // in place before a test body starts a window through connect().
        ConnecShopWindowTest::SetUp();
        SendingScreensRegister();
        setBrowserEngineFactory([]() -> IBrowserEnginePtr {
            auto engine = std::make_shared<TFakeBrowserEngine>();
            // With autoLoad set on the fake engine, popups that need a browser get one without a
            // real web engine.
            engine->autoLoad = true;
            return engine;
        });
    }
    void TearDown() override
    {
        ConnecShopWindowTest::TearDown();
        // The factory is set through a free function and would outlive this fixture, so it is
        // cleared once the base has torn down.
        setBrowserEngineFactory({});
    }
    void prepareWindow(TMainNavi& window) override
    {
        installPrivacyPolicyPopup(window);
        installSendingPopups(window);
    }

    // Sets the customer's kiosk communication letter ('L' local, 'O' offline)
    // before the login.
    void kioskLetter(char letter)
    {
        // The letter goes into the JSON record as its character code: 'L' is written as 76 and 'O'
        // as 79. The login then brings it to the window, which is why a change after connect()
        // would come too late.
        fShop->Control(QStringLiteral("consumer"),
                       QStringLiteral("{\"login\": \"%1\", \"record\": {\"BorneModeCommunication\": %2}}")
                           .arg(Login)
                           .arg(int(letter))
                           .toUtf8());
    }

    // Logged in, the catalogue whole.
    void connect()
    {
        // The asserts below leave just this function when they fail, so callers wrap connect() in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        start();
        loginWith(Login, Password);
        ASSERT_TRUE(waitConnected());
        ASSERT_NO_FATAL_FAILURE(acceptShopPopups());
        ASSERT_NO_FATAL_FAILURE(waitCatalogue());
    }

    void acceptShopPopups()
    {
        // The shop's message, then its privacy policy, accepted (a kiosk
        // shows neither).
        auto* agree = fWindow->findChild<QPushButton*>(QStringLiteral("btnPopUpWebBrowserAccept"));
        // Two passes, one for each popup. A pass handles whichever is up, and a wait that runs out
        // is no failure here, because a kiosk shows neither.
        for (int i = 0; i < 2; ++i) {
            // The first pass in a non-kiosk mode gets 15 s; a kiosk mode (20 and up) or the second
            // pass gets 3 s. In mode 21 with nothing shown, the loop therefore costs about 6 s.
            testsupport::waitFor([&]() { return !shownMessage().isEmpty() || (agree && agree->isVisible()); },
                                 fWindow->KDConnectionMode() >= 20 || i > 0 ? 3000 : 15000);
            if (!shownMessage().isEmpty())
                closeMessage();
            if (agree && agree->isVisible())
                QTest::mouseClick(agree, Qt::LeftButton);
        }
        // This is the real check: whatever the loop met, no popup may be left over the window, or
        // later steps would start behind it.
        ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 10000));
    }

    void waitCatalogue()
    {
        std::shared_ptr<TShopInfo> root = fWindow->GetWebSvcShopInfo();
        ASSERT_TRUE(root);
        // The parts of the catalogue arrive separately, so the wait asks for the four loaded flags
        // and the print product list together, and runs the GUI on each try to let them come in.
        ASSERT_TRUE(testsupport::waitFor(
            [&]() {
                runGui();
                return root->CommonLoaded() && root->ProdPrintLoaded() && root->ProdTplLoaded() && root->ProdBookLoaded()
                       && fWindow->GetWebSvcPrintProducts() != nullptr;
            },
            60000));
        runGui();
    }

    QString picture(const QString& name, QColor colour = Qt::darkCyan)
    {
        // The file is named after the picture, so asking twice for one name overwrites the first
        // file.
        const QString path = fPictures.filePath(name + QStringLiteral(".jpg"));
        QImage img(320, 240, QImage::Format_RGB32);
        img.fill(colour);
        EXPECT_TRUE(img.save(path, "JPG"));
        return path;
    }

    TOrderImageBase* orderPicture(const QString& name)
    {
        const QString path = picture(name);
        // The order's global image list takes the new image, and frames must use the pointer it
        // hands back. The identifier is the path with "disk:" in front.
        return fWindow->GetOrder()->GlobalImageUsedAdd(new TOrderImageFile(QStringLiteral("disk:") + path, path));
    }

    Tirage2* labFormat()
    {
        // A format with a kiosk printer id above 0 is passed over, leaving the first one with no
        // such printer. Null means the catalogue has none.
        for (Tirage2* format : *fWindow->GetWebSvcPrintProducts())
            if (format->ImprimanteBorneId() <= 0)
                return format;
        return nullptr;
    }

    void addPrints(int count)
    {
        TPrintOrder* order = fWindow->GetOrder();
        TTirageProduct* product = order->TirageProductAdd(labFormat(), 1);
        for (int i = 0; i < count; ++i) {
            // The hue moves by 37 degrees a picture and wraps at 360: 0, 37, 74, and for i = 10,
            // 370 % 360 = 10. Neighbouring prints thus differ in content as well as in name.
            const QString path = picture(QStringLiteral("print%1").arg(i), QColor::fromHsv(i * 37 % 360, 200, 200));
            product->ImageUsedAdd(new TOrderImageFile(QStringLiteral("disk:") + path, path));
        }
    }

    // The return type follows the list's iterator, so a list of pointers gives its pointer without
    // a copy of the list. The list must hold at least one item.
    template <class L>
    static auto first(L& list) -> decltype(*list.begin())
    {
        EXPECT_NE(list.begin(), list.end());
        return *list.begin();
    }

    static TCustomizedFrame* frameOn(TCustomizedPageBase* page, TOrderImageBase* image)
    {
        // The frame gets its place, size and image before it joins the page, so the page receives
        // it complete.
        auto* frame = new TCustomizedFrame(page);
        frame->SetPositionX(10);
        frame->SetPositionY(10);
        frame->SetWidth(60);
        frame->SetHeight(40);
        frame->SetImage(image);
        page->FrameAdd(frame);
        return frame;
    }

    void addCard()
    {
        TPrintOrder* order = fWindow->GetOrder();
        Tirage2* format = first(*fWindow->GetWebSvcTemplateProducts());
        TTemplateProduct* card = order->TemplateProductAdd(format, 1);
        QDRtemplateTervalo2* tpl = first(*fWindow->GetWebSvcTemplatesTervalo());
        // A card of one page, numbered 1, with a single picture in its frame; the tests count on
        // that one picture.
        auto* page = new TCustomizedPage(card, fWindow.get(), tpl, nullptr, nullptr, 1, nullptr);
        frameOn(page, orderPicture(QStringLiteral("card")));
        card->PageAdd(page);
    }

    void addPhotoBook()
    {
        TPrintOrder* order = fWindow->GetOrder();
        AlbumPhotographe2* model = first(*fWindow->GetWebSvcAlbumProducts());
        TAlbumProduct* book = order->AlbumProductAdd(model, 1);
        // Pages are numbered from 1, and each has a picture of its own, "book1" and "book2", so
        // the book sends two files.
        for (int p = 1; p <= 2; ++p) {
            auto* page = new TCustomizedAlbumPage(book, fWindow.get(), nullptr, nullptr, p);
            frameOn(page, orderPicture(QStringLiteral("book%1").arg(p)));
            book->PageAdd(page);
        }
    }

    // Opens the sending step and waits for the end of its run.
    // changed: the order was just built (a reloaded one is sent as it is).
    std::shared_ptr<TCtrlImgSend> send(bool changed = true)
    {
        if (changed)
            fWindow->orderChanged();
        fWindow->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlImgSend")), false);
        std::shared_ptr<TCtrlImgSend> step;
        // The step may open late, or not at all if a popup stops it. The lambda keeps the step it
        // finds, and a failure prints the step and message on screen instead.
        EXPECT_TRUE(testsupport::waitFor(
            [&]() { return (step = std::dynamic_pointer_cast<TCtrlImgSend>(fWindow->ActiveStep())) != nullptr; },
            10000))
            << (fWindow->WorkflowStep() ? fWindow->WorkflowStep()->className() : "no step") << " "
            << shownMessage().toStdString();
        if (!step)
            return step;
        // Both conditions are needed: a step can be idle yet still waiting, and its results are
        // final once neither holds.
        EXPECT_TRUE(testsupport::waitFor([&]() { return !step->IsRunning() && !step->isWaiting(); }, 120000));
        runGui();
        return step;
    }

    QJsonArray calls() const
    {
        // The log is fetched anew on every call, so counts taken before and after an action can
        // differ.
        return QJsonDocument::fromJson(fShop->Control(QStringLiteral("log"))).object()[QStringLiteral("calls")].toArray();
    }
    int count(const QString& operation) const
    {
        int n = 0;
        // A call matches by its "op" or its "action" field, and one that carries the name in both
        // still counts once.
        for (const QJsonValue& c : calls())
            if (c.toObject()[QStringLiteral("op")].toString() == operation
                || c.toObject()[QStringLiteral("action")].toString() == operation)
                ++n;
        return n;
    }

    // Declared before fPictures because members are initialised in this order and fPictures takes
    // its path. The folder and its pictures are removed with the fixture.
    QTemporaryDir fPicturesDir;
    QDir fPictures{fPicturesDir.path()};
};
