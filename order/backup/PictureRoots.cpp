/*
 * Decides whether a stored picture id may be used: first by its text against the listed roots,
 * then, for a file that exists, by comparing paths with the links resolved. The roots are tried in
 * turn and one match is enough; with no roots, no id is accepted.
 */
#include "order/backup/PictureRoots.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Without the closing slash the root "/pics" would also match "/pics2/a.jpg".
QString prefixOf(const QString& root)
{
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

bool hasParentSegment(const QString& id)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return true;
    return false;
}

} // namespace

TPictureRoots::TPictureRoots(const QStringList& roots)
{
    for (const QString& root : roots)
        Add(root);
}

void TPictureRoots::Add(const QString& root)
{
    if (root.isEmpty() || root == QLatin1String("/"))
        return; // the whole file system is no root
    fRoots.append(root);
}

bool TPictureRoots::Contains(const QString& id) const
{
    if (id.isEmpty() || id.contains(QLatin1Char('\\')) || id.contains(QChar(0)) || hasParentSegment(id))
        return false;
    for (const QString& root : fRoots) {
        const QString prefix = prefixOf(root);
        // An id equal to the prefix names the root itself, not a picture in it.
        if (!id.startsWith(prefix) || id.size() == prefix.size())
            continue;
        const QFileInfo file(id);
        // A file that does not exist has no canonical path to compare, so the text test alone
        // settles it.
        if (!file.isAbsolute() || !file.exists())
            return true;
        // A link inside the root may lead out of it.
        const QString realRoot = QFileInfo(root).canonicalFilePath();
        const QString realFile = file.canonicalFilePath();
        // A root that cannot be resolved gives an empty path, whose prefix "/" would match every
        // absolute file.
        if (!realRoot.isEmpty() && realFile.startsWith(prefixOf(realRoot)))
            return true;
    }
    return false;
}
