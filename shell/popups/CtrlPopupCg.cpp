/*
 * Shows long texts in scrolling popups and takes the customer's answer to them. OnOpen connects
 * the buttons and gives the text layout a paint and a resize handler; a paint goes through
 * textPaintRect and paintTextOnCanvas to getTextRect, whose measure is kept until the rectangle
 * changes or OnTextLayoutResize drops it. Printing runs the same painting code with a cache of its
 * own, so the screen's measure stays untouched. The handlers and click connections hold the popup
 * by raw pointer, so OnClose has to undo what OnOpen set up.
 */
#include "shell/popups/CtrlPopupCg.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "interfaces/records/ConditionsKioskUse2.h"
#include "order/core/PrintOrder.h"
#include "platform/gui/ScaleLayer.h"
#include "platform/gui/StyleLookup.h"
#include "platform/gui/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>

#include <cmath>

namespace {

// The replacement for the save dialog, shared by every TCtrlPopupCgv. It lives in a function so
// that it is built on first use, whatever the order of static initialisation; empty means the
// platform's dialog.
std::function<QString(const QString&)>& saveDialogSlot()
{
    static std::function<QString(const QString&)> dialog;
    return dialog;
}

std::function<void(QPrinter&)>& printerSetupSlot()
{
    static std::function<void(QPrinter&)> setup;
    return setup;
}

// The text font at a size in points, in the application's family.
QFont textFont(int pointSize)
{
    QFont font;
    font.setPointSize(pointSize);
    return font;
}

// Marks the answer on the current order; without an order there is nothing to mark and the call
// does nothing.
void setAccepted(IMainFrame* main, bool accepted)
{
    if (TPrintOrder* order = main->GetOrder())
        order->SetacceptedCgv(accepted);
}

} // namespace

// ---- TCtrlPopupCgBase --------------------------------------------------

TCtrlPopupCgBase::TCtrlPopupCgBase(IMainFrame* mainFrame, QWidget* backgroundPanel, QWidget* focusControl)
    : TCtrlPopupHard(mainFrame, backgroundPanel, focusControl), fFont(textFont(12))
{
    fOriginalWidth = 900;
    fOriginalHeight = 680;
}

TCtrlPopupCgBase::~TCtrlPopupCgBase() = default;

void TCtrlPopupCgBase::OnClose()
{
    // A height change still queued for the layout is cancelled before the base closes the popup,
    // and the task is released so that a later opening starts without one.
    if (fResizeTask) {
        fResizeTask->CancelAsk(true);
        fResizeTask.reset();
    }
    TCtrlPopupHard::OnClose();
}

