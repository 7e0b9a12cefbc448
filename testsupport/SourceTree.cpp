#include "testsupport/SourceTree.h"

// Written into the build folder at configure time.
extern const char quindraSourceRoot[];

namespace testsupport {

QString sourcePath(const QString& relative)
{
    return QString::fromUtf8(quindraSourceRoot) + QLatin1Char('/') + relative;
}

} // namespace testsupport
