// The serializer engine: class registry, load failures and what they free,
// events, parent hand-over, context checks and the atomic file save.

#include "SerializerTestClasses.h"

#include "foundation/serializer/XMLSerializer.h"
#include "foundation/xml/DOMElement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Fills the registry of this one serializer, so each serializer that is to load these classes
// needs its own call. TTestLanguages is registered without a given name and appears in the files
// under its class name, the others under the short names given here.
void registerClasses(TXMLSerializer& s)
{
    s.ClassRegister<TTestLanguages>();
    s.ClassRegister<TTestLangChoice>(QStringLiteral("LangChoice"));
    s.ClassRegister<TTestUnrelated>(QStringLiteral("Unrelated"));
    s.ClassRegister<TTestHolder>(QStringLiteral("Holder"));
    s.ClassRegister<TTestChild>(QStringLiteral("Child"));
    s.ClassRegister<TTestAllKinds>(QStringLiteral("AllKinds"));
    s.ClassRegister<TTestListHolder>(QStringLiteral("ListHolder"));
}

// Puts a byte order mark, the XML declaration and the wrapper element around the body, so a test
// writes only the element of its root object.
QByteArray wrap(const QByteArray& body)
{
    return QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XmlSerializerV1_0>\n") + body
           + "\n</XmlSerializerV1_0>\n";
}

// A list of two choices, en and de, in the layout the tests load; the name attribute of an item is
// its index in the array.
const QByteArray kLanguagesBody = "<TTestLanguages>\n"
                                  "  <TTestLanguages.Choices type=\"Array\">\n"
                                  "      <LangChoice name=\"0\">\n"
                                  "        <LangChoice.IsoCode type=\"UString\">en</LangChoice.IsoCode>\n"
                                  "      </LangChoice>\n"
                                  "      <LangChoice name=\"1\">\n"
                                  "        <LangChoice.IsoCode type=\"UString\">de</LangChoice.IsoCode>\n"
                                  "      </LangChoice>\n"
                                  "  </TTestLanguages.Choices>\n"
                                  "</TTestLanguages>";

