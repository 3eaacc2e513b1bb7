#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/xml/xml_reader.h"
#include "data/config/quorvel_data_loader.h"
#include "drive/driver.h"
#include "drive/registry.h"
#include "engine/assets/content_check.h"
#include "engine/platform/settings.h"
#include "engine/reflection/type_info.h"
#include "engine/scene/scene_object.h"
#include "support/sources.h"

namespace drive {
namespace {

engine::ContentReport CheckAndLog(Driver& driver) {
    driver.settings.sceneSet.clear();
    driver.Boot();
    engine::Shared<engine::Settings>();
    engine::ContentReport report = engine::CheckContent();
    for (const std::string& error : report.errors) engine::LogError("{}", error);
    return report;
}

/// Where a sending call names its message: first, or second after the object or manager that it goes to, which may be
/// qualified, a template's or the result of a call (`*QuorvelGameplay::Instance()`).
constexpr std::string_view kSendingCall =
    R"re(\b(?:Send|Broadcast|Tell)\w*\(\s*(?:[\w*&.<>:\-]+(?:\([^(),;]*\))?[\w*&.>:\-]*\s*,\s*)?)re";

/// The names that a file spells out as messages: literals given to a call that sends or tells, names made of literals
/// within one, named constants given to one, and the literals that a function whose name ends in `MessageOf` returns.
/// Each is mapped to the file and line that first spells it.
void ReadSentNames(const std::filesystem::path& file, std::map<std::string, std::string>& sent) {
    static const std::regex kLiteral(std::string(kSendingCall) + R"re("(\w+)")re");
    static const std::regex kConstantUse(std::string(kSendingCall) + R"re((k\w+)\s*[,)])re");
    static const std::regex kStatement(R"re(\b(?:Send|Broadcast|Tell)\w*\([^;]*)re");
    static const std::regex kMadeName(R"re(\bName\s*[({]\s*"(\w+)"\s*[)}])re");
    static const std::regex kConstant(R"re(\b(k\w+)\s*=\s*"(\w+)")re");
    static const std::regex kConstants(R"re(constexpr\s+(?:engine::)?Name\s+[^;]*;)re");
    static const std::regex kTable(R"re(Name\s+\w*MessageOf\([^)]*\)\s*\{([\s\S]*?)\n\})re");
    static const std::regex kReturned(R"re(return\s+"(\w+)")re");

    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    const std::string source = text.str();
    const auto note = [&](const std::string& name, std::ptrdiff_t position) {
        const auto line = 1 + std::count(source.begin(), source.begin() + position, '\n');
        sent.try_emplace(name, fmt::format("{}:{}", file.string(), line));
    };
    const auto each = [&](const std::regex& pattern, const std::string& within, std::ptrdiff_t offset, auto found) {
        for (auto match = std::sregex_iterator(within.begin(), within.end(), pattern); match != std::sregex_iterator();
             ++match) {
            found(*match, offset + match->position());
        }
    };

    std::map<std::string, std::string> constants;
    each(kConstants, source, 0, [&](const std::smatch& declaration, std::ptrdiff_t) {
        each(kConstant, declaration.str(), 0,
             [&](const std::smatch& constant, std::ptrdiff_t) { constants[constant[1]] = constant[2]; });
    });
    each(kLiteral, source, 0, [&](const std::smatch& call, std::ptrdiff_t at) { note(call[1], at); });
    each(kConstantUse, source, 0, [&](const std::smatch& call, std::ptrdiff_t at) {
        if (const auto constant = constants.find(call[1]); constant != constants.end()) note(constant->second, at);
    });
    each(kStatement, source, 0, [&](const std::smatch& statement, std::ptrdiff_t at) {
        each(kMadeName, statement.str(), at,
             [&](const std::smatch& made, std::ptrdiff_t where) { note(made[1], where); });
    });
    each(kTable, source, 0, [&](const std::smatch& table, std::ptrdiff_t at) {
        each(kReturned, table[1].str(), at + table.position(1) - table.position(),
             [&](const std::smatch& returned, std::ptrdiff_t where) { note(returned[1], where); });
    });
}

/// What the sources of a checkout spell out: the names that they send, and the handlers that they register.
struct Written {
    std::map<std::string, std::string> sent;        ///< Each with the first place that sends it.
    std::map<std::string, std::string> registered;  ///< Each with the first place that registers it.
    std::set<std::string> named;  ///< Any name that code, content or a play script spells out, but a registration.
};

std::string Text(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

/// The checkout is the folder that holds the sources; tools/sources says which of its files they are.
Written ReadCheckout(const std::filesystem::path& folder) {
    const std::filesystem::path checkout = std::filesystem::absolute(folder).lexically_normal().parent_path();
    if (!std::filesystem::is_regular_file(checkout / "tools" / "sources"))
        engine::Fail("{} holds no tools/sources: give the src folder of a checkout", checkout.string());
    static const std::regex kRegistered(R"re(\.Method\(\s*"(\w+)")re");
    static const std::regex kWord(R"re([A-Za-z_]\w*)re");
    // Where a function's name stands after a type, with or without its class, it is declared or defined there, not
    // used.
    static const std::regex kDeclaration(
        R"re((?:^|[\s(,])(?!return\b|else\b|new\b|throw\b|case\b|co_return\b)[\w:<>]*\w>?[*&]*\s+[*&]*(?:\w+::)*$)re");
    Written written;
    for (const test::Source& source : test::ListSources(checkout, {folder})) {
        ReadSentNames(source.path, written.sent);
        const std::string text = Text(source.path);
        if (text.find("ExcuseUnsent({") != std::string::npos) continue;  // An excuse names nothing.
        std::istringstream lines(text);
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            if (const std::size_t comment = line.find("//"); comment != std::string::npos) line.resize(comment);
            std::smatch registered;
            if (std::regex_search(line, registered, kRegistered)) {
                for (auto match = std::sregex_iterator(line.begin(), line.end(), kRegistered);
                     match != std::sregex_iterator(); ++match) {
                    written.registered.try_emplace((*match)[1], fmt::format("{}:{}", source.path.string(), number));
                }
                continue;
            }
            for (auto word = std::sregex_iterator(line.begin(), line.end(), kWord); word != std::sregex_iterator();
                 ++word) {
                const std::size_t after = line.find_first_not_of(' ', word->position() + word->length());
                const bool called = after != std::string::npos && line[after] == '(';
                if (called && std::regex_search(line.substr(0, word->position()), kDeclaration)) continue;
                written.named.insert(word->str());
            }
        }
    }
    // Content wires calls and sends messages by name, and play scripts send them.
    for (const char* place : {"content", "tests", "tools"}) {
        if (!std::filesystem::is_directory(checkout / place)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(checkout / place)) {
            const std::string extension = entry.path().extension();
            if (extension != ".yaml" && extension != ".play") continue;
            const std::string text = Text(entry.path());
            for (auto word = std::sregex_iterator(text.begin(), text.end(), kWord); word != std::sregex_iterator();
                 ++word) {
                written.named.insert(word->str());
            }
        }
    }
    return written;
}

/// Logs each name that the code sends, no type hears and the game doesn't excuse (app/unheard_messages.cpp), and each
/// excuse that has become untrue; and the same for each handler that the code registers and nothing sends.
int CheckMessages(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) engine::Fail("There is no source folder {}", folder.string());
    const Written written = ReadCheckout(folder);
    const std::map<std::string, std::string>& sent = written.sent;
    const std::vector<std::string> excuses = engine::ExcusedUnheard();
    const std::set<std::string> excused(excuses.begin(), excuses.end());
    int faults = 0;
    for (const auto& [name, where] : sent) {
        if (engine::AnyTypeHandles(name) == !excused.contains(name)) continue;
        if (excused.contains(name)) {
            engine::LogError("{}: '{}' is excused as unheard, but a type hears it now", where, name);
        } else {
            engine::LogError("{}: no type hears the message '{}'", where, name);
        }
        ++faults;
    }
    for (const std::string& name : excused) {
        if (sent.contains(name)) continue;
        engine::LogError("'{}' is excused as unheard, but nothing sends it any more", name);
        ++faults;
    }

