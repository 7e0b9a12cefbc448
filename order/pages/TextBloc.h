/*
 * Holds the state of one text block as plain values, each reached through a getter and a setter.
 * The colours have two faces over one field: a 32-bit ARGB number for code, and text for the
 * stored properties. Setters take numbers and strings as they come; only the two colour texts are
 * checked, by the parser they pass through.
 */
#pragma once
// The text of a text frame: wording, font (size in millimetres) and
// alignment, text and background colours. The eight stored members keep
// this order: it is the order of every saved order file.

#include "foundation/serializer/XMLSerializable.h"
#include "order/pages/PageTypes.h"

#include <QString>

class TTextBloc : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(double FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(QString FontFamily READ FontFamily WRITE SetFontFamily)
    Q_PROPERTY(qdrPages::TFontStyles FontStyle READ FontStyle WRITE SetFontStyle)
    Q_PROPERTY(qdrPages::TTextAlign FontVertPosition READ FontVertPosition WRITE SetFontVertPosition)
    Q_PROPERTY(qdrPages::TTextAlign FontHorzPosition READ FontHorzPosition WRITE SetFontHorzPosition)
    Q_PROPERTY(QString FontColor READ FontColorText WRITE SetFontColorText)
    Q_PROPERTY(QString BackColor READ BackColorText WRITE SetBackColorText)
public:
    // The defaults: the translated invitation text, 10 mm Arial, top left,
    // opaque black on transparent.
    Q_INVOKABLE explicit TTextBloc(QObject* parent = nullptr);
    ~TTextBloc() override;

    QString Text() const { return fText; }
    void SetText(const QString& value) { fText = value; }
    double FontSize() const { return fFontSize; }
    void SetFontSize(double value) { fFontSize = value; }
    QString FontFamily() const { return fFontFamily; }
    void SetFontFamily(const QString& value) { fFontFamily = value; }
    // Styles combine as bits: bold with italic is 0x1 | 0x2 = 0x3.
    TFontStyles FontStyle() const { return fFontStyle; }
    void SetFontStyle(TFontStyles value) { fFontStyle = value; }
    TTextAlign FontVertPosition() const { return fFontVertPosition; }
    void SetFontVertPosition(TTextAlign value) { fFontVertPosition = value; }
    TTextAlign FontHorzPosition() const { return fFontHorzPosition; }
    void SetFontHorzPosition(TTextAlign value) { fFontHorzPosition = value; }
    quint32 FontColor() const { return fFontColor; }
    void SetFontColor(quint32 argb) { fFontColor = argb; }
    quint32 BackColor() const { return fBackColor; }
    void SetBackColor(quint32 argb) { fBackColor = argb; }
    QString FontColorText() const { return alphaColorToText(fFontColor); }
    // Text that is no colour raises before the assignment, so the former colour stays.
    void SetFontColorText(const QString& value) { fFontColor = alphaColorFromText(value); }
    QString BackColorText() const { return alphaColorToText(fBackColor); }
    void SetBackColorText(const QString& value) { fBackColor = alphaColorFromText(value); }

private:
    QString fText;
    double fFontSize = 10.0;
    QString fFontFamily;
    // Starts with no flag set: neither bold, italic, underlined nor struck out.
    TFontStyles fFontStyle;
    // Leading means the top here and the left for the horizontal position below.
    TTextAlign fFontVertPosition = TTextAlign::Leading;
    TTextAlign fFontHorzPosition = TTextAlign::Leading;
    // The highest byte is alpha: FF is opaque, and the stored text is "FF000000".
    quint32 fFontColor = 0xFF000000;
    // Alpha 00 makes the background fully transparent whatever the other three bytes hold.
    quint32 fBackColor = 0x00000000;
};