// With no cache given, the measure lives in fTextRect, and fTextRectRef remembers the rectangle it
// was made for; a different r empties it first. A caller's own cache is filled only while it is
// null, so the caller must pass an empty one for a new rectangle or text.
QRectF TCtrlPopupCgBase::getTextRect(QPainter& canvas, const QRectF& r, QRectF* cache, const QString& text)
{
    if (cache == nullptr) {
        cache = &fTextRect;
        if (r != fTextRectRef) {
            fTextRect = QRectF();
            fTextRectRef = r;
        }
    }
    if (cache->isNull()) {
        canvas.save();
        // The metrics are taken for the painter's device: the same point size covers more pixels
        // on a printer than on a screen, so a measure made for one does not fit the other.
        const QFontMetricsF metrics(fFont, canvas.device());
        // The bound is so high that only its width shapes the text. The flags below must stay
        // those of drawText in paintTextOnCanvas, or the height measured would not be the height
        // painted.
        const QRectF bound(r.left(), r.top(), r.width(), 5000000);
        const QRectF extent = metrics.boundingRect(bound, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        *cache = QRectF(r.left(), r.top(), r.width(), extent.height());
        canvas.restore();
    }
    return *cache;
}

// Runs for the screen with a layout and page 1, and for the printer with no layout and rising page
// numbers. A standard exception ends in the trace and does not reach the caller, which may be a
// paint event.
void TCtrlPopupCgBase::paintTextOnCanvas(QPainter& canvas, const QRectF& r, const QString& text, QWidget* layout,
                                         int page, QRectF* cache)
{
    try {
        QRectF t = getTextRect(canvas, r, cache, text);
        canvas.save();
        canvas.setClipRect(r);
        // The layout must reach down to the bottom of the text, top margin included: a text 1500.3
        // high that starts at 12 ends at 1512.3 and asks for 1513 pixels.
        const int bottom = int(std::ceil(t.bottom()));
        // The text's height follows from r's width, not from its height, so the paint after the
        // change finds the same bottom and queues nothing more.
        if (layout != nullptr && layout->height() != bottom) {
            if (fResizeTask)
                fResizeTask->CancelAsk(false);
            // The change of size is queued because this code runs inside the layout's own paint.
            // By the time the call runs the layout may be gone, which the QPointer shows as null.
            QPointer<QWidget> target(layout);
            fResizeTask = fMain->GuiQueueAddCall(
                [target, bottom]() {
                    if (target) {
                        target->setFixedHeight(bottom);
                        target->updateGeometry();
                    }
                },
                false);
        }
        canvas.setFont(fFont);
        canvas.setPen(Qt::black);
        canvas.setOpacity(1);
        // Moves the text up by the pages before this one: on page 3, with r 1000 high, t goes up
        // by 2000 and the clip lets only the third stretch through.
        if (page > 1)
            t.translate(0, -(page - 1) * r.height());
        canvas.drawText(t, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        canvas.restore();
    } catch (const std::exception& e) {
        debugTrace(QStringLiteral("TCtrlPopupCgBase.paintTextOnCanvas"), &e);
    }
}

void TCtrlPopupCgBase::OnTextLayoutResize()
{
    fTextRect = QRectF();
}

QRectF TCtrlPopupCgBase::textPaintRect(QWidget* layout)
{
    // Margins of 16 left and right and 12 at the top: a layout 900 wide gives text 868 wide. The
    // max keeps a layout narrower than 32 from giving a negative width.
    return QRectF(16, 12, std::max(0, layout->width() - 32), layout->height());
}

// ---- TCtrlPopupCgv -----------------------------------------------------

TCtrlPopupCgv::TCtrlPopupCgv(IMainFrame* mainFrame, QWidget* backgroundPanel, std::function<void()> acceptProc)
    : TCtrlPopupCgBase(mainFrame, backgroundPanel), fAcceptProc(std::move(acceptProc))
{
}

void TCtrlPopupCgv::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    // Connections left from an earlier opening would make one press run its handler twice.
    disconnectButtons();
    const auto hook = [this](QPushButton* b, const char* context, void (TCtrlPopupCgv::*handler)()) {
        fClicks << connect(b, &QPushButton::clicked, this, [this, context, handler]() {
            guarded(context, [&]() {
                // The handler may close the popup; the shared pointer keeps the object alive until
                // the handler has returned.
                std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
                (this->*handler)();
            });
        });
    };
    hook(ButtonPopUpCgvSave, "TCtrlPopupCgv.ButtonPopUpCgvSaveClick", &TCtrlPopupCgv::ButtonPopUpCgvSaveClick);
    hook(ButtonPopUpCgvPrint, "TCtrlPopupCgv.ButtonPopUpCgvPrintClick", &TCtrlPopupCgv::ButtonPopUpCgvPrintClick);
    hook(ButtonPopUpCgvAccept, "TCtrlPopupCgv.ButtonPopUpCgvAcceptClick", &TCtrlPopupCgv::ButtonPopUpCgvAcceptClick);
    hook(ButtonPopUpCgvRefuse, "TCtrlPopupCgv.ButtonPopUpCgvRefuseClick", &TCtrlPopupCgv::ButtonPopUpCgvRefuseClick);
    const bool mandatory = fMain->isCguMandatory();
    ButtonPopUpCgvSave->setVisible(mandatory);
    ButtonPopUpCgvPrint->setVisible(mandatory);
    ButtonPopUpCgvRefuse->setVisible(mandatory);
    ButtonPopUpCgvAccept->setText(mandatory ? ltxtAccept.Text() : ltxtClose.Text());
    VertScrollBoxPopUpCgvContent->verticalScrollBar()->setValue(0);
    LayoutPopUpCgvDetails->setPaintHandler(
        [this](QPainter& canvas, const QRectF& rect) { LayoutPopUpCgvDetailsPaint(canvas, rect); });
    LayoutPopUpCgvDetails->setResizeHandler([this]() { OnTextLayoutResize(); });
}

void TCtrlPopupCgv::disconnectButtons()
{
    for (const QMetaObject::Connection& c : fClicks)
        disconnect(c);
    fClicks.clear();
}

// The base goes first, to cancel the queued height change. Emptying fAcceptProc releases what it
// captured, so a handler that needs it after Close must copy it beforehand.
void TCtrlPopupCgv::OnClose()
{
    TCtrlPopupCgBase::OnClose();
    disconnectButtons();
    LayoutPopUpCgvDetails->setPaintHandler({});
    LayoutPopUpCgvDetails->setResizeHandler({});
    fAcceptProc = nullptr;
}

void TCtrlPopupCgv::LayoutPopUpCgvDetailsPaint(QPainter& canvas, const QRectF& rect)
{
    paintTextOnCanvas(canvas, textPaintRect(LayoutPopUpCgvDetails), fMain->GetWebSvcPhotographerCgv(),
                      LayoutPopUpCgvDetails, 1, nullptr);
}

void TCtrlPopupCgv::ButtonPopUpCgvAcceptClick()
{
    if (!fMain->isCguMandatory()) {
        Close();
        return;
    }
    QScrollBar* bar = VertScrollBoxPopUpCgvContent->verticalScrollBar();
    const int h = VertScrollBoxPopUpCgvContent->viewport()->height();
    const int d = LayoutPopUpCgvDetails->height();
    const int y = bar->value();
    // The text counts as read when at most 5 pixels remain below the visible part. With a layout
    // of 2000, a box of 600 and a bar that ends at 1400, presses from the top lead to 600, to 1200
    // and, as QScrollBar holds the value at its maximum, to 1400; the fourth press accepts.
    if ((d - h) - y > 5) {
        // Not read to the end yet: one box height further, never past the end.
        bar->setValue(y + h <= d ? y + h : d - h);
        return;
    }
    std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
    // Copied because OnClose empties fAcceptProc. The procedure is called after Close, with the
    // order already marked.
    std::function<void()> accept = fAcceptProc;
    setAccepted(fMain, true);
    Close();
    if (accept)
        accept();
}

// Takes back an earlier acceptance on the order; the accept procedure is not called.
void TCtrlPopupCgv::ButtonPopUpCgvRefuseClick()
{
    setAccepted(fMain, false);
    Close();
}

int TCtrlPopupCgv::printTo(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw EappBase(QStringLiteral("The printer could not be started"));
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // A margin of 5 percent on each side: a printable area of 4000 by 6000 gives a text block of
    // 3600 by 5400 that starts at 200, 300.
    const QRectF p(page.width() * 0.05, page.height() * 0.05, page.width() * 0.9, page.height() * 0.9);
    const QString text = fMain->GetWebSvcPhotographerCgv();
    // A local cache, since fTextRect holds the measure for the screen. The pages below share it,
    // so the text is measured once for the whole print.
    QRectF cache;
    const QRectF t = getTextRect(painter, p, &cache, text);
    // A text 12000 high in blocks of 5400 fills 2.2 of them and so takes 3 pages. An empty text
    // still gives one page.
    const int count = std::max(1, int(std::ceil(t.height() / p.height())));
    for (int n = 1; n <= count; ++n) {
        if (n > 1)
            printer.newPage();
        paintTextOnCanvas(painter, p, text, nullptr, n, &cache);
    }
    painter.end();
    return count;
}

void TCtrlPopupCgv::ButtonPopUpCgvPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(GroupBoxPopUpCgv->title());
    if (printerSetupSlot())
        printerSetupSlot()(printer);
    printTo(printer);
}

