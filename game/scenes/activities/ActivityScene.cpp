/*
 * Common base of the activity scenes: it loads a scene and its character, runs a paged item grid
 * and flies a chosen item onto the girl. init sets up the listeners and then hands over to
 * setUpScene; particles and the root are only prepared there and join the layer in onEnter,
 * followed by the exit dialog and the overlay. A tap on a thumbnail goes from gridTouchBegan to
 * updateTexture, which animates a copy and changes the target's texture on landing. The scene gate
 * decides whether new touches are accepted, and leaving removes the listeners before the next
 * scene runs.
 */
#include "game/scenes/activities/ActivityScene.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/PropertyActions.h"
#include "engine/anim/SceneReader.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/promotion/exitMenu.h"

namespace {
constexpr const char* kTopBandImage = ActivityScene::Names::kTopBandImage;
constexpr float kTopBandScaleX = 9.8f;
constexpr float kTopBandScaleY = 10.0f;
constexpr float kDesignHeight = 960.0f;
constexpr const char* kLeaveSound = ActivityScene::Names::kLeaveSound;
constexpr const char* kCategorySound = "selection.mp3";
constexpr const char* kItemSound = "selectitem.mp3";
}  // namespace

// ---- set-up ---------------------------------------------------------------------------------

bool ActivityScene::init() {
    if (!loadAd::init()) return false;
    eng::Director* director = eng::Director::getInstance();
    // Done before this scene loads anything, so the cache does not keep the images of earlier
    // scenes alongside the new ones.
    director->getTextureCache()->removeAllTextures();
    eng::EventDispatcher* events = director->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(
        eng::EventListenerAcceleration::create([](const eng::Acceleration&, eng::Event*) {}), this);

    touchListener = eng::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
        // A touch that begins while the gate is closed is not claimed, so touchBegan never sees
        // it.
        if (!isSceneTouchEnable()) return false;
        return touchBegan(pointOf(t));
    };
    touchListener->onTouchMoved = [this](eng::Touch* t, eng::Event*) { touchMoved(pointOf(t)); };
    touchListener->onTouchEnded = [this](eng::Touch* t, eng::Event*) { touchEnded(pointOf(t)); };
    // A cancelled touch ends like a lifted one, so a drag in progress gets its closing call either
    // way.
    touchListener->onTouchCancelled = [this](eng::Touch* t, eng::Event*) { touchEnded(pointOf(t)); };
    events->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    onListenersReady();

    // Hides whatever lies above the design height once the layer is squeezed under a banner.
    if (eng::Sprite* band = eng::Sprite::create(kTopBandImage)) {
        // Anchored at its lower left corner and placed at y = 960, the band covers only what lies
        // above the design area.
        band->setAnchorPoint({0, 0});
        band->setScale(kTopBandScaleX, kTopBandScaleY);
        band->setPosition(0, kDesignHeight);
        addChild(band, kTopBandZ);
    }
    if (values_.squeeze) setSceneScale(this);
    return setUpScene();
}

void ActivityScene::loadSceneFile() {
    eng::SceneFile file = eng::SceneReader::load(values_.sceneFile);
    // The root is held here but not yet added to the layer; onEnter does that, after the
    // particles.
    rootNode = file.root;
    sceneTimeline = file.timeline;
    rootNode->setPosition(0, 0);
    rootNode->runAction(sceneTimeline.get());
}

void ActivityScene::loadCharacter() {
    if (!values_.characterFile) return;
    // Searches the loaded root, so loadSceneFile must have run first. Without a character file or
    // a "girl" node there is no character timeline.
    girlNode = find("girl");
    if (!girlNode) return;
    girlTimeline = eng::SceneReader::createTimeline(values_.characterFile);
    girlNode->runAction(girlTimeline.get());
}

eng::Node* ActivityScene::find(const std::string& path) const {
    if (values_.names)
        for (const scenefile::FileNames& file : values_.names->files)
            if (std::string_view(file.file) == values_.sceneFile) return scenefile::require(rootNode.get(), file, path);
    return scenefile::require(rootNode.get(), values_.sceneFile, path);
}

eng::ParticleSystem* ActivityScene::makeParticles(const std::string& file, eng::Vec2 at) {
    eng::ParticleSystem* system = eng::ParticleSystem::create(file);
    // Only queued, together with its place; onEnter adds it to the layer. A system made after
    // onEnter has emptied the queue would not be added by it.
    particles_.push_back({system, at});
    return system;
}

// ---- entering -------------------------------------------------------------------------------

