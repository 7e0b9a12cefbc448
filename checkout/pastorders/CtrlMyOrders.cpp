/*
 * Shows a popup listing a customer's past orders, and lets the customer reload one whose archive
 * is on disk. Open builds the form once into a panel of the main window, then makes the
 * controller, which finds its widgets there by name. Opening draws an empty table and starts a
 * task; the answer is posted back to the main thread, where it fills fHisto and the table is
 * redrawn from it. A row's button leads through a confirmation to a second task that loads the
 * archive and closes the popup. Both tasks carry the value of fGeneration at their start, and an
 * answer with an older value is dropped.
 */
#include "checkout/pastorders/CtrlMyOrders.h"

#include "checkout/archive/PrintOrderZipper.h"
#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/serializer/XSDateTime.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/HistoConsoCommande2.h"
#include "interfaces/records/QDRconsumer2.h"
#include "interfaces/service/VXTLabService.h"
#include "platform/gui/StyleLookup.h"
#include "service/tasks/ThreadTaskWebSvcQueue.h"
#include "shell/main/MainNavi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// BuildForm reads these texts when it makes the header labels, and it does so only once per panel.
TLangText ltxtMyOrdersTitle(QStringLiteral(u"My Orders"));
TLangText ltxtColDate(QStringLiteral(u"Date"));
TLangText ltxtColOrderNumber(QStringLiteral(u"Order Number"));
TLangText ltxtColReference(QStringLiteral(u"Reference"));
TLangText ltxtColStatus(QStringLiteral(u"Status"));

// The object names of the columns, from left to right. BuildForm also derives the names of the
// header label and the line from them by adding "Header" and "Line". The constructor looks up the
// same names as literals, so a renamed column must be changed there too.
const char* const kColumns[] = {"LayoutMyOrdersColDate", "LayoutMyOrdersColOrderNumber", "LayoutMyOrdersColReference",
                                "LayoutMyOrdersColStatus", "LayoutMyOrdersColActions"};

// The calls to the shop go through the queue that runs the task.
IMainFrame* webSvcFrame(IMainFrame* main)
{
    // The queue can stand in for the main frame, so asyncLoad takes its service, consumer and
    // asker from it. The main frame is the fallback when there is no current queue.
    if (TThreadTaskWebSvcQueue* queue = TThreadTaskWebSvcQueue::Current())
        return queue;
    return main;
}

// The translated date pattern ("dd/mm/yyyy": months "mm", minutes "nn") in
// Qt's letters.
QString qtDatePattern(const QString& pattern)
{
    QString result = pattern;
    // Months must be replaced first: "dd/mm/yyyy nn" becomes "dd/MM/yyyy nn" and then "dd/MM/yyyy
    // mm". In the other order the minutes, just turned into "mm", would be turned into months as
    // well.
    result.replace(QLatin1String("mm"), QLatin1String("MM"));
    result.replace(QLatin1String("nn"), QLatin1String("mm"));
    return result;
}

} // namespace

TLoadButton::TLoadButton(QWidget* parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("ButtonMyOrdersLoad"));
    platform::setStyleLookup(this, QStringLiteral("btnfloatinglow"));
    setText(ltxtLoadOrder.Text());
    // Only a starting place: loadScreen moves the button to its row, and
    // LayoutMyOrdersContentResize sets its width and left edge to suit the column.
    setGeometry(20, 0, 120, 25);
}

// ---- form -------------------------------------------------------------------------

