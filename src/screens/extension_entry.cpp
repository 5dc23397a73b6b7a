/*
 * Takes an extension of up to three characters for the entry numbered ExtensionCount, then asks
 * its file date. Run repeats heading, key, action and echo; ReadKey stores the key itself in the
 * pattern at EntryPosition, and Act decides by what stands there. Accept calls EnterFileDate and
 * turns its CancelFlag into a result or a return to typing. EntryPosition must be 0 at the start,
 * since the first heading raises it to 1.
 */
#include "screens/extension_entry.h"

#include "platform/seam/key_codes.h"
#include "screens/date_entry.h"
#include "screens/key_wait.h"
#include "screens/messages.h"
#include "screens/panels.h"
#include "screens/toolkit.h"

namespace kestrix {

namespace {

class ExtensionEntry {
  public:
    explicit ExtensionEntry(GlobalState& g) : g_(g), n_(g.ExtensionCount) {}

    ExtensionResult Run() {
        enum class Step { Start, Heading, Key, Act, Echo };
        Step step = Step::Start;
        for (;;) {
            switch (step) {
                case Step::Start:
                    ShowMessage(g_, MessageId::ExtensionEntryPrompt);
                    step = Step::Heading;
                    break;
                case Step::Heading:
                    ShowMessage(g_, MessageId::ExtensionHeading);
                    ++p();
                    step = Step::Key;
                    break;
                // An ignored key stays in this step, so the position is not raised a second time.
                case Step::Key:
                    if (ReadKey()) step = Step::Act;
                    break;
                case Step::Act: {
                    const Action a = Act();
                    if (a.done) return a.result;
                    step = a.restart ? Step::Start : Step::Echo;
                    break;
                }
                case Step::Echo:
                    ShowMessage(g_, MessageId::ExtensionEcho);
                    // Place 4 is there for the Enter, Escape or Backspace that follows a third
                    // character; a further character ends the entry.
                    if (p() >= 4) {
                        ShowMessage(g_, MessageId::ExtensionTooLong);
                        return Abandon();
                    }
                    step = Step::Heading;
                    break;
            }
        }
    }

  private:
    struct Action {
        bool done = false;
        ExtensionResult result = ExtensionResult::Added;
        bool restart = false;  // back to the prompt (Enter with nothing typed)
    };

    int& p() { return g_.EntryPosition; }
    char& Place(int k) { return g_.ExtensionList.pattern[n_][k]; }

    // Stores the key in the place it goes to; false when the key is ignored.
    bool ReadKey() {
        const std::string key = WaitKey(g_, KeyWait::WithClock);
        if (key.size() != 1) return false;  // extended keys
        const unsigned char c = static_cast<unsigned char>(key[0]);
        if (c == kBackspaceChar) {
            if (p() == 1) return false;
            Place(p()) = kBackspaceChar;
            return true;
        }
        if (c == kEnterChar || c == kEscapeChar || (c > ' ' && c < 127)) {
            Place(p()) = static_cast<char>(c);
            return true;
        }
        if (c == ' ') {
            Place(1) = Place(2) = Place(3) = ' ';
            return true;
        }
        return false;
    }

    Action Act() {
        switch (Place(p())) {
            case kBackspaceChar:
                if (p() == 4 || p() == 3) {
                    // The position goes back two because the next heading adds one: Backspace at
                    // place 3 blanks 2 and 3, sets 1, and the next key goes to 2.
                    Place(p() - 1) = Place(p()) = ' ';
                    p() -= 2;
                    return {};
                }
                // Only place 2 gets here, as ReadKey ignores Backspace at place 1: the sole
                // character is taken back and the entry dropped.
                Place(1) = Place(2) = ' ';
                return {true, AbandonQuietly()};
            case kEscapeChar:
                return {true, Abandon()};
            case kEnterChar:
                if (p() == 1) {
                    // The heading raises this to 1 again, and the next key overwrites the Enter
                    // stored there.
                    p() = 0;
                    return {false, ExtensionResult::Added, true};
                }
                return Accept();
            default:
                return {};
        }
    }

    // Enter after at least one key: the blank places up to 3, then the date.
    Action Accept() {
        const int enterPlace = p();
        for (int k = enterPlace; k <= 3; ++k) Place(k) = ' ';
        // Needed after three characters: Enter then stands in place 4, which the loop does not
        // reach.
        Place(enterPlace) = ' ';
        p() = 0;
        EnterFileDate(g_);
        // Unlike Abandoned, Escaped leaves ExtensionCount and the typed pattern as they are.
        if (g_.CancelFlag == Cancel::Abandon) return {true, ExtensionResult::Escaped};
        if (g_.CancelFlag == Cancel::BackOneField) {
            // Back from the date to the extension: the next key goes to the
            // place after what was typed, as if Enter had not been pressed.
            p() = enterPlace - 1;
            return {};
        }
        DrawExtensionPanel(g_);
        return {true, ExtensionResult::Added};
    }

    ExtensionResult Abandon() {
        for (int k = 1; k <= 4; ++k) Place(k) = ' ';
        return AbandonQuietly();
    }

    ExtensionResult AbandonQuietly() {
        p() = 0;
        // Gives back the number this entry held; at 0 no extension is left to list, so the list
        // box goes too.
        --g_.ExtensionCount;
        EraseEntryBox(g_);
        if (g_.ExtensionCount == 0) EraseListBox(g_);
        return ExtensionResult::Abandoned;
    }

    GlobalState& g_;
    const int n_;
};

}  // namespace

ExtensionResult EnterExtension(GlobalState& g) {
    return ExtensionEntry(g).Run();
}

}  // namespace kestrix
