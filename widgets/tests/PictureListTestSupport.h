/*
 * Hands pictures between a data source, a product and a picture list, so that ownership and
 * feeding can be checked without the real program. The data source owns the pictures at first and
 * feeds raw pointers to each registered list from its task queue. When a product takes a picture,
 * setImageOwnedByRepository lets it go and ImageUsedAdd keeps it; ImageUsedDel sends it back
 * through recup. The main frame ties these together by holding the workflow data under class keys.
 * Tasks run off the calling thread, so settle has to come before pictures are destroyed or results
 * are compared.
 */
#pragma once
// Fakes for the picture list tests: dated pictures, a picture file system
// with one disk folder, a product that takes pictures over, its workflow
// data, a data source that feeds its lists on a real task queue, and a main
// frame that keeps workflow data and answers the questions yes.

#include "PictureTestSupport.h"
#include "testsupport/TestSupport.h"
#include "widgets/dragdrop/DraggedImages.h"

#include "foundation/lists/ArcList.h"
#include "interfaces/fs/KDfsRoot.h"
#include "order/images/OrderImageBase.h"
#include "order/products/ProductBase.h"
#include "order/workflow/WorkflowDataProducts.h"
#include "service/tasks/ThreadTaskQueue.h"
#include "widgets/pictures/ImgSelProduct.h"
#include "widgets/pictures/KDguiVarSizeListViewImgChoose.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

// A picture known by its path; date and size given. Counts live objects.
class TListTestImage : public TOrderImageBase {
public:
    TListTestImage(const QString& id, const QDateTime& date, QSizeF size = QSizeF(400, 300))
        : fId(id), fDate(date), fSize(size)
    {
        ++sLive;
    }
    ~TListTestImage() override { --sLive; }
    // Shared by the whole test program and not reset between tests, so compare it with a count
    // read at the start of the test. It is atomic because pictures may be made or deleted on
    // different threads.
    static inline std::atomic<int> sLive{0};
    QString fId;
    QDateTime fDate;
    QSizeF fSize;
    bool fValid = true;
    QString fLabel;

    QString GetImageID() override { return fId; }
    QString GetImageLabel() override { return fLabel.isEmpty() ? TOrderImageBase::GetImageLabel() : fLabel; }
    QDateTime GetImageDate() override { return fDate; }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    // The sides are raised to at least 1 because a QImage with an empty side is a null image: a
    // request for 0 x 50 gives 1 x 50. The fill is needed as a new QImage holds uninitialised
    // pixels.
    void LoadBitmap(QImage& bmp, int w, int h, TOrderBitmapMode) override
    {
        bmp = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
        bmp.fill(Qt::darkCyan);
    }
    void CopyToFile(const QString&) override {}
    void SortAndDesignInfoPreLoad() override {}
    // Follows fDate alone, although GetExifData returns null. Pass an invalid QDateTime to get a
    // picture without a date.
    bool hasExifDate() override { return fDate.isValid(); }
    QSizeF GetImageSize() override { return fSize; }
    bool GetIsImageValid() override { return fValid; }
};

// The picture file system: one disk folder under "disk:" for the files of
// a system folder; other existing files are outside files.
class TListTestRoot : public IKDfsRoot {
public:
    explicit TListTestRoot(QString diskFolder) : fDiskFolder(std::move(diskFolder)) {}
    QString fDiskFolder;
    std::atomic<int> conversions{0};
    std::atomic<int> refreshes{0};

