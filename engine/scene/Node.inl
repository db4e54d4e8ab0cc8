#pragma once
#include "engine/base/Log.h"

namespace eng {

template <class T>
T* findNode(const Node* root, const std::string& path) {
    if (!root) {
        log(LogLevel::Error, "node lookup \"%s\" from a null root", path.c_str());
        return nullptr;
    }
    Node* n = root->findPath(path);
    if (!n) return nullptr;
    T* typed = dynamic_cast<T*>(n);
    if (!typed) log(LogLevel::Error, "node \"%s\" is not of the expected type", path.c_str());
    return typed;
}

}  // namespace eng
