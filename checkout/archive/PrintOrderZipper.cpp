/*
 * Saves an order with its pictures as one zip archive and unpacks such an archive again, through
 * libzip. A save opens the output, writes the order file while ImageToSave adds the pictures and
 * rewrites their ids, and ends in ZipClose, where libzip reads the added files and writes the
 * archive. The temporary order file and picture copies must therefore stay until that close. A
 * load checks the whole list of entries, unpacks beside the unpack folder, swaps the folders and
 * only then has the window load the order. Progress steps also serve as the points where the
 * running task can be stopped.
 */
#include "checkout/archive/PrintOrderZipper.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/settings/ConfigInfo.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/Commande2.h"
#include "order/backup/OrderBackup.h"
#include "order/core/PrintOrder.h"
#include "order/images/OrderImageBase.h"
#include "platform/gui/FileDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>

namespace {

TLangText ltxtInvalidQdrArchive(QStringLiteral(u"Invalid QDR archive file"));
TLangText ltxtInvalidQdrArchive2(QStringLiteral(u"Invalid QDR archive file(2)"));
TLangText ltxtArchiveRefused(QStringLiteral(u"This order archive cannot be opened: %s"));
TLangText ltxtArchiveUnreadable(QStringLiteral(u"The order archive \"%0:s\" cannot be read: %1:s"));

const QString kQdzExt = QStringLiteral(".qdz");
const QString kKdoExt = QStringLiteral(".kdo");

QString zipError(zip_t* archive)
{
    // The text belongs to the archive handle, so callers must read it before the handle is
    // discarded.
    return archive != nullptr ? QString::fromUtf8(zip_strerror(archive)) : QString();
}

QWidget* dialogParent(IMainFrame* main)
{
    return main != nullptr ? dynamic_cast<QWidget*>(main) : nullptr;
}

QString archiveFolder(IMainFrame* main)
{
    return main->Config()->CalcOrderArchivePath();
}

// A hostile entry: the whole archive is refused and nothing is written.
[[noreturn]] void refuse(const QString& reason, const QString& entry)
{
    warnTrace(QStringLiteral("TPrintOrderZipper.extractAll: archive refused: %s: \"%s\""), {reason, entry});
    throw EUser(ltxtArchiveRefused.Text({reason}));
}

// The lower-case extension with its point.
QString lowerExt(const QString& name)
{
    // The folder part is cut off first, so a point in a folder name does not count: "a.b/readme"
    // gives an empty text, "a/Order.KDO" gives ".kdo".
    const QString file = name.section(QLatin1Char('/'), -1);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : file.mid(dot).toLower();
}

} // namespace

QString TPrintOrderZipper::IdPrefix()
{
    return QStringLiteral("qdz:") + QDir::separator();
}

TPrintOrderZipper::TPrintOrderZipper(IMainFrame* main, TProgressCb progressCb)
    : fMain(main), fProgressCb(std::move(progressCb))
{
}

TPrintOrderZipper::~TPrintOrderZipper()
{
    // An archive still open here is discarded, not written, so a save broken off by an exception
    // leaves the target file as it was. No exception may leave a destructor, hence the trace.
    try {
        ZipFree();
    } catch (const std::exception& e) {
        fatalTrace(QStringLiteral("TPrintOrderZipper.Destroy"), &e);
    }
}

// ---- class operations ---------------------------------------------------------

QString TPrintOrderZipper::archiveOrder(IMainFrame* main, const TProgressCb& progressCb)
{
    // The number of the first sent lab order names the archive, so an order without one cannot be
    // archived.
    TPrintOrder* order = main->GetOrder();
    if (order == nullptr || order->FirstSentLabOrder() == nullptr)
        throw EappBase(QStringLiteral("TPrintOrderZipper.archiveOrder: no lab order sent"));
    // The number comes from the shop: it names a file only when it is a plain name.
    const QString path = TFileTools::SafeJoin(archiveFolder(main), order->FirstSentLabOrder()->Numero() + kQdzExt);
    // An archive that replaces one of the same number adds no file.
    if (!QFileInfo::exists(path))
        archiveClean(main);
    TPrintOrderZipper zipper(main, progressCb);
    // archiveClean accepts a missing folder, but the close needs it to exist to write the archive
    // there.
    TFileTools::MakeDirRec(archiveFolder(main));
    zipper.setOutputPath(path);
    zipper.writeCurrentOrder();
    return path;
}

