/*
 * Draws the bar of numbered steps above the screens, with "Go Back" at its left and "Next Step" at
 * its right. The bar takes the visible entries of the workflow table and keeps one button per
 * entry; a second pass then gives each button its state and the frame that receives its clicks.
 * Content must come before step, because a state is worked out for the entry a button holds. The
 * buttons own no entries, so they have to be detached before the table drops them. One scale
 * factor governs fonts, numbers and height, and each change of size or of the number of buttons
 * ends in a new layout.
 */
#include "shell/navigation/Breadcrumb.h"

#include "foundation/lang/LangTexts.h"
#include "interfaces/main/MainFrame.h"
#include "platform/gui/StyleLookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The paddings are in pixels at scale 1 and are multiplied by the bar's scale when used;
// MinReadableHeight is a floor in real pixels and is not scaled.
constexpr int PaddingTop = 10;
constexpr int PaddingLeft = 5;
constexpr int PaddingRight = 5;
constexpr double DesignWidth = 800;
constexpr int MinReadableHeight = 84;

QLabel* newLabel(QWidget* parent, const QString& name, const QString& style)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // The labels cover most of their button. Without this attribute they would be what the mouse
    // hits, and not the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::setStyleLookup(label, style);
    return label;
}

} // namespace

// The smaller of two limits, and never more than 1: the width against DesignWidth, and the bar
// against a tenth of the content's height. For a content of 605 x 600 and a bar of 100 the width
// gives 600 / 800 = 0.75 and the height 60 / 100 = 0.6, so the scale is 0.6. A content narrower
// than 5 gives 0, not a negative scale.
double breadCrumbScaleFor(QSizeF content, double barHeight)
{
    const double w = content.width() - 5;
    const double h = content.height() / 10;
    double scale = 1;
    if (w < DesignWidth)
        scale = std::min(scale, std::max(0.0, w) / DesignWidth);
    if (barHeight > h && barHeight > 0)
        scale = std::min(scale, h / barHeight);
    return scale;
}

// ---- buttons ----------------------------------------------------------------

TQDRguiBreadcrumbButtonBase::TQDRguiBreadcrumbButtonBase(QWidget* parent, const QString& style) : QPushButton(parent)
{
    // Keyboard focus stays in the screen's controls when a button of the bar is clicked.
    setFocusPolicy(Qt::NoFocus);
    setStyleName(style);
}

void TQDRguiBreadcrumbButtonBase::setStyleName(const QString& style)
{
    platform::setStyleLookup(this, style);
    // The labels are styled by the button's style name.
    platform::repolish(this, true);
}

void TQDRguiBreadcrumbButtonBase::UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* /*workflow*/)
{
    // Until this first runs fMain is null and a click does nothing; the handlers check for it.
    fMain = mainFrame;
}

void TQDRguiBreadcrumbButtonBase::setArrowShown(bool shown)
{
    if (fGlyph != nullptr)
        fGlyph->setVisible(shown);
}

void TQDRguiBreadcrumbButtonBase::OnLangChanged()
{
    if (fText != nullptr)
        fText->setText(getBtnText());
}

namespace {

// "Go Back" and "Next Step": an arrow and the text side by side.
void buildArrowButton(QPushButton* button, QLabel*& text, QLabel*& glyph, QChar arrow, bool arrowFirst)
{
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(6);
    // The labels are handed back through the references, which are the button's own fText and
    // fGlyph, so that language changes and setArrowShown reach them later.
    glyph = newLabel(button, QStringLiteral("glyph"), QStringLiteral("breadcrumbGlyph"));
    glyph->setText(QString(arrow));
    glyph->setAlignment(Qt::AlignCenter);
    text = newLabel(button, QStringLiteral("text"), QStringLiteral("breadcrumbText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignVCenter | (arrowFirst ? Qt::AlignLeft : Qt::AlignRight));
    row->addStretch(1);
    if (arrowFirst) {
        row->addWidget(glyph);
        row->addWidget(text);
    } else {
        row->addWidget(text);
        row->addWidget(glyph);
    }
    row->addStretch(1);
}

} // namespace

TQDRguiBreadcrumbButtonPrevious::TQDRguiBreadcrumbButtonPrevious(QWidget* parent)
    : TQDRguiBreadcrumbButtonBase(parent, QStringLiteral("breadcrumbBtnPrev"))
{
    setObjectName(QStringLiteral("breadcrumbBtnPrev"));
    buildArrowButton(this, fText, fGlyph, QChar(0xe5c4), true);
    // Set here and not in the base class: during the base constructor a virtual call would not
    // reach this class's getBtnText.
    fText->setText(getBtnText());
    connect(this, &QPushButton::clicked, this, [this]() {
        if (fMain != nullptr)
            fMain->ActionPreviousClick();
    });
}

QString TQDRguiBreadcrumbButtonPrevious::getBtnText() const
{
    return ltxtGoBack.Text();
}

void TQDRguiBreadcrumbButtonPrevious::UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* workflow)
{
    TQDRguiBreadcrumbButtonBase::UpdateBreadCrumbStep(mainFrame, workflow);
    // The button follows the frame's answer, not the step table, so it agrees with the previous
    // action also when a step offers its own way back.
    setVisible(mainFrame->hasActionPreviousClick());
}

TQDRguiBreadcrumbButtonNext::TQDRguiBreadcrumbButtonNext(QWidget* parent)
    : TQDRguiBreadcrumbButtonBase(parent, QStringLiteral("breadcrumbBtnNext"))
{
    setObjectName(QStringLiteral("breadcrumbBtnNext"));
    buildArrowButton(this, fText, fGlyph, QChar(0xe5c8), false);
    fText->setText(getBtnText());
    connect(this, &QPushButton::clicked, this, [this]() {
        if (fMain != nullptr)
            fMain->ActionNextClick();
    });
}

QString TQDRguiBreadcrumbButtonNext::getBtnText() const
{
    return ltxtNextStep.Text();
}

void TQDRguiBreadcrumbButtonNext::UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* workflow)
{
    TQDRguiBreadcrumbButtonBase::UpdateBreadCrumbStep(mainFrame, workflow);
    setVisible(mainFrame->hasActionNextClick());
}