void TCtrlMyOrders::BuildForm(QWidget* panel)
{
    // The scroll area serves as the mark that the form is already there. Without this test a
    // second opening would add a second set of widgets with the same names, and the lookups by
    // name would become ambiguous.
    if (panel->findChild<QScrollArea*>(QStringLiteral("VertScrollBoxMyOrder")) != nullptr)
        return;
    platform::setStyleLookup(panel, QStringLiteral("panelPopupStepStyle"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A title line with the way back: the popup covers the whole window.
    auto* header = new QWidget(panel);
    header->setObjectName(QStringLiteral("LayoutMyOrdersHeader"));
    platform::setStyleLookup(header, QStringLiteral("MyOrdersHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 12, 24, 12);
    auto* title = new QLabel(ltxtMyOrdersTitle.Text(), header);
    title->setObjectName(QStringLiteral("TextMyOrdersTitle"));
    platform::setStyleLookup(title, QStringLiteral("MyOrdersTitle"));
    headerRow->addWidget(title, 1);
    auto* close = new QPushButton(ltxtClose.Text(), header);
    close->setObjectName(QStringLiteral("ButtonMyOrdersClose"));
    platform::setStyleLookup(close, QStringLiteral("btnfloatinglow"));
    close->setMinimumSize(120, 44);
    headerRow->addWidget(close);
    column->addWidget(header);

    auto* scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("VertScrollBoxMyOrder"));
    platform::setStyleLookup(scroll, QStringLiteral("MyOrdersScroll"));
    // The content keeps the size that LayoutMyOrdersContentResize gives it. The scroll area does
    // not stretch it.
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clears the names of the scroll area's own inner widgets. It has to come before setWidget:
    // afterwards the search would also reach the columns and wipe the names the constructor needs.
    for (QWidget* inner : scroll->findChildren<QWidget*>())
        inner->setObjectName(QString());
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("LayoutMyOrdersContent"));
    platform::setStyleLookup(content, QStringLiteral("MyOrdersContent"));
    const QString headers[] = {ltxtColDate.Text(), ltxtColOrderNumber.Text(), ltxtColReference.Text(),
                               ltxtColStatus.Text(), QString()};
    // The index walks kColumns and headers together, so both must keep five entries in the same
    // order. The last header is empty because the actions column has no title.
    for (int i = 0; i < 5; ++i) {
        auto* col = new QWidget(content);
        col->setObjectName(QString::fromLatin1(kColumns[i]));
        auto* head = new QLabel(headers[i], col);
        head->setObjectName(QString::fromLatin1(kColumns[i]) + QStringLiteral("Header"));
        platform::setStyleLookup(head, QStringLiteral("MyOrdersColumnHeader"));
        head->setAlignment(Qt::AlignCenter);
        head->setGeometry(0, 0, ColumnWidth, HeaderHeight);
        // The line at the right of the column, beside its header too.
        auto* line = new QFrame(col);
        line->setObjectName(QString::fromLatin1(kColumns[i]) + QStringLiteral("Line"));
        platform::setStyleLookup(line, QStringLiteral("MyOrdersColumnLine"));
        line->setGeometry(ColumnWidth - 1, 0, 1, HeaderHeight);
    }
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    panel->hide();
}

std::shared_ptr<TCtrlMyOrders> TCtrlMyOrders::Open(IMainFrame* main)
{
    // The frame interface is not itself a widget type here, so the window is reached by a cross
    // cast. A frame that is no widget ends in the same exception as a missing panel.
    auto* window = dynamic_cast<QWidget*>(main);
    QWidget* panel = window != nullptr ? window->findChild<QWidget*>(QStringLiteral("PanelPopupMyOrders")) : nullptr;
    if (panel == nullptr)
        throw EappBase(QStringLiteral("TCtrlMyOrders.Open: no panel PanelPopupMyOrders"));
    // The form must exist before the controller is made, since the constructor throws for each
    // component it cannot find.
    BuildForm(panel);
    std::shared_ptr<TCtrlMyOrders> popup = ctrlCreate<TCtrlMyOrders>(main, panel);
    main->popupAdd(popup->AsPopup());
    return popup;
}

TCtrlMyOrders::TCtrlMyOrders(IMainFrame* mainFrame, QWidget* backgroundPanel)
    : TCtrlPopupHard(mainFrame, backgroundPanel)
{
    // Searches the panel at every depth and throws when a name is missing, so a wrong form shows
    // up at construction and not later as a null pointer.
    const auto part = [backgroundPanel](const char* name) {
        auto* widget = backgroundPanel->findChild<QWidget*>(QString::fromLatin1(name));
        if (widget == nullptr)
            throw EappBase(QStringLiteral("TCtrlMyOrders: no component ") + QString::fromLatin1(name));
        return widget;
    };
    VertScrollBoxMyOrder = qobject_cast<QScrollArea*>(part("VertScrollBoxMyOrder"));
    LayoutMyOrdersContent = part("LayoutMyOrdersContent");
    LayoutMyOrdersColDate = part("LayoutMyOrdersColDate");
    LayoutMyOrdersColOrderNumber = part("LayoutMyOrdersColOrderNumber");
    LayoutMyOrdersColReference = part("LayoutMyOrdersColReference");
    LayoutMyOrdersColStatus = part("LayoutMyOrdersColStatus");
    LayoutMyOrdersColActions = part("LayoutMyOrdersColActions");
    ButtonMyOrdersClose = qobject_cast<QPushButton*>(part("ButtonMyOrdersClose"));
}

// Deletes the row widgets still listed. clearScreen empties the list after deleting, so after
// OnClose there is nothing left to delete twice.
TCtrlMyOrders::~TCtrlMyOrders()
{
    for (QWidget* control : fControlList)
        delete control;
}

// ---- popup ------------------------------------------------------------------------

void TCtrlMyOrders::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    fControlList.clear();
    // Must come before the layout below: visibleColumns leaves out a hidden column, so the mobile
    // table is four columns wide (640) instead of five (800).
    LayoutMyOrdersColReference->setVisible(mainFrame->QDRdesign() != qdrd_mobile);
    // The button belongs to the panel, which stays for later popups, so the connection is kept for
    // OnClose to cut.
    fCloseClick = connect(ButtonMyOrdersClose, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlMyOrders.ButtonMyOrdersCloseClick", [this]() {
            // Close may drop the last other reference to this popup; the local one keeps it alive
            // until the handler returns.
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            if (!isWaiting())
                Close();
        });
    });
    LayoutMyOrdersContentResize();
    // With no records yet this draws the empty columns at the height of the scroll box, so the
    // table has its shape while the load runs.
    loadScreen();
    startLoad();
}

