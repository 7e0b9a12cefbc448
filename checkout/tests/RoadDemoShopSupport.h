#pragma once
// The real main window as the application builds it (every screen of the
// customer's roads in its step table, the application's picture sources and
// popups), against a demo shop of its own, driven through named components
// as a customer drives it: a tile tapped, pictures added with "Add Photos",
// the cart, the recap and the send. After a send the demo shop's sub-orders
// are read back: their records, their lab order files and their pictures.

#include "ConnecDemoShopSupport.h"

#include "checkout/CheckoutScreens.h"
#include "checkout/connection/CtrlPopupWebBrowserPrivacyPolicy.h"
#include "checkout/sending/CtrlImgSend.h"
#include "checkout/sending/SendingScreens.h"
#include "design/DesignScreens.h"
#include "foundation/tools/AppTools.h"
#include "order/albums/AlbumSize.h"
#include "shell/browser/FakeBrowserEngine.h"
#include "sources/datasource/WorkflowDataSource.h"
#include "sources/disk/OrderImageFile.h"
#include "sources/res/ShopPictures.h"
#include "sources/root/KDfsFolderRoot.h"
#include "steps/StepsScreens.h"
#include "steps/home/HomeButton.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "widgets/dragdrop/DraggedImages.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

class CustomerRoadTest : public ConnecShopWindowTest {
protected:
    void SetUp() override
    {
        ConnecShopWindowTest::SetUp();
        StepsWorkflowDataRegister();
        StepsScreensRegister();
        CheckoutScreensRegister();
        SendingScreensRegister();
        DesignScreensRegister();
        // The shop's design thumbnails, as the application installs them.
        TBgAlbumData::ThumbnailFactory = [](IMainFrame* frame, int vignetteId) -> TOrderImageBase* {
            return new TResWebSvcVignetteBg(frame, vignetteId);
        };
        setBrowserEngineFactory([]() -> IBrowserEnginePtr {
            auto engine = std::make_shared<TFakeBrowserEngine>();
            engine->autoLoad = true;
            return engine;
        });
    }

    void TearDown() override
    {
        TDraggedFileSystemFiles::SetFileChooser(nullptr);
        ConnecShopWindowTest::TearDown();
        TBgAlbumData::ThumbnailFactory = nullptr;
        setBrowserEngineFactory({});
    }

    void prepareWindow(TMainNavi& window) override
    {
        installPrivacyPolicyPopup(window);
        installSendingPopups(window);
    }

    // The application's picture sources (the data source, the picture file
    // system without removable media, the files of the open dialog) and the
    // program's own pictures: the drop placeholder of empty frames, a grey
    // picture that is no photo.
    void windowOptions(TMainNaviOptions& options) override
    {
        options.workflowDataSourceFactory = [](IMainFrame* frame) -> IWorkflowDataSourcePtr {
            return std::make_shared<TWorkflowDataSource>(frame);
        };
        options.folderRootFactory = [this](IMainFrame* frame, TThreadTaskQueueBase* copyQueue) -> IKDfsRootPtr {
            return TKDfsFolderRoot::Create(frame, fSettings->CalcImagesCachePath(), nullptr, copyQueue);
        };
        options.draggedFilesFactory = makeDraggedFilesSet;
        options.resImageFactory = [this](IMainFrame*, const QString& name, const QString&) -> TOrderImagePtr {
            const QString path = fResFolder.filePath(name + QStringLiteral(".jpg"));
            if (!QFile::exists(path)) {
                QImage grey(120, 120, QImage::Format_RGB32);
                grey.fill(Qt::lightGray);
                grey.save(path, "JPG");
            }
            return std::make_unique<TPlaceholderPicture>(QStringLiteral("res:/") + name, path);
        };
    }

    class TPlaceholderPicture : public TOrderImageFile {
    public:
        using TOrderImageFile::TOrderImageFile;
        bool GetIsImageValid() override { return false; }
        bool GetIsImageValidOrBroken() override { return false; }
    };

