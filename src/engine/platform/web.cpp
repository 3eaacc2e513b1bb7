#include "engine/platform/web.h"

#include <curl/curl.h>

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

class CurlTransfer final : public WebClient::Transfer {
public:
    CurlTransfer(const std::string& address, const WebLimits& limits) : maxBodyBytes(limits.maxBodyBytes) {
        if (!multi || !easy) Fail("Can't start a request for {}", address);
        Set(CURLOPT_URL, address.c_str());
        Set(CURLOPT_PROTOCOLS_STR, kProtocols);
        Set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, kMostRedirects);
        Set(CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(limits.timeoutSeconds * 1000)));
        Set(CURLOPT_NOSIGNAL, 1L);
        // Otherwise giving up on a request waits for its name look-up, which can take half a minute.
        Set(CURLOPT_QUICK_EXIT, 1L);
        Set(CURLOPT_ACCEPT_ENCODING, "");
        Set(CURLOPT_ERRORBUFFER, errorText.data());
        Set(CURLOPT_WRITEFUNCTION, &CurlTransfer::Receive);
        Set(CURLOPT_WRITEDATA, this);
        curl_multi_add_handle(multi.get(), easy.get());
    }

    ~CurlTransfer() override { curl_multi_remove_handle(multi.get(), easy.get()); }

    void Advance(WebReply& reply) override {
        int running = 0, queued = 0;
        if (const CURLMcode code = curl_multi_perform(multi.get(), &running); code != CURLM_OK) {
            reply = {.done = true, .transportError = curl_multi_strerror(code)};
        } else if (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            reply = message->data.result == CURLE_OK ? Answer() : Failure(message->data.result);
        } else {
            reply.progress = Progress();
        }
    }

private:
    static std::size_t Receive(char* bytes, std::size_t, std::size_t count, void* transfer) {
        auto& self = *static_cast<CurlTransfer*>(transfer);
        if (count > self.maxBodyBytes - self.body.size()) return 0;
        self.body.append(bytes, count);
        return count;
    }

    template <class T>
    void Set(CURLoption option, T value) {
        if (const CURLcode code = curl_easy_setopt(easy.get(), option, value); code != CURLE_OK) {
            Fail("Can't set up a request: {}", curl_easy_strerror(code));
        }
    }

    float Progress() const {
        curl_off_t expected = 0, received = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        curl_easy_getinfo(easy.get(), CURLINFO_SIZE_DOWNLOAD_T, &received);
        return expected > 0 ? static_cast<float>(received) / static_cast<float>(expected) : 0;
    }

    WebReply Answer() {
        long status = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        WebReply reply{.done = true, .status = static_cast<int>(status), .body = std::move(body), .progress = 1};
        constexpr int kLastRequest = -1;
        for (curl_header* header = nullptr;
             (header = curl_easy_nextheader(easy.get(), CURLH_HEADER, kLastRequest, header));) {
            reply.headers[ToLower(header->name)] = header->value;
        }
        return reply;
    }

    WebReply Failure(CURLcode code) const {
        if (code == CURLE_WRITE_ERROR) {
            return {.done = true, .transportError = fmt::format("The reply is longer than {} bytes", maxBodyBytes)};
        }
        return {.done = true, .transportError = errorText.front() ? errorText.data() : curl_easy_strerror(code)};
    }

    const std::size_t maxBodyBytes;
    std::string body;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi{curl_multi_init(), curl_multi_cleanup};
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl_easy_init(), curl_easy_cleanup};
};

}  // namespace

std::unique_ptr<WebClient::Transfer> WebClient::Get(const std::string& address, const WebLimits& limits) {
    static const CURLcode kStarted = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (kStarted != CURLE_OK) Fail("Can't start the web client: {}", curl_easy_strerror(kStarted));
    WebLimits scaled = limits;
    const std::string& scale = Setting("web.timeoutScale");
    const std::optional<float> factor = ParseFloat(scale);
    if (!factor || *factor <= 0) Fail("The setting web.timeoutScale is no positive number: \"{}\"", scale);
    scaled.timeoutSeconds *= *factor;
    return std::make_unique<CurlTransfer>(address, scaled);
}

WebRequest::WebRequest(std::string target, const WebLimits& limits) : address(std::move(target)) {
    try {
        if (!IsWebAddress(address)) Fail("Not an http or https address");
        transfer = Shared<WebClient>().Get(address, limits);
    } catch (const Error& error) {
        reply = {.done = true, .transportError = error.what()};
    }
}

bool WebRequest::IsDone() {
    if (!reply.done) transfer->Advance(reply);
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
    if (std::ranges::any_of(address, [](unsigned char c) { return c < ' '; })) return false;
    const std::string start = ToLower(address.substr(0, std::string_view("https://").size()));
    return start.starts_with("http://") || start.starts_with("https://");
}

}  // namespace engine
