#include "host/tour/MakeUpTour.h"

namespace host {

namespace {
/// One row a category: its button, the page to show, the thumbnail (by tag) to tap.
struct TourItem {
    const char* button;
    int page;
    int item;
    const char* name;
};
// Items from different pages, so paging shows in the tour too; the page is shared between
// the categories, hence the "up" taps are counted from the page before.
constexpr TourItem kItems[] = {
    {.button = "btn0", .page = 0, .item = 1, .name = "make-up-lips"},
    {.button = "btn1", .page = 1, .item = 4, .name = "make-up-blush"},
    {.button = "btn2", .page = 2, .item = 7, .name = "make-up-eye-shadow"},
    {.button = "btn3", .page = 3, .item = 10, .name = "make-up-lenses"},
};
}  // namespace

void makeUpTour(std::ostream& s, const std::function<void(const std::string&)>& shot) {
    s << "# make-up: the overlay (3 s), then the host's card (2 s) take the taps\n";
    s << "wait 4.6\n";
    int page = 0;
    for (const TourItem& t : kItems) {
        s << "tap @" << t.button << "\n";
        s << "expect visible @grid\n";
        for (; page < t.page; ++page) s << "tap @grid/up\n";
        s << "tap @grid#" << t.item << "\n";
        s << "expect hidden @grid\n";
        s << "# the flight (0.7 s), then the gate opens 0.5 s later\n";
        s << "wait 1.25\n";
        shot(t.name);
    }
    s << "expect setting touchState true\n";
}

}  // namespace host
