#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/config_tables.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"

/// Holds the game's tuning (see `config::Tables` for its getters) and its translations.
///
/// At creation it writes its built-in texts into an archive in the data folder and reads that back. An archive whose
/// texts have a higher `version` would win over the built-in ones: that is how a server could retune the game.
class QuorvelDataLoader : public engine::Component, public config::Tables {
public:
    static constexpr std::string_view configurationZipFile = "config_v4.zip";
    static constexpr std::string_view versionFile = "versions.txt";
    static constexpr std::string_view configurationFile = "config.xml";
    static constexpr std::string_view localizationFile = "translations.xml";

    static void Describe(engine::TypeBuilder<QuorvelDataLoader>& type);

    /// The loader created last; empty before any. One whose first load failed before parsing tries again here.
    static engine::Ref<QuorvelDataLoader> Instance();

    void OnCreate() override;

    bool DataIsLoaded() const { return dataLoaded; }
    void SaveConfigXMLToZip() const;
    void TryLoadingXMLsFromZip();
    /// With `checkVersion`, the built-in text is read in place of one that is not newer. Both throw on a malformed
    /// text, saying where. An attribute that this build doesn't read is passed over, with one line in the log for all.
    void ParseConfigXML(std::string_view dataText, bool checkVersion);
    void ParseLocalizationXML(std::string_view localeText, bool checkVersion);
    /// What is wrong with the config.xml text that `file` names, read as the game reads it and more strictly, so as to
    /// catch a misspelling of ours: an attribute that the game doesn't read is a fault here, where the game passes
    /// over it, and so is one that it asks for without a default of its own and the text lacks. Each names the file,
    /// and the line where it can. Empty for a sound text. A `patch` holds sections at its top, with no document
    /// element, as a set of scenes reads over the configuration.
    static std::vector<std::string> ConfigurationFaults(std::string_view text, std::string_view file,
                                                        bool patch = false);

    /// In the device's language, or in English when that has no table. A key that the table lacks comes back as it is.
    std::string GetLocaleString(std::string_view key) const { return GetLocaleStringWithLocale(localeToUse, key); }
    std::string GetLocaleStringWithLocale(std::string_view locale, std::string_view key) const;

    /// Both ask the server of the setting `web.configurationServer`.
    engine::Task DownloadVersionFile();
    engine::Task DownloadZip();
    const std::string& VersionString() const { return versionString; }

    engine::Ref<engine::TextAsset> configuration, localization, version;

private:
    static std::filesystem::path ArchivePath();
    static std::string ServerAddress(std::string_view file);
    double SecondsSinceStart() const;
    void ParseBuiltInTexts();
    void TakeDownloadedZip(const std::string& archive);

    int lastVersionNumber = 0;
    bool dataLoaded = false, dataParsing = false;
    bool downloadingVersionFile = false, downloadingZip = false, stopDownloading = false;
    std::string versionString;
    double startTime = 0;
    config::ByName<config::ByName<std::string>> strings;
    std::string localeToUse = "en";
};
