#pragma once
// Starts the demo shop (tools/demoshop) as a process on 127.0.0.1 for the
// duration of a test, and talks to its control endpoint.
//
// The shop is started with posix_spawnp rather than QProcess: QProcess starts
// its child through a raw vfork-style clone that ThreadSanitizer does not
// follow, so the child runs on the test thread's own sanitizer state and
// leaves it blind to that thread's locks and thread starts. Every report of a
// sanitized test that had started the shop was then false.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

class TDemoShopProcess {
public:
    struct TOptions {
        bool https = false;
        QStringList extraArgs;
    };

    TDemoShopProcess();
    explicit TDemoShopProcess(const TOptions& options);
    ~TDemoShopProcess();

    // Empty when the shop runs, else why it does not.
    QString Error() const { return fError; }
    int Port() const { return fPort; }
    // "http://127.0.0.1:<port>/" or "https://...".
    QString BaseUrl() const;
    QString CaFile() const { return fCaFile; }
    // The shop's data folder; the transfer page serves its "transfer" folder.
    QString DataDir() const { return fDir.filePath(QStringLiteral("data")); }

    // GET (empty json) or POST of the control request; returns the answer.
    QByteArray Control(const QString& path, const QByteArray& json = QByteArray()) const;
    // Adds one fault rule given as JSON.
    void Fault(const QByteArray& rule) const { Control(QStringLiteral("fault"), rule); }
    void Stop();

private:
    // True while the shop's process has not ended (and reaps it once it has).
    bool running();

    QTemporaryDir fDir;
    pid_t fPid = -1;
    QString fError;
    QString fCaFile;
    bool fHttps = false;
    int fPort = 0;
};