void TCtrlMyOrders::OnClose()
{
    // Makes every answer already posted or still to come carry an outdated number, so its work is
    // skipped.
    ++fGeneration;
    if (fLoadTask) {
        // Without waiting: the task may itself be waiting for this thread.
        fLoadTask->CancelAsk(false);
        fLoadTask.reset();
    }
    // Several waits may be open at once, so they are ended until none is left. Otherwise the
    // toolbar and background could stay disabled after the popup has gone.
    while (isWaiting())
        waitEnd();
    disconnect(fCloseClick);
    // The buttons hold plain pointers to the records in fHisto, so the widgets go first and the
    // records after them.
    clearScreen();
    fHisto.clear();
    TCtrlPopupHard::OnClose();
}

bool TCtrlMyOrders::TopBarBtnMenuClick()
{
    // Read before Close, because OnClose ends the waits and would change the answer. True means
    // that a wait is running and the popup stays open.
    const bool waiting = isWaiting();
    if (!waiting)
        Close();
    return waiting;
}

bool TCtrlMyOrders::CanTaskCancel()
{
    // Only a task that has not begun can be cancelled this way. One that is already running goes
    // on, and its answer is sorted out by the generation number.
    return fLoadTask && fLoadTask->IsWaitingForExec();
}

bool TCtrlMyOrders::OnTaskCancelAsked()
{
    if (!CanTaskCancel())
        return false;
    fLoadTask->CancelAsk(false);
    return true;
}

void TCtrlMyOrders::OnWaitStart()
{
    // Either widget may be null and is then skipped. OnWaitEnd must mirror this method, or
    // something would stay disabled.
    if (TopToolBar)
        TopToolBar->setEnabled(false);
    if (fbg)
        fbg->setEnabled(false);
}

void TCtrlMyOrders::OnWaitEnd()
{
    if (TopToolBar)
        TopToolBar->setEnabled(true);
    if (fbg)
        fbg->setEnabled(true);
}

