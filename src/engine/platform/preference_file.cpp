#include "engine/platform/preference_file.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/base/log.h"
#include "engine/base/text.h"

// The file is a heading, a line for each entry (store, type, key and value between tabs), and a checksum of all that.
namespace engine {
namespace {

namespace fs = std::filesystem;
using Entry = PreferenceStore::Entry;

constexpr std::string_view kHeading = "preferences 1\n";
constexpr std::string_view kPlainStore = "plain";
constexpr std::string_view kSecondaryStore = "secondary";
constexpr std::string_view kTypeNames[std::variant_size_v<Entry>] = {"bool", "int", "long", "float", "double", "text"};

std::string ChecksumLine(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325;  // FNV-1a
    for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3;
    return fmt::format("checksum {:016x}\n", hash);
}

std::string Escape(std::string_view text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "%", "%25"), "\t", "%09"), "\n", "%0a");
}

std::string Unescape(std::string_view text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "%0a", "\n"), "%09", "\t"), "%25", "%");
}

void AppendEntries(std::string& text, std::string_view store, const PreferenceStore::Entries& entries) {
    for (const auto& [key, entry] : entries) {
        const std::string value = std::visit([](const auto& held) { return fmt::to_string(held); }, entry);
        text += fmt::format("{}\t{}\t{}\t{}\n", store, kTypeNames[entry.index()], Escape(key), Escape(value));
    }
}

/// Unlike `ParseFloat`, this takes back the infinities that a store may have been given.
template <class T>
Entry ReadNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) Fail("\"{}\" is not a number", text);
    return value;
}

Entry ReadEntry(std::string_view type, std::string_view value) {
    if (type == "bool") return value == "true";
    if (type == "int") return ReadNumber<int>(value);
    if (type == "long") return ReadNumber<std::int64_t>(value);
    if (type == "float") return ReadNumber<float>(value);
    if (type == "double") return ReadNumber<double>(value);
    if (type == "text") return Unescape(value);
    Fail("\"{}\" is not a type", type);
}

std::string_view CheckedEntryLines(std::string_view text) {
    const std::size_t checksumLength = ChecksumLine({}).size();
    if (!text.starts_with(kHeading) || text.size() < kHeading.size() + checksumLength) Fail("it is not whole");
    const std::string_view checked = text.substr(0, text.size() - checksumLength);
    if (!text.ends_with(ChecksumLine(checked))) Fail("its checksum is wrong");
    return checked.substr(kHeading.size());
}

}  // namespace

PreferenceFile::PreferenceFile(fs::path dataFolder, std::unique_ptr<Disk> disk)
    : folder(std::move(dataFolder)), disk(std::move(disk)) {
    if (folder.empty()) return;
    folderLock.emplace(folder);
    Load();
    writer = std::thread(&PreferenceFile::RunWriter, this);
}

PreferenceFile::~PreferenceFile() {
    if (!writer.joinable()) return;
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    writer.join();
}

void PreferenceFile::SaveIfFlushed() {
    const std::uint64_t flushes = plain.flushCount + secondary.flushCount;
    if (std::exchange(flushesSeen, flushes) != flushes) QueueChanges();
}

void PreferenceFile::SaveAndWait() {
    const auto waitForWriter = [this] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !waiting && !writing; });
    };
    // Whether anything is left to save depends on how a write under way ends.
    waitForWriter();
    QueueChanges();
    waitForWriter();
}

void PreferenceFile::Load() {
    if (LoadOrSetAside(folder / kFileName)) return;
    if (LoadOrSetAside(folder / kLastGoodName)) LogWarning("Using the last good copy of the saved game");
}

bool PreferenceFile::LoadOrSetAside(const fs::path& file) {
    std::error_code ignored;
    if (!fs::exists(file, ignored)) return false;
    try {
        const std::string text = disk->Read(file);
        Snapshot loaded;
        for (const std::string& line : Split(CheckedEntryLines(text), '\n')) {
            if (line.empty()) continue;
            const std::vector<std::string> cells = Split(line, '\t');
            if (cells.size() != 4) Fail("\"{}\" is not an entry", line);
            (cells[0] == kPlainStore ? loaded.plain : loaded.secondary)[Unescape(cells[2])] =
                ReadEntry(cells[1], cells[3]);
        }
        plain.entries = std::move(loaded.plain);
        secondary.entries = std::move(loaded.secondary);
        return true;
    } catch (const Error& error) {
        const fs::path aside = file.string() + std::string(kDamagedSuffix);
        LogError("{} is damaged ({}); setting it aside as {}", file.string(), error.what(), aside.filename().string());
        fs::rename(file, aside, ignored);
        return false;
    }
}

void PreferenceFile::QueueChanges() {
    if (folder.empty()) return;
    const std::uint64_t changes = plain.changeCount + secondary.changeCount;
    const std::lock_guard lock(mutex);
    if (std::exchange(changesQueued, changes) == changes && !lastWriteFailed) return;
    waiting = Snapshot{plain.entries, secondary.entries};
    changed.notify_all();
}

void PreferenceFile::RunWriter() {
    std::unique_lock lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return waiting || stopping; });
        if (!waiting) return;
        const Snapshot snapshot = *std::exchange(waiting, std::nullopt);
        writing = true;
        lock.unlock();
        const bool written = Write(snapshot);
        lock.lock();
        writing = false;
        lastWriteFailed = !written;
        changed.notify_all();
    }
}

bool PreferenceFile::Write(const Snapshot& snapshot) {
    std::string text(kHeading);
    AppendEntries(text, kPlainStore, snapshot.plain);
    AppendEntries(text, kSecondaryStore, snapshot.secondary);
    text += ChecksumLine(text);
    try {
        disk->Replace(folder / kFileName, text, folder / kLastGoodName);
        return true;
    } catch (const Error& error) {
        // Only this thread writes the flag, so it may read it without the lock.
        if (!lastWriteFailed) LogError("Progress is not being saved. {}", error.what());
        return false;
    }
}

}  // namespace engine
