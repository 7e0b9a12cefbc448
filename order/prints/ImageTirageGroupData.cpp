/*
 * Keeps the prints of one picture and passes size and bitmap requests on to that picture. Prints
 * are found by product through belongsTo, which also binds reloaded prints that have no product
 * yet, so even a lookup can change state. The print list owns its prints and frees those removed
 * from it, while the picture and the order are borrowed. Lookups fill a separate list of plain
 * pointers, so a caller can remove prints from the group while walking the result.
 */
#include "order/prints/ImageTirageGroupData.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"

#include "order/core/PrintOrder.h"
#include "order/effects/ImageEffects.h"
#include "order/images/OrderImageBase.h"
#include "order/products/TirageProduct.h"

TImageTirageGroupData::TImageTirageGroupData(QObject* parent) : TImageSource(parent) {}

TImageTirageGroupData::TImageTirageGroupData(TPrintOrder* order, TOrderImageBase* image, TTirageProduct* tirProd,
                                             int qty)
    : fImage(image), fOrder(order)
{
    fLstFormats.Add(new TImageTirageData(this, tirProd, qty));
}

TImageTirageGroupData::~TImageTirageGroupData()
{
    cacheDetach(); // a drawing of this source on a cache thread ends before its parts go
}

QList<TImageTirageData*> TImageTirageGroupData::GetFormats()
{
    const std::vector<TImageTirageData*>& items = fLstFormats.ToArrayKeepRef();
    return QList<TImageTirageData*>(items.begin(), items.end());
}

void TImageTirageGroupData::SetFormats(const QList<TImageTirageData*>& formats)
{
    // Prints given again are kept; the others are freed with the old list.
    for (int i = fLstFormats.Count() - 1; i >= 0; --i)
        if (formats.contains(fLstFormats[i]))
            fLstFormats.ExtractAt(i).release();
    // What is left in the list is missing from the new one and is freed here; clearing before the
    // extraction would free prints that are about to be added back.
    fLstFormats.Clear();
    for (TImageTirageData* print : formats) {
        if (!print)
            continue;
        // The list owns its prints, so a Qt parent kept on one would delete it a second time.
        if (print->parent())
            print->setParent(nullptr);
        print->SetGroup(this);
        fLstFormats.Add(print);
    }
}

// A bound print matches by product address alone, which keeps two products of the same format
// apart; the format id only decides for a print without a product.
bool TImageTirageGroupData::belongsTo(TImageTirageData* print, TTirageProduct* tirProd)
{
    if (print->Product() == tirProd)
        return true;
    if (print->Product() || !tirProd || !tirProd->Tirage() || print->TirageId() != tirProd->Tirage()->Id())
        return false;
    print->SetProduct(tirProd); // an unbound reloaded print goes to the first product of its format that asks
    return true;
}

TImageTirageArcList TImageTirageGroupData::TiragesFindByProd(TTirageProduct* tirProd)
{
    TImageTirageArcList list = TArcList<TImageTirageData*>::Create();
    ImgsDataListFeed(tirProd, list);
    return list;
}

// Appends without clearing, so one list can gather the prints of several groups.
void TImageTirageGroupData::ImgsDataListFeed(TTirageProduct* tirProd, const TImageTirageArcList& lst)
{
    for (TImageTirageData* print : fLstFormats)
        if (belongsTo(print, tirProd))
            lst->Add(print);
}

bool TImageTirageGroupData::HasImgsAvailableForProd(TTirageProduct* tirProd)
{
    bool found = false;
    // There is no early exit, because belongsTo binds as it tests and each matching print has to
    // be visited. It stands left of the || for the same reason: the other way round, it would be
    // skipped after the first match.
    for (TImageTirageData* print : fLstFormats)
        found = belongsTo(print, tirProd) || found;
    return found;
}

void TImageTirageGroupData::TirageProductAdd(TTirageProduct* tirProd, bool bResetQty)
{
    const TImageTirageArcList prints = TiragesFindByProd(tirProd);
    if (prints->Count() == 0) {
        // The -1 makes the print take the product's quantity.
        fLstFormats.Add(new TImageTirageData(this, tirProd, -1));
        return;
    }
    if (bResetQty)
        for (TImageTirageData* print : *prints)
            print->SetQuantity(tirProd->Quantity());
}

