#pragma once
// One entry of a dictionary: the English key and its translation. A record of
// the order-transfer service, also stored in the dictionary files.

#include "foundation/serializer/XMLSerializable.h"

#include <QString>

class Translation2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString InitialString READ InitialString WRITE SetInitialString)
    Q_PROPERTY(QString TranslatedString READ TranslatedString WRITE SetTranslatedString)
public:
    Q_INVOKABLE explicit Translation2(QObject* parent = nullptr);
    Translation2(const QString& initial, const QString& translated, QObject* parent = nullptr);

    QString InitialString() const { return fInitialString; }
    void SetInitialString(const QString& value);
    QString TranslatedString() const { return fTranslatedString; }
    void SetTranslatedString(const QString& value);

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString fInitialString;
    QString fTranslatedString;
    bool fInitialStringSet = false;
    bool fTranslatedStringSet = false;
};
