// Reading scene files: the tree a file describes, and what a broken file gives.
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "EngineTest.h"
#include "engine/anim/SceneReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

using namespace eng;
using salon_test::EngineTest;

namespace {

// Shared ground for the reader tests. Errors and warnings gather in the lists errors and logs that
// come with EngineTest, next to the error each SceneFile carries itself.
class SceneReaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // File names inside the scene texts, such as anim/img/red.png, are looked up from here.
        // Tests that need files of their own set another root after this has run.
        FileUtils::getInstance()->setResourceRoot(SALON_SOURCE_DIR "/tests/data");
    }
    // Reads a scene straight from a string. "bad.csb" is only the name the reader puts in front of
    // its messages; no such file is opened, though files the text names are still looked up on
    // disk.
    static SceneFile fromText(const std::string& text) {
        return SceneReader::loadFromMemory(text.data(), text.size(), "bad.csb");
    }
};

// Names of the direct children only, in the order the node keeps them, so a comparison checks both
// which children exist and how they are sorted.
std::vector<std::string> childNames(const Node* n) {
    std::vector<std::string> names;
    for (const Node* c : n->getChildren()) names.push_back(c->getName());
    return names;
}

}  // namespace

TEST_F(SceneReaderTest, BuildsEveryNodeTypeWithItsFields) {
    SceneFile f = SceneReader::load("anim/scene.csb");
    ASSERT_TRUE(f.ok()) << f.error;
    EXPECT_TRUE(errors.empty());
    // A borrowed pointer: f holds the tree, so it has to outlive every node looked up below.
    Node* root = f.root.get();
    // Sorted by z, then file order.
    EXPECT_EQ(childNames(root),
              (std::vector<std::string>{"panel", "bg", "Girl", "play", "bar", "title", "fx"}));

    auto* bg = findNode<Sprite>(root, "bg");
    // Each lookup is asserted before use, so a node that is missing ends the test here instead of
    // being dereferenced as null.
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(bg->getContentSize().width, 640);  // the given size stretches the 8 x 8 image
    EXPECT_EQ(bg->getFile(), "anim/img/red.png");

    // The included character keeps its own children and fields, with this entry's on top.
    Node* girl = findNode<Node>(root, "Girl");
    ASSERT_TRUE(girl);
    EXPECT_EQ(childNames(girl), (std::vector<std::string>{"body", "head", "extra"}));
    EXPECT_EQ(girl->getPosition(), Vec2(200, 300));
    EXPECT_EQ(girl->getScaleX(), 0.5f);
    EXPECT_EQ(girl->getScaleY(), 0.5f);
    EXPECT_EQ(girl->getContentSize().height, 80);

    auto* play = findNode<Button>(root, "play");
    ASSERT_TRUE(play);
    EXPECT_FALSE(play->isEnabled());
    EXPECT_EQ(play->getPressedFile(), "anim/img/btn_down.png");
    EXPECT_EQ(play->getContentSize().width, 40);

    auto* bar = findNode<ProgressTimer>(root, "bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercentage(), 40);
    EXPECT_EQ(bar->getType(), ProgressTimer::Type::Bar);
    // Midpoint and change rate together describe the direction of the bar: a rate of 0 in x keeps
    // the full width, and 1 in y lets the height follow the percentage.
    EXPECT_EQ(bar->getMidpoint(), Vec2(0.5f, 0));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(0, 1));

    auto* title = findNode<Label>(root, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Salon");
    EXPECT_EQ(title->getFontSize(), 48);
    EXPECT_EQ(title->getTextColor(), (Color4B{255, 220, 240, 255}));
    EXPECT_EQ(title->getContentSize().width, 400);

    auto* fx = findNode<ParticleSystem>(root, "fx");
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->isActive());
    EXPECT_EQ(fx->getGlobalZOrder(), 10);

    Node* panel = findNode<Node>(root, "panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getTag(), 7);
    // This z of -2 is why panel comes first in the list of children above.
    EXPECT_EQ(panel->getLocalZOrder(), -2);
    // The two scales differ, as do the three colour parts below, so a reader that swapped axes or
    // channels would be noticed.
    EXPECT_EQ(panel->getScaleX(), 2);
    EXPECT_EQ(panel->getScaleY(), 3);
    EXPECT_EQ(panel->getRotation(), 15);
    EXPECT_EQ(panel->getOpacity(), 128);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->isCascadeOpacityEnabled());
    EXPECT_EQ(panel->getColor(), (Color3B{1, 2, 3}));

    EXPECT_TRUE(f.timeline->hasAnimation("intro"));
    EXPECT_EQ(f.timeline->getDurationInFrames(), 30);  // from the last frame used
}

