// Runs the whole program on its virtual console with a fixed clock and a
// script of keys, and writes pictures of the screen at chosen moments:
//   screen_pictures [--font PSF] [--switches TEXT] DIRECTORY STEP...
// Steps, in order:
//   text        each character typed as a key; {Enter} {Esc} {Space}
//               {Backspace} stand for those keys
//   NAME.png    a picture of the screen as it is when the next key is read
//               (right after a wait: as the wait leaves it)
//   wait:MS     no key for MS milliseconds of the program's clock
//   chdir:PATH:NAME.png
//               a picture when, after the key before it, the program first
//               changes to the directory PATH (such as D:\, where the search
//               turns to drive D: the gauges as drive C left them)
// The drives are those of the environment, as for the program; the clock
// stands at the time of KESTRIX_PICTURE_TIME (YYYY-MM-DD HH:MM:SS, default
// 2025-03-14 10:30:00) and moves only while the program waits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "doubles/disk_forwarder.h"
#include "flow/program.h"
#include "pictures/png_writer.h"
#include "pictures/screen_picture.h"
#include "platform/disk/host_disk.h"
#include "platform/seam/console.h"
#include "platform/seam/host.h"
#include "state/global_state.h"

using namespace kestrix;

namespace {

constexpr const char* kUsage =
    "Usage: screen_pictures [--font PSF] [--switches TEXT] DIRECTORY STEP...\n"
    "Runs Kestrix on a virtual screen with a fixed clock, typing the keys of the\n"
    "steps, and writes PNG pictures of the screen into DIRECTORY (made when\n"
    "missing). Steps: text (keys; {Enter} {Esc} {Space} {Backspace}), NAME.png\n"
    "(the screen when the next key is read, or as a wait leaves it), wait:MS,\n"
    "chdir:PATH:NAME.png (the screen when the program, after the key before it,\n"
    "first changes to the directory PATH).\n";

struct ScriptEnd {};

struct Step {
    enum class Kind { Key, Picture, Wait, Directory } kind;
    std::string text;    // the key, or the picture's name
    int64_t amount = 0;  // milliseconds to wait
    std::string directory;
};

// Splits the steps given on the command line.
std::deque<Step> ReadSteps(const std::vector<std::string>& args) {
    std::deque<Step> steps;
    for (const std::string& arg : args) {
        if (arg.starts_with("wait:")) {
            steps.push_back({Step::Kind::Wait, {}, std::atoll(arg.c_str() + 5), {}});
        } else if (arg.starts_with("chdir:") && arg.ends_with(".png")) {
            const size_t colon = arg.rfind(':');
            steps.push_back(
                {Step::Kind::Directory, arg.substr(colon + 1), 0, arg.substr(6, colon - 6)});
        } else if (arg.ends_with(".png")) {
            steps.push_back({Step::Kind::Picture, arg, 0, {}});
        } else {
            for (size_t i = 0; i < arg.size(); ++i) {
                std::string key(1, arg[i]);
                for (const auto& [name, code] : {std::pair{"{Enter}", "\r"},
                                                 {"{Esc}", "\x1b"},
                                                 {"{Space}", " "},
                                                 {"{Backspace}", "\b"}}) {
                    if (std::string_view(arg).substr(i).starts_with(name)) {
                        key = code;
                        i += std::string_view(name).size() - 1;
                        break;
                    }
                }
                steps.push_back({Step::Kind::Key, key, 0, {}});
            }
        }
    }
    return steps;
}

class FixedClock : public Clock {
  public:
    explicit FixedClock(LocalTime start) : now_(start) {}
    LocalTime Now() override { return now_; }
    double SecondsSinceMidnight() override {
        return now_.hour * 3600 + now_.minute * 60 + now_.second +
               static_cast<double>(ms_ % 1000) / 1000.0;
    }
    int64_t MonotonicMs() override { return ms_; }
    void Advance(int64_t ms) {
        const int64_t before = ms_ / 1000;
        ms_ += ms;
        for (int64_t s = before; s < ms_ / 1000; ++s) Tick();
    }

  private:
    void Tick() {
        if (++now_.second < 60) return;
        now_.second = 0;
        if (++now_.minute < 60) return;
        now_.minute = 0;
        now_.hour = (now_.hour + 1) % 24;
    }
    LocalTime now_;
    int64_t ms_ = 0;
};

// The script's director: hands out its keys, lets its waits pass on the
// clock and writes its pictures.
class Director : public Keyboard {
  public:
    Director(std::deque<Step> steps, FixedClock& clock, const Console& console,
             const ConsoleFont& font, std::string dir)
        : steps_(std::move(steps)),
          clock_(clock),
          console_(console),
          font_(font),
          dir_(std::move(dir)) {}

    std::string PollKey() override {
        Settle();
        if (FrontKind() != Step::Kind::Key) return {};
        while (steps_.front().kind == Step::Kind::Picture) {
            Write(steps_.front().text);
            steps_.pop_front();
        }
        std::string key = steps_.front().text;
        steps_.pop_front();
        while (!steps_.empty() && steps_.front().kind == Step::Kind::Directory) {
            armed_.push_back(steps_.front());
            steps_.pop_front();
        }
        return key;
    }

    bool WaitForKey(int timeoutMs) override {
        Settle();
        if (FrontKind() == Step::Kind::Key) return true;
        Step& wait = steps_.front();
        const int64_t ms = std::min<int64_t>(std::max(timeoutMs, 1), wait.amount);
        clock_.Advance(ms);
        if ((wait.amount -= ms) <= 0) {
            steps_.pop_front();
            afterWait_ = true;
        }
        return false;
    }

