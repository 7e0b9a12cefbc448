#include "foundation/xml/DOMNodePool.h"

#include "foundation/xml/DOMtools.h"

#include <mutex>
#include <new>
#include <vector>

// Under AddressSanitizer the chunks come from the heap, whose blocks the
// leak checker scans (it does not look into mappings of our own).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYX_POOL_ASAN 1
#endif
#endif
#if defined(__unix__) && !defined(__SANITIZE_ADDRESS__) && !defined(VYX_POOL_ASAN)
#define VYX_POOL_MAPS 1
#include <sys/mman.h>
#endif

namespace {

// The chunks of all pools. A program that reads one document after another
// would otherwise have the system take the memory back and hand it out
// again, page by page, for each one; and chunks taken from and given back to
// the general heap would change how it keeps and returns its own memory to
// the system for everything else. So chunks come from large mappings of
// their own and are never handed to the heap: up to kKeptChunks (64 MB) of
// the chunks of documents that went stay ready; beyond that, their pages are
// given back to the system (which takes them only when it needs memory:
// until then they are used again at no cost), and the chunk is kept for the
// next documents.
class TChunkReserve {
public:
    static constexpr std::size_t kKeptChunks = 1024;

    void* take(std::size_t chunkSize)
    {
        std::lock_guard<std::mutex> guard(fMutex);
        if (!fReady.empty()) {
            void* chunk = fReady.back();
            fReady.pop_back();
            return chunk;
        }
        if (!fReleased.empty()) {
            void* chunk = fReleased.back();
            fReleased.pop_back();
            return chunk;
        }
        return carve(chunkSize);
    }
    void give(void* chunk, std::size_t chunkSize) noexcept
    {
        std::lock_guard<std::mutex> guard(fMutex);
        try {
            if (fReady.size() < kKeptChunks) {
                fReady.push_back(chunk);
                return;
            }
#if VYX_POOL_MAPS
            fReleased.reserve(fReleased.size() + 1);
#endif
        } catch (...) {
            forget(chunk, chunkSize);
            return;
        }
#if VYX_POOL_MAPS
#if defined(MADV_FREE)
        if (::madvise(chunk, chunkSize, MADV_FREE) != 0)
#endif
            ::madvise(chunk, chunkSize, MADV_DONTNEED);
        fReleased.push_back(chunk);
#else
        forget(chunk, chunkSize);
#endif
    }

private:
    // Mappings are made this many chunks at a time.
    static constexpr std::size_t kMapChunks = 32;

    void* carve(std::size_t chunkSize)
    {
#if VYX_POOL_MAPS
        if (fCarveLeft == 0) {
            void* map = ::mmap(nullptr, chunkSize * kMapChunks, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                               -1, 0);
            if (map == MAP_FAILED)
                throw std::bad_alloc();
            fCarve = static_cast<char*>(map);
            fCarveLeft = kMapChunks;
        }
        void* chunk = fCarve;
        fCarve += chunkSize;
        --fCarveLeft;
        return chunk;
#else
        return ::operator new(chunkSize);
#endif
    }
    void forget(void* chunk, std::size_t chunkSize) noexcept
    {
#if VYX_POOL_MAPS
        ::munmap(chunk, chunkSize);
#else
        (void)chunkSize;
        ::operator delete(chunk);
#endif
    }

    std::mutex fMutex;
    std::vector<void*> fReady;
    std::vector<void*> fReleased;
    char* fCarve = nullptr;
    std::size_t fCarveLeft = 0;
};

// Never destroyed: documents may go during the program's exit.
TChunkReserve& chunkReserve()
{
    static TChunkReserve* const reserve = new TChunkReserve;
    return *reserve;
}

} // namespace

TvyxNodePool::~TvyxNodePool()
{
    for (quint32 i = 0; i <= fNameMask; ++i) {
        if (fNames[i])
            fNames[i]->~TvyxPooledName();
    }
    TChunkReserve& reserve = chunkReserve();
    while (fChunks) {
        Chunk* next = fChunks->next;
        reserve.give(fChunks, kChunk);
        fChunks = next;
    }
}

char* TvyxNodePool::newChunk()
{
    // Called under the lock.
    auto* chunk = static_cast<Chunk*>(chunkReserve().take(kChunk));
    chunk->next = fChunks;
    fChunks = chunk;
    return reinterpret_cast<char*>(chunk + 1);
}

