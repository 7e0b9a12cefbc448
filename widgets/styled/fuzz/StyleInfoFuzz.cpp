// libFuzzer target for the style information file "styleInfo.xml" (built by
// tools/fuzz.sh). The input is the file. A file must load or be refused with
// one of the program's own failures; the margins read must be finite and in
// their range, and a loaded file must save and load again to the same bytes.

#include "widgets/styled/StyleInfo.h"

#include "foundation/core/AppException.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir* gDir = nullptr;

[[noreturn]] void failure(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "StyleInfoFuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void checkMargins(const TStyleInfo& info)
{
    for (const TStyleInfoMargins* entry : info.Margins()) {
        if (!entry)
            failure("an empty entry");
        const QMarginsF m = entry->Rect();
        for (double v : {m.left(), m.top(), m.right(), m.bottom()})
            if (!std::isfinite(v) || v > 200 || v < -50)
                failure("margin out of range:", entry->RectStr());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gDir = new QTemporaryDir();
    if (!gDir->isValid())
        failure("no temporary folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QString path = QDir(gDir->path()).filePath(QStringLiteral("styleInfo.xml"));
    const QString again = QDir(gDir->path()).filePath(QStringLiteral("again.xml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            failure("cannot write the input");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    std::unique_ptr<TStyleInfo> info;
    try {
        info = TStyleInfo::LoadFromXmlFile(path);
    } catch (const EappBase&) {
        return 0;
    } catch (const std::exception& e) {
        failure("refused outside the program's failures:", QString::fromUtf8(e.what()));
    }
    if (!info)
        failure("no object from an existing file");
    checkMargins(*info);
    try {
        info->ToDico();
    } catch (const EappBase&) {
        // a repeated id: the caller keeps no table
    }
    try {
        info->SaveToXmlFile(again);
        const QByteArray first = readAll(again);
        std::unique_ptr<TStyleInfo> reread = TStyleInfo::LoadFromXmlFile(again);
        checkMargins(*reread);
        reread->SaveToXmlFile(again);
        if (readAll(again) != first)
            failure("saved twice to other bytes");
    } catch (const std::exception& e) {
        failure("a loaded file did not save and load again:", QString::fromUtf8(e.what()));
    }
    return 0;
}
