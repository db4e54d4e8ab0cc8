/*
 * Plays music and effects through the shared audio engine and runs the button that switches the
 * music on and off. The stored settings are read once at construction, and from then on the object
 * works from its own copy of the sound state. A toggle updates that copy, the stored setting, the
 * volume and the button's images together.
 */
#include "game/frame/Music.h"

#include "engine/action/Action.h"
#include "engine/action/PropertyActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "game/frame/SettingsKeys.h"

namespace {
constexpr const char* kSoundOnImage = Music::Names::kSoundOnImage;
constexpr const char* kSoundOffImage = Music::Names::kSoundOffImage;
constexpr int kSoundButtonZ = 2;
constexpr double kBounceSeconds = 0.2;
constexpr float kBounceScale = 0.8f;
}  // namespace

Music::Music() {
    soundOn = settings::get(settings::soundState);
    effectsOn = settings::get(settings::effectState);
    // The volume belongs to the shared engine, so constructing another Music applies the stored
    // state to music that is already playing.
    setbackGroundMusicVolume(soundOn ? 1.0f : 0.0f);
}

void Music::playbackGroundMusic(const std::string& file) {
    if (!soundOn) return;
    eng::AudioEngine::getInstance()->playBackgroundMusic(file, true);
}

void Music::playEffect(const std::string& file, bool loop) {
    eng::AudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void Music::stopAllEffect() { eng::AudioEngine::getInstance()->stopAllEffects(); }

void Music::setbackGroundMusicVolume(float volume) {
    eng::AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

void Music::addSoundButton(float x, float y, eng::Layer* layer) {
    if (!layer) return;
    const char* image = soundOn ? kSoundOnImage : kSoundOffImage;
    // The callback captures this object by raw pointer, so it must outlive the button.
    soundItem = eng::MenuItemImage::create(image, image, [this](eng::Ref* sender) { menuSoundCallback(sender); });
    if (!soundItem) return;
    soundItem->setPosition(x, y);
    soundMenu = eng::Menu::create(soundItem);
    // With the menu at the origin, x and y act as positions in the layer itself.
    soundMenu->setPosition(0, 0);
    layer->addChild(soundMenu, kSoundButtonZ);
}

void Music::menuSoundCallback(eng::Ref* sender) {
    if (soundItem && sender == soundItem) toggleSound();
}

// Does nothing until addSoundButton has made the item. A tap while the touch gate is closed still
// plays the bounce but changes no state.
void Music::toggleSound() {
    if (!soundItem) return;
    const bool gateOpen = settings::get(settings::touchState);
    // Shrinks to 0.8 and returns to full size, 0.2 s each way, so 0.4 s in all.
    soundItem->runAction(eng::Sequence::create(
        {eng::EaseCubicInOut::create(eng::ScaleTo::create(kBounceSeconds, kBounceScale)),
         eng::EaseCubicInOut::create(eng::ScaleTo::create(kBounceSeconds, 1.0f))}));
    if (!gateOpen) return;
    soundOn = !soundOn;
    // Stored so that the next Music to be constructed starts in the same state.
    settings::set(settings::soundState, soundOn);
    // Switching off only mutes: the music is not stopped, so switching on again needs no new
    // playback call.
    setbackGroundMusicVolume(soundOn ? 1.0f : 0.0f);
    const char* image = soundOn ? kSoundOnImage : kSoundOffImage;
    // Each image gets its own sprite because a node can have only one parent.
    soundItem->setNormalImage(eng::Sprite::create(image));
    soundItem->setSelectedImage(eng::Sprite::create(image));
}

void Music::showSoundBtn() {
    if (!soundMenu) return;
    soundMenu->setVisible(true);
    soundMenu->setEnabled(true);
}

// Disabled as well as hidden, so the button takes no taps while it is out of sight; showSoundBtn
// restores both.
void Music::hideSoundBtn() {
    if (!soundMenu) return;
    soundMenu->setVisible(false);
    soundMenu->setEnabled(false);
}
