// Pages and frames: the frame kinds' behaviour flags, pages built from a
// template and its frame layout, background choice, pictures swapped,
// replaced and given back, borders and text blocks.

#include "order/tests/PageTestSupport.h"

#include "foundation/core/AppException.h"
#include "order/effects/ImageEffects.h"
#include "order/pages/ClipartFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"
#include "order/products/TemplateProduct.h"

#include "interfaces/records/ScrapFrame2.h"

#include <gtest/gtest.h>

namespace {

// A layout: one frame under the background and two above it on page 1,
// one above it on page 2.
std::unique_ptr<QDRtemplateTervaloFrameInfo> cardLayout()
{
    auto info = std::make_unique<QDRtemplateTervaloFrameInfo>();
    // Entries are parted by #, fields by semicolons: page, X, Y, width, height, under-background
    // flag, angle. The first entry is page 1 at 5,6, 40 by 30, under the background, turned by 15.
    // The page 2 entry stands between two of page 1, so a page has to pick its entries by number
    // and not by position.
    info->setInfo(QStringLiteral("7|1;5;6;40;30;1;15#1;50;6;20;20;0;0#2;5;5;10;10;0;0#1;60;40;10;10;0;0"));
    return info;
}

// Pages made here are not added to the product, so the caller's unique_ptr owns them. Declare the
// fixture before the pages in a test: locals die in reverse order, so the pages go before the
// product and pictures they point to. The product is deleted in the destructor body, before the
// base fixture takes down the order it was built on.
struct TCardFixture : TPageFixture {
    TCardFixture()
    {
        tpl = addTemplate(7, 148, 105);
        product = new TTemplateProduct(order.get());
        bg = solid(QStringLiteral("bg"), Qt::white);
    }
    ~TCardFixture() { delete product; }

    std::unique_ptr<TCustomizedPage> page(int pageNum, const QDRtemplateTervaloFrameInfo* info,
                                          TOrderImageBase* cal = nullptr)
    {
        return std::make_unique<TCustomizedPage>(product, &main, tpl, info, bg, pageNum, cal);
    }

    QDRtemplateTervalo2* tpl = nullptr;
    TTemplateProduct* product = nullptr;
    TTestImage* bg = nullptr;
};

QList<TTypeFrame> typesOf(const TCustomizedPageBase& page)
{
    QList<TTypeFrame> types;
    for (TCustomizedFrame* f : page.GetFrames())
        types.append(f->TypeFrame());
    return types;
}

} // namespace

TEST(PageFrames, BehaviourFlagsFollowTheFrameType)
{
    // clickable, lab, moveable, deletable, borderEditable, imageCustomizable, droppable
    struct TRow {
        TTypeFrame type;
        bool flags[7];
    };
    const TRow rows[] = {
        {TTypeFrame::FrameBackground, {false, false, false, false, false, false, false}},
        {TTypeFrame::FrameFixedUnderBg, {true, true, false, false, false, true, true}},
        {TTypeFrame::FrameFixed, {true, true, false, false, false, true, true}},
        {TTypeFrame::FrameUser, {true, true, true, true, true, true, true}},
        {TTypeFrame::FrameCalendarGrid, {false, false, false, false, false, false, false}},
        {TTypeFrame::FrameBgEditable, {false, true, false, true, false, true, true}},
        {TTypeFrame::FrameBgUser, {true, true, false, true, false, true, false}},
        {TTypeFrame::FrameFromModel, {true, true, true, true, true, true, true}},
    };
    for (const TRow& row : rows) {
        TCustomizedFrame frame(static_cast<TCustomizedPageBase*>(nullptr));
        frame.SetTypeFrame(row.type);
        const bool got[7] = {frame.isClickable(),      frame.isToSendToVXTlab(),    frame.isMoveableAndResizable(),
                             frame.isDeletable(),      frame.isBorderEditable(),    frame.isImageCustomizable(),
                             frame.isDroppable()};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(got[i], row.flags[i]) << "type " << int(row.type) << " flag " << i;
        EXPECT_EQ(frame.isMagnetVisible(), frame.isClickable());
        EXPECT_EQ(frame.IsFrameCustomizable(), frame.isDeletable());
        // A text frame takes no picture and is dropped nothing on.
        frame.SetTextBloc(new TTextBloc);
        // Setting a text block overrides the table: even FrameUser, whose row has both flags true,
        // loses them. The other flags are not checked again here.
        EXPECT_FALSE(frame.isImageCustomizable());
        EXPECT_FALSE(frame.isDroppable());
        EXPECT_TRUE(frame.isText());
    }
}

