/*
 * Implements three records that double as serializable objects. Their string setters store the
 * value and raise a flag, and IsPropertyStored answers from that flag, so a string set to empty
 * still differs from one that was never set. LangDico2 also owns its date and translations through
 * plain pointers, which its setters and destructor free.
 */
#include "foundation/lang/records/LangChoice2.h"
#include "foundation/lang/records/LangDico2.h"
#include "foundation/lang/records/Translation2.h"

#include <cstring>

namespace {

// Compares the text: the name held by the meta-object and the literal are different pointers, so
// == on them would not do.
bool isProp(const QMetaProperty& prop, const char* name)
{
    return std::strcmp(prop.name(), name) == 0;
}

} // namespace

// ---------------------------------------------------------------------------

LangChoice2::LangChoice2(QObject* parent) : TXMLSerializable(parent)
{
}

LangChoice2::LangChoice2(const QString& displayName, const QString& isoCode, QObject* parent)
    : TXMLSerializable(parent)
{
    // Going through the setters raises the flags, so a choice built with empty strings still
    // reports both as stored.
    SetDisplayName(displayName);
    SetIsoCode(isoCode);
}

void LangChoice2::SetDisplayName(const QString& value)
{
    fDisplayName = value;
    fDisplayNameSet = true;
}

void LangChoice2::SetIsoCode(const QString& value)
{
    fIsoCode = value;
    fIsoCodeSet = true;
}

// The literals must match the Q_PROPERTY names; a name that fits neither gets the base class's
// answer.
bool LangChoice2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (isProp(prop, "DisplayName"))
        return fDisplayNameSet;
    if (isProp(prop, "IsoCode"))
        return fIsoCodeSet;
    return TXMLSerializable::IsPropertyStored(prop);
}

// ---------------------------------------------------------------------------

Translation2::Translation2(QObject* parent) : TXMLSerializable(parent)
{
}

Translation2::Translation2(const QString& initial, const QString& translated, QObject* parent)
    : TXMLSerializable(parent)
{
    SetInitialString(initial);
    SetTranslatedString(translated);
}

void Translation2::SetInitialString(const QString& value)
{
    fInitialString = value;
    fInitialStringSet = true;
}

void Translation2::SetTranslatedString(const QString& value)
{
    fTranslatedString = value;
    fTranslatedStringSet = true;
}

bool Translation2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (isProp(prop, "InitialString"))
        return fInitialStringSet;
    if (isProp(prop, "TranslatedString"))
        return fTranslatedStringSet;
    return TXMLSerializable::IsPropertyStored(prop);
}

// ---------------------------------------------------------------------------

LangDico2::LangDico2(QObject* parent) : TXMLSerializable(parent)
{
}

LangDico2::~LangDico2()
{
    delete fLastUpdate;
    qDeleteAll(fTranslations);
}

void LangDico2::SetIsoCode(const QString& value)
{
    fIsoCode = value;
    fIsoCodeSet = true;
}

void LangDico2::SetLastUpdate(TXSDateTime* value)
{
    // Setting the date already held must stop here, or the delete below would free the object
    // being stored.
    if (value == fLastUpdate)
        return;
    delete fLastUpdate;
    fLastUpdate = value;
    if (fLastUpdate)
        fLastUpdate->setParent(nullptr);
}

QDateTime LangDico2::LastUpdateLocal() const
{
    if (!fLastUpdate)
        return QDateTime();
    // Compared as a local date-time: any zone is ignored.
    return QDateTime(fLastUpdate->Date(), fLastUpdate->Time());
}

void LangDico2::SetLastUpdateLocal(const QDateTime& value)
{
    auto* date = new TXSDateTime();
    date->Set(value.date(), value.time());
    SetLastUpdate(date);
}

void LangDico2::SetTranslations(const QList<Translation2*>& value)
{
    // Items present in both lists survive: with old {a, b} and new {b, c}, only a is deleted.
    // Parents are cleared so that no other object deletes the items too.
    const QList<Translation2*> old = fTranslations;
    fTranslations = value;
    for (Translation2* item : fTranslations)
        if (item)
            item->setParent(nullptr);
    for (Translation2* item : old)
        if (!fTranslations.contains(item))
            delete item;
}

void LangDico2::AddTranslation(const QString& initial, const QString& translated)
{
    // No search for an existing key: adding the same initial string twice gives two entries.
    fTranslations.append(new Translation2(initial, translated));
}

bool LangDico2::IsPropertyStored(const QMetaProperty& prop) const
{
    if (isProp(prop, "IsoCode"))
        return fIsoCodeSet;
    return TXMLSerializable::IsPropertyStored(prop);
}
