// Template products and photo books in the order's prices and totals: their
// receipt lines, the extra pages of a book, and the book being built, priced
// with the page count of its workflow.

#include "order/tests/PageTestSupport.h"

#include "order/albums/CustomizedAlbumCover.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/pricing/ReceiptLineList.h"
#include "order/products/AlbumProduct.h"
#include "order/workflow/WorkflowDataProducts.h"

#include "foundation/lang/LangTexts.h"
#include "interfaces/records/PrixAlbum2.h"
#include "interfaces/records/Tarif2.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace {

// Takes the expected amount as decimal text, so that the tests do not write it as a double.
Currency money(const char* text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// extraPage separates the two kinds of album price: false for the price of a book with its minimum
// of pages, true for the price of one page beyond it. Both kinds may cover the same quantities.
PrixAlbum2* albumTier(int albumId, int qmin, int qmax, double cost, bool extraPage)
{
    auto* p = new PrixAlbum2;
    p->SetAlbumId(albumId);
    p->SetQuantiteMinimale(qmin);
    p->SetQuantiteMaximale(qmax);
    p->SetCout(cost);
    p->SetEstTarifPageSupplementaire(extraPage);
    return p;
}

Tarif2* templateTier(int tirageId, int min, int max, double price)
{
    auto* t = new Tarif2;
    t->SetTirageId(tirageId);
    t->SetQuantiteMinimale(min);
    t->SetQuantiteMaximale(max);
    t->SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif::EurosCB);
    t->SetCoutEnPrix(price);
    return t;
}

// The photo-book workflow with its page count settled.
class TBuildingAlbum : public TWorkflowDataProductAlbum {
public:
    // Sets the inherited fields directly, in place of the workflow steps. The count is marked as
    // settled along with its value, and the minimum is given here rather than read from the album
    // record.
    TBuildingAlbum(IMainFrame* main, int pages, int minimum) : TWorkflowDataProductAlbum(main)
    {
        fNbPagesForBuild = pages;
        fNbPagesForBuildOk = true;
        fNbPagesMin = minimum;
    }
};

// Sets up one card format and one album with prices chosen so that each part of a total can be
// recognised: 2.50 a card up to 4, 30 a book up to 3, and 0.50 for each extra page.
struct TFamiliesFixture : TPageFixture {
    TFamiliesFixture()
    {
        card = new Tirage2;
        card->SetId(41);
        card->SetTemplate(true);
        main.fTemplateProducts.Add(card);
        main.fTemplatePrices.AddTarifs({templateTier(41, 1, 4, 2.50), templateTier(41, 5, 99, 2.00)});
        album = new AlbumPhotographe2;
        album->SetAlbumPhotographeId(31);
        album->SetNomAlbumPhotographe(QStringLiteral("Classic"));
        album->SetLargeurPage(200);
        album->SetHauteurPage(200);
        album->SetNombrePagesMini(20);
        album->SetNombrePagesMaxi(60);
        album->SetRectoVerso(true);
        main.fAlbums.Add(album);
        material = new CouleurMatiere2;
        material->SetId(2);
        main.fMaterColors.Add(material);
        main.fAlbumPrices.Add(albumTier(31, 1, 3, 30.0, false));
        main.fAlbumPrices.Add(albumTier(31, 1, 99, 0.5, true));
        // The customer's tariff type is the one templateTier gives to the card prices.
        main.fConsumerFull->SetTypeTarif(ServiceEnums::Tarif_TypeTarif::EurosCB);
        bg = solid(QStringLiteral("bg"), Qt::white);
    }

    // pageCount includes the four cover pages: two at the front and two at the back, with the
    // inner pages numbered from 3 to pageCount - 2. With 28, that makes 24 inner pages. It must be
    // at least 4, or the cover numbers would collide.
    TAlbumProduct* buildBook(int pageCount, int qty)
    {
        TAlbumProduct* book = order->AlbumProductAdd(album, qty);
        book->PageAdd(new TCustomizedAlbumCover(book, &main, material, bg, 1));
        book->PageAdd(new TCustomizedAlbumCover(book, &main, 0xFFFFFFFFu, 2));
        for (int n = 3; n <= pageCount - 2; ++n)
            book->PageAdd(new TCustomizedAlbumPage(book, &main, nullptr, bg, n));
        book->PageAdd(new TCustomizedAlbumCover(book, &main, 0xFFFFFFFFu, pageCount - 1));
        book->PageAdd(new TCustomizedAlbumCover(book, &main, material, bg, pageCount));
        return book;
    }

