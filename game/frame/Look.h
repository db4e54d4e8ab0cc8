#pragma once
// What the player has made of each girl so far in this run: her hair and her make-up, so that
// the later activities and the photo show the makeover instead of the girl as her scene file
// has her.
//
// One look per run, kept in memory only (a new launch starts with both girls as they come).
// The application owns it and installs it at launch; scenes reach it through carried(), which
// answers only while the setting "carryLook" is on, so with the setting off nothing is
// recorded and nothing is worn:
//     if (Look* look = Look::carried()) look->styled(girl, index);
//
// Girls are numbered 1 and 2. Main thread only.
#include <array>

class Look {
public:
    static constexpr int kGirls = 2;
    /// Lips, blush, eye shadow, lenses, in the make-up scene's order.
    static constexpr int kMakeUpCategories = 4;
    /// No item: the category shows what the scene file shows.
    static constexpr int kNone = -1;

    enum class Hair {
        Own,       ///< her hair as the scene file has it
        Straight,  ///< the straightener's result, no style chosen after it
        Style,     ///< a hairstyle from the picker (GirlLook::style)
    };

    struct GirlLook {
        Hair hair = Hair::Own;
        int style = kNone;  ///< the hairstyle's index when `hair` is Style
        std::array<int, kMakeUpCategories> makeUp{kNone, kNone, kNone, kNone};  ///< item per category
    };

    /// The straightening of `girl`'s hair finished: straight hair, replacing any style.
    void straightened(int girl);
    /// Hairstyle `style` landed on `girl`, replacing her hair so far.
    void styled(int girl, int style);
    /// Item `item` of make-up `category` landed on `girl`, replacing that category's item.
    void madeUp(int girl, int category, int item);
    /// `girl`'s look so far (as she comes, for a girl other than 1 or 2).
    const GirlLook& of(int girl) const;
    /// Both girls as they come.
    void clear();

    /// The running game's look while the setting "carryLook" is on; null when it is off or
    /// no look is installed (scenes made without a launch).
    static Look* carried();
    /// Make `look` the running game's (the application does at launch); null removes it.
    static void install(Look* look);

private:
    GirlLook* slot(int girl);
    std::array<GirlLook, kGirls> girls_{};
};
