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

class ConditionsKioskUse2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(bool ConditionsEnabled READ ConditionsEnabled WRITE SetConditionsEnabled)
    Q_PROPERTY(QString ConditionsText READ ConditionsText WRITE SetConditionsText)
public:
    Q_INVOKABLE explicit ConditionsKioskUse2(QObject* parent = nullptr);
    ~ConditionsKioskUse2() override;

    bool ConditionsEnabled() const { return FConditionsEnabled; }
    void SetConditionsEnabled(bool value);
    bool ConditionsEnabled_Specified() const { return FConditionsEnabled_Specified; }
    QString ConditionsText() const { return FConditionsText; }
    void SetConditionsText(const QString& value);
    bool ConditionsText_Specified() const { return FConditionsText_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    bool FConditionsEnabled = false;
    QString FConditionsText{};
    bool FConditionsEnabled_Specified = false;
    bool FConditionsText_Specified = false;
};
