/*
 * Builds and runs the step in which the user edits a product's pages: OnOpen creates the picture
 * column, the canvas, the strip of pages and the tool column under fRoot, and OnClose takes them
 * down again. The canvas reports selection changes to OnFrameSelectedChanged, which stores the
 * frame in fFrameSelected, and the tool handlers work on that frame. An edit then goes through
 * frameAndOrderChanged or bordersChanged, which drop cached pictures, signal the changed order and
 * queue a repaint of the strip. Text being typed lives in a memo laid over the canvas and reaches
 * the frame only through SaveTextChanges, so code that leaves a frame or page calls that while
 * fFrameSelected still names the old frame.
 */
#include "design/designbase/CtrlDesignBase.h"

#include "design/canvas/QDRguiCustomizedPage.h"
#include "design/palette/ColorPalette.h"
#include "design/popups/CtrlPopupChangeClipart.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCard.h"
#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/sources/DataSourceImg.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "order/effects/ImageEffects.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPageBase.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"
#include "order/products/ProductBase.h"
#include "platform/gui/ScaleLayer.h"
#include "platform/gui/StyleLookup.h"
#include "widgets/drag/DraggedImage.h"
#include "widgets/fonts/PlatformExtensions.h"
#include "widgets/pictures/KDguiVarSizeListViewImgChoose.h"
#include "widgets/styled/StyledControl.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QCoreApplication>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The picture list of a design step: a tap goes to the step.
class TKDguiVarSizeListViewImgForCtrlDesign : public TKDguiVarSizeListViewImgDesignSel {
public:
    TKDguiVarSizeListViewImgForCtrlDesign(std::shared_ptr<IMainFrame> main, TCtrlDesignBase* ctrl, QWidget* parent)
        : TKDguiVarSizeListViewImgDesignSel(std::move(main), parent), fctrl(ctrl)
    {
        setObjectName(QStringLiteral("ListViewImages"));
    }
    // The base class handles the tap first, then the picture behind the tile goes to ImageChoose.
    // The cast leaves out list elements that are not picture tiles, so those get the base handling
    // and nothing more.
    void onItemClick(const IKDguiVarSizeItemBasePtr& element) override
    {
        TKDguiVarSizeListViewImgDesignSel::onItemClick(element);
        if (auto* picture = dynamic_cast<TKDguiVarSizeImgDesignSel*>(element.get()); picture && fctrl)
            fctrl->ImageChoose(picture->Image());
    }

private:
    // Borrowed: the step creates this list in OnOpen and passes itself in, and the list never
    // deletes it.
    TCtrlDesignBase* fctrl;
};

// The object name is more than a label: frameToolsRefresh tells the delete button from the other
// tools by it, textToolsRefresh matches the font buttons by it, toolRow picks a glyph from its
// ending and blocksScale looks up ButtonImagesJump. Renaming a button here means following the
// name through those places.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QString& style)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    platform::setStyleLookup(button, style);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Serves both the font box and the default font of a new text in ButtonAddTextClick, so a new text
// starts with the first family offered in the box. The list may be empty, which that caller checks
// before taking its first entry.
QStringList systemFonts()
{
    QStringList fonts;
    TPlatformExtensions::GetSystemFonts(fonts);
    return fonts;
}

QLabel* makeSection(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    platform::setStyleLookup(label, QStringLiteral("designToolSectionStyle"));
    return label;
}

} // namespace

// The step as the notifier of its clipart galleries (the column's and the
// popup's): the galleries' main-window form differs from the canvas's.
class TDesignClipartNotif : public IQDRguiClipartNotif {
public:
    explicit TDesignClipartNotif(TCtrlDesignBase* step) : fStep(step) {}
    std::shared_ptr<IMainFrame> mainFrame() override
    {
        // Aliasing constructor with an empty owner: the pointer satisfies the interface but counts
        // no references and never deletes the main window. Whoever keeps it must not outlive that
        // window.
        return std::shared_ptr<IMainFrame>(std::shared_ptr<IMainFrame>(), fStep->mainFrame());
    }
    TThreadTaskQueueBase* bitmapTaskQueue() override { return fStep->bitmapTaskQueue(); }
    IClipart* getClipartImageByIndice(int index) override
    {
        const std::vector<IClipart*> list = fStep->getClipartImageList();
        // An index outside the list gives null instead of reading past the end. The list is built
        // anew on each call, so an index is only meaningful against the current card data.
        return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
    }
    std::vector<IClipart*> getClipartImageList() override { return fStep->getClipartImageList(); }
    void addImgIntoCustomizedPage(IClipart* clipart) override { fStep->addImgIntoCustomizedPage(clipart); }

private:
    // The step owns this notifier through fClipartNotif, so the back pointer stays valid for as
    // long as the notifier exists.
    TCtrlDesignBase* fStep;
};

// ---- host panel ---------------------------------------------------------------------

