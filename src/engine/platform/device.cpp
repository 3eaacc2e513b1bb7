/*
 * Answers questions about the machine from settings, SDL and the system's list of network
 * interfaces, and opens pages in the browser. `ShowWebPage` sorts web addresses from shipped
 * pages, and both routes end in the virtual `LaunchBrowser`, so a subclass can replace the launch
 * and keep the checks before it.
 */
#include "engine/platform/device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cctype>
#include <filesystem>
#include <memory>

#include "engine/assets/asset_library.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"

namespace engine {
namespace {

constexpr std::string_view kFallbackLanguage = "en";

// An interface may be listed without an address, so null is ruled out before the family is read.
// Loopback is always there and proves no connection. Entries of other families, such as link-layer
// ones, don't count.
bool IsConnected(const ifaddrs& interface) {
    if (!interface.ifa_addr || (interface.ifa_flags & IFF_LOOPBACK) || !(interface.ifa_flags & IFF_RUNNING)) {
        return false;
    }
    return interface.ifa_addr->sa_family == AF_INET || interface.ifa_addr->sa_family == AF_INET6;
}

/// A file:// address, with every byte of the path but letters, digits, "/" and "-._~" written as %XX.
std::string FileAddress(const std::filesystem::path& file) {
    std::string address = "file://";
    for (const char c : file.generic_string()) {
        // isalnum is undefined for negative values, which bytes above 127 are where char is
        // signed.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/-._~").find(c) != std::string_view::npos) {
            address += c;
        } else {
            address += fmt::format("%{:02X}", byte);
        }
    }
    return address;
}

}  // namespace

std::string_view Device::KindName() const {
    switch (Kind()) {
        case DeviceKind::Android: return "Android";
        case DeviceKind::Ios: return "iOS";
        case DeviceKind::Desktop: break;
    }
    return "Desktop";
}

std::string Device::Locale() const {
    if (const std::string& chosen = Setting("device.locale"); !chosen.empty()) return chosen;
    // SDL returns one block, most preferred locale first, so a single SDL_free releases it with
    // its strings.
    const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> preferred(SDL_GetPreferredLocales(), SDL_free);
    if (!preferred || !preferred->language) return std::string(kFallbackLanguage);
    return preferred->country ? fmt::format("{}-{}", preferred->language, preferred->country) : preferred->language;
}

std::string Device::Language() const {
    const std::string locale = Locale();
    // "pt_BR" gives "pt". Without a separator the search gives npos, and substr takes the whole
    // locale.
    const std::string language = ToLower(locale.substr(0, locale.find_first_of("-_")));
    // Only the length is checked, so a three-letter code such as "fil" becomes "en" too.
    return language.size() == 2 ? language : std::string(kFallbackLanguage);
}

bool Device::IsNetworkReachable() const {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return true;  // Unknown: let the request find out.
    // Frees the whole list on either return below; the loop only borrows its entries.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(first, freeifaddrs);
    for (const ifaddrs* interface = first; interface; interface = interface->ifa_next) {
        if (IsConnected(*interface)) return true;
    }
    return false;
}

bool Device::OpenAddress(const std::string& address) {
    // The scheme check comes before the launch, so a file address passed in here is refused;
    // `OpenShippedPage` builds its own and launches it directly.
    if (IsWebAddress(address)) return LaunchBrowser(address);
    LogWarning("Not opening \"{}\": it is not an http or https address", address);
    return false;
}

bool Device::OpenShippedPage(const std::string& path) {
    const std::optional<std::filesystem::path> file = Assets().FindFile(path);
    if (!file) {
        LogWarning("Not opening \"{}\": no content folder has that page", path);
        return false;
    }
    // Made absolute because a file address has no working folder to start from.
    return LaunchBrowser(FileAddress(std::filesystem::absolute(*file)));
}

bool Device::ShowWebPage(const std::string& address) {
    return IsWebAddress(address) ? OpenAddress(address) : OpenShippedPage(address);
}

bool Device::LaunchBrowser(const std::string& address) {
    // Success means that the system took the address, not that the page loaded.
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    LogWarning("Can't open {}: {}", address, SDL_GetError());
    return false;
}

}  // namespace engine
