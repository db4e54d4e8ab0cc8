#include "game/frame/ScenePreload.h"

#include "engine/anim/SceneReader.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

void preloadSceneImages(const scenefile::SceneNames& table) {
    eng::Director* director = eng::Director::getInstance();
    // Building the trees only to read their images is wasted where nothing would be preloaded.
    if (!director->preloadsTextures()) return;
    // The trees are only read for their images, and let go at the end of the frame; the
    // texture cache and the upload stream keep the images.
    for (const scenefile::FileNames& file : table.files) director->preloadTextures(eng::SceneReader::createNode(file.file));
    for (const char* image : table.images)
        if (eng::Sprite* sprite = eng::Sprite::create(image)) director->preloadTextures(sprite);
}
