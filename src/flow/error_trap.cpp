// The error screen that ends the program on a failure no routine handles.
#include "flow/error_trap.h"

#include "platform/seam/error_codes.h"
#include "platform/seam/services.h"
#include "screens/messages.h"

namespace kestrix {

void AbortProgram(GlobalState& g) {
    try {
        // A failure while a screen was being composed out of sight must not
        // leave the report on the hidden page.
        Console& c = g.host.console;
        if (c.WrittenPage() != c.ShownPage()) c.SelectPages(c.WrittenPage(), c.WrittenPage());
        ShowMessage(g, MessageId::ErrorScreen);  // the code, the section, and a key
    } catch (const HostError&) {
        // The screen or keyboard failed while reporting: the end is the same.
    }
    EndProgram();
}

}  // namespace kestrix
