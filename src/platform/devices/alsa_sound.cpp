#include "platform/devices/alsa_sound.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace kestrix {

namespace {

constexpr unsigned kRate = 22050;
constexpr double kTicksPerSecond = 18.2;

// ALSA reports its troubles on standard error, which is the screen here.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaSound::~AlsaSound() {
    if (pcm_ != nullptr) {
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }
}

bool AlsaSound::Open() {
    if (tried_) return pcm_ != nullptr;
    tried_ = true;
    snd_lib_error_set_handler(Quiet);
    // Non-blocking: a busy or missing device must never hold the program up.
    if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        pcm_ = nullptr;
        return false;
    }
    if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                           500000) < 0) {
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
        return false;
    }
    return true;
}

bool AlsaSound::Play(int frequency, int ticks) {
    const auto duration =
        std::chrono::microseconds(static_cast<int64_t>(ticks / kTicksPerSecond * 1e6));
    const auto end = std::chrono::steady_clock::now() + duration;
    const size_t frames = static_cast<size_t>(ticks / kTicksPerSecond * kRate);
    std::vector<int16_t> samples(frames);
    const double period = frequency > 0 ? static_cast<double>(kRate) / frequency : 0;
    for (size_t i = 0; i < frames; ++i)
        samples[i] =
            period > 0 && std::fmod(static_cast<double>(i), period) < period / 2 ? 6000 : -6000;

    size_t done = 0;
    while (done < frames) {
        const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples.data() + done, frames - done);
        if (n == -EAGAIN) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;  // out of time: the rest is dropped
            snd_pcm_wait(pcm_, static_cast<int>(left.count()));
            continue;
        }
        if (n < 0) {
            if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return done > 0;
            continue;
        }
        done += static_cast<size_t>(n);
    }
    // The samples play on from the device's buffer; the tone takes its time
    // here so that tones in a row sound in their rhythm.
    std::this_thread::sleep_until(end);
    return true;
}

void AlsaSound::Tone(int frequency, int ticks) {
    if (ticks <= 0) return;
    if (Open() && Play(frequency, ticks)) return;
    if (bell_) bell_();
}

}  // namespace kestrix