    Tirage2* card = nullptr;
    AlbumPhotographe2* album = nullptr;
    CouleurMatiere2* material = nullptr;
    TTestImage* bg = nullptr;
};

} // namespace

TEST(TotalsFamilies, TemplateAndPhotoBookLinesWithExtraPages)
{
    TFamiliesFixture f;
    TTemplateProduct* cards = f.order->TemplateProductAdd(f.card, 3);
    // A second product of quantity 0 must add neither a line nor an amount.
    f.order->TemplateProductAdd(f.card, 0);
    TAlbumProduct* book = f.buildBook(28, 2); // 4 pages beyond the minimum of 20

    TReceiptLineList receipt;
    const TProductPrice templates = f.order->calcTemplatePrice(&receipt);
    EXPECT_EQ(templates.qty, 3);
    EXPECT_EQ(templates.price, money("7.50"));
    const TProductPrice books = f.order->calcAlbumPrice(&receipt);
    EXPECT_EQ(books.qty, 2);
    EXPECT_EQ(books.price, money("64")); // 2 x 30 + 2 x 4 x 0.50

    ASSERT_EQ(receipt.Count(), 3); // the card of quantity 0 is not priced
    EXPECT_EQ(receipt.Lines()[0].product, cards);
    EXPECT_EQ(receipt.Lines()[0].qty, 3);
    EXPECT_EQ(receipt.Lines()[1].product, book);
    // The book's line names the 20 pages its base price covers, not the 24 it has; the rest goes
    // to a line of its own.
    EXPECT_EQ(receipt.Lines()[1].description, book->ProductLabel() + QStringLiteral(" ") + ltxtNPagesParen.Text({20}));
    EXPECT_EQ(receipt.Lines()[1].qty, 2);
    EXPECT_EQ(receipt.Lines()[2].description, ltxtAdditionalPages.Text());
    // Extra pages are counted over all copies: 4 pages x 2 books = 8.
    EXPECT_EQ(receipt.Lines()[2].qty, 8);
    EXPECT_EQ(receipt.Lines()[2].unitPrice.price, money("0.50"));

    // 7.50 for the cards plus 64 for the book.
    EXPECT_EQ(f.order->totalPrice().price, money("71.50"));
}

TEST(TotalsFamilies, BookBeingBuiltIsPricedWithItsWorkflowPageCount)
{
    TFamiliesFixture f;
    f.order->TemplateProductAdd(f.card, 3);
    TAlbumProduct* book = f.buildBook(28, 2);
    // The workflow's 30 pages are compared with the minimum as they stand, without taking off
    // covers: 10 extra pages, so 2 x 30 + 2 x 10 x 0.50 = 70.
    auto building = std::make_shared<TBuildingAlbum>(&f.main, 30, 20);
    // Ties the workflow to this book, so that its page count replaces the book's own in the
    // order's price.
    building->setCurrentAlbumProduct(book);
    // Registered under the base class's type, not under TBuildingAlbum, because the order's
    // pricing knows only the former.
    f.main.setWorkflowData(std::type_index(typeid(TWorkflowDataProductAlbum)), building);

    // 10 extra pages while it is built, 4 in the book itself.
    EXPECT_EQ(f.order->calcAlbumPrice(nullptr).price, money("70"));
    // Asked directly, the book ignores the workflow and counts its own pages; only the order's
    // prices use the 30.
    EXPECT_EQ(book->GetPrice().price, money("64"));
    EXPECT_EQ(f.order->totalPrice().price, money("77.50"));

    // Taxes added: the tax of the total is spread over the products'.
    f.main.fPhotographer->SetPhotTaxMode(QStringLiteral("TE"));
    f.main.fPhotographer->SetPhotTaxRate(10);
    const Currency orderTax = f.order->getTaxFees();
    // 10 % of 77.50, the total that includes the workflow's page count.
    EXPECT_EQ(orderTax, money("7.75"));
    Currency perProduct;
    for (TTemplateProduct* p : f.order->TemplatesProducts())
        perProduct += p->getTaxFeesComp();
    perProduct += book->getTaxFeesComp();
    // The book's share must also rest on 70: taxed on its own price of 64, the products would add
    // up to 0.75 + 6.40 = 7.15 and miss the order's 7.75.
    EXPECT_EQ(perProduct, orderTax);
}