TPanelPageFrame::TPanelPageFrame(TCtrlDesignBase* controller, QWidget* parent)
    : QWidget(parent), fController(controller)
{
    setObjectName(QStringLiteral("PanelPageFrame"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(0);
    fCtrlCustomizedPage = new TQDRguiCustomizedPage(this);
    fCtrlCustomizedPage->setObjectName(QStringLiteral("CustomizedPage"));
    // The canvas reports selection, swap and edit requests to the step through this link, so it is
    // set before a page is ever put on the canvas.
    fCtrlCustomizedPage->setNotif(controller);
    fCtrlCustomizedPage->MagnetTargetCreate();
    fCtrlCustomizedPage->setPagePlacement(TPagePlacement::PageCenter);
    layout->addWidget(fCtrlCustomizedPage);
}

void TPanelPageFrame::SetCurrentPage(TCustomizedPageBase* page)
{
    fCtrlCustomizedPage->setCurrentPage(page);
}

TCustomizedPageBase* TPanelPageFrame::GetCurrentPage() const
{
    return fCtrlCustomizedPage->CurrentPage();
}

void TPanelPageFrame::refreshPage()
{
    fCtrlCustomizedPage->contentRepaint();
}

bool TPanelPageFrame::SelectFirstFrame()
{
    return fCtrlCustomizedPage->SelectFirstFrame();
}

// The result tells whether the request could be met on the page now shown. Null clears the
// selection and counts as success; a frame of another page gives false and changes nothing, which
// setFrameSelected takes as the sign to turn the page and try again.
bool TPanelPageFrame::SetCurrentFrame(TCustomizedFrame* frame)
{
    if (!frame) {
        fCtrlCustomizedPage->FrameUnselect();
        return true;
    }
    if (frame->Page() != fCtrlCustomizedPage->CurrentPage())
        return false;
    fCtrlCustomizedPage->SetFrameSelected(frame);
    return true;
}

// Null means the page is not on screen, and callers then report the change to the main window
// directly. The test of page itself matters: without it a null page would match a canvas that
// shows no page.
TQDRguiCustomizedPage* TPanelPageFrame::pageControlFromPage(TCustomizedPageBase* page) const
{
    return page && fCtrlCustomizedPage->CurrentPage() == page ? fCtrlCustomizedPage : nullptr;
}

// ---- step ---------------------------------------------------------------------------

TCtrlDesignBase::TCtrlDesignBase(IMainFrame* mainFrame, QWidget* tabItem)
    : TCtrlStepBase(mainFrame, tabItem), fClipartNotif(std::make_unique<TDesignClipartNotif>(this))
{
    // Only the interval is set here; ImageChoose starts the timer when a tapped picture has no
    // frame to go to, and onGuiEffectTick stops it.
    fTimerGuiEffect.setInterval(kBlinkMs);
    connect(&fTimerGuiEffect, &QTimer::timeout, this,
            [this] { guarded("TCtrlDesignBase.TimerGuiEffectTimer", [this] { onGuiEffectTick(); }); });
}

TCtrlDesignBase::~TCtrlDesignBase()
{
    // Covers a step destroyed without OnClose. The canvases let go of their pages before the
    // widgets are deleted; when OnClose has already run, the tracked root pointer is null and the
    // delete does nothing.
    fTimerGuiEffect.stop();
    if (fPanelPageFrame)
        for (TQDRguiCustomizedPage* canvas : fPanelPageFrame->Canvases())
            canvas->setCurrentPage(nullptr);
    delete fRoot.data();
}

// Searches the whole tree below fRoot by object name. The result is null before OnOpen, after
// OnClose and for a part this step does not have, so callers test it.
QWidget* TCtrlDesignBase::findPart(const QString& name) const
{
    return fRoot ? fRoot->findChild<QWidget*>(name) : nullptr;
}

void TCtrlDesignBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    QWidget* tab = fStepTabItem;
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    // The step has its own back and next buttons in the overview bar, so the main window's
    // breadcrumb is put away here and brought back in OnClose.
    fMain->setWorkflowBreadCrumbVisible(false);

    fRoot = new QWidget(tab);
    fRoot->setObjectName(QStringLiteral("LayoutDesign"));
    auto* grid = new QGridLayout(fRoot);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    // ---- picture column
    fLayoutImages = new QWidget(fRoot);
    fLayoutImages->setObjectName(QStringLiteral("LayoutImages"));
    platform::setStyleLookup(fLayoutImages, QStringLiteral("designImagesColumnStyle"));
    fLayoutImages->setFixedWidth(230);
    auto* images = new QVBoxLayout(fLayoutImages);
    images->setContentsMargins(8, 8, 8, 8);
    auto* imageButtons = new QHBoxLayout();
    QPushButton* jump = makeButton(fLayoutImages, QStringLiteral("ButtonImagesJump"), ltxtJump.Text(),
                                   QStringLiteral("btnfloatinglowsubtitle"));
    connect(jump, &QPushButton::clicked, this,
            [this] { guarded("TCtrlDesignBase.ButtonImagesJumpClick", [this] { ButtonImagesJumpClick(); }); });
    imageButtons->addWidget(jump);
    images->addLayout(imageButtons);
    fImagesBox = new QScrollArea(fLayoutImages);
    fImagesBox->setObjectName(QStringLiteral("ScrollBoxImages"));
    fImagesBox->setFrameShape(QFrame::NoFrame);
    fImagesBox->setStyleSheet(TStyleRegistry::ListStyleSheet());
    images->addWidget(fImagesBox, 1);
    // A non-owning shared pointer again: the list wants a shared_ptr, while the step holds the
    // main window as a plain pointer and must not take part in its lifetime.
    std::shared_ptr<IMainFrame> main(std::shared_ptr<IMainFrame>(), fMain);
    fListViewImages = new TKDguiVarSizeListViewImgForCtrlDesign(main, this, nullptr);
    fListViewImages->attachToScrollArea(fImagesBox);
    IWorkflowDataSourcePtr source = WorkflowDataSourceOf(fMain);
    // Without a photo source in the workflow the pictures are grouped by date. The registration
    // made for feeding the list is taken back in OnClose.
    fListViewImages->feedProductImages(source ? source->ImageGroupBy() : TPhotoSourceGroupBy::psgb_date);
    // The grid has three columns: pictures in 0, the page in 1 and tools in 2. The side columns
    // span rows 0 and 1, while column 1 splits them into page area and overview bar; rows 2 and 3
    // of column 1 hold the mobile button rows.
    grid->addWidget(fLayoutImages, 0, 0, 2, 1);

    // ---- page area
    auto* pageArea = new QWidget(fRoot);
    pageArea->setObjectName(QStringLiteral("LayoutPageArea"));
    fLayoutPageArea = pageArea;
    // The page area is a plain QWidget, so its resize events are caught in eventFilter and passed
    // to LayoutPageAreaResize from there.
    pageArea->installEventFilter(this);
    auto* area = new QVBoxLayout(pageArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(4);
    fPanelPageFrame = pageFrameCreate(pageArea);
    // Concrete steps choose the look through pageFrameStyle; the card step, for instance, answers
    // productsizecalendarannual.
    platform::setStyleLookup(fPanelPageFrame, pageFrameStyle());
    area->addWidget(fPanelPageFrame, 1);
    auto* paging = new QHBoxLayout();
    paging->setContentsMargins(10, 0, 10, 0);
    fButtonBack = makeButton(pageArea, QStringLiteral("ButtonBack"), ltxtPreviousPage.Text(),
                             QStringLiteral("btnfloatinglowsubtitle"));
    fTextPagging = new QLabel(pageArea);
    fTextPagging->setObjectName(QStringLiteral("TextPagging"));
    fTextPagging->setAlignment(Qt::AlignCenter);
    fTextPagging->setMinimumWidth(110);
    fButtonNext = makeButton(pageArea, QStringLiteral("ButtonNext"), ltxtNextPage.Text(),
                             QStringLiteral("btnfloatinglowsubtitle"));
    fTextDragDropInfo = new QLabel(ltxtDragAndDropToAddOrChangePhotos.Text(), pageArea);
    fTextDragDropInfo->setObjectName(QStringLiteral("TextDragDropInfo"));
    fTextDragDropInfo->setAlignment(Qt::AlignCenter);
    QPushButton* removeAll = makeButton(pageArea, QStringLiteral("ButtonRemoveAll"), ltxtRemoveAllPhotos.Text(),
                                        QStringLiteral("btnfloatinglowsubtitle"));
    QPushButton* autofill = makeButton(pageArea, QStringLiteral("ButtonAutofill"), ltxtAutofill.Text(),
                                       QStringLiteral("btnfloatinglowsubtitle"));
    paging->addWidget(removeAll);
    paging->addWidget(autofill);
    paging->addStretch(1);
    paging->addWidget(fButtonBack);
    paging->addWidget(fTextPagging);
    paging->addWidget(fButtonNext);
    paging->addStretch(1);
    area->addWidget(fTextDragDropInfo);
    area->addLayout(paging);
    connect(fButtonBack.data(), &QPushButton::clicked, this,
            [this] { guarded("TCtrlDesignBase.ButtonBackClick", [this] { ButtonBackClick(); }); });
    connect(fButtonNext.data(), &QPushButton::clicked, this,
            [this] { guarded("TCtrlDesignBase.ButtonNextClick", [this] { ButtonNextClick(); }); });
    connect(removeAll, &QPushButton::clicked, this,
            [this] { guarded("TCtrlDesignBase.ButtonRemoveAllClick", [this] { ButtonRemoveAllClick(); }); });
    connect(autofill, &QPushButton::clicked, this,
            [this] { guarded("TCtrlDesignBase.ButtonAutofillClick", [this] { ButtonAutofillClick(); }); });
    grid->addWidget(pageArea, 0, 1);

    // ---- overview bar: go back, the strip, next step
    auto* nav = new QWidget(fRoot);
    nav->setObjectName(QStringLiteral("LayoutOverviewNav"));
    platform::setStyleLookup(nav, QStringLiteral("designOverviewNavStyle"));
    // A fixed height also sets the minimum height, and blocksScale reads minimumHeight as the
    // bar's design height. Setting the height another way would break that measure.
    nav->setFixedHeight(mobile ? kOverviewNavHeightMobile : kOverviewNavHeight);
    auto* navRow = new QHBoxLayout(nav);
    navRow->setContentsMargins(6, 4, 6, 4);
    QPushButton* goBack = makeButton(nav, QStringLiteral("ButtonBreadcrumbPrevious"), ltxtGoBack.Text(),
                                     QStringLiteral("breadcrumbBtnPrev"));
    QPushButton* nextStep = makeButton(nav, QStringLiteral("ButtonBreadcrumbNext"), ltxtNextStep.Text(),
                                       QStringLiteral("breadcrumbBtnNext"));
    fHorzScrollBoxOverview = new QScrollArea(nav);
    fHorzScrollBoxOverview->setObjectName(QStringLiteral("HorzScrollBoxOverview"));
    platform::setStyleLookup(fHorzScrollBoxOverview, QStringLiteral("HorzScrollBoxSmallStyle"));
    fHorzScrollBoxOverview->setFrameShape(QFrame::NoFrame);
    fHorzScrollBoxOverview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps its own width and may grow past the view, which is what makes it scroll
    // sideways. A resizable widget would be fitted to the view instead.
    fHorzScrollBoxOverview->setWidgetResizable(false);
    fLayoutPagesCommand = new QWidget(nav);
    fLayoutPagesCommand->setObjectName(QStringLiteral("LayoutPagesCommand"));
    auto* pagesCommand = new QVBoxLayout(fLayoutPagesCommand);
    pagesCommand->setContentsMargins(0, 0, 0, 0);
    pagesCommand->setSpacing(2);
    // Builds one row of round button and caption and appends it to the column, so the order of the
    // calls is the order on screen. The button is returned for the caller to connect.
    auto pageCommand = [&](const QString& name, const QString& textName, const QString& caption,
                           const QString& style, const QString& glyph) {
        auto* rowWidget = new QWidget(fLayoutPagesCommand);
        auto* rowLayout = new QHBoxLayout(rowWidget);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        QPushButton* b = makeButton(rowWidget, name, glyph, style);
        b->setFixedSize(34, 34);
        b->setToolTip(caption);
        auto* label = new QLabel(caption, rowWidget);
        label->setObjectName(textName);
        rowLayout->addWidget(b);
        rowLayout->addWidget(label);
        pagesCommand->addWidget(rowWidget);
        return b;
    };
    fButtonPageAdd = pageCommand(QStringLiteral("ButtonPageAdd"), QStringLiteral("TextPageAdd"), ltxtAddPage.Text(),
                                 QStringLiteral("btnfloatingwhitemore"), QStringLiteral("+"));
    fButtonPageRemove = pageCommand(QStringLiteral("ButtonPageRemove"), QStringLiteral("TextPageRemove"),
                                    ltxtRemovePage.Text(), QStringLiteral("btnfloatingwhiteless"),
                                    QStringLiteral("\u2212"));
    connect(fButtonPageAdd.data(), &QPushButton::clicked, this,
            [this] { guarded("TCtrlDesignBase.ButtonPageAddClick", [this] { ButtonPageAddClick(); }); });
    connect(fButtonPageRemove.data(), &QPushButton::clicked, this,
            [this] { guarded("TCtrlDesignBase.ButtonPageRemoveClick", [this] { ButtonPageRemoveClick(); }); });
    // In the mobile design the same two actions sit in the row unfolded by "More", so this column
    // stays hidden there even for steps that have page commands.
    fLayoutPagesCommand->setVisible(hasPageCommands() && !mobile);
    navRow->addWidget(goBack);
    navRow->addWidget(fHorzScrollBoxOverview, 1);
    navRow->addWidget(fLayoutPagesCommand);
    navRow->addWidget(nextStep);
    connect(goBack, &QPushButton::clicked, this,
            [this] { guarded("TCtrlDesignBase.ButtonBreadcrumbPreviousClick", [this] { fMain->goWorkflowPrevious(true); }); });
    // Runs the same handler as the complete button of the right column, so both save the text
    // being typed before the workflow moves and both choose the direction by
    // hasCompleteProductButton.
    connect(nextStep, &QPushButton::clicked, this,
            [this] { guarded("TCtrlDesignBase.ButtonBreadcrumbNextClick", [this] { ButtonCompleteClick(); }); });
    grid->addWidget(nav, 1, 1);

    // ---- right column
    fPanelRightColumn = new QWidget(fRoot);
    fPanelRightColumn->setObjectName(QStringLiteral("PanelRightColumn"));
    platform::setStyleLookup(fPanelRightColumn, QStringLiteral("PanelRightColumnStyle1"));
    fPanelRightColumn->setFixedWidth(kRightColumnWidth);
    auto* right = new QVBoxLayout(fPanelRightColumn);
    right->setContentsMargins(10, 10, 10, 10);
    right->setSpacing(6);
    fButtonCompleteProduct = makeButton(fPanelRightColumn, QStringLiteral("ButtonCompleteProduct"), QString(),
                                        QStringLiteral("btnfloatingblack"));
    fButtonCompleteProduct->setVisible(hasCompleteProductButton());
    connect(fButtonCompleteProduct.data(), &QPushButton::clicked, this,
            [this] { guarded("TCtrlDesignBase.ButtonCompleteClick", [this] { ButtonCompleteClick(); }); });
    right->addWidget(fButtonCompleteProduct);
    auto* categories = new QWidget(fPanelRightColumn);
    categories->setObjectName(QStringLiteral("LayoutOptionsCategories"));
    auto* catRow = new QVBoxLayout(categories);
    catRow->setContentsMargins(0, 0, 0, 0);
    catRow->setSpacing(4);
    fButtonOptionsCategoryBorder = makeButton(categories, QStringLiteral("ButtonOptionsCategoryBorder"),
                                              ltxtFrameEffects.Text(), QStringLiteral("designCategoryStyle"));
    fButtonOptionsCategoryText = makeButton(categories, QStringLiteral("ButtonOptionsCategoryText"),
                                            ltxtAddTextFrame.Text(), QStringLiteral("designCategoryStyle"));
    fButtonOptionsCategoryClipart = makeButton(categories, QStringLiteral("ButtonOptionsCategoryClipart"),
                                               ltxtAddAClipart.Text(), QStringLiteral("designCategoryStyle"));
    for (QPushButton* b : {fButtonOptionsCategoryBorder.data(), fButtonOptionsCategoryText.data(),
                           fButtonOptionsCategoryClipart.data()}) {
        // Qt flips the checked state of a checkable button on each click by itself; categoryClick
        // then sets it again from the category really open. The click passes true for byClick,
        // which is what lets a second click close the panel.
        b->setCheckable(true);
        catRow->addWidget(b);
        connect(b, &QPushButton::clicked, this,
                [this, b] { guarded("TCtrlDesignBase.ButtonOptionsCategoryClick", [this, b] { categoryClick(b, true); }); });
    }
    right->addWidget(categories);
    auto* options = new QWidget(fPanelRightColumn);
    fLayoutOptionsList = options;
    options->setObjectName(QStringLiteral("LayoutOptionsList"));
    auto* optionsCol = new QVBoxLayout(options);
    optionsCol->setContentsMargins(0, 0, 0, 0);
    right->addWidget(options, 1);

    // Frame and photo tools.
    fPanelFrameTools = new QWidget(options);
    fPanelFrameTools->setObjectName(QStringLiteral("LayoutFrameTools"));
    auto* tools = new QGridLayout(fPanelFrameTools);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setVerticalSpacing(4);
    int row = 0;
    // Makes a captioned line of tool buttons and adds them to group, through which
    // frameToolsRefresh later enables or disables them. The glyph follows the end of the object
    // name: ButtonPhotoRotate1Left gets the left-turn arrow, ButtonPhotoZoomOut the minus sign,
    // and a name with none of the four endings, such as ButtonEditImage, gets a dot.
    auto toolRow = [&](const QString& label, std::vector<std::pair<QString, std::function<void()>>> buttons,
                       std::vector<QPointer<QPushButton>>& group) {
        tools->addWidget(new QLabel(label, fPanelFrameTools), row, 0);
        int col = 1;
        for (auto& [name, action] : buttons) {
            QPushButton* b = makeButton(fPanelFrameTools, name, QString(), QStringLiteral("btnfloatinglowimage"));
            b->setText(name.endsWith(QStringLiteral("Left"))    ? QStringLiteral("\u21BA")
                       : name.endsWith(QStringLiteral("Right")) ? QStringLiteral("\u21BB")
                       : name.endsWith(QStringLiteral("Out"))   ? QStringLiteral("\u2212")
                       : name.endsWith(QStringLiteral("In"))    ? QStringLiteral("+")
                                                                : QStringLiteral("\u2022"));
            b->setFixedSize(40, 32);
            b->setToolTip(label);
            connect(b, &QPushButton::clicked, this, [this, action] {
                guarded("TCtrlDesignBase.FrameToolClick", [this, action] {
                    // A swap still waiting for its second picture is called off before any tool
                    // acts, so it cannot be completed later on a frame that was meanwhile turned
                    // or deleted. The swap button passes here too and then starts a new swap.
                    if (TQDRguiCustomizedPage* canvas = getPageControlSelected())
                        canvas->swapFrameSelectedCancel();
                    action();
                });
            });
            tools->addWidget(b, row, col++);
            group.push_back(b);
        }
        ++row;
    };
    // Headings span three columns because a tool line takes at most three: its caption and two
    // buttons. Headings and lines share the counter row, so each has to advance it or the next one
    // would land in the same cell.
    tools->addWidget(makeSection(fPanelFrameTools, ltxtFrameTools.Text()), row++, 0, 1, 3);
    toolRow(ltxtMoveToFront.Text(), {{QStringLiteral("ButtonFrameForeground"), [this] { ButtonFrameForegroundClick(); }}},
            fFrameToolButtons);
    // Positive degrees are the left turn throughout: the left buttons pass 90 or 1, the right ones
    // -90 or -1, for frames and photos alike.
    toolRow(ltxtRotateFrame90Deg.Text(),
            {{QStringLiteral("ButtonFrameRotate90Left"), [this] { frameRotate(90); }},
             {QStringLiteral("ButtonFrameRotate90Right"), [this] { frameRotate(-90); }}},
            fFrameToolButtons);
    toolRow(ltxtRotateFrame1Deg.Text(),
            {{QStringLiteral("ButtonFrameRotate1Left"), [this] { frameRotate(1); }},
             {QStringLiteral("ButtonFrameRotate1Right"), [this] { frameRotate(-1); }}},
            fFrameToolButtons);
    toolRow(ltxtDeleteFrame.Text(), {{QStringLiteral("ButtonFrameDelete"), [this] { ButtonFrameDeleteClick(); }}},
            fFrameToolButtons);
    tools->addWidget(makeSection(fPanelFrameTools, ltxtPhotoTools.Text()), row++, 0, 1, 3);
    toolRow(ltxtRotatePhoto90Deg.Text(),
            {{QStringLiteral("ButtonPhotoRotate90Left"), [this] { photoRotate(90); }},
             {QStringLiteral("ButtonPhotoRotate90Right"), [this] { photoRotate(-90); }}},
            fPhotoToolButtons);
    toolRow(ltxtRotatePhoto1Deg.Text(),
            {{QStringLiteral("ButtonPhotoRotate1Left"), [this] { photoRotate(1); }},
             {QStringLiteral("ButtonPhotoRotate1Right"), [this] { photoRotate(-1); }}},
            fPhotoToolButtons);
    toolRow(ltxtZoom.Text(),
            {{QStringLiteral("ButtonPhotoZoomOut"), [this] { photoZoom(false); }},
             {QStringLiteral("ButtonPhotoZoomIn"), [this] { photoZoom(true); }}},
            fPhotoToolButtons);
    toolRow(ltxtEditImage.Text(), {{QStringLiteral("ButtonEditImage"), [this] { ButtonEditImageClick(); }}},
            fPhotoToolButtons);
    toolRow(ltxtSwapImages.Text(), {{QStringLiteral("ButtonSwapImages"), [this] { ButtonSwapImagesClick(); }}},
            fPhotoToolButtons);
    // The row after the last tool takes the spare height, which keeps the lines together at the
    // top of a tall column.
    tools->setRowStretch(row, 1);
    optionsCol->addWidget(fPanelFrameTools);

    // Border effects.
    fPanelBorderTools = new QWidget(options);
    fPanelBorderTools->setObjectName(QStringLiteral("LayoutBorderEffects"));
    auto* border = new QVBoxLayout(fPanelBorderTools);
    border->setContentsMargins(0, 0, 0, 0);
    border->addWidget(makeSection(fPanelBorderTools, ltxtBorderThickness.Text()));
    fSpinBoxBorderThickness = new QSpinBox(fPanelBorderTools);
    fSpinBoxBorderThickness->setObjectName(QStringLiteral("SpinBoxBorderThickness"));
    // Zero is a real choice here, not just the lower end: setBorderThickness removes the border
    // for it.
    fSpinBoxBorderThickness->setRange(0, 200);
    fSpinBoxBorderThickness->setSingleStep(5);
    border->addWidget(fSpinBoxBorderThickness);
    // Lets a step insert its own border options between thickness and colour; they go into the
    // layout at this point, so the call cannot be moved without moving them on screen.
    initBorderEffectsOptionsBeforeClipart(border);
    border->addWidget(makeSection(fPanelBorderTools, ltxtBorderColor.Text()));
    fComboColorBoxBorder = new TColorPalette(fPanelBorderTools, false);
    fComboColorBoxBorder->setObjectName(QStringLiteral("ComboColorBoxBorder"));
    fComboColorBoxBorder->setFixedSize(60, 30);
    fComboColorBoxBorder->SetColor(0xFF000000u);
    border->addWidget(fComboColorBoxBorder);
    border->addStretch(1);
    optionsCol->addWidget(fPanelBorderTools);
    // Connected after range and start colour are set, so building the panel does not run the
    // change handlers. Later changes made by code are held off by fBorderChangePaused.
    connect(fSpinBoxBorderThickness.data(), &QSpinBox::valueChanged, this, [this](int v) {
        guarded("TCtrlDesignBase.SpinBoxBorderThicknessChange", [this, v] { SpinBoxBorderThicknessChange(v); });
    });
    connect(fComboColorBoxBorder.data(), &TColorPalette::OnChange, this, [this] {
        guarded("TCtrlDesignBase.ComboColorBoxBorderChange",
                [this] { ComboColorBoxBorderChange(fComboColorBoxBorder->GetColor()); });
    });

    // Text effects.
    fPanelTextTools = new QWidget(options);
    fPanelTextTools->setObjectName(QStringLiteral("LayoutTextEffects"));
    auto* text = new QVBoxLayout(fPanelTextTools);
    text->setContentsMargins(0, 0, 0, 0);
    text->addWidget(makeSection(fPanelTextTools, ltxtFont.Text()));
    fComboBoxFontFamily = new QComboBox(fPanelTextTools);
    fComboBoxFontFamily->setObjectName(QStringLiteral("ComboBoxFontFamily"));
    for (const QString& family : systemFonts()) {
        fComboBoxFontFamily->addItem(family);
        // Each family name is drawn in its own typeface in the drop-down list.
        fComboBoxFontFamily->setItemData(fComboBoxFontFamily->count() - 1, QFont(family), Qt::FontRole);
    }
    text->addWidget(fComboBoxFontFamily);
    text->addWidget(makeSection(fPanelTextTools, ltxtFontSizeMm.Text()));
    fSpinBoxFontSize = new QDoubleSpinBox(fPanelTextTools);
    fSpinBoxFontSize->setObjectName(QStringLiteral("SpinBoxFontSize"));
    fSpinBoxFontSize->setRange(1, 200);
    // The same 5 mm that textToolsRefresh shows when no text is selected.
    fSpinBoxFontSize->setValue(5);
    text->addWidget(fSpinBoxFontSize);
    // Each colour under its caption: side by side the captions are cut on a
    // narrow column.
    auto* colours = new QGridLayout();
    colours->setContentsMargins(0, 0, 0, 0);
    colours->addWidget(new QLabel(ltxtFontColor.Text(), fPanelTextTools), 0, 0);
    fComboColorBoxFontColor = new TColorPalette(fPanelTextTools, false);
    fComboColorBoxFontColor->setObjectName(QStringLiteral("ComboColorBoxFontColor"));
    fComboColorBoxFontColor->setFixedSize(50, 28);
    colours->addWidget(fComboColorBoxFontColor, 1, 0);
    colours->addWidget(new QLabel(ltxtBackgroundColor.Text(), fPanelTextTools), 0, 1);
    fComboColorBoxFontBackgroundColor = new TColorPalette(fPanelTextTools, true);
    fComboColorBoxFontBackgroundColor->setObjectName(QStringLiteral("ComboColorBoxFontBackgroundColor"));
    fComboColorBoxFontBackgroundColor->setFixedSize(50, 28);
    colours->addWidget(fComboColorBoxFontBackgroundColor, 1, 1);
    text->addLayout(colours);
    auto* styleRow = new QHBoxLayout();
    // styles and actions are parallel lists joined by index: entry 3, ButtonFontPositionLeft,
    // belongs to the fourth action. An insertion in one needs the same insertion in the other, and
    // a new name also needs a branch in textToolsRefresh to show its state.
    const std::vector<std::pair<QString, QString>> styles = {
        {QStringLiteral("ButtonFontBold"), QStringLiteral("B")},
        {QStringLiteral("ButtonFontItalic"), QStringLiteral("I")},
        {QStringLiteral("ButtonFontUnderline"), QStringLiteral("U")},
        {QStringLiteral("ButtonFontPositionLeft"), QStringLiteral("\u2190")},
        {QStringLiteral("ButtonFontPositionCenter"), QStringLiteral("\u2194")},
        {QStringLiteral("ButtonFontPositionRight"), QStringLiteral("\u2192")}};
    const std::vector<std::function<void()>> actions = {
        [this] { ButtonFontBoldClick(); },         [this] { ButtonFontItalicClick(); },
        [this] { ButtonFontUnderlineClick(); },    [this] { ButtonFontPositionLeftClick(); },
        [this] { ButtonFontPositionCenterClick(); }, [this] { ButtonFontPositionRightClick(); }};
    for (size_t i = 0; i < styles.size(); ++i) {
        QPushButton* b = makeButton(fPanelTextTools, styles[i].first, styles[i].second,
                                    QStringLiteral("btnfloatinglowimage"));
        b->setFixedSize(32, 32);
        // Copied so that the connection holds its own function; the actions list is local to
        // OnOpen and gone by the time the button is clicked.
        auto action = actions[i];
        connect(b, &QPushButton::clicked, this,
                [this, action] { guarded("TCtrlDesignBase.TextToolClick", [action] { action(); }); });
        styleRow->addWidget(b);
        fTextStyleButtons.push_back(b);
    }
    text->addLayout(styleRow);
    text->addStretch(1);
    optionsCol->addWidget(fPanelTextTools);
    // Filling an empty combo box already changes its current text, so the connection waits until
    // the families are in. Otherwise the handler would run while the remaining text tools are
    // still being made.
    connect(fComboBoxFontFamily.data(), &QComboBox::currentTextChanged, this, [this](const QString& family) {
        guarded("TCtrlDesignBase.ComboBoxFontFamilyChange", [this, family] { ComboBoxFontFamilyChange(family); });
    });
    connect(fSpinBoxFontSize.data(), &QDoubleSpinBox::valueChanged, this, [this](double v) {
        guarded("TCtrlDesignBase.SpinBoxFontSizeChange", [this, v] { SpinBoxFontSizeChange(v); });
    });
    connect(fComboColorBoxFontColor.data(), &TColorPalette::OnChange, this, [this] {
        guarded("TCtrlDesignBase.ComboColorBoxFontColorChange",
                [this] { ComboColorBoxFontColorChange(fComboColorBoxFontColor->GetColor()); });
    });
    connect(fComboColorBoxFontBackgroundColor.data(), &TColorPalette::OnChange, this, [this] {
        guarded("TCtrlDesignBase.ComboColorBoxFontBackgroundColorChange", [this] {
            ComboColorBoxFontBackgroundColorChange(fComboColorBoxFontBackgroundColor->GetColor());
        });
    });
    // Cliparts: a tap adds the clipart to the page shown.
    fPanelClipartTools = new QWidget(options);
    fPanelClipartTools->setObjectName(QStringLiteral("LayoutClipartEffects"));
    auto* clipart = new QVBoxLayout(fPanelClipartTools);
    clipart->setContentsMargins(0, 0, 0, 0);
    auto* clipartBox = new QScrollArea(fPanelClipartTools);
    clipartBox->setObjectName(QStringLiteral("VertScrollBoxPresentationLayoutListClipart"));
    clipartBox->setFrameShape(QFrame::NoFrame);
    clipartBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clipartBox->setWidgetResizable(true);
    // The gallery gets the notifier as a plain pointer. It was created in the constructor and
    // belongs to the step, so the gallery has to go before the step does.
    fCtrlClipart = new TQDRguiClipart(fClipartNotif.get());
    fCtrlClipart->setObjectName(QStringLiteral("ClipartGallery"));
    clipartBox->setWidget(fCtrlClipart);
    clipart->addWidget(clipartBox, 1);
    optionsCol->addWidget(fPanelClipartTools);
    // Drives categoryClick: at most one of these panels is open, and its button is shown pressed.
    // The frame tools are left out on purpose of the table's rule, since they appear when no
    // category is open; addOptionCategory appends further pairs.
    fCategories = {{fButtonOptionsCategoryBorder, fPanelBorderTools},
                   {fButtonOptionsCategoryText, fPanelTextTools},
                   {fButtonOptionsCategoryClipart, fPanelClipartTools}};
    grid->addWidget(fPanelRightColumn, 0, 2, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);

    // ---- mobile rows: the main commands, and "More" unfolds the others
    fLayoutProductOptionsMobileMore = new QWidget(fRoot);
    fLayoutProductOptionsMobileMore->setObjectName(QStringLiteral("LayoutProductOptionsMobileMore"));
    fLayoutProductOptionsMobileMore->setFixedHeight(50);
    fLayoutProductOptionsMobile = new QWidget(fRoot);
    fLayoutProductOptionsMobile->setObjectName(QStringLiteral("LayoutProductOptionsMobile"));
    fLayoutProductOptionsMobile->setFixedHeight(50);
    // context is kept as a bare pointer inside the connection, so callers must pass a string
    // literal or something else that lives as long as the button.
    auto mobileButton = [this](QWidget* row, const QString& name, const QString& caption, const char* context,
                               std::function<void()> action) {
        // Two short lines fit the 70 pixels of a row button better than one long one.
        QString label = caption;
        // Only the first space becomes a line break: a caption "Add text frame" would read "Add"
        // above "text frame". A caption of one word is left as it is.
        if (const int space = label.indexOf(QLatin1Char(' ')); space > 0)
            label[space] = QLatin1Char('\n');
        QPushButton* b = makeButton(row, name, label, QStringLiteral("btnfloatinglowsubtitle"));
        connect(b, &QPushButton::clicked, this, [context, action] { guarded(context, [&action] { action(); }); });
        return b;
    };
    // Positions count: refreshMobileButtonPosition takes entry 2 as the "More" button, so a new
    // button belongs after it or that index has to change too.
    fMobileRow = {
        mobileButton(fLayoutProductOptionsMobile, QStringLiteral("ButtonChangeLayoutMobile"), ltxtChangeLayout.Text(),
                     "TCtrlDesignBase.ButtonChangeLayoutMobileClick", [this] { ButtonChangeLayoutMobileClick(); }),
        mobileButton(fLayoutProductOptionsMobile, QStringLiteral("ButtonAddTextMobile"), ltxtAddText.Text(),
                     "TCtrlDesignBase.ButtonAddTextClick", [this] { ButtonAddTextClick(); }),
        mobileButton(fLayoutProductOptionsMobile, QStringLiteral("ButtonMoreMobile"), ltxtMore.Text(),
                     "TCtrlDesignBase.ButtonMoreMobileClick", [this] { ButtonMoreMobileClick(); })};
    // Used by index as well: entry 1 is the add-frame button and entries 3 and 4 are the page
    // commands hidden below for steps without them.
    fMobileRowMore = {
        mobileButton(fLayoutProductOptionsMobileMore, QStringLiteral("ButtonChangeBackgroundMobile"),
                     ltxtChangeBackground.Text(), "TCtrlDesignBase.ButtonChangeBackgroundMobileClick",
                     [this] { ButtonChangeBackgroundMobileClick(); }),
        mobileButton(fLayoutProductOptionsMobileMore, QStringLiteral("ButtonAddFrameMobile"), ltxtAddFrame.Text(),
                     "TCtrlDesignBase.ButtonAddFrameClick", [this] { ButtonAddFrameClick(); }),
        mobileButton(fLayoutProductOptionsMobileMore, QStringLiteral("ButtonAddClipartMobile"), ltxtAddClipart.Text(),
                     "TCtrlDesignBase.ButtonAddClipartMobileClick", [this] { openClipartPopup(); }),
        mobileButton(fLayoutProductOptionsMobileMore, QStringLiteral("ButtonAddPageMobile"), ltxtAddPage.Text(),
                     "TCtrlDesignBase.ButtonAddPageMobileClick", [this] { ButtonPageAddClick(); }),
        mobileButton(fLayoutProductOptionsMobileMore, QStringLiteral("ButtonRemovePageMobile"), ltxtRemovePage.Text(),
                     "TCtrlDesignBase.ButtonRemovePageMobileClick", [this] { ButtonPageRemoveClick(); })};
    for (const auto& b : fMobileRowMore)
        b->setFixedSize(70, 40);
    for (const auto& b : fMobileRow)
        b->setFixedSize(70, 40);
    if (!hasPageCommands()) {
        fMobileRowMore[3]->hide();
        fMobileRowMore[4]->hide();
    }
    fMobileRowMore[1]->setEnabled(canAddFrame());
    grid->addWidget(fLayoutProductOptionsMobileMore, 2, 1);
    grid->addWidget(fLayoutProductOptionsMobile, 3, 1);
    fLayoutProductOptionsMobileMore->hide();
    // The widgets of the other design are hidden, not left out, so handlers and refresh methods
    // find them in both designs.
    if (mobile) {
        fLayoutImages->hide();
        fPanelRightColumn->hide();
        fTextDragDropInfo->hide();
        removeAll->hide();
        autofill->hide();
        fButtonBack->setText(QStringLiteral("\u2039"));
        fButtonNext->setText(QStringLiteral("\u203A"));
    } else {
        fLayoutProductOptionsMobile->hide();
    }

    // ---- the in-place text editor
    fMemoText = new QPlainTextEdit(fPanelPageFrame->Canvas());
    fMemoText->setObjectName(QStringLiteral("MemoText"));
    platform::setStyleLookup(fMemoText, QStringLiteral("MemoFrameTextStyle"));
    fMemoText->setWordWrapMode(QTextOption::WordWrap);
    fMemoText->hide();

    // ---- the strip of pages
    fOverviewCtrl = createOverviewList(nullptr);
    fOverviewCtrl->fShowDesc = false;
    fOverviewCtrl->fDragEnabled = false;
    fOverviewCtrl->fItemNotif = this;
    fOverviewCtrl->setScrollBox(fHorzScrollBoxOverview, true);
    fHorzScrollBoxOverview->setWidget(fOverviewCtrl);

    // The root lies in the tab without a layout, so it is sized by hand here and again in
    // OnStepResize.
    fRoot->setGeometry(tab ? tab->rect() : QRect());
    fRoot->show();
    // The strip gets its items before the first page is shown, because showing a page marks its
    // item through itemOfPage and scrolls to it.
    fOverviewCtrl->UpdateControlList();
    goToAskedPageNum();
    // Starts with no category open: the three option panels are hidden and the frame tools shown.
    // The button states follow, since they depend on the page that is now on the canvas.
    categoryClick(nullptr);
    setCategoriesButtonEnabledStatus();
}

// Takes the step down in the reverse of its use: timer and memo first, then the canvases, the
// queued repaint and the picture feed, and the widgets last. Anything that can still call into the
// widgets has to be cut off before fRoot is deleted.
void TCtrlDesignBase::OnClose()
{
    fTimerGuiEffect.stop();
    memoHide();
    if (fPanelPageFrame)
        for (TQDRguiCustomizedPage* canvas : fPanelPageFrame->Canvases()) {
            // The selection is dropped and the pending order change flushed while each canvas
            // still has its page; the pages are detached further down.
            canvas->FrameUnselect();
            canvas->flushOrderChanged();
        }
    // Cancelled and also forgotten: overviewRepaintQueue adds nothing while it holds a task that
    // is not done, so a leftover one would block repaints after the step is opened again.
    if (fTaskOverviewRepaint) {
        fTaskOverviewRepaint->CancelAsk(false);
        fTaskOverviewRepaint.reset();
    }
    if (fListViewImages)
        if (IWorkflowDataSourcePtr source = WorkflowDataSourceOf(fMain))
            source->unregisterControlToFeed(fListViewImages->FeedTarget());
    fFrameSelected = nullptr;
    if (fPanelPageFrame)
        for (TQDRguiCustomizedPage* canvas : fPanelPageFrame->Canvases())
            canvas->setCurrentPage(nullptr);
    // Deletes everything OnOpen built under the root, the memo and the strip included.
    delete fRoot.data();
    fMain->setWorkflowBreadCrumbVisible(true);
    TCtrlStepBase::OnClose();
}

// The order matters: the root takes the new size, the blocks are scaled to it, and only then are
// the mobile rows centred and the strip laid out, since both work from the resulting widths. Calls
// that come before OnOpen or after OnClose find no root and return.
void TCtrlDesignBase::OnStepResize(QWidget*)
{
    QWidget* tab = fStepTabItem;
    if (!tab || !fRoot)
        return;
    fRoot->setGeometry(tab->rect());
    blocksScale();
    refreshMobileButtonPosition();
    if (fOverviewCtrl) {
        fOverviewCtrl->relayout();
        // The page shown stays in view of the strip laid out anew.
        for (TQDRguiOverviewBaseItem* item : fOverviewCtrl->Items())
            if (item->IsSelected())
                fOverviewCtrl->ensureItemVisible(item, 20, 0);
    }
    // The memo was placed in pixels for the old size. refreshTextFrame saves what was typed and,
    // if the memo was open, lays it over the frame again at the new scale.
    refreshTextFrame();
}

// Blocks are only ever shrunk: the factor starts at 1 and takes the smaller of the width and
// height ratios. In a step wide enough, a block 120 high with a limit of 60 gets 0.5, and with a
// limit of 10 the 0.083 is raised to 0.2. A step under 20 pixels high gives the right column a
// negative limit, and the lower bound catches that as well.
double TCtrlDesignBase::blockScale(double stepWidth, double heightLimit, double blockHeight)
{
    double s = 1;
    if (stepWidth - 5 < kBlocksDesignWidth)
        s = std::min(s, (stepWidth - 5) / kBlocksDesignWidth);
    if (blockHeight > heightLimit && blockHeight > 0)
        s = std::min(s, heightLimit / blockHeight);
    // A step too small to hold anything still gets a drawable block.
    return std::max(s, 0.2);
}

// Collects the blocks present in this step with the height each may take, then scales those that
// need it. Sizes are read from the tab, not from the blocks, so the result does not depend on
// earlier scaling.
void TCtrlDesignBase::blocksScale()
{
    QWidget* tab = fStepTabItem;
    if (!tab || !fRoot)
        return;
    const double w = tab->width();
    const double h = tab->height();
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    // A block's design height is taken once, before it is ever scaled.
    auto designHeight = [](QWidget* block, const std::function<double()>& measure) {
        // Stored on the widget as a property. Measuring again after a scaling would return the
        // shrunken height, and the block would then be judged by that instead of its design
        // height.
        QVariant v = block->property("blockDesignHeight");
        if (!v.isValid()) {
            // The style is applied first, because size hints depend on the fonts and margins it
            // sets.
            block->ensurePolished();
            v = measure();
            block->setProperty("blockDesignHeight", v);
        }
        return v.toDouble();
    };
    struct Block {
        QWidget* widget;
        double heightLimit;
        std::function<double()> measure;
    };
    // Limits are shares of the step's height. At 900 pixels the overview bar and the picture
    // column's own controls may take 90 each, the drag hint 50, the product options about 32 and
    // the right column 880.
    std::vector<Block> blocks;
    // In the mobile design the overview bar stands for the mobile page strip,
    // which keeps its size: only the home and kiosk designs shrink it.
    if (QWidget* nav = findPart(QStringLiteral("LayoutOverviewNav")); nav && !mobile)
        blocks.push_back({nav, h / 10, [nav] { return double(nav->minimumHeight()); }});
    if (fTextDragDropInfo)
        blocks.push_back({fTextDragDropInfo, h / 18, [this] { return double(fTextDragDropInfo->sizeHint().height()); }});
    if (fPanelRightColumn)
        blocks.push_back({fPanelRightColumn, h - 20, [] { return kRightColumnDesignHeight; }});
    // OnOpen makes no part of this name, so the block counts only in a step that adds one.
    if (QWidget* options = findPart(QStringLiteral("LayoutProductOptions")))
        blocks.push_back({options, h / 28, [options] { return double(options->sizeHint().height()); }});
    if (fLayoutImages) {
        // The picture column's own controls (its button row) take at most a
        // tenth of the height; the list below them takes what is left.
        QWidget* images = fLayoutImages;
        blocks.push_back({images, h / 10, [images] {
                              QWidget* jump = images->findChild<QWidget*>(QStringLiteral("ButtonImagesJump"));
                              const QMargins m = images->layout() ? images->layout()->contentsMargins() : QMargins();
                              return double((jump ? jump->sizeHint().height() : 0) + m.top() + m.bottom());
                          }});
    }
    bool changed = false;
    for (const Block& b : blocks) {
        // Hidden blocks, such as the side columns in the mobile design, are passed over and are
        // neither measured nor scaled.
        if (b.widget->isHidden())
            continue;
        const double s = blockScale(w, b.heightLimit, designHeight(b.widget, b.measure));
        // A resize that leaves the factor as it was causes no restyling and no new layout pass.
        if (std::abs(platform::appliedScale(b.widget) - s) < 1e-6)
            continue;
        platform::applyScaleStyled(b.widget, s);
        changed = true;
    }
    // The layout is carried out now and not at the next event, so the code that follows in
    // OnStepResize reads the final widths.
    if (changed && fRoot->layout())
        fRoot->layout()->activate();
}

// Only watches: the event always goes on to the base class, whose answer is returned, so the page
// area still handles its own resize.
bool TCtrlDesignBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == fLayoutPageArea.data())
        guarded("TCtrlDesignBase.LayoutPageAreaResize", [this] { LayoutPageAreaResize(); });
    return TCtrlStepBase::eventFilter(watched, event);
}

