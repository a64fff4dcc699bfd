#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

namespace detail {
struct ClipData;
}

// A decoded sound, held in the output device's format. Made by AudioSystem::loadClip; shared by
// every player that plays it.
class AudioClip {
  public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Length in seconds: the decoded frame count over the device's sample rate.
    double lengthSeconds() const;
    std::int64_t frames() const { return frames_; }
    int sampleRate() const { return sampleRate_; }

    // For the audio implementation only.
    detail::ClipData& data() const { return *data_; }

  private:
    friend class AudioSystem;
    AudioClip(std::string name, std::unique_ptr<detail::ClipData> data, std::int64_t frames,
              int sampleRate);

    std::string name_;
    std::unique_ptr<detail::ClipData> data_;
    std::int64_t frames_;
    int sampleRate_;
};

}  // namespace engine