QString TCtrlPopupCgv::saveTo(const QString& fileName)
{
    QString path = fileName;
    // What follows a dot in the name counts as an extension: "terms" becomes "terms.txt", while
    // "terms.v2" stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    // QSaveFile writes to a temporary file and puts it in the target's place at commit, so a
    // failure before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EappBase(QStringLiteral("The file could not be written: ") + path);
    QString text = fMain->GetWebSvcPhotographerCgv();
    // First the CRLF line ends become LF, then each LF becomes CRLF. Without the first step a CRLF
    // already in the text would turn into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    file.write(text.toUtf8());
    if (!file.commit())
        throw EappBase(QStringLiteral("The file could not be written: ") + path);
    return path;
}

void TCtrlPopupCgv::ButtonPopUpCgvSaveClick()
{
    const QString title = GroupBoxPopUpCgv->title();
    const QString path = saveDialogSlot()
        ? saveDialogSlot()(title)
        : platform::getSaveFileName(GroupBoxPopUpCgv, title, platform::documentsFolder(), QStringLiteral("*.txt"));
    if (!path.isEmpty())
        saveTo(path);
}

void TCtrlPopupCgv::setSaveDialog(std::function<QString(const QString&)> dialog)
{
    saveDialogSlot() = std::move(dialog);
}

