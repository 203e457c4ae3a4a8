/*
 * Loads an image file's bytes and hands the resource to the texture manager to become a texture,
 * falling back to a 32 x 32 placeholder record when the read fails. The placeholder comes from one
 * process-wide atomic pointer, so it follows whichever manager was set last. m_HoldsPlaceholder
 * separates borrowed records from owned ones, and both the destructor and a reload consult it
 * before releasing a texture.
 */
#include "QOR/resource/CTextureResource.h"

#include "QOR/render/CTextureManager.h"

#include <atomic>
#include <mutex>

namespace QOR
{
namespace
{
std::atomic<const CTextureManager*> g_PlaceholderSource{nullptr};

Texture PlaceholderRecord()
{
    const CTextureManager* textures = g_PlaceholderSource.load();
    if (textures)
        return textures->GetPlaceholder();
    Texture record;
    record.size = Vector(32.0f, 32.0f, 0.0f);
    return record;
}
} // namespace

CTextureResource::~CTextureResource()
{
    if (m_TextureManager && m_Texture.texture && !IsPlaceholderRecord())
        m_TextureManager->ReleaseTexture(m_Texture);
    m_Texture.texture = nullptr;
}

bool CTextureResource::Load(const std::string& path)
{
    // The old texture goes back before the record is overwritten, because the record holds the
    // handle needed to release it.
    if (m_Texture.texture && !m_HoldsPlaceholder && m_TextureManager)
        m_TextureManager->ReleaseTexture(m_Texture);
    m_Texture = Texture();
    m_HoldsPlaceholder = false;
    m_Width = 0;
    m_Height = 0;
    if (!IResource::Load(path))
    {
        m_Texture = PlaceholderRecord();
        m_HoldsPlaceholder = true;
        FreeData();
        m_Width = 32;
        m_Height = 32;
        return false;
    }
    if (!m_TextureManager)
        return true;
    return m_TextureManager->CreateTexture(this);
}

void CTextureResource::SetPlaceholderSource(const CTextureManager* textures)
{
    g_PlaceholderSource.store(textures);
}

CTextureResource* CTextureResource::GetPlaceholder()
{
    static CTextureResource* placeholder = new CTextureResource();
    static std::mutex refresh;
    // The shared record is rewritten on each call, so concurrent callers take turns.
    std::lock_guard<std::mutex> lock(refresh);
    placeholder->m_Texture = PlaceholderRecord();
    placeholder->m_HoldsPlaceholder = true;
    placeholder->m_Width = 32;
    placeholder->m_Height = 32;
    return placeholder;
}
} // namespace QOR
