#pragma once
// The node: the unit of the scene tree.
//
// Sections: creation · tree · lookup · geometry · transforms · lifecycle · actions and
//           scheduling · drawing
//
// Transform into the parent:  p' = position + R·S·(p − anchor·size)
// A node that ignores its anchor for positioning (layers and scenes):
//                             p' = position + anchor·size + R·S·(p − anchor·size)
// so it is placed by its lower-left corner and scales and turns about its anchor.
// Children are kept sorted by local z-order, then by order of arrival; drawing goes by
// global z-order first, then that tree order.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/render/Color.h"

namespace eng {

class Action;
class Renderer;
class Texture2D;
class Touch;
class PhysicsBody;

class Node : public Ref {
public:
    // ---- creation ---------------------------------------------------------------------------
    /// An empty node: size 0, anchor (0, 0), at the origin.
    static Node* create();
    virtual bool init() { return true; }

    // ---- tree -------------------------------------------------------------------------------
    /// Add a child (retained). Adding to a running node enters the child at once.
    virtual void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    /// Remove a child; `cleanup` stops its actions and callbacks (and those of its subtree).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    /// Children in tree order (local z, then arrival).
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    /// Change the local z-order; the parent re-sorts its children.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    /// Global z-order: drawing and touch priority across the whole tree (default 0).
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    /// The scene this node is in, or null.
    class Scene* getScene() const;

    // ---- lookup -----------------------------------------------------------------------------
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// Direct child by name, or null (no log: absence may be expected).
    Node* getChildByName(const std::string& name) const;
    /// Direct child by tag, or null.
    Node* getChildByTag(int tag) const;
    /// Follow a path of child names "a/b/c" ("" is this node); null when absent, without a word.
    Node* getChildByPath(const std::string& path) const;
    /// Follow a path of child names "a/b/c"; null (and an error naming the path) when absent.
    Node* findPath(const std::string& path) const;
    /// First node of that name in this subtree, depth first in tree order, or null.
    Node* findDescendant(const std::string& name) const;
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // ---- geometry ---------------------------------------------------------------------------
    virtual void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    /// Anchor in 0..1 of the content size: the point that sits at the position.
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    /// The anchor in units of the node's own space.
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(const Size& s) { size_ = s; }
    const Size& getContentSize() const { return size_; }
    /// Uniform scale (sets both axes).
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    /// The x scale (meaningful as "the scale" only when both axes agree).
    float getScale() const { return scaleX_; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    /// Opacity 0..255 of the node itself (values outside are clamped).
    virtual void setOpacity(int opacity);
    uint8_t getOpacity() const { return opacity_; }
    /// When on, children's displayed opacity is multiplied by this node's.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    /// Opacity as drawn: own opacity times the cascading ancestors'.
    uint8_t getDisplayedOpacity() const;
    void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    /// Layers and scenes ignore their anchor for positioning (see the header comment).
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    /// The content rectangle in the parent's space, axis-aligned.
    Rect getBoundingBox() const;

    // ---- transforms -------------------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    /// A world (scene) point in this node's space.
    Vec2 convertToNodeSpace(const Vec2& world) const;
    /// A point of this node's space in world (scene) space.
    Vec2 convertToWorldSpace(const Vec2& local) const;
    /// Like convertToNodeSpace, relative to the anchor.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    /// Like convertToWorldSpace, for a point relative to the anchor.
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    /// The touch's design-space location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // ---- lifecycle --------------------------------------------------------------------------
    /// The node joins the running tree: its actions, callbacks and listeners start.
    virtual void onEnter();
    /// The transition that brought the node's scene in has ended.
    virtual void onEnterTransitionDidFinish();
    /// A transition that takes the node's scene away is starting.
    virtual void onExitTransitionDidStart();
    /// The node leaves the running tree: its actions and callbacks pause.
    virtual void onExit();
    /// Stop every action and callback of this subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    /// Optional physics body (data only: nothing in the game moves under physics).
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return physicsBody_; }

    // ---- actions and scheduling -------------------------------------------------------------
    /// Run an action on this node; it waits, paused, until the node is running.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    /// Call `fn(dt)` every frame (or every `interval` s) while the node runs.
    void schedule(const std::string& key, std::function<void(double)> fn, double interval = 0);
    void unschedule(const std::string& key);
    /// Call update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(double dt) {}
    /// Pause / resume this node's actions and callbacks (onEnter/onExit do it for you).
    void pause();
    void resume();

    // ---- drawing ----------------------------------------------------------------------------
    /// Draw the node's own content; `toWorld` maps its space to design space.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) {}
    /// Add the textures this node draws with (not its children's) to `out`.
    virtual void collectTextures(std::vector<Texture2D*>& out) const {}
    /// True when what the node draws changes by itself from frame to frame (particles): a fade
    /// that shows its scene as a still picture draws such a node live over it when it can.
    virtual bool changesEveryFrame() const { return false; }
    /// The rectangle of its own space that draw() stays within; false when it cannot say
    /// (the default: such a node is always drawn).
    virtual bool drawnArea(Rect& area) const {
        (void)area;
        return false;
    }
    /// True when draw() at `displayedOpacity` paints every point of drawnArea() over with
    /// opaque colour of its own, whatever lies beneath (what it covers need not be drawn).
    virtual bool coversDrawnArea(uint8_t displayedOpacity) const {
        (void)displayedOpacity;
        return false;
    }

public:
    /// Prefer create(): it runs init and hands back an autoreleased node.
    Node();
protected:
    ~Node() override;
    virtual void onAddedChild(Node* child) {}

private:
    void insertChild(Node* child, int localZ);
    void detachChild(Node* child, bool cleanup);
    void sortIntoPlace(Node* child);

    std::string name_;
    int tag_ = -1;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool ignoreAnchor_ = false;
    int localZ_ = 0;
    float globalZ_ = 0;
    unsigned arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained
    bool running_ = false;
    bool transitionFinished_ = false;
    void* userData_ = nullptr;
    PhysicsBody* physicsBody_ = nullptr;  // retained
};

/// Follow `path` from `root` and cast; logs an error naming the path when the node is absent
/// or of another type, and returns null. Scenes never dereference the result unchecked.
template <class T>
T* findNode(const Node* root, const std::string& path);

}  // namespace eng

#include "engine/scene/Node.inl"