TEST(PageFrames, FramesFromTheCatalogueTakeItsSizeAndTurnTheOtherWay)
{
    TCardFixture fx;
    TemplateTervaloFrame cf;
    cf.X = 5;
    cf.Y = 6;
    cf.Largeur = 40;
    cf.Hauteur = 30;
    cf.AngleRot = 15;
    TCustomizedFrame fromCatalogue(nullptr, &cf, nullptr, TTypeFrame::FrameFixed);
    EXPECT_EQ(fromCatalogue.RotationAngle(), -15.0f);
    EXPECT_EQ(fromCatalogue.RectInMm(), QRectF(5, 6, 40, 30));
    // A missing catalogue frame is allowed and falls back to 100 by 100 at the origin, while a
    // missing template or album below raises an error. The casts choose the constructor, and the
    // message text proves which one refused.
    TCustomizedFrame without(nullptr, static_cast<const TemplateTervaloFrame*>(nullptr), nullptr,
                             TTypeFrame::FrameFixed);
    EXPECT_EQ(without.RectInMm(), QRectF(0, 0, 100, 100));
    TCustomizedFrame fullPage(nullptr, fx.tpl, nullptr, TTypeFrame::FrameBackground);
    EXPECT_EQ(fullPage.RectInMm(), QRectF(0, 0, 148, 105));
    EXPECT_EQ(raisedMessage<EappBase>([] {
                  TCustomizedFrame f(nullptr, static_cast<const QDRtemplateTervalo2*>(nullptr), nullptr,
                                     TTypeFrame::FrameBackground);
              }),
              QStringLiteral("TCustomizedFrame.Create: tplNor nil"));
    EXPECT_EQ(raisedMessage<EappBase>([] {
                  TCustomizedFrame f(nullptr, static_cast<const AlbumPhotographe2*>(nullptr), nullptr,
                                     TTypeFrame::FrameBackground);
              }),
              QStringLiteral("TCustomizedFrame.Create: alb nil"));
}

TEST(PageBuild, CardPageHasTemplateFramesAroundItsBackground)
{
    TCardFixture fx;
    auto info = cardLayout();
    auto page1 = fx.page(1, info.get());
    EXPECT_TRUE(page1->FramesInfoOk());
    // Frames under the background come first, then the background, then the rest in layout order.
    // So the fourth layout entry ends up at index 3, with the page 2 entry skipped.
    EXPECT_EQ(typesOf(*page1), (QList<TTypeFrame>{TTypeFrame::FrameFixedUnderBg, TTypeFrame::FrameBackground,
                                                  TTypeFrame::FrameFixed, TTypeFrame::FrameFixed}));
    EXPECT_EQ(page1->GetFrames()[0]->RotationAngle(), -15.0f);
    EXPECT_EQ(page1->GetFrames()[1]->GetImage(), fx.bg);
    EXPECT_EQ(page1->GetFrames()[2]->GetImage(), fx.main.fDropExample);
    EXPECT_EQ(page1->GetFrames()[3]->RectInMm(), QRectF(60, 40, 10, 10));
    EXPECT_EQ(page1->PageWidth(), 148);
    EXPECT_EQ(page1->PageHeight(), 105);
    auto page2 = fx.page(2, info.get());
    EXPECT_EQ(typesOf(*page2), (QList<TTypeFrame>{TTypeFrame::FrameBackground, TTypeFrame::FrameFixed}));
}

