#pragma once
// The main window's side of binding by name: whether a field of that name
// exists at all, so that an unknown name and a known but empty field give
// different errors. A main frame without it (a test fake, the web-service
// queue's facade) answers only through GetFieldValueByName: then an empty
// answer counts as unknown.

#include <QString>

class IMainFieldRegistry {
public:
    virtual ~IMainFieldRegistry() = default;
    virtual bool HasFieldByName(const QString& name) = 0;
};