// Centres the visible buttons of both mobile rows by hand, then decides whether "More" is enabled.
// It has to run again whenever a row changes width or one of its buttons is shown or hidden.
void TCtrlDesignBase::refreshMobileButtonPosition()
{
    if (!fLayoutProductOptionsMobile || fLayoutProductOptionsMobile->isHidden())
        return;
    // Each row centred; hidden buttons take no place.
    auto layRow = [](QWidget* row, const std::vector<QPointer<QPushButton>>& buttons) {
        int n = 0;
        for (const auto& b : buttons)
            if (b && !b->isHidden())
                ++n;
        // Buttons are 70 wide with gaps of 10. Three of them in a row 360 wide take 230, so the
        // first starts at 65 and the others at 145 and 225, which leaves 65 on the right too.
        int x = (row->width() - 70 * n - 10 * (n - 1)) / 2;
        for (const auto& b : buttons) {
            if (!b || b->isHidden())
                continue;
            b->setGeometry(x, 5, 70, 40);
            x += 80;
        }
    };
    layRow(fLayoutProductOptionsMobile, fMobileRow);
    if (fLayoutProductOptionsMobileMore)
        layRow(fLayoutProductOptionsMobileMore, fMobileRowMore);
    // "More" is worth a tap only when one of its buttons can act.
    bool anyMore = false;
    for (const auto& b : fMobileRowMore)
        anyMore = anyMore || (b && !b->isHidden() && b->isEnabled());
    // Entry 2 is the "More" button; the size test covers a row that has not been filled.
    if (QPushButton* more = fMobileRow.size() > 2 ? fMobileRow[2].data() : nullptr)
        more->setEnabled(anyMore);
}

