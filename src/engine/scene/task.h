#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

/// Waiting is a coroutine that a component owns:
///
///     engine::Task Door::Open(float seconds) {
///         co_await engine::Seconds(seconds);
///         co_await Creak();  // Another task, run as a part of this one.
///     }
///     StartTask(Open(2));
///
/// A task outlives the call that made it, so it takes its parameters by value, and a lambda that is a task captures
/// nothing.
namespace engine {

struct TaskState;

/// A coroutine that does nothing until it is started or awaited.
class [[nodiscard]] Task {
public:
    struct promise_type;
    using Coroutine = std::coroutine_handle<promise_type>;

    struct promise_type {
        struct ReturnToCaller : std::suspend_always {
            std::coroutine_handle<> await_suspend(Coroutine finished) const noexcept;
        };

        Task get_return_object() { return Task(Coroutine::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        ReturnToCaller final_suspend() const noexcept { return {}; }
        void return_void() const {}
        void unhandled_exception() { error = std::current_exception(); }

        TaskState* state = nullptr;
        std::coroutine_handle<> caller;
        std::exception_ptr error;
    };

    Task() = default;
    Task(Task&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
    Task& operator=(Task&& other) noexcept;
    ~Task();

    bool await_ready() const { return !coroutine; }
    std::coroutine_handle<> await_suspend(Coroutine caller);
    void await_resume() const;

private:
    friend class TaskRunner;

    explicit Task(Coroutine coroutine) : coroutine(coroutine) {}

    Coroutine coroutine;
};

/// What a task can wait for. Make one with the functions below.
class [[nodiscard]] Wait {
public:
    enum class Kind { Frame, EndOfFrame, PhysicsStep, Seconds, RealSeconds, Flag };

    explicit Wait(Kind kind, float seconds = 0) : kind(kind), seconds(seconds) {}
    /// Until the flag is true, which is looked at once a frame; not at all when it is true already, or null.
    explicit Wait(std::shared_ptr<const bool> flag) : kind(Kind::Flag), flag(std::move(flag)) {}

    bool await_ready() const { return kind == Kind::Flag && (!flag || *flag); }
    void await_suspend(Task::Coroutine waiter) const;
    void await_resume() const {}

private:
    Kind kind;
    float seconds = 0;
    std::shared_ptr<const bool> flag;
};

/// Goes on after the next frame's `OnFrame` callbacks.
inline Wait NextFrame() {
    return Wait(Wait::Kind::Frame);
}
/// Goes on after this frame is drawn, first come first served.
inline Wait EndOfFrame() {
    return Wait(Wait::Kind::EndOfFrame);
}
inline Wait NextPhysicsStep() {
    return Wait(Wait::Kind::PhysicsStep);
}
/// Scaled time, and always at least a frame.
inline Wait Seconds(float seconds) {
    return Wait(Wait::Kind::Seconds, seconds);
}
inline Wait RealSeconds(float seconds) {
    return Wait(Wait::Kind::RealSeconds, seconds);
}

/// A started task. Awaiting it goes on when it has ended, in whatever way.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<TaskState> state) : state(std::move(state)) {}

    bool IsRunning() const;
    /// A task that stops itself runs on to its next wait.
    void Stop() const;
    Wait operator co_await() const;

private:
    std::shared_ptr<TaskState> state;
};

}  // namespace engine