// One broken scene: a label for the test trace, the whole text of the file, and a piece of the
// message it must give.
struct BrokenCase {
    const char* what;
    const char* text;
    const char* message;  // expected in the error, after "bad.csb: "
};

const BrokenCase kBroken[] = {
    {"syntax error", "{\"version\": 1,\n \"root\": {\"name\": }}", "line 2, column 19: unexpected token"},
    {"not an object", "[1, 2]", "expected a JSON object at the top"},
    {"empty file", "", "empty file"},
    {"no version", R"({"root": {}})", "version: missing"},
    {"later version", R"({"version": 2, "root": {}})", "version: unsupported version"},
    {"no root", R"({"version": 1})", "root: missing"},
    {"unknown type", R"({"version": 1, "root": {"children": [{}, {"type": "spirte"}]}})",
     "root.children[1].type: unknown node type \"spirte\""},
    {"missing image", R"({"version": 1, "root": {"children": [{"type": "sprite", "image": "anim/img/nope.png"}]}})",
     "root.children[0].image: image \"anim/img/nope.png\" not found"},
    {"image not a PNG", R"({"version": 1, "root": {"type": "sprite", "image": "anim/img/broken.png"}})",
     "root.image: not a readable PNG"},
    {"button without normal image", R"({"version": 1, "root": {"type": "button"}})",
     "root.normal: expected the name of image file"},
    {"text without a font", R"({"version": 1, "root": {"type": "text", "text": "hi"}})",
     "root.font: expected the name of font file"},
    {"missing particle file", R"({"version": 1, "root": {"type": "particles", "file": "particles/nope.plist"}})",
     "root.file: particle \"particles/nope.plist\" not found"},
    {"missing included file", R"({"version": 1, "root": {"type": "file", "file": "anim/nope.csb"}})",
     "root.file: scene \"anim/nope.csb\" not found"},
    {"file including itself", R"({"version": 1, "root": {"type": "file", "file": "anim/self_include.csb"}})",
     "\"anim/self_include.csb\" includes itself"},
    {"wrong value type", R"({"version": 1, "root": {"position": [1, "2"]}})", "root.position[1]: expected a number"},
    {"position not a pair", R"({"version": 1, "root": {"position": [1]}})", "root.position: expected [x, y]"},
    {"huge number", R"({"version": 1, "root": {"rotation": 1e30}})", "root.rotation: number out of range"},
    {"slash in a name", R"({"version": 1, "root": {"name": "a/b"}})", "root.name: a name cannot contain '/'"},
    {"duplicate key", R"({"version": 1, "version": 1, "root": {}})", "duplicate object key"},
    {"unknown direction", R"({"version": 1, "root": {"type": "progress", "image": "anim/img/red.png", "direction": "up"}})",
     "root.direction: expected leftToRight"},
    {"track to a missing node",
     R"({"version": 1, "root": {}, "timeline": {"tracks": [{"node": "x", "property": "opacity", "keys": [{"frame": 0, "value": 1}]}]}})",
     "timeline.tracks[0].node: no node \"x\" in the tree"},
    {"unknown property",
     R"({"version": 1, "root": {}, "timeline": {"tracks": [{"node": "", "property": "skew", "keys": [{"frame": 0, "value": 1}]}]}})",
     "timeline.tracks[0].property: unknown property \"skew\""},
    {"image track on a plain node",
     R"({"version": 1, "root": {}, "timeline": {"tracks": [{"node": "", "property": "image", "keys": [{"frame": 0, "value": "anim/img/red.png"}]}]}})",
     "an image track needs a sprite or a button"},
    {"keys out of order",
     R"({"version": 1, "root": {}, "timeline": {"tracks": [{"node": "", "property": "opacity", "keys": [{"frame": 5, "value": 1}, {"frame": 5, "value": 2}]}]}})",
     "timeline.tracks[0].keys[1].frame: frames must increase along a track"},
    {"unknown ease",
     R"({"version": 1, "root": {}, "timeline": {"tracks": [{"node": "", "property": "opacity", "keys": [{"frame": 0, "value": 1, "ease": "bounce"}]}]}})",
     "timeline.tracks[0].keys[0].ease: expected linear"},
    {"wrong key value",
     R"({"version": 1, "root": {}, "timeline": {"tracks": [{"node": "", "property": "visible", "keys": [{"frame": 0, "value": 1}]}]}})",
     "timeline.tracks[0].keys[0].value: expected true or false"},
    {"animation defined twice",
     R"({"version": 1, "root": {}, "timeline": {"animations": [{"name": "a", "start": 0, "end": 1}, {"name": "a", "start": 0, "end": 2}]}})",
     "timeline.animations[1].name: \"a\" is defined twice"},
    {"animation ends before it starts",
     R"({"version": 1, "root": {}, "timeline": {"animations": [{"name": "a", "start": 5, "end": 1}]}})",
     "timeline.animations[0]: end comes before start"},
    {"duration too short",
     R"({"version": 1, "root": {}, "timeline": {"duration": 10, "animations": [{"name": "a", "start": 0, "end": 20}]}})",
     "timeline.duration: 10 is shorter than frame 20 it uses"},
};

