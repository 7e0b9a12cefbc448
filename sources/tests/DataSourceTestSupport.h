/*
 * Stands in for a disk and a main frame so that the data source can be tested without either.
 * Folders hold picture specs, and each enumeration or lookup turns a spec into a new picture that
 * belongs to the caller, carrying the failure code and the measuring hook its folder had at that
 * moment. Calls for the GUI thread wait in a queue that runs while the test pumps, and the
 * recording list logs what the feed delivers. A test builds the folders and hooks first, starts
 * the source, then pumps until the log or the event count shows what it waits for.
 */
#pragma once
// What the picture data source's tests share: pictures and folders made in
// memory (sizes, ids, failures and delays chosen by the test), a root over
// them, a main frame whose "GUI Queue" really runs, and a picture list that
// records every call it is fed.

#include "SourcesTestSupport.h"

#include "foundation/core/AppException.h"
#include "interfaces/fs/KDfsRoot.h"
#include "interfaces/sources/DataSourceImg.h"
#include "order/images/OrderImageBase.h"
#include "platform/MainThread.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"
#include "sources/cache/KDfsCache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <ostream>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

// Counts its live objects, so that tests see every picture freed once.
class TMemPicture : public TOrderImageBase {
public:
    // One counter for the whole process, not one per test; atomic because pictures may be made and
    // freed on different threads.
    static inline std::atomic<int> sLive{0};

    TMemPicture(QString id, QSizeF size) : fId(std::move(id)), fSize(size) { ++sLive; }
    ~TMemPicture() override { --sLive; }

    QString GetImageID() override { return fId; }
    QDateTime GetImageDate() override { return {}; }
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    void LoadBitmap(QImage&, int, int, TOrderBitmapMode) override {}
    void CopyToFile(const QString&) override {}
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return false; }
    QSizeF GetImageSize() override
    {
        // The hook runs before the failure is looked at, so a delay set by the test also holds up
        // a picture that then throws.
        if (onSize)
            onSize();
        if (fFailure == 1)
            throw EImgNotSupported(QStringLiteral("not a picture"));
        if (fFailure == 2)
            throw ENotFound(QStringLiteral("gone"));
        return fSize;
    }
    std::unique_ptr<QIODevice> OpenForRead() override
    {
        // Each call gives a separate device positioned at the start. The buffer keeps its own
        // QByteArray, so it stays readable after the picture is freed.
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(fContent);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }

    QString fId;
    QSizeF fSize;
    int fFailure = 0; // 1: not a picture, 2: file gone
    QByteArray fContent;
    std::function<void()> onSize;
};

// What a folder lists: made into a new picture at each enumeration.
struct TMemPictureSpec {
    QString name;
    int width = 200;
    int height = 150;
    // Same codes as TMemPicture::fFailure, into which make() copies it.
    int failure = 0;
    QByteArray content{};
};

class TMemFolder : public virtual IKDfsFolder, public std::enable_shared_from_this<TMemFolder> {
public:
    TMemFolder(QString id, QString label = QString()) : fId(std::move(id)), fLabel(std::move(label))
    {
        // A folder made with an id alone is labelled with that id, as "demo:" is. The root passes
        // an empty id and so keeps both texts empty.
        if (fLabel.isEmpty())
            fLabel = fId;
    }

