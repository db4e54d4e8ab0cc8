#pragma once
// The girl as the software renderer draws her: her canvas' boxes on screen, pictures drawn
// without stepping the game, the same moment with the tools and particles hidden, and how
// many pixels two pictures differ by, where.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"

namespace salon_test::look {

// The girls' canvas (400 x 480, y down, as docs/art.md gives the landmarks) and two boxes on
// it: her eyes with their lashes, nose and mouth; and everything her hair may cover.
struct CanvasBox {
    float left, top, right, bottom;
};
inline constexpr CanvasBox kFace{136, 158, 264, 262};
inline constexpr CanvasBox kHair{10, 0, 390, 420};
// Her eyes, nose and mouth themselves: her hair changes, these never do.
inline constexpr CanvasBox kFeatures[] = {{139, 165, 181, 215}, {219, 165, 261, 215}, {190, 196, 210, 222}, {178, 236, 222, 262}};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    eng::Color4B at(int x, int y) const {  // design units, origin bottom-left
        const uint8_t* c = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        return {c[0], c[1], c[2], c[3]};
    }
};

/// A canvas box as drawn on screen: [x0, x1) x [y0, y1) in design units.
struct ScreenBox {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    int area() const { return (x1 - x0) * (y1 - y0); }
};

inline ScreenBox onScreen(const eng::Node* girl, CanvasBox b) {
    const float h = girl->getContentSize().height;
    const eng::Vec2 lo = girl->convertToWorldSpace({b.left, h - b.bottom});
    const eng::Vec2 hi = girl->convertToWorldSpace({b.right, h - b.top});
    return {static_cast<int>(std::max(0.0f, lo.x)), static_cast<int>(std::max(0.0f, lo.y)),
            static_cast<int>(std::min(640.0f, hi.x)), static_cast<int>(std::min(960.0f, hi.y))};
}

struct Change {
    int total = 0;    // pixels that differ
    int outside = 0;  // ... of them outside `region`
    int inFace = 0;   // ... of them inside one of the boxes `face`
};

inline bool near(eng::Color4B a, eng::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline Change compare(const Picture& a, const Picture& b, const ScreenBox& region, const std::vector<ScreenBox>& face) {
    Change c;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (near(a.at(x, y), b.at(x, y), 8)) continue;
            ++c.total;
            c.outside += !region.contains(x, y);
            c.inFace += std::any_of(face.begin(), face.end(), [&](const ScreenBox& f) { return f.contains(x, y); });
        }
    return c;
}

/// Pixels inside `boxes` where two pictures differ.
inline int differingIn(const Picture& a, const Picture& b, const std::vector<ScreenBox>& boxes) {
    int n = 0;
    for (const ScreenBox& f : boxes)
        for (int y = f.y0; y < f.y1; ++y)
            for (int x = f.x0; x < f.x1; ++x) n += !near(a.at(x, y), b.at(x, y), 8);
    return n;
}

/// A headless software renderer on the director, drawing only when asked.
class Drawing {
public:
    bool attach() {
        renderer = eng::SdlRenderer::createHeadless(640, 960);
        if (!renderer) return false;
        eng::Director::getInstance()->setRenderer(renderer.get());
        eng::Director::getInstance()->setDrawEveryFrame(false);
        return true;
    }
    void detach() { renderer.reset(); }
    /// The attached renderer (null before attach() and after detach()).
    eng::SdlRenderer* get() const { return renderer.get(); }
    /// The frame as the player sees it now (drawn without stepping the game).
    Picture now() {
        eng::Director::getInstance()->drawScene();
        Picture p;
        renderer->readPixels(p.rgba, p.width, p.height);
        return p;
    }
    /// The same moment with `nodes` hidden (those shown now), then shown again.
    Picture without(const std::vector<eng::Node*>& nodes) {
        std::vector<eng::Node*> hidden;
        for (eng::Node* n : nodes)
            if (n && n->isVisible()) hidden.push_back(n);
        for (eng::Node* n : hidden) n->setVisible(false);
        Picture p = now();
        for (eng::Node* n : hidden) n->setVisible(true);
        return p;
    }

private:
    std::unique_ptr<eng::SdlRenderer> renderer;
};

/// Every particle system among the children of `parents`.
inline std::vector<eng::Node*> particlesIn(std::initializer_list<const eng::Node*> parents) {
    std::vector<eng::Node*> out;
    for (const eng::Node* p : parents)
        for (eng::Node* n : p->getChildren())
            if (dynamic_cast<eng::ParticleSystem*>(n)) out.push_back(n);
    return out;
}

}  // namespace salon_test::look
