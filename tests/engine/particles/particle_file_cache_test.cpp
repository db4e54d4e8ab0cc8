// Particle files asked for again: read once while their bytes stay the same, and every request
// reports what the read said (warnings, errors) as a fresh read would, under the name it asked by.
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineTest.h"
#include "engine/particles/ParticleFileCache.h"
#include "engine/particles/ParticleSystem.h"

using namespace eng;

namespace {

std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries + "</dict>\n</plist>\n";
}

class ParticleFileCacheTest : public salon_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = ::testing::TempDir() + "particle_cache_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        FileUtils::getInstance()->setResourceRoot(dir);
        ParticleFileCache::get().clear();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + name, std::ios::binary) << text; }
    static long long parses() { return ParticleFileCache::get().parses(); }
    std::string dir;
};

}  // namespace

TEST_F(ParticleFileCacheTest, AFileIsReadOnceWhileItsBytesStayTheSame) {
    write("p.plist", plist("<key>total</key> <integer>7</integer>\n"));
    const long long before = parses();
    for (int request = 0; request < 3; ++request) EXPECT_EQ(ParticleSystem::create("p.plist")->getConfig().total, 7);
    EXPECT_EQ(parses(), before + 1);

    // Same length, other bytes: read again, and what it says now is what the system gets.
    write("p.plist", plist("<key>total</key> <integer>8</integer>\n"));
    EXPECT_EQ(ParticleSystem::create("p.plist")->getConfig().total, 8);
    EXPECT_EQ(parses(), before + 2);
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(ParticleFileCacheTest, EveryRequestReportsWhatTheReadSaidUnderItsOwnName) {
    struct Case {
        const char* what;
        std::string text;
        std::string name;     // asked for by; "" = by its full path
        std::string message;  // the line each request logs (a warning or an error), after the name
        bool usable;
    };
    const Case cases[] = {
        {"an unknown key", plist("<key>total</key> <integer>3</integer>\n<key>sparkle</key> <real>1</real>\n"), "p.plist",
         "p.plist: line 5: unknown key \"sparkle\" ignored", true},
        {"not XML", "<plist><dict>", "p.plist", "p.plist: line ", false},
        {"a value it cannot use", plist("<key>life</key> <real>0</real>\n"), "p.plist",
         "p.plist: line 4: key \"life\": must be above 0", false},
        {"the same file by another name", plist("<key>life</key> <real>0</real>\n"), "",
         "/p.plist: line 4: key \"life\": must be above 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("p.plist", c.text);
        const std::string name = c.name.empty() ? FileUtils::getInstance()->fullPathForFilename("p.plist") : c.name;
        if (c.name.empty()) ParticleSystem::create("p.plist");  // read first by its short name
        logs.clear();
        errors.clear();
        for (int request = 0; request < 2; ++request) {
            ParticleSystem* p = ParticleSystem::create(name);
            EXPECT_EQ(p->getError().empty(), c.usable) << p->getError();
            EXPECT_EQ(p->getConfig().total > 0, c.usable);
        }
        ASSERT_EQ(logs.size(), 2u);
        for (const std::string& line : logs) EXPECT_NE(line.find(c.message), std::string::npos) << line;
        if (c.name.empty()) {
            for (const std::string& line : logs) EXPECT_EQ(line.rfind(name, 0), 0u) << line;
        }
        EXPECT_EQ(errors.size(), c.usable ? 0u : 2u);
    }
}
