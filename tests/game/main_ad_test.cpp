// The main menu's promotion panel: the privacy window, the back key with its two latches and
// the exit dialog it drives, the touch gate under that dialog, and — with promotion data and a
// feed server on 127.0.0.1 — the promotion image, the new-apps icon and their store pages.
#include <chrono>
#include <sstream>
#include <thread>

#include "GameTest.h"
#include "LoopbackHttpServer.h"
#include "engine/net/HttpClient.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Sprite.h"
#include "game/promotion/exitMenu.h"
#include "game/promotion/mainAd.h"
#include "game/scenes/navigation/MainMenu.h"

using namespace salon_test;

namespace {

// At 60 frames a second, 40 frames are about 0.67 s. That outlasts the exit dialog's 0.5 s close,
// yet is shorter than the 0.7 s the new-apps icon gives each cell.
constexpr int kSettle = 40;  // frames for a window to come in or go out and the gate to reopen

// Runs the real main menu and keeps a pointer to its promotion panel. Call start() before at(),
// onScreen() or any use of panel; each start() builds a new menu and replaces the pointer.
class MainAdTest : public GameTest {
protected:
    // The base fixture is set up first, then the end handler is replaced by one that records the
    // exit code, so a test can tap "yes" in the exit dialog and go on to check what was asked for.
    void SetUp() override {
        GameTest::SetUp();
        eng::Platform::get().setEndHandler([this](int code) { exitCodes.push_back(code); });
    }
    // Requests still in flight are cancelled before the base fixture comes down, so a late reply
    // does not reach a scene of a finished test.
    void TearDown() override {
        eng::HttpClient::getInstance()->cancelAll();
        GameTest::TearDown();
    }
    // Returns null when the running scene has no MainMenu layer, which is why callers assert on
    // the result before they touch the panel.
    mainAd* start() {
        runScene(MainMenu::createScene());
        MainMenu* menu = sceneLayer<MainMenu>();
        panel = menu ? menu->getPromotionPanel() : nullptr;
        return panel;
    }
    /// The node at `path` ("modal/btnOk") under the panel's root.
    eng::Node* at(const std::string& path) const {
        eng::Node* n = panel->findDescendant("root");
        // Walks down one child name per '/' part: "modal/btnOk" goes root, modal, btnOk. A missing
        // name ends the loop and yields null; an empty path yields the root itself.
        std::stringstream parts(path);
        for (std::string part; n && std::getline(parts, part, '/');) n = n->getChildByName(part);
        return n;
    }
    /// True when the node's centre lies on the screen (a window in view, not parked above it).
    bool onScreen(const std::string& path) const {
        // Height alone decides: the windows are parked above the 960-high design, so x says
        // nothing. This judges position, not visibility or opacity, which the tests check
        // separately.
        const eng::Vec2 c = centreOf(at(path));
        return c.y > 0 && c.y < 960;
    }
    void backAndSettle() {
        pressBack();
        frames(kSettle);
    }
    /// Tap "play" where it stands and report whether the main menu answered (it leaves).
    bool menuAnswersPlay() {
        // A true result means the menu has been left, so panel must not be used again before the
        // next start(). Tests therefore expect true as their last step, or last in a loop turn,
        // and expect false in the middle, where the menu has to survive the tap.
        tapNode(node("play"));
        frames(90);
        return sceneName() != "MainMenu";
    }

    mainAd* panel = nullptr;
    std::vector<int> exitCodes;
};

}  // namespace

