#pragma once
// Texts held by code that follow the language the customer chose.
//
// Every text object is registered in one process-wide list, in creation
// order. Applying a language (CollectConstTranslate, main thread) passes every
// registered text through the translate function and stores the result in
// place, until the next language is applied. The key of a text is its English
// wording; the dictionaries map it to the translation.
//
// Threads: texts are read from any thread (background tasks build exception
// messages from them) while the main thread may be applying a language. Each
// read copies the current wording under a shared lock; a language application
// computes the new wording without the lock and swaps it in under the
// exclusive lock, so a reader sees either the old or the new wording.

#include "foundation/format/Format.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

class TLangTextBase {
public:
    TLangTextBase();
    virtual ~TLangTextBase();
    TLangTextBase(const TLangTextBase&) = delete;
    TLangTextBase& operator=(const TLangTextBase&) = delete;

    // Takes over the current language: passes the text(s) through the
    // translate function and keeps the result.
    virtual void OnCollectTranslate() = 0;

    // Formats txt with args. On a mismatch it writes an ERROR trace
    // "TLangTextBase.Format on \"<txt>\"" and returns txt unformatted; it
    // never raises.
    static QString Format(const QString& txt, TFormatArgs args) noexcept;

    // Calls OnCollectTranslate of every registered text, in creation order.
    static void CollectConstTranslate();
    // Ends the registry: later language applications no longer reach the
    // texts, which keep their last wording. The text objects themselves are
    // globals and end with the program.
    static void CollectConstDestroy();
    // Number of registered text objects.
    static int RegisteredCount();
};

class TLangText : public TLangTextBase {
public:
    explicit TLangText(const QString& textToTranslate);

    // The current wording with every "{APP}" replaced by the application's
    // display name (looked up at each call).
    QString Text() const;
    // Text() formatted with args (see TLangTextBase::Format).
    QString Text(TFormatArgs args) const;
    // The stored wording, "{APP}" left in place: the English key before any
    // language is applied.
    QString RawText() const;

    void OnCollectTranslate() override;

private:
    QString fTextToTranslate;
};

// A group of texts addressed by an integer id, all built from one mask with
// one integer placeholder (catalogue codes whose wording exists only in the
// dictionaries).
class TLangTextArray : public TLangTextBase {
public:
    TLangTextArray(const QString& textToTranslateMask, qint32 minId, qint32 maxId);

    // The entry of id; empty outside minId .. the last usable id.
    QString Text(qint32 id) const;
    // The entry formatted with args; empty outside the usable range.
    QString Text(qint32 id, TFormatArgs args) const;

    QString Mask() const { return fTextToTranslateMask; }
    qint32 MinId() const { return fMinId; }
    qint32 MaxId() const { return fMaxId; }
    // The last id currently usable.
    qint32 CalcMaxId() const;
    // The key of id: the mask formatted with it.
    QString KeyOf(qint32 id) const;

    void OnCollectTranslate() override;

private:
    void ensureEntries() const;

    QString fTextToTranslateMask;
    mutable QStringList fTextToTranslate;
    mutable std::once_flag fEntriesBuilt;
    qint32 fMinId;
    qint32 fMaxId;
    qint32 fCalcMaxId;
};

// The translate function through which every text changes language: empty
// for an empty text; with a hook installed the hook's answer, or the text
// itself when the hook answers empty; without a hook the text unchanged.
QString langTranslate(const QString& text);

// The translate hook, installed by the language loader while a language is
// applied. An empty function removes it.
using TLangTranslateHook = std::function<QString(const QString&)>;
void setLangTranslateHook(TLangTranslateHook hook);
bool langTranslateHookInstalled();

// The key test of the active dictionary, installed by the language loader
// for as long as the active dictionary exists. An empty function means that
// no active dictionary exists.
using TLangDictionaryKeyTest = std::function<bool(const QString&)>;
void setLangActiveDictionaryKeyTest(TLangDictionaryKeyTest test);
bool langActiveDictionaryExists();
