/*
 * Turns a texture name into a sized quad and submits it to the renderer. SetTexture tries the
 * atlases first, then the resource cache, and sets the texture and size to match. Later changes to
 * transform, size or colour only mark the mesh dirty, and Draw rebuilds it once before submitting,
 * however many changes came in between. The sprite owns one reference on m_Texture, so code that
 * replaces the pointer must release the old resource.
 */
#include "QOR/gui/CGraphicsObject.h"

#include "QOR/atlas/CAtlasManager.h"
#include "QOR/atlas/CResourceMap.h"
#include "QOR/core/Geometry.h"
#include "QOR/core/Matrix.h"
#include "QOR/core/StringUtils.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/gui/XmlNumbers.h"
#include "QOR/render/CRender.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CTextureResource.h"

namespace QOR
{
CGraphicsObject::CGraphicsObject(const std::string& name) : CBaseObject(name)
{
    // Four corners and two triangles of three indices each; UpdateMesh refuses a mesh with other
    // counts.
    m_Mesh.Create(4, 6);
}

CGraphicsObject::~CGraphicsObject()
{
    ReleaseTexture();
}

void CGraphicsObject::ReleaseTexture()
{
    if (m_Texture)
        m_Texture->Release();
    m_Texture = nullptr;
}

void CGraphicsObject::DispatchEvent(Event event, CBaseObject* sender)
{
    PassEventToParent(event, sender);
}

void CGraphicsObject::SetTexture(const std::string& name)
{
    ReleaseTexture();
    GuiServices services = GetGuiServices();
    std::string path = services.resourceMap ? services.resourceMap->GetRealPath(name) : name;
    // The locale is filled in after the mapping, so a mapped path may itself contain the
    // placeholder.
    path = ReplaceInString(path, "%LOCALE%", services.locale, false);

    const AtlasRegion* region = services.atlases ? services.atlases->GetRegion(path) : nullptr;
    if (region)
    {
        m_Region = *region;
        m_HasRegion = true;
        if (services.resources)
        {
            std::string file = services.resourceMap
                                   ? services.resourceMap->GetRealPath(m_Region.m_TexturePath)
                                   : m_Region.m_TexturePath;
            IResource* resource = services.resources->GetResource(file);
            m_Texture = dynamic_cast<CTextureResource*>(resource);
            // The reference was counted even though the cast failed, so it is given back. The
            // sprite then has no texture but still takes the region's size and UVs.
            if (resource && !m_Texture)
                resource->Release();
        }
        SetSizeF(m_Region.m_Size.x, m_Region.m_Size.y, 0.0f);
        m_UV = m_Region.m_UV;
        m_FromAtlas = true;
        m_MeshDirty = true;
        return;
    }

    IResource* resource = services.resources ? services.resources->GetResource(path) : nullptr;
    CTextureResource* texture = dynamic_cast<CTextureResource*>(resource);
    if (texture)
    {
        // The reference counted by GetResource is taken over as it is. SetTextureResource, in
        // contrast, adds one of its own, as the shared placeholder below needs.
        m_Texture = texture;
        // A file forgets the region it may have come from before.
        m_HasRegion = false;
        SetSizeF(float(texture->m_Width), float(texture->m_Height), 0.0f);
        m_FromAtlas = false;
        m_UV = UVRect();
    }
    else
    {
        // Counted but not an image (an ".xml" named as a texture): not ours to keep.
        if (resource)
            resource->Release();
        SetTextureResource(CTextureResource::GetPlaceholder());
    }
    m_MeshDirty = true;
}

void CGraphicsObject::SetTextureResource(CTextureResource* resource)
{
    if (!resource)
    {
        ReleaseTexture();
        return;
    }
    // Taken before the old one is given back, so the same resource twice stays held.
    resource->AddReference();
    ReleaseTexture();
    m_Texture = resource;
    m_HasRegion = false;
    SetSizeF(float(resource->m_Width), float(resource->m_Height), 0.0f);
    m_FromAtlas = false;
    m_MeshDirty = true;
}

void CGraphicsObject::SetUVFraction(float fx, float fy)
{
    Vector full;
    if (m_FromAtlas && m_HasRegion)
    {
        // Measured from the full region, not from the current m_UV, so repeated calls do not
        // shrink the part further. A region from u = 0.2 to 0.6 with fx = 0.5 ends at 0.4.
        m_UV.uLeft = m_Region.m_UV.uLeft;
        m_UV.vTop = m_Region.m_UV.vTop;
        m_UV.uRight = m_Region.m_UV.uLeft + (m_Region.m_UV.uRight - m_Region.m_UV.uLeft) * fx;
        m_UV.vBottom = m_Region.m_UV.vTop + (m_Region.m_UV.vBottom - m_Region.m_UV.vTop) * fy;
        full = m_Region.m_Size;
    }
    else
    {
        float width = m_Texture ? float(m_Texture->m_Width) : 0.0f;
        float height = m_Texture ? float(m_Texture->m_Height) : 0.0f;
        // Without a texture size there is no texel to inset by.
        float insetU = width > 0.0f ? 0.5f / width : 0.0f;
        float insetV = height > 0.0f ? 0.5f / height : 0.0f;
        // Half a texel in from the edge is the centre of the outermost texel. A texture 100 wide
        // has an inset of 0.005, so fx = 0.5 shows u from 0.005 to 0.495.
        m_UV.uLeft = insetU;
        m_UV.uRight = fx - insetU;
        m_UV.vTop = insetV;
        m_UV.vBottom = fy - insetV;
        full = Vector(width, height, 0.0f);
    }
    SetSizeF(full.x * fx, full.y * fy, 0.0f);
    m_MeshDirty = true;
}

std::unique_ptr<AlphaMask> CGraphicsObject::GetAlphaMask()
{
    ITextureManager* textures = GetGuiServices().textures;
    if (!m_Texture || !textures)
        return nullptr;
    float x0 = 0.0f;
    float y0 = 0.0f;
    if (m_FromAtlas)
    {
        // UVs are fractions of the whole atlas page: uLeft = 0.25 on a page 1024 wide starts at
        // texel 256. An image file starts at 0, 0.
        x0 = m_UV.uLeft * float(m_Texture->m_Width);
        y0 = m_UV.vTop * float(m_Texture->m_Height);
    }
    return std::make_unique<AlphaMask>(
        textures->GetAlphaMask(m_Texture->m_Texture, x0, y0, x0 + m_Size.x, y0 + m_Size.y));
}

void CGraphicsObject::UpdateMesh()
{
    // With a custom hit polygon, or a mesh that is not a plain quad, the vertices are left as they
    // are.
    if (m_CustomHitPolygon || m_Mesh.vertexCount != 4 || m_Mesh.indexCount != 6)
        return;
    Vector offset = m_HasRegion ? m_Region.m_Offset : Vector();
    m_Mesh.SetQuad(m_UV, GetWorldTransform(), m_Size, m_Color.GetPackedColor(), offset);
}

int CGraphicsObject::Draw()
{
    // This also skips the base class Draw. The dirty flag stays set, so changes made while hidden
    // reach the mesh at the next visible draw.
    if (!m_Visible || m_Color.a == 0)
        return WALK_NOT_HANDLED;
    if (m_MeshDirty)
    {
        UpdateMesh();
        m_MeshDirty = false;
    }
    if (CRender* render = GetGuiRender())
    {
        render->SetBlendMode(BlendMode(m_BlendMode));
        render->SetWrap(m_TextureWrap);
        render->AddMesh(m_Texture ? &m_Texture->m_Texture : nullptr, m_Mesh);
    }
    CBaseObject::Draw();
    return WALK_NOT_HANDLED;
}

int CGraphicsObject::Update()
{
    CBaseObject::Update();
    return WALK_NOT_HANDLED;
}

void CGraphicsObject::SetCustomHitPolygon(const std::vector<Vector>& points)
{
    m_CustomHitPoints = points;
    // An empty list switches the hit test back to the box.
    m_CustomHitPolygon = !points.empty();
}

bool CGraphicsObject::IsContains(const Vector& point)
{
    if (!m_CustomHitPolygon)
        return CBaseObject::IsContains(point);
    Matrix matrix;
    // The local points are moved to world space on every test, so the polygon follows the sprite
    // and its parents without any cache to refresh. m_DesignHitPolygon is only the buffer for the
    // result.
    matrix.SetTransform(Transform::GetWorldTransform(m_Transform));
    m_DesignHitPolygon.clear();
    for (const Vector& p : m_CustomHitPoints)
        m_DesignHitPolygon.push_back(matrix.Apply(p));
    return IsPointInPolygon(point, m_DesignHitPolygon);
}

void CGraphicsObject::LoadXmlAttributes(pugi::xml_node node)
{
    // Read before SetTexture overwrites it, because a size set earlier wins over both the
    // texture's and the tiled size. A sprite already 200 x 50 stays so with a 64 x 64 texture; if
    // either side was 0, the earlier size is ignored.
    Vector remembered = m_Size;
    SetTexture(node.attribute("texture").value());
    m_Tiled = node.attribute("tile").as_bool(false);
    if (m_Tiled)
        SetSizeF(ReadXmlNumber(node, "width", 0.0f), ReadXmlNumber(node, "height", 0.0f), 0.0f);
    if (remembered.x != 0.0f && remembered.y != 0.0f)
        SetSizeF(remembered.x, remembered.y, 0.0f);
    m_Additive = node.attribute("additive").as_bool(false);
}
} // namespace QOR
