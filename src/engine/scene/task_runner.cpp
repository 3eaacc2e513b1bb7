/*
 * Drives coroutines and delayed method calls from the frame loop. Starting a task runs it to its
 * first wait, which records in the shared `TaskState` what is awaited and which coroutine to
 * resume. The per-frame and physics passes then look for states that are due, while end-of-frame
 * waiters queue in a list of their own. Stopping or cancelling only marks an entry, and `RunFrame`
 * removes the marked ones once its loops are done.
 */
#include "engine/scene/task_runner.h"

#include <algorithm>

#include "engine/reflection/type_info.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/shared.h"

namespace engine {

namespace {

bool FlagIsUp(const TaskState& state) {
    return state.awaited == Wait::Kind::Flag && *state.flag;
}

bool IsDueThisFrame(const TaskState& state) {
    const FrameTime& time = Time();
    // Keeps a wait from ending in the frame in which it began, even one of 0 seconds.
    const bool frameHasPassed = time.Frame() > state.waitingSinceFrame;
    switch (state.awaited) {
        case Wait::Kind::Frame: return frameHasPassed;
        case Wait::Kind::Seconds: return frameHasPassed && time.HasReached(state.dueTime);
        case Wait::Kind::RealSeconds:
            return frameHasPassed && time.RealNow() + FrameTime::kToleranceSeconds >= state.dueTime;
        default: return FlagIsUp(state);
    }
}

}  // namespace

std::coroutine_handle<> Task::promise_type::ReturnToCaller::await_suspend(Coroutine finished) const noexcept {
    const std::coroutine_handle<> caller = finished.promise().caller;
    return caller ? caller : std::noop_coroutine();
}

Task& Task::operator=(Task&& other) noexcept {
    // `old` takes the previous coroutine and destroys it on return. Moving a task into itself
    // leaves it intact, as the inner exchange empties it before the outer one puts the coroutine
    // back.
    const Task old(std::exchange(coroutine, std::exchange(other.coroutine, {})));
    return *this;
}

Task::~Task() {
    if (coroutine) coroutine.destroy();
}

std::coroutine_handle<> Task::await_suspend(Coroutine caller) {
    // Hands the state down, so that a wait at any depth finds the one `TaskState` of the started
    // task. The caller is kept for `ReturnToCaller`, which goes on with it when this coroutine
    // ends.
    coroutine.promise().state = caller.promise().state;
    coroutine.promise().caller = caller;
    return coroutine;
}

void Task::await_resume() const {
    if (coroutine && coroutine.promise().error) std::rethrow_exception(coroutine.promise().error);
}

void Wait::await_suspend(Task::Coroutine waiter) const {
    TaskState& state = *waiter.promise().state;
    state.resumePoint = waiter;
    state.awaited = kind;
    state.flag = flag;
    state.waitingSinceFrame = Time().Frame();
    state.dueTime = (kind == Kind::RealSeconds ? Time().RealNow() : Time().ExactNow()) + seconds;
    if (kind == Kind::EndOfFrame) Shared<TaskRunner>().AwaitEndOfFrame(state);
}

bool TaskHandle::IsRunning() const {
    return state && !state->ended;
}

void TaskHandle::Stop() const {
    if (const std::shared_ptr<TaskState> kept = state) kept->Stop();
}

Wait TaskHandle::operator co_await() const {
    // The pointer leads to `ended` but shares ownership of the whole state, so the flag outlives
    // the runner's own reference. An empty handle gives a null flag, which does not wait at all.
    return Wait(state ? std::shared_ptr<const bool>(state, &state->ended) : nullptr);
}

void TaskState::Stop() {
    ended = true;
    flag.reset();
    // A coroutine must not be destroyed while it runs. When a task stops itself, `Resume` calls
    // this again after the coroutine has suspended.
    if (!executing) task = {};
}

TaskHandle TaskRunner::Start(Component& owner, Task task, Name name) {
    if (!task.coroutine) return {};
    const auto state = std::make_shared<TaskState>();
    task.coroutine.promise().state = state.get();
    state->resumePoint = task.coroutine;
    state->task = std::move(task);
    state->owner = owner;
    state->name = name;
    tasks.push_back(state);
    // The state is already listed here, so code in the task's first stretch can stop or count it
    // by its owner.
    Resume(state);
    return TaskHandle(state);
}

void TaskRunner::Resume(std::shared_ptr<TaskState> state) {
    const Object* owner = state->owner.Get();
    state->executing = true;
    state->resumePoint.resume();
    state->executing = false;

    const bool finished = state->task.coroutine.done();
    // Rethrows, inside the guard, the exception that the outermost coroutine stored. It has to
    // come before `Stop`, which destroys the coroutine that holds it.
    if (finished) Guard(owner, [&] { state->task.await_resume(); });
    if (finished || state->ended) state->Stop();
}

void TaskRunner::Stop(const Component& owner, std::optional<Name> name) {
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i]->owner == &owner && (!name || tasks[i]->name == *name)) tasks[i]->Stop();
    }
}