bool TPrintOrderZipper::archiveExists(IMainFrame* main, const QString& orderNumber)
{
    return !archiveFileName(main, orderNumber).isEmpty();
}

QString TPrintOrderZipper::archiveFileName(IMainFrame* main, const QString& orderNumber)
{
    // The number is joined to the folder without a further check below, so one that is not a plain
    // file name counts as having no archive.
    if (!TFileTools::IsSafeName(orderNumber + kQdzExt))
        return QString();
    const QDir folder(archiveFolder(main));
    // When both kinds exist for one number, the .qdz archive is found before the .kdo file.
    for (const QString& ext : {kQdzExt, kKdoExt}) {
        const QString path = folder.filePath(orderNumber + ext);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

void TPrintOrderZipper::archiveClean(IMainFrame* main)
{
    // Cleaning must not prevent the new archive: an exception ends the clean-up and is only
    // traced.
    try {
        const QString folder = archiveFolder(main);
        if (!QFileInfo(folder).isDir())
            return;
        // Only archives count, oldest first: order numbers of different
        // lengths do not sort by age, and other files are not ours to delete.
        QFileInfoList files;
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden))
            if (info.suffix().toLower() == QLatin1String("qdz") || info.suffix().toLower() == QLatin1String("kdo"))
                files << info;
        if (files.size() < ArchiveFilesMax)
            return;
        std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
            // Files of the same time are ordered by name, which keeps the order definite.
            const QDateTime ta = a.lastModified(), tb = b.lastModified();
            return ta != tb ? ta < tb : a.fileName() < b.fileName();
        });
        // Leaves room for the archive about to be written: with a limit of 100, 100 files lose one
        // and 103 files lose four, so 99 remain.
        const qsizetype toDelete = files.size() - ArchiveFilesMax + 1;
        for (qsizetype i = 0; i < toDelete; ++i)
            TFileTools::DeleteFileRequired(files[i].absoluteFilePath());
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TPrintOrderZipper.archiveClean"), &e);
    }
}

bool TPrintOrderZipper::isZipperFile(const QString& path)
{
    // Judges by the name alone, in either letter case; the content is checked when the archive is
    // opened and unpacked.
    return path.toLower().endsWith(kQdzExt);
}

void TPrintOrderZipper::saveOrder(IMainFrame* main, const QString& path, const TProgressCb& progressCb)
{
    TPrintOrderZipper zipper(main, progressCb);
    zipper.setOutputPath(path);
    zipper.writeCurrentOrder();
}

void TPrintOrderZipper::loadOrder(IMainFrame* main, const QString& path, const TProgressCb& progressCb)
{
    QString orderPath;
    {
        // The inner block ends the zipper, and with it the open archive, before the window loads
        // the unpacked order.
        TPrintOrderZipper zipper(main, progressCb);
        zipper.setInputPath(path);
        orderPath = zipper.extractAll();
    }
    main->orderLoad(orderPath);
}

QString TPrintOrderZipper::saveDialogPath(const QString& chosen)
{
    // An empty choice stays empty so that the caller can tell that no file was chosen. "Order.QDZ"
    // is kept, while "order.kdo" becomes "order.kdo.qdz".
    if (chosen.isEmpty())
        return QString();
    return isZipperFile(chosen) ? chosen : chosen + kQdzExt;
}

QString TPrintOrderZipper::saveOrderDialog(IMainFrame* main)
{
    const QString filter = ltxtQDROrderBackupQdz.Text();
    return saveDialogPath(platform::getSaveFileName(dialogParent(main), QString(), platform::documentsFolder(), filter));
}

