#pragma once
// The print workflow's choices and the shop's print catalogue as the print
// steps show it: print groups, sizes, finishes (paper surfaces) and border
// variants, each with the lowest price at which it can be had. The filters
// the customer set so far (group, size, prefix, hidden-size flag, finish,
// border) narrow the lists; every list is cached until a filter it depends
// on changes. The catalogue is first reduced to one product per print
// kind (the cheapest; at equal prices the later one), leaving out
// products whose shop printer this station does not have.
//
// The order's TWorkflowDataProductPrint keeps the print products of the
// workflow; this class is the object the main window makes under that key.
// Main thread only.

#include "foundation/lists/ArcList.h"
#include "foundation/lists/OwnerList.h"
#include "order/workflow/WorkflowDataProducts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Tarif2;
class Tirage2;
class TImageTirageData;

using TTirageArcList = std::shared_ptr<IArcList<Tirage2*>>;

// One print kind and the catalogue product chosen for it.
struct TTirageSpec {
    int groupId = 0; // 0 when groups are not compared
    int width = 0;
    int length = 0;
    int paperGroupId = 0;
    QString prefix;
    bool hideSize = false;
    bool withBorders = false;
    Tirage2* product = nullptr;
};

class TTirageSpecList {
public:
    explicit TTirageSpecList(IMainFrame* main) : fMain(main) {}
    // Adds product to its print kind: a new one, or in place of the
    // kind's product when that costs as much or more.
    void TirageAdd(Tirage2* product, bool withGroup);
    int TirageSpecFind(const Tirage2* product, bool withGroup) const;
    // 1, 0 or -1 as first's lowest tariff costs more, as much, or less.
    int TiragePriceCompare(Tirage2* first, Tirage2* second) const;
    // The chosen products, in the order their kinds first appeared.
    QList<Tirage2*> TirageList() const;
    int Count() const { return int(fSpecs.size()); }

private:
    IMainFrame* fMain;
    QList<TTirageSpec> fSpecs;
};

// A choice of the group or finish steps, with its lowest price.
class TGroupIdChoice {
public:
    TGroupIdChoice(int groupId, Tarif2* minPrice) : fGroupId(groupId), fMinPrice(minPrice) {}
    virtual ~TGroupIdChoice() = default;
    virtual QString Description() const = 0;
    virtual QString Name() const = 0;
    // "From <price>", then the description on a line of its own.
    QString FullDescription(IMainFrame* main) const;
    QString PriceAsString(IMainFrame* main) const;

    int fGroupId;
    Tarif2* fMinPrice; // the catalogue's; nothing for the single "none" choice
};

class TGroupIdChoiceFinish : public TGroupIdChoice {
public:
    using TGroupIdChoice::TGroupIdChoice;
    QString Description() const override;
    QString Name() const override;
};

class TGroupIdChoicePrintGroup : public TGroupIdChoice {
public:
    using TGroupIdChoice::TGroupIdChoice;
    QString Description() const override { return QString(); }
    QString Name() const override;
};

using TGroupIdChoiceList = TOwnerList<TGroupIdChoice>;

class TWorkflowDataProductPrintImpl : public TWorkflowDataProductPrint {
public:
    explicit TWorkflowDataProductPrintImpl(IMainFrame* main);
    ~TWorkflowDataProductPrintImpl() override;

    // The installed printers' names; the system's by default (tests replace it).
    static std::function<QStringList()> PrinterNamesProvider;
    // Tells the picture data source which print product is current (its
    // camera print-order view); installed by the data source.
    static std::function<void(IMainFrame* main, TTirageProduct* product)> CurrentPrintProductNotify;

