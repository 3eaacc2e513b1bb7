#pragma once

#define ENGINE_PASTE_TOKENS(a, b) a##b
#define ENGINE_PASTE(a, b) ENGINE_PASTE_TOKENS(a, b)

/// Evaluates a bool expression before main, at namespace scope in a .cpp file. This is how types, systems, hooks and
/// importers make themselves known without a shared list.
#define ENGINE_AT_START_UP(...) [[maybe_unused]] static const bool ENGINE_PASTE(registered, __COUNTER__) = (__VA_ARGS__)
