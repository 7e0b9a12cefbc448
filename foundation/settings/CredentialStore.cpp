/*
 * Gives callers a plain blocking interface to the desktop's keychain, which QtKeychain serves
 * through asynchronous jobs. Read, Write and Remove follow one path: check that the application
 * can run an event loop, set up a heap job for the service and key, wait for it in runJob, then
 * turn its error into a Result through resultOf. An answered job is deleted by the method that
 * made it; one that timed out is deleted by its own finished signal.
 */
#include "foundation/settings/CredentialStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

using Result = ICredentialStore::Result;

bool applicationReady(QString& error)
{
    if (!QCoreApplication::instance()) {
        error = QStringLiteral("the application object does not exist yet");
        return false;
    }
    // This test dereferences the application instance, so it has to come after the check that the
    // instance exists.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        error = QStringLiteral("the credential store is used from the main thread only");
        return false;
    }
    return true;
}

// Starts job and waits for its end or the timeout. The job is deleted later
// by Qt (auto-delete is off so that it outlives a timeout safely).
bool runJob(QKeychain::Job& job, int timeoutMs, QString& error)
{
    QEventLoop loop;
    bool finished = false;
    // The loop is the connection's context object, so the connection ends with it. A job that
    // finishes after a timeout therefore cannot run this lambda on locals that no longer exist.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&]() {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // A quit before exec has no effect, so a job that has already finished must skip the loop or
    // the call would wait for the whole timeout.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished)
        error = QStringLiteral("the credential store did not answer in time");
    return finished;
}

Result resultOf(const QKeychain::Job& job, QString& error)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return Result::Ok;
    case QKeychain::EntryNotFound:
        return Result::NotFound;
    default:
        // The back-end's text names the service and the key, never the value.
        error = job.errorString();
        return Result::Unavailable;
    }
}

} // namespace

TKeychainCredentialStore::TKeychainCredentialStore(const QString& service, int timeoutMs)
    : fService(service), fTimeoutMs(timeoutMs)
{
}

ICredentialStore::Result TKeychainCredentialStore::Read(const QString& key, QString& value,
                                                        QString& error)
{
    // Cleared first, so that no earlier content is taken for the secret when the result is not Ok.
    value.clear();
    if (!applicationReady(error))
        return Result::Unavailable;
    auto* job = new QKeychain::ReadPasswordJob(fService);
    job->setAutoDelete(false);
    // With the fallback on, QtKeychain may keep secrets in unencrypted settings when it finds no
    // secure back-end; with it off, the job fails instead.
    job->setInsecureFallback(false);
    job->setKey(key);
    if (!runJob(*job, fTimeoutMs, error)) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        return Result::Unavailable;
    }
    const Result r = resultOf(*job, error);
    if (r == Result::Ok)
        value = job->textData();
    job->deleteLater();
    return r;
}

ICredentialStore::Result TKeychainCredentialStore::Write(const QString& key, const QString& value,
                                                         QString& error)
{
    if (!applicationReady(error))
        return Result::Unavailable;
    auto* job = new QKeychain::WritePasswordJob(fService);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    // A timeout does not cancel the job, so after Unavailable the value may still reach the store
    // later.
    if (!runJob(*job, fTimeoutMs, error)) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        return Result::Unavailable;
    }
    const Result r = resultOf(*job, error);
    job->deleteLater();
    return r;
}

ICredentialStore::Result TKeychainCredentialStore::Remove(const QString& key, QString& error)
{
    if (!applicationReady(error))
        return Result::Unavailable;
    auto* job = new QKeychain::DeletePasswordJob(fService);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    if (!runJob(*job, fTimeoutMs, error)) {
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        return Result::Unavailable;
    }
    const Result r = resultOf(*job, error);
    job->deleteLater();
    return r == Result::NotFound ? Result::Ok : r;
}
