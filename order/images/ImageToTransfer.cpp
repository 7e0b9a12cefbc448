/*
 * Gives each picture its own upload path and holds it until the file is dropped. FTPFilepathGet
 * builds a name from quantity, time and channel, or FTPFilepathRestore takes back an earlier one;
 * both enter the path in sReserved, which all pictures of the process share, and in
 * fImageTransfoPath. FTPFilename, FTPFilepath and ImageFileSize read that field and raise while it
 * is empty. ImageTransfoReset, also run by the destructor, gives the name back and deletes the
 * file.
 */
#include "order/images/ImageToTransfer.h"

#include "foundation/core/AppException.h"
#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/trace/Trace.h"

#include "interfaces/main/MainFrame.h"
#include "order/core/PrintOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <mutex>

namespace {

std::mutex sClockLock;
std::function<QTime()> sClock;

QTime nameTime()
{
    // The clock runs with sClockLock held, so it must not call SetNameClock, which takes the same
    // non-recursive lock.
    std::lock_guard<std::mutex> lock(sClockLock);
    return sClock ? sClock() : QTime::currentTime();
}

// Paths handed out and not yet released: a name is taken from the moment it
// is given, not only once its file is written, so that two pictures named in
// the same millisecond never share a file.
std::mutex sReservedLock;
QSet<QString> sReserved;

void release(const QString& path)
{
    std::lock_guard<std::mutex> lock(sReservedLock);
    sReserved.remove(path);
}

} // namespace

TImageToTransfer::TImageToTransfer(QObject* parent) : TImageSource(parent) {}

TImageToTransfer::~TImageToTransfer()
{
    // An exception leaving the destructor would end the program, so a failed deletion is only
    // traced.
    try {
        ImageTransfoReset();
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TImageToTransfer.Destroy"), &e);
    }
}

int TImageToTransfer::GetImageChannelIdForFTPfileName()
{
    return GetImageChannelId();
}

void TImageToTransfer::ImageTransfoReset()
{
    if (fImageTransfoPath.isEmpty())
        return;
    // The field is emptied before the deletion, which may raise: after a failure the picture has
    // no name left and the next FTPFilepathGet picks a new one.
    const QString path = std::exchange(fImageTransfoPath, QString());
    release(path);
    if (QFile::exists(path))
        TFileTools::DeleteFileRequired(path);
}

QString TImageToTransfer::FTPFilepathGet(IMainFrame* main, bool bRawFmt)
{
    // bRawFmt counts only when the name is made; later calls return the stored path whatever they
    // pass.
    if (!fImageTransfoPath.isEmpty())
        return fImageTransfoPath;
    const QString folder = main->GetOrder()->tempFolderGet();
    QString ext;
    if (bRawFmt) {
        const QString suffix = QFileInfo(GetImageID()).suffix().toLower();
        ext = suffix.isEmpty() ? QStringLiteral(".jpg") : QLatin1Char('.') + suffix;
    } else {
        ext = transparencyAllowedForOutput() ? QStringLiteral(".png") : QStringLiteral(".jpg");
    }
    const QString prefix = GetImageEffectsRedEyes() ? QStringLiteral("YR_") : QString();
    const int channel = GetImageChannelIdForFTPfileName();
    const QString channelPart = channel > 0 ? Format(QStringLiteral("_CH%.3d"), {channel}) : QString();
    // A name already taken moves on by a millisecond (rather than waiting
    // for the clock), so the lab's name pattern holds and naming always ends.
    QTime time = nameTime();
    // Held from the test to the insertion, so two threads cannot both find the same name free.
    std::lock_guard<std::mutex> lock(sReservedLock);
    QString path;
    for (;;) {
        // Quantity 2 and channel 7 at 14:05:09.123 give 2_140509123_CH007.jpg, with YR_ in front
        // when GetImageEffectsRedEyes is true.
        const QString name = prefix + QString::number(GetImageQuantity()) + QLatin1Char('_')
                             + time.toString(QStringLiteral("HHmmsszzz")) + channelPart + ext;
        path = QDir(folder).filePath(name);
        if (!sReserved.contains(path) && !QFileInfo::exists(path))
            break;
        time = time.addMSecs(1);
    }
    sReserved.insert(path);
    fImageTransfoPath = path;
    return path;
}

bool TImageToTransfer::FTPFilepathRestore(IMainFrame* main, const QString& fileName)
{
    if (!fImageTransfoPath.isEmpty())
        return false;
    // The name comes from a stored file: a plain name of the folder only.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName.contains(QChar(0)))
        return false;
    const QString path = QDir(main->GetOrder()->tempFolderGet()).filePath(fileName);
    std::lock_guard<std::mutex> lock(sReservedLock);
    // Only a reservation refuses the name; a file already on disk does not, unlike in
    // FTPFilepathGet.
    if (sReserved.contains(path))
        return false;
    sReserved.insert(path);
    fImageTransfoPath = path;
    return true;
}

QString TImageToTransfer::FTPFilename() const
{
    if (fImageTransfoPath.isEmpty())
        throw EappBase(
            QStringLiteral("Unexpected call to TImageToTransfer.GetFTPFilename, ImageTransfo must be called before"));
    return QFileInfo(fImageTransfoPath).fileName();
}

QString TImageToTransfer::FTPFilepath() const
{
    if (fImageTransfoPath.isEmpty())
        throw EappBase(
            QStringLiteral("Unexpected call to TImageToTransfer.GetFTPFilepath, ImageTransfo must be called before"));
    return fImageTransfoPath;
}

int TImageToTransfer::ImageFileSize() const
{
    // Rounded down to whole KiB: 2047 bytes give 1.
    return int(TFileTools::FileSize(FTPFilepath()) / 1024);
}

void TImageToTransfer::SetNameClock(std::function<QTime()> clock)
{
    std::lock_guard<std::mutex> lock(sClockLock);
    sClock = std::move(clock);
}
