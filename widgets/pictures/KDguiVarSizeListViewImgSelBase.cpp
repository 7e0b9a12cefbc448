/*
 * Fills a picture list, sizes its items and folders for the layout and takes in dropped pictures.
 * A feed runs start, reset with a grouping, one call per picture, then end; the grouping decides
 * the folder and the key of a picture, and so its place. These calls go through a feed target
 * shared with the worker tasks, which can outlive the view and finds it only while it is attached.
 * Widgets and the product are used on the main thread, while tree data and feed settings are
 * guarded by locks. The layout hooks turn the margins measured by the controls into sizes.
 */
#include "widgets/pictures/KDguiVarSizeListViewImgSelBase.h"

#include "foundation/core/AppException.h"
#include "foundation/core/Guard.h"
#include "foundation/lang/LangText.h"
#include "foundation/trace/Trace.h"
#include "interfaces/fs/KDfsRoot.h"
#include "order/core/PrintOrder.h"
#include "order/images/OrderImageBase.h"
#include "order/products/ProductBase.h"
#include "platform/MainThread.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "widgets/pictures/ImgSelProduct.h"
#include "widgets/varsize/KDguiVarResizeCalcCtx.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLocale>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace {

const TLangText ltxtImagesWithoutDate(QStringLiteral("Images without date"));
const TLangText ltxtDropRefused(
    QStringLiteral("Only picture files of this computer can be added. These were left out:"));
const TLangText ltxtDropNoPicture(QStringLiteral("No picture was found in what you dropped."));

// Returns only when proc has run: callers capture locals by reference and read the results on the
// next line.
void mainThreadCall(const TThreadProc& proc)
{
    TThreadTaskQueueWithoutThread::MainThreadSynchro(proc);
}

} // namespace

// ---- feed target -----------------------------------------------------------

// What the feed thread and the drop task reach of a list: its current tree,
// the grouping of the feed run and the view itself, forgotten when the view
// goes. The view is only used on the main thread.
class TImgSelFeedTarget : public IDataSourceImgTarget {
public:
    TImgSelFeedTarget(TKDguiVarSizeListViewImgSelBase* view, std::shared_ptr<IMainFrame> main)
        : fView(view), fMain(std::move(main)), fRoot(view->Root())
    {
    }

    // Null once the view is being destroyed. Worker code has to test and use it inside one
    // main-thread call, because the destructor runs on that thread too.
    TKDguiVarSizeListViewImgSelBase* view() const { return fView.load(); }
    void detachView() { fView.store(nullptr); }
    std::shared_ptr<IMainFrame> main() const { return fMain; }
    IKDguiVarSizeRootPtr root() const
    {
        std::scoped_lock locker(fLock);
        return fRoot;
    }
    TPhotoSourceGroupBy groupBy() const
    {
        std::scoped_lock locker(fLock);
        return fGroupBy;
    }

    void ImageFeedStart() override
    {
        // Goes through the tree's link instead of view(), so the call reaches the list only while
        // the tree is still attached to it.
        root()->Link().call([](IKDguiVarSizeHost& host) {
            if (auto* list = dynamic_cast<TKDguiVarSizeListViewBase*>(&host))
                list->feedStart();
        });
    }

    void ImageFeedReset(TPhotoSourceGroupBy groupBy) override
    {
        IKDguiVarSizeRootPtr oldRoot;
        mainThreadCall([&] {
            TKDguiVarSizeListViewImgSelBase* list = view();
            // Ends the feed of a list that has gone; there is no tree left to fill.
            if (!list)
                throw ECancel(QStringLiteral("TKDguiVarSizeListViewImgSelBase.ImageFeedReset: list destroyed"));
            oldRoot = list->RootDetach();
            // Tree, grouping and counter change together under the lock, so that pictures fed
            // after the reset go into the new tree by the new grouping.
            std::scoped_lock locker(fLock);
            fRoot = list->Root();
            fGroupBy = groupBy;
            fAddOrder = 0;
        });
        // The previous tree goes here, outside the main-thread call.
        oldRoot.reset();
    }

    IKDguiVarSizeItemBasePtr ImageFeed(const IDataSourceImgRepositoryPtr& rep, TOrderImageBase* img) override;

    void setPlacer(TKDguiVarSizeImgPlacer placer)
    {
        std::scoped_lock locker(fLock);
        fPlacer = std::move(placer);
    }
    TKDguiVarSizeImgPlacer placer() const
    {
        // Returns a copy, so the placer runs without the lock and may call back into this object.
        std::scoped_lock locker(fLock);
        return fPlacer;
    }

    void ImageFeedEnd() override
    {
        root()->Link().call([](IKDguiVarSizeHost& host) {
            if (auto* list = dynamic_cast<TKDguiVarSizeListViewBase*>(&host))
                list->feedEnd();
        });
    }

private:
    std::atomic<TKDguiVarSizeListViewImgSelBase*> fView;
    const std::shared_ptr<IMainFrame> fMain;
    mutable std::mutex fLock;
    IKDguiVarSizeRootPtr fRoot;
    // Holds until the first ImageFeedReset names another grouping.
    TPhotoSourceGroupBy fGroupBy = TPhotoSourceGroupBy::psgb_date;
    TKDguiVarSizeImgPlacer fPlacer;
    // Touched by the feed thread only.
    int fAddOrder = 0;
};

