#pragma once
// Once per fuzzing process: a silent log, and the test fixtures' files as resources, so that
// inputs naming a fixture image get past their first image.
#include <string>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

inline void quietEngineOverTestData() {
    static const bool ready = [] {
        eng::setLogHook([](eng::LogLevel, const std::string&) {});
        const std::string here = __FILE__;
        eng::FileUtils::getInstance()->setResourceRoot(here.substr(0, here.rfind('/')) + "/../data");
        return true;
    }();
    (void)ready;
}
