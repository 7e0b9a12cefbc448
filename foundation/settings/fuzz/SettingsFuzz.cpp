// libFuzzer target for the settings file (built by tools/fuzz.sh). Each input
// is the settings file of a fresh settings object; a file that loads must
// save, load again and save to the same bytes. A refused file must fail with
// one of the program's own failures.

#include "foundation/core/AppException.h"
#include "foundation/settings/Config.h"
#include "foundation/settings/CredentialStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// No store is reached without an application object; this one answers nothing.
class TNoStore : public ICredentialStore {
public:
    Result Read(const QString&, QString&, QString&) override { return Result::NotFound; }
    Result Write(const QString&, const QString&, QString&) override { return Result::Ok; }
    Result Remove(const QString&, QString&) override { return Result::Ok; }
};

[[noreturn]] void failure(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "SettingsFuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QTemporaryDir* gDir = nullptr;

TConfigFolders folders()
{
    return TConfigFolders{gDir->path(), gDir->filePath(QStringLiteral("cache")), gDir->filePath(QStringLiteral("temp"))};
}

// Loads the file at path and saves it again in place; answers false when the file was refused.
bool loadAndSave(const QString& path)
{
    TConfig config(path, folders(), std::make_shared<TNoStore>());
    try {
        config.Load();
    } catch (const EappBase&) {
        return false;
    } catch (const std::exception& e) {
        failure("refused outside the program's failures:", QString::fromUtf8(e.what()));
    }
    // Any change marks the settings for saving; this one is taken back.
    config.SetDevMode(!config.DevMode());
    config.SetDevMode(!config.DevMode());
    try {
        config.Save();
    } catch (const std::exception& e) {
        failure("loaded settings not saved:", QString::fromUtf8(e.what()));
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gDir = new QTemporaryDir;
    if (!gDir->isValid())
        failure("no temporary folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QString path = gDir->filePath(QStringLiteral("settings.kdcfg"));
    QDir(gDir->path()).removeRecursively();
    QDir().mkpath(gDir->path());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            failure("input not written");
    }
    if (!loadAndSave(path))
        return 0;
    const QByteArray first = readAll(path);
    if (!loadAndSave(path))
        failure("saved settings refused");
    if (readAll(path) != first)
        failure("settings saved twice differ");
    return 0;
}
