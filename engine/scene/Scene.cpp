/*
 * Sets up the containers of the tree, scenes and layers, and a layer that paints a plain colour.
 * Where the size comes from the Director, it is read once at creation, so later changes of the
 * visible size do not resize them.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

// ---- Scene ----------------------------------------------------------------------------------
Scene::Scene() {
    // Position (0, 0) then puts the lower-left corner at the parent's origin, while scale and
    // rotation still work about the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

Scene* Scene::create() { return createObject<Scene>(); }

Scene* Scene::createWithPhysics() {
    Scene* s = new (std::nothrow) Scene();
    if (!s) return nullptr;
    if (!s->initWithPhysics()) {
        // The scene is not autoreleased yet, so its creation reference must be given back here.
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

bool Scene::initWithPhysics() {
    // Set before init, which is virtual, so a subclass's set-up runs with the flag in place.
    physics_ = true;
    return init();
}

// ---- Layer ----------------------------------------------------------------------------------
Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
}

Layer* Layer::create() { return createObject<Layer>(); }

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

// ---- LayerColor -----------------------------------------------------------------------------
LayerColor* LayerColor::create(Color4B color) {
    Size s = Director::getInstance()->getVisibleSize();
    return createObject<LayerColor>(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return createObject<LayerColor>(color, width, height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    // Alpha is kept as opacity, so it cascades like any node's: alpha 128 under a cascading parent
    // at 128 is drawn at 64.
    setOpacity(color.a);
    return true;
}

bool LayerColor::drawnArea(Rect& area) const {
    area = {Vec2{}, getContentSize()};
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity) {
    const Color3B c = getColor();
    renderer.drawSolidRect(getContentSize(), toWorld, {c.r, c.g, c.b, displayedOpacity});
}

}  // namespace eng
