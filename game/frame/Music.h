#pragma once
// The game's thin layer over the engine's audio player, and the sound toggle button.
//
// The toggle mutes the background music only (by volume: the music keeps running silently);
// effects play whatever it says. Each Music object reads the stored sound state when it is
// made, so a toggle in one scene is seen by the next scene's button and volume.
#include <string>

#include "engine/math/Geometry.h"
#include "game/scenefile/SceneNames.h"

namespace eng {
class Layer;
class Menu;
class MenuItemImage;
class Ref;
}  // namespace eng

class Music {
public:
    /// The sound button's images (see game/scenefile/SceneNames.h).
    struct Names {
        static constexpr const char* kSoundOnImage = "soundOn.png";
        static constexpr const char* kSoundOffImage = "soundOff.png";
        static constexpr const char* kImages[] = {kSoundOnImage, kSoundOffImage};
        static constexpr scenefile::SceneNames kTable{"Music", kImages, {}, {}, {}};
    };

    /// Reads "soundState" and "effectState"; music volume 1.0 when sound is on, else 0.0.
    Music();
    virtual ~Music() = default;

    /// Play `file` as looping background music, only when sound is on.
    void playbackGroundMusic(const std::string& file);
    /// Play an effect at pitch 1, pan 0, gain 1, whatever the sound state.
    void playEffect(const std::string& file, bool loop = false);
    void stopAllEffect();
    /// Music volume 0..1.
    void setbackGroundMusicVolume(float volume);

    /// Put the toggle button at (x, y) of `layer` (z-order 2).
    void addSoundButton(float x, float y, eng::Layer* layer);
    void addSoundButton(const eng::Vec2& at, eng::Layer* layer) { addSoundButton(at.x, at.y, layer); }
    /// The toggle's tap callback: toggles only for this object's own item.
    void menuSoundCallback(eng::Ref* sender);
    /// Bounce the button; when the scene touch gate is open, flip the sound state too.
    void toggleSound();
    /// Show and enable / hide and disable the sound button (before and after a screenshot).
    void showSoundBtn();
    void hideSoundBtn();

    bool isSoundOn() const { return soundOn; }
    eng::MenuItemImage* getSoundItem() const { return soundItem; }

protected:
    bool soundOn = false;
    bool effectsOn = false;
    eng::MenuItemImage* soundItem = nullptr;  // owned by the node tree
    eng::Menu* soundMenu = nullptr;           // owned by the node tree
};
