#pragma once
// The hair style scene on the headless director, entered directly, and the moves that take it
// from one step of its chain to the next as a player would.
#include <algorithm>
#include <string>

#include "GameTest.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/activities/HairStyle.h"

namespace salon_test {

class HairStyleTest : public GameTest {
protected:
    /// The scene of `girl`, past the ad-loading overlay (3 s, which also covers the 1.5 s
    /// intro): the towel is ready.
    HairStyle* enter(Girl girl = Girl::One) {
        enterOnly(girl);
        wait(3.1);
        return scene;
    }
    /// The scene of `girl`, just entered.
    HairStyle* enterOnly(Girl girl = Girl::One) {
        settings::set(settings::isOnMain, true);
        runScene(girl == Girl::One ? GamePlaySceneHairStyle::createScene() : GamePlaySceneHairStyleG2::createScene());
        scene = sceneLayer<HairStyle>();
        return scene;
    }

    eng::Sprite* sprite(const std::string& name) const { return dynamic_cast<eng::Sprite*>(node(name)); }
    int opacity(const std::string& name) const { return node(name)->getOpacity(); }
    std::string sceneAnimation() const { return scene->getSceneTimeline()->getCurrentAnimationName(); }
    size_t countEffect(const std::string& file) const {
        const std::vector<std::string> all = effects();
        return static_cast<size_t>(std::count(all.begin(), all.end(), file));
    }

    /// Two points inside the hair zone and one well outside it (the towel there overlaps nothing).
    eng::Vec2 onHair(int k) const {
        const eng::Vec2 c = centreOf(node("dumy"));
        return {c.x + (k % 2 ? 40.f : -40.f), c.y};
    }
    static constexpr eng::Vec2 kOffHair{560, 120};

    /// Pick the towel up, make `moves` moves over the hair; lift the finger when `release`.
    void rub(int moves, bool release = true) {
        touchDown(centreOf(node("btn1")));
        frames(1);
        for (int i = 0; i < moves; ++i) {
            touchMove(onHair(i));
            frames(1);
        }
        if (release) {
            touchUp(onHair(moves));
            frames(1);
        }
    }
    /// Dry the hair (the 226th overlapping move finishes) and let the towel come home.
    void dry() {
        rub(226);
        wait(0.6);
    }
    /// Dry and cut: the rate popup shows.
    void toPopup() {
        dry();
        tapNode(node("btn2"));
        wait(7.1);
    }
    /// Through the popup with "later": the straightener is ready.
    void toStraightener() {
        toPopup();
        tapNode(node("later"));
        frames(2);
    }
    /// Through the straightening: the style button is ready.
    void toStyling() {
        toStraightener();
        tapNode(node("btn3_1"));
        wait(14.3);
    }

    HairStyle* scene = nullptr;
};

}  // namespace salon_test
