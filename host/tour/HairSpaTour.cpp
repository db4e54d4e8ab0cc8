/*
 * Appends the hair spa steps in the order they are played: shampoo, rubbing in the foam, then four
 * tools from a table, each tapped, waited for and photographed.
 */
#include "host/tour/HairSpaTour.h"

namespace host {

void hairSpaTour(std::ostream& s, const std::function<void(const std::string&)>& shot) {
    s << "# the loading overlay (3 s), then the host's interstitial card (2 s)\n";
    // 3 s and 2 s make 5; the 0.2 s on top lets the card go before touchState is checked.
    s << "wait 5.2\n";
    s << "expect setting touchState true\n";
    shot("hair-spa-shampoo-ready");
    s << "tap @Shampo\n";
    s << "wait 7.1\n";
    s << "expect visible @handdown_35\n";
    shot("hair-spa-hand");
    s << "rub @handdown_35 @dumy 240\n";
    s << "expect opacity @jhag 255\n";
    s << "wait 0.6\n";
    shot("hair-spa-foam");
    const struct {
        const char* tool;
        double seconds;  // a little more than the tool's steps take
        const char* name;
    } tools[] = {{.tool = "shower", .seconds = 9.3, .name = "hair-spa-shower"},
                 {.tool = "dryer", .seconds = 6.8, .name = "hair-spa-dryer"},
                 {.tool = "oil", .seconds = 7.6, .name = "hair-spa-oil"},
                 {.tool = "shiner", .seconds = 6.1, .name = "hair-spa-shiner"}};
    for (const auto& t : tools) {
        s << "tap @" << t.tool << "\n";
        // Too short a wait would tap the next tool while this one is still at work.
        s << "wait " << t.seconds << "\n";
        shot(t.name);
    }
}

}  // namespace host
