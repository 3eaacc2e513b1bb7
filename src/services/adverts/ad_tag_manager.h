#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Bitmap;
class Material;
class WebRequest;
}  // namespace engine

namespace Tavro {

/// Puts an advert server's picture on a roadside billboard. After any failure the material stays as it was.
class AdTagManager : public engine::Component {
public:
    /// Both addresses are empty when the scan failed.
    struct Tag {
        std::string imageUrl, trackingUrl;
    };

    static void Describe(engine::TypeBuilder<AdTagManager>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

    /// The picture shows only once the server has counted the impression.
    engine::Task GetAdImage();
    /// Finds the first ".jpg" in the script that the server sends, and the tracking image after it.
    Tag ExtractImageUrl(std::string_view tagContent);

    float DownloadProgress() const { return downloadProgress; }
    bool ErrorWasThrown() const { return errorWasThrown; }
    const std::string& ErrorMessage() const { return errorMessage; }

    std::string BaseUrl, Location;  ///< Either, left empty, comes from settings.yaml.
    int ZoneId = 0;
    float PollTime = 120, FirstPoll = 0;  ///< Seconds of game time.
    bool EnablePolling = false;
    engine::Ref<engine::Material> AdMaterial;  ///< By default, that of the nearest visual at or above this object.

private:
    std::string TagAddress() const;
    engine::Task Download(engine::WebRequest& request);
    void ShowPicture(engine::Bitmap picture);
    void Fail(std::string message);

    float downloadProgress = 0;
    bool errorWasThrown = false;
    std::string errorMessage;
    float _pollTimer = 0, _pollTime = 0;
};

}  // namespace Tavro
