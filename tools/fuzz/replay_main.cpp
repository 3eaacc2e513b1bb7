// The short form of fuzzing, for any compiler: every kept input, whole, cut short and with a byte changed.

#include <fmt/format.h>

#include <filesystem>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "fuzz/targets.h"

namespace {

namespace fs = std::filesystem;

// Walks a folder of folders, each named for the target that its files are fed to. Whether a
// damaged variant is accepted doesn't matter; an exception that leaves the target ends the run
// with a failing exit code. Each file that isn't empty is fed 81 times: once whole, then 40 times
// cut and 40 times changed.
constexpr int kVariantsEach = 40;

void Replay(fuzz::Target& target, const fs::path& file) {
    fmt::print(stderr, "{}\n", file.string());
    const std::string input = engine::ReadFile(file);
    const bool accepted = target.Feed(input);
    if (file.filename().string().starts_with("sound") && !accepted) engine::Fail("a sound input was refused");

    // Seeding anew for each file gives it the same variants at every run, whatever other files are
    // there.
    engine::RandomSource random(1);
    for (int variant = 0; variant < kVariantsEach && !input.empty(); ++variant) {
        const int place = random.Int(0, static_cast<int>(input.size()));
        target.Feed(input.substr(0, place));
        std::string changed = input;
        changed[place] = static_cast<char>(random.Int(0, 256));
        target.Feed(changed);
    }
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 2) engine::Fail("Usage: quorvel-fuzz FOLDER, which has a folder of inputs for each target");
    for (const fs::path& folder : fs::directory_iterator(argv[1])) {
        // Made inside the loop, so that one target is gone before the next is made.
        const auto target = fuzz::MakeTarget(folder.filename().string());
        for (const fs::path& file : fs::directory_iterator(folder)) Replay(*target, file);
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "quorvel-fuzz: {}\n", error.what());
    return EXIT_FAILURE;
}
