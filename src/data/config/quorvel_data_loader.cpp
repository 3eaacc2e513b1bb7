/*
 * Loads the tuning and the translations, choosing for each between the built-in text and the one
 * in a password-protected archive. Creation writes the built-in texts to that archive and reads
 * them back, or parses them directly if the writing fails. Two flags, dataLoaded and dataParsing,
 * keep the configuration from being parsed twice. The archive's download runs as a coroutine and
 * shares downloadingZip and stopDownloading with Instance(), which loads from the disk at once
 * when the data is needed before the download ends.
 */
#include "data/config/quorvel_data_loader.h"

#include "core/util/asserts.h"
#include "core/xml/xml_reader.h"
#include "data/config/reading.h"
#include "engine/application.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"
#include "engine/platform/zip.h"

using Qel::Core::Asserts::Assert;
using Qel::XML::XMLNode;

namespace {

constexpr std::string_view kLastVersionKey = "last_vn";
constexpr std::string_view kFallbackLocale = "en";

// Filled by OnCreate and read by Instance, which has to allow for its still being empty.
struct LatestLoader {
    engine::Ref<QuorvelDataLoader> instance;
};

// Writing, loading and the check of a download all use this one password, so an archive on the
// server must be made with it.
const std::string& ArchivePassword() {
    return engine::Setting("keys.archivePassword");
}

XMLNode ReadDocument(std::string_view text) {
    XMLNode root = Qel::XML::XMLReader::read(text);
    if (root.children.empty()) engine::Fail("there is no element");
    // The reader's root only wraps the document element. Anything after the first top-level
    // element is dropped.
    XMLNode document = std::move(root.children.front());
    // The parent would otherwise still be `root`, which ends with this function.
    document.parentNode = nullptr;
    return document;
}

/// The built-in text wins unless the other is newer. `chosen` is set to the text of the document returned.
XMLNode ChooseDocument(std::string_view text, const engine::TextAsset* builtIn, std::string_view staleWarning,
                       std::string_view& chosen) {
    chosen = text;
    XMLNode offered = ReadDocument(text);
    // Equal texts need no second parse. This is the usual case at creation, when the archive has
    // just been written from the built-in texts.
    if (!builtIn || builtIn->text == text) return offered;
    XMLNode own = ReadDocument(builtIn->text);
    // A missing version counts as 0. With a built-in version 5, an offered 4 loses with a warning,
    // a differing 5 loses silently, and a 6 wins.
    const int ownVersion = own.GetAttributeAsInt("version", 0),
              offeredVersion = offered.GetAttributeAsInt("version", 0);
    if (ownVersion > offeredVersion) engine::LogWarning("{}", staleWarning);
    if (ownVersion < offeredVersion) return offered;
    chosen = builtIn->text;
    return own;
}

// Puts the file's name before the message of an error and throws it on, so "there is no element"
// becomes "config.xml: there is no element".
template <class Parse>
void NamingFile(std::string_view file, Parse parse) {
    try {
        parse();
    } catch (const engine::Error& error) {
        engine::Fail("{}: {}", file, error.what());
    }
}

}  // namespace

ENGINE_TYPE(QuorvelDataLoader);

void QuorvelDataLoader::Describe(engine::TypeBuilder<QuorvelDataLoader>& type) {
    type.Field("configuration", &QuorvelDataLoader::configuration)
        .Field("localization", &QuorvelDataLoader::localization)
        .Field("version", &QuorvelDataLoader::version)
        .Method("DownloadVersionFile", &QuorvelDataLoader::DownloadVersionFile)
        .Method("DownloadZip", &QuorvelDataLoader::DownloadZip);
}

engine::Ref<QuorvelDataLoader> QuorvelDataLoader::Instance() {
    const engine::Ref<QuorvelDataLoader> loader = engine::Shared<LatestLoader>().instance;
    // While dataParsing is set, a call made from inside the parsing gets the loader back and
    // doesn't start a second parse.
    if (loader && !loader->dataLoaded && !loader->dataParsing) {
        if (loader->downloadingZip) {
            engine::Log("The configuration is needed before its download has ended. Duration: {}",
                        loader->SecondsSinceStart());
            // DownloadZip notices this on a later frame and gives up loading what it fetches.
            // Until then the archive already on the disk serves.
            loader->stopDownloading = true;
        }
        loader->TryLoadingXMLsFromZip();
    }
    return loader;
}