TQDRguiBreadcrumbButtonStep::TQDRguiBreadcrumbButtonStep(QWidget* parent)
    : TQDRguiBreadcrumbButtonBase(parent, QStringLiteral("breadcrumbBtnStepToDoOFF"))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(6);
    fTextStepNo = newLabel(this, QStringLiteral("textStepNo"), QStringLiteral("breadcrumbStepNo"));
    fTextStepNo->setAlignment(Qt::AlignCenter);
    // The size at scale 1. applyGuiScale replaces it, which is why the bar scales again after
    // creating buttons.
    fTextStepNo->setFixedSize(36, 36);
    fText = newLabel(this, QStringLiteral("text"), QStringLiteral("breadcrumbText"));
    fText->setWordWrap(true);
    fText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addSpacing(12);
    column->addWidget(fTextStepNo, 0, Qt::AlignHCenter);
    column->addWidget(fText, 1);
    setEnabled(true);
    // Far steps do not react until the state says otherwise.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    connect(this, &QPushButton::clicked, this, [this]() { onClick(); });
}

QString TQDRguiBreadcrumbButtonStep::getBtnText() const
{
    return fBreadCrumbStep != nullptr ? fBreadCrumbStep->GetBreadCrumbLabel() : QString();
}

// Also works without an entry: label and number are then empty and the object name ends in 0.
void TQDRguiBreadcrumbButtonStep::showEntry()
{
    fText->setText(getBtnText());
    fTextStepNo->setText(fBreadCrumbStep != nullptr ? QString::number(fBreadCrumbStep->GetBreadCrumbOrder()) : QString());
    setObjectName(QStringLiteral("breadcrumbBtnStep%1").arg(fBreadCrumbStep != nullptr ? fBreadCrumbStep->GetBreadCrumbOrder() : 0));
}

bool TQDRguiBreadcrumbButtonStep::UpdateBreadCrumbContent(TCtrlWorkflowBreadCrumb* entry)
{
    // The result tells whether the button got another entry, not whether its text changed. A step
    // that moves from number 4 to 3 with the same entry and button is redrawn and still gives
    // false.
    const bool changed = entry != fBreadCrumbStep;
    fBreadCrumbStep = entry;
    // The number follows the entry's order, which moves when steps hide.
    showEntry();
    return changed;
}

void TQDRguiBreadcrumbButtonStep::UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* workflow)
{
    // A detached button keeps its old look and is not given the frame.
    if (fBreadCrumbStep == nullptr)
        return;
    TQDRguiBreadcrumbButtonBase::UpdateBreadCrumbStep(mainFrame, workflow);
    const TWorkflowStepState state = workflow->GetStepState(fBreadCrumbStep);
    // Restyling a button and its labels is costly and this runs at every refresh, so an unchanged
    // state stops here.
    if (state == fState)
        return;
    fState = state;
    switch (state) {
    case WorkflowStepDone:
        setStyleName(QStringLiteral("breadcrumbBtnStepDone"));
        break;
    case WorkflowStepCurrent:
        setStyleName(QStringLiteral("breadcrumbBtnStepToDo"));
        break;
    default:
        setStyleName(QStringLiteral("breadcrumbBtnStepToDoOFF"));
        break;
    }
    setEnabled(true);
    // The button stays enabled and ignores the mouse instead, so a far step does not take on a
    // disabled look. States other than done and current share the OFF style, but unless they are
    // WorkflowStepFarNext they can be clicked.
    setAttribute(Qt::WA_TransparentForMouseEvents, state == WorkflowStepFarNext);
}

