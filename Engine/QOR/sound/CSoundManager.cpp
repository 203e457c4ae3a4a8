/*
 * Opens the default OpenAL device, fills a pool of sources and keeps sounds by name so that they
 * can be played, paused and stopped. LoadSounds builds the list and then sets the loaded flag;
 * lookups by name, group volume, pausing and Update test that flag first and do nothing until it
 * is set. When Init opens a device it clears the flag, so LoadSounds has to come after it. The
 * pool hands out sources through TakeFreeSource and takes them back through GiveBackSource.
 */
#include "QOR/sound/CSoundManager.h"

#include "QOR/core/Log.h"
#include "QOR/sound/ALSource.h"

#include <AL/al.h>
#include <pugixml.hpp>

namespace QOR
{
namespace
{
// Guards the "generate until the device refuses" loop against a device that
// never refuses.
const int kMaxSources = 4096;
} // namespace

CSoundManager::CSoundManager() : m_ChunkScratch(CSound::kChunkBytes) {}

CSoundManager::~CSoundManager()
{
    // Shutdown resets m_Device to null, so a manager already shut down, or one that never got a
    // device, makes no OpenAL calls here.
    if (m_Device != nullptr)
        Shutdown();
}

void CSoundManager::Init()
{
    if (m_Device != nullptr)
        return;
    m_Device = alcOpenDevice(nullptr);
    if (m_Device == nullptr)
    {
        LogInfo("Default sound device not present");
        return;
    }
    m_Context = alcCreateContext(m_Device, nullptr);
    alcMakeContextCurrent(m_Context);

    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);

    // Clears an error left by earlier calls; otherwise the first check in the loop would blame it
    // on alGenSources and leave the pool empty.
    alGetError();
    std::vector<ALuint> made;
    // The device's limit is not known beforehand, so sources are made one at a time until a call
    // fails.
    while (int(made.size()) < kMaxSources)
    {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR || source == 0)
            break;
        made.push_back(source);
    }
    // The last few go back to the device, so that a source made outside the
    // pool (video sound) can still be had.
    const size_t reserved = std::min<size_t>(kReservedSources, made.size() / 2);
    // With 6 sources made, 3 go back and 3 stay; with 100, 4 go back. A single source is kept, as
    // 1 / 2 is 0.
    if (reserved > 0)
        alDeleteSources(ALsizei(reserved), made.data() + made.size() - reserved);
    made.resize(made.size() - reserved);
    m_SourcePool.clear();
    for (ALuint source : made)
        m_SourcePool.push_back(SourceSlot{source, true});
    LogInfo("Sound Buffers count: %d", int(m_SourcePool.size()));

    m_Loaded.store(false, std::memory_order_release);
    // At zero, the first Update after the list is published runs its check at once instead of
    // waiting half a second.
    m_UpdateTimer = 0.0f;
}

void CSoundManager::SetResourceManager(CResourceManager* cache)
{
    // A null cache leaves no file source: TakeOggFile then gives empty bytes and LoadSounds adds
    // nothing.
    m_CacheFiles = cache ? std::make_unique<CResourceSoundFiles>(*cache) : nullptr;
    m_Files = m_CacheFiles.get();
}

SoundFileBytes CSoundManager::TakeOggFile(const std::string& path)
{
    ISoundFileSource* files = m_Files;
    return files ? files->TakeOgg(path) : SoundFileBytes{};
}

void CSoundManager::SetLoadGroupVolume(const std::string& group, float value)
{
    m_LoadGroupVolumes[group] = value;
}

// A list that cannot be read is still published, so IsLoaded turns true and lookups simply find no
// new names.
void CSoundManager::LoadSounds(const std::string& path)
{
    ISoundFileSource* files = m_Files;
    const pugi::xml_document* document = files ? files->TakeXml(path) : nullptr;
    if (document != nullptr)
    {
        for (pugi::xml_node node : document->document_element().children("sound"))
        {
            auto sound = std::make_unique<CSound>(*this);
            sound->Load(node.attribute("path").as_string(), node.attribute("looped").as_bool(),
                        node.attribute("streamed").as_bool(), node.attribute("volume").as_float(1.0f));
            sound->m_Group = node.attribute("group").as_string();
            // Looked up with find, so a group without a preset volume adds no entry and the sound
            // keeps the group volume it already has.
            auto volume = m_LoadGroupVolumes.find(sound->m_Group);
            if (volume != m_LoadGroupVolumes.end())
                sound->m_GroupVolume = volume->second;
            // The raw pointer is taken before the move empties the unique_ptr. The sound itself
            // does not move when m_AllSounds grows, so the pointer stays good.
            m_Sounds[node.attribute("name").as_string()] = sound.get();
            m_AllSounds.push_back(std::move(sound));
        }
        // Handed back only after the loop, because the nodes point into the document.
        files->ReleaseXml(document);
    }
    // This release store pairs with the acquire load in IsLoaded: a thread that sees true also
    // sees the finished map and sounds. Nothing in the list may be written after it on the loader
    // thread.
    m_Loaded.store(true, std::memory_order_release);
}

