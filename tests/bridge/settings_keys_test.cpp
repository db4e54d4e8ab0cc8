// The settings keys table: names unique, defaults returned before any write, lookup by name.
#include <set>
#include <string>

#include "BridgeTest.h"
#include "game/frame/SettingsKeys.h"

namespace {

// Adds nothing to the base, whose new settings file for each test is what lets the defaults be
// seen.
class SettingsKeys : public salon_test::BridgeTest {};

TEST_F(SettingsKeys, EveryNameAppearsOnce) {
    // insert reports false in second for a name already in the set, so a duplicate fails and is
    // named.
    std::set<std::string> names;
    for (const settings::Entry& e : settings::kAll) EXPECT_TRUE(names.insert(e.name).second) << e.name;
}

TEST_F(SettingsKeys, AFreshStoreReadsTheTableDefaults) {
    EXPECT_TRUE(settings::get(settings::touchState));
    EXPECT_FALSE(settings::get(settings::scaleY));
    EXPECT_EQ(settings::get(settings::adData), 0);
    EXPECT_EQ(settings::get(settings::rulesMetaResponce), "NULL");
    EXPECT_EQ(settings::get(settings::rulesExitMetaResponce), "");
    EXPECT_EQ(settings::getAsText("touchState"), "true");
    EXPECT_EQ(settings::getAsText("adImagePath"), "NULL");
    EXPECT_EQ(settings::getAsText("carryLook"), "false");
}

// Values written through typed keys are read back as text by name. Lookup needs the exact name: an
// unknown one gives a null entry and an empty text. An empty text alone doesn't prove a name
// unknown, since a known setting may hold one.
TEST_F(SettingsKeys, WritesAreReadBackByNameAndType) {
    settings::set(settings::adData, 150);
    settings::set(settings::touchState, false);
    settings::set(settings::exitImagePath, "exit.png");
    EXPECT_EQ(settings::getAsText("adData"), "150");
    EXPECT_EQ(settings::getAsText("touchState"), "false");
    EXPECT_EQ(settings::getAsText("exitImagePath"), "exit.png");
    // Must stop the test on null, as the next line dereferences the result.
    ASSERT_NE(settings::find("laodingImages"), nullptr);
    EXPECT_EQ(settings::find("laodingImages")->type, settings::Type::Bool);
    EXPECT_EQ(settings::find("loadingImages"), nullptr);
    EXPECT_EQ(settings::getAsText("loadingImages"), "");
}

}  // namespace
