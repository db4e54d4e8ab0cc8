#pragma once
// The template of every game-play scene: the girl selection, the activity selection and the
// four activities of each girl.
//
// Sections: per-scene values · set-up · entering · touches · leaving · item grid · flight
//
// A scene states its values (files, sound-button place, whether the ad overlay shows) and
// its own steps; the template does the rest, once:
//   set-up     texture cache emptied, accelerometer listener, swallowing touch listener,
//              top band "black.png", banner squeeze, then the scene's setUpScene();
//   entering   ad overlay (activities), sound button, particles added stopped at z-order 6,
//              the scene file's tree at z-order 0, the exit dialog (z-order 30, global 10);
//   touches    refused while the scene touch gate is closed; the scene gets the point both
//              in world (design-space) and in layer coordinates;
//   leaving    every listener removed at once, actions and effects stopped, the selection
//              sound, the 0.5 s fade to the target scene.
// Item scenes add the item grid (categories × pages × slots of thumbnails in the panel
// "grid", paged by its "up" and "down") and the flight of a chosen item onto the girl.
//
// Hit tests and the flight work in the coordinates of the nodes involved, so that on a layer
// squeezed under a banner a tap hits what is drawn under the finger and an item lands on the
// sprite the player sees.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/input/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/frame/loadAd.h"
#include "game/scenefile/SceneLookup.h"

class ActivityScene : public loadAd {
public:
    // ---- per-scene values ---------------------------------------------------------------------
    /// What differs between template scenes, as a table row.
    struct Values {
        const char* className;       ///< the scene's name in traces ("GamePlaySceneSelection")
        const char* sceneFile;       ///< the scene file ("Selection.csb")
        const char* characterFile = nullptr;  ///< the girl's character file, null when the scene has none
        eng::Vec2 soundButton;       ///< where the sound toggle stands
        bool interstitial = false;   ///< the ad-loading overlay shows on entering
        bool squeeze = true;         ///< squeezed under the host's banner at set-up
        int exitDialogZ = 30;        ///< local z-order of the exit dialog
        /// The scene's name table (game/scenefile/SceneNames.h); find() reports a path missing
        /// from the scene file's list there. Null: no such check.
        const scenefile::SceneNames* names = nullptr;
    };

    /// The names the template itself uses, checked with every scene built on it.
    struct Names {
        static constexpr const char* kTopBandImage = "black.png";
        static constexpr const char* kLeaveSound = "sounds/selection.mp3";
        static constexpr const char* kImages[] = {kTopBandImage};
        static constexpr const char* kSounds[] = {kLeaveSound};
        static constexpr scenefile::SceneNames kTable{"ActivityScene", kImages, kSounds, {}, {}};
    };

    /// A point of a touch: in design space and in this layer's coordinates.
    struct TouchAt {
        eng::Vec2 world;
        eng::Vec2 layer;
    };

    /// A scene to go to: called only once the old scene has dropped its listeners.
    using SceneMaker = std::function<eng::Scene*()>;

    const Values& values() const { return values_; }

    // ---- set-up -------------------------------------------------------------------------------
    /// The template's set-up, then setUpScene(); false when the base layer cannot be made.
    bool init() override;

    // ---- entering -----------------------------------------------------------------------------
    void onEnter() override;

    // ---- item grid ----------------------------------------------------------------------------
    /// Hide every thumbnail, then show the slots of the current page of the current category.
    void gridFun();
    /// Hide every thumbnail and the panel.
    void gridFunOut();
    /// Fly `imagePath` from the thumbnail `fromSprite` onto `toSprite` in 0.7 s (see below).
    void updateTexture(int category, const std::string& imagePath, eng::Sprite* fromSprite, eng::Sprite* toSprite,
                       int itemIndex);

    int getCurrentCategory() const { return currentCategory; }
    int getCurrentPage() const { return currentPage; }
    /// The thumbnail of a slot (null outside the grid's counts).
    eng::Sprite* thumbnail(int category, int page, int slot) const;

    static constexpr int kMaxCategories = 20;
    static constexpr int kMaxPages = 10;
    static constexpr int kMaxSlots = 10;
    static constexpr int kRootZ = 0;
    static constexpr int kSoundButtonZ = 2;
    static constexpr int kThumbnailZ = 3;
    static constexpr int kFlyingItemZ = 5;
    static constexpr int kParticleZ = 6;
    static constexpr int kTopBandZ = 20;
    static constexpr float kExitDialogGlobalZ = 10;
    /// Seconds an item flies, and how long after landing the gate opens again.
    static constexpr double kFlightSeconds = 0.7;
    static constexpr double kGateReopenSeconds = 0.5;
    /// Seconds the landing sparkle emits.
    static constexpr double kSparkleSeconds = 1.0;

protected:
    explicit ActivityScene(const Values& values) : values_(values) {}

    // ---- set-up -------------------------------------------------------------------------------
    /// After the listeners, before the top band and the squeeze (the activity selection sends
    /// its interstitial request here).
    virtual void onListenersReady() {}
    /// The scene's own set-up; false fails the creation.
    virtual bool setUpScene() = 0;
    /// Read the scene file into rootNode and sceneTimeline and run the timeline on the root.
    void loadSceneFile();
    /// Find "girl" under the root and run the character file's timeline on it.
    void loadCharacter();
    /// The node at `path` under the root; null and an error naming the file when absent.
    eng::Node* find(const std::string& path) const;
    template <class T>
    T* find(const std::string& path) const;
    /// A particle system from `file`, put at `at` on entering (z-order 6) and stopped there.
    eng::ParticleSystem* makeParticles(const std::string& file, eng::Vec2 at = {320, 480});
    /// Move `system` (may be null) to `at` (layer coordinates) and fire a burst there.
    static void burstAt(eng::ParticleSystem* system, eng::Vec2 at);

