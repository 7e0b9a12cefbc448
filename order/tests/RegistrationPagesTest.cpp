// The records of a template sub-order and of a photo-book sub-order.
#include "order/tests/PageTestSupport.h"

#include "interfaces/records/ServiceRecords.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/FrameBorder.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/registration/OrderRegistration.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the upload of a frame's picture.
void uploadFile(IMainFrame* main, TImageToTransfer& upload, int size)
{
    // The record takes its image size from this file, so size comes back as TailleImage. The
    // ASSERT only leaves this helper; the calling test goes on.
    QFile file(upload.FTPFilepathGet(main, false));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

} // namespace

TEST(RegistrationPages, MonthlyCalendarSendsItsStartItsTemplateAndItsFrames)
{
    TPageFixture f;
    auto* format = new Tirage2;
    format->SetId(22);
    format->SetChannel(6);
    format->SetTemplateLargeur(297);
    format->SetTemplateHauteur(210);
    f.main.fTemplateProducts.Add(format);
    QDRtemplateTervalo2* tpl = f.addTemplate(5, 297, 210);
    tpl->SetRectoHDid(77);
    // The quantity of 2 belongs to the product: it is expected in TemplateQuantite, while the
    // picture's own line is sent with quantity 1.
    TTemplateProduct* product = f.order->TemplateProductAdd(format, 2);
    auto* page = new TCustomizedPage(product, &f.main, tpl, nullptr, f.solid(QStringLiteral("bg"), Qt::white), 1,
                                     nullptr);
    product->PageAdd(page);
    auto* frame = new TCustomizedFrame(page);
    frame->SetImage(f.solid(QStringLiteral("pic"), Qt::red));
    frame->SetPositionX(10);
    frame->SetPositionY(20);
    frame->SetWidth(50);
    frame->SetHeight(40);
    // The angle changes sign on its way to the record: 5 here is expected as -5 in AngleRotation.
    frame->SetRotationAngle(5);
    auto* border = new TFrameBorder(frame, nullptr, nullptr);
    // The thickness is sent in a unit ten times larger: 20 here is expected as 2 in LargeurLisere.
    border->SetBorderThickness(20);
    border->SetBorderColor(0xFF112233u);
    frame->SetFrameBorder(border);
    page->FrameAdd(frame);
    uploadFile(&f.main, *frame, 2048);
    product->SetTplType(TTemplateProduct::MonthCalendar);
    // The start is a single count of months with January as 0: 2025 * 12 + 2 = 24302. Divided by
    // 12 it gives the year 2025 and a remainder of 2, which the record holds as month 3, March.
    product->SetDateStart(2025 * 12 + 2);
    auto* cal = new TemplateCalendrier2;
    cal->SetId(9);
    f.main.fTemplateCalendars.Add(cal); // the catalogue's
    product->SetTplCal(cal);
    f.main.fConsumerFull->SetTypeTarif(ServiceEnums::Tarif_TypeTarif::EurosMagasin);

    TOrderRegistration reg(&f.main, *f.order);
    // Only builds the sub-order in memory; nothing is sent, so all the checks below read what
    // reg.SubOrder() holds.
    reg.WebSvcInitOrderTemplate(product);
    // The cast gives null when the record is of another class, and the ASSERT then stops the test
    // before the pointer is used.
    auto* record = qobject_cast<CommandeTemplate2*>(reg.SubOrder().record.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Type_(), ServiceEnums::Commande_TypeCommande::Templates);
    EXPECT_EQ(record->AnneeDepart(), 2025);
    EXPECT_EQ(record->MoisDepart(), 3);
    EXPECT_EQ(record->TemplateCalendrierId(), 9);
    EXPECT_EQ(record->Channel(), 6);
    EXPECT_EQ(record->TemplateLargeur(), 297);
    EXPECT_EQ(record->TemplateTervaloId(), 5);
    EXPECT_EQ(record->TemplatePictIdRectoHD(), 77);
    // Only the front picture was set on the template, so the back one has to stay unspecified and
    // not go out as an id of 0.
    EXPECT_FALSE(record->TemplatePictIdVersoHD_Specified());
    EXPECT_EQ(record->TemplatePU(), -1);
    EXPECT_EQ(record->TemplateQuantite(), 2);
    EXPECT_EQ(record->TirageId(), 22);
    ASSERT_EQ(reg.SubOrder().lines->Count(), 1); // the background stays with the template
    const LigneDeCommande2* line = (*reg.SubOrder().lines)[0];
    EXPECT_EQ(line->TailleImage(), 2048);
    EXPECT_EQ(line->Quantite(), 1);
    EXPECT_EQ(line->UnitePrix(), 0);
    EXPECT_EQ(line->Channel(), 6);
    ASSERT_EQ(record->TemplateCadres().size(), 1);
    const CommandeTemplateCadre2* cadre = record->TemplateCadres()[0];
    // Position of the picture in the list of lines, counted from 0: the frame's picture is the
    // only line, so 0.
    EXPECT_EQ(cadre->CmdLignId(), 0);
    EXPECT_EQ(cadre->AngleRotation(), -5);
    EXPECT_EQ(cadre->CouleurLisere(), QStringLiteral("FF112233"));
    EXPECT_EQ(cadre->LargeurLisere(), 2);
    EXPECT_EQ(cadre->X(), 10);
    EXPECT_EQ(cadre->Y(), 20);
    EXPECT_EQ(cadre->Largeur(), 50);
    EXPECT_EQ(cadre->Hauteur(), 40);
    // The id the template was given in addTemplate above.
    EXPECT_EQ(cadre->IdFond(), 5);
    EXPECT_EQ(cadre->NumeroPage(), 1);
    EXPECT_FALSE(cadre->Background());
    EXPECT_FALSE(cadre->ZoneTexte());
}