void TCtrlDesignBase::ButtonMoreMobileClick()
{
    if (!fLayoutProductOptionsMobileMore)
        return;
    // isHidden is read before the change, so the call flips the row: hidden becomes shown and the
    // reverse.
    fLayoutProductOptionsMobileMore->setVisible(fLayoutProductOptionsMobileMore->isHidden());
    // A row just shown gets its width only when the layout has run, and the centring below depends
    // on that width. User input is held back, so no further click can arrive in the middle of this
    // one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    refreshMobileButtonPosition();
}

void TCtrlDesignBase::ButtonChangeLayoutMobileClick()
{
    throw EToDo();
}

void TCtrlDesignBase::ButtonChangeBackgroundMobileClick()
{
    throw EToDo();
}

void TCtrlDesignBase::ButtonPageAddClick()
{
    throw EToDo();
}

void TCtrlDesignBase::ButtonPageRemoveClick()
{
    throw EToDo();
}

// Adds a category after OnOpen has built the right column; before that it returns null and leaves
// panel untouched. The panel moves into the options area, starts hidden and opens and closes like
// the built-in ones through fCategories. setCategoriesButtonEnabledStatus here sets the state of
// the three built-in buttons only, so the caller looks after the new one.
QPushButton* TCtrlDesignBase::addOptionCategory(const QString& name, const QString& caption, QWidget* panel)
{
    auto* categories = fPanelRightColumn ? fPanelRightColumn->findChild<QWidget*>(QStringLiteral("LayoutOptionsCategories"))
                                         : nullptr;
    if (!categories || !fLayoutOptionsList)
        return nullptr;
    QPushButton* b = makeButton(categories, name, caption, QStringLiteral("designCategoryStyle"));
    b->setCheckable(true);
    categories->layout()->addWidget(b);
    connect(b, &QPushButton::clicked, this,
            [this, b] { guarded("TCtrlDesignBase.ButtonOptionsCategoryClick", [this, b] { categoryClick(b, true); }); });
    panel->setParent(fLayoutOptionsList);
    fLayoutOptionsList->layout()->addWidget(panel);
    panel->setVisible(false);
    fCategories.emplace_back(b, panel);
    return b;
}

