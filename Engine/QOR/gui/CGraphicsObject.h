#pragma once
#include "QOR/atlas/AtlasRegion.h"
#include "QOR/core/CMesh.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/render/BlendMode.h"
#include "QOR/render/CTextureManager.h"

#include <memory>
#include <string>
#include <vector>

namespace QOR
{
class CTextureResource;

// The textured sprite ("image"): one quad with a texture from an atlas region
// or an image file. It holds one reference on its texture resource while set
// and gives it back when the texture changes or the sprite goes. Every event
// that reaches it is handed on to its parent with its original sender.
class CGraphicsObject : public CBaseObject
{
public:
    explicit CGraphicsObject(const std::string& name);
    ~CGraphicsObject() override;

    void DispatchEvent(Event event, CBaseObject* sender) override;
    bool IsContains(const Vector& point) override;
    int Update() override;
    int Draw() override;
    void LoadXmlAttributes(pugi::xml_node node) override;
    void OnPositionChanged() override { MarkMeshDirty(); }
    void OnRotationChanged() override { MarkMeshDirty(); }
    void OnScaleChanged() override { MarkMeshDirty(); }
    void OnSizeChanged() override { MarkMeshDirty(); }
    void OnColorChanged() override { MarkMeshDirty(); }
    void OnHotSpotChanged() override { MarkMeshDirty(); }
    void OnParentTransformChanged() override { MarkMeshDirty(); }

    // An atlas region id or an image path (edition-mapped, "%LOCALE%" filled
    // in). The sprite takes the texture's size. A name the cache cannot load
    // at all gives the shared placeholder.
    void SetTexture(const std::string& name);
    // Holds resource in place of the current texture (which is released) and
    // takes its size; null only drops the current texture. The UV rectangle stays.
    void SetTextureResource(CTextureResource* resource);
    CTextureResource* GetTextureResource() const { return m_Texture; }
    // Shows the part fx x fy of the texture (or region) from its upper-left corner.
    void SetUVFraction(float fx, float fy);
    // Opaque texels of the sprite's part of its texture; null without a texture
    // or a texture manager.
    std::unique_ptr<AlphaMask> GetAlphaMask();
    void UpdateMesh();
    void MarkMeshDirty() { m_MeshDirty = true; }

    const UVRect& GetUV() const { return m_UV; }
    // Texture coordinates given directly, not through an atlas.
    void SetUV(const UVRect& uv)
    {
        m_UV = uv;
        m_MeshDirty = true;
    }
    bool IsFromAtlas() const { return m_FromAtlas; }
    const AtlasRegion* GetAtlasRegion() const { return m_HasRegion ? &m_Region : nullptr; }
    bool IsTiled() const { return m_Tiled; }
    void SetTiled(bool tiled) { m_Tiled = tiled; }
    bool IsAdditive() const { return m_Additive; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    int GetBlendMode() const { return m_BlendMode; }
    void SetTextureWrap(bool wrap) { m_TextureWrap = wrap; }
    // Local points; with them set the hit test uses this polygon, not the box.
    void SetCustomHitPolygon(const std::vector<Vector>& points);
    const CMesh& GetMesh() const { return m_Mesh; }

protected:
    CMesh m_Mesh;
    // A copy of the region, so an atlas reload never leaves it dangling.
    AtlasRegion m_Region;
    bool m_HasRegion = false;
    UVRect m_UV;
    bool m_CustomHitPolygon = false;
    bool m_FromAtlas = false;
    bool m_TextureWrap = false;
    bool m_MeshDirty = false;
    bool m_Tiled = false;
    bool m_Additive = false;
    CTextureResource* m_Texture = nullptr;
    int m_BlendMode = BLEND_NORMAL;
    std::vector<Vector> m_DesignHitPolygon;
    std::vector<Vector> m_CustomHitPoints;

private:
    void ReleaseTexture();
};
} // namespace QOR
