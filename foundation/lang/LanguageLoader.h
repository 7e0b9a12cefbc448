#pragma once
// Loading and applying a language. A load runs on a worker (the web-service
// queue): it refreshes the language list and both dictionary parts from the
// service when online, falls back to English when a part is missing, and
// hands the application of the merged dictionary to the main thread, where
// the translate hook passes every text through it.
//
// Translation state (process-wide, main thread only while a language is
// applied): the active dictionary exists only during an application; the
// reverse map sends each text shown in the last language back to its English
// key, so that the next language starts from the keys again.

#include "foundation/lang/LangTools.h"
#include "foundation/lang/LanguageHost.h"
#include "foundation/lang/Languages.h"

#include <QString>

class TLanguageLoader {
public:
    TLanguageLoader() = delete;

    // Loads isoCode ("?" first: taken from the device, never chosen). With
    // required, a missing part falls back to English; notifUIonlyIfChanges
    // applies the language only when the service delivered a newer part.
    // Answers whether both parts of the language exist.
    static bool LanguageLoad(ILanguageHost& host, TLanguages& lg, const QString& isoCode, bool required,
                             bool notifUIonlyIfChanges);
    // The main window's check of its current language at start-up.
    static void LanguageCheck(ILanguageHost& host, const QString& isoCode);

    // Applies a merged dictionary on the main thread.
    static void ApplyLanguage(ILanguageHost& host, const TLangDicoMap& dictionary);

    // The translate hook during an application, and the one at rest.
    static QString TranslateCallback(const QString& text);
    static QString NoopCallback(const QString& text);

    // The reverse map of the language applied last (empty before the first).
    static TLangDicoMap LangDicoReverse();
    // Frees the translation state (program end, tests).
    static void LangDicoDestroy();
};
