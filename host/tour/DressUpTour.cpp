/*
 * Appends the dress-up steps, one pass per row of a table: open a category, pick a thumbnail,
 * check that the picker closes, then wait for the item to land. The row order matters, as the
 * popup is expected after the last one.
 */
#include "host/tour/DressUpTour.h"

namespace host {

namespace {
struct TourItem {
    const char* button;  ///< the category button
    int item;            ///< the thumbnail's tag on the first page
    const char* name;
};
constexpr TourItem kItems[] = {
    {.button = "btn0", .item = 1, .name = "necklace"},
    {.button = "btn1", .item = 0, .name = "earrings"},
    {.button = "btn2", .item = 2, .name = "glasses"},
    {.button = "btn3", .item = 3, .name = "cap"},
};
}  // namespace

void dressUpTour(std::ostream& s, int girl, const std::function<void(const std::string&)>& shot) {
    s << "expect sent callUnityAd10\n";
    s << "# the host's video card covers the game for 2 s\n";
    s << "wait 2.2\n";
    for (const TourItem& item : kItems) {
        s << "tap @" << item.button << "\n";
        s << "expect visible @grid\n";
        // Only the necklace row has item 1, so the picker is photographed once.
        if (item.item == 1) shot("dress-up-picker");
        s << "tap @grid#" << item.item << "\n";
        s << "expect hidden @grid\n";
        s << "# the flight takes 0.7 s, the sparkle 1 s more\n";
        // One second is past the 0.7 s flight but inside the sparkle, so the shot shows the item
        // landed with the sparkle still on.
        s << "wait 1.0\n";
        shot(std::string("dress-up-") + item.name);
    }
    s << "# every category has been used: the cap brings the rate popup\n";
    s << "expect visible @popup\n";
    s << "tap @popup/bg/later\n";
    s << "wait 0.2\n";
    s << "expect hidden @popup\n";
    s << "tap @capture_0\n";
    s << "# the picture is written at the end of the tap's frame, then the host is asked to save it\n";
    s << "expect sent savePhoto\n";
    s << "expect visible @capture\n";
    // For girl 2 the script waits for no card here.
    if (girl == 1) {
        s << "# the host's interstitial card covers the game for 2 s\n";
        s << "wait 2.1\n";
    }
    shot("dress-up-after-photo");
}

}  // namespace host
