#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// Small values by key that last from one launch to the next. A key holds one value of one type; reading it as
/// another type gives the fallback. Main thread only.
class PreferenceStore {
public:
    using Entry = std::variant<bool, int, std::int64_t, float, double, std::string>;
    using Entries = std::map<std::string, Entry, std::less<>>;

    bool GetBool(std::string_view key, bool fallback = false) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    std::int64_t GetLong(std::string_view key, std::int64_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    double GetDouble(std::string_view key, double fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetBool(std::string_view key, bool value) { Set(key, value); }
    void SetInt(std::string_view key, int value) { Set(key, value); }
    void SetLong(std::string_view key, std::int64_t value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetDouble(std::string_view key, double value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

    bool HasKey(std::string_view key) const { return entries.contains(key); }
    void DeleteKey(std::string_view key);
    void DeleteAll();
    const Entries& All() const { return entries; }

    /// Asks for both stores to be saved as they stand at the end of this frame, so that a purchase that writes to
    /// both lands whole. Cheap: it never waits for the disk. Pausing and quitting save unasked, and do wait.
    void Flush() { ++flushCount; }
    /// How often `Flush` has been called.
    std::uint64_t FlushCount() const { return flushCount; }

private:
    friend class PreferenceFile;

    void Set(std::string_view key, Entry value);
    void NoteChange(std::string_view key);

    Entries entries;
    std::uint64_t changeCount = 0;
    std::uint64_t flushCount = 0;
    /// Since the file last took the changes: whether every key was deleted, and the keys set or deleted after that.
    /// The file passes on only these, as copying every entry at each save cost more than some frames.
    bool clearedAll = false;
    std::set<std::string, std::less<>> changedKeys;
};

/// The running application's two stores. Their keys are apart; they are saved together.
PreferenceStore& Preferences();
PreferenceStore& SecondaryPreferences();

/// Whether the stores asked for a save that the disk has not yet had: flushed in this frame, or still being written.
bool SavePending();

/// What the player should be told about the saves since the last call: a damaged save set aside, progress not being
/// saved. Each sentence comes once, and names the data folder.
std::vector<std::string> TakeSaveNotices();

}  // namespace engine
