#pragma once
// One entry of the host message bridge's callback registry: a named callback, its group and
// the object it is called on.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

/// A callback of an engine object taking (node, data): `void T::fn(eng::Node*, void*)`.
using NDKSelector = void (eng::Ref::*)(eng::Node*, void*);

/// Turn `&T::fn` of any engine class T into an NDKSelector.
template <class T>
NDKSelector ndkSelector(void (T::*fn)(eng::Node*, void*)) {
    return static_cast<NDKSelector>(fn);
}

class NDKCallbackNode {
public:
    /// An entry answering message `name` in `group`; `target` is neither owned nor retained.
    /// Main thread only (the target is watched through a weak handle).
    NDKCallbackNode(const std::string& group, const std::string& name, NDKSelector selector, eng::Node* target)
        : selector_(selector), name_(name), group_(group), target_(target) {}

    NDKSelector getSelector() const { return selector_; }
    std::string getName() const { return name_; }
    std::string getGroup() const { return group_; }
    /// The target, or null once it has been deleted (entries outlive the scenes that made them).
    eng::Node* getTarget() const { return target_.get(); }

private:
    NDKSelector selector_;
    std::string name_;
    std::string group_;
    eng::WeakHandle<eng::Node> target_;
};
