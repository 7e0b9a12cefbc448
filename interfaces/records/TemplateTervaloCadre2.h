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

class TemplateTervaloCadre2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(double AngleRotation READ AngleRotation WRITE SetAngleRotation)
    Q_PROPERTY(bool Background READ Background WRITE SetBackground)
    Q_PROPERTY(double Hauteur READ Hauteur WRITE SetHauteur)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(double Largeur READ Largeur WRITE SetLargeur)
    Q_PROPERTY(qint32 NumeroPage READ NumeroPage WRITE SetNumeroPage)
    Q_PROPERTY(double X READ X WRITE SetX)
    Q_PROPERTY(double Y READ Y WRITE SetY)
public:
    Q_INVOKABLE explicit TemplateTervaloCadre2(QObject* parent = nullptr);
    ~TemplateTervaloCadre2() override;

    double AngleRotation() const { return FAngleRotation; }
    void SetAngleRotation(double value);
    bool AngleRotation_Specified() const { return FAngleRotation_Specified; }
    bool Background() const { return FBackground; }
    void SetBackground(bool value);
    bool Background_Specified() const { return FBackground_Specified; }
    double Hauteur() const { return FHauteur; }
    void SetHauteur(double value);
    bool Hauteur_Specified() const { return FHauteur_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    double Largeur() const { return FLargeur; }
    void SetLargeur(double value);
    bool Largeur_Specified() const { return FLargeur_Specified; }
    qint32 NumeroPage() const { return FNumeroPage; }
    void SetNumeroPage(qint32 value);
    bool NumeroPage_Specified() const { return FNumeroPage_Specified; }
    double X() const { return FX; }
    void SetX(double value);
    bool X_Specified() const { return FX_Specified; }
    double Y() const { return FY; }
    void SetY(double value);
    bool Y_Specified() const { return FY_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    double FAngleRotation = 0;
    bool FBackground = false;
    double FHauteur = 0;
    qint32 FId = 0;
    double FLargeur = 0;
    qint32 FNumeroPage = 0;
    double FX = 0;
    double FY = 0;
    bool FAngleRotation_Specified = false;
    bool FBackground_Specified = false;
    bool FHauteur_Specified = false;
    bool FId_Specified = false;
    bool FLargeur_Specified = false;
    bool FNumeroPage_Specified = false;
    bool FX_Specified = false;
    bool FY_Specified = false;
};
