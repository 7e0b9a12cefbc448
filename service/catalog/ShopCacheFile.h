#pragma once
// Reading and writing of the catalogue's scrambled cache files (".kdinf"):
// the serializer's XML of one object, combined with the scrambling key. Only
// the classes a part registers are read. Files are written through a
// temporary file renamed into place and are readable by the user only, since
// they hold the customer's and the shop's records.
//
// Threads: any thread; nothing is shared.

#include "foundation/serializer/XMLSerializer.h"

#include <QString>
#include <memory>

namespace shopcache {

using TRegister = void (*)(TXMLSerializer& serializer);

// The DEBUG trace "<cls>.<op>: path= <path> (ram: <memory>): <stage>".
void traceStage(const char* cls, const char* op, const QString& path, const char* stage);

// Reads the scrambled file into a new object; raises when the file cannot be
// read or is no document of the registered classes.
QObject* loadObject(const QString& path, TRegister registerClasses, const QMetaObject* expected);

template <class T>
std::unique_ptr<T> load(const QString& path, TRegister registerClasses)
{
    return std::unique_ptr<T>(static_cast<T*>(loadObject(path, registerClasses, &T::staticMetaObject)));
}

// Writes the object scrambled, atomically, mode 0600.
void save(QObject* object, const QString& path, TRegister registerClasses);

// Writes plain bytes (a downloaded picture or document) the same way.
void writeBytes(const QByteArray& data, const QString& path);

// Moves a cache file that cannot be read out of the way ("<name>.broken",
// replacing an older one), so that the part is fetched again instead of
// failing at every start. Returns the new path, empty when it could not move.
QString setAside(const QString& path);

// Deletes the file when it exists; a failure is traced as ERROR
// "TShopInfo.<caller>: Can't delete file <path>", a success as DEBUG.
void deleteShopFile(const QString& caller, const QString& path);

} // namespace shopcache
