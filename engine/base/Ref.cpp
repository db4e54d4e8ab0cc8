/*
 * Counts the owners of an object that starts with one, deletes it at zero and clears the block its
 * weak handles share. The pool only delays a release: adding takes no extra count, and draining
 * gives up the ownership handed over.
 */
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Ref::~Ref() {
    if (weakBlock_) *weakBlock_ = nullptr;
}

void Ref::retain() {
    ENG_ASSERT(refCount_ > 0, "retain of a dead object");
    ++refCount_;
}

void Ref::release() {
    ENG_ASSERT(refCount_ > 0, "release of a dead object");
    if (refCount_ == 0) return;
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

std::shared_ptr<Ref*> WeakBlockAccess::block(Ref* r) {
    if (!r->weakBlock_) r->weakBlock_ = std::make_shared<Ref*>(r);
    return r->weakBlock_;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { pending_.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> releasing;
    // Swapping first leaves pending_ empty, so a destructor that autoreleases appends there
    // without disturbing this loop.
    releasing.swap(pending_);
    for (Ref* r : releasing) r->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(pending_.begin(), pending_.end(), object) != pending_.end();
}

}  // namespace eng