// The message of the failure a load raises (the chained one for a property).
QString loadFailure(const QByteArray& bytes, QObject* root = nullptr, QString* inner = nullptr)
{
    TXMLSerializer s;
    registerClasses(s);
    s.LoadFromBytes(bytes);
    try {
        // An object from a load that succeeds is freed at once and the caller gets an empty
        // string, which fails the comparison with the expected message.
        delete s.LoadObject(root);
    } catch (const EappBase& e) {
        // The inner text is set only when a chained exception exists; otherwise the caller's
        // string stays as it was, so callers pass in an empty one.
        if (inner && e.InnerException()) {
            try {
                // An exception_ptr gives no direct access to its exception; throwing it again and
                // catching it is the way to read the message.
                std::rethrow_exception(e.InnerException());
            } catch (const EappBase& i) {
                *inner = i.Message();
            }
        }
        return e.Message();
    }
    return QString();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing file gives the same empty result as an empty one, so a test that compares contents
    // must first check that there are any.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SerializerRegistry, NamesArePrimaryOrAliasAndNeverTakenTwice)
{
    TXMLSerializer s;
    // The first name given to a class becomes its primary one, the name used for writing.
    s.ClassRegister<TTestLangChoice>(QStringLiteral("Config"));
    try {
        s.ClassRegister<TTestUnrelated>(QStringLiteral("Config"));
        // Reached only if nothing was thrown. FAIL records the failure and returns without
        // throwing, so the catch below cannot swallow it.
        FAIL();
    } catch (const EXSSerializationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TXMLSerializer.ClassRegister: a class is already registered with name Config"));
    }
    try {
        // A class that already has a name is refused a second one unless the call marks it as an
        // alias, as the call with true further down does.
        s.ClassRegister<TTestLangChoice>(QStringLiteral("Other"));
        FAIL();
    } catch (const EXSSerializationException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("TXMLSerializer.ClassRegister: class TTestLangChoice already registered (given name: Other)"));
    }
    // The alias serves for finding the class on load; the next check shows that the primary name
    // for writing stays Config.
    s.ClassRegister<TTestLangChoice>(QStringLiteral("OldChoice"), true);
    EXPECT_EQ(s.ClassName(&TTestLangChoice::staticMetaObject, true), QStringLiteral("Config"));
    EXPECT_EQ(s.ClassFind(QStringLiteral("OldChoice")), &TTestLangChoice::staticMetaObject);
    EXPECT_EQ(s.ClassFind(QStringLiteral("oldchoice")), nullptr) << "class names compare with letter case";
    TTestLangChoice choice;
    // The check of a name against an instance is looser than ClassFind: it ignores letter case and
    // accepts the alias as well as the C++ class name.
    EXPECT_TRUE(s.ClassNameForInstanceIsOk(&choice, QStringLiteral("oldCHOICE")));
    EXPECT_TRUE(s.ClassNameForInstanceIsOk(&choice, QStringLiteral("ttestlangchoice")));
    EXPECT_FALSE(s.ClassNameForInstanceIsOk(&choice, QStringLiteral("Unrelated")));

    // A file written under the alias still loads.
    s.LoadFromBytes(wrap("<OldChoice>\n  <OldChoice.IsoCode type=\"UString\">it</OldChoice.IsoCode>\n</OldChoice>"));
    std::unique_ptr<TTestLangChoice> loaded(s.LoadObjectAs<TTestLangChoice>());
    EXPECT_EQ(loaded->IsoCode(), QStringLiteral("it"));

    s.ClassUnregister(QStringLiteral("OldChoice"));
    EXPECT_FALSE(s.IsClassRegistered(QStringLiteral("OldChoice")));
    try {
        // With true an unregistered class is an error; with false, as at the end of the test, its
        // own C++ class name is returned.
        s.ClassName(&TTestUnrelated::staticMetaObject, true);
        FAIL();
    } catch (const EXSSerializationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TXMLSerializer.ClassName: unsupported class(TTestUnrelated)"));
    }
    EXPECT_EQ(s.ClassName(&TTestUnrelated::staticMetaObject, false), QStringLiteral("TTestUnrelated"));
}

TEST(SerializerRegistry, GlobalRegistryHoldsDecimalAndServesEverySerializer)
{
    TXMLSerializer s;
    EXPECT_TRUE(TXMLSerializer::IsGlobalClassRegistered(QStringLiteral("Decimal")));
    TXMLSerializer::GlobalClassRegister<TTestExportLine>(QStringLiteral("GlobalLine"));
    // A serializer created only for this line finds the class, so the global registry is shared
    // and not copied into one instance.
    EXPECT_EQ(TXMLSerializer().ClassFind(QStringLiteral("GlobalLine")), &TTestExportLine::staticMetaObject);
    try {
        TXMLSerializer::GlobalClassRegister<TTestExportAddress>(QStringLiteral("GlobalLine"));
        FAIL();
    } catch (const EXSSerializationException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("TXMLSerializer.GlobalClassRegister: a class is already registered with name GlobalLine"));
    }
    // The global registry outlives the test, so the name is taken out again; left in, it would be
    // seen by later tests in the same process and refused on a second run.
    TXMLSerializer::GlobalClassUnregister(QStringLiteral("GlobalLine"));
    EXPECT_FALSE(TXMLSerializer::IsGlobalClassRegistered(QStringLiteral("GlobalLine")));
}

