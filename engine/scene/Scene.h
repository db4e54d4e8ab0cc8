#pragma once
// Scenes and layers: full-screen nodes placed by their lower-left corner.
//
// Sections: Scene · Layer · LayerColor
#include "engine/scene/Node.h"

namespace eng {

// ---- Scene ----------------------------------------------------------------------------------
class Scene : public Node {
public:
    /// An empty scene the size of the visible area.
    static Scene* create();
    /// The same, marked as having a physics world (data only).
    static Scene* createWithPhysics();
    bool init() override;
    bool initWithPhysics();
    bool hasPhysicsWorld() const { return physics_; }

public:
    Scene();

private:
    bool physics_ = false;
};

// ---- Layer ----------------------------------------------------------------------------------
class Layer : public Node {
public:
    /// An empty layer the size of the visible area, anchored in the middle.
    static Layer* create();
    bool init() override;

public:
    Layer();
};

// ---- LayerColor -----------------------------------------------------------------------------
/// A layer filled with one colour.
class LayerColor : public Layer {
public:
    /// A layer of `color` (alpha = opacity) the size of the visible area.
    static LayerColor* create(Color4B color);
    /// A layer of `color` of a given size.
    static LayerColor* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) override;
    bool drawnArea(Rect& area) const override;
    bool coversDrawnArea(uint8_t displayedOpacity) const override { return displayedOpacity == 255; }
    using Layer::init;
    bool init(Color4B color, float width, float height) { return initWithColor(color, width, height); }
};

}  // namespace eng
