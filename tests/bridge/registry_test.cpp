// The callback registry: one entry per group under the remove-then-add discipline, and
// removal by moving the last entry into the hole.
#include <string>
#include <vector>

#include "BridgeTest.h"
#include "engine/scene/Node.h"
#include "game/bridge/NDKHelper.h"

namespace {

class Registry : public salon_test::BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        clear();
    }
    void TearDown() override {
        clear();
        BridgeTest::TearDown();
    }
    static void clear() {
        while (!NDKHelper::GetSelectors().empty()) NDKHelper::RemoveAtIndex(0);
    }
    static void add(const std::string& group, const std::string& name = "m") {
        NDKHelper::AddSelector(group, name, nullptr, nullptr);
    }
    /// The groups of the registry, in order.
    static std::vector<std::string> groups() {
        std::vector<std::string> out;
        for (const NDKCallbackNode& e : NDKHelper::GetSelectors()) out.push_back(e.getGroup());
        return out;
    }
};

TEST_F(Registry, RemoveThenAddKeepsOneEntryPerGroup) {
    eng::Node* target = eng::Node::create();
    add("bannerSel", "returnFromBanner");
    for (int i = 0; i < 10; ++i) {
        NDKHelper::RemoveSelectorsInGroup("AdSelectors");
        NDKHelper::AddSelector("AdSelectors", "onCloseReturn", nullptr, target);
    }
    EXPECT_EQ(groups(), (std::vector<std::string>{"bannerSel", "AdSelectors"}));
    const NDKCallbackNode& entry = NDKHelper::GetSelectors()[1];
    EXPECT_EQ(entry.getName(), "onCloseReturn");
    EXPECT_EQ(entry.getTarget(), target);
}

TEST_F(Registry, AnEntryNeitherKeepsItsTargetAliveNorPointsAtItOnceGone) {
    eng::Node* target = eng::Node::create();
    target->retain();
    const unsigned owners = target->getReferenceCount();
    NDKHelper::AddSelector("bannerSel", "returnFromBanner", nullptr, target);
    EXPECT_EQ(target->getReferenceCount(), owners);
    EXPECT_EQ(NDKHelper::GetSelectors()[0].getTarget(), target);

    target->release();
    eng::AutoreleasePool::current().drain();  // the last owner goes: the node is deleted
    ASSERT_EQ(NDKHelper::GetSelectors().size(), 1u);
    EXPECT_EQ(NDKHelper::GetSelectors()[0].getTarget(), nullptr);
}

TEST_F(Registry, RemoveAtIndexMovesTheLastEntryIntoTheHole) {
    for (const char* g : {"a", "b", "c", "d"}) add(g);
    NDKHelper::RemoveAtIndex(1);
    EXPECT_EQ(groups(), (std::vector<std::string>{"a", "d", "c"}));
    NDKHelper::RemoveAtIndex(2);  // the last one: nothing to move
    EXPECT_EQ(groups(), (std::vector<std::string>{"a", "d"}));
}

TEST_F(Registry, RemoveAtIndexPastTheEndChangesNothingAndLogs) {
    add("a");
    NDKHelper::RemoveAtIndex(1);
    EXPECT_EQ(groups(), std::vector<std::string>{"a"});
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Registry, RemovingAGroupAlsoCatchesEntriesMovedIntoAHole) {
    // Removing "g" at 0 moves the last "g" into place 0, which must be looked at again.
    for (const char* g : {"g", "g", "x", "g", "y", "g"}) add(g);
    NDKHelper::RemoveSelectorsInGroup("g");
    EXPECT_EQ(groups(), (std::vector<std::string>{"y", "x"}));
    NDKHelper::RemoveSelectorsInGroup("none");
    EXPECT_EQ(groups().size(), 2u);
}

}  // namespace