QString TPrintOrderZipper::loadOrderDialog(IMainFrame* main)
{
    // An archive or a plain order file.
    QString filter = ltxtQDROrderBackupQdz.Text();
    // Both extensions go into one pattern, so archives and order files show together; a text
    // without the expected pattern gets it appended.
    if (filter.contains(QLatin1String("(*.qdz)")))
        filter.replace(QLatin1String("(*.qdz)"), QLatin1String("(*.qdz *.kdo)"));
    else
        filter += QLatin1String(" (*.qdz *.kdo)");
    return platform::getOpenFileName(dialogParent(main), QString(), platform::documentsFolder(), filter);
}

// ---- one save or load -----------------------------------------------------------

void TPrintOrderZipper::setOutputPath(const QString& path)
{
    if (fZipFile != nullptr)
        throw EappBase(QStringLiteral("TPrintOrderZipper.setOutputPath: zip already open"));
    int error = 0;
    // Truncating only means that the archive starts without entries; the file on disk is not
    // changed before zip_close.
    fZipFile = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (fZipFile == nullptr) {
        // A failed open gives no handle to ask, so the reason is made from the error code, and
        // copied before the error object is released.
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const QString reason = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw EFileError(QStringLiteral("TPrintOrderZipper.setOutputPath: cannot create \"%1\": %2").arg(path, reason));
    }
    fWriting = true;
}

void TPrintOrderZipper::setInputPath(const QString& path)
{
    if (fZipFile != nullptr)
        throw EappBase(QStringLiteral("TPrintOrderZipper.setInputPath: zip already open"));
    int error = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, so an archive whose structure
    // contradicts itself already fails here, before any entry is looked at.
    fZipFile = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (fZipFile == nullptr) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const QString reason = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw EUser(ltxtArchiveUnreadable.Text({QFileInfo(path).fileName(), reason}));
    }
    // With this false, ZipAdd and ImageToSave throw, and ZipClose discards the handle instead of
    // writing.
    fWriting = false;
}

QString TPrintOrderZipper::tempKdoPath()
{
    // Chooses the first free name once and keeps it until ZipFree: if order-1.kdo exists, the
    // result is order-2.kdo. Existing order files in the folder, such as that of an unpacked
    // order, are thus not overwritten. Only the name is made here, not the file.
    if (fTempKdoPath.isEmpty()) {
        const QString folder = TFileTools::MakeDirRec(fMain->Config()->CalcZipperPath());
        for (int n = 1;; ++n) {
            const QString path = QDir(folder).filePath(QStringLiteral("order-%1.kdo").arg(n));
            if (!QFileInfo::exists(path)) {
                fTempKdoPath = path;
                break;
            }
        }
    }
    return fTempKdoPath;
}

void TPrintOrderZipper::writeCurrentOrder()
{
    TPrintOrder* order = fMain->GetOrder();
    if (order == nullptr)
        throw EappBase(QStringLiteral("TPrintOrderZipper.saveOrder: no order"));
    const QString kdo = tempKdoPath();
    // One step per picture added, one per picture written at the close.
    progressStepMax(2 * order->GetImageUsedCount());
    // ImageToSave receives the id by reference and changes it to the picture's name in the
    // archive. The order file itself joins the zip only in ZipClose, after ForceSave has finished
    // with it.
    TOrderBackup::ForceSave(*order, kdo, [this](TOrderImageBase& picture, QString& id, QString& label, QString& data) {
        ImageToSave(picture, id, label, data);
    });
    ZipClose();
}

