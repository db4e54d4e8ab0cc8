// Links out of the game: what reaches the platform's opener, from the buttons and from
// settings written by earlier builds.
#include "game/frame/Links.h"

#include <fstream>

#include "GameTest.h"
#include "game/scenes/navigation/MainMenu.h"

namespace {

class LinksTest : public salon_test::GameTest {};

struct LinkCase {
    const char* link;
    const char* opened;  ///< what the platform is handed; "" : refused
};

const LinkCase kLinks[] = {
    // Application ids become their store page; a built store page passes when its id is one.
    {"com.maker.app", "market://details?id=com.maker.app"},
    {"market://details?id=com.maker.app_2", "market://details?id=com.maker.app_2"},
    {"market://details?id=com.maker.app&referrer=x", ""},
    {"market://details?id=", ""},
    {"market://search?q=pub:Maker", ""},
    {"single", ""},
    {"com..app", ""},
    {"com.1app", ""},
    // Web addresses: a public host name, an optional port, then address characters only.
    {"https://example.org/salon", "https://example.org/salon"},
    {"HTTP://example.org:8080/a?b=c#d", "HTTP://example.org:8080/a?b=c#d"},
    {"https://my-shop2.example.org:65535/%41%20b", "https://my-shop2.example.org:65535/%41%20b"},
    {"https://example.org:1/", "https://example.org:1/"},
    // No address of the device or a local network, in any spelling.
    {"http://127.0.0.1/", ""},
    {"http://localhost/", ""},
    {"http://intranet/", ""},
    {"http://game.localhost/", ""},
    {"http://printer.local/", ""},
    {"http://127.1/", ""},
    {"http://0x7f.1/", ""},
    {"http://2130706433/", ""},
    {"http://10.0.0.1:22/", ""},
    {"http://example.123/", ""},
    {"http://[::1]/", ""},
    // Ports 1..65535 only; host labels of 1..63 characters, no encoded international names.
    {"https://example.org:0/", ""},
    {"https://example.org:65536/", ""},
    {"https://example.org:99999/", ""},
    {"https://a..b/", ""},
    {"https://.example.org/", ""},
    {"https://example.org./", ""},
    {"https://example-.org/", ""},
    {"https://xn--80ak6aa92e.com/", ""},
    {"https://shop.XN--p1ai/", ""},
    // No control character written in percent form; no quote of either kind.
    {"https://example.org/a%0d%0aSet-Cookie:x", ""},
    {"https://example.org/a%00", ""},
    {"https://example.org/?q=%7F", ""},
    {"https://example.org/it's", ""},
    {"https://", ""},
    {"https://-x.org/", ""},
    {"https://user@evil.org/", ""},
    {"https://example.org:/", ""},
    {"https://example.org/a b", ""},
    {"https://example.org/\"onload", ""},
    {"https://example.org/\n", ""},
    {"https://exa_mple.org/", ""},
    // Anything else: options for a desktop opener, scripts, files, other schemes, nothing.
    {"-e", ""},
    {"--help https://example.org/", ""},
    {"javascript:alert(1)", ""},
    {"JavaScript:alert(1)", ""},
    {"file:///etc/passwd", ""},
    {"intent://x#Intent;end", ""},
    {"ftp://example.org/", ""},
    {"", ""},
};

}  // namespace

TEST_F(LinksTest, OnlyStorePagesAndWebAddressesReachTheOpener) {
    const std::string longLabel = "https://" + std::string(2030, 'a') + ".org/";
    const std::string longestLabel = "https://" + std::string(63, 'a') + ".org/";
    const std::string tooLongLabel = "https://" + std::string(64, 'a') + ".org/";
    std::vector<LinkCase> cases(std::begin(kLinks), std::end(kLinks));
    cases.push_back({longLabel.c_str(), ""});
    cases.push_back({longestLabel.c_str(), longestLabel.c_str()});
    cases.push_back({tooLongLabel.c_str(), ""});
    for (const LinkCase& c : cases) {
        urls.clear();
        const bool handed = !std::string(c.opened).empty();
        links::openLink(c.link);
        EXPECT_EQ(links::openableForm(c.link), c.opened) << c.link;
        EXPECT_EQ(urls, handed ? std::vector<std::string>{c.opened} : std::vector<std::string>{})
            << c.link;
    }
}

TEST_F(LinksTest, ARefusalIsAWarningThatDoesNotEchoTheLink) {
    links::openLink("javascript:alert(1)");
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("refused"), std::string::npos) << logs.back();
    EXPECT_EQ(logs.back().find("javascript"), std::string::npos) << logs.back();
    EXPECT_TRUE(urls.empty());
}

TEST_F(LinksTest, SettingsOfAnEarlierBuildLoadAndTheRateButtonsShareOneStoreId) {
    // Written by a build that had a page of its own for "rate us" and a key nothing read.
    {
        std::ofstream file(dataDir / eng::UserDefault::kFileName, std::ios::trunc);
        file << R"({"rateUsUrl": "market://details?id=org.salon.makeover",
                   "makerStorePage": "market://search?q=pub:Salon%20Games",
                   "ownStoreId": "org.other.build", "soundState": true})";
    }
    eng::UserDefault::reopen((dataDir / eng::UserDefault::kFileName).string());
    logs.clear();
    errors.clear();
    EXPECT_EQ(settings::get(settings::ownStoreId), "org.other.build");
    EXPECT_TRUE(settings::get(settings::soundState));

    links::rateThisGame();
    EXPECT_EQ(urls, (std::vector<std::string>{"market://details?id=org.other.build"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const std::string& line : logs)
        EXPECT_EQ(line.find("settings"), std::string::npos) << line;
}

TEST_F(LinksTest, LinksOfAtMost2048CharactersOpenAndLongerOnesAreRefused) {
    const std::string web = "https://example.org/";
    const std::string app = "com.maker.";
    const struct {
        std::string link;
        bool opens;
    } cases[] = {
        {web + std::string(2048 - web.size(), 'a'), true},
        {web + std::string(2049 - web.size(), 'a'), false},
        {app + std::string(2048 - app.size(), 'a'), true},
        {app + std::string(2049 - app.size(), 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.substr(0, 12) + "... of " + std::to_string(c.link.size()));
        urls.clear();
        links::openLink(c.link);
        EXPECT_EQ(urls.size(), c.opens ? 1u : 0u);
    }
}
