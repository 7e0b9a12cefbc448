/*
 * Shows one print size with its quantity and turns changes of that quantity into changes of the
 * order. Buttons and typing both end in SetQty, which creates the product and the print for the
 * selected picture when they are needed, sets the number and tells the editor. A print that falls
 * to 0 is not removed at once: the destructor does that, and takes the product out too when it is
 * left empty and is not the current one. Until a print exists, the row counts as quantity 0 and
 * cannot be selected.
 */
#include "design/editor/CtrlImageEditorTirageQty.h"

#include "design/editor/CtrlImageEditor.h"
#include "foundation/core/Guard.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "order/core/PrintOrder.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/products/TirageProduct.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "platform/gui/GlyphIcon.h"
#include "platform/gui/StyleLookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// May give null; the callers then skip the workflow's product list and work on the order alone.
std::shared_ptr<TWorkflowDataProductPrint> printWorkflow(IMainFrame* main)
{
    return WorkflowData<TWorkflowDataProductPrint>(main);
}

QPushButton* rowButton(const char* name, QChar glyph, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    platform::setStyleLookup(button, QStringLiteral("buttonimageeditorsmall"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(44, 44);
    platform::setGlyphIcon(button, glyph, 22);
    return button;
}

} // namespace

TCtrlImageEditorTirageQty::TCtrlImageEditorTirageQty(TCtrlImageEditor* ctrl, Tirage2* tirage,
                                                     TImageTirageData* tirageData, TTirageProduct* product,
                                                     QWidget* parent)
    : TCtrlImageEditorActionBase(nullptr, 100, 20, QStringLiteral("panelimageeditorintsetting"), parent),
      fCtrl(ctrl), fTirage(tirage), fTirageData(tirageData), fProduct(product)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    fCtrlTxt = new QLabel(this);
    fCtrlTxt->setObjectName(QStringLiteral("text"));
    column->addWidget(fCtrlTxt);
    auto* row = new QHBoxLayout;
    fBtnLess = rowButton("btnLess", QChar(0xe15b), this);
    fBtnMore = rowButton("btnMore", QChar(0xe145), this);
    fEdit = new QLineEdit(this);
    fEdit->setObjectName(QStringLiteral("edit"));
    fEdit->setAlignment(Qt::AlignCenter);
    fEdit->setFixedHeight(40);
    // Six characters keep a typed number at 999999 or below, well within int.
    fEdit->setMaxLength(6);
    row->addWidget(fBtnLess);
    row->addWidget(fEdit, 1);
    row->addWidget(fBtnMore);
    column->addLayout(row);
    connect(fBtnLess, &QPushButton::clicked, this,
            [this] { guarded("TCtrlImageEditorTirageQty.onBtnLess", [this] { onBtnLess(); }); });
    connect(fBtnMore, &QPushButton::clicked, this,
            [this] { guarded("TCtrlImageEditorTirageQty.onBtnMore", [this] { onBtnMore(); }); });
    // textEdited reports only the user's typing, not setText. Each keystroke counts at once:
    // typing "25" sets 2 and then 25.
    connect(fEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        guarded("TCtrlImageEditorTirageQty.onEditChanged", [&] { onEditChanged(text); });
    });
    connect(fEdit, &QLineEdit::returnPressed, this,
            [this] { guarded("TCtrlImageEditorTirageQty.onEditEntered", [this] { onEditEntered(); }); });
    connect(fEdit, &QLineEdit::editingFinished, this, [this] {
        guarded("TCtrlImageEditorTirageQty.onEditBlur", [this] {
            if (!fEdit->hasFocus())
                onEditBlur();
        });
    });
    updateText();
    editUpdate();
}

// Uses the editor, the order and the print once more, so they must still be alive when the row is
// destroyed.
TCtrlImageEditorTirageQty::~TCtrlImageEditorTirageQty()
{
    destroyTirageDataIfNotUsed();
}

int TCtrlImageEditorTirageQty::GetQty() const
{
    return fTirageData ? fTirageData->Quantity() : 0;
}

QString TCtrlImageEditorTirageQty::QtyToStr() const
{
    return QString::number(GetQty());
}

void TCtrlImageEditorTirageQty::updateText()
{
    if (!fCtrlTxt)
        return;
    fCtrlTxt->setText(fTirage ? TTirageProductBase::FormatTirageName(fCtrl->mainFrame(), fTirage, plm_std, nullptr)
                              : QStringLiteral("???"));
}

// fUpdating makes onEditChanged ignore the text written here.
void TCtrlImageEditorTirageQty::editUpdate()
{
    fUpdating = true;
    fEdit->setText(QtyToStr());
    fUpdating = false;
    showFieldError(fEdit, QString());
}

// On a size without print, SetQty gets -1, clamps it to 0 and returns, so nothing is created.
void TCtrlImageEditorTirageQty::onBtnLess()
{
    onFocused();
    SetQty(GetQty() - 1);
}

// The first call selects an existing print. Without one it does nothing; SetQty then creates the
// print and the second call selects it.
void TCtrlImageEditorTirageQty::onBtnMore()
{
    onFocused();
    SetQty(GetQty() + 1);
    onFocused();
}

// The quantity was already taken while typing, so Enter only selects the print.
void TCtrlImageEditorTirageQty::onEditEntered()
{
    onFocused();
}

