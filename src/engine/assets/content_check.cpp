/*
 * Tries out the content by loading it and gathers the faults in one report instead of stopping at
 * the first. Run goes through four folders, each file inside its own Attempt, and then makes the
 * loaded assets read what they had put off. While content loads, NoteSentByContent collects
 * message names in shared state, and these are compared with the known types at the end, once the
 * senders have been loaded.
 */
#include "engine/assets/content_check.h"

#include <algorithm>

#include "engine/assets/asset_library.h"
#include "engine/assets/scene_builder.h"
#include "engine/scene/shared.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

/// Each name that content sends, and the first place that sends it. Only the content check keeps one.
struct SentByContent {
    std::map<std::string, std::string> places;
};

std::string WithoutExtension(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

class ContentChecker {
public:
    ContentReport Run() {
        // Asking for it here creates it, and this must precede the loading: NoteSentByContent does
        // nothing until it exists.
        const SentByContent& sent = Shared<SentByContent>();
        CheckFolder("assets", &ContentChecker::CheckAssets);
        CheckFolder("templates", &ContentChecker::CheckTemplate);
        CheckFolder("scenes", &ContentChecker::CheckScene);
        CheckFolder("sets", &ContentChecker::CheckSet);
        // All returns a list of its own, so an asset that is loaded during a deferred read doesn't
        // disturb the loop.
        for (const Asset* asset : Assets().All()) {
            try {
                asset->ReadDeferred();
            } catch (const std::exception& error) {
                Note(error.what());
            }
        }
        for (const auto& [type, count] : Shared<SceneBuilder>().Placements())
            report.placementsByType[type->qualifiedName] = count;
        for (const auto& [message, where] : sent.places) {
            if (!AnyTypeHandles(message))
                report.errors.push_back(where + ": no type hears the message '" + message + "'");
        }
        return report;
    }

private:
    template <class Action>
    void Attempt(const std::string& where, Action action) {
        // A ContentError already begins with its file and line; other exceptions get the given
        // place put in front.
        std::string message;
        try {
            return action();
        } catch (const ContentError& error) {
            message = error.what();
        } catch (const std::exception& error) {
            message = where + ": " + error.what();
        }
        Note(message);
    }

    void Note(const std::string& message) {
        // One faulty file can make many loads fail with the same message, which is reported once.
        if (!std::ranges::count(report.errors, message)) report.errors.push_back(message);
    }

    void CheckFolder(const std::string& folder, void (ContentChecker::*check)(const std::string&)) {
        for (const std::string& file : Assets().ListFiles(folder, ".yaml")) {
            Attempt(file, [&] { (this->*check)(file); });
            ++report.filesChecked;
        }
    }

    void CheckAssets(const std::string& file) {
        // Addresses lack the folder and the extension: for assets/ui/wallets.yaml the prefix is
        // ui/wallets/, and its entry run_coins is loaded as ui/wallets/run_coins.
        const std::string prefix = WithoutExtension(file.substr(file.find('/') + 1)) + "/";
        for (const Node& entry : Assets().Document(file).Entries()) {
            Attempt(entry.Where(), [&] { Assets().Load<Object>(prefix + entry.Key()); });
        }
    }

    /// A template with parameters, or one whose name starts with `_`, is a piece of others and is checked where it
    /// is used: by itself it may lack its arguments and its neighbours.
    void CheckTemplate(const std::string& file) {
        const bool isPiece = Assets().Document(file).Find("params") || file[file.rfind('/') + 1] == '_';
        if (!isPiece) Assets().Load<SceneObject>(WithoutExtension(file));
    }

    void CheckScene(const std::string& file) {
        const std::string name = std::filesystem::path(file).stem();
        // Closed as soon as it is built, so scenes don't pile up during the check.
        Shared<World>().Close(
            Shared<SceneBuilder>().BuildScene(Assets().Document(file), name, Scenes().BuildIndexOf(name)));
    }

    void CheckSet(const std::string& file) {
        const Node& set = Assets().Document(file);
        set.AllowOnly({"start", "resources"});
        for (const Node& scene : set.At("start").Items()) {
            // A negative index means an unknown scene. Failing here ends the check of this file,
            // whereas the resources below are attempted one by one.
            if (Scenes().BuildIndexOf(scene.Text()) < 0) scene.Fail("there is no scene '{}'", scene.Text());
        }
        const Node* resources = set.Find("resources");
        for (const Node& entry : resources ? resources->Entries() : std::span<const Node>()) {
            Attempt(entry.Where(), [&] { Assets().Load<Object>(entry.Text()); });
        }
    }

    ContentReport report;
};

}  // namespace

ContentReport CheckContent() {
    return ContentChecker().Run();
}

void NoteSentByContent(Name message, const Node& where) {
    SentByContent* sent = FindShared<SentByContent>();
    // The first place that sends a name is kept; later ones change nothing.
    if (sent && !message.Empty()) sent->places.try_emplace(std::string(message.Text()), where.Where());
}

}  // namespace engine
