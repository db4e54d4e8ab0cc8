#pragma once
// Physics bodies as data: the game attaches an edge box to a scene, nothing moves under it.
#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace eng {

/// Surface material of a body.
struct PhysicsMaterial {
    float density = 0.1f;      ///< kg per square unit
    float restitution = 0.5f;  ///< bounciness, 0..1
    float friction = 0.5f;     ///< 0..1
};

class PhysicsBody : public Ref {
public:
    /// A hollow box of edges around a node of `size` units, `border` units thick.
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = {}, float border = 1);
    bool init(const Size& size, const PhysicsMaterial& material, float border) {
        size_ = size;
        material_ = material;
        border_ = border;
        return true;
    }
    const Size& getSize() const { return size_; }
    const PhysicsMaterial& getMaterial() const { return material_; }
    float getBorder() const { return border_; }

private:
    Size size_;
    PhysicsMaterial material_;
    float border_ = 1;
};

inline PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border) {
    return createObject<PhysicsBody>(size, material, border);
}

}  // namespace eng
