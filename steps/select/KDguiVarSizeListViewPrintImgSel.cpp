/*
 * Shows the pictures as a tree in which every picture has its own folder: tile "00" is the picture
 * with its print of the current product, and further tiles stand for its other visible prints. The
 * order holds the truth; tiles only keep raw pointers into it, which onImgOrderCheck brings up to
 * date. Taps and buttons change the order through the product, refresh the tile and report to the
 * list's orderChanged, which a TPrintListOrderBatch can hold back to a single notice. The crop
 * classes at the end reuse all this but show printed pictures only.
 */
#include "steps/select/KDguiVarSizeListViewPrintImgSel.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangText.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/Trace.h"
#include "order/core/PrintOrder.h"
#include "order/bitmap/QDRbitmap.h"
#include "order/effects/ImageEffectInfo.h"
#include "order/effects/ImageEffects.h"
#include "order/effects/PrintOrderEffects.h"
#include "order/images/OrderImageBase.h"
#include "order/prints/ImageTirageData.h"
#include "order/prints/ImageTirageGroupData.h"
#include "order/products/TirageProduct.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "widgets/styled/StyledControl.h"
#include "widgets/varsize/KDguiVarResizeCalcCtx.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The extra tiles are numbered from "01" by onImgOrderCheck, so they cannot collide with this id.
const QString MainItemId = QStringLiteral("00");

template <class T>
std::shared_ptr<TKDguiVarSizeImgBase> makeItem(const IKDguiVarSizeFolderPtr& parent, const QString& id)
{
    return std::make_shared<T>(parent, id);
}

std::shared_ptr<TKDguiVarSizeImgFolderBase> makeFolder(const IKDguiVarSizeFolderPtr& parent, const QString& id)
{
    return std::make_shared<TKDguiVarSizePrintFolder>(parent, id);
}

std::vector<TImageTirageData*> printsOf(TImageTirageGroupData* group)
{
    // The caller gets its own vector and can walk it while tiles are created. The prints
    // themselves are still owned elsewhere. A null group, meaning a picture without prints, gives
    // an empty result.
    std::vector<TImageTirageData*> prints;
    if (group)
        for (TImageTirageData* print : group->LstFormats())
            prints.push_back(print);
    return prints;
}

// The print of product among the picture's prints (binding an unbound one).
TImageTirageData* printOfProduct(TPrintOrder* order, TOrderImageBase* img, TTirageProduct* product)
{
    TImageTirageGroupData* group = order ? order->ImagesSelectionneesTirageFind(img) : nullptr;
    if (!group || !product)
        return nullptr;
    TImageTirageArcList list = group->TiragesFindByProd(product);
    // A picture can hold several prints of one product; the first one found stands for the tile.
    // Null if there is none.
    return list && list->GetCount() > 0 ? list->GetItem(0) : nullptr;
}

QLabel* partLabel(const QString& name, QWidget* parent)
{
    auto* text = new QLabel(parent);
    text->setObjectName(name);
    // File names are shown here, and plain text keeps one that contains angle brackets from being
    // read as markup.
    text->setTextFormat(Qt::PlainText);
    return text;
}

QPushButton* partButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // Starts hidden; onBtnUpdated of the control decides when it appears. Having no focus policy,
    // a click on it does not take the keyboard focus.
    button->hide();
    return button;
}

// A print tile: the picture with the product (or file name) bar under it,
// the quantity badge top left, the warning top right, "-" / "+" at the
// bottom corners and the full-screen button at the top centre.
void buildPrintItem(QWidget* root)
{
    // The object names are the link to the control: ApplyStyle finds the parts by them, and a part
    // renamed here alone would be null there and never wired. With the title bar shown, a tile 200
    // high leaves 200 - 12 (margins) - 2 (spacing) - 22 (bar) = 164 for the content.
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    auto* content = new TStyledPaintPart(root);
    content->setObjectName(QStringLiteral("content"));
    layout->addWidget(content, 1);
    auto* titleBar = new QFrame(root);
    titleBar->setObjectName(QStringLiteral("titlebar"));
    titleBar->setFixedHeight(22);
    auto* barLayout = new QHBoxLayout(titleBar);
    barLayout->setContentsMargins(4, 0, 4, 0);
    QLabel* title = partLabel(QStringLiteral("title"), titleBar);
    title->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(title);
    layout->addWidget(titleBar);

    auto* grid = new QVBoxLayout(content);
    grid->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    auto* qtyBar = new QFrame(content);
    qtyBar->setObjectName(QStringLiteral("qtybar"));
    qtyBar->setFixedHeight(22);
    auto* qtyLayout = new QHBoxLayout(qtyBar);
    qtyLayout->setContentsMargins(8, 0, 8, 0);
    QLabel* qty = partLabel(QStringLiteral("titleqty"), qtyBar);
    qty->setAlignment(Qt::AlignCenter);
    qtyLayout->addWidget(qty);
    top->addWidget(qtyBar, 0, Qt::AlignTop | Qt::AlignLeft);
    top->addStretch(1);
    top->addWidget(partButton(QStringLiteral("btnFullScreen"), QStringLiteral("\u2922"), content), 0, Qt::AlignTop);
    top->addStretch(1);
    QLabel* warning = partLabel(QStringLiteral("imgWarning"), content);
    warning->setText(QStringLiteral("!"));
    warning->setAlignment(Qt::AlignCenter);
    warning->setFixedSize(26, 26);
    warning->hide();
    top->addWidget(warning, 0, Qt::AlignTop | Qt::AlignRight);
    grid->addLayout(top);
    grid->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(partButton(QStringLiteral("btnLess"), QStringLiteral("\u2212"), content), 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(partButton(QStringLiteral("btnMore"), QStringLiteral("+"), content), 0, Qt::AlignBottom);
    grid->addLayout(bottom);
}

// A day header: separator, title and count, "Print All" / "Print None"; the
// pictures keep a little room from the window's edges.
void buildPrintFolder(QWidget* root, int height, bool expanded)
{
    TStyleRegistry::BuildFolder(root, height, expanded, 8);
    // The buttons are looked up by name after BuildFolder has run; a name that is not found is
    // skipped.
    for (const char* name : {"btnSelectAll", "btnSelectNone"})
        if (auto* button = root->findChild<QPushButton*>(QLatin1String(name)))
            button->setCursor(Qt::PointingHandCursor);
}

} // namespace

// ---- TKDguiVarSizePrintImg ----------------------------------------------------------

TKDguiVarSizePrintImg::TKDguiVarSizePrintImg(const IKDguiVarSizeFolderPtr& parent, const QString& id)
    : TKDguiVarSizeImgBase(parent, id)
{
}

TKDguiVarSizePrintFolder* TKDguiVarSizePrintImg::PictureFolder() const
{
    return dynamic_cast<TKDguiVarSizePrintFolder*>(GetParent().get());
}

TKDguiVarSizeListViewPrintImgSel* TKDguiVarSizePrintImg::PrintList()
{
    // A tile for which ListView() cancels counts as having no list. Callers then report order
    // changes to the main window directly.
    try {
        return dynamic_cast<TKDguiVarSizeListViewPrintImgSel*>(ListView());
    } catch (const ECancel&) {
        return nullptr;
    }
}

bool TKDguiVarSizePrintImg::HasEditsBeyondMoves() const
{
    // This test splits the display in two. With moves only, the plain picture is drawn and the
    // print's frame laid over it; with other effects the print itself has to be rendered. Source,
    // bitmap mode, size and crop dragging all follow from it.
    TImageEffects* effects = fTirageData ? fTirageData->GetImageEffects() : nullptr;
    return effects && !effects->HasOnlyMoves();
}

TImageSource* TKDguiVarSizePrintImg::GetImageSource()
{
    TOrderImageBase* img = Image();
    // An invalid picture stays its own source even if its print has edits.
    if (img && img->GetIsImageValid() && HasEditsBeyondMoves())
        return fTirageData;
    return img;
}

TOrderBitmapMode TKDguiVarSizePrintImg::GetBitmapMode()
{
    // The second test matters for a tile with neither picture nor print: null would equal null,
    // and it would get the mode meant for rendered prints.
    return GetImageSource() == fTirageData && fTirageData ? obm_sizeMaxNoRotate : obm_sizeMax;
}

void TKDguiVarSizePrintImg::refreshControl()
{
    // A tile without a control has nothing to repaint, so the cast result is simply tested.
    if (auto* control = dynamic_cast<TKDguiVarSizeListViewPrintCtrlImg*>(ControlOrNull())) {
        control->onBtnUpdated();
        control->titleUpdate();
        control->qtyUpdate();
        control->onFrameUpdated();
    }
}

