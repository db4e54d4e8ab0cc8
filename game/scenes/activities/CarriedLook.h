#pragma once
// The run's look (game/frame/Look.h) put on a girl's sprites: the scenes after hair style
// call wear() on entering, with the same sprites their own items land on, so the girl shows
// her hairstyle and make-up exactly as the scene that gave them left her. With the setting
// "carryLook" off it does nothing.
#include <span>
#include <string>

#include "engine/scene/Sprite.h"
#include "game/frame/Look.h"
#include "game/scenefile/SceneNames.h"
#include "game/scenes/activities/Activities.h"

namespace carriedlook {

/// The names the carried look adds to a scene (its hair sprite is in every character file).
struct Names {
    static constexpr const char* kHairInGirl = "MainB/hairB/hair";
    /// Her straightened hair, as the hair style scene fades it in.
    static constexpr const char* kGirl1Straight = "girl1/hairStraight.png";
    static constexpr const char* kGirl2Straight = "girl2/hairStraight.png";
    static constexpr const char* kImages[] = {kGirl1Straight, kGirl2Straight};
    static constexpr scenefile::SceneNames kTable{"Look", kImages, {}, {}, {}};
};

/// The number `Look` knows the girl by.
inline int lookGirl(Girl girl) { return girl == Girl::One ? 1 : 2; }
/// The image her hair sprite shows for `look`; "" for her own hair (the sprite keeps its file's).
std::string hairImage(Girl girl, const Look::GirlLook& look);
/// The image of make-up `item` of `category`; "" for no item.
std::string makeUpImage(int category, int item);
/// Put the run's look of `girl` on her hair sprite and her make-up targets (lips, blush, eye
/// shadow, lenses; any may be null). Nothing while "carryLook" is off.
void wear(Girl girl, eng::Sprite* hair, std::span<eng::Sprite* const> makeUp);

}  // namespace carriedlook
