#pragma once

#include <functional>
#include <memory>

#include "framework/events/payloads.h"
#include "framework/startup/singleton.h"

/// Hosts tasks that must outlive whoever starts them: `CoroutineHelper::Instance()->StartTask(...)`.
class CoroutineHelper : public BaseGameobjectSingleton<CoroutineHelper> {
public:
    static SingletonAttribute Singleton();
};

/// Lets a worker thread, which may touch nothing of the game, leave work for the next frame.
class MainThreadHelper : public BaseGameobjectSingleton<MainThreadHelper> {
public:
    static SingletonAttribute Singleton();
    static void Create() { Instance(); }

    /// From any thread. Actions run in order, at the end of the frame that picks them up.
    static void Enqueue(std::function<void()> action);
    /// From any thread. The next frame starts the task.
    static void Enqueue(engine::Task routine);

    void OnFrame() override;

private:
    void CleanUp() override;
    static engine::Task ActionWrapper(std::function<void()> action);
};

/// A task on the `CoroutineHelper`, with news of its end. It runs whether or not the handle is kept.
class Run : public std::enable_shared_from_this<Run> {
public:
    static std::shared_ptr<Run> Coroutine(engine::Task routine, std::function<void()> endedCallback = {},
                                          std::function<void()> stoppedCallback = {});

    /// Raises `CoroutineStopped` even when the task has ended already. A stopped task never raises `CoroutineEnded`.
    void Stop();

    engine::Event<> CoroutineEnded;
    engine::Event<> CoroutineStopped;

private:
    void Start(engine::Task routine);
    static engine::Task Wrap(std::shared_ptr<Run> run, engine::Task routine);

    engine::TaskHandle _innerCoroutine;
    bool stopped = false;
};

/// Waits, in real time, for the condition of a `WaitData`. Deactivating the object ends the wait without a word.
/// A wait without a condition just times out.
class WaitForCondition : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<WaitForCondition>& type);

    /// Ignored while a wait is running.
    void Wait(WaitData waitData);
    void Cancel();

    engine::Event<> StartWaiting, Canceled, TimedOut, ConditionMet;

private:
    engine::Task Watch(WaitData waitData);

    engine::TaskHandle _coroutine;
};
