#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class DeviceKind { Desktop, Android, Ios };

/// The machine that the game runs on: `Shared<Device>()`. This class is a desktop; a port or a test provides its own.
class Device {
public:
    virtual ~Device() = default;

    virtual DeviceKind Kind() const { return DeviceKind::Desktop; }
    /// "Desktop", "Android" or "iOS".
    std::string_view KindName() const;

    /// The player's language and, if known, country: "it-IT", "de". The setting `device.locale` overrides the system's.
    virtual std::string Locale() const;
    /// Two lower-case letters; "en" when the system names none.
    std::string Language() const;

    /// Whether any network is connected. It says nothing about what lies beyond.
    virtual bool IsNetworkReachable() const;

    /// Opens a page in the player's browser. Addresses come from servers too, so anything but http and https is
    /// refused. Gives false, with a warning, when nothing opened.
    bool OpenAddress(const std::string& address);
    /// Shows a page over the game where the device has a dialog for that, and otherwise as `OpenAddress` does.
    virtual bool ShowWebPage(const std::string& address) { return OpenAddress(address); }

protected:
    virtual bool LaunchBrowser(const std::string& address);
};

}  // namespace engine
