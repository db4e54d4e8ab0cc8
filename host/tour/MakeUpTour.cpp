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
    {"btn0", 0, 1, "make-up-lips"},
    {"btn1", 1, 4, "make-up-blush"},
    {"btn2", 2, 7, "make-up-eye-shadow"},
    {"btn3", 3, 10, "make-up-lenses"},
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
