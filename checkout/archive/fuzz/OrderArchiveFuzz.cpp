// libFuzzer target for order archives (built by tools/fuzz.sh). Each input is
// opened as a ".qdz" file and unpacked the way a customer's load does. An
// archive either unpacks or is refused with one of the program's own
// failures; in both cases nothing may appear outside the unpack folder, the
// unpack folder holds no link, and no half-unpacked folder stays behind.

#include "checkout/archive/PrintOrderZipper.h"
#include "foundation/core/AppException.h"
#include "order/fakes/OrderFakeMainFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void failure(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "OrderArchiveFuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

class TLoadFrame : public TOrderFakeMainFrame {
public:
    using TOrderFakeMainFrame::TOrderFakeMainFrame;
    void orderLoad(const QString& path) override { loaded = path; }
    QString loaded;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "order_archive_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    const QString root = dir.path();
    const QString input = QDir(root).filePath(QStringLiteral("in.qdz"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            failure("cannot write", input);
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    TLoadFrame main(root);
    const QString unpack = main.fConfig.CalcZipperPath();
    try {
        TPrintOrderZipper::loadOrder(&main, input, {});
        if (!main.loaded.startsWith(unpack + QLatin1Char('/')) || !QFileInfo(main.loaded).isFile())
            failure("order file outside the unpack folder", main.loaded);
    } catch (const EappBase&) {
        // Refused: the program's own failure.
    }
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (path == input || path == unpack || path.startsWith(unpack + QLatin1Char('/'))) {
            if (info.isSymLink())
                failure("link in the unpack folder", path);
            continue;
        }
        // The temporary folder of the fake settings may exist.
        if (path == QDir(root).filePath(QStringLiteral("Temp")))
            continue;
        failure("written outside the unpack folder", path);
    }
    return 0;
}
