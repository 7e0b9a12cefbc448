#pragma once
// One request of the order-transfer service: the operation element in the
// contract namespace holding the requester record "demandeur" first, then
// the operation's parameters in order, each named after the parameter.
// Records send only the members that were set; the requester, records and
// date-times are written nil when absent (integers, Booleans and
// enumerations never are).

#include <QByteArray>
#include <QList>
#include <QMetaEnum>
#include <QString>
#include <QStringList>

class QMetaObject;
class QObject;
class TXSDateTime;

class TSoapRequest {
public:
    TSoapRequest(const QString& operation, const QObject* demandeur);

    QString Operation() const { return fOperation; }

    void AddInt(const QString& name, qint64 value);
    void AddInt64(const QString& name, qint64 value) { AddInt(name, value); }
    void AddBool(const QString& name, bool value);
    void AddDouble(const QString& name, double value);
    void AddString(const QString& name, const QString& value);
    void AddDateTime(const QString& name, const TXSDateTime* value);
    // An enumeration parameter, written by the value's name.
    void AddEnum(const QString& name, const QMetaEnum& enumInfo, int value);
    void AddRecord(const QString& name, const QObject* record);
    void AddRecordArray(const QString& name, const QMetaObject* itemClass, const QList<const QObject*>& items);
    void AddIntArray(const QString& name, const QList<qint32>& items);
    void AddStringArray(const QString& name, const QStringList& items);

    // The whole envelope, UTF-8.
    QByteArray Envelope() const;
    // The passwords the envelope carries, as they may appear in an echo of
    // it: never to be traced.
    QStringList Secrets() const { return fSecrets; }

private:
    void addSecretsOf(const QObject* record);

    QString fOperation;
    QString fParams;
    QStringList fSecrets;
};
