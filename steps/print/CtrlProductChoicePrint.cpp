/*
 * Runs the print steps where the customer picks a format group, a surface or a finish, all on one
 * shared base. The base turns the subclass's groupIdChoiceList into tiles, and a click on a tile
 * reaches the subclass's onChoiceClick. That handler stores the picked id in the print workflow
 * data first and only then calls goStep, so the next step opens with the choice already recorded.
 * On opening, an empty list throws, while a list of one is applied through the GUI queue without a
 * click.
 */
#include "steps/print/CtrlProductChoicePrint.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "shell/navigation/WorkflowTable.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataPrint.h"
#include "widgets/styled/StyledControl.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A choice without picture: its name large, then the "From" price and the
// description, on a card.
void buildChoiceTile(QWidget* root)
{
    // Style parts are found by object name, as findPart does for the picture tile, so renaming one
    // here cuts it off from the code that looks it up.
    auto* frame = new QWidget(root);
    frame->setObjectName(QStringLiteral("background"));
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(8);
    auto* resize = new QWidget(frame);
    resize->setObjectName(QStringLiteral("layoutresize"));
    auto* resizeLayout = new QVBoxLayout(resize);
    resizeLayout->setContentsMargins(0, 0, 0, 0);
    auto* image = new TSvgImagePart(resize);
    image->setObjectName(QStringLiteral("image"));
    resizeLayout->addWidget(image);
    // This stretch and the equal one after the labels share the spare height, which keeps the
    // content vertically centred.
    layout->addStretch(1);
    layout->addWidget(resize, 0);
    for (const char* name : {"text", "description", "pricetext"}) {
        auto* label = new QLabel(frame);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // Mouse events pass through the label to what lies beneath, so a click on the text still
        // counts for the tile.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
        layout->addWidget(label);
    }
    layout->addStretch(1);
}

void registerChoiceStyles()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TStyleRegistry::Register(QStringLiteral("productprintfinish"), buildChoiceTile);
}

} // namespace

TProductChoicePrintButton::TProductChoicePrintButton(TGroupIdChoice* choice, QWidget* parent)
    : TProductButton(nullptr, parent), fChoiceId(choice)
{
    // The style has to be registered before the next line asks for it by name; the static flag
    // makes later tiles skip the registration.
    registerChoiceStyles();
    SetStyleLookup(QStringLiteral("productprintfinish"));
}

TCtrlProductChoicePrintBase::TCtrlProductChoicePrintBase(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlProductChoiceBase(mainFrame, tabItem)
{
    fGrid.buttonWidthMax = 360;
}

void TCtrlProductChoicePrintBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlProductChoiceBase::OnOpen(mainFrame);
    if (fMain->QDRdesign() != qdrd_mobile)
        setPageTitle(pageTitle());
    const std::vector<TTileButton*>& tiles = buttonList();
    if (tiles.empty())
        throw EappBase(QStringLiteral("No choice found"));
    if (tiles.size() != 1)
        return;
    // Once the step is the window's current one, so that hiding it hides this step.
    std::weak_ptr<TCtrlScreenBase> self = shared_from_this();
    fMain->GuiQueueAddCall(
        [self]() {
            // By the time the queue runs, the step may be gone or its tiles rebuilt, so both are
            // tested again. The weak pointer keeps the queued call from prolonging the step's
            // life.
            auto step = std::dynamic_pointer_cast<TCtrlProductChoicePrintBase>(self.lock());
            if (step && step->fButtonList.size() == 1)
                step->onOneChoice();
        },
        false);
}

TProductChoicePrintButton* TCtrlProductChoicePrintBase::getNewProductChoiceButton(TGroupIdChoice* choice)
{
    auto* tile = new TProductChoicePrintButton(choice, fLayoutContainer);
    tile->hide();
    tile->setText(choice->Name());
    tile->setDescription(choice->FullDescription(fMain));
    tile->setPriceTxt(choice->PriceAsString(fMain));
    // The tile and this handler hold the bare choice pointer, so the entries behind
    // groupIdChoiceList must outlive the tiles.
    connect(tile, &TFloatingButtonImage::clicked, this, [this, choice] { onChoiceClick(choice); });
    return tile;
}

