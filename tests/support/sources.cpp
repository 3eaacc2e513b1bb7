/*
 * Asks the checkout's own script which sources there are, and parses its output into paths and
 * kinds. `ListSources` runs the script through a shell and turns any failure into an exception
 * that carries what was printed. `ReadSources` adds each file's text to that list.
 */
#include "support/sources.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace {

// Single quotes stop the shell from reading spaces or `$` in a path. A quote inside has to close
// the text, add an escaped quote and reopen it: it's becomes 'it'\''s'.
std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (const char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::vector<Source> ListSources(const std::filesystem::path& checkout,
                                const std::vector<std::filesystem::path>& folders) {
    std::string command = Quoted(checkout / "tools" / "sources");
    for (const std::filesystem::path& folder : folders) command += " " + Quoted(folder);
    // Joins the error stream to the output, so that the exception below can show the script's
    // complaint.
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("can't run " + command);
    std::string output;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    const int status = pclose(pipe);
    if (status != 0) throw std::runtime_error("tools/sources fails:\n" + output);

    std::vector<Source> sources;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // A line is a kind, a tab and a path: "header", tab, "a.h" gives `a.h` as a header. Any
        // other kind counts as compiled.
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) throw std::runtime_error("tools/sources printed \"" + line + "\"");
        sources.push_back({line.substr(tab + 1), line.substr(0, tab) == "header"});
    }
    return sources;
}

std::vector<std::pair<Source, std::string>> ReadSources(const std::filesystem::path& checkout,
                                                        const std::vector<std::filesystem::path>& folders) {
    std::vector<std::pair<Source, std::string>> read;
    for (Source& source : ListSources(checkout, folders)) {
        std::stringstream text;
        text << std::ifstream(source.path).rdbuf();
        // The text is read before this, as the move empties `source.path`.
        read.emplace_back(std::move(source), text.str());
    }
    return read;
}

}  // namespace test