    std::shared_ptr<TMemFolder> addFolder(const QString& name)
    {
        // Ids chain from the parent: addFolder("A") on "demo:" gives the id "demo:/A" and the
        // label "A". The new folder starts with an empty onSize; the parent's hook is not passed
        // down. Build the tree before another thread walks it, because fLock covers fSpecs and not
        // fSubs.
        auto sub = std::make_shared<TMemFolder>(fId + QLatin1Char('/') + name, name);
        fSubs.push_back(sub);
        return sub;
    }
    // The number is padded to four digits so that text order equals number order up to 9999: a
    // count of 2 gives IMG_0000.JPG and IMG_0001.JPG. Numbering restarts at 0 on each call, so a
    // second call needs another prefix to keep the names unique.
    void addPictures(int count, const QString& prefix = QStringLiteral("IMG_"), int width = 200, int height = 150)
    {
        std::scoped_lock locker(fLock);
        for (int i = 0; i < count; ++i)
            fSpecs.push_back({prefix + QString::number(i).rightJustified(4, QLatin1Char('0')) + QStringLiteral(".JPG"),
                              width, height});
    }
    void addPicture(const TMemPictureSpec& spec)
    {
        std::scoped_lock locker(fLock);
        fSpecs.push_back(spec);
    }
    QString pictureId(const QString& name) const { return fId + QLatin1Char('/') + name; }

    QString folderId() override { return fId; }
    QString folderSubId() override { return fLabel; }
    QString folderLabel() override { return fLabel; }
    QString fmxStyle() override { return {}; }
    int fmxIconIndex() override { return 0; }
    bool autoRefresh() override { return false; }
    bool refreshNow() override { return false; }
    int refreshTick() override { return fTick.load(); }
    bool IsVisible() override { return true; }
    // A fixed answer, not a search: an empty folder also claims to have pictures below it.
    bool HasImagesInSubFolders() override { return true; }
    bool IsGhostNode() override { return false; }
    void SetGhostNode(bool) override {}
    bool hasFolders() override { return !fSubs.empty(); }
    std::shared_ptr<IKDfsFolderEnum> Folders() override;
    // Looks at direct children, by label or by full id, and does not descend: below "demo:", both
    // "A" and "demo:/A" find the child A, while "A/B" finds nothing unless a child carries that
    // very label.
    IKDfsFolderPtr FolderFind(const QString& path) override
    {
        for (const auto& sub : fSubs)
            if (sub->fLabel == path || sub->fId == path)
                return sub;
        return nullptr;
    }
    IKDfsFolderPtr FolderGet(const QString& path) override { return FolderFind(path); }
    IKDfsFolderPtr FolderByIndice(int, TKDfsCookie&) override { return nullptr; }
    void FolderByIndiceFreeData(TKDfsCookie&) override {}
    std::shared_ptr<IKDfsImageEnum> Images() override;
    // Takes a bare name or a full id, and the first matching spec wins. Two lookups of one name
    // give two separate pictures, and null means that this folder has no such picture; sub-folders
    // are not searched.
    TOrderImagePtr ImageFind(const QString& path, const QString&, const QString&) override
    {
        std::scoped_lock locker(fLock);
        for (const TMemPictureSpec& spec : fSpecs)
            if (spec.name == path || pictureId(spec.name) == path)
                return make(spec);
        return nullptr;
    }
    TOrderImagePtr ImageGet(const QString& path) override { return ImageFind(path, {}, {}); }
    IMainFrame* mainFrame() override { return nullptr; }
    void OSpathToVpathSearch(TKDosPathToVpathConverter&) override {}
    void SessionClear() override {}

    // Takes no lock itself, because ImageFind calls it while holding fLock and a std::mutex must
    // not be locked twice by one thread.
    TOrderImagePtr make(const TMemPictureSpec& spec)
    {
        auto picture = std::make_unique<TMemPicture>(pictureId(spec.name), QSizeF(spec.width, spec.height));
        picture->fFailure = spec.failure;
        picture->fContent = spec.content;
        // The hook is copied into the picture, so changing the folder's onSize later affects
        // pictures made from then on, not those already handed out.
        picture->onSize = onSize;
        return picture;
    }
    // Returns a copy taken under the lock, which lets an enumerator walk the list while the test
    // adds more pictures.
    std::vector<TMemPictureSpec> specs()
    {
        std::scoped_lock locker(fLock);
        return fSpecs;
    }

