// Reading and playing scripts, and the verbs that set a game up and pass its time.

#include "drive/script.h"

#include <algorithm>

#include "drive/driver.h"
#include "drive/registry.h"
#include "engine/base/text.h"
#include "engine/platform/files.h"
#include "engine/platform/settings.h"
#include "engine/platform/window.h"
#include "engine/scene/scene.h"

namespace drive {
namespace {

namespace fs = std::filesystem;

/// Splits at blanks outside double quotes. A word that begins with # starts a comment.
std::vector<std::string> WordsOf(std::string_view line) {
    // Quotes only switch the mode and are left out of the word: `tap "Save Me/Card"` gives two
    // words, and `a"b c"d` gives the single word `ab cd`.
    std::vector<std::string> words;
    bool inWord = false, inQuotes = false;
    for (const char c : line) {
        if (!inQuotes && (c == ' ' || c == '\t' || c == '\r')) {
            inWord = false;
            continue;
        }
        // A # within a word is kept, as in a#b. So is one just after an opening quote, because the
        // quote has already begun the word.
        if (!inWord && c == '#') break;
        // The word is opened at its first character, even when that is a quote, so "" gives an
        // empty word and not none.
        if (!std::exchange(inWord, true)) words.emplace_back();
        if (c == '"') {
            inQuotes = !inQuotes;
        } else {
            words.back() += c;
        }
    }
    if (inQuotes) engine::Fail("A quote is left open");
    return words;
}

// Hands `visit` the words of each line that has some, and puts file and line number before the
// message of whatever fails. Blank lines and comments are skipped but still counted, so the
// numbers match the file. An included script plays inside `visit`, so its errors pass through here
// once more and also gain the place of the `include` line.
void ForEachLine(const fs::path& file, std::string_view text,
                 const std::function<void(const std::vector<std::string>&)>& visit) {
    int number = 0;
    for (const std::string& line : engine::Split(text, '\n')) {
        ++number;
        try {
            if (const std::vector<std::string> words = WordsOf(line); !words.empty()) visit(words);
        } catch (const std::exception& error) {
            engine::Fail("{}:{}: {}", file.string(), number, error.what());
        }
    }
}

// Goes through the text twice: the first pass only matches each line against the verbs, the second
// runs them. An included script is not matched until its `include` line runs.
void PlayText(Driver& driver, const fs::path& file, std::string_view text) {
    // A slip on the last line should not take a whole run to show.
    ForEachLine(file, text, [](const auto& words) { Verbs().Match(words); });
    // The top of this stack is what BesideScript resolves against, and PlayFile searches it for
    // loops, so the file has to be on it while its lines run.
    driver.scripts.push_back(file);
    ForEachLine(file, text, [&](const auto& words) { Verbs().Run(driver, words); });
    driver.scripts.pop_back();
}

// Looks only at the scripts now being played, so one script may be included twice in a row, but
// not from within itself, whether directly or through another.
void PlayFile(Driver& driver, const fs::path& file) {
    if (std::ranges::count(driver.scripts, file) > 0) engine::Fail("{} includes itself", file.string());
    PlayText(driver, file, engine::ReadFile(file));
}

// Resolves against the folder of the innermost script: within scripts/soak/a.txt, ../b.txt gives
// scripts/b.txt. Under `do` the file is the bare name "arguments", which has no folder, so the
// path stays relative to the working directory. Normalising matters to PlayFile, which compares
// paths by their spelling. Needs a script on the stack.
fs::path BesideScript(const Driver& driver, const std::string& relative) {
    return (driver.scripts.back().parent_path() / relative).lexically_normal();
}

// The one way by which `content`, `scenes` and `seed` reach the settings, so that each of them
// fails while the game is booted.
engine::ApplicationSettings& SettingsToChange(Driver& driver) {
    if (driver.IsBooted()) engine::Fail("This must come before the game starts, or after `quit`");
    return driver.settings;
}

void Run(Driver& driver, const Arguments& arguments) {
    PlayFile(driver, arguments[0]);
}

void Do(Driver& driver, const Arguments& arguments) {
    std::string text;
    // One argument makes one line, so the line number in an error is the argument's position: a
    // fault in the third reads `arguments:3: ...`.
    for (std::size_t i = 0; i < arguments.Count(); ++i) text += arguments[i] + "\n";
    PlayText(driver, "arguments", text);
}

void Include(Driver& driver, const Arguments& arguments) {
    PlayFile(driver, BesideScript(driver, arguments[0]));
}

void AddContent(Driver& driver, const Arguments& arguments) {
    const fs::path folder = BesideScript(driver, arguments[0]);
    if (!fs::is_directory(folder)) engine::Fail("There is no folder {}", folder.string());
    std::vector<fs::path>& folders = SettingsToChange(driver).contentDirs;
    // Goes in front of the folders already listed, so the last of several `content` lines comes
    // first.
    folders.insert(folders.begin(), folder);
}

void ChooseScenes(Driver& driver, const Arguments& arguments) {
    SettingsToChange(driver).sceneSet = arguments[0];
}

void Seed(Driver& driver, const Arguments& arguments) {
    SettingsToChange(driver).seed = static_cast<std::uint64_t>(arguments.Number(0));
}

void Resize(Driver& driver, const Arguments& arguments) {
    const glm::ivec2 size = engine::ParseScreenSize(arguments[0]);
    const auto resize = [&](engine::ScreenState& screen) {
        screen.width = size.x;
        screen.height = size.y;
    };
    // Allowed at any time, unlike the verbs above: the settings take the size for launches to
    // come, and a booted game's live screen takes it as well.
    resize(driver.settings.screen);
    if (driver.IsBooted()) resize(engine::Screen());
}

void SetLocale(Driver& driver, const Arguments& arguments) {
    driver.device->locale = arguments[0];
}

void SetFrameRate(Driver& driver, const Arguments& arguments) {
    // Keeps zero and negative rates out of the division below, where 50 gives frames of 0.02 s.
    if (arguments.Number(0) < 1) engine::Fail("The least rate is 1");
    driver.frameSeconds = 1 / arguments.Number(0);
}

void OverrideSetting(Driver& driver, const Arguments& arguments) {
    // This changes the game's own shared Settings and not `driver.settings`, so the order is the
    // reverse of `seed`: the game has to be booted first.
    driver.Boot();
    engine::Setting(arguments[0]);  // Throws for a misspelt name.
    engine::Shared<engine::Settings>().Set(arguments[0], arguments[1]);
}

void Serve(Driver& driver, const Arguments& arguments) {
    // The file is read once, as the line runs; later changes to it do not reach the answers.
    driver.web->Serve(arguments[0], engine::ReadFile(BesideScript(driver, arguments[1])));
}

void LoadScene(Driver& driver, const Arguments& arguments) {
    driver.Launch();
    engine::Scenes().LoadNow(arguments[0]);
}

void Pass(Driver& driver, const Arguments& arguments) {
    driver.Pass(arguments.Number(0));
}

void Frames(Driver& driver, const Arguments& arguments) {
    // The cast drops a fraction, so `frames 2.5` runs 2.
    driver.Frames(static_cast<int>(arguments.Number(0)));
}

void Pause(Driver& driver, const Arguments&) {
    driver.Launch().SetPaused(true);
}

void Resume(Driver& driver, const Arguments&) {
    driver.Launch().SetPaused(false);
}

void Quit(Driver& driver, const Arguments& arguments) {
    driver.Quit();
    // Moves the clock directly, and only after the game has quit, so the absence falls between two
    // launches.
    driver.clock.Advance(arguments.Number(0));
}

void ExpectError(Driver& driver, const Arguments& arguments) {
    if (!driver.TakeErrors(arguments[0])) engine::Fail("No error with \"{}\" was logged", arguments[0]);
}

}  // namespace

void Play(Driver& driver, std::string_view lines) {
    // The first line stands in for a file name in errors: a fault in the second line of "tap Back
    // \n wait Places" reads `tap Back :2: ...`. Without a line break, find gives npos and substr
    // takes the whole text.
    PlayText(driver, lines.substr(0, lines.find('\n')), lines);
}

DRIVE_COMMAND("run SCRIPT", "Plays a script.", Run);
DRIVE_COMMAND("do LINE...", "Plays each argument as a line of a script.", Do);

DRIVE_VERB("include SCRIPT", "Plays another script.", Include);
DRIVE_VERB("content DIR", "Searches this folder before the game's content.", AddContent);
DRIVE_VERB("scenes NAME", "Chooses the scene set to start with.", ChooseScenes);
DRIVE_VERB("seed N", "Seeds the game's random numbers.", Seed);
DRIVE_VERB("size WxH", "Resizes the screen.", Resize);
DRIVE_VERB("locale NAME", "Sets the device's language, such as it-IT.", SetLocale);
DRIVE_VERB("frame-rate N", "Sets how many frames make a second; 60 at first.", SetFrameRate);
DRIVE_VERB("setting NAME VALUE", "Overrides a line of settings.yaml until the game quits.", OverrideSetting);
DRIVE_VERB("serve ADDRESS FILE", "Answers the requests that begin with this address.", Serve);
DRIVE_VERB("load SCENE", "Loads a scene beside those that are there.", LoadScene);
DRIVE_VERB("pass SECONDS", "Lets time pass.", Pass);
DRIVE_VERB("frames N", "Runs frames.", Frames);
DRIVE_VERB("pause", "Pauses the application, as minimising does.", Pause);
DRIVE_VERB("resume", "Resumes the application.", Resume);
DRIVE_VERB("quit [SECONDS]", "Quits and stays away; the next line launches the game again.", Quit);
DRIVE_VERB("expect-error TEXT", "Fails unless such an error was logged, and forgives it.", ExpectError);

}  // namespace drive
