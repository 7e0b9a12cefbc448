#pragma once
// The common part of the shop catalogue: the customer's full account record,
// the shop record with its currency, terms of use and of sale, the price
// list, logo and calibration picture (downloaded files whose checksums the
// part remembers, so that only changed files come again), the customer's and
// the shop's addresses, the print channels and, for a kiosk, its conditions
// of use. Cached scrambled in "ShopInfoCommon.kdinf"; the file is reused when
// the part is fetched again, for its checksums.
//
// Threads: filled, read and saved on the "WebSvc Queue" worker before the
// catalogue root installs it; afterwards read from any thread and changed
// and saved on the main thread only.

#include "foundation/serializer/XMLSerializable.h"
#include "order/catalog/CatalogLists.h"

#include "interfaces/records/Adresse2.h"
#include "interfaces/records/Channel2.h"
#include "interfaces/records/ConditionsKioskUse2.h"
#include "interfaces/records/Consommateur2.h"
#include "interfaces/records/Monnaie2.h"
#include "interfaces/records/Photographe2.h"

#include <QList>
#include <QString>
#include <memory>

class IMainFrame;
class IVXTLabService;
class TConfigInfo;
class TPrintTarifList;
class TXMLSerializer;
class Tarif2;
class Vignette2;

class TShopCommonInfo : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(Consommateur2* Consumer READ Consumer WRITE SetConsumer)
    Q_PROPERTY(Photographe2* Photographer READ Photographer WRITE SetPhotographer)
    Q_PROPERTY(QString PhotographerCgu READ PhotographerCgu WRITE SetPhotographerCgu)
    Q_PROPERTY(QString PhotographerCgv READ PhotographerCgv WRITE SetPhotographerCgv)
    Q_PROPERTY(QString PhotographerPriceFilename READ PhotographerPriceFilename WRITE SetPhotographerPriceFilename)
    Q_PROPERTY(QString PhotographerPriceMD5 READ PhotographerPriceMD5 WRITE SetPhotographerPriceMD5)
    Q_PROPERTY(Adresse2* AddressPhotographer READ AddressPhotographer WRITE SetAddressPhotographer)
    Q_PROPERTY(Adresse2* AddressHome READ AddressHome WRITE SetAddressHome)
    Q_PROPERTY(Adresse2* AddressInvoice READ AddressInvoice WRITE SetAddressInvoice)
    Q_PROPERTY(QList<Adresse2*> AddressesDelivery READ AddressesDelivery WRITE SetAddressesDelivery)
    Q_PROPERTY(QList<Channel2*> Channels READ Channels WRITE SetChannels)
    Q_PROPERTY(double TScommon READ TScommon WRITE SetTScommon)
    Q_PROPERTY(ConditionsKioskUse2* CondKioskUse READ CondKioskUse WRITE SetCondKioskUse)
    Q_PROPERTY(QString PhotographerLogoMD5 READ PhotographerLogoMD5 WRITE SetPhotographerLogoMD5)
    Q_PROPERTY(QString PhotographerCalibMD5 READ PhotographerCalibMD5 WRITE SetPhotographerCalibMD5)
    Q_PROPERTY(int FileVersion READ FileVersion WRITE SetFileVersion)

