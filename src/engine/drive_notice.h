#pragma once

namespace kestrix {

// Told when a drive whose space is asked for cannot be written (only A: and
// B: are tested first); the screens draw its prompt, without waiting.
class DriveNotice {
  public:
    virtual ~DriveNotice() = default;
    // CurrentDrive is `drive` when this is called.
    virtual void DriveCannotBeWritten(int drive) = 0;
};

}  // namespace kestrix
