// The envelopes of the order-transfer service without a server: what a
// request holds and how an answer is read.
#include "foundation/serializer/XSDateTime.h"
#include "foundation/serializer/XSDecimal.h"
#include "interfaces/records/ServiceRecords.h"
#include "service/net/NetErrors.h"
#include "service/soap/SoapRecordCodec.h"
#include "service/soap/SoapRequest.h"
#include "service/soap/SoapResponse.h"
#include "service/soap/WebSvcAsker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The record types are registered before each test, so that a test can run alone or in any order.
class SoapEnvelope : public ::testing::Test {
protected:
    void SetUp() override { RegisterServiceRecords(); }
};

QString envelopeOf(const TSoapRequest& request)
{
    return QString::fromUtf8(request.Envelope());
}

// Wraps a result in the smallest answer the reader accepts. The result is pasted in as it is, so
// callers must pass finished XML with "&" already written as "&amp;". An empty result gives a
// response element with no result inside. Passing both texts to one arg() call replaces them in a
// single pass, so a "%1" within the result would stay untouched.
QByteArray answer(const QString& operation, const QString& result)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                           "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                           "<%1Response xmlns=\"http://tempuri.org/\">%2</%1Response></s:Body></s:Envelope>")
                .arg(operation, result))
        .toUtf8();
}

// Pasted right behind a result's tag name, hence the leading space. answer() declares only the
// envelope's namespaces, so a result that uses the prefixes a: or i: has to bring them itself.
const QString ResultNs = QStringLiteral(" xmlns:a=\"http://schemas.datacontract.org/2004/07/Tervalo.Data\" "
                                        "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"");

// Nom is set before Id, yet Id must be written first: the order comes from the record's members
// and not from the calls. Members that were never set leave no element at all, so the customer
// below consists of just these two.
TEST_F(SoapEnvelope, RequestHoldsTheRequesterFirstAndOnlyTheSetMembersInOrder)
{
    const auto asker = TWebSvcAsker::Create(QStringLiteral("claire"), QString());
    Consommateur2 consumer;
    consumer.SetNom(QStringLiteral("Martin & <Fils>"));  // set after Id in member order
    consumer.SetId(9001);
    TSoapRequest request(QStringLiteral("ModifyConsumer"), asker.get());
    request.AddRecord(QStringLiteral("consommateur"), &consumer);
    const QString xml = envelopeOf(request);
    // The prefixes a, b and i are declared once on the operation element, so the parameters inside
    // it can use them without declaring them again.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope "
                                              "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                                              "<ModifyConsumer xmlns=\"http://tempuri.org/\" "
                                              "xmlns:a=\"http://schemas.datacontract.org/2004/07/Tervalo.Data\" "
                                              "xmlns:b=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\" "
                                              "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">")))
        << xml.toStdString();
    // An empty password is sent empty; CodeLangue is never sent; the
    // profile goes by name.
    EXPECT_TRUE(xml.contains(QStringLiteral("<demandeur><a:Login>claire</a:Login><a:Password></a:Password>"
                                            "<a:TypeDemandeur>Consommateur</a:TypeDemandeur><a:Version>d")))
        << xml.toStdString();
    // Together with the check above this leaves the middle of the version text open: it must begin
    // with "d" and end in "osx". It also shows that the customer follows directly after the
    // requester and that special characters are escaped.
    EXPECT_TRUE(xml.contains(QStringLiteral("osx</a:Version></demandeur><consommateur><a:Id>9001</a:Id>"
                                            "<a:Nom>Martin &amp; &lt;Fils&gt;</a:Nom></consommateur>"
                                            "</ModifyConsumer></s:Body></s:Envelope>")))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("CodeLangue")));
}

