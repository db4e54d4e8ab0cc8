// The exit dialog: in and out with the back key, "no", "yes", the banner messages around it,
// the promotion version with its icons, and the feed probe that decides between the two.
#include <chrono>
#include <functional>
#include <fstream>
#include <set>
#include <thread>

#include "GameTest.h"
#include "LoopbackHttpServer.h"
#include "ProbeLayer.h"
#include "engine/net/HttpClient.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Sprite.h"
#include "game/frame/Links.h"
#include "game/frame/ParentalGate.h"
#include "game/promotion/exitMenu.h"

using namespace salon_test;

namespace {

class ExitDialogTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Every scene with a dialog comes after the main menu.
        settings::set(settings::isOnMain, true);
        eng::Platform::get().setEndHandler([this](int code) { exitCodes.push_back(code); });
    }
    void TearDown() override {
        eng::HttpClient::getInstance()->cancelAll();
        GameTest::TearDown();
    }
    /// A scene whose layer adds an exit dialog when it enters, as the game's scenes do.
    void enterSceneWithDialog() {
        eng::Scene* scene = ProbeLayer::createScene();
        auto* layer = static_cast<ProbeLayer*>(scene->getChildren().front());
        layer->onEnterHook = [this](ProbeLayer* self) {
            dialog = exitMenu::createExitMenu(nullptr, self);
            ASSERT_NE(dialog, nullptr);
            dialog->setGlobalZOrder(10);
            self->addChild(dialog, 30);
        };
        runScene(scene);
    }
    /// Press back and let the dialog slide all the way in or out.
    void backAndSettle() {
        pressBack();
        frames(30);
    }
    eng::Node* box() const { return dialog->findDescendant("text"); }

    exitMenu* dialog = nullptr;
    std::vector<int> exitCodes;
};

}  // namespace

TEST_F(ExitDialogTest, BackBringsItInAndBackTakesItOutWithTheBannerMessagesInOrder) {
    enterSceneWithDialog();
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"showAd", "hideAd"})) << "at creation";
    sent.clear();
    const float outY = box()->getPositionY();

    backAndSettle();
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_LT(box()->getPositionY(), outY) << "in view";
    EXPECT_FALSE(settings::get(settings::touchState)) << "the scene ignores taps while the dialog is in";
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"hideAd"}));
    sent.clear();

    pressBack();
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"showAd", "hideAd"}));
    frames(28);
    EXPECT_FALSE(settings::get(settings::touchState)) << "and for half a second after";
    frames(2);
    EXPECT_TRUE(settings::get(settings::touchState));
    EXPECT_FLOAT_EQ(box()->getPositionY(), outY) << "out of view again";
}

TEST_F(ExitDialogTest, OnlyTheBackKeyBringsItIn) {
    // Each host maps its own keys (the desktop's Escape and Backspace) to the one back key.
    const struct {
        eng::KeyCode key;
        bool opens;
    } cases[] = {{eng::KeyCode::Escape, false}, {eng::KeyCode::Backspace, false}, {eng::KeyCode::Menu, false},
                 {eng::KeyCode::Back, true}};
    enterSceneWithDialog();
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    for (const auto& c : cases) {
        events->dispatchKey(c.key, true);
        events->dispatchKey(c.key, false);
        frames(30);
        EXPECT_EQ(dialog->isOpen(), c.opens) << static_cast<int>(c.key);
    }
}

TEST_F(ExitDialogTest, NoClosesAndYesQuitsWithCodeZeroAfterSaving) {
    enterSceneWithDialog();
    backAndSettle();
    tapNode(node("no"));
    EXPECT_FALSE(dialog->isOpen());
    frames(40);
    EXPECT_TRUE(exitCodes.empty());

    backAndSettle();
    settings::set(settings::useCase, 77);  // written just before quitting
    tapNode(node("yes"));
    EXPECT_EQ(exitCodes, (std::vector<int>{0}));
    std::ifstream file(dataDir / eng::UserDefault::kFileName);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"useCase\": 77"), std::string::npos) << text;
}

