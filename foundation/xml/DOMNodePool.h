#pragma once
// Memory for the nodes of one document, and for the texts and attribute
// slots its reader keeps. A read makes nodes by the hundred thousand and a
// document drops them all at once: size classes with free lists over large
// chunks serve both without the general allocator's work.
// The pool lives while its document or any node made in it lives; memory
// freed by a node is reused by the next node of the same size.
//
// It also keeps the names of the document's elements and attributes (and
// namespace URIs) once each: a node points at its name instead of holding a
// string of its own, so that making and dropping a node touches no shared
// reference count.

#include <QHash>
#include <QString>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

class TvyxDOMNodeBase;
class TvyxDOMDocument;

// A name kept by a pool, with what the reader asks of it.
struct TvyxPooledName {
    QString text;
    // The part before the first ':' when that is not the first character, else empty.
    QString prefix;
    // For "xmlns" (empty) and "xmlns:p" ("p"): the prefix the name declares.
    QString declaredPrefix;
    bool hasPrefix = false;
    bool declaresNamespace = false;
    // For a name of ASCII characters only, the pool's name of the same
    // letters in lower case (equal for names that differ only in the case of
    // their letters); nullptr for other names.
    const TvyxPooledName* asciiFolded = nullptr;
    // The name's hash in its pool's table.
    quint32 hash = 0;
    // How many children and attribute slots the element of this name read
    // last ended with: the reader gives the next one that room at once
    // (siblings mostly have the same shape), instead of growing it as they
    // come. Written only by the reader of the pool's document.
    mutable quint32 readChildren = 0;
    mutable quint32 readAttributes = 0;
};

class TvyxNodePool {
public:
    TvyxNodePool() = default;
    TvyxNodePool(const TvyxNodePool&) = delete;
    TvyxNodePool& operator=(const TvyxNodePool&) = delete;

    void* allocate(std::size_t size)
    {
        Scope* scope = tScope;
        if (scope && scope->fPool == this)
            return scope->allocate(size);
        return allocateShared(size);
    }
    void deallocate(void* p, std::size_t size) noexcept
    {
        Scope* scope = tScope;
        if (scope && scope->fPool == this)
            scope->deallocate(p, size);
        else
            deallocateShared(p, size);
    }
    // The document the nodes belong to, while it lives.
    void setOwner(std::weak_ptr<TvyxDOMNodeBase> owner) { fOwner = std::move(owner); }
    const std::weak_ptr<TvyxDOMNodeBase>& owner() const { return fOwner; }
    // The same without a reference: set by the document when it is made,
    // nullptr once it is gone (and for the pool of nodes made outside any document).
    void setDocument(TvyxDOMDocument* doc) { fDocument = doc; }
    TvyxDOMDocument* document() const { return fDocument; }
    // The document is gone: the pool goes with its last block.
    void release() noexcept;

    // A block for n bytes of UTF-8 (n < kKeptMax) that knows its length: the
    // answer points at the bytes, the count stands before them.
    static constexpr qsizetype kKeptMax = 0x7fffff00;
    char* allocateKept(qsizetype n)
    {
        auto* block = static_cast<char*>(allocate(sizeof(quint32) + std::size_t(n)));
        const quint32 size = quint32(n);
        std::memcpy(block, &size, sizeof size);
        return block + sizeof size;
    }
    static qsizetype keptSize(const char* p) noexcept
    {
        quint32 size;
        std::memcpy(&size, p - sizeof size, sizeof size);
        return qsizetype(size);
    }
    void deallocateKept(const char* p) noexcept
    {
        deallocate(const_cast<char*>(p) - sizeof(quint32), sizeof(quint32) + std::size_t(keptSize(p)));
    }
    // Makes p, a kept block made for made bytes, hold its first n (n <= made)
    // and answers where they now are: in place when the block's size class
    // stays, or when this thread's scope made it last (its room shrinks);
    // else a copy in a block of their size (p is given back).
    char* shrinkKept(char* p, qsizetype made, qsizetype n)
    {
        const std::size_t madeBytes = sizeof(quint32) + std::size_t(made);
        const std::size_t bytes = sizeof(quint32) + std::size_t(n);
        const std::size_t madeCls = (madeBytes + kGrain - 1) / kGrain;
        const std::size_t cls = (bytes + kGrain - 1) / kGrain;
        Scope* scope = tScope;
        if (madeCls != cls) {
            if (madeCls - 1 >= kClasses || !scope || scope->fPool != this
                || scope->fCur != p - sizeof(quint32) + madeCls * kGrain)
                return shrinkKeptByCopy(p, made, n);
            scope->fCur = p - sizeof(quint32) + cls * kGrain;
        }
        const quint32 size = quint32(n);
        std::memcpy(p - sizeof size, &size, sizeof size);
        return p;
    }
    // Whether a kept block of n bytes is made in the pool's chunks (else it
    // comes from the general heap).
    static constexpr bool keptInChunks(qsizetype n) { return inChunks(sizeof(quint32) + std::size_t(n)); }
    // Whether a block of size bytes is made in the pool's chunks.
    static constexpr bool inChunks(std::size_t size) { return size - 1 < kClasses * kGrain; }
    // Whether this thread drops the pool's document (a discarding scope).
    bool discarding() const noexcept
    {
        const Scope* scope = tScope;
        return scope && scope->fPool == this && scope->fDiscard;
    }
    // While discarding, count blocks made in the chunks given back without a look at them.
    void forgetChunkBlocks(std::ptrdiff_t n) noexcept { tScope->fDelta -= n; }
    // While this thread drops the pool's document, a block made in the chunks
    // is given back without being looked at: it is not reused, only counted.
    // Answers false, and does nothing, otherwise.
    bool forgetChunkBlock() noexcept
    {
        Scope* scope = tScope;
        if (!scope || scope->fPool != this || !scope->fDiscard)
            return false;
        --scope->fDelta;
        return true;
    }

