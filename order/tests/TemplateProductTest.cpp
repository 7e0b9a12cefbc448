// Template products: template sizes keeping the cheapest format, calendar
// months, labels, prices, the check before sending, pictures, and a card and
// a 12-month calendar built from their templates.

#include "order/tests/PageTestSupport.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/TextBloc.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TemplateSize.h"

#include "interfaces/records/Tarif2.h"

#include <gtest/gtest.h>

namespace {

// The same w and h fill two pairs of fields: the template size as given, and Largeur and Longueur
// after an integer division by ten, which drops the remainder. 148 x 105 becomes 14 x 10. The
// caller gets a bare pointer and must hand it to a list or a smart pointer.
Tirage2* templateFormat(int id, int w, int h, bool rectoVerso, bool monthly, int finish)
{
    auto* tir = new Tirage2;
    tir->SetId(id);
    tir->SetTemplate(true);
    tir->SetTemplateLargeur(w);
    tir->SetTemplateHauteur(h);
    tir->SetLargeur(w / 10);
    tir->SetLongueur(h / 10);
    tir->SetTemplateRectoVerso(rectoVerso);
    tir->SetTemplateCalendrierMois(monthly);
    tir->SetNumeroGroupePapier(finish);
    tir->SetChannel(6);
    return tir;
}

// Both ends of the quantity range belong to the tier, so the ranges of one format have to follow
// on without overlap: with 1 to 2 and then 3 to 10, a quantity of 3 takes the second price.
Tarif2* tier(int tirageId, int qmin, int qmax, double price)
{
    auto* t = new Tarif2;
    t->SetTirageId(tirageId);
    t->SetQuantiteMinimale(qmin);
    t->SetQuantiteMaximale(qmax);
    t->SetCoutEnPrix(price);
    t->SetTypeDeTarif(ServiceEnums::Tarif_TypeTarif::EurosMagasin);
    return t;
}

// Gives the tests one card format and one calendar format, their prices, and a template of the
// same size for each. The add methods then build products in the fixture's order from these shared
// records, so a test that changes a format or a price changes it for the products already built
// too.
struct TTemplateFixture : TPageFixture {
    TTemplateFixture()
    {
        card = templateFormat(21, 148, 105, true, false, 0);
        calendar = templateFormat(22, 297, 210, false, true, 0);
        main.fTemplateProducts.Add(card);
        main.fTemplateProducts.Add(calendar);
        // The card has two tiers so that a test can tell which quantity chose the price: 3.0 each
        // for 1 or 2 cards, 2.5 each from 3 to 10.
        main.fTemplatePrices.AddTarifs({tier(21, 1, 2, 3.0), tier(21, 3, 10, 2.5), tier(22, 1, 99, 19.9)});
        cardTpl = addTemplate(5, 148, 105);
        calTpl = addTemplate(6, 297, 210);
        // The annual kind and the month flag are separate settings of the template. The calendar
        // test expects both IsCalendarAnnual and IsCalendarMonthly to hold.
        calTpl->SetType_(1);
        calTpl->SetCalendrierMois(true);
        bg = solid(QStringLiteral("bg"), Qt::white);
        grid = solid(QStringLiteral("grid"), Qt::blue);
    }

    // The two pages, recto and verso, get only the shared background and no grid. That alone
    // leaves the product empty and unfit for sending, so a test that needs content must add a
    // frame with userFrame.
    TTemplateProduct* addCard(int qty)
    {
        TTemplateProduct* product = order->TemplateProductAdd(card, qty);
        product->PageAdd(new TCustomizedPage(product, &main, cardTpl, nullptr, bg, 1, nullptr));
        product->PageAdd(new TCustomizedPage(product, &main, cardTpl, nullptr, bg, 2, nullptr));
        return product;
    }