// Each way of closing gets a fresh menu, because the privacy button does not come back within a
// scene once the window has been used.
TEST_F(MainAdTest, WithoutDataThePrivacyWindowOpensAndClosesAndThePrivacyButtonGoes) {
    for (const char* closer : {"modal/cross", "modal/btnOk"}) {
        SCOPED_TRACE(closer);
        ASSERT_NE(start(), nullptr);
        EXPECT_FALSE(panel->isInputHeld()) << "the default exit dialog is set up at once";
        EXPECT_TRUE(settings::get(settings::touchState));
        EXPECT_FALSE(settings::get(settings::isAdShowing));
        EXPECT_TRUE(at("privacyBtn")->isVisible());
        EXPECT_FALSE(onScreen("modal/btnOk"));

        tapNode(at("privacyBtn"));
        EXPECT_TRUE(settings::get(settings::isAdShowing)) << "from the moment the window starts in";
        frames(kSettle);
        EXPECT_TRUE(onScreen("modal/btnOk"));
        EXPECT_TRUE(panel->isPolicyOpen());
        EXPECT_FALSE(at("privacyBtn")->isVisible());
        EXPECT_TRUE(at("modal/link")->isVisible());
        ASSERT_FALSE(menuAnswersPlay()) << "the main menu ignores touches under the window";

        tapNode(at(closer));
        // 26 frames are about 0.43 s, short enough that the window is still on its way out; the
        // flag must hold until it has gone, or the menu would take touches under a moving window.
        frames(26);
        EXPECT_TRUE(settings::get(settings::isAdShowing)) << "until the window is gone";
        frames(kSettle);
        EXPECT_FALSE(settings::get(settings::isAdShowing));
        EXPECT_FALSE(panel->isPolicyOpen());
        EXPECT_FALSE(onScreen("modal/btnOk"));
        EXPECT_FALSE(at("privacyBtn")->isVisible()) << "gone for the rest of the scene";

        // Ten seconds of game time: enough to show that no delayed action brings the privacy
        // button back or lets the image or icon in without promotion data.
        frames(600);  // well past every timer of the panel
        EXPECT_FALSE(at("privacyBtn")->isVisible());
        EXPECT_FALSE(at("ad")->isVisible());
        EXPECT_FALSE(at("newImg")->isVisible());
        EXPECT_EQ(at("ad")->getOpacity(), 0);
        EXPECT_TRUE(urls.empty());
        EXPECT_TRUE(menuAnswersPlay());
    }
}

