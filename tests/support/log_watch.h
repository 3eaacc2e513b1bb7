#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"

namespace test {

/// Collects the log while it lives, and fails the test if an error is left that nobody took.
class LogWatch {
public:
    LogWatch();
    ~LogWatch();

    /// Removes the errors that contain `text`; false when there was none. `EXPECT_TRUE(log.TakeError("no wallet"))`.
    bool TakeError(std::string_view text);
    /// How many lines of any severity contain `text`.
    int Count(std::string_view text) const;
    std::vector<std::string> Warnings() const;

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines, warnings, errors;
    engine::LogSink sink;
};

}  // namespace test
