#pragma once
// The customer's order: the products of the cart, the pictures they use (the
// used-picture registry, one object per ImageID), the prints of each picture
// (one print group per picture), the customer's fields and options, its
// dates, and the state that sending and pricing keep with it.
//
// The main window owns exactly one order and hands it to every screen. Every
// change made through the order's own operations marks it Dirty; the order
// never calls the main window when it becomes dirty.
//
// Threads: the order has no lock; the screens change it on the main thread.

#include "foundation/core/Currency.h"
#include "foundation/lists/OwnerList.h"
#include "foundation/serializer/XMLSerializable.h"

#include "interfaces/records/Adresse2.h"
#include "order/images/OrderImageBase.h"
#include "order/pricing/ProductPrice.h"
#include "order/pricing/ReceiptOutput.h"
#include "order/pricing/TaxFeesCompTable.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProduct.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class AlbumPhotographe2;
class Commande2;
class IMainFrame;
class LigneDeCommande2;
class CommandeAlbumPage2;
class Tarif2;
class TOrderPricing;
class TPriceRounder;
class TTarifList;
class TXMLSerializer;
class TXSDecimal;

class TPrintOrder : public TXMLSerializable {
    Q_OBJECT
public:
    enum TSendType { stUpload, stSave, stPayed };
    Q_ENUM(TSendType)
    enum TPrintDateFormat { pdWithout, pdWithDate, pdWithDateTime };
    Q_ENUM(TPrintDateFormat)

private:
    // The stored form, in this order: the pictures first, so that loading
    // registers them before anything that refers to them.
    Q_PROPERTY(QList<TOrderImageBase*> A00Images READ GetA00Images WRITE SetA00Images)
    Q_PROPERTY(bool acceptedCgv READ acceptedCgv WRITE SetacceptedCgv)
    Q_PROPERTY(QString ConsumerName READ ConsumerName WRITE SetConsumerName)
    Q_PROPERTY(QString ConsumerReference READ ConsumerReference WRITE SetConsumerReference)
    Q_PROPERTY(QString ConsumerPhone READ ConsumerPhone WRITE SetConsumerPhone)
    Q_PROPERTY(bool ExpressOrder READ ExpressOrder WRITE SetExpressOrder)
    Q_PROPERTY(bool IndexWanted READ IndexWanted WRITE SetIndexWanted)
    Q_PROPERTY(bool CdWanted READ CdWanted WRITE SetCdWanted)
    Q_PROPERTY(bool PostalShipping READ PostalShipping WRITE SetPostalShipping)
    Q_PROPERTY(bool CalibrationImage READ CalibrationImage WRITE SetCalibrationImage)
    Q_PROPERTY(QString Comments READ Comments WRITE SetComments)
    Q_PROPERTY(Adresse2* PostalAddress READ PostalAddress WRITE SetPostalAddress)
    Q_PROPERTY(QDateTime DateOrder READ DateOrder WRITE SetDateOrder)
    Q_PROPERTY(QDateTime DateWithdrawal READ DateWithdrawal WRITE SetDateWithdrawal)
    Q_PROPERTY(QList<TTirageProduct*> PrintProducts READ GetPrintProducts WRITE SetPrintProducts)
    Q_PROPERTY(QList<TTemplateProduct*> TemplateProducts READ GetTemplateProducts WRITE SetTemplateProducts)
    Q_PROPERTY(QList<TAlbumProduct*> AlbumProducts READ GetAlbumProducts WRITE SetAlbumProducts)
    Q_PROPERTY(QList<TImageTirageGroupData*> PrintImages READ GetPrintImages WRITE SetPrintImages)
    Q_PROPERTY(TPrintDateFormat PrintDateFormat READ PrintDateFormat WRITE SetPrintDateFormat)
    // Last: loading the members before it may count as changes, which
    // forget a sending in progress.
    Q_PROPERTY(QString SendProgress READ SendProgress WRITE SetSendProgress)

public:
    // An order is only ever made with its main window: this one refuses.
    Q_INVOKABLE explicit TPrintOrder(QObject* parent = nullptr);
    explicit TPrintOrder(IMainFrame* main);
    ~TPrintOrder() override;

    IMainFrame* MainFrame() const { return fMainFrame; }

