/*
 * Runs web requests through libcurl without blocking the caller. `WebRequest` checks the address
 * and gets a transfer from the shared `WebClient`; each `IsDone` lets that transfer do what it can
 * at once and update the `WebReply` that the accessors read. An `Error` raised while starting is
 * kept in the reply, so callers handle it like an exchange that failed later. libcurl is loaded on
 * first use and called through the pointers in `CurlLibrary`.
 */
#include "engine/platform/web.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/settings.h"
#include "engine/scene/shared.h"

namespace engine {
namespace {

constexpr int kFirstErrorStatus = 400;
constexpr long kMostRedirects = 8;
constexpr const char* kProtocols = "http,https";

/// The web library is loaded when the game first asks for something from the web: with the libraries that only it
/// brings along, it would take 4 MB of every run, and most never use it.
struct CurlLibrary {
    static const CurlLibrary& Get() {
        // Built once, even when threads race to it. If the constructor throws, the next call tries
        // again.
        static const CurlLibrary library;
        return library;
    }

    CurlLibrary() {
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) Fail("Can't load the web client: {}", dlerror());
        // The pointer's type comes from the member passed in, so it follows curl's own header. A
        // missing function fails here instead of being called as null later.
        const auto find = [handle]<class Function>(Function& function, const char* name) {
            function = reinterpret_cast<Function>(dlsym(handle, name));
            if (!function) Fail("The web client has no {}", name);
        };
        find(global_init, "curl_global_init");
        find(easy_init, "curl_easy_init");
        find(easy_cleanup, "curl_easy_cleanup");
        find(easy_setopt, "curl_easy_setopt");
        find(easy_getinfo, "curl_easy_getinfo");
        find(easy_nextheader, "curl_easy_nextheader");
        find(easy_strerror, "curl_easy_strerror");
        find(multi_init, "curl_multi_init");
        find(multi_cleanup, "curl_multi_cleanup");
        find(multi_add_handle, "curl_multi_add_handle");
        find(multi_remove_handle, "curl_multi_remove_handle");
        find(multi_perform, "curl_multi_perform");
        find(multi_info_read, "curl_multi_info_read");
        find(multi_strerror, "curl_multi_strerror");
        // This must precede any other use of curl's handles, and follows the look-ups because it
        // needs `global_init` and, on failure, `easy_strerror`.
        const CURLcode started = global_init(CURL_GLOBAL_DEFAULT);
        if (started != CURLE_OK) Fail("Can't start the web client: {}", easy_strerror(started));
    }

    // `decltype` only borrows the types from the header, so the program needs no link to libcurl.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_nextheader) easy_nextheader = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
};

// One exchange on a multi handle of its own, whose interface lets `Advance` return instead of
// waiting. curl keeps pointers to this object and to `errorText`, so it must not move while the
// exchange lives.
class CurlTransfer final : public WebClient::Transfer {
public:
    CurlTransfer(const std::string& address, const WebLimits& limits) : maxBodyBytes(limits.maxBodyBytes) {
        // When the constructor throws, the destructor does not run, but the handles are complete
        // members by then and free themselves.
        if (!multi || !easy) Fail("Can't start a request for {}", address);
        Set(CURLOPT_URL, address.c_str());
        Set(CURLOPT_PROTOCOLS_STR, kProtocols);
        // Redirects are held to the same protocols, so a server can't lead the request to a
        // `file:` address.
        Set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, kMostRedirects);
        // curl takes 0 as no time limit, so anything under a millisecond is raised to 1; 15
        // seconds becomes 15000.
        Set(CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(limits.timeoutSeconds * 1000)));
        Set(CURLOPT_NOSIGNAL, 1L);
        // Otherwise giving up on a request waits for its name look-up, which can take half a minute.
        Set(CURLOPT_QUICK_EXIT, 1L);
        Set(CURLOPT_ACCEPT_ENCODING, "");
        Set(CURLOPT_ERRORBUFFER, errorText.data());
        Set(CURLOPT_WRITEFUNCTION, &CurlTransfer::Receive);
        Set(CURLOPT_WRITEDATA, this);
        curl.multi_add_handle(multi.get(), easy.get());
    }

    // The easy handle has to leave the multi handle before either is cleaned up, and the members
    // are destroyed only after this body.
    ~CurlTransfer() override { curl.multi_remove_handle(multi.get(), easy.get()); }

    void Advance(WebReply& reply) override {
        int running = 0, queued = 0;
        if (const CURLMcode code = curl.multi_perform(multi.get(), &running); code != CURLM_OK) {
            reply = {.done = true, .transportError = curl.multi_strerror(code)};
        } else if (const CURLMsg* message = curl.multi_info_read(multi.get(), &queued)) {
            reply = message->data.result == CURLE_OK ? Answer() : Failure(message->data.result);
        } else {
            reply.progress = Progress();
        }
    }