// ---- pages

void TCtrlDesignBase::goToPageIndex(int index)
{
    // An index out of range is brought to the nearest page: with five pages, 7 shows index 4 and
    // -1 shows index 0. A product without pages gets an empty canvas. The card step overrides this
    // and refuses such an index instead.
    const int count = pageCount();
    if (count <= 0) {
        fPanelPageFrame->SetCurrentPage(nullptr);
        pagingRefresh();
        return;
    }
    showPageIndex(std::clamp(index, 0, count - 1));
}

TPanelPageFrame* TCtrlDesignBase::pageFrameCreate(QWidget* parent)
{
    return new TPanelPageFrame(this, parent);
}

// Expects an index already checked against pageCount. The typed text is saved first, while
// fFrameSelected still names a frame of the page being left; the canvas then takes the new page,
// and the strip, paging and tools are brought into line with it.
void TCtrlDesignBase::showPageIndex(int index)
{
    SaveTextChanges(fFrameSelected);
    fCurrentPageIndex = index;
    TCustomizedPageBase* page = pageByIndex(index);
    fPanelPageFrame->SetCurrentPage(page);
    // The selected frame belonged to the page just left. It is cleared before the two refresh
    // calls below so that they see no selection and disable the frame and photo tools.
    fFrameSelected = nullptr;
    overviewMarkPage(page);
    pagingRefresh();
    frameToolsRefresh();
    setCategoriesButtonEnabledStatus();
}

void TCtrlDesignBase::overviewMarkPage(TCustomizedPageBase* page)
{
    if (fOverviewCtrl) {
        // The selection is the item's: a page out of view has no control,
        // and the one it takes when scrolled in shows it selected.
        TQDRguiOverviewBaseItem* shown = fOverviewCtrl->itemOfPage(page);
        // All items are set in one pass, so the mark of the page left goes off as that of the new
        // one goes on.
        for (TQDRguiOverviewBaseItem* item : fOverviewCtrl->Items())
            item->setSelected(item == shown);
        if (shown)
            fOverviewCtrl->ensureItemVisible(shown, 20, 0);
    }
}

// The index counts from 0: with four pages, index 3 leaves Back enabled and disables Next, because
// 3 + 1 is not below 4. Without pages the label is empty.
void TCtrlDesignBase::pagingRefresh()
{
    const int count = pageCount();
    if (fTextPagging)
        fTextPagging->setText(count > 0 ? getPageLabel(fCurrentPageIndex) : QString());
    if (fButtonBack)
        fButtonBack->setEnabled(fCurrentPageIndex > 0);
    if (fButtonNext)
        fButtonNext->setEnabled(fCurrentPageIndex + 1 < count);
}

void TCtrlDesignBase::ButtonNextClick()
{
    // Goes through goToPageIndex, so a step with its own rule for indexes applies it here as well.
    goToPageIndex(fCurrentPageIndex + 1);
}

void TCtrlDesignBase::ButtonBackClick()
{
    goToPageIndex(fCurrentPageIndex - 1);
}

// The text is saved before the workflow moves, as the memo goes away with the step. A step with a
// complete button goes on to the next step, one without it returns to the previous one.
void TCtrlDesignBase::ButtonCompleteClick()
{
    SaveTextChanges(fFrameSelected);
    if (hasCompleteProductButton())
        fMain->goWorkflowNext(true);
    else
        fMain->goWorkflowPrevious(true);
}

bool TCtrlDesignBase::topBarBtnValidGoBack()
{
    // Leaving by the top bar saves the typed text like the complete button does, but always goes
    // back. The answer true is fixed and says nothing about whether there was text to save.
    SaveTextChanges(fFrameSelected);
    fMain->goWorkflowPrevious(true);
    return true;
}

// The base raises EToDo, as does the autofill below: emptying and filling depend on the kind of
// product, and the concrete step overrides both, as the card step does.
void TCtrlDesignBase::ButtonRemoveAllClick()
{
    throw EToDo();
}

void TCtrlDesignBase::ButtonAutofillClick()
{
    throw EToDo();
}

void TCtrlDesignBase::OnOverviewItemClick()
{
    goToAskedPageNum();
}

// ---- selection

TCustomizedPageBase* TCtrlDesignBase::getPageSelected() const
{
    return fPanelPageFrame ? fPanelPageFrame->GetCurrentPage() : nullptr;
}

// Falls back to the panel's main canvas when none shows the selected page. A canvas returned here
// therefore does not prove that a page or frame is selected, and callers check that themselves.
TQDRguiCustomizedPage* TCtrlDesignBase::getPageControlSelected() const
{
    if (!fPanelPageFrame)
        return nullptr;
    if (TQDRguiCustomizedPage* canvas = pageControlFromPage(getPageSelected()))
        return canvas;
    return fPanelPageFrame->Canvas();
}

TQDRguiCustomizedPage* TCtrlDesignBase::pageControlFromPage(TCustomizedPageBase* page) const
{
    return fPanelPageFrame ? fPanelPageFrame->pageControlFromPage(page) : nullptr;
}

// Tries the page shown first and turns to the frame's own page only when that fails. A frame
// without a page cannot be reached that way and raises an error, as does one still not selectable
// after the turn. fFrameSelected is not assigned here but in OnFrameSelectedChanged.
void TCtrlDesignBase::setFrameSelected(TCustomizedFrame* frame)
{
    if (fPanelPageFrame->SetCurrentFrame(frame))
        return;
    if (!frame || !frame->Page())
        throw EappBase(QStringLiteral("TCtrlDesignBase.setFrameSelected: unexpected result"));
    // Pages are addressed by number here, not by the index used in goToPageIndex.
    goToPageNumber(frame->Page()->PageNum());
    if (!fPanelPageFrame->SetCurrentFrame(frame))
        throw EappBase(QStringLiteral("TCtrlDesignBase.setFrameSelected: unable to seek to frame"));
}

// Does nothing for a frame that is not the selected one. For the selected frame the step drops its
// pointer before the frame is gone, then refreshes the tools, which would otherwise still read
// from it.
void TCtrlDesignBase::onFrameDelete(TCustomizedFrame* frame)
{
    if (!frame || frame != fFrameSelected)
        return;
    // Hidden, not saved: saving would write the text into the frame that is being deleted.
    memoHide();
    if (fPanelPageFrame)
        fPanelPageFrame->Canvas()->FrameUnselect();
    fFrameSelected = nullptr;
    frameToolsRefresh();
    setCategoriesButtonEnabledStatus();
}

// Keeps the step in line with the canvas. The memo's text goes to the old frame before the pointer
// is replaced; afterwards tools, borders, text options and category buttons are all read from the
// new frame.
void TCtrlDesignBase::OnFrameSelectedChanged(TCustomizedFrame* frame)
{
    if (fFrameSelected != frame)
        SaveTextChanges(fFrameSelected);
    fFrameSelected = frame;
    // Selecting a text opens the text options, and leaving it closes them; another open category,
    // such as borders, is left to the enabled check at the end. These calls do not pass byClick,
    // so they never add a text or close a panel by repetition.
    if (frame && frame->isText())
        categoryClick(fButtonOptionsCategoryText);
    else if (fCurrentOptionCategory == fButtonOptionsCategoryText)
        categoryClick(nullptr);
    // The caption follows what a click will do: edit the effects of the selected text, or add a
    // text frame when none is selected.
    if (fButtonOptionsCategoryText)
        fButtonOptionsCategoryText->setText(frame && frame->isText() ? ltxtTextEffects.Text() : ltxtAddTextFrame.Text());
    frameToolsRefresh();
    borderToolsRefresh();
    textToolsRefresh();
    setCategoriesButtonEnabledStatus();
}

// The frame no longer exists, so the memo is dropped without saving and the pointer cleared before
// anything is refreshed.
void TCtrlDesignBase::OnFrameSelectedDeleted()
{
    memoHide();
    fFrameSelected = nullptr;
    frameToolsRefresh();
    setCategoriesButtonEnabledStatus();
    overviewRepaintQueue();
}

bool TCtrlDesignBase::canEditBorder() const
{
    // Also false while the border controls are being filled by code, so a change signalled during
    // that time is not taken for the user's.
    return fFrameSelected && fFrameSelected->isBorderEditable() && !fBorderChangePaused;
}

bool TCtrlDesignBase::canAddText()
{
    // Depends on the page alone, not on a selected frame. canAddFrame and the clipart category use
    // the same answer.
    TCustomizedPageBase* page = getPageSelected();
    return page && page->GetIsCustomizable();
}

bool TCtrlDesignBase::canAddFrame()
{
    return canAddText();
}

void TCtrlDesignBase::setCategoriesButtonEnabledStatus()
{
    if (fButtonOptionsCategoryBorder)
        fButtonOptionsCategoryBorder->setEnabled(canEditBorder());
    if (fButtonOptionsCategoryText)
        fButtonOptionsCategoryText->setEnabled(canAddText());
    if (fButtonOptionsCategoryClipart)
        fButtonOptionsCategoryClipart->setEnabled(canAddText());
    // An open category whose button has just been disabled is closed, for example the border
    // options when the selection moves to a frame whose border cannot be edited.
    if (fCurrentOptionCategory && !fCurrentOptionCategory->isEnabled())
        categoryClick(nullptr);
}