void TImageTirageGroupData::TirageProductSet(TTirageProduct* tirProd, int qty)
{
    const TImageTirageArcList prints = TiragesFindByProd(tirProd);
    if (prints->Count() == 0) {
        fLstFormats.Add(new TImageTirageData(this, tirProd, qty));
        return;
    }
    // Only the first print changes: with prints of 2 and 3, setting 5 gives 5 and 3, not a total
    // of 5.
    prints->First()->SetQuantity(qty);
}

void TImageTirageGroupData::TirageDel(IMainFrame*, TImageTirageData* tirDta, bool force)
{
    // The refusal comes before the removal, so the print stays in the group when EUser is raised.
    if (!force && !tirDta->GetImageEffects()->isEmpty())
        throw EUser(ltxtYouHaveCustomizedTheImageForPrint.Text({ImageLabel()}));
    fLstFormats.Remove(tirDta);
}

void TImageTirageGroupData::TirageProductDel(IMainFrame* main, TTirageProduct* tirProd, bool force)
{
    const TImageTirageArcList prints = TiragesFindByProd(tirProd);
    // The loop walks the separate list, because TirageDel shrinks fLstFormats while it runs.
    for (TImageTirageData* print : *prints)
        TirageDel(main, print, force);
}

// The new print shares only the product: it gets a fresh edit log and the product's quantity, not
// those of tirDta.
TImageTirageData* TImageTirageGroupData::TirageDuplicate(IMainFrame*, TImageTirageData* tirDta)
{
    auto* print = new TImageTirageData(this, tirDta->Product(), -1);
    fLstFormats.Add(print);
    return print;
}

bool TImageTirageGroupData::ImageTirageDel(TImageTirageData* imgTirageData)
{
    // A negative answer from Remove means that the print is not in this group.
    if (fLstFormats.Remove(imgTirageData) < 0)
        throw EappBase(QStringLiteral("TImageTirageGroupData.ImageTirageDel : tirageData not found"));
    return fLstFormats.Count() == 0;
}

void TImageTirageGroupData::Check()
{
    for (TImageTirageData* print : fLstFormats) {
        if (print->IsImageValid())
            continue;
        // A reloaded print may still be unbound, and then has no product to name.
        const QString product = print->Product() ? print->Product()->ProductLabel() : QStringLiteral("?");
        throw EUser(ltxtTheProductHasAtLeastOneInvalidImage.Text({product, ImageLabel()}));
    }
}

QString TImageTirageGroupData::ImageLabel()
{
    return fImage ? fImage->ImageLabel() : QString();
}

const QMetaObject* TImageTirageGroupData::onSerializerSetParent(QObject* parent)
{
    if (auto* order = qobject_cast<TPrintOrder*>(parent)) {
        fOrder = order;
        return nullptr;
    }
    return &TPrintOrder::staticMetaObject;
}

QSizeF TImageTirageGroupData::GetImageSize()
{
    return fImage ? fImage->GetImageSize() : QSizeF();
}

QSizeF TImageTirageGroupData::ImageSizeForMax(int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode)
{
    return fImage ? fImage->ImageSizeForMax(bitmapWidthMax, bitmapHeightMax, bitmapMode) : QSizeF();
}

// Answering with the picture's own reference lets the group use the picture's bitmaps; without a
// picture the group stands for itself.
TImageSource* TImageTirageGroupData::GetImageCacheRef()
{
    return fImage ? fImage->GetImageCacheRef() : this;
}

void TImageTirageGroupData::onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax,
                                               TOrderBitmapMode bitmapMode, QImage& bitmapSurface,
                                               std::unique_ptr<TQDRbitmap>& bitmap)
{
    // The size methods answer an empty size without a picture, but a drawing has no such neutral
    // result, so this raises.
    if (!fImage)
        throw ESystem(QStringLiteral("TImageTirageGroupData.onAsyncBitmapBuild: image invalid"));
    fImage->onAsyncBitmapBuild(main, bitmapWidthMax, bitmapHeightMax, bitmapMode, bitmapSurface, bitmap);
}

QString TImageTirageGroupData::DebugLabel()
{
    const QString label = QString::fromLatin1(metaObject()->className());
    if (!fImage)
        return label + QStringLiteral("(image=nil)");
    // A picture label that raises is replaced by a placeholder, so tracing still gets a usable
    // text.
    try {
        return label + QLatin1Char('(') + fImage->DebugLabel() + QLatin1Char(')');
    } catch (...) {
        return label + QStringLiteral("(?\?\?)");
    }
}
