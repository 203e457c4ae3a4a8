/*
 * Keeps texels in CPU memory and tracks when the GL copy is stale. A writable lock ends by raising
 * m_Generation, which Refresh compares with the last uploaded value. A dying texture passes its GL
 * name to the shared TextureHost, from which the device collects names for deletion.
 */
#include "d3d9/SoftTexture.h"

namespace d3d9
{
void TextureHost::QueueDelete(unsigned name)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Once alive is false, names are dropped instead of piling up.
    if (alive)
        pendingDeletes.push_back(name);
}

std::vector<unsigned> TextureHost::TakePending()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<unsigned> names;
    // Swapping under the lock hands each queued entry out once and leaves the list empty.
    names.swap(pendingDeletes);
    return names;
}

SoftTexture::SoftTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                         std::shared_ptr<TextureHost> host)
    : m_Width(width), m_Height(height), m_Format(format), m_Pool(pool), m_Host(std::move(host)),
      m_Pixels(static_cast<size_t>(width) * height * 4, 0)
{
}

SoftTexture::~SoftTexture()
{
    // The last Release may come from a thread without the GL context, so no GL call is made here.
    if (glName && m_Host)
        m_Host->QueueDelete(glName);
}

DWORD SoftTexture::AddRef()
{
    return ++m_RefCount;
}

DWORD SoftTexture::Release()
{
    DWORD count = --m_RefCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT SoftTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (level != 0 || !desc)
        return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{};
    desc->Format = m_Format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Pool = m_Pool;
    desc->Width = m_Width;
    desc->Height = m_Height;
    return D3D_OK;
}

HRESULT SoftTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (level != 0 || !locked)
        return D3DERR_INVALIDCALL;
    LONG left = 0, top = 0;
    if (rect)
    {
        // Right and bottom are exclusive, so they may equal the texture's size; an empty rectangle
        // passes.
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(m_Width) ||
            rect->bottom > static_cast<LONG>(m_Height) || rect->left > rect->right ||
            rect->top > rect->bottom)
            return D3DERR_INVALIDCALL;
        left = rect->left;
        top = rect->top;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Locked)
        return D3DERR_INVALIDCALL;
    m_Locked = true;
    m_ReadOnlyLock = (flags & D3DLOCK_READONLY) != 0;
    locked->Pitch = static_cast<int>(m_Width * 4);
    // Width 64, left 3, top 2 gives byte (2 * 64 + 3) * 4 = 524; the pitch stays that of a full
    // row.
    locked->pBits = m_Pixels.data() + (static_cast<size_t>(top) * m_Width + left) * 4;
    return D3D_OK;
}

HRESULT SoftTexture::UnlockRect(UINT level)
{
    if (level != 0)
        return D3DERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Locked)
        return D3DERR_INVALIDCALL;
    m_Locked = false;
    if (!m_ReadOnlyLock)
        ++m_Generation;
    return D3D_OK;
}
} // namespace d3d9
