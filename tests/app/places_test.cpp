#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "support/sources.h"
#include "support/test_paths.h"

namespace {

// The places are written out in code once, in the table of data/places.h, and every other list of them is made from
// it. A copy falls out of step the day a place is added or the tiers change, so only the lists whose order is fixed by
// something else are written out again, each in a file listed here.
TEST(Places, AreWrittenOutOnlyWhereTheirOrderIsFixedElsewhere) {
    const std::map<std::string, std::string> allowed = {
        {"src/data/environments.h", "the values of Environments"},
        {"src/run/control/quorvel_gameplay_places.cpp", "the names of the values of Environments"},
        {"src/run/control/quorvel_gameplay_cars.cpp", "the order in which the controller looks for the garage's car"},
        {"src/run/enemies/police_behaviour.cpp", "the order of the liveries in the scene data"},
    };
    // A list with nothing nested, by braces, parentheses or brackets; and each place by its member, its name or its
    // postfix, in any case.
    const std::regex list(R"([{(\[][^{}()\[\];]*[})\]])");
    const std::regex places[] = {
        std::regex(R"(\b(europe|eu)\b)", std::regex::icase), std::regex(R"(\b(asia|as)\b)", std::regex::icase),
        std::regex(R"(\b(ny|new york)\b)", std::regex::icase), std::regex(R"(\b(usa|us)\b)", std::regex::icase)};
    std::set<std::string> found;
    for (const char* folder : {"src", "tools"})
        ASSERT_TRUE(std::filesystem::is_directory(test::SourceDir() / folder)) << test::SourceDir() / folder;
    for (const auto& [source, text] :
         test::ReadSources(test::SourceDir(), {test::SourceDir() / "src", test::SourceDir() / "tools"})) {
        const std::string file = std::filesystem::relative(source.path, test::SourceDir()).generic_string();
        for (auto match = std::sregex_iterator(text.begin(), text.end(), list); match != std::sregex_iterator();
             ++match) {
            const std::string items = match->str();
            if (!std::ranges::all_of(places,
                                     [&](const std::regex& place) { return std::regex_search(items, place); })) {
                continue;
            }
            found.insert(file);
            const auto line = std::count(text.begin(), text.begin() + match->position(), '\n') + 1;
            EXPECT_TRUE(allowed.contains(file))
                << file << ":" << line << " writes the places out: make the list from places::kPlaces";
        }
    }
    for (const auto& [file, why] : allowed) {
        EXPECT_TRUE(found.contains(file)) << file << " no longer writes out " << why << ": take it off the list";
    }
}

}  // namespace
