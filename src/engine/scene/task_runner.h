#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

struct MethodInfo;

/// A started task and what it waits for.
struct TaskState : std::enable_shared_from_this<TaskState> {
    Task task;
    std::coroutine_handle<> resumePoint;  ///< The innermost coroutine of the task.
    Ref<Component> owner;
    Name name;
    bool ended = false;
    bool executing = false;

    Wait::Kind awaited = Wait::Kind::Frame;
    std::int64_t waitingSinceFrame = 0;
    double dueTime = 0;
    std::shared_ptr<const bool> flag;

    void Stop();
};

/// Runs every component's tasks and delayed calls.
class TaskRunner {
public:
    TaskHandle Start(Component& owner, Task task, Name name);
    /// All of the owner's when there is no name.
    void Stop(const Component& owner, std::optional<Name> name = {});
    int RunningCount(const Component& owner) const;
    void AwaitEndOfFrame(TaskState& state) { endOfFrame.push_back(state.shared_from_this()); }

    /// A period of 0 calls once.
    void Schedule(Component& owner, Name method, float delaySeconds, float periodSeconds);
    bool IsScheduled(const Component& owner, Name method) const;
    void Cancel(const Component& owner, std::optional<Name> method = {});

    void RunAfterPhysicsStep();
    void RunFrame();
    void RunEndOfFrame();

private:
    struct DelayedCall {
        Ref<Component> owner;  ///< Empty once cancelled or made.
        const MethodInfo* method = nullptr;
        double dueTime = 0;
        float periodSeconds = 0;
    };

    static void Resume(std::shared_ptr<TaskState> state);
    /// Tells whether any went on.
    bool ResumeThose(bool (*isDue)(const TaskState&));
    void MakeDueCalls();

    std::vector<std::shared_ptr<TaskState>> tasks, endOfFrame;
    std::vector<DelayedCall> calls;
};

}  // namespace engine
