// How fast the game is, and how big. docs/performance.md explains the figures.

#include <sys/resource.h>

#include "drive/career.h"
#include "drive/driver.h"
#include "drive/registry.h"
#include "drive/script.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "run/control/quorvel_gameplay.h"

namespace drive {

namespace {

constexpr float kSkill = 0.9f;
constexpr double kMostDrawnSeconds = 180;
constexpr int kFramesBetweenDrawings = 30;
/// A turbo is drawn every few frames, from its start to its end.
constexpr int kTurboFramesBetweenDrawings = 4;
constexpr glm::ivec2 kDrawnSize{960, 640};

template <class Work>
double MillisecondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Mean(std::span<const float> values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

class Bench {
public:
    explicit Bench(Driver& driver) : driver(driver) {}

    void Run() {
        driver.settings.screen.width = kDrawnSize.x;
        driver.settings.screen.height = kDrawnSize.y;
        TimeLaunch();
        BecomeVeteran(driver);
        InEachPlace(&Bench::TimeFrames);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        NoteMost("peak_mb", static_cast<double>(usage.ru_maxrss) / 1024);
        // Last, as the graphics driver brings its own memory.
        InEachPlace(&Bench::TimeDrawing);
        for (const auto& [name, value] : figures) fmt::print("{}: {:.6g}\n", name, std::round(value * 100) / 100);
    }

private:
    /// A player also sits through whatever the splash screen waits for, which the scripted clock skips.
    void TimeLaunch() {
        const double beforeMain = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
        const double work = MillisecondsOf([&] { Play(driver, "wait Places"); });
        NoteMost("launch_ms", beforeMain + work + 1000 * engine::Time().RealNow());
    }

    void InEachPlace(void (Bench::*measure)()) {
        for (const std::string_view place : kPlaces) {
            const double milliseconds = MillisecondsOf([&] {
                EnterGarage(driver, place);
                Play(driver, "until $run/is_ready.Value == true");
            });
            NoteMost("place_load_ms", milliseconds);
            Play(driver, "tap Actions/Race");
            StartRun(driver, kSkill);
            (this->*measure)();
            QuitRun(driver);
            GoHome(driver);
        }
    }

    /// One frame of a run that never ends.
    double Frame() {
        QuorvelGameplay::Instance()->SetGameplayTime(60);
        return MillisecondsOf([&] { driver.Frames(); });
    }

    std::size_t FramesIn(double seconds) const {
        return std::max<std::size_t>(2, static_cast<std::size_t>(seconds / driver.frameSeconds));
    }

    void TimeFrames() {
        std::vector<float> frames(FramesIn(driver.effort.minutes * 60));
        for (float& milliseconds : frames) milliseconds = static_cast<float>(Frame());

        const std::size_t minute = std::min(FramesIn(60), frames.size() / 2);
        NoteLeast("sim_speed", 1000 * driver.frameSeconds / Mean(frames));
        NoteMost("late_frame_ratio", Mean(std::span(frames).last(minute)) / Mean(std::span(frames).first(minute)));
        // By a third of the way through, the traffic has stopped growing denser.
        NoteMost("settled_frame_ratio",
                 Mean(std::span(frames).last(minute)) / Mean(std::span(frames).subspan(frames.size() / 3, minute)));
        std::ranges::sort(frames);
        NoteMost("frame_p99_ms", frames[frames.size() * 99 / 100]);
    }

    void TimeDrawing() {
        // The first picture sends the place's meshes to the device, and the second rehearses the camera's effects.
        for (int picture = 0; picture < 2; ++picture) engine::Shared<engine::Renderer>().Screenshot(false);
        const std::size_t frames = FramesIn(std::min(driver.effort.minutes * 60, kMostDrawnSeconds));
        NoteLeast("software_fps", DrawnFramesASecond(kFramesBetweenDrawings,
                                                     [&, i = std::size_t{0}]() mutable { return i++ < frames; }));
        // The camera's effects make a turbo the dearest moment to draw.
        QuorvelGameplay& run = *QuorvelGameplay::Instance();
        run.ActivateTurbo();
        NoteLeast("turbo_fps", DrawnFramesASecond(kTurboFramesBetweenDrawings, [&] { return run.IsTurboActive(); }));
    }

    /// Runs frames while `goesOn`, and draws one in every `between`.
    template <class GoesOn>
    double DrawnFramesASecond(int between, GoesOn goesOn) {
        auto& renderer = engine::Shared<engine::Renderer>();
        std::vector<float> drawn;
        for (int i = 0; goesOn(); ++i) {
            const double work = Frame();
            if (i % between != 0) continue;
            drawn.push_back(static_cast<float>(work + MillisecondsOf([&] { renderer.Screenshot(false); })));
            NoteMost("draw_calls", renderer.Statistics().drawCalls);
            NoteMost("triangles", renderer.Statistics().triangles);
        }
        return drawn.empty() ? 0 : 1000 / Mean(drawn);
    }

    void NoteMost(const std::string& name, double value) { figures[name] = std::max(figures[name], value); }
    void NoteLeast(const std::string& name, double value) {
        double& least = figures.try_emplace(name, value).first->second;
        least = std::min(least, value);
    }

    Driver& driver;
    std::map<std::string, double> figures;
};

}  // namespace

DRIVE_COMMAND("bench", "Times a run of --minutes in each place, and prints the worst figures.",
              [](Driver& driver, const Arguments&) { Bench(driver).Run(); });

}  // namespace drive
