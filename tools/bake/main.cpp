/*
 * Turns the command line into one call of Bake, and its report into messages and an exit status: 0
 * for success, 1 for a failed source or an exception, 2 for wrong usage.
 */
#include <fmt/format.h>

#include "baker.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        fmt::print(stderr, "usage: quorvel-bake CONTENT_DIR BAKED_DIR [PATH_PREFIX]\n");
        return 2;
    }
    try {
        // The running program's own hash serves as the version, so a baker with different bytes
        // bakes everything again.
        const bake::Report report = bake::Bake({.contentDir = argv[1],
                                                .bakedDir = argv[2],
                                                .only = argc > 3 ? argv[3] : "",
                                                .bakerVersion = bake::HashFile("/proc/self/exe")});
        for (const std::string& error : report.errors) fmt::print(stderr, "error: {}\n", error);
        if (report.baked > 0) fmt::print("Baked {} files\n", report.baked);
        return report.errors.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return 1;
    }
}