TEST(SerializerLoad, FailuresNameTheElementAndFreeWhatWasBuilt)
{
    // An empty inner text means that the failure must have no chained exception with a message, so
    // cases without one can leave the field out.
    struct Case {
        const char* what;
        QByteArray file;
        QString message;
        QString inner{};
    };
    // Failures in the structure of the tree carry their message directly, while a value that
    // cannot be stored is reported as "Cannot load property" with the reason chained. The cut file
    // ends at byte 250, inside the start tag of the second LangChoice, when the first item is
    // already complete. The integer 4294967296 is 2 to the power of 32, one more than 32 bits can
    // hold.
    const Case cases[] = {
        {"unknown class",
         wrap("<TTestLanguages>\n  <TTestLanguages.Choices type=\"Array\">\n      <LangChoice/>\n      <Foo/>\n"
              "  </TTestLanguages.Choices>\n</TTestLanguages>"),
         QStringLiteral("Xml node Foo invalid, persistent class not found")},
        {"registered class that does not fit the array",
         wrap("<TTestLanguages>\n  <TTestLanguages.Choices type=\"Array\">\n      <LangChoice/>\n      <Unrelated/>\n"
              "  </TTestLanguages.Choices>\n</TTestLanguages>"),
         QStringLiteral("Xml node Unrelated invalid, should inherit from class TTestLangChoice")},
        {"registered class inside a property that holds no object",
         wrap("<LangChoice>\n  <LangChoice.IsoCode type=\"UString\">\n      <Unrelated/>\n"
              "  </LangChoice.IsoCode>\n</LangChoice>"),
         QStringLiteral("Xml node Unrelated invalid, property TTestLangChoice.IsoCode holds no object")},
        {"root of a class the caller did not ask for", wrap("<Unrelated/>"),
         QStringLiteral("Xml node Unrelated invalid, should inherit from class TTestLanguages")},
        {"wrong wrapper", "<?xml version=\"1.0\"?>\n<Other>\n<TTestLanguages/>\n</Other>\n",
         QStringLiteral("Bad xml root, expected: XmlSerializerV1_0, found: Other")},
        {"no element at all", "<?xml version=\"1.0\"?>\n", QStringLiteral("Bad xml root, expected: XmlSerializerV1_0, found: nil")},
        {"file cut before the root's end", wrap(kLanguagesBody).left(250),
         QStringLiteral("TXMLSerializerParserToDom.getNewInstanceRoot: no root instance created (waiting node=1)")},
        {"property element outside an object", wrap("<TTestLanguages>\n  <TTestLanguages.Choices type=\"Array\">\n"
                                                    "      <A.B/>\n  </TTestLanguages.Choices>\n</TTestLanguages>"),
         QStringLiteral("Bad xml node(A.B), node syntax expected")},
        {"string item outside a property", wrap("<TTestLanguages>\n  <Item/>\n</TTestLanguages>"),
         QStringLiteral("Bad xml node(Item), node syntax expected(2)")},
        {"property of another object", wrap("<LangChoice>\n  <Other.IsoCode type=\"UString\">x</Other.IsoCode>\n</LangChoice>"),
         QStringLiteral("XML invalid: unknown or unexpected node Other.IsoCode")},
        {"unknown type word", wrap("<LangChoice>\n  <LangChoice.IsoCode type=\"Blob\">x</LangChoice.IsoCode>\n</LangChoice>"),
         QStringLiteral("XML Serializer. Cannot load property IsoCode of instance of TTestLangChoice"),
         QStringLiteral("Property type blob unknown")},
        {"array word on a plain property",
         wrap("<LangChoice>\n  <LangChoice.IsoCode type=\"ArrayOfInt32\">1</LangChoice.IsoCode>\n</LangChoice>"),
         QStringLiteral("XML Serializer. Cannot load property IsoCode of instance of TTestLangChoice"),
         QStringLiteral("XML DynArray: unsupported dim count for property TTestLangChoice.IsoCode")},
        {"XS word naming a class of another kind",
         wrap("<AllKinds>\n  <AllKinds.Amount type=\"XS:LangChoice\">1.5</AllKinds.Amount>\n</AllKinds>"),
         QStringLiteral("XML Serializer. Cannot load property Amount of instance of TTestAllKinds"),
         QStringLiteral("Value type for xml property Amount is invalid, should inherit from class TRemotableXS")},
        {"XS value that is no decimal",
         wrap("<AllKinds>\n  <AllKinds.Amount type=\"XS:Decimal\">1,5</AllKinds.Amount>\n</AllKinds>"),
         QStringLiteral("XML Serializer. Cannot load property Amount of instance of TTestAllKinds"),
         QStringLiteral("TXSDecimal.XSToNative: invalid decimal '1,5'")},
        {"integer out of the property's range",
         wrap("<AllKinds>\n  <AllKinds.Count type=\"Int64\">4294967296</AllKinds.Count>\n</AllKinds>"),
         QStringLiteral("XML Serializer. Cannot load property Count of instance of TTestAllKinds"),
         QStringLiteral("Value '4294967296' of type int64 invalid for property Count")},
        {"two objects in one object property",
         wrap("<AllKinds>\n  <AllKinds.Held type=\"Object\">\n      <LangChoice/>\n      <LangChoice/>\n"
              "  </AllKinds.Held>\n</AllKinds>"),
         QStringLiteral("TXMLSerializerParserToDom.getNewInstanceRoot: staying waiting node (1)")},
    };
    for (const Case& c : cases) {
        // The count of living test objects is taken before the load, so the check at the end
        // compares against whatever already existed instead of zero.
        const int live = TTestCounted::sLive;
        QString inner{};
        // The label is part of the logic here: the one case whose text starts with "root" asks for
        // a TTestLanguages, the others accept the class they find. A new label starting with that
        // word would change what its case tests.
        const QMetaObject* expected = QByteArray(c.what).startsWith("root") ? &TTestLanguages::staticMetaObject : nullptr;
        // The serializer lives until the end of the loop body, past the check of the object count,
        // so the failed load itself must have freed the objects, not the destructor of the
        // serializer.
        TXMLSerializer s;
        registerClasses(s);
        s.LoadFromBytes(c.file);
        QString message;
        try {
            // If the load succeeds, the object is deleted and the message stays empty, which the
            // comparison below then reports.
            delete s.LoadObject(nullptr, expected);
        } catch (const EappBase& e) {
            message = e.Message();
            if (e.InnerException()) {
                try {
                    std::rethrow_exception(e.InnerException());
                } catch (const EappBase& i) {
                    inner = i.Message();
                }
            }
        }
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(inner, c.inner) << c.what;
        EXPECT_EQ(TTestCounted::sLive, live) << c.what << ": objects left behind";
    }
}

