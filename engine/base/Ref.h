#pragma once
// Intrusive reference counting, the autorelease pool and weak handles.
//
// Sections: Ref · RefPtr · WeakHandle · createObject
//
// Ownership follows one rule: whoever keeps a pointer beyond the current frame retains it.
// `T::create()` hands back an autoreleased object, so a caller that only uses it now (or
// gives it to a parent, which retains it) needs no bookkeeping. The pool is drained at the
// end of every frame by the director.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace eng {

// ---- Ref ------------------------------------------------------------------------------------
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    /// Add one owner.
    void retain();
    /// Drop one owner; the object is deleted when the last one goes.
    void release();
    /// Hand one ownership to the current autorelease pool (released at the end of the frame).
    Ref* autorelease();
    /// Number of owners, including pending autoreleases.
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    friend class WeakBlockAccess;
    unsigned refCount_ = 1;
    std::shared_ptr<Ref*> weakBlock_;  // made on first weak handle; cleared when the object dies
};

/// Releases every object autoreleased since the last drain. Owned by the director.
class AutoreleasePool {
public:
    /// The pool `autorelease()` adds to.
    static AutoreleasePool& current();
    /// Add one pending release.
    void add(Ref* object);
    /// Release everything added so far (objects autoreleased while draining wait for the next).
    void drain();
    /// Number of pending releases.
    size_t size() const { return pending_.size(); }
    /// True when `object` is waiting in the pool.
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> pending_;
};

// ---- RefPtr ---------------------------------------------------------------------------------
/// A retaining pointer, for members that own a Ref outside the node tree.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// ---- WeakHandle -----------------------------------------------------------------------------
class WeakBlockAccess {
public:
    static std::shared_ptr<Ref*> block(Ref* r);
};

/// Observes a Ref without owning it; get() is null once the object is gone. Main thread only.
template <class T>
class WeakHandle {
public:
    WeakHandle() = default;
    WeakHandle(T* p) : block_(p ? WeakBlockAccess::block(p) : nullptr), typed_(p) {}  // NOLINT
    /// The object, or null when it has been deleted.
    T* get() const { return (block_ && *block_) ? typed_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { block_.reset(); typed_ = nullptr; }
    bool operator==(const WeakHandle& o) const { return get() == o.get(); }

private:
    std::shared_ptr<Ref*> block_;
    T* typed_ = nullptr;
};

// ---- createObject ---------------------------------------------------------------------------
/// The body of every `T::create(args...)`: allocate without throwing, run `init(args...)`,
/// and return the object autoreleased, or null when allocation or init fails.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