void* TvyxNodePool::allocateShared(std::size_t size)
{
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    if (cls == 0 || cls > kClasses) {
        void* p = ::operator new(size);
        lock();
        ++fLive;
        unlock();
        return p;
    }
    lock();
    void* p = nullptr;
    if (FreeBlock* block = fFree[cls - 1]) {
        fFree[cls - 1] = block->next;
        if (!block->next)
            fFreeTail[cls - 1] = nullptr;
        p = block;
    } else {
        p = takeLocked(cls * kGrain);
    }
    ++fLive;
    unlock();
    return p;
}

void TvyxNodePool::deallocateShared(void* p, std::size_t size) noexcept
{
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    const bool large = cls == 0 || cls > kClasses;
    if (large)
        ::operator delete(p);
    lock();
    if (!large) {
        auto* block = static_cast<FreeBlock*>(p);
        block->next = fFree[cls - 1];
        if (!block->next)
            fFreeTail[cls - 1] = block;
        fFree[cls - 1] = block;
    }
    --fLive;
    const bool last = unused();
    unlock();
    if (last)
        delete this;
}

void TvyxNodePool::release() noexcept
{
    lock();
    fDocument = nullptr;
    fReleased = true;
    const bool last = unused();
    unlock();
    if (last)
        delete this;
}

quint32 TvyxNodePool::keepSelf(std::weak_ptr<TvyxDOMNodeBase> node)
{
    lock();
    quint32 slot = 0;
    try {
        if (!fFreeSelves.empty()) {
            slot = fFreeSelves.back();
            fFreeSelves.pop_back();
            fSelves[slot - 1] = std::move(node);
        } else {
            fSelves.push_back(std::move(node));
            slot = quint32(fSelves.size());
        }
    } catch (...) {
        unlock();
        throw;
    }
    unlock();
    return slot;
}

std::shared_ptr<TvyxDOMNodeBase> TvyxNodePool::keptSelf(quint32 slot)
{
    lock();
    std::shared_ptr<TvyxDOMNodeBase> node = fSelves[slot - 1].lock();
    unlock();
    return node;
}

void TvyxNodePool::forgetSelf(quint32 slot) noexcept
{
    // The weak reference is let go outside the lock: it may free the node's block.
    std::weak_ptr<TvyxDOMNodeBase> gone;
    lock();
    gone.swap(fSelves[slot - 1]);
    try {
        fFreeSelves.push_back(slot);
    } catch (...) {
        // the slot stays unused
    }
    unlock();
}

// Constant: ready before any other static object could ask for it.
constinit const TvyxPooledName TvyxNodePool::sEmptyName{};

namespace {

// What a look at a name's characters tells: its hash, its first ':', and
// whether it is all ASCII (and then whether it has upper case letters).
// The hash is Qt's, with the process's random seed: a document's names come
// from outside, and a fixed hash would let one crowd every name into one run
// of the table.
struct TNameLook {
    quint32 hash;
    qsizetype colon = -1;
    bool ascii = true;
    bool lower = true;
};

TNameLook lookAt(const QString& name)
{
    TNameLook look;
    char16_t any = 0;
    bool upper = false;
    const char16_t* const chars = reinterpret_cast<const char16_t*>(name.constData());
    for (qsizetype i = 0, n = name.size(); i < n; ++i) {
        const char16_t c = chars[i];
        any |= c;
        upper |= char16_t(c - u'A') <= char16_t(u'Z' - u'A');
        if (c == u':' && look.colon < 0)
            look.colon = i;
    }
    look.hash = quint32(qHash(name, QHashSeed::globalSeed()));
    look.ascii = any < 0x80;
    look.lower = !upper;
    return look;
}

} // namespace

TvyxPooledName* TvyxNodePool::findName(const QString& name, quint32 h) const
{
    for (quint32 i = h & fNameMask;; i = (i + 1) & fNameMask) {
        TvyxPooledName* at = fNames[i];
        if (!at || (at->hash == h && at->text == name))
            return at;
    }
}