    QString fId;
    QString fLabel;
    // Nothing in the folder raises the tick; a test changes it to announce new content through
    // refreshTick().
    std::atomic<int> fTick{0};
    std::vector<std::shared_ptr<TMemFolder>> fSubs;
    std::vector<TMemPictureSpec> fSpecs;
    // Called when a picture is measured (on the browse thread).
    std::function<void()> onSize;
    std::mutex fLock;
};

class TMemImageEnum : public IKDfsImageEnum {
public:
    // fSpecs is filled through the member fFolder because the parameter has already been moved
    // from. This relies on fFolder being declared before fSpecs.
    explicit TMemImageEnum(std::shared_ptr<TMemFolder> folder) : fFolder(std::move(folder)), fSpecs(fFolder->specs()) {}
    bool MoveNext() override { return ++fIndex < int(fSpecs.size()); }
    // Valid after a MoveNext() that returned true, as the index starts at -1. Calling it twice at
    // one position makes two pictures with the same id.
    TOrderImagePtr Current() override { return fFolder->make(fSpecs[size_t(fIndex)]); }

private:
    std::shared_ptr<TMemFolder> fFolder;
    std::vector<TMemPictureSpec> fSpecs;
    int fIndex = -1;
};

class TMemFolderEnum : public IKDfsFolderEnum {
public:
    explicit TMemFolderEnum(std::vector<IKDfsFolderPtr> folders) : fFolders(std::move(folders)) {}
    bool MoveNext() override { return ++fIndex < int(fFolders.size()); }
    IKDfsFolderPtr Current() override { return fFolders[size_t(fIndex)]; }
    // Back to before the first entry, so MoveNext() must come before the next Current().
    void Reset() override { fIndex = -1; }

private:
    std::vector<IKDfsFolderPtr> fFolders;
    int fIndex = -1;
};

// Defined after the enumerators because make_shared needs their complete types; inline lets
// several test sources include the header. The pointers are copied, so a later addFolder does not
// disturb a running enumeration.
inline std::shared_ptr<IKDfsFolderEnum> TMemFolder::Folders()
{
    return std::make_shared<TMemFolderEnum>(std::vector<IKDfsFolderPtr>(fSubs.begin(), fSubs.end()));
}

inline std::shared_ptr<IKDfsImageEnum> TMemFolder::Images()
{
    // The enumerator shares ownership of the folder and keeps it alive. The folder must itself be
    // held by a shared_ptr, or shared_from_this throws std::bad_weak_ptr.
    return std::make_shared<TMemImageEnum>(shared_from_this());
}

// A medium: a folder that says it is a removable drive.
class TMemDrive : public TMemFolder, public IKDfsRemovableDrive {
public:
    using TMemFolder::TMemFolder;
    bool PresentAtStartup() override { return false; }
    bool IsHidden() override { return false; }
    // Ignored: IsHidden() goes on answering false.
    void SetHidden(bool) override {}
};

// The root: the demo folder, the media mounted now, a change count.
class TMemRoot : public TMemFolder, public IKDfsRoot {
public:
    TMemRoot() : TMemFolder(QString()) {}
    std::shared_ptr<TMemFolder> fDemo = std::make_shared<TMemFolder>(QStringLiteral("demo:"));
    // Null until a test sets it. It is reached through FolderFind("bt:") and is not part of
    // Folders().
    std::shared_ptr<TMemFolder> fBt;
    std::vector<std::shared_ptr<TMemDrive>> fDrives;

