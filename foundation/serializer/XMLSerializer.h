#pragma once
// The object serializer: stores an object and everything it holds through its
// stored properties as XML, plain or scrambled, and builds such a tree back.
// Element names map to classes through two registries, one per serializer
// and one for the whole process.
//
// Saving streams the text to the target file while the tree is walked and
// replaces the file only once the whole text was written. Loading builds the
// objects while the file is parsed and drops each property element once its
// value is set, so neither direction holds a large document.
//
// Loading only creates registered classes, and only where the property that
// receives the object declares that class or a base of it.
//
// A serializer is made for one save or one load by one thread. The
// process-wide registry and the property cache may be used from any thread.

#include "foundation/serializer/SerializerExceptions.h"
#include "foundation/serializer/XMLSerializable.h"
#include "foundation/serializer/XsXMLSettings.h"
#include "foundation/xml/DOMNode.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TXMLSerializerParserToXml;
class TXMLSerializerParserToDom;

enum class TxsSpecialClassTypes { scTnoop, scTonlyRegistered };
enum class TxsStorageOptionTypes { soDotNetExport };

class TXMLSerializer;

// Before an object is written: skipObject writes nothing for it; a handler
// that writes its own element creates it with NewNode under nodeParent.
using TxsOnStartObjectSave = std::function<void(TXMLSerializer& sender, QObject* object, const QString& objectName,
                                                const TvyxElementRef& nodeParent, TvyxElementRef& nodeResult,
                                                bool& skipObject)>;
// After all properties of an object were written.
using TxsOnEndObjectSave = std::function<void(TXMLSerializer& sender, QObject* object, const QString& objectName,
                                              const TvyxElementRef& node)>;
// Before an object is created or filled: may supply the instance, or skip.
// loadingPartial is true when raised at the element's start tag, before its
// children are known; false when raised again with the complete element.
using TxsOnStartObjectLoad = std::function<void(TXMLSerializer& sender, QObject*& object, const QString& objectName,
                                                const TvyxElementRef& node, bool loadingPartial, bool& skipObject)>;
// After all properties of an object were read.
using TxsOnEndObjectLoad = std::function<void(TXMLSerializer& sender, QObject* object, const QString& objectName,
                                              const TvyxElementRef& node)>;

// Names -> classes (names compared exactly) and classes -> primary names.
using TXMLClassDico = QHash<QString, const QMetaObject*>;
using TXMLClassDicoRev = QHash<const QMetaObject*, QString>;

class TXMLSerializer {
public:
    TXMLSerializer();
    ~TXMLSerializer();
    TXMLSerializer(const TXMLSerializer&) = delete;
    TXMLSerializer& operator=(const TXMLSerializer&) = delete;

    // Registration: an empty name means the class's own name. Without
    // aliasOnly the name becomes the class's primary name, used when writing;
    // an alias only serves reading (files written under an older name).
    void ClassRegister(const QMetaObject* cls, const QString& name = QString(), bool aliasOnly = false);
    template <class T>
    void ClassRegister(const QString& name = QString(), bool aliasOnly = false)
    {
        RegisterArrayType<T*>();
        ClassRegister(&T::staticMetaObject, name, aliasOnly);
    }
    void ClassUnregister(const QString& name);
    static void GlobalClassRegister(const QMetaObject* cls, const QString& name = QString(), bool aliasOnly = false);
    template <class T>
    static void GlobalClassRegister(const QString& name = QString(), bool aliasOnly = false)
    {
        RegisterArrayType<T*>();
        GlobalClassRegister(&T::staticMetaObject, name, aliasOnly);
    }
    static void GlobalClassUnregister(const QString& name);
    bool IsClassRegistered(const QString& name) const;
    static bool IsGlobalClassRegistered(const QString& name);
    // Makes QList<T> and std::vector<T> (the snapshot an owning list's
    // ToArrayKeepRef gives) usable as stored array properties: T an object
    // pointer (items of a registered class are made known by ClassRegister)
    // or an enumeration declared with Q_ENUM.
    template <class T>
    static void RegisterArrayType()
    {
        qRegisterMetaType<QList<T>>();
        qRegisterMetaType<std::vector<T>>();
    }

