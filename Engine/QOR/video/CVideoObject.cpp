/*
 * Plays a Theora clip as a textured sprite, optionally with a named sound beside it. Load opens
 * the clip through the engine's video manager, takes size and duration from it and copies the
 * first frame; each Draw then moves at most one queued frame into the texture, adds the mesh and
 * reports the end through the callback. Play and Stop drive clip and music together and re-arm
 * that report. Engine services are looked up at each use and may be null. The clip is given up in
 * ReleaseClip or, for a video that destroys itself, in Draw.
 */
#include "QOR/video/CVideoObject.h"

#include "QOR/core/Log.h"
#include "QOR/fs/IFileSystem.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/render/CRender.h"
#include "QOR/render/CTextureManager.h"
#include "QOR/sound/CSound.h"
#include "QOR/sound/CSoundManager.h"
#include "QOR/video/TheoraMemoryDataSource.h"

#include "d3d9/d3d9.h"
#include "theora/TheoraVideoClip.h"
#include "theora/TheoraVideoFrame.h"
#include "theora/TheoraVideoManager.h"

#include <climits>

namespace QOR
{
namespace
{
TheoraVideoManager* VideoManager()
{
    return GetGuiServices().videos;
}

CSound* FindSound(const std::string& name)
{
    // An empty name never reaches the sound manager, so null covers no music set, no manager and
    // no such sound alike.
    CSoundManager* sounds = name.empty() ? nullptr : GetGuiServices().sounds;
    return sounds ? sounds->GetSound(name) : nullptr;
}
} // namespace

CVideoObject::CVideoObject(const std::string& name) : CGraphicsObject(name) {}

CVideoObject::~CVideoObject()
{
    // The scale dies with the object, so there is nothing to restore.
    ReleaseClip(false);
}

float CVideoObject::GetDuration()
{
    return m_Duration;
}

void CVideoObject::SetDuration(float duration)
{
    // Changes the stored figure only, not the clip; the next successful Load overwrites it.
    m_Duration = duration;
}

void CVideoObject::SetEndCallback(void* userData, EndCallback callback)
{
    m_EndCallbackData = userData;
    m_EndCallback = callback;
    m_EndCallbackSet = callback != nullptr;
    // Clearing the flag lets a callback that is set after the end still be told of it on a later
    // draw.
    m_EndReported = false;
}

void CVideoObject::ClearEndCallback()
{
    m_EndCallbackData = nullptr;
    m_EndCallback = nullptr;
    m_EndCallbackSet = false;
}

bool CVideoObject::MusicKnown() const
{
    return FindSound(m_Music) != nullptr;
}

void CVideoObject::ReleaseVideoTexture()
{
    if (m_VideoTexture.texture)
    {
        // The texture manager does the release while it exists; after its shutdown the object
        // drops its Direct3D reference itself.
        if (ITextureManager* textures = GetGuiServices().textures)
            textures->ReleaseTexture(m_VideoTexture);
        else
            m_VideoTexture.texture->Release();
    }
    m_VideoTexture.texture = nullptr;
}

void CVideoObject::ReleaseClip(bool restoreScale)
{
    ReleaseVideoTexture();
    if (m_Clip)
    {
        // Without an engine the manager (and with it the clip) is gone already.
        if (TheoraVideoManager* manager = VideoManager())
            manager->destroyVideoClip(m_Clip);
        m_Clip = nullptr;
    }
    // This test stands outside the clip test because Draw may have destroyed the clip already,
    // leaving the scale halved. An x scale of 0.8 that Load made 0.4 becomes 0.8 again here.
    if (m_ScaleHalved && restoreScale)
    {
        const Vector scale = GetScale();
        SetScale(Vector(scale.x * 2.0f, scale.y, 0.0f));
        m_ScaleHalved = false;
    }
}

void CVideoObject::CopyFrame(const TheoraVideoFrame* frame)
{
    CRender* render = GetGuiServices().render;
    if (!render || !frame)
        return;
    const float width = static_cast<float>(frame->getWidth());
    const float height = static_cast<float>(frame->getHeight());
    // The branch must match the pixel format the clip was created with, so Load sets m_Opaque
    // before it copies the first frame.
    if (m_Opaque)
        render->UpdateTextureBgra(frame->getBuffer(), width, height, m_VideoTexture);
    else
        render->UpdateTextureSplitAlpha(frame->getBuffer(), width, height, m_VideoTexture);
}

void CVideoObject::Load(const std::string& path, bool playFromStart, bool loop, bool destroyAtEnd,
                        bool opaque)
{
    TheoraVideoManager* manager = VideoManager();
    if (!manager)
    {
        m_Opaque = opaque;
        m_VideoPath = path;
        m_DestroyAtEnd = destroyAtEnd;
        return;
    }

    FileData file;
    if (IFileSystem* files = GetGuiServices().files)
        file = files->ReadFile(path, "rb");
    // The data source counts in int, so a file above 2147483647 bytes is refused before the
    // narrowing cast below.
    if (file.failed || file.size > static_cast<uint32_t>(INT_MAX))
    {
        LogInfo("Can't load video: %s", path.c_str());
        return;
    }
    // The manager owns the source from here, and frees it when no clip is made.
    // Opaque frames come in the texture's own layout and go in row by row;
    // split alpha reads colour and alpha from the two halves of RGB frames.
    TheoraVideoClip* clip = manager->createVideoClip(
        new TheoraMemoryDataSource(std::move(file.data), static_cast<int>(file.size)),
        opaque ? TH_BGRA : TH_RGB, 0, false);
    if (!clip)
    {
        LogInfo("Can't load video: %s", path.c_str());
        return;
    }

    // The old clip goes only once the new one exists, so a failed load leaves a playing video
    // untouched.
    ReleaseClip(true);
    m_Opaque = opaque;
    m_VideoPath = path;
    m_DestroyAtEnd = destroyAtEnd;
    m_EndReported = false;
    m_Clip = clip;
    m_Clip->setAutoRestart(loop);
    m_Duration = m_Clip->getDuration();
    TheoraVideoFrame* first = m_Clip->getNextFrame();

    if (!m_Opaque)
    {
        // The size set below stays the full frame width, so the scale has to hide the alpha half:
        // a frame 800 wide at x scale 1 gets 0.5 and covers 400.
        const Vector scale = GetScale();
        SetScale(Vector(scale.x * 0.5f, scale.y, 0.0f));
        m_ScaleHalved = true;
    }

    const int width = m_Clip->getWidth();
    const int height = m_Clip->getHeight();
    SetSizeF(static_cast<float>(width), static_cast<float>(height), 0.0f);
    LogInfo("Video size: %d %d", width, height);

    m_VideoTexture.size = Vector(m_Size.x, m_Size.y, 0.0f);
    m_VideoTexture.texture = nullptr;
    // Copying the first frame now gives a video that is stopped below a picture to show. popFrame
    // comes after the copy because it hands the frame's buffer back to the queue.
    if (first)
    {
        CopyFrame(first);
        m_Clip->popFrame();
    }

    if (!playFromStart)
        m_Clip->stop();
    else if (CSound* music = FindSound(m_Music))
    {
        // Stopping first makes music that is already playing start over together with the new
        // clip.
        music->Stop();
        music->Play();
    }
}

void CVideoObject::Play()
{
    if (!m_Clip)
        return;
    m_Clip->play();
    // Blocks until about half the frame cache is decoded, or one second at most, so playback does
    // not begin on an empty queue.
    m_Clip->waitForCache(0.5f, 1.0f);
    m_EndReported = false;
    if (CSound* music = FindSound(m_Music))
        music->Play();
}

void CVideoObject::Stop()
{
    if (!m_Clip)
        return;
    m_Clip->stop();
    m_Clip->waitForCache(0.5f, 1.0f);
    m_EndReported = false;
    if (CSound* music = FindSound(m_Music))
        music->Stop();
}

void CVideoObject::OnRestore()
{
    CSoundManager* sounds = GetGuiServices().sounds;
    if (!m_Music.empty() && m_Clip && m_Clip->isPaused() && sounds)
        sounds->Pause(m_Music);
    CGraphicsObject::OnRestore();
}

int CVideoObject::Draw()
{
    if (!m_Visible || !m_Clip)
        return WALK_NOT_HANDLED;

    // Asked once, so that the whole draw works from the same answer.
    const bool done = m_Clip->isDone();
    if (done && m_DestroyAtEnd)
    {
        // The callback runs while the clip and its texture still exist.
        if (m_EndCallbackSet && m_EndCallback)
            m_EndCallback(m_EndCallbackData);
        // The halved scale and its flag stay as they are; the next Load undoes them through
        // ReleaseClip.
        ReleaseVideoTexture();
        if (TheoraVideoManager* manager = VideoManager())
            manager->destroyVideoClip(m_Clip);
        m_Clip = nullptr;
        m_Visible = false;
        return WALK_NOT_HANDLED;
    }
    if (!done)
    {
        // With no new frame ready, or once the video is done, the texture keeps its last picture
        // and is drawn again.
        if (TheoraVideoFrame* frame = m_Clip->getNextFrame())
        {
            CopyFrame(frame);
            m_Clip->popFrame();
        }
    }

    if (m_MeshDirty)
    {
        UpdateMesh();
        m_MeshDirty = false;
    }
    if (CRender* render = GetGuiServices().render)
    {
        render->SetBlendMode(BLEND_NORMAL);
        render->AddMesh(&m_VideoTexture, m_Mesh);
    }

    // A video that stays at its end reports it once, not on every draw.
    if (done && m_EndCallbackSet && m_EndCallback && m_EndCallbackData && !m_EndReported)
    {
        m_EndReported = true;
        m_EndCallback(m_EndCallbackData);
    }
    return WALK_NOT_HANDLED;
}

void CVideoObject::LoadXmlAttributes(pugi::xml_node node)
{
    // Set before Load, which looks the music up when it starts the video. Missing attributes read
    // as empty text or false.
    m_Music = node.attribute("music").value();
    const std::string path = node.attribute("video").value();
    const bool playFromStart = node.attribute("play_from_start").as_bool(false);
    const bool loop = node.attribute("loop").as_bool(false);
    const bool destroyAtEnd = node.attribute("destroy_at_end").as_bool(false);
    const bool opaque = node.attribute("opaque").as_bool(false);
    Load(path, playFromStart, loop, destroyAtEnd, opaque);
}
} // namespace QOR
