/*
 * Lets the customer choose the year and month in which a page-per-month calendar starts. Opening
 * the step builds the form and fills the years from the current grid's range; the month list is
 * rebuilt for the chosen year, so that twelve months still fit. Months are handled as one running
 * number, year times 12 plus the month counted from 0, while the month box holds the month from 0
 * alone. Continuing stores that number in the current calendar, updates its pages and moves the
 * workflow on.
 */
#include "steps/calendar/CtrlStartDate.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "order/products/TemplateProduct.h"
#include "platform/gui/StyleLookup.h"
#include "service/catalog/TemplatesInfo.h"
#include "steps/workflow/StepsWorkflowData.h"
#include "steps/workflow/WorkflowDataCalendar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Indexed from 0 for January, as are the values kept in the month box.
const TLangText* const MonthNames[12] = {&ltxtJanuary, &ltxtFebruary, &ltxtMarch,     &ltxtApril,
                                         &ltxtMay,     &ltxtJune,     &ltxtJuly,      &ltxtAugust,
                                         &ltxtSeptember, &ltxtOctober, &ltxtNovember, &ltxtDecember};
} // namespace

TCtrlStartDate::TCtrlStartDate(IMainFrame* mainFrame, QWidget* tabItem) : TCtrlStepBase(mainFrame, tabItem) {}

// The scroll area owns the whole form. If OnClose has already deleted it, the guarded pointer is
// null and this does nothing.
TCtrlStartDate::~TCtrlStartDate()
{
    delete fVertScrollBoxStartDate.data();
}

void TCtrlStartDate::OnGetTopBarTitle(QString& text)
{
    text = ltxtChooseAStartDate.Text();
}

// Gives the first and last month the calendar's pages may cover, both included. Without a grid the
// last is the first plus 11, which leaves exactly one possible start.
void TCtrlStartDate::gridRange(int& dateMin, int& dateMax)
{
    auto calendar = WorkflowDataCalendar(fMain);
    TTemplateCalendar* grid = calendar->getCurrentCalendarGrid();
    TTemplateProduct* product = calendar->getCurrentCalendarProduct();
    if (grid) {
        dateMin = grid->DateMin();
        dateMax = grid->DateMax();
    } else {
        // No grid: the twelve months from the calendar's own start.
        dateMin = dateMax = product ? product->DateStart() : TTemplateProduct::getTodayAsInt();
        dateMax += 11;
    }
}

// Returns the months of the year, counted from 0, in which a full calendar can start. For a range
// from March 2025 to June 2026 the last start is July 2025: the year 2025 gives 2 to 6 and 2026
// gives nothing. A range shorter than twelve months gives an empty list for any year.
QList<int> TCtrlStartDate::allowedMonths(int year, int dateMin, int dateMax)
{
    const int lastStart = dateMax - 11;
    QList<int> months;
    for (int i = 0; i < 12; ++i) {
        const int month = TTemplateProduct::getDateAsInt(year, i + 1);
        if (month < dateMin)
            continue;
        // The months rise, so none after this one can fit either.
        if (month > lastStart)
            break;
        months << i;
    }
    return months;
}