void TCtrlProductChoicePrintBase::buildButtonList()
{
    TGroupIdChoiceList& choices = groupIdChoiceList();
    int index = 0;
    for (TGroupIdChoice* choice : choices) {
        TProductChoicePrintButton* tile = getNewProductChoiceButton(choice);
        // Names count from 1 in list order: the first tile is ButtonPrintChoice1, the second
        // ButtonPrintChoice2.
        tile->setObjectName(QStringLiteral("ButtonPrintChoice%1").arg(++index));
        fButtonList.push_back(tile);
    }
    // A card a little wider than high.
    fGrid.buttonWidth = 320;
    fGrid.buttonHeight = 220;
}

void TCtrlProductChoicePrintBase::onOneChoice()
{
    // The cast result is used unchecked because buildButtonList fills the list with this tile
    // type, and the caller has made sure that there is exactly one.
    auto* tile = dynamic_cast<TProductChoicePrintButton*>(fButtonList.front());
    // Goes through the same handler as a real click, so the stored data and the next step cannot
    // differ between the two.
    onChoiceClick(tile->fChoiceId);
    fMain->workflowStepCurrentHide();
}

void TCtrlProductChoicePrintBase::goStep(const char* ctrlClass)
{
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QLatin1String(ctrlClass)), true);
}

// ---- format group -------------------------------------------------------------

void TCtrlProductChoicePrintGroup::OnGetTopBarTitle(QString& text)
{
    text = ltxtSelectFormat.Text();
}

QString TCtrlProductChoicePrintGroup::pageTitle() const
{
    return ltxtChooseAPrintFormat.Text();
}

TGroupIdChoiceList& TCtrlProductChoicePrintGroup::groupIdChoiceList()
{
    return WorkflowDataPrint(fMain)->getPrintGroupList();
}

void TCtrlProductChoicePrintGroup::onChoiceClick(TGroupIdChoice* choice)
{
    WorkflowDataPrint(fMain)->setGroup(choice->fGroupId);
    // The alternative workflow asks for the surface before the size; the normal one goes straight
    // to the size.
    goStep(fMain->isAltPrintWorkflow() ? "TCtrlProductChoicePrintSurface" : "TCtrlProductSizePrint");
}

// ---- surface ------------------------------------------------------------------

void TCtrlProductChoicePrintSurface::OnGetTopBarTitle(QString& text)
{
    text = ltxtSelectFinish.Text();
}

QString TCtrlProductChoicePrintSurface::pageTitle() const
{
    return ltxtChooseAPrintFinish.Text();
}

TGroupIdChoiceList& TCtrlProductChoicePrintSurface::groupIdChoiceList()
{
    // In this step the size is still to come, so the list can only be narrowed by the group; the
    // finish step narrows it by size instead.
    return WorkflowDataPrint(fMain)->getPrintFinishListWithGroupFilter();
}

void TCtrlProductChoicePrintSurface::onChoiceClick(TGroupIdChoice* choice)
{
    // Surface and finish are stored through the same setFinish; the two steps differ in their
    // filter and in the step that follows.
    WorkflowDataPrint(fMain)->setFinish(choice->fGroupId);
    goStep("TCtrlProductSizePrint");
}

// ---- finish -------------------------------------------------------------------

void TCtrlProductChoicePrintFinish::OnGetTopBarTitle(QString& text)
{
    text = ltxtSelectFinish.Text();
}

QString TCtrlProductChoicePrintFinish::pageTitle() const
{
    return ltxtChooseAPrintFinish.Text();
}

TGroupIdChoiceList& TCtrlProductChoicePrintFinish::groupIdChoiceList()
{
    return WorkflowDataPrint(fMain)->getPrintFinishListWithSizeFilter();
}

void TCtrlProductChoicePrintFinish::onChoiceClick(TGroupIdChoice* choice)
{
    WorkflowDataPrint(fMain)->setFinish(choice->fGroupId);
    goStep("TCtrlProductChoicePrintBorder");
}
