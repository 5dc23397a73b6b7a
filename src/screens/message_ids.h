#pragma once
// The messages of the catalogue, named for what each one says or draws; the
// values are the catalogue's numbers. A number with no name draws nothing.

namespace kestrix {

enum class MessageId : int {
    ReadingDrive = 1,             // "Reading Drive C:" on the search screen
    DriveBand = 2,                // the band over the drive prompt line
    ExtensionSelectPrompt = 3,    // "DISK: [S]ave or [L]oad ... EXTENSIONS: ..."
    ExtensionsHint = 4,           // " 10 Extensions Including ..."
    ExtensionListFull = 5,        // "MAX. # OF EXTENSIONS HAS BEEN INPUTTED!"
    ExtensionEntryPrompt = 6,     // "Input New File Extension ..."
    ExtensionHeading = 7,         // "Extension To Be Added:"
    ExtensionNotReady = 8,        // " DRIVE C: NOT READY" in the warning box
    ExtensionWriteProtected = 9,  // "DRIVE C: WRITE PROTECTED!" in the warning box
    ExtensionEcho = 10,           // the extension being typed, as ".XYZ"
    ExtensionTooLong = 11,        // "MAXIMUM EXTENSION LENGTH EXCEEDED !"
    VerificationError = 12,       // "FILE VERIFICATION ERROR! ..." and a key
    NothingToSearchFor = 13,      // "NOTHING TO SEARCH FOR- ADD FILE EXTENSIONS !!"
    ReadOnlyNotice = 14,          // the paragraph of the read-only screen
    DispositionPrompt = 15,       // "File Disposition - [G]roup or [I]ndividual ..."
    FrameLine = 16,               // the frame line that clears a status line
    NextPagePrompt = 17,          // "[SPACEBAR] Next Page ... [E]nd Of List"
    NoMatchingFiles = 18,         // "NO MATCHING FILES FOUND - RETURNING ..."
    ConfirmOperation = 19,        // "Do You Really Want To DELETE All Matching Files ..."
    IndividualPrompt = 20,        // "[M]ove, [C]opy, [D]elete, or [SPACEBAR] Bypass ..."
    Printing = 21,                // "Files Being Printed To LPT1:"
    DriveSelectPrompt = 22,       // " A, B, C, D, E, F, [S]ave or [L]oad ..."
    SelectedDrives = 23,          // the selected letters marked on the prompt line
    Terminating = 24,             // "<< PROGRAM IS TERMINATING >>"
    ErrorScreen = 25,             // "Error Number ..." and a key
    ViewOrPrintPrompt = 26,       // "[V]iew or [P]rint Files?"
    InvalidDateKey = 27,          // " INVALID NUMBER OR INVALID CHARACTER !"
    TextTitle = 28,               // the monochrome title page and a key
    Wipe = 29,                    // clears the message box rows
    MovingFile = 30,              // "Moving File -- Please Wait"
    Deleting = 31,                // "Files Being Deleted From Drive(s)"
    ListCountCaption = 32,        // "Matching Files Found:" and its variants
    NotDisplayedCaption = 33,     // " Files Not Displayed:"
    ToBeProcessedCaption = 34,    // " Files To Be Processed:"
    FileSizeCaption = 35,         // "File Size In Bytes:"
    NoDriveInformation = 36,      // "NO DRIVE INFORMATION STORED IN CONFIGURATION FILE !"
    NoExtensionInformation = 37,  // "NO EXTENSION INFORMATION IN CONFIGURATION FILE !"
    DriveNotInstalled = 38,       // "DRIVE C: NOT INSTALLED"
    DriveNotReady = 39,           // "DRIVE C: NOT READY"
    PrinterNotReady = 40,         // "PRINTER LPT1 NOT READY"
    TableFull = 41,               // "Kestrix Can Store A Maximum Of ..."
    MessageBox = 42,              // the framed message box
    DrivePanel = 43,              // "Disk Drives Selected: ..."
    StatisticsPrompt = 44,        // "[ESC] To Quit ... To Re-Start The Program"
    NotALeapYear = 45,            // "NOT A VALID LEAP YEAR"
    NoDestination = 46,           // "DESTINATION PATH FOR FILES IS NOT ESTABLISHED!"
    NoDriveSelected = 47,         // "DRIVE(s) NOT SELECTED - ..."
    DriveUnavailableNote = 48,    // "** - Drive Unavailable For Statistics !"
    DriveWriteProtected = 49,     // "DRIVE C: WRITE PROTECTED"
    GroupChoicePrompt = 51,       // "[M]ove, [C]opy, or [D]elete Files ?"
    DestinationPrompt = 52,       // "Input Destination ..."
    PathTooLong = 53,             // "PATH STATEMENT EXCESSIVE LENGTH !"
    WriteProtectedPrompt = 54,    // "DISK DRIVE C: WRITE PROTECTED! ... Continue ... Quit"
    NotReadyPrompt = 55,          // "DISK DRIVE C: NOT READY! ... Continue ... Quit"
    ValidatingDrive = 56,         // "VALIDATING DRIVE A: - Please Wait"
    InvalidDestination = 57,      // "DESTINATION PATH IS NOT VALID! ..."
    ValidDestination = 58,        // " VALID FILE TRANSFER DESTINATION "
    DestinationHint = 59,         // " [drive:]\[path] "
    ReturnLineStart = 60,         // "Press [ESC] To Return To The "
    ReturnLineEnd = 61,           // " Menu "
    VerifyingPath = 62,           // "Verifying Drive & Path - Please Wait"
    NoSpacePrompt = 63,           // "INSUFFICIENT SPACE - CHANGE DISK! ..."
    TransferHeading = 64,         // "Moving File:" or "Copying File:"
    HousekeepingBypassed = 65,    // "DRIVE C: WRITE PROTECTED! - BYPASSING ..."
    ReturnToDestination = 66,     // the way back to the DESTINATION PATH menu
    ReturnToExtensions = 67,      // ... to the EXTENSION SELECT menu
    ReturnToDrives = 68,          // ... to the DRIVE SELECT menu
    ReturnToGroupProcess = 70,    // ... to the GROUP PROCESS menu
    ReturnToIndividualFile = 72,  // ... to the INDIVIDUAL FILE menu
    ReturnToMatchingFiles = 73,   // ... to the MATCHING FILE menu
    SourceChanged = 80,           // "SOURCE FILE CHANGED WHILE COPIED! ..." and a key
};

}  // namespace kestrix