void TCtrlMyOrders::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupHard::OnPopupResize(mainWindow);
    LayoutMyOrdersContentResize();
}

// ---- the list ---------------------------------------------------------------------

void TCtrlMyOrders::startLoad()
{
    // Withdraws an earlier load that is still queued; with none, or with a running one, this does
    // nothing.
    OnTaskCancelAsked();
    waitStart();
    try {
        // The number is taken on the main thread and copied into the task, so a later start or
        // close cannot change what this task compares against.
        const int generation = ++fGeneration;
        // A weak reference, so a task waiting in the queue does not keep a closed popup alive. If
        // the popup has gone when the task runs, nothing is loaded.
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        fLoadTask = fMain->WebSvcAddCall([self, generation]() {
            if (auto alive = std::static_pointer_cast<TCtrlMyOrders>(self.lock()))
                alive->asyncLoad(generation);
        });
    } catch (...) {
        // No task was queued, so no answer will ever end the wait begun above. It is ended here
        // before the error goes on to the caller.
        status(QString());
        waitEnd();
        throw;
    }
}

void TCtrlMyOrders::asyncLoad(int generation)
{
    // Runs in the task; everything on screen happens on the main thread,
    // posted without waiting, and only for the popup's current load.
    std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
    // Wraps work for the main thread. It is skipped when the popup is gone, closed or on a newer
    // load: a first load has generation 1, closing raises it to 2, and work posted with 1 does
    // nothing.
    auto onScreen = [self, generation](std::function<void(TCtrlMyOrders&)> work) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, work = std::move(work)]() {
                guarded("TCtrlMyOrders.asyncLoad", [&]() {
                    auto alive = std::static_pointer_cast<TCtrlMyOrders>(self.lock());
                    if (!alive || alive->fGeneration != generation || !alive->IsOpened())
                        return;
                    work(*alive);
                });
            },
            Qt::QueuedConnection);
    };
    try {
        IMainFrame* frame = webSvcFrame(fMain);
        const std::shared_ptr<IVXTLabService> service = frame->GetWebSvcVXT();
        QDRconsumer2* consumer = frame->GetWebSvcConsumerBoot();
        if (!service || consumer == nullptr)
            throw EUser(ltxtConnectionToAppServerNotAvailablePleaseConnect);
        // Owned by the list until the screen takes them: an answer dropped
        // on the way frees its records.
        auto received = std::make_shared<TRecordList<HistoConsoCommande2>>(
            service->GetConsumerLastOrders(frame->GetWebSvcAsker(), consumer->Id(), OrdersCount));
        onScreen([received](TCtrlMyOrders& screen) {
            // The widgets go before the records, because the load buttons point into fHisto.
            screen.clearScreen();
            screen.fHisto.clear();
            // Take gives up the records as plain pointers, and each is put at once into a
            // unique_ptr. From here on the popup owns them.
            for (HistoConsoCommande2* record : received->Take())
                screen.fHisto.emplace_back(record);
            screen.loadScreen();
            screen.waitEnd();
            // Sent after the wait has ended, so a listener finds the popup filled and usable
            // again.
            emit screen.listShown();
        });
    } catch (const std::exception& e) {
        const bool cancelled = dynamic_cast<const ECancel*>(&e) != nullptr;
        // Copied as text because the exception is gone by the time the posted work runs.
        const QString message = QString::fromUtf8(e.what());
        warnTrace(QStringLiteral("TCtrlMyOrders.asyncLoad"), &e);
        onScreen([cancelled, message](TCtrlMyOrders& screen) {
            // A cancelled load just ends the wait; any other failure also passes its message on.
            if (cancelled)
                screen.waitEnd();
            else
                screen.waitEndError(message);
            emit screen.listShown();
        });
    }
}