void TPrintOrderZipper::ZipClose()
{
    // A repeated close does nothing.
    if (fZipFile == nullptr)
        return;
    // Last stop check before the long write; if it throws, the archive is still open and is
    // discarded by the destructor.
    progressNotif();
    if (fWriting) {
        if (!fTempKdoPath.isEmpty() && QFileInfo::exists(fTempKdoPath))
            ZipAdd(fTempKdoPath, OrderEntryName());
        // Marks where adding ended; closeProgress counts the steps of the write from here.
        fStepAdded = fStep;
        // Both callbacks get this object as their state. The precision 0.01 limits progress calls
        // to changes of about one percent.
        zip_register_progress_callback_with_state(fZipFile, 0.01, &TPrintOrderZipper::closeProgress, nullptr, this);
        zip_register_cancel_callback_with_state(fZipFile, &TPrintOrderZipper::closeCancel, nullptr, this);
        // libzip leaves the handle open when the close fails, so the reason is read first and
        // ZipFree then discards it. A cancelled write also arrives here, which is why the stop is
        // checked before the file error is thrown.
        if (zip_close(fZipFile) != 0) {
            const QString reason = zipError(fZipFile);
            ZipFree(); // discards: the target stays as it was
            fMain->TaskCheckStop();
            throw EFileError(QStringLiteral("TPrintOrderZipper.ZipClose: ") + reason);
        }
    } else {
        zip_discard(fZipFile);
    }
    // The handle is already released at this point and must not be discarded again by ZipFree,
    // which now removes the temporary files that the close needed.
    fZipFile = nullptr;
    ZipFree();
}

void TPrintOrderZipper::ZipFree()
{
    // Serves the normal end, the failed close and the destructor. Each part is cleared once
    // released, so a second call finds nothing to do. Discarding an archive reads no added files,
    // so the order file may go first.
    if (!fTempKdoPath.isEmpty()) {
        QFile::remove(fTempKdoPath);
        fTempKdoPath.clear();
    }
    if (fZipFile != nullptr) {
        zip_discard(fZipFile);
        fZipFile = nullptr;
    }
    // Destroying the QTemporaryDir removes the folder with the picture copies.
    fCopies.reset();
}

void TPrintOrderZipper::closeProgress(zip*, double done, void* self)
{
    // Called by libzip while it writes; nothing may leave here.
    auto* zipper = static_cast<TPrintOrderZipper*>(self);
    // Spreads libzip's fraction over the steps left after adding. With 10 steps, 5 of them added,
    // and done at 0.5, written is 2 and the step becomes 7, thus 70 percent.
    const int written = static_cast<int>(done * (zipper->fStepMax - zipper->fStepAdded));
    if (zipper->fStepAdded + written == zipper->fStep)
        return;
    zipper->fStep = zipper->fStepAdded + written;
    // The callback is called directly, not through progressNotif, whose stop check could throw
    // through libzip's C code. Stopping during the write goes through closeCancel instead.
    try {
        if (zipper->fProgressCb)
            zipper->fProgressCb(*zipper);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TPrintOrderZipper.ZipClose: progress"), &e);
    }
}

int TPrintOrderZipper::closeCancel(zip*, void* self)
{
    // A non-zero result makes zip_close give up and report failure to ZipClose.
    return static_cast<TPrintOrderZipper*>(self)->fMain->TaskShouldStop() ? 1 : 0;
}

void TPrintOrderZipper::progressStepMax(int n)
{
    fStepMax = n;
    progressNotif();
}

void TPrintOrderZipper::progressInc(int n)
{
    fStep += n;
    progressNotif();
}

void TPrintOrderZipper::progressNotif()
{
    // The stop check comes first and also runs without a progress callback, so every counted step
    // can end the task.
    fMain->TaskCheckStop();
    if (fProgressCb)
        fProgressCb(*this);
}

int TPrintOrderZipper::ProgressPercent() const
{
    // A total of zero gives 0 instead of a division by zero, and steps beyond the total stay at
    // 100. Otherwise the result is rounded down: 3 of 7 gives 42. The 64-bit product cannot
    // overflow.
    if (fStepMax <= 0)
        return 0;
    if (fStep >= fStepMax)
        return 100;
    return static_cast<int>(qint64(fStep) * 100 / fStepMax);
}

