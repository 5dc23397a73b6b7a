/*
 * Reads a file date limit key by key and writes it to the month, day and year of the extension
 * numbered ExtensionCount. Run loops over a Stage: Step passes one key to that stage's handler,
 * which returns the next stage. Typed digits are held in m1_ to y2_; a finished pair is copied to
 * ExtensionList on entering the following stage, and later checks read it from there. CancelFlag
 * tells the caller how the entry ended.
 */
#include "screens/date_entry.h"

#include <string>

#include "platform/seam/key_codes.h"
#include "screens/colour_scheme.h"
#include "screens/key_wait.h"
#include "screens/messages.h"
#include "screens/panels.h"

namespace kestrix {

namespace {

enum class Stage { M1, M2, D1, D2, Y1, Y2, Final, Done };

// Colour entries of the date line.
constexpr ColourEntry kTyped = ColourEntry::EntryText;
constexpr ColourEntry kSymbol = ColourEntry::EntryValue;
constexpr ColourEntry kMask = ColourEntry::DatePlaceholder;
constexpr ColourEntry kArrow = ColourEntry::DateArrow;
constexpr ColourEntry kDash = ColourEntry::DateSeparator;
constexpr ColourEntry kBlank = ColourEntry::EntryBlank;

void Put(GlobalState& g, int row, int column, const std::string& text, ColourEntry entry) {
    SetColourEntry(g, entry);
    g.host.console.SetCursor(row, column);
    g.host.console.WriteText(text);
}

bool IsDigit(const std::string& key) {
    return key.size() == 1 && key[0] >= '0' && key[0] <= '9';
}
bool IsWildcard(const std::string& key) {
    return key == "*" || key == "?";
}

// The number the digits at the start of t write; 0 when t starts with none.
int Value(const std::string& t) {
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The two typed year digits stand for 1980 to 2079: 80 to 99 for 1980 to 1999,
// 00 to 79 for 2000 to 2079. The first digit alone settles the century.
std::string Century(const std::string& firstYearDigit) {
    return firstYearDigit >= "0" && firstYearDigit <= "7" ? "20" : "19";
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

class DateEntry {
  public:
    // n_ is fixed here, so ExtensionCount must already include the extension being entered.
    explicit DateEntry(GlobalState& g) : g_(g), n_(g.ExtensionCount) {}

    void Run() {
        // Reset first because the caller reads the flag afterwards; an old Abandon would look like
        // Escape.
        g_.CancelFlag = Cancel::GoOn;
        DrawMask();
        Stage stage = Stage::M1;
        while (stage != Stage::Done) stage = Step(stage);
    }

  private:
    Stage Step(Stage stage) {
        switch (stage) {
            case Stage::M1:
                return Month1(Key());
            case Stage::M2:
                return Month2(Key());
            case Stage::D1:
                // Runs after typed digits and after a wildcard alike, and again after a
                // correction, so Day2 and Year2 see the current month.
                Assign(g_.ExtensionList.limitMonth[n_], m1_ + m2_);
                return Day1(Key());
            case Stage::D2:
                return Day2(Key());
            case Stage::Y1:
                Assign(g_.ExtensionList.limitDay[n_], d1_ + d2_);
                // Puts the default century back after a Backspace or a failed leap-year check,
                // when 20 or the mask may stand there.
                Put(g_, 11, 25, "19", kTyped);
                return Year1(Key());
            case Stage::Y2:
                return Year2(Key());
            case Stage::Final:
                Assign(g_.ExtensionList.limitYear[n_], Century(y1_) + y1_ + y2_);
                return Final(Key());
            case Stage::Done:
                break;
        }
        return Stage::Done;
    }

    void DrawMask() {
        Put(g_, 8, 5, "     Enter File Date:     ", kTyped);
        Put(g_, 9, 7, "(     For Current Date)", kTyped);
        Put(g_, 9, 8, "\x11\xC4\xC4\xD9", kSymbol);
        Put(g_, 11, 15, "<= ", kArrow);
        // The date fills columns 19 to 28 of row 11: month 19 and 20, day 22 and 23, year 25 to
        // 28. The handlers write to these columns directly.
        Put(g_, 11, 19, "mm dd yyyy", kMask);
        Put(g_, 11, 21, "-", kDash);
        Put(g_, 11, 24, "-", kDash);
    }

    std::string Key() { return WaitKey(g_, KeyWait::WithClock); }
    static char First(const std::string& key) { return key.empty() ? '\0' : key[0]; }

    Stage Refuse(Stage stay) {
        ShowMessage(g_, MessageId::InvalidDateKey);
        return stay;
    }
    Stage Cancel() {
        // Before :: only types and namespaces are looked up, so Cancel here is not this method.
        // Parts already stored in ExtensionList stay there.
        g_.CancelFlag = Cancel::Abandon;
        return Stage::Done;
    }

    Stage Month1(const std::string& key) {
        const char c = First(key);
        if (c == kEscapeChar) return Cancel();
        // Enter as the first key ends the entry with wildcards in all three parts; CancelFlag
        // stays GoOn, so it counts as accepted.
        if (c == kEnterChar) {
            Assign(g_.ExtensionList.limitMonth[n_], "??");
            Assign(g_.ExtensionList.limitDay[n_], "??");
            Assign(g_.ExtensionList.limitYear[n_], "19??");
            DrawExtensionPanel(g_);
            return Stage::Done;
        }
        if (IsWildcard(key)) {
            Assign(g_.ExtensionList.limitMonth[n_], "??");
            m1_ = m2_ = "?";
            Put(g_, 11, 19, "??", kTyped);
            return Stage::D1;
        }
        if (c == kBackspaceChar) {
            // The 3 holds only until control returns to ExtensionEntry::Accept, which sets the
            // position from its own copy.
            g_.EntryPosition = 3;
            Put(g_, 11, 10, " ", kBlank);
            ShowMessage(g_, MessageId::ExtensionHeading);
            g_.CancelFlag = Cancel::BackOneField;
            return Stage::Done;
        }
        if (key == "0" || key == "1") {
            m1_ = key;
            Put(g_, 11, 19, key, kTyped);
            return Stage::M2;
        }
        return Refuse(Stage::M1);
    }

    Stage Month2(const std::string& key) {
        const char c = First(key);
        if (c == kBackspaceChar) {
            Put(g_, 11, 19, "m", kMask);
            return Stage::M1;
        }
        if (c == kEscapeChar) return Cancel();
        if (!IsDigit(key)) return Refuse(Stage::M2);
        // Lets through 01 to 12: 13 to 19 and 00 are refused. Comparing strings works because the
        // key is known to be one digit.
        if ((m1_ == "1" && key >= "3") || (m1_ == "0" && key == "0")) return Refuse(Stage::M2);
        m2_ = key;
        Put(g_, 11, 20, key, kTyped);
        return Stage::D1;
    }

    Stage Day1(const std::string& key) {
        const char c = First(key);
        if (c == kBackspaceChar) {
            // A wildcard filled both places with one key, so one Backspace takes both back;
            // otherwise only the second digit is reopened.
            if (m1_ == "?" && m2_ == "?") {
                Put(g_, 11, 19, "mm", kMask);
                return Stage::M1;
            }
            Put(g_, 11, 20, "m", kMask);
            return Stage::M2;
        }
        if (IsWildcard(key)) {
            Assign(g_.ExtensionList.limitDay[n_], "??");
            d1_ = d2_ = "?";
            Put(g_, 11, 22, "??", kTyped);
            return Stage::Y1;
        }
        if (c == kEscapeChar) return Cancel();
        // February stops at 29 here; whether the 29th exists has to wait for the year.
        if (key == "3" && m1_ == "0" && m2_ == "2") return Refuse(Stage::D1);
        if (IsDigit(key) && key <= "3") {
            d1_ = key;
            Put(g_, 11, 22, key, kTyped);
            return Stage::D2;
        }
        return Refuse(Stage::D1);
    }

    Stage Day2(const std::string& key) {
        const char c = First(key);
        if (c == kBackspaceChar) {
            Put(g_, 11, 22, "d", kMask);
            return Stage::D1;
        }
        if (c == kEscapeChar) return Cancel();
        const int month = Value(Text(g_.ExtensionList.limitMonth[n_]));
        const bool shortMonth = month == 4 || month == 6 || month == 9 || month == 11;
        // Refuses 32 to 39, 00, and 31 in a short month: in April, 3 then 1 is refused but 3 then
        // 0 passes. A wildcard month has the value 0, so 31 is allowed. Keys that are no digits
        // are caught by the last test.
        if ((d1_ == "3" && Value(key) > 1) || (d1_ == "0" && key == "0") ||
            (Value(d1_) == 3 && Value(key) >= 1 && shortMonth) || !IsDigit(key)) {
            return Refuse(Stage::D2);
        }
        d2_ = key;
        Put(g_, 11, 23, key, kTyped);
        return Stage::Y1;
    }

    Stage Year1(const std::string& key) {
        const char c = First(key);
        if (c == kBackspaceChar) {
            if (d1_ == "?" && d2_ == "?") {
                Put(g_, 11, 22, "dd-yy", kMask);
                return Stage::D1;
            }
            Put(g_, 11, 23, "d-yy", kMask);
            return Stage::D2;
        }
        // A wildcard year goes straight to Final, without the leap-year check, so 02-29 is
        // accepted with it.
        if (IsWildcard(key)) {
            Assign(g_.ExtensionList.limitYear[n_], "19??");
            y1_ = y2_ = "?";
            Put(g_, 11, 27, "??", kTyped);
            return Stage::Final;
        }
        if (c == kEscapeChar) return Cancel();
        if (IsDigit(key)) {
            y1_ = key;
            Put(g_, 11, 25, Century(y1_), kTyped);
            Put(g_, 11, 27, key, kTyped);
            return Stage::Y2;
        }
        return Refuse(Stage::Y1);
    }

    Stage Year2(const std::string& key) {
        const char c = First(key);
        if (c == kBackspaceChar) {
            Put(g_, 11, 27, "y", kMask);
            return Stage::Y1;
        }
        if (c == kEscapeChar) return Cancel();
        if (!IsDigit(key)) return Refuse(Stage::Y2);
        y2_ = key;
        Put(g_, 11, 28, key, kTyped);
        // The year is complete only now, so 29 February is tested here. With 01 the year is 2001,
        // no leap year, and is asked again from its first digit; with 00 it is 2000, which passes.
        if (Text(g_.ExtensionList.limitMonth[n_]) == "02" &&
            Text(g_.ExtensionList.limitDay[n_]) == "29") {
            const int year = Value(Century(y1_) + y1_ + y2_);
            if (!IsLeapYear(year)) {
                ShowMessage(g_, MessageId::NotALeapYear);
                return Stage::Y1;
            }
        }
        return Stage::Final;
    }

    Stage Final(const std::string& key) {
        const char c = First(key);
        if (c == kEscapeChar) return Cancel();
        if (c == kEnterChar) return Stage::Done;
        if (c == kBackspaceChar) {
            if (y1_ == "?" && y2_ == "?") {
                Put(g_, 11, 27, "yy", kMask);
                return Stage::Y1;
            }
            Put(g_, 11, 28, "y", kMask);
            return Stage::Y2;
        }
        // Other keys are ignored without a message; the date is already stored and waits for
        // Enter, Escape or Backspace.
        return Stage::Final;
    }

    GlobalState& g_;
    const int n_;
    std::string m1_, m2_, d1_, d2_, y1_, y2_;
};

}  // namespace

void EnterFileDate(GlobalState& g) {
    DateEntry(g).Run();
}

}  // namespace kestrix
