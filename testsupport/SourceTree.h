#pragma once
// The files of the source tree that tests and benchmarks read (the demo shop,
// its fixtures, fuzzing corpora, data files).

#include <QString>

namespace testsupport {

// The absolute path of relative ("tools/demoshop/demoshop.py") below the root
// of the source tree this program was built from.
QString sourcePath(const QString& relative);

} // namespace testsupport