    // Customer fields and options: a changed value marks the order changed.
    bool acceptedCgv() const { return facceptedCgv; }
    void SetacceptedCgv(bool value) { facceptedCgv = value; }
    QString ConsumerName() const { return fConsumerName; }
    void SetConsumerName(const QString& value);
    QString ConsumerReference() const { return fConsumerReference; }
    void SetConsumerReference(const QString& value);
    QString ConsumerPhone() const { return fConsumerPhone; }
    void SetConsumerPhone(const QString& value);
    bool ExpressOrder() const { return fExpressOrder; }
    void SetExpressOrder(bool value);
    bool IndexWanted() const { return fIndexWanted; }
    void SetIndexWanted(bool value);
    bool CdWanted() const { return fCdWanted; }
    void SetCdWanted(bool value);
    bool PostalShipping() const { return fPostalShipping; }
    void SetPostalShipping(bool value);
    bool CalibrationImage() const { return fCalibrationImage; }
    void SetCalibrationImage(bool value);
    QString Comments() const { return fComments; }
    void SetComments(const QString& value);
    QDateTime DateOrder() const { return fDateOrder; }
    void SetDateOrder(const QDateTime& value);
    QDateTime DateWithdrawal() const { return fDateWithdrawal; }
    void SetDateWithdrawal(const QDateTime& value);
    TPrintDateFormat PrintDateFormat() const { return fPrintDateFormat; }
    void SetPrintDateFormat(TPrintDateFormat value) { fPrintDateFormat = value; }

    // The delivery address. A typed-in address (nothing or a negative Id) is
    // kept and owned; an account address (Id 0 or more) is taken from the
    // customer's addresses. The given object is then kept until the next
    // change of address (a loader may still be using it), and an account
    // address the account no longer has is dropped and traced, not raised,
    // so that a stored order still loads.
    Adresse2* PostalAddress() const { return fPostalAddress; }
    void SetPostalAddress(Adresse2* Addr);
    // The typed-in address now belongs to the account's delivery addresses
    // (added to the service during a sending): the order no longer frees it.
    void PostalAddressHandedOver() { fPostalAddrToFree = false; }
    // The account address id the last SetPostalAddress could not find; 0 for none.
    int PostalAddressDroppedId() const { return fPostalAddressDroppedId; }
    // Raises "Adresse not found" when the delivery list has no such address.
    void SetPostalAddressId(int AddrId);

    // The stored arrays: reading gives the lists' own objects; writing frees
    // the list with what it held and takes the given objects over.
    QList<TOrderImageBase*> GetA00Images();
    void SetA00Images(const QList<TOrderImageBase*>& images);
    QList<TTirageProduct*> GetPrintProducts();
    void SetPrintProducts(const QList<TTirageProduct*>& products);
    QList<TTemplateProduct*> GetTemplateProducts();
    void SetTemplateProducts(const QList<TTemplateProduct*>& products);
    QList<TAlbumProduct*> GetAlbumProducts();
    void SetAlbumProducts(const QList<TAlbumProduct*>& products);
    QList<TImageTirageGroupData*> GetPrintImages();
    void SetPrintImages(const QList<TImageTirageGroupData*>& groups);

    // The owning lists themselves.
    TOwnerList<TOrderImageBase>& usedImagesList() { return *fusedImagesList; }
    TOwnerList<TImageTirageGroupData>& ImagesSelectionneesTirage() { return *fImagesSelectionneesTirage; }
    TOwnerList<TTirageProduct>& TirageProducts() { return *fTirageProducts; }
    TOwnerList<TTemplateProduct>& TemplatesProducts() { return *fTemplatesProducts; }
    TOwnerList<TAlbumProduct>& AlbumsProducts() { return *fAlbumsProducts; }

    // Products.
    TTirageProduct* TirageProductAdd(Tirage2* tir, int qty);
    TTirageProduct* TirageProductFind(const Tirage2* tir);
    TTemplateProduct* TemplateProductAdd(Tirage2* tir, int qty);
    TAlbumProduct* AlbumProductAdd(AlbumPhotographe2* alb, int qty);
    void TirageProductDel(TTirageProduct* tir, bool resetWorkflow);
    void TemplateProductDel(TTemplateProduct* Templ, bool resetWorkflow);
    void AlbumProductDel(TAlbumProduct* Alb, bool resetWorkflow);
    void ProductDel(TProduct* prod);

