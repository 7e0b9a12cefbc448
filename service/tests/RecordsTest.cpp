// The service's record classes: written from one member table, presence flags
// set by every setter, ownership of what they hold, and the serializer
// storing only the members that were set.
#include "foundation/serializer/RttiCache.h"
#include "foundation/serializer/XMLSerializer.h"
#include "interfaces/records/ServiceRecords.h"

#include <QMetaProperty>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the record classes through their Qt properties and a trip through the XML serializer. The
// tests compare each class with its entry in ServiceRecordTable(), then look at the presence
// flags, at who deletes nested records, and at what is written and read back. The flags link
// these: a setter raises one, IsPropertyStored() answers from it, and the serializer leaves out
// members whose flag is down. SetUp() registers the records before each test, so registration is
// repeated within one process.
class Records : public ::testing::Test {
protected:
    void SetUp() override { RegisterServiceRecords(); }
};

// Asks the record's TXMLSerializable side whether a member would be written. The member must be an
// exact property name: for an unknown one indexOfProperty() gives -1 and an invalid property would
// be passed on.
bool stored(const QObject* record, const char* member)
{
    const QMetaObject* mo = record->metaObject();
    return qobject_cast<const TXMLSerializable*>(record)->IsPropertyStored(
        mo->property(mo->indexOfProperty(member)));
}

TEST_F(Records, ClassesHoldTheTableMembersInWireOrder)
{
    // Also keeps the loop below from passing without having compared anything.
    ASSERT_GE(ServiceRecordTable().size(), 36);
    for (const TServiceRecordInfo& info : ServiceRecordTable()) {
        const QMetaObject* mo = info.recordClass;
        SCOPED_TRACE(mo->className());
        QStringList own;
        // Starting at propertyOffset() leaves out inherited properties, so only the members the
        // class itself declares are compared.
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
            own.append(QString::fromLatin1(mo->property(i).name()));
        QStringList expected;
        for (const auto& member : info.members)
            expected.append(member.first);
        // List equality covers the order too, so two swapped members fail as surely as a missing
        // one.
        EXPECT_EQ(own, expected);
        // Every member is something the serializer and the SOAP codec handle.
        for (const TRttiItem& item : TRttiCache::Get(mo).PropsForRead())
            EXPECT_NE(item.kind, TPropKind::Unsupported) << item.propName.toStdString();
    }
    // A derived record lists its base's members first.
    const TRttiCache& album = TRttiCache::Get(&CommandeAlbum2::staticMetaObject);
    EXPECT_EQ(album.PropsForRead().first().propName, QStringLiteral("AdresseLivraisonId"));
    EXPECT_EQ(album.PropsForRead().last().propName, QStringLiteral("StatutAlbum"));
}

TEST_F(Records, SettersSetThePresenceFlagAlsoForEmptyValues)
{
    Tirage2 format;
    EXPECT_FALSE(stored(&format, "Description"));
    // A null string, 0 and false equal what an untouched member could hold; only the flag tells
    // "set to nothing" from "never set".
    format.SetDescription(QString());
    format.SetId(0);
    format.SetTemplate(false);
    format.SetTypeDeTarif(Tarif_TypeTarif::Packs);
    EXPECT_TRUE(format.Description_Specified());
    EXPECT_TRUE(stored(&format, "Description"));
    EXPECT_TRUE(stored(&format, "Id"));
    EXPECT_TRUE(stored(&format, "Template"));
    EXPECT_TRUE(stored(&format, "TypeDeTarif"));
    EXPECT_FALSE(stored(&format, "Channel"));
    EXPECT_FALSE(format.Channel_Specified());

    // Base members answer through the base part.
    CommandeTemplate2 order;
    order.SetNumero(QStringLiteral("A1"));
    order.SetTirageId(7);
    EXPECT_TRUE(stored(&order, "Numero"));
    EXPECT_TRUE(stored(&order, "TirageId"));
    EXPECT_FALSE(stored(&order, "Id"));
    EXPECT_FALSE(stored(&order, "AnneeDepart"));
}

TEST_F(Records, RecordOwnsAndFreesWhatItHolds)
{
    // A QPointer turns null when its object is destroyed, which lets the test watch deletions
    // without owning anything.
    QPointer<Vignette2> replaced = new Vignette2();
    QPointer<Vignette2> image = new Vignette2();
    QPointer<TXSDateTime> date = new TXSDateTime();
    QPointer<CommandeAlbumCadre2> frame = new CommandeAlbumCadre2();
    QPointer<CommandeAlbumPage2> page = new CommandeAlbumPage2();
    // The frame now belongs to the page, so it must later go with it, two levels below the order.
    page->SetCadres({frame.data()});
    {
        Couverture2 cover;
        cover.SetImage(replaced.data());
        cover.SetImage(image.data());
        EXPECT_TRUE(replaced.isNull());  // the replaced record is freed at once
        CommandeAlbum2 order;
        order.SetDateCommande(date.data());
        order.SetAlbumPages({page.data()});
        // A setter that freed the old items before looking at the new list would leave the order
        // with a dangling page.
        order.SetAlbumPages(order.AlbumPages());  // the same items again: kept
        EXPECT_FALSE(page.isNull());
    }
    // Leaving the block destroyed cover and order, and with them all they held.
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(date.isNull());
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(frame.isNull());
}