// A stored kind that does not fit the receiving property is refused by name;
// a list was once built from a single object's pointer (memory corruption).
TEST(SerializerLoad, StoredKindMustFitTheProperty)
{
    // The outer message names only the property and its object, so cases on the same property
    // share it; the chained message tells which stored kind was refused.
    const QString cannotItems = QStringLiteral("XML Serializer. Cannot load property Items of instance of TTestAllKinds");
    const QString cannotHeld = QStringLiteral("XML Serializer. Cannot load property Held of instance of TTestAllKinds");
    const QString cannotCount = QStringLiteral("XML Serializer. Cannot load property Count of instance of TTestAllKinds");
    struct Case {
        const char* what;
        QByteArray body;
        QString message;
        QString inner{};
    };
    // Some of the elements are empty on purpose: the stored kind must be refused by the declared
    // type of the property, even when there is no object inside that could fail to fit.
    const Case cases[] = {
        {"object where a list is declared, empty", "<AllKinds>\n  <AllKinds.Items type=\"Object\"/>\n</AllKinds>",
         cannotItems, QStringLiteral("Property type Object invalid for property TTestAllKinds.Items")},
        {"object where a list is declared, with its object",
         "<AllKinds>\n  <AllKinds.Items type=\"Object\">\n    <LangChoice/>\n  </AllKinds.Items>\n</AllKinds>",
         cannotItems, QStringLiteral("Property type Object invalid for property TTestAllKinds.Items")},
        {"object where an owning list is declared",
         "<ListHolder>\n  <ListHolder.Choices type=\"Object\">\n    <LangChoice/>\n  </ListHolder.Choices>\n"
         "</ListHolder>",
         QStringLiteral("XML Serializer. Cannot load property Choices of instance of TTestListHolder"),
         QStringLiteral("Property type Object invalid for property TTestListHolder.Choices")},
        {"XS value where a list is declared", "<AllKinds>\n  <AllKinds.Items type=\"XS:Decimal\">1</AllKinds.Items>\n</AllKinds>",
         cannotItems, QStringLiteral("Value type for xml property Items is invalid, should inherit from class TRemotableXS")},
        {"list where an object is declared",
         "<AllKinds>\n  <AllKinds.Held type=\"Array\">\n    <LangChoice/>\n  </AllKinds.Held>\n</AllKinds>",
         cannotHeld, QStringLiteral("XML DynArray: unsupported dim count for property TTestAllKinds.Held")},
        {"object where a number is declared", "<AllKinds>\n  <AllKinds.Count type=\"Object\"/>\n</AllKinds>",
         cannotCount, QStringLiteral("Property type Object invalid for property TTestAllKinds.Count")},
        {"list where a number is declared", "<AllKinds>\n  <AllKinds.Count type=\"Array\"/>\n</AllKinds>",
         cannotCount, QStringLiteral("XML DynArray: unsupported dim count for property TTestAllKinds.Count")},
        {"XS date where a number is declared", "<AllKinds>\n  <AllKinds.Count type=\"XSDateTime\">2020-01-01</AllKinds.Count>\n</AllKinds>",
         cannotCount, QStringLiteral("Value type for xml property Count is invalid, should match class TXSDateTime")},
    };
    for (const Case& c : cases) {
        const int live = TTestCounted::sLive;
        // Created anew for each case, since the helper does not clear it and the reason of an
        // earlier case would otherwise remain.
        QString inner{};
        EXPECT_EQ(loadFailure(wrap(c.body), nullptr, &inner), c.message) << c.what;
        EXPECT_EQ(inner, c.inner) << c.what;
        EXPECT_EQ(TTestCounted::sLive, live) << c.what << ": objects left behind";
    }
}

