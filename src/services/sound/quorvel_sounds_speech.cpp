/*
 * Runs the news reporter's speech and hands out spoken clips in shuffled order. PlayReporterSpeech
 * draws a line from each of two queues and says them in turn over the wind; when the second has
 * had its time, StopWindDelayed ends the wind and asks for the music back. FadeOutReporterSpeech
 * cuts this short.
 */
#include "core/util/core_utils.h"
#include "engine/engine.h"
#include "services/sound/quorvel_sounds.h"

namespace {

constexpr engine::Name kReporterTask = "PlayReporterSpeech";
constexpr float kFadedSpeechVolume = 0.1f;

void Shuffle(sound::Clips& clips) {
    Qel::Core::CoreUtils::Shuffle(clips, sound::Random());
}

}  // namespace

void QuorvelSounds::ListWrapper::Describe(engine::TypeBuilder<ListWrapper>& type) {
    type.Field("speechList", &ListWrapper::speechList);
}

void QuorvelSounds::StopSpeech() {
    StopTasks(kReporterTask);
    sound::Stop(speechSource);
}

void QuorvelSounds::RemoveHelicopter() {
    // Lines still to come are cancelled, but one being spoken goes on, unlike in StopSpeech.
    StopTasks(kReporterTask);
}

engine::Task QuorvelSounds::PlayReporterSpeech(float delay) {
    co_await engine::Seconds(delay);
    StartWind();
    const float firstSeconds = Say(nextSpeechFirstPart.Take(speechReporterFirstPart));
    co_await engine::Seconds(firstSeconds);
    // With a delay of 2 and lines of 4 and 3 seconds, the second line starts at 6 and the wind
    // stops at 9.
    StartTask(StopWindDelayed(Say(nextSpeechSecondPart.Take(speechReporterSecondPart))));
}

float QuorvelSounds::Say(sound::Clip line) {
    speechSource->Stop();
    sound::Play(speechSource, line);
    return line ? line->Length() : 0;
}

engine::Task QuorvelSounds::FadeOutReporterSpeech() {
    while (speechSource->Volume() > kFadedSpeechVolume) {
        // Each frame takes off a share of what is left, which nears 0 without reaching it; hence
        // the threshold. From 1 the loop lasts about 2.3 seconds.
        speechSource->SetVolume(engine::Lerp(speechSource->Volume(), 0.0f, engine::Time().Delta()));
        co_await engine::NextFrame();
    }
    StopTasks(kReporterTask);
    StopReduceMusicVolume();
    StopWind();
    speechSource->Stop();
    // Restored after the stop, so the old line is not heard loud again and the next has full
    // volume.
    speechSource->SetVolume(1);
}

engine::Task QuorvelSounds::StopWindDelayed(float delay) {
    co_await engine::Seconds(delay);
    StopReduceMusicVolume();
    StopWind();
}

void QuorvelSounds::StartWind() {
    sound::Play(windSource, wind);
}

void QuorvelSounds::StopWind() {
    sound::Stop(windSource);
}

void QuorvelSounds::InitializeReporterSpeech(int partIndex) {
    if (partIndex != 2) nextSpeechFirstPart.Refill(speechReporterFirstPart);
    if (partIndex != 1) nextSpeechSecondPart.Refill(speechReporterSecondPart);
}

void QuorvelSounds::GetRandomspeech(sound::Clips& list, Speech speech) {
    if (list.empty()) return;
    std::size_t& cursor = speechIndexes.at(static_cast<std::size_t>(speech));
    if (cursor >= list.size()) cursor = 0;
    if (cursor == 0) Shuffle(list);
    speechSource->SetClip(list[cursor++]);
}

void QuorvelSounds::ReporterQueue::Refill(const std::vector<ListWrapper>& lists) {
    // A copy, because Take erases the lines it uses.
    remaining = lists;
    for (ListWrapper& list : remaining) Shuffle(list.speechList);
    turn = 0;
}

sound::Clip QuorvelSounds::ReporterQueue::Take(const std::vector<ListWrapper>& lists) {
    // One list running out refills them all. With lists of 3 and 1 lines, the fourth call finds
    // the second list empty and starts over at the first.
    if (remaining.empty() || remaining[turn].speechList.empty()) Refill(lists);
    if (remaining.empty()) return nullptr;
    sound::Clips& lines = remaining[turn].speechList;
    turn = (turn + 1) % remaining.size();
    if (lines.empty()) return nullptr;
    const sound::Clip line = lines.front();
    lines.erase(lines.begin());
    return line;
}
