/*
 * Turns source files in the content folder into baked outputs and repeats only the work whose
 * inputs have changed. Bake lists a job for each source, removes outputs that no longer have one,
 * and keeps the jobs whose hash differs from the manifest or whose output is missing. Worker
 * threads run these, each job writing only its own files and its own error. The manifest is
 * touched by the calling thread alone, before the workers start and after they are joined. A
 * failing baker leaves a message in its job, so the other jobs still run.
 */
#include "baker.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "hash.h"
#include "model/glb_writer.h"
#include "model/recipe.h"
#include "sound/sound_baker.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

constexpr const char* kManifestName = "manifest.txt";

/// For each output, the hash of everything that it was baked from.
using Manifest = std::map<std::string, std::uint64_t>;

struct Job;

/// One kind of source, and what becomes of it.
struct Rule {
    const char* folder;
    const char* sourceExtension;
    const char* outputExtension;
    void (*bake)(const Job& job, const fs::path& output);
};

// The rule points into kRules, which lives as long as the program. The output path is also the key
// in the manifest. An empty error after Run means success.
struct Job {
    const Rule* rule;
    fs::path source;
    std::vector<fs::path> shared;  ///< The `_` files that the source can see, outermost first.
    std::string output;            ///< Relative to the baked folder.
    std::uint64_t hash = 0;
    std::string error;
};

void BakeModel(const Job& job, const fs::path& output) {
    const std::string bytes = ToGlb(BuildRecipe(job.source, job.shared));
    std::ofstream file(output, std::ios::binary);
    // The flush brings out a failure to write, such as a full disk, while it can still be
    // reported; the stream's destructor would hide it.
    if (!(file << bytes << std::flush)) throw std::runtime_error("cannot write " + output.string());
}

void BakeSprite(const Job& job, const fs::path& output) {
    // The arguments go to the program directly and not through a shell, so spaces in paths need no
    // quoting. The strings are not const because posix_spawnp takes pointers to mutable
    // characters.
    std::string words[] = {"rsvg-convert", "--output", output.string(), fs::absolute(job.source).string()};
    char* const arguments[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments, environ) != 0) {
        throw std::runtime_error("cannot start rsvg-convert");
    }
    int status = 0;
    // A status of 0 means a normal exit with code 0, so this catches error codes and death by a
    // signal alike.
    if (waitpid(child, &status, 0) != child || status != 0) throw std::runtime_error("rsvg-convert cannot draw it");
}

void CopySettings(const Job& job, const fs::path& output) {
    fs::copy_file(job.source, output, fs::copy_options::overwrite_existing);
}

// The slowest kind comes first, so that no core is left with a long job at the end.
constexpr Rule kRules[] = {
    {"sounds", ".yaml", ".wav", [](const Job& job, const fs::path& output) { BakeSound(job.source, output); }},
    {"models", ".yaml", ".glb", BakeModel},
    {"sprites", ".svg", ".png", BakeSprite},
    {"sprites", ".yaml", ".yaml", CopySettings},
};

// The shared list is passed by value, so a folder's `_` files reach its own sources and its
// subfolders but not its siblings. With models/_a.yaml and models/cars/_b.yaml, a source in cars
// sees both and one directly in models sees only _a.
void FindJobs(const Settings& settings, const Rule& rule, const fs::path& folder, std::vector<fs::path> shared,
              std::vector<Job>& jobs) {
    std::vector<fs::path> entries(fs::directory_iterator(settings.contentDir / folder), {});
    // Directory order is unspecified, and the order of shared files goes into the hash, so
    // unsorted entries could cause needless baking.
    std::ranges::sort(entries);
    const auto isShared = [](const fs::path& entry) { return entry.filename().string().starts_with('_'); };
    for (const fs::path& entry : entries) {
        if (isShared(entry) && entry.extension() == rule.sourceExtension) shared.push_back(entry);
    }
    for (const fs::path& entry : entries) {
        fs::path relative = folder / entry.filename();
        // This skips folders that start with `_` too, along with everything in them.
        if (isShared(entry)) continue;
        if (fs::is_directory(entry)) {
            FindJobs(settings, rule, relative, shared, jobs);
        } else if (entry.extension() == rule.sourceExtension) {
            jobs.push_back({&rule, entry, shared, relative.replace_extension(rule.outputExtension).generic_string()});
        }
    }
}

std::vector<Job> FindJobs(const Settings& settings) {
    std::vector<Job> jobs;
    for (const Rule& rule : kRules) {
        if (fs::is_directory(settings.contentDir / rule.folder)) FindJobs(settings, rule, rule.folder, {}, jobs);
    }
    return jobs;
}

