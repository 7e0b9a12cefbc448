#pragma once
// Four picture sources that are plain disk folders with a place and a
// picture class of their own, so that the order and the screens can tell
// where a picture came from:
//
//   demo:     the demo pictures shipped with the program   (TImageDemo)
//   gallery:  the photographer gallery of a kiosk          (TImageLumadex)
//   bt:       the folder Bluetooth transfers arrive in      (TImageBluetooth)
//   qdz:      the folder an order archive is unpacked into (TKDfsZipperImage)
//
// Each root derives from its family's folder class, so folders and pictures
// found below it are of the family too. The stored ids that reach these
// roots come from order files: the disk lookups refuse any path that would
// leave the root's folder.

#include "sources/disk/KDfsFolderDisk.h"

class TImageDemo : public TOrderImageFile {
    Q_OBJECT
public:
    using TOrderImageFile::TOrderImageFile;
};

class TImageLumadex : public TOrderImageFile {
    Q_OBJECT
public:
    using TOrderImageFile::TOrderImageFile;
    bool GetIsImageLumadex() override { return true; }
};

class TImageBluetooth : public TOrderImageFile {
    Q_OBJECT
public:
    using TOrderImageFile::TOrderImageFile;
};

// A disk folder whose sub-folders and pictures are of the family F / I.
template <class I>
class TKDfsFolderFamily : public TKDfsFolderDisk {
public:
    using TKDfsFolderDisk::TKDfsFolderDisk;
    IKDfsFolderPtr onFolderCreate(const QString& subId) override
    {
        return std::make_shared<TKDfsFolderFamily<I>>(fMainFrame, self(), subId, QString());
    }
    TOrderImagePtr onImageCreate(const QString& name) override
    {
        return std::make_unique<I>(absId(name), absPath(name));
    }
};

using TKDfsFolderDemo = TKDfsFolderFamily<TImageDemo>;
using TKDfsFolderLumadex = TKDfsFolderFamily<TImageLumadex>;
using TKDfsFolderBluetooth = TKDfsFolderFamily<TImageBluetooth>;

template <class I>
class TKDfsFolderFamilyRoot : public TKDfsFolderDiskRoot {
public:
    TKDfsFolderFamilyRoot(IMainFrame* mainFrame, const QString& subId, const QString& diskPath,
                          const TLangText* label, int icon)
        : TKDfsFolderDiskRoot(mainFrame, subId, diskPath, label, icon)
    {
    }
    IKDfsFolderPtr onFolderCreate(const QString& subId) override
    {
        return std::make_shared<TKDfsFolderFamily<I>>(fMainFrame, self(), subId, QString());
    }
    TOrderImagePtr onImageCreate(const QString& name) override
    {
        return std::make_unique<I>(absId(name), absPath(name));
    }
    QString fmxStyle() override { return QStringLiteral("TreeViewItemImgUsbRootStyle1"); }
};

class TKDfsFolderDemoRoot : public TKDfsFolderFamilyRoot<TImageDemo> {
public:
    TKDfsFolderDemoRoot(IMainFrame* mainFrame, const QString& subId, const QString& diskPath);
};

class TKDfsFolderLumadexRoot : public TKDfsFolderFamilyRoot<TImageLumadex> {
public:
    TKDfsFolderLumadexRoot(IMainFrame* mainFrame, const QString& subId, const QString& diskPath);
};

// Visible only once a picture arrived below its folder (the main frame's
// BluetoothPath).
class TKDfsFolderBluetoothRoot : public TKDfsFolderFamilyRoot<TImageBluetooth> {
public:
    TKDfsFolderBluetoothRoot(IMainFrame* mainFrame, const QString& subId);
    QString folderLabel() override { return QStringLiteral("Bluetooth"); }
    bool IsVisible() override;
    bool HasImagesInSubFolders() override { return true; }
};

class TKDfsZipperImage : public TOrderImageFile {
    Q_OBJECT
public:
    using TOrderImageFile::TOrderImageFile;
    void setImageLabel(const QString& label) { fimglabel = label; }
    QString GetImageLabel() override;
    QString GetImagePathForSort() override;
    QString GetImageSubPathForSort() override;

private:
    QString fimglabel;
};

// The unpacked order archive: never browsed, a single level, found again
// by the path below the archive folder (CalcZipperPath of the settings).
class TKDfsFolderZipperRoot : public TKDfsFolderDiskRoot {
public:
    static QString SubId() { return QStringLiteral("qdz:"); }
    explicit TKDfsFolderZipperRoot(IMainFrame* mainFrame, const QString& zipperPath);

    bool IsVisible() override { return false; }
    IKDfsFolderPtr FolderFind(const QString&) override { return nullptr; }
    IKDfsFolderPtr onFolderCreate(const QString& subId) override;
    TOrderImagePtr onImageCreate(const QString& name) override;
    TOrderImagePtr ImageFind(const QString& path, const QString& label, const QString& data) override;
    void OSpathToVpathSearch(TKDosPathToVpathConverter&) override {}
    // The file of an archive picture's id or relative path; empty when the
    // path would leave the archive folder.
    QString absPathOfId(const QString& id) const;

private:
    QString fZipperPath;
};
