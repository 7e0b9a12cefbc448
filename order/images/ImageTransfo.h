#pragma once
// The upload file of an edited picture (a print or a frame), produced on the
// sending's background task: the picture's own file copied as it is, the
// picture re-encoded as JPEG, or the edited picture rendered at its full
// output resolution. The file is written under a temporary name and renamed
// into place once complete (Exif tags and scrambling included), so a file at
// the upload path is always a finished one.
//
// A file is produced again, under a new name, whenever what it shows changed
// since it was produced: the picture, its edits, its print size, its
// quantity or its channel (the last two are part of its name).

#include "interfaces/main/MainTypes.h"

#include <QString>

class IMainFrame;
class TImageWithEffects;
class TOrderImageBase;

class TImageTransfo {
public:
    // The path of image's upload file, produced when needed. lastKey is the
    // image's memory of what its current file shows.
    static QString Produce(TImageWithEffects* image, IMainFrame* main, bool forceCrop, QString& lastKey);

    // Writes the Software and capture date tags into the JPEG file imgpath
    // when the order prints dates on its prints and the picture has an Exif
    // date; never raises (an error trace).
    static void SaveExifDataToFile(TOrderImageBase* picture, IMainFrame* main, const QString& imgpath);

    // What the file of image shows, as text: equal texts, equal files.
    static QString RenderKey(TImageWithEffects* image, IMainFrame* main, TImgRawMode rawMode, bool forceCrop);
};
