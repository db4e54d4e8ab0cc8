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
#include <string_view>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/activities/ActivityScene.h"
#include "game/scenes/activities/CarriedLook.h"
#include "game/scenes/activities/MakeUp.h"

class DressUp : public ActivityScene {
public:
    /// Every name the dress-up scenes use (see game/scenefile/SceneNames.h); the girls' files
    /// hold the same names. The 96 item images are "dressUp/item_" + category + "/" + index
    /// + ".png" and the same under "small/" for the thumbnails.
    struct Names {
        static constexpr const char* kGirl1File = "DressUpG1.csb";
        static constexpr const char* kGirl2File = "DressUpG2.csb";
        static constexpr const char* kGirl1Character = "Char_g1DressUp.csb";
        static constexpr const char* kGirl2Character = "Char_g2DressUp.csb";
        static constexpr const char* kGirl = "girl";
        static constexpr const char* kHomeButton = "home_0";       ///< hit area of home
        static constexpr const char* kCameraButton = "capture_0";  ///< hit area of the camera
        static constexpr const char* kHomeImage = "home";
        static constexpr const char* kCameraImage = "capture";
        static constexpr const char* kShelf = "shelf";  ///< under the category buttons; out of the photo with them
        static constexpr const char* kRatePopup = "popup";
        static constexpr const char* kLaterButton = "popup/bg/later";
        static constexpr const char* kRateButton = "popup/bg/rate";
        static constexpr const char* kCloseButton = "popup/bg/cross";
        static constexpr const char* kGrid = "grid";
        static constexpr const char* kPageUp = "grid/up";
        static constexpr const char* kPageDown = "grid/down";
        static constexpr const char* kCategoryButtons[] = {"btn0", "btn1", "btn2", "btn3"};
        /// Under the girl: necklace, earrings, glasses, cap.
        static constexpr const char* kTargets[] = {"MainB/neclesB/Sprite_6", "MainB/earingB/Sprite_3",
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
        static constexpr const char* kCategorySound = "selection.mp3";   ///< the template's, on a category
        static constexpr const char* kItemSound = "selectitem.mp3";      ///< the template's, on a thumbnail
        /// Landing lines: one of these at random on every landing.
        static constexpr const char* kLandingLines[] = {"dress-up/ex_0.mp3", "dress-up/ex_1.mp3", "dress-up/ex_2.mp3",
                                                        "dress-up/ex_3.mp3"};
        /// Girl 1's own line per category; girl 2 has only the cap's.
        static constexpr const char* kNecklaceLine = "sounds/randomly_youdone_it_well.mp3";
        static constexpr const char* kEarringsLine = "sounds/randomly-chioce_is Best.mp3";
        static constexpr const char* kGlassesLine = "sounds/randomly-this_is_so_cute.mp3";
        static constexpr const char* kCapLine = "sounds/randomly-thnk_u.mp3";
        static constexpr const char* kCameraSound = "sounds/camera.mp3";
        static constexpr const char* kCameraDoneSound = "sounds/completion.mp3";
        /// The small cards after a photo: written and handed to the gallery, or not written.
        static constexpr const char* kSavedCard = "ui/photoSaved.png";
        static constexpr const char* kNotSavedCard = "ui/photoNotSaved.png";
        static constexpr const char* kImages[] = {kSavedCard, kNotSavedCard};

        static constexpr const char* kNodes[] = {kGirl, kHomeButton, kCameraButton, kHomeImage, kCameraImage,
                                                 kShelf, kRatePopup, kLaterButton, kRateButton, kCloseButton, kGrid, kPageUp,
                                                 kPageDown, kCategoryButtons[0], kCategoryButtons[1],
                                                 kCategoryButtons[2], kCategoryButtons[3]};
        static constexpr const char* kAnimations[] = {kSceneAnimation};
        static constexpr const char* kGirlAnimations[] = {kGirlAnimation};
        /// Under the girl: the accessory targets, then what wears the carried look: the
        /// make-up targets (as in make-up) and her hair.
        static constexpr const char* kGirlNodes[] = {
            kTargets[0], kTargets[1], kTargets[2], kTargets[3], MakeUp::Names::kTargets[0],
            MakeUp::Names::kTargets[1], MakeUp::Names::kTargets[2], MakeUp::Names::kTargets[3],
            carriedlook::Names::kHairInGirl};
        static constexpr scenefile::FileNames kGirl1Files[] = {{kGirl1File, kNodes, kAnimations},
                                                               {kGirl1Character, kGirlNodes, kGirlAnimations}};
        static constexpr scenefile::FileNames kGirl2Files[] = {{kGirl2File, kNodes, kAnimations},
                                                               {kGirl2Character, kGirlNodes, kGirlAnimations}};
        static constexpr const char* kGirl1Sounds[] = {kCategorySound, kItemSound, kLandingLines[0], kLandingLines[1],
                                                       kLandingLines[2], kLandingLines[3], kNecklaceLine,
                                                       kEarringsLine, kGlassesLine, kCapLine, kCameraSound,
                                                       kCameraDoneSound};
        static constexpr const char* kGirl2Sounds[] = {kCategorySound, kItemSound, kLandingLines[0], kLandingLines[1],
                                                       kLandingLines[2], kLandingLines[3], kCapLine, kCameraSound,
                                                       kCameraDoneSound};
        static constexpr const char* kParticles[] = {kTrailFile, kSparkleFile, kCheerFile, kBurstFile};
        static constexpr scenefile::SceneNames kGirl1Table{"GamePlaySceneDressUp", kImages, kGirl1Sounds, kParticles,
                                                           kGirl1Files};
        static constexpr scenefile::SceneNames kGirl2Table{"GamePlaySceneDressUpG2", kImages, kGirl2Sounds, kParticles,
                                                           kGirl2Files};
    };
    /// Categories, in the order of their buttons.
    enum Category { Necklace = 0, Earrings = 1, Glasses = 2, Cap = 3, kCategories = 4 };
    static constexpr int kPages = 3;
    static constexpr int kSlotsPerPage = 4;
    /// The flight of glasses ends this many units right of their sprite (the sprite stays put).
    static constexpr float kGlassesShiftX = 25;
    /// The flying copy grows from this scale to the next.
    static constexpr float kFlightStartScale = 0.2f;
    static constexpr float kFlightEndScale = 0.3f;
    /// After a photo: the white flash fades out in this time; the card pops in, stays, fades.
    static constexpr double kFlashSeconds = 0.3;
    static constexpr double kCardInSeconds = 0.15, kCardStaySeconds = 1.2, kCardOutSeconds = 0.3;
    /// Seconds after the entering fade before the girl and the scene start their loops.
    static constexpr double kIntroSeconds = 1.0;
    /// The picture the camera writes under the writable folder; the host copies it to its gallery.
    static constexpr const char* kPhotoFile = "GalleryImageName.png";