void TCtrlPopupCgv::setPrinterSetup(std::function<void(QPrinter&)> setup)
{
    printerSetupSlot() = std::move(setup);
}

// The buttons: one row on a wide box; on a narrow one, two rows, scaled down
// below 300 pixels.
void TCtrlPopupCgv::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupCgBase::OnPopupResize(mainWindow);
    OnTextLayoutResize();
    LayoutPopUpCgvDetails->setFixedWidth(VertScrollBoxPopUpCgvContent->viewport()->width());
    if (LayoutPopUpCgvDetails->height() < VertScrollBoxPopUpCgvContent->viewport()->height())
        LayoutPopUpCgvDetails->setFixedHeight(VertScrollBoxPopUpCgvContent->viewport()->height());
    const double w = GroupBoxPopUpCgv->width() - 48; // the box's inner width
    double s = 1;
    int rowsHeight = ButtonRowHeight;
    const auto place = [&](QPushButton* b, double x, double y) { b->move(int(std::round(x * s)), int(std::round(y * s))); };
    // The scale comes first: positions are in the layout's own units.
    if (ButtonPopUpCgvPrint->isVisibleTo(GroupBoxPopUpCgv) && w >= 600) {
        // Four buttons at a pitch of 150 need 600. With w at 852 they stand at 0, 150, 552 and
        // 702: two at the left edge, two at the right.
        platform::setStyleLookup(ButtonPopUpCgvPrint, QStringLiteral("BackBtnNext"));
        place(ButtonPopUpCgvSave, 0, 0);
        place(ButtonPopUpCgvPrint, ButtonPitch, 0);
        place(ButtonPopUpCgvRefuse, w - 2 * ButtonPitch, 0);
        place(ButtonPopUpCgvAccept, w - ButtonPitch, 0);
    } else if (ButtonPopUpCgvPrint->isVisibleTo(GroupBoxPopUpCgv)) {
        // Two rows of two. At w 400 the right column starts at 250. At w 240 the scale is 0.8: the
        // column starts at 240 / 0.8 - 150 = 150 in the layout's units, which place turns into
        // pixel 120.
        rowsHeight = 2 * ButtonRowHeight;
        if (w < 300)
            s = w / 300;
        platform::setStyleLookup(ButtonPopUpCgvPrint, QStringLiteral("BackBtnPrevious"));
        platform::setStyleLookup(ButtonPopUpCgvRefuse, QStringLiteral("BackBtnNext"));
        const double x = w < 300 ? w / s - ButtonPitch : w - ButtonPitch;
        place(ButtonPopUpCgvSave, 0, 0);
        place(ButtonPopUpCgvPrint, 0, ButtonRowHeight);
        place(ButtonPopUpCgvRefuse, x, 0);
        place(ButtonPopUpCgvAccept, x, ButtonRowHeight);
    } else {
        if (w < 300)
            s = w / 300;
        place(ButtonPopUpCgvRefuse, 0, 0);
        place(ButtonPopUpCgvAccept, w < 300 ? w / s - ButtonPitch : w - ButtonPitch, 0);
    }
    if (platform::appliedScale(LayoutPopUpCgvButtons) != s)
        platform::applyScale(LayoutPopUpCgvButtons, s);
    fButtonsScale = s;
    // applyScale set the buttons' sizes; the rows follow the scale.
    LayoutPopUpCgvButtons->setFixedHeight(int(std::round(rowsHeight * s)));
}

// ---- TCtrlPopupCondKioskUse --------------------------------------------

