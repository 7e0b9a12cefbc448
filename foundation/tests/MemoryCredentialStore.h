/*
 * Keeps the values in a hash and counts reads and writes, so a test can inspect the stored state
 * and switch availability between calls.
 */
#pragma once
// An in-memory credential store for the settings tests; "available" false
// makes it answer like a desktop without a Secret Service.

#include "foundation/settings/CredentialStore.h"

#include <QHash>

class TMemoryCredentialStore : public ICredentialStore {
public:
    Result Read(const QString& key, QString& value, QString& error) override
    {
        // Counted before the availability check, so a refused read adds one too, as does a refused
        // write.
        ++reads;
        if (!available) {
            error = QStringLiteral("no Secret Service");
            return Result::Unavailable;
        }
        // A missing key leaves value and error as the caller passed them.
        if (!values.contains(key))
            return Result::NotFound;
        value = values.value(key);
        return Result::Ok;
    }
    Result Write(const QString& key, const QString& value, QString& error) override
    {
        ++writes;
        if (!available) {
            error = QStringLiteral("no Secret Service");
            return Result::Unavailable;
        }
        values.insert(key, value);
        return Result::Ok;
    }
    Result Remove(const QString& key, QString& error) override
    {
        if (!available) {
            error = QStringLiteral("no Secret Service");
            return Result::Unavailable;
        }
        // Removing an absent key also ends in Ok, and removals are not counted.
        values.remove(key);
        return Result::Ok;
    }

    bool available = true;
    QHash<QString, QString> values;
    int reads = 0;
    int writes = 0;
};