// Puts one parameter of each kind into a single request and looks for each fragment by itself. The
// order inside a fragment is therefore checked, the order of the parameters is not.
TEST_F(SoapEnvelope, ParametersAndMembersTakeTheirWireForms)
{
    Adresse2 address;
    // The member Type_ goes out as Type, without the underscore, and behind Id although it is set
    // first.
    address.SetType_(QStringLiteral("LIVR"));
    address.SetId(-1);
    AlbumPhotographe2 book;
    book.SetTypesDeTarif({Tarif_TypeTarif::Packs, Tarif_TypeTarif::EurosCB});
    // A member is sent because it was set, not because of its value: this false must appear as an
    // element.
    book.SetFdpcIgnore(false);
    LigneDeCommande2 line;
    auto* coefficient = new TXSDecimal();
    // The decimal is given as text and has to come out digit for digit, not as an exponent such as
    // 1e-05.
    coefficient->SetDecimalString(QStringLiteral("0.00001"));
    line.SetCoefficientPrix(coefficient);
    line.SetUnitePrix(0.1);
    // 2 to the power of 40 is 1099511627776, beyond 32 bits. The cast must come before the shift,
    // as an int cannot be shifted that far.
    line.SetTailleImage(qint64(1) << 40);
    KeyValueOfstringstring pair;
    pair.SetKey(QStringLiteral("k"));
    pair.SetValue(QStringLiteral("v"));

    // Without a requester the element is still written, marked nil. The null record and the null
    // date below are treated the same way, so the service sees each parameter by name.
    TSoapRequest request(QStringLiteral("Anything"), nullptr);
    request.AddRecord(QStringLiteral("adresse"), &address);
    request.AddRecord(QStringLiteral("absent"), nullptr);
    request.AddIntArray(QStringLiteral("tirageIds"), {1, 2});
    request.AddStringArray(QStringLiteral("noms"), {QStringLiteral("a.png")});
    // The meta-enum turns the number into its name. The underscore of a value such as
    // Template_Format stays, whereas the one in the type name Tarif_TypeTarif becomes a dot when
    // that type names the items of a list.
    request.AddEnum(QStringLiteral("typeGrp"), QMetaEnum::fromType<GroupeProduitPhotographe_TypeGroupe>(),
                    int(GroupeProduitPhotographe_TypeGroupe::Template_Format));
    request.AddRecord(QStringLiteral("book"), &book);
    // The meta-object tells the type of the items, from which their element name comes:
    // LigneDeCommande2 is written as LigneDeCommande, without the 2. The pairs keep their name but
    // use the prefix b in place of a.
    request.AddRecordArray(QStringLiteral("lignes"), &LigneDeCommande2::staticMetaObject, {&line});
    request.AddRecordArray(QStringLiteral("pairs"), &KeyValueOfstringstring::staticMetaObject, {&pair});
    request.AddDateTime(QStringLiteral("timestamp"), nullptr);
    request.AddBool(QStringLiteral("chargementImages"), true);
    const QString xml = envelopeOf(request);
    for (const char* part : {
             "<demandeur i:nil=\"true\"/>",
             "<adresse><a:Id>-1</a:Id><a:Type>LIVR</a:Type></adresse>",
             "<absent i:nil=\"true\"/>",
             "<tirageIds><b:int>1</b:int><b:int>2</b:int></tirageIds>",
             "<noms><b:string>a.png</b:string></noms>",
             "<typeGrp>Template_Format</typeGrp>",
             "<book><a:FdpcIgnore>false</a:FdpcIgnore><a:TypesDeTarif><a:Tarif.TypeTarif>Packs</a:Tarif.TypeTarif>"
             "<a:Tarif.TypeTarif>EurosCB</a:Tarif.TypeTarif></a:TypesDeTarif></book>",
             "<lignes><a:LigneDeCommande><a:CoefficientPrix>0.00001</a:CoefficientPrix>"
             "<a:TailleImage>1099511627776</a:TailleImage><a:UnitePrix>0.1</a:UnitePrix></a:LigneDeCommande></lignes>",
             "<pairs><b:KeyValueOfstringstring><b:Key>k</b:Key><b:Value>v</b:Value></b:KeyValueOfstringstring></pairs>",
             "<timestamp i:nil=\"true\"/>",
             "<chargementImages>true</chargementImages>",
         })
        EXPECT_TRUE(xml.contains(QString::fromUtf8(part))) << part << "\nin " << xml.toStdString();
}

// The password is looked for as the asker holds it, as the plain text given to Create, and in the
// escaped form that stands in the XML. A search for "a&b" alone would miss "a&amp;b" in an
// envelope.
TEST_F(SoapEnvelope, PasswordsOfTheRequestAreItsSecrets)
{
    const auto asker = TWebSvcAsker::Create(QStringLiteral("claire"), QStringLiteral("a&b"));
    TSoapRequest request(QStringLiteral("ExistLogin"), asker.get());
    const QStringList secrets = request.Secrets();
    EXPECT_TRUE(secrets.contains(asker->Password()));
    EXPECT_TRUE(secrets.contains(QStringLiteral("a&b")));
    EXPECT_TRUE(secrets.contains(QStringLiteral("a&amp;b")));
    // The longer secrets come first. If they are replaced one after the other, a short one cannot
    // then break up a longer one that contains it.
    EXPECT_GE(secrets.first().size(), secrets.last().size());
}

