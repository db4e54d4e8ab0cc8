// The host's bounded records: the latest events stay, numbered from the start, so a script's
// cursor stays right after the oldest have left.
#include <gtest/gtest.h>

#include "host/record/RecentRecords.h"

namespace {

TEST(RecentRecords, KeepsTheLatestNumberedFromTheStart) {
    struct Case {
        const char* name;
        size_t capacity, pushed;
        size_t begin, end;
    };
    const Case cases[] = {
        {"none yet", 3, 0, 0, 0},
        {"under the bound", 3, 2, 0, 2},
        {"at the bound", 3, 3, 0, 3},
        {"past the bound", 3, 10, 7, 10},
        {"a bound of 0 keeps one", 0, 4, 3, 4},
    };
    for (const Case& c : cases) {
        host::RecentRecords<int> r(c.capacity);
        for (size_t i = 0; i < c.pushed; ++i) r.push(static_cast<int>(i) * 10);
        EXPECT_EQ(r.firstNumber(), c.begin) << c.name;
        EXPECT_EQ(r.endNumber(), c.end) << c.name;
        EXPECT_EQ(r.size(), c.end - c.begin) << c.name;
        for (size_t n = r.firstNumber(); n < r.endNumber(); ++n)
            EXPECT_EQ(r.numbered(n), static_cast<int>(n) * 10) << c.name << " #" << n;
        if (!r.empty()) {
            EXPECT_EQ(*r.begin(), r.numbered(r.firstNumber())) << c.name;
        }
    }
}

}  // namespace