    // Page 1 is the cover and pages 2 to 13 carry the twelve months, so page n shows the start
    // month plus n - 2. The grid is passed for the cover as well, but the cover ends up with its
    // background frame alone.
    TTemplateProduct* addCalendar(int startYear, int startMonth)
    {
        TTemplateProduct* product = order->TemplateProductAdd(calendar, 1);
        product->SetDateStart(TTemplateProduct::getDateAsInt(startYear, startMonth));
        for (int n = 1; n <= 13; ++n)
            product->PageAdd(new TCustomizedPage(product, &main, calTpl, nullptr, bg, n, grid));
        return product;
    }

    // Puts a frame on a page that already has its background. A null img is accepted and serves
    // for frames that get a text instead. The page number must exist in the product, as the page
    // is used unchecked.
    TCustomizedFrame* userFrame(TTemplateProduct* product, int pageNum, TOrderImageBase* img)
    {
        auto* page = product->GetPageByNum(pageNum);
        auto* frame = new TCustomizedFrame(page);
        frame->SetImage(img);
        page->FrameAdd(frame);
        return frame;
    }

    // Belongs to main.fTemplateProducts once the constructor has added it. A test that extracts it
    // from that list must delete it itself.
    Tirage2* card = nullptr;
    Tirage2* calendar = nullptr;
    QDRtemplateTervalo2* cardTpl = nullptr;
    QDRtemplateTervalo2* calTpl = nullptr;
    TTestImage* bg = nullptr;
    TTestImage* grid = nullptr;
};

} // namespace

// The loose match ignores orientation and lets a single-sided format answer a double-sided
// request, but not the reverse. The exact match still ignores orientation but wants the same
// sides.
TEST(TemplateSpec, SizesMatchInEitherOrientationAndSingleSidedAnswersBoth)
{
    std::unique_ptr<Tirage2> tir(templateFormat(1, 210, 148, false, false, 3));
    const TTemplateSpec spec(tir.get());
    // The format was given as 210 x 148: the spec stores the smaller side as its width, which is
    // what makes both orientations compare equal.
    EXPECT_EQ(spec.fWidth, 148);
    EXPECT_EQ(spec.fHeight, 210);
    EXPECT_EQ(spec.fFinish, 3);
    EXPECT_EQ(spec.fTirage, tir.get());
    EXPECT_TRUE(spec.MatchSpec(210, 148, false, false));
    EXPECT_TRUE(spec.MatchSpec(148, 210, false, false));
    EXPECT_TRUE(spec.MatchSpec(148, 210, true, false));
    // The monthly flag has to agree even in the loose match.
    EXPECT_FALSE(spec.MatchSpec(148, 210, false, true));
    const TTemplateSpec doubleSided(148, 210, true, false, 3);
    EXPECT_FALSE(doubleSided.MatchSpec(148, 210, false, false));
    EXPECT_FALSE(spec.MatchSpecExact(148, 210, true, false, -1));
    EXPECT_TRUE(spec.MatchSpecExact(210, 148, false, false, -1));
    EXPECT_TRUE(spec.MatchSpecExact(210, 148, false, false, 3));
    // A finish of -1 matches whatever the format has, while 0 is compared as a real value and
    // differs from 3.
    EXPECT_FALSE(spec.MatchSpecExact(210, 148, false, false, 0));
    QDRtemplateTervalo2 tpl;
    tpl.SetLargeurPapier(210);
    tpl.SetHauteurPapier(148);
    // A verso id makes the template two-sided: the single-sided spec still matches it loosely, but
    // no longer exactly.
    tpl.SetVersoSDid(9);
    EXPECT_TRUE(spec.MatchSpec(&tpl));
    EXPECT_FALSE(spec.MatchSpecExact(&tpl));
}

