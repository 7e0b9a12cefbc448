/*
 * Shows a product's pages in a scrolling list between a title and a bar of buttons, with a slider
 * for the thumbnail size. The base class builds the frame and scales the bar to the tab. A derived
 * step opens the base first, then makes its list, places it in the scroll area and returns it from
 * OverviewList(), through which the base lays out or repaints the pages. Closing deletes the whole
 * widget tree through its container.
 */
#include "steps/overview/CtrlOverview.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "order/products/Product.h"
#include "platform/gui/StyleLookup.h"
#include "shell/navigation/WorkflowTable.h"
#include "shell/popups/CtrlPopupHelpInfo.h"
#include "steps/overview/OverviewList.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCalendar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

TCtrlOverviewBase::TCtrlOverviewBase(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem) {}

TCtrlOverviewBase::~TCtrlOverviewBase()
{
    // Covers a step destroyed without OnClose. After a normal close the guarded pointer is null
    // and the delete does nothing.
    delete fLayoutContainer.data();
}

void TCtrlOverviewBase::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    QWidget* tab = fStepTabItem;
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    // Emptied so that the first OnStepResize after opening is not mistaken for an unchanged size.
    fszFrm = QSizeF();

    fLayoutContainer = new QWidget(tab);
    fLayoutContainer->setObjectName(QStringLiteral("LayoutContainer"));
    auto* column = new QVBoxLayout(fLayoutContainer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The mobile design has no title area: fTextTitle and fTextSubTitle are not created, which is
    // why later code tests them before use.
    if (!mobile) {
        fLayoutTitle = new QWidget(fLayoutContainer);
        fLayoutTitle->setObjectName(QStringLiteral("LayoutTitle"));
        fLayoutTitle->setFixedHeight(90);
        auto* titles = new QVBoxLayout(fLayoutTitle);
        titles->setContentsMargins(10, 0, 10, 0);
        titles->setSpacing(0);
        fTextTitle = new QLabel(fLayoutTitle);
        fTextTitle->setObjectName(QStringLiteral("TextTitle"));
        platform::setStyleLookup(fTextTitle, QStringLiteral("overviewTitleStyle"));
        fTextTitle->setFixedHeight(50);
        fTextTitle->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        fTextSubTitle = new QLabel(ltxtDragPagesToChangeTheirOrderOrTouch.Text(), fLayoutTitle);
        fTextSubTitle->setObjectName(QStringLiteral("TextSubTitle"));
        platform::setStyleLookup(fTextSubTitle, QStringLiteral("overviewSubTitleStyle"));
        fTextSubTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        fTextSubTitle->setWordWrap(true);
        titles->addWidget(fTextTitle);
        titles->addWidget(fTextSubTitle, 1);
        column->addWidget(fLayoutTitle);
    }

    fVertScrollBoxContent = new QScrollArea(fLayoutContainer);
    fVertScrollBoxContent->setObjectName(QStringLiteral("VertScrollBoxContent"));
    // The list follows the width of the scroll area; with the horizontal bar switched off,
    // scrolling is vertical.
    fVertScrollBoxContent->setWidgetResizable(true);
    fVertScrollBoxContent->setFrameShape(QFrame::NoFrame);
    fVertScrollBoxContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fVertScrollBoxContent->setContentsMargins(10, 20, 10, 0);
    column->addWidget(fVertScrollBoxContent, 1);

    fLayoutButtons = new QWidget(fLayoutContainer);
    fLayoutButtons->setObjectName(QStringLiteral("LayoutButtons"));
    platform::setStyleLookup(fLayoutButtons, QStringLiteral("overviewButtonBarStyle"));
    fLayoutButtons->setFixedHeight(kButtonsHeight);
    auto* bar = new QHBoxLayout(fLayoutButtons);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    auto makeButton = [this](const char* name, const QString& text, const char* style) {
        auto* button = new QPushButton(text, fLayoutButtons);
        button->setObjectName(QString::fromLatin1(name));
        platform::setStyleLookup(button, QString::fromLatin1(style));
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    fButtonRemoveAll = makeButton("ButtonRemoveAll", ltxtRemoveAllPhotos.Text(), "btnfloatingbigbottombarlow");
    fButtonAutofill = makeButton("ButtonAutofill", ltxtAutofill.Text(), "btnfloatingbigbottombarlow");
    // Gets its text later from titlesSet, since the wording depends on the product.
    fButtonComplete = makeButton("ButtonComplete", QString(), "btnfloatingbigbottombar");
    // Besides sizing the button, this stores the unscaled measures that layoutButtonsScale reads,
    // so it has to come before that call.
    btnMargins(fButtonRemoveAll, true, false, kButtonWidth);
    btnMargins(fButtonAutofill, false, false, mobile ? kButtonWidthAutofillMobile : kButtonWidth);
    btnMargins(fButtonComplete, false, true, kButtonWidth);
    bar->addWidget(fButtonRemoveAll);
    bar->addWidget(fButtonAutofill);
    if (!mobile) {
        fLayoutThumbSize = new QWidget(fLayoutButtons);
        fLayoutThumbSize->setObjectName(QStringLiteral("LayoutThumbSize"));
        auto* thumb = new QVBoxLayout(fLayoutThumbSize);
        thumb->setContentsMargins(10, 0, 190 - kButtonWidth - 20, 10);
        thumb->setSpacing(0);
        fLabelThumbSize = new QLabel(ltxtThumbnailsSizes.Text(), fLayoutThumbSize);
        fLabelThumbSize->setObjectName(QStringLiteral("LabelThumbSize"));
        fLabelThumbSize->setFixedHeight(18);
        fLabelThumbSize->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        fTrackBarThumbSize = new QSlider(Qt::Horizontal, fLayoutThumbSize);
        fTrackBarThumbSize->setObjectName(QStringLiteral("TrackBarThumbSize"));
        platform::setStyleLookup(fTrackBarThumbSize, QStringLiteral("TrackBarThumbnailsSizeStyle"));
        fTrackBarThumbSize->setFixedSize(250, 30);
        fTrackBarThumbSize->setRange(50, 400);
        // Set before the signal is connected, so opening the step does not write the factor back.
        // The slider limits what it shows: a stored 430 appears as 400 while the stored value
        // stays.
        fTrackBarThumbSize->setValue(int(fMain->GetThumbnailsOvwFactor()));
        fTrackBarThumbSize->installEventFilter(this);
        // The factor is saved first and the list laid out afterwards, with the new value in place.
        // OverviewList() can be null, as the derived step makes its list after this method.
        connect(fTrackBarThumbSize.data(), &QSlider::valueChanged, this, [this](int value) {
            guarded("TCtrlOverviewBase.TrackBarThumbSizeTracking", [&] {
                fMain->SetThumbnailsOvwFactor(float(value));
                if (TQDRguiOverviewBaseList* list = OverviewList())
                    list->relayout();
            });
        });
        thumb->addWidget(fLabelThumbSize);
        thumb->addWidget(fTrackBarThumbSize, 0, Qt::AlignHCenter);
        bar->addWidget(fLayoutThumbSize, 1);
    } else {
        // Fills the place of the slider, so the Complete button still ends up at the right edge.
        bar->addStretch(1);
    }
    bar->addWidget(fButtonComplete);
    column->addWidget(fLayoutButtons);
    connect(fButtonRemoveAll.data(), &QPushButton::clicked, this,
            [this] { guarded("TCtrlOverviewBase.ButtonRemoveAllClick", [this] { ButtonRemoveAllClick(); }); });
    connect(fButtonAutofill.data(), &QPushButton::clicked, this,
            [this] { guarded("TCtrlOverviewBase.ButtonAutofillClick", [this] { ButtonAutofillClick(); }); });
    connect(fButtonComplete.data(), &QPushButton::clicked, this,
            [this] { guarded("TCtrlOverviewBase.ButtonCompleteClick", [this] { ButtonCompleteClick(); }); });

    // Positioned by hand because the container is not in a layout of the tab; OnStepResize repeats
    // this when the tab changes.
    fLayoutContainer->setGeometry(tab ? tab->rect() : QRect());
    fLayoutContainer->show();
    if (tab)
        layoutButtonsScale();

    // The page-order hint, once, where pages follow an order.
    const TWorkflowType type = fMain->getWorkflowType();
    if (!mobile && (type == TWorkflowCalendarMonthly || type == TWorkflowAlbum) &&
        fMain->GetFieldValueByName(QStringLiteral("PanelPopupHelpInfo")))
        openPopupHelpInfo<TCtrlPopupHelpInfoPageOrder>(fMain);
}

void TCtrlOverviewBase::OnClose()
{
    TCtrlStepBase::OnClose();
    // Connections are cut before the widgets go, so no slider or button signal reaches the step
    // during the teardown.
    if (fTrackBarThumbSize)
        fTrackBarThumbSize->disconnect(this);
    for (QPushButton* button : {fButtonRemoveAll.data(), fButtonAutofill.data(), fButtonComplete.data()})
        if (button)
            button->disconnect(this);
    // Takes the title, the scroll area with its list and the button bar along, as they are all
    // descendants of the container.
    delete fLayoutContainer.data();
}

// Records a button's margins and full width as properties and sets its unscaled size. In the
// desktop design the height is kButtonsHeight less 20 (10 above and below), in the mobile design
// less 4. The end flags widen the outer margin from 10 to 20.
void TCtrlOverviewBase::btnMargins(QPushButton* button, bool leftEnd, bool rightEnd, int width)
{
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    QMargins margins = mobile ? QMargins(2, 4, 2, 0) : QMargins(leftEnd ? 20 : 10, 10, rightEnd ? 20 : 10, 10);
    button->setProperty("overviewMargins", QVariant::fromValue(margins));
    button->setProperty("overviewWidth", width);
    button->setFixedSize(width, kButtonsHeight - margins.top() - margins.bottom());
    button->setContentsMargins(0, 0, 0, 0);
    // The margins are the button's own room in the bar.
    button->setStyleSheet(QString());
}

void TCtrlOverviewBase::OnStepResize(QWidget* tabControl)
{
    QWidget* tab = fStepTabItem;
    if (!tab || !fLayoutContainer)
        return;
    fLayoutContainer->setGeometry(tab->rect());
    // The second figure is a tenth of the tab's height, the share the button bar may take. If
    // neither it nor the width changed, the bar is left alone.
    const QSizeF size(tab->width(), tab->height() / 10.0);
    if (size == fszFrm)
        return;
    fszFrm = size;
    layoutButtonsScale();
}

// Shrinks the bar to fit, never enlarging it beyond its design size. A desktop tab 900 wide gives
// 900 / 1200 = 0.75, a mobile one 400 wide gives 400 / 500 = 0.8; the height can lower that
// further. The tab must exist, so callers check it first.
void TCtrlOverviewBase::layoutButtonsScale()
{
    QWidget* tab = fStepTabItem;
    const bool mobile = fMain->QDRdesign() == qdrd_mobile;
    const double limit = mobile ? 500 : 1200;
    double s = 1;
    if (tab->width() < limit)
        s = std::min(s, tab->width() / limit);
    s = std::min(s, (tab->height() / 10.0) / kButtonsHeight);
    // The floor wins over both limits: a desktop tab 240 wide would give 0.2 but gets 0.3, and the
    // bar may then exceed its tenth of the height.
    s = std::max(s, 0.3);
    fButtonsScale = s;
    fLayoutButtons->setFixedHeight(int(std::lround(kButtonsHeight * s)));
    auto* bar = static_cast<QHBoxLayout*>(fLayoutButtons->layout());
    // Sizes are worked out from the stored design values, not from the current ones, so repeated
    // resizing does not shrink the buttons step by step.
    for (QPushButton* button : {fButtonRemoveAll.data(), fButtonAutofill.data(), fButtonComplete.data()}) {
        const QMargins m = button->property("overviewMargins").value<QMargins>();
        const int w = button->property("overviewWidth").toInt();
        button->setFixedSize(int(std::lround(w * s)), int(std::lround((kButtonsHeight - m.top() - m.bottom()) * s)));
        if (bar->indexOf(button) >= 0)
            bar->setAlignment(button, Qt::AlignVCenter);
    }
    // Outer buttons 20 from the edges, 10 around each otherwise (2 in the mobile design).
    const int edge = mobile ? 2 : 20;
    // The gap is the sum of two neighbouring margins: 10 + 10 on the desktop, 2 + 2 in the mobile
    // design. At a scale of 0.75 the desktop edge and gap both become 15.
    const int gap = mobile ? 4 : 20;
    bar->setContentsMargins(int(edge * s), 0, int(edge * s), 0);
    bar->setSpacing(int(gap * s));
}

void TCtrlOverviewBase::ButtonRemoveAllClick()
{
    throw EToDo();
}

void TCtrlOverviewBase::ButtonAutofillClick()
{
    throw EToDo();
}

void TCtrlOverviewBase::ButtonCompleteClick()
{
    fMain->goWorkflowStep(TWorkflowStepClasses::Step(QStringLiteral("TCtrlShoppingCart")), true);
}

// The scroll area becomes the list's parent and owner, which is why the list can be created
// without one and is deleted with the container.
void TCtrlOverviewBase::overviewListPlace(TQDRguiOverviewBaseList* list)
{
    list->setObjectName(QStringLiteral("OverviewList"));
    list->setScrollBox(fVertScrollBoxContent, false);
    fVertScrollBoxContent->setWidget(list);
}

void TCtrlOverviewBase::subTitleForLongTap(TQDRguiOverviewBaseList* list)
{
    // Replaces the general hint where dragging begins with a long tap. The mobile design has no
    // subtitle, hence the first test.
    if (fTextSubTitle && list->dragLongTap())
        fTextSubTitle->setText(ltxtDragPagesToChangeTheirOrderStartDrag.Text());
}

void TCtrlOverviewBase::titlesSet(const QString& title, const QString& complete)
{
    if (fTextTitle)
        fTextTitle->setText(title);
    fButtonComplete->setText(complete);
}

// The answer may come after the step has closed or gone. The guarded pointer detects a destroyed
// step, in which case nothing is removed, and remove is captured by value because the caller's
// reference may no longer be valid by then.
void TCtrlOverviewBase::removeAllConfirm(const std::function<void()>& remove)
{
    QPointer<TCtrlOverviewBase> self(this);
    fMain->ConfirmYesNo(ltxtAllImagesWillBeRemovedFromFramesAre.Text(), [self, remove] {
        if (!self)
            return;
        // The pictures go first, so the repaint shows the emptied frames.
        remove();
        if (TQDRguiOverviewBaseList* list = self->OverviewList())
            list->repaintPages();
    });
}

bool TCtrlOverviewBase::eventFilter(QObject* watched, QEvent* event)
{
    // The event type first: the slider's own destruction sends it events
    // while it is a slider no more, and reading the guard then is undefined.
    if (event->type() == QEvent::MouseButtonDblClick && watched == fTrackBarThumbSize) {
        // Double-clicking the slider resets it to 100. The change goes through valueChanged, so it
        // is saved and laid out just as a drag would be.
        fTrackBarThumbSize->setValue(100);
        // Swallows the event, so the slider does not also treat the double click as a move of its
        // handle.
        return true;
    }
    return TCtrlStepBase::eventFilter(watched, event);
}

// ---- calendar -------------------------------------------------------------------------

void TCtrlOverviewCalendar::OnOpen(IMainFrame* mainFrame)
{
    // Creates the scroll area, title and Complete button that the calls below fill in.
    TCtrlOverviewBase::OnOpen(mainFrame);
    std::shared_ptr<TWorkflowDataProductCalendarImpl> calendar = WorkflowDataCalendar(fMain);
    // Runs before the list exists, so the list is filled from the calendar data as this call
    // leaves it.
    calendar->autofillUserFramesToCheck();
    titlesSet(ltxtCalendarOverview.Text(), ltxtCompleteCalendar.Text());
    fCalendarOverviewList = new TQDRguiOverviewCalendarList(nullptr, fMain);
    overviewListPlace(fCalendarOverviewList);
    fCalendarOverviewList->UpdateControlList();
    subTitleForLongTap(fCalendarOverviewList);
    fMain->setWorkflowStepNextMax(TWorkflowStepClasses::Step(QStringLiteral("TCtrlOverviewCalendar")));
}

// The base deletes the list together with its container; clearing the pointer afterwards makes
// OverviewList() return null.
void TCtrlOverviewCalendar::OnClose()
{
    TCtrlOverviewBase::OnClose();
    fCalendarOverviewList = nullptr;
}

void TCtrlOverviewCalendar::OnGetTopBarTitle(QString& text)
{
    text = ltxtCalendarOverview.Text();
}

void TCtrlOverviewCalendar::ButtonRemoveAllClick()
{
    // The lambda captures the frame and not this, so the removal itself does not depend on the
    // step object.
    IMainFrame* main = fMain;
    removeAllConfirm([main] { WorkflowDataCalendar(main)->removeAllPhotos(); });
}

// Fills the frames without asking first, unlike removing all photos, then repaints if the list is
// there.
void TCtrlOverviewCalendar::ButtonAutofillClick()
{
    WorkflowDataCalendar(fMain)->autofillUserFrames(true);
    if (fCalendarOverviewList)
        fCalendarOverviewList->repaintPages();
}

// Gives the base access to the list for the slider's new layout and for the repaint after a
// removal; null while the step is not open.
TQDRguiOverviewBaseList* TCtrlOverviewCalendar::OverviewList() const
{
    return fCalendarOverviewList;
}
