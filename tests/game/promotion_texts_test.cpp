// The promotion texts: the splitting rule, the rules text, the exit rules text, store ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "game/promotion/PromotionTexts.h"

using namespace promotion;

// The limit counts pieces, and text past it is dropped, not left on the last piece: "1|2|3|4" with
// a limit of 2 gives "1" and "2". Two delimiters in a row give an empty piece between them, one at
// the end gives an empty last piece, and empty text still gives one empty piece. The positional
// fields of the rules text depend on those empty pieces.
TEST(PromotionTexts, SplitKeepsEmptyPiecesAndCutsAtTheLimit) {
    struct Case { const char* text; const char* delimiter; size_t max; std::vector<std::string> pieces; } cases[] = {
        {"a|b|c", "|", 9, {"a", "b", "c"}},
        {"a||c|", "|", 9, {"a", "", "c", ""}},
        {"", "|", 9, {""}},
        {"no delimiter", "|", 9, {"no delimiter"}},
        {"1|2|3|4", "|", 2, {"1", "2"}},
        {"<ids>x", "<ids>", 3, {"", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.text, c.delimiter, c.max), c.pieces) << c.text;
}

// Fields count by position, whatever stands before the "=". Fields one to five are the two
// switches and the three numbers, the sixth holds the ids and the eighth the promoted app, so
// "1|2|3|4|5|6|7|8|9|10|11" gives 3, 4, 5, "6" and "8". The last id piece goes to the last slot:
// "p,q" fills slots 0 and 3, and a lone "6" fills slot 3.
TEST(PromotionTexts, RulesFields) {
    struct Case {
        const char* text;
        bool privacy, policyFirst;
        // An unset optional tells a missing or unreadable number from a real one. "x", empty text
        // and 9999999999, which is too large for a 32-bit int, leave it unset.
        std::optional<int> useCase, load, show;
        std::array<std::string, 4> ids;
        std::string promoted;
    } cases[] = {
        {"pp=on|pf=on|u=3|l=6|s=2|ids=a.b,c.d,e.f,g.h|x=1|p=com.maker.promo|y=2", true, true, 3, 6, 2,
         {"a.b", "c.d", "e.f", "g.h"}, "com.maker.promo"},
        {"pp=On|pf=off", false, false, std::nullopt, std::nullopt, std::nullopt, {}, ""},  // only exactly "on"
        {"a=b=on|pf=on", true, true, std::nullopt, std::nullopt, std::nullopt, {}, ""},    // after the last "="
        {"on|on|1|2|3", true, true, 1, 2, 3, {}, ""},                                     // five fields only
        {"pp=on|pf=on|u=1|l=2|s=3|x=p,q", true, true, 1, 2, 3, {"p", "", "", "q"}, ""},
        {"pp=on|pf=on|u=x|l=|s=9999999999", true, true, std::nullopt, std::nullopt, std::nullopt, {}, ""},
        {"pp=on|pf=on|u=1|l=2|s=3|i=a,b,c,d,e,f", true, true, 1, 2, 3, {"a", "b", "c", "d"}, ""},  // 3 commas at most
        {"a=b=c=on|x", false, false, std::nullopt, std::nullopt, std::nullopt, {}, ""},  // two "=" at most: value "c"
        {"1|2|3|4|5|6|7|8|9|10|11", false, false, 3, 4, 5, {"", "", "", "6"}, "8"},       // nine fields at most
        {"", false, false, std::nullopt, std::nullopt, std::nullopt, {}, ""},
        {"NULL", false, false, std::nullopt, std::nullopt, std::nullopt, {}, ""},
    };
    for (const Case& c : cases) {
        const Rules r = parseRules(c.text);
        EXPECT_EQ(r.privacyButton, c.privacy) << c.text;
        EXPECT_EQ(r.policyFirst, c.policyFirst) << c.text;
        EXPECT_EQ(r.useCase, c.useCase) << c.text;
        EXPECT_EQ(r.load, c.load) << c.text;
        EXPECT_EQ(r.show, c.show) << c.text;
        // The four slots are compared together, so an id that lands in the wrong slot fails even
        // if its text is right.
        EXPECT_EQ(r.newAppIds, c.ids) << c.text;
        EXPECT_EQ(r.promotedAppId, c.promoted) << c.text;
    }
}

// Text before the opening ids marker and after the closing image marker is ignored. A missing
// image part leaves the address empty and does not affect the ids.
TEST(PromotionTexts, ExitRules) {
    struct Case { const char* text; std::array<std::string, 4> ids; std::string image; } cases[] = {
        {"<ids>com.a.one,com.a.two,com.a.three,com.a.four</ids><img>http://h/s.png</img>",
         {"com.a.one", "com.a.two", "com.a.three", "com.a.four"}, "http://h/s.png"},
        {"junk<ids>x.a,y.b,z.c,w.d</ids>", {"x.a", "y.b", "z.c", "w.d"}, ""},
        {"x.a,y.b,z.c,w.d", {}, ""},  // no markers: nothing to open
        {"<ids>a.b", {}, ""},
        {"", {}, ""},
        {"NULL", {}, ""},
        {"<ids>a.a,b.b,c.c,d.d</ids><img>u</img>,e,f,g,h,i,j,k", {"a.a", "b.b", "c.c", "d.d"}, "u"},
        {"<ids>a.a,b.b</ids>", {"a.a", "b.b</ids>", "", ""}, ""},  // as the rule reads it; ids are checked before use
    };
    for (const Case& c : cases) {
        const ExitRules e = parseExitRules(c.text);
        EXPECT_EQ(e.appIds, c.ids) << c.text;
        EXPECT_EQ(e.imageAddress, c.image) << c.text;
    }
}

// The cases ask for at least two parts joined by dots, none of them empty or starting with a
// digit. Capitals and underscores pass; spaces, line breaks, slashes and "&" do not.
TEST(PromotionTexts, OnlyApplicationIdsBecomeStorePages) {
    struct Case { const char* id; bool ok; } cases[] = {
        {"com.maker.app", true}, {"a.b", true}, {"com.maker.app_2", true}, {"App.X1", true},
        {"single", false}, {"", false}, {"com..app", false}, {".com.app", false}, {"com.1app", false},
        {"com.app&x=1", false}, {"com.app/../../x", false}, {"com.app\nx", false}, {"com.app ", false},
    };
    std::vector<std::string> logged;
    // The hook holds a reference to the local list, so it has to be taken off before the test
    // returns. The checks in between are non-fatal, so a failed case cannot skip that.
    eng::setLogHook([&logged](eng::LogLevel, const std::string& line) { logged.push_back(line); });
    for (const Case& c : cases) {
        EXPECT_EQ(isStoreId(c.id), c.ok) << c.id;
        EXPECT_EQ(storePageUrl(c.id), c.ok ? std::string("market://details?id=") + c.id : "") << c.id;
    }
    eng::setLogHook(nullptr);
    // A refused id is told by its length only: "com.app\nx" must not start a line of its own.
    EXPECT_NE(std::find(logged.begin(), logged.end(), "promotion: an id of 9 characters is not a store id; nothing opened"),
              logged.end());
    // No logged line may repeat the start of a refused id. The length in the message is enough to
    // tell the cases apart: "com.app\nx" is the one refused id here with 9 characters.
    for (const std::string& line : logged) EXPECT_EQ(line.find("com."), std::string::npos) << line;
}

TEST(PromotionTexts, ImagePathsOnlyInsideTheWritableFolder) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("salon-promo-" + std::to_string(::getpid()));
    fs::create_directories(root / "data" / "img");
    std::ofstream(root / "data" / "img" / "sheet.png") << "png";
    // This file really exists beside the writable folder, so its refusal below comes from where it
    // lies, not from its absence.
    std::ofstream(root / "outside.png") << "png";
    eng::FileUtils::getInstance()->setWritablePath((root / "data").string());

    EXPECT_EQ(usableImagePath((root / "data" / "img" / "sheet.png").string()), (root / "data" / "img" / "sheet.png").string());
    EXPECT_EQ(usableImagePath((root / "outside.png").string()), "NULL");
    // As plain text this path begins with the writable folder, so comparing prefixes would accept
    // it. The ".." has to be resolved first.
    EXPECT_EQ(usableImagePath((root / "data" / ".." / "outside.png").string()), "NULL");
    EXPECT_EQ(usableImagePath((root / "data" / "img").string()), "NULL") << "a folder is not an image";
    EXPECT_EQ(usableImagePath((root / "data" / "none.png").string()), "NULL");
    EXPECT_EQ(usableImagePath("NULL"), "NULL");
    EXPECT_EQ(usableImagePath(""), "NULL");
    // The file utilities are one shared instance, so the writable path set above would otherwise
    // carry over into later tests.
    eng::FileUtils::getInstance()->reset();
    fs::remove_all(root);
}