// Puts one picture into the tree and returns its item, or null without a picture or a tree. The
// key serves both as identity and as sort order: a second picture with the same key gets the first
// one's item back. A placer, when set, replaces the last part.
IKDguiVarSizeItemBasePtr TImgSelFeedTarget::ImageFeed(const IDataSourceImgRepositoryPtr& rep, TOrderImageBase* img)
{
    if (img == nullptr)
        return nullptr;
    img->SortAndDesignInfoPreLoad();
    const IKDguiVarSizeRootPtr tree = root();
    if (!tree)
        return nullptr;
    // The items take img without owning it, so its repository is registered with the tree.
    // Pictures fed from a product or an order come without one.
    if (rep)
        tree->AddArcResource(rep);
    IKDguiVarSizeFolderPtr folder = tree;
    QString key;
    switch (groupBy()) {
    case TPhotoSourceGroupBy::psgb_date: {
        // Day folders have yyyyMMdd ids, so descending order puts the newest day on top and
        // 00000000, the pictures without a date, at the end.
        tree->SetItemsSortMode(vdm_sortDesc);
        auto day = std::make_unique<TKDguiVarSizeImgFolderDate>(img->GetImageDate());
        folder = tree->folderByPath(day->DateToStrID(), vf_createIfNot);
        // One feed thread per list: the day is set once, events fire unlocked.
        if (auto* dayFolder = dynamic_cast<TKDguiVarSizeImgFolderBase*>(folder.get())) {
            // Only a new folder gets the date and is opened. One the user has collapsed stays
            // collapsed when more pictures of that day arrive.
            if (!dayFolder->FolderDate()) {
                dayFolder->SetFolderDate(std::move(day));
                dayFolder->SetExpanded(true);
            }
        }
        const QDateTime date = img->GetImageDate();
        // Sorts by time, then name, then sub-path, which also keeps pictures of the same second
        // apart. A picture taken at 14:05:09 named IMG_1.jpg in a/b gets the key
        // 140509|IMG_1.jpg|a%_%b.
        key = (date.isValid() ? date.time().toString(QStringLiteral("HHmmss")) : QStringLiteral("000000")) +
              QLatin1Char('|') + TKDguiVarSizeListViewImgSelBase::escapeKey(img->GetImageLabelForSort()) +
              QLatin1Char('|') + TKDguiVarSizeListViewImgSelBase::escapeKey(img->GetImageSubPathForSort());
        break;
    }
    case TPhotoSourceGroupBy::psgb_filename:
        // Files of the same name from different folders stand next to each other, and the sub-path
        // keeps their keys distinct.
        key = TKDguiVarSizeListViewImgSelBase::escapeKey(img->GetImageLabelForSort()) + QLatin1Char('|') +
              TKDguiVarSizeListViewImgSelBase::escapeKey(img->GetImageSubPathForSort());
        break;
    case TPhotoSourceGroupBy::psgb_folder:
        // Its separators make one folder per level, mirroring the file system.
        key = img->GetImagePathForSort();
        break;
    case TPhotoSourceGroupBy::psgb_addOrder:
        // The zero padding makes text order equal to feed order: 2 becomes 00002 and comes before
        // 00010, while unpadded 10 would sort before 2. This holds up to 99999.
        key = QString::asprintf("%05d", ++fAddOrder);
        break;
    }
    // The placer takes over from here: no item is created or initialized below, and its result is
    // returned as it is.
    if (const TKDguiVarSizeImgPlacer place = placer())
        return place(folder, key, img);
    IKDguiVarSizeItemPtr item = folder->itemByPath(key, vf_createIfNot);
    auto* picture = dynamic_cast<TKDguiVarSizeImgBase*>(item.get());
    if (!picture)
        return item;
    // An initialized item already has its picture. The first one fed stays and the new one is not
    // stored.
    if (picture->IsInitialized()) {
        debugTrace(QStringLiteral("Duplicated image in browse op: ") + key);
        return item;
    }
    // The picture is set before the initialization ends, since an initialized item is taken above
    // as one that has its picture.
    picture->SetImage(img, false);
    picture->InitializationEnd();
    return item;
}

// ---- TKDguiVarSizeImgFolderDate ---------------------------------------------

bool TKDguiVarSizeImgFolderDate::HasDate() const
{
    // Days up to and including this one, the zero day of OLE automation dates, count as no date,
    // like an invalid value.
    return fDate.isValid() && fDate.date() > QDate(1899, 12, 30);
}