    // Weak references that nodes without a parent answer for themselves
    // with (see TvyxDOMNodeComplex::selfRef). keepSelf answers the slot
    // (never 0) to pass to the others.
    quint32 keepSelf(std::weak_ptr<TvyxDOMNodeBase> node);
    std::shared_ptr<TvyxDOMNodeBase> keptSelf(quint32 slot);
    void forgetSelf(quint32 slot) noexcept;

    // The pool's copy of name (the same one for equal names), kept while the pool lives.
    const TvyxPooledName* intern(const QString& name) { return name.isEmpty() ? emptyName() : internName(name); }
    // The empty name, shared by all pools.
    static const TvyxPooledName* emptyName() { return &sEmptyName; }

    // While a scope lives, the thread that made it takes and gives back this
    // pool's blocks through lists of its own, without the lock; the blocks
    // go back to the pool when the scope ends. Another thread (dropping a
    // node it held) still goes through the lock. One scope per thread is
    // active at a time: a scope made while another is active on the thread
    // does nothing. A scope must end on the thread that made it, before the
    // pool's document is released.
    class Scope {
    public:
        // discard: blocks given back are not reused (a whole document being
        // dropped): they stay in their chunks until the pool goes.
        explicit Scope(TvyxNodePool* pool, bool discard = false) noexcept;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class TvyxNodePool;
        // The common cases here; the rest (a new run, a large block) out of line.
        void* allocate(std::size_t size)
        {
            const std::size_t cls = (size + kGrain - 1) / kGrain;
            if (cls - 1 < kClasses) {
                List& list = fFree[cls - 1];
                if (void* head = list.head) {
                    list.head = static_cast<FreeBlock*>(head)->next;
                    if (!list.head)
                        list.tail = nullptr;
                    ++fDelta;
                    return head;
                }
                const std::size_t bytes = cls * kGrain;
                if (std::size_t(fEnd - fCur) >= bytes) {
                    void* p = fCur;
                    fCur += bytes;
                    ++fDelta;
                    return p;
                }
            }
            return allocateMore(size);
        }
        void* allocateMore(std::size_t size);
        void deallocate(void* p, std::size_t size) noexcept
        {
            --fDelta;
            const std::size_t cls = (size + kGrain - 1) / kGrain;
            if (cls - 1 >= kClasses) {
                ::operator delete(p);
                return;
            }
            if (fDiscard)
                return;
            List& list = fFree[cls - 1];
            auto* block = static_cast<FreeBlock*>(p);
            block->next = static_cast<FreeBlock*>(list.head);
            if (!list.head)
                list.tail = block;
            list.head = block;
        }

