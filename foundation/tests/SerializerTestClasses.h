/*
 * Small QObject classes that expose their state through Q_PROPERTY, so that objects can be written
 * and rebuilt by way of Qt's meta-object system. Plain values are reached as members or through
 * simple accessors. Held objects go through setters, mostly by replaceOwned or replaceOwnedList,
 * which free what is replaced and make the holder the QObject parent of what comes in. Deleting
 * the outermost object therefore frees the whole tree. All constructors and destructors feed the
 * one counter TTestCounted::sLive, so a leak anywhere in a tree shows there.
 */
#pragma once
// Stored classes used only by the serializer's tests. Every one counts its
// live instances, so that a test can see that a failed load freed what it built.

#include "foundation/core/Currency.h"
#include "foundation/lists/OwnerList.h"
#include "foundation/serializer/XMLSerializable.h"
#include "foundation/serializer/XSDateTime.h"
#include "foundation/serializer/XSDecimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <vector>

class TTestCounted : public TXMLSerializable {
    Q_OBJECT
public:
    explicit TTestCounted(QObject* parent = nullptr) : TXMLSerializable(parent) { ++sLive; }
    // Virtual through QObject, so deleting an object by a base pointer or as the child of its
    // parent still lowers the count.
    ~TTestCounted() override { --sLive; }
    // One counter for all classes together, not one for each. It is a plain int, so the objects
    // must be created and destroyed on one thread. QObject forbids copies, so no object comes to
    // life without being counted.
    static inline int sLive = 0;
};

// Takes ownership of value and frees the object it replaces.
template <class T>
void replaceOwned(QObject* owner, T*& field, T* value)
{
    // Setting the same pointer again must end here, otherwise the delete below would free the very
    // object that is about to be stored.
    if (field == value)
        return;
    // Deleting null does nothing, so the first assignment needs no test. A deleted QObject also
    // removes itself from its parent's children, so the owner won't free it a second time.
    delete field;
    field = value;
    // A null value just clears the field. Otherwise the owner's QObject destructor will delete the
    // object, which is why the holders need no destructor of their own.
    if (field)
        field->setParent(owner);
}

// Takes ownership of the new items and frees the old ones that are gone.
template <class T>
void replaceOwnedList(QObject* owner, QList<T*>& field, const QList<T*>& value)
{
    // Must run before the assignment, while the old pointers are still known. With [a, b] replaced
    // by [b, c], a is deleted, b survives because the new list contains it, and c is adopted
    // below. An object may stand only once in the old list, since each dropped entry is deleted.
    for (T* old : std::as_const(field))
        if (!value.contains(old))
            delete old;
    field = value;
    // Null entries stay in the list, but there is nothing to adopt for them.
    for (T* item : std::as_const(field))
        if (item)
            item->setParent(owner);
}

class TTestLangChoice : public TTestCounted {
    Q_OBJECT
    Q_PROPERTY(QString DisplayName READ DisplayName WRITE SetDisplayName)
    Q_PROPERTY(QString IsoCode READ IsoCode WRITE SetIsoCode)
public:
    // Q_INVOKABLE lets QMetaObject::newInstance call the constructor, so an object can be created
    // from its meta-object alone.
    Q_INVOKABLE explicit TTestLangChoice(QObject* parent = nullptr) : TTestCounted(parent) {}
    // Sets no parent: the new object belongs to its creator until a setter such as SetHeld or
    // SetItems adopts it.
    TTestLangChoice(const QString& name, const QString& code) : fDisplayName(name), fIsoCode(code) {}
    QString DisplayName() const { return fDisplayName; }
    void SetDisplayName(const QString& v) { fDisplayName = v; }
    QString IsoCode() const { return fIsoCode; }
    void SetIsoCode(const QString& v) { fIsoCode = v; }

private:
    QString fDisplayName;
    QString fIsoCode;
};