std::uint64_t HashInputs(const Job& job, std::uint64_t bakerVersion) {
    // The spaces keep neighbouring numbers apart, so that 1 and 23 don't read like 12 and 3. A new
    // baker version changes every hash and so bakes everything again.
    std::string hashes = fmt::format("{} {}", bakerVersion, HashFile(job.source));
    for (const fs::path& file : job.shared) hashes += fmt::format(" {}", HashFile(file));
    return Hash(hashes);
}

Manifest ReadManifest(const fs::path& bakedDir) {
    Manifest manifest;
    std::ifstream file(bakedDir / kManifestName);
    std::string output;
    // A line holds a hexadecimal hash, a space and the path. Reading the rest of the line keeps
    // paths with spaces whole. A missing manifest gives an empty map, and then everything is
    // baked.
    for (std::uint64_t hash = 0; file >> std::hex >> hash >> std::ws && std::getline(file, output);) {
        manifest[output] = hash;
    }
    return manifest;
}

void WriteManifest(const fs::path& bakedDir, const Manifest& manifest) {
    std::ofstream file(bakedDir / kManifestName);
    for (const auto& [output, hash] : manifest) file << fmt::format("{:016x} {}\n", hash, output);
}

// Needs the full list of jobs. Called after Bake has filtered it, this would delete outputs that
// are merely up to date.
void RemoveOrphans(const fs::path& bakedDir, const std::vector<Job>& jobs, Manifest& manifest) {
    std::erase_if(manifest, [&](const auto& entry) {
        const bool isOrphan = std::ranges::find(jobs, entry.first, &Job::output) == jobs.end();
        if (isOrphan) fs::remove(bakedDir / entry.first);
        return isOrphan;
    });
}

/// Writes beside the output and then renames, so that a running game never reads half a file.
void Run(Job& job, const fs::path& bakedDir) {
    const fs::path output = bakedDir / job.output;
    const fs::path partial = output.string() + ".partial";
    try {
        fs::create_directories(output.parent_path());
        job.rule->bake(job, partial);
        fs::rename(partial, output);
    } catch (const std::exception& error) {
        const std::string source = job.source.string();
        const std::string what = error.what();
        // Names the source once: an error that already begins with its path stays as it is, and
        // any other gets the path in front.
        job.error = what.starts_with(source) ? what : source + ": " + what;
        // An exception leaving a worker thread would end the program, so failures to remove are
        // ignored. The old output goes too, so a failed source doesn't leave a stale result
        // behind.
        std::error_code ignored;
        fs::remove(partial, ignored);
        fs::remove(output, ignored);
    }
}

void RunOnAllCores(std::vector<Job>& jobs, const fs::path& bakedDir) {
    std::atomic<std::size_t> next = 0;
    // hardware_concurrency may return 0, hence at least one worker. The vector is declared after
    // the counter, so it is destroyed first, and its threads are joined while the counter still
    // exists.
    std::vector<std::jthread> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (std::jthread& worker : workers) {
        worker = std::jthread([&] {
            // The atomic increment gives each index to one worker, so no two share a job and no
            // lock is needed.
            for (std::size_t i = next++; i < jobs.size(); i = next++) Run(jobs[i], bakedDir);
        });
    }
}

}  // namespace

std::uint64_t HashFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return Hash(bytes.view());
}

Report Bake(const Settings& settings) {
    fs::create_directories(settings.bakedDir);
    Manifest manifest = ReadManifest(settings.bakedDir);
    std::vector<Job> jobs = FindJobs(settings);
    RemoveOrphans(settings.bakedDir, jobs, manifest);

    for (Job& job : jobs) job.hash = HashInputs(job, settings.bakerVersion);
    std::erase_if(jobs, [&](const Job& job) {
        if (!job.output.starts_with(settings.only)) return true;
        // Looking up an unknown output adds it with hash 0. That entry doesn't linger, because its
        // job then runs and the loop below sets or erases it.
        return manifest[job.output] == job.hash && fs::exists(settings.bakedDir / job.output);
    });
    RunOnAllCores(jobs, settings.bakedDir);

    Report report;
    for (const Job& job : jobs) {
        if (job.error.empty()) {
            manifest[job.output] = job.hash;
            ++report.baked;
        } else {
            // Without an entry, the failed job is tried again at the next bake even if its source
            // hasn't changed.
            manifest.erase(job.output);
            report.errors.push_back(job.error);
        }
    }
    WriteManifest(settings.bakedDir, manifest);
    return report;
}

}  // namespace bake