void TCtrlStartDate::OnOpen(IMainFrame* mainFrame)
{
    TCtrlStepBase::OnOpen(mainFrame);
    QWidget* tab = fStepTabItem;
    // Forgets the size of an earlier opening, so the next resize lays out the new form even if the
    // tab has kept its size.
    fszFrm = QSizeF();
    fVertScrollBoxStartDate = new QScrollArea(tab);
    fVertScrollBoxStartDate->setObjectName(QStringLiteral("VertScrollBoxStartDate"));
    fVertScrollBoxStartDate->setFrameShape(QFrame::NoFrame);
    fVertScrollBoxStartDate->setWidgetResizable(true);
    fLayoutStartDateContainer = new QWidget();
    fLayoutStartDateContainer->setObjectName(QStringLiteral("LayoutStartDateContainer"));
    fVertScrollBoxStartDate->setWidget(fLayoutStartDateContainer);

    fLayoutStartDateTitle = new QLabel(ltxtChooseAStartDate.Text(), fLayoutStartDateContainer);
    fLayoutStartDateTitle->setObjectName(QStringLiteral("LayoutStartDateTitle"));
    platform::setStyleLookup(fLayoutStartDateTitle, QStringLiteral("startDateTitleStyle"));
    fLayoutStartDateTitle->setAlignment(Qt::AlignCenter);
    // Builds one row, a label of fixed width and a box taking the rest, and returns its container.
    // The box is handed back through the reference.
    auto row = [this](const char* name, const QString& label, QPointer<QComboBox>& combo, const char* comboName) {
        auto* layout = new QWidget(fLayoutStartDateContainer);
        layout->setObjectName(QLatin1String(name));
        auto* h = new QHBoxLayout(layout);
        h->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(label, layout);
        platform::setStyleLookup(text, QStringLiteral("startDateLabelStyle"));
        text->setFixedWidth(90);
        combo = new QComboBox(layout);
        combo->setObjectName(QLatin1String(comboName));
        platform::setStyleLookup(combo, QStringLiteral("startDateComboStyle"));
        h->addWidget(text);
        h->addWidget(combo, 1);
        return layout;
    };
    fLayoutStartDateYear = row("LayoutStartDateYear", ltxtYear.Text(), fComboBoxStartDateYear, "ComboBoxStartDateYear");
    fLayoutStartDateMonth =
        row("LayoutStartDateMonth", ltxtMonth.Text(), fComboBoxStartDateMonth, "ComboBoxStartDateMonth");
    fLayoutStartDateContinue = new QWidget(fLayoutStartDateContainer);
    fLayoutStartDateContinue->setObjectName(QStringLiteral("LayoutStartDateContinue"));
    fButtonStartDateContinue = new QPushButton(ltxtNext.Text(), fLayoutStartDateContinue);
    fButtonStartDateContinue->setObjectName(QStringLiteral("ButtonStartDateContinue"));
    platform::setStyleLookup(fButtonStartDateContinue, QStringLiteral("btnfloatingblack"));
    fButtonStartDateContinue->setCursor(Qt::PointingHandCursor);
    auto* c = new QHBoxLayout(fLayoutStartDateContinue);
    c->setContentsMargins(0, 0, 0, 0);
    c->addWidget(fButtonStartDateContinue);

    // The years in which a calendar may start.
    int dateMin = 0;
    int dateMax = 0;
    gridRange(dateMin, dateMax);
    const int firstYear = TTemplateProduct::getYearFromDate(dateMin);
    // Counted to the last possible start, not to the end of the range: with March 2025 to June
    // 2026 only 2025 is offered.
    const int lastYear = TTemplateProduct::getYearFromDate(dateMax - 11);
    for (int year = firstYear; year <= lastYear; ++year)
        fComboBoxStartDateYear->addItem(QString::number(year), year);
    TTemplateProduct* product = WorkflowDataCalendar(fMain)->getCurrentCalendarProduct();
    const int start = product ? product->DateStart() : dateMin;
    // A start year outside the list gives index -1, so no year is selected and the month list
    // stays empty.
    fComboBoxStartDateYear->setCurrentIndex(fComboBoxStartDateYear->findData(TTemplateProduct::getYearFromDate(start)));
    // Called by hand because the year box is not connected yet; connecting it last keeps the
    // filling above from triggering updates.
    initMonthComboBox();
    // getMonthFromDate counts from 1 and the box from 0. A month that is not offered leaves the
    // selection initMonthComboBox has made.
    const int month = fComboBoxStartDateMonth->findData(TTemplateProduct::getMonthFromDate(start) - 1);
    if (month >= 0)
        fComboBoxStartDateMonth->setCurrentIndex(month);
    connect(fButtonStartDateContinue.data(), &QPushButton::clicked, this,
            [this] { guarded("TCtrlStartDate.buttonContinueClick", [this] { buttonContinueClick(); }); });
    connect(fComboBoxStartDateYear.data(), &QComboBox::currentIndexChanged, this,
            [this] { guarded("TCtrlStartDate.startDateYearChange", [this] { initMonthComboBox(); }); });

    fVertScrollBoxStartDate->setGeometry(tab ? tab->rect() : QRect());
    fVertScrollBoxStartDate->show();
    startDateResize();
}

void TCtrlStartDate::OnClose()
{
    // The signals are cut before the form is taken down, so that no click or year change reaches a
    // step that is closing.
    if (fButtonStartDateContinue)
        fButtonStartDateContinue->disconnect(this);
    if (fComboBoxStartDateYear)
        fComboBoxStartDateYear->disconnect(this);
    TCtrlStepBase::OnClose();
    delete fVertScrollBoxStartDate.data();
}

