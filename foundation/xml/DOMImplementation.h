#pragma once
// The document model's implementation object and the registry in which
// implementations are found by their description ("XML VYX-QOR").

#include "foundation/xml/DOMNode.h"

#include <QString>
#include <memory>

class TvyxDOMImplementation : public TvyxDOMInterface, public std::enable_shared_from_this<TvyxDOMImplementation> {
public:
    // A new, empty document; the arguments are ignored.
    TvyxDocumentRef createDocument(const QString& namespaceURI = QString(), const QString& qualifiedName = QString(),
                                   const TvyxNodeRef& doctype = nullptr);
    bool hasFeature(const QString& feature, const QString& version) const { return false; }
    TvyxNodeRef createDocumentType(const QString& qualifiedName, const QString& publicId, const QString& systemId);
};
using IDOMImplementation = TvyxDOMImplementation;

// A registered DOM vendor.
class TDOMVendor {
public:
    virtual ~TDOMVendor() = default;
    virtual QString Description() const = 0;
    virtual std::shared_ptr<TvyxDOMImplementation> DOMImplementation() = 0;
};

class TvyxDOMImplementationFactory : public TDOMVendor {
public:
    QString Description() const override;
    // The one implementation object, made on first request.
    std::shared_ptr<TvyxDOMImplementation> DOMImplementation() override;

private:
    std::shared_ptr<TvyxDOMImplementation> fGlobalDOMImpl;
};

// The model's vendor description.
inline constexpr const char* VYX_DOM_VENDOR = "XML VYX-QOR";

void RegisterDOMVendor(TDOMVendor* vendor);
void UnRegisterDOMVendor(TDOMVendor* vendor);
// The implementation registered under description; fails with DOMException when none.
// The model's own vendor is registered on first use.
std::shared_ptr<TvyxDOMImplementation> GetDOM(const QString& description = QString::fromLatin1(VYX_DOM_VENDOR));
