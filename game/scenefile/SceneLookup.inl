#pragma once
#include "engine/base/Log.h"

namespace scenefile {

template <class T>
T* require(const eng::Node* root, const std::string& file, const std::string& path) {
    eng::Node* node = require(root, file, path);
    if (!node) return nullptr;
    T* typed = dynamic_cast<T*>(node);
    if (!typed) eng::log(eng::LogLevel::Error, "%s: node \"%s\" is not of the kind the scene needs", file.c_str(), path.c_str());
    return typed;
}

template <class T>
T* require(const eng::Node* root, const FileNames& names, const std::string& path) {
    eng::Node* node = require(root, names, path);
    if (!node) return nullptr;
    T* typed = dynamic_cast<T*>(node);
    if (!typed) eng::log(eng::LogLevel::Error, "%s: node \"%s\" is not of the kind the scene needs", names.file, path.c_str());
    return typed;
}

}  // namespace scenefile
