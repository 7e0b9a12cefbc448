// Page and frame rendering: frames land on the right pixels, placement of a
// page in a wider area, plain and clipart borders, text frames, page
// previews, and the clipart border's lab file.

#include "order/tests/PageTestSupport.h"

#include "foundation/core/AppException.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/pages/ClipartFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"
#include "order/products/TemplateProduct.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>

namespace {

// A 100 x 50 mm card page drawn 2 pixels a millimetre: a white background,
// a red frame at (10, 10) of 20 x 10 mm and a green one at (60, 20) of
// 30 x 20 mm turned a quarter.
struct TDesignFixture : TPageFixture {
    TDesignFixture()
    {
        tpl = addTemplate(3, 100, 50);
        product = new TTemplateProduct(order.get());
        page = std::make_unique<TCustomizedPage>(product, &main, tpl, nullptr, solid("white", Qt::white), 1,
                                                 nullptr);
        red = addFrame(QRectF(10, 10, 20, 10), solid("red", Qt::red));
        green = addFrame(QRectF(60, 20, 30, 20), solid("green", Qt::green, 90, 60));
        green->SetRotationAngle(90);
    }
    ~TDesignFixture()
    {
        page.reset();
        delete product;
    }

    TCustomizedFrame* addFrame(const QRectF& mm, TOrderImageBase* img)
    {
        auto* f = new TCustomizedFrame(page.get());
        f->SetPositionX(float(mm.x()));
        f->SetPositionY(float(mm.y()));
        f->SetWidth(float(mm.width()));
        f->SetHeight(float(mm.height()));
        f->SetImage(img);
        page->FrameAdd(f);
        return f;
    }

    QImage render(int width, int height, TPagePlacement placement = TPagePlacement::PageCenter)
    {
        TBitmapBuildTaskScope scope(&queue, {});
        return paintedSurface(width, height, [&](QPainter& p) {
            page->draw(&main, p, QRectF(0, 0, width, height), &queue, nullptr, placement, nullptr);
        });
    }

    QDRtemplateTervalo2* tpl = nullptr;
    TTemplateProduct* product = nullptr;
    std::unique_ptr<TCustomizedPage> page;
    TCustomizedFrame* red = nullptr;
    TCustomizedFrame* green = nullptr;
};

QColor at(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y);
}

} // namespace

TEST(PageRender, FramesLandOnTheirPixels)
{
    TDesignFixture fx;
    const QImage img = fx.render(200, 100);
    // The red frame covers 20..60 x 20..40.
    EXPECT_EQ(at(img, 21, 21), QColor(Qt::red));
    EXPECT_EQ(at(img, 58, 38), QColor(Qt::red));
    EXPECT_EQ(at(img, 40, 30), QColor(Qt::red));
    EXPECT_EQ(at(img, 18, 30), QColor(Qt::white));
    EXPECT_EQ(at(img, 62, 30), QColor(Qt::white));
    EXPECT_EQ(at(img, 40, 42), QColor(Qt::white));
    // The green frame (120..180 x 40..80 unturned) turned about its centre
    // (150, 60) covers 130..170 x 30..90.
    EXPECT_EQ(at(img, 150, 60), QColor(Qt::green));
    EXPECT_EQ(at(img, 150, 32), QColor(Qt::green));
    EXPECT_EQ(at(img, 150, 88), QColor(Qt::green));
    EXPECT_EQ(at(img, 125, 60), QColor(Qt::white));
    EXPECT_EQ(at(img, 175, 60), QColor(Qt::white));
    // The drawing kept the frame's matrix for the canvas's hit tests.
    EXPECT_EQ(fx.green->getLocMatrix().map(QPointF(150, 60)), QPointF(150, 60));
}

