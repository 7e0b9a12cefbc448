#pragma once
// The failure raised by the XML document model, its reader and its writer.

#include "foundation/core/AppException.h"

#include <QString>

class DOMException : public EappBase {
public:
    explicit DOMException(const QString& msg = QString()) : EappBase(msg) {}
    QString ClassName() const override { return QStringLiteral("DOMException"); }
};

// Raises DOMException 'Property or Method "<method>" is not supported by DOM Vendor "<vendor>"'.
[[noreturn]] void DOMVendorNotSupported(const QString& method, const QString& vendor);
