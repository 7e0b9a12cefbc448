/*
 * Sizes one print and answers what the drawing and ordering code asks of it: physical size, crop
 * need, pixel size, quantity and channel. Sizes in millimetres start from GetPrintProductSizeInMm;
 * a variable-length product keeps that width and takes its length from the picture's proportions
 * times the edit log's aspect adjustment, capped and then kept just over the width. The edit log
 * is owned here, while the product and the group are borrowed pointers. Channel and format id are
 * copied from the product at construction, so later changes of product do not touch them.
 */
#include "order/prints/ImageTirageData.h"

#include "foundation/core/AppException.h"
#include "foundation/image/ImageTools.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Channel2.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/effects/ImageEffects.h"
#include "order/images/OrderImageBase.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/products/TirageProduct.h"

#include <algorithm>
#include <cmath>

TImageTirageData::TImageTirageData(QObject* parent) : TImageWithEffects(parent), feffects(new TImageEffects) {}

TImageTirageData::TImageTirageData(TImageTirageGroupData* group, TTirageProduct* tirProd, int qty)
    : feffects(new TImageEffects), fTirageProd(tirProd), fGroup(group)
{
    if (Tirage2* tir = tirProd ? tirProd->Tirage() : nullptr) {
        fChannel = tir->Channel();
        fTirageId = tir->Id();
    }
    fQuantity = qty > 0 ? qty : (tirProd ? tirProd->Quantity() : 0);
}

TImageTirageData::~TImageTirageData()
{
    cacheDetach(); // a drawing of this source on a cache thread ends before its parts go
    delete feffects;
}

void TImageTirageData::SetEffects(TImageEffects* effects)
{
    // Setting the log already held must not reach the delete below, which would free the object
    // about to be stored.
    if (effects == feffects)
        return;
    delete feffects;
    feffects = effects;
    // This print deletes the log itself, so a Qt parent left in place would delete it a second
    // time.
    if (feffects && feffects->parent())
        feffects->setParent(nullptr);
}

int TImageTirageData::GetProductOrder() const
{
    TPrintOrder* order = fTirageProd ? fTirageProd->Order() : (fGroup ? fGroup->Order() : nullptr);
    if (!order || !fTirageProd)
        return -1;
    // Only earlier products of the same format id are counted: with ids 7, 9, 7 the third product
    // gets rank 1.
    int count = 0;
    for (TTirageProduct* product : order->TirageProducts()) {
        if (product == fTirageProd)
            return count;
        if (product->Tirage() && product->Tirage()->Id() == fTirageId)
            ++count;
    }
    return -1;
}

bool TImageTirageData::IsVariableLength() const
{
    return fTirageProd && fTirageProd->IsVariableLength();
}

bool TImageTirageData::IsDirectPrint() const
{
    return fTirageProd && fTirageProd->IsDirectPrint();
}

QSizeF TImageTirageData::GetPrintProductSizeInMm(IMainFrame* main)
{
    // Without a channel the bound product's record comes first; an unbound print falls back on the
    // catalog by its stored format id. A record of 10 by 15 gives 100 by 150 mm.
    if (fChannel == 0) {
        const Tirage2* tir = fTirageProd ? fTirageProd->Tirage() : nullptr;
        if (!tir && main && main->GetWebSvcPrintProducts())
            tir = main->GetWebSvcPrintProducts()->byId(fTirageId);
        if (!tir)
            throw EappBase(QStringLiteral("Tirage not found"));
        return QSizeF(tir->Largeur() * 10.0, tir->Longueur() * 10.0);
    }
    TChannelList* channels = main ? main->GetWebSvcChannels() : nullptr;
    if (!channels)
        throw EappBase(QStringLiteral("Channel not found"));
    const Channel2* channel = channels->byId(fChannel);
    return QSizeF(channel->Largeur(), channel->Longueur());
}

// A 3000 by 2000 picture gives 1.5 whichever way it is turned; a size without a short side gives 1
// instead of dividing by zero.
float TImageTirageData::imageLongRatio()
{
    const QSizeF size = GetImageSize();
    const double longSide = std::max(size.width(), size.height());
    const double shortSide = std::min(size.width(), size.height());
    return shortSide > 0 ? float(longSide / shortSide) : 1.0f;
}

// With an adjustment of 1, a 3:2 picture on a format 100 mm wide asks for 150 mm.
double TImageTirageData::variableLengthUncapped(IMainFrame*, const QSizeF& format)
{
    return double(feffects->GetAspectRatioAdjust()) * imageLongRatio() * format.width();
}

QSizeF TImageTirageData::GetImageSizeInMm(IMainFrame* main)
{
    const QSizeF format = GetPrintProductSizeInMm(main);
    if (!IsVariableLength())
        return format;
    const double w = format.width();
    // The cap comes first and the floor last, so the floor wins if they clash. On a 100 by 150
    // format, a request for 500 gets 450, and a square picture asking for 100 gets 100.01, which
    // keeps the width the strictly shorter side.
    double length = std::min(variableLengthUncapped(main, format), 3 * format.height());
    if (length <= w)
        length = w + 0.01;
    return QSizeF(w, length);
}

