#pragma once
// A small item scene on the activity template, over the test grid (tests/data/grid/): two
// categories of three pages of two slots, home and next leading to a bare scene. It counts
// the moves and ends it is handed and the items that landed. OverlayProbe is the same scene
// with the ad-loading overlay on entering, as hair spa, hair style and make-up have.
#include "ProbeLayer.h"
#include "game/frame/SceneFactory.h"
#include "game/scenes/activities/ActivityScene.h"

namespace salon_test {

inline const ActivityScene::Values kProbeValues{"GridProbe", "grid/GridProbe.csb", "grid/GridProbeChar.csb", {60, 720}};

/// Two categories of three pages of two slots; home and next lead to a bare scene.
class GridProbe : public ActivityScene {
public:
    static GridProbe* create() { return eng::createObject<GridProbe>(); }
    static eng::Scene* createScene() { return makeSceneWithLayer<GridProbe>("GridProbe"); }
    GridProbe() : ActivityScene(kProbeValues) {}

    int moves = 0;
    int ends = 0;
    int landed = 0;
    using ActivityScene::gridPanel;
    using ActivityScene::pageDownButton;
    using ActivityScene::pageUpButton;
    using ActivityScene::sparkleParticle;
    using ActivityScene::targetSprites;
    using ActivityScene::trailParticle;

protected:
    explicit GridProbe(const Values& v) : ActivityScene(v) {}
    bool setUpScene() override {
        loadSceneFile();
        loadCharacter();
        homeButton = find("home");
        nextButton = find("next");
        GridSpec grid;
        grid.categoryButtons = {"btn0", "btn1"};
        grid.folderPrefix = "grid/item_";
        grid.pageCount = 3;
        grid.slotsPerPage = 2;
        grid.slotPositions = {{100, 400}, {100, 200}};
        grid.targets = {"face/lip", "hat"};
        grid.trailFile = "particles/steady.plist";
        grid.sparkleFile = "particles/burst.plist";
        buildItemGrid(grid, FlightSpec{});
        return true;
    }
    bool touchBegan(const TouchAt& at) override {
        if (scenefile::hits(homeButton, at.world) || scenefile::hits(nextButton, at.world)) {
            leaveTo(&ProbeLayer::createScene);
            return false;
        }
        if (gridTouchBegan(at) != GridTouch::None) return false;
        return true;
    }
    void touchMoved(const TouchAt&) override { ++moves; }
    void touchEnded(const TouchAt&) override { ++ends; }
    void onItemLanded(int, int) override { ++landed; }
};

/// The same scene with the ad-loading overlay on entering, as hair spa, hair style and make-up.
inline const ActivityScene::Values kOverlayValues{"OverlayProbe", "grid/GridProbe.csb", "grid/GridProbeChar.csb", {60, 720},
                                           /*interstitial*/ true};
class OverlayProbe : public GridProbe {
public:
    static OverlayProbe* create() { return eng::createObject<OverlayProbe>(); }
    static eng::Scene* createScene() { return makeSceneWithLayer<OverlayProbe>("OverlayProbe"); }
    OverlayProbe() : GridProbe(kOverlayValues) {}
};

}  // namespace salon_test