TEST(PageBuild, MonthCalendarGridOnlyAfterTheCover)
{
    TCardFixture fx;
    // The type must be set before any page is made, because the page's constructor decides then
    // which frames to create.
    fx.product->SetTplType(TTemplateProduct::MonthCalendar);
    TTestImage* grid = fx.solid(QStringLiteral("grid"), Qt::blue);
    auto cover = fx.page(1, nullptr, grid);
    EXPECT_EQ(typesOf(*cover), QList<TTypeFrame>{TTypeFrame::FrameBackground});
    auto month = fx.page(2, nullptr, grid);
    EXPECT_EQ(typesOf(*month), (QList<TTypeFrame>{TTypeFrame::FrameBackground, TTypeFrame::FrameCalendarGrid}));
    EXPECT_EQ(month->GetFrames()[1]->GetImage(), grid);
    // Every layout frame of a calendar lies under its background.
    auto info = cardLayout();
    // The layout has entries for pages 1 and 2 and none for page 3, yet all four arrive: a month
    // page takes the whole layout. Their own under-background flag is passed over as well, since
    // three of the four have it at 0.
    auto withLayout = fx.page(3, info.get(), grid);
    EXPECT_EQ(typesOf(*withLayout).count(TTypeFrame::FrameFixedUnderBg), 4);
    EXPECT_EQ(typesOf(*withLayout).count(TTypeFrame::FrameFixed), 0);
}

TEST(PageBuild, CompletingALatePageGivesTheOrderOfAFreshOne)
{
    TCardFixture fx;
    auto info = cardLayout();
    // Built without a layout, the page has its background alone and reports that the frame
    // information is still owed.
    auto late = fx.page(1, nullptr);
    EXPECT_FALSE(late->FramesInfoOk());
    TCustomizedFrame* user = new TCustomizedFrame(late.get());
    late->FrameAdd(user);
    // Completion has to insert on both sides of what is already there: the under-background frame
    // goes in front of the background, the other two go behind the user frame, which keeps its
    // place right after the background.
    late->FramesInfoComplete(&fx.main, fx.tpl, info.get());
    EXPECT_TRUE(late->FramesInfoOk());
    EXPECT_EQ(typesOf(*late), (QList<TTypeFrame>{TTypeFrame::FrameFixedUnderBg, TTypeFrame::FrameBackground,
                                                 TTypeFrame::FrameUser, TTypeFrame::FrameFixed,
                                                 TTypeFrame::FrameFixed}));
    // A second completion changes nothing.
    late->FramesInfoComplete(&fx.main, fx.tpl, info.get());
    // Five is the background, the user frame and the three layout frames for page 1. A completion
    // that ran again would make it eight.
    EXPECT_EQ(late->GetFrames().size(), 5);
}

TEST(PageBuild, BackgroundFramePrecedence)
{
    TCardFixture fx;
    // This constructor with a null page gives a page with no frames, not even a background, so
    // each step below controls the whole list.
    TCustomizedPage page(fx.product, static_cast<TCustomizedPage*>(nullptr));
    auto add = [&](TTypeFrame t) {
        auto* f = new TCustomizedFrame(&page);
        f->SetTypeFrame(t);
        page.FrameAdd(f);
        return f;
    };
    EXPECT_EQ(page.getFrameBackground(), nullptr);
    add(TTypeFrame::FrameBgEditable);
    TCustomizedFrame* lastEditable = add(TTypeFrame::FrameBgEditable);
    EXPECT_EQ(page.getFrameBackground(), lastEditable);
    add(TTypeFrame::FrameBackground);
    TCustomizedFrame* lastBackground = add(TTypeFrame::FrameBackground);
    EXPECT_EQ(page.getFrameBackground(), lastBackground);
    TCustomizedFrame* user = add(TTypeFrame::FrameBgUser);
    add(TTypeFrame::FrameBgUser);
    // FrameBgUser beats the other two kinds, and the first one added wins, while among
    // FrameBackground and FrameBgEditable frames the last one does.
    EXPECT_EQ(page.getFrameBackground(), user);
}

TEST(PagePictures, SwapMovesLogsWithPicturesWithoutMovesZoomsAndTurns)
{
    TCardFixture fx;
    auto page = fx.page(1, nullptr);
    auto* a = new TCustomizedFrame(page.get());
    auto* b = new TCustomizedFrame(page.get());
    page->FrameAdd(a);
    page->FrameAdd(b);
    TTestImage* pa = fx.solid(QStringLiteral("a"), Qt::red);
    TTestImage* pb = fx.solid(QStringLiteral("b"), Qt::green);
    a->SetImage(pa);
    b->SetImage(pb);
    // Frame a gets a log of sepia, a move and a zoom; b gets a turn and black and white. After the
    // swap the colour effects have followed their pictures and the rest is gone, so each log falls
    // to one entry.
    a->GetImageEffects()->SetSepia(true);
    a->GetImageEffects()->OffsetAdd(3, 4);
    a->GetImageEffects()->SetZoom(2);
    b->GetImageEffects()->SetAngle(30);
    b->GetImageEffects()->SetBlackAndWhite(true);
    a->SwapImageAndEffectsWithFrame(b);
    EXPECT_EQ(a->GetImage(), pb);
    EXPECT_EQ(b->GetImage(), pa);
    EXPECT_TRUE(b->GetImageEffects()->GetSepia());
    EXPECT_EQ(b->GetImageEffects()->Count(), 1);
    EXPECT_TRUE(a->GetImageEffects()->GetBlackAndWhite());
    EXPECT_EQ(a->GetImageEffects()->Count(), 1);
    EXPECT_EQ(a->GetImageEffects()->FindLast(TImageEffectOpType::Rotate), nullptr);
}