namespace {

/// One press of the back key and what stands after it has settled.
struct AfterBack {
    // Both values are read after the press has had kSettle frames to play out, so they describe
    // the resting state, not the animation.
    bool dialogOpen;
    bool policyOpen;
};

// One row of the back-key table. The length of presses sets how many times back is pressed, and
// closeByTouch makes sense only together with openPrivacy, since the window's OK must be in view
// to be tapped.
struct BackCase {
    const char* name;
    bool openPrivacy;      // tap the privacy button first
    bool closeByTouch;     // then close the window with its OK
    std::vector<AfterBack> presses;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BackCase. Without it a failure would print the raw bytes of the row instead of its name.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class MainAdBackKeyTest : public MainAdTest, public ::testing::WithParamInterface<BackCase> {};

}  // namespace

TEST_P(MainAdBackKeyTest, EachPressLeavesTheWindowsAsTheLatchesSay) {
    const BackCase& c = GetParam();
    ASSERT_NE(start(), nullptr);
    if (c.openPrivacy) {
        tapNode(at("privacyBtn"));
        frames(kSettle);
    }
    if (c.closeByTouch) {
        tapNode(at("modal/btnOk"));
        frames(kSettle);
    }
    for (size_t i = 0; i < c.presses.size(); ++i) {
        SCOPED_TRACE("press " + std::to_string(i + 1));
        // Taken before the press: a window already in view may stay visible while it leaves, but
        // one that was out must not appear at all during the frames that follow.
        const bool policyWasIn = onScreen("modal/btnOk");
        pressBack();
        bool policyShowed = false;
        // The frame step sits in the loop's increment, so all 40 frames run even after the window
        // has been seen; the short circuit skips only the position check. Checking frame by frame
        // catches a brief flash that a look at the end would miss.
        for (int f = 0; f < kSettle; ++f, frames(1)) policyShowed = policyShowed || onScreen("modal/btnOk");
        EXPECT_FALSE(policyShowed && !policyWasIn) << "a window already out does not flash in";
        const AfterBack& want = c.presses[i];
        EXPECT_EQ(panel->isExitDialogOpen(), want.dialogOpen);
        EXPECT_EQ(panel->isPolicyOpen(), want.policyOpen);
        EXPECT_EQ(onScreen("modal/btnOk"), want.policyOpen);
        // The gate is closed exactly while the dialog is in, whatever the latches did.
        EXPECT_EQ(settings::get(settings::touchState), !want.dialogOpen);
        EXPECT_EQ(settings::get(settings::isAdShowing), false);
        EXPECT_EQ(panel->getExitDialog()->isFullyIn(), want.dialogOpen);
    }
    EXPECT_TRUE(exitCodes.empty());
}

// The last function turns each row's name into the test's suffix, so names must be unique and use
// only letters, digits and underscores. In the third row the fourth press opens the dialog at
// once, because the latch was spent by the second.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MainAdBackKeyTest,
    ::testing::Values(
        // The first press after the window was used sets the first latch and opens nothing.
        BackCase{"privacy_used_then_back_back_back", true, true, {{false, false}, {true, false}, {false, false}}},
        // The window still open: the first press closes it (and sets the latch).
        BackCase{"window_open_then_back_back_back", true, false, {{false, false}, {true, false}, {false, false}}},
        // Never used: the first press opens the dialog and hides the privacy button, so the
        // second finds the latch clear and only sets it; the third closes the dialog.
        BackCase{"privacy_never_used", false, false, {{true, false}, {true, false}, {false, false}, {true, false}}}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST_F(MainAdTest, TheTapThatClosesTheParentalGateReachesNothingUnderIt) {
    // The top edge of the gate's cross lies over the privacy button.
    settings::set(settings::parentalGate, true);
    ASSERT_NE(start(), nullptr);
    frames(kSettle);
    tapNode(node("moreGames"));
    ASSERT_NE(ParentalGate::current(), nullptr);
    // A fixed design point that has to lie on both the cross and the privacy button. If either is
    // moved in the layout, choose a new shared point, or the test no longer shows that the tap
    // stops at the gate.
    tap({584, 837});
    frames(kSettle);
    EXPECT_EQ(ParentalGate::current(), nullptr) << "the cross closed the gate";
    EXPECT_FALSE(panel->isPolicyOpen());
    EXPECT_FALSE(settings::get(settings::isAdShowing));
    EXPECT_TRUE(urls.empty());
}

TEST_F(MainAdTest, UnderTheOpenDialogOnlyItsButtonsAnswer) {
    ASSERT_NE(start(), nullptr);
    // The position is kept before back is pressed, because opening the dialog hides the privacy
    // button; the loop below then taps the place where it stood.
    const eng::Vec2 privacy = centreOf(at("privacyBtn"));
    backAndSettle();
    ASSERT_TRUE(panel->isExitDialogOpen());
    sounds.clear();
    // The main menu's play button, the spot of the hidden privacy button, and two points near the
    // bottom left corner and the top edge, with the origin at the bottom left.
    for (eng::Vec2 p : {centreOf(node("play")), privacy, eng::Vec2{40, 40}, eng::Vec2{320, 900}}) {
        tap(p);
        frames(kSettle);
    }
    EXPECT_TRUE(panel->isExitDialogOpen());
    EXPECT_FALSE(panel->isPolicyOpen());
    EXPECT_FALSE(settings::get(settings::isAdShowing));
    EXPECT_TRUE(effects().empty()) << "no button of the main menu played its sound";
    EXPECT_TRUE(urls.empty());
    EXPECT_EQ(sceneName(), "MainMenu");
    EXPECT_TRUE(exitCodes.empty());

    sent.clear();
    tapNode(node("no"));
    EXPECT_FALSE(panel->isExitDialogOpen());
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"hideAd"})) << "the banner stays hidden: no showAd";
    // These two checks bracket the 0.5 s close: about 0.43 s after the tap the gate is still shut,
    // and four frames later it is open.
    frames(26);
    EXPECT_FALSE(settings::get(settings::touchState));
    frames(4);
    EXPECT_TRUE(settings::get(settings::touchState));

    backAndSettle();  // the first latch: the privacy button went with the first opening
    backAndSettle();
    ASSERT_TRUE(panel->isExitDialogOpen());
    tapNode(node("yes"));
    // No frames are needed here: "yes" reaches the end handler within the tap itself.
    EXPECT_EQ(exitCodes, (std::vector<int>{0}));
}

