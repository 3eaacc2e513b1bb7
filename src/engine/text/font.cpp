#include "engine/text/font.h"

#include <array>
#include <map>

#include "engine/assets/asset_library.h"
#include "engine/reflection/describe.h"
#include "engine/scene/shared.h"
#include "engine/text/typeface.h"

namespace engine {
namespace {

constexpr std::string_view kFallbackFile = "Lato-Bold.ttf";  ///< It has Greek, Cyrillic and many symbols.
constexpr std::array kInstalledFolders{"/usr/share/fonts/opentype/league-spartan", "/usr/share/fonts/truetype/lato"};

std::filesystem::path FindFontFile(std::string_view file) {
    if (const auto own = Assets().FindFile(std::filesystem::path("fonts") / file)) return *own;
    for (const std::filesystem::path folder : kInstalledFolders) {
        if (exists(folder / file)) return folder / file;
    }
    Fail("the font {} is neither in content's fonts folder nor installed", file);
}

class OpenTypefaces {
public:
    const Typeface& Open(std::string_view file) {
        if (const auto open = typefaces.find(file); open != typefaces.end()) return open->second;
        const Typeface* fallback = file == kFallbackFile ? nullptr : &Open(kFallbackFile);
        return typefaces.try_emplace(std::string(file), FindFontFile(file), fallback).first->second;
    }

private:
    std::map<std::string, Typeface, std::less<>> typefaces;
};

}  // namespace

ENGINE_TYPE(Font);

void Font::Describe(TypeBuilder<Font>& type) {
    type.Field("file", &Font::file);
}

const Typeface& Font::Face() const {
    return Shared<OpenTypefaces>().Open(file);
}

const Typeface& FaceOf(Ref<Font> font) {
    return font ? font->Face() : Shared<OpenTypefaces>().Open(Font::kDefaultFile);
}

}  // namespace engine
