// libFuzzer target for the camera's print-order file (built by tools/fuzz.sh).
// The input is the file's bytes, read once under a virtual path and once under
// a disk path. A file must load with valid jobs whose pictures stay on the
// card, or be refused with a message; nothing may raise to the caller.

#include "sources/dpof/AutoPrintMrk.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void failure(const char* what, const QString& detail)
{
    std::fprintf(stderr, "AutoPrintMrkFuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

void readAs(const QString& fileName, const QString& cardRoot, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    std::shared_ptr<IAutoPrintMrk> mrk;
    QString error;
    bool loaded = false;
    try {
        loaded = TAutoPrintMrk::TryLoadCreate(fileName, buffer, mrk, &error);
    } catch (const std::exception& e) {
        failure("raised:", QString::fromUtf8(e.what()));
    }
    if (!loaded) {
        if (mrk || error.isEmpty())
            failure("refused without a message or with jobs", error);
        return;
    }
    if (!mrk || mrk->Jobs().empty())
        failure("loaded without jobs", fileName);
    for (const TAutoPrintMrkJob& job : mrk->Jobs()) {
        if (job.fQty < 1 || job.fQty > 9999)
            failure("quantity out of range:", QString::number(job.fQty));
        if (!job.fAbsPath.startsWith(cardRoot) || job.fAbsPath.contains(QLatin1String("/../"))
            || job.fAbsPath.endsWith(QLatin1String("/..")))
            failure("picture off the card:", job.fAbsPath);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readAs(QStringLiteral("media-1:/MISC/AUTPRINT.MRK"), QStringLiteral("media-1:/"), bytes);
    readAs(QStringLiteral("/media/card/MISC/AUTPRINT.MRK"), QStringLiteral("/media/card/"), bytes);
    return 0;
}