TEST_F(MainAdTest, TheEndOfTheInputHoldLeavesTheGateClosedUnderTheDialog) {
    ASSERT_NE(start(), nullptr);
    wait(1.0);
    backAndSettle();
    ASSERT_TRUE(panel->isExitDialogOpen());
    // 1.0 s, then 40 frames, then 3.5 s make about 5.2 s since the menu started, well past the 4.0
    // s mark. The end of the hold must not open the gate while the dialog is in.
    wait(3.5);  // the panel's 4.0 s hold has ended meanwhile
    EXPECT_FALSE(settings::get(settings::touchState));
    ASSERT_FALSE(menuAnswersPlay());
    backAndSettle();  // the first latch, whose own reopening waits for the dialog too
    EXPECT_TRUE(panel->isExitDialogOpen());
    EXPECT_FALSE(settings::get(settings::touchState));
    ASSERT_FALSE(menuAnswersPlay());
    sent.clear();
    pressBack();
    EXPECT_FALSE(panel->isExitDialogOpen());
    // Sent messages were cleared just before the closing press, so this counts only what closing
    // the dialog sends.
    EXPECT_EQ(countSent("showAd"), 0u) << "the main menu shows no banner";
    frames(kSettle);
    EXPECT_TRUE(settings::get(settings::touchState));
    EXPECT_TRUE(menuAnswersPlay());
}

TEST_F(MainAdTest, BackAgainWithinTheCloseKeepsTheGateClosed) {
    ASSERT_NE(start(), nullptr);
    backAndSettle();  // opens
    backAndSettle();  // first latch
    pressBack();      // closes
    frames(10);
    pressBack();      // opens again before the close's 0.5 s have passed
    // The reopening comes about 0.17 s into the close, and these 40 frames run to about 0.83 s,
    // past the moment when the first close would open the gate. That pending reopening must not
    // take effect under the new dialog.
    frames(kSettle);
    EXPECT_TRUE(panel->isExitDialogOpen());
    EXPECT_FALSE(settings::get(settings::touchState));
}

// ---- with promotion data ----------------------------------------------------------------------

