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

/// Why something at a save's name can't be one: a folder, a link, a device or a pipe there would stop every save, or
/// be taken for a save that it is not.
std::string NotAFile(fs::file_type type) {
    if (type == fs::file_type::directory) return "it is a folder";
    if (type == fs::file_type::symlink) return "it is a link";
    return "it is not a regular file";
}

/// Why `text` is no whole save; none when it is one.
std::optional<std::string_view> WhyNotWhole(std::string_view text) {
    const std::size_t checksumLength = ChecksumLine({}).size();
    if (!text.starts_with(kHeading) || text.size() < kHeading.size() + checksumLength) return "it is not whole";
    const std::string_view checked = text.substr(0, text.size() - checksumLength);
    if (!text.ends_with(ChecksumLine(checked))) return "its checksum is wrong";
    return std::nullopt;
}

/// The entry lines of a whole save. The checksum is of the bytes that the game writes, whose lines end in a line feed
/// alone; a save copied by tools that put a carriage return before each line feed is whole once those are taken out
/// again. A text may end in a carriage return of its own, so the file as it stands is tried first.
std::string CheckedEntryLines(std::string_view text) {
    std::string whole(text);
    std::optional<std::string_view> damage = WhyNotWhole(whole);
    if (damage && text.find("\r\n") != text.npos) {
        whole = ReplaceAll(text, "\r\n", "\n");
        damage = WhyNotWhole(whole);
    }
    if (damage) Fail("{}", *damage);
    return whole.substr(kHeading.size(), whole.size() - kHeading.size() - ChecksumLine({}).size());
}

}  // namespace

std::string PreferenceFile::Sealed(std::string_view entryLines) {
    std::string text = fmt::format("{}{}", kHeading, entryLines);
    return text + ChecksumLine(text);
}

PreferenceFile::PreferenceFile(fs::path dataFolder, std::unique_ptr<Disk> disk, std::shared_ptr<WorkerThread> writer)
    : folder(std::move(dataFolder)), disk(std::move(disk)), writer(std::move(writer)) {
    if (folder.empty()) return;
    Lock();
    Load();
    if (saving && !this->writer) this->writer = std::make_shared<WorkerThread>();
}

PreferenceFile::~PreferenceFile() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !writerBusy; });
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

bool PreferenceFile::SavePending() const {
    if (plain.flushCount + secondary.flushCount != flushesSeen) return true;
    const std::lock_guard lock(mutex);
    return writerBusy;
}

std::vector<std::string> PreferenceFile::TakeNotices() {
    const std::lock_guard lock(mutex);
    return std::exchange(notices, {});
}

void PreferenceFile::Lock() {
    try {
        folderLock.emplace(disk->Lock(folder));
    } catch (const FolderInUse&) {
        throw;
    } catch (const Error& error) {
        // Without the lock a second copy of the game could save over this one's progress.
        LogError("{}", error.what());
        StopSaving(fmt::format("the folder {} can't be opened", FolderName()));
    }
}

void PreferenceFile::Load() {
    if (TakeCutShortSave()) return;
    if (LoadOrSetAside(folder / kFileName) == Found::Whole) return;
    if (LoadOrSetAside(folder / kLastGoodName) == Found::Whole)
        LogWarning("Using the last good copy of the saved game");
}

std::optional<fs::file_type> PreferenceFile::Look(const fs::path& file) {
    try {
        return disk->TypeOf(file);
    } catch (const Error& unseen) {
        LogError("{}; it is left as it is", unseen.what());
        StopSaving(fmt::format("a save in {} can't be read", FolderName()));
        return std::nullopt;
    }
}

void PreferenceFile::ClearTheWay(const fs::path& file) {
    const std::optional<fs::file_type> type = Look(file);
    if (type && *type != fs::file_type::not_found && *type != fs::file_type::regular) SetAside(file, NotAFile(*type));
}

PreferenceFile::Found PreferenceFile::LoadOrSetAside(const fs::path& file) {
    const std::optional<fs::file_type> type = Look(file);
    if (!type) return Found::Unreadable;
    if (*type == fs::file_type::not_found) return Found::Nothing;
    if (*type != fs::file_type::regular) {
        SetAside(file, NotAFile(*type));
        return Found::Damaged;
    }
    std::string text;
    try {
        text = disk->Read(file, kMaxFileBytes);
    } catch (const Error& unreadable) {
        LogError("{}; it is left as it is", unreadable.what());
        StopSaving(fmt::format("a save in {} can't be read", FolderName()));
        return Found::Unreadable;
    }
    try {
        Take(ReadEntries(file, text));
        return Found::Whole;
    } catch (const Error& damage) {
        SetAside(file, damage.what());
        return Found::Damaged;
    }
}