QString TCtrlMyOrders::StatusText(int status)
{
    using S = ServiceEnums::HistoConsoCommande_StatutCommande;
    // There is no default case, so a value without a case here falls through to the last return. A
    // new status needs its own case or it reads as unknown.
    switch (static_cast<S>(status)) {
    case S::Creee:
        return ltxtCreated.Text();
    case S::Recue:
        return ltxtReceived.Text();
    case S::TirageDebute:
        return ltxtStarted.Text();
    case S::TirageFini:
        return ltxtEnded.Text();
    case S::Annulee:
        return ltxtCanceled.Text();
    }
    return ltxtUnknown.Text();
}

// Makes one cell and enters it in fControlList, which is how clearScreen later finds and deletes
// it. The column is its parent.
QLabel* TCtrlMyOrders::getNewTText(int row, const QString& text, QWidget* column)
{
    auto* label = new QLabel(column);
    // Order numbers and references come from the shop; as plain text, any markup in them is shown
    // literally and not rendered.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    platform::setStyleLookup(label, QStringLiteral("MyOrdersCell"));
    // Rows start below the header: row 0 is at 30, row 2 at 35 * 2 + 30 = 100. The cell is one
    // pixel narrower than the column to leave room for the line at the right.
    label->setGeometry(0, RowHeight * row + HeaderHeight, ColumnWidth - 1, RowHeight);
    // A child added to a parent already on screen stays hidden until it is shown.
    label->show();
    fControlList.push_back(label);
    return label;
}

void TCtrlMyOrders::loadScreen()
{
    clearScreen();
    const int rows = static_cast<int>(fHisto.size());
    const QString datePattern = qtDatePattern(ltxtDdMmYyyy.Text());
    for (int r = 0; r < rows; ++r) {
        HistoConsoCommande2* record = fHisto[static_cast<size_t>(r)].get();
        // The shop's date as it stands, no time-zone conversion.
        QString date;
        // An order without a date gets an empty cell, so the row stays complete.
        if (record->DateCommande() != nullptr) {
            QDateTime when = record->DateCommande()->AsDateTime();
            date = QDateTime(when.date(), when.time()).toString(datePattern);
        }
        getNewTText(r, date, LayoutMyOrdersColDate);
        getNewTText(r, record->Numero(), LayoutMyOrdersColOrderNumber);
        getNewTText(r, record->Reference(), LayoutMyOrdersColReference);
        getNewTText(r, StatusText(static_cast<int>(record->Statut())), LayoutMyOrdersColStatus);
        // Looks for the archive while drawing, so an order without one gets no button. The click
        // checks again, as the file may have gone since.
        if (TPrintOrderZipper::archiveExists(fMain, record->Numero())) {
            auto* button = new TLoadButton(LayoutMyOrdersColActions);
            // The button is 25 high in a row of 35, so 5 pixels remain above and below: 35 for row
            // 0, 70 for row 1.
            button->move(20, RowHeight * r + HeaderHeight + 5);
            // A borrowed pointer, good only while fHisto is unchanged. The buttons are therefore
            // cleared before the records each time.
            button->fHistoConsoCommande = record;
            connect(button, &QPushButton::clicked, this, [this, button]() {
                guarded("TCtrlMyOrders.buttonLoadOrderClick", [&]() {
                    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
                    buttonLoadOrderClick(button);
                });
            });
            button->show();
            fControlList.push_back(button);
        }
    }
    // The content (these columns below its top margin of 10) is as tall as
    // the scroll box when there is no row.
    const int height = rows > 0 ? RowHeight * rows + HeaderHeight : std::max(0, VertScrollBoxMyOrder->viewport()->height() - 10);
    // All columns and their lines get the same height: three rows give 35 * 3 + 30 = 135, while an
    // empty list in a viewport 500 high gives 490.
    for (const char* name : kColumns) {
        auto* col = LayoutMyOrdersContent->findChild<QWidget*>(QString::fromLatin1(name));
        col->setFixedHeight(height);
        if (auto* line = col->findChild<QFrame*>(QString::fromLatin1(name) + QStringLiteral("Line")))
            line->setGeometry(ColumnWidth - 1, 0, 1, height);
    }
    // Comes last, because it reads the new column height to size the content and fits the new
    // cells and buttons to the current column width.
    LayoutMyOrdersContentResize();
}

