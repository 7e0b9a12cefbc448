/*
 * Gives a print product its view of the order's print groups, since the product itself stores no
 * pictures. Adding registers the picture with the order first, then puts a print in the picture's
 * group or creates that group. Removing takes the print out and drops the group once no product
 * has a print left in it, and both mark the order as changed. After a load, XMLloadFinalize
 * settles the format and then claims the prints that belong to this product. Adding, removing and
 * pricing need an order, while the listing methods accept a product without one.
 */
#include "order/products/TirageProduct.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"

#include "interfaces/main/MainFrame.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/pricing/PrintOrderPricing.h"
#include "order/images/OrderImageBase.h"
#include "order/prints/ImageTirageGroupData.h"

TTirageProduct::TTirageProduct(QObject* parent) : TTirageProductBase(parent) {}

TTirageProduct::TTirageProduct(TPrintOrder* order) : TTirageProductBase(order) {}

TTirageProduct::~TTirageProduct() = default;

bool TTirageProduct::IsDirectPrint() const
{
    return IsDirectPrintFormat(Tirage());
}

bool TTirageProduct::IsVariableLength() const
{
    return Tirage() && Tirage()->MasquerCadreRedim();
}

TOrderImageBase* TTirageProduct::ImageUsedAdd(TOrderImageBase* img)
{
    return imageAdd(img, false, -1);
}

TOrderImageBase* TTirageProduct::ImageUsedSet(TOrderImageBase* img, int qty)
{
    return imageAdd(img, true, qty);
}

// Shared by ImageUsedAdd and ImageUsedSet. The order may hand back a picture other than img, so
// everything after the registration works with kept; using img there could miss the picture's
// group.
TOrderImageBase* TTirageProduct::imageAdd(TOrderImageBase* img, bool setQuantity, int qty)
{
    TPrintOrder* order = Order();
    TOrderImageBase* kept = order->GlobalImageUsedAdd(img);
    if (!kept)
        return nullptr;
    // This comes before the limit test because a picture that already has a group adds none: with
    // 9999 groups in the order, another print of such a picture is still accepted.
    if (TImageTirageGroupData* group = order->ImagesSelectionneesTirageFind(kept)) {
        if (setQuantity)
            group->TirageProductSet(this, qty);
        else
            group->TirageProductAdd(this, false);
        order->SetDirty();
        return kept;
    }
    const int groups = order->ImagesSelectionneesTirage().Count();
    // The count is taken before adding, so the 9999th group is accepted and the next one raises.
    if (groups >= MaxPrintGroups) {
        // Leave the order as it was: undo the registration made just now.
        if (kept == img)
            order->GlobalImageUsedDel(kept->ImageID());
        throw EUser(ltxtYouCanTHaveMoreThanPhotosTo.Text({groups}));
    }
    // Without a requested quantity -1 is passed, which, like any quantity of 0 or less, stands for
    // the product's own.
    order->ImagesSelectionneesTirage().Add(new TImageTirageGroupData(order, kept, this, setQuantity ? qty : -1));
    order->SetDirty();
    return kept;
}

void TTirageProduct::ImageUsedDel(IMainFrame* main, TOrderImageBase* img, bool force)
{
    TPrintOrder* order = Order();
    TImageTirageGroupData* group = order->ImagesSelectionneesTirageFind(img);
    // A picture without prints is ignored here, whereas TirageDel treats the same case as a
    // programming error.
    if (!group)
        return;
    // The removal can raise after the print has gone. The clean-up therefore runs on that path as
    // well, or a group without prints would stay in the order and count towards the limit.
    try {
        group->TirageProductDel(main, this, force);
    } catch (...) {
        order->SetDirty();
        if (group->LstFormats().Count() == 0)
            order->ImagesSelectionneesTirage().Remove(group);
        throw;
    }
    order->SetDirty();
    // Prints of other products keep the group alive. Do not use the group after it has been
    // removed.
    if (group->LstFormats().Count() == 0)
        order->ImagesSelectionneesTirage().Remove(group);
}

void TTirageProduct::TirageDel(IMainFrame* main, TImageTirageData* img, bool force)
{
    TPrintOrder* order = Order();
    TImageTirageGroupData* group = img ? order->ImagesSelectionneesTirageFind(img->GetImage()) : nullptr;
    if (!group)
        throw EappBase(QStringLiteral("TTirageProduct.TirageDel: unexpected call"));
    group->TirageDel(main, img, force);
    order->SetDirty();
    if (group->LstFormats().Count() == 0)
        order->ImagesSelectionneesTirage().Remove(group);
}

bool TTirageProduct::IsImageUsed(TOrderImageBase* img)
{
    TImageTirageGroupData* group = Order() ? Order()->ImagesSelectionneesTirageFind(img) : nullptr;
    // Finding a group is not enough, as it may hold only other products' prints of this picture.
    return group && group->HasImgsAvailableForProd(this);
}

bool TTirageProduct::HasImgsAvailable()
{
    if (!Order())
        return false;
    for (TImageTirageGroupData* group : Order()->ImagesSelectionneesTirage())
        if (group->HasImgsAvailableForProd(this))
            return true;
    return false;
}