bool TImageTirageData::requiresCrop()
{
    if (feffects->requiresCrop())
        return true;
    if (!IsVariableLength())
        return false;
    IMainFrame* main = fTirageProd ? fTirageProd->mainFrame() : nullptr;
    const QSizeF format = GetPrintProductSizeInMm(main);
    // This must use the same cap as GetImageSizeInMm: a request for 500 mm held to 450 cannot show
    // the whole picture, so it has to be cropped.
    return variableLengthUncapped(main, format) > 3 * format.height();
}

QSizeF TImageTirageData::VariableLengthMaxSizeInMm(IMainFrame* main)
{
    const QSizeF format = GetPrintProductSizeInMm(main);
    double length = 3 * format.height();
    if (length <= format.width())
        length = format.width() + 0.01;
    return QSizeF(format.width(), length);
}

QSizeF TImageTirageData::VariableLengthMinSizeInMm(IMainFrame* main)
{
    const QSizeF format = GetPrintProductSizeInMm(main);
    return QSizeF(format.width(), format.width() + 0.01);
}

float TImageTirageData::VariableLengthMaxAspectRatio(IMainFrame* main)
{
    const QSizeF size = VariableLengthMaxSizeInMm(main);
    return float(size.width() / size.height());
}

float TImageTirageData::VariableLengthMinAspectRatio(IMainFrame* main)
{
    const QSizeF size = VariableLengthMinSizeInMm(main);
    return float(size.width() / size.height());
}

float TImageTirageData::VariableLengthAspectRatio()
{
    return feffects->GetAspectRatioAdjust() * imageLongRatio();
}

void TImageTirageData::SetVariableLengthAspectRatio(float value)
{
    const float old = VariableLengthAspectRatio();
    // The picture's own ratio is fixed, so the adjustment is scaled instead: going from 1.5 to 1.8
    // with an adjustment of 1 asks for 1.2. A current ratio of 0 cannot be scaled and leaves the
    // log as it is.
    if (old != 0)
        feffects->SetAspectRatioAdjust(feffects->GetAspectRatioAdjust() * value / old);
    debugTrace(QStringLiteral("%s.SetVariableLengthAspectRatio: old=%f -> new=%f, recalc=%f"),
               {DebugLabel(), double(old), double(value), double(VariableLengthAspectRatio())});
}

TImageEffects* TImageTirageData::GetImageEffects()
{
    return feffects;
}

TOrderImageBase* TImageTirageData::GetImage()
{
    return fGroup ? fGroup->Image() : nullptr;
}

bool TImageTirageData::GetImageRotateIfBetter()
{
    return true;
}

int TImageTirageData::GetImageQuantity()
{
    return fQuantity;
}

int TImageTirageData::GetImageChannelId()
{
    return fChannel;
}

bool TImageTirageData::transparencyAllowedForOutput()
{
    return false; // prints are sent as JPEG
}

// Null means the parent was taken as the group; for another parent the answer names the type that
// is wanted.
const QMetaObject* TImageTirageData::onSerializerSetParent(QObject* parent)
{
    if (auto* group = qobject_cast<TImageTirageGroupData*>(parent)) {
        fGroup = group;
        return nullptr;
    }
    return &TImageTirageGroupData::staticMetaObject;
}

QSizeF TImageTirageData::ImageSizeForMax(int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode)
{
    IMainFrame* main = fGroup && fGroup->Order() ? fGroup->Order()->MainFrame() : nullptr;
    const QSizeF sizeMm = GetImageSizeInMm(main);
    bool rot = feffects->GetRotateFrame();
    // The limits may come in negative; only their magnitude counts here.
    float w = float(std::abs(bitmapWidthMax));
    float h = float(std::abs(bitmapHeightMax));
    // In this mode a landscape picture on a portrait format, or the reverse, swaps the format's
    // sides. If the log already turns the frame, the two turns cancel out. A square format has no
    // orientation to match.
    if (bitmapMode == obm_sizeMaxNoRotate && sizeMm.width() != sizeMm.height()) {
        const QSizeF img = GetImageSize();
        if ((img.width() >= img.height()) != (sizeMm.width() >= sizeMm.height()))
            rot = !rot;
    }
    if (rot)
        TImageTools::AspectRatioSizeCoerceF(w, h, float(sizeMm.height()), float(sizeMm.width()));
    else
        TImageTools::AspectRatioSizeCoerceF(w, h, float(sizeMm.width()), float(sizeMm.height()));
    return QSizeF(w, h);
}

QString TImageTirageData::DebugLabel()
{
    const QString label = TImageWithEffects::DebugLabel();
    if (!fTirageProd)
        return label + QStringLiteral("(prod=nil)");
    // A product label that raises is replaced by a placeholder, so tracing a print does not fail
    // because of its product.
    try {
        return label + QLatin1Char('(') + fTirageProd->ProductLabel() + QLatin1Char(')');
    } catch (...) {
        return label + QStringLiteral("(?\?\?)");
    }
}
