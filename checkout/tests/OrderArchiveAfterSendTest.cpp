// The main window's archive of an order after its send: an order sent to the
// lab is archived under its lab order number; an order saved on media, or
// not sent, is not.
#include "OrderWindowFixture.h"

#include "checkout/archive/OrderArchiverZipper.h"
#include "interfaces/records/Commande2.h"
#include "sources/disk/OrderImageFile.h"

#include <QImage>
#include <zip.h>

namespace {

class OrderArchiveAfterSendTest : public ShellTest {
protected:
    // The window gets raw pointers into files, so it must not outlive the fixture. The tests keep
    // it in a local variable, which is destroyed before the fixture's members.
    std::unique_ptr<TOrderWindow> windowWithArchives()
    {
        TMainNaviOptions options = files.options();
        options.orderZipper = std::make_shared<TOrderArchiverZipper>();
        auto window = std::make_unique<TOrderWindow>(options);
        window->fPrints = &files.prints;
        window->fLab = files.lab;
        window->setProductVisibility(pvt_all, pvm_visible);
        window->orderReset(false);
        return window;
    }

    // Writes a real JPEG, since the archive takes in the picture's file. A failed assertion leaves
    // only this helper, not the calling test.
    void addPicture(TOrderWindow& window, const QString& name)
    {
        const QString path = files.picture(name);
        QImage img(32, 24, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        ASSERT_TRUE(img.save(path, "JPG"));
        TTirageProduct* product = window.GetOrder()->TirageProductAdd(window.fLab, 1);
        product->ImageUsedAdd(new TOrderImageFile(QStringLiteral("disk:") + path, path));
    }

    QString archive(const QString& number) const
    {
        return QDir(files.config->CalcOrderArchivePath()).filePath(number + QStringLiteral(".qdz"));
    }

    // Declared before files, which is built from its path; members are constructed in the order of
    // declaration.
    QTemporaryDir dir;
    TOrderFiles files{dir.path()};
};

// An archive that cannot be opened gives an empty list, so a missing file fails the comparison of
// names instead of crashing the test.
QStringList zipNames(const QString& path)
{
    QStringList names;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    zip_discard(archive);
    return names;
}

} // namespace

TEST_F(OrderArchiveAfterSendTest, OrderSentToTheLabIsArchivedUnderItsNumberThenReset)
{
    std::unique_ptr<TOrderWindow> window = windowWithArchives();
    addPicture(*window, QStringLiteral("sent.jpg"));
    Commande2 sent;
    sent.SetNumero(QStringLiteral("LAB-77"));
    window->GetOrder()->SetFirstSentLabOrder(&sent);
    window->GetOrder()->sendType = TPrintOrder::stUpload;
    // The end of the send must archive before it resets: the archive checked below still holds the
    // picture, while the window's order is already empty.
    window->onCtrlImgSendEnd(false);
    EXPECT_EQ(zipNames(archive(QStringLiteral("LAB-77"))), (QStringList{"sent.jpg", "order.kdo"}));
    EXPECT_TRUE(window->GetOrder()->IsEmpty()) << "the sent order was reset";
}

TEST_F(OrderArchiveAfterSendTest, OrderSavedOnMediaOrNotSentIsNotArchived)
{
    std::unique_ptr<TOrderWindow> window = windowWithArchives();
    addPicture(*window, QStringLiteral("kept.jpg"));
    Commande2 sent;
    sent.SetNumero(QStringLiteral("LAB-78"));
    window->GetOrder()->SetFirstSentLabOrder(&sent);
    // The lab order number is set here too, so the send type alone keeps this order from being
    // archived. The second half turns it round: an upload, but with no sent lab order.
    window->GetOrder()->sendType = TPrintOrder::stSave;
    window->archiveOrder();
    EXPECT_FALSE(QFileInfo::exists(archive(QStringLiteral("LAB-78"))));
    window->GetOrder()->sendType = TPrintOrder::stUpload;
    window->GetOrder()->SetFirstSentLabOrder(nullptr);
    window->archiveOrder();
    // Passes when the archive folder was never made and also when it exists but is empty.
    EXPECT_FALSE(QDir(files.config->CalcOrderArchivePath()).exists()
                 && !QDir(files.config->CalcOrderArchivePath()).isEmpty());
}