    // Swaps the disk folder for "disk:". With fDiskFolder "/tmp/a", "/tmp/a/x.jpg" becomes
    // "disk:/x.jpg". The slash added to the prefix keeps "/tmp/ab/x.jpg" out; that path, like the
    // folder itself, gives a null string. Give fDiskFolder without a trailing slash, or nothing
    // below it matches. Calls for outside files count in conversions too.
    QString OSpathToVpath(const QString& osPath) override
    {
        ++conversions;
        if (!osPath.startsWith(fDiskFolder + QLatin1Char('/')))
            return QString();
        return QStringLiteral("disk:") + osPath.mid(fDiskFolder.size());
    }
    // Set this to a path to make ImageFind throw for it; the comparison is exact.
    QString failingPath;
    // Does not look at the disk: a path other than failingPath yields a new picture with the path
    // as its ID and 10:00 on 1 June 2024 as its date. Two calls with one path give two objects
    // with equal IDs, which the product treats as the same picture.
    TOrderImagePtr ImageFind(const QString& path, const QString&, const QString&) override
    {
        if (path == failingPath)
            throw EImgNotSupported(QStringLiteral("unreadable test picture"));
        return std::make_unique<TListTestImage>(path, QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    }
    // The "extern:" prefix keeps these IDs apart from those of ImageFind, and the date is one hour
    // later, so the two kinds differ when sorted by date.
    TOrderImagePtr ExternFile(const QString& osPath) override
    {
        return std::make_unique<TListTestImage>(QStringLiteral("extern:") + osPath,
                                                QDateTime(QDate(2024, 6, 1), QTime(11, 0)));
    }
    bool refreshNow() override
    {
        ++refreshes;
        return false;
    }
    // Filled by the test; FolderFind needs the exact key and returns null for other paths.
    std::map<QString, IKDfsFolderPtr> folders;
    IKDfsFolderPtr FolderFind(const QString& path) override
    {
        auto it = folders.find(path);
        return it == folders.end() ? nullptr : it->second;
    }
    QString label = QStringLiteral("root");
    bool ghost = false;

    // The rest answers nothing.
    TOrderImagePtr OrderImageReload(const QString&, const QString&, const QString&) override { return nullptr; }
    TOrderImagePtr ScrapImageLoad(TPrintOrder*, const QString&, bool&, TOrderImageBase*&) override { return nullptr; }
    TOrderImageBase* ImageNotFound() override { return nullptr; }
    TOrderImageBase* ImageTooBig() override { return nullptr; }
    TOrderImageBase* FrontPrintImgWithoutDate() override { return nullptr; }
    TOrderImageBase* FrontPrintImgWithDate() override { return nullptr; }
    TOrderImageBase* FrontPrintImgWithDateTime() override { return nullptr; }
    IKDfsFolderPtr DrivesRoot() override { return nullptr; }
    IKDfsFolderPtr DrivesAlt() override { return nullptr; }
    bool DrivesRootAvailable() override { return false; }
    bool DrivesAltAvailable() override { return false; }
    QString ImageCachePath() override { return QString(); }
    bool FolderLumadexAvailable() override { return false; }
    bool FolderDemoAvailable() override { return false; }
    IKDfsFolderPtr FolderLumadex() override { return nullptr; }
    IKDfsFolderPtr FolderDemo() override { return nullptr; }
    void MarkStartupDrivesAsHidden() override {}
    void MarkStartupDrivesAsShown() override {}
    bool IsReadyToUse() override { return true; }
    QString folderId() override { return QString(); }
    QString folderSubId() override { return QString(); }
    QString folderLabel() override { return label; }
    QString fmxStyle() override { return QString(); }
    int fmxIconIndex() override { return 0; }
    bool autoRefresh() override { return false; }
    int refreshTick() override { return 0; }
    bool IsVisible() override { return true; }
    bool HasImagesInSubFolders() override { return true; }
    bool IsGhostNode() override { return ghost; }
    void SetGhostNode(bool value) override { ghost = value; }
    bool hasFolders() override { return false; }
    std::shared_ptr<IKDfsFolderEnum> Folders() override { return nullptr; }
    IKDfsFolderPtr FolderGet(const QString&) override { return nullptr; }
    IKDfsFolderPtr FolderByIndice(int, TKDfsCookie&) override { return nullptr; }
    void FolderByIndiceFreeData(TKDfsCookie&) override {}
    std::shared_ptr<IKDfsImageEnum> Images() override { return nullptr; }
    TOrderImagePtr ImageGet(const QString&) override { return nullptr; }
    IMainFrame* mainFrame() override { return nullptr; }
    void OSpathToVpathSearch(TKDosPathToVpathConverter&) override {}
    void SessionClear() override {}
};

// A folder of the picture file system for the folder grouping.
class TListTestFolder : public TListTestRoot {
public:
    // The label and the ghost flag are set in the body because they are members of the base class,
    // which an initialiser list here cannot reach.
    TListTestFolder(QString folderLabel, bool ghostNode) : TListTestRoot(QString())
    {
        label = std::move(folderLabel);
        ghost = ghostNode;
    }
};

// The product needs only a pointer at this point. The body of ImageUsedDel comes after the full
// data source class because it calls recup.
class TFakeDataSource;

// A product that takes over the pictures it adds; a picture taken out goes
// back to the data source it came from.
class TListTestProduct : public TProductBase {
public:
    TFakeDataSource* source = nullptr;
    // Pictures in the order they were added, not owned here. ImageUsedAdd and ImageUsedDel change
    // this list and owned together, so that its pointers stay valid.
    std::vector<TOrderImageBase*> used;
    std::vector<std::unique_ptr<TOrderImageBase>> owned;
    // Counts calls of ImageUsedAdd, including those that find the picture already there; it can
    // exceed the size of used.
    std::atomic<int> adds{0};