    // ---- the customer's gestures ------------------------------------------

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
                          << ", message: " << shownMessage().toStdString();
        return on;
    }

    // The visible component of that name (the last one made), or any.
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

    void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(testsupport::waitFor([&]() { return widget->isVisible(); }, 10000)) << qPrintable(widget->objectName());
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.x() < 0 ? widget->rect().center() : at);
    }

    void clickNamed(const char* name)
    {
        QWidget* widget = named(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name << " not among " << visibleNames().join(QLatin1Char(' ')).toStdString();
        click(widget);
    }

    // The names of the visible components of the window, for a failure's
    // message.
    QStringList visibleNames()
    {
        QStringList names;
        for (QWidget* w : fWindow->findChildren<QWidget*>())
            if (w->isVisible() && !w->objectName().isEmpty() && w->objectName().startsWith(QLatin1String("Button")))
                names << w->objectName();
        names.removeDuplicates();
        return names;
    }

    // Answers the question box with its button of that text; the question.
    QString answer(const QString& text)
    {
        QPushButton* found = nullptr;
        testsupport::waitFor(
            [&]() {
                for (const char* name : {"ButtonPopUpMsgBox1", "ButtonPopUpMsgBox2"})
                    if (auto* b = fWindow->findChild<QPushButton*>(QLatin1String(name));
                        b && b->isVisible() && b->text() == text)
                        found = b;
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

    // The help a step brings (a first picture, a picture count): closed
    // when it shows.
    void closeHintIfShown()
    {
        testsupport::waitFor([&]() { return !fWindow->GuiQueue()->hasTasks(); }, 5000);
        if (auto* ok = fWindow->findChild<QPushButton*>(QStringLiteral("ButtonPopupHelpInfoOk")); ok && ok->isVisible())
            QTest::mouseClick(ok, Qt::LeftButton);
        testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 5000);
    }

    // The product information popup's "Add to order".
    void orderFromDescription()
    {
        clickNamed("ButtonPopupProductInfoOrder");
        ASSERT_TRUE(testsupport::waitFor([&]() { return fWindow->popupShownGet(0) == nullptr; }, 10000));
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

    // count camera pictures of w x h in the demo folder, named prefix1.jpg...
    QStringList demoPictures(const QString& prefix, int count, QSize size = QSize(1800, 1200))
    {
        const QString folder = fWindow->Config()->CalcDemoImagePath();
        QDir().mkpath(folder);
        QStringList files;
        for (int i = 0; i < count; ++i) {
            const bool portrait = size.width() < size.height();
            QImage img(size, QImage::Format_RGB32);
            img.fill(QColor::fromHsv((prefix.size() * 50 + 29 * i) % 360, 140, 210));
            QPainter painter(&img);
            painter.fillRect(portrait ? QRect(size.width() / 4, size.height() / 3, size.width() / 2, size.height() / 3)
                                      : QRect(size.width() / 3, size.height() / 4, size.width() / 3, size.height() / 2),
                             Qt::darkBlue);
            painter.end();
            const QString path = QDir(folder).filePath(QStringLiteral("%1%2.jpg").arg(prefix).arg(i + 1, 2, 10, QLatin1Char('0')));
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

    // Logged in, the shop's message and privacy policy accepted, on the
    // home screen with the catalogue whole.
    void loginToHome()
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
    }

    // A tile of the home screen, once its family is loaded.
    void homeTile(const char* name)
    {
        ASSERT_TRUE(isOn("TCtrlTileChoiceHomeProducts"));
        auto* tile = fWindow->findChild<THomeButton*>(QLatin1String(name));
        ASSERT_TRUE(testsupport::waitFor(
            [&]() { return tile && tile->isVisible() && tile->getVisibilityMode() == pvm_visible; }, 60000))
            << name;
        click(tile);
    }

    // A product family started as a customer starts it: its tile on the
    // home screen, or from the cart its tile of the cross-selling panel.
    void startFamily(const char* homeTileName, const char* cartTileButton)
    {
        if (fWindow->WorkflowStep() == step("TCtrlShoppingCart"))
            clickNamed(cartTileButton);
        else
            homeTile(homeTileName);
    }

    // From the cart: "Checkout", the recap with the terms read and agreed,
    // "Place Order", and the sending step to its end (the order-sent popup
    // closed). The order then is archived and empty.
    void checkoutAndSend()
    {
        ASSERT_TRUE(isOn("TCtrlShoppingCart"));
        clickNamed("ButtonShoppingCartOrder");
        ASSERT_TRUE(isOn("TCtrlOrderRecap"));
        auto* accept = named<QCheckBox>(QStringLiteral("checkBoxCguAccept"));
        ASSERT_NE(accept, nullptr);
        if (accept->isVisible() && !accept->isChecked()) {
            QTest::mouseClick(named(QStringLiteral("labelCguAccept")), Qt::LeftButton);
            clickNamed("ButtonPopUpCguAgree");
            ASSERT_TRUE(accept->isChecked());
        }
        clickNamed("btnPanelBottomRecapNext");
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

    QTemporaryDir fResFolder;
};
