/*
 * Fetches an advert in three downloads, one after the other: a script, the picture that it names,
 * and a tracking address that counts the impression. Only then does the picture go onto the
 * material. The work runs as a task that waits frame by frame, started once on the first frame or
 * again and again by a countdown. A failed step records its message and ends the task. The
 * textures shown are tracked in one list shared by all managers, so that a replaced one can be
 * destroyed.
 */
#include "services/adverts/ad_tag_manager.h"

#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

namespace Tavro {

ENGINE_TYPE(AdTagManager);

namespace {

constexpr auto kNowhere = std::string_view::npos;

/// The pictures that came from the server, each kept for as long as a material shows it.
class ShownPictures {
public:
    // Call it once the material already has the new picture, because the material's previous one
    // is destroyed here. Entries whose material has gone are cleared out on the same pass, which
    // leaves at most one entry for each material.
    void Add(engine::Ref<engine::Material> material, engine::Ref<engine::Texture> picture) {
        std::erase_if(shown, [&](const Entry& entry) {
            const bool unused = !entry.material || entry.material == material;
            if (unused) engine::Destroy(entry.picture);
            return unused;
        });
        shown.push_back({material, picture});
    }

private:
    struct Entry {
        engine::Ref<engine::Material> material;
        engine::Ref<engine::Texture> picture;
    };

