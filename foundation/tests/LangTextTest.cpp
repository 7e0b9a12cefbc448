/*
 * Tests translatable texts and text arrays: the wording of the table, argument formatting, and
 * switching language while texts are in use. A language is applied by installing two global
 * callbacks, running the collect pass over the registered texts, and removing the callbacks again.
 * The pass rewrites stored wording in place, so a further dictionary must be keyed by the current
 * wording. As tests share the table, a snapshot is taken before the first one runs, and tests that
 * change the table's arrays use a fixture that restores them.
 */
#include "foundation/core/AppException.h"
#include "foundation/lang/LangText.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/trace/LogFile.h"
#include "testsupport/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Applies a language the way the language loader does: hook and active
// dictionary in place, every text passed through, both removed again.
void applyDictionary(const QHash<QString, QString>& dict)
{
    // An unknown key gives an empty string here, which the translate call takes as "no
    // translation" and keeps the text.
    setLangTranslateHook([dict](const QString& key) { return dict.value(key); });
    // Arrays need this second callback: it tells which keys the dictionary really holds, and so
    // where a run of ids ends.
    setLangActiveDictionaryKeyTest([dict](const QString& key) { return dict.contains(key); });
    // The pass reads both callbacks, so they must be installed before it. They are cleared
    // afterwards because they are global and a later test may expect no hook.
    TLangTextBase::CollectConstTranslate();
    setLangTranslateHook({});
    setLangActiveDictionaryKeyTest({});
}

// Brings the table's arrays back to their English keys after a test that
// translated or cut them.
void restoreArrays(const QHash<QString, QString>& reverse)
{
    setLangTranslateHook([reverse](const QString& text) { return reverse.value(text); });
    // Claiming to know every key lets an array that was cut grow back to its full range, such as
    // ids 1 to 47.
    setLangActiveDictionaryKeyTest([](const QString&) { return true; });
    TLangTextBase::CollectConstTranslate();
    setLangTranslateHook({});
    setLangActiveDictionaryKeyTest({});
}

// Turns the escapes of the data file into the characters they stand for: \n and \r become line
// feed and carriage return, and any other escaped character stands for itself, so \" gives a plain
// quote.
QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) != QLatin1Char('\\') || i + 1 == s.size()) {
            out += s.at(i);
            continue;
        }
        const QChar n = s.at(++i);
        out += n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('r') ? QChar('\r') : n;
    }
    return out;
}

// The English texts of the data file, in order, read independently of the
// generator.
QStringList dataFileTexts()
{
    QFile f(testsupport::sourcePath(QStringLiteral("foundation/lang/LangTexts.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression text(QStringLiteral("^(\\w+) = \"((?:[^\"\\\\]|\\\\.)*)\"(?: \\+ (\\w+))?$"));
    QHash<QString, QString> byName;
    QStringList texts;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = text.match(line);
        if (!m.hasMatch())
            continue;
        QString value = unescape(m.captured(2));
        // The second name refers to a text further up in the file, whose value is appended; a name
        // not met yet adds nothing.
        if (!m.captured(3).isEmpty())
            value += byName.value(m.captured(3));
        // The joined value is stored, so a later line can build on a text that was itself built
        // from another.
        byName.insert(m.captured(1), value);
        texts.append(value);
    }
    return texts;
}

QString readLogFolder(const QString& folder)
{
    QString all;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.log")}, QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(f.readAll());
    }
    return all;
}

// The wording of the table as it stands at start-up, before any test applies
// a language (applying one normalises texts in place).
struct TStartupSnapshot {
    QStringList wording;
    QList<qint32> arrayCalcMaxIds;
};
TStartupSnapshot gStartup;

// Takes the snapshot in a global environment, since the framework runs its SetUp before the first
// test, whatever order the tests run in.
class StartupSnapshotEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        for (int i = 0; i < kLangTextTableCount; ++i)
            gStartup.wording.append(langTextTableAt(i).RawText());
        for (int i = 0; i < kLangTextArrayCount; ++i)
            gStartup.arrayCalcMaxIds.append(langTextArrayAt(i).CalcMaxId());
    }
};
// Registration happens during static initialisation, ahead of the test run. The framework owns the
// object and deletes it, so nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const gStartupEnvironment =
    ::testing::AddGlobalTestEnvironment(new StartupSnapshotEnvironment);

// Finds a text by its address, because its current wording may already be translated, and returns
// the wording saved at the same index. The bracketed answers show whether the snapshot or the text
// was not found.
QString startupWording(const TLangText& text)
{
    for (int i = 0; i < kLangTextTableCount; ++i) {
        if (&langTextTableAt(i) == &text)
            return gStartup.wording.value(i, QStringLiteral("<no snapshot>"));
    }
    return QStringLiteral("<not in the table>");
}