class TTestLanguages : public TTestCounted {
    Q_OBJECT
    Q_PROPERTY(QList<TTestLangChoice*> Choices READ Choices WRITE SetChoices)
public:
    Q_INVOKABLE explicit TTestLanguages(QObject* parent = nullptr) : TTestCounted(parent) {}
    QList<TTestLangChoice*> Choices() const { return fChoices; }
    void SetChoices(const QList<TTestLangChoice*>& v) { replaceOwnedList(this, fChoices, v); }

private:
    QList<TTestLangChoice*> fChoices;
};

// Registered, but fits no property of the classes above.
class TTestUnrelated : public TTestCounted {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue)
public:
    Q_INVOKABLE explicit TTestUnrelated(QObject* parent = nullptr) : TTestCounted(parent) {}
    int Value() const { return fValue; }
    void SetValue(int v) { fValue = v; }

private:
    int fValue = 0;
};

// One property of every stored kind.
class TTestAllKinds : public TTestCounted {
    Q_OBJECT
public:
    enum TColor : int { clRed, clGreen, clBlue };
    // Gives the meta-object the names of the values, so that clBlue can be turned into text and
    // back.
    Q_ENUM(TColor)
    enum TOption { opNone = 0, opBold = 1, opItalic = 2, opFramed = 4 };
    // The options are single bits and can be combined: opBold | opFramed is 1 + 4 = 5.
    Q_DECLARE_FLAGS(TOptions, TOption)
    Q_FLAG(TOptions)

private:
    // The private section doesn't hide the properties, because the meta-object ignores C++ access.
    // MEMBER reads and writes the field directly. The object pointers have setters instead, since
    // a bare assignment would leak the object replaced.
    Q_PROPERTY(bool Flag MEMBER fFlag)
    Q_PROPERTY(TColor Color MEMBER fColor)
    Q_PROPERTY(TOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(int Count MEMBER fCount)
    Q_PROPERTY(qint64 Big MEMBER fBig)
    Q_PROPERTY(float Zoom MEMBER fZoom)
    Q_PROPERTY(double Ratio MEMBER fRatio)
    Q_PROPERTY(Currency Price MEMBER fPrice)
    Q_PROPERTY(QDateTime When MEMBER fWhen)
    Q_PROPERTY(QDate Day MEMBER fDay)
    Q_PROPERTY(QString Text MEMBER fText)
    Q_PROPERTY(QVariant Any MEMBER fAny)
    Q_PROPERTY(TXSDateTime* Stamp READ Stamp WRITE SetStamp)
    Q_PROPERTY(TXSDecimal* Amount READ Amount WRITE SetAmount)
    Q_PROPERTY(TTestLangChoice* Held READ Held WRITE SetHeld)
    Q_PROPERTY(QList<TTestLangChoice*> Items READ Items WRITE SetItems)
    Q_PROPERTY(QList<TTestAllKinds::TColor> Colors MEMBER fColors)
    Q_PROPERTY(QByteArray Bytes MEMBER fBytes)
    Q_PROPERTY(QList<qint32> Ints MEMBER fInts)
    Q_PROPERTY(QList<qint64> Longs MEMBER fLongs)
    Q_PROPERTY(QStringList Names MEMBER fNames)
    Q_PROPERTY(QString Computed READ Computed)

public:
    Q_INVOKABLE explicit TTestAllKinds(QObject* parent = nullptr) : TTestCounted(parent) {}

    TXSDateTime* Stamp() const { return fStamp; }
    void SetStamp(TXSDateTime* v) { replaceOwned(this, fStamp, v); }
    TXSDecimal* Amount() const { return fAmount; }
    void SetAmount(TXSDecimal* v) { replaceOwned(this, fAmount, v); }
    TTestLangChoice* Held() const { return fHeld; }
    void SetHeld(TTestLangChoice* v) { replaceOwned(this, fHeld, v); }
    QList<TTestLangChoice*> Items() const { return fItems; }
    void SetItems(const QList<TTestLangChoice*>& v) { replaceOwnedList(this, fItems, v); }
    // The property has no WRITE part, so it can be read but never set through the meta-object.
    QString Computed() const { return QStringLiteral("not stored"); }
    TOptions Options() const { return fOptions; }
    void SetOptions(TOptions v) { fOptions = v; }

    // These fields are public so that a test can fill them directly; the owned objects further
    // down are private and change only through their setters.
    bool fFlag = false;
    TColor fColor = clRed;
    TOptions fOptions;
    int fCount = 0;
    qint64 fBig = 0;
    float fZoom = 0;
    double fRatio = 0;
    Currency fPrice;
    QDateTime fWhen;
    QDate fDay;
    QString fText;
    QVariant fAny;
    QList<TColor> fColors;
    QByteArray fBytes;
    QList<qint32> fInts;
    QList<qint64> fLongs;
    QStringList fNames;

private:
    TXSDateTime* fStamp = nullptr;
    TXSDecimal* fAmount = nullptr;
    TTestLangChoice* fHeld = nullptr;
    QList<TTestLangChoice*> fItems;
};

// Makes opBold | opFramed a TOptions instead of an int, which could not be assigned to fOptions.
// It has to stand outside the class.
Q_DECLARE_OPERATORS_FOR_FLAGS(TTestAllKinds::TOptions)

// Wants to be held by a TTestLanguages.
class TTestChild : public TXMLSerializableNeedParent {
    Q_OBJECT
    Q_PROPERTY(QString Tag MEMBER fTag)
public:
    Q_INVOKABLE explicit TTestChild(QObject* parent = nullptr) : TXMLSerializableNeedParent(parent)
    {
        // The base class here isn't TTestCounted, so constructor and destructor keep the shared
        // count themselves.
        ++TTestCounted::sLive;
    }
    ~TTestChild() override { --TTestCounted::sLive; }
    // Returns null once the parent offered is a TTestLanguages and remembers it. For any other
    // parent, null included, it returns the meta-object of the class it wants and leaves fOwner as
    // it was.
    const QMetaObject* onSerializerSetParent(QObject* parent) override
    {
        if (qobject_cast<TTestLanguages*>(parent)) {
            fOwner = parent;
            return nullptr;
        }
        return &TTestLanguages::staticMetaObject;
    }
    QString fTag;
    // Not owned: neither freed here nor reset when the object it points to dies.
    QObject* fOwner = nullptr;
};

// Holds a TTestChild without being a TTestLanguages, so the child, offered this holder as parent,
// answers with the class it wants instead.
class TTestHolder : public TTestCounted {
    Q_OBJECT
    Q_PROPERTY(TTestChild* Child READ Child WRITE SetChild)
public:
    Q_INVOKABLE explicit TTestHolder(QObject* parent = nullptr) : TTestCounted(parent) {}
    TTestChild* Child() const { return fChild; }
    void SetChild(TTestChild* v) { replaceOwned(this, fChild, v); }

private:
    TTestChild* fChild = nullptr;
};

// The shapes of the export variant: a record whose name gets the schema
// namespaces, a "Type_" property, a held object and an array.
class TTestExportLine : public TTestCounted {
    Q_OBJECT
    Q_PROPERTY(int Qty MEMBER fQty)
public:
    Q_INVOKABLE explicit TTestExportLine(QObject* parent = nullptr) : TTestCounted(parent) {}
    int fQty = 0;
};

class TTestExportAddress : public TTestCounted {
    Q_OBJECT
    Q_PROPERTY(QString Street MEMBER fStreet)
public:
    Q_INVOKABLE explicit TTestExportAddress(QObject* parent = nullptr) : TTestCounted(parent) {}
    QString fStreet;
};

class TTestExportCommand : public TTestCounted {
    Q_OBJECT
    Q_PROPERTY(int Id MEMBER fId)
    Q_PROPERTY(QString Type_ MEMBER fType)
    Q_PROPERTY(TTestExportAddress* Address READ Address WRITE SetAddress)
    Q_PROPERTY(QList<TTestExportLine*> Lines READ Lines WRITE SetLines)
public:
    Q_INVOKABLE explicit TTestExportCommand(QObject* parent = nullptr) : TTestCounted(parent) {}
    TTestExportAddress* Address() const { return fAddress; }
    void SetAddress(TTestExportAddress* v) { replaceOwned(this, fAddress, v); }
    QList<TTestExportLine*> Lines() const { return fLines; }
    void SetLines(const QList<TTestExportLine*>& v) { replaceOwnedList(this, fLines, v); }
    int fId = 0;
    QString fType;

private:
    TTestExportAddress* fAddress = nullptr;
    QList<TTestExportLine*> fLines;
};

// A list of records that each hold objects.
class TTestCommandList : public TTestCounted {
    Q_OBJECT
    Q_PROPERTY(QList<TTestExportCommand*> Commands READ Commands WRITE SetCommands)
public:
    Q_INVOKABLE explicit TTestCommandList(QObject* parent = nullptr) : TTestCounted(parent) {}
    QList<TTestExportCommand*> Commands() const { return fCommands; }
    // A dropped command takes its address and lines with it, as they are its QObject children.
    void SetCommands(const QList<TTestExportCommand*>& v) { replaceOwnedList(this, fCommands, v); }

private:
    QList<TTestExportCommand*> fCommands;
};

// Writes only the fields that were set, as the service records do.
class TTestPartial : public TTestCounted {
    Q_OBJECT
    Q_PROPERTY(int A READ A WRITE SetA)
    Q_PROPERTY(int B READ B WRITE SetB)
public:
    Q_INVOKABLE explicit TTestPartial(QObject* parent = nullptr) : TTestCounted(parent) {}
    int A() const { return fA; }
    // Every call marks the field as set, even with 0, so a zero that was set differs from one that
    // was never touched.
    void SetA(int v)
    {
        fA = v;
        fASet = true;
    }
    int B() const { return fB; }
    void SetB(int v)
    {
        fB = v;
        fBSet = true;
    }
    bool IsPropertyStored(const QMetaProperty& prop) const override
    {
        // Compares the text, as the name is a char pointer. Every name other than "A" gets the
        // answer for B.
        return qstrcmp(prop.name(), "A") == 0 ? fASet : fBSet;
    }

private:
    int fA = 0;
    int fB = 0;
    bool fASet = false;
    bool fBSet = false;
};

// A stored collection kept in an owning list: the getter hands out the
// list's snapshot, the setter rebuilds the list from the array.
class TTestListHolder : public TTestCounted {
    Q_OBJECT
    Q_PROPERTY(std::vector<TTestLangChoice*> Choices READ Choices WRITE SetChoices)
public:
    Q_INVOKABLE explicit TTestListHolder(QObject* parent = nullptr) : TTestCounted(parent) {}
    const std::vector<TTestLangChoice*>& Choices() const { return fChoices.ToArrayKeepRef(); }
    void SetChoices(const std::vector<TTestLangChoice*>& value)
    {
        // A copy, because Extract changes the list while the loop runs.
        const std::vector<TTestLangChoice*> old = fChoices.ToArrayKeepRef();
        // Objects that stay must leave the list before Clear, which would free them. With [a, b]
        // replaced by [b, c], b is extracted, Clear frees a, then b and c are added.
        for (TTestLangChoice* item : old)
            if (std::find(value.begin(), value.end(), item) != value.end())
                fChoices.Extract(item);
        fChoices.Clear();
        fChoices.AddRange(value);
    }

private:
    // mutable lets the const getter use the list as non-const when it asks for the snapshot. The
    // objects belong to this list; the setter gives them no QObject parent.
    mutable TOwnerList<TTestLangChoice> fChoices{true};
};