    std::shared_ptr<IKDfsFolderEnum> Folders() override
    {
        // Built anew from fDrives at each call, drives first and the demo folder last, so mounting
        // or removing a drive shows at the next enumeration. Sub-folders given to the root by
        // addFolder are not listed.
        std::vector<IKDfsFolderPtr> list(fDrives.begin(), fDrives.end());
        list.push_back(fDemo);
        return std::make_shared<TMemFolderEnum>(list);
    }
    IKDfsFolderPtr FolderFind(const QString& path) override
    {
        if (path == QLatin1String("bt:"))
            return fBt;
        return nullptr;
    }
    TOrderImagePtr ImageFind(const QString& path, const QString&, const QString&) override
    {
        // The first drive whose id begins the path gives the answer, even a null one, so no drive
        // id may be the beginning of another: with "usb:1" listed before "usb:10", a path on the
        // second would go to the first. Other paths go to the demo folder.
        for (const auto& drive : fDrives)
            if (path.startsWith(drive->fId))
                return drive->ImageFind(path, {}, {});
        return fDemo->ImageFind(path, {}, {});
    }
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
    QString ImageCachePath() override { return {}; }
    bool FolderLumadexAvailable() override { return false; }
    bool FolderDemoAvailable() override { return true; }
    IKDfsFolderPtr FolderLumadex() override { return nullptr; }
    IKDfsFolderPtr FolderDemo() override { return fDemo; }
    void MarkStartupDrivesAsHidden() override {}
    void MarkStartupDrivesAsShown() override {}
    bool IsReadyToUse() override { return true; }
    QString OSpathToVpath(const QString&) override { return {}; }
    TOrderImagePtr ExternFile(const QString&) override { return nullptr; }
};

// A main frame whose "GUI Queue" runs when the test pumps, and that records
// the main events and the message boxes.
template <class Base>
class TWithGuiQueue : public Base {
public:
    struct TBox {
        QString icon, title, text;
        // Kept so that a test can press a button by calling its proc. Each may be empty.
        TThreadProc button1, button2, closed;
    };

    // The application instance is read while the frame is built, so the QCoreApplication must
    // exist before it.
    template <class... Args>
    explicit TWithGuiQueue(Args&&... args)
        : Base(std::forward<Args>(args)...)
        , fGui(QCoreApplication::instance(), this, QStringLiteral("GUI Queue"))
    {
    }

    // Base sees the call first and its result is dropped; the caller gets the task of fGui, which
    // waits there until the test pumps. The guiLock flag goes no further than Base.
    IThreadTaskPtr GuiQueueAddCall(const TThreadProc& proc, bool guiLock) override
    {
        Base::GuiQueueAddCall(proc, guiLock);
        return fGui.AddCall(proc);
    }
    void EventObservedRaise(TMainObservedEvent event, const TMainEventParam& param) override
    {
        // Base runs before the lock is taken, so anything it calls may raise another event or use
        // eventCount() without locking fEventsLock twice.
        Base::EventObservedRaise(event, param);
        std::scoped_lock locker(fEventsLock);
        fEvents.push_back(event);
    }
    int eventCount(TMainObservedEvent event)
    {
        std::scoped_lock locker(fEventsLock);
        return int(std::count(fEvents.begin(), fEvents.end(), event));
    }
    IMainPopupControllerPtr messageDlgCusto(const QString& iconName, const QString& title, const QString& text,
                                            const QString&, const TThreadProc& button1Proc, const QString&,
                                            const TThreadProc& button2Proc, bool, const TThreadProc& closedProc) override
    {
        // Base gets the texts but empty procs, so the test alone decides through fBoxes when a
        // button is pressed.
        Base::messageDlgCusto(iconName, title, text, {}, {}, {}, {}, false, {});
        fBoxes.push_back({iconName, title, text, button1Proc, button2Proc, closedProc});
        // An opaque handle: the queue only hands it back to popupClose.
        auto token = std::make_shared<int>(int(fBoxes.size()));
        // The aliasing constructor owns the int but shows its address as a controller. The pointer
        // may be compared and passed around, never dereferenced.
        return IMainPopupControllerPtr(token, reinterpret_cast<IMainPopupController*>(token.get()));
    }
    void popupClose(const IMainPopupControllerPtr& popup) override
    {
        Base::popupClose(popup);
        ++fClosed;
        // The handle is not matched to a box: the closed proc of the newest box runs. The box
        // stays in fBoxes, so the test can still examine it afterwards.
        if (!fBoxes.empty() && fBoxes.back().closed)
            fBoxes.back().closed();
    }
    QStringList imageSupportedOnlyExtList() override { return {QStringLiteral("*.jpg"), QStringLiteral("*.png")}; }

