// The thumbnail grid: cell geometry and hit tests, taps and swipes, the
// empty list, bringing a cell into view and pictures from the bitmap cache.

#include "PictureTestSupport.h"

#include "widgets/grid/KDguiListViewBase.h"

#include <QDir>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// A grid of coloured squares from the bitmap cache, in cells of 130 x 165.
class TTestGrid : public TKDguiListViewBase {
public:
    std::shared_ptr<IMainFrame> main;
    std::vector<std::unique_ptr<TTestPictureSource>> pictures;
    std::vector<int> clicks;
    std::vector<int> drags;
    // What the two hooks answer. A false from onThumbStartDrag leaves the press open, so the grid
    // asks again on the next move.
    bool clickResult = true;
    bool dragResult = true;
    int painted = 0;

    explicit TTestGrid(std::shared_ptr<IMainFrame> mainFrame) : main(std::move(mainFrame)) {}
    // Done in this destructor because main and the mainFrame() override are gone once the base
    // destructor runs.
    ~TTestGrid() override { forgetInBitmapCache(); }

    // Even entries are upright (300 x 400), odd ones lie flat, and the three colours repeat, so
    // entry 0 is upright in the first colour. The old sources die here, so entries handed out
    // earlier must not be used again; contentCountChanged() makes the grid count anew.
    void setCount(int count)
    {
        const QColor colours[] = {QColor(0x4f, 0x86, 0xc6), QColor(0xd9, 0x8c, 0x3f), QColor(0x5b, 0xa8, 0x6b)};
        pictures.clear();
        for (int i = 0; i < count; ++i)
            pictures.push_back(std::make_unique<TTestPictureSource>(i % 2 ? QSize(400, 300) : QSize(300, 400),
                                                                    colours[i % 3]));
        contentCountChanged();
    }
    QSizeF onThumbCalcSize() override { return QSizeF(130, 165); }
    // The entries are plain pointers; pictures keeps owning the sources, and they stay valid until
    // the next setCount().
    std::vector<TKDguiThumbEntry> onThumbListEnumerable() override
    {
        std::vector<TKDguiThumbEntry> entries;
        for (auto& p : pictures)
            entries.push_back(p.get());
        return entries;
    }
    int onThumbListCount() override { return int(pictures.size()); }
    void onThumbPaint(QPainter& painter, const QRectF& cell, TKDguiThumbEntry entry) override
    {
        ++painted;
        // In a cell of 130 x 165 this leaves a square of 110 x 110, with 45 px free below it.
        // Pictures are asked for at 100 x 100, so some grey stays visible around them.
        const QRectF box = cell.adjusted(10, 10, -10, -45);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xD3, 0xD3, 0xD3));
        painter.drawRoundedRect(box, 10, 10);
        // The entry lost its type on the way through the grid, so the cast must name exactly the
        // type that onThumbListEnumerable() put in.
        auto* source = static_cast<TTestPictureSource*>(const_cast<void*>(entry));
        std::shared_ptr<IOrderBitmap> bmp = main->BitmapCache(source, 100, 100, obm_sizeMax);
        // Until the bitmap is built only the grey box is drawn. Passing this lets the cache reach
        // the grid later, which then paints the cell again.
        if (bmp && bmp->IsBitmapLoaded(nullptr, this, false)) {
            const QImage& image = bmp->Bitmap()->Data()->Image();
            painter.drawImage(QPointF(box.center().x() - image.width() / 2.0, box.center().y() - image.height() / 2.0),
                              image);
        }
    }
    bool onThumbClick(const TKDguiThumbInfo& info) override
    {
        clicks.push_back(info.indice);
        return clickResult;
    }
    bool onThumbStartDrag(const TKDguiThumbInfo& info) override
    {
        drags.push_back(info.indice);
        return dragResult;
    }
    std::shared_ptr<IMainFrame> mainFrame() override { return main; }
};

struct TGridInBox {
    std::shared_ptr<TWidgetsFakeMainFrame> main = std::make_shared<TWidgetsFakeMainFrame>();
    std::shared_ptr<TFakeMainBitmapCache> cache = std::make_shared<TFakeMainBitmapCache>();
    QScrollArea box;
    // Owned by the scroll area from setWidget() until the destructor takes it back.
    TTestGrid* grid;