TEST(PageRender, PagePlacementInAWiderArea)
{
    TDesignFixture fx;
    // A 300 x 50 area holds the page at 100 x 50 pixels.
    const QImage left = fx.render(300, 50, TPagePlacement::PageLeft);
    EXPECT_EQ(qAlpha(left.pixel(199, 25)), 0);
    EXPECT_EQ(at(left, 201, 1), QColor(Qt::white));
    const QImage right = fx.render(300, 50, TPagePlacement::PageRight);
    EXPECT_EQ(at(right, 1, 1), QColor(Qt::white));
    EXPECT_EQ(qAlpha(right.pixel(101, 25)), 0);
    const QImage centre = fx.render(300, 50, TPagePlacement::PageCenter);
    EXPECT_EQ(qAlpha(centre.pixel(99, 25)), 0);
    EXPECT_EQ(at(centre, 101, 1), QColor(Qt::white));
    EXPECT_EQ(qAlpha(centre.pixel(201, 25)), 0);
}

TEST(PageRender, PlainBorderIsCentredOnTheFrameEdge)
{
    TDesignFixture fx;
    auto* border = new TFrameBorder(fx.red, nullptr, nullptr);
    border->SetBorderThickness(20); // 2 mm: 4 pixels, 2 on each side of the edge
    border->SetBorderColorText(QStringLiteral("FF0000FF"));
    fx.red->SetFrameBorder(border);
    const QImage img = fx.render(200, 100);
    EXPECT_EQ(at(img, 40, 18), QColor(Qt::blue));
    EXPECT_EQ(at(img, 40, 21), QColor(Qt::blue));
    EXPECT_EQ(at(img, 40, 23), QColor(Qt::red));
    EXPECT_EQ(at(img, 40, 16), QColor(Qt::white));
    EXPECT_EQ(at(img, 17, 30), QColor(Qt::white));
    EXPECT_EQ(at(img, 19, 30), QColor(Qt::blue));
}

TEST(PageRender, TextFrameFillsItsBackgroundAndShowsItsText)
{
    TDesignFixture fx;
    auto* text = new TCustomizedFrame(fx.page.get());
    text->SetPositionX(0);
    text->SetPositionY(0);
    text->SetWidth(80);
    text->SetHeight(40);
    auto* bloc = new TTextBloc;
    bloc->SetText(QStringLiteral("WWWW WWWW WWWW"));
    bloc->SetFontSize(12);
    bloc->SetBackColorText(QStringLiteral("FF0000FF"));
    bloc->SetFontColorText(QStringLiteral("FFFFFF00"));
    text->SetTextBloc(bloc);
    fx.page->FrameAdd(text);

    QImage surface;
    std::unique_ptr<TQDRbitmap> bitmap;
    text->onAsyncBitmapBuild(&fx.main, 400, 400, obm_sizeMax, surface, bitmap);
    ASSERT_TRUE(bitmap);
    const QImage img = bitmap->Image().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(img.size(), QSize(400, 200));
    // 5 mm (25 pixels) stay free of text on each side.
    EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(390, 190), QColor(Qt::blue));
    int yellow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).red() > 200 && img.pixelColor(x, y).blue() < 60) {
                ++yellow;
                EXPECT_GE(x, 25);
                EXPECT_GE(y, 25);
            }
    EXPECT_GT(yellow, 50);

    // A 20 x 10 mm text frame has no room for text inside its 5 mm insets.
    text->SetWidth(20);
    text->SetHeight(10);
    bitmap.reset();
    text->onAsyncBitmapBuild(&fx.main, 200, 100, obm_sizeMax, surface, bitmap);
    const QImage small = bitmap->Image().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            ASSERT_EQ(small.pixelColor(x, y), QColor(Qt::blue)) << x << "," << y;

    // Drawn on the page, through the cache.
    text->SetWidth(80);
    text->SetHeight(40);
    text->CacheInvalidate(nullptr);
    const QImage page = fx.render(200, 100);
    EXPECT_EQ(at(page, 5, 5), QColor(Qt::blue));
}