// Deletes the row widgets at once, so it must not run inside a click of one of the load buttons.
// It has to be called before fHisto is emptied.
void TCtrlMyOrders::clearScreen()
{
    for (QWidget* control : fControlList) {
        if (auto* button = qobject_cast<TLoadButton*>(control))
            disconnect(button, nullptr, this, nullptr);
        delete control;
    }
    fControlList.clear();
}

QList<QWidget*> TCtrlMyOrders::visibleColumns() const
{
    QList<QWidget*> columns{LayoutMyOrdersColDate, LayoutMyOrdersColOrderNumber};
    // Asks isHidden and not isVisible: a column also counts as not visible while the panel around
    // it is hidden, which would drop it from the layout.
    if (!LayoutMyOrdersColReference->isHidden())
        columns << LayoutMyOrdersColReference;
    columns << LayoutMyOrdersColStatus << LayoutMyOrdersColActions;
    return columns;
}

// A box of 1000 for 800 of columns gives a margin of 100 at scale 1; a box of 600 gives no margin
// and scale 0.75. The integer division rounds towards zero, so a box one pixel too narrow (-1 / 2
// = 0) still counts as fitting.
TCtrlMyOrders::TFit TCtrlMyOrders::FitColumns(int boxWidth, int columnsWidth)
{
    const int free = boxWidth - columnsWidth;
    if (free / 2 >= 0)
        return {free / 2, 1.0};
    return {0, columnsWidth > 0 ? double(boxWidth) / columnsWidth : 1.0};
}

void TCtrlMyOrders::LayoutMyOrdersContentResize()
{
    const QList<QWidget*> columns = visibleColumns();
    const int width = VertScrollBoxMyOrder->viewport()->width();
    // Only the visible columns count, so without the reference column the others close up and the
    // table is centred by its smaller width.
    const TFit fit = FitColumns(width, ColumnWidth * static_cast<int>(columns.size()));
    fScale = fit.scale;
    // Widgets do not scale: a table too wide gets narrower columns, its
    // cells keep their texts centred.
    const int columnWidth = static_cast<int>(ColumnWidth * fScale);
    int x = fit.margin;
    for (QWidget* col : columns) {
        col->setGeometry(x, 10, columnWidth, col->height());
        // Direct children only: header, line, cells and buttons. Their vertical place is kept, and
        // only the left edge or width changes.
        for (QWidget* child : col->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QRect r = child->geometry();
            // The name has to be tested as well, because QLabel is a QFrame too and the cells
            // would otherwise be moved like the line.
            if (qobject_cast<QFrame*>(child) && child->objectName().endsWith(QLatin1String("Line")))
                r.moveLeft(columnWidth - 1);
            else if (qobject_cast<TLoadButton*>(child)) {
                // 120 wide, narrower in a narrower column.
                r.setWidth(std::min(120, columnWidth - 8));
                // In a column of 160 the button is 120 wide and starts at 20. In one of 120 it
                // shrinks to 112 and starts at 4.
                r.moveLeft(std::max(0, (columnWidth - r.width()) / 2));
            }
            else
                r.setWidth(columnWidth - 1);
            child->setGeometry(r);
        }
        x += columnWidth;
    }
    // x now stands at the right edge of the last column, so adding the margin again balances the
    // left side: 100 + 800 + 100 = 1000. The content is never narrower than the viewport.
    LayoutMyOrdersContent->setFixedWidth(std::max(width, x + fit.margin));
    // The columns below the content's top margin.
    LayoutMyOrdersContent->setFixedHeight(10 + LayoutMyOrdersColDate->height());
}

// ---- loading an order -------------------------------------------------------------

QList<TLoadButton*> TCtrlMyOrders::LoadButtons() const
{
    QList<TLoadButton*> buttons;
    for (QWidget* control : fControlList)
        if (auto* button = qobject_cast<TLoadButton*>(control))
            buttons << button;
    return buttons;
}

