/*
 * Reads a YAML file into a tree of Values, each stamped with its file and line so that later
 * errors can point at it. Load parses the file and Convert copies its nodes recursively, so
 * nothing of the YAML library remains in the result.
 */
#include "model/value.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <cmath>

namespace bake {
namespace {

std::optional<float> ParseNumber(std::string_view word) {
    if (word == "true") return 1.0f;
    if (word == "false") return 0.0f;
    float number = 0;
    const auto [end, error] = std::from_chars(word.begin(), word.end(), number);
    // The whole word must be a number, so "1.5m" stays a word. from_chars also accepts "inf" and
    // "nan", which are turned down here.
    if (error != std::errc() || end != word.end() || !std::isfinite(number)) return std::nullopt;
    return number;
}

Value Convert(const YAML::Node& node, const std::string& file) {
    Value value{.place = fmt::format("{}:{}", file, node.Mark().line + 1)};
    if (node.IsSequence()) {
        value.kind = Value::Kind::List;
        for (const YAML::Node& item : node) value.items.push_back(Convert(item, file));
    } else if (node.IsMap()) {
        value.kind = Value::Kind::Map;
        for (const auto& entry : node) {
            Value item = Convert(entry.second, file);
            item.key = entry.first.Scalar();
            // Checked before the entry is added, or it would find itself.
            if (value.Find(item.key)) item.Fail(fmt::format("'{}' is given twice", item.key));
            value.items.push_back(std::move(item));
        }
    } else if (node.IsScalar()) {
        value.word = node.Scalar();
        value.number = ParseNumber(value.word);
    }
    return value;
}

}  // namespace

Value Value::Load(const std::filesystem::path& file) {
    try {
        return Convert(YAML::LoadFile(file.string()), file.string());
    } catch (const YAML::Exception& error) {
        // Only the library's own errors need a place added; those from Fail pass through with
        // theirs.
        throw std::runtime_error(fmt::format("{}:{}: {}", file.string(), error.mark.line + 1, error.msg));
    }
}

const Value* Value::Find(std::string_view name) const {
    for (const Value& item : items) {
        if (item.key == name) return &item;
    }
    return nullptr;
}

void Value::Fail(std::string_view problem) const {
    throw std::runtime_error(fmt::format("{}: {}", place, problem));
}

}  // namespace bake
