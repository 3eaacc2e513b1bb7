/*
 * Packs and unpacks zip archives in memory through libzip, whose handles sit in owners that
 * release them when an error is thrown. Writing opens an empty buffer as an archive, adds the
 * entries, closes it, and reads the finished bytes back out of that buffer. Reading opens the
 * given bytes, charges each entry's stated size to one shared allowance, and then unpacks it.
 */
#include "engine/platform/zip.h"

#include <zip.h>

#include <memory>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr zip_uint64_t kMostUnpackedBytes = 64 << 20;

using Source = std::unique_ptr<zip_source_t, decltype([](zip_source_t* source) { zip_source_free(source); })>;
using Archive = std::unique_ptr<zip_t, decltype([](zip_t* archive) { zip_discard(archive); })>;
using EntryFile = std::unique_ptr<zip_file_t, decltype([](zip_file_t* file) { zip_fclose(file); })>;

// The source borrows the bytes, since the 0 tells libzip not to free them. They must therefore
// outlive it.
Source SourceOver(std::string_view bytes) {
    Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr));
    if (!source) Fail("out of memory");
    return source;
}

Archive Open(const Source& source, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    Archive archive(zip_open_from_source(source.get(), flags, &error));
    // Copied before zip_error_fini, which frees the text that the library holds.
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!archive) throw Error(reason);
    zip_source_keep(source.get());  // The archive has taken one reference; this is the caller's.
    return archive;
}

void AddEntry(zip_t* archive, const std::string& name, std::string_view bytes, const std::string& password) {
    Source source = SourceOver(bytes);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0) Fail("Can't add {} to an archive: {}", name, zip_strerror(archive));
    // A successful add hands the source to the archive, and freeing it here too would be a double
    // free. The bytes are read only by zip_close, so the caller must keep them in place until
    // then.
    static_cast<void>(source.release());
    if (!password.empty() && zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, password.c_str()) != 0) {
        Fail("Can't lock {} in an archive: {}", name, zip_strerror(archive));
    }
}

std::string BytesOf(const Source& source) {
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_source_stat(source.get(), &status) != 0 || zip_source_open(source.get()) != 0) {
        Fail("Can't read back an archive");
    }
    std::string bytes(status.size, '\0');
    const zip_int64_t count = zip_source_read(source.get(), bytes.data(), bytes.size());
    zip_source_close(source.get());
    // An error gives -1 and a short read a smaller count, so this one comparison catches both.
    if (count != std::ssize(bytes)) Fail("Can't read back an archive");
    return bytes;
}

std::string Unpack(zip_t* archive, const zip_stat_t& entry, const std::string& password) {
    // The library leaks what it set up when asked to open an entry whose lock it doesn't know, so that is refused here.
    if ((entry.valid & ZIP_STAT_ENCRYPTION_METHOD) && entry.encryption_method != ZIP_EM_NONE &&
        !zip_encryption_method_supported(entry.encryption_method, 0)) {
        Fail("{} is locked in a way that can't be opened", entry.name);
    }
    const EntryFile file(zip_fopen_index_encrypted(archive, entry.index, 0, password.c_str()));
    if (!file) Fail("{}: {}", entry.name, zip_strerror(archive));
    std::string bytes(entry.size, '\0');
    // Asking for one byte past the stated size must give 0. A result of 1 means that the entry
    // holds more than it stated, and -1 that the read failed.
    char beyond = 0;
    // The checksum is compared only by a read that reaches the end.
    if (zip_fread(file.get(), bytes.data(), bytes.size()) != std::ssize(bytes) ||
        zip_fread(file.get(), &beyond, 1) != 0) {
        Fail("{} is damaged", entry.name);
    }
    return bytes;
}

ZipEntries UnpackAll(std::string_view bytes, const std::string& password) {
    if (bytes.empty()) Fail("it is empty");
    // The temporary source goes at the end of this statement; the archive lives on because Open
    // left it a reference of its own.
    const Archive archive = Open(SourceOver(bytes), ZIP_RDONLY);
    ZipEntries entries;
    zip_uint64_t room = kMostUnpackedBytes;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
        zip_stat_t entry;
        if (zip_stat_index(archive.get(), index, 0, &entry) != 0) throw Error(zip_strerror(archive.get()));
        // Checked before the subtraction, so that the unsigned room can't wrap, and before Unpack
        // allocates the stated size. After a 60 MB entry, for example, one of 5 MB is refused.
        if (entry.size > room) Fail("it is too large");
        room -= entry.size;
        entries[entry.name] = Unpack(archive.get(), entry, password);
    }
    return entries;
}

}  // namespace

std::string WriteZip(const ZipEntries& entries, const std::string& password) {
    // By default libzip writes nothing for an archive without entries, which would leave nothing
    // to read back.
    if (entries.empty()) Fail("An archive needs at least one entry");
    const Source buffer = SourceOver({});
    Archive archive = Open(buffer, ZIP_TRUNCATE);
    for (const auto& [name, bytes] : entries) AddEntry(archive.get(), name, bytes, password);
    if (zip_close(archive.get()) != 0) Fail("Can't write an archive: {}", zip_strerror(archive.get()));
    // zip_close frees the archive only if it succeeds, so ownership is given up after the check;
    // on failure the owner still discards it.
    static_cast<void>(archive.release());
    return BytesOf(buffer);
}

ZipEntries ReadZip(std::string_view archive, const std::string& password, std::string_view source) {
    try {
        return UnpackAll(archive, password);
    } catch (const Error& error) {
        // The inner messages are worded to end this sentence, as in "it is empty".
        Fail("Can't read the archive {}: {}", source, error.what());
    }
}

}  // namespace engine
