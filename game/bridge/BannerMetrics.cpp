#include "game/bridge/BannerMetrics.h"

#include <climits>

#include "engine/core/Director.h"

int deviceSceneHeight() {
    eng::Director* director = eng::Director::getInstance();
    const eng::GLView* view = director->getOpenGLView();
    if (!view) return 0;
    const float height = view->getScaleY() * director->getWinSizeInPixels().height;
    // A float beyond the int range has no defined conversion; no real screen gets near it.
    if (!(height > 0)) return 0;
    if (height >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(height);
}

float bannerSceneScale(float bannerHeight, int deviceHeight) {
    if (deviceHeight <= 0) return 1.0f;
    return 1.0f - bannerHeight / static_cast<float>(deviceHeight);
}
