#pragma once
#include "QOR/core/Vector.h"
#include "QOR/sound/OggMemorySource.h"

#include <AL/al.h>
#include <array>
#include <memory>
#include <string>

namespace QOR
{
class CSoundManager;

// One named sound of the sound list: decoded whole into one buffer, or
// streamed through a queue of buffers refilled by CSoundManager::Update.
// Made by its manager, which owns the sounds of its list and must outlive any
// other; a sound object stays valid after the list is emptied at shutdown, and
// then plays nothing.
class CSound
{
public:
    static constexpr int kStreamBufferCount = 10;
    static constexpr int kChunkBytes = 128000;

    explicit CSound(CSoundManager& manager);
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Stores the values and, for a path ending in "ogg", reads the file
    // through the manager's file source. Anything else leaves the sound
    // without data: it stays in the list and plays nothing.
    void Load(const std::string& path, bool looped, bool streamed, float volume);
    // Opens the decoder on bytes that must outlive this sound and, unless
    // streamed, decodes them into one buffer. On failure the sound is left as
    // it was.
    bool LoadOgg(const unsigned char* data, size_t size, const std::string& path);

    void Play();
    void Stop();
    std::string GetGroup() const { return m_Group; }

    bool IsLoaded() const { return m_Loaded; }
    bool IsStreamed() const { return m_Streamed; }
    bool IsLooped() const { return m_Looped; }
    float GetVolume() const { return m_Volume; }
    float GetGroupVolume() const { return m_GroupVolume; }
    bool IsPausedMarked() const { return m_Paused; }
    // How often Play was asked of this sound while it had data; lets tests
    // hear what a silent device never plays.
    int GetPlayCount() const { return m_PlayCount; }
    // 0 while the sound holds no source.
    ALuint GetSource() const { return m_Source; }
    ALuint GetBuffer() const { return m_Buffer; }
    const std::array<ALuint, kStreamBufferCount>& GetStreamBuffers() const { return m_StreamBuffers; }
    ALenum GetFormat() const { return m_Format; }
    int GetFrequency() const { return m_Frequency; }
    int GetChannels() const { return m_Channels; }

private:
    friend class CSoundManager;

    struct Chunk
    {
        size_t bytes = 0;
        bool reachedEnd = false;
    };

    void ClearDecoder();
    Chunk DecodeChunk(ALuint buffer);
    // A chunk for the queue; a looped sound wraps to its start at the end.
    Chunk FillStreamBuffer(ALuint buffer);
    void SetGain();
    void UpdateStream();
    void UpdateStatic();
    // Deletes every OpenAL name the sound holds; the manager does this while
    // its device is still open.
    void ReleaseOpenAL();

    CSoundManager& m_Manager;
    Vector m_Velocity;
    Vector m_Position;
    bool m_Looped = false;
    std::array<ALuint, kStreamBufferCount> m_StreamBuffers{};
    ALuint m_Source = 0;
    ALuint m_Buffer = 0;
    ALenum m_Format = AL_FORMAT_MONO16;
    int m_Frequency = 0;
    bool m_Streamed = false;
    bool m_Loaded = false;
    bool m_Paused = false;
    int m_PlayCount = 0;
    std::string m_Group;
    float m_Volume = 1.0f;
    float m_GroupVolume = 1.0f;
    // The vorbisfile stream and the memory source it reads, which must keep
    // their addresses while the stream is open.
    struct Decoder
    {
        OggVorbis_File file{};
        OggMemorySource memory;
    };
    std::unique_ptr<Decoder> m_Decoder;
    int m_Channels = 0;
};
} // namespace QOR
