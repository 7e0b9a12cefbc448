#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/records/CommandeAlbumCadre2.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CommandeAlbumPage2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QList<CommandeAlbumCadre2*> Cadres READ Cadres WRITE SetCadres)
    Q_PROPERTY(qint32 CommandeId READ CommandeId WRITE SetCommandeId)
    Q_PROPERTY(qint32 FondAlbumId READ FondAlbumId WRITE SetFondAlbumId)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(qint32 NumeroPage READ NumeroPage WRITE SetNumeroPage)
public:
    Q_INVOKABLE explicit CommandeAlbumPage2(QObject* parent = nullptr);
    ~CommandeAlbumPage2() override;

    QList<CommandeAlbumCadre2*> Cadres() const { return FCadres; }
    // Takes ownership of the items and frees those it replaces.
    void SetCadres(const QList<CommandeAlbumCadre2*>& value);
    bool Cadres_Specified() const { return FCadres_Specified; }
    qint32 CommandeId() const { return FCommandeId; }
    void SetCommandeId(qint32 value);
    bool CommandeId_Specified() const { return FCommandeId_Specified; }
    qint32 FondAlbumId() const { return FFondAlbumId; }
    void SetFondAlbumId(qint32 value);
    bool FondAlbumId_Specified() const { return FFondAlbumId_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    qint32 NumeroPage() const { return FNumeroPage; }
    void SetNumeroPage(qint32 value);
    bool NumeroPage_Specified() const { return FNumeroPage_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QList<CommandeAlbumCadre2*> FCadres{};
    qint32 FCommandeId = 0;
    qint32 FFondAlbumId = 0;
    qint32 FId = 0;
    qint32 FNumeroPage = 0;
    bool FCadres_Specified = false;
    bool FCommandeId_Specified = false;
    bool FFondAlbumId_Specified = false;
    bool FId_Specified = false;
    bool FNumeroPage_Specified = false;
};
