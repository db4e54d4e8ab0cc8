#pragma once
// Dress-up, the last activity of a girl: necklaces, earrings, glasses and caps (twelve each,
// three pages of four) fly from the picker onto her, each landing cheered by a voice line and
// a burst; once every category has landed and a cap goes on, a rate-the-app popup shows,
// once a visit. The camera button takes a photo of the finished look for the phone's gallery
// (DressUpPhoto.cpp). No next button: home leads back to the girl selection.
//
// One implementation for both girls (DressUp, parameterised by the girl); the two scene names
// are thin types over it. What differs per girl is a row of the girl table (DressUp.cpp).
#include <array>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/activities/ActivityScene.h"

/// Every name the dress-up scenes look up in their files, spelled once.
struct DressUpNames {
    static constexpr const char* kGirl = "girl";
    static constexpr const char* kHomeButton = "home_0";     ///< hit area of home
    static constexpr const char* kCameraButton = "capture_0";  ///< hit area of the camera
    static constexpr const char* kHomeImage = "home";
    static constexpr const char* kCameraImage = "capture";
    static constexpr const char* kRatePopup = "popup";
    static constexpr const char* kLaterButton = "popup/bg/later";
    static constexpr const char* kRateButton = "popup/bg/rate";
    static constexpr const char* kCloseButton = "popup/bg/cross";
    static constexpr const char* kGrid = "grid";
    static constexpr const char* kPageUp = "grid/up";
    static constexpr const char* kPageDown = "grid/down";
    static constexpr std::array<const char*, 4> kCategoryButtons = {"btn0", "btn1", "btn2", "btn3"};
    /// Under the girl: necklace, earrings, glasses, cap.
    static constexpr std::array<const char*, 4> kTargets = {"MainB/neclesB/Sprite_6", "MainB/earingB/Sprite_3",
                                                            "MainB/glassessB/Sprite_4", "MainB/capB/Sprite_2"};
    static constexpr const char* kItemFolderPrefix = "dressUp/item_";
    static constexpr const char* kSceneAnimation = "anim";
    static constexpr const char* kGirlAnimation = "anim1";
    // Particle files: the flight's trail and sparkle, the cheer (earrings, caps), the burst
    // (necklaces, glasses).
    static constexpr const char* kTrailFile = "particles/moveParticle.plist";
    static constexpr const char* kSparkleFile = "particles/dressSparkle.plist";
    static constexpr const char* kCheerFile = "particles/complition.plist";
    static constexpr const char* kBurstFile = "particles/explosion_0.plist";
    /// Landing lines: prefix + 0..3 + ".mp3".
    static constexpr const char* kLandingLinePrefix = "dress-up/ex_";
    static constexpr const char* kCameraSound = "sounds/camera.mp3";
    static constexpr const char* kCameraDoneSound = "sounds/completion.mp3";
};

class DressUp : public ActivityScene {
public:
    /// Categories, in the order of their buttons.
    enum Category { Necklace = 0, Earrings = 1, Glasses = 2, Cap = 3, kCategories = 4 };
    static constexpr int kPages = 3;
    static constexpr int kSlotsPerPage = 4;
    /// The flight of glasses ends this many units right of their sprite (the sprite stays put).
    static constexpr float kGlassesShiftX = 25;
    /// The flying copy grows from this scale to the next.
    static constexpr float kFlightStartScale = 0.2f;
    static constexpr float kFlightEndScale = 0.3f;
    /// Seconds after the entering fade before the girl and the scene start their loops.
    static constexpr double kIntroSeconds = 1.0;
    /// Landing lines "dress-up/ex_0.mp3".."dress-up/ex_3.mp3": one at random on every landing.
    static constexpr int kLandingLines = 4;
    /// The picture the camera writes under the writable folder; the host copies it to its gallery.
    static constexpr const char* kPhotoFile = "GalleryImageName.png";

    Girl getGirl() const { return girl; }
    bool isCategoryDone(int category) const;
    bool isRatePending() const { return ratePending; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    /// The capture's outcome: the scene comes back as it was and, when the picture was
    /// written, the host is asked to save it ("savePhoto"). The path is not used.
    void onScreenShot(bool succeeded, const std::string& path);

protected:
    explicit DressUp(Girl girl);
    bool setUpScene() override;
    bool touchBegan(const TouchAt& at) override;
    eng::Vec2 flightEnd(int category, eng::Vec2 targetInLayer) const override;
    void onFlightStarted(int category) override;
    void onItemLanded(int category, int itemIndex) override;

private:
    /// The popup's buttons, tested by their boxes while the popup shows; the handling goes on.
    void popupTouched(const TouchAt& at);
    /// The store page of the game, for the popup's "rate".
    void openRatePage();
    /// The camera button: hide the buttons, undo the squeeze, capture (DressUpPhoto.cpp).
    void takePhoto();
    /// Look "btn0".."btn3" up again, refresh categoryButtons and show or hide them.
    void setCategoryButtonsVisible(bool visible);

    Girl girl;
    eng::Node* cameraButton = nullptr;  // the nodes below are owned by the node tree
    eng::Node* homeImage = nullptr;
    eng::Node* cameraImage = nullptr;
    eng::Node* ratePopup = nullptr;
    eng::Node* laterButton = nullptr;
    eng::Node* rateButton = nullptr;
    eng::Node* closeButton = nullptr;
    eng::ParticleSystem* cheerParticle = nullptr;
    eng::ParticleSystem* burstParticle = nullptr;
    std::array<bool, kCategories> categoryDone{};
    bool ratePending = true;
};

/// Girl 1's dress-up ("DressUpG1.csb").
class GamePlaySceneDressUp final : public DressUp {
public:
    static GamePlaySceneDressUp* create();
    static eng::Scene* createScene();
    GamePlaySceneDressUp() : DressUp(Girl::One) {}
};

/// Girl 2's dress-up ("DressUpG2.csb").
class GamePlaySceneDressUpG2 final : public DressUp {
public:
    static GamePlaySceneDressUpG2* create();
    static eng::Scene* createScene();
    GamePlaySceneDressUpG2() : DressUp(Girl::Two) {}
};
