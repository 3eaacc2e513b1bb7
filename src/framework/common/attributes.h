#pragma once

#include <string>
#include <typeindex>

/// Notes on fields, methods and classes for editing tools. They only hold their values: the game reads none of them.

enum class ButtonMode { AlwaysEnabled, EnabledInPlayMode, DisabledInPlayMode };

/// Offers a method as a button.
struct ButtonAttribute {
    explicit ButtonAttribute(std::string name = {}, ButtonMode mode = ButtonMode::AlwaysEnabled)
        : Name(std::move(name)), Mode(mode) {}
    explicit ButtonAttribute(ButtonMode mode) : Mode(mode) {}

    std::string Name;
    ButtonMode Mode;
};

struct RequiredAttribute {
    static constexpr const char* DefaultMessage = "This field is required.";

    std::string Message = DefaultMessage;
};

struct DisallowMultipleComponentOfTypeAttribute {
    std::type_index ForbiddenType;
};

struct FilePathAttribute {
    std::string ExtensionFilter;
};

struct MinMaxSliderAttribute {
    float Min = 0, Max = 0, Step = 0;
};

/// What counts at run time is `ScriptOrder` in the type's `Describe`.
struct ScriptExecutionOrderAttribute {
    int Order = 0;
};

/// Shows a bool as a lamp.
struct TrafficLightToggleAttribute {
    explicit TrafficLightToggleAttribute(const std::string& onTexture = "lightGreen")
        : TrafficLightToggleAttribute("lightOff", onTexture) {}
    TrafficLightToggleAttribute(const std::string& offTexture, const std::string& onTexture)
        : OffTexture("TrafficLights/" + offTexture), OnTexture("TrafficLights/" + onTexture) {}

    std::string OffTexture, OnTexture;
};

struct ReadOnlyAttribute {};
/// The field holds ticks of 100 ns.
struct TimeSpanAttribute {};
/// The type is the payload of a game event.
struct GenerateGameEventAttribute {};
