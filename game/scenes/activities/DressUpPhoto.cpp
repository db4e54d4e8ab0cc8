// The dress-up photo: the camera button hides the buttons, returns the layer to full size and
// has the engine capture the screen into the writable folder; the capture's callback puts the
// scene back and, when the picture was written, asks the host to save it to the gallery.
#include "engine/core/Director.h"
#include "engine/render/ScreenCapture.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/SendMessageWithParams.h"
#include "game/scenes/activities/DressUp.h"
#include "game/scenes/activities/DressUpGirls.h"

#include <iterator>

using Names = DressUp::Names;

void DressUp::setCategoryButtonsVisible(bool visible) {
    // Looked up afresh each time, so the grid's references follow the tree.
    for (size_t c = 0; c < std::size(Names::kCategoryButtons); ++c) {
        eng::Node* button = rootNode ? rootNode->getChildByName(Names::kCategoryButtons[c]) : nullptr;
        if (c < categoryButtons.size()) categoryButtons[c] = button;
        if (button) button->setVisible(visible);
    }
}

void DressUp::takePhoto() {
    if (dressup::rowOf(girl).interstitialBeforePhoto)
        SendMessageWithParams(message::kCallChartBoostInterAd, nullptr);
    playEffect(Names::kCameraSound);
    playEffect(Names::kCameraDoneSound);
    if (homeImage) homeImage->setVisible(false);
    if (cameraImage) cameraImage->setVisible(false);
    setCategoryButtonsVisible(false);
    hideSoundBtn();
    if (gridPanel) gridPanel->setVisible(false);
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
    // The host copies the file on this message, so it goes only once the picture is in place.
    if (succeeded) SendMessageWithParams(message::kSavePhoto, nullptr);
}