// Null closes all categories and brings back the frame tools. byClick separates a real click from
// a call by the code: only a click closes the category already open or adds a text, while a
// repeated call from OnFrameSelectedChanged leaves it open.
void TCtrlDesignBase::categoryClick(QPushButton* category, bool byClick)
{
    // A second click on the open category closes it.
    if (category && category == fCurrentOptionCategory && byClick)
        category = nullptr;
    // Worked out before fCurrentOptionCategory is overwritten, or the text category would always
    // look open already. Adding the text leads back into this method through the selection change,
    // but without byClick, so no second text is added.
    const bool openText = category == fButtonOptionsCategoryText && category != fCurrentOptionCategory;
    fCurrentOptionCategory = category;
    if (fPanelFrameTools)
        fPanelFrameTools->setVisible(category == nullptr);
    for (auto& [button, panel] : fCategories) {
        if (panel)
            panel->setVisible(category && button == category);
        // Sets the pressed look from the category really open, which undoes the flip Qt made when
        // the click closed it.
        if (button)
            button->setChecked(button == category);
    }
    if (category == fButtonOptionsCategoryBorder)
        borderToolsRefresh();
    if (category == fButtonOptionsCategoryText) {
        textToolsRefresh();
        // Opening text effects by hand adds a text when none is selected.
        if (openText && byClick && !(fFrameSelected && fFrameSelected->isText()))
            ButtonAddTextClick();
    }
}

// The delete button follows isDeletable, while the other frame tools need a frame that can be
// moved and resized, so a fixed frame may still be deletable. The photo tools need a replaceable
// picture that is present and valid. Without a selection all are disabled.
void TCtrlDesignBase::frameToolsRefresh()
{
    TCustomizedFrame* f = fFrameSelected;
    const bool frameOk = f && f->isMoveableAndResizable();
    for (const auto& b : fFrameToolButtons)
        if (b)
            b->setEnabled(b->objectName() == QStringLiteral("ButtonFrameDelete") ? f && f->isDeletable() : frameOk);
    const bool photoOk = f && f->isImageCustomizable() && f->GetImage() && f->GetIsImageValid();
    for (const auto& b : fPhotoToolButtons)
        if (b)
            b->setEnabled(photoOk);
}

// ---- frame and photo tools

void TCtrlDesignBase::ButtonFrameForegroundClick()
{
    if (TQDRguiCustomizedPage* canvas = getPageControlSelected(); canvas && fFrameSelected)
        canvas->bringToFrontFrameSelected();
}

void TCtrlDesignBase::ButtonFrameDeleteClick()
{
    // The toolbar has no popup to close, so it passes null; callers acting from a popup use the
    // other form.
    ButtonFrameDeleteClick(nullptr);
}

void TCtrlDesignBase::ButtonFrameDeleteClick(const std::shared_ptr<IMainPopupController>& popupToClose)
{
    if (TQDRguiCustomizedPage* canvas = getPageControlSelected(); canvas && fFrameSelected)
        canvas->removeFrameSelectedConfirm(popupToClose);
}

// Turns the frame itself, with the photo tools turning only the picture inside it. The angle is
// passed on unwrapped: 350 plus 90 hands 440 to SetRotationAngle. Size and position are checked
// after the turn and before the change is reported, so the repaint shows the checked frame.
void TCtrlDesignBase::frameRotate(float degrees)
{
    TCustomizedFrame* frame = fFrameSelected;
    TQDRguiCustomizedPage* canvas = getPageControlSelected();
    if (!frame || !canvas || !frame->isMoveableAndResizable())
        return;
    frame->SetRotationAngle(frame->RotationAngle() + degrees);
    canvas->checkFrameSizeAndPos(frame, TPointClickLocation::Rotate);
    frameAndOrderChanged(frame);
}

// Changes the picture's effects and leaves the frame's own angle alone. The framing is corrected
// before the change is reported, as the turn alters how the picture lies in the frame.
void TCtrlDesignBase::photoRotate(float degrees)
{
    TCustomizedFrame* frame = fFrameSelected;
    if (!frame || !frame->GetImageEffects() || !frame->GetIsImageValid())
        return;
    frame->GetImageEffects()->AngleAdd(degrees);
    effectFramingCorrect();
    imageEffectsChanged();
}

void TCtrlDesignBase::photoZoom(bool in)
{
    TCustomizedFrame* frame = fFrameSelected;
    if (!frame || !frame->GetImageEffects() || !frame->GetIsImageValid())
        return;
    // The factor multiplies the current zoom, so repeated clicks compound instead of adding equal
    // steps.
    frame->GetImageEffects()->ZoomMultiply(in ? kZoomIn : kZoomOut);
    effectFramingCorrect();
    imageZoomChanged();
}

void TCtrlDesignBase::ButtonEditImageClick()
{
    if (!fFrameSelected || !fFrameSelected->GetIsImageValid())
        return;
    // The step itself serves as the editor's data source through getCurrentImageData and the
    // methods near the end of the file. shared_from_this requires that the step is held by a
    // shared_ptr.
    imageEditorOpen(fMain, std::dynamic_pointer_cast<ICtrlImageEditor>(shared_from_this()));
}

void TCtrlDesignBase::ButtonSwapImagesClick()
{
    // Only starts the swap; the canvas reports the start and the end through
    // OnSwapFrameSelectedChanged, which changes the hint under the page.
    if (TQDRguiCustomizedPage* canvas = getPageControlSelected(); canvas && fFrameSelected)
        canvas->swapFrameSelectedStart();
}

void TCtrlDesignBase::effectFramingCorrect()
{
    if (fFrameSelected && fFrameSelected->GetImageEffects())
        fFrameSelected->GetImageEffects()->framingCorrect(fMain, fFrameSelected);
}

void TCtrlDesignBase::imageEffectsChanged()
{
    refreshFrame();
}

void TCtrlDesignBase::imageZoomChanged()
{
    refreshFrame();
}

void TCtrlDesignBase::refreshFrame()
{
    if (fFrameSelected)
        frameAndOrderChanged(fFrameSelected);
}

// ---- borders

void TCtrlDesignBase::borderToolsRefresh()
{
    if (!fSpinBoxBorderThickness || !fComboColorBoxBorder)
        return;
    // setValue signals a change just as typing does. Without the pause, merely selecting a frame
    // with a border of 7.6 would show 8 and write 8 back into the order.
    fBorderChangePaused = true;
    TFrameBorder* border = fFrameSelected ? fFrameSelected->FrameBorder() : nullptr;
    fSpinBoxBorderThickness->setValue(border ? int(std::lround(border->BorderThickness())) : 0);
    // The palette is given an opaque colour whatever the top byte holds: 0x00FF0000 becomes
    // 0xFFFF0000. Without a border it shows black and the thickness 0.
    fComboColorBoxBorder->SetColor(border ? border->BorderColor() | 0xFF000000u : 0xFF000000u);
    fBorderChangePaused = false;
}

// The frames a border change applies to. Here it is the selected frame or none; the handlers and
// bordersChanged accept a list, so a wider choice needs no change in them.
std::vector<TCustomizedFrame*> TCtrlDesignBase::borderTargets()
{
    if (fFrameSelected)
        return {fFrameSelected};
    return {};
}

// Zero removes the border, and any other value creates one when the frame has none, in the colour
// shown by the palette. An existing border keeps its colour and only changes thickness. Nothing is
// reported here; the caller calls bordersChanged once for all frames.
void TCtrlDesignBase::setBorderThickness(TCustomizedFrame* frame, int thickness)
{
    if (!frame || !frame->isBorderEditable())
        return;
    if (thickness != 0) {
        if (!frame->FrameBorder()) {
            auto* border = new TFrameBorder(frame, nullptr, fMain);
            border->SetBorderColor(fComboColorBoxBorder ? fComboColorBoxBorder->GetColor() : 0xFF000000u);
            frame->SetFrameBorder(border);
        }
        frame->FrameBorder()->SetBorderThickness(float(thickness));
    } else {
        frame->SetFrameBorder(nullptr);
    }
}

void TCtrlDesignBase::setBorderColor(TCustomizedFrame* frame, quint32 color)
{
    if (!frame || !frame->isBorderEditable())
        return;
    // A border made from a clipart is dropped, so the code below replaces it with a plain one that
    // can take the colour.
    if (frame->FrameBorder() && frame->FrameBorder()->ClipartFrame())
        frame->SetFrameBorder(nullptr);
    if (!frame->FrameBorder()) {
        auto* border = new TFrameBorder(frame, nullptr, fMain);
        // Choosing a colour with the thickness at 0 gives a border of 10, since one of 0 would not
        // be seen. With 25 in the box the new border is 25 thick.
        const int thickness = fSpinBoxBorderThickness ? fSpinBoxBorderThickness->value() : 0;
        border->SetBorderThickness(float(thickness > 0 ? thickness : 10));
        frame->SetFrameBorder(border);
    }
    frame->FrameBorder()->SetBorderColor(color);
}

void TCtrlDesignBase::bordersChanged(const std::vector<TCustomizedFrame*>& frames)
{
    // A single frame takes the ordinary path, which also repaints through the canvas that shows
    // its page.
    if (frames.size() == 1) {
        frameAndOrderChanged(frames.front());
        return;
    }
    // Many frames (a page or the whole book): the cached pictures go, the
    // order changes once and the screen repaints once, whatever their number.
    QSet<TCustomizedPageBase*> pages;
    // Pages are gathered in a set, so a page with twenty changed frames drops its own cached
    // picture once.
    for (TCustomizedFrame* frame : frames) {
        frame->CacheInvalidate(nullptr);
        if (frame->Page())
            pages.insert(frame->Page());
    }
    for (TCustomizedPageBase* page : pages)
        page->CacheInvalidate(nullptr);
    fMain->orderChanged();
    if (fFrameSelected && fCurrentOptionCategory == fButtonOptionsCategoryBorder)
        borderToolsRefresh();
    frameToolsRefresh();
    setCategoriesButtonEnabledStatus();
    refreshPageAndOverview();
}

void TCtrlDesignBase::SpinBoxBorderThicknessChange(int thickness)
{
    // Ignores changes made by borderToolsRefresh. canEditBorder also guarantees a selected frame
    // for what follows.
    if (fBorderChangePaused || !canEditBorder())
        return;
    const std::vector<TCustomizedFrame*> frames = borderTargets();
    for (TCustomizedFrame* frame : frames)
        setBorderThickness(frame, thickness);
    bordersChanged(frames);
}

void TCtrlDesignBase::ComboColorBoxBorderChange(quint32 color)
{
    if (fBorderChangePaused || !canEditBorder())
        return;
    const std::vector<TCustomizedFrame*> frames = borderTargets();
    for (TCustomizedFrame* frame : frames)
        setBorderColor(frame, color);
    // setBorderColor may just have made a border 10 thick, so the box is brought up to date, under
    // the pause to keep this from counting as a new thickness.
    if (TFrameBorder* border = fFrameSelected->FrameBorder(); border && fSpinBoxBorderThickness) {
        fBorderChangePaused = true;
        fSpinBoxBorderThickness->setValue(int(std::lround(border->BorderThickness())));
        fBorderChangePaused = false;
    }
    bordersChanged(frames);
}

// ---- texts

namespace {
// Null both without a frame and for a frame without text, so the text handlers need a single test.
TTextBloc* textOf(TCustomizedFrame* frame)
{
    return frame ? frame->TextBloc() : nullptr;
}
} // namespace

void TCtrlDesignBase::textToolsRefresh()
{
    TTextBloc* text = textOf(fFrameSelected);
    if (!fSpinBoxFontSize)
        return;
    // Blocks the change signals while the boxes are filled from the selected text. The two
    // palettes are not blocked, but their handlers return when the colour equals the one the text
    // already has.
    const QSignalBlocker a(fSpinBoxFontSize.data());
    const QSignalBlocker b(fComboBoxFontFamily.data());
    fSpinBoxFontSize->setValue(text ? text->FontSize() : 5);
    if (text)
        fComboBoxFontFamily->setCurrentText(text->FontFamily());
    if (text) {
        fComboColorBoxFontColor->SetColor(text->FontColor());
        fComboColorBoxFontBackgroundColor->SetColor(text->BackColor());
    }
    const TFontStyles styles = text ? text->FontStyle() : TFontStyles();
    const TTextAlign align = text ? text->FontHorzPosition() : TTextAlign::Leading;
    for (const auto& button : fTextStyleButtons) {
        if (!button)
            continue;
        // The state of each button is read from the text by the button's object name, so the order
        // of fTextStyleButtons does not matter.
        const QString n = button->objectName();
        bool on = false;
        if (n == QStringLiteral("ButtonFontBold"))
            on = styles.testFlag(qdrPages::fsBold);
        else if (n == QStringLiteral("ButtonFontItalic"))
            on = styles.testFlag(qdrPages::fsItalic);
        else if (n == QStringLiteral("ButtonFontUnderline"))
            on = styles.testFlag(qdrPages::fsUnderline);
        else if (n == QStringLiteral("ButtonFontPositionLeft"))
            on = align == TTextAlign::Leading;
        else if (n == QStringLiteral("ButtonFontPositionCenter"))
            on = align == TTextAlign::Center;
        else if (n == QStringLiteral("ButtonFontPositionRight"))
            on = align == TTextAlign::Trailing;
        setTextSettingButtonPressing(button, on);
        button->setEnabled(text != nullptr);
    }
}

