#pragma once
// The prints of one picture in the order: one print per print product that
// prints the picture (or more when the customer duplicates one). The order
// keeps one group per such picture; the group's bitmaps are its picture's.

#include "order/images/ImageSource.h"

#include "foundation/lists/ArcList.h"
#include "foundation/lists/OwnerList.h"
#include "order/prints/ImageTirageData.h"

#include <QList>
#include <memory>

class TOrderImageBase;
class TPrintOrder;
class TTirageProduct;

using TImageTirageArcList = std::shared_ptr<IArcList<TImageTirageData*>>;

class TImageTirageGroupData : public TImageSource {
    Q_OBJECT
    Q_PROPERTY(TOrderImageBase* Image READ Image WRITE SetImage)
    Q_PROPERTY(QList<TImageTirageData*> Formats READ GetFormats WRITE SetFormats)
public:
    Q_INVOKABLE explicit TImageTirageGroupData(QObject* parent = nullptr);
    // A group of image with one print of tirProd (qty <= 0: the product's quantity).
    TImageTirageGroupData(TPrintOrder* order, TOrderImageBase* image, TTirageProduct* tirProd, int qty);
    ~TImageTirageGroupData() override;

    // The picture; not owned (the order's registry keeps it).
    TOrderImageBase* Image() const { return fImage; }
    void SetImage(TOrderImageBase* image) { fImage = image; }
    // The prints: reading gives the list's own objects; writing replaces the
    // list and frees the prints it held.
    QList<TImageTirageData*> GetFormats();
    void SetFormats(const QList<TImageTirageData*>& formats);
    TOwnerList<TImageTirageData>& LstFormats() { return fLstFormats; }
    TPrintOrder* Order() const { return fOrder; }
    void SetOrder(TPrintOrder* order) { fOrder = order; }

    // Which prints belong to tirProd: its own, and unbound ones of its format,
    // which it binds on the spot.
    TImageTirageArcList TiragesFindByProd(TTirageProduct* tirProd);
    void ImgsDataListFeed(TTirageProduct* tirProd, const TImageTirageArcList& lst);
    bool HasImgsAvailableForProd(TTirageProduct* tirProd);
    // Adds a print of tirProd with its quantity when there is none; with
    // bResetQty, resets the existing prints to the product's quantity.
    void TirageProductAdd(TTirageProduct* tirProd, bool bResetQty);
    // Sets the first print of tirProd to qty, or adds one (qty <= 0: the
    // product's quantity).
    void TirageProductSet(TTirageProduct* tirProd, int qty);
    // Removes one print; an edited print only with force (else EUser).
    void TirageDel(IMainFrame* main, TImageTirageData* tirDta, bool force);
    void TirageProductDel(IMainFrame* main, TTirageProduct* tirProd, bool force);
    TImageTirageData* TirageDuplicate(IMainFrame* main, TImageTirageData* tirDta);
    // Removes and frees the print; true when the group is left empty.
    bool ImageTirageDel(TImageTirageData* imgTirageData);
    // Raises EUser for the first print whose picture is not valid.
    void Check();

    QString ImageLabel();

    // TImageSource.
    const QMetaObject* onSerializerSetParent(QObject* parent) override;
    QSizeF GetImageSize() override;
    QSizeF ImageSizeForMax(int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) override;
    TImageSource* GetImageCacheRef() override;
    void onAsyncBitmapBuild(IMainFrame* main, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode,
                            QImage& bitmapSurface, std::unique_ptr<TQDRbitmap>& bitmap) override;
    QString DebugLabel() override;

private:
    bool belongsTo(TImageTirageData* print, TTirageProduct* tirProd);

    TOwnerList<TImageTirageData> fLstFormats{true};
    TOrderImageBase* fImage = nullptr;
    TPrintOrder* fOrder = nullptr;
};