TCtrlPopupCondKioskUse::TCtrlPopupCondKioskUse(IMainFrame* mainFrame, QWidget* backgroundPanel,
                                               std::function<void()> acceptProc)
    : TCtrlPopupCgBase(mainFrame, backgroundPanel), fAcceptProc(std::move(acceptProc))
{
    fFont = textFont(16);
    // The text is fixed here for as long as the popup exists: the service's conditions or, when
    // there are none or they are empty, the default ones.
    if (ConditionsKioskUse2* conditions = mainFrame->GetWebSvcCondKioskUse())
        fTxt = conditions->ConditionsText();
    if (fTxt.isEmpty())
        fTxt = defaultConditionsText();
}

// The default conditions are worded by the dictionaries only; a language
// without them shows this wording rather than the bare key.
QString TCtrlPopupCondKioskUse::defaultConditionsText()
{
    // A missing entry is recognised by the key coming back as the text; a text of nothing but
    // blanks counts as missing too.
    const QString text = ltxtCommonConditionsKioskUseDefault.Text();
    if (!text.trimmed().isEmpty() && text != QStringLiteral("Common.ConditionsKioskUse.Default"))
        return text;
    return QStringLiteral(
        "Conditions of use of this kiosk\n\n"
        "You may order prints and products of pictures that you own or that you are allowed to reproduce.\n\n"
        "Your pictures are used only to make your order. They are copied to the kiosk while you work and are "
        "removed from it when your order is finished or abandoned.\n\n"
        "Please take your memory card, USB key or phone with you when you leave the kiosk.\n\n"
        "Prices are those shown on the screen and on your receipt. Pay at the counter with your receipt.");
}

void TCtrlPopupCondKioskUse::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    for (const QMetaObject::Connection& c : fClicks)
        disconnect(c);
    fClicks.clear();
    fClicks << connect(ButtonPopUpCondKioskUseAgree, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupCondKioskUse.ButtonPopUpCondKioskUseAgreeClick", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            ButtonPopUpCondKioskUseAgreeClick();
        });
    });
    fClicks << connect(ButtonPopUpCondKioskUseDisagree, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupCondKioskUse.ButtonPopUpDisagreeClick", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            ButtonPopUpDisagreeClick();
        });
    });
    const bool withProc = static_cast<bool>(fAcceptProc);
    ButtonPopUpCondKioskUseDisagree->setVisible(withProc);
    ButtonPopUpCondKioskUseAgree->setText(withProc ? ltxtAgree.Text() : ltxtClose2.Text());
    ButtonPopUpCondKioskUseDisagree->setText(ltxtDisagree.Text());
    VertScrollBoxPopUpCondKioskUseContent->verticalScrollBar()->setValue(0);
    LayoutPopUpCondKioskUseDetails->setPaintHandler([this](QPainter& canvas, const QRectF&) {
        paintTextOnCanvas(canvas, textPaintRect(LayoutPopUpCondKioskUseDetails), fTxt, LayoutPopUpCondKioskUseDetails, 1,
                          nullptr);
    });
    LayoutPopUpCondKioskUseDetails->setResizeHandler([this]() { OnTextLayoutResize(); });
}

void TCtrlPopupCondKioskUse::OnClose()
{
    TCtrlPopupCgBase::OnClose();
    LayoutPopUpCondKioskUseDetails->setPaintHandler({});
    LayoutPopUpCondKioskUseDetails->setResizeHandler({});
    for (const QMetaObject::Connection& c : fClicks)
        disconnect(c);
    fClicks.clear();
}

void TCtrlPopupCondKioskUse::ButtonPopUpCondKioskUseAgreeClick()
{
    std::function<void()> accept = fAcceptProc;
    // Here the procedure runs before this method calls Close; in the terms of sale it runs after.
    // Without a procedure the button only closes, and the order's mark stays as it was.
    if (accept) {
        setAccepted(fMain, true);
        accept();
    }
    Close();
}

void TCtrlPopupCondKioskUse::ButtonPopUpDisagreeClick()
{
    Close();
}

