// The style picker: twelve hairstyles, three to a page on four pages, one category without a
// button. Its page is kept while it is closed, so it reopens where the player left it.
#include <iterator>
#include <string>

#include "engine/services/Platform.h"
#include "game/scenes/activities/CarriedLook.h"
#include "game/scenes/activities/HairStyle.h"

namespace {
using N = HairStyle::Names;
}

void HairStyle::buildPicker() {
    GridSpec grid;
    grid.categoryCount = 1;
    grid.folderPrefix = N::kStylePrefix;
    grid.pageCount = kStylePages;
    grid.slotsPerPage = kStylesPerPage;
    grid.slotPositions = {{75, 456.04f}, {75, 272.4f}, {75, 95.44f}};
    grid.targets = {N::kHairInGirl};
    grid.trailFile = N::kTrail;
    grid.sparkleFile = N::kSparkle;
    buildItemGrid(grid, FlightSpec{});
}

void HairStyle::openPicker() {
    playEffect(N::kPickerSound);
    if (gridPanel) gridPanel->setVisible(true);
    gridFun();
    if (clickParticle) clickParticle->stopSystem();
    if (trailParticle) trailParticle->stopSystem();
}

bool HairStyle::pickerTouchBegan(const TouchAt& at) {
    // The page buttons answer whenever they themselves show, also while the panel is closed:
    // the page then changes for the next time it opens.
    if (pageUpButton && pageUpButton->isVisible() && scenefile::hits(pageUpButton, at.world)) {
        currentPage = (currentPage + 1) % kStylePages;
        gridFun();
        if (clickParticle) clickParticle->stopSystem();
        return true;
    }
    if (pageDownButton && pageDownButton->isVisible() &&
        scenefile::hits(pageDownButton, at.world)) {
        currentPage = currentPage == 0 ? kStylePages - 1 : currentPage - 1;
        gridFun();
        if (clickParticle) clickParticle->stopSystem();
        if (trailParticle) trailParticle->stopSystem();
        return true;
    }
    if (!gridPanel || !gridPanel->isVisible()) return false;
    for (int page = 0; page < kStylePages; ++page)
        for (int slot = 0; slot < kStylesPerPage; ++slot) {
            eng::Sprite* thumb = thumbnail(0, page, slot);
            if (!thumb || !thumb->isVisible() || !scenefile::hits(thumb, at.world)) continue;
            constexpr int kVoiceCount = static_cast<int>(std::size(N::kVoices));
            playEffect(N::kVoices[eng::Platform::get().randomInt() % kVoiceCount]);
            const int index = thumb->getTag();
            updateTexture(0, itemFolders[0] + std::to_string(index) + ".png", thumb,
                          targetSprites.empty() ? nullptr : targetSprites[0], index);
            // Every thumbnail is hidden now: one style a touch.
            gridFunOut();
            return false;
        }
    return false;
}

void HairStyle::onItemLanded(int, int itemIndex) {
    playEffect(N::kLandedSound);
    if (hairSprite) {
        hairSprite->setOpacity(255);
        hairSprite->setPosition(kStyleAt);
    }
    if (straightHair) straightHair->setVisible(false);
    if (sceneTimeline) sceneTimeline->play(N::kNextHighlight, true);
    if (Look* look = Look::carried()) look->styled(carriedlook::lookGirl(girl), itemIndex);
}