TEST_F(ExitDialogTest, ButtonsOutOfViewOrSlidingOutDoNothing) {
    enterSceneWithDialog();
    backAndSettle();
    const eng::Vec2 yesInView = centreOf(node("yes"));
    const eng::Vec2 noInView = centreOf(node("no"));
    backAndSettle();
    tap(yesInView);
    tap(noInView);
    EXPECT_TRUE(exitCodes.empty());

    backAndSettle();
    tapNode(node("no"));
    sent.clear();
    tap(noInView);  // while it slides out: no second close, no second pair of banner messages
    tap(yesInView);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(ExitDialogTest, UnderAParentalGateTheDialogsButtonsAnswerNoTap) {
    enterSceneWithDialog();
    backAndSettle();
    settings::set(settings::parentalGate, true);
    links::rateThisGame();  // a link asked for while the dialog is in view
    ASSERT_NE(ParentalGate::current(), nullptr);
    tapNode(node("yes"));
    tapNode(node("no"));
    frames(2);
    EXPECT_TRUE(exitCodes.empty()) << "\"yes\" under the gate did not quit";
    EXPECT_TRUE(dialog->isOpen()) << "\"no\" under the gate did not close it";
    EXPECT_NE(ParentalGate::current(), nullptr) << "taps off its keys leave the gate up";
    tapNode(ParentalGate::current()->cross());
    frames(2);
    tapNode(node("no"));
    EXPECT_FALSE(dialog->isOpen()) << "with the gate gone the dialog answers again";
}

TEST_F(ExitDialogTest, ATapWhileSlidingInDoesNothing) {
    enterSceneWithDialog();
    pressBack();
    frames(5);
    tap(eng::Vec2{200, 360});
    tap(eng::Vec2{440, 360});
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(dialog->isOpen());
}

// ---- the promotion version ------------------------------------------------------------------

namespace {

class PromotionDialogTest : public ExitDialogTest {
protected:
    void SetUp() override {
        ExitDialogTest::SetUp();
        // An icon sheet of 2 x 2 cells of 200 x 200 in the writable folder.
        sheetPath = (dataDir / "exitSheet.png").string();
        writeSheet(sheetPath);
        settings::set(settings::downloadExitImageComplete, true);
        settings::set(settings::exitImagePath, sheetPath);
        settings::set(settings::rulesExitMetaResponce,
                      "<ids>com.maker.one,com.maker.two,com.maker.three,com.maker.four</ids><img>http://x/s.png</img>");
    }
    static void writeSheet(const std::string& path) {
        ASSERT_TRUE(eng::writePng(path, 400, 400, std::vector<uint8_t>(400 * 400 * 4, 200)));
    }
    /// Pump frames until the dialog has been built (bounded in wall time).
    void waitForDialog() {
        for (int i = 0; i < 5000 && !dialog->findDescendant("text"); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string sheetPath;
    LoopbackHttpServer server;
};

}  // namespace

TEST_F(PromotionDialogTest, EachOpeningShowsOneRowAndEachIconOpensItsApp) {
    settings::set(settings::feedEndpoint, server.url("/ok"));
    enterSceneWithDialog();
    EXPECT_TRUE(dialog->isInputHeld()) << "nothing answers while the probe is pending";
    waitForDialog();
    // Seeded once the reply is in: the frames it took (wall-clock bound) draw from the same
    // source, so seeding earlier would make the rows depend on the machine's speed.
    eng::Platform::get().seedRandom(3);
    ASSERT_NE(node("exitAd_0"), nullptr) << "the promotion dialog";
    std::set<int> rowsSeen;
    for (int opening = 0; opening < 8; ++opening) {
        backAndSettle();
        const int row = dialog->getExitRow();
        rowsSeen.insert(row);
        auto* icon = static_cast<eng::Sprite*>(node(opening % 2 ? "exitAd_1" : "exitAd_0"));
        EXPECT_FLOAT_EQ(icon->getTextureRect().origin.y, 200.0f * row);
        EXPECT_FLOAT_EQ(icon->getTextureRect().origin.x, opening % 2 ? 200.0f : 0.0f);
        urls.clear();
        tapNode(icon);
        const char* expected[2][2] = {{"com.maker.one", "com.maker.two"}, {"com.maker.three", "com.maker.four"}};
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls.front(), std::string("market://details?id=") + expected[row][opening % 2]);
        frames(40);
    }
    EXPECT_EQ(rowsSeen.size(), 2u) << "both rows come up over eight openings";
}

TEST_F(PromotionDialogTest, RateOpensTheGamesOwnPage) {
    settings::set(settings::feedEndpoint, server.url("/ok"));
    enterSceneWithDialog();
    waitForDialog();
    backAndSettle();
    tapNode(node("rateus"));
    EXPECT_EQ(urls, (std::vector<std::string>{"market://details?id=com.salon.makeover"}));
}

TEST_F(PromotionDialogTest, WithTheParentalGateOnRateAndTheIconsOpenOnlyOnceAGrownUpPasses) {
    settings::set(settings::parentalGate, true);
    settings::set(settings::feedEndpoint, server.url("/ok"));
    enterSceneWithDialog();
    waitForDialog();
    for (const char* link : {"rateus", "exitAd_0"}) {
        SCOPED_TRACE(link);
        backAndSettle();
        urls.clear();
        tapNode(node(link));
        EXPECT_TRUE(urls.empty()) << "nothing opens before the gate is passed";
        ASSERT_TRUE(passParentalGate());
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls.front().rfind("market://details?id=", 0), 0u) << urls.front();
        frames(40);
    }
}

TEST_F(PromotionDialogTest, TheSceneStaysShutWhileTheParentalGateOutlastsTheDialog) {
    // Two dialogs hold the touch gate at once: rate closes the exit dialog and its link brings
    // up the parental gate; the exit dialog lets go of the gate as it finishes sliding out,
    // the parental gate still up. The scene stays shut until the parental gate has gone too,
    // whichever way it goes.
    settings::set(settings::parentalGate, true);
    settings::set(settings::feedEndpoint, server.url("/ok"));
    enterSceneWithDialog();
    waitForDialog();
    const struct {
        const char* label;
        std::function<void()> endGate;
    } ways[] = {
        {"passed", [this] { ASSERT_TRUE(passParentalGate()); }},
        {"crossed", [this] { tapNode(ParentalGate::current()->cross()); }},
        {"backed out", [this] { pressBack(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.label);
        backAndSettle();
        tapNode(node("rateus"));
        ASSERT_NE(ParentalGate::current(), nullptr);
        wait(2);  // the exit dialog has slid out and let go
        EXPECT_FALSE(dialog->isOpen());
        ASSERT_NE(ParentalGate::current(), nullptr) << "the parental gate waits for an answer";
        EXPECT_FALSE(settings::get(settings::touchState)) << "the scene under the gate answers no tap";
        way.endGate();
        frames(2);
        EXPECT_EQ(ParentalGate::current(), nullptr);
        EXPECT_TRUE(settings::get(settings::touchState)) << "the scene answers once both have gone";
        frames(40);
    }
}

TEST_F(PromotionDialogTest, AnIdThatIsNotAnAppIdOpensNothing) {
    settings::set(settings::feedEndpoint, server.url("/ok"));
    settings::set(settings::rulesExitMetaResponce, "<ids>javascript:alert(1),a b.c,x,intent://y</ids>");
    enterSceneWithDialog();
    waitForDialog();
    backAndSettle();
    tapNode(node("exitAd_0"));
    frames(40);
    backAndSettle();
    tapNode(node("exitAd_1"));
    EXPECT_TRUE(urls.empty());
}

TEST_F(PromotionDialogTest, AFailedProbeTakesTheDefaultDialog) {
    struct Case { const char* what; std::string url; } cases[] = {
        {"404", server.url("/missing")},
        {"refused", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/"},
        {"no address", ""},
    };
    for (const Case& c : cases) {
        settings::set(settings::feedEndpoint, c.url);
        enterSceneWithDialog();
        waitForDialog();
        EXPECT_NE(node("Sprite_1"), nullptr) << c.what << ": the default dialog";
        EXPECT_EQ(node("exitAd_0"), nullptr) << c.what;
    }
}

TEST_F(PromotionDialogTest, AnImagePathOutsideTheDataFolderCountsAsAbsent) {
    settings::set(settings::feedEndpoint, server.url("/ok"));
    const std::string outside = (std::filesystem::temp_directory_path() / "salon-outside-sheet.png").string();
    writeSheet(outside);
    settings::set(settings::exitImagePath, outside);
    enterSceneWithDialog();
    waitForDialog();
    backAndSettle();
    EXPECT_NE(node("Sprite_1"), nullptr) << "fell back to the default dialog";
    std::filesystem::remove(outside);
}

TEST_F(PromotionDialogTest, AReplyAfterTheDialogLeftIsDropped) {
    settings::set(settings::feedEndpoint, server.url("/ok"));
    enterSceneWithDialog();
    runScene(ProbeLayer::createScene());  // the dialog's scene goes before the reply comes
    frames(40);
    for (int i = 0; i < 200 && eng::HttpClient::getInstance()->pendingCount() > 0; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}