PreferenceFile::Snapshot PreferenceFile::ReadEntries(const fs::path& file, std::string_view text) {
    Snapshot loaded;
    for (const std::string& line : Split(CheckedEntryLines(text), '\n')) {
        if (line.empty()) continue;
        // The checksum is right, so the file is as it was written: one entry that this game can't take costs that
        // entry, not the whole profile.
        const std::vector<std::string> cells = Split(line, '\t');
        try {
            if (cells.size() != 4) Fail("it is not an entry");
            if (cells[0] != kPlainStore && cells[0] != kSecondaryStore) Fail("\"{}\" is not a store", cells[0]);
            (cells[0] == kPlainStore ? loaded.plain : loaded.secondary)[Unescape(cells[2])] =
                ReadEntry(cells[1], cells[3]);
        } catch (const Error& error) {
            LogError("{}: the entry \"{}\" is left out: {}", file.string(), cells.size() == 4 ? cells[2] : line,
                     error.what());
        }
    }
    return loaded;
}

void PreferenceFile::Take(Snapshot loaded) {
    plain.entries = std::move(loaded.plain);
    secondary.entries = std::move(loaded.secondary);
    written = Snapshot{plain.entries, secondary.entries};
}

void PreferenceFile::StoreChanges::Take(PreferenceStore& store) {
    if (std::exchange(store.clearedAll, false)) {
        clearedAll = true;
        entries.clear();
    }
    for (const std::string& key : store.changedKeys) {
        const auto found = store.entries.find(key);
        entries[key] = found == store.entries.end() ? std::nullopt : std::optional(found->second);
    }
    store.changedKeys.clear();
}

void PreferenceFile::StoreChanges::ApplyTo(PreferenceStore::Entries& all) const {
    if (clearedAll) all.clear();
    for (const auto& [key, entry] : entries) {
        if (entry) {
            all.insert_or_assign(key, *entry);
        } else {
            all.erase(key);
        }
    }
}

std::optional<std::string> PreferenceFile::DamageOf(const fs::path& file, fs::file_type type) const {
    if (type != fs::file_type::regular) return NotAFile(type);
    try {
        CheckedEntryLines(disk->Read(file, kMaxFileBytes));
        return std::nullopt;
    } catch (const Error& damage) {
        return damage.what();
    }
}

fs::path PreferenceFile::PlaceForTheOldSave() {
    const fs::path file = folder / kFileName;
    const std::optional<fs::file_type> type = Look(file);
    if (!type || *type == fs::file_type::not_found) return {};
    const std::optional<std::string> damage = DamageOf(file, *type);
    if (!damage) {
        ClearTheWay(folder / kLastGoodName);
        return folder / kLastGoodName;
    }
    // Damaged since it was read, or something else put in its place: it must not push out the last good copy.
    const std::optional<fs::path> aside = FreeDamagedName(file);
    LogError("{} is damaged ({}); {}", file.string(), *damage,
             aside ? fmt::format("setting it aside as {}", aside->filename().string())
                   : fmt::format("it is replaced, as {} damaged copies are kept already", kMaxDamagedCopies));
    if (aside) Tell(fmt::format("A damaged save was set aside in {}", FolderName()));
    return aside.value_or(fs::path());
}

bool PreferenceFile::TakeCutShortSave() {
    const fs::path file = folder / kFileName;
    const fs::path cutShort = CutShortName();
    const std::optional<fs::file_type> type = Look(cutShort);
    if (!type || *type == fs::file_type::not_found) return false;
    if (*type != fs::file_type::regular) {
        SetAside(cutShort, NotAFile(*type));
        return false;
    }
    std::string text;
    try {
        text = disk->Read(cutShort, kMaxFileBytes);
    } catch (const Error& unreadable) {
        // It may be the newest whole copy: the next save must not remove it.
        LogError("{}; it is left as it is", unreadable.what());
        StopSaving(fmt::format("a save in {} can't be read", FolderName()));
        return false;
    }
    try {
        Take(ReadEntries(cutShort, text));
    } catch (const Error&) {
        return false;  // Cut short while it was being written: the save before it holds the progress.
    }
    LogWarning("Using {}: that save was written whole, and only its last step, taking its place, was cut short",
               cutShort.string());
    if (!saving) return true;
    // Ends the save as it would have ended, so that the next one can't remove the newest copy before it has landed.
    try {
        const fs::path old = PlaceForTheOldSave();
        if (!saving) return true;
        if (!old.empty()) disk->Rename(file, old);
        disk->Rename(cutShort, file);
    } catch (const Error& failure) {
        LogError("{}; {} is left as it is", failure.what(), cutShort.string());
        StopSaving(fmt::format("a save in {} can't be put in its place", FolderName()));
        return true;
    }
    try {
        disk->SyncFolder(folder);
    } catch (const Error& failure) {
        LogWarning("{}; a power cut may bring back the save before {}", failure.what(), cutShort.string());
    }
    return true;
}

