#include "foundation/xml/DOMNodePool.h"

#include <new>

TvyxNodePool::~TvyxNodePool()
{
    while (fChunks) {
        Chunk* next = fChunks->next;
        ::operator delete(fChunks);
        fChunks = next;
    }
}

char* TvyxNodePool::newChunk()
{
    // Called under the lock.
    auto* chunk = static_cast<Chunk*>(::operator new(kChunk));
    chunk->next = fChunks;
    fChunks = chunk;
    return reinterpret_cast<char*>(chunk + 1);
}

void* TvyxNodePool::allocate(std::size_t size)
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
        p = block;
    } else {
        const std::size_t bytes = cls * kGrain;
        if (std::size_t(fEnd - fCur) < bytes) {
            try {
                fCur = newChunk();
            } catch (...) {
                unlock();
                throw;
            }
            fEnd = fCur + (kChunk - sizeof(Chunk));
        }
        p = fCur;
        fCur += bytes;
    }
    ++fLive;
    unlock();
    return p;
}

void TvyxNodePool::deallocate(void* p, std::size_t size) noexcept
{
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    if (cls == 0 || cls > kClasses) {
        ::operator delete(p);
    }
    lock();
    if (cls != 0 && cls <= kClasses) {
        auto* block = static_cast<FreeBlock*>(p);
        block->next = fFree[cls - 1];
        fFree[cls - 1] = block;
    }
    const bool last = --fLive == 0 && fReleased;
    unlock();
    if (last)
        delete this;
}

void TvyxNodePool::release() noexcept
{
    lock();
    fReleased = true;
    const bool last = fLive == 0;
    unlock();
    if (last)
        delete this;
}