void ActivityScene::onEnter() {
    addSoundButton(values_.soundButton, this);
    for (PendingParticles& p : particles_) {
        p.system->setPosition(p.at);
        addChild(p.system.get(), kParticleZ);
        // Systems start silent and emit only when something such as burstAt resets them.
        p.system->stopSystem();
    }
    // The layer holds the systems as its children from here on, so the queue can let go of them.
    particles_.clear();
    onEnterBeforeRoot();
    if (rootNode) addChild(rootNode.get(), kRootZ);
    onRootAdded();
    attachExitDialog();
    // The overlay goes up after the exit dialog: the dialog's construction opens the touch
    // gate, and the scene must refuse taps for the whole time the overlay shows.
    if (values_.interstitial) loadInterAd(this, nullptr);
    loadAd::onEnter();
}

void ActivityScene::attachExitDialog() {
    exitDialog = exitMenu::createExitMenu(nullptr, this);
    if (!exitDialog) return;
    exitDialog->setGlobalZOrder(kExitDialogGlobalZ);
    addChild(exitDialog, values_.exitDialogZ);
}

void ActivityScene::burstAt(eng::ParticleSystem* system, eng::Vec2 at) {
    if (!system) return;
    system->setPosition(at);
    // Resetting restarts the emission, so the same system can serve one burst after another.
    system->resetSystem();
}

// ---- touches --------------------------------------------------------------------------------

ActivityScene::TouchAt ActivityScene::pointOf(const eng::Touch* touch) const {
    const eng::Vec2 world = touch->getLocation();
    // Both forms are kept: scenefile::hits needs the world point, while children of this layer are
    // placed in its own coordinates, which differ once the layer is squeezed.
    return {world, convertToNodeSpace(world)};
}

// ---- leaving --------------------------------------------------------------------------------

void ActivityScene::removeEveryListener() {
    // Nothing more reaches the old scene while the fade runs, the exit dialog included.
    eng::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
}

void ActivityScene::leaveTo(const SceneMaker& target) {
    removeEveryListener();
    // Cancels this layer's own pending callbacks, such as a gate reopening. Effects are stopped
    // before the leaving sound starts, or that sound would be cut off too.
    stopAllActions();
    stopAllEffect();
    playEffect(kLeaveSound);
    if (target) runScene(target());
}

// Lighter than leaveTo: running actions and effects are left to go on.
void ActivityScene::switchTo(const SceneMaker& target) {
    playEffect(kLeaveSound);
    removeEveryListener();
    if (target) runScene(target());
}

// ---- item grid ------------------------------------------------------------------------------

void ActivityScene::buildItemGrid(const GridSpec& grid, const FlightSpec& flightSpec) {
    flight = flightSpec;
    // A picker of a single kind of item has its one category and no button for it.
    const int wanted =
        grid.categoryButtons.empty() ? grid.categoryCount : static_cast<int>(grid.categoryButtons.size());
    categoryCount = std::clamp(wanted, 0, kMaxCategories);
    pageCount = std::clamp(grid.pageCount, 0, kMaxPages);
    // The number of positions is also a limit, because each slot indexes slotPositions: 6 slots
    // with 4 positions gives 4.
    slotsPerPage = std::clamp(std::min(grid.slotsPerPage, static_cast<int>(grid.slotPositions.size())), 0, kMaxSlots);
    if (categoryCount != wanted || pageCount != grid.pageCount || slotsPerPage != grid.slotsPerPage)
        eng::log(eng::LogLevel::Error, "%s: item grid %d x %d x %d cut to %d x %d x %d", values_.sceneFile, wanted,
                 grid.pageCount, grid.slotsPerPage, categoryCount, pageCount, slotsPerPage);
    slotPositions = grid.slotPositions;
    // Both systems go through the particle queue, so the grid has to be built before onEnter for
    // them to reach the layer.
    trailParticle = makeParticles(grid.trailFile);
    sparkleParticle = makeParticles(grid.sparkleFile);

    categoryButtons.clear();
    for (int c = 0; c < categoryCount; ++c) {
        // A button that is not found is stored as null, so that an index in this list stays equal
        // to its category number.
        if (c < static_cast<int>(grid.categoryButtons.size())) categoryButtons.push_back(find(grid.categoryButtons[c]));
        itemFolders[c] = grid.folderPrefix + std::to_string(c) + "/";
    }
    gridPanel = find("grid");
    pageUpButton = gridPanel ? find("grid/up") : nullptr;
    pageDownButton = gridPanel ? find("grid/down") : nullptr;
    // Thumbnails live in the panel; without one there is no grid to show them in.
    for (int c = 0; c < categoryCount && gridPanel; ++c)
        for (int p = 0; p < pageCount; ++p)
            for (int s = 0; s < slotsPerPage; ++s) {
                // Items are numbered across pages: with 6 slots per page, page 1 slot 3 is item 9,
                // with its thumbnail at small/9.png in the category's folder.
                const int index = p * slotsPerPage + s;
                eng::Sprite* thumb = eng::Sprite::create(itemFolders[c] + "small/" + std::to_string(index) + ".png");
                // Stored even when null, so a missing picture leaves an empty slot and the code
                // that walks the grid skips it.
                itemSprites[c][p][s] = thumb;
                if (!thumb) {
                    eng::log(eng::LogLevel::Error, "%s: no thumbnail %ssmall/%d.png", values_.sceneFile,
                             itemFolders[c].c_str(), index);
                    continue;
                }
                thumb->setPosition(slotPositions[s]);
                // The tag carries the item number to gridTouchBegan, which builds the path of the
                // full-size image from it.
                thumb->setTag(index);
                gridPanel->addChild(thumb, kThumbnailZ);
            }
    targetSprites.clear();
    for (int c = 0; c < categoryCount; ++c) {
        const std::string path = c < static_cast<int>(grid.targets.size()) ? grid.targets[c] : std::string();
        // One entry per category, null where there is no girl or no path, so the category can
        // index the list directly. updateTexture refuses a null target.
        targetSprites.push_back(girlNode && !path.empty()
                                    ? scenefile::require<eng::Sprite>(girlNode, values_.characterFile
                                                                                    ? values_.characterFile
                                                                                    : values_.sceneFile,
                                                                      path)
                                    : nullptr);
    }
}

