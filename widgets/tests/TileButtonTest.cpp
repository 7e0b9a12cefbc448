// Floating image buttons, tile buttons and product buttons: parts shown only
// with content, sizes, text margins, the resize hook and taps in a scrolled list.

#include "widgets/buttons/TileButtons.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Makes a picture of 48 x 48 in which the colour fills the rounded rectangle behind the white
// shapes. Different colours give documents that the tests can tell apart.
TSvgDocument svg(const char* colour)
{
    return TFloatingButtonImage::SvgFromData(
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>"
                       "<rect x='4' y='10' width='40' height='28' rx='4' fill='%1'/>"
                       "<circle cx='17' cy='20' r='4' fill='white'/>"
                       "<path d='M8 34 L20 24 L28 30 L34 26 L42 34 Z' fill='white'/></svg>")
            .arg(QLatin1String(colour))
            .toUtf8());
}

// Notes each button that reports an applied style, in order and without owning it.
struct TResizeScreen : ICtrlToResize {
    std::vector<TTileButton*> applied;
    void onTileButtonStyleApplied(TTileButton* button) override { applied.push_back(button); }
};

// A part the style does not have counts as not visible. isHidden() is asked because isVisible() is
// false for each child of a button that was never shown, and the tests using this do not show
// theirs.
bool partVisible(const TStyledControl& button, const char* name)
{
    auto* part = button.findPart<QWidget>(QLatin1String(name));
    return part && !part->isHidden();
}

} // namespace

TEST(TileButton, SizesStylesAndTheResizeHook)
{
    struct Case {
        // A function instead of a finished button, so each case builds its own type when its turn
        // comes and the unique_ptr below owns it.
        std::function<TTileButton*()> make;
        QString style;
    } cases[] = {
        {[] { return new TTileButton(svg("#2F6FEB")); }, QStringLiteral("btntilewhite")},
        {[] { return new TProductButton(svg("#2F6FEB")); }, QStringLiteral("btnimage")},
        {[] { return new TProductButtonText3lines(svg("#2F6FEB")); }, QStringLiteral("btnImageTxt3line")},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TTileButton> button(c.make());
        EXPECT_EQ(button->StyleLookup(), c.style);
        EXPECT_EQ(button->size(), QSize(250, 200));
        const int external = button->getExternalHeight();
        EXPECT_GT(external, 0);
        EXPECT_LT(external, 200);
        // The external height is what the button needs around its layoutresize part: the full 200
        // less the height of that part.
        EXPECT_EQ(external, 200 - button->findPart<QWidget>(QStringLiteral("layoutresize"))->height());
        // A screen set afterwards is told at the next style.
        TResizeScreen screen;
        button->setCtrlToResize(&screen);
        // Goes to a style other than the case's own and then back, so both calls are real changes
        // and the screen hears exactly two reports.
        button->SetStyleLookup(c.style == QLatin1String("btnimage") ? QStringLiteral("btntilewhite")
                                                                  : QStringLiteral("btnimage"));
        button->SetStyleLookup(c.style);
        EXPECT_EQ(screen.applied.size(), 2u);
        EXPECT_EQ(screen.applied.back(), button.get());
    }
    TTileButton noResize(nullptr, QStringLiteral("btnfloatingblackimage"));
    // The button still answers for a style that yields no external height; the three styles above
    // give more than 0.
    EXPECT_EQ(noResize.getExternalHeight(), 0);
}

TEST(TileButton, TextPartsShowOnlyWithContent)
{
    TTileButton button(svg("#2F6FEB"));
    EXPECT_FALSE(partVisible(button, "text"));
    EXPECT_FALSE(partVisible(button, "description"));
    EXPECT_FALSE(partVisible(button, "pricetext"));
    button.setText(QStringLiteral("Prints"));
    button.setDescription(QStringLiteral("From 10 x 15 to posters"));
    button.setPriceTxt(QStringLiteral("from 0.12 EUR"));
    EXPECT_TRUE(partVisible(button, "text"));
    EXPECT_TRUE(partVisible(button, "description"));
    EXPECT_TRUE(partVisible(button, "pricetext"));
    EXPECT_EQ(button.findPart<QLabel>(QStringLiteral("description"))->text(), QStringLiteral("From 10 x 15 to posters"));
    // An empty text hides its part again, while the price, left alone, stays for the change of
    // style below.
    button.setDescription(QString());
    button.setText(QString());
    EXPECT_FALSE(partVisible(button, "description"));
    EXPECT_FALSE(partVisible(button, "text"));
    // The values survive a change of style.
    button.SetStyleLookup(QStringLiteral("btnimage"));
    // The parts are looked up afresh after the change, as a pointer kept from the earlier style
    // need not be valid any more.
    EXPECT_TRUE(partVisible(button, "pricetext"));
    EXPECT_EQ(button.findPart<QLabel>(QStringLiteral("pricetext"))->text(), QStringLiteral("from 0.12 EUR"));
}

TEST(TileButton, MinimumTextWidthSpreadsTheTexts)
{
    TTileButton button(svg("#2F6FEB"));
    button.resize(200, 160);
    button.setTextAndDescMinWidth(260);
    // (200 - 260) / 2 = -30: a negative margin lets the texts reach 30 px beyond the button on
    // both sides.
    EXPECT_DOUBLE_EQ(button.margins(), -30);
    for (const char* name : {"text", "description", "pricetext"})
        EXPECT_EQ(button.findPart<QLabel>(QLatin1String(name))->property("textMargin").toDouble(), -30) << name;
    button.setTextAndDescMinWidth(150);
    // A minimum below the button's width of 200 gives 0, not the +25 that the same formula would
    // yield.
    EXPECT_DOUBLE_EQ(button.margins(), 0);
    EXPECT_EQ(button.findPart<QLabel>(QStringLiteral("text"))->property("textMargin").toDouble(), 0);
}