void TPrintOrderZipper::ImageToSave(TOrderImageBase& picture, QString& id, QString& /*label*/, QString& /*data*/)
{
    if (fZipFile == nullptr || !fWriting)
        throw EappBase(QStringLiteral("TPrintOrderZipper.ImageToSave: zip file not opened"));
    // A picture used several times is stored once: later uses get the id of the first entry and
    // count no further step.
    const auto known = fDicoImgIn.find(&picture);
    if (known != fDicoImgIn.end()) {
        id = IdPrefix() + known->second;
        return;
    }
    QString base;
    // Cuts at both kinds of separator, whatever the platform: "C:\pics\a.jpg" and "qdz:/a.jpg"
    // both give "a.jpg".
    const QString filePart = id.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (!filePart.isEmpty())
        base = TAppTools::CleanFileName(filePart, cfnm_Xreplace);
    // An empty or unusable name becomes "picture", with the old extension if there is one.
    if (!TFileTools::IsSafeName(base))
        base = QStringLiteral("picture") + lowerExt(base);
    // A point in first place starts no extension, so for ".jpg" the whole name is the stem.
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot <= 0 ? base : base.left(dot);
    const QString ext = dot <= 0 ? QString() : base.mid(dot);
    QString name = base;
    // Different pictures may share a file name: the second "a.jpg" becomes "a-1.jpg", the third
    // "a-2.jpg". The name of the order entry is reserved in the same way, since ZipClose adds it
    // last.
    for (int counter = 1; fDicoImgZip.contains(name) || name == OrderEntryName(); ++counter)
        name = QStringLiteral("%1-%2%3").arg(stem).arg(counter).arg(ext);
    // One map finds names already taken, the other finds the name of a picture already added; both
    // must be filled together.
    fDicoImgZip.insert(name, &picture);
    fDicoImgIn.emplace(&picture, name);
    id = IdPrefix() + name;
    // A picture kept as a file adds itself to the zip. Any other is first copied to a file,
    // because ZipAdd takes a path, and that copy must stay until the close.
    if (auto* file = dynamic_cast<TOrderImageFile*>(&picture)) {
        file->AddToZipper(*this, name);
    } else {
        const QString copy = GetTempPathFor(name);
        picture.CopyToFile(copy);
        ZipAdd(copy, name);
    }
    progressInc(1);
}

QString TPrintOrderZipper::GetTempPathFor(const QString& name)
{
    // The folder is made at the first copy and shared by the rest of the save. QTemporaryDir
    // replaces the X characters to make a name of its own, so saves running side by side do not
    // mix their copies.
    if (!fCopies) {
        const QString temp = TFileTools::MakeDirRec(fMain->Config()->CalcTempPath());
        fCopies = std::make_unique<QTemporaryDir>(QDir(temp).filePath(QStringLiteral("qdz-XXXXXX")));
        if (!fCopies->isValid())
            throw EFileError(QStringLiteral("TPrintOrderZipper.GetTempPathFor: ") + fCopies->errorString());
    }
    return TFileTools::SafeJoin(fCopies->path(), name.section(QLatin1Char('/'), -1));
}

