#pragma once
// Compares records the client read with the demo shop's fixture files, member
// by member: every member the fixture gives must have been read with its
// value (and its presence flag). Values the shop fills in at run time
// (written "@..." in the fixture) are passed over.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QObject;

// The parsed JSON of tools/demoshop/fixture/<name>.json.
QJsonObject demoShopFixture(const QString& name);

// Adds a test failure for every member of expected that record lacks or holds
// with another value.
void expectRecordMatches(const QObject* record, const QJsonObject& expected, const QString& where);
