/*
 * Splits shader text into shared, vertex and fragment source plus a list of pass states. Parse
 * walks the lines once, appending each to the section that the last stage directive chose, and
 * hands the rest of a pass line to ParsePass, which applies its options one by one. Line numbers
 * are kept true to the source throughout.
 */
#include "engine/render/shader_code.h"

#include "engine/base/log.h"

#include <sstream>

namespace engine {
namespace {

bool ApplyOption(PassState& pass, std::string_view option) {
    constexpr std::pair<std::string_view, Blend> kBlends[] = {{"blend=opaque", Blend::Opaque},
                                                              {"blend=alpha", Blend::Alpha},
                                                              {"blend=additive", Blend::Additive},
                                                              {"blend=multiply", Blend::Multiply},
                                                              {"blend=sum", Blend::Sum}};
    for (const auto& [text, blend] : kBlends) {
        if (option != text) continue;
        pass.blend = blend;
        return true;
    }
    // Test keeps the depth test but stops writes; off stops both. A later option of the same kind
    // overrides an earlier one.
    if (option == "depth=write" || option == "depth=test" || option == "depth=off") {
        pass.depthWrite = option == "depth=write";
        pass.depthTest = option != "depth=off";
    } else if (option == "cull=back" || option == "cull=off") {
        pass.cullBack = option == "cull=back";
    } else if (option == "mask=rgba" || option == "mask=rgb" || option == "mask=a") {
        pass.writeColor = option != "mask=a";
        pass.writeAlpha = option != "mask=rgb";
    } else {
        return false;
    }
    return true;
}

PassState ParsePass(std::istream& options, std::string_view shaderName, int lineNumber) {
    PassState pass;
    for (std::string option; options >> option && !option.starts_with("//");) {
        if (!ApplyOption(pass, option)) Fail("{}:{}: unknown pass option '{}'", shaderName, lineNumber, option);
    }
    return pass;
}

}  // namespace

ShaderCode ShaderCode::Parse(std::string_view name, std::string_view source) {
    ShaderCode code{.name = std::string(name)};
    std::string* section = &code.shared;
    std::istringstream lines{std::string(source)};
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        std::istringstream words(line);
        std::string first, directive;
        if (!(words >> first >> directive) || first != "#pragma") {
            *section += line + '\n';
        } else if (directive == "pass") {
            // An empty line takes the directive's place, so the lines after it keep their numbers.
            code.passes.push_back(ParsePass(words, name, lineNumber));
            *section += '\n';
        } else if (directive == "vertex" || directive == "fragment") {
            section = directive == "vertex" ? &code.vertex : &code.fragment;
            *section += fmt::format("#line {}\n", lineNumber + 1);
        } else {
            Fail("{}:{}: unknown directive '{}'", name, lineNumber, directive);
        }
    }
    // The "#line" text alone fills the section, so this tests for the directive, not for code
    // beneath it.
    if (code.fragment.empty()) Fail("{}: a shader needs a '#pragma fragment' section", name);
    if (code.passes.empty()) code.passes.emplace_back();
    return code;
}

}  // namespace engine