    std::vector<Entry> shown;
};

// Only the text is lowered, so the token must be in lower case already: ".jpg" is found at 1 in
// "A.JPG", but ".JPG" would never match. An empty token counts as not found.
std::size_t FindIgnoringCase(std::string_view text, std::string_view lowerCaseToken) {
    // Taken as unsigned char because std::tolower is undefined for negative values, which a plain
    // char above 127 can have.
    const auto same = [](unsigned char letter, char wanted) { return std::tolower(letter) == wanted; };
    const auto found = std::ranges::search(text, lowerCaseToken, same);
    return found.empty() ? kNowhere : static_cast<std::size_t>(found.begin() - text.begin());
}

}  // namespace

void AdTagManager::Describe(engine::TypeBuilder<AdTagManager>& type) {
    type.Field("BaseUrl", &AdTagManager::BaseUrl)
        .Field("ZoneId", &AdTagManager::ZoneId)
        .Field("Location", &AdTagManager::Location)
        .Field("PollTime", &AdTagManager::PollTime)
        .Field("FirstPoll", &AdTagManager::FirstPoll)
        .Field("EnablePolling", &AdTagManager::EnablePolling)
        .Field("AdMaterial", &AdTagManager::AdMaterial)
        .Method("GetAdImage", &AdTagManager::GetAdImage);
}

void AdTagManager::OnFirstFrame() {
    // `_pollTimer` keeps the interval and `_pollTime` is what remains of the wait. PollTime is
    // read only here, so a later change to it has no effect.
    _pollTimer = PollTime;
    _pollTime = FirstPoll;
    if (BaseUrl.empty()) BaseUrl = engine::Setting("web.billboardServer");
    if (Location.empty()) Location = engine::Setting("web.billboardLocation");
    if (const auto visual = Owner().GetComponentInParent<engine::Visual>(); visual && !AdMaterial) {
        AdMaterial = visual->OwnMaterial();
    }
    if (!EnablePolling) StartTask(GetAdImage());
}

void AdTagManager::OnFrame() {
    // The countdown stands still while polling is off. With FirstPoll at 0, the first call already
    // fetches.
    if (!EnablePolling || (_pollTime -= engine::Time().Delta()) > 0) return;
    _pollTime = _pollTimer;
    StartTask(GetAdImage());
}

engine::Task AdTagManager::GetAdImage() {
    errorWasThrown = false;
    errorMessage.clear();

    engine::WebRequest script(TagAddress());
    engine::Log("{}", script.Address());
    co_await Download(script);
    if (!script.Succeeded()) {
        co_return Fail(fmt::format("GetAdImage: Error getting image for zone {}.{}", ZoneId, script.ErrorText()));
    }
    if (script.Body().empty()) co_return Fail("GetAdImage: Invalid response from server.");

    engine::Log("{}", script.Body());
    const Tag tag = ExtractImageUrl(script.Body());
    // ExtractImageUrl has left its reason in `errorMessage`. Fail takes its argument by value, so
    // handing it that same member is fine.
    if (tag.imageUrl.empty() || tag.trackingUrl.empty()) co_return Fail(errorMessage);

    engine::WebRequest image(tag.imageUrl);
    co_await Download(image);
    if (!image.Succeeded()) co_return Fail("GetAdImage: Error getting Image.\n" + image.ErrorText());
    engine::Bitmap picture;
    // Decoding comes before the impression is requested, so a picture that cannot be read is not
    // counted as shown.
    try {
        picture = engine::Bitmap::Decode(image.Body(), image.Address());
    } catch (const engine::Error& error) {
        co_return Fail(fmt::format("GetAdImage: Error getting Image.\n{}", error.what()));
    }

    // The address was cut out of HTML, where an ampersand is written as an entity: "a=1&amp;b=2"
    // has to become "a=1&b=2" before it is requested.
    engine::WebRequest impression(engine::ReplaceAll(tag.trackingUrl, "&amp;", "&"));
    engine::Log("{}", impression.Address());
    co_await Download(impression);
    if (!impression.Succeeded()) co_return Fail("GetAdImage: Error tracking impression.\n" + impression.ErrorText());
    engine::Log("{}", impression.Body());

    if (AdMaterial) ShowPicture(std::move(picture));
}

AdTagManager::Tag AdTagManager::ExtractImageUrl(std::string_view tagContent) {
    // The quotes in the script are escaped, so these tokens contain a real backslash before the
    // quote.
    constexpr std::string_view kExtension = ".jpg", kTrackingStart = "img src=\\'", kTrackingEnd = "\\'";
    const auto missing = [this](std::string_view what) {
        errorMessage = fmt::format("ExtractImageUrl: {} not found.", what);
        return Tag{};
    };

    const std::size_t extension = FindIgnoringCase(tagContent, kExtension);
    if (extension == kNowhere) return missing("jpg token");
    const std::string_view head = tagContent.substr(0, extension + kExtension.size());
    // Searching backwards from the extension finds the address nearest to it and passes over links
    // that stand earlier in the script.
    const std::size_t imageStart = head.rfind("http");
    if (imageStart == kNowhere) return missing("http token");

    // The tracking tag is looked for only after the picture's extension, so the picture's own tag
    // is not taken for it. From httpA.jpg\' img src=\'httpB\' come httpA.jpg and httpB.
    std::string_view rest = tagContent.substr(head.size());
    const std::size_t tracking = FindIgnoringCase(rest, kTrackingStart);
    if (tracking == kNowhere) return missing("tracking img-tag");
    rest.remove_prefix(tracking + kTrackingStart.size());
    const std::size_t trackingEnd = rest.find(kTrackingEnd);
    if (trackingEnd == kNowhere) return missing("end of the tracking address");
    // Both parts are copied, as the views point into the script's text.
    return {std::string(head.substr(imageStart)), std::string(rest.substr(0, trackingEnd))};
}

std::string AdTagManager::TagAddress() const {
    if (BaseUrl.empty()) return {};
    // A fresh number in each address keeps a cache from answering with an earlier advert.
    const int cacheBuster = engine::Random().Int(0, std::numeric_limits<int>::max());
    return fmt::format("{}?zoneid={}&cb={}&charset=windows-1252&loc={}", BaseUrl, ZoneId, cacheBuster, Location);
}

// Returns when the request is done, whether it worked or not, so the caller must check Succeeded.
// The request is held by reference and has to outlive the wait; GetAdImage keeps it as a local
// while it awaits.
engine::Task AdTagManager::Download(engine::WebRequest& request) {
    while (!request.IsDone()) {
        downloadProgress = request.Progress();
        co_await engine::NextFrame();
    }
}

void AdTagManager::ShowPicture(engine::Bitmap picture) {
    picture.SetSampling({.mipmaps = true});
    const auto texture = engine::Assets().Create<engine::Texture>(std::move(picture));
    // The new texture is set before Add, which destroys the old one; the other way round, the
    // material would still refer to a destroyed texture.
    AdMaterial->SetTexture(engine::kMainTexture, texture);
    engine::Shared<ShownPictures>().Add(AdMaterial, texture);
}

void AdTagManager::Fail(std::string message) {
    errorWasThrown = true;
    errorMessage = std::move(message);
}

}  // namespace Tavro
