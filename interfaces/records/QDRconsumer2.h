#pragma once
// Written by tools/gen-records.py from interfaces/records/records.txt: do not edit.
// A record of the order-transfer service. Each member is sent and stored only
// once its setter was called (also with "" or 0); the record owns its
// date-times, nested records and the records of its arrays.

#include "foundation/serializer/XMLSerializable.h"
#include "foundation/serializer/XSDateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QDRconsumer2 : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString BorneIP READ BorneIP WRITE SetBorneIP)
    Q_PROPERTY(qint32 BorneModeCommunication READ BorneModeCommunication WRITE SetBorneModeCommunication)
    Q_PROPERTY(bool HasBook READ HasBook WRITE SetHasBook)
    Q_PROPERTY(bool HasCalendar READ HasCalendar WRITE SetHasCalendar)
    Q_PROPERTY(bool HasCard READ HasCard WRITE SetHasCard)
    Q_PROPERTY(bool HasPhotoProduct READ HasPhotoProduct WRITE SetHasPhotoProduct)
    Q_PROPERTY(bool HasPrint READ HasPrint WRITE SetHasPrint)
    Q_PROPERTY(qint32 Id READ Id WRITE SetId)
    Q_PROPERTY(qint32 Keyboard READ Keyboard WRITE SetKeyboard)
    Q_PROPERTY(TXSDateTime* LastUpdateBook READ LastUpdateBook WRITE SetLastUpdateBook)
    Q_PROPERTY(TXSDateTime* LastUpdateCalendar READ LastUpdateCalendar WRITE SetLastUpdateCalendar)
    Q_PROPERTY(TXSDateTime* LastUpdateConsumer READ LastUpdateConsumer WRITE SetLastUpdateConsumer)
    Q_PROPERTY(TXSDateTime* LastUpdateTemplate READ LastUpdateTemplate WRITE SetLastUpdateTemplate)
    Q_PROPERTY(QString Message_ READ Message_ WRITE SetMessage_)
    Q_PROPERTY(qint32 PhotographeId READ PhotographeId WRITE SetPhotographeId)
    Q_PROPERTY(TXSDateTime* PrivacyPolicyConsumerDate READ PrivacyPolicyConsumerDate WRITE SetPrivacyPolicyConsumerDate)
    Q_PROPERTY(TXSDateTime* PrivacyPolicyModifDate READ PrivacyPolicyModifDate WRITE SetPrivacyPolicyModifDate)
    Q_PROPERTY(QString PrivacyPolicyUrl READ PrivacyPolicyUrl WRITE SetPrivacyPolicyUrl)
    Q_PROPERTY(QString ShopName READ ShopName WRITE SetShopName)
