#pragma once
#include "QOR/sound/CResourceSoundFiles.h"
#include "QOR/sound/CSound.h"
#include "QOR/sound/ISoundFileSource.h"

#include <AL/alc.h>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QOR
{
class CResourceManager;

// The sound device, the source pool and the named sound list. LoadSounds
// runs on the loader thread; everything else runs on the main thread and
// acts only once the list is published as loaded, so the two never meet.
class CSoundManager
{
public:
    // Sources left to the device for video sound output, which makes its own.
    static constexpr int kReservedSources = 4;
    // A sound that is not streamed is decoded whole; a longer one is refused
    // (with a diagnostic) instead, as it should be streamed. 16 MiB is about
    // 95 seconds of 44.1 kHz stereo.
    static constexpr size_t kDefaultMaxStaticBytes = size_t(16) << 20;

    CSoundManager();
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Opens the default device; without one the game runs silent.
    void Init();
    // Reads a sound list and publishes it; meant to be called once. A later
    // call merges into the list and must then come from the main thread.
    void LoadSounds(const std::string& path);
    // Before LoadSounds, on the thread that calls it: the group volume the
    // sounds of that group are given as they are read, so that the list is
    // complete when it is published.
    void SetLoadGroupVolume(const std::string& group, float value);
    void Play(const std::string& name);
    void Stop(const std::string& name);
    void Pause(const std::string& name);
    bool IsPlaying(const std::string& name);
    void SetGroupVolume(const std::string& group, float value);
    void PauseAll();
    void ResumeAll();
    // The stream check, every half second of the given game time.
    void Update(float timeStep);
    // Closes the device, clears the loaded flag and empties the list. Sound
    // objects stay valid (other code may keep them) and play nothing.
    void Shutdown();

    // The named sound, or null when unknown or while the list is not loaded.
    CSound* GetSound(const std::string& name);
    bool IsLoaded() const { return m_Loaded.load(std::memory_order_acquire); }
    ALCdevice* GetDevice() const { return m_Device; }
    int GetSourceCount() const { return int(m_SourcePool.size()); }
    int GetFreeSourceCount() const;

    // Where LoadSounds reads its files: the resource cache (which must
    // outlive the manager), or any other source (not owned, outliving the
    // manager's sounds). The last one set is used.
    void SetResourceManager(CResourceManager* cache);
    void SetFileSource(ISoundFileSource* files) { m_Files = files; }
    // The decoded size above which a sound that is not streamed is refused.
    size_t GetMaxStaticBytes() const { return m_MaxStaticBytes; }
    void SetMaxStaticBytes(size_t bytes) { m_MaxStaticBytes = bytes; }

private:
    friend class CSound;

    struct SourceSlot
    {
        ALuint name = 0;
        bool free = true;
    };

    // The first free source, marked busy; 0 when every one is busy.
    ALuint TakeFreeSource();
    void GiveBackSource(ALuint source);
    SoundFileBytes TakeOggFile(const std::string& path);
    // Main thread only: the streams decode their chunks here.
    std::vector<char>& GetChunkScratch() { return m_ChunkScratch; }

    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    std::atomic<bool> m_Loaded{false};
    std::map<std::string, CSound*> m_Sounds;
    std::map<std::string, float> m_LoadGroupVolumes;
    float m_UpdateTimer = 0.0f;
    std::vector<SourceSlot> m_SourcePool;

    // Every sound ever made, also those replaced by name or dropped from the
    // list at shutdown: they live as long as the manager.
    std::vector<std::unique_ptr<CSound>> m_AllSounds;
    ISoundFileSource* m_Files = nullptr;
    std::unique_ptr<CResourceSoundFiles> m_CacheFiles;
    std::vector<char> m_ChunkScratch;
    size_t m_MaxStaticBytes = kDefaultMaxStaticBytes;
};
} // namespace QOR
