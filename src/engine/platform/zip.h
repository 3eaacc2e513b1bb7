#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

/// Zip archives in memory; `ReadFile` and `WriteFile` take them to and from the disk.
namespace engine {

/// Contents by entry name, which is UTF-8.
using ZipEntries = std::map<std::string, std::string, std::less<>>;

/// A password locks every entry with the format's traditional cipher: any zip tool reads it, and it deters only the
/// curious.
std::string WriteZip(const ZipEntries& entries, const std::string& password = {});

/// Throws `Error`, naming `source`, for a damaged archive, a wrong password, or one that unpacks to more than 64 MB.
ZipEntries ReadZip(std::string_view archive, const std::string& password, std::string_view source);

}  // namespace engine