// These buttons are not checkable; pressed or not is shown by the style name alone. It is set only
// when it differs, which spares restyling on each refresh.
void TCtrlDesignBase::setTextSettingButtonPressing(QPushButton* button, bool pressed)
{
    if (!button)
        return;
    const QString style = pressed ? QStringLiteral("btnfloatingblackimage") : QStringLiteral("btnfloatinglowimage");
    if (platform::styleLookup(button) != style)
        platform::setStyleLookup(button, style);
}

void TCtrlDesignBase::openEditTextPopup()
{
    if (!fFrameSelected || !fFrameSelected->isText())
        return;
    auto* host = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopUpEditText")));
    if (!host)
        return;
    // Text still in the memo is written to the frame first, so the popup opens on the current text
    // and not on the one before editing began.
    SaveTextChanges(fFrameSelected);
    auto self = std::dynamic_pointer_cast<ICtrlPopupEditTextNotif>(shared_from_this());
    fMain->popupAdd(ctrlCreate<TCtrlPopupEditText>(fMain, host, self));
}

// Run after a change to the font, colour or alignment. An open memo is saved, then closed, and
// placed again with the new look; without the save, placing it would reload the old text and lose
// what was typed. Whether it was open is noted first, because saving hides it.
void TCtrlDesignBase::refreshTextFrame()
{
    if (!fFrameSelected || !fFrameSelected->isText())
        return;
    const bool memoShown = fMemoText && fMemoText->isVisible();
    if (memoShown)
        SaveTextChanges(fFrameSelected);
    textToolsRefresh();
    frameAndOrderChanged(fFrameSelected);
    if (memoShown)
        replaceFrameSelectedByMemo();
}

void TCtrlDesignBase::ComboBoxFontFamilyChange(const QString& family)
{
    TTextBloc* text = textOf(fFrameSelected);
    // A value equal to the present one is dropped, so setting the box by code or choosing the same
    // font again does not mark the order as changed. The other text handlers follow the same rule.
    if (!text || text->FontFamily() == family)
        return;
    text->SetFontFamily(family);
    refreshTextFrame();
}

void TCtrlDesignBase::SpinBoxFontSizeChange(double mm)
{
    TTextBloc* text = textOf(fFrameSelected);
    // Sizes are fractional, so equality is tested with a small tolerance.
    if (!text || std::abs(text->FontSize() - mm) < 1e-9)
        return;
    text->SetFontSize(mm);
    refreshTextFrame();
}

void TCtrlDesignBase::ComboColorBoxFontColorChange(quint32 color)
{
    TTextBloc* text = textOf(fFrameSelected);
    if (!text || text->FontColor() == color)
        return;
    text->SetFontColor(color);
    refreshTextFrame();
}

void TCtrlDesignBase::ComboColorBoxFontBackgroundColorChange(quint32 color)
{
    TTextBloc* text = textOf(fFrameSelected);
    if (!text || text->BackColor() == color)
        return;
    text->SetBackColor(color);
    refreshTextFrame();
}

namespace {
// Flips one style and keeps the others: bold italic text with bold toggled becomes italic.
void toggleStyle(TTextBloc* text, TFontStyle style)
{
    TFontStyles styles = text->FontStyle();
    styles.setFlag(style, !styles.testFlag(style));
    text->SetFontStyle(styles);
}
void setAlign(TTextBloc* text, TTextAlign align)
{
    // The alignment already set goes back to the left.
    text->SetFontHorzPosition(text->FontHorzPosition() == align ? TTextAlign::Leading : align);
}
} // namespace

void TCtrlDesignBase::ButtonFontBoldClick()
{
    if (TTextBloc* text = textOf(fFrameSelected)) {
        toggleStyle(text, qdrPages::fsBold);
        refreshTextFrame();
    }
}

void TCtrlDesignBase::ButtonFontItalicClick()
{
    if (TTextBloc* text = textOf(fFrameSelected)) {
        toggleStyle(text, qdrPages::fsItalic);
        refreshTextFrame();
    }
}

void TCtrlDesignBase::ButtonFontUnderlineClick()
{
    if (TTextBloc* text = textOf(fFrameSelected)) {
        toggleStyle(text, qdrPages::fsUnderline);
        refreshTextFrame();
    }
}

void TCtrlDesignBase::ButtonFontPositionLeftClick()
{
    if (TTextBloc* text = textOf(fFrameSelected)) {
        setAlign(text, TTextAlign::Leading);
        refreshTextFrame();
    }
}

void TCtrlDesignBase::ButtonFontPositionCenterClick()
{
    if (TTextBloc* text = textOf(fFrameSelected)) {
        setAlign(text, TTextAlign::Center);
        refreshTextFrame();
    }
}

void TCtrlDesignBase::ButtonFontPositionRightClick()
{
    if (TTextBloc* text = textOf(fFrameSelected)) {
        setAlign(text, TTextAlign::Trailing);
        refreshTextFrame();
    }
}

// With a text already selected no second one is made: the mobile design opens the editing popup
// and the others do nothing. Otherwise a text frame is added to the page shown, selected and
// opened for typing.
void TCtrlDesignBase::ButtonAddTextClick()
{
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    if (fFrameSelected && fFrameSelected->isText()) {
        if (mobile)
            openEditTextPopup();
        return;
    }
    if (!canAddText())
        return;
    TCustomizedPageBase* page = getPageSelected();
    auto* frame = new TCustomizedFrame(page);
    frame->SetTypeFrame(TTypeFrame::FrameUser);
    auto* text = new TTextBloc();
    // replaceFrameSelectedByMemo compares against this exact sentence to select it all for
    // overtyping, so the two literals have to stay identical.
    text->SetText(QStringLiteral("Replace this default text with yours."));
    const QStringList fonts = systemFonts();
    if (!fonts.isEmpty())
        text->SetFontFamily(fonts.first());
    frame->SetTextBloc(text);
    // Half the page in each direction, starting at a quarter, which centres the frame: on a page
    // of 200 by 300 it is 100 by 150 at 50, 75.
    frame->SetWidth(float(page->PageWidth() / 2.0));
    frame->SetHeight(float(page->PageHeight() / 2.0));
    frame->SetPositionX(float(page->PageWidth() / 4.0));
    frame->SetPositionY(float(page->PageHeight() / 4.0));
    page->FrameAdd(frame);
    frameAndOrderChanged(frame);
    // The frame is on its page before it is selected, and selected before the memo opens, because
    // the memo is placed over fFrameSelected.
    setFrameSelected(frame);
    replaceFrameSelectedByMemo();
    // Opening the popup saves and hides the memo just shown, so on mobile the text is edited in
    // the popup.
    if (mobile)
        openEditTextPopup();
}

void TCtrlDesignBase::ButtonAddFrameClick()
{
    if (!canAddFrame())
        return;
    TCustomizedPageBase* page = getPageSelected();
    auto* frame = new TCustomizedFrame(page);
    frame->SetTypeFrame(TTypeFrame::FrameUser);
    frame->SetWidth(float(page->PageWidth() / 2.0));
    frame->SetHeight(float(page->PageHeight() / 2.0));
    frame->SetPositionX(float(page->PageWidth() / 4.0));
    frame->SetPositionY(float(page->PageHeight() / 4.0));
    // The sample picture is requested for the frame's dimensions, so width and height have to be
    // set before this line.
    frame->SetImage(fMain->GetDropImgExample(frame->Width(), frame->Height()));
    page->FrameAdd(frame);
    frameAndOrderChanged(frame);
    setFrameSelected(frame);
}

// Lays the memo over the selected text frame with the same font, so the text is edited where it
// stands. Does nothing unless the selection has a text and there is a canvas.
void TCtrlDesignBase::replaceFrameSelectedByMemo()
{
    TCustomizedFrame* frame = fFrameSelected;
    TQDRguiCustomizedPage* canvas = getPageControlSelected();
    TTextBloc* text = textOf(frame);
    if (!text || !canvas || !fMemoText)
        return;
    // The memo leaves 5 mm free on each side: a frame of 100 by 150 at 50, 75 gives a memo of 90
    // by 140 at 55, 80.
    const QRectF mm = QRectF(frame->PositionX(), frame->PositionY(), frame->Width(), frame->Height())
                          .adjusted(5, 5, -5, -5);
    // The memo lies on the canvas of the frame's page (one of two on a double page).
    if (fMemoText->parentWidget() != canvas)
        fMemoText->setParent(canvas);
    const QRectF px(canvas->PointMmToPointPx(mm.topLeft()), canvas->PointMmToPointPx(mm.bottomRight()));
    fMemoText->setGeometry(px.toAlignedRect());
    QFont font(text->FontFamily());
    // The text size is in millimetres and follows the canvas scale, but never goes below 6 pixels:
    // 5 mm at one pixel per millimetre is still shown at 6.
    font.setPixelSize(std::max(6, int(std::lround(canvas->MmToPx(text->FontSize())))));
    font.setBold(text->FontStyle().testFlag(qdrPages::fsBold));
    font.setItalic(text->FontStyle().testFlag(qdrPages::fsItalic));
    font.setUnderline(text->FontStyle().testFlag(qdrPages::fsUnderline));
    fMemoText->setFont(font);
    fMemoText->setPlainText(text->Text());
    // An untouched default text is selected whole, so the first key typed replaces it.
    if (text->Text() == QStringLiteral("Replace this default text with yours."))
        fMemoText->selectAll();
    // A change of parent hides a widget in Qt, so show comes after it. raise puts the memo above
    // its siblings, and the focus lets typing start at once.
    fMemoText->show();
    fMemoText->raise();
    fMemoText->setFocus();
}

// Ends the editing: a visible memo means there is something to save, a hidden one makes the call
// do nothing. Null stands for the selected frame. A text that did not change is not written, so
// merely opening and leaving the memo does not change the order.
void TCtrlDesignBase::SaveTextChanges(TCustomizedFrame* frame)
{
    if (!fMemoText || !fMemoText->isVisible())
        return;
    TCustomizedFrame* target = frame ? frame : fFrameSelected;
    const QString value = fMemoText->toPlainText();
    fMemoText->clearFocus();
    // Hidden before the change is reported, so a further call on the way finds no open memo and
    // returns.
    fMemoText->hide();
    if (TTextBloc* text = textOf(target); text && text->Text() != value) {
        text->SetText(value);
        frameAndOrderChanged(target);
    }
}

// Drops what is in the memo: once it is hidden, SaveTextChanges no longer writes anything.
void TCtrlDesignBase::memoHide()
{
    if (fMemoText)
        fMemoText->hide();
}

// ---- pictures

QColor TCtrlDesignBase::hintColor() const
{
    // The blink colour is kept as a property beside the style sheet, so a tick can tell which
    // phase it is in. Before the first blink the property is unset and the colour invalid.
    return fTextDragDropInfo ? fTextDragDropInfo->property("hintColor").value<QColor>() : QColor();
}

// A tapped picture goes into the selected frame the same way as one dragged there, provided the
// frame accepts drops. In all other cases the hint below the page blinks to ask for a frame.
void TCtrlDesignBase::ImageChoose(TOrderImageBase* img)
{
    TQDRguiCustomizedPage* canvas = getPageControlSelected();
    if (img && canvas && fFrameSelected && fFrameSelected->isDroppable()) {
        canvas->addImgIntoCustomizedPage(std::make_shared<TDraggedImage>(fMain, img, false));
        return;
    }
    // Nothing to fill: the hint blinks.
    fTimerGuiEffectCount = kBlinkTicks;
    if (fTextDragDropInfo) {
        fTextDragDropInfo->setProperty("hintColor", QColor::fromRgba(kBlinkColor));
        fTextDragDropInfo->setStyleSheet(QStringLiteral("color: #FFA500;"));
    }
    fTimerGuiEffect.start();
}

// Swaps orange and black until the count runs out. With a count of 4 the hint starts orange, then
// turns black, orange and black; the fourth tick would make it orange again, but the end forces
// black, so it never stays lit.
void TCtrlDesignBase::onGuiEffectTick()
{
    --fTimerGuiEffectCount;
    if (!fTextDragDropInfo) {
        fTimerGuiEffect.stop();
        return;
    }
    QColor color = hintColor() == QColor(Qt::black) ? QColor::fromRgba(kBlinkColor) : QColor(Qt::black);
    if (fTimerGuiEffectCount <= 0) {
        fTimerGuiEffect.stop();
        color = QColor(Qt::black);
    }
    fTextDragDropInfo->setProperty("hintColor", color);
    // An empty style sheet takes the override away and returns the hint to its normal look.
    fTextDragDropInfo->setStyleSheet(color == QColor(Qt::black) ? QString() : QStringLiteral("color: #FFA500;"));
}