    const std::vector<std::string> leftUnsent = engine::ExcusedUnsent();
    const std::set<std::string> unsent(leftUnsent.begin(), leftUnsent.end());
    for (const auto& [name, where] : written.registered) {
        const bool isNamed = written.named.contains(name) || sent.contains(name);
        if (isNamed != unsent.contains(name)) continue;
        if (isNamed) {
            engine::LogError("{}: '{}' is excused as unsent, but something sends it now", where, name);
        } else {
            engine::LogError("{}: the handler '{}' is registered, but no code, content or play script sends it", where,
                             name);
        }
        ++faults;
    }
    for (const std::string& name : unsent) {
        if (written.registered.contains(name)) continue;
        engine::LogError("'{}' is excused as unsent, but no type registers it any more", name);
        ++faults;
    }
    return faults;
}

/// Whether a brace of `text` is part of none of the `placeholders` (`{0.`, `{{0}}`): a filler replaces `{0}` whole, so
/// any other brace would be shown as it stands.
bool HoldsStrayBrace(const std::string& text, const std::regex& placeholders) {
    return std::regex_replace(text, placeholders, "").find_first_of("{}") != std::string::npos;
}

/// Logs each text of the content whose placeholders no value fills: a brace that is part of none, one that is no
/// number (`{O}`), numbers that don't run from `{0}` up, as each value fills the next, a text beside a component that
/// fills one pattern (`ReplacePattern`), which must hold that pattern and no other, and a text that numbers past the
/// values that its field is filled with.
int CheckPlaceholders(const std::filesystem::path& content) {
    static const std::regex kQuoted(R"re("((?:[^"\\\n]|\\.)*)")re");
    static const std::regex kPlaceholder(R"re(\{([^{}\s:,]*)\})re");
    static const std::regex kPattern(R"re(ReplacePattern:\s*"(\{\d+\})")re");
    static const std::regex kPatternKey(R"re(ReplacePattern:\s*$)re");
    static const std::regex kKey(R"re((\w+):\s*$)re");
    // The texts that a component fills with a known number of values: a question before a spend gets the price, its
    // currency and what it buys (`SpendQuestionText`), whether set on the component or on the price button's template.
    static const std::map<std::string, int, std::less<>> kFilledWith{{"questionText", 3}, {"question", 3}};
    int faults = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".yaml") continue;
        std::vector<std::string> lines;
        std::istringstream text(Text(entry.path()));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        for (std::size_t number = 0; number < lines.size(); ++number) {
            const std::string& line = lines[number];
            const std::string where = fmt::format("{}:{}", entry.path().string(), number + 1);
            // The pattern that a component of the same object fills, on the text's line or one of the next of the
            // object's own: not once the object has closed or the next item of its list begins.
            std::string filled;
            const std::size_t start = line.find_first_not_of(' ');
            for (std::size_t next = number; next < lines.size() && next < number + 6; ++next) {
                const std::size_t first = lines[next].find_first_not_of(' ');
                if (first == std::string::npos) continue;
                if (next > number && (first < start || (lines[next][first] == '-' && first <= start))) break;
                std::smatch pattern;
                if (std::regex_search(lines[next], pattern, kPattern)) {
                    filled = pattern[1];
                    break;
                }
            }
            for (auto quoted = std::sregex_iterator(line.begin(), line.end(), kQuoted);
                 quoted != std::sregex_iterator(); ++quoted) {
                const std::string value = (*quoted)[1];
                if (std::regex_search(line.substr(0, quoted->position()), kPatternKey)) continue;
                if (HoldsStrayBrace(value, kPlaceholder)) {
                    engine::LogError(
                        "{}: \"{}\" holds a brace that is no placeholder: placeholders are {{0}}, {{1}}...", where,
                        value);
                    ++faults;
                    continue;
                }
                std::set<int> numbers;
                bool other = false;
                for (auto placeholder = std::sregex_iterator(value.begin(), value.end(), kPlaceholder);
                     placeholder != std::sregex_iterator(); ++placeholder) {
                    const std::string inside = (*placeholder)[1];
                    if (inside.empty() || !std::ranges::all_of(inside, [](char c) { return std::isdigit(c); })) {
                        engine::LogError(
                            "{}: \"{}\" holds {{{}}}, which no value fills: placeholders are {{0}}, {{1}}...", where,
                            value, inside);
                        ++faults;
                        other = true;
                        continue;
                    }
                    numbers.insert(std::stoi(inside));
                }
                if (other || numbers.empty()) continue;
                std::smatch key;
                const std::string before = line.substr(0, quoted->position());
                if (std::regex_search(before, key, kKey)) {
                    const auto values = kFilledWith.find(key[1].str());
                    if (values != kFilledWith.end() && *numbers.rbegin() >= values->second) {
                        engine::LogError("{}: \"{}\" holds {{{}}}, but its {} is filled at {{0}} to {{{}}} only", where,
                                         value, *numbers.rbegin(), values->first, values->second - 1);
                        ++faults;
                        continue;
                    }
                }
                if (!filled.empty()) {
                    if (numbers.size() != 1 || fmt::format("{{{}}}", *numbers.begin()) != filled) {
                        engine::LogError("{}: \"{}\" is filled at {}, which it must hold alone", where, value, filled);
                        ++faults;
                    }
                } else if (*numbers.rbegin() != static_cast<int>(numbers.size()) - 1) {
                    engine::LogError("{}: \"{}\" skips a placeholder: its values fill {{0}} and on, in turn", where,
                                     value);
                    ++faults;
                }
            }
        }
    }
    return faults;
}

std::filesystem::path TranslationsFile(const std::filesystem::path& content) {
    return content / "config" / QuorvelDataLoader::localizationFile;
}

/// Calls `found` with each text of each locale of the content's translations.xml.
template <class Found>
void EachTranslation(const std::filesystem::path& content, Found found) {
    const std::filesystem::path file = TranslationsFile(content);
    Qel::XML::XMLNode root;
    try {
        root = Qel::XML::XMLReader::read(Text(file));
    } catch (const engine::Error& error) {
        engine::Fail("{}: {}", file.string(), error.what());
    }
    for (const Qel::XML::XMLNode& document : root.children) {
        for (const Qel::XML::XMLNode& locale : document.children) {
            for (const Qel::XML::XMLNode& text : locale.children) found(text);
        }
    }
}

/// Logs each translation that holds a brace of no placeholder `{0}`, `{1}`...
int CheckTranslationBraces(const std::filesystem::path& content) {
    static const std::regex kNumbered(R"re(\{\d+\})re");
    int faults = 0;
    EachTranslation(content, [&](const Qel::XML::XMLNode& text) {
        if (!HoldsStrayBrace(text.cdata, kNumbered)) return;
        engine::LogError("{}:{}: \"{}\" holds a brace that is no placeholder: placeholders are {{0}}, {{1}}...",
                         TranslationsFile(content).string(), text.line, text.cdata);
        ++faults;
    });
    return faults;
}

/// Logs each fault of the content's config.xml, and of each patch that a scene reads over it (`ConfigurationPatch`),
/// read as strictly as the game can read them: an attribute that the game doesn't read, or one that it reads without a
/// default of its own and the file lacks.
int CheckConfiguration(const std::filesystem::path& content) {
    static const std::regex kPatch(R"re(ConfigurationPatch:\s*\{\s*text:\s*\$config/([\w./-]+))re");
    std::vector<std::pair<std::filesystem::path, bool>> files{
        {content / "config" / QuorvelDataLoader::configurationFile, false}};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".yaml") continue;
        const std::string text = Text(entry.path());
        for (auto patch = std::sregex_iterator(text.begin(), text.end(), kPatch); patch != std::sregex_iterator();
             ++patch) {
            files.emplace_back(content / "config" / (*patch)[1].str(), true);
        }
    }
    int faults = 0;
    for (const auto& [file, patch] : files) {
        for (const std::string& fault : QuorvelDataLoader::ConfigurationFaults(Text(file), file.string(), patch)) {
            engine::LogError("{}", fault);
            ++faults;
        }
    }
    return faults;
}

