#pragma once
// One dictionary (one language, one part): the language code, the date of its
// last change and its translations. A record of the order-transfer service,
// also the stored form of a dictionary file. It owns its date and its
// translations.

#include "foundation/lang/records/Translation2.h"
#include "foundation/serializer/XMLSerializable.h"
#include "foundation/serializer/XSDateTime.h"

#include <QList>
#include <QString>

class LangDico2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString IsoCode READ IsoCode WRITE SetIsoCode)
    Q_PROPERTY(TXSDateTime* LastUpdate READ LastUpdate WRITE SetLastUpdate)
    Q_PROPERTY(QList<Translation2*> Translations READ Translations WRITE SetTranslations)
public:
    Q_INVOKABLE explicit LangDico2(QObject* parent = nullptr);
    ~LangDico2() override;

    QString IsoCode() const { return fIsoCode; }
    void SetIsoCode(const QString& value);
    // Nothing when the date was never set.
    TXSDateTime* LastUpdate() const { return fLastUpdate; }
    // Takes ownership of value and frees the date it replaces.
    void SetLastUpdate(TXSDateTime* value);
    // The date as a local date-time without zone; null when not set.
    QDateTime LastUpdateLocal() const;
    void SetLastUpdateLocal(const QDateTime& value);

    QList<Translation2*> Translations() const { return fTranslations; }
    // Takes ownership of the items and frees those it replaces.
    void SetTranslations(const QList<Translation2*>& value);
    void AddTranslation(const QString& initial, const QString& translated);

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString fIsoCode;
    bool fIsoCodeSet = false;
    TXSDateTime* fLastUpdate = nullptr;
    QList<Translation2*> fTranslations;
};
