#pragma once
// One answer of the order-transfer service: the body holds the element named
// after the operation followed by "Response", whose child named after the
// operation followed by "Result" holds the result. The result element may be
// absent or nil: an empty result then (no record, no item, "", false, 0).
// Record results are new objects owned by the caller.

#include "foundation/xml/DOMNode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QMetaObject;
class QObject;

class TSoapResponse {
public:
    // Reads the envelope; raises ESoapEnvelope when it is not an answer of
    // this operation (unreadable XML, no envelope, a SOAP fault, another
    // operation's answer).
    TSoapResponse(const QString& operation, const QByteArray& body);

    // The result element was present and not nil.
    bool HasResult() const { return fResult != nullptr; }
    bool ResultBool() const;
    int ResultInt() const;
    QString ResultString() const;
    QStringList ResultStringArray() const;
    QList<qint32> ResultIntArray() const;
    template <class T>
    std::unique_ptr<T> ResultRecord() const
    {
        return std::unique_ptr<T>(static_cast<T*>(ResultRecordOf(&T::staticMetaObject).release()));
    }
    template <class T>
    QList<T*> ResultRecords() const
    {
        QList<T*> result;
        for (QObject* item : ResultRecordsOf(&T::staticMetaObject))
            result.append(static_cast<T*>(item));
        return result;
    }

private:
    std::unique_ptr<QObject> ResultRecordOf(const QMetaObject* recordClass) const;
    QList<QObject*> ResultRecordsOf(const QMetaObject* itemClass) const;
    QString where() const;

    QString fOperation;
    TvyxDocumentRef fDoc;
    TvyxElementRef fResult;  // null when absent or nil
};