TEST(PageRender, PagePreviewBuildsItsFramesWithinTheTask)
{
    TDesignFixture fx;
    TBitmapBuildTaskScope scope(&fx.queue, {});
    QImage surface;
    std::unique_ptr<TQDRbitmap> bitmap;
    fx.page->onAsyncBitmapBuild(&fx.main, 400, 400, obm_sizeMax, surface, bitmap);
    ASSERT_TRUE(bitmap);
    const QImage img = bitmap->Image().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(img.size(), QSize(400, 200));
    EXPECT_EQ(img.pixelColor(80, 60), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(300, 120), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(5, 195), QColor(Qt::white));
}

// The canvas places its hit tests by the matrix its own drawing leaves in
// each frame; a preview of the page drawn meanwhile on a worker, at another
// size, leaves it alone.
TEST(PageRender, PreviewDrawnOnAWorkerLeavesTheFramesMatrixOfTheCanvas)
{
    TDesignFixture fx;
    fx.render(200, 100);
    const QTransform canvasMatrix = fx.green->getLocMatrix();
    std::unique_ptr<TQDRbitmap> bitmap;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        TBitmapBuildTaskScope scope(&fx.queue, {});
        QImage surface;
        fx.page->onAsyncBitmapBuild(&fx.main, 50, 25, obm_sizeMax, surface, bitmap);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Width(), 50);
    EXPECT_EQ(fx.green->getLocMatrix(), canvasMatrix);
}

namespace {

// A 30 x 30 clipart whose 10-pixel bands are coloured by piece: corners
// blue, edges yellow, centre magenta (never drawn).
TTestImage* clipartPicture(TPageFixture& fx)
{
    const QString path = QDir(fx.dir.path()).filePath(QStringLiteral("clipart.png"));
    QImage img(30, 30, QImage::Format_ARGB32);
    img.fill(Qt::magenta);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool edgeX = x < 10 || x >= 20;
            const bool edgeY = y < 10 || y >= 20;
            if (edgeX && edgeY)
                img.setPixelColor(x, y, Qt::blue);
            else if (edgeX || edgeY)
                img.setPixelColor(x, y, Qt::yellow);
        }
    img.save(path);
    auto* pic = new TTestImage(path);
    pic->fExif = TSimplifiedExifData{254, 254, 0}; // 10 pixels = 1 mm
    fx.owned.push_back(pic);
    return pic;
}

TFrameBorder* clipartBorder(TDesignFixture& fx, TCustomizedFrame* frame)
{
    auto* border = new TFrameBorder(frame, nullptr, nullptr);
    auto* clip = new TClipartFrame;
    clip->SetImage(clipartPicture(fx));
    clip->SetBorderLeft(10);
    clip->SetBorderTop(10);
    clip->SetBorderRight(10);
    clip->SetBorderBottom(10);
    border->SetClipartFrame(clip);
    border->SetBorderThickness(200); // bands of 2 mm
    frame->SetFrameBorder(border);
    return border;
}

} // namespace

TEST(PageRender, ClipartBorderKeepsCornersStretchesEdgesAndLeavesTheCentre)
{
    TDesignFixture fx;
    TFrameBorder* border = clipartBorder(fx, fx.red);
    // Total 24 x 14 mm at 10 pixels a millimetre.
    QImage surface;
    std::unique_ptr<TQDRbitmap> bitmap;
    {
        TBitmapBuildTaskScope scope(&fx.queue, {});
        border->onAsyncBitmapBuild(&fx.main, 240, 140, obm_sizeMax, surface, bitmap);
    }
    ASSERT_TRUE(bitmap);
    const QImage img = bitmap->Image().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(img.size(), QSize(240, 140));
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(235, 135), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(120, 5), QColor(Qt::yellow));
    EXPECT_EQ(img.pixelColor(5, 70), QColor(Qt::yellow));
    EXPECT_EQ(img.pixelColor(235, 70), QColor(Qt::yellow));
    EXPECT_EQ(img.pixelColor(120, 135), QColor(Qt::yellow));
    EXPECT_EQ(qAlpha(img.pixel(120, 70)), 0);

    // On the page the border widens the frame by its bands (4 pixels).
    const QImage page = fx.render(200, 100);
    EXPECT_EQ(at(page, 17, 17), QColor(Qt::blue));
    EXPECT_EQ(at(page, 40, 18), QColor(Qt::yellow));
    EXPECT_EQ(at(page, 40, 30), QColor(Qt::red));

    TCustomizedFrame bare(static_cast<TCustomizedPageBase*>(nullptr));
    TFrameBorder empty(&bare, nullptr, nullptr);
    EXPECT_EQ(raisedMessage<EappBase>([&] { empty.onAsyncBitmapBuild(&fx.main, 10, 10, obm_sizeMax, surface, bitmap); }),
              QStringLiteral("ClipartFrame must not be nil here!"));
}

