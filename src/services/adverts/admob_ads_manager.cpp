/*
 * Sets up a banner, an interstitial and a rewarded advert from the settings, and keeps each in a
 * slot that loads, shows and reloads it. The manager's constructor starts the network and fills
 * the slots that are switched on and have an id; a start-up hook then loads those that the
 * settings ask for. The network's reports may come on another thread, so a slot guards its advert
 * and request with a mutex and hands out copies. A failed load or a closed advert leads straight
 * to another load through the same slot.
 */
#include "services/adverts/admob_ads_manager.h"

#include "engine/engine.h"
#include "engine/platform/screen.h"
#include "engine/platform/settings.h"
#include "engine/scene/system.h"
#include "services/adverts/admob_ads_settings.h"

ENGINE_TYPE(AdmobAdsSettings);
ENGINE_START_UP_HOOK(AfterFirstScene, AdmobAdsManager::InitialiseOnLoad);

namespace {

constexpr float kIndependentPixelsPerInch = 160;

// An id in the settings asset wins; the engine setting is read only when that id is empty.
std::string IdOr(const std::string& id, std::string_view setting) {
    return id.empty() ? engine::Setting(setting) : id;
}

}  // namespace

void AdmobAdsSettings::SharedSettings::Describe(engine::TypeBuilder<SharedSettings>& type) {
    using Self = SharedSettings;
    type.Field("_isTestMode", &Self::_isTestMode)
        .Field("_deviceIds", &Self::_deviceIds)
        .Field("_loadBannerOnGameStart", &Self::_loadBannerOnGameStart)
        .Field("_loadInterstitialOnGameStart", &Self::_loadInterstitialOnGameStart)
        .Field("_loadRewardedInterstitialOnGameStart", &Self::_loadRewardedInterstitialOnGameStart)
        .Field("_showBanner", &Self::_showBanner)
        .Field("_showInterstitial", &Self::_showInterstitial)
        .Field("_showRewardedInterstitial", &Self::_showRewardedInterstitial)
        .Field("_interstitialDelay", &Self::_interstitialDelay)
        .Field("_bannerOffset", &Self::_bannerOffset)
        .Field("_bannerPivot", &Self::_bannerPivot);
}

void AdmobAdsSettings::PlatformSettings::Describe(engine::TypeBuilder<PlatformSettings>& type) {
    using Self = PlatformSettings;
    type.Field("_overrideSharedSettings", &Self::_overrideSharedSettings)
        .Field("_overriddenSharedSettings", &Self::_overriddenSharedSettings)
        .Field("_appId", &Self::_appId)
        .Field("_bannerId", &Self::_bannerId)
        .Field("_interstitialId", &Self::_interstitialId)
        .Field("_rewardedInterstitialId", &Self::_rewardedInterstitialId);
}

void AdmobAdsSettings::Describe(engine::TypeBuilder<AdmobAdsSettings>& type) {
    type.Field("_sharedSettings", &AdmobAdsSettings::_sharedSettings)
        .Field("_androidSettings", &AdmobAdsSettings::_androidSettings)
        .Field("_iOSSettings", &AdmobAdsSettings::_iOSSettings);
}

std::string AdmobAdsSettings::AppId() const {
    return IdOr(_androidSettings._appId, "adverts.applicationId");
}

std::string AdmobAdsSettings::BannerId() const {
    return IdOr(_androidSettings._bannerId, "adverts.bannerId");
}

std::string AdmobAdsSettings::InterstitialId() const {
    return IdOr(_androidSettings._interstitialId, "adverts.interstitialId");
}

std::string AdmobAdsSettings::RewardedInterstitialId() const {
    return IdOr(_androidSettings._rewardedInterstitialId, "adverts.rewardedVideoId");
}

