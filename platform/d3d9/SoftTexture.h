#pragma once
// Inside platform/d3d9 only: the texture and buffer objects both devices share.
#include "d3d9/d3d9.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace d3d9
{
// GL names freed by textures released off the device's thread wait here until
// the device deletes them on its own thread. Outlives the device when textures do.
struct TextureHost
{
    std::mutex mutex;
    std::vector<unsigned> pendingDeletes;
    bool alive = true;

    void QueueDelete(unsigned name);
    std::vector<unsigned> TakePending();
};

// An A8R8G8B8 texture of one level kept in CPU memory (which also serves the
// alpha masks). Lock and unlock may happen on any thread; the GL copy is
// refreshed by the device on its thread when the texture is next drawn.
class SoftTexture final : public IDirect3DTexture9
{
public:
    SoftTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, std::shared_ptr<TextureHost> host);

    DWORD AddRef() override;
    DWORD Release() override;
    DWORD GetLevelCount() override { return 1; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    UINT Width() const { return m_Width; }
    UINT Height() const { return m_Height; }

    // Device thread only. Calls upload(pixels) when the CPU copy changed since
    // the last upload and no lock is open; returns the GL name slot.
    template <typename Upload> void Refresh(Upload&& upload)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Locked || m_UploadedGeneration == m_Generation)
            return;
        upload(m_Pixels.data());
        m_UploadedGeneration = m_Generation;
    }
    unsigned glName = 0;
    bool glAllocated = false;

    // Tests read texels through this without locking.
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }

private:
    ~SoftTexture() override;

    std::atomic<DWORD> m_RefCount{1};
    UINT m_Width;
    UINT m_Height;
    D3DFORMAT m_Format;
    D3DPOOL m_Pool;
    std::shared_ptr<TextureHost> m_Host;
    std::mutex m_Mutex;
    std::vector<uint8_t> m_Pixels;
    bool m_Locked = false;
    bool m_ReadOnlyLock = false;
    uint64_t m_Generation = 1;
    uint64_t m_UploadedGeneration = 0;
};

// Vertex and index buffers live in CPU memory on both devices.
template <typename Interface> class MemoryBuffer final : public Interface
{
public:
    MemoryBuffer(UINT length, std::shared_ptr<std::atomic<int>> liveCounter)
        : m_Data(length), m_Live(std::move(liveCounter))
    {
        if (m_Live)
            ++*m_Live;
    }

    DWORD AddRef() override { return ++m_RefCount; }
    DWORD Release() override
    {
        DWORD count = --m_RefCount;
        if (count == 0)
            delete this;
        return count;
    }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD) override
    {
        if (!data || m_Locked || offset > m_Data.size() || size > m_Data.size() - offset)
            return D3DERR_INVALIDCALL;
        m_Locked = true;
        *data = m_Data.data() + offset;
        return D3D_OK;
    }
    HRESULT Unlock() override
    {
        if (!m_Locked)
            return D3DERR_INVALIDCALL;
        m_Locked = false;
        return D3D_OK;
    }

    bool IsLocked() const { return m_Locked; }
    const uint8_t* Data() const { return m_Data.data(); }
    size_t Size() const { return m_Data.size(); }

private:
    ~MemoryBuffer() override
    {
        if (m_Live)
            --*m_Live;
    }

    std::atomic<DWORD> m_RefCount{1};
    std::vector<uint8_t> m_Data;
    std::shared_ptr<std::atomic<int>> m_Live;
    bool m_Locked = false;
};

using VertexBuffer = MemoryBuffer<IDirect3DVertexBuffer9>;
using IndexBuffer = MemoryBuffer<IDirect3DIndexBuffer9>;
} // namespace d3d9
