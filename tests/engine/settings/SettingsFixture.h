#pragma once
// A fixture for settings tests: a fresh temp folder with the store's file in it, warnings
// captured (from any thread), and the store reset to memory-only afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"

namespace salon_test {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "salon-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir + "/settings.json";
        eng::setLogHook([this](eng::LogLevel level, const std::string& line) {
            if (level < eng::LogLevel::Warning) return;
            std::lock_guard<std::mutex> lock(logMutex_);
            warnings_.push_back(line);
        });
    }

    void TearDown() override {
        eng::UserDefault::reset();
        eng::setLogHook(nullptr);
        std::filesystem::remove_all(dir);
    }

    /// Open the store on this test's file.
    eng::UserDefault* open() {
        eng::UserDefault::reopen(path);
        return eng::UserDefault::getInstance();
    }

    /// Warnings logged since the last call.
    std::vector<std::string> takeWarnings() {
        std::lock_guard<std::mutex> lock(logMutex_);
        return std::exchange(warnings_, {});
    }

    static void writeFile(const std::string& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string readFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool exists(const std::string& file) { return std::filesystem::exists(file); }

    std::string dir;
    std::string path;

private:
    std::mutex logMutex_;
    std::vector<std::string> warnings_;
};

}  // namespace salon_test