void TCtrlStartDate::initMonthComboBox()
{
    if (!fComboBoxStartDateMonth)
        return;
    // The month is remembered by its value, as positions differ between years: the first entry may
    // be March in one year and January in the next. -1 stands for no selection.
    const int kept = fComboBoxStartDateMonth->currentIndex() >= 0 ? fComboBoxStartDateMonth->currentData().toInt() : -1;
    const QSignalBlocker block(fComboBoxStartDateMonth.data());
    fComboBoxStartDateMonth->clear();
    if (fComboBoxStartDateYear->count() == 0 || fComboBoxStartDateYear->currentIndex() < 0)
        return;
    const int year = fComboBoxStartDateYear->currentData().toInt();
    int dateMin = 0;
    int dateMax = 0;
    gridRange(dateMin, dateMax);
    const QList<int> months = allowedMonths(year, dateMin, dateMax);
    for (int i : months)
        fComboBoxStartDateMonth->addItem(MonthNames[i]->Text(), i);
    // When the new year does not offer the remembered month, nothing is selected here. In the last
    // year the code below then takes the last entry: October becomes July if July is the last
    // start. In other years the customer has to choose again.
    fComboBoxStartDateMonth->setCurrentIndex(fComboBoxStartDateMonth->findData(kept));
    // In the last year the last start is chosen when nothing else is.
    const bool lastYear = year == TTemplateProduct::getYearFromDate(dateMax - 11);
    if (lastYear && fComboBoxStartDateMonth->currentIndex() < 0 && fComboBoxStartDateMonth->count() > 0)
        fComboBoxStartDateMonth->setCurrentIndex(fComboBoxStartDateMonth->count() - 1);
}

// Both boxes need a selection, otherwise a message is shown and the step stays.
void TCtrlStartDate::buttonContinueClick()
{
    if (fComboBoxStartDateYear->currentIndex() < 0 || fComboBoxStartDateMonth->currentIndex() < 0) {
        fMain->ShowError(ltxtPleaseFillYearAndMonth.Text());
        return;
    }
    auto calendar = WorkflowDataCalendar(fMain);
    TTemplateProduct* product = calendar->getCurrentCalendarProduct();
    if (!product)
        return;
    // Joins the two into the running month number: 2026 and March, held as 2, give 24314. The date
    // is set before UpdatePages so that the pages follow the new start.
    product->SetDateStart(fComboBoxStartDateYear->currentData().toInt() * 12 + fComboBoxStartDateMonth->currentData().toInt());
    calendar->UpdatePages();
    fMain->orderChanged();
    fMain->goWorkflowNext(true);
}

void TCtrlStartDate::OnStepResize(QWidget*)
{
    QWidget* tab = fStepTabItem;
    if (!tab || !fVertScrollBoxStartDate)
        return;
    fVertScrollBoxStartDate->setGeometry(tab->rect());
    const QSizeF size = tab->size();
    // The scroll area has taken the tab's rectangle by now; the inner layout is redone only when
    // the size has changed.
    if (size == fszFrm)
        return;
    fszFrm = size;
    startDateResize();
}

// Places the parts by hand from fixed heights that add up to 238. The rows are 40 narrower than
// the view but kept between 200 and 420: a view 375 wide gives 335, one 1000 wide gives 420.
void TCtrlStartDate::startDateResize()
{
    if (!fLayoutStartDateContainer || !fVertScrollBoxStartDate)
        return;
    // Title, month and year rows and the button centred, 5, 20 and 25 apart.
    const int w = std::min(420, std::max(200, fVertScrollBoxStartDate->viewport()->width() - 40));
    const int titleH = 50;
    const int rowH = 44;
    const int buttonH = 50;
    const int total = titleH + 5 + rowH + 20 + rowH + 25 + buttonH;
    const int cw = fVertScrollBoxStartDate->viewport()->width();
    // The height counts as at least 258, so the title keeps 10 above it in a low view. The minimum
    // height below makes the scroll area scroll instead of squeezing the form.
    const int ch = std::max(total + 20, fVertScrollBoxStartDate->viewport()->height());
    fLayoutStartDateContainer->setMinimumHeight(total + 20);
    int x = (cw - w) / 2;
    int y = (ch - total) / 2;
    fLayoutStartDateTitle->setGeometry(0, y, cw, titleH);
    y += titleH + 5;
    fLayoutStartDateMonth->setGeometry(x, y, w, rowH);
    y += rowH + 20;
    fLayoutStartDateYear->setGeometry(x, y, w, rowH);
    y += rowH + 25;
    fLayoutStartDateContinue->setGeometry(x + (w - 200) / 2, y, 200, buttonH);
}