private:
    static std::size_t Receive(char* bytes, std::size_t, std::size_t count, void* transfer) {
        auto& self = *static_cast<CurlTransfer*>(transfer);
        // Taking fewer bytes than offered makes curl stop with `CURLE_WRITE_ERROR`. With a limit
        // of 100 and 90 held, 10 more are taken and 11 are refused. The body never passes the
        // limit, so the subtraction can't wrap.
        if (count > self.maxBodyBytes - self.body.size()) return 0;
        self.body.append(bytes, count);
        return count;
    }

    // `easy_setopt` is variadic and converts nothing, so `value` must already have the type the
    // option expects: hence `1L` rather than `1`.
    template <class T>
    void Set(CURLoption option, T value) {
        if (const CURLcode code = curl.easy_setopt(easy.get(), option, value); code != CURLE_OK) {
            Fail("Can't set up a request: {}", curl.easy_strerror(code));
        }
    }

    float Progress() const {
        curl_off_t expected = 0, received = 0;
        curl.easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        curl.easy_getinfo(easy.get(), CURLINFO_SIZE_DOWNLOAD_T, &received);
        // The expected length is -1 when the server gives none; progress then stays 0 until the
        // reply is done. Otherwise 250 of 1000 bytes gives 0.25.
        return expected > 0 ? static_cast<float>(received) / static_cast<float>(expected) : 0;
    }

    WebReply Answer() {
        long status = 0;
        curl.easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        WebReply reply{.done = true, .status = static_cast<int>(status), .body = std::move(body), .progress = 1};
        constexpr int kLastRequest = -1;
        // Starting from null gives the first header. Only the last request's headers are read,
        // leaving out those of redirects; a repeated name keeps its last value.
        for (curl_header* header = nullptr;
             (header = curl.easy_nextheader(easy.get(), CURLH_HEADER, kLastRequest, header));) {
            reply.headers[ToLower(header->name)] = header->value;
        }
        return reply;
    }

    WebReply Failure(CURLcode code) const {
        if (code == CURLE_WRITE_ERROR) {
            return {.done = true, .transportError = fmt::format("The reply is longer than {} bytes", maxBodyBytes)};
        }
        // curl's own text is more exact, but may be empty; the general one for the code then
        // stands in.
        return {.done = true, .transportError = errorText.front() ? errorText.data() : curl.easy_strerror(code)};
    }

    // The order of these members matters. `curl` comes first because the handles are made through
    // it, and `errorText` precedes `easy` so that it outlives the handle writing to it.
    const CurlLibrary& curl = CurlLibrary::Get();
    const std::size_t maxBodyBytes;
    std::string body;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi{curl.multi_init(), curl.multi_cleanup};
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl.easy_init(), curl.easy_cleanup};
};

}  // namespace

std::unique_ptr<WebClient::Transfer> WebClient::Get(const std::string& address, const WebLimits& limits) {
    CurlLibrary::Get();
    WebLimits scaled = limits;
    const std::string& scale = Setting("web.timeoutScale");
    const std::optional<float> factor = ParseFloat(scale);
    if (!factor || *factor <= 0) Fail("The setting web.timeoutScale is no positive number: \"{}\"", scale);
    // With a scale of 2, a limit of 15 seconds becomes 30.
    scaled.timeoutSeconds *= *factor;
    return std::make_unique<CurlTransfer>(address, scaled);
}

WebRequest::WebRequest(std::string target, const WebLimits& limits) : address(std::move(target)) {
    try {
        if (!IsWebAddress(address)) Fail("Not an http or https address");
        transfer = Shared<WebClient>().Get(address, limits);
    } catch (const Error& error) {
        // `transfer` stays null here; setting `done` keeps `IsDone` from using it.
        reply = {.done = true, .transportError = error.what()};
    }
}

bool WebRequest::IsDone() {
    if (!reply.done) transfer->Advance(reply);
    // Releasing the transfer ends its use of curl at once; the reply stays readable, and later
    // calls only return true.
    if (reply.done) transfer.reset();
    return reply.done;
}

bool WebRequest::IsStatusError() const {
    return reply.status >= kFirstErrorStatus;
}

std::string WebRequest::ErrorText() const {
    if (IsTransportError()) return fmt::format("{}: \"{}\"", reply.transportError, address);
    if (IsStatusError()) return fmt::format("HTTP status {}: \"{}\"", reply.status, address);
    return {};
}

std::optional<std::string> WebRequest::Header(std::string_view name) const {
    const auto found = reply.headers.find(ToLower(name));
    if (found == reply.headers.end()) return std::nullopt;
    return found->second;
}

bool IsWebAddress(std::string_view address) {
    // Control characters such as line breaks are refused anywhere in the address. `unsigned char`
    // keeps UTF-8 bytes above 127 from counting as negative and being refused too.
    if (std::ranges::any_of(address, [](unsigned char c) { return c < ' '; })) return false;
    const std::string start = ToLower(address.substr(0, std::string_view("https://").size()));
    return start.starts_with("http://") || start.starts_with("https://");
}

}  // namespace engine