// Replaces whatever the slot held. Release also clears the event subscribers, so they have to
// subscribe after this call. The request is kept because every later load, including those that
// the reports start, uses it again.
void AdvertSlot::Fill(engine::AdvertRequest request,
                      const std::function<std::unique_ptr<engine::Advert>(engine::AdvertEvents)>& create) {
    Release();
    // Called without the mutex, so a report that comes during creation can still take it. Such a
    // report finds no advert yet, and its Load does nothing.
    std::shared_ptr<engine::Advert> made = create(Reports());
    const std::lock_guard lock(advertMutex);
    advert = std::move(made);
    loadRequest = std::move(request);
}

void AdvertSlot::Release() {
    std::unique_lock lock(advertMutex);
    // Emptying the slot first means that a report arriving while the old advert is torn down
    // cannot start a new load on it. A thread that took a copy earlier keeps the advert alive
    // until it lets go.
    std::shared_ptr<engine::Advert> old = std::move(advert);
    lock.unlock();
    old.reset();  // Outside the lock, as the network may wait for a report that is under way.

    // A load may have been under way. Left raised, the flag would make the next advert's first
    // Load look like a duplicate.
    loading = false;
    loaded.Clear();
    closed.Clear();
    failedToLoad.Clear();
    rewarded.Clear();
}

// The callbacks hold a plain pointer to this slot, so the slot must stay where it is for as long
// as the advert can report.
engine::AdvertEvents AdvertSlot::Reports() {
    engine::AdvertEvents reports;
    reports.loaded = [this] {
        loading = false;
        loaded.Raise();
    };
    reports.failedToLoad = [this](const std::string& reason) {
        // Lowered before Load, which would otherwise take the failed request for one still running
        // and skip the retry.
        loading = false;
        Load();
        failedToLoad.Raise(reason);
    };
    reports.closed = [this] {
        // An advert that was closed is followed by the next one, so the slot is being refilled
        // before the subscribers hear of it.
        Load();
        closed.Raise();
    };
    reports.rewarded = [this](const engine::AdvertReward& reward) { rewarded.Raise(reward); };
    return reports;
}

// Does nothing on an empty slot. The flag is tested and raised in one atomic step, so of two
// threads that call this together only one sends a request and the other just logs.
void AdvertSlot::Load() {
    const auto current = Advert();
    if (!current) return;
    // Raised before the request, whose answer may come from another thread before it returns.
    if (loading.exchange(true)) {
        return engine::Log("{} {} ad is already being loaded.", kind == Kind::Interstitial ? "An" : "A", Name());
    }
    current->Load(Request());
    // This also hides a banner that was on show, so Show has to be called again after a load.
    if (kind == Kind::Banner) current->Hide();
}

// Logs why when the answer is no, and tells an advert that is still loading from a slot that was
// never filled.
bool AdvertSlot::IsReady() const {
    const auto current = Advert();
    if (current && current->IsLoaded()) return true;
    engine::Log("The {} ad {}.", Name(), current ? "is not ready yet" : "was not initialised");
    return false;
}

void AdvertSlot::Show() const {
    if (const auto current = Advert()) current->Show();
}

void AdvertSlot::Hide() const {
    if (const auto current = Advert()) current->Hide();
}

std::string_view AdvertSlot::Name() const {
    // Indexed by the value of `kind`, so the order here must follow that of the Kind enumerators.
    constexpr std::string_view kNames[] = {"banner", "interstitial", "rewarded interstitial"};
    return kNames[static_cast<int>(kind)];
}

// The copy shares ownership, so the caller can use the advert after the mutex is free, even if
// Release runs meanwhile.
std::shared_ptr<engine::Advert> AdvertSlot::Advert() const {
    const std::lock_guard lock(advertMutex);
    return advert;
}

engine::AdvertRequest AdvertSlot::Request() const {
    const std::lock_guard lock(advertMutex);
    return loadRequest;
}

// `verb` is a past participle that completes the logged sentence, such as "added".
bool AdvertSlot::CanChangeEvents(std::string_view verb) const {
    if (Advert()) return true;
    engine::Log("The {} ad was not initialised. The event will not be {}.", Name(), verb);
    return false;
}

