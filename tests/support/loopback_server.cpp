/*
 * Runs an HTTP server on a thread of its own, with replies that the test sets, so that the real
 * network code can be exercised. `Serve` fills a table that the request handler reads, and the
 * handler notes each GET for `Requested`. `AwaitNetwork` keeps the game's frames running
 * meanwhile.
 */
#include "support/loopback_server.h"

#include <httplib.h>

#include <thread>

#include "support/stage.h"

namespace test {

// The mutex guards `replies` and `requested`, which the test and the server's threads share.
// `port` needs no lock, being set before the thread starts.
struct LoopbackServer::State {
    httplib::Server server;
    int port = 0;
    std::mutex mutex;
    std::map<std::string, std::pair<int, std::string>> replies;
    std::vector<std::string> requested;
    std::jthread serving;
};

LoopbackServer::LoopbackServer() : state(std::make_unique<State>()) {
    state->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(state->mutex);
        // `target` keeps the query and `path` lacks it, so a reply served for "/a" also answers
        // "/a?x=1".
        state->requested.push_back(request.target);
        response.status = 404;
        if (const auto reply = state->replies.find(request.path); reply != state->replies.end()) {
            std::tie(response.status, response.body) = reply->second;
        }
    });
    // Bound before the thread starts, so that the port is known once the constructor returns.
    state->port = state->server.bind_to_any_port("127.0.0.1");
    state->serving = std::jthread([this] { state->server.listen_after_bind(); });
    while (!state->server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    // Stop comes first: the thread stays in its listening call until then, and the join would wait
    // forever.
    state->server.stop();
    state->serving.join();
}

std::string LoopbackServer::Serve(const std::string& path, std::string body, int status) {
    const std::lock_guard lock(state->mutex);
    state->replies[path] = {status, std::move(body)};
    return Address(path);
}

std::string LoopbackServer::Address(const std::string& path) const {
    return fmt::format("http://127.0.0.1:{}{}", state->port, path);
}

std::vector<std::string> LoopbackServer::Requested() const {
    const std::lock_guard lock(state->mutex);
    return state->requested;
}

void AwaitNetwork(Stage& stage, const std::function<bool()>& done) {
    constexpr int kMostFrames = 60'000;
    for (int frame = 0; !done(); ++frame) {
        // With a sleep of a millisecond a frame, this gives up after a minute or more of real
        // time.
        if (frame == kMostFrames) engine::Fail("What the test waits for never came");
        stage.Frames(1, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace test
