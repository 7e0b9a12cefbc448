/*
 * Supplies two picture lists: one marks the pictures the current product uses, the other lets the
 * user choose pictures singly or by folder. In both, a picture's control looks up its mark widgets
 * when its style is applied, sets them again when its content changes and drops them when the
 * style is freed. The choosing code stores no selection here: HasImageChosen tells the state and
 * ImageChoose flips it, for taps, folder buttons and whole-list calls alike. After a bulk change
 * to an item, its control, if it has one, reads the state back from the list.
 */
#include "widgets/pictures/KDguiVarSizeListViewImgChoose.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LangText.h"
#include "order/images/OrderImageBase.h"
#include "widgets/pictures/ImgSelProduct.h"

#include <QPushButton>

namespace {

const TLangText ltxtAll(QStringLiteral("All"));
const TLangText ltxtNone(QStringLiteral("None"));
const TLangText ltxtSelectAll(QStringLiteral("Select All"));
const TLangText ltxtSelectNone(QStringLiteral("Select None"));

// The return type is the base pointer, so each concrete item class yields a creator with the same
// signature and can be handed to SetClasses.
template <class T>
std::shared_ptr<TKDguiVarSizeImgBase> makeItem(const IKDguiVarSizeFolderPtr& parent, const QString& id)
{
    return std::make_shared<T>(parent, id);
}

template <class T>
std::shared_ptr<TKDguiVarSizeImgFolderBase> makeFolder(const IKDguiVarSizeFolderPtr& parent, const QString& id)
{
    return std::make_shared<T>(parent, id);
}

} // namespace

// ---- design selection ------------------------------------------------------------

void TKDguiVarSizeImgDesignSel::onUsedUpdated()
{
    // An item may have no control at the moment, and then there is nothing to redraw: the mark is
    // worked out when a control applies its style or gets new content.
    if (auto* control = dynamic_cast<TKDguiVarSizeListViewImgDesignSelCtrl*>(ControlOrNull()))
        control->onUsedUpdated();
}

TKDguiVarSizeListViewImgDesignSelCtrl::TKDguiVarSizeListViewImgDesignSelCtrl(QWidget* parent)
    : TKDguiVarSizeListViewImgCtrlBase(parent)
{
    // During construction the virtual call reaches this class's own StyleID, not an override in a
    // class derived from it.
    SetStyleLookup(StyleID(fQdrd, false));
}

QString TKDguiVarSizeListViewImgDesignSelCtrl::StyleID(TQDRdesign, bool titleBarVisible) const
{
    return titleBarVisible ? QStringLiteral("designSelImgUsed.tv") : QStringLiteral("designSelImgUsed");
}

void TKDguiVarSizeListViewImgDesignSelCtrl::ApplyStyle()
{
    TKDguiVarSizeListViewImgCtrlBase::ApplyStyle();
    // The part can be looked up only after the base class has applied the style. The mark is then
    // set at once, because a newly found widget knows nothing of the item's state.
    fRectCheckOn = findPart<QWidget>(QStringLiteral("rectCheckOn"));
    onUsedUpdated();
}

void TKDguiVarSizeListViewImgDesignSelCtrl::FreeStyle()
{
    // Cleared before the base class frees the style, so that a later onUsedUpdated() stops at its
    // first check instead of touching a part of the old style.
    fRectCheckOn = nullptr;
    TKDguiVarSizeListViewImgCtrlBase::FreeStyle();
}

void TKDguiVarSizeListViewImgDesignSelCtrl::onContentUpdated()
{
    TKDguiVarSizeListViewImgCtrlBase::onContentUpdated();
    onUsedUpdated();
}

void TKDguiVarSizeListViewImgDesignSelCtrl::onUsedUpdated()
{
    if (!fRectCheckOn)
        return;
    std::shared_ptr<IMainFrame> main = mainFrame();
    auto* item = dynamic_cast<TKDguiVarSizeImgBase*>(Item());
    if (!main || !item)
        return;
    // The product is looked up anew on each update, so the mark follows a change of the current
    // product. For other workflow types, TWorkflowPrint among them, the mark keeps the visibility
    // it already has.
    switch (main->getWorkflowType()) {
    case TWorkflowCard:
    case TWorkflowDesignerPrint:
    case TWorkflowCalendarMonthly:
    case TWorkflowCalendarAnnual:
    case TWorkflowAlbum:
        fRectCheckOn->setVisible(imgSelProductOf(main.get()).isUsingImage(item->Image()));
        break;
    default:
        break;
    }
}

