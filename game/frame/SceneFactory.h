#pragma once
// createScene() of every scene class: a plain engine scene holding one new layer.
#include "engine/scene/Scene.h"
#include "engine/services/FileLookups.h"

/// A scene named `name` (the class's name, as traces and scripts show it) holding a new `L`;
/// null when the layer cannot be made.
template <class L>
eng::Scene* makeSceneWithLayer(const char* name) {
    // One look for changed files for the whole build: it sees them as they are as it begins.
    const eng::FileLookups::Batch lookups;
    L* layer = L::create();
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->setName(name);
    layer->setName(name);
    scene->addChild(layer);
    return scene;
}
