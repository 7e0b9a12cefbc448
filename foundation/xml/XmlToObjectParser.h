#pragma once
// The character-level XML tokenizer: a small state machine over UTF-8 bytes
// that reports markup through virtual events. It reads a strict subset of XML:
// elements, attributes (double-quoted or bare values), text, CDATA sections,
// comments and one declaration; no DOCTYPE, no entities beyond the five
// predefined ones and character references.
//
// Words (names, values, text runs, CDATA and comment bodies) are slices of the
// input; a word is copied only when an input chunk ends inside it.
// Parsers are plain objects used by the thread that made them.

#include "foundation/xml/XmlParseTypes.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <vector>

enum TvyxXmlToObjectParserState : quint8 {
    TvyxPS_Noop,
    TvyxPS_InSectionDetected,
    TvyxPS_InSectionStart,
    TvyxPS_InSectionStop,
    TvyxPS_InSectionStartTagWaiting,
    TvyxPS_InSectionStartClose,
    TvyxPS_InTagName,
    TvyxPS_InTagValue,
    TvyxPS_InTagQuotedValue,
    TvyxPS_InDataStopSearch,
    TvyxPS_InCommentStopSearch,
};

class TvyxParserBase {
public:
    virtual ~TvyxParserBase() = default;
    bool manageNamespaces() const { return fManageNamespaces; }
    void setManageNamespaces(bool on) { fManageNamespaces = on; }

protected:
    bool fManageNamespaces = false;
};

class TvyxXmlToObjectParser : public TvyxParserBase {
public:
    TvyxXmlToObjectParser();
    ~TvyxXmlToObjectParser() override;

    // Feeds any run of characters.
    void parseText(const QString& text);
    // Feeds one line: its characters, then one LF.
    void parseLine(const QString& line);
    // Feeds UTF-8 bytes; a chunk may end inside a character.
    void parseUtf8(const char* data, qsizetype size);
    void parseUtf8(const QByteArray& bytes) { parseUtf8(bytes.constData(), bytes.size()); }

    TvyxXmlToObjectParserState machState() const { return fMachState; }
    // The reading position.
    TvyxParseLocation sourcePos() const;
    bool inParseError() const { return fInParseError; }

    // Fills info from a failure: errorCode 1, its class name and message, and
    // the position of the word being handled, else the reading position.
    void errorSet(const std::exception& e, TvyxParseErrorInfo& info) const;
    static void errorClear(TvyxParseErrorInfo& info);

protected:
    // Sets the reading position to line 1, column 0, state TvyxPS_Noop; clears the word and the error flag.
    void parseReset();

    // Writes the failure to the trace log ("XML parser").
    virtual void onParseErrorTrace(const std::exception& e);
    // Text and attribute values come as the UTF-8 bytes read (references not
    // resolved), valid only during the call.
    virtual void onAddText(QByteArrayView text);
    virtual void onAddDataBlock(const QString& text);
    virtual void onAddCommentBlock(const QString& text);
    virtual void onAddSection(const QString& name);
    virtual void onAddSectionStop(const QString& name);
    virtual void onAddSectionParseEnd(bool closed);
    virtual void onAddSectionTag(const QString& name, const TvyxParseLocation& namePos,
                                 const TvyxParseLocation& valuePos, QByteArrayView value, bool valueSpecified);

    // During onAddText and onAddSectionTag: whether the text or the value
    // reported holds a '&' (the reader has looked at each of its bytes
    // already), so that one without needs no search for references.
    bool reportedHasAmp() const { return fReportedHasAmp; }

    // True when whitespace-only text is to be reported through onAddText (the
    // tree builder drops it anyway, so it turns this off).
    bool fReportBlankText = true;
    // True when onAddSectionTag is to get the positions of the name and the
    // value; a reader that ignores them turns this off, and they are then not
    // counted for attributes read whole (a failure is still placed exactly).
    bool fReportTagPositions = true;
    TvyxParseLocation fProcessingPos;
    TvyxXmlToObjectParserState fMachState = TvyxPS_Noop;
    bool fInParseError = false;
    bool fReportedHasAmp = false;

private:
    struct Impl;
    Impl* d;
    friend struct Impl;
};
