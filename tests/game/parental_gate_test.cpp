// The parental gate: with the setting off every link opens at once, as before; with it on a
// link opens only once a grown-up has tapped the three digits asked for, and the cross, the
// back key or three wrong answers open nothing. While it shows, nothing under it answers.
#include <optional>

#include "GameTest.h"
#include "game/frame/ParentalGate.h"
#include "game/promotion/exitMenu.h"
#include "game/frame/Links.h"
#include "game/scenes/navigation/GamePlaySceneSelection.h"
#include "game/scenes/navigation/MainMenu.h"

using namespace salon_test;

namespace {

enum class Answer { GateOff, Pass, PassAfterAWrongDigit, Cross, Back, ThreeWrongAnswers };

struct Case {
    const char* name;
    const char* button;  // the main menu's link
    Answer answer;
    bool opens;
};

bool anyDialogOpen(const eng::Node* n) {
    if (auto* dialog = dynamic_cast<const exitMenu*>(n); dialog && dialog->isOpen()) return true;
    for (const eng::Node* child : n->getChildren())
        if (anyDialogOpen(child)) return true;
    return false;
}

const char* const kRatePage = "market://details?id=com.salon.makeover";

class ParentalGateTest : public GameTest, public ::testing::WithParamInterface<Case> {
protected:
    void startMenu(bool gateOn) {
        settings::set(settings::parentalGate, gateOn);
        runScene(MainMenu::createScene());
        wait(3);  // the buttons have popped in
        urls.clear();
    }
    static ParentalGate* gate() { return ParentalGate::current(); }
    /// A digit that is not the next one asked for.
    static int wrongDigit() {
        const int next = gate()->question()[0];
        return next == 1 ? 2 : 1;
    }
    void answer(const std::array<int, 3>& digits) {
        for (int d : digits) tapNode(gate()->keyOf(d));
    }
};

}  // namespace

