#pragma once
// The folders the item images lie in, shared by the scene whose grid loads them and by the
// carried look, which puts a chosen item back on the girl in a later scene. Item `i` of
// category `c` is folder + c + "/" + i + ".png" (its thumbnail: folder + c + "/small/" + i +
// ".png").
namespace itemfolders {

/// Both girls' make-up items.
inline constexpr const char* kMakeUp = "MakeUpG1/item_";
/// The hair style picker's twelve styles (its one category is 0).
inline constexpr const char* kHairStyles = "HairStyles/item_";

}  // namespace itemfolders