void TPrintOrderZipper::ZipAdd(const QString& filePath, const QString& nameInZip)
{
    if (fZipFile == nullptr || !fWriting)
        throw EappBase(QStringLiteral("TPrintOrderZipper.ZipAdd: zip file not opened"));
    // This only notes the path, from offset 0 to the end of the file; the content is read in
    // zip_close. The file must neither change nor vanish before that.
    zip_source_t* source = zip_source_file(fZipFile, QFile::encodeName(filePath).constData(), 0, -1);
    if (source == nullptr)
        throw EFileError(QStringLiteral("TPrintOrderZipper.ZipAdd: \"%1\": %2").arg(filePath, zipError(fZipFile)));
    // On success the archive owns the source; on failure it still belongs to this method and must
    // be freed. A name already in the archive is an error, as overwriting is not asked for.
    const zip_int64_t index = zip_file_add(fZipFile, nameInZip.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        throw EFileError(QStringLiteral("TPrintOrderZipper.ZipAdd: \"%1\": %2").arg(nameInZip, zipError(fZipFile)));
    }
    // Level 0 selects libzip's default deflate level, not storage without compression.
    zip_set_file_compression(fZipFile, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
}

std::vector<TPrintOrderZipper::TEntry> TPrintOrderZipper::checkedEntries()
{
    // Goes through the archive's directory only, so extractAll can refuse an archive before it
    // touches the disk. A negative count is refused too.
    const zip_int64_t count = zip_get_num_entries(fZipFile, 0);
    if (count < 0 || count > EntriesMax)
        refuse(QStringLiteral("too many entries"), QString::number(count));
    std::vector<TEntry> entries;
    entries.reserve(static_cast<size_t>(count));
    QSet<QString> names;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(fZipFile, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            refuse(QStringLiteral("unreadable entry"), QString::number(i));
        const QByteArray raw(st.name);
        QString name = QString::fromUtf8(raw);
        if (name.isEmpty() || raw.contains('\0'))
            refuse(QStringLiteral("entry without name"), name);
        // Backslash and colon are refused on every platform because Windows reads them as a
        // separator and a drive mark, as in "C:x".
        if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
            refuse(QStringLiteral("absolute entry name"), name);
        // A trailing slash marks a folder. It is removed so that "a/" and "a" meet as duplicates
        // below and the split yields no empty last part.
        const bool folder = name.endsWith(QLatin1Char('/'));
        if (folder)
            name.chop(1);
        // Refuses names such as "a//b", "./a" and "a/../../b", so each remaining name leads to a
        // place below the unpack folder.
        for (const QString& part : name.split(QLatin1Char('/')))
            if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
                refuse(QStringLiteral("entry outside the archive's folder"), name);
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(fZipFile, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) == 0
            && opsys == ZIP_OPSYS_UNIX) {
            // Archives made on Unix keep the file mode in the upper 16 bits. A symbolic link, for
            // example 0xA1FF0000, gives type 0xA000 and is refused; type 0 means that none was
            // recorded and is accepted.
            const unsigned type = (attributes >> 16) & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR)
                refuse(QStringLiteral("link or special file"), name);
        }
        if (names.contains(name))
            refuse(QStringLiteral("duplicate entry"), name);
        names.insert(name);
        // An entry without a recorded size counts as 0 bytes, so extractAll refuses it as soon as
        // it yields data. A size too big for the signed type turns negative and is caught by the
        // next test.
        const qint64 size = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : 0;
        if (size < 0 || size > EntryBytesMax)
            refuse(QStringLiteral("entry too large"), name);
        // The sum is tested after each entry, so it never grows beyond the limit by more than one
        // permitted entry.
        total += size;
        if (total > TotalBytesMax)
            refuse(QStringLiteral("archive too large"), name);
        entries.push_back({i, name, folder, size});
    }
    // A file may not also be the folder of another entry.
    for (const TEntry& entry : entries) {
        // Walks up the parents: "a/b/c.jpg" looks for files named "a/b" and then "a". It needs the
        // finished list, since the file may come after the entry that lies inside it.
        QString parent = entry.name;
        while (parent.contains(QLatin1Char('/'))) {
            parent = parent.section(QLatin1Char('/'), 0, -2);
            for (const TEntry& other : entries)
                if (!other.folder && other.name == parent)
                    refuse(QStringLiteral("entry inside a file"), entry.name);
        }
    }
    return entries;
}