// Three states must stay apart: a member with a value, a member sent as nil, and a member not sent
// at all. The answer also holds a member the record does not know, which is skipped, so a service
// that has gained members can still be read.
TEST_F(SoapEnvelope, AnswerRecordKeepsAbsentMembersUnset)
{
    const TSoapResponse response(
        QStringLiteral("GetQDRconsumerByLogin"),
        answer(QStringLiteral("GetQDRconsumerByLogin"),
               QStringLiteral("<GetQDRconsumerByLoginResult%1><a:BorneModeCommunication>78</a:BorneModeCommunication>"
                              "<a:Id>9001</a:Id><a:LastUpdateBook>2024-05-01T10:20:30.1234567+02:00</a:LastUpdateBook>"
                              "<a:Message>Hello\n  world </a:Message><a:NewMemberOfTomorrow>1</a:NewMemberOfTomorrow>"
                              "<a:PrivacyPolicyUrl i:nil=\"true\"/></GetQDRconsumerByLoginResult>")
                   .arg(ResultNs)));
    const std::unique_ptr<QDRconsumer2> boot = response.ResultRecord<QDRconsumer2>();
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->Id(), 9001);
    EXPECT_EQ(boot->BorneModeCommunication(), 78);
    // Line break, double space and trailing space are kept; the reader must not trim or fold text.
    EXPECT_EQ(boot->Message_(), QStringLiteral("Hello\n  world "));
    EXPECT_TRUE(boot->Message__Specified());
    ASSERT_NE(boot->LastUpdateBook(), nullptr);
    EXPECT_EQ(boot->LastUpdateBook()->Date(), QDate(2024, 5, 1));
    // The seven digits of the fraction are cut to milliseconds, .1234567 to 123. The clock time is
    // the one written in the answer, not shifted by its +02:00.
    EXPECT_EQ(boot->LastUpdateBook()->Time(), QTime(10, 20, 30, 123));
    // Nil counts as sent: the member is specified, but its text is empty.
    EXPECT_TRUE(boot->PrivacyPolicyUrl_Specified());
    EXPECT_TRUE(boot->PrivacyPolicyUrl().isEmpty());
    // An absent flag reads as false, so only the _Specified method can tell it from a false that
    // was sent. For a date, absence shows as a null pointer too.
    EXPECT_FALSE(boot->HasBook_Specified());
    EXPECT_FALSE(boot->HasBook());
    EXPECT_EQ(boot->LastUpdateConsumer(), nullptr);
    EXPECT_FALSE(boot->LastUpdateConsumer_Specified());
}

// A nil record reads as null, and a response without a result as an empty list; neither is an
// error. Simple results are read from the text of the result element, with "&amp;" turned back
// into "&" and the sign of -1 kept.
TEST_F(SoapEnvelope, NilAbsentAndSimpleResults)
{
    EXPECT_EQ(TSoapResponse(QStringLiteral("GetAddress"),
                            answer(QStringLiteral("GetAddress"),
                                   QStringLiteral("<GetAddressResult xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                                  "i:nil=\"true\"/>")))
                  .ResultRecord<Adresse2>(),
              nullptr);
    const TSoapResponse absent(QStringLiteral("GetChannels"), answer(QStringLiteral("GetChannels"), QString()));
    EXPECT_FALSE(absent.HasResult());
    EXPECT_TRUE(absent.ResultRecords<Channel2>().isEmpty());
    EXPECT_EQ(TSoapResponse(QStringLiteral("GetConditionsVenteById"),
                            answer(QStringLiteral("GetConditionsVenteById"),
                                   QStringLiteral("<GetConditionsVenteByIdResult>Terms &amp; conditions"
                                                  "</GetConditionsVenteByIdResult>")))
                  .ResultString(),
              QStringLiteral("Terms & conditions"));
    EXPECT_EQ(TSoapResponse(QStringLiteral("AddAddress"),
                            answer(QStringLiteral("AddAddress"), QStringLiteral("<AddAddressResult>-1</AddAddressResult>")))
                  .ResultInt(),
              -1);
    const TSoapResponse pairs(
        QStringLiteral("GetVignettesDecoMD5"),
        answer(QStringLiteral("GetVignettesDecoMD5"),
               QStringLiteral("<GetVignettesDecoMD5Result xmlns:b=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">"
                              "<b:KeyValueOfstringstring><b:Key>star</b:Key><b:Value>0f0f</b:Value></b:KeyValueOfstringstring>"
                              "</GetVignettesDecoMD5Result>")));
    // The list holds bare pointers that belong to the caller, hence the qDeleteAll at the end.
    // ResultRecord, in contrast, hands its record over in a unique_ptr.
    const QList<KeyValueOfstringstring*> items = pairs.ResultRecords<KeyValueOfstringstring>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->Key(), QStringLiteral("star"));
    EXPECT_EQ(items[0]->Value(), QStringLiteral("0f0f"));
    qDeleteAll(items);
}

