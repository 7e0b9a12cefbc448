#pragma once
// One choice of the language list: the name shown on its button, in its own
// language, and the language code. A record of the order-transfer service,
// also stored in the language list file (element "LangChoice" there).

#include "foundation/serializer/XMLSerializable.h"

#include <QString>

class LangChoice2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString DisplayName READ DisplayName WRITE SetDisplayName)
    Q_PROPERTY(QString IsoCode READ IsoCode WRITE SetIsoCode)
public:
    Q_INVOKABLE explicit LangChoice2(QObject* parent = nullptr);
    LangChoice2(const QString& displayName, const QString& isoCode, QObject* parent = nullptr);

    QString DisplayName() const { return fDisplayName; }
    void SetDisplayName(const QString& value);
    QString IsoCode() const { return fIsoCode; }
    void SetIsoCode(const QString& value);

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString fDisplayName;
    QString fIsoCode;
    bool fDisplayNameSet = false;
    bool fIsoCodeSet = false;
};