void QuorvelDataLoader::OnCreate() {
    // Registered before the loading starts, so that code which the loading runs can already find
    // this loader through Instance.
    engine::Shared<LatestLoader>().instance = this;
    engine::KeepAcrossScenes(Owner());
    startTime = engine::Time().RealNow();
    lastVersionNumber = engine::Preferences().GetInt(kLastVersionKey);
    try {
        SaveConfigXMLToZip();
    } catch (const engine::Error& error) {
        // A full disk is no reason not to play.
        engine::ReportError(this, error);
        // After a failed write the archive may be missing or cut short, so it isn't read.
        ParseBuiltInTexts();
        return;
    }
    // This stands outside the `try`, so an error in the archive or its texts leaves OnCreate and
    // doesn't fall back on the built-in texts.
    TryLoadingXMLsFromZip();
}

std::filesystem::path QuorvelDataLoader::ArchivePath() {
    return engine::App().Settings().dataDir / configurationZipFile;
}

double QuorvelDataLoader::SecondsSinceStart() const {
    return engine::Time().RealNow() - startTime;
}

// Replaces whatever archive is there. The entry names must be the ones that TryLoadingXMLsFromZip
// looks for.
void QuorvelDataLoader::SaveConfigXMLToZip() const {
    const engine::ZipEntries entries{{std::string(configurationFile), configuration->text},
                                     {std::string(localizationFile), localization->text}};
    engine::Log("Saving configuration in \"{}\"", ArchivePath().string());
    engine::WriteFile(ArchivePath(), engine::WriteZip(entries, ArchivePassword()));
}

void QuorvelDataLoader::TryLoadingXMLsFromZip() {
    // With an error code, `exists` answers false where it would otherwise throw, so an unreadable
    // folder counts as no archive.
    if (std::error_code unreadable; !std::filesystem::exists(ArchivePath(), unreadable)) {
        engine::Log("Configuration not found!");
        return ParseBuiltInTexts();
    }
    const engine::ZipEntries entries =
        engine::ReadZip(engine::ReadFile(ArchivePath()), ArchivePassword(), ArchivePath().string());
    const auto tuning = entries.find(configurationFile), texts = entries.find(localizationFile);
    // Both entries must be there. If one is missing, the other isn't used either.
    if (tuning == entries.end() || texts == entries.end()) {
        engine::Log("Downloaded configuration INVALID!");
        return ParseBuiltInTexts();
    }
    // Versions are compared for each text by itself, so the tuning may come from the archive and
    // the translations from the build. An error in the first text leaves the second unread.
    ParseConfigXML(tuning->second, true);
    ParseLocalizationXML(texts->second, true);
}

void QuorvelDataLoader::ParseBuiltInTexts() {
    // No version check is needed, as the text would only be compared with itself.
    ParseConfigXML(configuration->text, false);
    ParseLocalizationXML(localization->text, false);
}

void QuorvelDataLoader::ParseConfigXML(std::string_view dataText, bool checkVersion) {
    // One parse per loader: a second call fails here, whether the first succeeded or threw.
    Assert(!dataLoaded && !dataParsing);
    // An error leaves this set, so that a malformed text is reported once and not at every access.
    dataParsing = true;
    // Kept outside the lambda because the search for unread attributes needs the same nodes that
    // ReadSections has just gone through.
    XMLNode document;
    std::string_view chosen;
    NamingFile(configurationFile, [&] {
        document =
            ChooseDocument(dataText, checkVersion ? &*configuration : nullptr, "Configuration out of date!", chosen);
        ReadSections(document);
    });
    // A text written for a later build may carry settings that this one doesn't know, and must load all the same.
    // A misspelt one of ours is refused by `check-content src`, which reads the built-in text strictly.
    if (const std::vector<std::string> unread = config::UnreadAttributes(document); !unread.empty()) {
        // Compared by content, so an archive's text that equals the built-in one is logged under
        // the asset's path.
        const bool builtIn = configuration && chosen == configuration->text;
        engine::Log("{}: passed over what this build doesn't read: {}",
                    builtIn ? configuration->Path() : configurationFile, engine::Join(unread, ", "));
    }
    dataParsing = false;
    // Set before the translations are read, so it speaks for the configuration alone.
    dataLoaded = true;
}

std::vector<std::string> QuorvelDataLoader::ConfigurationFaults(std::string_view text, std::string_view file,
                                                                bool patch) {
    XMLNode document;
    try {
        // A patch has several sections at its top, so the reader's root stands in as the document.
        // ReadDocument would keep only the first of them.
        document = patch ? Qel::XML::XMLReader::read(text) : ReadDocument(text);
        // A temporary Tables takes the values, so checking a text changes nothing in a running
        // game. If this throws, that error is the only fault returned, since attributes not
        // reached yet would look unread.
        config::Tables().ReadSections(document);
    } catch (const engine::Error& error) {
        return {fmt::format("{}: {}", file, error.what())};
    }
    return config::AttributeFaults(document, file);
}

