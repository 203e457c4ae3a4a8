#pragma once
#include "QOR/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IDirect3DDevice9;

namespace QOR
{
class CTextureResource;
class CRender;

// mask[x][y] is 1 where the texel's alpha is not 0; columns first.
using AlphaMask = std::vector<std::vector<uint8_t>>;

class ITextureManager
{
public:
    virtual ~ITextureManager() = default;
    virtual bool CreateTexture(CTextureResource* resource) = 0;
    virtual void CreatePlaceholderTexture() = 0;
    virtual void ReleaseTexture(Texture& record) = 0;
    virtual AlphaMask GetAlphaMask(const Texture& record, float x0, float y0, float x1, float y1) = 0;
    virtual void Unused(void* argument) = 0;
};

// Turns image bytes into textures on the renderer's device. May be called from
// the loader thread: texture creation never touches GL there.
class CTextureManager : public ITextureManager
{
public:
    // Textures are made on that renderer's device (observed; it must outlive
    // the manager); with none, every creation fails.
    explicit CTextureManager(CRender* render = nullptr) : m_Render(render) {}
    // Releases the placeholder (the ordinary run never destroys the manager).
    ~CTextureManager() override;
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // Fills the resource's Texture, width and height and frees its bytes on
    // success; on failure the resource keeps an empty record and its bytes.
    bool CreateTexture(CTextureResource* resource) override;
    void CreatePlaceholderTexture() override;
    void ReleaseTexture(Texture& record) override;
    // Reads only inside the texture; a reversed or empty rectangle gives an empty mask.
    AlphaMask GetAlphaMask(const Texture& record, float x0, float y0, float x1, float y1) override;
    void Unused(void*) override {}

    // The image path of CreateTexture without a resource: "png" (exactly) goes
    // through our PNG decoder and must have alpha; anything else through D3DX.
    // On failure out is left untouched and failure, when given, says why.
    bool CreateTextureFromMemory(const std::string& path, const uint8_t* data, size_t size, Texture& out,
                                 std::string* failure = nullptr);

    const Texture& GetPlaceholder() const { return m_Placeholder; }

private:
    IDirect3DDevice9* GetDevice() const;

    Texture m_Placeholder;
    CRender* m_Render = nullptr;
};
} // namespace QOR
