#pragma once

#include <string>

#include "engine/assets/asset.h"

namespace engine {

class Typeface;

/// `{Font: {file: Lato-Bold.ttf}}`: a file in content's `fonts/` folder, or else one that is installed.
class Font : public Asset {
public:
    static constexpr std::string_view kDefaultFile = "LeagueSpartan-Bold.otf";

    static void Describe(TypeBuilder<Font>& type);

    void OnLoaded() override { Face(); }
    /// Lives as long as the application. Throws an `Error` that names the file when it is missing or faulty.
    const Typeface& Face() const;

    std::string file{kDefaultFile};
};

/// The font's typeface; that of the default file for an empty reference.
const Typeface& FaceOf(Ref<Font> font);

}  // namespace engine
