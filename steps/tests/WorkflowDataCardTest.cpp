#include "StepsTestSupport.h"

#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pricing/ProductPrice.h"
#include "order/products/TemplateProduct.h"
#include "service/catalog/TemplatesInfo.h"
#include "service/catalog/VisualsInfos.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include "interfaces/records/ScrapFrame2.h"
#include <QSet>
#include <gtest/gtest.h>

namespace {
QList<int> idsOf(const std::shared_ptr<IArcList<Tirage2*>>& list)
{
    QList<int> ids;
    for (Tirage2* product : *list)
        ids << product->Id();
    return ids;
}

QList<TOrderImageBase*> picturesOf(TCustomizedPageBase* page)
{
    QList<TOrderImageBase*> list;
    for (TCustomizedFrame* frame : *page->FramesList())
        if (TWorkflowDataProductBase::frameFillable(frame))
            list << (TWorkflowDataProductBase::frameEmpty(frame) ? nullptr : frame->GetImage());
    return list;
}
} // namespace

class WorkflowDataCardTest : public StepsCatalogTest {
protected:
    void SetUp() override
    {
        StepsCatalogTest::SetUp();
        if (HasFatalFailure())
            return;
        card = WorkflowDataCard(steps.get());
    }
    void TearDown() override
    {
        card.reset();
        StepsCatalogTest::TearDown();
    }
    TTemplateTervaloData* templateOf(int id)
    {
        for (TTemplateTervaloData* tpl : *card->getCardTemplateTervaloDataList())
            if (tpl->TplTervalo()->Id() == id)
                return tpl;
        return nullptr;
    }
    void waitForLayouts(int theme)
    {
        ASSERT_TRUE(testsupport::waitFor(
            [&]() { return steps->LoadWebSvcTemplateTervaloInfo(theme, 102, 152); }, 30000));
    }

    std::shared_ptr<TWorkflowDataProductCardImpl> card;
};

// Themes, products and From prices of the demo shop's cards and designer prints.
TEST_F(WorkflowDataCardTest, ThemesProductsAndFromPrices)
{
    EXPECT_EQ(card->getCardThemeList(), (QList<int>{7, 3, 101}));
    EXPECT_TRUE(card->hasCards());
    EXPECT_TRUE(card->hasDesignerPrints());
    // The year planner's product (type 1 only) is no card.
    EXPECT_EQ(idsOf(card->getCardProductList()), (QList<int>{201, 202}));
    EXPECT_EQ(idsOf(card->getDesignerPrintProductList()), (QList<int>{205}));
    card->setCardTheme(3);
    EXPECT_EQ(idsOf(card->getCardProductListForTheme()), (QList<int>{201, 202}));

    TProductPrice from;
    card->getMinPrice(from);
    EXPECT_EQ(from.price, Currency::fromDouble(1.5));
    card->getMinPrice(TTemplateProduct::DesignerPrint, from);
    EXPECT_EQ(from.price, Currency::fromDouble(6.9));

    // In French the single-sided template is offered; its product matches exactly.
    steps->fLang = QStringLiteral("fr");
    card->setCardTheme(7);
    TTemplateTervaloData* french = templateOf(302);
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(card->getCardProductFromTemplateTervaloData(french)->Id(), 202);
    EXPECT_EQ(card->getCardTheme(), 7);
}

// A two-sided card filled from the customer's pictures: the full-page
// landscape frame under the design takes the first landscape picture, the
// two portrait windows the first portrait picture and, none being left, the
// next landscape one.
TEST_F(WorkflowDataCardTest, AutofillACard)
{
    card->setCardTheme(3);
    waitForLayouts(3);
    TTemplateTervaloData* tpl = templateOf(303);
    ASSERT_NE(tpl, nullptr);
    TTemplateProduct* product = order->TemplateProductAdd(card->getCardProductFromTemplateTervaloData(tpl), 1);
    card->templatesInfo()->BuildClassicTemplate(steps.get(), product, tpl);
    card->setCurrentCardProduct(product);
    std::vector<TOrderImageBase*> photos = samplePictures(30);
    for (TOrderImageBase* img : photos)
        adopt(product->ImageUsedAdd(img));
    ASSERT_EQ(product->GetPagesList()->Count(), 2);
    EXPECT_EQ(card->getMinPhotos(), product->GetNbCustomizableFrames());

    card->autofillUserFramesToDo();
    card->autofillUserFramesToCheck();
    EXPECT_EQ(picturesOf(product->GetPagesList()->GetItem(0)),
              (QList<TOrderImageBase*>{photos[0], photos[2], photos[1]}));
    EXPECT_TRUE(card->isUsingImage(photos[2]));
    EXPECT_FALSE(card->isUsingImage(photos[5]));
}

// A background tile's preview is filled from the preview pictures.
TEST_F(WorkflowDataCardTest, PreviewFilledFromPreviewPictures)
{
    card->setCardTheme(3);
    waitForLayouts(3);
    std::vector<std::shared_ptr<TOrderImageFile>> shown;
    for (int i = 0; i < 3; ++i)
        shown.push_back(std::make_shared<TOrderImageFile>(QStringLiteral("demo:/p%1").arg(i),
                                                          picture(QStringLiteral("p%1").arg(i), 60, 90, Qt::blue)));
    TWorkflowDataProductBase::PreviewImageProvider = [&](IMainFrame*, int& index,
                                                         std::shared_ptr<void>& keepAlive) -> TOrderImageBase* {
        if (index >= int(shown.size()))
            return nullptr;
        keepAlive = shown[size_t(index)];
        return shown[size_t(index++)].get();
    };
    TTemplateTervaloData* tpl = templateOf(303);
    std::unique_ptr<TTemplateProduct> preview = card->getPreview(steps->GetWebSvcTemplateProducts()->findById(201), tpl);
    EXPECT_TRUE(card->completePreview(preview.get(), tpl));
    // Three portrait pictures for the full-page frame and the two windows.
    EXPECT_EQ(picturesOf(preview->GetPagesList()->GetItem(0)),
              (QList<TOrderImageBase*>{shown[2].get(), shown[0].get(), shown[1].get()}));
    EXPECT_EQ(order->GetTemplateProducts().size(), 0);
    TWorkflowDataProductBase::PreviewImageProvider = nullptr;
}

// The design step's cliparts and borders come in reverse order of the
// decoration list; a decoration that is the picture of a hidden border, and
// a name that is no plain file name, are left out.
TEST_F(WorkflowDataCardTest, ClipartsAndBordersFromTheDecorationList)
{
    TScrapInfosList list;
    for (const char* name : {"star.png", "heart.png", "frame-gold.png", "../evil.png", "frame-wood.png"})
        list.Add(new TScrapInfos(QString::fromLatin1(name), QStringLiteral("md5")));
    QList<ScrapFrame2*> borders;
    for (const char* name : {"frame-gold.png", "frame-wood.png"}) {
        auto* border = new ScrapFrame2();
        border->SetNom(QString::fromLatin1(name));
        border->SetPictureVisible(QString::fromLatin1(name) == QStringLiteral("frame-gold.png"));
        borders << border;
    }
    list.SetFrames(borders);
    QDir().mkpath(steps->Config()->CalcCacheScrapPath());
    list.SetDirty();
    list.SaveToXmlFile(steps.get());

    QStringList cliparts;
    for (const auto& clipart : card->getClipartList())
        cliparts << clipart->Image()->GetImageID();
    EXPECT_EQ(cliparts, (QStringList{"scrap:/frame-gold.png", "scrap:/heart.png", "scrap:/star.png"}));
    EXPECT_EQ(card->getClipartFrameList().size(), 2u);
}
