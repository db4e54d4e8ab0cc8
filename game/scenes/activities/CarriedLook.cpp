/*
 * Turns a girl's recorded look into image paths and puts them on her sprites. wear() fetches the
 * carried look, has hairImage() and makeUpImage() name the files, and skips a sprite whose path
 * comes back empty.
 */
#include "game/scenes/activities/CarriedLook.h"

#include "game/scenes/activities/ItemFolders.h"

namespace carriedlook {

std::string hairImage(Girl girl, const Look::GirlLook& look) {
    switch (look.hair) {
    case Look::Hair::Own: return "";
    case Look::Hair::Straight: return girl == Girl::One ? Names::kGirl1Straight : Names::kGirl2Straight;
    // Style 3 gives kHairStyles followed by "0/3.png".
    case Look::Hair::Style:
        // The picker's own numbering: its one category, then the style's index.
        return std::string(itemfolders::kHairStyles) + "0/" + std::to_string(look.style) + ".png";
    }
    return "";
}

std::string makeUpImage(int category, int item) {
    if (item == Look::kNone) return "";
    return itemfolders::kMakeUp + std::to_string(category) + "/" + std::to_string(item) + ".png";
}

void wear(Girl girl, eng::Sprite* hair, std::span<eng::Sprite* const> makeUp) {
    const Look* carried = Look::carried();
    if (!carried) return;
    const Look::GirlLook& look = carried->of(lookGirl(girl));
    const std::string hairFile = hairImage(girl, look);
    if (hair && !hairFile.empty()) {
        hair->setTexture(hairFile);
        hair->setVisible(true);
    }
    // The index c doubles as the category number in the path, so makeUp must be in the order of
    // look.makeUp; the shorter of the two ends the loop.
    for (size_t c = 0; c < makeUp.size() && c < look.makeUp.size(); ++c) {
        const std::string file = makeUpImage(static_cast<int>(c), look.makeUp[c]);
        if (!makeUp[c] || file.empty()) continue;
        // As a landing leaves it: the item's image, shown.
        makeUp[c]->setVisible(true);
        makeUp[c]->setTexture(file);
    }
}

}  // namespace carriedlook