namespace {

// Adds promotion data and a loopback server for the rules probe. The server is a member, so it is
// destroyed after TearDown has cancelled the pending requests.
class MainAdPromotionTest : public MainAdTest {
protected:
    void SetUp() override {
        MainAdTest::SetUp();
        // The default address is one that answers; tests about failure or delay replace it before
        // they call start().
        settings::set(settings::feedEndpoint, server.url("/ok"));
        adPath = (dataDir / "promo.png").string();
        sheetPath = (dataDir / "newApps.png").string();
        // The buffers hold width times height times 4 bytes, so 100 by 140 needs 56000. The
        // content is uniform because the tests look at sizes and positions, not pixels; the 240 by
        // 240 sheet divides into four cells of 120.
        ASSERT_TRUE(eng::writePng(adPath, 100, 140, std::vector<uint8_t>(100 * 140 * 4, 180)));
        ASSERT_TRUE(eng::writePng(sheetPath, 240, 240, std::vector<uint8_t>(240 * 240 * 4, 220)));
    }
    /// Promotion data as a feed would leave it after the splash's reset.
    void writeData(const std::string& rules, bool adImage, bool newApps) {
        settings::set(settings::rulesMetaResponce, rules);
        settings::set(settings::downloadAdImageComplete, adImage);
        settings::set(settings::adImagePath, adPath);
        settings::set(settings::downloadThumbImageComplete, newApps);
        settings::set(settings::newImagePath, sheetPath);
    }
    /// Pump frames until the rules probe has answered (bounded in wall time).
    void waitForReply() {
        // Game time and wall time run apart here: each turn advances one frame but sleeps 2 ms, so
        // 2000 turns allow at least 4 s for the network. A timeout raises no failure itself; the
        // checks that follow then see a panel without its reply.
        for (int i = 0; i < 2000 && eng::HttpClient::getInstance()->pendingCount() > 0; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The reply starts the windows moving; these frames let them arrive before a test looks at
        // positions.
        frames(kSettle);
    }
    std::string adPath, sheetPath;
    LoopbackHttpServer server;
};

constexpr const char* kIds = "ids=com.maker.one,com.maker.two,com.maker.three,com.maker.four";

// rules("on", "off") gives "pp=on|pf=off|uc=2|ld=5|sh=1|ids=...|x=0|promo=com.maker.promo|y=0".
// Keep the order of the fields when editing: the hand-written rules further down put ids sixth and
// promo eighth as well.
std::string rules(const char* privacy, const char* policyFirst, const char* promoted = "com.maker.promo") {
    return std::string("pp=") + privacy + "|pf=" + policyFirst + "|uc=2|ld=5|sh=1|" + kIds + "|x=0|promo=" + promoted +
           "|y=0";
}

}  // namespace

TEST_F(MainAdPromotionTest, WhatComesInAfterTheRulesReplyAndWhetherTheMenuIsCovered) {
    // The first members are the input, the rest what must stand once the reply has been applied
    // and the windows have settled.
    struct Case {
        const char* what;
        std::string rules;
        bool adImage;
        bool adIn, policyIn, privacyShown, adShowing;
    } cases[] = {
        {"the image first", rules("on", "off"), true, true, false, true, true},
        {"the policy first", rules("off", "on"), true, false, true, false, true},
        {"both switches on: nothing", rules("on", "on"), true, false, false, true, false},
        // The switches would cover the menu, but no image comes in: the menu stays usable.
        {"no image", rules("off", "on"), false, false, false, false, false},
        {"empty rules: the policy", "", false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeData(c.rules, c.adImage, false);
        // One server serves all five cases, so requests are counted from here. Each start must
        // send exactly one probe, even with empty rules.
        const int before = server.requests();
        ASSERT_NE(start(), nullptr);
        waitForReply();
        EXPECT_EQ(server.requests(), before + 1);
        EXPECT_EQ(onScreen("ad"), c.adIn);
        EXPECT_EQ(at("ad")->getOpacity() > 250, c.adIn);
        EXPECT_EQ(onScreen("modal/btnOk"), c.policyIn);
        EXPECT_EQ(panel->isPolicyOpen(), c.policyIn);
        EXPECT_EQ(at("privacyBtn")->isVisible(), c.privacyShown);
        EXPECT_EQ(settings::get(settings::isAdShowing), c.adShowing);
    }
}

TEST_F(MainAdPromotionTest, NoRulesSendsNoProbe) {
    // "NULL" is the text the splash writes to clear the rules and is not the same as an empty
    // string, which does send a probe. The image flags are set on purpose: without rules they
    // bring nothing in.
    writeData("NULL", true, true);
    ASSERT_NE(start(), nullptr);
    frames(60);
    EXPECT_EQ(eng::HttpClient::getInstance()->pendingCount(), 0u);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_FALSE(onScreen("ad"));
}

TEST_F(MainAdPromotionTest, ThePromotionImageOpensItsAppAndItsCrossOnlyClosesIt) {
    for (bool onCross : {true, false}) {
        SCOPED_TRACE(onCross ? "cross" : "image");
        writeData(rules("on", "off"), true, false);
        ASSERT_NE(start(), nullptr);
        waitForReply();
        ASSERT_TRUE(onScreen("ad"));
        // These are the uc=2 and sh=1 fields of the rules, showing that the reply made the panel
        // apply them.
        EXPECT_EQ(settings::get(settings::useCase), 2);
        EXPECT_EQ(settings::get(settings::show), 1);
        ASSERT_FALSE(menuAnswersPlay()) << "the image covers the menu";
        urls.clear();
        tapNode(at(onCross ? "ad/cross" : "ad"));
        frames(kSettle);
        EXPECT_FALSE(onScreen("ad"));
        EXPECT_EQ(at("ad")->getOpacity(), 0);
        EXPECT_FALSE(settings::get(settings::isAdShowing));
        EXPECT_EQ(urls, onCross ? std::vector<std::string>{}
                                : std::vector<std::string>{"market://details?id=com.maker.promo"});
        EXPECT_TRUE(menuAnswersPlay());
    }
}

TEST_F(MainAdPromotionTest, WithTheParentalGateOnThePanelsLinksOpenOnlyOnceAGrownUpPasses) {
    settings::set(settings::parentalGate, true);
    for (bool image : {true, false}) {
        const char* link = image ? "ad" : "newImg";
        SCOPED_TRACE(link);
        // For the image the switches are on and off, which brings it in. For the icon both are on,
        // so no window comes in over it and the tap reaches it.
        writeData(rules("on", image ? "off" : "on"), image, !image);
        ASSERT_NE(start(), nullptr);
        waitForReply();
        urls.clear();
        tapNode(at(link));
        frames(kSettle);  // the image opens its page once it has gone out
        EXPECT_TRUE(urls.empty()) << "nothing opens before the gate is passed";
        ASSERT_NE(ParentalGate::current(), nullptr);
        ASSERT_TRUE(passParentalGate());
        ASSERT_EQ(urls.size(), 1u);
        // A prefix is enough: the image opens com.maker.promo, while the icon may be showing any
        // of its four apps.
        EXPECT_EQ(urls.front().rfind("market://details?id=com.maker.", 0), 0u) << urls.front();
    }
}

// The press that removes the image also takes the place of the press that sets a latch in the menu
// without data: here the one right after the opening closes the dialog.
TEST_F(MainAdPromotionTest, BackTakesTheImageOutBeforeItOpensTheDialog) {
    writeData(rules("on", "off"), true, false);
    ASSERT_NE(start(), nullptr);
    waitForReply();
    ASSERT_TRUE(onScreen("ad"));
    backAndSettle();
    EXPECT_FALSE(onScreen("ad"));
    EXPECT_FALSE(panel->isExitDialogOpen());
    backAndSettle();
    EXPECT_TRUE(panel->isExitDialogOpen());
    backAndSettle();
    EXPECT_FALSE(panel->isExitDialogOpen());
}

TEST_F(MainAdPromotionTest, TheNewAppsIconOpensTheAppItShows) {
    writeData(rules("on", "on"), false, true);
    ASSERT_NE(start(), nullptr);
    waitForReply();
    auto* icon = static_cast<eng::Sprite*>(at("newImg"));
    ASSERT_TRUE(icon->isVisible());
    EXPECT_TRUE(at("newImg/newAppImages")->isVisible());
    const char* ids[] = {"com.maker.one", "com.maker.two", "com.maker.three", "com.maker.four"};
    // The cells of the 240 by 240 sheet run row by row, in the order of the ids: frame 2 starts at
    // (0, 120) and belongs to com.maker.three.
    const eng::Vec2 cells[] = {{0, 0}, {120, 0}, {0, 120}, {120, 120}};
    // Six turns pass through all four cells and go round the wrap from the last to the first,
    // whichever cell comes first.
    for (int turn = 0; turn < 6; ++turn) {
        const int frame = panel->getNewAppsFrame();
        SCOPED_TRACE("cell " + std::to_string(frame));
        EXPECT_FLOAT_EQ(icon->getTextureRect().origin.x, cells[frame].x);
        EXPECT_FLOAT_EQ(icon->getTextureRect().origin.y, cells[frame].y);
        urls.clear();
        tapNode(icon);
        EXPECT_EQ(urls, (std::vector<std::string>{std::string("market://details?id=") + ids[frame]}));
        // Read again because the tap runs frames of its own and the icon may have moved on; the
        // 0.7 s is counted from here.
        const int shown = panel->getNewAppsFrame();
        wait(0.7);
        EXPECT_EQ(panel->getNewAppsFrame(), (shown + 1) % 4) << "one cell every 0.7 s";
    }
}

TEST_F(MainAdPromotionTest, TheNewAppsIconWaitsWhileThePolicyWindowIsOpen) {
    // The policy window comes first with an image to follow it.
    writeData(rules("off", "on"), true, true);
    ASSERT_NE(start(), nullptr);
    waitForReply();
    ASSERT_TRUE(onScreen("modal/btnOk")) << "the policy window came in first";
    ASSERT_TRUE(at("newImg")->isVisible());
    tapNode(at("newImg"));
    frames(kSettle);
    EXPECT_TRUE(urls.empty()) << "the icon under the policy window opens nothing";
    EXPECT_TRUE(onScreen("modal/btnOk")) << "the window is still up";

    tapNode(at("modal/btnOk"));
    frames(kSettle);
    ASSERT_FALSE(onScreen("modal/btnOk"));
    const char* ids[] = {"com.maker.one", "com.maker.two", "com.maker.three", "com.maker.four"};
    // Read right before the tap, since the icon changes its cell every 0.7 s and the page opened
    // must match the one shown.
    const int shown = panel->getNewAppsFrame();
    tapNode(at("newImg"));
    EXPECT_EQ(urls, (std::vector<std::string>{std::string("market://details?id=") + ids[shown]}))
        << "once the window has gone the icon answers";
}

TEST_F(MainAdPromotionTest, FeedIdsThatAreNotAppIdsOpenNothing) {
    // All four ids are unusable, so the result does not depend on the cell the icon shows when it
    // is tapped. The letters between the switches and the ids only hold their places.
    writeData("pp=on|pf=off|a|b|c|ids=javascript:alert(1),-x.y,a b,intent://z|x|promo=https://web.example", true, true);
    ASSERT_NE(start(), nullptr);
    waitForReply();
    // The image has to go first: its tap closes it, and after the settling frames the icon below
    // can be tapped.
    tapNode(at("ad"));
    frames(kSettle);
    tapNode(at("newImg"));
    frames(kSettle);
    EXPECT_TRUE(urls.empty());
    // The refused ids came from the feed: the log gives their length, never their text.
    bool refusalLogged = false;
    for (const std::string& line : logs) {
        refusalLogged |= line.find(" characters is not a store id; nothing opened") != std::string::npos;
        for (const char* fed : {"web.example", "javascript", "intent:"}) EXPECT_EQ(line.find(fed), std::string::npos) << line;
    }
    EXPECT_TRUE(refusalLogged) << ::testing::PrintToString(logs);
}

TEST_F(MainAdPromotionTest, ThePanelWaitsForItsExitDialogAtMostFourSeconds) {
    settings::set(settings::feedEndpoint, server.url("/silent"));
    // With this flag set the panel waits for a promotion exit dialog. Without it the default
    // dialog is set up at once and there is no hold to measure.
    settings::set(settings::downloadExitImageComplete, true);
    ASSERT_NE(start(), nullptr);
    wait(3.8);
    EXPECT_TRUE(panel->isInputHeld());
    EXPECT_FALSE(settings::get(settings::touchState));
    sounds.clear();
    tapNode(node("play"));
    EXPECT_TRUE(effects().empty()) << "the main menu ignores the tap";
    // The tap above ran some frames too, so the clock stands at 3.92 s and not at 3.8 + 4/60 =
    // 3.87 s. Seven more frames add 0.12 s and cross the limit.
    frames(4);  // 3.92 s
    EXPECT_TRUE(panel->isInputHeld());
    frames(7);  // 4.03 s
    EXPECT_FALSE(panel->isInputHeld());
    EXPECT_TRUE(settings::get(settings::touchState));
    EXPECT_TRUE(menuAnswersPlay());
}

TEST_F(MainAdPromotionTest, AReplyAfterTheMainMenuLeftIsDropped) {
    writeData(rules("on", "off"), true, true);
    ASSERT_NE(start(), nullptr);
    // The menu is replaced without start(), so panel still refers to the first menu's panel and
    // must not be used below. The wait covers both menus' requests.
    runScene(MainMenu::createScene());  // the first menu goes before its reply comes
    waitForReply();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MainAdPromotionTest, ThePanelsExitDialogWithIconsOpensTheAppShown) {
    const std::string exitSheet = (dataDir / "exitSheet.png").string();
    ASSERT_TRUE(eng::writePng(exitSheet, 400, 400, std::vector<uint8_t>(400 * 400 * 4, 200)));
    settings::set(settings::downloadExitImageComplete, true);
    settings::set(settings::exitImagePath, exitSheet);
    settings::set(settings::rulesExitMetaResponce,
                  "<ids>com.maker.one,com.maker.two,com.maker.three,com.maker.four</ids><img>http://x/s.png</img>");
    // A fixed seed makes the choice of rows repeat from run to run. The expected ids still follow
    // the row the dialog reports, so no particular sequence is assumed.
    eng::Platform::get().seedRandom(5);
    ASSERT_NE(start(), nullptr);
    waitForReply();
    ASSERT_TRUE(panel->getExitDialog()->hasExitIcons());
    wait(4.0);  // the gate stays closed until the hold's end
    // The first index is the row the dialog shows, the second the left or right icon: row 1 with
    // the right icon is com.maker.four.
    const char* ids[2][2] = {{"com.maker.one", "com.maker.two"}, {"com.maker.three", "com.maker.four"}};
    // The first opening hides the privacy button; with the promotion dialog both latches are
    // then spent, one press each, before back opens it again.
    const int pressesToOpen[] = {1, 3, 1, 1};
    for (int opening = 0; opening < 4; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        for (int press = 1; press < pressesToOpen[opening]; ++press) {
            backAndSettle();
            EXPECT_FALSE(panel->isExitDialogOpen()) << "press " << press;
        }
        backAndSettle();
        ASSERT_TRUE(panel->isExitDialogOpen());
        // Read while the dialog is open, because tapping an icon closes it and a later opening may
        // show another row.
        const int row = panel->getExitDialog()->getExitRow();
        sent.clear();
        urls.clear();
        tapNode(node(opening % 2 ? "exitAd_1" : "exitAd_0"));
        EXPECT_EQ(urls, (std::vector<std::string>{std::string("market://details?id=") + ids[row][opening % 2]}));
        EXPECT_EQ(sentNames(), (std::vector<std::string>{"hideAd"}));
        frames(kSettle);
        // Besides checking the close, this makes sure the gate is open again before the next turn
        // presses back.
        EXPECT_TRUE(settings::get(settings::touchState));
    }
}

TEST_F(MainAdPromotionTest, AFailedRulesProbeAppliesNothing) {
    // The two addresses fail in different ways: one is a path on the running server, the other a
    // port on which nothing listens, so no connection is made.
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/";
    for (const std::string& address : {server.url("/missing"), refused}) {
        SCOPED_TRACE(address);
        settings::set(settings::feedEndpoint, address);
        // These rules would hide the privacy button and bring in the policy window if applied, so
        // the checks below fail if a bad reply is taken for a good one.
        writeData(rules("off", "on"), true, false);
        ASSERT_NE(start(), nullptr);
        waitForReply();
        EXPECT_TRUE(at("privacyBtn")->isVisible());
        EXPECT_FALSE(onScreen("ad"));
        EXPECT_FALSE(onScreen("modal/btnOk"));
        EXPECT_FALSE(at("newImg")->isVisible());
        EXPECT_FALSE(settings::get(settings::isAdShowing));
        // Still 0 and not the 2 from the uc field: the values in the rules are not taken over
        // either.
        EXPECT_EQ(settings::get(settings::useCase), 0);
    }
}
