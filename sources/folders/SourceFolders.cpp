/*
 * Sets up the root folders of four picture sources and turns stored archive ids back into files.
 * The demo, gallery and Bluetooth roots hand their settings to the shared family root, which
 * creates their folders and pictures. The archive root stays out of browsing: its pictures are
 * reached by path through absPathOfId, and both methods that make one give up when that returns an
 * empty string.
 */
#include "sources/folders/SourceFolders.h"

#include "foundation/lang/LangTexts.h"
#include "interfaces/main/MainFrame.h"

#include <QDir>
#include <QFileInfo>

TKDfsFolderDemoRoot::TKDfsFolderDemoRoot(IMainFrame* mainFrame, const QString& subId, const QString& diskPath)
    : TKDfsFolderFamilyRoot(mainFrame, subId, diskPath, &ltxtDemoImages, 12)
{
}

TKDfsFolderLumadexRoot::TKDfsFolderLumadexRoot(IMainFrame* mainFrame, const QString& subId, const QString& diskPath)
    : TKDfsFolderFamilyRoot(mainFrame, subId, diskPath, &ltxtPhotographerGallery, 12)
{
}

TKDfsFolderBluetoothRoot::TKDfsFolderBluetoothRoot(IMainFrame* mainFrame, const QString& subId)
    : TKDfsFolderFamilyRoot(mainFrame, subId, mainFrame ? mainFrame->BluetoothPath() : QString(), nullptr, 10)
{
}

bool TKDfsFolderBluetoothRoot::IsVisible()
{
    // An empty disk path falls back to the sub id, which is no real folder.
    if (fdiskPath.isEmpty() || fdiskPath == fsubId || !QFileInfo(fdiskPath).isDir())
        return false;
    return imagesInSubFolders(fdiskPath);
}

QString TKDfsZipperImage::GetImageLabel()
{
    // With no label set, the file name loses just its last suffix: a.b.jpg gives a.b.
    if (fimglabel.isEmpty())
        return QFileInfo(fimgpath).completeBaseName();
    return fimglabel;
}

QString TKDfsZipperImage::GetImagePathForSort()
{
    QString label = GetImageLabel();
    // A separator inside the label would look like a folder level in the sort path, so the label
    // a/b ends up as qdz:/a%_%b.
    label.replace(TKDfsFolderBase::Separator, QStringLiteral("%_%"));
    return TKDfsFolderZipperRoot::SubId() + TKDfsFolderBase::Separator + label;
}

QString TKDfsZipperImage::GetImageSubPathForSort()
{
    return TKDfsFolderZipperRoot::SubId();
}

TKDfsFolderZipperRoot::TKDfsFolderZipperRoot(IMainFrame* mainFrame, const QString& zipperPath)
    : TKDfsFolderDiskRoot(mainFrame, SubId(), QString(), &ltxtQDZFiles, -1), fZipperPath(zipperPath)
{
}

IKDfsFolderPtr TKDfsFolderZipperRoot::onFolderCreate(const QString& subId)
{
    Q_UNUSED(subId);
    throw EappBase(QStringLiteral("TKDfsFolderZipperRoot.onFolderCreate: not supported"));
}

QString TKDfsFolderZipperRoot::absPathOfId(const QString& id) const
{
    QString rest = id;
    if (rest.startsWith(SubId()))
        rest = rest.mid(SubId().size());
    // Both qdz:/a/b.jpg and a/b.jpg come out as a/b.jpg. One separator at most is dropped, so a
    // further one is still there for the path check.
    if (rest.startsWith(Separator))
        rest = rest.mid(1);
    // The ids come from an order archive anyone may hand over.
    if (fZipperPath.isEmpty() || !TKDfsFolderDisk::IsSafeRelativePath(rest))
        return {};
    return QDir(fZipperPath).filePath(rest);
}

TOrderImagePtr TKDfsFolderZipperRoot::onImageCreate(const QString& name)
{
    const QString path = absPathOfId(name);
    if (path.isEmpty())
        return nullptr;
    return std::make_unique<TKDfsZipperImage>(SubId() + Separator + name, path);
}

TOrderImagePtr TKDfsFolderZipperRoot::ImageFind(const QString& path, const QString& label, const QString& data)
{
    Q_UNUSED(data);
    if (path.isEmpty())
        return nullptr;
    const QString file = absPathOfId(path);
    // Unlike onImageCreate, a lookup also needs the file to exist, since a stored path may name
    // one that is gone.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return nullptr;
    auto img = std::make_unique<TKDfsZipperImage>(SubId() + Separator + path, file);
    img->setImageLabel(label);
    return img;
}
