// The card and designer-print roads' screens with the demo shop's
// catalogue: the themes ("*-card-themes", "*-designer-themes"), the formats
// of a theme ("*-card-size"), the designs of a format with their previews
// filled with sample photographs ("*-card-backgrounds"), and the design step
// on a card and a designer print holding sample photographs and a text
// ("*-design-card", "*-design-designer").
#include "ShotStage.h"

#include "interfaces/records/QDRtemplateTervalo2.h"
#include "order/catalog/CatalogLists.h"
#include "order/core/PrintOrder.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/TextBloc.h"
#include "order/products/TemplateProduct.h"
#include "service/catalog/TemplatesInfo.h"
#include "shell/main/MainNavi.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"

#include <QDir>
#include <QThread>

#include <cstdio>
#include <typeindex>

namespace {

using shots::runQueue;
using shots::saveShot;
using shots::settle;

// Shows one step, named by its class, and returns whether its picture was written. The step is
// entered directly instead of through the ones before it, so the workflow's maximum is moved to it
// first.
bool showStep(TMainNavi& window, TSampleDataSource& source, const char* ctrlClass, const QDir& dir, const QString& name)
{
    const TWorkflowStep step = TWorkflowStepClasses::Step(QLatin1String(ctrlClass));
    window.setWorkflowStepMax(step);
    window.goWorkflowStep(step, false);
    runQueue(window);
    // Closed only after the queue has run, so that a popup opened by a queued task goes too and
    // does not cover the picture.
    window.popupCloseAll();
    settle(window, source);
    return saveShot(window, dir, name);
}

// A card of the design, as the background step makes it, with pictures and a text.
void makeCard(TMainNavi& window, TSampleDataSource& source, Tirage2* format, TTemplateTervaloData* tpl,
              const QString& text)
{
    auto card = WorkflowDataCard(&window);
    TTemplateProduct* product = window.GetOrder()->TemplateProductAdd(format, 1);
    product->SetTplType(card->getMode());
    card->templatesInfo()->BuildClassicTemplate(&window, product, tpl);
    card->setCurrentCardProduct(product);
    card->addFrameUserIfNeeded();
    // Six pictures at most, or all of them when there are fewer. The product gets raw pointers
    // while the source keeps its own smart pointers, so the source has to stay alive as long as
    // the product shows them.
    for (size_t i = 0; i < source.pictures.size() && i < 6; ++i)
        product->ImageUsedAdd(source.pictures[i].get());
    // Runs after the pictures are added, since they are what it fills from, and before the text
    // frame exists.
    card->autofillUserFrames(false);
    TCustomizedPageBase* page = product->GetPagesList()->GetItem(0);
    auto* frame = new TCustomizedFrame(page);
    // Fractions of the page keep the text centred near the bottom in any format: on a 200 by 100
    // page the frame is 160 by 14 at (20, 80), leaving 20 on either side and 6 below.
    frame->SetWidth(page->PageWidth() * 0.8f);
    frame->SetHeight(page->PageHeight() * 0.14f);
    frame->SetPositionX(page->PageWidth() * 0.1f);
    frame->SetPositionY(page->PageHeight() * 0.8f);
    auto* bloc = new TTextBloc();
    bloc->SetText(text);
    bloc->SetFontSize(page->PageHeight() * 0.045);
    bloc->SetFontHorzPosition(qdrPages::TTextAlign::Center);
    frame->SetTextBloc(bloc);
    page->FrameAdd(frame);
}

bool shootCardsStaged(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    shots::TShotPictures pictures;
    // Without sample pictures the shots are skipped, which does not count as a failure.
    if (!shots::stagePictures(window, pictures))
        return true;
    std::shared_ptr<TSampleDataSource> source = pictures.source;
    // Each call hands out the picture at the caller's index and moves the index on: with three
    // pictures, 0, 1 and 2 give one each, then 3 gives null and stays 3. The provider is static
    // and holds the source by shared pointer, so it has to be cleared at the end for the source to
    // be released.
    TWorkflowDataProductBase::PreviewImageProvider = [source](IMainFrame*, int& index,
                                                             std::shared_ptr<void>& keepAlive) -> TOrderImageBase* {
        if (source->pictures.empty() || index >= int(source->pictures.size()))
            return nullptr;
        keepAlive = source;
        return source->pictures[size_t(index++)].get();
    };
    StepsWorkflowDataRegister();
    bool ok = true;
    for (bool designer : {false, true}) {
        // Drops the card data, so that the second round does not start from the first one's
        // choices.
        window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), nullptr);
        window.setWorkflowType(designer ? TWorkflowDesignerPrint : TWorkflowCard);
        auto card = WorkflowDataCard(&window);
        card->setMode(designer ? TTemplateProduct::DesignerPrint : TTemplateProduct::ClassicTemplate);
        const QString road = designer ? QStringLiteral("designer") : QStringLiteral("card");
        ok &= showStep(window, *source, "TCtrlProductChoiceCardGroups", outDir, prefix + road + QStringLiteral("-themes"));
        const int theme = designer ? 101 : 3;
        card->setCardTheme(theme);
        if (!designer)
            ok &= showStep(window, *source, "TCtrlProductSizeCard", outDir, prefix + QStringLiteral("card-size"));
        Tirage2* format = window.GetWebSvcTemplateProducts()->findById(designer ? 205 : 202);
        card->setCardProduct(format);
        // The designs' frame layouts come from the shop first.
        for (int i = 0; i < 1500; ++i) {
            bool ready = true;
            for (TTemplateTervaloData* tpl : *card->getCardTemplateTervaloDataList()) {
                QDRtemplateTervalo2* record = tpl->TplTervalo();
                ready &= window.LoadWebSvcTemplateTervaloInfo(record->Type_(), record->LargeurPapier(),
                                                              record->HauteurPapier());
            }
            if (ready)
                break;
            runQueue(window);
            QThread::msleep(20);
        }
        if (!designer)
            ok &= showStep(window, *source, "TCtrlCardBackground", outDir, prefix + QStringLiteral("card-backgrounds"));
        const auto templates = card->getCardTemplateTervaloDataList();
        // No product has been made yet at this point, so skipping the rest of the round leaves
        // nothing to remove from the order.
        if (templates->Count() == 0) {
            std::fprintf(stderr, "the demo shop has no design of theme %d\n", theme);
            ok = false;
            continue;
        }
        makeCard(window, *source, format, templates->GetItem(0),
                 designer ? QStringLiteral("Summer by the sea") : QStringLiteral("Happy holidays!"));
        ok &= showStep(window, *source, "TCtrlDesignCard", outDir, prefix + QStringLiteral("design-") + road);
        // The design step is left before its product is deleted, and the current product is
        // cleared last because the deletion reads it.
        window.goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlTileChoiceHomeProducts")), false);
        runQueue(window);
        window.GetOrder()->TemplateProductDel(card->getCurrentCardProduct(), false);
        card->setCurrentCardProduct(nullptr);
    }
    window.setWorkflowType(TWorkflowNone);
    window.setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), nullptr);
    TWorkflowDataProductBase::PreviewImageProvider = nullptr;
    window.setWorkflowData(WorkflowDataSourceClass(), nullptr);
    return ok;
}

} // namespace

bool shootCards(TMainNavi& window, const QDir& outDir, const QString& prefix)
{
    try {
        return shootCardsStaged(window, outDir, prefix);
    } catch (const std::exception& e) {
        // An exception skips the clean-up at the end of the staged function, so the static
        // provider is cleared here as well.
        std::fprintf(stderr, "card shots: %s\n", e.what());
        TWorkflowDataProductBase::PreviewImageProvider = nullptr;
        return false;
    }
}