void QuorvelDataLoader::ParseLocalizationXML(std::string_view localeText, bool checkVersion) {
    NamingFile(localizationFile, [&] {
        std::string_view chosen;
        const XMLNode document =
            ChooseDocument(localeText, checkVersion ? &*localization : nullptr, "Localization out of date!", chosen);
        for (const XMLNode& locale : document.children) {
            config::ByName<std::string> table;
            // The tag is the key and the element's text the translation. A key repeated within a
            // locale fails.
            for (const XMLNode& text : locale.children) config::AddOnce(table, text.tagName, text.cdata);
            config::AddOnce(strings, config::RequiredText(locale, "id"), std::move(table));
        }
    });
    localeToUse = engine::Shared<engine::Device>().Language();
}

// The fallback is for whole tables, not single keys: if "fr" has a table without "play", the
// result is "play" even when English translates it.
std::string QuorvelDataLoader::GetLocaleStringWithLocale(std::string_view locale, std::string_view key) const {
    auto table = strings.find(locale);
    if (table == strings.end()) table = strings.find(kFallbackLocale);
    if (table == strings.end()) engine::Fail("{} has no locale '{}'", localizationFile, kFallbackLocale);
    return config::ValueOr(table->second, key, std::string(key));
}

std::string QuorvelDataLoader::ServerAddress(std::string_view file) {
    const std::string& server = engine::Setting("web.configurationServer");
    // The changing tick count makes each address new, so that a cache on the way doesn't answer
    // with an old copy. Without a server the address is empty.
    return server.empty() ? "" : fmt::format("{}{}?nocache={}", server, file, engine::DeviceClock().TickCount());
}

engine::Task QuorvelDataLoader::DownloadVersionFile() {
    Assert(!downloadingVersionFile);
    downloadingVersionFile = true;
    engine::WebRequest request(ServerAddress(versionFile));
    while (!request.IsDone()) co_await engine::EndOfFrame();

    downloadingVersionFile = false;
    if (request.Succeeded()) engine::Log("Download version file OK!. Duration: {}", SecondsSinceStart());
    // A failed request falls back on the built-in version, so the string is set either way.
    versionString = request.Succeeded() ? request.Body() : version->text;
    engine::Log("VERSION NUMBER: {}", versionString);
    engine::Preferences().SetInt(kLastVersionKey, lastVersionNumber);
}

engine::Task QuorvelDataLoader::DownloadZip() {
    Assert(!downloadingZip);
    downloadingZip = true;
    engine::WebRequest request(ServerAddress(configurationZipFile));
    while (!request.IsDone()) {
        // The exchange makes one stop count once. The transfer isn't cancelled: the loop runs on,
        // and the cleared downloadingZip later tells TakeDownloadedZip to store the archive
        // without loading it.
        if (std::exchange(stopDownloading, false)) {
            downloadingZip = false;
            engine::Log("Download configuration STOPPED!");
        }
        co_await engine::EndOfFrame();
    }

    try {
        // Failing here sends a bad request down the same path as a bad archive: the flags are
        // reset and the file on the disk stays as it was.
        if (!request.Succeeded()) engine::Fail("{}", request.ErrorText());
        // Junk from the server must not take the place of a sound archive.
        engine::ReadZip(request.Body(), ArchivePassword(), request.Address());
    } catch (const engine::Error& error) {
        engine::Log("Download configuration error:\n{}", error.what());
        downloadingZip = stopDownloading = false;
        co_return;
    }
    TakeDownloadedZip(request.Body());
}

void QuorvelDataLoader::TakeDownloadedZip(const std::string& archive) {
    // Both flags are reset before the write, which may throw. `wanted` is false if the loop has
    // already handled a stop; `stopped` is true if the stop came after the loop's last look, with
    // the request just done.
    const bool wanted = std::exchange(downloadingZip, false), stopped = std::exchange(stopDownloading, false);
    engine::Log("Downloaded the configuration. Duration: {}", SecondsSinceStart());
    engine::WriteFile(ArchivePath(), archive);
    if (!wanted) {
        engine::Log("Download configuration OK!");
        return;
    }
    engine::Log("Download configuration OK, configurations will be loaded from new zip!");
    // Loading over data that is already there would fail the assertion in ParseConfigXML, so in
    // that case the new archive only stays on the disk.
    if (!dataLoaded && !stopped) TryLoadingXMLsFromZip();
}
