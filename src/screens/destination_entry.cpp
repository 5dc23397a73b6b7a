#include "screens/destination_entry.h"

#include <algorithm>
#include <string>

#include "engine/drive_check.h"
#include "platform/seam/drive_letters.h"
#include "platform/seam/error_codes.h"
#include "platform/seam/key_codes.h"
#include "screens/colour_scheme.h"
#include "screens/drive_prompts.h"
#include "screens/key_wait.h"
#include "screens/messages.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

constexpr int kCells = 64;

// The path with each component that is no DOS name, but the host name of the
// one entry of that name (ignoring case) in its directory, replaced by that
// entry's DOS name. A DOS name or alias is taken as typed, even where a host
// name would also fit.
std::string WithDosNames(Drives& disk, const std::string& path) {
    std::string out = path.substr(0, 2);  // "X:"
    for (size_t at = 2; at < path.size();) {
        if (path[at] == '\\') {
            out += path[at++];
            continue;
        }
        const size_t end = std::min(path.find('\\', at), path.size());
        std::string part = path.substr(at, end - at);
        part = disk.DosNameOfHostName(out, part).value_or(part);
        out += part;
        at = end;
    }
    return out;
}

class DestinationEditor {
  public:
    explicit DestinationEditor(GlobalState& g) : g_(g) {}

    bool Run() {
        if (!g_.IndividualMode) {
            ClearWorkArea(g_);
            EraseLeftLabelBox(g_);
            ClearPromptArea(g_);
        }
        // The field starts empty on screen, so it starts empty in the cells too:
        // what is accepted is always what was typed here.
        ClearCells();
        g_.PathPos = 1;
        ShowPrompt();
        ShowMessage(g_, MessageId::DestinationPrompt);
        ShowMessage(g_, !g_.IndividualMode ? MessageId::ReturnToGroupProcess
                                           : MessageId::ReturnToIndividualFile);
        for (;;) {
            const std::string key = WaitKey(g_, KeyWait::WithClock);
            const char c = key.empty() ? '\0' : key[0];
            if (c == kEscapeChar) return Cancel();
            if (c == kEnterChar) {
                if (TextLength() == 0) {
                    ShowMessage(g_, MessageId::InvalidDestination);
                } else if (Complete() && Validate()) {
                    return true;
                }
            } else if (c == kBackspaceChar) {
                EraseLast();
            } else if (key.size() == 1 && static_cast<unsigned char>(c) > ' ') {
                Type(c);
            }
            // Blanks, control characters and extended keys would end the path
            // text where they stand (unseen), so they are not taken.
        }
    }

  private:
    char& Cell(int k) { return g_.PathChars[k]; }

    void ClearCells() { g_.PathChars.fill('\0'); }

    void ShowPrompt() {
        ShowMessageBox(g_, 20, 1);
        ShowMessage(g_, MessageId::DestinationHint);
    }

    // The path text runs from cell 1 up to the first code below 33.
    int TextLength() {
        int n = 0;
        while (n<kCells&& static_cast<unsigned char>(Cell(n + 1))> ' ') ++n;
        return n;
    }
    std::string PathText() { return std::string(&g_.PathChars[1], TextLength()); }

    bool Cancel() {
        WipeMessageBox(g_, 5);
        g_.PathPos = 1;
        g_.CancelFlag = Cancel::Abandon;
        ClearCells();
        return false;
    }

    void Type(char c) {
        Cell(g_.PathPos) = c;
        ++g_.PathPos;
        if (g_.PathPos > kCells) {
            ShowMessage(g_, MessageId::PathTooLong);
            g_.PathPos = kCells;
            return;
        }
        Redisplay();
    }