void TKDguiVarSizePrintImg::SetTirage(TTirageProduct* product, TImageTirageData* print)
{
    // Marked as checked before the early return, so a tile for which nothing changed also counts
    // as up to date.
    ImgOrderCheckedSet();
    if (product == fProduct && print == fTirageData)
        return;
    fProduct = product;
    fTirageData = print;
    // An extra tile retired earlier keeps its id and can be handed a print again; this brings it
    // back.
    SetImgDeleted(false);
    refreshControl();
    RecalcSize();
    Invalidate();
}

void TKDguiVarSizePrintImg::onTirageDeleted()
{
    fTirageData = nullptr;
    // The picture's own tile stays on screen without a print and keeps its product, so that a
    // later tap can print it again. An extra tile existed only for its print and goes with it.
    if (!IsMainItem()) {
        SetImgDeleted(true);
        fProduct = nullptr;
    }
    refreshControl();
    RecalcSize();
    Invalidate();
}

void TKDguiVarSizePrintImg::onBeforeClick()
{
    // Only a tile that is not current yet gets a print by being tapped. Tapping the current tile
    // after "-" took its last print away does not add one; its "+" button does.
    if (!GetCurrent() && (!fTirageData || fTirageData->Quantity() <= 0))
        printSelect(fProduct);
}

void TKDguiVarSizePrintImg::Click()
{
    // Comes before the base click so that GetCurrent() is tested as it was before this tap.
    onBeforeClick();
    TKDguiVarSizeImgBase::Click();
}

bool TKDguiVarSizePrintImg::TitleBarVisible(TKDguiVarSizeListViewImgSelBase& listView)
{
    TKDguiVarSizeImgBase::TitleBarVisible(listView);
    return fTirageData != nullptr || listView.ShowFileNames();
}

bool TKDguiVarSizePrintImg::QtyBarVisible(TKDguiVarSizeListViewImgSelBase& listView)
{
    return fTirageData != nullptr;
}

void TKDguiVarSizePrintImg::onImgOrderCheck(TKDguiVarSizeListViewImgSelBase& listView)
{
    // Only tile "00" may settle the folder, since it hands out the prints to its neighbours as
    // well.
    if (!IsMainItem())
        throw EappBase(QStringLiteral("TKDguiVarSizePrintImg.ImgOrderCheck: unexpected call"));
    // The order's own instance of the picture, taken back from the source.
    TKDguiVarSizeImgBase::onImgOrderCheck(listView);
    auto* list = dynamic_cast<TKDguiVarSizeListViewPrintImgSel*>(&listView);
    std::shared_ptr<IMainFrame> main = listView.mainFrame();
    TPrintOrder* order = main ? main->GetOrder() : nullptr;
    TKDguiVarSizePrintFolder* folder = PictureFolder();
    if (!list || !order || !folder)
        return;
    TOrderImageBase* img = Image();
    // Example: the current product is A, the products on offer are A and B, and the picture has
    // prints A, B, B. Tile "00" takes A, and the two prints of B go to "01" and "02". With no
    // print of A, "00" shows the bare picture.
    TTirageProduct* current = list->currentPrintProduct();
    const std::vector<TTirageProduct*> products = list->currentPrintProducts();
    TImageTirageData* mine = nullptr;
    std::vector<TKDguiVarSizeItemBase*> kept;
    int extra = 0;
    for (TImageTirageData* print : printsOf(order->ImagesSelectionneesTirageFind(img))) {
        TTirageProduct* product = print->Product();
        if (!product)
            continue;
        // A print of the current product that is not visible is skipped here and gets no extra
        // tile either. Once "00" has its print, a second one of the same product goes on to the
        // test below.
        if (product == current && !mine) {
            if (isTirageVisible(print))
                mine = print;
            continue;
        }
        // Prints of products not on offer get no tile but stay in the order untouched.
        if (std::find(products.begin(), products.end(), product) == products.end() || !isTirageVisible(print))
            continue;
        // Tiles go by running number, not by print. If "01" shows B and "02" shows C and B is
        // removed, C moves to "01" and "02" is retired below.
        IKDguiVarSizeItemPtr item = folder->itemByPath(QString::asprintf("%02d", ++extra), vf_createIfNot);
        auto* other = dynamic_cast<TKDguiVarSizePrintImg*>(item.get());
        if (!other)
            continue;
        const bool created = !other->IsInitialized();
        // The picture is set before the print because SetTirage starts a new size calculation,
        // which needs the picture.
        if (other->Image() != img)
            other->SetImage(img, false);
        other->SetTirage(product, print);
        if (created) {
            other->InitializationEnd();
            // A tile born during a layout pass is sized once that pass is over.
            std::weak_ptr<TKDguiVarSizeItemBase> born = other->shared_from_this();
            QMetaObject::invokeMethod(
                list,
                [born] {
                    if (auto element = born.lock())
                        element->RecalcSize();
                },
                Qt::QueuedConnection);
        }
        kept.push_back(other);
    }
    // Whatever was not handed a print in this round is left over from an earlier one. Tiles
    // already marked deleted are passed over, so they are not laid out again at each check.
    for (const IKDguiVarSizeItemBasePtr& child : folder->Enum()) {
        auto* item = dynamic_cast<TKDguiVarSizePrintImg*>(child.get());
        if (!item || item == this || std::find(kept.begin(), kept.end(), item) != kept.end())
            continue;
        if (!item->ImgDeleted())
            item->onTirageDeleted();
    }
    // Runs even when no print was found: the tile then still learns the current product, which
    // printSelect needs.
    SetTirage(current, mine);
}

QSizeF TKDguiVarSizePrintImg::GetImageSize(const QSizeF& box, TKDguiVarSizeListViewImgSelBase& listView)
{
    QSizeF size;
    TOrderImageBase* img = Image();
    if (img && img->GetIsImageValid() && HasEditsBeyondMoves()) {
        const QSizeF fitted = fTirageData->ImageSizeForMax(int(std::lround(box.width())),
                                                           int(std::lround(box.height())), obm_sizeMaxNoRotate);
        size = QSizeF(std::round(fitted.width()), std::round(fitted.height()));
    } else {
        size = TKDguiVarSizeImgBase::GetImageSize(box, listView);
    }
    // Narrow pictures keep room for their buttons and texts.
    if (size.width() < 0.8 * box.width())
        size.setWidth(std::round(0.8 * box.width()));
    return size;
}

void TKDguiVarSizePrintImg::takePrintOf(TTirageProduct* product, TOrderImageBase* kept)
{
    TKDguiVarSizeListViewPrintImgSel* list = PrintList();
    std::shared_ptr<IMainFrame> main = mainFrame();
    // The order may keep another instance than the one this tile was showing. The tile must then
    // switch to it, or later lookups in the order would use the wrong picture.
    if (kept != Image()) {
        SetImage(kept, false);
    } else if (main) {
        // The order keeps the picture from now on, not the browsed source.
        DraggedImageDetach(kept);
    }
    // ImageUsedAdd gives back the picture, not the print, so the new print is looked up through
    // it.
    TImageTirageData* print = printOfProduct(main ? main->GetOrder() : nullptr, kept, product);
    fProduct = product;
    fTirageData = print;
    refreshControl();
    RecalcSize();
    Invalidate();
    // The list comes first because it can hold the notice back during a batch. Only a tile without
    // a list tells the main window itself.
    if (list)
        list->orderChanged();
    else if (main)
        main->orderChanged();
}

void TKDguiVarSizePrintImg::printSelect(TTirageProduct* product)
{
    // Checked first so that a print added elsewhere is found and not added a second time.
    if (TKDguiVarSizeListViewPrintImgSel* list = PrintList())
        ImgOrderCheck(*list);
    if (fTirageData)
        return;
    // The check above sets the product from the workflow data, so null here means there is no
    // current product to print with.
    if (!fProduct)
        throw EappBase(QStringLiteral("TKDguiVarSizePrintImg.printSelect: unexpected call"));
    // A request for another product than the tile stands for is ignored without an error. After a
    // refused ImageUsedAdd, too, the tile stays as it was.
    if (product != fProduct)
        return;
    TOrderImageBase* img = Image();
    if (!img)
        return;
    TOrderImageBase* kept = fProduct->ImageUsedAdd(img);
    if (!kept)
        return;
    takePrintOf(fProduct, kept);
}

