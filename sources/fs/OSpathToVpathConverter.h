#pragma once
// Turns an operating-system path into a virtual path of the picture file
// system: every folder that maps onto a disk path offers it with Match; the
// longest folder path that contains the wanted path wins (the first of equal
// length). Used for files dropped on a list or picked in the open dialog.

#include "interfaces/fs/KDfsFolder.h"

#include <QString>

class TKDosPathToVpathConverter {
public:
    explicit TKDosPathToVpathConverter(const QString& osPathToFind);

    // Offers one folder's operating-system path.
    void Match(const QString& osFolderPath, IKDfsFolder& folder);

    QString fOSpathToFind;
    // The virtual path found; empty until a folder matched.
    QString fVpathFound;
    // The folder path of the best match so far.
    QString fOSpathFolderFound;
};
