// libFuzzer target for the order backup (built by tools/fuzz.sh). Each input
// is read through the backup's own load path against a small shop (a print
// format, a card and a calendar template, a photo book); an order that loads
// must save, load again and save to the same bytes, and a refused file must
// fail with one of the program's own failures. In an input, "@PICS@" stands
// for the folder of the customer's pictures, so that the seeds name pictures
// that the load accepts.
//
// With QUINDRA_FUZZ_WRITE_SEEDS=<folder> set, the target writes its seed
// orders (prints; a card, a calendar and a photo book) there and ends.

#include "foundation/core/AppException.h"
#include "order/albums/CustomizedAlbumCover.h"
#include "order/albums/CustomizedAlbumPageBase.h"
#include "order/effects/ImageEffects.h"
#include "order/pages/ClipartFrame.h"
#include "order/pages/CustomizedFrame.h"
#include "order/pages/CustomizedPage.h"
#include "order/pages/FrameBorder.h"
#include "order/pages/TextBloc.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/tests/StoreTestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray kPictures = "@PICS@";

[[noreturn]] void failure(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "OrderBackupFuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        failure("cannot write", path);
}

// The page tests' shop with a lab print format and a calendar template added.
struct TShop : TStoreFixture {
    TShop()
    {
        // Reloaded pictures get a size: their files are not read.
        main.onOrderImageReload = [](const QString& id, const QString&, const QString&) {
            return new TTestImage(id, QSizeF(60, 40));
        };
        lab = new Tirage2;
        lab->SetId(11);
        lab->SetLargeur(10);
        lab->SetLongueur(15);
        lab->SetChannel(3);
        main.fPrintProducts.Add(lab);

        calFormat = new Tirage2;
        calFormat->SetId(22);
        calFormat->SetTemplate(true);
        calFormat->SetTemplateLargeur(297);
        calFormat->SetTemplateHauteur(210);
        calFormat->SetTemplateCalendrierMois(true);
        main.fTemplateProducts.Add(calFormat);
        calTpl = addTemplate(6, 297, 210);
        calTpl->SetType_(1);
        calTpl->SetCalendrierMois(true);
    }

    QByteArray withMarker(const QString& file) const
    {
        QByteArray bytes = readAll(file);
        bytes.replace(QDir(dir.path()).absolutePath().toUtf8(), kPictures);
        return bytes;
    }

    void writeSeeds(const QString& folder);

    Tirage2* lab = nullptr;
    Tirage2* calFormat = nullptr;
    QDRtemplateTervalo2* calTpl = nullptr;
};

