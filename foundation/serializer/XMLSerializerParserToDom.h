#pragma once
// The serializer's streaming reader: a tree builder that gives each element
// its role when its start tag ends (wrapper, root object, held object,
// property, string item), creates objects at once, reads each property when
// its element closes and then drops that element. A held object waits, keyed
// by its element, until the property around it claims it.
//
// A property element whose value is text (numbers, strings, enumerations,
// dates, value arrays) in an object being read builds no element at all: its
// type word and text are taken straight from the tokenizer's events and the
// value written into the property when the element closes. Only elements an
// event handler may see (objects and what holds them) go into the document,
// and without a load event handler none does: objects, arrays and string
// lists are then read from the events as well.
//
// Objects are only created from registered classes that fit the property
// which will receive them; whatever the read created and nobody claimed is
// freed when it fails.

#include "foundation/serializer/RttiCache.h"
#include "foundation/xml/ByteRuns.h"
#include "foundation/xml/XmlToDomParser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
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
    void onAddSection(const QString& name) override;
    void onAddSectionTag(const QString& name, const TvyxParseLocation& namePos, const TvyxParseLocation& valuePos,
                         QByteArrayView value, bool valueSpecified) override;
    void onAddSectionParseEnd(bool closed) override;
    void onAddSectionStop(const QString& name) override;
    void onAddText(QByteArrayView text) override;
    void onAddDataBlock(const QString& text) override;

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

    // A property element name as resolved for one object element name and
    // class, with how its value is written.
    struct TPropIn {
        QString holderName;
        QString elementName;
        const QMetaObject* cls = nullptr;
        bool invalid = false;            // no property element name of that object element
        const TRttiItem* cached = nullptr; // nullptr: the class has no such property
        TRttiItem item;                  // its kind, arrays resolved again
        QString propName;
        bool stream = false;             // its value is read from the text alone
        // How onAddSection opens it without the general checks: a text
        // property, a property holding objects, or not at all (no such property).
        enum class TFastOpen : quint8 { None, Text, Objects };
        TFastOpen fastOpen = TFastOpen::None;
        QMetaObject::Data::StaticMetacallFunction call = nullptr;
        int index = 0;                   // relative to the declaring class with call, else absolute
        int typeId = 0;
        int typeSize = 0;
        // The last type word met for it and how the fast reading takes it.
        mutable std::string lastType;
        mutable int lastWordClass = -1;
        // The property element that followed this one in its object the last
        // time: objects of a class write their properties in one order.
        mutable const TPropIn* next = nullptr;
        // The last object created for an element inside it, reads without
        // event handlers: its element name (the tokenizer's string), the
        // property it was read for, its class and the constructor used.
        struct TLastHeld {
            const TRttiItem* prop = nullptr;
            QString name;
            const QMetaObject* cls = nullptr;
            int constructor = -1;
            // The first property element of the last object created so.
            const TPropIn* first = nullptr;
        };
        mutable TLastHeld held;
    };

    // One per open element.
    struct TXMLSerializerNodeInfo {
        // Members are set by their initializers alone: one is made for every
        // depth, and zeroing the whole record first costs more than that.
        TXMLSerializerNodeInfo() {}
        TRole role = TRole::Unknown;
        bool opened = false;
        bool fToFreeOnError = false;
        bool fSkipProperties = false;
        // Creation left to the end of the element by the start-of-load event.
        bool deferred = false;
        bool propResolved = false;
        // Read from the tokenizer's events, without an element in the document.
        bool stream = false;
        // An object element opened as the last one in its property element
        // was (TPropIn::held): created at its tag's end without the general checks.
        bool fastObject = false;
        // A property element holding objects found as the one that followed
        // the last one (objectIn): opened at its tag's end without the checks.
        bool fastProperty = false;
        QObject* fInstance = nullptr;
        // Property elements: the property when the holder is known (nullptr: none of that name).
        const TRttiItem* prop = nullptr;
        const TPropIn* in = nullptr;
        // The class of fInstance, once asked.
        mutable const QObject* fClassOf = nullptr;
        mutable const QMetaObject* fClass = nullptr;
        // Object elements: the property element found last among its children.
        mutable const TPropIn* lastIn = nullptr;
        // Property elements of an object being read: how their name resolved.
        const TPropIn* objectIn = nullptr;
        // Objects created without the checks: the property element they were created in.
        const TPropIn* madeIn = nullptr;
        QString fNodeName;
        TPropertyChildren children;

        // Back to a new record's state, the buffers of its lists kept.
        void reset()
        {
            role = TRole::Unknown;
            opened = false;
            fToFreeOnError = false;
            fSkipProperties = false;
            deferred = false;
            propResolved = false;
            stream = false;
            fastObject = false;
            fastProperty = false;
            fInstance = nullptr;
            prop = nullptr;
            in = nullptr;
            fClassOf = nullptr;
            fClass = nullptr;
            lastIn = nullptr;
            objectIn = nullptr;
            madeIn = nullptr;
            if (!fNodeName.isNull())
                fNodeName = QString();
            children.collected = false;
            if (!children.objects.isEmpty())
                children.objects.clear();
            if (!children.strings.isEmpty())
                children.strings.clear();
        }
    };

    // The records of the open elements. A closed element's record stays for
    // the next element at its depth: a push and a pop move a count, and a
    // push resets the fields instead of building a record.
    class TInfoStack {
    public:
        size_t size() const { return fSize; }
        bool empty() const { return fSize == 0; }
        TXMLSerializerNodeInfo& back() { return fTop[-1]; }
        const TXMLSerializerNodeInfo& back() const { return fTop[-1]; }
        TXMLSerializerNodeInfo& operator[](size_t i) { return fRecords[i]; }
        const TXMLSerializerNodeInfo& operator[](size_t i) const { return fRecords[i]; }
        TXMLSerializerNodeInfo* begin() { return fRecords.data(); }
        TXMLSerializerNodeInfo* end() { return fTop; }
        TXMLSerializerNodeInfo& emplace_back()
        {
            if (fSize == fRecords.size()) [[unlikely]]
                grow();
            TXMLSerializerNodeInfo& info = *fTop;
            info.reset();
            ++fTop;
            ++fSize;
            return info;
        }
        void pop_back()
        {
            --fTop;
            --fSize;
        }
        void clear()
        {
            fTop = fRecords.data();
            fSize = 0;
        }

    private:
        [[gnu::noinline]] void grow()
        {
            fRecords.resize(std::max<size_t>(16, fRecords.size() * 2));
            fTop = fRecords.data() + fSize;
        }
        std::vector<TXMLSerializerNodeInfo> fRecords;
        TXMLSerializerNodeInfo* fTop = nullptr;
        size_t fSize = 0;
    };

    // Bytes in a buffer that only grows: a value is copied in without the
    // checks of a string's assignment.
    class TBytes {
    public:
        const char* data() const { return fData.get(); }
        char* data() { return fData.get(); }
        size_t size() const { return fSize; }
        size_t capacity() const { return fCapacity; }
        void clear() { fSize = 0; }
        // Room for n bytes, the first size() of them kept; size() becomes n.
        void resize(size_t n)
        {
            if (n > fCapacity)
                grow(n);
            fSize = n;
        }
        void assign(const char* p, size_t n)
        {
            if (n > fCapacity)
                grow(n);
            copyByteRun(fData.get(), p, n);
            fSize = n;
        }
        // At most 32 bytes, with room for them: copied without a call.
        void assignShort(const char* p, size_t n)
        {
            copyShortByteRun(fData.get(), p, n);
            fSize = n;
        }
    private:
        [[gnu::noinline]] void grow(size_t n)
        {
            const size_t capacity = std::max<size_t>(n, std::max<size_t>(64, fCapacity * 2));
            std::unique_ptr<char[]> data(new char[capacity]);
            if (fSize > 0)
                std::memcpy(data.get(), fData.get(), fSize);
            fData = std::move(data);
            fCapacity = capacity;
        }
        std::unique_ptr<char[]> fData;
        size_t fSize = 0;
        size_t fCapacity = 0;
    };

    // The type word and text of an open streamed element, one per depth and
    // kept from element to element so that their buffers are reused.
    struct TStreamText {
        std::string type;    // the type attribute, unescaped UTF-8
        bool typeSet = false;
        // The type attribute is the last word of typeOf (its lastType), not copied into type.
        bool typeAsLast = false;
        const TPropIn* typeOf = nullptr;
        bool typeIsString = false;
        QString typeString;  // when a reference other than the five predefined ones was resolved
        TBytes bytes;        // the text while it is one run of UTF-8
        int pieces = 0;
        bool asString = false;
        QString string;      // the text once it is made of several runs
        void reset()
        {
            type.clear();
            typeSet = false;
            typeAsLast = false;
            typeIsString = false;
            bytes.clear();
            pieces = 0;
            asString = false;
        }
        QString typeWord() const;
        // The type attribute's bytes, wherever they are kept.
        const std::string& typeBytes() const { return typeAsLast ? typeOf->lastType : type; }
        QString text() const;
    };


    void openElement(TXMLSerializerNodeInfo& info, const TvyxElementRef& node, int depth);
    void openRootObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node);
    void openProperty(TXMLSerializerNodeInfo& info, const TXMLSerializerNodeInfo& holder);
    void openHeldObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node,
                        const TXMLSerializerNodeInfo& property, const TXMLSerializerNodeInfo* holder);
    // The class a property's object must inherit; raises when it holds none.
    static const QMetaObject* declaredClass(const TXMLSerializerNodeInfo& info, const TRttiItem& item,
                                            const TXMLSerializerNodeInfo* holder);
    void createObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node, const QMetaObject* declaredClass);
    void closeObject(TXMLSerializerNodeInfo& info, const TvyxElementRef& node);
    // node nullptr: a streamed element, its type word and text in streamed.
    void closeProperty(const TvyxElementRef& node, TXMLSerializerNodeInfo& holder,
                       TPropertyChildren* children = nullptr, const TStreamText* streamed = nullptr,
                       const QString& streamedName = QString());
    void closeStringItem(const TvyxElementRef& node, TXMLSerializerNodeInfo& property);

    // Reads one property element into the holder (trace and skip when the
    // class has no such property).
    void loadProperty(TXMLSerializerNodeInfo& holder, const QString& elementName, const QString& typeWord,
                      const QString* text, const TvyxElementRef& node, TPropertyChildren* children);
    const TRttiItem* resolveProperty(const TXMLSerializerNodeInfo& holder, const QString& elementName,
                                     QString& propName) const;
    // text: the element's text, nullptr to take it from node.
    void loadPropertyValue(QObject* holder, const TRttiItem& item, const QString& typeWord, const QString* text,
                           const TvyxElementRef& node, TPropertyChildren* children);
    void loadObjectValue(QObject* holder, const TRttiItem& item, const TvyxElementRef& node,
                         TPropertyChildren* children);
    void loadXSValue(QObject* holder, const TRttiItem& item, const QString& className, const QString& text);
    void loadXSDateTime(QObject* holder, const TRttiItem& item, const QString& text);
    void loadDynArray(QObject* holder, const TRttiItem& item, const TvyxElementRef& node,
                      TPropertyChildren* children);
    void loadValueArray(QObject* holder, const TRttiItem& item, const QString& itemWord, const QString& text,
                        const TvyxElementRef& node, TPropertyChildren* children);
    void loadScalar(QObject* holder, const TRttiItem& item, const QString& typeWord, const QString& text);

    // The object parked for a held element, taken out of the waiting list.
    TWaiting LoadObjectChild(const TvyxElementRef& element);
    // All objects of a property's items, in order.
    QList<TWaiting> takeChildObjects(const TvyxElementRef& node, TPropertyChildren* children);
    // Raises when the object is not of the property's declared class.
    void checkFits(const TWaiting& child, const TRttiItem& item);
    void giveParentToSerialized(QObject* object, QObject* parent);
    // The one object read for an object property: checked, written, given its parent; freed if refused.
    void writeHeldObject(QObject* holder, const TRttiItem& item, const TWaiting& child);
    void writeObject(QObject* holder, const TRttiItem& item, QObject* value);
    // Frees the objects parked for the held elements below node; answers how many.
    int dropSubtreeObjects(const TvyxElementRef& node);
    void freeAll();
    void keepChildrenBuffer(TXMLSerializerNodeInfo& info);

    // The lower-case form of a type word, made once per distinct word.
    const QString& lowerWord(const QString& word);

    // Streamed elements.
    const TPropIn* propIn(const TXMLSerializerNodeInfo& holder, const QString& elementName);
    TPropIn* propInLookup(const TXMLSerializerNodeInfo& holder, const QString& elementName, const QMetaObject* cls);
    // found: the property element as resolved, when it was.
    const TPropIn* textProperty(const QString& name, const TPropIn** found = nullptr);
    void pushStream(const QString& name, const TPropIn* in);
    // onAddSectionParseEnd and onAddText apart from an open text property
    // element (whose cases then need no frame).
    [[gnu::noinline]] void parseEndGeneral(bool closed);
    [[gnu::noinline]] void textGeneral(QByteArrayView text);
    // The property element the last object of holder's class and element name began with, when named rawName.
    [[gnu::noinline]] const TPropIn* firstIn(const TXMLSerializerNodeInfo& holder, const QString& rawName) const;
    // The events' general cases, apart from their common ones (which then
    // need no frame for the strings these use).
    [[gnu::noinline]] void openSection(const QString& rawName);
    [[gnu::noinline]] void readSectionTag(const QString& name, const TvyxParseLocation& namePos,
                                          const TvyxParseLocation& valuePos, QByteArrayView value,
                                          bool valueSpecified);
    [[gnu::noinline]] void closeSection(const QString& rawName);
    // A text property element of the top object, open without a record of
    // its own (fLeafIn): its text goes to the stream text one level down.
    void openLeaf(const TPropIn* in);
    [[gnu::noinline]] void growStreamTexts(size_t depth);
    void resizeStreamTexts(size_t count);
    // onAddSection apart from its common case.
    [[gnu::noinline]] void sectionGeneral(const QString& rawName);
    void closeLeaf();
    // Gives the open text property element its record (an element or other
    // markup opens inside it), as pushStream would have made it.
    void leafToRecord();
    TStreamText& topText() { return fStreamTexts[fInfo.size() - (fLeafIn ? 0 : 1)]; }
    QObject* newObject(const QMetaObject* cls);
    void closeStream();
    // The object element of the last held object's class in a property like
    // its one (reads without event handlers only); false when it is not one.
    [[gnu::always_inline]] inline bool openFastObject(const QString& rawName);
    void createFastObject(TXMLSerializerNodeInfo& info);
    // The record of a property element holding objects, as openSection and pushStream make it.
    void pushObjectProperty(const TPropIn* in, const QString& rawName);
    // A record for a fast-path element: its depth's text buffer cleared, its name kept.
    TXMLSerializerNodeInfo& pushFastRecord(const TPropIn* in, const QString& rawName);
    void rememberHeld(const TXMLSerializerNodeInfo& info, const TXMLSerializerNodeInfo& property);
    [[gnu::always_inline]] inline void loadStreamProperty(TXMLSerializerNodeInfo& holder, const TPropIn& in,
                                                          TStreamText& st, TPropertyChildren& children);
    // Reads the common forms straight from the bytes; false when the value
    // needs the general conversion.
    [[gnu::always_inline]] inline bool loadFast(QObject* object, const TPropIn& in, const TStreamText& st);
    bool loadBase64(QObject* object, const TPropIn& in, const TStreamText& st);
    // Reads a streamed property element holding one object in the common
    // form; false (nothing done) for any other, which closeProperty reads.
    bool loadHeldObject(TXMLSerializerNodeInfo& holder, TXMLSerializerNodeInfo& info, const TStreamText& st);
    void writeDirect(QObject* object, const TPropIn& in, void* value, const TStreamText& st);
    [[noreturn, gnu::noinline]] void failWrite(const TPropIn& in, const TStreamText& st);
    // Appends a run of text as the tree builder keeps it (references resolved,
    // a bad one failing here).
    void appendStreamText(TStreamText& st, QByteArrayView raw);
    TStreamText& streamText(size_t depth);
    QString typeWordOf(const TStreamText& st);

    TXMLSerializer& fSerializer;
    // Property elements already resolved, per class and element name: a file
    // repeats the same few names for every object.
    struct TResolved {
        QString propName;
        const TRttiItem* item = nullptr;
    };
    mutable QHash<const QMetaObject*, QHash<QString, TResolved>> fResolved;
    // Property elements resolved for streaming, by holder element name, class and element name.
    std::vector<std::unique_ptr<TPropIn>> fPropIns;
    QHash<QString, std::vector<TPropIn*>> fPropInsByName;
    // The last few found, by a key made from the element name's characters.
    struct TPropInSlot {
        quint64 key = 0;
        TPropIn* in = nullptr;
    };
    std::array<TPropInSlot, 256> fPropInSlots{};
    // The first property elements of the last objects read.
    std::array<const TPropIn*, 4> fFirstIns{};
    size_t fNextFirstIn = 0;
    std::vector<TStreamText> fStreamTexts;
    size_t fStreamTextCount = 0; // fStreamTexts.size(), kept to be read without a division
    std::vector<std::pair<std::string, QString>> fTypeWords;
    size_t fStreamDepth = 0;
    // The open text property element read without a record (counted in fStreamDepth).
    const TPropIn* fLeafIn = nullptr;
    TStreamText* fLeafText = nullptr; // its type word and text
    // The name last found to be the type attribute's, as the tokenizer gave it.
    QString fTypeName;
    // The name last found to be another attribute's, held the same way.
    QString fOtherAttrName;
    bool fLeafTagEnded = false;
    // What an item-less property element collected: nothing.
    TPropertyChildren fNoChildren;
    // The second argument of a property write, which moc's code does not read.
    QVariant fUnusedArg;
    // No element goes into the document (no event handler to see one).
    bool fAllStreamed = false;
    bool fRootStarted = false;
    QHash<const QMetaObject*, int> fConstructors;
    // The last classes created through their constructor without arguments.
    struct TMakerSlot {
        const QMetaObject* cls = nullptr;
        int index = -1;
    };
    std::array<TMakerSlot, 4> fMakerSlots{};
    size_t fNextMakerSlot = 0;
    // The last object class found to fit a declared class, and one found to want no parent.
    const QMetaObject* fFitsClass = nullptr;
    const QMetaObject* fFitsDeclared = nullptr;
    const QMetaObject* fNoParentClass = nullptr;
    // Classes found for object element names (reads without event handlers).
    struct TClassSlot {
        QString name;
        const QMetaObject* cls = nullptr;
        const QMetaObject* fits = nullptr; // a declared class it inherits
    };
    std::array<TClassSlot, 4> fClassSlots{};
    size_t fNextClassSlot = 0;
    QByteArray fScratch;
    QHash<QString, QString> fLowerWords;
    QString fLastWord;
    // A list of collected objects kept empty between property elements.
    QList<TWaiting> fSpareObjects;
    QString fLastLower;
    QObject* fGivenRoot;
    const QMetaObject* fExpectedClass;
    QString fRootId;
    TInfoStack fInfo;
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
