#pragma once
#include "QOR/render/Texture.h"
#include "QOR/resource/IResource.h"

namespace QOR
{
class ITextureManager;
class CTextureManager;

// An image file turned into a texture by the texture manager. When the file
// cannot be read the resource shows the placeholder texture (32 x 32) and its
// load fails; when the texture cannot be made the record stays empty.
class CTextureResource : public IResource
{
public:
    ~CTextureResource() override;

    // Without a texture manager the bytes are kept and the load succeeds.
    bool Load(const std::string& path) override;

    void SetTextureManager(ITextureManager* textures) { m_TextureManager = textures; }

    // The one shared placeholder resource, never freed. Its record follows the
    // placeholder of the texture manager last given to SetPlaceholderSource.
    static CTextureResource* GetPlaceholder();
    static void SetPlaceholderSource(const CTextureManager* textures);

    // True when the record is the shared placeholder's, which is never released.
    bool IsPlaceholderRecord() const { return m_HoldsPlaceholder; }

    Texture m_Texture;
    int m_Width = 0;
    int m_Height = 0;

private:
    ITextureManager* m_TextureManager = nullptr;
    bool m_HoldsPlaceholder = false;
};
} // namespace QOR