CSound* CSoundManager::GetSound(const std::string& name)
{
    if (!IsLoaded())
        return nullptr;
    auto found = m_Sounds.find(name);
    return found == m_Sounds.end() ? nullptr : found->second;
}

void CSoundManager::Play(const std::string& name)
{
    if (CSound* sound = GetSound(name))
        sound->Play();
}

void CSoundManager::Stop(const std::string& name)
{
    if (CSound* sound = GetSound(name))
        sound->Stop();
}

void CSoundManager::Pause(const std::string& name)
{
    CSound* sound = GetSound(name);
    // Only a sound that is really playing gets the paused mark, so ResumeAll does not start one
    // that had stopped or ended. ResumeAll also resumes sounds paused here by name.
    if (sound != nullptr && IsSourcePlaying(sound->m_Source))
    {
        sound->m_Paused = true;
        alSourcePause(sound->m_Source);
    }
}

bool CSoundManager::IsPlaying(const std::string& name)
{
    CSound* sound = GetSound(name);
    return sound != nullptr && IsSourcePlaying(sound->m_Source);
}

void CSoundManager::SetGroupVolume(const std::string& group, float value)
{
    if (!IsLoaded())
        return;
    for (auto& entry : m_Sounds)
    {
        CSound* sound = entry.second;
        if (sound->m_Group != group)
            continue;
        // Stored even when the sound has no source; the gain is applied at once only where there
        // is a source to set.
        sound->m_GroupVolume = value;
        if (sound->m_Source != 0)
            sound->SetGain();
    }
}

void CSoundManager::PauseAll()
{
    if (!IsLoaded())
        return;
    for (auto& entry : m_Sounds)
    {
        CSound* sound = entry.second;
        if (IsSourcePlaying(sound->m_Source))
        {
            sound->m_Paused = true;
            alSourcePause(sound->m_Source);
        }
    }
}

void CSoundManager::ResumeAll()
{
    if (!IsLoaded())
        return;
    for (auto& entry : m_Sounds)
    {
        CSound* sound = entry.second;
        if (!sound->m_Paused)
            continue;
        // Cleared even when the source is gone, so a stale mark cannot start the sound at a later
        // ResumeAll.
        sound->m_Paused = false;
        if (sound->m_Source != 0)
            alSourcePlay(sound->m_Source);
    }
}

void CSoundManager::Update(float timeStep)
{
    if (!IsLoaded())
        return;
    m_UpdateTimer -= timeStep;
    if (m_UpdateTimer > 0.0f)
        return;
    // Set anew rather than added to, so a long step of 2 seconds leads to one check, not four.
    m_UpdateTimer = 0.5f;
    for (auto& entry : m_Sounds)
    {
        if (entry.second->m_Streamed)
            entry.second->UpdateStream();
        else
            entry.second->UpdateStatic();
    }
}

// Tears down in reverse order of Init: sounds let go of their OpenAL objects, the sources are
// deleted while the context is still current, then the context and last the device go.
// alcCloseDevice fails on a device that still has a context. With m_Device null again, Init can
// open a new one.
void CSoundManager::Shutdown()
{
    // Before the list is published it still belongs to the loader thread.
    const bool loaded = IsLoaded();
    if (loaded)
    {
        for (auto& sound : m_AllSounds)
            sound->ReleaseOpenAL();
    }
    for (const SourceSlot& slot : m_SourcePool)
        alDeleteSources(1, &slot.name);
    m_SourcePool.clear();
    alcMakeContextCurrent(nullptr);
    if (m_Context != nullptr)
        alcDestroyContext(m_Context);
    m_Context = nullptr;
    if (m_Device != nullptr)
        alcCloseDevice(m_Device);
    m_Device = nullptr;
    if (loaded)
    {
        m_Loaded.store(false, std::memory_order_release);
        m_Sounds.clear();
    }
}

ALuint CSoundManager::TakeFreeSource()
{
    for (SourceSlot& slot : m_SourcePool)
    {
        if (slot.free)
        {
            slot.free = false;
            return slot.name;
        }
    }
    return 0;
}

// A name that is not in the pool, such as 0 or one deleted at shutdown, matches no slot and is
// ignored.
void CSoundManager::GiveBackSource(ALuint source)
{
    for (SourceSlot& slot : m_SourcePool)
    {
        if (slot.name == source)
            slot.free = true;
    }
}

int CSoundManager::GetFreeSourceCount() const
{
    int count = 0;
    for (const SourceSlot& slot : m_SourcePool)
        count += slot.free ? 1 : 0;
    return count;
}
} // namespace QOR