    // Runs the GUI queue and the events until pred holds (or times out).
    bool pumpUntil(const std::function<bool()>& pred, int timeoutMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        // The condition is tested before any work, so one that already holds returns true without
        // running a task. The time is checked once per round, which means a long task can overrun
        // the limit.
        while (!pred()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents();
            // Drains the queue until it reports nothing processed, so a task queued by another
            // task runs in the same round.
            while (fGui.onProcessTask()) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void pump(int ms = 50)
    {
        // The condition never holds, so this runs for the whole time given, and the false result
        // is expected.
        pumpUntil([]() { return false; }, ms);
    }

    TThreadTaskQueueWithoutThread fGui;
    std::mutex fEventsLock;
    std::vector<TMainObservedEvent> fEvents;
    std::vector<TBox> fBoxes;
    int fClosed = 0;
};
using TDataSourceMainFrame = TWithGuiQueue<TSourcesMainFrame>;

// A picture list that records what it is fed, in order ("start", "reset:N",
// picture ids, "end"). A hook may act inside a feed call.
class TRecordingTarget : public IDataSourceImgTarget {
public:
    void ImageFeedStart() override { add(QStringLiteral("start")); }
    void ImageFeedReset(TPhotoSourceGroupBy groupBy) override { add(QStringLiteral("reset:%1").arg(int(groupBy))); }
    std::shared_ptr<TKDguiVarSizeItemBase> ImageFeed(const IDataSourceImgRepositoryPtr& rep, TOrderImageBase* img) override
    {
        fInCall = true;
        // Logged before the hook runs, so onFeed already finds its picture in calls(). The hook
        // runs without fLock held and may therefore call calls() or clear().
        add(img->GetImageID());
        if (onFeed)
            onFeed(img);
        fInCall = false;
        return {};
    }
    void ImageFeedEnd() override { add(QStringLiteral("end")); }

    // A list of its own, never one sharing the recorded list's buffer: Qt
    // checks whether a list is shared with a load that orders nothing, so the
    // feed's next append could move the entries while the caller still reads
    // them through a plain copy, unseen by any lock.
    QStringList calls()
    {
        std::scoped_lock locker(fLock);
        QStringList copy;
        copy.reserve(fCalls.size());
        for (const QString& call : fCalls)
            copy.append(call);
        return copy;
    }
    int count(const QString& call) { return int(calls().count(call)); }
    // Tells pictures from the other entries by the colon in their id: "demo:/IMG_0000.JPG" is
    // kept, while "start", "end" and "reset:1" are dropped. Folder ids used with this list
    // therefore need a colon.
    QStringList pictures()
    {
        QStringList result;
        for (const QString& call : calls())
            if (call.contains(QLatin1Char(':')) && !call.startsWith(QLatin1String("reset:")))
                result << call;
        return result;
    }
    bool ended()
    {
        // Looks at the last entry alone, so a feed that starts again after an "end" counts as not
        // ended.
        const QStringList list = calls();
        return !list.isEmpty() && list.last() == QLatin1String("end");
    }
    void clear()
    {
        std::scoped_lock locker(fLock);
        fCalls.clear();
    }

    // Set it before the feed starts, since ImageFeed reads it without a lock.
    std::function<void(TOrderImageBase*)> onFeed;
    std::atomic<bool> fInCall{false};

private:
    void add(const QString& call)
    {
        std::scoped_lock locker(fLock);
        fCalls << call;
    }
    std::mutex fLock;
    QStringList fCalls;
};