TEST(TileButton, FloatingButtonPictureRotationAndDefault)
{
    TSvgDocument fallback = svg("#202124");
    TFloatingButtonImage button(fallback);
    EXPECT_EQ(button.size(), QSize(150, 35));
    EXPECT_EQ(button.StyleLookup(), QStringLiteral("btnfloatingblackimage"));
    // An ASSERT, since the lines below dereference the part.
    ASSERT_NE(button.imagePart(), nullptr);
    EXPECT_EQ(button.imagePart()->Document(), fallback);
    TSvgDocument own = svg("#D93025");
    button.setImage(own);
    button.setImageRotation(90);
    EXPECT_EQ(button.imagePart()->Document(), own);
    EXPECT_EQ(button.imagePart()->RotationAngle(), 90);
    // Taking the own picture away brings back the one given to the constructor and does not hide
    // the part.
    button.setImage(nullptr);
    EXPECT_EQ(button.imagePart()->Document(), fallback);
    EXPECT_FALSE(button.imagePart()->isHidden());

    TFloatingButtonImage bare(nullptr);
    // With neither an own picture nor a default there is nothing to draw, so the part is hidden.
    EXPECT_TRUE(bare.imagePart()->isHidden());
}

TEST(TileButton, NoClickWhenTheListScrolledBetweenPressAndRelease)
{
    QScrollArea box;
    auto* content = new QWidget;
    content->setFixedSize(300, 2000);
    auto* button = new TTileButton(svg("#2F6FEB"), QStringLiteral("btntilewhite"), content);
    button->move(20, 100);
    box.setWidget(content);
    box.resize(320, 400);
    box.show();
    int clicks = 0;
    QObject::connect(button, &TFloatingButtonImage::clicked, [&] { ++clicks; });
    // A plain click first, to show that the button does count clicks while nothing scrolls.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 50));
    box.verticalScrollBar()->setValue(30);
    // The release comes at the same point of the button as the press, so only the scrolling in
    // between can be what stops the click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks, 1);
}

TEST(TileButton, Look)
{
    const QString dir = qEnvironmentVariable("QUINDRA_GRAB_DIR");
    const char* titles[] = {"Prints", "Photo books", "Calendars", "Cards", "Posters", "Gifts"};
    const char* descriptions[] = {"Your photos on real photo paper", "Stories in pages, from 24 to 100",
                                  "Twelve months of memories", "Invitations, wishes, thanks",
                                  "Large formats for your walls", "Mugs, puzzles and more"};
    const char* colours[] = {"#2F6FEB", "#D98C3F", "#5BA86B", "#B54A6A", "#8A6FC4", "#3DA5A8"};
    for (QSize size : {QSize(1280, 800), QSize(414, 896)}) {
        QWidget page;
        // The selector names the page's object name, so the background does not spread to the
        // tiles, which are QWidgets too.
        page.setStyleSheet(QStringLiteral("QWidget#tilePage { background: #F6F6F3; }")
                           + TFloatingButtonImage::ButtonStyleSheet());
        page.setObjectName(QStringLiteral("tilePage"));
        page.resize(size);
        // Wide pages get three columns, narrow ones a single column.
        const int columns = size.width() >= 800 ? 3 : 1;
        const int w = size.width() >= 800 ? 300 : 340;
        const int h = size.width() >= 800 ? 240 : 170;
        // Centres the columns with their gaps of 24: (1280 - 900 - 48) / 2 = 166 on the wide page,
        // (414 - 340) / 2 = 37 on the narrow one.
        const int left = (size.width() - columns * w - (columns - 1) * 24) / 2;
        // The narrow page has room for four tiles: the fourth ends at 40 + 3 * 194 + 170 = 792,
        // while a fifth would end at 986, below the page's 896.
        for (int i = 0; i < (columns == 3 ? 6 : 4); ++i) {
            auto* tile = new TTileButton(svg(colours[i]), QStringLiteral("btntilewhite"), &page);
            tile->setText(QLatin1String(titles[i]));
            tile->setDescription(QLatin1String(descriptions[i]));
            // Only every second tile has a price, so the shot shows tiles with and without that
            // part.
            if (i % 2 == 0)
                tile->setPriceTxt(QStringLiteral("from %1 EUR").arg(0.12 + i, 0, 'f', 2));
            tile->setGeometry(left + (i % columns) * (w + 24), 40 + (i / columns) * (h + 24), w, h);
        }
        auto* floating = new TFloatingButtonImage(svg("#FFFFFF"), QStringLiteral("btnfloatingblackimage"), &page);
        floating->setText(QStringLiteral("Add photos"));
        // At its own size of 150 x 35 the button ends 20 px from the right edge and 25 px from the
        // bottom.
        floating->move(size.width() - 170, size.height() - 60);
        page.show();
        QCoreApplication::processEvents();
        const QImage shot = page.grab().toImage();
        EXPECT_EQ(shot.size(), size);
        if (!dir.isEmpty())
            shot.save(QDir(dir).filePath(QStringLiteral("tiles-%1.png").arg(size.width())));
    }
}