/// The keys that some locale of translations.xml defines.
std::set<std::string, std::less<>> DefinedKeys(const std::filesystem::path& content) {
    std::set<std::string, std::less<>> keys;
    EachTranslation(content, [&](const Qel::XML::XMLNode& text) { keys.insert(text.tagName); });
    return keys;
}

/// Each literal that stands directly within the parentheses of a call that begins at `open`, with its position:
/// both sides of a choice, but nothing given to a call nested in it. With `skipFirst`, not the first argument.
std::vector<std::pair<std::string, std::size_t>> ArgumentLiterals(const std::string& source, std::size_t open,
                                                                  bool skipFirst) {
    std::vector<std::pair<std::string, std::size_t>> literals;
    int depth = 0;
    bool first = true;
    for (std::size_t at = open; at < source.size(); ++at) {
        const char c = source[at];
        if (c == '"') {
            std::size_t end = at + 1;
            while (end < source.size() && source[end] != '"' && source[end] != '\n') end += source[end] == '\\' ? 2 : 1;
            if (depth == 1 && !(skipFirst && first)) literals.emplace_back(source.substr(at + 1, end - at - 1), at);
            at = end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            break;
        } else if (c == ',' && depth == 1) {
            first = false;
        } else if (c == ';' || c == '{') {
            break;  // A definition, or a call left open: no argument here.
        }
    }
    return literals;
}