int TaskRunner::RunningCount(const Component& owner) const {
    return static_cast<int>(
        std::ranges::count_if(tasks, [&](const auto& state) { return state->owner == &owner && !state->ended; }));
}

bool TaskRunner::ResumeThose(bool (*isDue)(const TaskState&)) {
    bool resumed = false;
    // A resumed task may start others, which can reallocate the list, hence the index. The count
    // is taken beforehand, so tasks added meanwhile are left for a later pass.
    for (std::size_t i = 0, count = tasks.size(); i < count; ++i) {
        if (tasks[i]->ended || !isDue(*tasks[i])) continue;
        Resume(tasks[i]);
        resumed = true;
    }
    return resumed;
}

void TaskRunner::RunAfterPhysicsStep() {
    ResumeThose([](const TaskState& state) { return state.awaited == Wait::Kind::PhysicsStep; });
}

void TaskRunner::RunFrame() {
    MakeDueCalls();
    // A task that awaits another goes on in the frame in which that one ends.
    bool resumed = ResumeThose(IsDueThisFrame);
    while (resumed) resumed = ResumeThose(FlagIsUp);
    std::erase_if(tasks, [](const auto& state) { return state->ended; });
}

void TaskRunner::RunEndOfFrame() {
    // The list is swapped out first, so a task that waits for the end of the frame again joins the
    // new list and is not resumed twice in this run.
    for (const auto& state : std::exchange(endOfFrame, {})) {
        if (!state->ended) Resume(state);
    }
}

void TaskRunner::Schedule(Component& owner, Name method, float delaySeconds, float periodSeconds) {
    const MethodInfo* found = owner.Type().FindMethod(method);
    if (!found) Fail("there is no method {}() to call later", method.Text());
    calls.push_back({owner, found, Time().ExactNow() + delaySeconds, periodSeconds});
}

bool TaskRunner::IsScheduled(const Component& owner, Name method) const {
    return std::ranges::any_of(
        calls, [&](const DelayedCall& call) { return call.owner == &owner && call.method->name == method; });
}

void TaskRunner::Cancel(const Component& owner, std::optional<Name> method) {
    for (DelayedCall& call : calls) {
        // Only empties the owner, because a call made by `MakeDueCalls` may cancel while that loop
        // is walking the list.
        if (call.owner == &owner && (!method || call.method->name == *method)) call.owner = nullptr;
    }
}

void TaskRunner::MakeDueCalls() {
    for (std::size_t i = 0, count = calls.size(); i < count; ++i) {
        DelayedCall& call = calls[i];
        Component* owner = call.owner.Get();
        if (!owner || !Time().HasReached(call.dueTime)) continue;
        // Periods missed in a long frame are not made up one by one. With a period of 1 and a due
        // time of 5, a call made at 5.2 is next due at 6, but one made at 8.3 is next due at 8.3.
        call.dueTime = std::max(call.dueTime + call.periodSeconds, Time().ExactNow());
        if (call.periodSeconds <= 0) call.owner = nullptr;
        // Captures copies rather than `call`, since the method may schedule another call and so
        // reallocate the list. A single call was released above, so its method can schedule itself
        // anew.
        Guard(owner, [owner, method = call.method] { method->Call(*owner); });
    }
    std::erase_if(calls, [](const DelayedCall& call) { return !call.owner; });
}

}  // namespace engine
