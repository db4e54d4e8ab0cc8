/*
 * Appends the hair style steps: dry with a rub, cut, dismiss the popup, straighten, then pick a
 * style, with opacity checks to show that a stage has finished.
 */
#include "host/tour/HairStyleTour.h"

namespace host {

void hairStyleTour(std::ostream& s, int girl, const std::function<void(const std::string&)>& shot) {
    // The node's name differs by one capital between the two girls, so it is chosen here once for
    // the lines below.
    const std::string popup = girl == 2 ? "@popUp" : "@popup";
    s << "# hair style: the towel has been ready since the overlay went\n";
    s << "expect opacity @h1 255\n";
    shot("hair-style-wet");
    s << "rub @btn1 @dumy 240\n";
    s << "expect opacity @h1 0\n";
    s << "wait 0.6\n";
    shot("hair-style-dry");
    s << "tap @btn2\n";
    s << "wait 3.5\n";
    shot("hair-style-cutting");
    // The wait is split into 3.5 s and 3.6 s to get a shot about halfway through.
    s << "wait 3.6\n";
    s << "expect visible " << popup << "\n";
    shot("hair-style-rate-popup");
    s << "tap " << popup << "/bg/later\n";
    s << "wait 0.1\n";
    s << "expect hidden " << popup << "\n";
    s << "tap @btn3_1\n";
    s << "wait 6\n";
    shot("hair-style-straightening");
    s << "wait 8.3\n";
    s << "expect opacity @strightHair 255\n";
    shot("hair-style-straight");
    s << "tap @btn4\n";
    s << "expect visible @grid\n";
    shot("hair-style-picker");
    s << "tap @grid#1\n";
    s << "wait 1.4\n";
    s << "expect hidden @grid\n";
    s << "expect opacity @hair 255\n";
    shot("hair-style-style");
}

}  // namespace host
