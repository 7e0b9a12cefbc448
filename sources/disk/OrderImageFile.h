#pragma once
// A picture of the order backed by a file: on a disk, a memory card, in the
// received folder, the demo or gallery folders, the cache. It measures the
// picture (as displayed, after the Exif orientation), dates it (the Exif
// capture date, else the digitized date, else the file's modification time),
// loads it whole or as a thumbnail fitted to a box with the orientation
// applied, copies it and adds it to an order archive. Every other file-backed
// picture class of the picture sources derives from it.
//
// Size, Exif record and date are read once, lazily, and kept until
// ClearImageDataCache. A picture object is used by one task at a time.

#include "foundation/exif/SimplifiedExifData.h"
#include "foundation/files/FileTools.h"
#include "order/images/OrderImageBase.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

// What an order archive offers to the pictures it packs.
class IPrintOrderZipper {
public:
    virtual ~IPrintOrderZipper() = default;
    virtual void ZipAdd(const QString& filePath, const QString& nameInZip) = 0;
};

class TOrderImageFile : public TOrderImageBase {
    Q_OBJECT
public:
    // Boxes below this size on both sides may be served from the embedded
    // Exif thumbnail.
    static constexpr int EmbeddedThumbnailMax = 200;

    TOrderImageFile(const QString& imgId, const QString& imgPath);
    ~TOrderImageFile() override;

    QString GetPhysicalPath() const { return fimgpath; }

    QSizeF GetImageSize() override;
    QString GetImageID() override;
    QString GetImageUnicId() override;
    QDateTime GetImageDate() override;
    const TSimplifiedExifData* GetExifData() override;
    void LoadBitmap(QImage& bmp, int bitmapWidthMax, int bitmapHeightMax, TOrderBitmapMode bitmapMode) override;
    void CopyToFile(const QString& fname) override;
    void SortAndDesignInfoPreLoad() override;
    bool hasExifDate() override;
    void ClearImageDataCache() override;
    std::unique_ptr<QIODevice> OpenForRead() override;

    virtual void AddToZipper(IPrintOrderZipper& zipper, const QString& nameInZip);
    // The medium's name for error messages; empty here.
    virtual QString mediaLabelForError();
    // Called before every file access: the running task's cancel check;
    // subclasses download a missing file here.
    virtual void checkFile();
    // Whether its header may be read ahead of its admission on a helper
    // thread that runs no task: a file already on this machine. The shop's
    // pictures, which fetch a missing file first, say no.
    virtual bool MeasurableAhead() { return true; }

protected:
    QString fimgid;
    QString fimgpath;

private:
    // Turns (and for mirrored orientations flips) a bitmap decoded as stored
    // into the picture as displayed.
    void rotate(QImage& bmp, int angle);
    // Whether the Exif orientation flips the picture besides turning it.
    bool mirrored();
    // The stored thumbnail shrunk into box (in the stored orientation) and
    // turned and flipped as rotate would; false when it cannot be done so.
    bool shrinkUpright(const QImage& stored, QSize box, int angle, QImage& bmp);
    // Reads the file's header once for the size, the Exif record and the
    // place of the embedded thumbnail (a JPEG in one walk; other kinds keep
    // their own readers).
    void readHeader();
    // The embedded thumbnail through the place the header gave, else read
    // afresh; false when there is none fit for the picture.
    bool embeddedThumbnail(QSize storedSize, QImage& out);

    // What is read of the file once, then kept: one picture is measured and
    // drawn by several threads at once (a list's thumbnail and a page's
    // preview, the placeholder of every missing picture). The fields are
    // read and set under the lock; the file is read without it (a download
    // may stand behind checkFile), and two threads may read it alike.
    mutable std::mutex fInfoLock;
    QSizeF fSize{-1, -1};
    bool fExifDataInit = false;
    std::optional<TSimplifiedExifData> fExifData;
    QDateTime fDate;
    bool fDateInit = false;
    bool fDateExif = false;
    bool fHeaderRead = false;
    qint64 fFileSize = -1;   // as opened by readHeader; -1 when it could not be
    QSize fStoredSize;       // from the JPEG frame header; invalid: ask the codec
    qint64 fThumbOffset = -1;
    quint32 fThumbLength = 0;
    // The embedded thumbnail's bytes when the header's one read held them
    // whole, kept for the first thumbnail build (within a budget shared by
    // every picture, see OrderImageFile.cpp), with the stamp of the file
    // as it was read: a file changed since is read afresh.
    QByteArray fThumbBytes;
    TFileTools::TFileStamp fStamp;
    // Gives back fThumbBytes and its share of the budget; under the lock.
    QByteArray takeThumbBytesLocked();
};