void TCtrlDesignBase::OnSwapFrameSelectedChanged(TQDRguiCustomizedPage*, bool started)
{
    fSwapPending = started;
    if (fTextDragDropInfo)
        fTextDragDropInfo->setText(started ? ltxtSelectThePictureThatWillBeSwapped.Text()
                                           : ltxtDragAndDropToAddOrChangePhotos.Text());
}

// Picks the editor by what the frame holds: a text opens the text popup, a valid picture the
// picture editor, and a picture frame still empty the chooser. The popups work on fFrameSelected
// and not on the argument, so frame has to be the selected one.
void TCtrlDesignBase::popupEditFrameSelected(TQDRguiCustomizedPage*, TCustomizedFrame* frame)
{
    if (!frame)
        throw EappBase(QStringLiteral("Unexpected call"));
    if (frame->isText()) {
        openEditTextPopup();
        return;
    }
    if (frame->isImageCustomizable() && frame->GetImage() && frame->GetIsImageValid()) {
        ButtonEditImageClick();
        return;
    }
    if (frame->isImageCustomizable()) {
        openImageJump(cpijo_changeImage);
        return;
    }
    throw EappBase(QStringLiteral("Unexpected call"));
}

void TCtrlDesignBase::ButtonImagesJumpClick()
{
    openImageJump(cpijo_jump);
}

// The operation given here travels with the popup and comes back in OnGetTitle and OnImageClick,
// which is how one chooser serves both jumping to a picture and changing one. Without the host
// panel in the main window nothing opens.
void TCtrlDesignBase::openImageJump(TCtrlPopupImageJumpOp op)
{
    auto* host = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopupImageJump")));
    if (!host)
        return;
    auto self = std::dynamic_pointer_cast<ICtrlPopupImageJumpNotif>(shared_from_this());
    auto popup = ctrlCreate<TCtrlPopupImageJump>(fMain, op, self, host);
    fMain->popupAdd(popup);
}

QString TCtrlDesignBase::OnGetTitle(TCtrlPopupImageJump*, TCtrlPopupImageJumpOp op)
{
    return op == cpijo_changeImage ? ltxtChangeToPhoto.Text() : ltxtJumpToPhoto.Text();
}

void TCtrlDesignBase::OnImageClick(TCtrlPopupImageJump*, TCtrlPopupImageJumpOp op, TKDguiVarSizeImgDesignSel* item)
{
    TOrderImageBase* img = item ? item->Image() : nullptr;
    if (!img)
        return;
    switch (op) {
    case cpijo_jump:
        if (fListViewImages)
            fListViewImages->SeekToImage(img);
        break;
    case cpijo_changeImage: {
        TCustomizedFrame* frame = fFrameSelected;
        TProductBase* product = imagesProduct();
        if (!frame || !product)
            return;
        // The picture is first registered with the product, and the frame gets the object returned
        // from that, not the one clicked in the chooser.
        TOrderImageBase* used = product->ImageUsedAdd(img);
        if (!used)
            throw EappBase(QStringLiteral("TCtrlDesignBase.OnImageClick/ImageUsedAdd: unexpected result"));
        frame->SetImage(used);
        // Rotation and zoom belonged to the former picture, so they are reset, and the framing is
        // then worked out for the new one.
        if (frame->GetImageEffects())
            frame->GetImageEffects()->Reset();
        effectFramingCorrect();
        frameAndOrderChanged(frame);
        break;
    }
    default:
        // Other operations are for the steps that offer them: the card step handles the choice of
        // a background before it turns to this method.
        throw EToDo();
    }
}

// ---- cliparts

std::vector<IClipart*> TCtrlDesignBase::getClipartImageList()
{
    // Borrowed pointers into the card's clipart list; the card data keeps ownership, so the result
    // is for immediate use. Without card data the list is empty.
    std::vector<IClipart*> list;
    if (std::shared_ptr<TWorkflowDataProductCardImpl> card = WorkflowDataCard(fMain))
        for (const auto& clipart : card->getClipartList())
            list.push_back(clipart.get());
    return list;
}

void TCtrlDesignBase::addImgIntoCustomizedPage(IClipart* clipart)
{
    TQDRguiCustomizedPage* canvas = getPageControlSelected();
    if (!canvas || !canvas->CurrentPage())
        throw EUser(ltxtPleaseSelectAFrameOrAPageFirst);
    // Only gallery entries of this class can be placed; any other clipart is ignored without a
    // message.
    auto* entry = dynamic_cast<TClipartObj*>(clipart);
    if (!entry)
        return;
    // A payload of its own: the page adopts its picture, the gallery's entry stays whole.
    canvas->addImgIntoCustomizedPage(std::make_shared<TClipartObj>(entry->name(), fMain));
}

// The pointer leads to the notifier but shares ownership of the step, so a popup that holds it
// keeps both alive. A pointer owning just the notifier would be wrong, as fClipartNotif already
// owns it.
std::shared_ptr<IQDRguiClipartNotif> TCtrlDesignBase::clipartNotif()
{
    return std::shared_ptr<IQDRguiClipartNotif>(shared_from_this(), fClipartNotif.get());
}

void TCtrlDesignBase::openClipartPopup()
{
    auto* host = qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopUpChangeClipart")));
    if (!host)
        return;
    fMain->popupAdd(ctrlCreate<TCtrlPopupChangeClipart>(fMain, host, clipartNotif()));
}

// ---- change propagation

TThreadTaskQueueBase* TCtrlDesignBase::bitmapTaskQueue()
{
    // Null when the workflow has no photo source.
    IWorkflowDataSourcePtr source = WorkflowDataSourceOf(fMain);
    return source ? source->getBitmapTaskQueue() : nullptr;
}

// The common end of an edit to one frame. The cached picture goes first, or the repaint would show
// the old one. A page on a canvas reports through that canvas, any other straight to the main
// window, so the order is marked as changed either way.
void TCtrlDesignBase::frameAndOrderChanged(TCustomizedFrame* frame)
{
    if (!frame)
        return;
    frame->CacheInvalidate(nullptr);
    if (TQDRguiCustomizedPage* canvas = pageControlFromPage(frame->Page()))
        canvas->contentAndOrderChanged();
    else
        fMain->orderChanged();
    // The border controls are read again only while they are open on this very frame.
    if (frame == fFrameSelected && fCurrentOptionCategory == fButtonOptionsCategoryBorder)
        borderToolsRefresh();
    frameToolsRefresh();
    setCategoriesButtonEnabledStatus();
    refreshPageAndOverview();
}

// The same as for a frame, for changes to the page as a whole such as its background; the frame
// tools do not depend on it and are left alone.
void TCtrlDesignBase::pageAndOrderChanged(TCustomizedPageBase* page)
{
    if (!page)
        return;
    page->CacheInvalidate(nullptr);
    if (TQDRguiCustomizedPage* canvas = pageControlFromPage(page))
        canvas->contentAndOrderChanged();
    else
        fMain->orderChanged();
    setCategoriesButtonEnabledStatus();
    refreshPageAndOverview();
}

void TCtrlDesignBase::refreshPage()
{
    if (fPanelPageFrame)
        fPanelPageFrame->refreshPage();
}

void TCtrlDesignBase::refreshPageAndOverview()
{
    refreshPage();
    overviewRepaintQueue();
}

void TCtrlDesignBase::OnPageInvalidated(TCustomizedPageBase* page)
{
    // Besides the strip, the picture list is refreshed, because a changed page may use other
    // pictures than before.
    if (page)
        page->CacheInvalidate(nullptr);
    overviewRepaintQueue();
    if (fListViewImages)
        fListViewImages->refreshImagesUsed();
}

// Gathers repaints: while one is waiting, further requests are dropped, so ten changes in a row
// cost one pass over the strip. The waiting pass reads the pages when it runs and so shows the
// last state.
void TCtrlDesignBase::overviewRepaintQueue()
{
    if (fTaskOverviewRepaint && !fTaskOverviewRepaint->IsDone())
        return;
    // The call may run after the step is gone; the tracked pointer is then null and nothing
    // happens.
    QPointer<TCtrlDesignBase> self(this);
    fTaskOverviewRepaint = fMain->GuiQueueAddCall(
        [self] {
            if (self && self->fOverviewCtrl)
                self->fOverviewCtrl->repaintPages();
        },
        false);
}

// ---- picture editor

QWidget* TCtrlDesignBase::ImageEditorPanel()
{
    return qobject_cast<QWidget*>(fMain->GetFieldValueByName(QStringLiteral("PanelPopupImageEditor")));
}

TImageWithEffects* TCtrlDesignBase::getCurrentImageData()
{
    // The frame is itself the object with the effects, so the editor works directly on the order's
    // frame and not on a copy.
    return fFrameSelected;
}

void TCtrlDesignBase::setCurrentImageData(TImageWithEffects* item)
{
    // An item that is not a frame casts to null, which clears the selection.
    setFrameSelected(dynamic_cast<TCustomizedFrame*>(item));
}

TOrderImageBase* TCtrlDesignBase::getCurrentOrderImg()
{
    return fFrameSelected ? fFrameSelected->GetImage() : nullptr;
}

void TCtrlDesignBase::currentImageDataChanged()
{
    refreshFrame();
}

void TCtrlDesignBase::currentImageDataDestroyed()
{
    // The frame is already destroyed, so only the pointer is cleared; nothing is read from it or
    // saved to it.
    fFrameSelected = nullptr;
    refreshPageAndOverview();
}

void TCtrlDesignBase::currentImageSizeChanged()
{
    if (TQDRguiCustomizedPage* canvas = getPageControlSelected())
        canvas->contentAndOrderChanged();
}

namespace {
// The same three conditions that enable the photo tools. Text frames and picture frames still
// empty are passed over when the editor moves on.
bool frameEditable(TCustomizedFrame* frame)
{
    return frame->isImageCustomizable() && frame->GetImage() && frame->GetIsImageValid();
}
} // namespace

// Looks through the rest of the frame's own page, then through the later pages, and does not start
// over at the end. From the last frame of page 1 in a product of three pages it searches pages 2
// and 3, then returns null.
TCustomizedFrame* TCtrlDesignBase::nextCustomizableFrame(TCustomizedFrame* from)
{
    if (!from || !from->Page())
        return nullptr;
    const QList<TCustomizedFrame*> own = from->Page()->GetFrames();
    const int at = own.indexOf(from);
    // The frame names a page that does not list it, so there is no position to go on from.
    if (at < 0)
        throw EappBase(QStringLiteral("TCtrlDesignBase.nextCustomizableFrame: unexpected result"));
    for (int i = at + 1; i < own.size(); ++i)
        if (frameEditable(own[i]))
            return own[i];
    // Page numbers run from 1 up to and including pageCount, unlike page indexes, which start at
    // 0.
    for (int n = from->Page()->PageNum() + 1; n <= pageCount(); ++n)
        if (TCustomizedPageBase* page = pageByNumber(n))
            for (TCustomizedFrame* frame : page->GetFrames())
                if (frameEditable(frame))
                    return frame;
    return nullptr;
}

// The mirror of the search forward: back through the own page, then through earlier pages down to
// number 1. Each earlier page is read from its last frame to its first, so going back visits the
// frames in the exact reverse order.
TCustomizedFrame* TCtrlDesignBase::previousCustomizableFrame(TCustomizedFrame* from)
{
    if (!from || !from->Page())
        return nullptr;
    const QList<TCustomizedFrame*> own = from->Page()->GetFrames();
    const int at = own.indexOf(from);
    if (at < 0)
        throw EappBase(QStringLiteral("TCtrlDesignBase.previousCustomizableFrame: unexpected result"));
    for (int i = at - 1; i >= 0; --i)
        if (frameEditable(own[i]))
            return own[i];
    for (int n = from->Page()->PageNum() - 1; n >= 1; --n)
        if (TCustomizedPageBase* page = pageByNumber(n)) {
            const QList<TCustomizedFrame*> frames = page->GetFrames();
            for (int i = frames.size() - 1; i >= 0; --i)
                if (frameEditable(frames[i]))
                    return frames[i];
        }
    return nullptr;
}

void TCtrlDesignBase::goNextImageData()
{
    // setFrameSelected turns the page when the frame found lies on another one. With no further
    // frame the selection stays where it is.
    if (TCustomizedFrame* next = nextCustomizableFrame(fFrameSelected))
        setFrameSelected(next);
}

void TCtrlDesignBase::goPreviousImageData()
{
    if (TCustomizedFrame* previous = previousCustomizableFrame(fFrameSelected))
        setFrameSelected(previous);
}

bool TCtrlDesignBase::hasNextImageData()
{
    // Uses the very search that goNextImageData uses, so the answer is true exactly when that call
    // would move.
    return nextCustomizableFrame(fFrameSelected) != nullptr;
}

bool TCtrlDesignBase::hasPreviousImageData()
{
    return previousCustomizableFrame(fFrameSelected) != nullptr;
}
