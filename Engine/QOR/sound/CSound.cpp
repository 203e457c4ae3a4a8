#include "QOR/sound/CSound.h"

#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/sound/ALSource.h"
#include "QOR/sound/CSoundManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace QOR
{
namespace
{
// A whole sound is decoded into one array sized by the stream's own length;
// the length is only trusted this far, the array grows past it as data comes.
const size_t kMaxReserveBytes = size_t(64) << 20;

long ReadSamples(OggVorbis_File& file, char* out, size_t room)
{
    int section = 0;
    const int length = int(std::min<size_t>(room, INT_MAX));
    return ov_read(&file, out, length, 0, 2, 1, &section);
}
} // namespace

CSound::CSound(CSoundManager& manager) : m_Manager(manager) {}

// Once the device is closed the names are gone with it and are not touched.
CSound::~CSound()
{
    if (m_Manager.GetDevice() != nullptr)
        ReleaseOpenAL();
    ClearDecoder();
}

void CSound::ClearDecoder()
{
    if (m_Decoder)
        ov_clear(&m_Decoder->file);
    m_Decoder.reset();
}

void CSound::Load(const std::string& path, bool looped, bool streamed, float volume)
{
    m_Looped = looped;
    m_Streamed = streamed;
    m_Volume = volume;
    m_Source = 0;
    if (GetExtension(path) != "ogg")
        return;
    const SoundFileBytes bytes = m_Manager.TakeOggFile(path);
    if (bytes.data == nullptr || bytes.size == 0)
        return;
    LoadOgg(bytes.data, bytes.size, path);
}

bool CSound::LoadOgg(const unsigned char* data, size_t size, const std::string& path)
{
    auto decoder = std::make_unique<Decoder>();
    decoder->memory.Reset(data, size);
    // On failure vorbisfile has already cleared the stream.
    if (ov_open_callbacks(&decoder->memory, &decoder->file, nullptr, 0, GetOggMemoryCallbacks()) != 0)
    {
        LogInfo("Error: this is not OGG file! %s", path.c_str());
        return false;
    }
    const vorbis_info* info = ov_info(&decoder->file, -1);
    int channels = info ? info->channels : 0;
    for (long link = 1; channels > 0 && link < ov_streams(&decoder->file); ++link)
    {
        const vorbis_info* linkInfo = ov_info(&decoder->file, int(link));
        if (!linkInfo || linkInfo->channels != channels)
            channels = 0;
    }
    if (channels < 1 || channels > 2)
    {
        LogInfo("Error: OGG file with %d channels is not supported! %s", info ? info->channels : 0,
                path.c_str());
        ov_clear(&decoder->file);
        return false;
    }

    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const int frequency = int(info->rate);
    const size_t frameBytes = size_t(channels) * 2;
    ALuint buffer = 0;
    if (!m_Streamed)
    {
        const size_t limit = m_Manager.GetMaxStaticBytes();
        const ogg_int64_t frames = ov_pcm_total(&decoder->file, -1);
        // The stream's own length may lie, so the decoded bytes are counted too.
        if (frames > 0 && uint64_t(frames) > limit / frameBytes)
        {
            LogInfo("Error: OGG file is too long to be decoded whole, it must be streamed! %s", path.c_str());
            ov_clear(&decoder->file);
            return false;
        }
        size_t reserve = kChunkBytes;
        if (frames > 0)
            reserve = size_t(std::min<ogg_int64_t>(frames, ogg_int64_t(kMaxReserveBytes / frameBytes))) *
                      frameBytes;
        std::vector<char> pcm(std::max<size_t>(reserve, frameBytes));
        size_t used = 0;
        for (;;)
        {
            if (used == pcm.size())
                pcm.resize(pcm.size() + kChunkBytes);
            const long got = ReadSamples(decoder->file, pcm.data() + used, pcm.size() - used);
            if (got == 0)
                break;
            if (got < 0)
            {
                if (got == OV_HOLE)
                    continue;
                break; // a broken stream: keep what was decoded
            }
            used += size_t(got);
            if (used > limit)
            {
                LogInfo("Error: OGG file is too long to be decoded whole, it must be streamed! %s",
                        path.c_str());
                ov_clear(&decoder->file);
                return false;
            }
        }
        used -= used % frameBytes;
        used = std::min<size_t>(used, size_t(INT_MAX) - size_t(INT_MAX) % frameBytes);
        alGenBuffers(1, &buffer);
        if (buffer != 0 && used > 0)
            alBufferData(buffer, format, pcm.data(), ALsizei(used), frequency);
    }

    if (m_Source != 0)
        Stop();
    ClearDecoder();
    if (m_Buffer != 0)
        alDeleteBuffers(1, &m_Buffer);
    m_Decoder = std::move(decoder);
    m_Channels = channels;
    m_Format = format;
    m_Frequency = frequency;
    m_Buffer = buffer;
    m_Loaded = true;
    return true;
}

void CSound::SetGain()
{
    alSourcef(m_Source, AL_GAIN, m_Volume * m_GroupVolume);
}

CSound::Chunk CSound::DecodeChunk(ALuint buffer)
{
    Chunk chunk;
    if (!m_Decoder)
    {
        chunk.reachedEnd = true;
        return chunk;
    }
    std::vector<char>& scratch = m_Manager.GetChunkScratch();
    while (chunk.bytes < size_t(kChunkBytes))
    {
        const long got =
            ReadSamples(m_Decoder->file, scratch.data() + chunk.bytes, kChunkBytes - chunk.bytes);
        if (got == 0)
        {
            chunk.reachedEnd = true;
            break;
        }
        if (got < 0)
        {
            if (got == OV_HOLE)
                continue;
            // Any other error repeats on every read: the stream ends here.
            chunk.reachedEnd = true;
            break;
        }
        chunk.bytes += size_t(got);
    }
    chunk.bytes -= chunk.bytes % (size_t(m_Channels) * 2);
    if (chunk.bytes > 0)
        alBufferData(buffer, m_Format, scratch.data(), ALsizei(chunk.bytes), m_Frequency);
    return chunk;
}

CSound::Chunk CSound::FillStreamBuffer(ALuint buffer)
{
    Chunk chunk = DecodeChunk(buffer);
    if (chunk.reachedEnd && m_Looped)
    {
        ov_time_seek(&m_Decoder->file, 0.0);
        // A chunk that began at the very end would leave the buffer's old
        // data in place: decode it again from the start.
        if (chunk.bytes == 0)
        {
            chunk = DecodeChunk(buffer);
            if (chunk.reachedEnd)
                ov_time_seek(&m_Decoder->file, 0.0);
        }
    }
    return chunk;
}

void CSound::Play()
{
    // A sound without data never decodes: its stream was never opened.
    if (!m_Loaded)
        return;
    ++m_PlayCount;
    m_Paused = false;
    if (m_Source == 0)
    {
        const ALuint source = m_Manager.TakeFreeSource();
        if (source == 0)
            return; // every source is busy: nothing is heard and nothing is allocated
        m_Source = source;
        alSourcef(m_Source, AL_PITCH, 1.0f);
        SetGain();
        alSource3f(m_Source, AL_POSITION, m_Position.x, m_Position.y, m_Position.z);
        alSource3f(m_Source, AL_VELOCITY, m_Velocity.x, m_Velocity.y, m_Velocity.z);
        if (m_Streamed)
        {
            alSourcei(m_Source, AL_LOOPING, AL_FALSE);
            for (ALuint& buffer : m_StreamBuffers)
            {
                alGenBuffers(1, &buffer);
                // A buffer without data cannot join the queue; it waits in the list.
                if (buffer != 0 && FillStreamBuffer(buffer).bytes > 0)
                    alSourceQueueBuffers(m_Source, 1, &buffer);
            }
        }
        else
        {
            alSourcei(m_Source, AL_LOOPING, m_Looped ? AL_TRUE : AL_FALSE);
            alSourcei(m_Source, AL_BUFFER, ALint(m_Buffer));
        }
    }
    SetGain();
    if (m_Streamed)
    {
        if (IsSourcePlaying(m_Source))
            return;
        alSourceStop(m_Source);
        alSourceRewind(m_Source);
    }
    alSourcePlay(m_Source);
}

void CSound::Stop()
{
    m_Paused = false;
    if (m_Source == 0)
        return;
    if (m_Streamed)
    {
        alSourceStop(m_Source);
        ALint queued = GetSourceInt(m_Source, AL_BUFFERS_QUEUED);
        while (queued-- > 0)
        {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_Source, 1, &buffer);
        }
        // Detach whatever is left, so that every stream buffer can be deleted.
        alSourcei(m_Source, AL_BUFFER, 0);
        alDeleteBuffers(kStreamBufferCount, m_StreamBuffers.data());
        m_StreamBuffers.fill(0);
        if (m_Decoder)
            ov_raw_seek(&m_Decoder->file, 0);
    }
    m_Manager.GiveBackSource(m_Source);
    alSourceStop(m_Source);
    alSourcei(m_Source, AL_BUFFER, 0);
    m_Source = 0;
}

