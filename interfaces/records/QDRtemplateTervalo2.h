#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QDRtemplateTervalo2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(bool CalendrierMois READ CalendrierMois WRITE SetCalendrierMois)
    Q_PROPERTY(QString CodeLangue READ CodeLangue WRITE SetCodeLangue)
    Q_PROPERTY(qint32 HauteurPapier READ HauteurPapier WRITE SetHauteurPapier)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(qint32 LargeurPapier READ LargeurPapier WRITE SetLargeurPapier)
    Q_PROPERTY(qint32 RectoHDid READ RectoHDid WRITE SetRectoHDid)
    Q_PROPERTY(qint32 RectoSDid READ RectoSDid WRITE SetRectoSDid)
    Q_PROPERTY(QString RectoSDmd5 READ RectoSDmd5 WRITE SetRectoSDmd5)
    Q_PROPERTY(QList<qint32> TemplateCalendrierIds READ TemplateCalendrierIds WRITE SetTemplateCalendrierIds)
    Q_PROPERTY(qint32 Type_ READ Type_ WRITE SetType_)
    Q_PROPERTY(qint32 VersoHDid READ VersoHDid WRITE SetVersoHDid)
    Q_PROPERTY(qint32 VersoSDid READ VersoSDid WRITE SetVersoSDid)
    Q_PROPERTY(QString VersoSDmd5 READ VersoSDmd5 WRITE SetVersoSDmd5)
public:
    Q_INVOKABLE explicit QDRtemplateTervalo2(QObject* parent = nullptr);
    ~QDRtemplateTervalo2() override;

    bool CalendrierMois() const { return FCalendrierMois; }
    void SetCalendrierMois(bool value);
    bool CalendrierMois_Specified() const { return FCalendrierMois_Specified; }
    QString CodeLangue() const { return FCodeLangue; }
    void SetCodeLangue(const QString& value);
    bool CodeLangue_Specified() const { return FCodeLangue_Specified; }
    qint32 HauteurPapier() const { return FHauteurPapier; }
    void SetHauteurPapier(qint32 value);
    bool HauteurPapier_Specified() const { return FHauteurPapier_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    qint32 LargeurPapier() const { return FLargeurPapier; }
    void SetLargeurPapier(qint32 value);
    bool LargeurPapier_Specified() const { return FLargeurPapier_Specified; }
    qint32 RectoHDid() const { return FRectoHDid; }
    void SetRectoHDid(qint32 value);
    bool RectoHDid_Specified() const { return FRectoHDid_Specified; }
    qint32 RectoSDid() const { return FRectoSDid; }
    void SetRectoSDid(qint32 value);
    bool RectoSDid_Specified() const { return FRectoSDid_Specified; }
    QString RectoSDmd5() const { return FRectoSDmd5; }
    void SetRectoSDmd5(const QString& value);
    bool RectoSDmd5_Specified() const { return FRectoSDmd5_Specified; }
    QList<qint32> TemplateCalendrierIds() const { return FTemplateCalendrierIds; }
    void SetTemplateCalendrierIds(const QList<qint32>& value);
    bool TemplateCalendrierIds_Specified() const { return FTemplateCalendrierIds_Specified; }
    qint32 Type_() const { return FType_; }
    void SetType_(qint32 value);
    bool Type__Specified() const { return FType__Specified; }
    qint32 VersoHDid() const { return FVersoHDid; }
    void SetVersoHDid(qint32 value);
    bool VersoHDid_Specified() const { return FVersoHDid_Specified; }
    qint32 VersoSDid() const { return FVersoSDid; }
    void SetVersoSDid(qint32 value);
    bool VersoSDid_Specified() const { return FVersoSDid_Specified; }
    QString VersoSDmd5() const { return FVersoSDmd5; }
    void SetVersoSDmd5(const QString& value);
    bool VersoSDmd5_Specified() const { return FVersoSDmd5_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    bool FCalendrierMois = false;
    QString FCodeLangue{};
    qint32 FHauteurPapier = 0;
    qint32 FId = 0;
    qint32 FLargeurPapier = 0;
    qint32 FRectoHDid = 0;
    qint32 FRectoSDid = 0;
    QString FRectoSDmd5{};
    QList<qint32> FTemplateCalendrierIds{};
    qint32 FType_ = 0;
    qint32 FVersoHDid = 0;
    qint32 FVersoSDid = 0;
    QString FVersoSDmd5{};
    bool FCalendrierMois_Specified = false;
    bool FCodeLangue_Specified = false;
    bool FHauteurPapier_Specified = false;
    bool FId_Specified = false;
    bool FLargeurPapier_Specified = false;
    bool FRectoHDid_Specified = false;
    bool FRectoSDid_Specified = false;
    bool FRectoSDmd5_Specified = false;
    bool FTemplateCalendrierIds_Specified = false;
    bool FType__Specified = false;
    bool FVersoHDid_Specified = false;
    bool FVersoSDid_Specified = false;
    bool FVersoSDmd5_Specified = false;
};
