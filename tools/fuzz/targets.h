#pragma once

#include <memory>
#include <string_view>

namespace fuzz {

/// One way in which bytes from outside reach the game. It may refuse them, with an `engine::Error` or a logged error;
/// anything else that they cause is a fault. Only one target may live at a time.
class Target {
public:
    virtual ~Target() = default;

    /// True when the game took the input for sound, which shows that the target reaches the code that it aims at.
    /// What the input destroyed is freed before this returns: no frame runs to do it, and millions of inputs follow.
    bool Feed(std::string_view input);

private:
    virtual bool Take(std::string_view input) = 0;
};

/// By the name of its folder in inputs/. Throws for any other.
std::unique_ptr<Target> MakeTarget(std::string_view name);

}  // namespace fuzz