void TKDguiVarSizePrintImg::printUnselect(TTirageProduct* product)
{
    if (TKDguiVarSizeListViewPrintImgSel* list = PrintList())
        ImgOrderCheck(*list);
    // A null product means whichever product the tile has; any other must match it. Without a
    // print there is nothing to remove, and no order change is reported.
    if (!fTirageData || (product && product != fProduct) || !fProduct)
        return;
    std::shared_ptr<IMainFrame> main = mainFrame();
    fProduct->TirageDel(main.get(), fTirageData, true);
    // Must follow the deletion at once, as the tile still points to the print that TirageDel has
    // just taken out.
    onTirageDeleted();
    if (TKDguiVarSizeListViewPrintImgSel* list = PrintList())
        list->orderChanged();
    else if (main)
        main->orderChanged();
}

void TKDguiVarSizePrintImg::setCurrentImageData(TImageWithEffects* print)
{
    // The print may belong to another tile of the same picture, so the folder looks it up and
    // moves the focus there.
    if (TKDguiVarSizePrintFolder* folder = PictureFolder())
        folder->setCurrentImageData(print);
}

void TKDguiVarSizePrintImg::currentImageDataChanged()
{
    if (TKDguiVarSizePrintFolder* folder = PictureFolder())
        folder->currentImageDataChanged();
}

void TKDguiVarSizePrintImg::currentImageDataDestroyed()
{
    if (TKDguiVarSizePrintFolder* folder = PictureFolder())
        folder->currentImageDataDestroyed();
}

void TKDguiVarSizePrintImg::currentImageSizeChanged()
{
    // The warning depends on the print's quality, so it is worked out again along with the tile's
    // size.
    if (auto* control = dynamic_cast<TKDguiVarSizeListViewPrintCtrlImg*>(ControlOrNull()))
        control->imageWarnUpdate();
    RecalcSize();
}

void TKDguiVarSizePrintImg::currentImageQtyChanged()
{
    if (auto* control = dynamic_cast<TKDguiVarSizeListViewPrintCtrlImg*>(ControlOrNull())) {
        control->titleUpdate();
        control->qtyUpdate();
    }
}

void TKDguiVarSizePrintImg::goNextImageData()
{
    TKDguiVarSizePrintFolder* folder = PictureFolder();
    // Goes to the next picture that has a print, not to the next tile: other prints of the same
    // picture are passed over. At the end nothing happens.
    if (TKDguiVarSizePrintImg* next = folder ? folder->nextItemWithImageData() : nullptr)
        next->Focus();
}

void TKDguiVarSizePrintImg::goPreviousImageData()
{
    TKDguiVarSizePrintFolder* folder = PictureFolder();
    if (TKDguiVarSizePrintImg* previous = folder ? folder->previousItemWithImageData() : nullptr)
        previous->Focus();
}

bool TKDguiVarSizePrintImg::hasNextImageData()
{
    TKDguiVarSizePrintFolder* folder = PictureFolder();
    return folder && folder->nextItemWithImageData() != nullptr;
}

bool TKDguiVarSizePrintImg::hasPreviousImageData()
{
    TKDguiVarSizePrintFolder* folder = PictureFolder();
    return folder && folder->previousItemWithImageData() != nullptr;
}

// ---- TKDguiVarSizePrintFolder ---------------------------------------------------------

bool TKDguiVarSizePrintFolder::ToExpandInline()
{
    return IsPictureFolder() || TKDguiVarSizeImgFolderBase::ToExpandInline();
}

TKDguiVarSizePrintImg* TKDguiVarSizePrintFolder::MainItem()
{
    // Null for a folder that groups pictures. The optional lookup does not create a missing tile.
    if (!IsPictureFolder())
        return nullptr;
    return dynamic_cast<TKDguiVarSizePrintImg*>(itemByPath(MainItemId, vf_optional).get());
}

namespace {

void printOver(TKDguiVarSizeFolderBase& folder, TTirageProduct* product, bool select)
{
    // Works from either level: in a picture folder it meets the tiles at once, in a grouping
    // folder it goes down until it does.
    for (const IKDguiVarSizeItemBasePtr& child : folder.Enum()) {
        if (auto* item = dynamic_cast<TKDguiVarSizePrintImg*>(child.get())) {
            // Only the picture's own item stands for the current product.
            if (item->IsMainItem())
                select ? item->printSelect(product) : item->printUnselect(product);
        } else if (TKDguiVarSizeFolderBase* sub = child->asFolder()) {
            printOver(*sub, product, select);
        }
    }
}

} // namespace

void TKDguiVarSizePrintFolder::printSelectAll(TTirageProduct* product)
{
    TKDguiVarSizeListViewPrintImgSel* list = nullptr;
    try {
        list = dynamic_cast<TKDguiVarSizeListViewPrintImgSel*>(ListView());
    } catch (const ECancel&) {
    }
    // Lives until the end of the function and joins the notices of all the prints into one, sent
    // even if a print throws. With a null list it does nothing, and each tile reports for itself.
    TPrintListOrderBatch batch(list);
    printOver(*this, product, true);
}

void TKDguiVarSizePrintFolder::printSelectNone(TTirageProduct* product)
{
    TKDguiVarSizeListViewPrintImgSel* list = nullptr;
    try {
        list = dynamic_cast<TKDguiVarSizeListViewPrintImgSel*>(ListView());
    } catch (const ECancel&) {
    }
    // Removal is held together in the same way, so emptying a folder of ten prints causes one
    // order change, not ten.
    TPrintListOrderBatch batch(list);
    printOver(*this, product, false);
}

void TKDguiVarSizePrintFolder::currentImageDataChanged()
{
    // Only marks the picture's own tile as out of date. The extra tiles need no mark, as the check
    // of "00" settles them too.
    if (TKDguiVarSizePrintImg* item = MainItem())
        item->ImgOrderToCheck();
}

void TKDguiVarSizePrintFolder::currentImageDataDestroyed()
{
    TKDguiVarSizePrintImg* item = MainItem();
    if (!item)
        return;
    // A mark alone is not enough here: the tiles may still point to the destroyed print, so the
    // check follows at once and replaces the pointers.
    item->ImgOrderToCheck();
    try {
        if (auto* list = dynamic_cast<TKDguiVarSizeListViewImgSelBase*>(ListView()))
            item->ImgOrderCheck(*list);
    } catch (const ECancel&) {
    }
}

void TKDguiVarSizePrintFolder::setCurrentImageData(TImageWithEffects* print)
{
    for (const IKDguiVarSizeItemBasePtr& child : Enum()) {
        auto* item = dynamic_cast<TKDguiVarSizePrintImg*>(child.get());
        // Tiles without a print have a null pointer too. Testing print keeps a null argument from
        // matching one of them; it ends in the exception below instead.
        if (item && print && item->TirageData() == print) {
            item->Focus();
            return;
        }
    }
    throw EappBase(QStringLiteral("TKDguiVarSizePrintFolder.setCurrentImageData: not found"));
}

bool TKDguiVarSizePrintFolder::HasTirageData()
{
    if (!IsPictureFolder())
        return false;
    for (const IKDguiVarSizeItemBasePtr& child : Enum())
        if (auto* item = dynamic_cast<TKDguiVarSizePrintImg*>(child.get()))
            if (item->TirageData() && !item->ImgDeleted())
                return true;
    return false;
}

void TKDguiVarSizePrintFolder::onContentUpdate()
{
    // The mark is set before the base acts on the update, so a check made in the course of it
    // already sees the tile as out of date.
    currentImageDataChanged();
    TKDguiVarSizeImgFolderBase::onContentUpdate();
}