TEST_F(SoapEnvelope, UnreadableAnswersAreNoNetworkErrors)
{
    // In turn: XML that is not well formed, a document type with an entity, SOAP names without
    // their namespace, the response of another operation, a number with a letter behind it, and
    // 99999999999, which is more than the 2147483647 a 32-bit integer can hold.
    const QByteArray cases[] = {
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><Broken attr=\"x></s:Body>",
        "<!DOCTYPE x [<!ENTITY e \"boom\">]><x>&e;</x>",
        "<Envelope><Body/></Envelope>",
        answer(QStringLiteral("OtherOperation"), QString()),
        answer(QStringLiteral("AddAddress"), QStringLiteral("<AddAddressResult>12x</AddAddressResult>")),
        answer(QStringLiteral("AddAddress"), QStringLiteral("<AddAddressResult>99999999999</AddAddressResult>")),
    };
    for (const QByteArray& body : cases) {
        SCOPED_TRACE(body.constData());
        try {
            TSoapResponse response(QStringLiteral("AddAddress"), body);
            // The last two answers are sound envelopes with a bad number inside, so the result has
            // to be read as well. The try covers both construction and reading.
            response.ResultInt();
            ADD_FAILURE() << "no exception";
        } catch (const ESoapEnvelope& e) {
            // The service did answer, so this must not be taken for a lost connection.
            EXPECT_FALSE(isNetError(e));
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Invalid SOAP answer"))) << e.Message().toStdString();
        }
    }
    // A wrong enumeration name or value is refused the same way.
    EXPECT_THROW(TSoapResponse(QStringLiteral("GetAddress"),
                               answer(QStringLiteral("GetAddress"),
                                      QStringLiteral("<GetAddressResult%1><a:Id>x</a:Id></GetAddressResult>").arg(ResultNs)))
                     .ResultRecord<Adresse2>(),
                 ESoapEnvelope);
    // An enumeration travels by name, so the number 2 is refused even if the type has a value of
    // that number.
    EXPECT_THROW(TSoapResponse(QStringLiteral("GetConsumerByLogin"),
                               answer(QStringLiteral("GetConsumerByLogin"),
                                      QStringLiteral("<GetConsumerByLoginResult%1><a:TypeTarif>2</a:TypeTarif>"
                                                     "</GetConsumerByLoginResult>")
                                          .arg(ResultNs)))
                     .ResultRecord<Consommateur2>(),
                 ESoapEnvelope);
}

// The shortest text that reads back to the same value is wanted: 0.1 without a tail of digits and
// -2 without a decimal point. The schema spells the special values INF and NaN, unlike the "inf"
// and "nan" of the C library.
TEST_F(SoapEnvelope, DoublesAreWrittenInTheirShortestSchemaForm)
{
    EXPECT_EQ(TSoapRecordCodec::DoubleText(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(TSoapRecordCodec::DoubleText(-2), QStringLiteral("-2"));
    EXPECT_EQ(TSoapRecordCodec::DoubleText(INFINITY), QStringLiteral("INF"));
    EXPECT_EQ(TSoapRecordCodec::DoubleText(NAN), QStringLiteral("NaN"));
    // The text for 1e20 is not fixed here; what counts is that it reads back to the same number.
    EXPECT_DOUBLE_EQ(TSoapRecordCodec::ReadDouble(TSoapRecordCodec::DoubleText(1e20), QString()), 1e20);
}

} // namespace
