/*
 * Loads and saves catalogue objects through an XML serializer with scrambled files, and handles
 * the plain files kept beside them. For each load or save a fresh serializer is set up, given the
 * caller's classes and used once, so calls share no state. Reading and saving leave errors to the
 * caller, while setting aside and deleting report a failure in the trace.
 */
#include "service/catalog/ShopCacheFile.h"

#include "foundation/files/FileTools.h"
#include "foundation/format/Format.h"
#include "foundation/helpers/GarbageCollectScope.h"
#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"

#include <QFile>
#include <QFileInfo>

namespace shopcache {

namespace {

void ownerOnly(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

void traceStage(const char* cls, const char* op, const QString& path, const char* stage)
{
    // Tested first so that the memory text is not built when debug tracing is off.
    if (!debugTraceEnabled())
        return;
    // The stage becomes part of the format text itself, so it must contain no placeholder.
    debugTrace(QString::fromLatin1(cls) + QLatin1Char('.') + QString::fromLatin1(op)
                   + QStringLiteral(": path= %s (ram: %s): ") + QString::fromLatin1(stage),
               {path, TAppTools::AppMemoryUsageStr()});
}

QObject* loadObject(const QString& path, TRegister registerClasses, const QMetaObject* expected)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    serializer.SetClassesOptions(true);
    registerClasses(serializer);
    serializer.LoadFromCryptedFile(path);
    // The object gets no parent; the load template puts it in a unique_ptr.
    return serializer.LoadObject(nullptr, expected);
}

void save(QObject* object, const QString& path, TRegister registerClasses)
{
    [[maybe_unused]] TGarbageCollectScope scope;
    TXMLSerializer serializer;
    serializer.SetClassesOptions(true);
    registerClasses(serializer);
    serializer.SaveObject(object);
    serializer.SaveToCryptedFile(path);
    ownerOnly(path);
}

void writeBytes(const QByteArray& data, const QString& path)
{
    TFileTools::StreamSaveToFile(data, path);
    ownerOnly(path);
}

QString setAside(const QString& path)
{
    const QString target = path + QStringLiteral(".broken");
    // QFile::rename does not overwrite, so an older ".broken" file has to go first.
    QFile::remove(target);
    if (!QFile::rename(path, target)) {
        errorTrace(QStringLiteral("Shop cache: can't set aside the damaged file ") + path);
        return QString();
    }
    warnTrace(QStringLiteral("Shop cache: damaged file set aside as ") + target);
    return target;
}

void deleteShopFile(const QString& caller, const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (QFile::remove(path))
        debugTrace(QStringLiteral("TShopInfo.%s: file %s deleted"), {caller, path});
    else
        errorTrace(QStringLiteral("TShopInfo.%s: Can't delete file %s"), {caller, path});
}

} // namespace shopcache
