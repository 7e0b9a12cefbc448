#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class KeyValueOfstringstring : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString Key READ Key WRITE SetKey)
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
public:
    Q_INVOKABLE explicit KeyValueOfstringstring(QObject* parent = nullptr);
    ~KeyValueOfstringstring() override;

    QString Key() const { return FKey; }
    void SetKey(const QString& value);
    bool Key_Specified() const { return FKey_Specified; }
    QString Value() const { return FValue; }
    void SetValue(const QString& value);
    bool Value_Specified() const { return FValue_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString FKey{};
    QString FValue{};
    bool FKey_Specified = false;
    bool FValue_Specified = false;
};
