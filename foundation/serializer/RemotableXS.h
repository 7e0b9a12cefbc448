#pragma once
// Base of the XML-schema scalar objects (a date-time, a decimal): objects that
// are stored as one text in their XML-schema form.

#include "foundation/serializer/XMLSerializable.h"

#include <QString>

class TRemotableXS : public TXMLSerializable {
    Q_OBJECT
public:
    explicit TRemotableXS(QObject* parent = nullptr);

    // The value as XML-schema text.
    virtual QString NativeToXS() const = 0;
    // Takes the value from XML-schema text; raises EXSSerializationException
    // for a text of another form.
    virtual void XSToNative(const QString& text) = 0;
};
