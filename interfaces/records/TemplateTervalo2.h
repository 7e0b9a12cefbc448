#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/records/TemplateTervaloCadre2.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TemplateTervalo2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QList<TemplateTervaloCadre2*> Cadres READ Cadres WRITE SetCadres)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(qint32 HauteurPapier READ HauteurPapier WRITE SetHauteurPapier)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(qint32 LargeurPapier READ LargeurPapier WRITE SetLargeurPapier)
    Q_PROPERTY(qint32 Type_ READ Type_ WRITE SetType_)
public:
    Q_INVOKABLE explicit TemplateTervalo2(QObject* parent = nullptr);
    ~TemplateTervalo2() override;

    QList<TemplateTervaloCadre2*> Cadres() const { return FCadres; }
    // Takes ownership of the items and frees those it replaces.
    void SetCadres(const QList<TemplateTervaloCadre2*>& value);
    bool Cadres_Specified() const { return FCadres_Specified; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& value);
    bool Description_Specified() const { return FDescription_Specified; }
    qint32 HauteurPapier() const { return FHauteurPapier; }
    void SetHauteurPapier(qint32 value);
    bool HauteurPapier_Specified() const { return FHauteurPapier_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    qint32 LargeurPapier() const { return FLargeurPapier; }
    void SetLargeurPapier(qint32 value);
    bool LargeurPapier_Specified() const { return FLargeurPapier_Specified; }
    qint32 Type_() const { return FType_; }
    void SetType_(qint32 value);
    bool Type__Specified() const { return FType__Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QList<TemplateTervaloCadre2*> FCadres{};
    QString FDescription{};
    qint32 FHauteurPapier = 0;
    qint32 FId = 0;
    qint32 FLargeurPapier = 0;
    qint32 FType_ = 0;
    bool FCadres_Specified = false;
    bool FDescription_Specified = false;
    bool FHauteurPapier_Specified = false;
    bool FId_Specified = false;
    bool FLargeurPapier_Specified = false;
    bool FType__Specified = false;
};