// Tests that apply languages bring the table's arrays back to their English
// keys afterwards (a dictionary without their keys empties them).
class LangTextApply : public ::testing::Test {
protected:
    void SetUp() override { restoreArrays({}); }
    void TearDown() override { restoreArrays(fReverse); }
    // Maps a translated array text back to its key. A test that translates table arrays must fill
    // it; it can stay empty when the arrays were only cut.
    QHash<QString, QString> fReverse;
};

} // namespace

TEST(LangTextTable, HoldsEveryTextInCreationOrder)
{
    ASSERT_EQ(kLangTextTableCount, 578);
    const QStringList expected = dataFileTexts();
    // The two size checks must stop the test, since the loop reads both lists by index.
    ASSERT_EQ(expected.size(), kLangTextTableCount);
    ASSERT_EQ(gStartup.wording.size(), kLangTextTableCount);
    for (int i = 0; i < kLangTextTableCount; ++i) {
        EXPECT_EQ(gStartup.wording.at(i), expected.at(i)) << "text " << i;
        // "{APP}" is replaced at each reading, whatever the current language.
        QString shown = langTextTableAt(i).RawText();
        shown.replace(QStringLiteral("{APP}"), QStringLiteral("Quindra"));
        EXPECT_EQ(langTextTableAt(i).Text(), shown) << "text " << i;
    }
    // A lower bound only: text objects outside the table, such as those the tests create, may be
    // registered too.
    EXPECT_GE(TLangTextBase::RegisteredCount(), kLangTextTableCount + kLangTextArrayCount);
}

TEST(LangTextTable, ExactBytesOfTrickyTexts)
{
    EXPECT_EQ(startupWording(langTextTableAt(0)), QStringLiteral("No image found"));
    EXPECT_EQ(startupWording(ltxtSelectThePictureThatWillBeSwapped),
              QStringLiteral("Select the picture that will be swapped "));
    EXPECT_EQ(startupWording(ltxtEmpty), QString());
    EXPECT_EQ(startupWording(ltxtBurnImpossibleToWrite),
              QStringLiteral("Impossible to write on this media.\r\nPlease insert a new CD/DVD.\r\n"
                             "Click on \"Start burn\" when CD/DVD is ready"));
    EXPECT_EQ(startupWording(ltxtUpdateApp), QStringLiteral("Update {APP}"));
    EXPECT_EQ(startupWording(ltxtWebPaymentModeNotSupported),
              QStringLiteral("You can't send any order to your shop, the web payment mode (%1:s) is not supported by "
                             "your version of {APP}.\nPlease update {APP} or contact the shop for details.\n%0:s"));
    EXPECT_EQ(startupWording(ltxtRotateFrame90Deg), QStringLiteral("Rotate frame 90\u00b0"));
    EXPECT_EQ(startupWording(langTextTableAt(kLangTextTableCount - 1)), QStringLiteral("OK"));

    TLangText update(QStringLiteral("Update {APP}, {APP} and {app}"));
    EXPECT_EQ(update.Text(), QStringLiteral("Update Quindra, Quindra and {app}"));
    EXPECT_EQ(update.RawText(), QStringLiteral("Update {APP}, {APP} and {app}"));
}

TEST_F(LangTextApply, TableArraysHaveTheirMasksAndRanges)
{
    const struct {
        const char* mask;
        int minId, maxId;
    } arrays[] = {
        {"Common.TypeTemplateTervalo.Type%03d", 1, 47},
        {"Common.TypeTemplateTervalo.Type%03d", 101, 150},
        {"Common.GroupeProduitPhotographe.Tirages.TypePapier%03d", 1, 47},
        {"Common.GroupeProduitPhotographe.Tirages.TypePapierDesc%03d", 1, 47},
        {"Common.GroupeProduitPhotographe.Tirages.Format%03d", 1, 99},
    };
    ASSERT_EQ(kLangTextArrayCount, 5);
    ASSERT_EQ(gStartup.arrayCalcMaxIds.size(), kLangTextArrayCount);
    for (int i = 0; i < kLangTextArrayCount; ++i) {
        const TLangTextArray& a = langTextArrayAt(i);
        EXPECT_EQ(a.Mask(), QString::fromLatin1(arrays[i].mask));
        EXPECT_EQ(a.MinId(), arrays[i].minId);
        EXPECT_EQ(a.MaxId(), arrays[i].maxId);
        EXPECT_EQ(gStartup.arrayCalcMaxIds.at(i), arrays[i].maxId);
    }
    // The keys are the mask formatted by the program's one formatter, where
    // "%03d" is a width of 3 padded with blanks.
    EXPECT_EQ(ltxtaTypeTemplateTervalo.KeyOf(7), QStringLiteral("Common.TypeTemplateTervalo.Type  7"));
    restoreArrays({});
    EXPECT_EQ(ltxtaTypeTemplateTervalo.Text(7), ltxtaTypeTemplateTervalo.KeyOf(7));
    EXPECT_EQ(ltxtaPrintFormat.Text(99), ltxtaPrintFormat.KeyOf(99));
    EXPECT_EQ(ltxtaPrintFormat.Text(100), QString());
}

