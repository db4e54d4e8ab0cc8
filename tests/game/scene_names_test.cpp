// Lookups through a scene's name table: a path the table lists is found quietly; a path it
// does not list is still found, but reported, since the asset check would never look at it.
#include "GameTest.h"
#include "engine/scene/Node.h"
#include "game/scenefile/SceneLookup.h"

namespace {

class SceneNamesTest : public salon_test::GameTest {
  protected:
    static constexpr const char* kListed[] = {"box", "box/yes"};
    static constexpr scenefile::FileNames kFile{"Dialog.csb", kListed, {}};
};

}  // namespace

TEST_F(SceneNamesTest, OnlyUnlistedPathsAreReported) {
    eng::Node* root = eng::Node::create();
    eng::Node* box = eng::Node::create();
    box->setName("box");
    eng::Node* yes = eng::Node::create();
    yes->setName("yes");
    eng::Node* no = eng::Node::create();
    no->setName("no");
    box->addChild(yes);
    box->addChild(no);
    root->addChild(box);

    EXPECT_EQ(scenefile::require(root, kFile, "box/yes"), yes);
    EXPECT_TRUE(errors.empty()) << errors.front();

    EXPECT_EQ(scenefile::require(root, kFile, "box/no"), no);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Dialog.csb: node \"box/no\" is looked up but missing from the scene's name table");

    errors.clear();
    EXPECT_EQ(scenefile::require(root, kFile, "box/maybe"), nullptr);
    EXPECT_EQ(errors.size(), 2u);  // unlisted, and absent
}