void PreferenceFile::SetAside(const fs::path& file, std::string_view damage) {
    if (!saving) {
        // Nothing is written to a folder that is out of reach: another copy of the game may be using it.
        LogError("{} is damaged ({}); it is left as it is", file.string(), damage);
        return;
    }
    const std::optional<fs::path> aside = FreeDamagedName(file);
    if (!aside) {
        LogError("{} is damaged ({}); it is left as it is, as {} damaged copies are kept already", file.string(),
                 damage, kMaxDamagedCopies);
        StopSaving(fmt::format("{} holds too many damaged saves", FolderName()));
        return;
    }
    try {
        disk->Rename(file, *aside);
    } catch (const Error& error) {
        LogError("{} is damaged ({}), and can't be set aside: {}", file.string(), damage, error.what());
        StopSaving(fmt::format("a damaged save in {} can't be set aside", FolderName()));
        return;
    }
    LogError("{} is damaged ({}); setting it aside as {}", file.string(), damage, aside->filename().string());
    Tell(fmt::format("A damaged save was set aside in {}", FolderName()));
}

std::optional<fs::path> PreferenceFile::FreeDamagedName(const fs::path& file) const {
    for (int copy = 1; copy <= kMaxDamagedCopies; ++copy) {
        const std::string number = copy == 1 ? "" : fmt::format("-{}", copy);
        fs::path name = fmt::format("{}{}{}", file.string(), kDamagedSuffix, number);
        // A name that can't be looked at counts as taken.
        std::error_code error;
        if (fs::symlink_status(name, error).type() == fs::file_type::not_found) return name;
    }
    return std::nullopt;
}

bool PreferenceFile::HoldsFolder() {
    if (!folderLock || folderLock->Holds(folder)) return true;
    std::error_code ignored;
    if (fs::symlink_status(folder, ignored).type() == fs::file_type::not_found) {
        // Perhaps to start afresh: a save now would bring back what the player threw away.
        LogError("{} was removed while the game ran, and nothing more is saved", FolderName());
        StopSaving(fmt::format("the folder {} was removed while the game ran", FolderName()));
        return false;
    }
    // Moved aside, and another folder put in its place: a backup that the player restored, which another copy of the
    // game may be playing already. Saving this session over it would undo what the player chose.
    LogError("{} was replaced while the game ran, and is left to the one put in its place", FolderName());
    StopSaving(fmt::format("the folder {} was replaced while the game ran", FolderName()));
    return false;
}

void PreferenceFile::StopSaving(std::string_view why) {
    if (!saving.exchange(false)) return;
    LogError("Progress is not being saved, as {}", why);
    Tell(fmt::format("Progress is not being saved: {}", why));
}

fs::path PreferenceFile::CutShortName() const {
    return folder / fmt::format("{}.new", kFileName);
}

std::string PreferenceFile::FolderName() const {
    std::error_code ignored;
    const fs::path whole = fs::absolute(folder, ignored);
    return (whole.empty() ? folder : whole).string();
}

void PreferenceFile::Tell(std::string sentence) {
    const std::lock_guard lock(mutex);
    if (std::ranges::find(notices, sentence) == notices.end()) notices.push_back(std::move(sentence));
}

void PreferenceFile::QueueChanges() {
    if (folder.empty() || !saving) return;
    const std::uint64_t changes = plain.changeCount + secondary.changeCount;
    const std::lock_guard lock(mutex);
    if (std::exchange(changesQueued, changes) == changes && !lastWriteFailed) return;
    // Changes that still wait are joined by these, which come to what the stores hold now.
    if (!waiting) waiting = Changes{};
    waiting->plain.Take(plain);
    waiting->secondary.Take(secondary);
    if (!std::exchange(writerBusy, true)) writer->Post([this] { WriteWaiting(); });
}

void PreferenceFile::WriteWaiting() {
    std::unique_lock lock(mutex);
    while (waiting) {
        const Changes changes = std::move(*waiting);
        waiting.reset();
        writing = true;
        lock.unlock();
        changes.plain.ApplyTo(written.plain);
        changes.secondary.ApplyTo(written.secondary);
        const bool saved = Write(written);
        lock.lock();
        writing = false;
        lastWriteFailed = !saved;
        changed.notify_all();
    }
    writerBusy = false;
    changed.notify_all();
}

bool PreferenceFile::Write(const Snapshot& snapshot) {
    std::string lines;
    AppendEntries(lines, kPlainStore, snapshot.plain);
    AppendEntries(lines, kSecondaryStore, snapshot.secondary);
    const std::string text = Sealed(lines);
    if (!HoldsFolder()) return false;
    ClearTheWay(CutShortName());
    const fs::path keepOldAs = PlaceForTheOldSave();
    if (!saving) return false;
    try {
        disk->Replace(folder / kFileName, text, keepOldAs);
        return true;
    } catch (const FolderNotSynced& error) {
        // The save is in place, and writing it again would meet the same fault.
        if (!std::exchange(syncFailed, true)) {
            LogWarning("Progress was saved, but the disk did not confirm it ({}); a power cut may undo the save",
                       error.what());
        }
        return true;
    } catch (const Error& error) {
        // Only this thread writes the flag, so it may read it without the lock.
        if (!lastWriteFailed) {
            LogError("Progress is not being saved. {}", error.what());
            Tell(fmt::format("Progress is not being saved in {}", FolderName()));
        }
        return false;
    }
}

}  // namespace engine