    explicit TGridInBox(int count, QSize size = QSize(420, 400))
    {
        // Set before the grid exists, so its first paint already finds the cache.
        main->SetBitmapCache(cache);
        grid = new TTestGrid(main);
        grid->setObjectName(QStringLiteral("GalleryTest"));
        box.setWidgetResizable(true);
        box.setFrameShape(QFrame::NoFrame);
        box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A bar that is always there keeps the viewport width the same for each count, so the
        // number of columns does not depend on the content's height.
        box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box.setWidget(grid);
        box.resize(size);
        grid->setCount(count);
        box.show();
        QCoreApplication::processEvents();
    }
    ~TGridInBox()
    {
        // takeWidget() hands the grid over to the caller, hence the delete. The grid has to go
        // first: its destructor signs off from the bitmap cache, which the next line removes from
        // the main frame.
        delete box.takeWidget();
        main->SetBitmapCache(nullptr);
    }
    void scrollTo(int value)
    {
        box.verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(ThumbGrid, CellGeometryRowsAndHitTests)
{
    // 390 px of content width: three cells per row; seven entries make three rows.
    TGridInBox g(7);
    // The content width is 400 - 5 - 5 = 390, exactly three cells. Top and bottom differ so that
    // swapped margins would show.
    g.grid->setContentsMargins(5, 4, 5, 6);
    g.grid->setFixedWidth(400);
    g.grid->contentCountChanged();
    EXPECT_EQ(g.grid->imgPerRow(), 3);
    EXPECT_EQ(g.grid->height(), 4 + 3 * 165 + 6);
    // Entry 4 is row 4 / 3 = 1, column 4 % 3 = 1.
    EXPECT_EQ(g.grid->thumbRect(4), QRectF(5 + 130, 4 + 165, 130, 165));
    EXPECT_EQ(g.grid->thumbRect(7), QRectF(0, 0, 0, 0));
    EXPECT_EQ(g.grid->thumbRect(-1), QRectF(0, 0, 0, 0));

    struct Case {
        QPointF pt;
        int indice;
    } cases[] = {
        {{6, 5}, 0},           {{5 + 130 + 1, 4 + 165 + 2}, 4}, {{5 + 130, 4 + 2 * 165 + 1}, -1}, // below the last entry
        {{4, 50}, -1},         {{5 + 390 + 1, 50}, -1},          {{50, 3}, -1},
        {{50, 4 + 3 * 165 + 1}, -1}, {{5 + 1, 4 + 2 * 165 + 1}, 6},
    };
    // Row 2 holds entry 6 only. At (135, 335) the arithmetic gives 2 * 3 + 1 = 7, past the last
    // entry, so -1; at (6, 335) it gives 6. The remaining -1 cases lie in the four margins.
    for (const Case& c : cases)
        EXPECT_EQ(g.grid->getThumbInfoByMousePos(c.pt.x(), c.pt.y()).indice, c.indice) << c.pt.x() << "," << c.pt.y();
    // X and Y count from the cell's corner, left and top from the grid's: (142, 178) is 7 and 9
    // into the cell at (135, 169).
    const TKDguiThumbInfo info = g.grid->getThumbInfoByMousePos(5 + 130 + 7, 4 + 165 + 9);
    EXPECT_EQ(info.col, 1);
    EXPECT_EQ(info.row, 1);
    EXPECT_DOUBLE_EQ(info.X, 7);
    EXPECT_DOUBLE_EQ(info.Y, 9);
    EXPECT_DOUBLE_EQ(info.left, 135);
    EXPECT_DOUBLE_EQ(info.top, 169);

    // Narrower than one cell: still one column.
    g.grid->setFixedWidth(100);
    // 90 px of content divided by 130 would give no column at all; with the minimum of one, seven
    // entries make seven rows.
    g.grid->contentCountChanged();
    EXPECT_EQ(g.grid->imgPerRow(), 1);
    EXPECT_EQ(g.grid->height(), 4 + 7 * 165 + 6);
}

TEST(ThumbGrid, EmptyListShowsTheMessageBandOnly)
{
    TGridInBox g(0);
    g.grid->setContentsMargins(0, 3, 0, 2);
    g.grid->contentCountChanged();
    // The message band is 50 high, plus margins of 3 and 2.
    EXPECT_EQ(g.grid->height(), 50 + 5);
    const QImage shot = g.grid->grab().toImage();
    bool textPixel = false;
    for (int y = 3; y < 53 && !textPixel; ++y)
        for (int x = 0; x < shot.width() && !textPixel; ++x)
            textPixel = shot.pixelColor(x, y) == QColor(0xD3, 0xD3, 0xD3);
    EXPECT_TRUE(textPixel);
    // Cell boxes have the same grey as the text, so this count proves that the pixel found above
    // came from the message.
    EXPECT_EQ(g.grid->painted, 0);
}

TEST(ThumbGrid, CellWidthZeroIsRefusedAndPaintSurvivesIt)
{
    class TBadGrid : public TTestGrid {
    public:
        using TTestGrid::TTestGrid;
        QSizeF onThumbCalcSize() override { return QSizeF(0, 165); }
    };
    auto main = std::make_shared<TWidgetsFakeMainFrame>();
    TBadGrid grid(main);
    EXPECT_THROW(grid.CalcThumbSize(), EappBase);
    grid.resize(200, 100);
    // Qt does not support exceptions leaving an event handler, so the paint has to deal with the
    // bad size itself.
    EXPECT_NO_THROW(grid.grab());
}

TEST(ThumbGrid, TapClicksAndSwipeDrags)
{
    TGridInBox g(7);
    TTestGrid& grid = *g.grid;
    // A tap on the second cell clicks it.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(140, 20));
    EXPECT_EQ(grid.clicks, std::vector<int>{1});
    // A tap that moves more than 50 px before release is no click.
    grid.clicks.clear();
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&grid, QPoint(20, 75));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(20, 75));
    EXPECT_TRUE(grid.clicks.empty());
    EXPECT_TRUE(grid.drags.empty());
    // A horizontal swipe of 51 px, more horizontal than vertical, drags the entry under the press.
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(20, 200));
    // 30 px sideways is still too short for a drag.
    QTest::mouseMove(&grid, QPoint(50, 210));
    EXPECT_TRUE(grid.drags.empty());
    // Now 51 px sideways against 30 down. The drag reports entry 3, the cell under the press at
    // (20, 200): row 1, column 0.
    QTest::mouseMove(&grid, QPoint(71, 230));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(71, 230));
    EXPECT_EQ(grid.drags, std::vector<int>{3});
    EXPECT_TRUE(grid.clicks.empty());
    // A drag that does not start is tried again on the next move.
    grid.drags.clear();
    grid.dragResult = false;
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&grid, QPoint(80, 20));
    QTest::mouseMove(&grid, QPoint(90, 20));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(90, 20));
    // The moves to 60 and 70 px each asked once, both for the entry under the press.
    EXPECT_EQ(grid.drags, (std::vector<int>{0, 0}));
}