    // The used-picture registry.
    TOrderImageBase* ImageUsedFind(const QString& imageId);
    TOrderImageBase* GlobalImageUsedAdd(TOrderImageBase* image);
    void GlobalImageUsedDel(const QString& imageId);
    TOrderImageBase* ImageUsedFindAndRepair(TOrderImageBase* img, bool& imgToFree);
    bool ImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg);
    // Hands every registered picture back, in registry order, without freeing.
    QList<TOrderImageBase*> usedImagesListDetach();
    int GetImageUsedCount() const { return fusedImagesList->Count(); }
    int ImageUsedCount() const { return GetImageUsedCount(); }
    int GetImageUsedInvalidCount() const { return fImageUsedInvalidCount; }
    int ImageUsedInvalidCount() const { return GetImageUsedInvalidCount(); }

    // Queries.
    int GetProductUsedCount() const;
    int ProductUsedCount() const { return GetProductUsedCount(); }
    bool IsEmpty() const;
    bool isFilled() const { return !IsEmpty(); }
    void markAsUsed() { fMarkedAsUsed = true; }
    bool isUsed() const { return fMarkedAsUsed || !IsEmpty(); }
    bool HasProductsValid();
    bool IsReadyToPrint();
    // The check before the customer details, the recap and the sending.
    void Check();
    bool HasDirectPrint();
    bool HasLabPrint();
    bool HasOnlyDirectPrint();
    TTirageProduct* GetFirstDirectPrintProduct();
    TTirageProduct* GetFirstLabPrintProduct();
    TImageTirageGroupData* ImagesSelectionneesTirageFind(const TOrderImageBase* img);
    bool IsSentToLabInProgress() const { return fFirstSentLabOrder != nullptr; }
    static bool IsFreePrice(const Tarif2& price);
    static void decimalFromCurrency(TXSDecimal& dec, Currency curr);

    // Prices (no receipt when receiptOut is nothing). calcPrintPrice prices
    // TirageSel's prints, or all prints when it is nothing.
    TProductPrice calcPrintPrice(TTirageProduct* TirageSel, TReceiptOutput* receiptOut);
    // Every template product, and every photo book (with its extra pages),
    // of a quantity above 0.
    TProductPrice calcTemplatePrice(TReceiptOutput* receiptOut);
    TProductPrice calcAlbumPrice(TReceiptOutput* receiptOut);
    // The tiers of prices that price qtyTotal units; refers to them, owns none.
    static std::unique_ptr<TTarifList> GetAppliedPrices(const TTarifList& prices, int qtyTotal, bool freeAllowed);
    // The receipt of the cart recap. A new one keeps a sending in progress:
    // the shop already has its registered sub-orders, and only a change of
    // the order itself forgets them.
    void SetReceipt(std::unique_ptr<TReceiptOutput> receipt);
    TReceiptOutput* Receipt() const { return fReceipt.get(); }

    // Fees, taxes and totals (computed on every call).
    bool hasExpressFees();
    Currency getExpressFees();
    bool canHaveShippingFees();
    Currency getShippingFees();
    Currency getFDPCfees();
    bool taxModeEnabled();
    bool taxModeExclusive();
    bool taxModeInclusive();
    bool taxCalculatedFromTotal() { return taxModeExclusive(); }
    double taxRate();
    Currency getTaxFees(Currency amount);
    Currency getTaxFees();
    Currency getTaxFeesFromRaw();
    Currency getTaxFeesFromTotal();
    Currency getTaxFeesComp(TProduct* product);
    Currency getTirageTaxFeesRaw(bool directPrint);
    Currency getTirageTaxFeesComp(bool directPrint);
    TProductPrice totalPrice();
    TProductPrice totalPriceWithExpressFees();
    TProductPrice totalPriceWithFees();

    // Change mark.
    bool Dirty() const { return fDirty; }
    void SetDirty();
    void UnsetDirty() { fDirty = false; }
    // Forgets the sending in progress (the order changed): the posted
    // records and the stored sending progress.
    void sentToLabReset();
    // What a sending in progress has done so far (the sending step's own
    // record, kept in the order's backup so that a send interrupted by a
    // crash resumes without registering anything twice). Empty for none.
    QString SendProgress() const { return fSendProgress; }
    void SetSendProgress(const QString& value) { fSendProgress = value; }
    // The first service order posted during a sending in progress; not owned.
    Commande2* FirstSentLabOrder() const { return fFirstSentLabOrder; }
    void SetFirstSentLabOrder(Commande2* order) { fFirstSentLabOrder = order; }

    // Folders.
    QString tempFolderGet();
    void tempFolderDel();
    QString ftpPathGet(IMainFrame* main);

    // Help popups shown once per order.
    QStringList& getPopupHelpOpenedList() { return fPopupHelpOpenedList; }
    void popupHelpOpenedListAdd(const QString& popupHelpOpended) { fPopupHelpOpenedList.append(popupHelpOpended); }

    // Clean-up.
    void ProductsClean();
    bool ProductsSelectionClear();

    // The sending step's state kept with the order.
    TSendType sendType = stUpload;
    QString SendSavePath;
    bool SendImgCustoAlbumInitAuto = false;

    // Storing: the order's classes on a serializer, the picture references
    // written and read in place of pictures, and the repairs after loading.
    static void XMLclassRegister(TXMLSerializer& serializer);
    // Sets this order's picture handlers on a serializer of its save or load.
    void XMLhandlersSet(TXMLSerializer& serializer);
    void XMLloadFinalize();
    QString ProductReloadMessage() const { return fProductReloadMessage; }