TEST(SerializerLoad, GivenRootMustMatchAndKeepsWhatWasFilled)
{
    TTestUnrelated wrong;
    // The message names the expected class by its registered name, Unrelated, and not by the C++
    // name TTestUnrelated.
    EXPECT_EQ(loadFailure(wrap(kLanguagesBody), &wrong),
              QStringLiteral("Xml node TTestLanguages invalid, should match class Unrelated"));

    // The second item's class does not fit: the first one, already placed in
    // the root, stays; the items of the failed array are freed.
    TTestLanguages root;
    // Counted after the root exists, so the one extra object at the end can only be the choice
    // that stays in the root.
    const int live = TTestCounted::sLive;
    // The property occurs twice so that the first array is placed before the second one fails. Of
    // the three objects named in the file the first LangChoice remains, the second is freed with
    // its array, and Unrelated does not fit.
    const QByteArray file = wrap("<TTestLanguages>\n"
                                 "  <TTestLanguages.Choices type=\"Array\">\n      <LangChoice/>\n  </TTestLanguages.Choices>\n"
                                 "  <TTestLanguages.Choices type=\"Array\">\n      <LangChoice/>\n      <Unrelated/>\n"
                                 "  </TTestLanguages.Choices>\n</TTestLanguages>");
    EXPECT_EQ(loadFailure(file, &root), QStringLiteral("Xml node Unrelated invalid, should inherit from class TTestLangChoice"));
    EXPECT_EQ(root.Choices().size(), 1);
    EXPECT_EQ(TTestCounted::sLive, live + 1);
}