// Formats a, b and c are one size, b merely being turned round, so they compete for a single spec,
// while the 200 x 200 monthly format gets its own. Prices must be loaded before TirageAdd, which
// compares them.
TEST(TemplateSpec, EachSizeKeepsItsCheapestFormat)
{
    TTemplateFixture fx;
    TTirageList formats(true);
    Tirage2* a = templateFormat(31, 148, 105, false, false, 0);
    Tirage2* b = templateFormat(32, 105, 148, false, false, 0);
    Tirage2* c = templateFormat(33, 148, 105, false, false, 0);
    Tirage2* other = templateFormat(34, 200, 200, false, true, 0);
    for (Tirage2* t : {a, b, c, other})
        formats.Add(t);
    fx.main.fTemplatePrices.AddTarifs({tier(31, 1, 9, 2.0), tier(32, 1, 9, 2.0), tier(33, 1, 9, 2.5),
                                       tier(34, 1, 9, 9.0)});
    TTemplateSpecList fromList(formats, false);
    EXPECT_EQ(fromList.Count(), 2);
    EXPECT_EQ(TTemplateSpecList(formats, true).Count(), 1);
    TTemplateSpecList specs;
    specs.TirageAdd(&fx.main, a);
    specs.TirageAdd(&fx.main, b); // as cheap: the later one
    EXPECT_EQ(specs[0].fTirage, b);
    specs.TirageAdd(&fx.main, c); // dearer: kept out
    EXPECT_EQ(specs[0].fTirage, b);
    specs.TirageAdd(&fx.main, other);
    const auto list = specs.TirageList();
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetItem(1), other);
    // The request is turned and double-sided, yet the loose match finds the single-sided 148 x 105
    // spec at index 0.
    EXPECT_EQ(specs.indexOfSpec(105, 148, true, false), 0);
    EXPECT_FALSE(specs.containsSpec(105, 148, false, true));
}

// A month is coded as year x 12 + month - 1, so January 2018 is 2018 x 12 = 24216. The decoders
// refuse 23999, which would be December 1999, and 25212, which would be January 2101; 25211,
// December 2100, is the last code accepted.
TEST(TemplateProduct, CalendarMonthsCodedAndBounded)
{
    EXPECT_EQ(TTemplateProduct::getDateAsInt(2018, 1), 24216);
    EXPECT_EQ(TTemplateProduct::getMonthFromDate(24216), 1);
    EXPECT_EQ(TTemplateProduct::getYearFromDate(24216), 2018);
    EXPECT_EQ(raisedMessage<EappBase>([] { TTemplateProduct::getDateAsInt(2101, 1); }),
              QStringLiteral("TTemplateProduct.getDateAsInt: year invalid"));
    EXPECT_EQ(raisedMessage<EappBase>([] { TTemplateProduct::getDateAsInt(2018, 13); }),
              QStringLiteral("TTemplateProduct.getDateAsInt: month invalid"));
    EXPECT_EQ(raisedMessage<EappBase>([] { TTemplateProduct::getYearFromDate(23999); }),
              QStringLiteral("TTemplateProduct.getYearFromDate: date invalid"));
    EXPECT_EQ(raisedMessage<EappBase>([] { TTemplateProduct::getMonthFromDate(25212); }),
              QStringLiteral("TTemplateProduct.getMonthFromDate: date invalid"));
    EXPECT_EQ(TTemplateProduct::getMonthFromDate(25211), 12);
}