    // ---- entering -----------------------------------------------------------------------------
    /// Between the particles and the root (the girl selection's voice line).
    virtual void onEnterBeforeRoot() {}
    /// Right after the root is added (scenes that start extra timelines there).
    virtual void onRootAdded() {}
    /// Make the exit dialog and put it on this layer.
    void attachExitDialog();

    // ---- touches ------------------------------------------------------------------------------
    /// A touch the gate let through; true keeps it (its moves and end follow).
    virtual bool touchBegan(const TouchAt& at) = 0;
    virtual void touchMoved(const TouchAt&) {}
    /// End and cancel alike.
    virtual void touchEnded(const TouchAt&) {}
    TouchAt pointOf(const eng::Touch* touch) const;

    // ---- leaving ------------------------------------------------------------------------------
    /// The full leaving sequence (home, next): listeners, actions, effects, sound, fade.
    void leaveTo(const SceneMaker& target);
    /// The short one (girl and activity choices): sound, listeners, fade; actions and effects go on.
    void switchTo(const SceneMaker& target);

    // ---- item grid ----------------------------------------------------------------------------
    struct GridSpec {
        std::vector<std::string> categoryButtons;  ///< names under the root, one per category
        int categoryCount = 0;                     ///< categories when there are no buttons (one picker)
        std::string folderPrefix;                  ///< category c's images are in prefix + c + "/"
        int pageCount = 0;
        int slotsPerPage = 0;
        std::vector<eng::Vec2> slotPositions;      ///< one per slot, in the panel's coordinates
        std::vector<std::string> targets;          ///< paths under the girl, one per category
        std::string trailFile = "particles/moveParticle.plist";
        std::string sparkleFile = "particles/dressSparkle.plist";
    };
    struct FlightSpec {
        float startScale = 0.3f;
        float endScale = 0.6f;
        std::string sound = "applyItem.mp3";  ///< "" plays nothing
        bool closesGate = true;               ///< closed for the flight, open 0.5 s after landing
    };
    /// Build the grid (in set-up, after loadCharacter()); the panel stays as the file has it.
    void buildItemGrid(const GridSpec& grid, const FlightSpec& flight);
    /// What a touch did to the grid.
    enum class GridTouch { None, Category, Page, Item };
    /// Category buttons, page buttons, then thumbnails, the first that applies.
    GridTouch gridTouchBegan(const TouchAt& at);
    /// Make-up and dress-up stop effects while showing a page.
    bool gridStopsEffects = false;
    /// Where the flight ends, in layer coordinates (dress-up shifts one category).
    virtual eng::Vec2 flightEnd(int category, eng::Vec2 targetInLayer) const {
        (void)category;
        return targetInLayer;
    }
    /// At the start of a flight, after the gate (dress-up shows its camera button).
    virtual void onFlightStarted(int category) { (void)category; }
    /// When the item has landed and the target shows it (voice lines, bursts).
    virtual void onItemLanded(int category, int itemIndex) {
        (void)category;
        (void)itemIndex;
    }

    // ---- members ------------------------------------------------------------------------------
    eng::RefPtr<eng::EventListenerTouchOneByOne> touchListener;
    eng::RefPtr<eng::Node> rootNode;        // the scene file's tree; in the layer from on-enter
    eng::RefPtr<eng::Timeline> sceneTimeline;
    eng::Node* girlNode = nullptr;          // owned by the node tree
    eng::RefPtr<eng::Timeline> girlTimeline;
    eng::Node* homeButton = nullptr;
    eng::Node* nextButton = nullptr;
    eng::Layer* exitDialog = nullptr;

    // The item grid.
    std::vector<eng::Node*> categoryButtons;
    eng::Node* gridPanel = nullptr;
    eng::Node* pageUpButton = nullptr;
    eng::Node* pageDownButton = nullptr;
    std::array<std::string, kMaxCategories> itemFolders;
    std::array<std::array<std::array<eng::Sprite*, kMaxSlots>, kMaxPages>, kMaxCategories> itemSprites{};
    std::vector<eng::Vec2> slotPositions;
    int categoryCount = 0;
    int pageCount = 0;
    int slotsPerPage = 0;
    int currentCategory = 0;
    int currentPage = 0;
    std::vector<eng::Sprite*> targetSprites;
    eng::ParticleSystem* trailParticle = nullptr;
    eng::ParticleSystem* sparkleParticle = nullptr;
    FlightSpec flight;

private:
    struct PendingParticles {
        eng::RefPtr<eng::ParticleSystem> system;
        eng::Vec2 at;
    };
    void removeEveryListener();

    Values values_;
    std::vector<PendingParticles> particles_;
};

template <class T>
T* ActivityScene::find(const std::string& path) const {
    eng::Node* node = find(path);
    T* typed = dynamic_cast<T*>(node);
    if (node && !typed)
        eng::log(eng::LogLevel::Error, "%s: node \"%s\" is not of the kind the scene needs", values_.sceneFile,
                 path.c_str());
    return typed;
}