TEST(PagePictures, CopyOfALogKeepsOperationsButNotGroups)
{
    TCustomizedFrame frame(static_cast<TCustomizedPageBase*>(nullptr));
    frame.GetImageEffects()->GroupOpStart();
    frame.GetImageEffects()->SetSepia(true);
    frame.GetImageEffects()->SetBrightness(20);
    frame.GetImageEffects()->GroupOpEnd();
    // copyImgEffect hands over a new log that the caller must free, hence the unique_ptr.
    std::unique_ptr<TImageEffects> copy(frame.copyImgEffect());
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->Item(1)->OpType(), TImageEffectOpType::Brightness);
    EXPECT_EQ(copy->Item(1)->OpArg1(), 20.0f);
    // The operation was logged inside a group; its copy stands alone with group id 0.
    EXPECT_EQ(copy->Item(0)->OpGroupId(), 0);
}

TEST(PagePictures, GivingBackAPictureRefusedUnlessForcedThenEveryFrameChanges)
{
    TCardFixture fx;
    auto page = fx.page(2, nullptr);
    TTestImage* pic = fx.solid(QStringLiteral("used"), Qt::red);
    // Two frames share the picture so that the forced call is seen to reach both, not just the
    // first it finds. They sit at indexes 1 and 2, after the background.
    for (int i = 0; i < 2; ++i) {
        auto* f = new TCustomizedFrame(page.get());
        f->SetImage(pic);
        page->FrameAdd(f);
    }
    const QString msg = raisedMessage<EUser>([&] { page->ImageUsedDel(&fx.main, pic, false); });
    EXPECT_TRUE(msg.startsWith(QStringLiteral("You have used the image "))) << msg.toStdString();
    EXPECT_EQ(page->GetFrames()[1]->GetImage(), pic);
    page->ImageUsedDel(&fx.main, pic, true);
    EXPECT_EQ(page->GetFrames()[1]->GetImage(), fx.main.fDropExample);
    EXPECT_EQ(page->GetFrames()[2]->GetImage(), fx.main.fDropExample);
    EXPECT_EQ(page->GetFrames()[0]->GetImage(), fx.bg);
}

TEST(PagePictures, ReplacingAPictureReachesFramesAndClipartBorders)
{
    TCardFixture fx;
    auto page = fx.page(1, nullptr);
    TTestImage* oldPic = fx.solid(QStringLiteral("old"), Qt::red);
    TTestImage* newPic = fx.solid(QStringLiteral("new"), Qt::green);
    auto* f = new TCustomizedFrame(page.get());
    page->FrameAdd(f);
    auto* border = new TFrameBorder(f, nullptr, nullptr);
    auto* clip = new TClipartFrame;
    // The old picture is used by the clipart alone, not as the frame's own picture, so the
    // replacement has to look inside borders to find it.
    clip->SetImage(oldPic);
    border->SetClipartFrame(clip);
    f->SetFrameBorder(border);
    EXPECT_TRUE(page->onImageUsedReplace(oldPic, newPic));
    EXPECT_EQ(clip->Image(), newPic);
    // The result tells whether anything was replaced. By now nothing on the page holds oldPic, so
    // the same call gives false.
    EXPECT_FALSE(page->onImageUsedReplace(oldPic, newPic));
}