void TQDRguiBreadcrumbButtonStep::onClick()
{
    // The state is checked again because the attribute holds back the mouse alone, while a click
    // can also be raised from code.
    if (fState == WorkflowStepFarNext || fMain == nullptr || fBreadCrumbStep == nullptr)
        return;
    fMain->goWorkflowStep(fBreadCrumbStep->Step()->Step(), true);
}

// ---- the bar ----------------------------------------------------------------

TQDRguiBreadcrumb::TQDRguiBreadcrumb(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("BreadCrumb"));
    platform::setStyleLookup(this, QStringLiteral("breadcrumbPanel"));
    // Without this attribute a subclass of a plain widget may not paint the background its style
    // sheet asks for.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(DesignHeight);
    fLine = new QFrame(this);
    fLine->setObjectName(QStringLiteral("line"));
    platform::setStyleLookup(fLine, QStringLiteral("breadcrumbLine"));
    fLine->setFixedHeight(3);
    fLine->hide();
}

TQDRguiBreadcrumb::~TQDRguiBreadcrumb() = default;

void TQDRguiBreadcrumb::setBreadCrumbVisible(bool visible)
{
    // An empty bar is never shown, even when asked for.
    setVisible(visible && !fBtns.empty());
}

void TQDRguiBreadcrumb::UpdateBreadCrumbContent(IMainFrame* /*mainFrame*/, TCtrlWorkflow* workflow)
{
    std::size_t used = 0;
    bool created = false;
    bool changed = false;
    for (const auto& entry : workflow->BreadCrumbs()) {
        // Hidden steps get no button; the visible ones move up and fill the buttons from the left.
        if (!entry->IsVisible())
            continue;
        // Buttons are reused by position and a new one is made when the visible entries outnumber
        // them. From three to five entries, three buttons are refilled and two created.
        if (used == fBtns.size()) {
            if (fBtns.empty()) {
                delete fBtnPrev;
                fBtnPrev = new TQDRguiBreadcrumbButtonPrevious(this);
                fBtnPrev->show();
            }
            auto* button = new TQDRguiBreadcrumbButtonStep(this);
            // A child added to a parent already on screen stays hidden until it is shown.
            button->show();
            fBtns.push_back(button);
            created = true;
        }
        changed |= fBtns[used]->UpdateBreadCrumbContent(entry.get());
        ++used;
    }
    while (fBtns.size() > used) {
        // Deleted at once, so a step button's own click must not lead here directly.
        // goWorkflowStep queues its move, and the refresh comes after the click has ended.
        delete fBtns.back();
        fBtns.pop_back();
    }
    if (fBtns.empty()) {
        delete fBtnNext;
        fBtnNext = nullptr;
        delete fBtnPrev;
        fBtnPrev = nullptr;
        hide();
    } else {
        if (created) {
            if (fBtnNext == nullptr) {
                fBtnNext = new TQDRguiBreadcrumbButtonNext(this);
                fBtnNext->show();
            }
            fBtnNext->raise();
            applyGuiScale();
        }
        // Shown again just when entries came or changed. A mere refresh leaves a bar hidden
        // through setBreadCrumbVisible hidden.
        if (created || changed)
            show();
    }
    layoutButtons();
}

void TQDRguiBreadcrumb::UpdateBreadCrumbStep(IMainFrame* mainFrame, TCtrlWorkflow* workflow)
{
    if (fBtnPrev != nullptr)
        fBtnPrev->UpdateBreadCrumbStep(mainFrame, workflow);
    for (TQDRguiBreadcrumbButtonStep* button : fBtns)
        button->UpdateBreadCrumbStep(mainFrame, workflow);
    if (fBtnNext != nullptr)
        fBtnNext->UpdateBreadCrumbStep(mainFrame, workflow);
}

void TQDRguiBreadcrumb::DetachBreadCrumbSteps(IMainFrame* /*mainFrame*/, TCtrlWorkflow* /*workflow*/)
{
    // To be called before the table clears its entries; the buttons remain and are refilled or
    // deleted by the next UpdateBreadCrumbContent.
    for (TQDRguiBreadcrumbButtonStep* button : fBtns)
        button->Detach();
}