eng::Sprite* ActivityScene::thumbnail(int category, int page, int slot) const {
    if (category < 0 || category >= categoryCount || page < 0 || page >= pageCount || slot < 0 ||
        slot >= slotsPerPage)
        return nullptr;
    return itemSprites[category][page][slot];
}

// Hides the thumbnails of every category and page, then shows the current page. Hit tests skip
// hidden thumbnails, so this also decides which items can be picked.
void ActivityScene::gridFun() {
    for (int c = 0; c < categoryCount; ++c)
        for (int p = 0; p < pageCount; ++p)
            for (int s = 0; s < slotsPerPage; ++s)
                if (eng::Sprite* t = itemSprites[c][p][s]) t->setVisible(false);
    for (int s = 0; s < slotsPerPage; ++s) {
        if (eng::Sprite* t = thumbnail(currentCategory, currentPage, s)) t->setVisible(true);
        // This can silence effects, which is why gridTouchBegan plays the category sound after
        // gridFun and not before.
        if (gridStopsEffects) stopAllEffect();
    }
}

void ActivityScene::gridFunOut() {
    for (int c = 0; c < categoryCount; ++c)
        for (int p = 0; p < pageCount; ++p)
            for (int s = 0; s < slotsPerPage; ++s)
                if (eng::Sprite* t = itemSprites[c][p][s]) t->setVisible(false);
    if (gridPanel) gridPanel->setVisible(false);
}

// Category buttons are tried first, then the page buttons, then the thumbnails, and the first hit
// ends the search. The result tells the caller what was tapped; None means the grid did not use
// the touch.
ActivityScene::GridTouch ActivityScene::gridTouchBegan(const TouchAt& at) {
    for (int c = 0; c < static_cast<int>(categoryButtons.size()); ++c) {
        eng::Node* button = categoryButtons[c];
        if (!button || !button->isVisible() || !scenefile::hits(button, at.world)) continue;
        // Only the category changes: the page number is kept, so the new category opens on the
        // page last shown.
        currentCategory = c;
        if (gridPanel) gridPanel->setVisible(true);
        gridFun();
        playEffect(kCategorySound);
        return GridTouch::Category;
    }
    if (pageCount > 0 && pageUpButton && pageUpButton->isVisible() && scenefile::hits(pageUpButton, at.world)) {
        // Pages wrap both ways: with 3 pages, up goes from 2 to 0, and down goes from 0 to 2.
        currentPage = (currentPage + 1) % pageCount;
        gridFun();
        return GridTouch::Page;
    }
    if (pageCount > 0 && pageDownButton && pageDownButton->isVisible() && scenefile::hits(pageDownButton, at.world)) {
        currentPage = currentPage == 0 ? pageCount - 1 : currentPage - 1;
        gridFun();
        return GridTouch::Page;
    }
    // The category check matters when the grid has no categories, since currentCategory indexes
    // the arrays below.
    if (!gridPanel || !gridPanel->isVisible() || currentCategory >= categoryCount) return GridTouch::None;
    for (int p = 0; p < pageCount; ++p)
        for (int s = 0; s < slotsPerPage; ++s) {
            // All pages are walked, but only thumbnails that gridFun has made visible can be hit.
            eng::Sprite* thumb = itemSprites[currentCategory][p][s];
            if (!thumb || !thumb->isVisible() || !scenefile::hits(thumb, at.world)) continue;
            playEffect(kItemSound);
            const int index = thumb->getTag();
            // The full image lies beside the "small" folder under the same number: tag 7 of
            // category 1 is 7.png in the folder of category 1.
            const std::string path = itemFolders[currentCategory] + std::to_string(index) + ".png";
            updateTexture(currentCategory, path, thumb, targetSprites[currentCategory], index);
            // A pick closes the grid, even if updateTexture found no target and nothing flies.
            gridFunOut();
            return GridTouch::Item;
        }
    return GridTouch::None;
}