    void EraseLast() {
        const int length = TextLength();
        if (length == 0) return;
        // With all 64 cells full the cursor stays on cell 64, which holds the
        // last character: that is the one to erase.
        if (length == kCells) {
            Cell(kCells) = '\0';
        } else {
            g_.PathPos = std::max(g_.PathPos - 1, 1);
            Cell(g_.PathPos) = '\0';
        }
        if (g_.PathPos == 1) {
            ShowMessage(g_, MessageId::Wipe);
            ShowPrompt();
            ClearCells();
        }
        Redisplay();
    }

    // Ends the text with a backslash; false (message 53) when it does not fit.
    bool Complete() {
        WipeMessageBox(g_, 5);
        const int length = TextLength();
        if (Cell(length) == '\\') return true;
        if (length == kCells) {
            // A backslash would have to replace the 64th character typed and
            // so name another directory: the user shortens the path instead.
            ShowMessage(g_, MessageId::PathTooLong);
            return false;
        }
        Cell(g_.PathPos) = '\\';
        ++g_.PathPos;
        if (g_.PathPos > kCells) {
            ShowMessage(g_, MessageId::PathTooLong);
            g_.PathPos = kCells;
            return false;
        }
        return true;
    }

    void Redisplay() {
        g_.DestinationPath.clear();
        SetColourEntry(g_, ColourEntry::StatusLine);
        for (int column = 70; column >= 7; --column) {
            g_.host.console.SetCursor(11, column);
            g_.host.console.WriteText(" ");
        }
        g_.DestinationPath = PathText();
        g_.host.console.SetCursor(11, 7);
        g_.host.console.WriteText(g_.DestinationPath);
    }

    void Refuse(MessageId message) {
        ShowMessage(g_, MessageId::FrameLine);
        ShowMessage(g_, message);
    }

    bool Validate() {
        Redisplay();
        ShowMessage(g_, MessageId::VerifyingPath);
        const std::string& path = g_.DestinationPath;
        // Only a drive letter and a colon can start a path the checks can
        // test; anything else is a typing slip, not a reason to stop.
        if (path.size() < 2 || path[0] < 'A' || path[0] > 'Z' || path[1] != ':') {
            Refuse(MessageId::InvalidDestination);
            return false;
        }
        UseDosNames();
        const DriveCheckResult write =
            DriveCheck(g_, g_.StartDirectory, path, DriveCheckMode::Writable);
        g_.CurrentDrive = DriveNumberOfPath(path).value_or(0);
        if (const std::optional<DrivePromptKind> prompt = DrivePrompt(write)) {
            Refuse(PromptMessage(*prompt));
            return false;
        }
        if (!DirectoryExists(path)) {
            Refuse(MessageId::InvalidDestination);
            return false;
        }
        ShowMessage(g_, MessageId::ValidDestination);
        ShowScreenTitle(g_,
                        !g_.IndividualMode ? ScreenTitle::ValidPath : ScreenTitle::IndividualFile);
        return true;
    }

    // Host names typed where they are no DOS names become the DOS names they
    // stand for, in the cells and on screen.
    void UseDosNames() {
        const std::string dos = WithDosNames(g_.host.disk, g_.DestinationPath);
        if (dos == g_.DestinationPath || dos.size() >= static_cast<size_t>(kCells)) return;
        ClearCells();
        std::copy(dos.begin(), dos.end(), &g_.PathChars[1]);
        g_.PathPos = static_cast<int>(dos.size()) + 1;
        Redisplay();
    }

    // Any failure of the directory test means no directory to copy into; a
    // name the disk cannot take is the same typing slip.
    bool DirectoryExists(const std::string& path) {
        try {
            return DriveCheck(g_, g_.StartDirectory, path, DriveCheckMode::DirectoryExists) ==
                   DriveCheckResult::Ok;
        } catch (const HostError& e) {
            if (e.Is(ErrorCode::BadFileName)) return false;
            throw;
        }
    }

    GlobalState& g_;
};

}  // namespace

bool EnterDestination(GlobalState& g) {
    return DestinationEditor(g).Run();
}

}  // namespace kestrix