/// Logs each key that code or content asks to translate and no locale defines: a literal given to `Translate`,
/// `GetLocaleString` or `GetLocaleStringWithLocale` (after its locale) under `folder`, and the name that content gives
/// a car (`nameKey`, `carName`). A key built at run time, with a `{` in it, is left to the tests; and one with a space
/// could be no tag of translations.xml, so it is words meant to be shown as they stand where nothing translates them.
int CheckLocaleKeys(const std::filesystem::path& checkout, const std::filesystem::path& folder) {
    static const std::regex kCall(R"re(\b(Translate|GetLocaleString|GetLocaleStringWithLocale)\s*\()re");
    static const std::regex kContentKey(R"re(\b(?:nameKey|carName):\s*"?([A-Za-z_]\w*)"?)re");
    const std::set<std::string, std::less<>> defined = DefinedKeys(checkout / "content");
    int faults = 0;
    const auto judge = [&](const std::filesystem::path& file, const std::string& text, const std::string& key,
                           std::size_t position) {
        if (key.find_first_of("{ ") != std::string::npos || key == "null" || defined.contains(key)) return;
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n');
        engine::LogError("{}:{}: no locale defines the key '{}'", file.string(), line, key);
        ++faults;
    };
    for (const test::Source& source : test::ListSources(checkout, {folder})) {
        const std::string text = Text(source.path);
        for (auto call = std::sregex_iterator(text.begin(), text.end(), kCall); call != std::sregex_iterator();
             ++call) {
            const std::size_t open = call->position() + call->length() - 1;
            for (const auto& [key, at] : ArgumentLiterals(text, open, (*call)[1] == "GetLocaleStringWithLocale"))
                judge(source.path, text, key, at);
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(checkout / "content")) {
        if (entry.path().extension() != ".yaml") continue;
        const std::string text = Text(entry.path());
        for (auto key = std::sregex_iterator(text.begin(), text.end(), kContentKey); key != std::sregex_iterator();
             ++key) {
            judge(entry.path(), text, (*key)[1], key->position());
        }
    }
    return faults;
}

void CheckContent(Driver& driver, const Arguments& arguments) {
    const engine::ContentReport report = CheckAndLog(driver);
    int unheard = 0;
    if (arguments.Count()) {
        unheard += CheckMessages(arguments[0]);
        const std::filesystem::path checkout = std::filesystem::absolute(arguments[0]).lexically_normal().parent_path();
        unheard += CheckPlaceholders(checkout / "content");
        unheard += CheckTranslationBraces(checkout / "content");
        unheard += CheckConfiguration(checkout / "content");
        unheard += CheckLocaleKeys(checkout, arguments[0]);
    }
    fmt::print("Checked {} files: {} error(s)\n", report.filesChecked, report.errors.size() + unheard);
}

void ListTypes(Driver& driver, const Arguments&) {
    engine::ContentReport report = CheckAndLog(driver);
    for (const engine::TypeInfo* type : engine::RegisteredTypes()) {
        const bool isAsset = type->family == engine::TypeInfo::Family::Asset;
        fmt::print("{:>6}  {:<9}  {}\n", report.placementsByType[type->qualifiedName], isAsset ? "asset" : "component",
                   type->qualifiedName);
    }
}

void DescribeTypes(Driver&, const Arguments& arguments) {
    for (std::size_t i = 0; i < arguments.Count(); ++i) {
        const engine::TypeInfo* type = engine::FindType(arguments[i]);
        if (!type) engine::Fail("There is no type {}", arguments[i]);
        fmt::print("{}\n  fields:", type->qualifiedName);
        for (const engine::FieldInfo& field : type->fields) fmt::print(" {}", field.name.Text());
        fmt::print("\n  methods:");
        for (const auto& method : type->methods) fmt::print(" {}/{}", method.name.Text(), method.parameters.size());
        fmt::print("\n");
    }
}

}  // namespace

DRIVE_COMMAND("check-content [SOURCES]",
              "Builds every scene, template and asset, and reports each fault; given the source folder, also each "
              "message that its code sends to no type, each text's braces, config.xml read strictly, and each locale "
              "key that is asked for and that no locale defines.",
              CheckContent);
DRIVE_COMMAND("types", "Lists the registered types, with how often content places each.", ListTypes);
DRIVE_COMMAND("describe TYPE...", "Lists a type's fields, and its methods with their argument counts.", DescribeTypes);

}  // namespace drive
