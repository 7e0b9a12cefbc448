#pragma once
// The folders (or volumes of the picture file system, such as "disk1:") under
// which a picture id read from a file may name a picture. A stored order can
// come from anywhere (an archive received from someone else is loaded through
// the backup file), so a stored id is never taken as a path unless it lies
// inside one of these roots.

#include <QString>
#include <QStringList>

class TPictureRoots {
public:
    TPictureRoots() = default;
    explicit TPictureRoots(const QStringList& roots);

    void Add(const QString& root);
    const QStringList& Roots() const { return fRoots; }

    // Whether id names a picture strictly inside one of the roots: no ".."
    // segment, no backslash or NUL, and, for a file that exists, its real
    // location (links followed) inside the real location of the root.
    bool Contains(const QString& id) const;

private:
    QStringList fRoots;
};
