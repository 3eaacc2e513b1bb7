#pragma once

#include <source_location>
#include <string_view>

#include "engine/base/log.h"

namespace Qel::Core::Asserts {

/// In a debug build, logs an error with the caller's file and line when `value` is false. The caller carries on in
/// every build; `value` comes back so that it can guard what follows.
inline bool Assert(bool value, [[maybe_unused]] std::string_view msg = {},
                   [[maybe_unused]] std::source_location where = std::source_location::current()) {
#ifndef NDEBUG
    if (!value) {
        engine::LogError("assertion failed @ {} ({}){}{}", where.file_name(), where.line(),
                         msg.empty() ? "" : "\nmessage: ", msg);
    }
#endif
    return value;
}

}  // namespace Qel::Core::Asserts
