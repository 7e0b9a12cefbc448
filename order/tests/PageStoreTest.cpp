// Designed products in the order backup: a card with a picture frame, its
// edits, a plain and a clipart border and a text block, a calendar, and a
// photo book with its covers and pages, saved, read back and bound to the
// catalogue, then saved again to the same bytes.

#include "order/tests/StoreTestSupport.h"

#include "order/albums/CustomizedAlbumCover.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/backup/OrderBackup.h"
#include "order/backup/PictureRoots.h"
#include "order/effects/ImageEffects.h"
#include "order/pages/ClipartFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"

#include "interfaces/records/AlbumPhotographe2.h"
#include "interfaces/records/Vignette2.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file can't be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PageStore, PrintsCardCalendarAndBookComeBackToTheSameBytes)
{
    TStoreFixture fx;
    TOrderImageBase* photo = fx.picture(QStringLiteral("photo"), Qt::red);
    TOrderImageBase* clipPic = fx.picture(QStringLiteral("clip"), Qt::blue);

    auto* lab = new Tirage2;
    lab->SetId(11);
    lab->SetLargeur(10);
    lab->SetLongueur(15);
    lab->SetChannel(3);
    fx.main.fPrintProducts.Add(lab);
    fx.order->TirageProductAdd(lab, 2)->ImageUsedAdd(photo);

    TTemplateProduct* card = fx.order->TemplateProductAdd(fx.format, 2);
    card->SetDateStart(24216);
    card->ImageUsedAdd(photo);
    // No layout is passed, so the page starts with its background frame alone. The two frames
    // added below therefore take indexes 1 and 2, and the checks on the reloaded page count on
    // that order.
    auto* page = new TCustomizedPage(card, &fx.main, fx.tpl, nullptr, fx.pageBg, 1, nullptr);
    card->PageAdd(page);
    auto* frame = new TCustomizedFrame(page);
    // The position, size and angle values have exact float forms, so the checks after loading can
    // compare with plain equality instead of a tolerance.
    frame->SetPositionX(10.5f);
    frame->SetPositionY(20);
    frame->SetWidth(40);
    frame->SetHeight(30);
    frame->SetRotationAngle(-15);
    frame->SetImage(photo);
    frame->GetImageEffects()->SetSepia(true);
    auto* border = new TFrameBorder(frame, nullptr, nullptr);
    auto* clip = new TClipartFrame;
    clip->SetImage(clipPic);
    clip->SetBorderLeft(12);
    clip->SetDpiX(300);
    border->SetClipartFrame(clip);
    border->SetBorderThickness(150);
    border->SetBorderColorText(QStringLiteral("FF00FF00"));
    frame->SetFrameBorder(border);
    page->FrameAdd(frame);
    auto* text = new TCustomizedFrame(page);
    auto* bloc = new TTextBloc;
    // The angle brackets and the ampersand would break a markup file if written raw; the text has
    // to come back character for character.
    bloc->SetText(QStringLiteral("Happy <birthday> & more"));
    bloc->SetFontSize(7.5);
    bloc->SetFontStyle(TFontStyles(qdrPages::fsBold) | qdrPages::fsItalic);
    bloc->SetFontHorzPosition(TTextAlign::Center);
    bloc->SetFontVertPosition(TTextAlign::Trailing);
    bloc->SetBackColorText(QStringLiteral("80FFFFFF"));
    text->SetTextBloc(bloc);
    page->FrameAdd(text);

    auto* calFormat = new Tirage2;
    calFormat->SetId(22);
    calFormat->SetTemplate(true);
    calFormat->SetTemplateLargeur(297);
    calFormat->SetTemplateHauteur(210);
    calFormat->SetTemplateCalendrierMois(true);
    fx.main.fTemplateProducts.Add(calFormat);
    QDRtemplateTervalo2* calTpl = fx.addTemplate(6, 297, 210);
    calTpl->SetType_(1);
    calTpl->SetCalendrierMois(true);
    TTemplateProduct* calendar = fx.order->TemplateProductAdd(calFormat, 1);
    calendar->SetDateStart(TTemplateProduct::getDateAsInt(2027, 1));
    // Pages are numbered from 1: page 1 is the cover and pages 2 to 13 are the twelve months. The
    // grid picture is fetched by the same number, which lets the check on page 3 look for grid(3).
    for (int n = 1; n <= 13; ++n)
        calendar->PageAdd(new TCustomizedPage(calendar, &fx.main, calTpl, nullptr, fx.pageBg, n, fx.grid(n)));
    // Page 3 already holds its background and its grid, so this frame becomes index 2 and leaves
    // the grid at index 1.
    auto* month = new TCustomizedFrame(calendar->GetPageByNum(3));
    month->SetImage(clipPic);
    calendar->GetPageByNum(3)->FrameAdd(month);

    TOrderImageBase* bookBg = fx.albumSize->bgAlbumDataById(&fx.main, 8)->Image();
    TAlbumProduct* book = fx.order->AlbumProductAdd(fx.album, 1);
    // Two covers, two inner pages, two covers. Pages 1 and 6 carry a material and a picture, pages
    // 2 and 5 just a 32-bit value, so both constructor forms go through the backup. Page n ends up
    // at index n - 1.
    book->PageAdd(new TCustomizedAlbumCover(book, &fx.main, fx.material, fx.coverPic, 1));
    book->PageAdd(new TCustomizedAlbumCover(book, &fx.main, 0xFFFFFFFFu, 2));
    for (int n = 3; n <= 4; ++n)
        book->PageAdd(new TCustomizedAlbumPage(book, &fx.main, fx.bgAlbum, bookBg, n));
    book->PageAdd(new TCustomizedAlbumCover(book, &fx.main, 0xFFFFFFFFu, 5));
    book->PageAdd(new TCustomizedAlbumCover(book, &fx.main, fx.material, fx.coverPic, 6));

    TOrderBackup::ForceSave(*fx.order, fx.path);
    TOrderBackupLoadReport report;
    // Loading against the same fx.main is what lets the checks below compare catalogue objects by
    // pointer: the new order has to refer to the very records the saved one used, not to copies.
    std::unique_ptr<TPrintOrder> loaded = TOrderBackup::TryLoadCreate(&fx.main, fx.path, fx.roots, &report);
    ASSERT_TRUE(loaded);

    EXPECT_TRUE(report.PicturesRefused.isEmpty());
    // Only the customer's pictures come back as the order's pictures.
    EXPECT_EQ(loaded->GetImageUsedCount(), 2);
    // Template products come back in the order they were added, the card at 0 and the calendar at
    // 1. The size is asserted, not just expected, since the lines below index into the list.
    ASSERT_EQ(loaded->GetTemplateProducts().size(), 2);
    TTemplateProduct* card2 = loaded->GetTemplateProducts()[0];
    EXPECT_EQ(card2->Quantity(), 2);
    EXPECT_EQ(card2->DateStart(), 24216);
    EXPECT_EQ(card2->Tirage(), fx.format);
    ASSERT_EQ(card2->GetPages().size(), 1);
    TCustomizedPage* page2 = card2->GetPages()[0];
    EXPECT_EQ(page2->TplTervalo(), fx.tpl);
    EXPECT_EQ(page2->Product(), card2);
    ASSERT_EQ(page2->GetFrames().size(), 3);
    TCustomizedFrame* frame2 = page2->GetFrames()[1];
    EXPECT_EQ(frame2->Page(), page2);
    EXPECT_EQ(frame2->RectInMm(), QRectF(10.5, 20, 40, 30));
    EXPECT_EQ(frame2->RotationAngle(), -15.0f);
    EXPECT_EQ(frame2->TypeFrame(), TTypeFrame::FrameUser);
    ASSERT_TRUE(frame2->GetImage());
    EXPECT_EQ(frame2->GetImage()->ImageID(), photo->ImageID());
    EXPECT_TRUE(frame2->GetImageEffects()->GetSepia());
    ASSERT_TRUE(frame2->FrameBorder());
    EXPECT_EQ(frame2->FrameBorder()->Frame(), frame2);
    EXPECT_EQ(frame2->FrameBorder()->BorderThickness(), 150.0f);
    EXPECT_EQ(frame2->FrameBorder()->BorderColorText(), QStringLiteral("FF00FF00"));
    ASSERT_TRUE(frame2->FrameBorder()->ClipartFrame());
    EXPECT_EQ(frame2->FrameBorder()->ClipartFrame()->BorderLeft(), 12);
    EXPECT_EQ(frame2->FrameBorder()->ClipartFrame()->DpiX(), 300);
    // The order's registry holds this picture, so the clipart frame must not claim it too: two
    // owners would free it twice.
    EXPECT_FALSE(frame2->FrameBorder()->ClipartFrame()->ImageOwned());
    TTextBloc* bloc2 = page2->GetFrames()[2]->TextBloc();
    ASSERT_TRUE(bloc2);
    EXPECT_EQ(bloc2->Text(), QStringLiteral("Happy <birthday> & more"));
    EXPECT_EQ(bloc2->FontSize(), 7.5);
    EXPECT_EQ(bloc2->FontStyle(), TFontStyles(qdrPages::fsBold) | qdrPages::fsItalic);
    EXPECT_EQ(bloc2->FontHorzPosition(), TTextAlign::Center);
    EXPECT_EQ(bloc2->FontVertPosition(), TTextAlign::Trailing);
    EXPECT_EQ(bloc2->BackColorText(), QStringLiteral("80FFFFFF"));
    EXPECT_EQ(bloc2->FontColorText(), QStringLiteral("FF000000"));
    EXPECT_EQ(card2->GetImages().size(), 1);

    ASSERT_EQ(loaded->GetAlbumProducts().size(), 1);
    TAlbumProduct* book2 = loaded->GetAlbumProducts()[0];
    EXPECT_EQ(book2->Album(), fx.album);
    ASSERT_EQ(book2->GetPages().size(), 6);
    EXPECT_TRUE(qobject_cast<TCustomizedAlbumCover*>(book2->GetPages()[0]));
    // Index 2 is page 3, the first page after the two front covers. The list holds the common base
    // type, so the cast is what tells an inner page from a cover.
    auto* inner = qobject_cast<TCustomizedAlbumPage*>(book2->GetPages()[2]);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->BgAlbum(), fx.bgAlbum);
    EXPECT_EQ(qobject_cast<TCustomizedAlbumCover*>(book2->GetPages()[0])->Cover(), fx.material);
    // The last cover was built with number 6 but reports 9999 to the lab.
    EXPECT_EQ(book2->GetPages()[5]->GetPageNumForLab(), 9999);

    TTemplateProduct* calendar2 = loaded->GetTemplateProducts()[1];
    ASSERT_EQ(calendar2->GetPages().size(), 13);
    EXPECT_EQ(calendar2->GetPageByNum(3)->GetFrames()[1]->GetImage(), fx.grid(3));
    EXPECT_EQ(loaded->TirageProducts().Count(), 1);

    // A text frame gets no placeholder picture on the way back.
    EXPECT_EQ(page2->GetFrames()[2]->GetImage(), nullptr);

    const QString again = fx.path + QStringLiteral(".2");
    TOrderBackup::ForceSave(*loaded, again);
    const QByteArray first = readAll(fx.path);
    // Two unreadable files would both give an empty array and compare equal, so an empty first
    // file ends the test here.
    ASSERT_FALSE(first.isEmpty());
    // This catches what the single checks above can miss: a member dropped, reordered or defaulted
    // differently on loading can change the second file.
    EXPECT_EQ(QString::fromUtf8(readAll(again)), QString::fromUtf8(first));
}

