#pragma once
// What the catalogue's product parts share: the dirty flag, the stamp under
// which the part was fetched, and the reading and writing of its scrambled
// cache file with the traces "<class>.TryLoadCreate: path= ... START / MID /
// END" and "<class>.Save: ...". A file written under another stamp is not
// used (the part is fetched again).

#include "foundation/serializer/XMLSerializable.h"
#include "service/catalog/ShopCacheFile.h"

#include <QFileInfo>
#include <memory>

class TShopPart : public TXMLSerializable {
    Q_OBJECT
public:
    using TXMLSerializable::TXMLSerializable;

    bool Dirty() const { return fDirty; }
    void SetDirty() { fDirty = true; }
    double Stamp() const { return fStamp; }
    void SetStamp(double value) { fStamp = value; }

protected:
    // The part from its file when it exists and carries the expected stamp.
    template <class T>
    static std::unique_ptr<T> tryLoadStamped(const char* cls, const QString& path, double expected)
    {
        if (path.isEmpty() || !QFileInfo::exists(path))
            return nullptr;
        shopcache::traceStage(cls, "TryLoadCreate", path, "START");
        auto part = shopcache::load<T>(path, &T::XMLclassRegister);
        shopcache::traceStage(cls, "TryLoadCreate", path, "MID");
        part->fDirty = false;
        shopcache::traceStage(cls, "TryLoadCreate", path, "END");
        if (part->fStamp != expected) {
            shopcache::traceStage(cls, "TryLoadCreate", path, "timestamp invalid -> to reload");
            return nullptr;
        }
        return part;
    }
    template <class T>
    void saveStamped(const char* cls, const QString& path)
    {
        if (!fDirty || path.isEmpty())
            return;
        shopcache::traceStage(cls, "Save", path, "START");
        shopcache::save(this, path, &T::XMLclassRegister);
        fDirty = false;
        shopcache::traceStage(cls, "Save", path, "END");
    }

    bool fDirty = true;
    double fStamp = 0;
};