    // The program changes to `directory` (on its own thread).
    void ChangingTo(std::string_view directory) {
        if (std::this_thread::get_id() != mainThread_) return;
        for (auto it = armed_.begin(); it != armed_.end();) {
            if (it->directory != directory) {
                ++it;
                continue;
            }
            Write(it->text);
            it = armed_.erase(it);
        }
    }

    // Whether every picture was written: none failed, none left waiting for
    // a key or a directory that never came.
    bool AllWritten() const {
        bool ok = !failed_;
        for (const Step& s : steps_) {
            if (s.kind != Step::Kind::Picture) continue;
            std::fprintf(stderr, "screen_pictures: the program ended before %s\n", s.text.c_str());
            ok = false;
        }
        for (const Step& s : armed_) {
            std::fprintf(stderr, "screen_pictures: no change to %s for %s\n", s.directory.c_str(),
                         s.text.c_str());
            ok = false;
        }
        return ok;
    }

  private:
    // Arms directory steps that stand first; ends the run, after any last
    // pictures, when no key or wait is left.
    void Settle() {
        while (!steps_.empty() && steps_.front().kind == Step::Kind::Directory) {
            armed_.push_back(steps_.front());
            steps_.pop_front();
        }
        // After a wait, the screen is pictured as the wait leaves it.
        while (afterWait_ && !steps_.empty() && steps_.front().kind == Step::Kind::Picture) {
            Write(steps_.front().text);
            steps_.pop_front();
        }
        afterWait_ = false;
        if (FrontKind() != Step::Kind::Picture) return;
        for (const Step& s : steps_) Write(s.text);
        steps_.clear();
        throw ScriptEnd{};
    }
    // The kind of the first step that is not a picture.
    Step::Kind FrontKind() const {
        for (const Step& s : steps_)
            if (s.kind != Step::Kind::Picture) return s.kind;
        return Step::Kind::Picture;
    }
    void Write(const std::string& name) {
        const std::string path = dir_ + "/" + name;
        if (!WritePng(PictureOfScreen(console_, font_), path)) {
            std::fprintf(stderr, "screen_pictures: cannot write %s\n", path.c_str());
            failed_ = true;
        }
    }

    std::deque<Step> steps_;
    std::vector<Step> armed_;
    FixedClock& clock_;
    const Console& console_;
    const ConsoleFont& font_;
    std::string dir_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    bool failed_ = false;
    bool afterWait_ = false;
};

class WatchedDisk : public DiskForwarder {
  public:
    WatchedDisk(Disk& inner, Director& director) : DiskForwarder(inner), director_(director) {}
    void ChangeDirectory(std::string_view directory) override {
        director_.ChangingTo(directory);
        DiskForwarder::ChangeDirectory(directory);
    }

  private:
    Director& director_;
};

class Silence : public Sound {
  public:
    void Tone(int, int) override {}
};

class NoPrinter : public Printer {
  public:
    void Write(std::string_view) override {}
    void Finish() override {}
};

LocalTime PictureTime() {
    const char* text = std::getenv("KESTRIX_PICTURE_TIME");
    std::tm tm{};
    if (!text || !strptime(text, "%Y-%m-%d %H:%M:%S", &tm))
        strptime("2025-03-14 10:30:00", "%Y-%m-%d %H:%M:%S", &tm);
    std::tm normal = tm;
    timegm(&normal);  // fills the weekday
    return {normal.tm_year + 1900, normal.tm_mon + 1, normal.tm_mday, normal.tm_hour,
            normal.tm_min,         normal.tm_sec,     normal.tm_wday};
}

int Run(const std::string& dir, const std::string& switches, std::deque<Step> steps,
        const ConsoleFont& font) {
    std::unique_ptr<Disk> hostDisk;
    try {
        hostDisk = MakeHostDisk(DriveMapFromEnvironment());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screen_pictures: %s\n", e.what());
        return 2;
    }
    FixedClock clock(PictureTime());
    Console console;
    Director director(std::move(steps), clock, console, font, dir);
    WatchedDisk disk(*hostDisk, director);
    Silence sound;
    NoPrinter printer;
    Host host{console, director, clock, sound, printer, disk, MemoryFigures{}, switches};
    GlobalState g(host);
    try {
        RunProgram(g);
    } catch (const ScriptEnd&) {
    }
    return director.AllWritten() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontPath = kDefaultConsoleFont;
    std::string switches;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (rest.empty() && (arg == "--help" || arg == "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (rest.empty() && arg == "--font" && i + 1 < argc) {
            fontPath = argv[++i];
        } else if (rest.empty() && arg == "--switches" && i + 1 < argc) {
            switches = argv[++i];
        } else {
            rest.emplace_back(arg);
        }
    }
    if (rest.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string problem;
    const auto font = ConsoleFont::Load(fontPath, problem);
    if (!font) {
        std::fprintf(stderr, "screen_pictures: %s\n", problem.c_str());
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(rest.front(), error);
    if (error) {
        std::fprintf(stderr, "screen_pictures: cannot make %s\n", rest.front().c_str());
        return 1;
    }
    const std::string dir = rest.front();
    rest.erase(rest.begin());
    return Run(dir, switches, ReadSteps(rest), *font);
}
