#pragma once
// The main window's components by name, the way screen controllers find
// them: every named widget, action and timer below a root object, plus fields
// registered explicitly (which may be empty). Names are compared without
// regard to case. Built once on first use and kept; components that die
// leave their entry empty.
//
// Main thread only.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace platform {

class TNameRegistry {
public:
    // Registers root and every named descendant (widgets, actions, timers...).
    void build(QObject* root);
    // Registers (or replaces) one field; obj may be null: the name is then
    // known but empty.
    void add(const QString& name, QObject* obj);
    void clear();
    bool isBuilt() const { return fBuilt; }

    bool contains(const QString& name) const;
    // The component of that name, or null (unknown or empty).
    QObject* find(const QString& name) const;
    // The component as T, or null when unknown, empty or of another class.
    template <class T>
    T* findAs(const QString& name) const
    {
        return qobject_cast<T*>(find(name));
    }
    // Names that were met more than once ignoring case, each once.
    QStringList duplicates() const { return fDuplicates; }
    int size() const { return static_cast<int>(fEntries.size()); }

    static QString key(const QString& name) { return name.toUpper(); }

private:
    void addFound(QObject* obj);

    QHash<QString, QPointer<QObject>> fEntries;
    QStringList fDuplicates;
    bool fBuilt = false;
};

} // namespace platform