QString TKDguiVarSizeImgFolderDate::DateToStrID() const
{
    return HasDate() ? fDate.date().toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

QString TKDguiVarSizeImgFolderDate::DateToStrLabel() const
{
    // The text depends on the user's locale, so it serves as a title only; ids come from
    // DateToStrID.
    return HasDate() ? QLocale().toString(fDate.date(), QLocale::ShortFormat) : ltxtImagesWithoutDate.Text();
}

// ---- TKDguiVarSizeImgBase ----------------------------------------------------

TKDguiVarSizeImgBase::TKDguiVarSizeImgBase(const IKDguiVarSizeFolderPtr& parent, const QString& id)
    : TKDguiVarSizeExtItem(parent, id)
{
}

TKDguiVarSizeImgBase::~TKDguiVarSizeImgBase()
{
    if (fdataToFree)
        delete static_cast<TOrderImageBase*>(fData);
}

std::shared_ptr<TKDguiVarSizeImgBase> TKDguiVarSizeImgBase::sharedImg()
{
    // Valid only while a shared pointer owns the item, so not from its constructor.
    return std::static_pointer_cast<TKDguiVarSizeImgBase>(shared_from_this());
}

TOrderImageBase* TKDguiVarSizeImgBase::Image() const
{
    return static_cast<TOrderImageBase*>(GetData());
}

bool TKDguiVarSizeImgBase::DataToFree() const
{
    std::scoped_lock locker(Sect());
    return fdataToFree;
}

// Replaces the picture and says whether the item must delete it. Setting the same picture again
// changes only the ownership and frees nothing.
void TKDguiVarSizeImgBase::SetImage(TOrderImageBase* img, bool owned)
{
    TOrderImageBase* toFree = nullptr;
    {
        std::scoped_lock locker(Sect());
        TOrderImageBase* previous = static_cast<TOrderImageBase*>(fData);
        if (previous != img && fdataToFree)
            toFree = previous;
        fdataToFree = owned;
        // A new picture has not been compared with those of the order yet.
        fImgOrderChecked = false;
    }
    // The hooks of the data and the title run without the tree's lock.
    SetData(img);
    SetTitle(img ? img->GetImageLabel() : QString());
    // Deleted last, when the item's data no longer points to it, so the hooks above never meet a
    // freed picture through the item.
    delete toFree;
}

void TKDguiVarSizeImgBase::SetImgDeleted(bool value)
{
    // A deleted picture is laid out with size zero, so the size is recalculated, but only when the
    // flag really changes.
    if (fbImgDeleted.exchange(value) != value)
        RecalcSize();
}

TImageSource* TKDguiVarSizeImgBase::GetImageSource()
{
    return Image();
}

void TKDguiVarSizeImgBase::DraggedImageDetach(TOrderImageBase* img)
{
    // Ignores a picture the item no longer shows, for instance after the order check has exchanged
    // it.
    if (img == nullptr || img != Image())
        return;
    {
        std::scoped_lock locker(Sect());
        // From here on neither the destructor nor SetImage deletes the picture.
        fdataToFree = false;
    }
    // The order owns the picture now, not the browsed source.
    try {
        if (std::shared_ptr<IMainFrame> main = mainFrame())
            if (IWorkflowDataSourcePtr source = WorkflowDataSourceOf(main.get()))
                source->setImageOwnedByRepository(img, nullptr);
    } catch (const ECancel&) {
    }
}

void TKDguiVarSizeImgBase::ImgOrderCheck(TKDguiVarSizeListViewImgSelBase& listView)
{
    // The flag is raised before the check runs, so layout and paint can both ask while the order
    // is searched once, until SetImage or ImgOrderToCheck lowers the flag.
    if (!fImgOrderChecked.exchange(true))
        onImgOrderCheck(listView);
}

void TKDguiVarSizeImgBase::ImgOrderToCheck()
{
    // The new size calculation passes through TitleBarVisible, which does the check again. The
    // check may exchange the picture, and with it the proportions.
    if (fImgOrderChecked.exchange(false))
        RecalcSize();
}

void TKDguiVarSizeImgBase::onImgOrderCheck(TKDguiVarSizeListViewImgSelBase& listView)
{
    std::shared_ptr<IMainFrame> main = listView.mainFrame();
    TOrderImageBase* img = Image();
    if (!main || !img)
        return;
    TPrintOrder* order = main->GetOrder();
    if (!order)
        return;
    bool imgToFree = true;
    // Looks for the order's own object for this picture. imgToFree tells afterwards whether img is
    // still to be freed by its present owner.
    TOrderImageBase* found = order->ImageUsedFindAndRepair(img, imgToFree);
    if (found && found != img) {
        // The item moves to the order's object without owning it, so the list and the product
        // speak of the same pointer.
        SetImage(found, false);
        // SetImage has just lowered the flag; without this line the next layout or paint would
        // search the order again.
        fImgOrderChecked = true;
        found->onBitmapLoadErrorClear(main.get());
    }
    // The picture is not to be freed any more, so the data source gives up its ownership.
    if (found && !imgToFree)
        if (IWorkflowDataSourcePtr source = listView.DataSource())
            source->setImageOwnedByRepository(img, nullptr);
}

bool TKDguiVarSizeImgBase::TitleBarVisible(TKDguiVarSizeListViewImgSelBase& listView)
{
    // Done here because the layout asks for the title bar before the size: the size is then that
    // of the picture the check settled on.
    if (!fImgOrderChecked.load())
        ImgOrderCheck(listView);
    return listView.ShowFileNames();
}

void TKDguiVarSizeImgBase::setShowFileNames(bool value)
{
    if (auto* control = dynamic_cast<TKDguiVarSizeListViewImgCtrlBase*>(ControlOrNull()))
        control->setShowFileNames(value);
}

void TKDguiVarSizeImgBase::onItemPaint(TKDguiVarSizeListViewExtBase& listView)
{
    // Covers a picture whose check was reset since the last layout.
    if (auto* list = dynamic_cast<TKDguiVarSizeListViewImgSelBase*>(&listView))
        ImgOrderCheck(*list);
    TKDguiVarSizeExtItem::onItemPaint(listView);
}

QSizeF TKDguiVarSizeImgBase::GetImageSize(const QSizeF& box, TKDguiVarSizeListViewImgSelBase& listView)
{
    const TOrderBitmapMode mode = GetBitmapMode();
    const int width = int(std::lround(box.width()));
    const int height = int(std::lround(box.height()));
    // The whole box is the fallback when there is no picture or its size cannot be read.
    QSizeF result = box;
    TOrderImageBase* img = Image();
    if (!img)
        return result;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            TImageSource* ref = img->GetImageCacheRef();
            const QSizeF fitted = (ref ? ref : img)->ImageSizeForMax(width, height, mode);
            result = QSizeF(std::round(fitted.width()), std::round(fitted.height()));
            break;
        } catch (const std::exception& e) {
            // The first failure of a valid picture is reported to it as a load error, then the
            // size is asked once more. A second failure, or one of a picture already invalid, is
            // traced and leaves the box as the result.
            if (attempt == 0 && img->GetIsImageValid()) {
                if (std::shared_ptr<IMainFrame> main = listView.mainFrame())
                    img->onBitmapLoadError(main.get(), e);
                continue;
            }
            fatalTrace(QStringLiteral("TKDguiVarSizeImgBase.GetImageSize"), &e);
            break;
        }
    }
    // The same limit as in the control's ImgSize, so the space laid out matches what is painted in
    // crop mode.
    if (mode == obm_sizeMinForCrop)
        result = result.boundedTo(QSizeF(width, height));
    return result;
}

