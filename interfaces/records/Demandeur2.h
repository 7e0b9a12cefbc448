#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/records/ServiceEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Demandeur2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString CodeLangue READ CodeLangue WRITE SetCodeLangue)
    Q_PROPERTY(QString Login READ Login WRITE SetLogin)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword)
    Q_PROPERTY(ServiceEnums::Demandeur_Profil TypeDemandeur READ TypeDemandeur WRITE SetTypeDemandeur)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
public:
    Q_INVOKABLE explicit Demandeur2(QObject* parent = nullptr);
    ~Demandeur2() override;

    QString CodeLangue() const { return FCodeLangue; }
    void SetCodeLangue(const QString& value);
    bool CodeLangue_Specified() const { return FCodeLangue_Specified; }
    QString Login() const { return FLogin; }
    void SetLogin(const QString& value);
    bool Login_Specified() const { return FLogin_Specified; }
    QString Password() const { return FPassword; }
    void SetPassword(const QString& value);
    bool Password_Specified() const { return FPassword_Specified; }
    ServiceEnums::Demandeur_Profil TypeDemandeur() const { return FTypeDemandeur; }
    void SetTypeDemandeur(ServiceEnums::Demandeur_Profil value);
    bool TypeDemandeur_Specified() const { return FTypeDemandeur_Specified; }
    QString Version() const { return FVersion; }
    void SetVersion(const QString& value);
    bool Version_Specified() const { return FVersion_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString FCodeLangue{};
    QString FLogin{};
    QString FPassword{};
    ServiceEnums::Demandeur_Profil FTypeDemandeur{};
    QString FVersion{};
    bool FCodeLangue_Specified = false;
    bool FLogin_Specified = false;
    bool FPassword_Specified = false;
    bool FTypeDemandeur_Specified = false;
    bool FVersion_Specified = false;
};