void TCtrlPopupCondKioskUse::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupCgBase::OnPopupResize(mainWindow);
    OnTextLayoutResize();
    LayoutPopUpCondKioskUseDetails->setFixedWidth(VertScrollBoxPopUpCondKioskUseContent->viewport()->width());
    if (LayoutPopUpCondKioskUseDetails->height() < VertScrollBoxPopUpCondKioskUseContent->viewport()->height())
        LayoutPopUpCondKioskUseDetails->setFixedHeight(VertScrollBoxPopUpCondKioskUseContent->viewport()->height());
    // The buttons shrink on a box under 205 wide and are not enlarged on a wider one: 164 gives
    // 0.8, 900 gives 1.
    const double s = std::min(1.0, GroupBoxPopUpCondKioskUse->width() / 205.0);
    if (platform::appliedScale(LayoutPopUpCondKioskUseButtons) != s)
        platform::applyScale(LayoutPopUpCondKioskUseButtons, s);
}

// ---- TCtrlPopupCgu -----------------------------------------------------

TCtrlPopupCgu::TCtrlPopupCgu(IMainFrame* mainFrame, ICtrlPopupCguNotif* notif, QWidget* backgroundPanel)
    : TCtrlPopupCgBase(mainFrame, backgroundPanel), fNotif(notif)
{
}

void TCtrlPopupCgu::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    for (const QMetaObject::Connection& c : fClicks)
        disconnect(c);
    fClicks.clear();
    fClicks << connect(ButtonPopUpCguAgree, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupCgu.ButtonPopUpCguAgreeClick", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            ButtonPopUpCguAgreeClick();
        });
    });
    fClicks << connect(ButtonPopUpCguDisagree, &QPushButton::clicked, this, [this]() {
        guarded("TCtrlPopupCgu.ButtonPopUpCguDisagreeClick", [this]() {
            std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
            ButtonPopUpCguDisagreeClick();
        });
    });
    const bool answered = fNotif != nullptr;
    ButtonPopUpCguDisagree->setVisible(answered);
    ButtonPopUpCguAgree->setText(answered ? ltxtAgree.Text() : ltxtClose.Text());
    ButtonPopUpCguDisagree->setText(ltxtDisagree.Text());
    VertScrollBoxPopUpCguContent->verticalScrollBar()->setValue(0);
    LayoutPopUpCguDetails->setPaintHandler([this](QPainter& canvas, const QRectF&) {
        paintTextOnCanvas(canvas, textPaintRect(LayoutPopUpCguDetails), fMain->GetWebSvcPhotographerCgu(),
                          LayoutPopUpCguDetails, 1, nullptr);
    });
    LayoutPopUpCguDetails->setResizeHandler([this]() { OnTextLayoutResize(); });
}

void TCtrlPopupCgu::OnClose()
{
    TCtrlPopupCgBase::OnClose();
    LayoutPopUpCguDetails->setPaintHandler({});
    LayoutPopUpCguDetails->setResizeHandler({});
    for (const QMetaObject::Connection& c : fClicks)
        disconnect(c);
    fClicks.clear();
}

void TCtrlPopupCgu::ButtonPopUpCguAgreeClick()
{
    // Tested at the press and not only at the opening, as forgetNotif may have cleared it in
    // between. This popup does not mark the order itself.
    if (fNotif != nullptr)
        fNotif->onPopupCguAgree(this);
    Close();
}

void TCtrlPopupCgu::ButtonPopUpCguDisagreeClick()
{
    if (fNotif != nullptr)
        fNotif->onPopupCguDisagree(this);
    Close();
}

void TCtrlPopupCgu::OnPopupResize(QWidget* mainWindow)
{
    TCtrlPopupCgBase::OnPopupResize(mainWindow);
    OnTextLayoutResize();
    QWidget* viewport = VertScrollBoxPopUpCguContent->viewport();
    LayoutPopUpCguDetails->setFixedWidth(viewport->width());
    if (LayoutPopUpCguDetails->height() < viewport->height())
        LayoutPopUpCguDetails->setFixedHeight(viewport->height());
    const double s = std::min(1.0, GroupBoxPopUpCgu->width() / 205.0);
    if (s != fButtonsScale || platform::appliedScale(LayoutPopUpCguButtons) != s) {
        fButtonsScale = s;
        platform::applyScale(LayoutPopUpCguButtons, s);
        // Places the buttons for the new scale at once, instead of at the next pass of the event
        // loop.
        if (LayoutPopUpCguButtons->layout())
            LayoutPopUpCguButtons->layout()->activate();
    }
}