// ---- TKDguiVarSizeImgFolderBase ----------------------------------------------

TKDguiVarSizeImgFolderBase::TKDguiVarSizeImgFolderBase(const IKDguiVarSizeFolderPtr& parent, const QString& id)
    : TKDguiVarSizeExtFolder(parent, id)
{
    // A parent without a parent is the root, so top-level folders start open and deeper ones do
    // not. The field is written directly because the object is still under construction.
    if (parent && parent->GetParent() == nullptr)
        fExpanded = true;
}

TKDguiVarSizeImgFolderBase::~TKDguiVarSizeImgFolderBase() = default;

TKDguiVarSizeImgFolderDate* TKDguiVarSizeImgFolderBase::FolderDate() const
{
    std::scoped_lock locker(Sect());
    return fDate.get();
}

// The date object also becomes the folder's data pointer. SeekToDate finds the folder by it, and
// ToExpandInline tells day folders from file folders by it.
void TKDguiVarSizeImgFolderBase::SetFolderDate(std::unique_ptr<TKDguiVarSizeImgFolderDate> date)
{
    QString title;
    void* data = nullptr;
    {
        std::scoped_lock locker(Sect());
        fDate = std::move(date);
        data = fDate.get();
        if (fDate)
            title = fDate->DateToStrLabel();
    }
    // Data and title are set after the lock is released, since their hooks must not run under it.
    SetData(data);
    if (!title.isEmpty())
        SetTitle(title);
}

void TKDguiVarSizeImgFolderBase::setIsOnFirstLine(bool value)
{
    // The layout sets this on each size calculation; the header is updated only when the value
    // changes.
    if (fIsOnFirstLine.exchange(value) == value)
        return;
    if (auto* control = dynamic_cast<TKDguiVarSizeListViewImgFolderCtrlBase*>(ControlOrNull()))
        control->firstLineUpdate();
}

bool TKDguiVarSizeImgFolderBase::ToExpandInline()
{
    // A day folder carries its date as data and keeps its header. Other folders are looked up in
    // the file system first.
    if (GetData() != nullptr)
        return false;
    folderInfoRetrieve();
    return fToExpandInline.load();
}

std::shared_ptr<IKDfsFolder> TKDguiVarSizeImgFolderBase::FSfolder() const
{
    std::scoped_lock locker(Sect());
    return fFSfolder;
}

// Finds the folder behind this tree node once and derives title, open state and inline display
// from it. A node that is not found, or is only a ghost node, is shown inline, without a header of
// its own.
void TKDguiVarSizeImgFolderBase::folderInfoRetrieve()
{
    if (fFolderInfoInit.load())
        return;
    IKDfsFolderPtr found;
    try {
        std::shared_ptr<IMainFrame> main = mainFrame();
        auto* container = dynamic_cast<IKDfsRootContainer*>(main.get());
        IKDfsRootPtr fsRoot = container ? container->FileSystemFolderRoot() : nullptr;
        // The tree's paths start with a separator; the virtual paths do not.
        QString path = GetPath();
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        // For the tree path /Pictures/Trip the search is made with Pictures/Trip.
        if (fsRoot)
            found = fsRoot->FolderFind(path);
    } catch (const ECancel&) {
        // Left without raising fFolderInfoInit, so a cancelled lookup is tried again at the next
        // question. Other errors are traced and count as not found.
        return;
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TKDguiVarSizeImgFolderBase.folderInfoRetrieve"), &e);
    }
    if (!found) {
        fToExpandInline = true;
    } else {
        {
            std::scoped_lock locker(Sect());
            fFSfolder = found;
        }
        if (found->IsGhostNode()) {
            fToExpandInline = true;
        } else {
            SetTitle(found->folderLabel());
            // Only the root folders of the file system start open; those below wait for the user.
            SetExpanded(dynamic_cast<IKDfsRootFolder*>(found.get()) != nullptr);
        }
    }
    // Raised last, so a thread that sees the flag also finds fToExpandInline decided.
    fFolderInfoInit = true;
}

// ---- TKDguiVarSizeListViewImgSelBase -------------------------------------------

TKDguiVarSizeListViewImgSelBase::TKDguiVarSizeListViewImgSelBase(std::shared_ptr<IMainFrame> mainFrame,
                                                                 ICtrlImageEditorPtr ctrlEditor, QWidget* parent)
    : TKDguiVarSizeListViewExtBase(mainFrame, parent), fCtrlEditor(std::move(ctrlEditor))
{
    fFeed = std::make_shared<TImgSelFeedTarget>(this, mainFrame);
    // The setting is kept in the data source, where setShowFileNames stores it, so a new list
    // starts with the last choice.
    if (IWorkflowDataSourcePtr source = DataSource())
        fShowFileNames = source->getShowFileNames();
}

