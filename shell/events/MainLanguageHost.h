#pragma once
// What loading a language needs, answered by the main window: its
// connection, the web service's language operations, the main thread, the
// window's language, and the re-translation of every shown text.

#include "foundation/lang/LanguageHost.h"

#include <memory>

class IVXTLabService;

class QWidget;
class TMainNavi;

// A control whose text is not translated (a language button shows a
// language's own name): the property set to false.
inline constexpr const char* AutoTranslateProperty = "autoTranslate";

class TMainLanguageHost : public ILanguageHost {
public:
    explicit TMainLanguageHost(TMainNavi& main) : fMain(main) {}

    bool IsOnline() override;
    QString LangCachePath() override;
    QList<LangChoice2*> GetLangChoices() override;
    std::unique_ptr<LangDico2> GetLangDico(quint8 part, const QString& code, const TXSDateTime* timestamp) override;
    bool IsNetError(const std::exception& e) override;
    void MainThreadSynchro(const std::function<void()>& fn) override;
    void InternalChangeLang(const QString& code, bool kioskFlag) override;
    void RefreshScenes() override;
    void LanguageChanged() override;

    // Passes the texts of the widget, its children and the actions of the
    // application's windows through the translate function again.
    static void RefreshTexts(QWidget* root);

private:
    static std::shared_ptr<IVXTLabService> queueService();

    TMainNavi& fMain;
};