// ---- flight ---------------------------------------------------------------------------------

void ActivityScene::updateTexture(int category, const std::string& imagePath, eng::Sprite* fromSprite,
                                  eng::Sprite* toSprite, int itemIndex) {
    // Checked before anything starts, so a missing end leaves the gate, the sound and the
    // particles untouched.
    if (!fromSprite || !toSprite) {
        eng::log(eng::LogLevel::Error, "%s: item %s has no %s; nothing flies", values_.sceneFile, imagePath.c_str(),
                 fromSprite ? "target on the girl" : "thumbnail");
        return;
    }
    // Both ends in this layer's own coordinates: the flying copy, the trail and the sparkle
    // are children of the layer, and the layer may be squeezed under a banner.
    const eng::Vec2 start = scenefile::positionIn(fromSprite, this);
    // flightEnd may move the landing point for a category; the item, the trail and the sparkle all
    // use its result.
    const eng::Vec2 end = flightEnd(category, scenefile::positionIn(toSprite, this));

    if (trailParticle) {
        trailParticle->resetSystem();
        trailParticle->setPosition(start);
    }
    if (sparkleParticle) sparkleParticle->setPosition(end);
    if (!flight.sound.empty()) playEffect(flight.sound);
    if (trailParticle) {
        eng::ParticleSystem* trail = trailParticle;
        eng::ParticleSystem* sparkle = sparkleParticle;
        // The trail moves at an even pace while the item eases in and out, so they drift apart on
        // the way, but both last kFlightSeconds and meet at the end. The trail then stops and the
        // sparkle runs for kSparkleSeconds.
        trailParticle->runAction(eng::Sequence::create(
            {eng::MoveTo::create(kFlightSeconds, end), eng::CallFunc::create([trail, sparkle] {
                 trail->stopSystem();
                 if (sparkle) sparkle->resetSystem();
             }),
             eng::DelayTime::create(kSparkleSeconds), eng::CallFunc::create([sparkle] {
                 if (sparkle) sparkle->stopSystem();
             })}));
    }

    eng::Sprite* flying = eng::Sprite::create(imagePath);
    // Closed before onFlightStarted is called, and reopened at once below if the item image cannot
    // be made, since no timer has been started by then.
    if (flight.closesGate) disableSceneTouch();
    onFlightStarted(category);
    if (!flying) {
        eng::log(eng::LogLevel::Error, "%s: no item image %s", values_.sceneFile, imagePath.c_str());
        if (flight.closesGate) enableSceneTouch();
        return;
    }
    flying->setPosition(start);
    flying->setScale(flight.startScale);
    addChild(flying, kFlyingItemZ);
    // The gate's wait counts from the same frame as the flight, so it opens 0.5 s after the
    // landing's moment even when a long frame overshot the landing.
    if (flight.closesGate)
        runAction(eng::Sequence::create({eng::DelayTime::create(kFlightSeconds + kGateReopenSeconds),
                                         eng::CallFunc::create([this] { enableSceneTouch(); })}));
    // The landing runs after the caller's string is gone, so the callback keeps its own copy of
    // the path.
    const std::string image = imagePath;
    flying->runAction(eng::Sequence::create(
        {eng::EaseCubicInOut::create(eng::Spawn::create({eng::MoveTo::create(kFlightSeconds, end),
                                                         eng::ScaleTo::create(kFlightSeconds, flight.endScale)})),
         eng::CallFunc::create([this, flying, toSprite, image, category, itemIndex] {
             // The target takes the new image before the flying copy is removed, so the item does
             // not vanish in between. onItemLanded comes last and finds the girl already wearing
             // it.
             toSprite->setVisible(true);
             toSprite->setTexture(image);
             flying->removeFromParentAndCleanup(true);
             onItemLanded(category, itemIndex);
         })}));
}
