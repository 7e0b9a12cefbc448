// libFuzzer target for the transfer server's answers (built by tools/fuzz.sh).
// The first byte picks the operation (a folder list or a file size) and
// whether the folder or file must exist; the rest is the answer's body. An
// answer must be read or refused with one of the program's own failures; a
// list read holds exactly the entries its count line announced.

#include "service/net/NetTransfer.h"

#include "foundation/core/AppException.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void failure(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "TransferAnswerFuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool list = (data[0] & 1) == 0;
    const bool mustExist = (data[0] & 2) != 0;
    const QString reply = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString path = QStringLiteral("orders/4711");
    try {
        if (list) {
            const std::optional<QStringList> entries = TNetTransfer::ListReplyRead(path, reply, mustExist);
            const QStringList lines = TNetTransfer::SplitToLF(reply);
            if (entries) {
                bool ok = false;
                const qint64 count = lines.value(0).trimmed().toLongLong(&ok);
                if (!ok || count != entries->size())
                    failure("the list does not hold the count announced:", lines.value(0));
                for (const QString& entry : *entries)
                    if (entry.isEmpty() || entry.contains(QLatin1Char('\n')))
                        failure("an entry that is no line:", entry);
            } else if (mustExist) {
                failure("a missing folder that must exist gave no failure");
            }
        } else {
            const qint64 fileSize = TNetTransfer::SizeReplyRead(path, reply, mustExist);
            if (fileSize < 0 && mustExist)
                failure("a missing file that must exist gave no failure");
        }
    } catch (const EappBase&) {
        // refused: retried, then reported by the caller
    } catch (const std::exception& e) {
        failure("refused outside the program's failures:", QString::fromUtf8(e.what()));
    }
    return 0;
}
