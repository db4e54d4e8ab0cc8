#pragma once
// Once per fuzzing process. A fuzzer runs millions of inputs a minute: a line logged per input
// floods its log (gigabytes in minutes) and slows it down, so every target calls quietLog()
// first and the engine's log goes nowhere. What the code under test prints on stderr itself
// (the bridge's complaint about text that is not JSON) `make fuzz` discards with libFuzzer's
// -close_fd_mask=2, which keeps libFuzzer's own lines and the sanitizers' reports.
#include <string>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

inline void quietLog() {
    static const bool ready = [] {
        eng::setLogHook([](eng::LogLevel, const std::string&) {});
        return true;
    }();
    (void)ready;
}

/// quietLog(), and the test fixtures' files as resources, so that inputs naming a fixture
/// image get past their first image.
inline void quietEngineOverTestData() {
    static const bool ready = [] {
        quietLog();
        const std::string here = __FILE__;
        eng::FileUtils::getInstance()->setResourceRoot(here.substr(0, here.rfind('/')) + "/../data");
        return true;
    }();
    (void)ready;
}
