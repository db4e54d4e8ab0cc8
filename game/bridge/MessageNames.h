#pragma once
// The names that cross the host message bridge: the envelope's keys, every message name and
// the one parameter key. They are the contract with the host application, spelled here once.
namespace message {

// ---- the envelope ---------------------------------------------------------------------------
inline constexpr const char* kNameKey = "calling_method_name";
inline constexpr const char* kParamsKey = "calling_method_params";

// ---- game to host ---------------------------------------------------------------------------
inline constexpr const char* kLoadAdMobBanner = "loadAdMobBanner";  ///< load the banner (answered by returnFromBanner)
inline constexpr const char* kShowAd = "showAd";                    ///< show the banner
inline constexpr const char* kHideAd = "hideAd";                    ///< hide the banner
inline constexpr const char* kLoadAdMobInterstitial = "loadAdMobInterstitial";  ///< load and show an interstitial
inline constexpr const char* kCallChartBoostInterAd = "callChartBoostInterAd";  ///< interstitial of the second network
inline constexpr const char* kCallUnityAd10 = "callUnityAd10";      ///< video advertisement
inline constexpr const char* kSavePhoto = "savePhoto";              ///< copy GalleryImageName.png to the gallery

// ---- host to game ---------------------------------------------------------------------------
inline constexpr const char* kReturnFromBanner = "returnFromBanner";  ///< bundleid = banner height in pixels
inline constexpr const char* kOnCloseReturn = "onCloseReturn";        ///< registered, never delivered

// ---- parameters -----------------------------------------------------------------------------
inline constexpr const char* kBundleId = "bundleid";
inline constexpr const char* kLoadADMob = "loadADMob";  ///< the bundleid value of the game's ad requests

}  // namespace message
