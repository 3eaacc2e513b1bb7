#include "fuzz/targets.h"

#include <fstream>

#include "app/build_info.h"
#include "core/xml/xml_reader.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "data/time/date_time_manager.h"
#include "data/time/quorvel_sessions_manager.h"
#include "engine/application.h"
#include "engine/assets/node_reader.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/platform/preference_file.h"
#include "engine/platform/settings.h"
#include "engine/platform/zip.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "services/adverts/ad_tag_manager.h"
#include "services/adverts/in_house_ads.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
namespace Prefs = EncryptedPlayerPrefs;
using Qel::XML::XMLNode;

/// False when `action` ends with the game's own error. Any other exception goes on, and ends the program.
bool Tolerating(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const engine::Error&) {
        return false;
    }
}

void Require(bool holds, const char* what) {
    if (!holds) throw std::logic_error(what);
}

class QuietTarget : public Target {
    engine::LogSink silence{[](engine::Severity, std::string_view) {}};
};

class Xml : public QuietTarget {
private:
    bool Take(std::string_view input) override {
        return Tolerating([&] { ReadValues(Qel::XML::XMLReader::read(input)); });
    }

    static void ReadValues(const XMLNode& node) {
        for (const auto& attribute : node.attributes) {
            const std::string& name = attribute.first;
            node.GetAttributeAsBool(name);
            Tolerating([&] { node.GetAttributeAsInt(name); });
            Tolerating([&] { node.GetAttributeAsFloat(name); });
            Tolerating([&] { node.GetAttributeAsVector3(name); });
        }
        if (!node.innerText.empty()) Tolerating([&] { Qel::XML::XMLUtils::ParseVector3(&node); });
        for (const XMLNode& child : node.children) {
            Require(child.parentNode == &node, "an element has lost its parent");
            ReadValues(child);
        }
    }
};

/// Content's quick reader must make what the complete parser makes of a text, or leave the text to it.
class Yaml : public QuietTarget {
private:
    bool Take(std::string_view input) override {
        const std::optional<engine::Node> quick = engine::NodeReader(input, "Fuzz.yaml").Read();
        if (!quick) return false;
        std::string complete;
        const bool parses = Tolerating([&] { complete = engine::Node::ParseFully(input, "Fuzz.yaml").Fingerprint(); });
        Require(parses, "the complete parser refuses what the quick reader took");
        Require(quick->Fingerprint() == complete, "the quick reader read otherwise than the complete parser");
        return true;
    }
};

/// The input is the newest file. As chance never gets a checksum right, it is also the entries of the last good copy,
/// under a true one. Whatever loads must come back from the next save. Every file shares one writer: a thread for
/// each would leave the sanitizer a record of millions of threads.
class Store : public QuietTarget {
private:
    bool Take(std::string_view input) override {
        // Damaged copies set aside by earlier inputs would soon fill every numbered name.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) fs::remove_all(entry.path());
        folder.Write(engine::PreferenceFile::kFileName, input);
        folder.Write(engine::PreferenceFile::kLastGoodName, engine::PreferenceFile::Sealed(input));
        std::string saved;
        bool loaded = false;
        {
            engine::PreferenceFile file(folder.Path(), std::make_unique<HastyDisk>(), writer);
            loaded = !Contents(file).empty();
            file.Plain().SetInt("launches", file.Plain().GetInt("launches") ^ 1);
            file.SaveAndWait();
            saved = Contents(file);
        }
        engine::PreferenceFile file(folder.Path(), std::make_unique<HastyDisk>(), writer);
        Require(Contents(file) == saved, "a save does not read back as it was written");
        return loaded;
    }

    /// Never waits for the medium.
    class HastyDisk : public engine::Disk {
        void Write(const fs::path& file, std::string_view bytes) override { std::ofstream(file) << bytes; }
        void SyncFolder(const fs::path&) override {}
    };

    /// As text, in which a NaN equals itself.
    static std::string Contents(engine::PreferenceFile& file) {
        std::string text;
        for (const engine::PreferenceStore* store : {&file.Plain(), &file.Secondary()}) {
            for (const auto& [key, entry] : store->All()) {
                text += fmt::format("{} {} {} {}\n", store == &file.Plain(), key, entry.index(),
                                    std::visit([](const auto& value) { return fmt::to_string(value); }, entry));
            }
        }
        return text;
    }

