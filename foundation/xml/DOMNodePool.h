#pragma once
// Memory for the nodes of one document, and for the texts and attribute
// slots its reader keeps. A read makes nodes by the hundred thousand and a
// document drops them all at once: size classes with free lists over large
// chunks serve both without the general allocator's work.
// The pool lives while its document or any node made in it lives; memory
// freed by a node is reused by the next node of the same size.

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

class TvyxDOMNodeBase;

class TvyxNodePool {
public:
    TvyxNodePool() = default;
    TvyxNodePool(const TvyxNodePool&) = delete;
    TvyxNodePool& operator=(const TvyxNodePool&) = delete;

    void* allocate(std::size_t size);
    void deallocate(void* p, std::size_t size) noexcept;
    // The document the nodes belong to, while it lives.
    void setOwner(std::weak_ptr<TvyxDOMNodeBase> owner) { fOwner = std::move(owner); }
    const std::weak_ptr<TvyxDOMNodeBase>& owner() const { return fOwner; }
    // The document is gone: the pool goes with its last block.
    void release() noexcept;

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

    // A fresh chunk of kChunk bytes, linked for release.
    char* newChunk();

    void lock() noexcept
    {
        while (fLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() noexcept { fLock.clear(std::memory_order_release); }

    // Nodes of one document are used by one thread at a time; the lock only
    // keeps the lists sound should two threads drop nodes at once.
    std::atomic_flag fLock = ATOMIC_FLAG_INIT;
    std::size_t fLive = 0;
    bool fReleased = false;
    FreeBlock* fFree[kClasses] = {};
    char* fCur = nullptr;
    char* fEnd = nullptr;
    Chunk* fChunks = nullptr;
    std::weak_ptr<TvyxDOMNodeBase> fOwner;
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

    template <class U>
    bool operator==(const TvyxPoolAllocator<U>& other) const noexcept
    {
        return fPool == other.pool();
    }

private:
    TvyxNodePool* fPool;
};