TEST(LangText, TextWithArgumentsFormatsOrTracesAndKeepsTheText)
{
    // Texts of their own: the table's may have been translated by other tests.
    const TLangText pageOfTotal(QStringLiteral("Page %d / %d"));
    EXPECT_EQ(pageOfTotal.Text({2, 5}), QStringLiteral("Page 2 / 5"));
    // %1d and %2d are minimum widths, not argument numbers: 3 fills a width of 1, while 5 is
    // padded to two places, giving two blanks after the dash.
    EXPECT_EQ(TLangText(QStringLiteral("Select %1d - %2d Photos")).Text({3, 5}), QStringLiteral("Select 3 -  5 Photos"));
    EXPECT_EQ(TLangText(QStringLiteral("(Inclusive tax %0:.2f%%)")).Text({8.0}), QStringLiteral("(Inclusive tax 8.00%)"));
    EXPECT_EQ(TLangText(QStringLiteral("Message from %0:s :\n\n%1:s")).Text({"shop", "hello"}),
              QStringLiteral("Message from shop :\n\nhello"));

    QTemporaryDir logDir;
    ASSERT_TRUE(logDir.isValid());
    TLogFile::GlobalOpen(logDir.path(), LOG_DEBUG, 5, QStringLiteral("test"), false);
    // One value for two placeholders: the call does not throw but returns the whole wording
    // unformatted, without a half-filled "Page 2".
    const QString oneValue = pageOfTotal.Text({2});
    const QString wrongType = TLangTextBase::Format(QStringLiteral("%d items"), {"x"});
    // Closing comes before the folder is read, so that the lines are in the file by then.
    TLogFile::GlobalClose();
    EXPECT_EQ(oneValue, QStringLiteral("Page %d / %d"));
    EXPECT_EQ(wrongType, QStringLiteral("%d items"));
    const QString log = readLogFolder(logDir.path());
    EXPECT_TRUE(log.contains(QStringLiteral("ERROR ")));
    EXPECT_TRUE(log.contains(QStringLiteral("TLangTextBase.Format on \"Page %d / %d\""))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("TLangTextBase.Format on \"%d items\"")));
}

TEST(LangText, TranslateFunctionRules)
{
    EXPECT_EQ(langTranslate(QStringLiteral("Prints")), QStringLiteral("Prints")); // no hook
    setLangTranslateHook([](const QString& t) { return t == QLatin1String("Prints") ? QStringLiteral("Tirages") : QString(); });
    EXPECT_TRUE(langTranslateHookInstalled());
    EXPECT_EQ(langTranslate(QString()), QString());
    EXPECT_EQ(langTranslate(QStringLiteral("Prints")), QStringLiteral("Tirages"));
    EXPECT_EQ(langTranslate(QStringLiteral("Cards")), QStringLiteral("Cards")); // hook answers empty
    setLangTranslateHook({});
    EXPECT_FALSE(langTranslateHookInstalled());
}

TEST_F(LangTextApply, AppliedLanguageReplacesTheTextAndKeepsAppPlaceholder)
{
    TLangText text(QStringLiteral("Exit {APP}"));
    applyDictionary({{QStringLiteral("Exit {APP}"), QStringLiteral("Quitter {APP}")}});
    EXPECT_EQ(text.Text(), QStringLiteral("Quitter Quindra"));
    // Texts the dictionary does not know stay as they are.
    TLangText unknown(QStringLiteral("Not in the dictionary"));
    // Applied again because this text was created after the first pass, which could not reach it.
    applyDictionary({{QStringLiteral("Exit {APP}"), QStringLiteral("Quitter {APP}")}});
    EXPECT_EQ(unknown.Text(), QStringLiteral("Not in the dictionary"));
}

TEST_F(LangTextApply, SharedTranslationIsShownWithoutItsUniquenessMark)
{
    TLangText text(QStringLiteral("Calendar"));
    // The control character at the end lets two keys share one visible translation and still
    // differ as stored strings.
    applyDictionary({{QStringLiteral("Calendar"), QStringLiteral("Kalender\u0002")}});
    EXPECT_EQ(text.Text(), QStringLiteral("Kalender"));
    EXPECT_EQ(text.Text({}), QStringLiteral("Kalender"));
    // The stored wording keeps the mark: it leads back to its own key.
    EXPECT_EQ(text.RawText(), QStringLiteral("Kalender\u0002"));
}

