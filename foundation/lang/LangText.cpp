#include "foundation/lang/LangText.h"

#include "foundation/tools/AppTools.h"
#include "foundation/trace/Trace.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

// The registry and the hooks live for the whole process and are never
// destroyed, so that text objects destroyed at program end can still leave
// the registry safely.
struct TLangRegistry {
    std::mutex sync;
    std::vector<TLangTextBase*> texts;
    bool destroyed = false;
};

TLangRegistry& registry()
{
    static TLangRegistry* instance = new TLangRegistry;
    return *instance;
}

// Guards the wording of every text object: readers on any thread, the
// language application on the main thread.
std::shared_mutex& wordingLock()
{
    static std::shared_mutex* lock = new std::shared_mutex;
    return *lock;
}

struct TLangHooks {
    std::mutex sync;
    TLangTranslateHook translate;
    TLangDictionaryKeyTest dictionaryKeyTest;
};

TLangHooks& hooks()
{
    static TLangHooks* instance = new TLangHooks;
    return *instance;
}

TLangTranslateHook currentTranslateHook()
{
    std::lock_guard<std::mutex> locker(hooks().sync);
    return hooks().translate;
}

TLangDictionaryKeyTest currentDictionaryKeyTest()
{
    std::lock_guard<std::mutex> locker(hooks().sync);
    return hooks().dictionaryKeyTest;
}

} // namespace

// ---------------------------------------------------------------------------
// Translate function and hooks

QString langTranslate(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const TLangTranslateHook hook = currentTranslateHook();
    if (!hook)
        return text;
    const QString translated = hook(text);
    return translated.isEmpty() ? text : translated;
}

void setLangTranslateHook(TLangTranslateHook hook)
{
    std::lock_guard<std::mutex> locker(hooks().sync);
    hooks().translate = std::move(hook);
}

bool langTranslateHookInstalled()
{
    std::lock_guard<std::mutex> locker(hooks().sync);
    return bool(hooks().translate);
}

void setLangActiveDictionaryKeyTest(TLangDictionaryKeyTest test)
{
    std::lock_guard<std::mutex> locker(hooks().sync);
    hooks().dictionaryKeyTest = std::move(test);
}

bool langActiveDictionaryExists()
{
    std::lock_guard<std::mutex> locker(hooks().sync);
    return bool(hooks().dictionaryKeyTest);
}

// ---------------------------------------------------------------------------
// TLangTextBase

TLangTextBase::TLangTextBase()
{
    TLangRegistry& reg = registry();
    std::lock_guard<std::mutex> locker(reg.sync);
    if (!reg.destroyed)
        reg.texts.push_back(this);
}

TLangTextBase::~TLangTextBase()
{
    TLangRegistry& reg = registry();
    std::lock_guard<std::mutex> locker(reg.sync);
    auto it = std::find(reg.texts.begin(), reg.texts.end(), this);
    if (it != reg.texts.end())
        reg.texts.erase(it);
}

QString TLangTextBase::Format(const QString& txt, TFormatArgs args) noexcept
{
    try {
        return ::Format(txt, args);
    } catch (const std::exception& e) {
        errorTrace(QStringLiteral("TLangTextBase.Format on \"") + txt + QLatin1Char('"'), &e);
    } catch (...) {
        errorTrace(QStringLiteral("TLangTextBase.Format on \"") + txt + QLatin1Char('"'));
    }
    return txt;
}

void TLangTextBase::CollectConstTranslate()
{
    std::vector<TLangTextBase*> texts;
    {
        TLangRegistry& reg = registry();
        std::lock_guard<std::mutex> locker(reg.sync);
        texts = reg.texts;
    }
    for (TLangTextBase* text : texts)
        text->OnCollectTranslate();
}

void TLangTextBase::CollectConstDestroy()
{
    TLangRegistry& reg = registry();
    std::lock_guard<std::mutex> locker(reg.sync);
    reg.texts.clear();
    reg.destroyed = true;
}

int TLangTextBase::RegisteredCount()
{
    TLangRegistry& reg = registry();
    std::lock_guard<std::mutex> locker(reg.sync);
    return int(reg.texts.size());
}

// ---------------------------------------------------------------------------
// TLangText