AdmobAdsManager& AdmobAdsManager::Instance() {
    return engine::Shared<AdmobAdsManager>();
}

void AdmobAdsManager::InitialiseOnLoad() {
    AdmobAdsManager& self = Instance();
    // Without settings the constructor stopped early and no slot was filled. A slot left empty for
    // other reasons needs no check here, as its Load returns at once.
    if (!self._settings) return;
    if (self._settings->LoadBannerOnGameStart()) self.LoadBanner();
    if (self._settings->LoadInterstitialOnGameStart()) self.LoadInterstitial();
    if (self._settings->LoadRewardedInterstitialOnGameStart()) self.LoadRewardedInterstitial();
}

AdmobAdsManager::AdmobAdsManager()
    : _settings(engine::Assets().Resource<AdmobAdsSettings>("Settings/AdmobAdsSettings")) {
    if (!_settings) {
        engine::Log("Settings could not be loaded.");
        return;
    }
    engine::AdvertService& network = engine::Shared<engine::AdvertService>();
    // The network is initialised before the first advert is created below.
    network.Initialise(_settings->AppId());

    CreateBanner(engine::kMediumRectangleBanner, BannerCorner());
    if (const std::string id = _settings->InterstitialId(); _settings->ShowInterstitial() && !id.empty()) {
        // The lambda may hold `id` by reference because Fill calls it before returning and does
        // not keep it.
        _interstitialAd.Fill(Request(), [&](auto reports) { return network.CreateInterstitial(id, reports); });
    }
    if (const std::string id = _settings->RewardedInterstitialId();
        _settings->ShowRewardedInterstitial() && !id.empty()) {
        _rewardedInterstitialAd.Fill(Request(), [&](auto reports) { return network.CreateRewardedVideo(id, reports); });
    }
}

void AdmobAdsManager::ShowInterstitial() const {
    if (IsInterstitialReady()) _interstitialAd.Show();
}

void AdmobAdsManager::ShowRewardedInterstitial() const {
    if (IsRewardedInterstitialReady()) _rewardedInterstitialAd.Show();
}

engine::AdvertRequest AdmobAdsManager::Request() const {
    engine::AdvertRequest request;
    if (_settings->IsTestMode()) request.testDevices = _settings->DeviceIds();
    // Blank entries in the device list would otherwise be sent along as test devices.
    std::erase(request.testDevices, "");
    return request;
}

// Works in density-independent pixels: the offset is a share of the screen, and the pivot is the
// point of the banner that lands there. On a 1080 by 1920 screen at 320 dots per inch, an offset
// of 0.5 each way gives 270, 480. A banner of 300 by 250 with its pivot at 0.5 then has its corner
// at 120, 355. Fractions are cut off.
engine::BannerPoint AdmobAdsManager::BannerCorner() const {
    const engine::ScreenState& screen = engine::Screen();
    const engine::Vec2 banner(engine::kMediumRectangleBanner.width, engine::kMediumRectangleBanner.height);
    const engine::Vec2 anchor =
        screen.Size() * _settings->BannerOffset() / (screen.dotsPerInch / kIndependentPixelsPerInch);
    const glm::ivec2 corner(anchor - banner * _settings->BannerPivot());
    return {corner.x, corner.y};
}

void AdmobAdsManager::CreateBanner(engine::BannerSize size, engine::BannerPlace place) {
    // A banner that is not wanted, or has no id, also removes the one that was there before.
    if (!_settings || !_settings->ShowBanner() || _settings->BannerId().empty()) return _bannerAd.Release();
    _bannerAd.Fill(Request(), [&](auto reports) {
        return engine::Shared<engine::AdvertService>().CreateBanner(_settings->BannerId(), size, place, reports);
    });
    // A new banner starts out hidden and waits for Show.
    _bannerAd.Hide();
}
