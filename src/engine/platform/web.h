#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WebLimits {
    float timeoutSeconds = 15;  ///< For the whole exchange, redirects included; scaled by the setting web.timeoutScale.
    std::size_t maxBodyBytes = 8 << 20;
};

/// What has come back so far.
struct WebReply {
    bool done = false;
    std::string transportError;  ///< Empty when the server answered, whatever its status.
    int status = 0;
    std::map<std::string, std::string, std::less<>> headers;  ///< By lower-case name.
    std::string body;
    float progress = 0;  ///< 0 to 1.
};

/// Carries requests. The application's is `Shared<WebClient>()`, which speaks http and https and nothing else; tests
/// provide one that answers from a table.
class WebClient {
public:
    /// One exchange under way. Destroying it abandons the exchange.
    class Transfer {
    public:
        virtual ~Transfer() = default;
        /// Does what can be done without waiting. Not called again once `reply.done` is set.
        virtual void Advance(WebReply& reply) = 0;
    };

    virtual ~WebClient() = default;
    virtual std::unique_ptr<Transfer> Get(const std::string& address, const WebLimits& limits);
};

/// A GET that never blocks. Ask `IsDone()` once a frame; dropping the request abandons it.
///
///     engine::WebRequest request(address);
///     while (!request.IsDone()) co_await engine::EndOfFrame();
///     if (request.Succeeded()) Read(request.Body());
class WebRequest {
public:
    /// An empty address has failed by the time this returns.
    explicit WebRequest(std::string address, const WebLimits& limits = {});

    /// Also moves the exchange on.
    bool IsDone();
    float Progress() const { return reply.progress; }
    const std::string& Address() const { return address; }

    /// Done, and answered with a status below 400.
    bool Succeeded() const { return reply.done && !IsTransportError() && !IsStatusError(); }
    /// No whole answer came: no route, a time-out, a body over the limit.
    bool IsTransportError() const { return !reply.transportError.empty(); }
    bool IsStatusError() const;
    /// Says why the request failed, naming the address; empty unless it did.
    std::string ErrorText() const;

    int Status() const { return reply.status; }
    /// The name's case does not matter.
    std::optional<std::string> Header(std::string_view name) const;
    const std::string& Body() const { return reply.body; }

private:
    std::string address;
    WebReply reply;
    std::unique_ptr<WebClient::Transfer> transfer;
};

/// Whether `address` begins with http:// or https://.
bool IsWebAddress(std::string_view address);

}  // namespace engine