TEST(ThumbGrid, ScrollingDuringThePressNeitherClicksNorDrags)
{
    TGridInBox g(30);
    TTestGrid& grid = *g.grid;
    QTest::mousePress(&grid, Qt::LeftButton, {}, QPoint(20, 300));
    g.scrollTo(40);
    // 80 px sideways and none down would be a drag had the list not scrolled since the press.
    QTest::mouseMove(&grid, QPoint(100, 300));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_TRUE(grid.clicks.empty());
    EXPECT_TRUE(grid.drags.empty());
}

TEST(ThumbGrid, BringToViewScrollsTwentyPixelsPastTheEdge)
{
    TGridInBox g(30);
    g.scrollTo(400); // the third row (330 .. 495) is half hidden above
    // The row's top at 330 lies above the scroll position of 400, so the view goes up.
    ASSERT_TRUE(g.grid->bringToView(6));
    EXPECT_EQ(g.box.verticalScrollBar()->value(), 330 - 20);
    // The ninth row (1320 .. 1485) lies below the 400 px box.
    ASSERT_TRUE(g.grid->bringToView(24));
    EXPECT_EQ(g.box.verticalScrollBar()->value(), 1485 - 400 + 20);
    // 30 is one past the last index. The grid below has a valid entry 0 but no scroll area around
    // it, which also gives false.
    EXPECT_FALSE(g.grid->bringToView(30));
    TTestGrid alone(g.main);
    alone.setCount(2);
    EXPECT_FALSE(alone.bringToView(0));
}

TEST(ThumbGrid, PicturesComeFromTheCacheAndRepaintWhenBuilt)
{
    TGridInBox g(6);
    QImage before = g.grid->grab().toImage();
    // (65, 65) is the middle of the first cell's box, which runs from 10 to 120 both ways; the
    // picture will be centred there.
    EXPECT_EQ(before.pixelColor(65, 65), QColor(0xD3, 0xD3, 0xD3));
    EXPECT_GT(g.cache->startUse, 0);
    EXPECT_EQ(g.cache->startUse, g.cache->endUse);
    g.cache->completeAll(); // the cache tells the grid, which repaints
    QCoreApplication::processEvents();
    const QImage after = g.grid->grab().toImage();
    EXPECT_EQ(after.pixelColor(65, 65), QColor(0x4f, 0x86, 0xc6));
}

TEST(ThumbGrid, OnlyCellsInTheUpdateRegionArePainted)
{
    TGridInBox g(60);
    // Showing the grid has painted cells already, so the count starts anew. repaint() paints
    // before it returns, so the count can be read at once.
    g.grid->painted = 0;
    g.grid->repaint(QRect(0, 0, 420, 400));
    const int visible = g.grid->painted;
    EXPECT_EQ(visible, 3 * 3); // three rows of three meet the first 400 px
    g.grid->painted = 0;
    // One pixel is taken off each side so that the region cannot touch a neighbouring cell.
    g.grid->repaint(g.grid->thumbRect(4).toAlignedRect().adjusted(1, 1, -1, -1));
    EXPECT_EQ(g.grid->painted, 1);
}

TEST(ThumbGrid, Look)
{
    // Without the variable the test only checks the size of the shot and writes no file.
    const QString dir = qEnvironmentVariable("QUINDRA_GRAB_DIR");
    for (QSize size : {QSize(1280, 800), QSize(414, 896)}) {
        TGridInBox g(40, size);
        g.cache->completeAll();
        QCoreApplication::processEvents();
        const QImage shot = g.box.grab().toImage();
        EXPECT_EQ(shot.size(), size);
        if (!dir.isEmpty())
            shot.save(QDir(dir).filePath(QStringLiteral("thumbgrid-%1.png").arg(size.width())));
    }
}