TEST(PagePictures, DataPrepareGivesPlaceholdersByFrameKind)
{
    TCardFixture fx;
    auto info = cardLayout();
    auto page = fx.page(1, info.get());
    for (TCustomizedFrame* f : page->GetFrames())
        f->SetImage(nullptr);
    page->DataPrepare(&fx.main, nullptr, nullptr);
    EXPECT_EQ(page->GetFrames()[1]->GetImage(), fx.main.fImgNotFound);
    EXPECT_EQ(page->GetFrames()[0]->GetImage(), fx.main.fDropExample);
    TTestImage* other = fx.solid(QStringLiteral("other"), Qt::yellow);
    // The background is no longer null here but holds fImgNotFound from the first call, so this
    // also shows that the placeholder gives way to a picture offered later.
    page->DataPrepare(&fx.main, other, nullptr);
    EXPECT_EQ(page->GetFrames()[1]->GetImage(), other);
}

TEST(PageGeometry, RatioAndLabelsOfAPage)
{
    TCardFixture fx;
    auto page = fx.page(2, nullptr);
    // w and h go in as the space available and come out as the size of the page within it. The
    // page is 148 by 105 mm: 148 / 296 = 0.5 and 105 / 400 = 0.2625. The larger ratio is taken so
    // that both sides fit, which keeps w at 296 and brings h down to 105 / 0.5 = 210.
    float w = 296, h = 400;
    EXPECT_FLOAT_EQ(page->getRatioMmPerPx(&fx.main, w, h), 0.5f);
    EXPECT_FLOAT_EQ(w, 296);
    EXPECT_FLOAT_EQ(h, 210);
    TCustomizedPage empty(fx.product, static_cast<TCustomizedPage*>(nullptr));
    EXPECT_EQ(raisedMessage<EappBase>([&] { empty.getRatioMmPerPx(&fx.main, w, h); }),
              QStringLiteral("TCustomizedPage.getRatioMmPerPx: no background frame or background frame with invalid size"));
    EXPECT_EQ(raisedMessage<EappBase>([&] { page->GetImageSize(); }),
              QStringLiteral("TCustomizedPage.GetImageSize: not implemented"));
    TCustomizedPage orphan;
    EXPECT_EQ(orphan.PageLabel(), QStringLiteral("???"));
    EXPECT_TRUE(orphan.DebugLabel().endsWith(QStringLiteral(", nil)"))) << orphan.DebugLabel().toStdString();
}

TEST(PageBorders, ColoursAndClipartBandsInMillimetres)
{
    TFrameBorder border;
    // The text is alpha, red, green, blue in hex pairs: FF 00 FF 00 is opaque green, and the zero
    // alpha below is fully transparent.
    border.SetBorderColorText(QStringLiteral("FF00FF00"));
    EXPECT_EQ(border.BorderColorText(), QStringLiteral("FF00FF00"));
    EXPECT_EQ(QColor::fromRgba(border.BorderColor()), QColor(0, 255, 0));
    border.SetBorderColorText(QStringLiteral("00000000"));
    EXPECT_EQ(qAlpha(border.BorderColor()), 0);

    TPageFixture fx;
    TTestImage* clipPic = fx.solid(QStringLiteral("clip"), Qt::red);
    clipPic->fExif = TSimplifiedExifData{254, 127, 0};
    auto* clip = new TClipartFrame;
    clip->SetImage(clipPic);
    clip->SetBorderLeft(100);
    clip->SetBorderRight(50);
    clip->SetBorderTop(10);
    clip->SetBorderBottom(20);
    clip->SetDpiY(254);
    border.SetClipartFrame(clip);
    border.SetBorderThickness(200);
    // DpiX 0: the picture's 254 dpi; DpiY given: 254.
    const TBorderBands bands = border.GetBorderRectInMm();
    // Millimetres are pixels / dpi * 25.4, scaled by the thickness as a percentage. Left: 100 /
    // 254 * 25.4 = 10 mm, times 200 % = 20. Top: 10 / 254 * 25.4 = 1 mm, doubled to 2; the
    // picture's 127 dpi would have given 4.
    EXPECT_DOUBLE_EQ(bands.left, 20.0);
    EXPECT_DOUBLE_EQ(bands.right, 10.0);
    EXPECT_DOUBLE_EQ(bands.top, 2.0);
    EXPECT_DOUBLE_EQ(bands.bottom, 4.0);
    border.SetBorderThickness(0);
    EXPECT_EQ(border.GetBorderRectInMm(), TBorderBands{});
}