    test::TempDir folder;
    const std::shared_ptr<engine::WorkerThread> writer = std::make_shared<engine::WorkerThread>();
};

/// A target within an application, on a phone whose every request but one is answered with a small picture.
class GameTarget : public QuietTarget {
protected:
    static constexpr const char* kService = "http://service.test/";
    /// Of the clock. A resume's check of the date gives up after a quarter of this.
    static constexpr double kMostSecondsOfTasks = 120;

    GameTarget() {
        device->kind = engine::DeviceKind::Android;
        engine::Provide<engine::Device>(device);
        engine::Provide<engine::WebClient>(web);
        web->Serve("", engine::Bitmap(2, 2).EncodePng());
    }

    void Serve(std::string_view reply) {
        web->requested.clear();
        web->Serve(kService, std::string(reply));
    }

    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            clock.Advance(0.02);
            app.Frame();
        }
    }

    /// Runs frames, at least one, until `owner` has no more than `lasting` tasks. What an input starts must end, or
    /// millions of inputs would pile it up. The first frame takes a second of the clock, each later one twice as long.
    void RunOutTasks(const engine::Component& owner, int lasting) {
        for (double seconds = 1, passed = 0;; seconds *= 2) {
            clock.Advance(seconds);
            app.Frame();
            if (owner.RunningTaskCount() <= lasting) return;
            Require((passed += seconds) < kMostSecondsOfTasks, "a task that an input started never ends");
        }
    }

    test::TempDir data;
    engine::ScriptedClock clock;
    engine::Application app{{.contentDirs = {build_info::kContentDir}, .dataDir = data.Path(), .sceneSet = ""}, clock};

private:
    const std::shared_ptr<test::ScriptedDevice> device = std::make_shared<test::ScriptedDevice>();
    const std::shared_ptr<test::ScriptedWeb> web = std::make_shared<test::ScriptedWeb>();
};

/// An object with one component, for as long as one input lasts. Nothing runs on it before `Start`.
template <class T>
class Transient {
public:
    Transient() {
        object->SetActive(false);
        component = object->AddComponent<T>();
    }
    ~Transient() { engine::DestroyNow(object); }

    void Start() { object->SetActive(true); }
    T* operator->() const { return &*component; }

private:
    const engine::Ref<engine::SceneObject> object = engine::CreateObject("Fuzzed");
    engine::Ref<T> component;
};

/// An input that begins as a zip file does is the archive. Any other is the text of both entries in a sound one.
class Archive : public GameTarget {
public:
    Archive() { builtIn->text = "<none version=\"0\"/>"; }

private:
    bool Take(std::string_view input) override {
        data.Write(QuorvelDataLoader::configurationZipFile, input.starts_with("PK") ? std::string(input) : Pack(input));
        const Transient<QuorvelDataLoader> loader;
        loader->configuration = loader->localization = builtIn;
        Tolerating([&] { loader->TryLoadingXMLsFromZip(); });
        Tolerating([&] { loader->GetLocaleString("game_title"); });
        QuorvelDataLoader::ABTesting_Flag() = true;
        return Tolerating([&] { loader->GetTrafficData("init", "end_min_spawn_distance"); }) && loader->DataIsLoaded();
    }

    static std::string Pack(std::string_view text) {
        return engine::WriteZip({{std::string(QuorvelDataLoader::configurationFile), std::string(text)},
                                 {std::string(QuorvelDataLoader::localizationFile), std::string(text)}});
    }

    const engine::Ref<engine::TextAsset> builtIn = engine::Assets().Create<engine::TextAsset>();
};

/// Each line is an entry that the profile and the sessions then start from: `key=number` and `key:text` enciphered,
/// `key!hex` as the ciphertext itself, and `key?text` in the clear.
class Entries : public GameTarget {
public:
    Entries() {
        engine::Scenes().LoadNow(engine::Node::Parse(R"(
          - QuorvelDataLoader: {configuration: $config/config.xml, localization: $config/translations.xml}
            DateTimeManager: {})",
                                                     "Data.yaml"),
                                 "Data");
    }

