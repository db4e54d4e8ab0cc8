/*
 * Lets the player pick a girl and then opens that girl's activity selection. setUpScene finds the
 * nodes and starts both figures idling, choose records the pick and shows it, and touchBegan reads
 * the two flags to decide what the highlight and the arrow do. Until a girl is picked both flags
 * are false and the arrow leads nowhere.
 */
#include "game/scenes/navigation/GamePlaySceneSelection.h"

#include "engine/anim/SceneReader.h"
#include "game/frame/SceneFactory.h"
#include "game/scenes/navigation/GamePlaySceneLevelSelection.h"
#include "game/scenes/navigation/MainMenu.h"

namespace {
using Names = GamePlaySceneSelection::Names;
const ActivityScene::Values kSelectionValues{.className = Names::kTable.scene,
                                             .sceneFile = Names::kSceneFile,
                                             .soundButton = {56.1f, 43.77f},
                                             .names = &Names::kTable};
constexpr const char* kSelectionSound = Names::kSelectionSound;
}  // namespace

GamePlaySceneSelection::GamePlaySceneSelection() : ActivityScene(kSelectionValues) {}

GamePlaySceneSelection* GamePlaySceneSelection::create() { return eng::createObject<GamePlaySceneSelection>(); }

eng::Scene* GamePlaySceneSelection::createScene() {
    return makeSceneWithLayer<GamePlaySceneSelection>(kSelectionValues.className);
}

bool GamePlaySceneSelection::setUpScene() {
    girl1Chosen = false;
    girl2Chosen = false;
    clickParticle = makeParticles(Names::kClickParticles);
    loadSceneFile();
    girl1 = find(Names::kGirl1);
    girl2 = find(Names::kGirl2);
    select1 = find(Names::kSelect1);
    select2 = find(Names::kSelect2);
    homeButton = find(Names::kHome);
    nextButton = find(Names::kNext);
    figure1 = animateFigure(Names::kFigure1, Names::kGirl1File, Names::kGirl1Idle);
    figure2 = animateFigure(Names::kFigure2, Names::kGirl2File, Names::kGirl2Idle);
    return true;
}

void GamePlaySceneSelection::onEnterBeforeRoot() { playEffect(Names::kVoice); }

// Returns null when the node or its timeline is missing; choose checks for that, so a girl without
// a figure can still be picked.
eng::RefPtr<eng::Timeline> GamePlaySceneSelection::animateFigure(const char* path, const char* file, const char* idle) {
    eng::Node* figure = find(path);
    if (!figure) return nullptr;
    eng::RefPtr<eng::Timeline> timeline = eng::SceneReader::createTimeline(file);
    if (!timeline) return nullptr;
    figure->runAction(timeline.get());
    timeline->play(idle, true);
    // after the hop of joy she breathes again
    eng::Timeline* t = timeline.get();
    // The timeline holds this callback, so it captures a raw pointer: a RefPtr would make the
    // timeline keep itself alive.
    timeline->setAnimationEndCallback([t, idle] {
        if (t->getCurrentAnimationName() == Names::kChosenAnimation) t->play(idle, true);
    });
    return timeline;
}

// Afterwards exactly one flag is true, so picking one girl drops the other.
void GamePlaySceneSelection::choose(bool first) {
    girl1Chosen = first;
    girl2Chosen = !first;
    if (select1) select1->setVisible(first);
    if (select2) select2->setVisible(!first);
    playEffect(kSelectionSound);
    // This also halts the looping "next" animation if a highlight tap had started it for an
    // earlier choice.
    sceneTimeline->gotoFrameAndPause(kChosenFrame);
    if (eng::Timeline* chosen = (first ? figure1 : figure2).get()) chosen->play(Names::kChosenAnimation, false);
}

bool GamePlaySceneSelection::touchBegan(const TouchAt& at) {
    burstAt(clickParticle, at.layer);
    if (scenefile::hits(homeButton, at.world)) {
        leaveTo(&MainMenu::createScene);
        return false;
    }
    // One tap may pass several of these: a girl whose highlight covers her also starts "next".
    if (scenefile::hits(girl1, at.world)) choose(true);
    if (girl1Chosen && scenefile::hits(select1, at.world)) {
        sceneTimeline->play(Names::kNextAnimation, true);
        playEffect(kSelectionSound);
    }
    if (girl1Chosen && scenefile::hits(nextButton, at.world)) {
        // Cleared before the switch, so another tap on the arrow alone does not start it twice.
        girl1Chosen = false;
        switchTo(&GamePlaySceneLevelSelection::createScene);
        return true;
    }
    // Tested after girl 1, so a tap that hits both girls ends with girl 2 chosen, unless the arrow
    // was hit too and has already returned.
    if (scenefile::hits(girl2, at.world)) choose(false);
    if (girl2Chosen && scenefile::hits(select2, at.world)) {
        sceneTimeline->play(Names::kNextAnimation, true);
        playEffect(kSelectionSound);
    }
    if (girl2Chosen && scenefile::hits(nextButton, at.world)) {
        switchTo(&GamePlaySceneLevelSelectionG2::createScene);
        return true;
    }
    return true;
}
