#pragma once
// The image files of an item grid, written out at compile time from the folder prefix and
// the numbering the grid loads them by (prefix + category + "/" [+ "small/"] + index + ".png"),
// so that a scene's name table lists every item image without spelling each one.
//
//     inline constexpr ItemFileText<4, 12> kText{"MakeUpG1/item_"};
//     inline constexpr auto kImages = namesOf(kText);   // 96 names, full images and thumbnails
#include <array>

/// Per item of `Categories` x `Items`: its full image, then its thumbnail.
template <int Categories, int Items>
struct ItemFileText {
    static constexpr int kCount = Categories * Items * 2;
    static constexpr int kLength = 48;  ///< room for a prefix of up to 30 characters

    char text[kCount][kLength] = {};

    constexpr explicit ItemFileText(const char* prefix) {
        int n = 0;
        for (int c = 0; c < Categories; ++c)
            for (int i = 0; i < Items; ++i)
                for (bool small : {false, true}) write(text[n++], prefix, c, small, i);
    }

  private:
    static constexpr void write(char* out, const char* prefix, int category, bool small,
                                int index) {
        int at = 0;
        auto put = [&](const char* s) {
            while (*s && at < kLength - 1) out[at++] = *s++;
        };
        auto number = [&](int v) {
            char digits[12] = {};
            int k = 0;
            do digits[k++] = static_cast<char>('0' + v % 10);
            while ((v /= 10) > 0);
            while (k > 0 && at < kLength - 1) out[at++] = digits[--k];
        };
        put(prefix);
        number(category);
        put("/");
        if (small) put("small/");
        number(index);
        put(".png");
        out[at] = '\0';
    }
};

/// The names of `text` as a list a name table can hold; `text` must be a constexpr object of
/// static storage (the list points into it).
template <int Categories, int Items>
constexpr std::array<const char*, ItemFileText<Categories, Items>::kCount> namesOf(
    const ItemFileText<Categories, Items>& text) {
    std::array<const char*, ItemFileText<Categories, Items>::kCount> names{};
    for (int n = 0; n < ItemFileText<Categories, Items>::kCount; ++n) names[n] = text.text[n];
    return names;
}