namespace {

// The picture's item with a print, checked against the order first.
TKDguiVarSizePrintImg* printedItemOf(TKDguiVarSizePrintFolder& folder)
{
    TKDguiVarSizePrintImg* item = folder.MainItem();
    if (!item)
        return nullptr;
    try {
        if (auto* list = dynamic_cast<TKDguiVarSizeListViewImgSelBase*>(folder.ListView()))
            item->ImgOrderCheck(*list);
    } catch (const ECancel&) {
    }
    // Only a print of the current product counts, since that is what "00" holds. A picture printed
    // solely in other products is passed over.
    return item->TirageData() ? item : nullptr;
}

// Depth first from one end of folder.
TKDguiVarSizePrintImg* searchIn(TKDguiVarSizeFolderBase& folder, bool forward)
{
    // The children are copied so that the order can be turned round: going backwards, the last
    // picture of a folder must be found first.
    std::vector<IKDguiVarSizeItemBasePtr> children = folder.Enum();
    if (!forward)
        std::reverse(children.begin(), children.end());
    for (const IKDguiVarSizeItemBasePtr& child : children) {
        auto* sub = dynamic_cast<TKDguiVarSizePrintFolder*>(child.get());
        if (!sub)
            continue;
        if (sub->IsPictureFolder()) {
            if (TKDguiVarSizePrintImg* found = printedItemOf(*sub))
                return found;
        } else if (TKDguiVarSizePrintImg* found = searchIn(*sub, forward)) {
            return found;
        }
    }
    return nullptr;
}

TKDguiVarSizePrintImg* searchFrom(TKDguiVarSizePrintFolder& start, bool forward)
{
    // Looks through the neighbours on one side, then climbs and does the same one level up.
    // Example: day A holds a1 and a2, day B holds b1. From a2 forwards nothing follows in A, so
    // the search climbs, enters B and finds b1. The start folder itself is not a candidate.
    IKDguiVarSizeItemBasePtr element = start.shared_from_this();
    IKDguiVarSizeFolderPtr parent = start.GetParent();
    while (parent) {
        std::vector<IKDguiVarSizeItemBasePtr> siblings = parent->Enum();
        auto at = std::find(siblings.begin(), siblings.end(), element);
        // Each level must list the folder the search came from; otherwise there is no position to
        // go on from.
        if (at == siblings.end())
            throw EappBase(forward ? QStringLiteral("TKDguiVarSizePrintFolder.nextItemWithImageData: not found")
                                   : QStringLiteral("TKDguiVarSizePrintFolder.previousItemWithImageData: not found"));
        if (forward) {
            for (auto it = at + 1; it != siblings.end(); ++it)
                if (auto* sub = dynamic_cast<TKDguiVarSizePrintFolder*>(it->get())) {
                    TKDguiVarSizePrintImg* found = sub->IsPictureFolder() ? printedItemOf(*sub) : searchIn(*sub, true);
                    if (found)
                        return found;
                }
        } else {
            // A reverse iterator made from at refers to the element before it, so the start is
            // left out here just as at + 1 leaves it out going forwards.
            for (auto it = std::make_reverse_iterator(at); it != siblings.rend(); ++it)
                if (auto* sub = dynamic_cast<TKDguiVarSizePrintFolder*>(it->get())) {
                    TKDguiVarSizePrintImg* found = sub->IsPictureFolder() ? printedItemOf(*sub) : searchIn(*sub, false);
                    if (found)
                        return found;
                }
        }
        // Above the topmost folder the parent is null and the search ends with null; it does not
        // wrap round to the other end.
        element = parent;
        parent = parent->GetParent();
    }
    return nullptr;
}

} // namespace

TKDguiVarSizePrintImg* TKDguiVarSizePrintFolder::nextItemWithImageData()
{
    // Brings this picture's own tiles up to date first, since the search below looks only at its
    // neighbours. A cancelled check does not stop the search.
    if (TKDguiVarSizePrintImg* item = MainItem())
        try {
            if (auto* list = dynamic_cast<TKDguiVarSizeListViewImgSelBase*>(ListView()))
                item->ImgOrderCheck(*list);
        } catch (const ECancel&) {
        }
    return searchFrom(*this, true);
}

TKDguiVarSizePrintImg* TKDguiVarSizePrintFolder::previousItemWithImageData()
{
    if (TKDguiVarSizePrintImg* item = MainItem())
        try {
            if (auto* list = dynamic_cast<TKDguiVarSizeListViewImgSelBase*>(ListView()))
                item->ImgOrderCheck(*list);
        } catch (const ECancel&) {
        }
    return searchFrom(*this, false);
}

// ---- item control ----------------------------------------------------------------------

TKDguiVarSizeListViewPrintCtrlImg::TKDguiVarSizeListViewPrintCtrlImg(QWidget* parent)
    : TKDguiVarSizeListViewImgCtrlBase(parent)
{
    // StyleID is virtual: called from this constructor it resolves to this class, which it would
    // not do from the base's constructor.
    SetStyleLookup(StyleID(fQdrd, false));
}

QString TKDguiVarSizeListViewPrintCtrlImg::StyleID(TQDRdesign, bool titleBarVisible) const
{
    return titleBarVisible ? QStringLiteral("printSelImg.tv") : QStringLiteral("printSelImg");
}

TKDguiVarSizePrintImg* TKDguiVarSizeListViewPrintCtrlImg::PrintItem() const
{
    return dynamic_cast<TKDguiVarSizePrintImg*>(Item());
}

TKDguiVarSizeListViewPrintImgSel* TKDguiVarSizeListViewPrintCtrlImg::PrintList() const
{
    return dynamic_cast<TKDguiVarSizeListViewPrintImgSel*>(ListView());
}

QRectF TKDguiVarSizeListViewPrintCtrlImg::LastImgFrame() const
{
    // The frame is recorded in the coordinates of the content part and moved here into those of
    // the whole control. Empty while no style is applied.
    return fContent ? fLastImgFrame.translated(fContent->mapTo(this, QPoint(0, 0))) : QRectF();
}

QString TKDguiVarSizeListViewPrintCtrlImg::titleText() const
{
    TKDguiVarSizePrintImg* item = PrintItem();
    // The file name wins while file names are switched on; otherwise a printed tile shows its
    // product's short label.
    if (!fShowFileNames && item && item->TirageData() && item->Product())
        return item->Product()->ProductShortLabel();
    return TKDguiVarSizeListViewImgCtrlBase::titleText();
}

QString TKDguiVarSizeListViewPrintCtrlImg::qtyText() const
{
    TKDguiVarSizePrintImg* item = PrintItem();
    if (item && item->TirageData()) {
        const int qty = item->TirageData()->Quantity();
        // Zero and one take the singular text, two and more the plural one.
        QString text = qty > 1 ? ltxtNPrintsPlural.Text({qty}) : ltxtNPrintSingular.Text({qty});
        // "__" marks the dictionary key; a language without it shows the plain words.
        return text.remove(QStringLiteral("__"));
    }
    return TKDguiVarSizeListViewImgCtrlBase::qtyText();
}

bool TKDguiVarSizeListViewPrintCtrlImg::titleBarVisible() const
{
    TKDguiVarSizePrintImg* item = PrintItem();
    // Must follow the same rule as TitleBarVisible of the tile. If the two differ, the bar shown
    // no longer fits the size the tile was given.
    return fShowFileNames || (item && item->TirageData());
}

bool TKDguiVarSizeListViewPrintCtrlImg::qtyBarVisible() const
{
    TKDguiVarSizePrintImg* item = PrintItem();
    return item && item->TirageData();
}

void TKDguiVarSizeListViewPrintCtrlImg::ApplyStyle()
{
    // The base has to run first, as the parts looked up below belong to the applied style. Any of
    // them may be missing, so each is tested before it is wired.
    TKDguiVarSizeListViewImgCtrlBase::ApplyStyle();
    fBtnLess = findPart<QPushButton>(QStringLiteral("btnLess"));
    fBtnMore = findPart<QPushButton>(QStringLiteral("btnMore"));
    fBtnFullScreen = findPart<QPushButton>(QStringLiteral("btnFullScreen"));
    fImgWarning = findPart<QLabel>(QStringLiteral("imgWarning"));
    if (fBtnLess)
        connect(fBtnLess, &QPushButton::clicked, this,
                [this] { guarded("TKDguiVarSizeListViewPrintCtrlImg.onBtnLess", [this] { onBtnLess(); }); });
    if (fBtnMore)
        connect(fBtnMore, &QPushButton::clicked, this,
                [this] { guarded("TKDguiVarSizeListViewPrintCtrlImg.onBtnMore", [this] { onBtnMore(); }); });
    if (fBtnFullScreen)
        connect(fBtnFullScreen, &QPushButton::clicked, this, [this] {
            guarded("TKDguiVarSizeListViewPrintCtrlImg.onBtnFullScreen", [this] { onBtnFullScreen(); });
        });
    // A label has no clicked signal, and neither has the content part, so taps on the sign and
    // drags of the crop come in through eventFilter.
    if (fImgWarning)
        fImgWarning->installEventFilter(this);
    if (fContent)
        fContent->installEventFilter(this);
    onBtnUpdated();
}