TEST(RegistrationPages, PhotoBookPageWithoutPicturesIsSentWithOneEmptyFrame)
{
    TPageFixture f;
    auto* album = new AlbumPhotographe2;
    album->SetAlbumPhotographeId(31);
    album->SetLargeurPage(200);
    album->SetHauteurPage(210);
    album->SetMargeInfoTechnique(3);
    album->SetRectoVerso(true);
    album->SetChannel(4);
    f.main.fAlbums.Add(album);
    TAlbumProduct* book = f.order->AlbumProductAdd(album, 1);
    // The page gets no frame at all; the empty one checked below is added while the record is
    // built.
    book->PageAdd(new TCustomizedAlbumPage(book, &f.main, nullptr, nullptr, 3));

    TOrderRegistration reg(&f.main, *f.order);
    reg.WebSvcInitOrderAlbum(book);
    auto* record = qobject_cast<CommandeAlbum2*>(reg.SubOrder().record.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->AlbumPhotographeId(), 31);
    EXPECT_EQ(record->HauteurPage(), 210);
    EXPECT_EQ(record->MargeInfoTechnique(), 3);
    EXPECT_EQ(record->AlbumQuantite(), 1);
    // A photo book leaves its unit price out, where a template sub-order sends -1.
    EXPECT_FALSE(record->AlbumPU_Specified());
    ASSERT_EQ(record->AlbumPages().size(), 1);
    // The sub-order and its record have to agree on the pages, since either may be read when
    // sending.
    EXPECT_EQ(reg.SubOrder().albumPages, record->AlbumPages());
    const CommandeAlbumPage2* page = record->AlbumPages()[0];
    // Nothing has been sent yet, so the page and its order carry -1 as their ids.
    EXPECT_EQ(page->Id(), -1);
    EXPECT_EQ(page->CommandeId(), -1);
    ASSERT_EQ(page->Cadres().size(), 1);
    // The empty frame has no picture line to point at. A plain 0 would name the first line, so the
    // field has to stay unspecified.
    EXPECT_FALSE(page->Cadres()[0]->CmdLignId_Specified());
    EXPECT_EQ(reg.SubOrder().lines->Count(), 0);
}