void CSound::UpdateStream()
{
    if (!m_Loaded || !m_Streamed || m_Source == 0)
        return;
    ALint processed = GetSourceInt(m_Source, AL_BUFFERS_PROCESSED);
    while (processed-- > 0)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_Source, 1, &buffer);
        if (buffer == 0)
            break;
        if (FillStreamBuffer(buffer).bytes > 0)
            alSourceQueueBuffers(m_Source, 1, &buffer);
    }
    // A stopped source either ran dry before this refill (it plays on) or
    // has played the whole stream (it is given back). A paused one waits.
    if (GetSourceInt(m_Source, AL_SOURCE_STATE) == AL_STOPPED)
    {
        if (GetSourceInt(m_Source, AL_BUFFERS_QUEUED) > 0)
            alSourcePlay(m_Source);
        else
            Stop();
    }
}

void CSound::UpdateStatic()
{
    if (!m_Loaded || m_Streamed || m_Source == 0)
        return;
    const ALint state = GetSourceInt(m_Source, AL_SOURCE_STATE);
    // A paused sound keeps its source so that ResumeAll can play it on.
    if (state == AL_PLAYING || state == AL_PAUSED)
        return;
    alSourcei(m_Source, AL_BUFFER, 0);
    m_Manager.GiveBackSource(m_Source);
    m_Source = 0;
}

void CSound::ReleaseOpenAL()
{
    Stop();
    if (m_Buffer != 0)
        alDeleteBuffers(1, &m_Buffer);
    m_Buffer = 0;
}
} // namespace QOR
