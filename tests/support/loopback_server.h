#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test {

class Stage;

/// A real web server on this machine. A path that it was not told of gets a 404.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    /// Gives the whole address. `path` starts with a slash.
    std::string Serve(const std::string& path, std::string body, int status = 200);
    std::string Address(const std::string& path) const;
    /// Paths with their queries.
    std::vector<std::string> Requested() const;

private:
    struct State;

    const std::unique_ptr<State> state;
};

/// Runs frames in which no game time passes, for as long as the network takes.
void AwaitNetwork(Stage& stage, const std::function<bool()>& done);

}  // namespace test
