#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>

#include "support/stage.h"

/// Notes the messages that it hears as a line of words, and lets a test react to them.
class CoreListener : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CoreListener>& type);

    /// What it heard since it was last asked.
    std::string Take() { return std::exchange(heard, {}); }
    void Hear(const std::string& word);

    std::function<void(const std::string& word)> react;
    float lastTime = -1;

private:
    std::string heard;
};

/// Expects the line of a failed core assertion, which only debug builds write.
inline void ExpectAssertion([[maybe_unused]] test::LogWatch& log, [[maybe_unused]] std::string_view text) {
#ifndef NDEBUG
    EXPECT_TRUE(log.TakeError(text));
#endif
}
