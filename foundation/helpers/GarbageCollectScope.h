#pragma once
// Brackets work that creates many short-lived platform objects (every XML load
// or save, picture-file loads, the final bitmap of a print, each background
// task). On this platform there is nothing to release when it ends: the
// scope is kept so that the call sites mark those places. Scopes nest and end
// in reverse order on the thread that opened them.

class TGarbageCollectScope {
public:
    // User-provided, so that a scope object is no "unused variable".
    TGarbageCollectScope() {}
    ~TGarbageCollectScope() {}
    TGarbageCollectScope(const TGarbageCollectScope&) = delete;
    TGarbageCollectScope& operator=(const TGarbageCollectScope&) = delete;
};