    bool onImageUsedReplace(TOrderImageBase*, TOrderImageBase*) override { return false; }
    TOrderImageBase* ImageUsedAdd(TOrderImageBase* img) override;
    void ImageUsedDel(IMainFrame*, TOrderImageBase* img, bool) override;
    // Equal IDs count as the same picture, even for two separate objects. Once the product holds
    // pictures, img must not be null, since its ID is read.
    bool IsImageUsed(TOrderImageBase* img) override
    {
        return std::any_of(used.begin(), used.end(),
                           [img](TOrderImageBase* u) { return u == img || u->GetImageID() == img->GetImageID(); });
    }
    TImageArcList ImgsAvailableList() override { return TArcList<TOrderImageBase*>::Create(used); }
    bool HasImgsAvailable() override { return !used.empty(); }
};

// The fixture sets product; without one, isUsingImage answers false. The photo limits are plain
// fields a test can change, and autofills counts the requests without filling anything.
class TListTestWorkflowCard : public TWorkflowDataProductCard, public IWorkflowDataProductPictures {
public:
    using TWorkflowDataProductCard::TWorkflowDataProductCard;
    TProductBase* product = nullptr;
    int minPhotos = 1;
    int maxPhotos = 1;
    int autofills = 0;
    TProductBase* getCurrentProductBase() override { return product; }
    int getMinPhotos() override { return minPhotos; }
    int getMaxPhotos() override { return maxPhotos; }
    void imgAvailableSort() override {}
    bool isUsingImage(TOrderImageBase* img) override { return product && product->IsImageUsed(img); }
    void autofillUserFramesToDo() override { ++autofills; }
};

// Gives the interface a concrete type; one instance is passed along with every picture fed.
class TListRepository : public IDataSourceImgRepository {};

// Feeds every registered list on its own task queue, as the real data source does.
class TFakeDataSource : public IWorkflowDataSource {
public:
    explicit TFakeDataSource(IMainFrame* main)
        : fQueue(QCoreApplication::instance(), main, QStringLiteral("TWorkflowDataSource FeedCtrlTaskQueue"))
    {
    }
    // Pending feeds are cancelled before the members go, because the tasks use this object and its
    // pictures.
    ~TFakeDataSource() override { fQueue.CancelAll(); }

    std::vector<std::unique_ptr<TOrderImageBase>> pictures;
    // Pictures let go by this source, kept as a record only: the pointers are not owned, and recup
    // uses them to recognise its own pictures.
    std::vector<TOrderImageBase*> givenUp;
    std::set<QString> unsupported;
    IDataSourceImgRepositoryPtr rep = std::make_shared<TListRepository>();
    std::vector<IDataSourceImgTargetPtr> targets;
    TPhotoSourceGroupBy groupBy = TPhotoSourceGroupBy::psgb_date;
    bool showFileNames = false;
    std::atomic<int> feedRuns{0};