QSizeF TQDRguiBreadcrumb::GetGuiSize()
{
    // The size as it would be at scale 1: a width of 600 at 0.75 gives 800, and the height is the
    // fixed design height. A scale of 0 must not divide, so the real width is returned then.
    return {fScale > 0 ? width() / fScale : width(), static_cast<double>(DesignHeight)};
}

void TQDRguiBreadcrumb::SetGuiScale(double scale)
{
    fScale = scale;
    applyGuiScale();
}

// The sizes of the style scaled by the bar's factor; texts keep a readable
// least size and wrap instead when the bar is very narrow.
void TQDRguiBreadcrumb::applyGuiScale()
{
    // At scale 0.5 the number would be 18, the text 8 and the glyph 14 pixels; the floors make
    // them 20, 11 and 16. Half the number's size as border radius keeps its background round at
    // any scale.
    const int number = std::max(20, static_cast<int>(std::lround(36 * fScale)));
    const int textPx = std::max(11, static_cast<int>(std::lround(15 * fScale)));
    const int glyphPx = std::max(16, static_cast<int>(std::lround(28 * fScale)));
    setStyleSheet(QStringLiteral("QLabel[styleLookup=\"breadcrumbText\"] { font-size: %1px; }"
                                 "QLabel[styleLookup=\"breadcrumbGlyph\"] { font-size: %2px; }"
                                 "QLabel[styleLookup=\"breadcrumbStepNo\"] { font-size: %1px; border-radius: %3px; }")
                      .arg(textPx)
                      .arg(glyphPx)
                      .arg(number / 2));
    for (TQDRguiBreadcrumbButtonStep* button : fBtns)
        button->TextStepNo()->setFixedSize(number, number);
    // Never lower than two lines of the least text under the number.
    setFixedHeight(std::max(MinReadableHeight, static_cast<int>(std::lround(DesignHeight * fScale))));
    layoutButtons();
}

void TQDRguiBreadcrumb::OnLangChanged()
{
    if (fBtnPrev != nullptr)
        fBtnPrev->OnLangChanged();
    for (TQDRguiBreadcrumbButtonStep* button : fBtns)
        button->OnLangChanged();
    if (fBtnNext != nullptr)
        fBtnNext->OnLangChanged();
}

void TQDRguiBreadcrumb::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutButtons();
}

// One slot per button: "Go Back", the steps, "Next Step"; the line joins the
// middles of the first and last step buttons.
void TQDRguiBreadcrumb::layoutButtons()
{
    fLineMarginLeft = 0;
    fLineWidth = 0;
    if (fBtns.empty()) {
        fLine->hide();
        return;
    }
    const QRectF content = QRectF(rect()).adjusted(PaddingLeft * fScale, PaddingTop * fScale, -PaddingRight * fScale, 0);
    // Two slots more than steps, for the arrow buttons, which keep their slot even while hidden so
    // the steps do not shift. At scale 1 a bar 810 wide leaves 800 between the paddings, and six
    // steps give eight slots of 100.
    const double slot = content.width() / static_cast<double>(fBtns.size() + 2);
    auto place = [&](QWidget* button, int index) {
        if (button != nullptr)
            button->setGeometry(QRectF(content.left() + slot * index, content.top(), slot, content.height()).toRect());
    };
    place(fBtnPrev, 0);
    for (std::size_t i = 0; i < fBtns.size(); ++i)
        place(fBtns[i], static_cast<int>(i) + 1);
    place(fBtnNext, static_cast<int>(fBtns.size()) + 1);
    // In a narrow slot the arrows give their room to the texts.
    for (TQDRguiBreadcrumbButtonBase* arrow : {static_cast<TQDRguiBreadcrumbButtonBase*>(fBtnPrev),
                                               static_cast<TQDRguiBreadcrumbButtonBase*>(fBtnNext)})
        if (arrow != nullptr)
            arrow->setArrowShown(slot >= 90);
    fLineMarginLeft = 1.5 * slot;
    // From the middle of the first step's slot to the middle of the last one's. With six steps and
    // slots of 100 the line starts at 150 and is 500 long, ending at 650, the middle of the
    // seventh slot.
    fLineWidth = static_cast<double>(fBtns.size() - 1) * slot;
    // Through the middle of the step numbers.
    const double numberMiddle = content.top() + 12 + (fBtns.front()->TextStepNo()->height() / 2.0);
    fLine->setGeometry(QRectF(content.left() + fLineMarginLeft, numberMiddle - 1.5 * fScale, fLineWidth, 3).toRect());
    // A single step would give a line of no length.
    fLine->setVisible(fBtns.size() > 1);
    // Behind the buttons, so that the numbers cover the line where it passes them.
    fLine->lower();
}
