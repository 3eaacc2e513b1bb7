/*
 * Keeps typed values in a map per store and ties both stores to one file that is saved between
 * frames. Setters and deletions note only keys that really changed, so the file can take those
 * instead of the whole map. The free functions reach the stores through the shared
 * `PreferenceSaver`, which offers flushed changes to the file at each frame's end and waits for
 * the disk on pause and quit.
 */
#include "engine/platform/preferences.h"

#include "engine/application.h"
#include "engine/platform/preference_file.h"

namespace engine {
namespace {

// The stored type must match exactly: an `int` 5 read through `GetLong` gives the fallback, as
// nothing is converted.
template <class T>
T Read(const PreferenceStore::Entries& entries, std::string_view key, T fallback) {
    const auto found = entries.find(key);
    const T* value = found == entries.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

/// Saves the stores between frames, and when the application pauses or quits.
class PreferenceSaver final : public System {
public:
    /// After a quit, this also keeps what was written while the scenes were taken down.
    ~PreferenceSaver() override {
        if (hasQuit) file.SaveAndWait();
    }

    void EndFrame() override { file.SaveIfFlushed(); }
    void OnApplicationPause(bool paused) override {
        if (paused) file.SaveAndWait();
    }
    void OnApplicationQuit() override {
        hasQuit = true;
        file.SaveAndWait();
    }

    PreferenceFile file{App().Settings().dataDir};

private:
    bool hasQuit = false;
};

constexpr int kAfterEveryOtherSystem = 1000;

}  // namespace

ENGINE_SYSTEM(PreferenceSaver, kAfterEveryOtherSystem);

PreferenceStore& Preferences() {
    return Shared<PreferenceSaver>().file.Plain();
}

PreferenceStore& SecondaryPreferences() {
    return Shared<PreferenceSaver>().file.Secondary();
}

bool SavePending() {
    return Shared<PreferenceSaver>().file.SavePending();
}

std::vector<std::string> TakeSaveNotices() {
    return Shared<PreferenceSaver>().file.TakeNotices();
}

bool PreferenceStore::GetBool(std::string_view key, bool fallback) const {
    return Read(entries, key, fallback);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    return Read(entries, key, fallback);
}

std::int64_t PreferenceStore::GetLong(std::string_view key, std::int64_t fallback) const {
    return Read(entries, key, fallback);
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    return Read(entries, key, fallback);
}

double PreferenceStore::GetDouble(std::string_view key, double fallback) const {
    return Read(entries, key, fallback);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    return Read(entries, key, std::string(fallback));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const std::size_t deleted = entries.erase(std::string(key));
    changeCount += deleted;
    if (deleted > 0) NoteChange(key);
}

void PreferenceStore::DeleteAll() {
    changeCount += entries.size();
    if (!entries.empty()) {
        clearedAll = true;
        // The clear covers keys noted before it; later ones are applied on top. An already empty
        // store keeps its noted keys, which may be deletions the file has not taken yet.
        changedKeys.clear();
    }
    entries.clear();
}

void PreferenceStore::Set(std::string_view key, Entry value) {
    const auto [entry, isNew] = entries.try_emplace(std::string(key));
    // A new key starts as `false`, the variant's first type, so without `isNew` a first
    // `SetBool(key, false)` would look unchanged and never be saved.
    if (isNew || entry->second != value) {
        ++changeCount;
        NoteChange(key);
    }
    entry->second = std::move(value);
}

void PreferenceStore::NoteChange(std::string_view key) {
    if (!changedKeys.contains(key)) changedKeys.emplace(key);
}

}  // namespace engine
