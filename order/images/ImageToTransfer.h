#pragma once
// A picture in the form in which it is uploaded to the shop: it knows its
// quantity and output channel and the name of the file produced for upload
// (in the order's temporary folder). The file lives from its first
// production to ImageTransfoReset or the object's end, which delete it.

#include "order/images/ImageSource.h"

#include <QDateTime>
#include <QString>
#include <functional>

class TImageToTransfer : public TImageSource {
    Q_OBJECT
public:
    explicit TImageToTransfer(QObject* parent = nullptr);
    ~TImageToTransfer() override;

    virtual QString GetImageID() = 0;
    virtual bool GetImageEffectsRedEyes() = 0;
    virtual int GetImageQuantity() = 0;
    virtual int GetImageChannelId() = 0;
    virtual int GetImageChannelIdForFTPfileName();
    // Produces the upload file and returns its path.
    virtual QString ImageTransfo(IMainFrame* main, bool forceCrop) = 0;
    // Deletes the produced file, if any, and forgets its path.
    virtual void ImageTransfoReset();
    virtual bool transparencyAllowedForOutput() = 0;

    // The upload file's path, named on first use:
    //   ["YR_"] quantity "_" hhmmsszzz ["_CH" channel(3 digits)] extension
    // in the order's temporary folder; a name already taken gets a new time.
    QString FTPFilepathGet(IMainFrame* main, bool bRawFmt);
    // Names the upload file fileName in the order's temporary folder again
    // (an interrupted sending's name). False, and nothing changed, when a
    // file is named already, when fileName is not a plain file name or when
    // another picture holds it.
    bool FTPFilepathRestore(IMainFrame* main, const QString& fileName);
    // The produced file's name and path; raise before any production.
    QString FTPFilename() const;
    QString FTPFilepath() const;
    // Size of the produced file in KiB (bytes div 1024).
    int ImageFileSize() const;

    // The clock of the upload names; tests set a fixed one. Empty: the local time.
    static void SetNameClock(std::function<QTime()> clock);

private:
    QString fImageTransfoPath;
};
