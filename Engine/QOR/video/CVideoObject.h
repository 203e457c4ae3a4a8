#pragma once
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/render/Texture.h"

#include <string>

class TheoraVideoClip;
class TheoraVideoFrame;
class TheoraVideoManager;

namespace QOR
{
// A sprite ("video") that shows a Theora video: the whole file is read into
// memory and handed to the engine's video manager, and each draw copies the
// newest decoded frame into the object's own video texture. A non-opaque
// video carries its colour in the left half of each frame and its alpha in the
// right half; it is shown at half its x scale over a texture half as wide.
//
// The clip belongs to the manager and is destroyed through it; the object
// must outlive its clip (the destructor destroys it first). The video
// advances with the manager's update, not with the tree's.
class CVideoObject : public CGraphicsObject
{
public:
    using EndCallback = void (*)(void* userData);

    explicit CVideoObject(const std::string& name);
    ~CVideoObject() override;

    void OnRestore() override;
    int Draw() override;
    void LoadXmlAttributes(pugi::xml_node node) override;
    virtual float GetDuration();
    virtual void SetDuration(float duration);

    // Without a video manager only the arguments are stored. A file that is
    // missing or holds no Theora video writes a diagnostic and leaves the
    // object as it was; a successful load first lets go of the previous clip
    // and its texture.
    void Load(const std::string& path, bool playFromStart, bool loop, bool destroyAtEnd, bool opaque);
    // The clip and its music; nothing without a clip.
    void Play();
    void Stop();

    void SetMusic(const std::string& name) { m_Music = name; }
    const std::string& GetMusic() const { return m_Music; }
    // Called once when the video has ended (again after the next Play or Stop).
    void SetEndCallback(void* userData, EndCallback callback);
    void ClearEndCallback();
    void* GetEndCallbackData() const { return m_EndCallbackData; }

    TheoraVideoClip* GetClip() const { return m_Clip; }
    const Texture& GetVideoTexture() const { return m_VideoTexture; }
    const std::string& GetVideoPath() const { return m_VideoPath; }
    bool IsOpaque() const { return m_Opaque; }
    bool IsDestroyAtEnd() const { return m_DestroyAtEnd; }

protected:
    float m_Duration = 0.0f;
    TheoraVideoClip* m_Clip = nullptr;
    Texture m_VideoTexture;
    bool m_Opaque = false;
    bool m_DestroyAtEnd = false;
    void* m_EndCallbackData = nullptr;
    EndCallback m_EndCallback = nullptr;
    bool m_EndCallbackSet = false;
    std::string m_VideoPath;
    std::string m_Music;

private:
    void CopyFrame(const TheoraVideoFrame* frame);
    // Destroys the clip and releases the texture; a halved x scale is
    // restored when asked, so that a second load does not halve it again.
    void ReleaseClip(bool restoreScale);
    void ReleaseVideoTexture();
    bool MusicKnown() const;

    bool m_EndReported = false;
    bool m_ScaleHalved = false;
};
} // namespace QOR