void TKDguiVarSizeListViewPrintCtrlImg::FreeStyle()
{
    // Everything is unhooked while the parts still exist; the base frees the style last. A crop
    // drag in progress is forgotten, so it cannot go on with parts of the next style.
    for (QPushButton* button : {fBtnLess, fBtnMore, fBtnFullScreen})
        if (button)
            button->disconnect(this);
    if (fImgWarning)
        fImgWarning->removeEventFilter(this);
    if (fContent)
        fContent->removeEventFilter(this);
    fBtnLess = fBtnMore = fBtnFullScreen = nullptr;
    fImgWarning = nullptr;
    fmoveStarted = false;
    TKDguiVarSizeListViewImgCtrlBase::FreeStyle();
}

void TKDguiVarSizeListViewPrintCtrlImg::onBtnUpdated()
{
    TKDguiVarSizePrintImg* item = PrintItem();
    TOrderImageBase* img = item ? item->Image() : nullptr;
    const bool valid = img && img->GetIsImageValid();
    const bool current = GetIsCurrent();
    TImageTirageData* print = item ? item->TirageData() : nullptr;
    const bool printed = print != nullptr;
    // The current tile with a print shows "-", "+" and full screen; the current one without a
    // print only "+". A tile that is not current shows a tick if printed and no button otherwise.
    // An invalid picture shows none.
    if (fBtnLess)
        fBtnLess->setVisible(valid && current && printed);
    if (fBtnMore) {
        if (!valid) {
            fBtnMore->hide();
        } else if (current) {
            // This property is more than a look: onBtnMore reads it to tell "+" from the tick, so
            // text and property must change together.
            fBtnMore->setProperty("styleLookup", QStringLiteral("btnfloatingwhitemore"));
            fBtnMore->setText(QStringLiteral("+"));
            fBtnMore->setEnabled(!printed || print->Quantity() < PrintQuantityMax);
            fBtnMore->show();
        } else if (printed) {
            fBtnMore->setProperty("styleLookup", QStringLiteral("btnfloatingwhiteselect"));
            fBtnMore->setText(QStringLiteral("\u2713"));
            fBtnMore->setEnabled(true);
            fBtnMore->show();
        } else {
            fBtnMore->setProperty("styleLookup", QStringLiteral("btnfloatingwhitemore"));
            fBtnMore->hide();
        }
        // Qt does not apply style rules that depend on a property again by itself when the
        // property changes; unpolish and polish force it.
        fBtnMore->style()->unpolish(fBtnMore);
        fBtnMore->style()->polish(fBtnMore);
    }
    if (fBtnFullScreen)
        fBtnFullScreen->setVisible(valid && current && printed);
    if (fContent) {
        // The crop is moved by dragging the current print's picture.
        const bool draggable = valid && current && printed && !item->HasEditsBeyondMoves();
        // eventFilter reads this property to decide whether the mouse moves the crop, so it must
        // be set again whenever the current tile, the print or its effects change.
        fContent->setProperty("cropDraggable", draggable);
        fContent->setCursor(draggable ? Qt::OpenHandCursor : Qt::ArrowCursor);
    }
    imageWarnUpdate();
}

void TKDguiVarSizeListViewPrintCtrlImg::onBtnLess()
{
    TKDguiVarSizePrintImg* item = PrintItem();
    if (!item)
        return;
    item->Focus();
    TImageTirageData* print = item->TirageData();
    // The button is shown only for a printed tile, so a missing print or product here is an
    // inconsistent state and not a case to pass over.
    if (!print || !item->Product())
        throw EappBase(QStringLiteral("TKDguiVarSizeListViewPrintCtrlImg.onBtnLess: unexpected call"));
    TKDguiVarSizeListViewPrintImgSel* list = PrintList();
    // Example: from 3 the print goes to 2 and stays; from 1 the print itself is deleted, so no
    // print is left behind with a quantity of zero.
    if (print->Quantity() > 1) {
        print->SetQuantity(print->Quantity() - 1);
        onBtnUpdated();
        titleUpdate();
        qtyUpdate();
        if (list)
            list->orderChanged();
        return;
    }
    std::shared_ptr<IMainFrame> main = mainFrame();
    // The order loses the print first, then the tile forgets its pointer, and only then are the
    // texts and buttons rebuilt, as they read that pointer.
    item->Product()->TirageDel(main.get(), print, true);
    item->onTirageDeleted();
    onBtnUpdated();
    titleUpdate();
    qtyUpdate();
    if (list)
        list->orderChanged();
    // Needed only on this path: without a print the crop frame over the picture has to disappear,
    // while a changed quantity leaves it as it is.
    onFrameUpdated();
}

void TKDguiVarSizeListViewPrintCtrlImg::onBtnMore()
{
    TKDguiVarSizePrintImg* item = PrintItem();
    if (!item)
        return;
    // Read before Focus(): once the tile is current its button turns from the tick into "+", and
    // the same click would then also add a copy.
    if (fBtnMore && fBtnMore->property("styleLookup").toString() == QStringLiteral("btnfloatingwhiteselect")) {
        item->Focus();
        return;
    }
    item->Focus();
    if (!item->Product())
        throw EappBase(QStringLiteral("TKDguiVarSizeListViewPrintCtrlImg.onBtnMore: unexpected call"));
    TImageTirageData* print = item->TirageData();
    if (!print) {
        TOrderImageBase* kept = item->Product()->ImageUsedAdd(item->Image());
        if (!kept)
            throw EappBase(QStringLiteral("TKDguiVarSizeListViewPrintCtrlImg.onBtnMore: ImageUsedAdd returns nil"));
        // Refreshes the tile and reports the order change itself, which is why this branch returns
        // without doing either.
        item->takePrintOf(item->Product(), kept);
        return;
    }
    // The button is already disabled at the maximum; this keeps the limit even if a click arrives
    // before that is up to date.
    if (print->Quantity() >= PrintQuantityMax)
        return;
    print->SetQuantity(print->Quantity() + 1);
    onBtnUpdated();
    titleUpdate();
    qtyUpdate();
    if (TKDguiVarSizeListViewPrintImgSel* list = PrintList())
        list->orderChanged();
}

void TKDguiVarSizeListViewPrintCtrlImg::onBtnFullScreen()
{
    TKDguiVarSizePrintImg* item = PrintItem();
    if (!item)
        return;
    // The focus must come before the editor opens, because the editor asks its host for the print
    // of the current tile.
    item->Focus();
    if (!item->TirageData())
        throw EappBase(QStringLiteral("TKDguiVarSizeListViewPrintCtrlImg.onBtnFullScreen: internal error"));
    TKDguiVarSizeListViewPrintImgSel* list = PrintList();
    std::shared_ptr<IMainFrame> main = mainFrame();
    if (list && main)
        imageEditorOpen(main.get(), list->CtrlEditor());
}

bool TKDguiVarSizeListViewPrintCtrlImg::hasImageWarning()
{
    TKDguiVarSizePrintImg* item = PrintItem();
    TImageTirageData* print = item ? item->TirageData() : nullptr;
    std::shared_ptr<IMainFrame> main = mainFrame();
    if (!print || !main)
        return false;
    const TImageQuality quality = print->GetImageQuality(main.get());
    // An unknown quality warns just like a poor one. The second reason applies only when the order
    // prints dates: a picture without a taken date has none to print.
    if (quality == iq_na || quality == iq_poor)
        return true;
    TPrintOrder* order = main->GetOrder();
    if (order && order->PrintDateFormat() != TPrintOrder::pdWithout && item->Image())
        return !item->Image()->hasExifDate();
    return false;
}

