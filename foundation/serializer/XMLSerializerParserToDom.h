#pragma once
// The serializer's streaming reader: a tree builder that gives each element
// its role when its start tag ends (wrapper, root object, held object,
// property, string item), creates objects at once, reads each property when
// its element closes and then drops that element. A held object waits, keyed
// by its element, until the property around it claims it.
//
// Objects are only created from registered classes that fit the property
// which will receive them; whatever the read created and nobody claimed is
// freed when it fails.

#include "foundation/serializer/RttiCache.h"
#include "foundation/xml/XmlToDomParser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <exception>
#include <vector>

class QIODevice;
class TXMLSerializer;

class TXMLSerializerParserToDom : public TvyxXmlToDomParser {
public:
    TXMLSerializerParserToDom(TXMLSerializer& serializer, QObject* root, const QMetaObject* expectedClass);
    ~TXMLSerializerParserToDom() override;

    // Reads the whole source and answers the root object.
    QObject* Run(QIODevice& source);

protected:
    void stackClear() override;
    void onStackPush(TStackLevel& level) override;
    void onStackPop(TStackLevel& level) override;
    void onAddSectionParseEnd(bool closed) override;

private:
    enum class TRole { Unknown, Declaration, Wrapper, RootObject, HeldObject, Property, StringItem, Skipped };

    struct TWaiting {
        QObject* object = nullptr;
        bool owned = false;
        QString elementName;
    };

    // What the items of a property element left when they closed, once the
    // property is known: their elements are dropped at once.
    struct TPropertyChildren {
        bool collected = false;
        QList<TWaiting> objects;
        QStringList strings;
    };

    // One per open element.
    struct TXMLSerializerNodeInfo {
        TRole role = TRole::Unknown;
        bool opened = false;
        QString fNodeName;
        QObject* fInstance = nullptr;
        bool fToFreeOnError = false;
        bool fSkipProperties = false;
        // Creation left to the end of the element by the start-of-load event.
        bool deferred = false;
        // Property elements: the property when the holder is known (nullptr: none of that name).
        const TRttiItem* prop = nullptr;
        bool propResolved = false;
        TPropertyChildren children;
    };


    void openElement(TXMLSerializerNodeInfo& info, const TvyxElementRef& node, int depth);
    void openRootObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node);
    void openProperty(TXMLSerializerNodeInfo& info, const TXMLSerializerNodeInfo& holder);
    void openHeldObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node,
                        const TXMLSerializerNodeInfo& property, const TXMLSerializerNodeInfo* holder);
    void createObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node, const QMetaObject* declaredClass);
    void closeObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node);
    void closeProperty(const TvyxElementRef& node, TXMLSerializerNodeInfo& holder,
                       TPropertyChildren* children = nullptr);
    void closeStringItem(const TvyxElementRef& node, TXMLSerializerNodeInfo& property);

    // Reads one property element into the holder (trace and skip when the
    // class has no such property).
    void loadProperty(TXMLSerializerNodeInfo& holder, const TvyxElementRef& node, TPropertyChildren* children);
    const TRttiItem* resolveProperty(const TXMLSerializerNodeInfo& holder, const QString& elementName,
                                     QString& propName) const;
    void loadPropertyValue(QObject* holder, const TRttiItem& item, const TvyxElementRef& node,
                           TPropertyChildren* children);
    void loadObjectValue(QObject* holder, const TRttiItem& item, const TvyxElementRef& node,
                         TPropertyChildren* children);
    void loadXSValue(QObject* holder, const TRttiItem& item, const QString& className, const QString& text);
    void loadXSDateTime(QObject* holder, const TRttiItem& item, const QString& text);
    void loadDynArray(QObject* holder, const TRttiItem& item, const TvyxElementRef& node,
                      TPropertyChildren* children);
    void loadValueArray(QObject* holder, const TRttiItem& item, const QString& itemWord, const TvyxElementRef& node,
                        TPropertyChildren* children);
    void loadScalar(QObject* holder, const TRttiItem& item, const QString& typeWord, const QString& text);

    // The object parked for a held element, taken out of the waiting list.
    TWaiting LoadObjectChild(const TvyxElementRef& element);
    // All objects of a property's items, in order.
    QList<TWaiting> takeChildObjects(const TvyxElementRef& node, TPropertyChildren* children);
    // Raises when the object is not of the property's declared class.
    void checkFits(const TWaiting& child, const TRttiItem& item);
    void giveParentToSerialized(QObject* object, QObject* parent);
    void writeObject(QObject* holder, const TRttiItem& item, QObject* value);
    // Frees the objects parked for the held elements below node; answers how many.
    int dropSubtreeObjects(const TvyxElementRef& node);
    void freeAll();

    // The lower-case form of a type word, made once per distinct word.
    const QString& lowerWord(const QString& word);

    TXMLSerializer& fSerializer;
    // Property elements already resolved, per class and element name: a file
    // repeats the same few names for every object.
    struct TResolved {
        QString propName;
        const TRttiItem* item = nullptr;
    };
    mutable QHash<const QMetaObject*, QHash<QString, TResolved>> fResolved;
    QHash<QString, QString> fLowerWords;
    QObject* fGivenRoot;
    const QMetaObject* fExpectedClass;
    QString fRootId;
    std::vector<TXMLSerializerNodeInfo> fInfo;
    QHash<const TvyxDOMElement*, TWaiting> fDicoWaitingNode;
    QObject* fInstanceRoot = nullptr;
    bool fRootOwned = false;
    bool fDocumentElementSeen = false;
    bool fRootObjectSeen = false;
    bool fEnding = false;
    // Objects of elements left open when the read stopped.
    QList<QObject*> fOrphans;
    // Objects of items that were waiting for their property when the read stopped.
    int fWaitingLeft = 0;
    // The first failure raised from an event, kept in case the tokenizer wraps it.
    std::exception_ptr fFailure;
};
