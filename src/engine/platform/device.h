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
    /// Opens a page that ships with the game, by its path in the content folders, in the player's browser. Gives
    /// false, with a warning, when none of them has it.
    bool OpenShippedPage(const std::string& path);
    /// Shows a page over the game where the device has a dialog for that, and otherwise as `OpenAddress` does. What is
    /// not an http or https address is the path of a page that ships with the game.
    virtual bool ShowWebPage(const std::string& address);

protected:
    virtual bool LaunchBrowser(const std::string& address);
};

}  // namespace engine
