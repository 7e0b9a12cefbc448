#pragma once
// Starts the demo shop (tools/demoshop) as a process on 127.0.0.1 for the
// duration of a test, and talks to its control endpoint. The shop is a
// testsupport::TChildProcess, which the thread checker follows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "testsupport/ChildProcess.h"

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
    QTemporaryDir fDir;
    testsupport::TChildProcess fShop;
    QString fError;
    QString fCaFile;
    bool fHttps = false;
    int fPort = 0;
};
