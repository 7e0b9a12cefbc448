#pragma once
// One print of a picture in one print product: its quantity, output channel,
// format id and its own edit log, so that the same picture can be cropped
// differently in two formats. After a reload a print knows its group but not
// yet its product; it is bound by its format id (and stored ProductOrder).

#include "order/images/ImageWithEffects.h"

#include <QSizeF>

class TImageEffects;
class TImageTirageGroupData;
class TTirageProduct;

class TImageTirageData : public TImageWithEffects {
    Q_OBJECT
    Q_PROPERTY(TImageEffects* Effects READ GetImageEffects WRITE SetEffects)
    Q_PROPERTY(int Channel READ Channel WRITE SetChannel)
    Q_PROPERTY(int Quantity READ Quantity WRITE SetQuantity)
    Q_PROPERTY(int TirageId READ TirageId WRITE SetTirageId)
    Q_PROPERTY(int ProductOrder READ GetProductOrder WRITE SetProductOrder)
public:
    Q_INVOKABLE explicit TImageTirageData(QObject* parent = nullptr);
    // A print of tirProd in group; qty <= 0 takes the product's quantity.
    TImageTirageData(TImageTirageGroupData* group, TTirageProduct* tirProd, int qty);
    ~TImageTirageData() override;

    // Takes the log over and frees the previous one.
    void SetEffects(TImageEffects* effects);
    int Channel() const { return fChannel; }
    void SetChannel(int value) { fChannel = value; }
    int Quantity() const { return fQuantity; }
    void SetQuantity(int value) { fQuantity = value; }
    int TirageId() const { return fTirageId; }
    void SetTirageId(int value) { fTirageId = value; }
    // The rank of the product among the order's print products of the same
    // format; -1 when the product is not in the order.
    int GetProductOrder() const;
    // The rank read from a stored order.
    int StoredProductOrder() const { return fProductOrder; }
    void SetProductOrder(int value) { fProductOrder = value; }

    TImageTirageGroupData* Group() const { return fGroup; }
    void SetGroup(TImageTirageGroupData* group) { fGroup = group; }
    TTirageProduct* Product() const { return fTirageProd; }
    void SetProduct(TTirageProduct* product) { fTirageProd = product; }

    bool IsVariableLength() const;
    // The print is made on a printer of the shop: its product's flag
    // (see TTirageProductBase::IsDirectPrintFormat).
    bool IsDirectPrint() const;

    // The format's size in mm: the record's centimetres x 10 without a
    // channel, the channel's millimetres with one.
    QSizeF GetPrintProductSizeInMm(IMainFrame* main);
    QSizeF VariableLengthMaxSizeInMm(IMainFrame* main);
    QSizeF VariableLengthMinSizeInMm(IMainFrame* main);
    float VariableLengthMaxAspectRatio(IMainFrame* main);
    float VariableLengthMinAspectRatio(IMainFrame* main);
    float VariableLengthAspectRatio();
    void SetVariableLengthAspectRatio(float value);

    // TImageWithEffects.
    TImageEffects* GetImageEffects() override;
    TOrderImageBase* GetImage() override;
    bool GetImageRotateIfBetter() override;
    bool requiresCrop() override;
    QSizeF GetImageSizeInMm(IMainFrame* main) override;
    int GetImageQuantity() override;
    int GetImageChannelId() override;
    bool transparencyAllowedForOutput() override;
    const QMetaObject* onSerializerSetParent(QObject* parent) override;
    QSizeF ImageSizeForMax(int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) override;
    QString DebugLabel() override;

private:
    // The picture's long side over its short side.
    float imageLongRatio();
    // The variable length before the cap of three times the format's length.
    double variableLengthUncapped(IMainFrame* main, const QSizeF& format);

    int fChannel = 0;
    int fQuantity = 0;
    int fTirageId = 0;
    TImageEffects* feffects = nullptr;
    TTirageProduct* fTirageProd = nullptr;
    TImageTirageGroupData* fGroup = nullptr;
    int fProductOrder = -1;
};