void TCtrlMyOrders::buttonLoadOrderClick(QObject* sender)
{
    auto* button = qobject_cast<TLoadButton*>(sender);
    // A button without a record means a programming error, not a user error, hence the exception.
    if (button == nullptr || button->fHistoConsoCommande == nullptr)
        throw EappBase(QStringLiteral("TCtrlMyOrders.buttonLoadOrderClick: This button should not load any order"));
    const QString path = TPrintOrderZipper::archiveFileName(fMain, button->fHistoConsoCommande->Numero());
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // Taken off the list first, or clearScreen would delete the button a second time.
        fControlList.erase(std::remove(fControlList.begin(), fControlList.end(), button), fControlList.end());
        disconnect(button, nullptr, this, nullptr);
        // The click of this very button is still being handled, so it may only be deleted after
        // control returns to the event loop. Hiding it makes it disappear at once.
        button->deleteLater();
        button->hide();
        fMain->ShowInfo(ltxtTheArchiveOfThisOrdreWasNotFound.Text());
        return;
    }
    // The answer to the question may come after the popup has gone. The path is copied along, so
    // the callback needs neither the button nor its record.
    std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
    fMain->ConfirmOkCancel(ltxtPleaseCautionByLoadingThisOrderYouWill.Text(), [self, path]() {
        if (auto alive = std::static_pointer_cast<TCtrlMyOrders>(self.lock()))
            alive->startOrderLoad(path);
    });
}

void TCtrlMyOrders::startOrderLoad(const QString& path)
{
    OnTaskCancelAsked();
    fOrderPathToLoad = path;
    waitStart();
    try {
        // The new number also invalidates a list answer that is still on its way.
        const int generation = ++fGeneration;
        std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
        fLoadTask = fMain->WebSvcAddCall([self, generation, path]() {
            if (auto alive = std::static_pointer_cast<TCtrlMyOrders>(self.lock()))
                alive->asyncOrderLoad(generation, path);
        });
    } catch (...) {
        // As in startLoad, without a task nobody else would end the wait.
        status(QString());
        waitEnd();
        throw;
    }
}

void TCtrlMyOrders::asyncOrderLoad(int generation, const QString& path)
{
    std::weak_ptr<TCtrlScreenBase> self = weak_from_this();
    auto done = [self, generation](std::function<void(TCtrlMyOrders&)> work) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, work = std::move(work)]() {
                guarded("TCtrlMyOrders.asyncOrderLoad", [&]() {
                    auto alive = std::static_pointer_cast<TCtrlMyOrders>(self.lock());
                    // Tests for the wait rather than for the popup being open. OnClose ends every
                    // wait, so a closed popup fails this test as well.
                    if (alive && alive->fGeneration == generation && alive->isWaiting())
                        work(*alive);
                });
            },
            Qt::QueuedConnection);
    };
    try {
        // Runs in the task; only the handling of its outcome is posted to the main thread.
        fMain->orderLoad(path);
        done([](TCtrlMyOrders& screen) {
            screen.waitEnd();
            // The archived order replaces the current one: the list has done its work.
            screen.Close();
        });
    } catch (const ETaskRetry&) {
        // Passed on to whoever runs the task, and must be caught ahead of the general handler.
        // Nothing is posted, so the popup goes on waiting and shows no error.
        throw;
    } catch (const std::exception& e) {
        const bool cancelled = dynamic_cast<const ECancel*>(&e) != nullptr;
        const QString message = QString::fromUtf8(e.what());
        errorTrace(QStringLiteral("TCtrlMyOrders.asyncOrderLoad"), &e);
        done([cancelled, message](TCtrlMyOrders& screen) {
            if (cancelled)
                screen.waitEnd();
            else
                screen.waitEndError(message);
        });
    }
}

void installMyOrdersPopup(TMainNavi& window)
{
    TMainNavi* main = &window;
    // The opener keeps only a plain pointer to the window and does not hold on to the popup that
    // Open returns.
    window.setPopupOpener(QStringLiteral("TCtrlMyOrders"), [main]() { TCtrlMyOrders::Open(main); });
}