TEST(PageRender, ClipartBorderLabFileWrittenOnceAndAgainAfterAChange)
{
    TDesignFixture fx;
    fx.main.fDpiForBitmapSize = 254; // 10 pixels a millimetre
    TFrameBorder* border = clipartBorder(fx, fx.red);
    TBitmapBuildTaskScope scope(&fx.queue, {});
    const QString first = border->ImageTransfo(&fx.main, false);
    ASSERT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".png")));
    EXPECT_EQ(QImage(first).size(), QSize(240, 140));
    const QDateTime written = QFileInfo(first).lastModified();
    // A second sending reuses the file.
    EXPECT_EQ(border->ImageTransfo(&fx.main, false), first);
    EXPECT_EQ(QFileInfo(first).lastModified(), written);
    // A thicker border is another picture: the old file goes, a new one is written.
    border->SetBorderThickness(100);
    EXPECT_FALSE(QFileInfo::exists(first));
    const QString second = border->ImageTransfo(&fx.main, false);
    ASSERT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(QImage(second).size(), QSize(220, 120));
    // So is another clipart.
    auto* clip = new TClipartFrame;
    clip->SetImage(fx.owned.back());
    clip->SetBorderLeft(10);
    clip->SetBorderTop(10);
    clip->SetBorderRight(10);
    clip->SetBorderBottom(10);
    clip->SetDpiX(127);
    clip->SetDpiY(127);
    border->SetClipartFrame(clip);
    EXPECT_FALSE(QFileInfo::exists(second));
    const QString third = border->ImageTransfo(&fx.main, false);
    EXPECT_EQ(QImage(third).size(), QSize(240, 140));
}

TEST(PageRender, EditedFrameIsRenderedWithItsLog)
{
    TDesignFixture fx;
    fx.red->GetImageEffects()->SetBlackAndWhite(true);
    const QImage img = fx.render(200, 100);
    const QColor c = at(img, 40, 30);
    EXPECT_EQ(c.red(), c.green()) << c.name().toStdString();
    EXPECT_EQ(c.green(), c.blue());
    EXPECT_GT(c.red(), 20);
    EXPECT_EQ(at(img, 18, 30), QColor(Qt::white));
    EXPECT_EQ(at(img, 150, 60), QColor(Qt::green));
}

TEST(PageRender, TextFrameRenderedOnAWorkerThreadReadsItsFrameOnTheMainThread)
{
    TDesignFixture fx;
    auto* text = new TCustomizedFrame(fx.page.get());
    auto* bloc = new TTextBloc;
    bloc->SetBackColorText(QStringLiteral("FF00FF00"));
    text->SetTextBloc(bloc);
    text->SetWidth(40);
    text->SetHeight(20);
    fx.page->FrameAdd(text);
    std::unique_ptr<TQDRbitmap> bitmap;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        QImage surface;
        text->onAsyncBitmapBuild(&fx.main, 0, 0, obm_sizeMax, surface, bitmap);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    ASSERT_TRUE(bitmap);
    // Without a size: the frame's millimetres at the output resolution (300 dpi).
    EXPECT_EQ(bitmap->Width(), 472);
    EXPECT_EQ(bitmap->Height(), 236);
    EXPECT_EQ(bitmap->Image().pixelColor(3, 3), QColor(Qt::green));
}