    // The source owns the picture, and the returned pointer stays valid when the vector grows,
    // since only the unique_ptr moves. Adding does not feed: lists registered earlier see the
    // picture at the next feed.
    TListTestImage* add(const QString& id, const QDateTime& date, QSizeF size = QSizeF(400, 300))
    {
        pictures.push_back(std::make_unique<TListTestImage>(id, date, size));
        return static_cast<TListTestImage*>(pictures.back().get());
    }
    // Copies the picture pointers and the grouping on the calling thread, so later changes to
    // either do not affect a run already queued. The pictures themselves are not copied and must
    // live until the run is over.
    void feed(const IDataSourceImgTargetPtr& target)
    {
        std::vector<TOrderImageBase*> snapshot;
        for (auto& p : pictures)
            snapshot.push_back(p.get());
        const TPhotoSourceGroupBy g = groupBy;
        fQueue.AddCall([this, target, snapshot, g] {
            target->ImageFeedStart();
            target->ImageFeedReset(g);
            for (TOrderImageBase* img : snapshot)
                target->ImageFeed(rep, img);
            target->ImageFeedEnd();
            // Counted after ImageFeedEnd, so a higher count means that a whole feed has been
            // delivered.
            ++feedRuns;
        });
    }
    // Waits until the queue ran everything, serving its main-thread calls.
    void settle()
    {
        // Both checks are needed, as a task that has started may no longer be waiting in the
        // queue. A timeout marks the test as failed but does not stop it, so the caller carries
        // on.
        EXPECT_TRUE(testsupport::waitFor([this] { return !fQueue.hasTasks() && !fQueue.hasTaskInProgress(); }, 10000));
    }
    // The duplicate check comes first, so a refused list is neither stored twice nor fed again.
    void registerControlToFeed(const IDataSourceImgTargetPtr& lstView) override
    {
        if (std::find(targets.begin(), targets.end(), lstView) != targets.end())
            throw EappBase(QStringLiteral("TWorkflowDataSource.registerControlToFeed: control already registered"));
        targets.push_back(lstView);
        feed(lstView);
    }
    void unregisterControlToFeed(const IDataSourceImgTargetPtr& lstView) override
    {
        // Feeds already queued hold the target, so they must finish before the list is taken out;
        // otherwise it could still be fed after this call returns.
        settle();
        targets.erase(std::remove(targets.begin(), targets.end(), lstView), targets.end());
    }
    TPhotoSourceGroupBy ImageGroupBy() override { return groupBy; }
    void SetImageGroupBy(TPhotoSourceGroupBy value) override
    {
        // Must be set before the loop, because feed reads groupBy when it is called. Setting the
        // same value again still feeds every list.
        groupBy = value;
        for (auto& target : targets)
            feed(target);
    }
    bool getShowFileNames() override { return showFileNames; }
    void setShowFileNames(bool show) override { showFileNames = show; }
    // Only the feed queue is real; the bitmap and copy queues are null.
    TThreadTaskQueue* getBitmapTaskQueue() override { return nullptr; }
    TThreadTaskQueue* feedCtrlTaskQueue() override { return &fQueue; }
    TThreadTaskQueue* imgCopyTaskQueue() override { return nullptr; }
    bool ImagesLoading() override { return false; }
    bool ImagesWorking() override { return false; }
    // Moves the picture from pictures to givenUp. Whoever asked for this must then own it, as
    // ImageUsedAdd does. A picture not found in pictures is ignored, so a repeated call changes
    // nothing.
    void setImageOwnedByRepository(TOrderImageBase* img, const IDataSourceImgRepositoryPtr&) override
    {
        auto it = std::find_if(pictures.begin(), pictures.end(), [img](auto& p) { return p.get() == img; });
        if (it != pictures.end()) {
            // Released before the erase, which would otherwise delete the picture.
            givenUp.push_back(it->release());
            pictures.erase(it);
        }
    }
    bool isImageSupported(TOrderImageBase* img) override
    {
        return img && !unsupported.count(img->GetImageID());
    }
    // The order gave the picture back.
    void recup(TOrderImageBase* img)
    {
        auto it = std::find(givenUp.begin(), givenUp.end(), img);
        if (it != givenUp.end()) {
            givenUp.erase(it);
            pictures.emplace_back(img);
        } else {
            delete img;
        }
    }
    TThreadTaskQueue& Queue() { return fQueue; }

private:
    TThreadTaskQueue fQueue;
};

// Takes ownership only if the picture is new. If one with the same ID is present, that one is
// returned and img still belongs to the caller, so compare the result with img. A picture from the
// data source must also be released there, or two owners would delete it.
inline TOrderImageBase* TListTestProduct::ImageUsedAdd(TOrderImageBase* img)
{
    ++adds;
    for (TOrderImageBase* u : used)
        if (u == img || u->GetImageID() == img->GetImageID())
            return u;
    used.push_back(img);
    owned.emplace_back(img);
    return img;
}

inline void TListTestProduct::ImageUsedDel(IMainFrame*, TOrderImageBase* img, bool)
{
    // Goes by pointer, not by ID as ImageUsedAdd does, so another object with an equal ID removes
    // nothing. The entry leaves used first, so no lookup can meet a picture that recup or delete
    // has destroyed.
    used.erase(std::remove(used.begin(), used.end(), img), used.end());
    auto it = std::find_if(owned.begin(), owned.end(), [img](auto& p) { return p.get() == img; });
    if (it != owned.end()) {
        TOrderImageBase* back = it->release();
        owned.erase(it);
        if (source)
            source->recup(back);
        else
            delete back;
    }
}

// The main frame of the picture list tests.
class TListMainFrame : public TWidgetsFakeMainFrame, public IKDfsRootContainer {
public:
    // Keyed by the exact class given to setWorkflowData, with no search through base or derived
    // classes. A second value under the same key replaces the first.
    std::map<std::type_index, IWorkflowDataPtr> data;
    // Atomic, so a test can switch the workflow while another thread reads it.
    std::atomic<TWorkflowType> workflowType{TWorkflowCard};
    // The fixture leaves this unset; a test that needs a file system assigns one.
    IKDfsRootPtr root;
    QStringList warnings;
    QStringList questions;
    std::atomic<int> orderChanges{0};

