#pragma once
// What loading a language needs of the rest of the application: the
// connection state, the web service's two language operations, the main
// thread, the main window's language and the GUI layer's re-translation.
// The service subsystem implements it over the main window and the
// web-service queue; tests use a fake.

#include "foundation/lang/records/LangChoice2.h"
#include "foundation/lang/records/LangDico2.h"

#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class ILanguageHost {
public:
    virtual ~ILanguageHost() = default;

    // The application works in online connection mode.
    virtual bool IsOnline() = 0;
    // The folder of the cached dictionaries and language list (the cache folder).
    virtual QString LangCachePath() = 0;
    // The service's language list for this application (id 4); the caller
    // owns the items. Raises on a transport failure or a service fault.
    virtual QList<LangChoice2*> GetLangChoices() = 0;
    // The service's dictionary of one part and language, newer than
    // timestamp when one is given; nothing when it has none. Raises like
    // GetLangChoices.
    virtual std::unique_ptr<LangDico2> GetLangDico(quint8 part, const QString& code,
                                                   const TXSDateTime* timestamp) = 0;
    // True when e is a network failure (not a service fault).
    virtual bool IsNetError(const std::exception& e) = 0;
    // Runs fn on the main thread and waits for it; fn's exception reaches the caller.
    virtual void MainThreadSynchro(const std::function<void()>& fn) = 0;
    // The main window's answer to a language choice (main thread).
    virtual void InternalChangeLang(const QString& code, bool kioskFlag) = 0;
    // Passes every automatically translated form and control text through
    // the translate function again (main thread).
    virtual void RefreshScenes() = 0;
    // Raises the language main event (main thread).
    virtual void LanguageChanged() = 0;
};
