// libFuzzer target for the catalogue's cache files (built by tools/fuzz.sh).
// The first byte picks the file: the boot record, the common part, the print,
// template and book parts, one set of template frames, the thumbnail list or
// the decoration list; the rest is the document as the cache file holds it
// once unscrambled. A document must load as the part or be refused with one of
// the program's own failures; a part that loads must save again.

#include "service/catalog/ShopCommonInfo.h"
#include "service/catalog/ShopInfo.h"
#include "service/catalog/ShopProdBookInfo.h"
#include "service/catalog/ShopProdPrintInfo.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "service/catalog/ShopTplInfo.h"
#include "service/catalog/VisualsInfos.h"

#include "foundation/core/AppException.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/ServiceRecords.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using TRegister = void (*)(TXMLSerializer& serializer);

struct TPart {
    const char* name;
    TRegister registerClasses;
    const QMetaObject* cls;
};

const TPart kParts[] = {
    {"ShopInfoBoot", &TShopInfo::XMLclassRegister, &TShopInfo::staticMetaObject},
    {"ShopInfoCommon", &TShopCommonInfo::XMLclassRegister, &TShopCommonInfo::staticMetaObject},
    {"ShopInfoProdPrint", &TShopProdPrintInfo::XMLclassRegister, &TShopProdPrintInfo::staticMetaObject},
    {"ShopInfoProdTpl", &TShopProdTplInfo::XMLclassRegister, &TShopProdTplInfo::staticMetaObject},
    {"ShopInfoProdBook", &TShopProdBookInfo::XMLclassRegister, &TShopProdBookInfo::staticMetaObject},
    {"ShopTplInfo", &TShopTplInfo::XMLclassRegister, &TShopTplInfo::staticMetaObject},
    {"visualsList", &VisualsInfosClassRegister, &TVisualsInfosList::staticMetaObject},
    {"scrapList", &VisualsInfosClassRegister, &TScrapInfosList::staticMetaObject},
};
constexpr size_t kPartCount = sizeof(kParts) / sizeof(kParts[0]);

[[noreturn]] void failure(const TPart& part, const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "CatalogCacheFuzz: %s: %s %s\n", part.name, what, detail.toUtf8().constData());
    std::abort();
}

// Read as the cache reads a part: only the registered classes, the part's
// class at the root. The two lists are read into a root of their own.
std::unique_ptr<QObject> load(const TPart& part, const QByteArray& document, size_t index)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    serializer.SetClassesOptions(true);
    part.registerClasses(serializer);
    serializer.LoadFromBytes(document);
    if (index < 6)
        return std::unique_ptr<QObject>(serializer.LoadObject(nullptr, part.cls));
    std::unique_ptr<QObject> root(part.cls->newInstance());
    serializer.LoadObject(root.get());
    return root;
}

QByteArray save(const TPart& part, QObject* object)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    part.registerClasses(serializer);
    serializer.SaveObject(object);
    return serializer.SaveToBytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterServiceRecords();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t index = size_t(data[0]) % kPartCount;
    const TPart& part = kParts[index];
    const QByteArray document(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    std::unique_ptr<QObject> object;
    try {
        object = load(part, document, index);
    } catch (const EappBase&) {
        return 0;
    } catch (const std::exception& e) {
        failure(part, "refused outside the program's failures:", QString::fromUtf8(e.what()));
    }
    if (!object || !part.cls->cast(object.get()))
        failure(part, "loaded as another class");
    try {
        save(part, object.get());
    } catch (const std::exception& e) {
        failure(part, "a loaded part did not save:", QString::fromUtf8(e.what()));
    }
    return 0;
}
