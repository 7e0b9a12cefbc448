#pragma once
// Pictures that come from the shop or from the program itself, all picture
// files (they load, scale and turn like the customer's):
//
//   TImageExeResource / TImageBroken  a resource of the program extracted to
//                                     the internal resources folder (the
//                                     placeholders "filebroken", "filetoobig")
//   TImageFileResource                a file given by path (front-imprint samples, logo)
//   TResScrapImage                    a decoration picture, downloaded on first use
//   TResWebSvcVignette(Bg)            a shop thumbnail, downloaded on first use
//   TSoundExeResource                 a sound resource (played by nothing here)
//   TKDfsFolderResScrapRoot           the hidden "scrap:" root of decoration pictures
//
// Downloads try the shop's file-transfer endpoint first and fall back to the
// web service; each kind remembers which one works for the whole process.
// A download is written under a temporary name and renamed into place, so a
// file that exists is always complete. Decoration names come from the
// catalogue and from order files: only a plain file name becomes a path.

#include "sources/disk/KDfsFolderDisk.h"

#include "interfaces/main/WebSvcInfo.h"

#include <QByteArray>
#include <atomic>
#include <memory>

class TNetTransfer;

class TImageExeResource : public TOrderImageFile {
    Q_OBJECT
public:
    // Extracts the resource ":/res/<resName>" to a file of this object's own
    // (two objects of one resource never share, so neither deletes the
    // other's file); raises ESystem for an unknown resource.
    TImageExeResource(IMainFrame* mainFrame, const QString& resName, const QString& extension);
    ~TImageExeResource() override;

    bool Exists();
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    bool GetIsImageValid() override { return false; }
    bool GetIsImageValidOrBroken() override { return false; }
    QString DebugLabel() override;

protected:
    QString fResName;
    QString fFilePath;
};

class TImageBroken : public TImageExeResource {
    Q_OBJECT
public:
    using TImageExeResource::TImageExeResource;
    bool GetIsImageValidOrBroken() override { return true; }
};

class TImageFileResource : public TOrderImageFile {
    Q_OBJECT
public:
    TImageFileResource(const QString& path, const QString& imgId);
    bool Exists();
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    bool GetIsImageValid() override { return false; }
    QString DebugLabel() override;
};

// Where shop pictures are downloaded from: the file-transfer client of the
// shop's update server (else of its order server) when that speaks HTTP or
// HTTPS, and the web service.
class TBaseLoadCtx {
public:
    // Remembered per kind for the process: 0 not known yet, 1 the transfer
    // endpoint works, 2 use the web service.
    enum TMode { ModeUnknown = 0, ModeTransfer = 1, ModeWebSvc = 2 };

    TBaseLoadCtx(IWebSvcInfo* main, std::atomic<int>& mode);
    virtual ~TBaseLoadCtx();

    // For tests: a client of our choice (nullptr: none).
    void SetNetTransfer(std::unique_ptr<TNetTransfer> transfer);

protected:
    std::shared_ptr<IVXTLabService> webService();
    QByteArray load(const QString& transferPath, const std::function<QByteArray()>& webSvc, const QString& what);

    IWebSvcInfo* fMain;
    std::unique_ptr<TNetTransfer> fNetTransfer;
    std::atomic<int>& fMode;
};

class TScrapLoadCtx : public TBaseLoadCtx {
public:
    static std::atomic<int> gMode;
    explicit TScrapLoadCtx(IWebSvcInfo* main);
    // name must be a plain file name.
    QByteArray LoadScrapBytes(const QString& name);
};

class TVisualLoadCtx : public TBaseLoadCtx {
public:
    static std::atomic<int> gMode;
    explicit TVisualLoadCtx(IWebSvcInfo* main);
    QByteArray LoadVisualBytes(int vignetteId);
};

class TResScrapImage : public TOrderImageFile {
    Q_OBJECT
public:
    TResScrapImage(const QString& imgId, const QString& path);
    bool GetIsImageScrap() override { return true; }
    bool GetIsImageSizeReady() override;
    // Downloads the missing file when running inside a task.
    void checkFile() override;
    bool MeasurableAhead() override { return false; }
};

class TResWebSvcVignette : public TOrderImageFile {
    Q_OBJECT
public:
    TResWebSvcVignette(IMainFrame* mainFrame, int vignetteId);
    const TSimplifiedExifData* GetExifData() override { return nullptr; }
    bool GetIsImageSizeReady() override;
    void checkFile() override;
    bool MeasurableAhead() override { return false; }
    QString DebugLabel() override;

protected:
    int fVignetteId;
};

class TResWebSvcVignetteBg : public TResWebSvcVignette {
    Q_OBJECT
public:
    using TResWebSvcVignette::TResWebSvcVignette;
};

class TSoundExeResource {
public:
    TSoundExeResource(IMainFrame* mainFrame, const QString& resName, const QString& extension);
    ~TSoundExeResource();
    void PlayStart() {}
    void PlayStop() {}
    bool Playing() const { return false; }

private:
    QString fResName;
    QString fFilePath;
};

class TKDfsFolderResScrapRoot : public TKDfsFolderDiskRoot {
public:
    static QString SubId() { return QStringLiteral("scrap:"); }
    TKDfsFolderResScrapRoot(IMainFrame* mainFrame, const QString& subId, const QString& scrapPath);

    bool IsVisible() override { return false; }
    // nullptr for an empty name or one that is no plain file name; the
    // file need not exist yet (it is downloaded on first use).
    TOrderImagePtr ImageFind(const QString& name, const QString& label, const QString& data) override;
    TOrderImagePtr onImageCreate(const QString& name) override;
    void OSpathToVpathSearch(TKDosPathToVpathConverter&) override {}
};