        TvyxNodePool* fPool = nullptr;
        bool fDiscard = false;
        // Blocks handed out minus blocks taken back through this scope.
        std::ptrdiff_t fDelta = 0;
        char* fCur = nullptr;
        char* fEnd = nullptr;
        struct List {
            void* head = nullptr;
            void* tail = nullptr;
        };
        List fFree[32];
    };

private:
    ~TvyxNodePool();

    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kClasses = 32; // blocks up to 512 bytes
    static constexpr std::size_t kChunk = 64 * 1024;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* next;
        std::size_t pad; // keeps blocks 16-byte aligned
    };

    static const TvyxPooledName sEmptyName;
    const TvyxPooledName* internName(const QString& name);
    char* shrinkKeptByCopy(char* p, qsizetype made, qsizetype n);
    // Called under the lock: the pooled name equal to name (of hash h), else nullptr.
    TvyxPooledName* findName(const QString& name, quint32 h) const;
    // Called under the lock: adds made, a name not in the table yet.
    void addName(TvyxPooledName* made);
    // Memory in the chunks that is not a block: it goes with the pool.
    void* carve(std::size_t bytes);

    void* allocateShared(std::size_t size);
    void deallocateShared(void* p, std::size_t size) noexcept;
    // A fresh chunk of kChunk bytes, linked for release.
    char* newChunk();
    // Called under the lock: bytes from the current chunk, a new chunk when it
    // has too few (the lock is let go when that fails).
    void* takeLocked(std::size_t bytes);
    // Called under the lock: whether nothing holds the pool any more.
    bool unused() const { return fReleased && fLive == 0 && fScopes == 0; }

    void lock() noexcept
    {
        while (fLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() noexcept { fLock.clear(std::memory_order_release); }

    // Constant-initialised where it is declared, so that reading it takes no
    // check for a first use on the thread.
    static inline constinit thread_local Scope* tScope = nullptr;

    // Nodes of one document are used by one thread at a time; the lock keeps
    // the lists sound should another thread drop nodes meanwhile.
    std::atomic_flag fLock = ATOMIC_FLAG_INIT;
    std::ptrdiff_t fLive = 0;
    int fScopes = 0;
    bool fReleased = false;
    FreeBlock* fFree[kClasses] = {};
    FreeBlock* fFreeTail[kClasses] = {};
    char* fCur = nullptr;
    char* fEnd = nullptr;
    Chunk* fChunks = nullptr;
    std::weak_ptr<TvyxDOMNodeBase> fOwner;
    TvyxDOMDocument* fDocument = nullptr;
    // The names, by hash, in open addressing: made in the chunks (not counted
    // as blocks), destroyed with the pool. A document has few names: most
    // never leave the table inside the pool.
    static constexpr quint32 kInlineNames = 32;
    TvyxPooledName* fNameSlots[kInlineNames] = {};
    std::unique_ptr<TvyxPooledName*[]> fNameTable;
    TvyxPooledName** fNames = fNameSlots;
    quint32 fNameMask = kInlineNames - 1;
    quint32 fNameCount = 0;
    // Slot i + 1 is fSelves[i]; slots given back are reused.
    std::vector<std::weak_ptr<TvyxDOMNodeBase>> fSelves;
    std::vector<quint32> fFreeSelves;
};

// A text a node keeps in its pool, in the room of one pointer: empty, the
// UTF-8 the reader kept (a block of allocateKept, made a string when first
// asked for), or a string in a block of the pool. Whoever holds it hands in
// the pool and gives it back with clear.
class TvyxKeptText {
public:
    bool isEmpty() const { return fBits == 0; }
    bool isUtf8() const { return fBits & 1; }
    // The kept UTF-8 and its length, while isUtf8.
    const char* utf8() const { return reinterpret_cast<const char*>(fBits & ~quintptr(3)); }
    const QString& get(TvyxNodePool* pool) const
    {
        if (fBits & 1)
            settle(pool);
        return fBits ? *reinterpret_cast<const QString*>(fBits) : empty();
    }
    // Takes p (from pool->allocateKept) in place of what was held.
    void setUtf8(TvyxNodePool* pool, const char* p) noexcept
    {
        clear(pool);
        fBits = reinterpret_cast<quintptr>(p) | 1 | (TvyxNodePool::keptInChunks(TvyxNodePool::keptSize(p)) ? 0 : kHeap);
    }
    void set(TvyxNodePool* pool, const QString& text);
    // The string, to change in place.
    QString& edit(TvyxNodePool* pool);
    // Gives back what is held.
    void clear(TvyxNodePool* pool) const noexcept
    {
        if (!fBits)
            return;
        // A document being dropped does not look at its kept texts again.
        if ((fBits & (1 | kHeap)) == 1 && pool->forgetChunkBlock()) {
            fBits = 0;
            return;
        }
        release(pool);
    }
    static const QString& empty();
    // While the pool's document is dropped (TvyxNodePool::discarding): when
    // what is held is kept UTF-8 in the pool's chunks, lets it go without a
    // look and answers true (the caller counts it, forgetChunkBlocks); else false.
    bool forgetKept() const noexcept
    {
        if ((fBits & (1 | kHeap)) != 1)
            return false;
        fBits = 0;
        return true;
    }

private:
    void settle(TvyxNodePool* pool) const;
    void release(TvyxNodePool* pool) const noexcept;

    // Kept UTF-8 has the low bit set (a pointer past the 4-byte count of a
    // 16-byte aligned block, so its next bit is free: set when the block
    // comes from the general heap); strings are 16-byte aligned blocks.
    static constexpr quintptr kHeap = 2;
    mutable quintptr fBits = 0;
};

// The allocator handed to std::allocate_shared for a document's nodes.
template <class T>
class TvyxPoolAllocator {
public:
    using value_type = T;

    explicit TvyxPoolAllocator(TvyxNodePool* pool) noexcept : fPool(pool) {}
    template <class U>
    TvyxPoolAllocator(const TvyxPoolAllocator<U>& other) noexcept : fPool(other.pool())
    {
    }

    // Without a pool (a node made outside any document) the general allocator serves.
    T* allocate(std::size_t n)
    {
        return static_cast<T*>(fPool ? fPool->allocate(n * sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (fPool)
            fPool->deallocate(p, n * sizeof(T));
        else
            ::operator delete(p);
    }
    TvyxNodePool* pool() const noexcept { return fPool; }
    // std::allocate_shared made the object exactly a U: its destructor is
    // called directly, not through the virtual table, and can be inlined.
    template <class U>
    void destroy(U* p) noexcept
    {
        p->U::~U();
    }

    template <class U>
    bool operator==(const TvyxPoolAllocator<U>& other) const noexcept
    {
        return fPool == other.pool();
    }

private:
    TvyxNodePool* fPool;
};