    void setWorkflowData(TWorkflowDataClass dataClass, const IWorkflowDataPtr& value) override
    {
        data[dataClass] = value;
    }
    IWorkflowDataPtr getWorkflowData(TWorkflowDataClass dataClass) override
    {
        auto it = data.find(dataClass);
        return it == data.end() ? nullptr : it->second;
    }
    TWorkflowType getWorkflowType() override { return workflowType.load(); }
    QStringList imageSupportedOnlyExtList() override
    {
        return {QStringLiteral("*.jpeg"), QStringLiteral("*.jpg"), QStringLiteral("*.png")};
    }
    // A second record beside the one in the base class, used by orderChanged. Registering and
    // unregistering must update both.
    std::vector<std::pair<std::shared_ptr<IMainObserver>, TMainObservedEvent>> observers;
    void EventObserverRegister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) override
    {
        TWidgetsFakeMainFrame::EventObserverRegister(observer, event);
        observers.emplace_back(observer, event);
    }
    void EventObserverUnregister(const std::shared_ptr<IMainObserver>& observer, TMainObservedEvent event) override
    {
        TWidgetsFakeMainFrame::EventObserverUnregister(observer, event);
        observers.erase(std::remove(observers.begin(), observers.end(), std::make_pair(observer, event)),
                        observers.end());
    }
    // Raises moe_orderChanged to its observers, as the main window does.
    void orderChanged() override
    {
        ++orderChanges;
        // Works on a copy because an observer may register or unregister during its call, which
        // would invalidate the loop. The copied shared pointers also keep observers alive for the
        // round, so one removed halfway through is still called.
        const auto copy = observers;
        for (const auto& [observer, event] : copy)
            if (event == moe_orderChanged)
                observer->OnObservedEventRaised(event, nullptr);
    }
    // Records the text only; the callback is not run.
    void ShowWarning(const QString& text, const TThreadProc& = {}) override { warnings << text; }
    // Answers at once: onYes runs before this returns, and the callback for no is not used. The
    // question is stored first, so questions asked from within onYes follow it in order.
    void ConfirmYesNo(const QString& text, const TThreadProc& onYes, const TThreadProc& = {}) override
    {
        questions << text;
        if (onYes)
            onYes();
    }
    IKDfsRootPtr FileSystemFolderRoot() override { return root; }
};

// A main frame with a data source, a card product and a choose list.
struct TPictureListFixture {
    // Comes first because the source and the card are built with a raw pointer to it. Its workflow
    // data shares ownership of both.
    std::shared_ptr<TListMainFrame> main = std::make_shared<TListMainFrame>();
    std::shared_ptr<TFakeDataSource> source;
    std::shared_ptr<TListTestWorkflowCard> card;
    std::unique_ptr<TListTestProduct> product = std::make_unique<TListTestProduct>();

    TPictureListFixture()
    {
        source = std::make_shared<TFakeDataSource>(main.get());
        main->setWorkflowData(WorkflowDataSourceClass(), source);
        card = std::make_shared<TListTestWorkflowCard>(main.get());
        card->product = product.get();
        product->source = source.get();
        // Stored under the base card class, not the test class, because lookups need the exact
        // key.
        main->setWorkflowData(std::type_index(typeid(TWorkflowDataProductCard)), card);
    }
    ~TPictureListFixture()
    {
        // Queued feeds hold raw pointers to pictures the product may since have taken over, so the
        // queue must be empty before the product deletes them.
        source->settle();
        // The product's pictures go before the data source's.
        product.reset();
    }
};
