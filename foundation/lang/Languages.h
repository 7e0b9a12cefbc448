#pragma once
// The language list: the languages the customer can choose, in button
// order. It is cached as "lang_choices.xml" in the cache folder, embedded in
// the application as "lang_choices", refreshed from the web service at most
// once per run, and falls back to a built-in list of 9 languages.
//
// Class-level state (shared by all lists, unlocked): the path of the cached
// list and whether the list was refreshed from the service in this run.

#include "foundation/lang/records/LangChoice2.h"
#include "foundation/serializer/XMLSerializable.h"

#include <QList>
#include <QString>
#include <memory>

// Told the code of the language button the customer tapped.
class ILanguageNotif {
public:
    virtual ~ILanguageNotif() = default;
    virtual void LanguageChosen(const QString& isoCode) = 0;
};

class TLanguages : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QList<LangChoice2*> Choices READ Choices WRITE SetChoices)
public:
    Q_INVOKABLE explicit TLanguages(QObject* parent = nullptr);
    ~TLanguages() override;

    // The stored choices (owned by the list).
    QList<LangChoice2*> Choices() const { return fItems; }
    // Takes ownership of the items (and frees those it replaces); drops the
    // choices whose code cannot be a language, with an ERROR trace.
    void SetChoices(const QList<LangChoice2*>& value);

    // The choices; an empty list is first filled by buildDefaultLanguagesList.
    const QList<LangChoice2*>& getLanguages();
    void addLanguage(const QString& code, const QString& displayName);
    void buildDefaultLanguagesList();

    static void setLanguagesListPath(const QString& path);
    static QString getLanguagesListPath();
    // True while the list has not been refreshed from the service in this run.
    static bool isLanguagesListToUpdate();
    // For tests and a new run: back to "to update".
    static void resetLanguagesListUpdated();

    // The service's answer: empty leaves the list and keeps it "to update";
    // otherwise it replaces the list (taking ownership of the items).
    void languagesListUpdate(const QList<LangChoice2*>& arr);
    // Saves to the class-level path; a failure is traced, never raised.
    void languagesListSave();
    void loadFromXmlFile(const QString& fpath, bool bRes);
    void saveToXmlFile(const QString& fpath);

    std::shared_ptr<ILanguageNotif> LangNotif;

private:
    void clearItems();
    void readFile(const QString& fpath);
    void writeFile(const QString& fpath);

    QList<LangChoice2*> fItems;
};