TLangText::TLangText(const QString& textToTranslate) : fTextToTranslate(textToTranslate)
{
}

QString TLangText::RawText() const
{
    std::shared_lock<std::shared_mutex> locker(wordingLock());
    return fTextToTranslate;
}

QString TLangText::Text() const
{
    QString text = RawText();
    // A translation that two keys share carries the uniqueness mark so that
    // the stored wording leads back to its own key; the mark is never shown.
    text.remove(QChar(0x0002));
    if (text.contains(QLatin1String("{APP}")))
        text.replace(QLatin1String("{APP}"), TAppTools::GetAppNameStrForUI(), Qt::CaseSensitive);
    return text;
}

QString TLangText::Text(TFormatArgs args) const
{
    return TLangTextBase::Format(Text(), args);
}

void TLangText::OnCollectTranslate()
{
    const QString before = RawText();
    // The hook runs without the lock: it is foreign code.
    const QString after = langTranslate(before);
    {
        std::unique_lock<std::shared_mutex> locker(wordingLock());
        fTextToTranslate = after;
    }
    if (before == QLatin1String("Prints"))
        debugTrace(QStringLiteral("TLangText.OnCollectTranslate: ") + before + QStringLiteral(" -> ") + after);
}

// ---------------------------------------------------------------------------
// TLangTextArray

TLangTextArray::TLangTextArray(const QString& textToTranslateMask, qint32 minId, qint32 maxId)
    : fTextToTranslateMask(textToTranslateMask), fMinId(minId), fMaxId(maxId), fCalcMaxId(maxId)
{
}

void TLangTextArray::ensureEntries() const
{
    // The entries are built at first use rather than in the constructor: the
    // table's arrays are created during static initialisation, when the
    // formatter may not be ready yet.
    std::call_once(fEntriesBuilt, [this] {
        QStringList entries;
        for (qint64 id = fMinId; id <= fMaxId; ++id)
            entries.append(KeyOf(qint32(id)));
        std::unique_lock<std::shared_mutex> locker(wordingLock());
        fTextToTranslate = entries;
    });
}

QString TLangTextArray::KeyOf(qint32 id) const
{
    return TLangTextBase::Format(fTextToTranslateMask, {id});
}

qint32 TLangTextArray::CalcMaxId() const
{
    std::shared_lock<std::shared_mutex> locker(wordingLock());
    return fCalcMaxId;
}

QString TLangTextArray::Text(qint32 id) const
{
    ensureEntries();
    std::shared_lock<std::shared_mutex> locker(wordingLock());
    if (id < fMinId || id > fCalcMaxId)
        return QString();
    // Shown without the uniqueness mark of a shared translation.
    return QString(fTextToTranslate.value(qsizetype(qint64(id) - fMinId))).remove(QChar(0x0002));
}

QString TLangTextArray::Text(qint32 id, TFormatArgs args) const
{
    const QString entry = Text(id);
    if (entry.isEmpty())
        return entry;
    return TLangTextBase::Format(entry, args);
}

void TLangTextArray::OnCollectTranslate()
{
    ensureEntries();
    QStringList entries;
    qint32 calcMaxId;
    {
        std::shared_lock<std::shared_mutex> locker(wordingLock());
        entries = fTextToTranslate;
        calcMaxId = fCalcMaxId;
    }

    // Only the unbroken run of ids from the first one that the active
    // dictionary knows stays usable.
    const TLangDictionaryKeyTest keyTest = currentDictionaryKeyTest();
    if (langTranslateHookInstalled() && keyTest) {
        calcMaxId = fMaxId;
        for (qint64 id = fMinId; id <= fMaxId; ++id) {
            if (!keyTest(KeyOf(qint32(id)))) {
                calcMaxId = qint32(id - 1);
                break;
            }
        }
    }

    const qint64 count = std::max<qint64>(0, qint64(calcMaxId) - fMinId + 1);
    while (entries.size() > count)
        entries.removeLast();
    while (entries.size() < count)
        entries.append(KeyOf(qint32(fMinId + entries.size())));
    for (QString& entry : entries)
        entry = langTranslate(entry);

    std::unique_lock<std::shared_mutex> locker(wordingLock());
    fTextToTranslate = entries;
    fCalcMaxId = calcMaxId;
}
