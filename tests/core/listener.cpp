/*
 * Registers the messages that CoreListener answers, each of which adds a word to one line that
 * Take hands out and empties. Tests can therefore compare the order of events as a single string.
 * Say passes on the sender's own word, while the others have fixed words or are built from the
 * message.
 */
#include "listener.h"

#include "core/level/crossings.h"

ENGINE_TYPE(CoreListener);

void CoreListener::Describe(engine::TypeBuilder<CoreListener>& type) {
    using Self = CoreListener;
    type.Method("Say", &Self::Hear)
        .Method("OnPause", [](Self& self) { self.Hear("pause"); })
        .Method("OnResume", [](Self& self) { self.Hear("resume"); })
        .Method("OnInit", [](Self& self) { self.Hear("init"); })
        .Method("OnPostInit", [](Self& self) { self.Hear("post"); })
        .Method("Enter", [](Self& self) { self.Hear("enter"); })
        .Method("Exit", [](Self& self) { self.Hear("exit"); })
        .Method("Exec", [](Self& self, float time) { self.lastTime = time, self.Hear("exec"); })
        .Method("OnCheckline", [](Self& self, ChecklinesManager::Message m) { self.Hear(m.front ? "front" : "back"); })
        .Method("OnCheckpointEnter", [](Self& self, Checkpoint& at) { self.Hear("+" + at.Owner().Name()); })
        .Method("OnCheckpointExit", [](Self& self, Checkpoint& at) { self.Hear("-" + at.Owner().Name()); });
}

// The word is added before react runs, so a reaction that calls Take receives it too.
void CoreListener::Hear(const std::string& word) {
    heard += heard.empty() ? word : " " + word;
    if (react) react(word);
}
