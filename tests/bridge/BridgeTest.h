#pragma once
// A director with a 640 x 960 view, a settings store of its own in a fresh file, and the host
// played by an in-process channel that keeps every message text it receives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/services/UserDefault.h"
#include "game/bridge/HostChannel.h"

namespace salon_test {

class BridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        static std::atomic<int> serial{0};
        settingsFile_ = std::filesystem::path(testing::TempDir()) /
                        ("bridge_settings_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + ".json");
        std::filesystem::remove(settingsFile_);
        eng::UserDefault::reopen(settingsFile_.string());
        HostChannel::install(std::make_shared<InProcessHostChannel>([this](const std::string& json) { sent.push_back(json); }));
    }

    void TearDown() override {
        HostChannel::install(nullptr);
        eng::UserDefault::reopen(settingsFile_.string());
        std::filesystem::remove(settingsFile_);
        EngineTest::TearDown();
    }

    /// Every message text the host received, oldest first.
    std::vector<std::string> sent;

private:
    std::filesystem::path settingsFile_;
};

}  // namespace salon_test
