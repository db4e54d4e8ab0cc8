// Writes settings in a loop until it is killed: usage `settings_crash_writer FILE FD`.
// With `settings_crash_writer FILE --exit`, sets "counter" once more and returns from main
// without a flush: the store must save it on its way out.
//
// Each round n sets "counter" = n, "text" = "value-n", "odd", and "slot<n % 8>" = n, in that
// order; every second round it flushes and, once flush() says the values are on disk,
// writes n to FD (4 bytes, one write, so a kill never leaves half a record). It continues
// from the counter it finds, so every run extends the same file.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"

namespace {
// Never outlive a parent that forgot to kill us.
constexpr auto kLifetime = std::chrono::seconds(30);
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE FD\n", argv[0]);
        return 2;
    }
    const bool exitAtOnce = std::string(argv[2]) == "--exit";
    const int fd = std::atoi(argv[2]);
    eng::setLogHook([](eng::LogLevel level, const std::string& line) {
        if (level >= eng::LogLevel::Warning)
            std::fprintf(stderr, "crash writer: %s\n", line.c_str());
    });
    eng::UserDefault::reopen(argv[1]);
    eng::UserDefault* s = eng::UserDefault::getInstance();
    int n = s->getIntegerForKey("counter");
    if (exitAtOnce) {
        s->setIntegerForKey("counter", n + 1);
        return 0;
    }
    const auto end = std::chrono::steady_clock::now() + kLifetime;
    while (std::chrono::steady_clock::now() < end) {
        ++n;
        s->setIntegerForKey("counter", n);
        s->setStringForKey("text", "value-" + std::to_string(n));
        s->setBoolForKey("odd", n % 2 == 1);
        s->setIntegerForKey("slot" + std::to_string(n % 8), n);
        if (n % 2 == 0 && s->flush()) {
            if (::write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
                return 1;  // parent gone
        }
    }
    return 0;
}
