#pragma once
// One answer of the order-transfer service: the body holds the element named
// after the operation followed by "Response", whose child named after the
// operation followed by "Result" holds the result. The result element may be
// absent or nil: an empty result then (no record, no item, "", false, 0).
// Record results are new objects owned by the caller.

#include "foundation/core/AppException.h"
#include "foundation/xml/DOMNode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QMetaObject;
class QObject;

// The service answered the call with a SOAP fault (a refused login, a
// failure of its own): the service's error, not a failed connection. The
// message is the fault's text.
QUINDRA_DECLARE_EXCEPTION(ESoapFault, EappBase)

class TSoapResponse {
public:
    // Reads the envelope; raises ESoapEnvelope when it is not an answer of
    // this operation (unreadable XML, no envelope, a SOAP fault, another
    // operation's answer).
    TSoapResponse(const QString& operation, const QByteArray& body);
    // True when body is a SOAP envelope whose body holds a fault; text is
    // then the fault's text (at most 500 characters).
    static bool ReadFault(const QByteArray& body, QString& text);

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