TEST(SerializerLoad, ParentHandOverChecksTheOwnerClass)
{
    const int live = TTestCounted::sLive;
    QString inner;
    const QString message = loadFailure(
        wrap("<Holder>\n  <Holder.Child type=\"Object\">\n      <Child>\n"
             "        <Child.Tag type=\"UString\">t</Child.Tag>\n      </Child>\n  </Holder.Child>\n</Holder>"),
        nullptr, &inner);
    // The child is built completely before its owner is refused: it expects a parent of class
    // TTestLanguages but sits in a Holder. The failure surfaces as one of the Child property, and
    // the count below shows that both objects are freed.
    EXPECT_EQ(message, QStringLiteral("XML Serializer. Cannot load property Child of instance of TTestHolder"));
    EXPECT_EQ(inner, QStringLiteral("TXMLSerializer.giveParentToSerialized: object TTestChild wait a parent of "
                                    "class TTestLanguages, and received a parent of class TTestHolder!"));
    EXPECT_EQ(TTestCounted::sLive, live);
}

TEST(SerializerLoad, EventsSupplyInstancesEarlyOrWhenTheElementIsComplete)
{
    // A picture-like element: skipped while partial, supplied from its
    // attributes once complete; another supplied at once from its start tag.
    // Owned by the loaded list once it is placed there.
    auto* shared = new TTestLangChoice(QStringLiteral("Shared"), QStringLiteral("sh"));
    QStringList calls;
    TXMLSerializer s;
    registerClasses(s);
    // The handler supplies an instance by setting object, and with skip it keeps the serializer
    // from building one itself. It is called with partial true at the start tag and, if no
    // instance came from that, again once the element is complete.
    s.OnStartObjectLoad = [&](TXMLSerializer&, QObject*& object, const QString& name, const TvyxElementRef& node,
                              bool partial, bool& skip) {
        calls << name + (partial ? QStringLiteral(":partial") : QStringLiteral(":complete"));
        if (name == QLatin1String("Ref")) {
            // Ref is skipped in both calls but gets its instance only in the second one, when its
            // attribute matches.
            skip = true;
            if (!partial && node->getAttribute(QStringLiteral("id")) == QLatin1String("sh"))
                object = shared;
        } else if (name == QLatin1String("Early") && partial) {
            // Setting the object at the start tag settles the element, so Early gets no second
            // call.
            object = new TTestLangChoice(node->getAttribute(QStringLiteral("label")), QString());
        }
    };
    int ended = 0;
    s.OnEndObjectLoad = [&](TXMLSerializer&, QObject*, const QString&, const TvyxElementRef&) { ++ended; };
    s.LoadFromBytes(wrap("<TTestLanguages>\n  <TTestLanguages.Choices type=\"Array\">\n"
                         "      <Ref id=\"sh\"/>\n      <Early label=\"E\"/>\n"
                         "  </TTestLanguages.Choices>\n</TTestLanguages>"));
    std::unique_ptr<TTestLanguages> loaded(s.LoadObjectAs<TTestLanguages>());
    ASSERT_EQ(loaded->Choices().size(), 2);
    // Compares pointers: the list must hold the very instance the handler supplied, not a copy of
    // it.
    EXPECT_EQ(loaded->Choices()[0], shared);
    EXPECT_EQ(loaded->Choices()[1]->DisplayName(), QStringLiteral("E"));
    // TTestLanguages matches neither branch of the handler, so the serializer creates the root
    // itself and asks no second time.
    EXPECT_EQ(calls, QStringList({QStringLiteral("TTestLanguages:partial"), QStringLiteral("Ref:partial"),
                                  QStringLiteral("Ref:complete"), QStringLiteral("Early:partial")}));
    // The end event comes for supplied instances as well: one call each for Ref, Early and the
    // root.
    EXPECT_EQ(ended, 3);
}

