/*
 * Keeps the frame layouts of one theme and paper size, moves them to and from a cache file and
 * finds them by template id. A set is either loaded from its file or built new, filled from
 * compact texts and saved. The set owns its layouts, and the lookup index points into them, so
 * both change together.
 */
#include "service/catalog/ShopTplInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/serializer/XMLSerializer.h"
#include "foundation/settings/ConfigInfo.h"
#include "interfaces/records/QDRtemplateTervalo2.h"
#include "service/catalog/ShopCacheFile.h"

#include <QFileInfo>
#include <algorithm>

TShopTplInfo::TShopTplInfo(QObject* parent) : TXMLSerializable(parent) {}

// Sorts the two sizes, so 210 × 148 and 148 × 210 describe the same set. A new set starts dirty
// and is therefore written by the first Save.
TShopTplInfo::TShopTplInfo(int themeId, int sizeA, int sizeB, double stamp)
    : fThemeId(themeId), fTplSizeMin(std::min(sizeA, sizeB)), fTplSizeMax(std::max(sizeA, sizeB)),
      fTSprodTplInfo(stamp)
{
}

TShopTplInfo::~TShopTplInfo() { qDeleteAll(fTemplatesTervaloList); }

void TShopTplInfo::XMLclassRegister(TXMLSerializer& serializer)
{
    serializer.ClassRegister<TShopTplInfo>(QStringLiteral("ShopTplInfo"));
    serializer.ClassRegister<QDRtemplateTervaloFrameInfo>(QStringLiteral("QDRtemplateTervaloFrameInfo"));
}

std::unique_ptr<TShopTplInfo> TShopTplInfo::TryLoadCreate(TConfigInfo* settings, int themeId, int sizeA, int sizeB,
                                                          double stamp)
{
    const QString path = settings ? settings->GetShopTplInfoPath(themeId, sizeA, sizeB) : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    shopcache::traceStage("TShopTplInfo", "TryLoadCreate", path, "START");
    auto set = shopcache::load<TShopTplInfo>(path, &XMLclassRegister);
    shopcache::traceStage("TShopTplInfo", "TryLoadCreate", path, "MID");
    set->fDirty = false;
    // Theme and sizes are not among the serialized properties, so they are restored from the
    // arguments.
    set->fThemeId = themeId;
    set->fTplSizeMin = std::min(sizeA, sizeB);
    set->fTplSizeMax = std::max(sizeA, sizeB);
    shopcache::traceStage("TShopTplInfo", "TryLoadCreate", path, "END");
    // Any difference in the stamp, older or newer, discards the loaded set and makes the caller
    // fetch it again.
    if (set->fTSprodTplInfo != stamp) {
        shopcache::traceStage("TShopTplInfo", "TryLoadCreate", path, "timestamp invalid -> to reload");
        return nullptr;
    }
    return set;
}

void TShopTplInfo::Save(TConfigInfo* settings)
{
    if (!fDirty || !settings)
        return;
    const QString path = settings->GetShopTplInfoPath(fThemeId, fTplSizeMin, fTplSizeMax);
    shopcache::traceStage("TShopTplInfo", "Save", path, "START");
    shopcache::save(this, path, &XMLclassRegister);
    // Cleared only after the write returned, so a set whose save raised stays dirty.
    fDirty = false;
    shopcache::traceStage("TShopTplInfo", "Save", path, "END");
}

// Takes over the given layouts. Old ones that appear again survive: replacing A, B with B, C
// deletes only A.
void TShopTplInfo::SetTemplatesTervaloArr(const QList<QDRtemplateTervaloFrameInfo*>& value)
{
    const QList<QDRtemplateTervaloFrameInfo*> old = fTemplatesTervaloList;
    fTemplatesTervaloList = value;
    // A layout that kept its parent would be deleted by that parent as well as by this set.
    for (QDRtemplateTervaloFrameInfo* item : std::as_const(fTemplatesTervaloList))
        if (item && item->parent())
            item->setParent(nullptr);
    for (QDRtemplateTervaloFrameInfo* item : old)
        if (!fTemplatesTervaloList.contains(item))
            delete item;
    // The index may still point at layouts just deleted.
    fDico.clear();
}

void TShopTplInfo::SetTemplatesTervaloString(const QStringList& texts)
{
    QList<QDRtemplateTervaloFrameInfo*> layouts;
    // When a text cannot be read, the layouts finished so far are freed and the current set stays
    // as it was.
    try {
        for (const QString& text : texts) {
            auto layout = std::make_unique<QDRtemplateTervaloFrameInfo>();
            layout->setInfo(text);
            layouts.append(layout.release());
        }
    } catch (...) {
        qDeleteAll(layouts);
        throw;
    }
    SetTemplatesTervaloArr(layouts);
}

// Builds the index on the first lookup after a change; for a repeated id the first layout wins,
// and an unknown id gives null.
QDRtemplateTervaloFrameInfo* TShopTplInfo::findById(int templateId)
{
    if (fDico.isEmpty())
        for (QDRtemplateTervaloFrameInfo* layout : fTemplatesTervaloList)
            if (!fDico.contains(layout->Id()))
                fDico.insert(layout->Id(), layout);
    return fDico.value(templateId, nullptr);
}

int TShopTplInfo::ThemeIdFrom(const QDRtemplateTervalo2* tpl)
{
    if (!tpl)
        return -1;
    // Tested before the type, because a monthly calendar of type 1 would otherwise end up as -3.
    if (tpl->CalendrierMois())
        return -2;
    if (tpl->Type_() == 1)
        return -3;
    if (tpl->Type_() >= 2)
        return tpl->Type_();
    throw EappBase(QStringLiteral("TShopTplInfo.ThemeIdFrom: unexpected template type"));
}
