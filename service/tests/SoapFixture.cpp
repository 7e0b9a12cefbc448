/*
 * Compares records with the JSON of the demo shop's fixture files, using Qt's property system so
 * that no record type needs code of its own. expectRecordMatches walks the expected keys and
 * passes each value to expectValue, which calls it again for nested records and lists. Only the
 * keys in the JSON are checked, so further members of a record go unnoticed. Differences are
 * reported as test failures under a path that grows with the depth, and nothing is returned to the
 * caller.
 */
#include "SoapFixture.h"

#include "foundation/serializer/RemotableXS.h"
#include "foundation/serializer/XMLSerializable.h"
#include "testsupport/SourceTree.h"

#include <QFile>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The name of an enumeration value of an array's item type.
QString enumKey(QMetaType itemType, int value)
{
    const QMetaObject* mo = itemType.metaObject();
    QByteArray name(itemType.name());
    // Drops the scope: "A::Kind" becomes "Kind", the name indexOfEnumerator looks for. Without a
    // scope lastIndexOf gives -1, and mid() then takes the whole name.
    name = name.mid(name.lastIndexOf("::") + (name.contains("::") ? 2 : 0));
    const int index = mo ? mo->indexOfEnumerator(name.constData()) : -1;
    const char* key = index >= 0 ? mo->enumerator(index).valueToKey(value) : nullptr;
    return QString::fromLatin1(key ? key : "?");
}

void expectValue(const QVariant& value, const QMetaProperty& prop, const QJsonValue& expected,
                 const QString& where)
{
    if (expected.isString() && expected.toString().startsWith(QLatin1Char('@')))
        return;  // filled in by the shop at run time
    if (prop.isEnumType()) {
        const char* key = prop.enumerator().valueToKey(value.toInt());
        EXPECT_EQ(QString::fromLatin1(key ? key : "?"), expected.toString()) << where.toStdString();
        return;
    }
    const QMetaType type = prop.metaType();
    if (type.flags() & QMetaType::PointerToQObject) {
        QObject* object = value.value<QObject*>();
        // Dates and decimals are compared by their XML text. A null pointer fails this cast and
        // ends in the last branch, where the JSON must hold null too.
        if (auto* xs = qobject_cast<TRemotableXS*>(object)) {
            EXPECT_EQ(xs->NativeToXS(), expected.toString()) << where.toStdString();
        } else if (expected.isObject()) {
            ASSERT_NE(object, nullptr) << where.toStdString();
            expectRecordMatches(object, expected.toObject(), where);
        } else {
            EXPECT_TRUE(expected.isNull()) << where.toStdString();
        }
        return;
    }
    if (expected.isArray()) {
        const QJsonArray items = expected.toArray();
        if (type.id() == QMetaType::QStringList) {
            const QStringList list = value.toStringList();
            ASSERT_EQ(list.size(), items.size()) << where.toStdString();
            for (qsizetype i = 0; i < list.size(); ++i)
                EXPECT_EQ(list[i], items[i].toString()) << where.toStdString();
            return;
        }
        // view() needs a variant it may change, hence the copy.
        QVariant copy = value;
        const QSequentialIterable list = copy.view<QSequentialIterable>();
        ASSERT_EQ(list.size(), items.size()) << where.toStdString();
        int i = 0;
        for (const QVariant& entry : list) {
            const QJsonValue item = items[i];
            const QString at = where + QStringLiteral("[%1]").arg(i++);
            // The kind of JSON item decides: an object is a nested record, a string the name of an
            // enumeration value, anything else a whole number.
            if (item.isObject())
                expectRecordMatches(entry.value<QObject*>(), item.toObject(), at);
            else if (item.isString())
                EXPECT_EQ(enumKey(list.metaContainer().valueMetaType(), entry.toInt()), item.toString())
                    << at.toStdString();
            else
                EXPECT_EQ(entry.toLongLong(), item.toInteger()) << at.toStdString();
        }
        return;
    }
    switch (type.id()) {
    case QMetaType::Bool:
        EXPECT_EQ(value.toBool(), expected.toBool()) << where.toStdString();
        return;
    case QMetaType::Double:
        EXPECT_NEAR(value.toDouble(), expected.toDouble(), 1e-9) << where.toStdString();
        return;
    case QMetaType::QString:
        EXPECT_EQ(value.toString(), expected.toString()) << where.toStdString();
        return;
    case QMetaType::QByteArray:
        return;  // pictures are drawn at run time
    default:
        // Covers the integer types. The 64-bit forms are used on both sides so that large values
        // are not cut.
        EXPECT_EQ(value.toLongLong(), expected.toInteger()) << where.toStdString();
    }
}

} // namespace

// A file that cannot be opened and one without a JSON object both give an empty object, in which
// expectRecordMatches finds nothing to compare.
QJsonObject demoShopFixture(const QString& name)
{
    QFile file(testsupport::sourcePath(QStringLiteral("tools/demoshop/fixture/") + name + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void expectRecordMatches(const QObject* record, const QJsonObject& expected, const QString& where)
{
    ASSERT_NE(record, nullptr) << where.toStdString();
    const QMetaObject* mo = record->metaObject();
    const auto* stored = qobject_cast<const TXMLSerializable*>(record);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QString at = where + QLatin1Char('.') + it.key();
        int index = mo->indexOfProperty(it.key().toLatin1().constData());
        // Some members carry an underscore behind their wire name, as Message_ does for "Message",
        // so that form is tried second.
        if (index < 0)
            index = mo->indexOfProperty((it.key() + QLatin1Char('_')).toLatin1().constData());
        if (index < 0) {
            ADD_FAILURE() << at.toStdString() << ": no such member";
            continue;
        }
        const QMetaProperty prop = mo->property(index);
        if (stored) {
            // A key in the JSON also demands that its member is marked as present; a default value
            // that happens to match is not enough.
            EXPECT_TRUE(stored->IsPropertyStored(prop)) << at.toStdString() << ": presence flag not set";
        }
        expectValue(prop.read(record), prop, it.value(), at);
    }
}
