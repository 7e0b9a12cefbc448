#pragma once
// A print product: prints of one print format of the shop over any number of
// pictures. It does not list its pictures: the order keeps one print group
// per picture, holding one print per print product, so the product's
// pictures are those of the groups that hold a print of it.

#include "order/products/TirageProductBase.h"

#include <memory>

class TImageTirageData;
class Tarif2;
template <class T>
class IArcList;

class TTirageProduct : public TTirageProductBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTirageProduct(QObject* parent = nullptr);
    explicit TTirageProduct(TPrintOrder* order);
    ~TTirageProduct() override;

    // The most pictures with prints in one order.
    static constexpr int MaxPrintGroups = 9999;

    // Printed in the shop (see IsDirectPrintFormat).
    bool IsDirectPrint() const;
    // A format of fixed width and variable length.
    bool IsVariableLength() const;

    // Adds img with qty prints (qty <= 0: the product's quantity); the
    // picture the order keeps, or nothing when img is not valid.
    TOrderImageBase* ImageUsedSet(TOrderImageBase* img, int qty);
    // Removes one print; the group goes when it is left without prints.
    void TirageDel(IMainFrame* main, TImageTirageData* img, bool force);
    // The product's prints, group by group.
    std::shared_ptr<IArcList<TImageTirageData*>> ImgsDataList();

    // The order's price of this product's prints.
    TProductPrice GetPrice() override;
    // The first tier of the print format idTirage that prices qty prints,
    // free tiers left out; raises "TTirageProduct.GetBaseTarif: price not
    // found" when none applies.
    static Tarif2* GetBaseTarif(IMainFrame* main, int idTirage, int qty);
    // qty prints at that tier's price, rounded by the main window.
    static TProductPrice GetBasePrice(IMainFrame* main, int idTirage, int qty);

    // TTirageProductBase.
    TTirageList* AvailablePrintList(IMainFrame* main) override;
    bool XMLloadFinalize(TPrintOrder* order, IMainFrame* main) override;
    QString ProductLabel() override;
    QString ProductCartLabel() override;
    QString PageLabel(int pageNum, TProductLabelMode mode) override;
    bool IsEmpty() override;
    bool onImageUsedReplace(TOrderImageBase* oldimg, TOrderImageBase* newimg) override;
    TOrderImageBase* ImageUsedAdd(TOrderImageBase* img) override;
    void ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force) override;
    bool IsImageUsed(TOrderImageBase* img) override;
    TImageArcList ImgsAvailableList() override;
    bool HasImgsAvailable() override;

private:
    TOrderImageBase* imageAdd(TOrderImageBase* img, bool setQuantity, int qty);
};
