// Outside text on its way to a log line: printable ASCII stays as it is, everything else is
// shown as \xHH, so it can neither start a forged line nor send a terminal control codes.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"

namespace {

TEST(EscapedForLog, KeepsPrintableAsciiAndShowsEveryOtherByteAsHex) {
    const struct {
        std::string text, logged;
    } cases[] = {
        {"com.maker.app", "com.maker.app"},
        {"", ""},
        {"a \"quoted\" word ~", "a \"quoted\" word ~"},
        {"line\n[error] forged", "line\\x0a[error] forged"},
        {"\x1b[2Jcleared\r", "\\x1b[2Jcleared\\x0d"},
        {"back\\slash", "back\\x5cslash"},  // else "\x0a" typed by a sender would read as a line break
        {"caf\xc3\xa9 \xff\x7f", "caf\\xc3\\xa9 \\xff\\x7f"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::escapedForLog(c.text), c.logged) << c.text;
}

}  // namespace
