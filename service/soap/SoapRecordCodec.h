#pragma once
// How records travel in the order-transfer service's envelopes (SOAP 1.1,
// document/literal, in the WCF style): a record is written as its members
// that were set, in the order of its stored properties (the service's member
// order, base class first), and read back member by member into a new
// object. Names on the wire come from the classes: a member "Type_" is the
// element "Type"; an array of records has items named after the record class
// without its "2"; an enumeration is written by value name and named with
// "_" read as "." ("Tarif.TypeTarif"); integer and string arrays use the
// items "int" and "string" of the serialization-arrays namespace, as do the
// key-value records of the service's dictionaries.
//
// Writing uses the prefixes the request declares on its operation element:
// "a" (data contract), "b" (serialization arrays) and "i" (schema instance).

#include "foundation/core/AppException.h"
#include "foundation/xml/DOMNode.h"

#include <QList>
#include <QMetaEnum>
#include <QString>
#include <QStringList>
#include <memory>

class QMetaObject;
class QObject;
struct TRttiItem;

// An answer that is not a readable envelope of the called operation. Not a
// network failure: the service answered, but with something else.
QUINDRA_DECLARE_EXCEPTION(ESoapEnvelope, EappBase)

class TSoapRecordCodec {
public:
    static const QString NsSoap;       // SOAP 1.1 envelope
    static const QString NsContract;   // the WCF default contract namespace
    static const QString NsData;       // data contracts of "Tervalo.Data"
    static const QString NsArrays;     // WCF serialization arrays
    static const QString NsSerial;     // WCF serialization (char and others)
    static const QString NsXsi;        // XML schema instance (nil)

    // The element name of a member: its name without a trailing "_".
    static QString MemberElementName(const QString& propName);
    // The item name of an array of records of that class ("LigneDeCommande").
    static QString ArrayItemName(const QMetaObject* itemClass);
    // The name of an enumeration on the wire ("Tarif.TypeTarif").
    static QString EnumWireName(const QMetaEnum& enumInfo);
    // True for the records that live in the serialization-arrays namespace
    // (the service's key-value pairs).
    static bool UsesArraysNamespace(const QMetaObject* recordClass);

    // Appends the set members of record, each as one element.
    static void WriteRecordMembers(QString& out, const QObject* record);
    // Appends <tag>items</tag> for an array of records; a null item is nil.
    static void WriteRecordArray(QString& out, const QString& tag, const QMetaObject* itemClass,
                                 const QList<const QObject*>& items);
    static void WriteIntArray(QString& out, const QString& tag, const QList<qint32>& items);
    static void WriteStringArray(QString& out, const QString& tag, const QStringList& items);
    // The text of a double as the schema writes it ("0.1", "1e+20", "INF", "NaN").
    static QString DoubleText(double value);
    static void AppendEscaped(QString& out, const QString& text);

    // Whether the element carries i:nil="true".
    static bool IsNil(const TvyxElementRef& element);
    // A new record of the class, filled from the element's members; members
    // the class does not know are passed over.
    static std::unique_ptr<QObject> ReadRecord(const TvyxElementRef& element, const QMetaObject* recordClass,
                                               const QString& where);
    // The records of an array element; the caller owns them.
    static QList<QObject*> ReadRecordArray(const TvyxElementRef& element, const QMetaObject* itemClass,
                                           const QString& where);
    static QList<qint32> ReadIntArray(const TvyxElementRef& element, const QString& where);
    static QStringList ReadStringArray(const TvyxElementRef& element, const QString& where);
    static bool ReadBool(const QString& text, const QString& where);
    static qint64 ReadInteger(const QString& text, qint64 low, qint64 high, const QString& where);
    static double ReadDouble(const QString& text, const QString& where);

    // The text of an element: its text and CDATA children.
    static QString ElementText(const TvyxElementRef& element);
    // The child elements of an element, in order.
    static QList<TvyxElementRef> ChildElements(const TvyxElementRef& element);
    // Whether the element is {namespaceURI}localName.
    static bool IsElement(const TvyxElementRef& element, const QString& namespaceURI, const QString& localName);

private:
    static void writeMember(QString& out, const QString& prefix, const TRttiItem& item, const QObject* record);
    static void readMember(QObject* record, const TRttiItem& item, const TvyxElementRef& element,
                           const QString& where);
};
