#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// In density-independent pixels, of which there are 160 to the inch.
struct BannerSize {
    int width = 0, height = 0;
    bool operator==(const BannerSize&) const = default;
};
inline constexpr BannerSize kStandardBanner{320, 50};
inline constexpr BannerSize kMediumRectangleBanner{300, 250};

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
/// A banner's corner, in density-independent pixels.
struct BannerPoint {
    int x = 0, y = 0;
    bool operator==(const BannerPoint&) const = default;
};
using BannerPlace = std::variant<BannerPosition, BannerPoint>;

struct AdvertRequest {
    std::vector<std::string> testDevices;
};

struct AdvertReward {
    std::string kind;
    double amount = 0;
};

/// What an advert reports: on any thread, and never inside the call that caused it. Any may be left empty.
struct AdvertEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& reason)> failedToLoad;
    std::function<void()> closed;
    std::function<void(const AdvertReward&)> rewarded;  ///< Rewarded videos only; comes before `closed`.
};

/// One banner, interstitial or rewarded video. It reports nothing once it is destroyed.
class Advert {
public:
    virtual ~Advert() = default;

    virtual void Load(const AdvertRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    /// A full-screen advert is used up by this, and must be loaded again.
    virtual void Show() = 0;
    /// Banners only.
    virtual void Hide() = 0;
};

/// An advertising network: `Shared<AdvertService>()`. A desktop has none, so this class makes adverts that never
/// load. They report no failure either, which would only invite a retry. A port or a test provides its own.
class AdvertService {
public:
    virtual ~AdvertService() = default;

    virtual bool IsAvailable() const { return false; }
    virtual void Initialise(const std::string& applicationId);

    /// None of these gives null.
    virtual std::unique_ptr<Advert> CreateBanner(const std::string& unitId, BannerSize size, BannerPlace place,
                                                 AdvertEvents events);
    virtual std::unique_ptr<Advert> CreateInterstitial(const std::string& unitId, AdvertEvents events);
    virtual std::unique_ptr<Advert> CreateRewardedVideo(const std::string& unitId, AdvertEvents events);
};

}  // namespace engine