    // The element name for a class: its primary name here, else in the global
    // registry, else (not strict) the class's own name.
    QString ClassName(const QMetaObject* cls, bool strict) const;
    // The same for an object, which must be a TXMLSerializable.
    QString ClassNameForInstance(const QObject* object, bool strict) const;
    // Whether an element name fits an object: its primary name, any name
    // registered for its class, or its class's own name, letter case ignored.
    bool ClassNameForInstanceIsOk(const QObject* object, const QString& name) const;
    // The class registered under the name here, else globally, else nullptr.
    const QMetaObject* ClassFind(const QString& name) const;

    // Saving: name the object, then write it.
    void SaveObject(QObject* object);
    void SaveToFile(const QString& fileName);
    void SaveToCryptedFile(const QString& fileName);
    // The bytes SaveToFile would write.
    QByteArray SaveToBytes();

    // Loading: open the source, then read it. Objects the load creates belong
    // to the caller once LoadObject returns; on failure they are freed, and a
    // root object given by the caller keeps what was filled in.
    void LoadFromFile(const QString& fileName);
    void LoadFromCryptedFile(const QString& fileName);
    void LoadFromBytes(const QByteArray& bytes);
    // Fills root in place, or (root nullptr) creates the root object from its
    // element name; expectedClass, when given, is what a created root must be.
    QObject* LoadObject(QObject* root = nullptr, const QMetaObject* expectedClass = nullptr);
    template <class T>
    T* LoadObjectAs()
    {
        return static_cast<T*>(LoadObject(nullptr, &T::staticMetaObject));
    }

    // For event handlers while saving: a new element under parent (the
    // document element when parent is nullptr), with the attribute name =
    // objectName when AddType is on and objectName is not empty.
    TvyxElementRef NewNode(const TvyxElementRef& parent, const QString& name, const QString& objectName);

    // Text of an element: its text and CDATA children.
    static QString GetNodeText(const TvyxElementRef& node);
    // The first child element with that name, letter case ignored.
    static TvyxElementRef FindNodeByTag(const TvyxElementRef& parent, const QString& tag);
    // The first child element whose attribute name equals value, letter case ignored.
    static TvyxElementRef FindNodeByName(const TvyxElementRef& parent, const QString& value);

    bool AddType() const { return FAddType; }
    void SetAddType(bool value) { FAddType = value; }
    bool OnlyRegistered() const { return fOnlyRegistered; }
    void SetClassesOptions(bool onlyRegistered) { fOnlyRegistered = onlyRegistered; }
    bool DotNetExport() const { return fDotNetExport; }
    void SetStorageOptions(bool dotNetExport) { fDotNetExport = dotNetExport; }
    TxsXMLSettings& XMLSettings() { return fXMLSettings; }
    const TxsXMLSettings& XMLSettings() const { return fXMLSettings; }

    TxsOnStartObjectSave OnStartObjectSave;
    TxsOnEndObjectSave OnEndObjectSaved;
    TxsOnStartObjectLoad OnStartObjectLoad;
    TxsOnEndObjectLoad OnEndObjectLoad;

private:
    void saveToDevice(QIODevice& device, const QByteArray& scrambleKey, const char* operation);
    void xmlReaderStart(std::unique_ptr<QIODevice> source);

    QObject* fXMLparserObject = nullptr;
    std::unique_ptr<QIODevice> fXMLparserStream;
    bool fBusy = false;
    bool fOnlyRegistered = false;
    bool fDotNetExport = false;
    TxsXMLSettings fXMLSettings;
    bool FAddType = true;
    TXMLClassDico fClassDico;
    TXMLClassDicoRev fClassDicoRev;
    TvyxDocumentRef fXMLDoc;

    friend class TXMLSerializerParserToXml;
    friend class TXMLSerializerParserToDom;
};