void TvyxNodePool::addName(TvyxPooledName* made)
{
    if ((fNameCount + 1) * 2 > fNameMask + 1) {
        const quint32 size = (fNameMask + 1) * 2;
        std::unique_ptr<TvyxPooledName*[]> table(new TvyxPooledName*[size]());
        for (quint32 i = 0; i <= fNameMask; ++i) {
            if (TvyxPooledName* at = fNames[i]) {
                quint32 j = at->hash & (size - 1);
                while (table[j])
                    j = (j + 1) & (size - 1);
                table[j] = at;
            }
        }
        fNameTable = std::move(table);
        fNames = fNameTable.get();
        fNameMask = size - 1;
    }
    quint32 i = made->hash & fNameMask;
    while (fNames[i])
        i = (i + 1) & fNameMask;
    fNames[i] = made;
    ++fNameCount;
}

void* TvyxNodePool::carve(std::size_t bytes)
{
    bytes = (bytes + kGrain - 1) / kGrain * kGrain;
    Scope* scope = tScope;
    if (scope && scope->fPool == this && std::size_t(scope->fEnd - scope->fCur) >= bytes) {
        void* p = scope->fCur;
        scope->fCur += bytes;
        return p;
    }
    lock();
    void* p = takeLocked(bytes);
    unlock();
    return p;
}

void* TvyxNodePool::takeLocked(std::size_t bytes)
{
    if (std::size_t(fEnd - fCur) < bytes) {
        try {
            fCur = newChunk();
        } catch (...) {
            unlock();
            throw;
        }
        fEnd = fCur + (kChunk - sizeof(Chunk));
    }
    void* p = fCur;
    fCur += bytes;
    return p;
}

const TvyxPooledName* TvyxNodePool::internName(const QString& name)
{
    const TNameLook look = lookAt(name);
    const quint32 h = look.hash;
    lock();
    if (TvyxPooledName* found = findName(name, h)) {
        unlock();
        return found;
    }
    unlock();
    // Made outside the lock (it allocates); a name made meanwhile by another thread wins.
    auto* made = new (carve(sizeof(TvyxPooledName))) TvyxPooledName;
    made->text = name;
    made->hash = h;
    const qsizetype colon = look.colon;
    const bool ascii = look.ascii;
    const bool lower = look.lower;
    if (colon > 0) {
        made->hasPrefix = true;
        made->prefix = name.left(colon);
    }
    // Only the exact spelling declares a namespace: "Xmlns:p" is a plain attribute.
    if (colon == 5 || name.size() == 5) {
        if (name == QLatin1String("xmlns")) {
            made->declaresNamespace = true;
        } else if (name.startsWith(QLatin1String("xmlns:"))) {
            made->declaresNamespace = true;
            made->declaredPrefix = name.mid(6);
        }
    }
    // The key under which ASCII names are told apart without regard to case.
    if (ascii && !lower) {
        QString folded = name;
        for (QChar& c : folded) {
            if (c.unicode() >= u'A' && c.unicode() <= u'Z')
                c = QChar(char16_t(c.unicode() + 32));
        }
        try {
            made->asciiFolded = internName(folded);
        } catch (...) {
            made->~TvyxPooledName();
            throw;
        }
    } else if (ascii) {
        made->asciiFolded = made;
    }
    lock();
    TvyxPooledName* kept = findName(name, h);
    if (!kept) {
        try {
            addName(made);
        } catch (...) {
            unlock();
            made->~TvyxPooledName();
            throw;
        }
        kept = made;
    }
    unlock();
    if (kept != made)
        made->~TvyxPooledName();
    return kept;
}

// ---------------------------------------------------------------- Scope

TvyxNodePool::Scope::Scope(TvyxNodePool* pool, bool discard) noexcept
{
    if (!pool || tScope)
        return;
    fPool = pool;
    fDiscard = discard;
    pool->lock();
    ++pool->fScopes;
    pool->unlock();
    tScope = this;
}

