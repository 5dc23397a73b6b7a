/*
 * Shows the printing notice, runs the print engine with PrintedLine for the lines, then reports an
 * unready printer.
 */
#include "screens/printed_listing_screen.h"

#include "engine/printed_listing.h"
#include "screens/match_row.h"
#include "screens/messages.h"

namespace kestrix {

void PrintListing(GlobalState& g) {
    ShowMessage(g, MessageId::Printing);
    if (PrintMatchList(g, PrintedLine) == PrintOutcome::PrinterNotReady)
        ShowMessage(g, MessageId::PrinterNotReady);
}

}  // namespace kestrix