TEST_F(Records, SerializerStoresOnlyTheSetMembersAndReadsThemBack)
{
    CommandeAlbum2 order;
    // An explicit zero, which has to appear in the file and come back as set.
    order.SetId(0);
    order.SetReference(QStringLiteral("Book for grandma"));
    order.SetType_(Commande_TypeCommande::Albums);
    order.SetAlbumTypeTarif(Tarif_TypeTarif::EurosCB);
    // Created without a matching delete, like the page and frame below, because the setters hand
    // them over to their holder.
    auto* date = new TXSDateTime();
    date->Set(QDate(2024, 5, 1), QTime(10, 20, 30));
    order.SetDateCommande(date);
    auto* page = new CommandeAlbumPage2();
    page->SetNumeroPage(3);
    auto* frame = new CommandeAlbumCadre2();
    frame->SetX(12.5);
    frame->SetZoneTexte(true);
    page->SetCadres({frame});
    order.SetAlbumPages({page});
    AlbumPhotographe2 book;
    book.SetTypesDeTarif({Tarif_TypeTarif::Packs, Tarif_TypeTarif::EurosMagasin});
    book.SetNombrePagesMaxi(60);

    TXMLSerializer writer;
    writer.SaveObject(&order);
    const QByteArray bytes = writer.SaveToBytes();
    EXPECT_TRUE(bytes.contains("Book for grandma"));
    EXPECT_TRUE(bytes.contains("CommandeAlbum2.Id"));
    EXPECT_FALSE(bytes.contains("CmdExpress")) << bytes.constData();
    // As a plain substring this rules out StatutAlbum too, which was not set either.
    EXPECT_FALSE(bytes.contains("Statut")) << bytes.constData();
    // The class name is part of the search because a lone Y could turn up anywhere in the text.
    EXPECT_FALSE(bytes.contains("CommandeAlbumCadre2.Y")) << bytes.constData();

    TXMLSerializer reader;
    reader.LoadFromBytes(bytes);
    // The caller owns the loaded record, hence the unique_ptr.
    std::unique_ptr<CommandeAlbum2> loaded(reader.LoadObjectAs<CommandeAlbum2>());
    ASSERT_NE(loaded, nullptr);
    // The value alone would prove little, since 0 might also be a default; the flag shows that the
    // member was read.
    EXPECT_TRUE(loaded->Id_Specified());
    EXPECT_EQ(loaded->Id(), 0);
    EXPECT_EQ(loaded->Reference(), QStringLiteral("Book for grandma"));
    EXPECT_EQ(loaded->Type_(), Commande_TypeCommande::Albums);
    EXPECT_EQ(loaded->AlbumTypeTarif(), Tarif_TypeTarif::EurosCB);
    ASSERT_NE(loaded->DateCommande(), nullptr);
    EXPECT_EQ(loaded->DateCommande()->AsDateTime(), QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)));
    EXPECT_FALSE(loaded->CmdExpress_Specified());
    EXPECT_FALSE(loaded->Statut_Specified());
    // Fatal, because the next line takes element 0.
    ASSERT_EQ(loaded->AlbumPages().size(), 1);
    const CommandeAlbumPage2* loadedPage = loaded->AlbumPages()[0];
    EXPECT_EQ(loadedPage->NumeroPage(), 3);
    EXPECT_FALSE(loadedPage->Id_Specified());
    ASSERT_EQ(loadedPage->Cadres().size(), 1);
    // 12.5 has an exact binary form, so the trip through text should not change it.
    EXPECT_DOUBLE_EQ(loadedPage->Cadres()[0]->X(), 12.5);
    EXPECT_TRUE(loadedPage->Cadres()[0]->ZoneTexte());
    EXPECT_FALSE(loadedPage->Cadres()[0]->Y_Specified());

    TXMLSerializer bookWriter;
    bookWriter.SaveObject(&book);
    TXMLSerializer bookReader;
    bookReader.LoadFromBytes(bookWriter.SaveToBytes());
    std::unique_ptr<AlbumPhotographe2> loadedBook(bookReader.LoadObjectAs<AlbumPhotographe2>());
    ASSERT_NE(loadedBook, nullptr);
    // Lists of enum values must keep their order, Packs before EurosMagasin, and not just their
    // contents.
    EXPECT_EQ(loadedBook->TypesDeTarif(),
              (QList<Tarif_TypeTarif>{Tarif_TypeTarif::Packs, Tarif_TypeTarif::EurosMagasin}));
    EXPECT_EQ(loadedBook->NombrePagesMaxi(), 60);
    EXPECT_FALSE(loadedBook->AlbumTervaloId_Specified());
}

} // namespace