TEST(SerializerSave, StartEventWritesItsOwnElementInPlaceOfTheObject)
{
    TTestLanguages languages;
    languages.SetChoices({new TTestLangChoice(QStringLiteral("A"), QStringLiteral("a")),
                          new TTestLangChoice(QStringLiteral("B"), QStringLiteral("b"))});
    TXMLSerializer s;
    registerClasses(s);
    s.OnStartObjectSave = [](TXMLSerializer& sender, QObject* object, const QString& name,
                             const TvyxElementRef& parent, TvyxElementRef& result, bool& skip) {
        // Objects other than choices leave skip and result untouched, so the root is written in
        // the normal way.
        auto* choice = qobject_cast<TTestLangChoice*>(object);
        if (!choice)
            return;
        // Skip without a result leaves the object out of the file altogether, which happens to
        // choice a; choice b gets the element made below in its place.
        skip = true;
        if (choice->IsoCode() == QLatin1String("a"))
            return;
        // The name passed on is the index of the item in the list, so the element carries name="1"
        // although the item before it was left out.
        result = sender.NewNode(parent, QStringLiteral("OrderImage"), name);
        result->setAttribute(QStringLiteral("id"), choice->IsoCode());
        // Markup characters and an empty string as values: the file must hold them as &lt;b&gt;
        // and as data="", not drop the attribute.
        result->setAttribute(QStringLiteral("label"), QStringLiteral("<b>"));
        result->setAttribute(QStringLiteral("data"), QString());
    };
    QStringList ended;
    s.OnEndObjectSaved = [&](TXMLSerializer&, QObject* object, const QString&, const TvyxElementRef& node) {
        ended << node->nodeName();
    };
    s.SaveObject(&languages);
    const QByteArray bytes = s.SaveToBytes();
    EXPECT_TRUE(bytes.contains("  <TTestLanguages.Choices type=\"Array\">\n"
                               "      <OrderImage name=\"1\" id=\"b\" label=\"&lt;b&gt;\" data=\"\"/>\n"
                               "  </TTestLanguages.Choices>\n"))
        << bytes.constData();
    // The end event comes only for objects the serializer wrote itself, so neither the omitted nor
    // the replaced choice appears here.
    EXPECT_EQ(ended, QStringList({QStringLiteral("TTestLanguages")}));
}

TEST(SerializerSave, OnlyRegisteredRefusesAnUnregisteredClass)
{
    TTestAllKinds object;
    TXMLSerializer s;
    // True restricts saving to registered classes, and this serializer has none of the test
    // classes registered.
    s.SetClassesOptions(true);
    // Stands outside the try block because it must not throw: the class is checked only when
    // SaveToBytes builds the output.
    s.SaveObject(&object);
    try {
        s.SaveToBytes();
        FAIL();
    } catch (const EXSSerializationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TXMLSerializer.ClassName: unsupported class(TTestAllKinds)"));
    }
    // Without the option the class's own name is the element name.
    TXMLSerializer lenient;
    lenient.SaveObject(&object);
    EXPECT_TRUE(lenient.SaveToBytes().contains("\n<TTestAllKinds>\n  <TTestAllKinds.Flag type=\"Enumeration\">false"));
}

TEST(SerializerSave, NestedFailureNamesTheProperty)
{
    TTestAllKinds object;
    // The cast puts a number into the enumeration property that the save refuses, which gives a
    // failure in the middle of an object.
    object.fColor = TTestAllKinds::TColor(9);
    TXMLSerializer s;
    s.SaveObject(&object);
    try {
        s.SaveToBytes();
        FAIL();
    } catch (const EXSSetPropertyException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("XML Serializer. Cannot save property Color of instance of TTestAllKinds"));
        // Only the presence of the cause is checked; its text is left open.
        EXPECT_TRUE(e.InnerException());
    }
}