void TShop::writeSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    {
        TPrintOrder prints(&main);
        TOrderImageBase* a = picture(QStringLiteral("a"), Qt::red, &prints);
        TOrderImageBase* b = picture(QStringLiteral("b"), Qt::green, &prints);
        TTirageProduct* product = prints.TirageProductAdd(lab, 1);
        product->ImageUsedAdd(a);
        product->ImageUsedAdd(b);
        prints.ImagesSelectionneesTirageFind(a)->LstFormats()[0]->SetQuantity(3);
        prints.ImagesSelectionneesTirageFind(b)->LstFormats()[0]->GetImageEffects()->SetSepia(true);
        prints.SetConsumerName(QStringLiteral("Ana <Lopes> & co"));
        prints.SetComments(QStringLiteral("line 1\nline 2"));
        TOrderBackup::ForceSave(prints, path);
        writeAll(QDir(folder).filePath(QStringLiteral("prints.kdo")), withMarker(path));
    }
    TPrintOrder designed(&main);
    TOrderImageBase* photo = picture(QStringLiteral("photo"), Qt::red, &designed);
    TOrderImageBase* clipPic = picture(QStringLiteral("clip"), Qt::blue, &designed);
    designed.TirageProductAdd(lab, 2)->ImageUsedAdd(photo);

    TTemplateProduct* card = designed.TemplateProductAdd(format, 2);
    card->SetDateStart(24216);
    card->ImageUsedAdd(photo);
    auto* page = new TCustomizedPage(card, &main, tpl, nullptr, pageBg, 1, nullptr);
    card->PageAdd(page);
    auto* frame = new TCustomizedFrame(page);
    frame->SetPositionX(10.5f);
    frame->SetWidth(40);
    frame->SetHeight(30);
    frame->SetRotationAngle(-15);
    frame->SetImage(photo);
    frame->GetImageEffects()->SetSepia(true);
    auto* border = new TFrameBorder(frame, nullptr, nullptr);
    auto* clip = new TClipartFrame;
    clip->SetImage(clipPic);
    clip->SetBorderLeft(12);
    border->SetClipartFrame(clip);
    border->SetBorderThickness(150);
    frame->SetFrameBorder(border);
    page->FrameAdd(frame);
    auto* text = new TCustomizedFrame(page);
    auto* bloc = new TTextBloc;
    bloc->SetText(QStringLiteral("Happy <birthday> & more"));
    bloc->SetFontSize(7.5);
    text->SetTextBloc(bloc);
    page->FrameAdd(text);

    TTemplateProduct* calendar = designed.TemplateProductAdd(calFormat, 1);
    calendar->SetDateStart(TTemplateProduct::getDateAsInt(2027, 1));
    for (int n = 1; n <= 13; ++n)
        calendar->PageAdd(new TCustomizedPage(calendar, &main, calTpl, nullptr, pageBg, n, grid(n)));
    auto* month = new TCustomizedFrame(calendar->GetPageByNum(3));
    month->SetImage(clipPic);
    calendar->GetPageByNum(3)->FrameAdd(month);

    TOrderImageBase* bookBg = albumSize->bgAlbumDataById(&main, 8)->Image();
    TAlbumProduct* book = designed.AlbumProductAdd(album, 1);
    book->PageAdd(new TCustomizedAlbumCover(book, &main, material, coverPic, 1));
    book->PageAdd(new TCustomizedAlbumCover(book, &main, 0xFFFFFFFFu, 2));
    for (int n = 3; n <= 4; ++n)
        book->PageAdd(new TCustomizedAlbumPage(book, &main, bgAlbum, bookBg, n));
    book->PageAdd(new TCustomizedAlbumCover(book, &main, 0xFFFFFFFFu, 5));
    book->PageAdd(new TCustomizedAlbumCover(book, &main, material, coverPic, 6));
    TOrderBackup::ForceSave(designed, path);
    writeAll(QDir(folder).filePath(QStringLiteral("designed.kdo")), withMarker(path));
}

TShop* gShop = nullptr;

// Loads the backup at path: the order, or nullptr when the file was refused.
std::unique_ptr<TPrintOrder> load(const QString& path)
{
    try {
        TOrderBackupLoadReport report;
        return TOrderBackup::TryLoadCreate(&gShop->main, path, gShop->roots, &report);
    } catch (const EappBase&) {
        return nullptr;
    } catch (const std::exception& e) {
        failure("refused outside the program's failures:", QString::fromUtf8(e.what()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    gShop = new TShop;
    const QByteArray seeds = qgetenv("QUINDRA_FUZZ_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        gShop->writeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    input.replace(kPictures, QDir(gShop->dir.path()).absolutePath().toUtf8());
    const QString path = gShop->path;
    writeAll(path, input);
    // A damaged file is copied aside: the copies must not pile up.
    const QString cache = QFileInfo(path).path();
    std::unique_ptr<TPrintOrder> order = load(path);
    for (const QString& name : QDir(cache).entryList(QDir::Files))
        if (name != TOrderBackup::FileName())
            QFile::remove(QDir(cache).filePath(name));
    if (!order)
        return 0;
    try {
        TOrderBackup::ForceSave(*order, path);
    } catch (const std::exception& e) {
        failure("loaded order not saved:", QString::fromUtf8(e.what()));
    }
    order.reset();
    const QByteArray first = readAll(path);
    std::unique_ptr<TPrintOrder> again = load(path);
    if (!again)
        failure("saved order refused");
    try {
        TOrderBackup::ForceSave(*again, path);
    } catch (const std::exception& e) {
        failure("reloaded order not saved:", QString::fromUtf8(e.what()));
    }
    if (readAll(path) != first)
        failure("order saved twice differs");
    return 0;
}