TEST_F(LangTextApply, ArrayKeepsOnlyTheRunOfIdsTheDictionaryKnows)
{
    TLangTextArray& a = ltxtaTypeTemplateTervalo;
    QHash<QString, QString> dict;
    // Ids 1 to 11 are known, 12 is missing and 13 is known again, so the run must end at 11.
    for (int id = 1; id <= 11; ++id) {
        dict.insert(a.KeyOf(id), QStringLiteral("Theme ") + QString::number(id));
        // The reverse entry is recorded along with the translation, so TearDown can restore the
        // array even when a check fails before the explicit restore below.
        fReverse.insert(QStringLiteral("Theme ") + QString::number(id), a.KeyOf(id));
    }
    dict.insert(a.KeyOf(13), QStringLiteral("after a gap"));

    applyDictionary(dict);
    EXPECT_EQ(a.CalcMaxId(), 11);
    EXPECT_EQ(a.Text(1), QStringLiteral("Theme 1"));
    EXPECT_EQ(a.Text(11), QStringLiteral("Theme 11"));
    EXPECT_EQ(a.Text(12), QString());
    EXPECT_EQ(a.Text(13), QString());
    EXPECT_EQ(a.Text(47), QString());
    EXPECT_EQ(a.Text(0), QString());
    EXPECT_EQ(a.Text(-5), QString());
    // The designer-print themes share the mask but start at 101: untouched keys are unknown.
    EXPECT_EQ(ltxtaTypeTemplateTervaloDesigner.CalcMaxId(), 100);
    EXPECT_EQ(ltxtaTypeTemplateTervaloDesigner.Text(101), QString());

    // A dictionary that knows none of the keys empties the array; a later one regrows it.
    applyDictionary({{QStringLiteral("unrelated"), QStringLiteral("x")}});
    // An empty array reports its first id minus one: 0 for this array, 100 for the designer one
    // that starts at 101.
    EXPECT_EQ(a.CalcMaxId(), 0);
    EXPECT_EQ(a.Text(1), QString());
    applyDictionary(dict);
    EXPECT_EQ(a.Text(5), QStringLiteral("Theme 5"));

    restoreArrays(fReverse);
    EXPECT_EQ(a.CalcMaxId(), 47);
    EXPECT_EQ(a.Text(5), a.KeyOf(5));
    EXPECT_EQ(a.Text(47), a.KeyOf(47));
    EXPECT_EQ(ltxtaTypeTemplateTervaloDesigner.Text(150), ltxtaTypeTemplateTervaloDesigner.KeyOf(150));
}

TEST_F(LangTextApply, ExceptionKeepsTheWordingOfItsCreation)
{
    TLangText text(QStringLiteral("Login is invalid (test)"));
    applyDictionary({{QStringLiteral("Login is invalid (test)"), QStringLiteral("Identifiant invalide")}});
    const EUser e(text);
    const ETaskNotReady notReady(text);
    // The key is the French wording, since that is what the text holds after the first pass.
    applyDictionary({{QStringLiteral("Identifiant invalide"), QStringLiteral("Anmeldung ung\u00fcltig")}});
    EXPECT_EQ(text.Text(), QStringLiteral("Anmeldung ung\u00fcltig"));
    EXPECT_EQ(e.Message(), QStringLiteral("Identifiant invalide"));
    EXPECT_EQ(notReady.Message(), QStringLiteral("Identifiant invalide"));
    EXPECT_EQ(ESystem(TLangText(QStringLiteral("Update {APP}"))).Message(), QStringLiteral("Update Quindra"));
}

TEST_F(LangTextApply, ReadingFromOtherThreadsWhileALanguageIsApplied)
{
    TLangText text(QStringLiteral("Stress {APP}"));
    // Its keys are in neither dictionary, so the passes cut this array while the readers use it.
    // Being local, it leaves the table alone.
    TLangTextArray array(QStringLiteral("Stress.Array%d"), 1, 20);
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                // Whichever wording a reader meets, English or French, ends in the replaced
                // placeholder, so any other ending means a text caught half changed.
                const QString s = text.Text();
                if (!s.endsWith(QLatin1String("Quindra")))
                    ++badReads;
                (void)array.Text(7);
                (void)ltxtPrints.Text();
            }
        });
    }
    const QHash<QString, QString> there = {{QStringLiteral("Stress {APP}"), QStringLiteral("Stress-fr {APP}")}};
    const QHash<QString, QString> back = {{QStringLiteral("Stress-fr {APP}"), QStringLiteral("Stress {APP}")}};
    // The last pass has i = 49, which is odd and applies the way back, so the text ends in English
    // as checked below.
    for (int i = 0; i < 50; ++i)
        applyDictionary(i % 2 == 0 ? there : back);
    // The flag must be set before joining, as readers loop until they see it; the joins must come
    // before the locals they use by reference go away.
    stop = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(badReads.load(), 0);
    EXPECT_EQ(text.Text(), QStringLiteral("Stress Quindra"));
}