QString TPrintOrderZipper::extractAll()
{
    if (fZipFile == nullptr || fWriting)
        throw EappBase(QStringLiteral("TPrintOrderZipper.extractAll: zip file not opened"));
    // Nothing on disk has been changed yet, so a refusal here needs no clean-up.
    const std::vector<TEntry> entries = checkedEntries();
    progressStepMax(static_cast<int>(entries.size()));

    // cleanPath drops a trailing slash; otherwise adding ".new" would name a folder inside the
    // unpack folder instead of one beside it.
    const QString unpack = QDir::cleanPath(fMain->Config()->CalcZipperPath());
    // This folder is deleted as a whole further down, so an empty path or the root must stop the
    // load here.
    if (unpack.isEmpty() || unpack == QLatin1String("/"))
        throw EappBase(QStringLiteral("TPrintOrderZipper.extractAll: no unpack folder"));
    // Unpacked beside the unpack folder and put in its place once whole: a
    // damaged archive leaves the pictures of the current order where they are.
    const QString staging = unpack + QStringLiteral(".new");
    // Remains of an interrupted load would make the creation of new files fail. The link test is
    // needed as well because exists() is false for a link whose target is gone.
    if (QFileInfo(staging).exists() || QFileInfo(staging).isSymLink())
        TFileTools::DeleteDirRec(staging);
    TFileTools::MakeDirRec(staging);
    const QDir stagingDir(staging);
    QString orderEntry;
    try {
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        for (const TEntry& entry : entries) {
            if (entry.folder) {
                TFileTools::MakeDirRec(stagingDir.filePath(entry.name));
                progressInc(1);
                continue;
            }
            // If there are several .kdo entries, the last one in the archive is taken as the
            // order.
            if (lowerExt(entry.name) == kKdoExt)
                orderEntry = entry.name;
            const QString target = stagingDir.filePath(entry.name);
            // Archives need not list their folders as entries, so the parent folder is made for
            // each file.
            TFileTools::MakeDirRec(QFileInfo(target).absolutePath());
            QFile out(target);
            // The folder is new and holds no link: a file that exists is a fault.
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                throw EFileError(QStringLiteral("TPrintOrderZipper.extractAll: cannot write \"%1\": %2")
                                     .arg(target, out.errorString()));
            zip_file_t* in = zip_fopen_index(fZipFile, static_cast<zip_uint64_t>(entry.index), 0);
            if (in == nullptr)
                throw EUser(ltxtArchiveRefused.Text({entry.name + QStringLiteral(": ") + zipError(fZipFile)}));
            qint64 written = 0;
            for (;;) {
                const zip_int64_t got = zip_fread(in, buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
                if (got < 0) {
                    const QString reason = QString::fromUtf8(zip_file_strerror(in));
                    zip_fclose(in);
                    throw EUser(ltxtArchiveRefused.Text({entry.name + QStringLiteral(": ") + reason}));
                }
                if (got == 0)
                    break;
                written += got;
                // Tested before the block is written, so no file grows beyond its declared size
                // and the limits set in checkedEntries hold for the real data too. With 100000
                // bytes declared, blocks of 65536 and 34464 pass; one more byte is refused.
                if (written > entry.size) {
                    zip_fclose(in);
                    refuse(QStringLiteral("entry larger than declared"), entry.name);
                }
                if (out.write(buffer.constData(), got) != got) {
                    zip_fclose(in);
                    throw EFileError(QStringLiteral("TPrintOrderZipper.extractAll: cannot write \"%1\": %2")
                                         .arg(target, out.errorString()));
                }
            }
            zip_fclose(in);
            if (written != entry.size)
                refuse(QStringLiteral("entry shorter than declared"), entry.name);
            // QFile buffers its output, so a full disk may show only here; the flush reports it
            // before the file is closed.
            if (!out.flush())
                throw EFileError(QStringLiteral("TPrintOrderZipper.extractAll: cannot write \"%1\": %2")
                                     .arg(target, out.errorString()));
            out.close();
            progressInc(1);
        }
        if (orderEntry.isEmpty())
            throw EUser(ltxtInvalidQdrArchive);
    } catch (...) {
        // Runs for any exception, a stop raised by progressInc included. A failure of the clean-up
        // is only traced, so that the caller receives the original exception.
        try {
            TFileTools::DeleteDirRec(staging);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TPrintOrderZipper.extractAll"), &e);
        }
        throw;
    }
    // The previous unpacked order goes; a failure there is only traced.
    try {
        if (QFileInfo(unpack).exists() || QFileInfo(unpack).isSymLink())
            TFileTools::DeleteDirRec(unpack);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TPrintOrderZipper.extractAll"), &e);
    }
    // The rename needs the old folder out of the way: if it could not be deleted above, the load
    // normally fails here and the staging folder stays until the next load removes it.
    if (!QDir().rename(staging, unpack))
        throw EFileError(QStringLiteral("TPrintOrderZipper.extractAll: cannot move \"%1\" to \"%2\"").arg(staging, unpack));
    const QString orderPath = QDir(unpack).filePath(orderEntry);
    // Confirms that the order file is present under the final path before that path is given to
    // the window.
    if (!QFileInfo(orderPath).isFile())
        throw EUser(ltxtInvalidQdrArchive2);
    return orderPath;
}
