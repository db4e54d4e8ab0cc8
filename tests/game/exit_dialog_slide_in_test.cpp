// While the exit dialog slides in, its buttons are drawn on screen but do not answer yet: a
// tap where "yes" is drawn at that moment does not quit, one on "no" does not close it.
#include "GameTest.h"
#include "ProbeLayer.h"
#include "game/promotion/exitMenu.h"

using namespace salon_test;

namespace {

class ExitSlideInTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        settings::set(settings::isOnMain, true);
        eng::Platform::get().setEndHandler([this](int code) { exitCodes.push_back(code); });
    }
    /// A scene with the dialog, and back pressed: the dialog starts to come in.
    void openDialog() {
        eng::Scene* s = ProbeLayer::createScene();
        auto* layer = static_cast<ProbeLayer*>(s->getChildren().front());
        layer->onEnterHook = [this](ProbeLayer* self) {
            dialog = exitMenu::createExitMenu(nullptr, self);
            dialog->setGlobalZOrder(10);
            self->addChild(dialog, 30);
        };
        runScene(s);
        ASSERT_NE(dialog, nullptr);
        pressBack();
        ASSERT_TRUE(dialog->isOpen());
    }
    static bool onScreen(eng::Vec2 p) { return p.x > 0 && p.x < 640 && p.y > 0 && p.y < 960; }

    exitMenu* dialog = nullptr;
    std::vector<int> exitCodes;
};

}  // namespace

TEST_F(ExitSlideInTest, ButtonsWhereTheyAreDrawnDoNothingUntilTheDialogIsIn) {
    for (const char* button : {"no", "yes"}) {  // "yes" last: it ends the director
        SCOPED_TRACE(button);
        openDialog();
        int triedOnScreen = 0;
        for (int frame = 0; !dialog->isFullyIn(); ++frame) {
            ASSERT_LT(frame, 120) << "the dialog never came in";
            const eng::Vec2 drawnAt = centreOf(node(button));
            if (onScreen(drawnAt)) {
                ++triedOnScreen;
                touchDown(drawnAt);
                touchUp(drawnAt);
            }
            frames(1);
        }
        EXPECT_GT(triedOnScreen, 0) << "the button was never on screen while sliding in";
        EXPECT_TRUE(exitCodes.empty()) << "no quit while sliding in";
        EXPECT_TRUE(dialog->isOpen()) << "no close while sliding in";
        // Fully in, the same button answers.
        tapNode(node(button));
        if (std::string(button) == "yes") EXPECT_EQ(exitCodes, (std::vector<int>{0}));
        else EXPECT_FALSE(dialog->isOpen());
        exitCodes.clear();
    }
}