TEST(PageStore, TemplateGoneFromTheCatalogueDropsTheCard)
{
    TStoreFixture fx;
    TOrderImageBase* bg = fx.picture(QStringLiteral("bg"), Qt::white);
    TTemplateProduct* card = fx.order->TemplateProductAdd(fx.format, 1);
    card->PageAdd(new TCustomizedPage(card, &fx.main, fx.tpl, nullptr, bg, 1, nullptr));
    TOrderBackup::ForceSave(*fx.order, fx.path);
    // Emptied after saving, so the file still refers to a template the catalogue can no longer
    // supply. The card's format is left alone, which makes the template the one thing gone. The
    // order itself must still load.
    fx.main.fTemplates.Clear();
    std::unique_ptr<TPrintOrder> loaded = TOrderBackup::TryLoadCreate(&fx.main, fx.path, fx.roots);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetTemplateProducts().size(), 0);
}

TEST(PageStore, BookWhoseCoverMaterialIsGoneIsDropped)
{
    TStoreFixture fx;
    TOrderImageBase* bg = fx.picture(QStringLiteral("bg"), Qt::white);
    TAlbumProduct* book = fx.order->AlbumProductAdd(fx.album, 1);
    book->PageAdd(new TCustomizedAlbumCover(book, &fx.main, fx.material, bg, 1));
    book->PageAdd(new TCustomizedAlbumCover(book, &fx.main, 0xFFFFFFFFu, 2));
    book->PageAdd(new TCustomizedAlbumPage(book, &fx.main, fx.bgAlbum, bg, 3));
    book->PageAdd(new TCustomizedAlbumPage(book, &fx.main, fx.bgAlbum, bg, 4));
    book->PageAdd(new TCustomizedAlbumCover(book, &fx.main, 0xFFFFFFFFu, 5));
    book->PageAdd(new TCustomizedAlbumCover(book, &fx.main, fx.material, bg, 6));
    TOrderBackup::ForceSave(*fx.order, fx.path);
    {
        // Control run: with the catalogue whole the same file gives the book back, so the later
        // zero can be blamed on the missing material alone. The block also destroys this order
        // before the material list is cleared.
        std::unique_ptr<TPrintOrder> loaded = TOrderBackup::TryLoadCreate(&fx.main, fx.path, fx.roots);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetAlbumProducts().size(), 1);
    }
    fx.main.fMaterColors.Clear();
    std::unique_ptr<TPrintOrder> loaded = TOrderBackup::TryLoadCreate(&fx.main, fx.path, fx.roots);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetAlbumProducts().size(), 0);
}