TEST(PageBorders, ClipartCopyTakesTheRegisteredPictureAndItsOwnership)
{
    TPageFixture fx;
    // The order's registry frees it in the end.
    fx.solid(QStringLiteral("scrap"), Qt::red);
    auto* scrap = new TTestImage(QDir(fx.dir.path()).filePath(QStringLiteral("scrap.png")));
    fx.main.fScrap = scrap;
    // Makes the picture come with the duty to free it, so the clipart frame built from the record
    // starts as its owner.
    fx.main.fScrapOwnedByCaller = true;
    ScrapFrame2 record;
    record.SetBorderLeft(4);
    record.SetDpiX(300);
    record.SetNom(QStringLiteral("gold.png"));
    TClipartFrame source(&record, &fx.main);
    EXPECT_TRUE(source.ImageOwned());
    EXPECT_EQ(source.BorderLeft(), 4);
    EXPECT_EQ(source.DpiX(), 300);
    // Copying also changes the source: the picture goes into the order's registry, and both
    // clipart frames end up not owning it. That is why the source's ownership is checked before
    // this line as well as after. With one flag left true the picture would be freed twice.
    TClipartFrame copy(&source, &fx.main);
    EXPECT_EQ(copy.Image(), scrap);
    EXPECT_FALSE(copy.ImageOwned());
    // The registry keeps that very picture: nobody else frees it.
    EXPECT_FALSE(source.ImageOwned());
    EXPECT_EQ(fx.order->ImageUsedFind(scrap->ImageID()), scrap);
}

TEST(PageText, TextBlocDefaultsAndStoredOrder)
{
    TTextBloc text;
    EXPECT_EQ(text.Text(), QStringLiteral("Replace this default text with yours."));
    EXPECT_EQ(text.FontSize(), 10.0);
    EXPECT_EQ(text.FontFamily(), QStringLiteral("Arial"));
    EXPECT_EQ(text.FontStyle(), TFontStyles());
    EXPECT_EQ(text.FontVertPosition(), TTextAlign::Leading);
    EXPECT_EQ(text.FontHorzPosition(), TTextAlign::Leading);
    EXPECT_EQ(text.FontColorText(), QStringLiteral("FF000000"));
    EXPECT_EQ(text.BackColorText(), QStringLiteral("00000000"));
    QStringList names;
    const QMetaObject* mo = text.metaObject();
    // propertyOffset skips the inherited properties, and the meta-object lists the rest as they
    // are declared in the class. Moving, adding or renaming a property there makes this test fail.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        names << QString::fromLatin1(mo->property(i).name());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Text"), QStringLiteral("FontSize"), QStringLiteral("FontFamily"),
                                  QStringLiteral("FontStyle"), QStringLiteral("FontVertPosition"),
                                  QStringLiteral("FontHorzPosition"), QStringLiteral("FontColor"),
                                  QStringLiteral("BackColor")}));
}

TEST(PageText, StoredMembersOfFramesAndPagesInOrder)
{
    auto names = [](const QMetaObject* mo, int from) {
        QStringList list;
        for (int i = from; i < mo->propertyCount(); ++i)
            list << QString::fromLatin1(mo->property(i).name());
        return list;
    };
    const QMetaObject* frame = &TCustomizedFrame::staticMetaObject;
    EXPECT_EQ(names(frame, frame->propertyOffset()),
              (QStringList{"ImageEffects", "Image", "Width", "Height", "PositionX", "PositionY", "RotationAngle",
                           "TypeFrame", "FrameBorder", "TextBloc"}));
    const QMetaObject* page = &TCustomizedPage::staticMetaObject;
    // Counting from the end of TImageSource's properties takes in those declared by classes
    // between it and TCustomizedPage, which propertyOffset would leave out.
    EXPECT_EQ(names(page, TImageSource::staticMetaObject.propertyCount()),
              (QStringList{"Frames", "PageNum", "TplTervalo"}));
    const QMetaObject* border = &TFrameBorder::staticMetaObject;
    EXPECT_EQ(names(border, border->propertyOffset()),
              (QStringList{"ClipartFrame", "BorderThickness", "BorderColor"}));
    const QMetaObject* clip = &TClipartFrame::staticMetaObject;
    EXPECT_EQ(names(clip, clip->propertyOffset()),
              (QStringList{"BorderBottom", "BorderLeft", "BorderRight", "BorderTop", "DpiX", "DpiY", "Image"}));
}
