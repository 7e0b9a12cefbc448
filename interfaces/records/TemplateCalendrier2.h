#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/records/TemplateCalendrierImage2.h"
#include "interfaces/records/Vignette2.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TemplateCalendrier2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString CodeLangue READ CodeLangue WRITE SetCodeLangue)
    Q_PROPERTY(qint32 HauteurPapier READ HauteurPapier WRITE SetHauteurPapier)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(QList<TemplateCalendrierImage2*> Images READ Images WRITE SetImages)
    Q_PROPERTY(qint32 LargeurPapier READ LargeurPapier WRITE SetLargeurPapier)
    Q_PROPERTY(QString Nom READ Nom WRITE SetNom)
    Q_PROPERTY(Vignette2* VisuelImage READ VisuelImage WRITE SetVisuelImage)
public:
    Q_INVOKABLE explicit TemplateCalendrier2(QObject* parent = nullptr);
    ~TemplateCalendrier2() override;

    QString CodeLangue() const { return FCodeLangue; }
    void SetCodeLangue(const QString& value);
    bool CodeLangue_Specified() const { return FCodeLangue_Specified; }
    qint32 HauteurPapier() const { return FHauteurPapier; }
    void SetHauteurPapier(qint32 value);
    bool HauteurPapier_Specified() const { return FHauteurPapier_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    QList<TemplateCalendrierImage2*> Images() const { return FImages; }
    // Takes ownership of the items and frees those it replaces.
    void SetImages(const QList<TemplateCalendrierImage2*>& value);
    bool Images_Specified() const { return FImages_Specified; }
    qint32 LargeurPapier() const { return FLargeurPapier; }
    void SetLargeurPapier(qint32 value);
    bool LargeurPapier_Specified() const { return FLargeurPapier_Specified; }
    QString Nom() const { return FNom; }
    void SetNom(const QString& value);
    bool Nom_Specified() const { return FNom_Specified; }
    Vignette2* VisuelImage() const { return FVisuelImage; }
    // Takes ownership of value and frees the object it replaces.
    void SetVisuelImage(Vignette2* value);
    bool VisuelImage_Specified() const { return FVisuelImage_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString FCodeLangue{};
    qint32 FHauteurPapier = 0;
    qint32 FId = 0;
    QList<TemplateCalendrierImage2*> FImages{};
    qint32 FLargeurPapier = 0;
    QString FNom{};
    Vignette2* FVisuelImage = nullptr;
    bool FCodeLangue_Specified = false;
    bool FHauteurPapier_Specified = false;
    bool FId_Specified = false;
    bool FImages_Specified = false;
    bool FLargeurPapier_Specified = false;
    bool FNom_Specified = false;
    bool FVisuelImage_Specified = false;
};