public:
    Q_INVOKABLE explicit QDRconsumer2(QObject* parent = nullptr);
    ~QDRconsumer2() override;

    QString BorneIP() const { return FBorneIP; }
    void SetBorneIP(const QString& value);
    bool BorneIP_Specified() const { return FBorneIP_Specified; }
    qint32 BorneModeCommunication() const { return FBorneModeCommunication; }
    void SetBorneModeCommunication(qint32 value);
    bool BorneModeCommunication_Specified() const { return FBorneModeCommunication_Specified; }
    bool HasBook() const { return FHasBook; }
    void SetHasBook(bool value);
    bool HasBook_Specified() const { return FHasBook_Specified; }
    bool HasCalendar() const { return FHasCalendar; }
    void SetHasCalendar(bool value);
    bool HasCalendar_Specified() const { return FHasCalendar_Specified; }
    bool HasCard() const { return FHasCard; }
    void SetHasCard(bool value);
    bool HasCard_Specified() const { return FHasCard_Specified; }
    bool HasPhotoProduct() const { return FHasPhotoProduct; }
    void SetHasPhotoProduct(bool value);
    bool HasPhotoProduct_Specified() const { return FHasPhotoProduct_Specified; }
    bool HasPrint() const { return FHasPrint; }
    void SetHasPrint(bool value);
    bool HasPrint_Specified() const { return FHasPrint_Specified; }
    qint32 Id() const { return FId; }
    void SetId(qint32 value);
    bool Id_Specified() const { return FId_Specified; }
    qint32 Keyboard() const { return FKeyboard; }
    void SetKeyboard(qint32 value);
    bool Keyboard_Specified() const { return FKeyboard_Specified; }
    TXSDateTime* LastUpdateBook() const { return FLastUpdateBook; }
    // Takes ownership of value and frees the object it replaces.
    void SetLastUpdateBook(TXSDateTime* value);
    bool LastUpdateBook_Specified() const { return FLastUpdateBook_Specified; }
    TXSDateTime* LastUpdateCalendar() const { return FLastUpdateCalendar; }
    // Takes ownership of value and frees the object it replaces.
    void SetLastUpdateCalendar(TXSDateTime* value);
    bool LastUpdateCalendar_Specified() const { return FLastUpdateCalendar_Specified; }
    TXSDateTime* LastUpdateConsumer() const { return FLastUpdateConsumer; }
    // Takes ownership of value and frees the object it replaces.
    void SetLastUpdateConsumer(TXSDateTime* value);
    bool LastUpdateConsumer_Specified() const { return FLastUpdateConsumer_Specified; }
    TXSDateTime* LastUpdateTemplate() const { return FLastUpdateTemplate; }
    // Takes ownership of value and frees the object it replaces.
    void SetLastUpdateTemplate(TXSDateTime* value);
    bool LastUpdateTemplate_Specified() const { return FLastUpdateTemplate_Specified; }
    QString Message_() const { return FMessage_; }
    void SetMessage_(const QString& value);
    bool Message__Specified() const { return FMessage__Specified; }
    qint32 PhotographeId() const { return FPhotographeId; }
    void SetPhotographeId(qint32 value);
    bool PhotographeId_Specified() const { return FPhotographeId_Specified; }
    TXSDateTime* PrivacyPolicyConsumerDate() const { return FPrivacyPolicyConsumerDate; }
    // Takes ownership of value and frees the object it replaces.
    void SetPrivacyPolicyConsumerDate(TXSDateTime* value);
    bool PrivacyPolicyConsumerDate_Specified() const { return FPrivacyPolicyConsumerDate_Specified; }
    TXSDateTime* PrivacyPolicyModifDate() const { return FPrivacyPolicyModifDate; }
    // Takes ownership of value and frees the object it replaces.
    void SetPrivacyPolicyModifDate(TXSDateTime* value);
    bool PrivacyPolicyModifDate_Specified() const { return FPrivacyPolicyModifDate_Specified; }
    QString PrivacyPolicyUrl() const { return FPrivacyPolicyUrl; }
    void SetPrivacyPolicyUrl(const QString& value);
    bool PrivacyPolicyUrl_Specified() const { return FPrivacyPolicyUrl_Specified; }
    QString ShopName() const { return FShopName; }
    void SetShopName(const QString& value);
    bool ShopName_Specified() const { return FShopName_Specified; }

    bool IsPropertyStored(const QMetaProperty& prop) const override;

private:
    QString FBorneIP{};
    qint32 FBorneModeCommunication = 0;
    bool FHasBook = false;
    bool FHasCalendar = false;
    bool FHasCard = false;
    bool FHasPhotoProduct = false;
    bool FHasPrint = false;
    qint32 FId = 0;
    qint32 FKeyboard = 0;
    TXSDateTime* FLastUpdateBook = nullptr;
    TXSDateTime* FLastUpdateCalendar = nullptr;
    TXSDateTime* FLastUpdateConsumer = nullptr;
    TXSDateTime* FLastUpdateTemplate = nullptr;
    QString FMessage_{};
    qint32 FPhotographeId = 0;
    TXSDateTime* FPrivacyPolicyConsumerDate = nullptr;
    TXSDateTime* FPrivacyPolicyModifDate = nullptr;
    QString FPrivacyPolicyUrl{};
    QString FShopName{};
    bool FBorneIP_Specified = false;
    bool FBorneModeCommunication_Specified = false;
    bool FHasBook_Specified = false;
    bool FHasCalendar_Specified = false;
    bool FHasCard_Specified = false;
    bool FHasPhotoProduct_Specified = false;
    bool FHasPrint_Specified = false;
    bool FId_Specified = false;
    bool FKeyboard_Specified = false;
    bool FLastUpdateBook_Specified = false;
    bool FLastUpdateCalendar_Specified = false;
    bool FLastUpdateConsumer_Specified = false;
    bool FLastUpdateTemplate_Specified = false;
    bool FMessage__Specified = false;
    bool FPhotographeId_Specified = false;
    bool FPrivacyPolicyConsumerDate_Specified = false;
    bool FPrivacyPolicyModifDate_Specified = false;
    bool FPrivacyPolicyUrl_Specified = false;
    bool FShopName_Specified = false;
};
