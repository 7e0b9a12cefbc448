#pragma once
// A main window with an order to work on: settings in a temporary folder
// (backup file, kiosk marker, picture cache), a picture root that gives back
// every picture of the folder "pics", a small print catalogue, and the
// catalogue marked visible so that the backup can be reloaded.

#include "FakeRoot.h"
#include "ShellFixture.h"

#include "foundation/settings/Config.h"
#include "foundation/tests/MemoryCredentialStore.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/products/TirageProduct.h"
#include "service/catalog/ShopInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The window with what the later screens will give it: a print catalogue,
// a shop catalogue when told, the connection mode and the shop's features.
class TOrderWindow : public TMainNavi {
public:
    using TMainNavi::TMainNavi;
    TTirageList* GetWebSvcPrintProducts() override { return fPrints; }
    std::shared_ptr<TShopInfo> GetWebSvcShopInfo() override { return fShop; }
    KDConnectionModeValue KDConnectionMode() override { return fConnectionMode; }
    bool isQDRfeatureOk(const QString& feature) override { return fFeatures.contains(feature); }
    bool ShopInfoLoaded() override { return fShop != nullptr; }
    QString GetWebSvcPhotographerPriceFilepath() override { return fPriceFile; }

    // Owned by the files: the order's products point into it until the
    // window's very end (its last backup).
    TTirageList* fPrints = nullptr;
    Tirage2* fLab = nullptr;
    std::shared_ptr<TShopInfo> fShop;
    KDConnectionModeValue fConnectionMode = 10;
    QStringList fFeatures;
    QString fPriceFile;
};

// The folders, settings and options of one window, kept apart from the
// window so that a second window can start on the same files.
struct TOrderFiles {
    explicit TOrderFiles(const QString& base)
    {
        folders.persist = base + QStringLiteral("/persist");
        folders.cache = base + QStringLiteral("/cache");
        folders.temp = base + QStringLiteral("/temp");
        pics = base + QStringLiteral("/pics");
        for (const QString& folder : {folders.persist, folders.cache, folders.temp, pics})
            QDir().mkpath(folder);
        config = std::make_unique<TConfig>(QDir(folders.persist).filePath(TConfig::FileName), folders,
                                           std::make_shared<TMemoryCredentialStore>());
        config->Create();
        lab = new Tirage2;
        lab->SetId(11);
        lab->SetLargeur(10);
        lab->SetLongueur(15);
        lab->SetChannel(3);
        prints.Add(lab);
    }

    TMainNaviOptions options(bool withWebSvcQueue = false)
    {
        TMainNaviOptions result;
        result.withWebSvcQueue = withWebSvcQueue;
        result.startLanguageLoad = false;
        result.config = config.get();
        std::shared_ptr<TFakeRoot> fakeRoot = root;
        result.folderRootFactory = [fakeRoot](IMainFrame*, TThreadTaskQueueBase*) -> IKDfsRootPtr { return fakeRoot; };
        const QString picsFolder = pics;
        result.pictureRootsProvider = [picsFolder](IKDfsRoot*) { return TPictureRoots(QStringList{picsFolder}); };
        return result;
    }

    std::unique_ptr<TOrderWindow> newWindow(bool withWebSvcQueue = false)
    {
        auto window = std::make_unique<TOrderWindow>(options(withWebSvcQueue));
        window->resize(1024, 700);
        window->fPrints = &prints;
        window->fLab = lab;
        window->setProductVisibility(pvt_all, pvm_visible);
        return window;
    }

    QString backupPath() const { return config->GetFileOrderBackupPath(); }
    QString picture(const QString& name) const { return pics + QLatin1Char('/') + name; }

    // Prints of the named pictures on the lab format, and a customer name.
    static void fill(TOrderWindow& window, const QStringList& pictures, const QString& customer)
    {
        TPrintOrder* order = window.GetOrder();
        TTirageProduct* product = order->TirageProductAdd(window.fLab, 1);
        for (const QString& id : pictures)
            product->ImageUsedAdd(new TNamedImage(id));
        order->SetConsumerName(customer);
        window.orderChanged();
    }

    TConfigFolders folders;
    QString pics;
    std::unique_ptr<TConfig> config;
    std::shared_ptr<TFakeRoot> root = std::make_shared<TFakeRoot>();
    TTirageList prints;
    Tirage2* lab = nullptr;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
