/*
 * Builds small node trees and checks what the scene code reports about them: transforms, bounds,
 * child order, path lookup and opacity. The transform checks are driven by a table, where a row
 * supplies a node's placement and one point to map, and gtest turns it into a test with a name of
 * its own. The remaining tests stand alone on the engine fixture, and those that provoke a failure
 * read the logged message from its errors list. The last one leaves nodes aside and checks how
 * resource paths resolve.
 */
#include <cctype>
#include <cmath>
#include <filesystem>

#include "EngineTest.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;
using salon_test::EngineTest;

namespace {

// One node placement and one point, given in the node's own units and in its parent's. Example
// with size 100x50, centre anchor, scale 2 by 3 and position (100, 100): the local point (100, 50)
// lies (50, 25) from the anchor, scales to (100, 75) and lands on (200, 175).
struct TransformCase {
    const char* what;
    bool ignoreAnchor;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local, expectedInParent;
};

// Expected values worked out by hand from p' = position + R·S·(p − anchor·size), and for
// layers p' = position + anchor·size + R·S·(p − anchor·size).
const TransformCase kTransforms[] = {
    {"plain node at origin", false, {0, 0}, {0, 0}, {100, 50}, 1, 1, 0, {10, 20}, {10, 20}},
    {"centre anchor moves content", false, {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {0, 0}, {50, 75}},
    {"scale about the anchor", false, {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 2, 0, {50, 25}, {100, 100}},
    {"scale stretches from the anchor", false, {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, {100, 50}, {200, 175}},
    {"clockwise rotation", false, {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}},
    {"layer ignores anchor for position", true, {0, 0}, {0.5f, 0.5f}, {640, 960}, 1, 1, 0, {0, 0}, {0, 0}},
    {"layer scales about its anchor", true, {0, 0}, {0.5f, 0.5f}, {640, 960}, 0.5f, 0.5f, 0, {0, 0}, {160, 240}},
    {"layer placed by lower-left corner", true, {10, 20}, {0.5f, 0.5f}, {640, 960}, 1, 1, 0, {5, 5}, {15, 25}},
};

// gtest finds this through the argument's namespace and prints the case's words in place of the
// struct's raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.what; }

}  // namespace

class NodeTransformTest : public EngineTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, MapsIntoParentAndBack) {
    const TransformCase& c = GetParam();
    Node* parent = Node::create();
    parent->setPosition(30, 40);  // a parent offset shows world conversion composes
    Node* n = Node::create();
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    parent->addChild(n);

    // Stops at the parent's space, so the parent's own offset must not show up here.
    const Vec2 inParent = n->getNodeToParentTransform().apply(c.local);
    EXPECT_NEAR(inParent.x, c.expectedInParent.x, 1e-3) << c.what;
    EXPECT_NEAR(inParent.y, c.expectedInParent.y, 1e-3) << c.what;

    // The parent has an offset but no scale or rotation, so world space is the expected point plus
    // (30, 40).
    const Vec2 world = n->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.expectedInParent.x + 30, 1e-3) << c.what;
    EXPECT_NEAR(world.y, c.expectedInParent.y + 40, 1e-3) << c.what;
    // The way back needs an invertible transform; every row has scales other than zero.
    const Vec2 back = n->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.what;
    EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.what;
}

// Names from the case's own words, so that every build lists the same test names.
std::string caseName(const ::testing::TestParamInfo<TransformCase>& info) {
    // Spaces are dropped because gtest allows only letters, digits and underscores here:
    // "clockwise rotation" becomes "clockwiserotation". Rows must stay distinct after this, since
    // duplicate names are refused.
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeTransformTest, ::testing::ValuesIn(kTransforms), caseName);

TEST_F(EngineTest, BoundingBoxIsAxisAlignedContentInParent) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 300);
    // The quarter turn swaps the extents around the centre at (200, 300): 50 wide and 100 high, so
    // the lower-left corner is (200 - 25, 300 - 50).
    n->setRotation(90);
    const Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 175, 1e-3);
    EXPECT_NEAR(box.origin.y, 250, 1e-3);
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
}

TEST_F(EngineTest, ChildrenSortByZThenArrival) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 1);
    root->addChild(b, 0);
    root->addChild(c, 1);
    ASSERT_EQ(root->getChildren(), (std::vector<Node*>{b, a, c}));
    // Changing z on a node already in the tree must reorder it too, here from first to last.
    b->setLocalZOrder(2);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{a, c, b}));
}

TEST_F(EngineTest, PathLookupFindsOrLogsThePath) {
    Node* root = Node::create();
    Node* girl = Node::create();
    Node* hair = Node::create();
    girl->setName("girl");
    hair->setName("hair");
    root->addChild(girl);
    girl->addChild(hair);
    EXPECT_EQ(root->findPath("girl/hair"), hair);
    EXPECT_EQ(findNode<Sprite>(root, "girl/hair"), nullptr) << "wrong type is absent, not a bad cast";
    EXPECT_EQ(root->findPath("girl/eyes"), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("girl/eyes"), std::string::npos);
}

TEST_F(EngineTest, CreateReturnsNullWhenInitFails) {
    EXPECT_EQ(Sprite::create("no/such/image.png"), nullptr);
    EXPECT_FALSE(errors.empty());
}

TEST_F(EngineTest, OpacityCascadesOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // Cut to eight bits, 300 would become 44, so the setter has to limit the value before storing
    // it.
    child->setOpacity(300);
    EXPECT_EQ(child->getOpacity(), 255) << "clamped";
}

TEST_F(EngineTest, ARelativeResourceRootFindsFilesFromTheirFullPaths) {
    // Readers look a full path up again; with a relative root it must not be joined twice.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(SALON_SOURCE_DIR);
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot("resources/../resources");
    files->addSearchPath("misc");
    const std::string full = files->fullPathForFilename("black.png");
    // The working directory belongs to the whole process, so it is put back before the first
    // ASSERT, which could leave the test early. The second lookup below then runs from another
    // directory and works only with an absolute path.
    std::filesystem::current_path(before);
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(full.front(), '/') << full;
    EXPECT_EQ(files->fullPathForFilename(full), full);
    EXPECT_EQ(full.find("/../"), std::string::npos) << full;
}
