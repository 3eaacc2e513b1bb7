/*
 * Queues work from other threads for the game's own thread, reports how a task ended, and polls
 * conditions against a deadline. Work passed to `MainThreadHelper` goes into one locked queue,
 * which `OnFrame` empties by starting each task on the helper. A `Run` wraps its task in a second
 * one that lives on the `CoroutineHelper` and raises the closing event. `WaitForCondition` runs
 * its wait on its own object instead.
 */
#include "framework/startup/task_hosts.h"

#include <deque>
#include <mutex>

#include "engine/engine.h"
#include "engine/platform/date_time.h"
#include "engine/scene/system.h"

ENGINE_TYPE(CoroutineHelper);
ENGINE_TYPE(MainThreadHelper);
ENGINE_TYPE(WaitForCondition);
// `Enqueue` touches just the queue and does not make the helper. Without this hook, work would lie
// there until something else asked for the instance.
ENGINE_START_UP_HOOK(BeforeFirstScene, MainThreadHelper::Create);

namespace {

class TaskQueue {
public:
    void Push(engine::Task task) {
        const std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
    }

    // The test for empty and the removal share one lock, so two callers can't take the same task.
    // The task is handed out by value and started after the lock is released, so work that
    // enqueues more as it starts can't deadlock.
    std::optional<engine::Task> Pop() {
        const std::lock_guard lock(mutex);
        if (tasks.empty()) return std::nullopt;
        engine::Task first = std::move(tasks.front());
        tasks.pop_front();
        return first;
    }

private:
    std::mutex mutex;
    std::deque<engine::Task> tasks;
};

// The process's, not the application's: other threads may not touch that, and may even outlive it.
TaskQueue& ExecutionQueue() {
    static TaskQueue queue;
    return queue;
}

}  // namespace

SingletonAttribute CoroutineHelper::Singleton() {
    return {.SingletonTypePriority = {SingletonAttribute::Type::CreateOnNewGameObject},
            .HideFlags = SingletonAttribute::kHideInHierarchy | SingletonAttribute::kHideInInspector,
            .OverrideHideFlags = true};
}

SingletonAttribute MainThreadHelper::Singleton() {
    return {.SingletonTypePriority = {SingletonAttribute::Type::CreateOnNewGameObject}, .OverrideHideFlags = true};
}

void MainThreadHelper::Enqueue(std::function<void()> action) {
    // An empty function is dropped here, as calling it at the end of the frame would throw.
    if (action) Enqueue(ActionWrapper(std::move(action)));
}

void MainThreadHelper::Enqueue(engine::Task routine) {
    ExecutionQueue().Push(std::move(routine));
}

// Takes the action by value, so that the coroutine still owns it after the wait.
engine::Task MainThreadHelper::ActionWrapper(std::function<void()> action) {
    co_await engine::EndOfFrame();
    action();
}

// Drains until the queue is empty, so a task pushed while the loop runs is started in the same
// frame.
void MainThreadHelper::OnFrame() {
    while (std::optional<engine::Task> task = ExecutionQueue().Pop()) StartTask(std::move(*task));
}

// Discards what is still queued without starting it.
void MainThreadHelper::CleanUp() {
    while (ExecutionQueue().Pop()) continue;
}

std::shared_ptr<Run> Run::Coroutine(engine::Task routine, std::function<void()> endedCallback,
                                    std::function<void()> stoppedCallback) {
    // `Start` calls `shared_from_this`, which throws unless a `shared_ptr` already owns the
    // object.
    const auto run = std::make_shared<Run>();
    if (endedCallback) run->CoroutineEnded.AddListener(std::move(endedCallback));
    if (stoppedCallback) run->CoroutineStopped.AddListener(std::move(stoppedCallback));
    // Started after the listeners are added, so that an end reached at once is still heard.
    run->Start(std::move(routine));
    return run;
}

void Run::Start(engine::Task routine) {
    _innerCoroutine = CoroutineHelper::Instance()->StartTask(Wrap(shared_from_this(), std::move(routine)));
}

// The `run` parameter keeps the object alive until the wrapper is done, even if the caller drops
// the handle.
engine::Task Run::Wrap(std::shared_ptr<Run> run, engine::Task routine) {
    co_await routine;
    if (!run->stopped) run->CoroutineEnded.Invoke();
}

void Run::Stop() {
    // Set before the task is stopped, so that `Wrap` sees it and keeps `CoroutineEnded` quiet.
    stopped = true;
    _innerCoroutine.Stop();
    CoroutineStopped.Invoke();
}

void WaitForCondition::Describe(engine::TypeBuilder<WaitForCondition>& type) {
    type.Field("StartWaiting", &WaitForCondition::StartWaiting)
        .Field("Canceled", &WaitForCondition::Canceled)
        .Field("TimedOut", &WaitForCondition::TimedOut)
        .Field("ConditionMet", &WaitForCondition::ConditionMet)
        .Method("Wait", &WaitForCondition::Wait)
        .Method("Cancel", &WaitForCondition::Cancel);
}

void WaitForCondition::Wait(WaitData waitData) {
    if (!_coroutine.IsRunning()) _coroutine = StartTask(Watch(std::move(waitData)));
}

void WaitForCondition::Cancel() {
    if (!_coroutine.IsRunning()) return;
    // Raised while the wait still counts as running, so a `Wait` called from a listener is
    // ignored.
    Canceled.Invoke();
    _coroutine.Stop();
}

engine::Task WaitForCondition::Watch(WaitData waitData) {
    StartWaiting.Invoke();
    const double deadline = engine::Time().RealNow() + engine::TimeSpan{waitData.Timeout}.TotalSeconds();
    // The condition is tested before the deadline, so it wins if both fall in the same frame. With
    // a timeout of 0 it is still tested once: true raises `ConditionMet`, false raises `TimedOut`
    // without waiting a frame.
    while (!waitData.Condition || !waitData.Condition()) {
        if (engine::Time().RealNow() >= deadline) {
            TimedOut.Invoke();
            co_return;
        }
        co_await engine::NextFrame();
    }
    ConditionMet.Invoke();
    if (waitData.ConditionMetAction) waitData.ConditionMetAction();
}
