/*
 * Keeps the longest offered folder path that equals the wanted path or is an ancestor of it, and
 * builds the virtual path from that folder's id plus the rest of the wanted path.
 */
#include "sources/fs/OSpathToVpathConverter.h"

#include "sources/fs/KDfsFolderBase.h"

TKDosPathToVpathConverter::TKDosPathToVpathConverter(const QString& osPathToFind) : fOSpathToFind(osPathToFind) {}

void TKDosPathToVpathConverter::Match(const QString& osFolderPath, IKDfsFolder& folder)
{
    const QChar sep = TKDfsFolderBase::Separator;
    QString path = osFolderPath;
    while (path.endsWith(sep))
        path.chop(1);
    if (path.isEmpty())
        return;
    if (path.size() <= fOSpathFolderFound.size())
        return;
    // The character after the prefix must be a separator, so with "/" the folder /a/b does not
    // match /a/bc.jpg; for /a/b/c.jpg the rest appended is /c.jpg, separator included.
    if (fOSpathToFind.size() > path.size() && fOSpathToFind.startsWith(path) && fOSpathToFind.at(path.size()) == sep) {
        fOSpathFolderFound = path;
        fVpathFound = folder.folderId() + fOSpathToFind.mid(path.size());
    } else if (fOSpathToFind == path) {
        fOSpathFolderFound = path;
        fVpathFound = folder.folderId();
    }
}
