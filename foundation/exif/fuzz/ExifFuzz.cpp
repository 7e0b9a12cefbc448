// libFuzzer target for the Exif reader and writer (built by
// tools/fuzz-exif.sh). Every input is read as a whole file (JPEG or TIFF), as
// a bare TIFF block and as a JPEG whose Exif block the writer replaces; a
// block that the writer made from what was read must read back the same.

#include "foundation/core/AppException.h"
#include "foundation/exif/ExifReader.h"
#include "foundation/exif/ExifWriter.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void failure(const char* what)
{
    std::fprintf(stderr, "ExifFuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TExifReader::TResult result;
    const bool read = TExifReader::ReadBytes(bytes, result, true);
    TExifReader::TResult bare;
    TExifReader::ParseTiff(bytes.constData(), bytes.size(), bare, true);
    TExifReader::JpegIsComplete(bytes);

    if (read && TExifReader::IsJpeg(bytes)) {
        TExifTags tags;
        tags.DateTimeOriginal = result.data.DateTimeOriginal;
        tags.DateTime = result.data.DateTime;
        tags.Orientation = result.data.Orientation;
        tags.Thumbnail = result.thumbnail.left(30000);
        try {
            const QByteArray written = TExifWriter::WithTags(bytes, tags);
            TExifReader::TResult again;
            if (!TExifReader::ReadBytes(written, again, true))
                failure("a written block does not read back");
            if (again.data.Orientation != result.data.Orientation
                || again.data.DateTimeOriginal != result.data.DateTimeOriginal)
                failure("a written block reads back different values");
        } catch (const EappBase&) {
            // A damaged header segment after the Exif block: refused, fine.
        }
    }
    return 0;
}