    Girl getGirl() const { return girl; }
    bool isCategoryDone(int category) const;
    bool isRatePending() const { return ratePending; }
    /// Her hair and her make-up sprites (lips, blush, eye shadow, lenses; null outside 0..3),
    /// which show the carried look (setting "carryLook").
    eng::Sprite* hair() const { return hairSprite; }
    eng::Sprite* makeUp(int category) const;

    /// Also puts the run's look on her (setting "carryLook").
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
    /// The camera button: hide the buttons, undo the squeeze, capture (DressUpPhoto.cpp).
    void takePhoto();
    /// Look "btn0".."btn3" up again, refresh categoryButtons and show or hide them.
    void setCategoryButtonsVisible(bool visible);
    /// Show or hide what the photo leaves out beyond the buttons: the shelf they stand on and
    /// every particle system (a landing's hearts and stars are not part of her look).
    void setPhotoExtrasVisible(bool visible);
    /// The flash and the card after a capture (saved or not), over the scene; a new photo
    /// clears them first, so neither is ever in a picture.
    void showPhotoFeedback(bool saved);
    void clearPhotoFeedback();

    Girl girl;
    eng::Node* cameraButton = nullptr;  // the nodes below are owned by the node tree
    eng::Node* homeImage = nullptr;
    eng::Node* cameraImage = nullptr;
    eng::Node* shelf = nullptr;
    eng::Node* photoFlash = nullptr;  // on screen only while it fades, null otherwise
    eng::Node* photoCard = nullptr;
    std::vector<eng::Node*> hiddenForPhoto;  // particle systems the capture hid, children of this layer
    eng::Node* ratePopup = nullptr;
    eng::Node* laterButton = nullptr;
    eng::Node* rateButton = nullptr;
    eng::Node* closeButton = nullptr;
    eng::ParticleSystem* cheerParticle = nullptr;
    eng::ParticleSystem* burstParticle = nullptr;
    eng::Sprite* hairSprite = nullptr;
    std::array<eng::Sprite*, Look::kMakeUpCategories> makeUpSprites{};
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