TEST_F(SceneReaderTest, BrokenFileNamesFileAndPlaceAndGivesAnInertTree) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.what);
        // The list goes on growing through the test, so without this the checks at the end of the
        // loop could be met by an earlier case's error.
        errors.clear();
        SceneFile f = fromText(c.text);
        EXPECT_FALSE(f.ok());
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // check.
        EXPECT_EQ(f.error.rfind("bad.csb: ", 0), 0u) << f.error;
        EXPECT_NE(f.error.find(c.message), std::string::npos) << f.error;
        // Even a failed read hands back a root and a timeline, so callers can use both without a
        // null check. Asserted because the next lines dereference them.
        ASSERT_TRUE(f.root && f.timeline);
        EXPECT_EQ(f.root->getChildrenCount(), 0u);
        // typeid on a reference gives the type of the actual object, so this tells a plain Node
        // from a sprite or button left over from the broken file.
        const Node& root = *f.root;
        EXPECT_EQ(typeid(root), typeid(Node));
        // "a" is the animation name used in the table's timeline rows; nothing of a refused
        // timeline may be playable.
        EXPECT_FALSE(f.timeline->play("a", false));
        // Must stop the test when it fails, since back() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), f.error);
    }
}

// The text is well formed, with as many closings as openings, so depth is the only thing left to
// refuse.
TEST_F(SceneReaderTest, DeepNestingIsRefusedNotFollowed) {
    std::string text = R"({"version": 1, "root": )";
    for (int i = 0; i < 1000; ++i) text += R"({"children": [)";
    // The innermost node, an empty object inside 1000 nested children arrays.
    text += "{}";
    for (int i = 0; i < 1000; ++i) text += "]}";
    text += "}";
    SceneFile f = fromText(text);
    EXPECT_NE(f.error.find("nodes nest deeper than"), std::string::npos) << f.error;
}