TEST(TemplateProduct, TwelveMonthCalendarBuiltLabelledAndPriced)
{
    TTemplateFixture fx;
    // Starting in November makes the year change inside the calendar. The start is coded 24226;
    // page 4 adds 2 and gives 24228, January 2019, and page 13 adds 11 and gives 24237, October
    // 2019.
    TTemplateProduct* cal = fx.addCalendar(2018, 11);
    EXPECT_TRUE(cal->IsCalendarMonthly());
    EXPECT_TRUE(cal->IsCalendarAnnual()); // its template is of kind 1
    EXPECT_FALSE(cal->IsCardOnly());
    ASSERT_EQ(cal->GetPages().size(), 13);
    // The cover has no grid; every month has one, over its background.
    EXPECT_EQ(cal->GetPages()[0]->GetFrames().size(), 1);
    for (int n = 2; n <= 13; ++n)
        EXPECT_EQ(cal->GetPageByNum(n)->GetFrames()[1]->TypeFrame(), TTypeFrame::FrameCalendarGrid);
    EXPECT_EQ(cal->PageLabel(1, plm_short), QStringLiteral("Cover"));
    EXPECT_EQ(cal->PageLabel(2, plm_short), QStringLiteral("November 2018"));
    EXPECT_EQ(cal->PageLabel(3, plm_short), QStringLiteral("December 2018"));
    EXPECT_EQ(cal->PageLabel(4, plm_short), QStringLiteral("January 2019"));
    EXPECT_EQ(cal->PageLabel(13, plm_short), QStringLiteral("October 2019"));
    EXPECT_EQ(cal->PageLabel(4, plm_std), QStringLiteral("the January 2019 page"));
    EXPECT_TRUE(cal->ProductLabel().endsWith(QStringLiteral(" Page-per-month calendar")))
        << cal->ProductLabel().toStdString();
    EXPECT_TRUE(cal->ProductCartLabel().endsWith(QStringLiteral(". Page-per-month calendar")));
    const TProductPrice price = cal->GetPrice();
    EXPECT_EQ(price.qty, 1);
    EXPECT_EQ(price.price, Currency::fromDouble(19.9));
}

TEST(TemplateProduct, CardLabelsAndTierChosenForTheWholeQuantity)
{
    TTemplateFixture fx;
    TTemplateProduct* card = fx.addCard(3);
    EXPECT_TRUE(card->IsCardOnly());
    EXPECT_EQ(card->PageLabel(1, plm_short), QStringLiteral("Recto"));
    EXPECT_EQ(card->PageLabel(2, plm_short), QStringLiteral("Verso"));
    EXPECT_EQ(card->PageLabel(2, plm_full), QStringLiteral("the verso"));
    EXPECT_TRUE(card->ProductLabel().endsWith(QStringLiteral(" Card"))) << card->ProductLabel().toStdString();
    card->SetTplType(TTemplateProduct::DesignerPrint);
    EXPECT_TRUE(card->ProductLabel().endsWith(QStringLiteral(" Designer Print")));
    const TProductPrice price = card->GetPrice();
    EXPECT_EQ(price.qty, 3);
    // The tier reached by the whole quantity prices all the cards: 3 x 2.5 = 7.5, not two at 3.0
    // and one at 2.5, which would be 8.5.
    EXPECT_EQ(price.price, Currency::fromDouble(7.5));
    EXPECT_EQ(price.priceType, ServiceEnums::Tarif_TypeTarif::EurosMagasin);
    // The unit price follows the quantity passed in, not the product's own 3.
    EXPECT_EQ(card->GetUnitPrice(1).price, Currency::fromDouble(3.0));
    EXPECT_EQ(raisedMessage<EappBase>([&] { TTemplateProduct::GetBaseTarif(&fx.main, 99, 1); }),
              QStringLiteral("Tarif not found"));
}

TEST(TemplateProduct, EmptyUntilAPictureOrATextAndCheckedBeforeSending)
{
    TTemplateFixture fx;
    TTemplateProduct* card = fx.addCard(1);
    TCustomizedFrame* frame = fx.userFrame(card, 2, fx.main.fDropExample);
    EXPECT_TRUE(card->IsEmpty());
    // A placeholder is no picture: the check names the page.
    EXPECT_EQ(raisedMessage<EUser>([&] { card->Check(); }),
              ltxtTheProductHasAtLeastOneInvalidOr.Text({card->ProductLabel(), QStringLiteral("the verso")}));
    // A customer's own background covers the frames before it.
    auto* own = fx.userFrame(card, 2, fx.solid(QStringLiteral("own"), Qt::red));
    // The type has to be changed before the check, since an ordinary frame would leave the
    // placeholder under it visible and refused.
    own->SetTypeFrame(TTypeFrame::FrameBgUser);
    EXPECT_NO_THROW(card->Check());
    EXPECT_FALSE(card->IsEmpty());
    // Text needs no picture.
    TTemplateProduct* textCard = fx.addCard(1);
    auto* text = fx.userFrame(textCard, 1, nullptr);
    text->SetTextBloc(new TTextBloc);
    EXPECT_FALSE(textCard->IsEmpty());
    EXPECT_NO_THROW(textCard->Check());
    // Nothing for the lab at all.
    TTemplateProduct* bare = fx.addCard(1);
    // Backgrounds from the catalogue do not count as content, so two pages holding nothing else
    // raise a different message from the placeholder's.
    EXPECT_EQ(raisedMessage<EUser>([&] { bare->Check(); }),
              ltxtTheProductHasNoImageAndItRequires.Text({bare->ProductLabel()}));
    (void)frame;
}