bool TTirageProduct::IsEmpty()
{
    return !HasImgsAvailable();
}

TImageArcList TTirageProduct::ImgsAvailableList()
{
    // The list is created before the order is tested, so callers get an empty list, not a null
    // one, for a product without an order.
    TImageArcList list = TArcList<TOrderImageBase*>::Create();
    if (!Order())
        return list;
    for (TImageTirageGroupData* group : Order()->ImagesSelectionneesTirage()) {
        TOrderImageBase* img = group->Image();
        if (img && img->IsImageValid() && group->HasImgsAvailableForProd(this) && !list->Contains(img))
            list->Add(img);
    }
    return list;
}

std::shared_ptr<IArcList<TImageTirageData*>> TTirageProduct::ImgsDataList()
{
    TImageTirageArcList list = TArcList<TImageTirageData*>::Create();
    if (Order())
        for (TImageTirageGroupData* group : Order()->ImagesSelectionneesTirage())
            group->ImgsDataListFeed(this, list);
    return list;
}

TTirageList* TTirageProduct::AvailablePrintList(IMainFrame* main)
{
    return main ? main->GetWebSvcPrintProducts() : nullptr;
}

bool TTirageProduct::XMLloadFinalize(TPrintOrder* order, IMainFrame* main)
{
    // The base method must run first: it replaces the loaded format with the catalogue's. When it
    // fails, no print is claimed.
    if (!TTirageProductBase::XMLloadFinalize(order, main))
        return false;
    const int id = TirageId();
    int count = 0;
    int rank = -1;
    // Several products can share one format, so a print's stored number is a rank among the
    // products of that format, in order. With formats 5, 7 and 5, the third product has rank 1 and
    // count ends at 2.
    for (TTirageProduct* product : order->TirageProducts()) {
        if (!product->Tirage() || product->Tirage()->Id() != id)
            continue;
        if (product == this)
            rank = count;
        ++count;
    }
    for (TImageTirageGroupData* group : order->ImagesSelectionneesTirage()) {
        for (TImageTirageData* print : group->LstFormats()) {
            if (print->TirageId() != id)
                continue;
            const int stored = print->StoredProductOrder();
            // A stored number out of range falls back to the first product of the format: with
            // count 2, a stored 1 goes to the second product, while -1 or 4 goes to the first. A
            // product absent from the order's list keeps rank -1 and claims nothing.
            const int owner = stored >= 0 && stored < count ? stored : 0;
            if (owner == rank)
                print->SetProduct(this);
        }
    }
    return true;
}

QString TTirageProduct::ProductLabel()
{
    const QString name = FormatTirageName(plm_std);
    QString label = name;
    IMainFrame* main = mainFrame();
    // The name is "?" when the product has no format or no order, so this test also guards the use
    // of Order() below.
    if (name != QLatin1String("?") && main && main->GetWebSvcFrontPrintActivated()) {
        switch (Order()->PrintDateFormat()) {
        case TPrintOrder::pdWithout:
            label += QLatin1Char(' ') + ltxtWithoutDate.Text();
            break;
        case TPrintOrder::pdWithDate:
            label += QLatin1Char(' ') + ltxtWithDate.Text();
            break;
        case TPrintOrder::pdWithDateTime:
            label += QLatin1Char(' ') + ltxtWithDatetime.Text();
            break;
        }
    }
    return ltxtPrintNamed.Text({label});
}

QString TTirageProduct::ProductCartLabel()
{
    return ltxtPlainValue.Text({FormatTirageName(plm_full)});
}

QString TTirageProduct::PageLabel(int, TProductLabelMode)
{
    // Prints are not numbered pages, so asking for a page label is a programming error.
    throw EappBase(QStringLiteral("TTirageProduct.PageLabel: unexpected call"));
}

bool TTirageProduct::onImageUsedReplace(TOrderImageBase*, TOrderImageBase*)
{
    // A print product's prints follow their group's picture; the order never asks.
    throw EappBase(QStringLiteral("TTirageProduct.onImageUsedReplace: unexpected call"));
}

TProductPrice TTirageProduct::GetPrice()
{
    return Order()->calcPrintPrice(this, nullptr);
}

Tarif2* TTirageProduct::GetBaseTarif(IMainFrame* main, int idTirage, int qty)
{
    // Both main and its price list are dereferenced unchecked, so the prices must be loaded before
    // this or GetBasePrice is called.
    return TPrintOrderPricing::GetBaseTarif(*main->GetWebSvcPrintPrices(), idTirage, qty,
                                            QStringLiteral("TTirageProduct.GetBaseTarif: price not found"));
}

TProductPrice TTirageProduct::GetBasePrice(IMainFrame* main, int idTirage, int qty)
{
    return TPrintOrderPricing::GetBasePrice(main, *main->GetWebSvcPrintPrices(), idTirage, qty,
                                            QStringLiteral("TTirageProduct.GetBaseTarif: price not found"));
}