TKDguiVarSizeListViewImgFolderDesignSelCtrl::TKDguiVarSizeListViewImgFolderDesignSelCtrl(QWidget* parent)
    : TKDguiVarSizeListViewImgFolderCtrlBase(parent)
{
    SetStyleLookup(StyleID(fQdrd, false, false));
    // With this attribute set, Qt would pass mouse events by the folder row and its children, and
    // buttons inside the row could not be clicked.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// The suffixes are added in a fixed order, the design first and the line position last: a
// collapsed folder on the first line in the mobile design gives
// "designSelFolderCollapsedMobile.fl".
QString TKDguiVarSizeListViewImgFolderDesignSelCtrl::FolderStyleID(TQDRdesign design, bool expanded, bool onFirstLine)
{
    QString id = expanded ? QStringLiteral("designSelFolderExpanded") : QStringLiteral("designSelFolderCollapsed");
    if (design == qdrd_mobile)
        id += QStringLiteral("Mobile");
    if (onFirstLine)
        id += QStringLiteral(".fl");
    return id;
}

QString TKDguiVarSizeListViewImgFolderDesignSelCtrl::StyleID(TQDRdesign design, bool expanded, bool onFirstLine) const
{
    return FolderStyleID(design, expanded, onFirstLine);
}

void TKDguiVarSizeListViewImgFolderDesignSelCtrl::ApplyStyle()
{
    TKDguiVarSizeListViewImgFolderCtrlBase::ApplyStyle();
    // The design-selection lists never show the select buttons.
    for (const char* name : {"btnSelectAll", "btnSelectNone"})
        if (auto* button = findPart<QPushButton>(QLatin1String(name)))
            button->hide();
}

TKDguiVarSizeListViewImgDesignSel::TKDguiVarSizeListViewImgDesignSel(std::shared_ptr<IMainFrame> mainFrame,
                                                                     QWidget* parent)
    : TKDguiVarSizeListViewImgSelBase(std::move(mainFrame), nullptr, parent)
{
    setObjectName(QStringLiteral("ListViewImgDesignSel"));
    SetClasses(makeItem<TKDguiVarSizeImgDesignSel>, [] { return new TKDguiVarSizeListViewImgDesignSelCtrl(); },
               makeFolder<TKDguiVarSizeImgFolderDesignSel>,
               [] { return new TKDguiVarSizeListViewImgFolderDesignSelCtrl(); });
    setShowFileNames(false);
    SetVarDragMode(vdm_dragOnVertOnly);
}

// Call this after the product's pictures change, as the controls do not notice that themselves.
// Only direct child controls are visited, and one without an item is skipped.
void TKDguiVarSizeListViewImgDesignSel::refreshImagesUsed()
{
    for (auto* control : findChildren<TKDguiVarSizeListViewImgDesignSelCtrl*>(Qt::FindDirectChildrenOnly))
        if (control->Item())
            control->onUsedUpdated();
}

// ---- choose ------------------------------------------------------------------------

TKDguiVarSizeListViewImgChoose* TKDguiVarSizeImgChoose::chooseList()
{
    return dynamic_cast<TKDguiVarSizeListViewImgChoose*>(ListView());
}

// ImageChoose flips the state, so an already chosen picture must be left alone or selecting it
// would take it out. Invalid pictures are passed over too. If two of three pictures are chosen,
// selecting all of them calls ImageChoose once.
void TKDguiVarSizeImgChoose::selectImg()
{
    TKDguiVarSizeListViewImgChoose* list = chooseList();
    TOrderImageBase* img = Image();
    if (!list || !img || list->HasImageChosen(img) || !img->GetIsImageValid())
        return;
    list->ImageChoose(*this);
    if (auto* control = dynamic_cast<TKDguiVarSizeListViewImgChooseCtrl*>(ControlOrNull()))
        control->onChooseUpdated();
}

// The mirror of selectImg(), acting only on a chosen picture. Validity is not checked here, so a
// chosen picture that has become invalid can still be taken out.
void TKDguiVarSizeImgChoose::unselectImg()
{
    TKDguiVarSizeListViewImgChoose* list = chooseList();
    TOrderImageBase* img = Image();
    if (!list || !img || !list->HasImageChosen(img))
        return;
    list->ImageChoose(*this);
    if (auto* control = dynamic_cast<TKDguiVarSizeListViewImgChooseCtrl*>(ControlOrNull()))
        control->onChooseUpdated();
}

namespace {

// Walks the tree depth first. A picture is switched directly, a choose folder through its own
// method, which comes back here for its children, and any other folder by recursion. Children that
// are none of these are ignored.
void selectOver(TKDguiVarSizeFolderBase& folder, bool select)
{
    for (const IKDguiVarSizeItemBasePtr& child : folder.Enum()) {
        if (auto* item = dynamic_cast<TKDguiVarSizeImgChoose*>(child.get()))
            select ? item->selectImg() : item->unselectImg();
        else if (auto* sub = dynamic_cast<TKDguiVarSizeImgFolderChoose*>(child.get()))
            select ? sub->selectAllImg() : sub->selectNoneImg();
        else if (TKDguiVarSizeFolderBase* other = child->asFolder())
            selectOver(*other, select);
    }
}

} // namespace

void TKDguiVarSizeImgFolderChoose::selectAllImg()
{
    selectOver(*this, true);
}

void TKDguiVarSizeImgFolderChoose::selectNoneImg()
{
    selectOver(*this, false);
}

TKDguiVarSizeListViewImgChooseCtrl::TKDguiVarSizeListViewImgChooseCtrl(QWidget* parent)
    : TKDguiVarSizeListViewImgCtrlBase(parent)
{
    SetStyleLookup(StyleID(fQdrd, false));
}

QString TKDguiVarSizeListViewImgChooseCtrl::StyleID(TQDRdesign, bool titleBarVisible) const
{
    return titleBarVisible ? QStringLiteral("chooseImgMobile.tv") : QStringLiteral("chooseImgMobile");
}

void TKDguiVarSizeListViewImgChooseCtrl::ApplyStyle()
{
    TKDguiVarSizeListViewImgCtrlBase::ApplyStyle();
    fRectCheckOff = findPart<QWidget>(QStringLiteral("rectCheckOff"));
    fRectCheckOn = findPart<QWidget>(QStringLiteral("rectCheckOn"));
    onChooseUpdated();
}

void TKDguiVarSizeListViewImgChooseCtrl::FreeStyle()
{
    fRectCheckOff = nullptr;
    fRectCheckOn = nullptr;
    TKDguiVarSizeListViewImgCtrlBase::FreeStyle();
}

void TKDguiVarSizeListViewImgChooseCtrl::onContentUpdated()
{
    TKDguiVarSizeListViewImgCtrlBase::onContentUpdated();
    onChooseUpdated();
}

void TKDguiVarSizeListViewImgChooseCtrl::onClickAction()
{
    TKDguiVarSizeListViewImgCtrlBase::onClickAction();
    // A tap goes straight to ImageChoose without the checks of selectImg(), since it is meant to
    // work in both directions. The control itself is the drag source here, where the bulk calls
    // pass the item.
    if (auto* list = dynamic_cast<TKDguiVarSizeListViewImgChoose*>(ListView()))
        list->ImageChoose(*this);
    onChooseUpdated();
}

void TKDguiVarSizeListViewImgChooseCtrl::onChooseUpdated()
{
    auto* list = dynamic_cast<TKDguiVarSizeListViewImgChoose*>(ListView());
    auto* item = dynamic_cast<TKDguiVarSizeImgBase*>(Item());
    TOrderImageBase* img = item ? item->Image() : nullptr;
    if (!list || !img)
        return;
    // The two marks are not plain opposites: a picture that is neither chosen nor valid shows no
    // mark at all, while a chosen one shows its check even when invalid.
    const bool chosen = list->HasImageChosen(img);
    const bool valid = img->GetIsImageValid();
    if (fRectCheckOff)
        fRectCheckOff->setVisible(!chosen && valid);
    if (fRectCheckOn)
        fRectCheckOn->setVisible(chosen);
}

TKDguiVarSizeListViewImgFolderChooseCtrl::TKDguiVarSizeListViewImgFolderChooseCtrl(QWidget* parent)
    : TKDguiVarSizeListViewImgFolderDesignSelCtrl(parent)
{
}

void TKDguiVarSizeListViewImgFolderChooseCtrl::ApplyStyle()
{
    // Skips the direct base class on purpose, because its ApplyStyle hides the two select buttons
    // that this control needs.
    TKDguiVarSizeListViewImgFolderCtrlBase::ApplyStyle();
    const bool mobile = fQdrd == qdrd_mobile;
    fBtnSelectAll = findPart<QPushButton>(QStringLiteral("btnSelectAll"));
    if (fBtnSelectAll) {
        fBtnSelectAll->setText(mobile ? ltxtAll.Text() : ltxtSelectAll.Text());
        connect(fBtnSelectAll, &QPushButton::clicked, this,
                [this] { guarded("TKDguiVarSizeListViewImgFolderChooseCtrl.onBtnSelectAll", [this] { onBtnSelectAll(); }); });
        fBtnSelectAll->show();
    }
    fBtnSelectNone = findPart<QPushButton>(QStringLiteral("btnSelectNone"));
    if (fBtnSelectNone) {
        fBtnSelectNone->setText(mobile ? ltxtNone.Text() : ltxtSelectNone.Text());
        connect(fBtnSelectNone, &QPushButton::clicked, this, [this] {
            guarded("TKDguiVarSizeListViewImgFolderChooseCtrl.onBtnSelectNone", [this] { onBtnSelectNone(); });
        });
        fBtnSelectNone->show();
    }
    // Must come after the show() calls above: it has the last word and hides both buttons again
    // while the folder is collapsed.
    onBtnUpdated();
}

void TKDguiVarSizeListViewImgFolderChooseCtrl::FreeStyle()
{
    // The click handlers were connected with this control as context, so disconnecting it as
    // receiver removes them. Otherwise a button that outlived the style would still call this
    // control, and applying the style to it again would add a second handler.
    if (fBtnSelectAll)
        fBtnSelectAll->disconnect(this);
    if (fBtnSelectNone)
        fBtnSelectNone->disconnect(this);
    fBtnSelectAll = nullptr;
    fBtnSelectNone = nullptr;
    TKDguiVarSizeListViewImgFolderDesignSelCtrl::FreeStyle();
}

void TKDguiVarSizeListViewImgFolderChooseCtrl::onBtnUpdated()
{
    if (fBtnSelectAll)
        fBtnSelectAll->setVisible(fExpanded);
    if (fBtnSelectNone)
        fBtnSelectNone->setVisible(fExpanded);
}

void TKDguiVarSizeListViewImgFolderChooseCtrl::onBtnSelectAll()
{
    if (auto* folder = dynamic_cast<TKDguiVarSizeImgFolderChoose*>(Folder()))
        folder->selectAllImg();
}

void TKDguiVarSizeListViewImgFolderChooseCtrl::onBtnSelectNone()
{
    if (auto* folder = dynamic_cast<TKDguiVarSizeImgFolderChoose*>(Folder()))
        folder->selectNoneImg();
}

TKDguiVarSizeListViewImgChoose::TKDguiVarSizeListViewImgChoose(std::shared_ptr<IMainFrame> mainFrame, QWidget* parent)
    : TKDguiVarSizeListViewImgSelBase(std::move(mainFrame), nullptr, parent)
{
    setObjectName(QStringLiteral("ListViewImgChoose"));
    SetClasses(makeItem<TKDguiVarSizeImgChoose>, [] { return new TKDguiVarSizeListViewImgChooseCtrl(); },
               makeFolder<TKDguiVarSizeImgFolderChoose>, [] { return new TKDguiVarSizeListViewImgFolderChooseCtrl(); });
    SetSpacesDefault(QSizeF(2, 2));
}

// Starts the same walk as a folder's button, but from the root, so pictures in nested folders are
// reached whether or not a control shows them. A root must exist, as it is dereferenced directly.
void TKDguiVarSizeListViewImgChoose::selectAllImg()
{
    selectOver(*Root(), true);
}

void TKDguiVarSizeListViewImgChoose::selectNoneImg()
{
    selectOver(*Root(), false);
}