TEST_F(SceneReaderTest, MissingOrBrokenFileOnDisk) {
    SceneFile missing = SceneReader::load("anim/none.csb");
    // A file that is not there has no place inside it to name, so the message holds just the file
    // and the reason.
    EXPECT_EQ(missing.error, "anim/none.csb: scene file not found");
    ASSERT_TRUE(missing.root);

    SceneFile gone = SceneReader::load("anim/missing_image.csb");
    EXPECT_EQ(gone.error, "anim/missing_image.csb: root.children[1].image: image \"anim/img/gone.png\" not found");
    // The bad image belongs to children[1], so another child stood before it in the file; a failed
    // read keeps none of the tree, not even the entries ahead of the error.
    EXPECT_EQ(gone.root->getChildrenCount(), 0u);

    // An error inside an included file names both places.
    const std::string text = R"({"version": 1, "root": {"children": [{"type": "file", "file": "anim/missing_image.csb"}]}})";
    // The outer file's place comes first, then the included file's own message complete with its
    // name and place, so the text can be followed from the including file down to the image.
    SceneFile inner = fromText(text);
    EXPECT_EQ(inner.error, "bad.csb: root.children[0].file: in the included file: anim/missing_image.csb: "
                           "root.children[1].image: image \"anim/img/gone.png\" not found");

    // These two calls return no error text. They give an empty node and an empty timeline instead
    // of null, which is why the results can be used directly.
    EXPECT_EQ(SceneReader::createNode("anim/none.csb")->getChildrenCount(), 0u);
    EXPECT_FALSE(SceneReader::createTimeline("anim/none.csb")->hasAnimation("breath"));
}

// A misspelt key is a warning and not an error: the read succeeds, the position keeps its default
// of (0, 0), and the message goes to logs while f.error stays empty.
TEST_F(SceneReaderTest, UnknownKeysAreReportedAndIgnored) {
    SceneFile f = fromText(R"({"version": 1, "root": {"postion": [1, 2], "name": "r"}})");
    ASSERT_TRUE(f.ok()) << f.error;
    EXPECT_EQ(f.root->getName(), "r");
    EXPECT_EQ(f.root->getPosition(), Vec2(0, 0));
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back(), "bad.csb: root.postion: unknown key ignored");
}

