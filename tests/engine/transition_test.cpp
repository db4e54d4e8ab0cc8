// Scene replacement through a fade: who enters and exits when, and who hears touches.
#include <algorithm>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Transition.h"

using namespace eng;
using salon_test::EngineTest;

namespace {

/// A scene that records its lifecycle into a shared journal.
class JournalScene : public Scene {
public:
    static JournalScene* create(std::string name, std::vector<std::string>* journal) {
        return createObject<JournalScene>(std::move(name), journal);
    }
    using Scene::init;
    // Both members are set before the base init, because note() uses the journal without a null
    // check. This overload would hide the base ones, hence the using line above.
    bool init(std::string name, std::vector<std::string>* journal) {
        name_ = std::move(name);
        journal_ = journal;
        return Scene::init();
    }
    // Each hook calls the base first and notes afterwards, so an entry means that the scene's own
    // step is complete.
    void onEnter() override { Scene::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); note("finished"); }
    void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(); note("exitStart"); }
    void onExit() override { Scene::onExit(); note("exit"); }
    // Members are still alive in a destructor's body, so the name can be written; the journal is
    // borrowed and must outlive the scene.
    ~JournalScene() override { note("freed"); }

private:
    // Gives entries such as "B.enter@1": scene, event and the director's frame count at that
    // moment, so the tests can check timing as well as order.
    void note(const char* what) {
        journal_->push_back(name_ + "." + what + "@" + std::to_string(Director::getInstance()->getTotalFrames()));
    }
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

/// A claiming listener on `node` counting the touches it hears.
void listenOn(Node* node, int* began) {
    auto* l = EventListenerTouchOneByOne::create();
    // Counts into the caller's variable through a pointer, so that variable must live as long as
    // touches can arrive.
    l->onTouchBegan = [began](Touch*, Event*) { ++*began; return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
}

}  // namespace

/// The journal outlives the scenes: the fixture's tear-down still exits them.
class TransitionTest : public EngineTest {
protected:
    std::vector<std::string> journal;
};

TEST_F(TransitionTest, FadeEntersAtStartFinishesAfterHalfASecondAndFreesTheOldScene) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("A", &journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter@0", "A.finished@0"}));
    journal.clear();

    auto* b = JournalScene::create("B", &journal);
    d->replaceScene(TransitionFade::create(0.5, b));
    frames(1);  // the replace applies at the end of frame 1
    EXPECT_EQ(journal, (std::vector<std::string>{"A.exitStart@1", "B.enter@1"}));
    EXPECT_TRUE(d->isInTransition());
    journal.clear();

    // Frames 2 to 30 must add nothing. The fade takes 0.5 s, or 30 frames, from its start at frame
    // 1, so it ends at frame 31.
    frames(29);
    EXPECT_TRUE(journal.empty()) << journal.front();
    frames(1);
    // The order matters too: the old scene exits before the new one is told it has finished, and
    // is freed last.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.exit@31", "B.finished@31", "A.freed@31"}));
    EXPECT_FALSE(d->isInTransition());
    EXPECT_EQ(d->getRunningScene(), b);
}

TEST_F(EngineTest, FadeGoesThroughBlackAtTheMiddle) {
    Director* d = Director::getInstance();
    Scene* a = Scene::create();
    d->runWithScene(a);
    Scene* b = Scene::create();
    auto* fade = TransitionFade::create(0.5, b);
    d->replaceScene(fade);
    frames(1);
    EXPECT_EQ(fade->sceneToDraw(), a);
    // 15 of the fade's 30 frames is its middle, where the overlay is almost opaque; the bound of
    // 250 leaves room for rounding.
    frames(15);
    EXPECT_GE(fade->overlayOpacity(), 250);
    // Now 22 frames in, past the middle but short of the end: the new scene is drawn and the
    // overlay is clearing.
    frames(7);
    EXPECT_EQ(fade->sceneToDraw(), b);
    EXPECT_LT(fade->overlayOpacity(), 255);
}

TEST_F(EngineTest, NoTouchReachesAnySceneDuringATransition) {
    Director* d = Director::getInstance();
    Scene* a = Scene::create();
    d->runWithScene(a);
    int heardA = 0, heardB = 0;
    listenOn(a, &heardA);
    Scene* b = Scene::create();
    listenOn(b, &heardB);
    d->replaceScene(TransitionFade::create(0.5, b));
    frames(1);
    // A tap takes two frames, so the last of these ends at frame 29, before the fade finishes at
    // 31.
    for (int i = 0; i < 14; ++i) tap({320, 480});  // 28 of the 30 frames
    EXPECT_EQ(heardA + heardB, 0);
    // Moves on to frame 39, well past the end, so the next tap must reach the new scene and no
    // longer the old one.
    frames(10);
    tap({320, 480});
    EXPECT_EQ(heardA, 0);
    EXPECT_EQ(heardB, 1);
}

TEST_F(TransitionTest, SecondReplaceDuringATransitionIsHandledLikeTheFirst) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("A", &journal));
    d->replaceScene(TransitionFade::create(0.5, JournalScene::create("B", &journal)));
    // The second replace is requested after frame 10 and applies at the end of frame 11, cutting
    // the first fade short.
    frames(10);
    auto* c = JournalScene::create("C", &journal);
    d->replaceScene(TransitionFade::create(0.5, c));
    frames(40);
    EXPECT_EQ(d->getRunningScene(), c);
    EXPECT_FALSE(d->isInTransition());
    // At frame 11 the first fade is completed at once: A is freed and B finishes, then C enters.
    // C's own 30 frames end at 41. The search checks that each entry is present, not their order.
    for (const char* expected : {"A.freed@11", "B.finished@11", "C.enter@11", "B.exit@41", "B.freed@41", "C.finished@41"})
        EXPECT_NE(std::find(journal.begin(), journal.end(), expected), journal.end()) << expected << " in " << ::testing::PrintToString(journal);
}
