#pragma once
// The few Exif fields that the order model reads of a picture. The picture
// sources fill it from their own Exif reader.

#include <QtGlobal>

struct TSimplifiedExifData {
    // Dots per inch; 0 when unknown.
    float ResolutionX = 0;
    float ResolutionY = 0;
    // Exif orientation 1..8; 0 when unknown.
    quint16 Orientation = 0;
};