TEST(SerializerContext, CallsOutOfOrderAreRefused)
{
    TXMLSerializer s;
    try {
        // Nothing was handed over with SaveObject, so the call is refused for its context before
        // the impossible path can matter.
        s.SaveToFile(QStringLiteral("/nonexistent/never-written.xml"));
        FAIL();
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TXMLSerializer.SaveToFile: unexpected context for call"));
    }
    try {
        s.LoadObject();
        FAIL();
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TXMLSerializer.LoadObject: unexpected context for call"));
    }
    // From here on the serializer has a load pending, which no LoadObject call completes; both a
    // second source and a save must then be refused on the same instance.
    s.LoadFromBytes(wrap("<LangChoice/>"));
    try {
        s.LoadFromBytes(wrap("<LangChoice/>"));
        FAIL();
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TXMLSerializer.xmlReaderStart: unexpected context for call"));
    }
    TTestLangChoice choice;
    try {
        s.SaveObject(&choice);
        FAIL();
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TXMLSerializer.xmlWriterStart: unexpected context for call"));
    }
}

TEST(SerializerSave, FailedSaveLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OrderBackup.kdo"));
    TTestLanguages languages;
    languages.SetChoices({new TTestLangChoice(QStringLiteral("A"), QStringLiteral("a"))});
    {
        TXMLSerializer s;
        registerClasses(s);
        s.SaveObject(&languages);
        s.SaveToFile(path);
    }
    // The content of a good save is the reference for both failures below. It must not be empty,
    // since two unreadable files would compare equal.
    const QByteArray before = readFile(path);
    ASSERT_FALSE(before.isEmpty());

    // A failure half-way through the tree.
    TTestAllKinds broken;
    broken.fColor = TTestAllKinds::TColor(9);
    TXMLSerializer failing;
    // Only takes the object; the bad color is met in SaveToFile, when output for the target path
    // is already being made.
    failing.SaveObject(&broken);
    EXPECT_THROW(failing.SaveToFile(path), EXSSetPropertyException);
    EXPECT_EQ(readFile(path), before);

    // The disk fills up: writes beyond a file-size limit fail, even for root.
    QList<TTestLangChoice*> many;
    // 2000 items need far more than the 16 KiB allowed below: at 60 bytes for the code element
    // alone they already come to 120,000 bytes.
    for (int i = 0; i < 2000; ++i)
        many << new TTestLangChoice(QStringLiteral("Language %1").arg(i), QStringLiteral("l%1").arg(i));
    TTestLanguages big;
    big.SetChoices(many);
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error the serializer can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 16 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept in a flag and checked after the limit is lifted, because the limit
    // applies to every file the process writes, the test output included when it goes to a file.
    bool failed = false;
    try {
        TXMLSerializer s;
        registerClasses(s);
        s.SaveObject(&big);
        s.SaveToFile(path);
    } catch (const EappBase&) {
        failed = true;
    }
    // The limit goes back before the signal handler, so there is no moment in which the small
    // limit meets the default action.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failed);
    EXPECT_EQ(readFile(path), before);
    // The folder may hold only the old file, so a partly written file must be gone after both
    // failures.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("OrderBackup.kdo")}))
        << "no temporary file is left behind";

    // A folder where nothing can be created.
    TXMLSerializer s;
    registerClasses(s);
    s.SaveObject(&languages);
    // The proc file system refuses new files even to root, so the save fails whatever rights the
    // test runs with.
    EXPECT_THROW(s.SaveToFile(QStringLiteral("/proc/self/quindra-test.xml")), EappBase);
}

TEST(SerializerLoad, WrapperNameIgnoresLetterCase)
{
    TXMLSerializer s;
    registerClasses(s);
    // Built by hand because the wrap helper writes the usual spelling, and without a byte order
    // mark. Only the wrapper is in lower case; class elements keep their spelling, as ClassFind
    // compares names with letter case.
    s.LoadFromBytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmlserializerv1_0>\n" + kLanguagesBody
                    + "\n</xmlserializerv1_0>\n");
    std::unique_ptr<TTestLanguages> loaded(s.LoadObjectAs<TTestLanguages>());
    // Fatal, because the next check reads the first item and must not run on an empty list.
    ASSERT_EQ(loaded->Choices().size(), 2);
    EXPECT_EQ(loaded->Choices()[0]->IsoCode(), QStringLiteral("en"));
}
