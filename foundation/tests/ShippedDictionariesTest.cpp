// The dictionaries the application embeds, checked against the key list that
// tools/lang-dictionaries.py collects from the code: every language of the
// language list loads through the dictionary loader, misses no key, and
// keeps each key's format specifiers, line breaks and placeholders.
#include "foundation/lang/LangTools.h"
#include "foundation/lang/records/Translation2.h"
#include "testsupport/SourceTree.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Every code of the language list that has dictionaries ("fi" has none).
const QStringList kLanguages = {
    QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja"),    QStringLiteral("nl"),
    QStringLiteral("fr"), QStringLiteral("es"), QStringLiteral("zh-CN"), QStringLiteral("ru"),
    QStringLiteral("gr"), QStringLiteral("dk"), QStringLiteral("pt"),    QStringLiteral("it"),
    QStringLiteral("zh-TW"), QStringLiteral("ms"), QStringLiteral("pl"),
    QStringLiteral("no"),
};

// One list for each half of a language: the application's own texts and the common part. The two
// are loaded and checked separately, so a key must land in the list of the dictionary that carries
// it.
struct KeyList {
    QStringList app;
    QStringList com;
};

// Undoes the escaping that lets a key with line breaks sit on one line of the list. "\n" and "\t"
// become the control characters, and any other escaped character stands for itself, so "\\" gives
// one backslash. A lone backslash at the very end has nothing to escape and is kept.
QString unescapeKey(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == QLatin1Char('n') ? QChar(u'\n') : next == QLatin1Char('t') ? QChar(u'\t') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Returns two empty lists when the file can't be opened. SetUp relies on that: it reports the
// empty list instead of letting the checks pass over nothing.
KeyList readKeyList()
{
    KeyList keys;
    QFile file(testsupport::sourcePath(QStringLiteral("foundation/lang/LangKeys.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first tab separates the part from the key; tabs inside a key are written as
        // "\t" and unescaped afterwards. "com", a tab and "Save" puts "Save" in the common list,
        // while every other part name goes to the app list.
        const int tab = line.indexOf(QLatin1Char('\t'));
        (line.left(tab) == QLatin1String("com") ? keys.com : keys.app).append(unescapeKey(line.mid(tab + 1)));
    }
    return keys;
}

// The format specifiers of a text in the order they appear:
// "%" [index ":"] ["-"] [width] ["." precision] type, and "%%".
QStringList specifiers(const QString& text)
{
    // "%%" is tried first, so its second "%" can't begin another specifier. "%0:.2f%%" gives
    // "%0:.2f" and "%%", but "%0:.2f%" gives only the first, which is how a lost percent sign
    // shows up as a difference.
    static const QRegularExpression re(QStringLiteral("%(?:%|(\\d+:)?-?\\d*(?:\\.\\d+)?[duxefgnmspDUXEFGNMSP])"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(0));
    return found;
}

// Translations may move indexed specifiers ("%0:s" after "%1:d"); plain ones
// are taken in order and must stay in it.
bool sameSpecifiers(const QString& key, const QString& translation)
{
    QStringList a = specifiers(key);
    QStringList b = specifiers(translation);
    if (a == b)
        return true;
    // "%%" takes no argument, so it may stand among indexed specifiers without tying them to their
    // order. An empty list counts as indexed too; the comparison after sorting still tells it from
    // a list with entries.
    const auto indexed = [](const QStringList& list) {
        return std::all_of(list.begin(), list.end(),
                           [](const QString& s) { return s == QLatin1String("%%") || s.contains(QLatin1Char(':')); });
    };
    if (!indexed(a) || !indexed(b))
        return false;
    // Sorting makes this a comparison of contents with repeats counted. "%0:s %1:d" matches "%1:d
    // %0:s", but "%0:s" never matches "%0:d", because index, width, precision and type are all
    // part of the compared text.
    a.sort();
    b.sort();
    return a == b;
}

// What a translation must keep of its key besides the specifiers.
QString shapeProblem(const QString& key, const QString& translation)
{
    // The checks run in a fixed order and the first hit is returned, so a text with several faults
    // names just one. An empty result means that the translation keeps its shape.
    if (TLangTools::trEmpty(translation))
        return QStringLiteral("empty translation");
    if (!sameSpecifiers(key, translation))
        return QStringLiteral("format specifiers differ");
    if (key.count(QLatin1Char('\n')) != translation.count(QLatin1Char('\n')))
        return QStringLiteral("line breaks differ");
    if (key.count(QLatin1String("{APP}")) != translation.count(QLatin1String("{APP}")))
        return QStringLiteral("{APP} placeholder differs");
    // The date pattern of the order list is read as a pattern: only the
    // letters d, m and y may change places.
    static const QRegularExpression datePattern(QStringLiteral("^(?=.*dd)(?=.*mm)(?=.*yyyy)[dmy./\\- ]+$"));
    // The three lookaheads ask for dd, mm and yyyy in any order, and the character class admits
    // nothing but those letters and separators. "dd.mm.yyyy" passes; "tt/mm/jjjj" fails for lack
    // of dd.
    if (key == QLatin1String("dd/mm/yyyy") && !datePattern.match(translation).hasMatch())
        return QStringLiteral("not a date pattern of d, m and y");
    return QString();
}

// Owns both dictionaries of one language. Either pointer may be null when its part did not load,
// so test both before use.
struct Loaded {
    std::unique_ptr<LangDico2> app;
    std::unique_ptr<LangDico2> com;
};

// Both parts as the application reads them at a first start (empty cache).
Loaded loadLanguage(const QString& code, const QString& cache)
{
    return {TLangTools::LoadLangFromXmlFile(cache, code, TLangTools::PartApp),
            TLangTools::LoadLangFromXmlFile(cache, code, TLangTools::PartCommon)};
}

// Maps prepared key to prepared translation. Insert overwrites, so a key that occurs twice leaves
// the map smaller than the list of translations; the completeness test compares the two sizes to
// find repeats.
QHash<QString, QString> entries(const LangDico2& dico)
{
    QHash<QString, QString> map;
    for (const Translation2* t : dico.Translations())
        map.insert(TLangTools::trPrepare(t->InitialString()), TLangTools::trPrepare(t->TranslatedString()));
    return map;
}

// At most a few findings per language keep a failure readable.
void listProblems(const QString& code, const QString& part, const QStringList& problems)
{
    // The failure raised here is not fatal, so the caller goes on with the next part or language
    // and one run reports them all.
    if (problems.isEmpty())
        return;
    ADD_FAILURE() << code.toStdString() << " " << part.toStdString() << " part: " << problems.size()
                  << " problem(s), the first ones:\n"
                  << problems.mid(0, 12).join(QLatin1Char('\n')).toStdString();
}

// The framework builds a new fixture for each test, so every test starts with an empty cache
// directory, which is deleted with the fixture. What one test caches can't reach another.
class ShippedDictionaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        keys = readKeyList();
        // A fatal failure in SetUp skips the test body. Without these checks, empty key lists
        // would make the loops over them succeed without checking a key.
        ASSERT_FALSE(keys.app.isEmpty()) << "foundation/lang/LangKeys.txt is missing or empty";
        ASSERT_FALSE(keys.com.isEmpty());
        ASSERT_TRUE(cache.isValid());
    }
    KeyList keys;
    QTemporaryDir cache;
};

} // namespace

TEST_F(ShippedDictionaries, EveryTranslatedLanguageIsCompleteAndKeepsSpecifiers)
{
    for (const QString& code : kLanguages) {
        // English holds corrections only in its app part, so the search for missing keys would
        // fail there. It has its own test below.
        if (code == QLatin1String("en"))
            continue;
        // One part with content is enough to count as embedded. If the other is absent, the load
        // check below has to catch it.
        const bool embedded = !TLangTools::EmbeddedFile(TLangTools::GetLangFileID(code, TLangTools::PartApp)).isEmpty()
                              || !TLangTools::EmbeddedFile(TLangTools::GetLangFileID(code, TLangTools::PartCommon)).isEmpty();
        if (!embedded) {
            ADD_FAILURE() << code.toStdString() << " has no embedded dictionary";
            continue;
        }
        Loaded dico = loadLanguage(code, cache.path());
        // This failure is fatal and ends the whole test, leaving later languages unchecked,
        // because the lines after it dereference both pointers.
        ASSERT_TRUE(dico.app && dico.com) << code.toStdString() << ": one part does not load";
        EXPECT_EQ(dico.app->IsoCode().toLower(), code.toLower());
        EXPECT_EQ(dico.com->IsoCode().toLower(), code.toLower());
        // The tuples hold plain pointers; dico and keys keep the objects alive for the whole loop.
        for (const auto& [part, dictionary, list] :
             {std::tuple{QStringLiteral("app"), dico.app.get(), &keys.app},
              std::tuple{QStringLiteral("common"), dico.com.get(), &keys.com}}) {
            const QHash<QString, QString> map = entries(*dictionary);
            EXPECT_EQ(map.size(), dictionary->Translations().size()) << code.toStdString() << " repeats a key";
            QStringList problems;
            // Runs over the key list and not the dictionary, so an entry that the code no longer
            // uses is not reported here.
            for (const QString& key : *list) {
                if (!map.contains(key)) {
                    problems.append(QStringLiteral("missing: ") + key);
                    continue;
                }
                const QString problem = shapeProblem(key, map.value(key));
                if (!problem.isEmpty())
                    problems.append(problem + QStringLiteral(": ") + key + QStringLiteral(" => ") + map.value(key));
            }
            listProblems(code, part, problems);
        }
    }
}

// The app part is checked from the dictionary's side: a key may be absent, but each entry must
// belong to a known key. The common part is checked from the list's side, where every key needs a
// wording.
TEST_F(ShippedDictionaries, EnglishCorrectsOnlyKnownKeysAndNamesEveryCatalogueCode)
{
    Loaded dico = loadLanguage(QStringLiteral("en"), cache.path());
    ASSERT_TRUE(dico.app && dico.com);
    const QSet<QString> appKeys(keys.app.begin(), keys.app.end());
    QStringList problems;
    // The map is a temporary. Called on a temporary, asKeyValueRange moves the hash into the
    // range, so the references stay valid during the loop.
    for (const auto& [key, text] : entries(*dico.app).asKeyValueRange()) {
        if (!appKeys.contains(key))
            problems.append(QStringLiteral("not a key of the code: ") + key);
        else if (const QString problem = shapeProblem(key, text); !problem.isEmpty())
            problems.append(problem + QStringLiteral(": ") + key);
    }
    listProblems(QStringLiteral("en"), QStringLiteral("app"), problems);
    problems.clear();
    const QHash<QString, QString> com = entries(*dico.com);
    for (const QString& key : keys.com)
        if (TLangTools::trEmpty(com.value(key)))
            problems.append(QStringLiteral("no wording: ") + key);
    listProblems(QStringLiteral("en"), QStringLiteral("common"), problems);
}

// Uses no fixture, so these rules are tested even when the key list can't be read.
TEST(ShippedDictionaryShape, SpecifierCheckCatchesWhatBreaksFormatting)
{
    struct Case {
        const char16_t* key;
        const char16_t* translation;
        bool ok;
    };
    // In "%1d - %2d" the digits are widths, not indexes, since no colon follows; these specifiers
    // must therefore keep their order.
    const Case cases[] = {
        {u"Page %d / %d", u"Seite %d / %d", true},
        {u"Page %d / %d", u"Seite %d", false},                          // an argument lost
        {u"From %s", u"Ab %d", false},                                  // a type changed
        {u"the %0:s %1:d page", u"die %1:d. Seite %0:s", true},         // indexed ones may move
        {u"Tax    %0:.2f%%", u"MwSt. %0:.2f%%", true},
        {u"Tax    %0:.2f%%", u"MwSt. %0:.2f%", false},                 // "%%" became a stray "%"
        {u"Please wait \nBurn", u"Bitte warten Brennen", false},       // a line break lost
        {u"Update {APP}", u"Aktualisieren", false},                    // the placeholder lost
        {u"Select %1d - %2d Photos", u"%1d - %2d Fotos wählen", true},
        {u"OK", u"\u3000", false},                                     // only an ideographic space
        {u"dd/mm/yyyy", u"dd.mm.yyyy", true},
        {u"dd/mm/yyyy", u"tt/mm/jjjj", false},                         // the pattern's letters translated
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        const QString tr = QString::fromUtf16(c.translation);
        // Only whether a problem was found is compared, not which one, so a row can't prove that a
        // particular rule refused it.
        EXPECT_EQ(shapeProblem(key, tr).isEmpty(), c.ok) << key.toStdString() << " => " << tr.toStdString();
    }
}
