// libFuzzer target for the service's answers (built by tools/fuzz.sh). An
// input is an operation name, a line feed and the answer's body; the body is
// read as the proxy reads that operation's result (the table is written from
// the proxy at build time). A name that is no operation picks one by the
// input's first byte. Reading must give a result or fail with one of the
// program's own failures; anything else is a fault.

#include "foundation/core/AppException.h"
#include "interfaces/records/RecordList.h"
#include "interfaces/records/ServiceRecords.h"
#include "service/soap/SoapResponse.h"
#include "service/soap/VXTLabServiceProxy.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

struct TOperation {
    QString name;
    std::function<void(const TSoapResponse&)> read;
};

const std::vector<TOperation>& operations()
{
    static const std::vector<TOperation> table = {
#include "ServiceAnswerReaders.inc"
    };
    return table;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterServiceRecords();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf('\n');
    const QString name = cut < 0 ? QString() : QString::fromUtf8(input.left(cut));
    const QByteArray body = cut < 0 ? input : input.mid(cut + 1);
    const std::vector<TOperation>& ops = operations();
    const TOperation* op = &ops[size_t(data[0]) % ops.size()];
    for (const TOperation& candidate : ops)
        if (candidate.name == name)
            op = &candidate;
    try {
        const TSoapResponse response(op->name, body);
        op->read(response);
    } catch (const EappBase&) {
        // refused: the caller reports it
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ServiceAnswerFuzz: %s failed outside the program's failures: %s\n",
                     op->name.toUtf8().constData(), e.what());
        std::abort();
    }
    return 0;
}