TEST(TemplateProduct, PicturesTakenSwappedAndGivenBack)
{
    TTemplateFixture fx;
    TTemplateProduct* card = fx.addCard(1);
    // Building the card has touched the order, so the mark is cleared here; otherwise the later
    // Dirty check would not prove that ImageUsedAdd sets it.
    fx.order->UnsetDirty();
    auto* pic = new TTestImage(fx.solid(QStringLiteral("pic"), Qt::red)->fPath); // the registry's in the end
    TOrderImageBase* kept = card->ImageUsedAdd(pic);
    EXPECT_EQ(kept, pic);
    EXPECT_TRUE(card->IsImageUsed(pic));
    EXPECT_TRUE(fx.order->Dirty());
    EXPECT_EQ(card->GetImages(), QList<TOrderImageBase*>{pic});
    TCustomizedFrame* a = fx.userFrame(card, 1, pic);
    TCustomizedFrame* b = fx.userFrame(card, 2, fx.main.fDropExample);
    // After the swap the picture sits on page 2, so the removal below has to find it in a frame
    // other than the one it was first given to.
    a->SwapImageAndEffectsWithFrame(b);
    EXPECT_EQ(b->GetImage(), pic);
    // Without the last argument set, a picture still shown in a frame is refused and stays in the
    // product. With it set, the picture goes and the frame gets the placeholder back.
    EXPECT_THROW(card->ImageUsedDel(&fx.main, pic, false), EUser);
    EXPECT_TRUE(card->IsImageUsed(pic));
    card->ImageUsedDel(&fx.main, pic, true);
    EXPECT_FALSE(card->IsImageUsed(pic));
    EXPECT_EQ(b->GetImage(), fx.main.fDropExample);
    EXPECT_EQ(card->GetNbCustomizableFrames(), 0);
}

TEST(TemplateProduct, PrintFormatFollowsTheKind)
{
    TTemplateFixture fx;
    // Same size and sides as the card's format, differing only in the monthly flag, so only the
    // product's kind can decide between the two.
    Tirage2* monthlyTwin = templateFormat(23, 148, 105, true, true, 0);
    fx.main.fTemplateProducts.Add(monthlyTwin);
    TTemplateProduct* card = fx.addCard(1);
    // False means that the current format already suits the kind and nothing was changed.
    EXPECT_FALSE(card->UpdatePrintProduct(&fx.main));
    card->SetTplType(TTemplateProduct::MonthCalendar);
    EXPECT_TRUE(card->UpdatePrintProduct(&fx.main));
    EXPECT_EQ(card->Tirage(), monthlyTwin);
    // With the plain format gone, only the monthly twin has this size, and it cannot serve a
    // classic template, so the search fails with an error.
    fx.main.fTemplateProducts.Extract(fx.card);
    card->SetTplType(TTemplateProduct::ClassicTemplate);
    EXPECT_EQ(raisedMessage<EappBase>([&] { card->UpdatePrintProduct(&fx.main); }),
              QStringLiteral("Internal error: UpdatePrintProduct/template product not found"));
    // Extract took the format out of the list without freeing it, so the test has to.
    delete fx.card;
}
