#pragma once
// Tones on the default ALSA device; where none opens, the terminal bell.

#include <functional>

#include "platform/seam/devices.h"

// The sound library's own name for its device handle, declared here so that its
// headers stay inside the adapter.
struct _snd_pcm;  // NOLINT(bugprone-reserved-identifier)

namespace kestrix {

class AlsaSound : public Sound {
  public:
    explicit AlsaSound(std::function<void()> bell) : bell_(std::move(bell)) {}
    ~AlsaSound() override;
    AlsaSound(const AlsaSound&) = delete;
    AlsaSound& operator=(const AlsaSound&) = delete;

    // Plays a square wave for ticks / 18.2 seconds, or rings the bell once.
    // Never blocks longer than the tone lasts.
    void Tone(int frequency, int ticks) override;

  private:
    bool Open();
    bool Play(int frequency, int ticks);

    std::function<void()> bell_;
    _snd_pcm* pcm_ = nullptr;
    bool tried_ = false;
};

}  // namespace kestrix
