/*
 * Copies each log line into lists as it is written, so that a test can count lines, read warnings
 * and take the errors it expects. Errors still in the list when the watch is destroyed become test
 * failures. A mutex guards the lists, as lines may come from other threads.
 */
#include "support/log_watch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

auto Containing(std::string_view text) {
    return [text](const std::string& line) { return line.find(text) != std::string::npos; };
}

}  // namespace

// The sink is the last member, so the lists and the mutex exist before its first line and outlive
// it.
LogWatch::LogWatch()
    : sink([this](engine::Severity severity, std::string_view line) {
          const std::lock_guard lock(mutex);
          lines.emplace_back(line);
          if (severity == engine::Severity::Warning) warnings.emplace_back(line);
          if (severity == engine::Severity::Error) errors.emplace_back(line);
      }) {}

LogWatch::~LogWatch() {
    constexpr std::size_t kMostShown = 10;
    // Shows ten at most, but the text gives the full count.
    for (std::size_t i = 0; i < std::min(errors.size(), kMostShown); ++i) {
        ADD_FAILURE() << "Unexpected error in the log (" << i + 1 << " of " << errors.size() << "): " << errors[i];
    }
}

bool LogWatch::TakeError(std::string_view text) {
    const std::lock_guard lock(mutex);
    // Takes every match, so a single call may clear several errors.
    return std::erase_if(errors, Containing(text)) > 0;
}

int LogWatch::Count(std::string_view text) const {
    const std::lock_guard lock(mutex);
    return static_cast<int>(std::ranges::count_if(lines, Containing(text)));
}

std::vector<std::string> LogWatch::Warnings() const {
    const std::lock_guard lock(mutex);
    return warnings;
}

}  // namespace test