TKDguiVarSizeListViewImgSelBase::~TKDguiVarSizeListViewImgSelBase()
{
    // From here on no task or feed call reaches this view: the feed target
    // forgets it, the tree's link waits for calls in flight and refuses new ones.
    fFeed->detachView();
    detachRoot();
    // The task reaches the list only through the feed target and the tree's
    // link, both cut above: asking it to stop is enough, the GUI does not
    // wait for a drop that is still resolving its files.
    if (fTask) {
        try {
            fTask->CancelAsk(false);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TKDguiVarSizeListViewImgSelBase.Destroy"), &e);
        }
        fTask.reset();
    }
    fCtrlEditor.reset();
}

IDataSourceImgTargetPtr TKDguiVarSizeListViewImgSelBase::FeedTarget() const
{
    // Shared ownership: a feed thread may keep the target after the list is gone, and finds no
    // view in it then.
    return fFeed;
}

void TKDguiVarSizeListViewImgSelBase::ImageFeedStart()
{
    fFeed->ImageFeedStart();
}

void TKDguiVarSizeListViewImgSelBase::ImageFeedReset(TPhotoSourceGroupBy groupBy)
{
    fFeed->ImageFeedReset(groupBy);
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeListViewImgSelBase::ImageFeed(const IDataSourceImgRepositoryPtr& rep,
                                                                    TOrderImageBase* img)
{
    return fFeed->ImageFeed(rep, img);
}

void TKDguiVarSizeListViewImgSelBase::ImageFeedEnd()
{
    fFeed->ImageFeedEnd();
}

TPhotoSourceGroupBy TKDguiVarSizeListViewImgSelBase::GroupBy() const
{
    return fFeed->groupBy();
}

IWorkflowDataSourcePtr TKDguiVarSizeListViewImgSelBase::DataSource()
{
    // Kept once found. While there is none, the next call asks the main frame again.
    if (!fDataSource && mainFrame())
        fDataSource = WorkflowDataSourceOf(mainFrame().get());
    return fDataSource;
}

TThreadTaskQueue* TKDguiVarSizeListViewImgSelBase::bitmapTaskQueueOfSource()
{
    IWorkflowDataSourcePtr source = DataSource();
    return source ? source->getBitmapTaskQueue() : nullptr;
}

TThreadTaskQueue* TKDguiVarSizeListViewImgSelBase::feedCtrlTaskQueue()
{
    IWorkflowDataSourcePtr source = DataSource();
    return source ? source->feedCtrlTaskQueue() : nullptr;
}

QString TKDguiVarSizeListViewImgSelBase::escapeKey(const QString& text)
{
    QString result = text;
    // A slash separates levels in tree paths, so a name such as a/b.jpg would otherwise create a
    // folder a. It becomes a%_%b.jpg. Grouping by folder leaves the slashes in on purpose.
    return result.replace(QLatin1Char('/'), QStringLiteral("%_%"));
}

void TKDguiVarSizeListViewImgSelBase::setShowFileNames(bool value)
{
    if (fShowFileNames.exchange(value) == value)
        return;
    if (IWorkflowDataSourcePtr source = DataSource())
        source->setShowFileNames(value);
    for (auto* control : findChildren<TKDguiVarSizeListViewImgCtrlBase*>(Qt::FindDirectChildrenOnly))
        if (control->Item())
            control->setShowFileNames(value);
    // The title bar selects another style id with other margins, so all item sizes are calculated
    // anew.
    requestResize();
}

void TKDguiVarSizeListViewImgSelBase::SeekToEnd()
{
    // An empty list has no last element and stays as it is.
    if (IKDguiVarSizeItemBasePtr last = Root()->lastElement())
        last->Focus();
}

void TKDguiVarSizeListViewImgSelBase::SeekToImage(TOrderImageBase* img)
{
    // Looks up by pointer: it has to be the very object the item holds, not an equal picture.
    IKDguiVarSizeItemBasePtr element = img ? elementByData(img) : nullptr;
    if (!element)
        throw EappBase(QStringLiteral("TKDguiVarSizeListViewImgSelBase.SeekToImage: image not found"));
    element->Focus();
}

void TKDguiVarSizeListViewImgSelBase::SeekToDate(TKDguiVarSizeImgFolderDate* date)
{
    IKDguiVarSizeItemBasePtr element = date ? elementByData(date) : nullptr;
    if (!element)
        throw EappBase(QStringLiteral("TKDguiVarSizeListViewImgSelBase.SeekToDate: date not found"));
    // Opened before it takes the focus, so the pictures of that day are laid out below the header.
    if (TKDguiVarSizeFolderBase* folder = element->asFolder())
        folder->SetExpanded(true);
    element->Focus();
}

void TKDguiVarSizeListViewImgSelBase::feedProductImages(TPhotoSourceGroupBy groupBy)
{
    TImgSelProduct product = imgSelProductOf(mainFrame().get());
    // Sorted before the feed, because grouping by add order numbers the pictures as they come.
    product.imgAvailableSort();
    feedOrderImages(product.product, groupBy);
}

// Feeds the product's available pictures or, without a product, those used in the order. It checks
// for cancellation before each picture.
void TKDguiVarSizeListViewImgSelBase::feedOrderImages(TProductBase* product, TPhotoSourceGroupBy groupBy)
{
    ImageFeedStart();
    // Ends the feed also when a cancel or an error leaves the function early, so that the list
    // does not stay in its feeding state.
    struct TEnd {
        TKDguiVarSizeListViewImgSelBase* list;
        ~TEnd() { list->ImageFeedEnd(); }
    } end{this};
    ImageFeedReset(groupBy);
    QList<TOrderImageBase*> pictures;
    if (product) {
        if (TImageArcList list = product->ImgsAvailableList())
            for (int i = 0; i < list->Count(); ++i)
                pictures << (*list)[i];
    } else if (TPrintOrder* order = mainFrame() ? mainFrame()->GetOrder() : nullptr) {
        for (int i = 0; i < order->GetImageUsedCount(); ++i)
            pictures << order->usedImagesList()[i];
    }
    for (TOrderImageBase* img : pictures) {
        TThreadTaskQueueWithoutThread::CheckCancel();
        if (img && !img->GetIsImageScrap())
            ImageFeed(nullptr, img);
    }
    // A cancel that came during the last picture still ends as a cancel, not as a completed feed.
    TThreadTaskQueueWithoutThread::CheckCancel();
}

// Adds the dropped pictures to the product and to the list in a task on the feed control queue.
// The task holds the feed target instead of this list, so it can go on after the list is
// destroyed.
void TKDguiVarSizeListViewImgSelBase::dealWithDragOrderImagesSet(const IDragOrderImagesSetPtr& imagesSet, bool autofill)
{
    if (!imagesSet)
        return;
    TThreadTaskQueue* queue = feedCtrlTaskQueue();
    if (!queue) {
        // The task that would end the drop is never created in this case, so it is ended here
        // before the throw.
        imagesSet->DropUseEnd();
        throw EappBase(QStringLiteral("TKDguiVarSizeListViewImgSelBase.dealWithDragOrderImagesSet: no feed queue"));
    }
    std::shared_ptr<TImgSelFeedTarget> feed = fFeed;
    fTask = static_cast<TThreadTaskQueueBase*>(queue)->AddCall([feed, imagesSet, autofill] {
        // The drop is over in every case.
        struct TEnd {
            IDragOrderImagesSet* set;
            ~TEnd() { set->DropUseEnd(); }
        } end{imagesSet.get()};
        const std::shared_ptr<IMainFrame> main = feed->main();
        TImgSelProduct product;
        IWorkflowDataSourcePtr source;
        // Product and data source are fetched on the main thread; the worker only uses what is
        // copied out.
        mainThreadCall([&] {
            product = imgSelProductOf(main.get());
            source = WorkflowDataSourceOf(main.get());
        });
        if (!product.product)
            throw EToDo();
        IKDguiVarSizeItemBasePtr last;
        const int count = imagesSet->DraggedImageCount();
        for (int i = 0; i < count; ++i) {
            TThreadTaskQueueWithoutThread::CheckCancel();
            TOrderImageBase* img = imagesSet->DraggedImage(i);
            if (!img)
                continue;
            try {
                // Unsupported pictures are passed over without a message. Without a data source
                // this test is left out.
                if (source && !source->isImageSupported(img))
                    continue;
                TOrderImageBase* used = nullptr;
                mainThreadCall([&] { used = product.product->ImageUsedAdd(img); });
                if (!used)
                    throw EappBase(QStringLiteral("TCtrlSelectImageBase.ctrlListDragDrop/ImageUsedAdd: unexpected result"));
                // The product took this very object, so the drag set must let go of it. When it
                // returned another object, the set keeps img.
                if (used == img)
                    imagesSet->DraggedImageDetach(img);
                // Asked for each picture, since a feed reset may have exchanged the tree in the
                // meantime.
                const IKDguiVarSizeRootPtr tree = feed->root();
                IKDguiVarSizeItemBasePtr element = tree->elementByData(used);
                // A picture not listed yet is fed by the current grouping. One that is listed
                // keeps its place and only has its content refreshed, so no second item appears.
                if (!element)
                    element = feed->ImageFeed(nullptr, used);
                else
                    element->ContentUpdate(false);
                if (element)
                    last = element;
            } catch (const ECancel&) {
                // A cancel ends the whole drop, while any other error costs one picture and the
                // loop goes on.
                throw;
            } catch (const std::exception& e) {
                errorTrace(QStringLiteral("TKDguiVarSizeListViewImgSelBase.dealWithDragOrderImagesSet / unexpected exception"),
                           &e);
            }
        }
        // Once, after the loop, so the frames are filled with all added pictures known.
        if (autofill)
            mainThreadCall([&] { product.autofillUserFramesToDo(); });
        mainThreadCall([&] {
            // The view may have gone while the task ran; the order is still reported as changed,
            // because the product was.
            if (last && feed->view())
                last->Focus();
            main->orderChanged();
        });
    });
}

void TKDguiVarSizeListViewImgSelBase::setDropEnabled(bool enabled, bool autofill)
{
    fDropEnabled = enabled;
    fDropAutofill = autofill;
    // Qt sends the drag events handled below only to widgets that accept drops.
    setAcceptDrops(enabled);
}

void TKDguiVarSizeListViewImgSelBase::dragEnterEvent(QDragEnterEvent* event)
{
    guarded("TKDguiVarSizeListViewImgSelBase.OnDragOver", [&] {
        std::shared_ptr<IMainFrame> main = mainFrame();
        // Files are let in even when none is a picture, so that the drop can say why.
        if (fDropEnabled && main &&
            (main->dragObjectIsImagesSet(event->mimeData()) || event->mimeData()->hasUrls())) {
            // Copy is forced because a file manager may delete its files after a drop accepted as
            // a move.
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    });
}

void TKDguiVarSizeListViewImgSelBase::dragMoveEvent(QDragMoveEvent* event)
{
    // The content is not examined again: Qt sends moves only after dragEnterEvent has accepted the
    // drag.
    if (fDropEnabled) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TKDguiVarSizeListViewImgSelBase::dropEvent(QDropEvent* event)
{
    guarded("TKDguiVarSizeListViewImgSelBase.OnDragDrop", [&] {
        std::shared_ptr<IMainFrame> main = mainFrame();
        if (!fDropEnabled || !main)
            return;
        event->setDropAction(Qt::CopyAction);
        event->accept();
        IDragOrderImagesSetPtr set;
        const bool isSet = main->dragObjectAsImagesSet(event->mimeData(), set);
        QStringList refused;
        // Read before the set goes to the task, which uses it on another thread. A set without a
        // usable picture can still name refused files.
        if (auto* files = dynamic_cast<IDraggedFilesSet*>(set.get()))
            refused = files->Refused();
        // The use of the set is ended once either way: by the task, or just below when there is
        // nothing to add.
        if (set && set->DraggedImageCount() > 0 && isSet) {
            dealWithDragOrderImagesSet(set, fDropAutofill);
        } else if (set) {
            set->DropUseEnd();
        }
        QString message;
        // Refused files are named even when other files of the same drop were added. The general
        // message is left for a drop that gave no picture set and refused nothing by name.
        if (!refused.isEmpty())
            message = ltxtDropRefused.Text() + QLatin1Char('\n') + refused.join(QLatin1Char('\n'));
        else if (!set || !isSet)
            message = ltxtDropNoPicture.Text();
        if (!message.isEmpty()) {
            emit dropRefused(message);
            main->ShowWarning(message);
        }
    });
}

void TKDguiVarSizeListViewImgSelBase::SetClasses(TKDguiVarSizeImgFactory item, TKDguiVarSizeImgCtrlFactory itemControl,
                                                 TKDguiVarSizeImgFolderFactory folder,
                                                 TKDguiVarSizeImgFolderCtrlFactory folderControl)
{
    fClassItemObject = std::move(item);
    fClassItemControl = std::move(itemControl);
    fClassFolderObject = std::move(folder);
    fClassFolderControl = std::move(folderControl);
    // The prototypes belong to the former control classes; the next question for a style id builds
    // new ones.
    fItemProto.reset();
    fFolderProto.reset();
}

void TKDguiVarSizeListViewImgSelBase::SetPlacer(TKDguiVarSizeImgPlacer placer)
{
    fFeed->setPlacer(std::move(placer));
}

// Asks a control that is never attached, built on the first call and kept. The layout needs the
// margins of items that have no control of their own at that time.
QString TKDguiVarSizeListViewImgSelBase::ItemStyleID(TQDRdesign design, bool titleBarVisible)
{
    if (!fItemProto && fClassItemControl)
        fItemProto.reset(fClassItemControl());
    return fItemProto ? fItemProto->StyleID(design, titleBarVisible) : QString();
}

QString TKDguiVarSizeListViewImgSelBase::FolderStyleID(TQDRdesign design, bool expanded, bool onFirstLine)
{
    if (!fFolderProto && fClassFolderControl)
        fFolderProto.reset(fClassFolderControl());
    return fFolderProto ? fFolderProto->StyleID(design, expanded, onFirstLine) : QString();
}

IKDguiVarSizeItemBasePtr TKDguiVarSizeListViewImgSelBase::onCreateItemObject(const IKDguiVarSizeFolderPtr& parent,
                                                                             const QString& id)
{
    if (fClassItemObject)
        return fClassItemObject(parent, id);
    // Items and folders have a plain default class. Controls have none, because their base leaves
    // the style id abstract, so a missing factory throws there.
    return std::make_shared<TKDguiVarSizeImgBase>(parent, id);
}

IKDguiVarSizeFolderPtr TKDguiVarSizeListViewImgSelBase::onCreateFolderObject(const IKDguiVarSizeFolderPtr& parent,
                                                                             const QString& id)
{
    if (fClassFolderObject)
        return fClassFolderObject(parent, id);
    return std::make_shared<TKDguiVarSizeImgFolderBase>(parent, id);
}

TKDguiVarSizeListViewExtCtrlItem* TKDguiVarSizeListViewImgSelBase::onCreateItemControl(TKDguiVarSizeExtItem& item)
{
    if (!fClassItemControl)
        throw EappBase(QStringLiteral("TKDguiVarSizeListViewImgSelBase.onCreateItemControl: no item control class"));
    TKDguiVarSizeListViewImgCtrlBase* control = fClassItemControl();
    // Set before the list gets the control, so its title bar is right from the first use.
    control->setShowFileNames(fShowFileNames.load());
    return control;
}

TKDguiVarSizeListViewExtCtrlFolder* TKDguiVarSizeListViewImgSelBase::onCreateFolderControl(TKDguiVarSizeExtFolder& folder)
{
    if (!fClassFolderControl)
        throw EappBase(QStringLiteral("TKDguiVarSizeListViewImgSelBase.onCreateFolderControl: no folder control class"));
    return fClassFolderControl();
}

// ---- layout hooks ------------------------------------------------------------

namespace {

bool isRoot(TKDguiVarSizeFolderBase& folder)
{
    return folder.GetParent() == nullptr;
}

bool expandsInline(TKDguiVarSizeFolderBase& folder)
{
    auto* imgFolder = dynamic_cast<TKDguiVarSizeImgFolderBase*>(&folder);
    return imgFolder && imgFolder->ToExpandInline();
}

} // namespace

// Fits the picture into the largest item size less the margins, then adds the margins back. With
// 200 x 200, margins of 10 left, right and top and 30 below, the box is 180 x 160; a picture
// fitted to 180 x 120 makes an item of 200 x 160.
QSizeF TKDguiVarSizeListViewImgSelBase::onItemCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeItem& item)
{
    auto* picture = dynamic_cast<TKDguiVarSizeImgBase*>(&item);
    if (!picture)
        return ctx.ItemSizeMax();
    if (picture->ImgDeleted())
        return QSizeF(0, 0);
    const QMarginsF m = getStyleInfo(ItemStyleID(ctx.Design(), picture->TitleBarVisible(*this)));
    // At least 30 each way, so wide margins in a small cell cannot make the box vanish or turn
    // negative.
    const QSizeF box(std::max(30.0, ctx.ItemSizeMax().width() - m.left() - m.right()),
                     std::max(30.0, ctx.ItemSizeMax().height() - m.top() - m.bottom()));
    const QSizeF size = picture->GetImageSize(box, *this);
    return QSizeF(size.width() + m.left() + m.right(), size.height() + m.top() + m.bottom());
}

QSizeF TKDguiVarSizeListViewImgSelBase::onFolderCalcSize(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder,
                                                         bool expanded)
{
    if (isRoot(folder))
        return QSizeF(-1, 0);
    // When scrolling sideways, and for inline folders, no header is laid out and the pictures
    // follow on directly.
    if (ctx.ScrollHorz() || expandsInline(folder))
        return QSizeF(0, 0);
    auto* imgFolder = dynamic_cast<TKDguiVarSizeImgFolderBase*>(&folder);
    // Stored before the style id is formed: the id reads it just below, and the two later folder
    // hooks read it again for the same folder.
    if (imgFolder)
        imgFolder->setIsOnFirstLine(ctx.IsFirstLine());
    const QMarginsF m =
        getStyleInfo(FolderStyleID(ctx.Design(), expanded, imgFolder && imgFolder->IsOnFirstLine()));
    ctx.SetIndentLeft(m.left());
    // The header's height is the top margin of its style, but not less than the minimum folder
    // height.
    return QSizeF(-1, std::max<double>(m.top(), MinFolderHeight()));
}

void TKDguiVarSizeListViewImgSelBase::onFolderApplySizeStart(TKDguiVarResizeCalcCtx& ctx,
                                                             TKDguiVarSizeFolderBase& folder)
{
    if (isRoot(folder) || ctx.ScrollHorz() || expandsInline(folder))
        return;
    auto* imgFolder = dynamic_cast<TKDguiVarSizeImgFolderBase*>(&folder);
    // The indent is set again when the sizes are applied, under the same conditions as in
    // onFolderCalcSize, so pictures are placed with the indent they were measured with.
    ctx.SetIndentLeft(getStyleInfo(FolderStyleID(ctx.Design(), true, imgFolder && imgFolder->IsOnFirstLine())).left());
}

QSizeF TKDguiVarSizeListViewImgSelBase::onFolderCalcSizeExpandedEnd(TKDguiVarResizeCalcCtx& ctx,
                                                                    TKDguiVarSizeFolderBase& folder)
{
    if (isRoot(folder))
        return QSizeF(-1, 0);
    if (ctx.ScrollHorz() || expandsInline(folder))
        return QSizeF(0, 0);
    auto* imgFolder = dynamic_cast<TKDguiVarSizeImgFolderBase*>(&folder);
    // The bottom margin is the space that closes an open folder below its last picture.
    return QSizeF(-1, getStyleInfo(FolderStyleID(ctx.Design(), true, imgFolder && imgFolder->IsOnFirstLine())).bottom());
}

bool TKDguiVarSizeListViewImgSelBase::onFolderGetExpanded(TKDguiVarResizeCalcCtx& ctx, TKDguiVarSizeFolderBase& folder)
{
    // These folders have no header to tap, so a collapsed one could never be opened again.
    if (isRoot(folder) || ctx.ScrollHorz() || expandsInline(folder))
        return true;
    return TKDguiVarSizeListViewExtBase::onFolderGetExpanded(ctx, folder);
}

// Width kept free for folder indents when the item size is worked out. With a left margin of 12 it
// is 12 by date, which has one level of folders, and 36 by folder, where they can nest. Grouping
// by name or add order makes no folders and reserves nothing.
double TKDguiVarSizeListViewImgSelBase::onViewItemSizeMaxAndSpacesCalc_reservedWidth()
{
    const TPhotoSourceGroupBy groupBy = GroupBy();
    if (groupBy == TPhotoSourceGroupBy::psgb_filename || groupBy == TPhotoSourceGroupBy::psgb_addOrder)
        return 0;
    const double k = groupBy == TPhotoSourceGroupBy::psgb_date ? 1 : 3;
    const TQDRdesign design = mainFrame() ? mainFrame()->QDRdesign() : qdrd_home;
    return k * getStyleInfo(FolderStyleID(design, true, true)).left();
}
