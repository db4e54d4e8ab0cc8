// The dress-up photo: the camera button hides the buttons, returns the layer to full size and
// has the engine capture the screen into the writable folder; the capture's callback puts the
// scene back and, when the picture was written, asks the host to save it to the gallery. The
// player sees that a photo was taken: a white flash and a small "Saved!" card (or a gentle
// "Could not save" one), shown only once the picture is written, so never in it.
#include "engine/action/Action.h"
#include "engine/action/PropertyActions.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/scenes/activities/DressUp.h"
#include "game/scenes/activities/DressUpGirls.h"

#include <iterator>

using Names = DressUp::Names;

namespace {
// Over the scene and its popup, under the exit dialog (local z 30, global z 20).
constexpr int kFeedbackZ = 25;
constexpr float kFeedbackGlobalZ = 5;
const eng::Vec2 kCardAt{320, 790};  // under the home and camera buttons, above her head
constexpr eng::Color4B kFlashColour{255, 255, 255, 255};
}  // namespace

void DressUp::setCategoryButtonsVisible(bool visible) {
    // Looked up afresh each time, so the grid's references follow the tree.
    for (size_t c = 0; c < std::size(Names::kCategoryButtons); ++c) {
        eng::Node* button = rootNode ? rootNode->getChildByName(Names::kCategoryButtons[c]) : nullptr;
        if (c < categoryButtons.size()) categoryButtons[c] = button;
        if (button) button->setVisible(visible);
    }
}

void DressUp::setPhotoExtrasVisible(bool visible) {
    if (shelf) shelf->setVisible(visible);
    if (!visible) {
        hiddenForPhoto.clear();
        for (eng::Node* child : getChildren())
            if (dynamic_cast<eng::ParticleSystem*>(child) && child->isVisible()) {
                child->setVisible(false);
                hiddenForPhoto.push_back(child);
            }
        return;
    }
    for (eng::Node* system : hiddenForPhoto) system->setVisible(true);
    hiddenForPhoto.clear();
}

void DressUp::clearPhotoFeedback() {
    for (eng::Node** n : {&photoFlash, &photoCard}) {
        if (!*n) continue;
        (*n)->stopAllActions();
        (*n)->removeFromParentAndCleanup(true);
        *n = nullptr;
    }
}

void DressUp::showPhotoFeedback(bool saved) {
    clearPhotoFeedback();
    if (saved) {
        const eng::Size area = eng::Director::getInstance()->getVisibleSize();
        if (auto* flash = eng::LayerColor::create(kFlashColour, area.width, area.height)) {
            photoFlash = flash;
            flash->setGlobalZOrder(kFeedbackGlobalZ);
            addChild(flash, kFeedbackZ);
            flash->runAction(eng::Sequence::create(
                {eng::FadeTo::create(kFlashSeconds, 0), eng::CallFunc::create([this] { photoFlash = nullptr; }),
                 eng::RemoveSelf::create()}));
        }
    }
    eng::Sprite* card = eng::Sprite::create(saved ? Names::kSavedCard : Names::kNotSavedCard);
    if (!card) return;
    photoCard = card;
    card->setPosition(kCardAt);
    card->setScale(0);
    card->setGlobalZOrder(kFeedbackGlobalZ);
    addChild(card, kFeedbackZ);
    card->runAction(eng::Sequence::create(
        {eng::EaseCubicInOut::create(eng::ScaleTo::create(kCardInSeconds, 1.0f)), eng::DelayTime::create(kCardStaySeconds),
         eng::FadeTo::create(kCardOutSeconds, 0), eng::CallFunc::create([this] { photoCard = nullptr; }),
         eng::RemoveSelf::create()}));
}

void DressUp::takePhoto() {
    clearPhotoFeedback();
    if (dressup::rowOf(girl).interstitialBeforePhoto)
        SendMessageWithParams(message::kCallChartBoostInterAd, nullptr);
    playEffect(Names::kCameraSound);
    playEffect(Names::kCameraDoneSound);
    if (homeImage) homeImage->setVisible(false);
    if (cameraImage) cameraImage->setVisible(false);
    setCategoryButtonsVisible(false);
    hideSoundBtn();
    if (gridPanel) gridPanel->setVisible(false);
    setPhotoExtrasVisible(false);
    // The whole design area goes into the picture, not the layer squeezed under the banner.
    setScale(1.0f, 1.0f);
    eng::Director::getInstance()->getTextureCache()->removeAllTextures();
    eng::WeakHandle<DressUp> self(this);
    eng::captureScreen(kPhotoFile, [self](bool ok, const std::string& path) {
        if (DressUp* scene = self.get()) scene->onScreenShot(ok, path);
    });
}

void DressUp::onScreenShot(bool succeeded, const std::string&) {
    for (dressup::Restore step : dressup::rowOf(girl).restore) {
        switch (step) {
        case dressup::Restore::OpenGate: enableSceneTouch(); break;
        case dressup::Restore::Squeeze: setSceneScale(this); break;
        case dressup::Restore::CategoryButtons: setCategoryButtonsVisible(true); break;
        case dressup::Restore::HomeAndCamera:
            if (homeImage) homeImage->setVisible(true);
            if (cameraImage) cameraImage->setVisible(true);
            break;
        case dressup::Restore::SoundButton: showSoundBtn(); break;
        }
    }
    setPhotoExtrasVisible(true);
    showPhotoFeedback(succeeded);
    // The host copies the file on this message, so it goes only once the picture is in place.
    if (succeeded) SendMessageWithParams(message::kSavePhoto, nullptr);
}
