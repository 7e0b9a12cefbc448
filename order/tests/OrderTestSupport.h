#pragma once
// What the order model's tests share: a picture class over image files that
// the test writes into a temporary folder, and a small shop with a lab print
// format and a format printed in the shop.

#include "order/core/PrintOrder.h"
#include "order/fakes/OrderFakeMainFrame.h"
#include "order/images/OrderImageBase.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <optional>

// A picture of a file; its size is read from the file unless given. Counts
// its live objects so that tests see what the order frees.
class TTestImage : public TOrderImageBase {
    Q_OBJECT
public:
    TTestImage(const QString& path, QSizeF size = QSizeF()) : fPath(path), fSize(size)
    {
        ++sLive;
        if (fSize.isEmpty())
            fSize = QImageReader(path).size();
    }
    ~TTestImage() override { --sLive; }

    // Pictures are made, read and dropped on worker threads too (the
    // sending renders them in parallel): the counts are atomic.
    static inline std::atomic<int> sLive{0};
    QString fPath;
    QSizeF fSize;
    std::optional<TSimplifiedExifData> fExif;
    bool fValid = true;

    // Counts the id questions, so that tests can tell a lookup from a scan.
    static inline std::atomic<qint64> sIdCalls{0};
    QString GetImageID() override
    {
        ++sIdCalls;
        return fPath;
    }
    QDateTime GetImageDate() override { return QDateTime(QDate(2017, 5, 4), QTime(14, 5, 9)); }
    const TSimplifiedExifData* GetExifData() override { return fExif ? &*fExif : nullptr; }
    void LoadBitmap(QImage& bmp, int w, int h, TOrderBitmapMode) override
    {
        bmp = QImage(fPath);
        if (w > 0 && h > 0)
            bmp = bmp.scaled(w, h, Qt::KeepAspectRatio);
    }
    void CopyToFile(const QString& fname) override { QFile::copy(fPath, fname); }
    void SortAndDesignInfoPreLoad() override {}
    bool hasExifDate() override { return false; }
    QSizeF GetImageSize() override { return fSize; }
    // A picture whose file was not found.
    bool GetIsImageValid() override { return fValid && TOrderImageBase::GetIsImageValid(); }
};

struct TOrderFixture {
    TOrderFixture()
    {
        lab = new Tirage2;
        lab->SetId(11);
        lab->SetLargeur(10);
        lab->SetLongueur(15);
        lab->SetChannel(3);
        main.fPrintProducts.Add(lab);
        direct = new Tirage2;
        direct->SetId(12);
        direct->SetLargeur(13);
        direct->SetLongueur(18);
        direct->SetChannel(0);
        direct->SetImprimanteBorneId(5);
        direct->SetImprimanteBorneNomWindows(QStringLiteral("Shop printer"));
        main.fPrintProducts.Add(direct);
        auto* channel = new Channel2;
        channel->SetNumero(3);
        channel->SetLargeur(102);
        channel->SetLongueur(152);
        channel->SetTauxReduction(50);
        main.fChannels.Add(channel);
        main.fConsumerBoot->SetId(1234);
        order = std::make_unique<TPrintOrder>(&main);
        main.fOrder = order.get();
    }
    ~TOrderFixture()
    {
        order.reset();
        main.fOrder = nullptr;
    }

    // A new picture of a PNG file written now; the caller owns it.
    TTestImage* makeImage(const QString& name, int width = 60, int height = 40)
    {
        const QString path = QDir(dir.path()).filePath(name + QStringLiteral(".png"));
        if (!QFile::exists(path)) {
            QImage img(width, height, QImage::Format_RGB32);
            img.fill(QColor(200, 100, 50));
            img.save(path);
        }
        return new TTestImage(path);
    }

    QTemporaryDir dir;
    TOrderFakeMainFrame main{dir.path()};
    Tirage2* lab = nullptr;
    Tirage2* direct = nullptr;
    std::unique_ptr<TPrintOrder> order;
};

// The message of the exception that call raises, or "<none>".
template <class E, class F>
QString raisedMessage(F call)
{
    try {
        call();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<none>");
}
