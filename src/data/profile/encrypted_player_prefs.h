#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/date_time.h"

/// Saved values whose names and contents are enciphered in the preferences store, under a key made for each install.
/// A value that an older version saved in the clear is taken over when it is first read. A damaged one reads as the
/// default. Only `Save` asks for the disk.
namespace EncryptedPlayerPrefs {

/// The plain entry that holds the install's key, itself enciphered with the setting `keys.wrappingKey`.
inline constexpr std::string_view keyString = "a7c15f6e90b4d8c2";

void Initialize();
/// The name of the entry that holds `key`.
const std::string& GetEncodedKey(std::string_view key);

int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0);
/// An empty text reads as the default, and characters beyond ASCII as '?'.
std::string GetString(std::string_view key, std::string_view defaultValue = {});
/// A negative number reads as the default.
std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
/// Tick 0 when there is none.
engine::DateTime GetUtcDate(std::string_view key);

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void SetLong(std::string_view key, std::int64_t value);
void SetUtcDate(std::string_view key, engine::DateTime date);

/// False for a value that is still in the clear.
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
/// Empties the whole preferences store, plain entries and the install's key too.
void DeleteAll();
void Save();

std::string BytesToHex(std::string_view bytes);
/// Never fails: an odd last character is dropped, and any character has a value.
std::string HexToBytes(std::string_view hex);
int GetHex(char digit);

}  // namespace EncryptedPlayerPrefs