private:
    // The order as the fees, taxes and totals see it, and a calculator over
    // it for one question.
    TOrderPricing describePricing(TPriceRounder& rounder);
    class TTotalsScope;
    std::unique_ptr<TTotalsScope> totals();

    template <class T>
    void setField(T& field, const T& value);
    void releasePostalAddress();
    void productWorkflowEnd(TProduct* product);
    void groupsDropEmpty();

    std::unique_ptr<TOwnerList<TOrderImageBase>> fusedImagesList;
    // The registry by ImageID, kept with the list through its change events so
    // that a lookup never scans it: an order of thousands of pictures loads in
    // time linear in their number. Rebuilt from the list when it was dropped.
    // A picture's id is only asked for by a lookup (as a scan would), never
    // while the list changes.
    struct TUsedIndex {
        QHash<QString, TOrderImageBase*> byId;   // the first picture of each id, in list order
        QHash<const TOrderImageBase*, QString> idOf;
        std::vector<TOrderImageBase*> pending;  // added since the last lookup
        bool valid = false;
        bool duplicates = false;                 // some id is held by more than one picture
    };
    TUsedIndex fUsedIndex;
    void usedIndexWatch();
    void usedIndexBuild();
    void usedIndexFold();
    void usedIndexChanged(TOrderImageBase* image, TCollectionNotification action);
    // Pictures read back for references outside the stored registry (page
    // backgrounds, calendar grids, covers, placeholders, cliparts): owned
    // by the order, never listed as the customer's pictures nor stored.
    std::unique_ptr<TOwnerList<TOrderImageBase>> fReloadedOtherPictures;
    std::unique_ptr<TOwnerList<TImageTirageGroupData>> fImagesSelectionneesTirage;
    std::unique_ptr<TOwnerList<TTirageProduct>> fTirageProducts;
    std::unique_ptr<TOwnerList<TTemplateProduct>> fTemplatesProducts;
    std::unique_ptr<TOwnerList<TAlbumProduct>> fAlbumsProducts;
    bool facceptedCgv = false;
    QString fConsumerName;
    QString fConsumerReference;
    QString fConsumerPhone;
    bool fExpressOrder = false;
    bool fIndexWanted = false;
    bool fCdWanted = false;
    bool fPostalShipping = false;
    bool fCalibrationImage = false;
    QString fComments;
    Adresse2* fPostalAddress = nullptr;
    QDateTime fDateOrder;
    QDateTime fDateWithdrawal;
    TPrintDateFormat fPrintDateFormat = pdWithout;
    bool fDirty = true;
    int fImageUsedInvalidCount = 0;
    QString fProductReloadMessage;
    QString ftempPath;
    QString fftpPath;
    std::unique_ptr<Commande2> fLabOrder;
    std::unique_ptr<TOwnerList<LigneDeCommande2>> forderLines;
    std::unique_ptr<TOwnerList<CommandeAlbumPage2>> fOrderAlbumPages;
    bool fPostalAddrToFree = false;
    std::unique_ptr<Adresse2> fPostalAddrGiven;
    int fPostalAddressDroppedId = 0;
    bool fMarkedAsUsed = false;
    IMainFrame* fMainFrame = nullptr;
    Commande2* fFirstSentLabOrder = nullptr;
    QStringList fPopupHelpOpenedList;
    TTaxFeesCompTable fTaxFeesComp;
    std::unique_ptr<TReceiptOutput> fReceipt;
    QString fSendProgress;
};
