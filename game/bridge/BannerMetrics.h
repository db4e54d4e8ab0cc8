#pragma once
// How much of the screen the host's banner takes: the two numbers the banner-aware layers and
// the bridge's banner log share.

/// The device scene height in pixels: the view's vertical scale factor times the window height
/// in pixels, truncated toward zero (1920 on a 1080 x 1920 phone); 0 without a view.
int deviceSceneHeight();

/// The vertical scale that keeps a strip of `bannerHeight` pixels free at the top:
/// 1 - bannerHeight / deviceHeight (0.947916 for 100 on 1920). 1 when `deviceHeight` is not positive.
float bannerSceneScale(float bannerHeight, int deviceHeight);