// The examples in docs/formats.md are what artists copy: they must read as they stand.
TEST_F(SceneReaderTest, FormatsDocExamplesRead) {
    std::ifstream in(SALON_SOURCE_DIR "/docs/formats.md");
    std::stringstream doc;
    doc << in.rdbuf();
    const std::string text = doc.str();
    // Returns the inside of the first fenced block in the given language, or an empty string when
    // there is none. The opening fence is three backticks, the language and a line break, hence
    // size + 4: for "json" the content starts 8 characters after begin. Later blocks of the same
    // language are not read.
    auto block = [&](const std::string& lang) {
        const size_t begin = text.find("```" + lang + "\n");
        const size_t end = text.find("```\n", begin + 4);
        return begin == std::string::npos ? std::string() : text.substr(begin + lang.size() + 4, end - begin - lang.size() - 4);
    };
    const std::string scene = block("json"), plist = block("xml");
    // Without these checks a renamed or removed block in the document would surface later as a
    // puzzling read error.
    ASSERT_FALSE(scene.empty());
    ASSERT_FALSE(plist.empty());

    // Give every file the examples name a stand-in in a fresh resource folder.
    const std::string dir = ::testing::TempDir() + "formats_doc/";
    // Creates the folders in the name first, since an ofstream does not make them. The stream is a
    // temporary, so the file is flushed and closed when the statement ends, before the reader
    // opens it.
    auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = dir + name;
        makeDirectories(path.substr(0, path.rfind('/')));
        std::ofstream(path, std::ios::binary) << bytes;
    };
    // One small PNG serves under every image name, because the examples only need images that can
    // be read.
    std::ifstream png(SALON_SOURCE_DIR "/tests/data/anim/img/red.png", std::ios::binary);
    std::stringstream pngBytes;
    pngBytes << png.rdbuf();
    std::smatch m;
    // Both examples are joined so that one loop collects the images of either.
    std::string rest = scene + plist;
    // Group 1 catches a quoted name in the JSON, group 2 a name between string tags in the plist.
    // Only letters, digits, underscores and slashes are accepted, so an example image with a
    // hyphen in its name would get no file. The "re" delimiter is needed because the pattern
    // itself contains a bracket followed by a quote, which would end a plain raw string.
    const std::regex pngName(R"re("([A-Za-z0-9_/]+\.png)"|<string>([A-Za-z0-9_/]+\.png)</string>)re");
    while (std::regex_search(rest, m, pngName)) {
        // The match points into rest, so the name has to be used before rest is replaced by what
        // follows it.
        write(m[1].matched ? m[1].str() : m[2].str(), pngBytes.str());
        rest = m.suffix();
    }
    // These bytes are not a font, so the test shows that the named file is found, not that text
    // can be drawn with it.
    write("fonts/title.ttf", "stand-in");
    // The XML example becomes the particle file, so loading the scene reads that example too.
    write("particles/playHeart.plist", plist);
    // Uses bg/main.png, which exists only if the examples name it and the loop above wrote it.
    write("Char_G1_Main.csb", R"({"version": 1, "root": {"type": "sprite", "image": "bg/main.png"}})");
    write("Main.csb", scene);
    FileUtils::getInstance()->setResourceRoot(dir);

    SceneFile f = SceneReader::load("Main.csb");
    ASSERT_TRUE(f.ok()) << f.error;
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(logs.size(), 0u) << logs.front();  // not even a warning
    EXPECT_TRUE(f.timeline->hasAnimation("title"));
    EXPECT_TRUE(f.timeline->hasAnimation("ani1"));
    auto* hearts = findNode<ParticleSystem>(f.root.get(), "hearts");
    ASSERT_TRUE(hearts);
    // These values come from the XML example; editing it in the document means changing them here
    // too.
    EXPECT_EQ(hearts->getConfig().total, 30);
    EXPECT_EQ(hearts->getConfig().blend, BlendMode::Additive);
}

// Checks both sides of the limit, so neither a stricter nor a looser count of includes passes.
TEST_F(SceneReaderTest, IncludesNestEightDeepAndNoDeeper) {
    const std::string dir = ::testing::TempDir() + "include_chain/";
    makeDirectories(dir);
    // c0 includes c1, which includes c2, ...; the last one is a plain node.
    auto chain = [&](int includes) {
        // Writes one file more than there are includes: chain(2) makes c0 and c1, which include
        // the next one, and c2 as the leaf. The stream closes at the end of each round, so the
        // files are complete before they are loaded.
        for (int i = 0; i <= includes; ++i) {
            std::ofstream out(dir + "c" + std::to_string(i) + ".csb");
            if (i == includes) out << R"({"version": 1, "root": {"name": "leaf"}})";
            else out << R"({"version": 1, "root": {"type": "file", "file": "c)" << i + 1 << R"(.csb"}})";
        }
    };
    FileUtils::getInstance()->setResourceRoot(dir);
    chain(kMaxSceneIncludeDepth);
    SceneFile deepest = SceneReader::load("c0.csb");
    ASSERT_TRUE(deepest.ok()) << deepest.error;
    // The leaf's name comes up through all the includes, as none of the entries on the way gives a
    // name of its own.
    EXPECT_EQ(deepest.root->getName(), "leaf");
    // Only c8 changes and c9 is new; c0 to c7 get the same bytes again. The second load must
    // therefore notice the new c8, or it would still end at the old leaf and succeed.
    chain(kMaxSceneIncludeDepth + 1);
    // The 8 is written out in the expected text, so a change to kMaxSceneIncludeDepth has to be
    // made here as well.
    EXPECT_NE(SceneReader::load("c0.csb").error.find("includes nest deeper than 8"), std::string::npos);
}