TvyxNodePool::Scope::~Scope()
{
    if (!fPool)
        return;
    tScope = nullptr;
    TvyxNodePool* pool = fPool;
    pool->lock();
    for (std::size_t c = 0; c < kClasses; ++c) {
        List& list = fFree[c];
        if (!list.head)
            continue;
        static_cast<FreeBlock*>(list.tail)->next = pool->fFree[c];
        if (!pool->fFree[c])
            pool->fFreeTail[c] = static_cast<FreeBlock*>(list.tail);
        pool->fFree[c] = static_cast<FreeBlock*>(list.head);
    }
    // What is left of the scope's run goes back unless the pool has started another.
    if (fCur != fEnd && pool->fCur == pool->fEnd) {
        pool->fCur = fCur;
        pool->fEnd = fEnd;
    }
    pool->fLive += fDelta;
    --pool->fScopes;
    const bool last = pool->unused();
    pool->unlock();
    if (last)
        delete pool;
}

char* TvyxNodePool::shrinkKeptByCopy(char* p, qsizetype made, qsizetype n)
{
    char* q = allocateKept(n);
    std::memcpy(q, p, std::size_t(n));
    deallocate(p - sizeof(quint32), sizeof(quint32) + std::size_t(made));
    return q;
}

void* TvyxNodePool::Scope::allocateMore(std::size_t size)
{
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    if (cls == 0 || cls > kClasses) {
        void* p = ::operator new(size);
        ++fDelta;
        return p;
    }
    List& list = fFree[cls - 1];
    if (!list.head) {
        const std::size_t bytes = cls * kGrain;
        if (std::size_t(fEnd - fCur) < bytes) {
            // Take the pool's free blocks of this size, else a run of fresh memory.
            TvyxNodePool* pool = fPool;
            pool->lock();
            if (pool->fFree[cls - 1]) {
                list.head = pool->fFree[cls - 1];
                list.tail = pool->fFreeTail[cls - 1];
                pool->fFree[cls - 1] = nullptr;
                pool->fFreeTail[cls - 1] = nullptr;
            } else {
                if (pool->fCur == pool->fEnd || std::size_t(pool->fEnd - pool->fCur) < bytes) {
                    try {
                        pool->fCur = pool->newChunk();
                    } catch (...) {
                        pool->unlock();
                        throw;
                    }
                    pool->fEnd = pool->fCur + (kChunk - sizeof(Chunk));
                }
                fCur = pool->fCur;
                fEnd = pool->fEnd;
                pool->fCur = pool->fEnd = nullptr;
            }
            pool->unlock();
        }
        if (!list.head) {
            void* p = fCur;
            fCur += bytes;
            ++fDelta;
            return p;
        }
    }
    auto* block = static_cast<FreeBlock*>(list.head);
    list.head = block->next;
    if (!list.head)
        list.tail = nullptr;
    ++fDelta;
    return block;
}

// ---------------------------------------------------------------- TvyxKeptText

const QString& TvyxKeptText::empty()
{
    static const QString none;
    return none;
}

void TvyxKeptText::settle(TvyxNodePool* pool) const
{
    const char* p = utf8();
    void* block = pool->allocate(sizeof(QString));
    QString* text;
    try {
        text = new (block) QString(TvyxDOMtools::Utf8ToString(p, TvyxNodePool::keptSize(p)));
    } catch (...) {
        pool->deallocate(block, sizeof(QString));
        throw;
    }
    pool->deallocateKept(p);
    fBits = reinterpret_cast<quintptr>(text);
}

void TvyxKeptText::release(TvyxNodePool* pool) const noexcept
{
    if (fBits & 1) {
        pool->deallocateKept(utf8());
    } else {
        auto* text = reinterpret_cast<QString*>(fBits);
        text->~QString();
        pool->deallocate(text, sizeof(QString));
    }
    fBits = 0;
}

void TvyxKeptText::set(TvyxNodePool* pool, const QString& text)
{
    if (fBits && !(fBits & 1)) {
        *reinterpret_cast<QString*>(fBits) = text;
        return;
    }
    if (text.isNull()) {
        clear(pool);
        return;
    }
    void* block = pool->allocate(sizeof(QString));
    auto* made = new (block) QString(text);
    clear(pool);
    fBits = reinterpret_cast<quintptr>(made);
}

QString& TvyxKeptText::edit(TvyxNodePool* pool)
{
    if (fBits & 1)
        settle(pool);
    if (!fBits)
        fBits = reinterpret_cast<quintptr>(new (pool->allocate(sizeof(QString))) QString());
    return *reinterpret_cast<QString*>(fBits);
}