    // Filters.
    void setGroup(int id);
    int getGroup() const { return fGroup; }
    void setFilterWidth(int value);
    void setFilterHeight(int value);
    int getFilterWidth() const { return fFilterWidth; }
    int getFilterHeight() const { return fFilterHeight; }
    void setPrefix(const QString& value);
    QString getPrefix() const { return fPrefix; }
    void setHideSizeStr(bool value);
    bool getHideSizeStr() const { return fHideSizeTxt; }
    void setFinish(int id);
    int getFinish() const { return fFinish; }
    void setBorder(bool value) { fBorder = value; }
    bool getBorder() const { return fBorder; }

    // Lists of catalogue products.
    TTirageArcList getPrintProductListNoFilter();
    TTirageArcList getPrintProductListWithGroupFilter();
    TTirageArcList getPrintProductListWithSizeFilter();
    TTirageArcList getPrintProductListWithSizeAndFinishFilter();
    TTirageArcList getPrintProductListWithGroupAndFinishFilter();
    TTirageArcList getPrintProductListForSizeChoice();
    // Choice lists with prices.
    TGroupIdChoiceList& getPrintFinishListWithSizeFilter();
    TGroupIdChoiceList& getPrintFinishListWithGroupFilter();
    TGroupIdChoiceList& getPrintGroupList();

    // Whether this station can order product (kiosk printer rule).
    bool isPrintProductAvailable(const Tirage2* product);
    // The product's lowest tariff.
    Tarif2* getMinimumPrice(const Tirage2* product);
    static Tarif2* getMinimumPrice(IMainFrame* main, const Tirage2* product);

    // Current product.
    void setCurrentPrintProduct(TTirageProduct* prod) override;
    void setCurrentPrintProductMrkPaused(bool paused);
    bool HasImageSelected();
    int ImageSelectedCount();
    TImageTirageData* getCurrentImageData() const { return fCurrentImageData; }
    void setCurrentImageData(TImageTirageData* data) { fCurrentImageData = data; }

    // TWorkflowDataProductBase.
    void getMinPrice(TProductPrice& price) override;
    bool hasMinMaxPhotos() override { return false; }
    int getMinPhotos() override { return 0; }
    int getMaxPhotos() override { return 0; }

private:
    void sizeFilterClear();
    void finishFilterClear();
    static TTirageArcList filtered(const TTirageArcList& source, const std::function<bool(Tirage2*)>& keep);
    // Choices of source's products by paper group (finishes) or format group.
    std::unique_ptr<TGroupIdChoiceList> buildChoiceList(const TTirageArcList& source, bool finishes);

    int fGroup = 0;
    int fFilterWidth = 0;
    int fFilterHeight = 0;
    int fFinish = 0;
    bool fBorder = false;
    QString fPrefix;
    bool fHideSizeTxt = false;
    TTirageArcList fPrintProductList;
    TTirageArcList fPrintProductListWithGroupFilter;
    TTirageArcList fPrintProductListWithGroupAndFinishFilter;
    TTirageArcList fPrintProductListWithSizeFilter;
    TTirageArcList fPrintProductListWithSizeAndFinishFilter;
    std::unique_ptr<TGroupIdChoiceList> fPrintFinishListWithSizeFilter;
    std::unique_ptr<TGroupIdChoiceList> fPrintFinishListWithGroupFilter;
    std::unique_ptr<TGroupIdChoiceList> fPrintGroupList;
    bool fCurrentPrintProductMrkPaused = false;
    TImageTirageData* fCurrentImageData = nullptr;
    QStringList fPrinters;
    bool fPrintersRead = false;
};

// Whether candidate is a lower tariff than kept (or as low, with orEqual);
// never for tariffs of different kinds, which do not compare.
bool tariffLower(const Tarif2* kept, const Tarif2* candidate, bool orEqual);

// The lowest price of a list of catalogue products as the "From" texts show
// it: the first of the cheapest tariffs, quantity 1, money rounded to two
// decimals, packs as the pack count. context names the caller in errors
// ("<context>.getMinPrice: no product").
void workflowMinPrice(const QList<Tirage2*>& products, const std::function<Tarif2*(Tirage2*)>& minimumOf,
                      const QString& context, TProductPrice& price);
