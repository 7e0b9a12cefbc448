#pragma once
// The style information file "styleInfo.xml": per style id, the margins
// between a control's bounds and its content, so that the next start lays
// lists out correctly before any style is applied. Stored by the serializer.
//
// Margins as a rectangle: Left = content left - control left, Top likewise,
// Right = control right - content right, Bottom likewise.

#include "foundation/serializer/XMLSerializable.h"

#include <QHash>
#include <QList>
#include <QMargins>
#include <QString>

#include <memory>

class TStyleInfoMargins : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString Id READ Id WRITE SetId)
    Q_PROPERTY(QString RectStr READ RectStr WRITE SetRectStr)
public:
    Q_INVOKABLE explicit TStyleInfoMargins(QObject* parent = nullptr);
    TStyleInfoMargins(const QString& id, const QMarginsF& rect, QObject* parent = nullptr);

    QString Id() const { return fId; }
    void SetId(const QString& value) { fId = value; }
    QMarginsF Rect() const { return fRect; }
    void SetRect(const QMarginsF& value) { fRect = value; }
    // "left;top;right;bottom" as XML Schema floats.
    QString RectStr() const;
    // Raises "TStyleInfoMargins.SetRectStr(<text>): invalid value" on a wrong
    // form; values out of -50..200, or not finite, read as all zero.
    void SetRectStr(const QString& value);

private:
    QString fId;
    QMarginsF fRect;
};

using TStyleInfoDico = QHash<QString, QMarginsF>;

class TStyleInfo : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QList<TStyleInfoMargins*> Margins READ Margins WRITE SetMargins)
public:
    Q_INVOKABLE explicit TStyleInfo(QObject* parent = nullptr);
    ~TStyleInfo() override;

    QList<TStyleInfoMargins*> Margins() const { return fLst; }
    // Takes ownership of the entries and frees those it replaces.
    void SetMargins(const QList<TStyleInfoMargins*>& value);

    // A table with one entry per id; a repeated id raises.
    TStyleInfoDico ToDico() const;
    void FromDico(const TStyleInfoDico& dico);

    // None when the file does not exist; raises when it cannot be read.
    static std::unique_ptr<TStyleInfo> LoadFromXmlFile(const QString& fileName);
    void SaveToXmlFile(const QString& fileName);

private:
    QList<TStyleInfoMargins*> fLst;
};
