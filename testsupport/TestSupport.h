#pragma once
// Small helpers shared by the tests of every subsystem.

#include "testsupport/SourceTree.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace testsupport {

#ifdef QUINDRA_TEST_DATA_DIR
// Path of a file below the calling subsystem's tests/data folder.
inline QString testData(const QString& relative)
{
    return sourcePath(QStringLiteral(QUINDRA_TEST_DATA_DIR) + QLatin1Char('/') + relative);
}
#endif

// Runs the Qt event loop until cond() holds or timeoutMs passes; returns cond().
bool waitFor(const std::function<bool()>& cond, int timeoutMs = 5000);

} // namespace testsupport
