#pragma once
// Where the settings keep their password values: never in the settings file,
// always in a credential store. The real store is the desktop's Secret
// Service; tests may hand the settings an in-memory one.

#include <QString>
#include <memory>

class ICredentialStore {
public:
    enum class Result { Ok, NotFound, Unavailable };

    virtual ~ICredentialStore() = default;
    // Reads the secret of key into value. Unavailable also covers a store
    // that refused access; error then holds a reason without any secret.
    virtual Result Read(const QString& key, QString& value, QString& error) = 0;
    // Stores value under key (replacing an older value).
    virtual Result Write(const QString& key, const QString& value, QString& error) = 0;
    // Removes key; a key that does not exist counts as removed (Ok).
    virtual Result Remove(const QString& key, QString& error) = 0;
};

// The desktop's Secret Service through QtKeychain. Each call waits for its
// answer in a local event loop, bounded by timeoutMs so that a store that
// never answers cannot hang the caller. Needs the application object: before
// it exists every call answers Unavailable. Main thread only.
class TKeychainCredentialStore : public ICredentialStore {
public:
    explicit TKeychainCredentialStore(const QString& service, int timeoutMs = 10000);

    Result Read(const QString& key, QString& value, QString& error) override;
    Result Write(const QString& key, const QString& value, QString& error) override;
    Result Remove(const QString& key, QString& error) override;

    QString Service() const { return fService; }

private:
    QString fService;
    int fTimeoutMs;
};
