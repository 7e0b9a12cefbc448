/*
 * Makes documents and finds an implementation by its vendor description. Vendors sit in one
 * process-wide list behind a mutex; GetDOM adds the built-in one on its first call and then takes
 * the first match in list order. The list holds plain pointers, so a registered vendor must live
 * until it is unregistered.
 */
#include "foundation/xml/DOMImplementation.h"

#include "foundation/xml/DOMDocument.h"
#include "foundation/xml/DOMException.h"

#include <QMutex>
#include <QMutexLocker>
#include <vector>

TvyxDocumentRef TvyxDOMImplementation::createDocument(const QString&, const QString&, const TvyxNodeRef&)
{
    // lock() gives nullptr, where shared_from_this() would throw, when no shared_ptr owns this
    // object.
    return TvyxDOMDocument::Create(weak_from_this().lock());
}

TvyxNodeRef TvyxDOMImplementation::createDocumentType(const QString&, const QString&, const QString&)
{
    raiseNotSupported(QStringLiteral("createDocumentType"));
}

QString TvyxDOMImplementationFactory::Description() const
{
    return QString::fromLatin1(VYX_DOM_VENDOR);
}

std::shared_ptr<TvyxDOMImplementation> TvyxDOMImplementationFactory::DOMImplementation()
{
    if (!fGlobalDOMImpl)
        fGlobalDOMImpl = std::make_shared<TvyxDOMImplementation>();
    return fGlobalDOMImpl;
}

namespace {

// The registry may be asked from a loading task as well as from the main thread.
struct VendorRegistry {
    QMutex lock;
    std::vector<TDOMVendor*> vendors;
    TvyxDOMImplementationFactory ownVendor;
    bool ownRegistered = false;
};

VendorRegistry& registry()
{
    static VendorRegistry r;
    return r;
}

} // namespace

void RegisterDOMVendor(TDOMVendor* vendor)
{
    VendorRegistry& r = registry();
    QMutexLocker locker(&r.lock);
    r.vendors.push_back(vendor);
}

void UnRegisterDOMVendor(TDOMVendor* vendor)
{
    VendorRegistry& r = registry();
    QMutexLocker locker(&r.lock);
    std::erase(r.vendors, vendor);
}

std::shared_ptr<TvyxDOMImplementation> GetDOM(const QString& description)
{
    VendorRegistry& r = registry();
    QMutexLocker locker(&r.lock);
    // Vendors registered before the first GetDOM stand ahead of the built-in one and win when
    // descriptions are equal.
    if (!r.ownRegistered) {
        r.ownRegistered = true;
        r.vendors.push_back(&r.ownVendor);
    }
    // Vendor methods run under the lock, which is not recursive, so they must not call the
    // registry functions.
    for (TDOMVendor* vendor : r.vendors) {
        if (vendor->Description() == description)
            return vendor->DOMImplementation();
    }
    throw DOMException(QStringLiteral("No matching DOM Vendor: \"") + description + QLatin1Char('"'));
}