// Brings back the last accepted quantity. Deleting "12" character by character sets 1 and then
// leaves an empty, refused field; on leaving, it shows 1.
void TCtrlImageEditorTirageQty::onEditBlur()
{
    editUpdate();
}

void TCtrlImageEditorTirageQty::mousePressEvent(QMouseEvent* event)
{
    TCtrlImageEditorActionBase::mousePressEvent(event);
    guarded("TCtrlImageEditorTirageQty.DoEnter", [this] { onFocused(); });
}

void TCtrlImageEditorTirageQty::onFocused()
{
    // Only a quantity creates a print (SetQty): a tap, or "less", on a size
    // without print leaves the order as it is.
    if (!fTirageData)
        return;
    fCtrl->setSelectedImg(fTirageData);
}

void TCtrlImageEditorTirageQty::onEditChanged(const QString& text)
{
    if (fUpdating)
        return;
    double value = 0;
    QString error;
    if (!parseValue(text, QString(), 0, QtyMax, true, value, error)) {
        showFieldError(fEdit, error);
        return;
    }
    showFieldError(fEdit, QString());
    SetQty(int(value));
}

// Values outside 0 to QtyMax are clamped, not refused. Zero does not create a print, but it is
// stored in one that exists.
void TCtrlImageEditorTirageQty::SetQty(int n)
{
    if (n == GetQty())
        return;
    n = std::clamp(n, 0, QtyMax);
    if (n == 0 && !fTirageData)
        return;
    createTirageDataIfNot();
    fTirageData->SetQuantity(n);
    // While the user types, the field is rewritten only if its text differs from the stored
    // number, so the cursor is not disturbed. "07" becomes "7", and a button press during an edit
    // shows the new number.
    if (!fEdit->hasFocus() || fEdit->text() != QtyToStr())
        editUpdate();
    fCtrl->SelectedImgQtyChanged();
}

// Finds or adds the product first, then the print, because the print is looked up by product.
// Throws EappBase when a step fails, so SetQty does not go on with a null print.
void TCtrlImageEditorTirageQty::createTirageDataIfNot()
{
    IMainFrame* main = fCtrl->mainFrame();
    TPrintOrder* order = main->GetOrder();
    if (!order)
        throw EappBase(QStringLiteral("TCtrlImageEditorTirageQty.SetQty: no order"));
    if (!fProduct) {
        fProduct = order->TirageProductFind(fTirage);
        if (!fProduct)
            fProduct = order->TirageProductAdd(fTirage, 1);
        if (auto workflow = printWorkflow(main)) {
            auto list = workflow->getCurrentPrintProductList();
            if (list && !list->Contains(fProduct))
                list->Add(fProduct);
        }
        fCtrl->SelectedImgDataChanged();
    }
    if (!fTirageData) {
        TOrderImageBase* img = fCtrl->getSelectedOrderImg();
        TOrderImageBase* used = fProduct->ImageUsedAdd(img);
        if (!used)
            throw EappBase(QStringLiteral("TCtrlImageEditorTirageQty.SetQty: ImageUsedAdd returns nil"));
        if (used != img)
            throw EappBase(QStringLiteral("TCtrlImageEditorTirageQty.SetQty: ImageUsedAdd returns unexpected image"));
        if (TImageTirageGroupData* group = order->ImagesSelectionneesTirageFind(img)) {
            TImageTirageArcList prints = group->TiragesFindByProd(fProduct);
            // Takes the last of this picture's prints for the product: of three, the one at index
            // 2.
            if (prints && prints->Count() > 0)
                fTirageData = (*prints)[prints->Count() - 1];
        }
        if (!fTirageData)
            throw EappBase(QStringLiteral("TCtrlImageEditorTirageQty.SetQty: print not found"));
        // The caller sets the real quantity.
        fTirageData->SetQuantity(0);
        fCtrl->SelectedImgDataChanged();
    }
}

// Runs from the destructor, so a std::exception is traced instead of passed on.
void TCtrlImageEditorTirageQty::destroyTirageDataIfNotUsed() noexcept
{
    if (!fTirageData || fTirageData->Quantity() > 0)
        return;
    try {
        IMainFrame* main = fCtrl->mainFrame();
        TPrintOrder* order = main->GetOrder();
        TTirageProduct* product = fProduct ? fProduct : fTirageData->Product();
        if (!order || !product)
            return;
        product->TirageDel(main, fTirageData, true);
        // Cleared at once so that nothing reads the print after its removal.
        fTirageData = nullptr;
        auto workflow = printWorkflow(main);
        // The product leaves the workflow's list before the order deletes it, so the list keeps no
        // pointer to it.
        if (product->IsEmpty() && (!workflow || workflow->getCurrentPrintProduct() != product)) {
            if (workflow)
                if (auto list = workflow->getCurrentPrintProductList(); list && list->Contains(product))
                    list->Remove(product);
            order->TirageProductDel(product, false);
            fProduct = nullptr;
        }
        // The editor and the main frame are told last, when the order and the row's pointers are
        // settled.
        fCtrl->SelectedImgDataDestroyed();
        main->orderChanged();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TCtrlImageEditorTirageQty.destroyTirageDataIfNotUsed"), &e);
    }
}