private:
    bool Take(std::string_view input) override {
        Prefs::DeleteAll();
        // A known key, so that a ciphertext means the same at every replay.
        engine::Preferences().SetString(Prefs::keyString, "0123456789abcdef");
        for (const std::string& line : engine::Split(input, '\n')) Plant(line);

        const DateTimeManager& dates = *DateTimeManager::Instance();
        const int lasting = dates.RunningTaskCount();
        Transient<QuorvelSessionsManager> sessions;
        sessions.Start();
        sessions->OnFirstFrame();
        sessions->SetTimer("ff", engine::TimeSpan::FromMinutes(7), false);
        for (const bool paused : {true, false}) {
            clock.Advance(60);
            sessions->OnApplicationPause(paused);
            sessions->OnFrame();
        }

        PlayerPersistentData profile;
        profile.Load();
        profile.LoadGarageSelection();
        profile.UpdateExperiencePoints(100);
        profile.IncrementCurrency(config::CurrencyType::SecondCurrency, 1);
        Require(std::isfinite(profile.Coins()), "the coins are no number");
        const bool sound = sessions->HasTimer("wct") && profile.Level() > 1;
        RunOutTasks(dates, lasting);
        return sound;
    }

    static void Plant(std::string_view line) {
        const std::size_t mark = line.find_first_of("=:!?");
        if (mark == line.npos) return;
        const std::string_view key = line.substr(0, mark), value = line.substr(mark + 1);
        if (line[mark] == '=') Prefs::SetInt(key, engine::ParseInt(value).value_or(0));
        if (line[mark] == ':') Prefs::SetString(key, value);
        if (line[mark] == '!') engine::Preferences().SetString(Prefs::GetEncodedKey(key), value);
        if (line[mark] == '?') engine::Preferences().SetString(key, value);
    }
};

class TimeReply : public GameTarget {
private:
    bool Take(std::string_view input) override {
        Serve(input);
        Transient<DateTimeManager> dates;
        dates->requestURL = kService;
        dates.Start();
        Frames(2);
        engine::DateTime date;
        bool valid = false;
        std::int64_t seconds = 0;
        dates->GetDeltaSeconds(date, valid, seconds);
        engine::FormatDate(date.ticks);
        return valid;
    }
};

class PromotionReply : public GameTarget {
public:
    PromotionReply() {
        engine::Shared<engine::Settings>().Set("web.promotionService", kService);
        manager.Start();
    }

private:
    bool Take(std::string_view input) override {
        Serve(input);
        bool loaded = false;
        manager->LoadAd(AdSize::MediumRectangle, [&](const AdBannerData&) { loaded = true; });
        // The clock stands still, or the manager would refresh its banner with a later input.
        for (int frame = 0; frame < 3; ++frame) app.Frame();
        return loaded;
    }

    Transient<InHouseAdsManager> manager;
};

class BillboardReply : public GameTarget {
private:
    bool Take(std::string_view input) override {
        Serve(input);
        Transient<Tavro::AdTagManager> billboard;
        billboard->BaseUrl = kService;
        billboard->AdMaterial = material;
        const auto before = material->GetTexture(engine::kMainTexture);
        billboard.Start();
        Frames(4);
        return material->GetTexture(engine::kMainTexture) != before;
    }

    const engine::Ref<engine::Material> material = engine::Assets().Create<engine::Material>();
};

}  // namespace

bool Target::Feed(std::string_view input) {
    const bool accepted = Take(input);
    engine::FreeDestroyed();
    return accepted;
}

std::unique_ptr<Target> MakeTarget(std::string_view name) {
    if (name == "xml") return std::make_unique<Xml>();
    if (name == "yaml") return std::make_unique<Yaml>();
    if (name == "archive") return std::make_unique<Archive>();
    if (name == "store") return std::make_unique<Store>();
    if (name == "entries") return std::make_unique<Entries>();
    if (name == "time") return std::make_unique<TimeReply>();
    if (name == "promotion") return std::make_unique<PromotionReply>();
    if (name == "billboard") return std::make_unique<BillboardReply>();
    engine::Fail("There is no fuzz target '{}'", name);
}

}  // namespace fuzz
