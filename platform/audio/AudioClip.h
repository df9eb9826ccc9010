#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// A sound file found by path; the audio device decodes it when it is first played.
class AudioClip {
public:
    static constexpr const char* kExtensions[] = {".ogg", ".wav"};
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);

    explicit AudioClip(std::filesystem::path file) : m_file(std::move(file)) {}
    const std::filesystem::path& File() const { return m_file; }
    std::string Name() const { return m_file.stem().string(); }

    // What the device keeps of a decoded clip.
    struct Decoded {
        virtual ~Decoded() = default;
    };
    Decoded* Data() const { return m_decoded.get(); }
    void SetData(std::unique_ptr<Decoded> data) const { m_decoded = std::move(data); }

private:
    std::filesystem::path m_file;
    mutable std::unique_ptr<Decoded> m_decoded;
};

// The sound hardware as the engine uses it. Each player owns a voice id.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void SetOutput(float volume, bool paused) = 0;
    virtual void SetVoice(int voice, float volume, bool muted) = 0;
    // Starts `clip` on the voice's main channel from its beginning, replacing what played there.
    virtual void Play(int voice, const AudioClip& clip, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    // Plays `clip` once on one of the voice's spare channels, overlapping what plays already.
    virtual void PlayOnce(int voice, const AudioClip& clip) = 0;

    static AudioDevice* Current();
    static void SetCurrent(AudioDevice* device);
};

}  // namespace platform