void TKDguiVarSizeListViewPrintCtrlImg::imageWarnUpdate()
{
    if (!fImgWarning)
        return;
    const bool warn = hasImageWarning();
    fImgWarning->setVisible(warn);
    fImgWarning->setCursor(warn ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TKDguiVarSizeListViewPrintCtrlImg::imageWarnClick()
{
    // Lifting the finger at the end of a scroll over the sign is not a tap on it.
    if (fListView && fListView->parentScrollBoxScrolling())
        return;
    TKDguiVarSizePrintImg* item = PrintItem();
    std::shared_ptr<IMainFrame> main = mainFrame();
    TImageTirageData* print = item ? item->TirageData() : nullptr;
    TOrderImageBase* img = item ? item->Image() : nullptr;
    if (!main || !img)
        return;
    if (!img->GetIsImageValid()) {
        main->ShowWarning(ltxtTheImageSourceIsInvalidNotFound.Text());
        return;
    }
    if (!print) {
        // The print has gone since the sign was shown, so the sign is brought up to date instead
        // of showing a message.
        imageWarnUpdate();
        return;
    }
    const QSizeF size = img->GetImageSize();
    // Both messages share these arguments, so their order is fixed: label, DPI, width, height.
    const TFormatArgs args{img->GetImageLabel(), print->GetImageDPI(main.get()), size.width(), size.height()};
    const TImageQuality quality = print->GetImageQuality(main.get());
    TPrintOrder* order = main->GetOrder();
    // The reasons are tried in the same order as in hasImageWarning, so the message fits the cause
    // of the sign. If neither holds any longer, the last branch removes it.
    if (quality == iq_na || quality == iq_poor)
        main->ShowWarning(ltxtTheResolutionOfTheImageIsTooSmall.Text(args));
    else if (order && order->PrintDateFormat() != TPrintOrder::pdWithout && !img->hasExifDate())
        main->ShowWarning(ltxtTheImageSourceHasNoTakenDateSo.Text(args));
    else
        imageWarnUpdate();
}

void TKDguiVarSizeListViewPrintCtrlImg::onImgPainting(QPainter& painter, const QRectF& rect)
{
    TKDguiVarSizePrintImg* item = PrintItem();
    std::shared_ptr<IMainFrame> main = mainFrame();
    TOrderImageBase* img = item ? item->Image() : nullptr;
    if (!item || !main || !img)
        return;
    TImageTirageData* print = item->TirageData();
    const QColor outline(0xFE, 0xBD, 0x69);
    const int width = int(std::lround(rect.width()));
    const int height = int(std::lround(rect.height()));
    // A rendered print already contains its crop and effects; otherwise the plain picture is drawn
    // and the crop worked out below.
    const bool rendered = print && img->GetIsImageValid() && item->HasEditsBeyondMoves();
    TImageSource* source = rendered ? static_cast<TImageSource*>(print) : img;
    std::shared_ptr<IOrderBitmap> bmp =
        main->BitmapCache(source, width, height, rendered ? obm_sizeMaxNoRotate : obm_sizeMax);
    std::shared_ptr<IOrderBitmap2D> bitmap =
        bmp && bmp->IsBitmapLoaded(bitmapTaskQueue(), this, false) ? bmp->Bitmap() : nullptr;
    // Until the bitmap is there only the loading sign is drawn, and fLastImgFrame keeps its
    // earlier value.
    if (!bitmap || !bitmap->Data()) {
        DrawImgLoading(painter, rect);
        return;
    }
    const QImage& image = bitmap->Data()->Image();
    // Rounded down so that the picture starts on a whole pixel and is not blurred. Example: an
    // image 160 wide in a rect 201 wide starts at 20, not 20.5.
    const QRectF drawn(std::floor(rect.left() + (rect.width() - image.width()) / 2.0),
                       std::floor(rect.top() + (rect.height() - image.height()) / 2.0), image.width(), image.height());
    // Kept for the crop drag, which turns mouse travel into a share of this size.
    fLastImgFrame = drawn;
    painter.setOpacity(1);
    painter.drawImage(drawn.topLeft(), image);
    if (rendered) {
        painter.setPen(QPen(outline, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one pixel wide draws the right and bottom edges just outside the rect, so it is
        // made one pixel smaller to stay on the picture.
        painter.drawRect(drawn.adjusted(0, 0, -1, -1));
        return;
    }
    if (!print || !img->GetIsImageValid() || !print->GetImageEffects())
        return;
    // The print's frame fitted into the picture as drawn, then where the
    // print's moves put the picture in it: the part outside is dimmed.
    QSizeF frameSize = print->GetPrintProductSizeInMm(main.get());
    // Comes before the comparison below, which must see the frame as the print's effects have
    // turned it.
    if (print->GetImageEffects()->GetRotateFrame())
        frameSize.transpose();
    // Example: a frame of 100 by 150 on a picture drawn 300 by 200 is turned to 150 by 100 and
    // fills it. Unturned, it would fit only at about 133 by 200. A square counts as upright.
    if ((frameSize.width() > frameSize.height()) != (drawn.width() > drawn.height()) && print->GetImageRotateIfBetter())
        frameSize.transpose();
    // A size without extent cannot be scaled, so the picture is left as drawn, with no frame.
    if (frameSize.isEmpty())
        return;
    const QSizeF fitted = frameSize.scaled(drawn.size(), Qt::KeepAspectRatio);
    const QRectF frame(drawn.center().x() - fitted.width() / 2, drawn.center().y() - fitted.height() / 2, fitted.width(),
                       fitted.height());
    TImageEffectInfo info;
    info.dst = frame.size();
    info.src = drawn.size();
    info.frameRectCalc = frame;
    // The effects write their moves into info, from which MatrixCalc builds the way from picture
    // to frame. The inverse is needed here, as the picture stays still on screen and the frame
    // moves over it.
    print->GetImageEffects()->play(info);
    bool invertible = false;
    const QTransform toFrame = TPrintOrderEffects::MatrixCalc(info);
    const QTransform toSource = toFrame.inverted(&invertible);
    if (!invertible)
        return;
    // The frame in the drawn picture's own coordinates.
    const QPolygonF kept = toSource.map(QPolygonF(frame)).translated(drawn.topLeft());
    // The whole picture is darkened first and then drawn once more through the frame's outline, so
    // only the part that will be printed keeps its brightness. The outline is a polygon because a
    // rotated print tilts it.
    painter.fillRect(drawn, QColor(0, 0, 0, 0xA5));
    QPainterPath clip;
    clip.addPolygon(kept);
    painter.save();
    painter.setClipPath(clip);
    painter.drawImage(drawn.topLeft(), image);
    // Ends the clipping before the outline is drawn; otherwise the outer half of the line would be
    // cut off.
    painter.restore();
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(kept);
}

bool TKDguiVarSizeListViewPrintCtrlImg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fImgWarning && event->type() == QEvent::MouseButtonRelease && fImgWarning->isVisible()) {
        guarded("TKDguiVarSizeListViewPrintCtrlImg.imageWarnClick", [this] { imageWarnClick(); });
        return true;
    }
    // The press is taken as well, so that the two halves of a tap on the sign are not handled in
    // different places.
    if (watched == fImgWarning && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched != fContent || !fContent->property("cropDraggable").toBool())
        return TKDguiVarSizeListViewImgCtrlBase::eventFilter(watched, event);
    TKDguiVarSizePrintImg* item = PrintItem();
    TImageTirageData* print = item ? item->TirageData() : nullptr;
    TImageEffects* effects = print ? print->GetImageEffects() : nullptr;
    QScrollArea* box = fListView ? fListView->parentScrollBox() : nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (!effects)
            return false;
        fmoveStarted = true;
        fmoveStartPos = static_cast<QMouseEvent*>(event)->position();
        fMoveOffsetStart = effects->GetOffset();
        // Touch scrolling is switched off for the length of the drag, or the list would move along
        // with the crop. Every end of the drag must switch it on again.
        if (box)
            QScroller::ungrabGesture(box->viewport());
        fContent->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        // Before the first painting the frame is empty, and the division below would be by zero.
        // Without a drag the event is passed on.
        if (!fmoveStarted || !effects || fLastImgFrame.isEmpty())
            return fmoveStarted;
        const QPointF travel = static_cast<QMouseEvent*>(event)->position() - fmoveStartPos;
        // The offset is a percentage of the drawn picture and runs against the mouse. Example:
        // with 300 pixels of width, 30 pixels to the right lower x by 10. Counting from the start
        // of the drag keeps corrections from adding up move by move.
        effects->SetOffset(QPointF(fMoveOffsetStart.x() - travel.x() * 100 / fLastImgFrame.width(),
                                   fMoveOffsetStart.y() - travel.y() * 100 / fLastImgFrame.height()));
        if (std::shared_ptr<IMainFrame> main = mainFrame())
            effects->framingCorrect(main.get(), print);
        onFrameUpdated();
        return true;
    }
    case QEvent::MouseButtonRelease:
    // Leaving the picture ends the drag just like releasing the button, so scrolling comes back in
    // both cases.
    case QEvent::Leave: {
        if (!fmoveStarted)
            return false;
        fmoveStarted = false;
        if (box)
            QScroller::grabGesture(box->viewport(), QScroller::TouchGesture);
        fContent->setCursor(Qt::OpenHandCursor);
        // One order change for the whole drag.
        if (print && fMoveOffsetStart != effects->GetOffset()) {
            // Renderings cached for the print were made with the old offset.
            print->CacheInvalidate(nullptr);
            if (TKDguiVarSizeListViewPrintImgSel* list = PrintList())
                list->orderChanged();
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- folder control -------------------------------------------------------------------

TKDguiVarSizeListViewPrintCtrlFolder::TKDguiVarSizeListViewPrintCtrlFolder(QWidget* parent)
    : TKDguiVarSizeListViewImgFolderCtrlBase(parent)
{
    SetStyleLookup(StyleID(fQdrd, false, false));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

QString TKDguiVarSizeListViewPrintCtrlFolder::StyleID(TQDRdesign design, bool expanded, bool onFirstLine) const
{
    // The parts are added in a fixed order. Example: an expanded mobile header on the first line
    // gives "printSelFolderExpandedMobile.fl".
    QString id = expanded ? QStringLiteral("printSelFolderExpanded") : QStringLiteral("printSelFolderCollapsed");
    if (design == qdrd_mobile)
        id += QStringLiteral("Mobile");
    if (onFirstLine)
        id += QStringLiteral(".fl");
    return id;
}

void TKDguiVarSizeListViewPrintCtrlFolder::ApplyStyle()
{
    TKDguiVarSizeListViewImgFolderCtrlBase::ApplyStyle();
    const bool mobile = fQdrd == qdrd_mobile;
    // Folder, list and product are looked up at the click and not at the wiring, so the button
    // acts on what the control stands for at that moment.
    auto wire = [this](QPushButton* button, bool all) {
        connect(button, &QPushButton::clicked, this, [this, all] {
            guarded(all ? "TKDguiVarSizeListViewPrintCtrlFolder.btnSelectAllClick"
                        : "TKDguiVarSizeListViewPrintCtrlFolder.btnSelectNoneClick",
                    [this, all] {
                        auto* folder = dynamic_cast<TKDguiVarSizePrintFolder*>(Folder());
                        auto* list = dynamic_cast<TKDguiVarSizeListViewPrintImgSel*>(ListView());
                        if (!folder || !list)
                            return;
                        all ? folder->printSelectAll(list->currentPrintProduct())
                            : folder->printSelectNone(list->currentPrintProduct());
                    });
        });
    };
    fBtnSelectAll = findPart<QPushButton>(QStringLiteral("btnSelectAll"));
    if (fBtnSelectAll) {
        fBtnSelectAll->setText(mobile ? ltxtAll.Text() : ltxtPrintAll.Text());
        wire(fBtnSelectAll, true);
    }
    fBtnSelectNone = findPart<QPushButton>(QStringLiteral("btnSelectNone"));
    if (fBtnSelectNone) {
        fBtnSelectNone->setText(mobile ? ltxtNone.Text() : ltxtPrintNone.Text());
        wire(fBtnSelectNone, false);
    }
    onBtnUpdated();
}

void TKDguiVarSizeListViewPrintCtrlFolder::FreeStyle()
{
    // Without the disconnect a button that outlives the style for a moment could still reach this
    // control.
    for (QPushButton* button : {fBtnSelectAll, fBtnSelectNone})
        if (button)
            button->disconnect(this);
    fBtnSelectAll = fBtnSelectNone = nullptr;
    TKDguiVarSizeListViewImgFolderCtrlBase::FreeStyle();
}

void TKDguiVarSizeListViewPrintCtrlFolder::onBtnUpdated()
{
    auto* list = dynamic_cast<TKDguiVarSizeListViewPrintImgSel*>(ListView());
    // A collapsed header hides the buttons along with its pictures. In the crop list they never
    // show, as prints are not added or removed there.
    const bool show = fExpanded && !(list && list->IsCropList());
    if (fBtnSelectAll)
        fBtnSelectAll->setVisible(show);
    if (fBtnSelectNone)
        fBtnSelectNone->setVisible(show);
}

// ---- list ---------------------------------------------------------------------------

void TKDguiVarSizeListViewPrintImgSel::RegisterStyles()
{
    // Both constructors come through here, and the registry is shared, so the styles are
    // registered once for the whole program.
    static bool done = false;
    if (done)
        return;
    done = true;
    TStyleRegistry::Register(QStringLiteral("printSelImg"), [](QWidget* root) { buildPrintItem(root); });
    TStyleRegistry::Register(QStringLiteral("printSelFolderExpanded"), [](QWidget* root) { buildPrintFolder(root, 48, true); });
    TStyleRegistry::Register(QStringLiteral("printSelFolderCollapsed"),
                             [](QWidget* root) { buildPrintFolder(root, 48, false); });
    TStyleRegistry::Register(QStringLiteral("printSelFolderExpandedMobile"),
                             [](QWidget* root) { buildPrintFolder(root, 40, true); });
    TStyleRegistry::Register(QStringLiteral("printSelFolderCollapsedMobile"),
                             [](QWidget* root) { buildPrintFolder(root, 40, false); });
}

TKDguiVarSizeListViewPrintImgSel::TKDguiVarSizeListViewPrintImgSel(std::shared_ptr<IMainFrame> mainFrame,
                                                                   ICtrlImageEditorPtr ctrlEditor, QWidget* parent)
    : TKDguiVarSizeListViewImgSelBase(std::move(mainFrame), std::move(ctrlEditor), parent)
{
    RegisterStyles();
    setObjectName(QStringLiteral("ListViewPrintImgSel"));
    // The factories are set before the placer, which relies on them to make the folders and tiles
    // of the first picture that comes in.
    SetClasses(makeItem<TKDguiVarSizePrintImg>, [] { return new TKDguiVarSizeListViewPrintCtrlImg(); }, makeFolder,
               [] { return new TKDguiVarSizeListViewPrintCtrlFolder(); });
    placerInstall();
}

TKDguiVarSizeListViewPrintImgSel::TKDguiVarSizeListViewPrintImgSel(std::shared_ptr<IMainFrame> mainFrame,
                                                                   ICtrlImageEditorPtr ctrlEditor, QWidget* parent, TCrop)
    : TKDguiVarSizeListViewImgSelBase(std::move(mainFrame), std::move(ctrlEditor), parent)
{
    RegisterStyles();
    // The tag argument only selects this constructor; the flag is what the folder headers ask
    // later through IsCropList().
    fCropList = true;
    setObjectName(QStringLiteral("ListViewPrintImgCrop"));
    SetClasses(makeItem<TKDguiVarSizePrintImgForCrop>, [] { return new TKDguiVarSizeListViewPrintCtrlImgForCrop(); },
               makeFolder, [] { return new TKDguiVarSizeListViewPrintCtrlFolder(); });
    SetViewItemSizeMax(QSizeF(400, 400));
    placerInstall();
}

TKDguiVarSizeListViewPrintImgSel::~TKDguiVarSizeListViewPrintImgSel() = default;

void TKDguiVarSizeListViewPrintImgSel::placerInstall()
{
    // One folder per picture, its item "00" the picture itself; a picture
    // fed twice keeps its first tile.
    SetPlacer([](const IKDguiVarSizeFolderPtr& parent, const QString& key,
                 TOrderImageBase* img) -> IKDguiVarSizeItemBasePtr {
        IKDguiVarSizeFolderPtr folder = parent->folderByPath(key, vf_createIfNot);
        auto* pictureFolder = dynamic_cast<TKDguiVarSizePrintFolder*>(folder.get());
        if (!pictureFolder)
            return nullptr;
        // An initialized folder means this key was placed before, so the existing tile is returned
        // and the new img is not used.
        if (pictureFolder->IsInitialized())
            return pictureFolder->itemByPath(MainItemId, vf_optional);
        // The folder must be marked as a picture's folder before anyone asks for its main item, as
        // MainItem() gives null otherwise.
        pictureFolder->SetPictureFolder(true);
        pictureFolder->SetData(img);
        pictureFolder->SetExpanded(true);
        pictureFolder->InitializationEnd();
        IKDguiVarSizeItemPtr item = pictureFolder->itemByPath(MainItemId, vf_createIfNot);
        if (auto* picture = dynamic_cast<TKDguiVarSizeImgBase*>(item.get())) {
            // The picture is set before the initialization ends, so the tile is not finished while
            // still empty.
            picture->SetImage(img, false);
            picture->InitializationEnd();
        }
        return item;
    });
}

QString TKDguiVarSizeListViewPrintImgSel::onNoItemMessage()
{
    // Tested first, because a list that is still being filled is empty for the moment only and
    // must not claim that there are no pictures.
    if (feedInProgress())
        return ltxtLoadingImagesPleaseWait.Text();
    if (mainFrame() && mainFrame()->QDRdesign() == qdrd_home) {
        SetNoImgFontSize(40);
        return ltxtDragAndDropYourPicturesHere.Text();
    }
    return ltxtNoImageFound.Text();
}

TTirageProduct* TKDguiVarSizeListViewPrintImgSel::currentPrintProduct()
{
    std::shared_ptr<IMainFrame> main = mainFrame();
    // Asks only for data that exists already, so null is a normal result, for instance with the
    // main window gone.
    auto data = main ? WorkflowDataIfExists<TWorkflowDataProductPrint>(main.get()) : nullptr;
    return data ? data->getCurrentPrintProduct() : nullptr;
}

std::vector<TTirageProduct*> TKDguiVarSizeListViewPrintImgSel::currentPrintProducts()
{
    std::vector<TTirageProduct*> products;
    std::shared_ptr<IMainFrame> main = mainFrame();
    auto data = main ? WorkflowDataIfExists<TWorkflowDataProductPrint>(main.get()) : nullptr;
    if (!data)
        return products;
    if (auto list = data->getCurrentPrintProductList())
        for (int i = 0; i < list->GetCount(); ++i)
            products.push_back(list->GetItem(i));
    return products;
}

void TKDguiVarSizeListViewPrintImgSel::orderChanged()
{
    // During a batch the change is only noted, however often it happens. The counter below
    // therefore counts the notices sent on, not the changes.
    if (fBatch > 0) {
        fOrderChangedPending = true;
        return;
    }
    ++fOrderChangedCount;
    if (std::shared_ptr<IMainFrame> main = mainFrame())
        main->orderChanged();
}

void TKDguiVarSizeListViewPrintImgSel::batchBegin()
{
    ++fBatch;
}

void TKDguiVarSizeListViewPrintImgSel::batchEnd()
{
    // Batches nest: select all opens one here and each folder opens another, taking the depth to 2
    // and back to 1. Only the outermost end reaches 0 and reports, and only if something changed.
    // The flag is cleared first so that the notice is not sent twice.
    if (fBatch > 0 && --fBatch == 0 && fOrderChangedPending) {
        fOrderChangedPending = false;
        orderChanged();
    }
}

std::vector<TKDguiVarSizePrintFolder*> TKDguiVarSizeListViewPrintImgSel::PictureFolders()
{
    std::vector<TKDguiVarSizePrintFolder*> folders;
    // A std::function because the lambda calls itself. The walk stops at a picture folder, which
    // holds only tiles.
    std::function<void(TKDguiVarSizeFolderBase&)> walk = [&](TKDguiVarSizeFolderBase& folder) {
        for (const IKDguiVarSizeItemBasePtr& child : folder.Enum())
            if (auto* sub = dynamic_cast<TKDguiVarSizePrintFolder*>(child.get())) {
                if (sub->IsPictureFolder())
                    folders.push_back(sub);
                else
                    walk(*sub);
            }
    };
    walk(*Root());
    return folders;
}

TKDguiVarSizePrintImg* TKDguiVarSizeListViewPrintImgSel::CurrentPrintItem()
{
    return dynamic_cast<TKDguiVarSizePrintImg*>(currentItem().get());
}

void TKDguiVarSizeListViewPrintImgSel::printSelectAll(TTirageProduct* product)
{
    // The folders open batches of their own inside this one, so the whole list still causes a
    // single order change.
    TPrintListOrderBatch batch(this);
    for (const IKDguiVarSizeItemBasePtr& child : Root()->Enum())
        if (auto* folder = dynamic_cast<TKDguiVarSizePrintFolder*>(child.get()))
            folder->printSelectAll(product);
}

void TKDguiVarSizeListViewPrintImgSel::printSelectNone(TTirageProduct* product)
{
    TPrintListOrderBatch batch(this);
    for (const IKDguiVarSizeItemBasePtr& child : Root()->Enum())
        if (auto* folder = dynamic_cast<TKDguiVarSizePrintFolder*>(child.get()))
            folder->printSelectNone(product);
}

TPrintListOrderBatch::TPrintListOrderBatch(TKDguiVarSizeListViewPrintImgSel* list) : fList(list)
{
    if (fList)
        fList->batchBegin();
}

TPrintListOrderBatch::~TPrintListOrderBatch()
{
    // Listeners run inside this call, and an exception leaving a destructor could end the program,
    // so it goes through guarded.
    if (fList)
        guarded("TPrintListOrderBatch", [this] { fList->batchEnd(); });
}

// ---- crop check --------------------------------------------------------------------------

void TKDguiVarSizePrintImgForCrop::SetTirage(TTirageProduct* product, TImageTirageData* print)
{
    // Here even the picture's own tile disappears without a print, as there is no crop to check.
    // The base would go on showing the bare picture.
    if (!print) {
        onTirageDeleted();
        return;
    }
    TKDguiVarSizePrintImg::SetTirage(product, print);
}

void TKDguiVarSizePrintImgForCrop::onTirageDeleted()
{
    // Does not call the base, which would keep tile "00" on screen. A repeated call returns here
    // and saves a needless layout.
    if (ImgDeleted())
        return;
    fTirageData = nullptr;
    fProduct = nullptr;
    SetImgDeleted(true);
    refreshControl();
    RecalcSize();
    Invalidate();
}

bool TKDguiVarSizePrintImgForCrop::isTirageVisible(TImageTirageData* print)
{
    // A print with a quantity of zero gets no tile: onImgOrderCheck asks this before it hands out
    // prints.
    return print && print->Quantity() > 0;
}

bool TKDguiVarSizePrintImgForCrop::TitleBarVisible(TKDguiVarSizeListViewImgSelBase& listView)
{
    TKDguiVarSizePrintImg::TitleBarVisible(listView);
    // A print alone does not bring up the bar here. The control's titleBarVisible follows the same
    // rule, and the two must stay alike.
    return listView.ShowFileNames();
}

QString TKDguiVarSizeListViewPrintCtrlImgForCrop::titleText() const
{
    TKDguiVarSizePrintImg* item = PrintItem();
    // In this list the file name switch brings up the product's label; the base text is left for
    // tiles without a product.
    if (fShowFileNames && item && item->Product())
        return item->Product()->ProductShortLabel();
    return TKDguiVarSizeListViewImgCtrlBase::titleText();
}

bool TKDguiVarSizeListViewPrintCtrlImgForCrop::titleBarVisible() const
{
    return fShowFileNames;
}

void TKDguiVarSizeListViewPrintCtrlImgForCrop::onBtnUpdated()
{
    // The base runs first, as it may show "-" and "+" again; both are then hidden because
    // quantities are not changed in this list.
    TKDguiVarSizeListViewPrintCtrlImg::onBtnUpdated();
    TKDguiVarSizePrintImg* item = PrintItem();
    TOrderImageBase* img = item ? item->Image() : nullptr;
    if (fBtnLess)
        fBtnLess->hide();
    if (fBtnMore)
        fBtnMore->hide();
    // The order of the tests matters: a non-null img implies a non-null item, so item is only read
    // at the end.
    if (fBtnFullScreen)
        fBtnFullScreen->setVisible(img && img->GetIsImageValid() && GetIsCurrent() && item->TirageData());
}

TKDguiVarSizeListViewPrintImgCrop::TKDguiVarSizeListViewPrintImgCrop(std::shared_ptr<IMainFrame> mainFrame,
                                                                     ICtrlImageEditorPtr ctrlEditor, QWidget* parent)
    : TKDguiVarSizeListViewPrintImgSel(std::move(mainFrame), std::move(ctrlEditor), parent, TCrop{})
{
}

bool TKDguiVarSizeListViewPrintImgCrop::onFolderGetExpanded(TKDguiVarResizeCalcCtx&, TKDguiVarSizeFolderBase&)
{
    // Headers cannot hide their pictures here, so no crop is overlooked in a closed folder.
    return true;
}

void TKDguiVarSizeListViewPrintImgCrop::onViewItemSizeMaxAndSpacesCalc(const QRectF& viewRect, double factor, bool horz,
                                                                     QSizeF& sizeMax, QSizeF& spaces)
{
    // Replaces the caller's factor with the one for big thumbnails; the factor passed in is used
    // only when the main window is gone.
    if (std::shared_ptr<IMainFrame> main = mainFrame())
        factor = main->GetThumbnailsBigFactor();
    TKDguiVarSizeListViewPrintImgSel::onViewItemSizeMaxAndSpacesCalc(viewRect, factor, horz, sizeMax, spaces);
}
