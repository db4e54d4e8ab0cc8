// A process writing settings is killed with SIGKILL at random moments, again and again;
// after every kill the file parses and holds every value flushed before the kill.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "SettingsFixture.h"
#include "engine/services/DurableFile.h"
#include "engine/services/SettingsFile.h"

extern char** environ;

using eng::UserDefault;
using salon_test::SettingsTest;

namespace {

constexpr int kKills = 200;
// Every few kills land at a random moment after the start (loading, first saves); the others
// land shortly after the writer has reported a flush, in the middle of its save loop.
constexpr int kEarlyKillEvery = 4;
constexpr int kMaxEarlyDelayUs = 20000;
constexpr int kMaxLateDelayUs = 3000;
constexpr int kFirstReportTimeoutMs = 20000;

struct Writer {
    pid_t pid = -1;
    int reports = -1;  // read end of the pipe the writer reports flushed counters on
    std::string received;

    // The last counter the writer said was on disk, 0 if none.
    int lastFlushed() const {
        const size_t records = received.size() / sizeof(int);
        if (records == 0) return 0;
        int n;
        std::memcpy(&n, received.data() + (records - 1) * sizeof(int), sizeof n);
        return n;
    }
    bool readSome() {
        char buffer[4096];
        const ssize_t n = ::read(reports, buffer, sizeof buffer);
        if (n > 0) received.append(buffer, static_cast<size_t>(n));
        return n > 0;
    }
};

bool spawnWriter(const std::string& file, Writer& w) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // the write end alone is inherited
    const std::string fdArg = std::to_string(fds[1]);
    char* argv[] = {const_cast<char*>(SETTINGS_CRASH_WRITER), const_cast<char*>(file.c_str()),
                    const_cast<char*>(fdArg.c_str()), nullptr};
    const int rc = ::posix_spawn(&w.pid, SETTINGS_CRASH_WRITER, nullptr, nullptr, argv, environ);
    ::close(fds[1]);
    w.reports = fds[0];
    return rc == 0;
}

bool waitForReport(Writer& w) {
    pollfd p{w.reports, POLLIN, 0};
    return ::poll(&p, 1, kFirstReportTimeoutMs) == 1 && w.readSome();
}

// Kill, reap, and collect every report the writer managed to send.
int killWriter(Writer& w) {
    ::kill(w.pid, SIGKILL);
    int status = 0;
    ::waitpid(w.pid, &status, 0);
    while (w.readSome()) {
    }
    ::close(w.reports);
    return status;
}

bool anyDamagedFile(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().find(UserDefault::kDamagedSuffix) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

TEST_F(SettingsTest, KilledWriterNeverLosesFlushedValues) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> earlyDelay(0, kMaxEarlyDelayUs),
        lateDelay(0, kMaxLateDelayUs);

    int previousCounter = 0, previousText = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Writer w;
        ASSERT_TRUE(spawnWriter(path, w));
        if (kill % kEarlyKillEvery == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(earlyDelay(rng)));
        } else {
            ASSERT_TRUE(waitForReport(w)) << "the writer never flushed";
            std::this_thread::sleep_for(std::chrono::microseconds(lateDelay(rng)));
        }
        const int status = killWriter(w);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself";
        const int flushed = w.lastFlushed();

        // The bytes on disk, before the store gets a chance to set anything aside.
        std::string bytes, error;
        const eng::ReadStatus read = eng::readWholeFile(path, bytes, error);
        if (flushed == 0 && previousCounter == 0 && read == eng::ReadStatus::Missing) continue;
        ASSERT_EQ(read, eng::ReadStatus::Ok) << error;
        eng::SettingsMap values;
        std::vector<std::string> skipped;
        ASSERT_TRUE(eng::parseSettings(bytes.data(), bytes.size(), values, error, skipped))
            << error << "\n"
            << bytes;

        UserDefault* s = open();
        const int counter = s->getIntegerForKey("counter");
        ASSERT_GE(counter, flushed);
        ASSERT_GE(counter, previousCounter) << "a save went back in time";
        // The writer sets counter before text, so a save may fall between the two.
        const std::string text = s->getStringForKey("text", "value-0");
        ASSERT_EQ(text.rfind("value-", 0), 0u) << text;
        const int textNumber = std::atoi(text.c_str() + 6);
        ASSERT_GE(textNumber, flushed);
        ASSERT_GE(textNumber, previousText);
        ASSERT_LE(textNumber, counter);
        if (flushed > 0) {
            ASSERT_GE(s->getIntegerForKey("slot" + std::to_string(flushed % 8)), flushed);
        }
        ASSERT_TRUE(takeWarnings().empty());
        ASSERT_FALSE(anyDamagedFile(dir));
        previousCounter = counter;
        previousText = textNumber;
    }
    EXPECT_GT(previousCounter, kKills) << "the writers hardly wrote anything";
    RecordProperty("final_counter", previousCounter);
}

TEST_F(SettingsTest, WritesPendingAtExitAreSaved) {
    writeFile(path, "{\"counter\": 41}");
    pid_t pid;
    char* argv[] = {const_cast<char*>(SETTINGS_CRASH_WRITER), const_cast<char*>(path.c_str()),
                    const_cast<char*>("--exit"), nullptr};
    ASSERT_EQ(::posix_spawn(&pid, SETTINGS_CRASH_WRITER, nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Under the sanitizers a leak or a race at exit shows as a failed exit status.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(open()->getIntegerForKey("counter"), 42);
}
