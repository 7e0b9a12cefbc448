// The rules of the card road's choice steps that hold without a window:
// which themes each road offers, a format's description on its size tile,
// and which designs fit the chosen format.
#include "steps/card/CtrlCardBackground.h"
#include "steps/card/CtrlProductChoiceCardGroups.h"
#include "steps/card/CtrlProductSizeCard.h"

#include "interfaces/records/Tirage2.h"

#include <gtest/gtest.h>

TEST(CardThemeStep, EachRoadOffersOnlyItsOwnThemes)
{
    struct Case {
        int theme;
        bool card;
        bool designer;
    };
    // 100 is neither a card theme nor a designer-print one.
    for (const Case& c : {Case{5, true, false}, Case{99, true, false}, Case{100, false, false},
                          Case{101, false, true}, Case{120, false, true}, Case{0, false, false}}) {
        EXPECT_EQ(TCtrlProductChoiceCardGroups::themeOfMode(c.theme, false), c.card) << c.theme;
        EXPECT_EQ(TCtrlProductChoiceCardGroups::themeOfMode(c.theme, true), c.designer) << c.theme;
    }
}

TEST(CardSizeStep, DescriptionNamesThePaperWhenKnownThenTheSides)
{
    Tirage2 folded;
    folded.SetTemplateRectoVerso(true);
    folded.SetNumeroGroupePapier(0);
    EXPECT_EQ(TCtrlProductSizeCard::formatDescription(&folded), QStringLiteral("Both sides\n"));

    Tirage2 flat;
    flat.SetTemplateRectoVerso(false);
    flat.SetNumeroGroupePapier(0);
    EXPECT_EQ(TCtrlProductSizeCard::formatDescription(&flat), QStringLiteral("Single side\n"));

    // A paper group names its paper on a line of its own, before the sides.
    flat.SetNumeroGroupePapier(1);
    const QString described = TCtrlProductSizeCard::formatDescription(&flat);
    EXPECT_TRUE(described.endsWith(QStringLiteral("\nSingle side\n"))) << described.toStdString();
    EXPECT_EQ(described.count(QLatin1Char('\n')), 2);
}

TEST(CardBackgroundStep, DesignFitsTheFormatEitherWayRoundAndNeedsABackForBothSides)
{
    auto format = [](int h, int w, bool bothSides) {
        auto t = std::make_unique<Tirage2>();
        t->SetTemplateHauteur(h);
        t->SetTemplateLargeur(w);
        t->SetTemplateRectoVerso(bothSides);
        return t;
    };
    const auto portrait = format(152, 102, false);
    const auto landscape = format(102, 152, false);
    const auto square = format(150, 150, false);
    const auto folded = format(152, 102, true);
    EXPECT_TRUE(TCtrlCardBackground::templateFits(portrait.get(), portrait.get(), false));
    EXPECT_TRUE(TCtrlCardBackground::templateFits(portrait.get(), landscape.get(), false));
    EXPECT_FALSE(TCtrlCardBackground::templateFits(portrait.get(), square.get(), true));
    EXPECT_FALSE(TCtrlCardBackground::templateFits(folded.get(), portrait.get(), false));
    EXPECT_TRUE(TCtrlCardBackground::templateFits(folded.get(), portrait.get(), true));
    EXPECT_FALSE(TCtrlCardBackground::templateFits(nullptr, portrait.get(), true));
}