TEST_P(ParentalGateTest, OnlyAPassedGateOpensTheLink) {
    const Case& c = GetParam();
    startMenu(c.answer != Answer::GateOff);
    const std::string expected = std::string(c.button) == "rateUs" ? kRatePage : settings::moreGamesUrl.fallback;
    tapNode(node(c.button));
    if (c.answer == Answer::GateOff) {
        EXPECT_EQ(gate(), nullptr);
        EXPECT_EQ(urls, (std::vector<std::string>{expected}));
        return;
    }
    ASSERT_NE(gate(), nullptr) << "the gate shows instead of the link";
    EXPECT_TRUE(urls.empty());
    EXPECT_FALSE(settings::get(settings::touchState)) << "the scene's gate is held while it shows";

    switch (c.answer) {
        case Answer::Pass: answer(gate()->question()); break;
        case Answer::PassAfterAWrongDigit:
            tapNode(gate()->keyOf(wrongDigit()));
            ASSERT_NE(gate(), nullptr) << "one wrong digit asks again";
            EXPECT_TRUE(urls.empty());
            answer(gate()->question());
            break;
        case Answer::Cross: tapNode(gate()->cross()); break;
        case Answer::Back: pressBack(); break;
        case Answer::ThreeWrongAnswers:
            for (int i = 0; i < ParentalGate::kTries; ++i) {
                ASSERT_NE(gate(), nullptr) << "try " << i;
                tapNode(gate()->keyOf(wrongDigit()));
            }
            break;
        case Answer::GateOff: break;
    }
    frames(2);
    EXPECT_EQ(gate(), nullptr) << "the gate has gone";
    EXPECT_EQ(urls, c.opens ? std::vector<std::string>{expected} : std::vector<std::string>{});
    EXPECT_TRUE(settings::get(settings::touchState)) << "the scene answers again";
    EXPECT_EQ(sceneName(), "MainMenu");
    if (c.answer == Answer::Back) {
        // The back key was the gate's: the scene's own back did not open the exit dialog.
        EXPECT_FALSE(anyDialogOpen(eng::Director::getInstance()->getRunningScene()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainMenuLinks, ParentalGateTest,
    ::testing::Values(Case{"RateGateOff", "rateUs", Answer::GateOff, true},
                      Case{"MoreGamesGateOff", "moreGames", Answer::GateOff, true},
                      Case{"RatePassed", "rateUs", Answer::Pass, true},
                      Case{"MoreGamesPassed", "moreGames", Answer::Pass, true},
                      Case{"RatePassedAfterAWrongDigit", "rateUs", Answer::PassAfterAWrongDigit, true},
                      Case{"RateCrossed", "rateUs", Answer::Cross, false},
                      Case{"MoreGamesBack", "moreGames", Answer::Back, false},
                      Case{"RateThreeWrongAnswers", "rateUs", Answer::ThreeWrongAnswers, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParentalGateTest, NothingUnderTheGateAnswers) {
    startMenu(true);
    tapNode(node("rateUs"));
    ASSERT_NE(gate(), nullptr);
    // The play button lies under the gate's panel: a tap there is the gate's.
    tapNode(node("play"));
    tapNode(node("moreGames"));
    wait(2);
    EXPECT_EQ(sceneName(), "MainMenu");
    EXPECT_TRUE(urls.empty());
    EXPECT_NE(gate(), nullptr) << "taps outside its keys leave it up";
}

TEST_F(ParentalGateTest, QuestionsAreWrittenInWordsAndDrawnFromTheSeed) {
    settings::set(settings::parentalGate, true);
    auto questionAfterSeed = [this](uint32_t seed) {
        eng::Platform::get().seedRandom(seed);
        startMenu(true);
        tapNode(node("rateUs"));
        const std::array<int, 3> q = gate()->question();
        tapNode(gate()->cross());
        frames(1);
        return q;
    };
    const std::array<int, 3> first = questionAfterSeed(11);
    EXPECT_EQ(questionAfterSeed(11), first);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_NE(first[0], first[2]);
}

TEST_F(ParentalGateTest, TheBackKeyCancelsTheGateAndNothingElse) {
    // A scene whose own back key opens the exit dialog: with the gate up, back is the gate's.
    settings::set(settings::parentalGate, true);
    runScene(GamePlaySceneSelection::createScene());
    wait(1);
    links::rateThisGame();
    ASSERT_NE(gate(), nullptr);
    pressBack();
    EXPECT_EQ(gate(), nullptr);
    EXPECT_FALSE(anyDialogOpen(eng::Director::getInstance()->getRunningScene())) << "the exit dialog stayed shut";
    EXPECT_TRUE(urls.empty());
    pressBack();
    EXPECT_TRUE(anyDialogOpen(eng::Director::getInstance()->getRunningScene())) << "the next back is the scene's again";
}

TEST_F(ParentalGateTest, AFailedGateStaysShutForTenSecondsWhileACancelStartsNoPause) {
    startMenu(true);
    auto failGate = [this] {
        for (int i = 0; i < ParentalGate::kTries; ++i) tapNode(gate()->keyOf(wrongDigit()));
    };
    tapNode(node("rateUs"));
    tapNode(gate()->cross());
    tapNode(node("rateUs"));
    ASSERT_NE(gate(), nullptr) << "a cancel leaves the gate free to ask again";

    failGate();
    ASSERT_EQ(gate(), nullptr);
    ASSERT_NE(node("askGrownUp"), nullptr) << "a card says why nothing happens";
    wait(2.2);
    EXPECT_EQ(node("askGrownUp"), nullptr) << "the card is short";

    wait(7);  // 9.2 s after the failure
    tapNode(node("rateUs"));
    EXPECT_EQ(gate(), nullptr) << "still shut";
    EXPECT_NE(node("askGrownUp"), nullptr);
    EXPECT_TRUE(urls.empty());

    wait(0.9);  // past 10 s
    tapNode(node("rateUs"));
    ASSERT_NE(gate(), nullptr) << "open again after 10 s";
    EXPECT_TRUE(passParentalGate());
    EXPECT_EQ(urls, (std::vector<std::string>{kRatePage}));
}

TEST_F(ParentalGateTest, EachLaunchWithoutASeedAsksItsOwnQuestions) {
    // A launch as far as the random source goes: a fresh process (no seed given, the default
    // sequence), then the platform's init hook.
    auto questionsOfALaunch = [this](std::optional<uint32_t> seed) {
        eng::Platform::get().forgetSeed();
        if (seed) eng::Platform::get().seedRandom(*seed);
        salonAppInit(nullptr);
        startMenu(true);
        std::vector<std::array<int, 3>> questions;
        for (int i = 0; i < 4; ++i) {  // four questions: two launches cannot share them by chance
            tapNode(node("rateUs"));
            questions.push_back(gate()->question());
            tapNode(gate()->cross());
            frames(1);
        }
        return questions;
    };
    EXPECT_NE(questionsOfALaunch(std::nullopt), questionsOfALaunch(std::nullopt));
    EXPECT_EQ(questionsOfALaunch(7u), questionsOfALaunch(7u)) << "a given seed is kept";
}
