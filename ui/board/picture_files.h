#pragma once

// The pictures the game reads by name from the obr folder of its working directory, and which
// texture strips each colour scheme uses. Plain C++ on purpose: the window, the art generator
// that draws these files and the tests all take the names from here.

#include <array>
#include <string>
#include <string_view>

namespace pelmo {

// The folder prefix of every path below; the art tool writes the files under its own
// output folder, so it takes the names without it (see InPictureFolder).
inline constexpr std::string_view kPictureFolder = "obr/";

inline constexpr const char* kSidePanelFile = "obr/bok.jpg";
inline constexpr const char* kSpriteSheetFile = "obr/figurky.png";

// Texture strips, 16 tiles of 100 × 100 side by side; [1..6], slot 0 unused.
inline constexpr std::array<const char*, 7> kTextureFiles{
    "",
    "obr/textury/biela.jpg",
    "obr/textury/cervena.jpg",
    "obr/textury/cierna1.jpg",
    "obr/textury/cierna2.jpg",
    "obr/textury/hneda.jpg",
    "obr/textury/seda.jpg",
};

// Every picture the game loads by name, in the order start-up reports them.
inline constexpr std::array<const char*, 8> kLoadedPictureFiles{
    kSidePanelFile,   kTextureFiles[1], kTextureFiles[2], kTextureFiles[3],
    kTextureFiles[4], kTextureFiles[5], kTextureFiles[6], kSpriteSheetFile,
};

// A path above without its folder prefix: "obr/textury/biela.jpg" → "textury/biela.jpg".
constexpr const char* InPictureFolder(const char* path) {
    return std::string_view(path).starts_with(kPictureFolder) ? path + kPictureFolder.size() : path;
}

// The picture's variant at twice the resolution, beside it: "obr/figurky.png" becomes
// "obr/figurky@2x.png". It has the same layout with every length doubled.
inline std::string HiresVariant(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    std::string name(path.substr(0, dot));
    name += "@2x";
    if (dot != std::string_view::npos) {
        name += path.substr(dot);
    }
    return name;
}

// The texture pair of a colour scheme: indices into kTextureFiles. Light and dark are 0 for a
// scheme outside 1..4, which has no textures.
struct TexturePair {
    int Light = 0;
    int Dark = 0;
};

constexpr TexturePair TexturesOfScheme(int colorScheme) {
    switch (colorScheme) {
    case 1:
        return {1, 3};
    case 2:
        return {6, 4};
    case 3:
        return {2, 4};
    case 4:
        return {5, 4};
    default:
        return {};
    }
}

} // namespace pelmo
