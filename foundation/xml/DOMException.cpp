/*
 * Builds the message for an unsupported property or method and throws it as a DOMException.
 */
#include "foundation/xml/DOMException.h"

#include "foundation/format/Format.h"

void DOMVendorNotSupported(const QString& method, const QString& vendor)
{
    throw DOMException(FormatSafe(QStringLiteral("Property or Method \"%s\" is not supported by DOM Vendor \"%s\""),
                                  {method, vendor}));
}