public:
    Q_INVOKABLE explicit TShopCommonInfo(QObject* parent = nullptr);
    ~TShopCommonInfo() override;

    // The sentinel checksum sent for a file the client does not hold.
    static const QString ChecksumDeleted;

    // The part from "ShopInfoCommon.kdinf", not dirty; nothing when the
    // settings give no path or the file does not exist; raises when the file
    // cannot be read.
    static std::unique_ptr<TShopCommonInfo> TryLoadCreate(TConfigInfo* settings);
    // Writes the file when dirty.
    void Save(TConfigInfo* settings);
    void SetDirty() { fDirty = true; }
    bool Dirty() const { return fDirty; }
    static void XMLclassRegister(TXMLSerializer& serializer);

    // Fills the part from the service (on the "WebSvc Queue" worker).
    void loadInfoFromWebSvc(IMainFrame* main);

    // The layout version of the cache file this build writes.
    static int ExecVersion() { return 1; }

    Monnaie2* GetCurrency() const;
    bool IsForKiosk() const;
    // The price list's file when a name is set and the file exists; else empty.
    QString GetPhotographerPriceFilepath(TConfigInfo* settings) const;
    double MaxBitmapSizeSupportedInMm(IMainFrame* main) const;

    static std::unique_ptr<TPrintTarifList> tarifFromFlatArray(const QList<Tarif2*>& tarifs);
    static QList<Tarif2*> tarifToFlatArray(TPrintTarifList& tarifs);
    // Removes the formats that cannot be ordered: without price, without
    // channel, or for a kiosk printer when the customer is no kiosk.
    static void tirageWithoutPriceOrChannelRemove(const TShopCommonInfo& common, TTirageList& formats,
                                                  const TPrintTarifList& tarifs);

    Consommateur2* Consumer() const { return fConsumer.get(); }
    void SetConsumer(Consommateur2* value) { fConsumer.reset(value); }
    Photographe2* Photographer() const { return fPhotographer.get(); }
    void SetPhotographer(Photographe2* value) { fPhotographer.reset(value); }
    QString PhotographerCgu() const { return fPhotographerCgu; }
    void SetPhotographerCgu(const QString& value) { fPhotographerCgu = value; }
    QString PhotographerCgv() const { return fPhotographerCgv; }
    void SetPhotographerCgv(const QString& value) { fPhotographerCgv = value; }
    QString PhotographerPriceFilename() const { return fPhotographerPriceFilename; }
    void SetPhotographerPriceFilename(const QString& value) { fPhotographerPriceFilename = value; }
    QString PhotographerPriceMD5() const { return fPhotographerPriceMD5; }
    void SetPhotographerPriceMD5(const QString& value) { fPhotographerPriceMD5 = value; }
    Adresse2* AddressPhotographer() const { return fAddressPhotographer.get(); }
    void SetAddressPhotographer(Adresse2* value) { fAddressPhotographer.reset(value); }
    Adresse2* AddressHome() const { return fAddressHome.get(); }
    void SetAddressHome(Adresse2* value) { fAddressHome.reset(value); }
    Adresse2* AddressInvoice() const { return fAddressInvoice.get(); }
    void SetAddressInvoice(Adresse2* value) { fAddressInvoice.reset(value); }
    QList<Adresse2*> AddressesDelivery() const;
    void SetAddressesDelivery(const QList<Adresse2*>& value);
    QList<Channel2*> Channels() const;
    void SetChannels(const QList<Channel2*>& value);
    double TScommon() const { return fTScommon; }
    void SetTScommon(double value) { fTScommon = value; }
    ConditionsKioskUse2* CondKioskUse() const { return fCondKioskUse.get(); }
    void SetCondKioskUse(ConditionsKioskUse2* value) { fCondKioskUse.reset(value); }
    QString PhotographerLogoMD5() const { return fPhotographerLogoMD5; }
    void SetPhotographerLogoMD5(const QString& value) { fPhotographerLogoMD5 = value; }
    QString PhotographerCalibMD5() const { return fPhotographerCalibMD5; }
    void SetPhotographerCalibMD5(const QString& value) { fPhotographerCalibMD5 = value; }
    int FileVersion() const { return fFileVersion; }
    void SetFileVersion(int value) { fFileVersion = value; }

    TChannelList* ChannelList() const { return fChannelLst.get(); }
    TAdresseList* AddressesDeliveryList() const { return fAddressesDeliveryList.get(); }

private:
    void loadFrontPrintCheck(const Photographe2& fresh, TConfigInfo* settings);
    void loadPriceList(IMainFrame* main, TConfigInfo* settings);
    void loadShopPicture(IMainFrame* main, const QString& path, QString& checksum, bool calibration);
    void loadAddresses(IMainFrame* main);
    // Drops what the client never uses of the service's secrets, so that it
    // is neither kept in memory nor written to the cache.
    void forgetUnusedSecrets();

    bool fDirty = true;
    std::unique_ptr<Consommateur2> fConsumer;
    std::unique_ptr<Photographe2> fPhotographer;
    QString fPhotographerCgu;
    QString fPhotographerCgv;
    QString fPhotographerPriceFilename;
    QString fPhotographerPriceMD5;
    std::unique_ptr<TChannelList> fChannelLst;
    std::unique_ptr<TAdresseList> fAddressesDeliveryList;
    std::unique_ptr<Adresse2> fAddressHome;
    std::unique_ptr<Adresse2> fAddressPhotographer;
    std::unique_ptr<Adresse2> fAddressInvoice;
    double fTScommon = 0;
    std::unique_ptr<ConditionsKioskUse2> fCondKioskUse;
    QString fPhotographerLogoMD5;
    QString fPhotographerCalibMD5;
    int fFileVersion = 0;
};
