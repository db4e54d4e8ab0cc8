// The host stand-in's links: with --open-urls it hands the desktop exactly the web addresses
// the game's own link check accepts (an "xdg-open" of the test's own on PATH records them);
// store pages, and everything without the flag, are only noted over the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "engine/services/Platform.h"
#include "host/standin/HostStandIn.h"

namespace fs = std::filesystem;

namespace {

class StandInLinks : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("salon-stand-in-links-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "bin");
        const fs::path opener = dir / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (dir / "opened.part").string() << "\" && mv \""
                              << (dir / "opened.part").string() << "\" \"" << (dir / "opened").string() << "\"\n";
        fs::permissions(opener, fs::perms::owner_all);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        eng::Director::getInstance()->reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    /// What the desktop's opener was handed, waiting a little for the process; "" for nothing.
    std::string opened() const {
        for (int i = 0; i < 200 && !fs::exists(dir / "opened"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir / "opened");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir;
    std::string oldPath;
};

}  // namespace

TEST_F(StandInLinks, WebAddressesTheGameAcceptsGoToTheDesktop) {
    const struct {
        const char* url;
        bool openUrls;
        bool handed;
    } cases[] = {
        {"HTTP://example.org", true, true},
        {"https://example.org/games?page=2", true, true},
        {"https://example.org/", false, false},
        {"market://details?id=com.salon.makeover", true, false},
        {"http://127.0.0.1/", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::error_code ec;
        fs::remove(dir / "opened", ec);
        host::HostStandIn::Config config;
        config.openUrls = c.openUrls;
        host::HostStandIn standIn(config, nullptr);
        EXPECT_EQ(eng::Platform::get().openURL(c.url), c.handed);
        EXPECT_EQ(standIn.linkNote(), std::string(c.handed ? "opening " : "would open ") + c.url);
        if (c.handed) {
            EXPECT_EQ(opened(), c.url);
        }
    }
}
