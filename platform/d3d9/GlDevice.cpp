/*
 * Carries out Direct3D 9 calls through desktop OpenGL's fixed-function pipeline in an SDL window.
 * Direct3DCreate9 hands out a GlDirect3D, whose CreateDevice builds a GlDevice around a new GL
 * context. Clears and draws pass through BeginFrame, which picks the window or m_Own as the
 * frame's target; DoDraw then loads states and texture and sends vertices from client memory.
 * DoPresent blits m_Own to the window if it was used, swaps and closes the frame. m_FrameOpen,
 * m_Offscreen and m_StencilKnown carry these choices from call to call.
 */
#include "d3d9/GlDevice.h"

#include "d3d9/GlReadback.h"
#include "win32/SdlBridge.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace d3d9
{
namespace
{
// One switch shared by all devices; DoPresent reads it before the swap. Being atomic, it can be
// set from a thread other than the drawing one.
std::atomic<bool> g_KeepFrames{false};

// Factors without a case, such as D3DBLEND_BOTHSRCALPHA, become GL_ONE, so glBlendFunc gets a
// valid enum whatever the render state holds.
GLenum BlendFactor(DWORD blend)
{
    switch (blend)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

// Both APIs agree on direction: SUBTRACT is source minus destination, REVSUBTRACT the reverse.
// D3DBLENDOP_ADD takes the default.
GLenum BlendEquation(DWORD op)
{
    switch (op)
    {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Serves both the alpha test and the stencil test. D3DCMP_ALWAYS takes the default, so an unknown
// value lets pixels pass.
GLenum CompareFunc(DWORD func)
{
    switch (func)
    {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// The names cross over: Direct3D's INCRSAT stops at 255, which is GL_INCR, while its plain INCR
// wraps from 255 to 0, which is GL_INCR_WRAP. KEEP takes the default.
GLenum StencilOp(DWORD op)
{
    switch (op)
    {
    case D3DSTENCILOP_ZERO:
        return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case D3DSTENCILOP_INVERT:
        return GL_INVERT;
    case D3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

// Modes other than wrap and mirror, border included, clamp to the edge texel; no border colour is
// sent to GL.
GLint Address(DWORD address)
{
    switch (address)
    {
    case D3DTADDRESS_WRAP:
        return GL_REPEAT;
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_CLAMP_TO_EDGE;
    }
}

// Position, colour, texture coordinates: the engine's one vertex form.
constexpr UINT kQuadStride = 24;

GLenum Primitive(D3DPRIMITIVETYPE type)
{
    switch (type)
    {
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    case D3DPT_LINELIST:
        return GL_LINES;
    default:
        return GL_TRIANGLES;
    }
}
} // namespace

// The context belongs to this function until the GlDevice exists, and to the device's destructor
// afterwards. That is why the early failure deletes the context and the late one releases the
// device. SDL_GL_CreateContext also makes the context current, so the queries below can run at
// once.
GlDevice* GlDevice::Create(SDL_Window* window, const D3DPRESENT_PARAMETERS& params)
{
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
        return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return nullptr;
    // Framebuffer objects are core from GL 3.0. DoDraw passes colours as GL_BGRA vertex arrays,
    // which are core from 3.2, so 3.0 and 3.1 need the extension.
    bool usable = epoxy_is_desktop_gl() && epoxy_gl_version() >= 30 &&
                  (epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_ARB_vertex_array_bgra"));
    // The profile mask can be queried from 3.2 on. A core profile lacks the matrix stack, alpha
    // test, client arrays and GL_QUADS used here, so it is refused.
    if (usable && epoxy_gl_version() >= 32)
    {
        GLint profile = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        usable = (profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0;
    }
    if (!usable)
    {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    // With interval 0 the swap in DoPresent does not wait for the display's refresh.
    SDL_GL_SetSwapInterval(0);
    GlDevice* device = new GlDevice(window, context, params);
    UINT width = params.BackBufferWidth;
    UINT height = params.BackBufferHeight;
    // A zero in either dimension takes both from the window: 0 x 600 with a 1024 x 768 drawable
    // gives 1024 x 768. The floor of 1 keeps SetSize from refusing an empty drawable.
    if (width == 0 || height == 0)
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        width = static_cast<UINT>(std::max(w, 1));
        height = static_cast<UINT>(std::max(h, 1));
    }
    // A window without stencil bits takes frames until one needs the stencil.
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // Stencil values are masked to 0xFF throughout, so a window with fewer than 8 bits counts as
    // having none.
    device->m_WindowStencil = stencilBits >= 8;
    // Set once for the device's life; no later step here changes these switches or the client
    // arrays. With lighting off, the vertex colour reaches the pixel unlit.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (!device->SetSize(width, height))
    {
        device->Release();
        return nullptr;
    }
    return device;
}

GlDevice::GlDevice(SDL_Window* window, void* context, const D3DPRESENT_PARAMETERS& params)
    : DeviceBase(params), m_Window(window), m_Context(context), m_Thread(std::this_thread::get_id())
{
}

GlDevice::~GlDevice()
{
    // GL objects can be deleted only while their context is current, so they go before the context
    // does.
    if (MakeCurrent())
    {
        DeletePending();
        DestroyTarget(m_Own);
        DestroyTarget(m_Copy);
    }
    SDL_GL_MakeCurrent(m_Window, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
}

// A context is current on one thread at a time. A call from another thread is refused rather than
// moving the context there, and DoDraw, DoClear and DoPresent report that as D3DERR_INVALIDCALL.
bool GlDevice::MakeCurrent()
{
    if (std::this_thread::get_id() != m_Thread)
        return false;
    if (SDL_GL_GetCurrentContext() == m_Context)
        return true;
    return SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_Context)) == 0;
}

// Both targets have the old size and are dropped; BeginFrame, MoveFrameToOwn and DoPresent make
// new ones when a frame needs them. Clearing the flags makes the next clear or draw choose its
// target afresh. A refused size leaves the old size and targets in force.
bool GlDevice::SetSize(UINT width, UINT height)
{
    if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide || !MakeCurrent())
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DestroyTarget(m_Own);
    DestroyTarget(m_Copy);
    m_Width = width;
    m_Height = height;
    m_FrameOpen = m_Offscreen = m_CopyValid = m_StencilKnown = false;
    return true;
}

// The target must hold no names on entry, or they would be overwritten and lost. An incomplete
// framebuffer is destroyed again, so a later frame can retry. Either way framebuffer 0 is left
// bound, and the caller binds what it needs.
bool GlDevice::MakeTarget(Target& target, bool depthStencil)
{
    glGenFramebuffers(1, &target.framebuffer);
    glGenRenderbuffers(1, &target.color);
    glBindRenderbuffer(GL_RENDERBUFFER, target.color);
    // X8R8G8B8, as the back buffer is asked for: no alpha, as in the window.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, m_Width, m_Height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    if (depthStencil)
    {
        glGenRenderbuffers(1, &target.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_Width, m_Height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  target.depthStencil);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
        DestroyTarget(target);
    return complete;
}

void GlDevice::DestroyTarget(Target& target)
{
    if (target.framebuffer)
        glDeleteFramebuffers(1, &target.framebuffer);
    if (target.color)
        glDeleteRenderbuffers(1, &target.color);
    if (target.depthStencil)
        glDeleteRenderbuffers(1, &target.depthStencil);
    // Zeroed names mark the target as absent; callers test framebuffer to decide whether to make
    // it.
    target = Target{};
}

// The first clear or draw after a Present picks where the frame goes: the
// window itself whenever its drawable matches the back buffer. Windows come
// without depth and stencil: with none bound, the software rasterizer fills
// whole rectangles on its fast path.
bool GlDevice::BeginFrame()
{
    if (!MakeCurrent())
        return false;
    // Decided once per frame: an 800 x 600 back buffer in a 1024 x 768 drawable sets m_Offscreen,
    // and a window resized midway does not split the frame between two targets. The stencil counts
    // as unknown because a swap leaves the window's buffers undefined.
    if (!m_FrameOpen)
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_Window, &w, &h);
        m_Offscreen = static_cast<UINT>(w) != m_Width || static_cast<UINT>(h) != m_Height;
        if (m_Offscreen && !m_Own.framebuffer && !MakeTarget(m_Own, true))
            return false;
        m_FrameOpen = true;
        m_CopyValid = false;
        m_StencilKnown = false;
    }
    // Bound on each call, since SetSize, MakeTarget and DoPresent leave framebuffer 0 bound.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Offscreen ? m_Own.framebuffer : 0);
    glViewport(0, 0, m_Width, m_Height);
    return true;
}

// A frame in a window without stencil moves into our own buffers the
// first time it tests the stencil; the stencil there starts as the value
// the frame last cleared it to.
bool GlDevice::MoveFrameToOwn()
{
    // An m_Own left from an earlier frame still fits, because SetSize drops it whenever the size
    // is set.
    if (!m_Own.framebuffer && !MakeTarget(m_Own, true))
        return false;
    // The scissor box would cut both the blit and the clear below. DoDraw runs ApplyStates
    // afterwards, which sets it again.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Own.framebuffer);
    // The copy is one to one: had the drawable differed in size when the frame opened, BeginFrame
    // would have gone offscreen already.
    glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, m_Width, m_Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Own.framebuffer);
    m_Offscreen = true;
    // glClear obeys the stencil write mask, so one left by an earlier draw has to be opened first.
    glStencilMask(0xFF);
    glClearStencil(m_StencilKnown ? static_cast<GLint>(m_StencilValue) : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    return true;
}

// glDeleteTextures acts on the current context, so callers must have made this device's context
// current before the names are taken from m_Host.
void GlDevice::DeletePending()
{
    std::vector<unsigned> names = m_Host->TakePending();
    if (!names.empty())
        glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

// A zero dimension keeps the device's present value, where Create would ask the window: 0 x 720 on
// an 800 x 600 device gives 800 x 720.
HRESULT GlDevice::DoReset(const D3DPRESENT_PARAMETERS& params)
{
    UINT width = params.BackBufferWidth ? params.BackBufferWidth : m_Width;
    UINT height = params.BackBufferHeight ? params.BackBufferHeight : m_Height;
    return SetSize(width, height) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT GlDevice::DoClear(DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    if (!BeginFrame())
        return D3DERR_INVALIDCALL;
    // glClear is limited by the scissor box and the write masks, which an earlier draw may have
    // narrowed. They are opened here without being restored, because the next draw's ApplyStates
    // sets what it needs.
    glDisable(GL_SCISSOR_TEST);
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET)
    {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // D3DCOLOR is 0xAARRGGBB: 0xFF3366CC gives red 51 / 255 = 0.2, green 0.4, blue 0.8 and
        // alpha 1.
        glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                     ((color >> 24) & 0xFF) / 255.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // Depth is never tested, so a depth clear alone changes nothing; with a
    // stencil clear it goes along, which fills a packed buffer in one pass.
    // A stencil that already holds the value is left as it is.
    const DWORD value = stencil & 0xFF;
    if ((flags & D3DCLEAR_STENCIL) && !m_Offscreen && !m_WindowStencil)
    {
        m_StencilKnown = true; // kept for a move to our own buffers
        m_StencilValue = value;
    }
    else if ((flags & D3DCLEAR_STENCIL) && !(m_StencilKnown && m_StencilValue == value))
    {
        glStencilMask(0xFF);
        glClearStencil(static_cast<GLint>(value));
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        bits |= GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        m_StencilKnown = true;
        m_StencilValue = value;
    }
    if (bits)
        glClear(bits);
    return D3D_OK;
}

// Depth testing and culling stay off: the quads are drawn in order at z 0.
void GlDevice::ApplyStates()
{
    // The states are sent for each draw with no record of what GL already holds, so DoClear,
    // DoPresent and MoveFrameToOwn may change scissor and masks freely.
    if (RenderState(D3DRS_ALPHABLENDENABLE))
    {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(RenderState(D3DRS_SRCBLEND)), BlendFactor(RenderState(D3DRS_DESTBLEND)));
        glBlendEquation(BlendEquation(RenderState(D3DRS_BLENDOP)));
    }
    else
    {
        glDisable(GL_BLEND);
    }
    if (RenderState(D3DRS_ALPHATESTENABLE))
    {
        glEnable(GL_ALPHA_TEST);
        // Direct3D's reference is a byte, GL's a fraction: 128 becomes 128 / 255, about 0.502.
        glAlphaFunc(CompareFunc(RenderState(D3DRS_ALPHAFUNC)), (RenderState(D3DRS_ALPHAREF) & 0xFF) / 255.0f);
    }
    else
    {
        glDisable(GL_ALPHA_TEST);
    }
    if (RenderState(D3DRS_STENCILENABLE))
    {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(CompareFunc(RenderState(D3DRS_STENCILFUNC)),
                      static_cast<GLint>(RenderState(D3DRS_STENCILREF) & 0xFF),
                      RenderState(D3DRS_STENCILMASK) & 0xFF);
        glStencilOp(StencilOp(RenderState(D3DRS_STENCILFAIL)), StencilOp(RenderState(D3DRS_STENCILZFAIL)),
                    StencilOp(RenderState(D3DRS_STENCILPASS)));
        glStencilMask(RenderState(D3DRS_STENCILWRITEMASK) & 0xFF);
    }
    else
    {
        glDisable(GL_STENCIL_TEST);
    }
    if (RenderState(D3DRS_SCISSORTESTENABLE))
    {
        // Direct3D counts rows from the top, GL from the bottom.
        const RECT& r = ScissorRect();
        glEnable(GL_SCISSOR_TEST);
        // In a 600-row target, top 100 and bottom 200 give y = 600 - 200 = 400 and a height of
        // 100.
        glScissor(r.left, static_cast<GLint>(m_Height) - r.bottom, r.right - r.left, r.bottom - r.top);
    }
    else
    {
        glDisable(GL_SCISSOR_TEST);
    }
    DWORD mask = RenderState(D3DRS_COLORWRITEENABLE);
    glColorMask((mask & D3DCOLORWRITEENABLE_RED) != 0, (mask & D3DCOLORWRITEENABLE_GREEN) != 0,
                (mask & D3DCOLORWRITEENABLE_BLUE) != 0, (mask & D3DCOLORWRITEENABLE_ALPHA) != 0);
    glShadeModel(RenderState(D3DRS_SHADEMODE) == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, RenderState(D3DRS_FILLMODE) == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);

    // Row-vector Direct3D matrices read column-major are the GL matrices.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&Transform(D3DTS_PROJECTION).m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    // GL applies the matrix multiplied in last to the vertex first, so loading the view and then
    // multiplying by the world gives Direct3D's order: world, view, projection.
    glLoadMatrixf(&Transform(D3DTS_VIEW).m[0][0]);
    glMultMatrixf(&Transform(D3DTS_WORLD).m[0][0]);
}

// A null texture (or a disabled stage) samples as opaque white: the vertex colour.
void GlDevice::BindTexture()
{
    // A texture of another class casts to null and is drawn as if none were bound.
    SoftTexture* texture = BoundTexture(0) ? dynamic_cast<SoftTexture*>(BoundTexture(0)) : nullptr;
    if (!texture || StageState(0, D3DTSS_COLOROP) == D3DTOP_DISABLE)
    {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    // Made at the first draw that uses the texture, when BeginFrame has already made the context
    // current.
    if (!texture->glName)
        glGenTextures(1, &texture->glName);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    // The lambda uploads the pixels Refresh hands it. GL_BGRA with the REV type reads each 32-bit
    // word as 0xAARRGGBB, so no channels need swapping. glTexImage2D allocates storage the first
    // time; glTexSubImage2D relies on the size staying the same after that.
    texture->Refresh(
        [&](const uint8_t* pixels)
        {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            // Video textures change every frame: later uploads reuse the storage.
            if (texture->glAllocated)
            {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), GL_BGRA,
                                GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
                return;
            }
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_BGRA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            texture->glAllocated = true;
        });
    // GL keeps wrap and filter modes in the texture object, Direct3D in the sampler stage. They
    // are copied at each bind because one texture may be drawn under different sampler states.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Address(SamplerState(0, D3DSAMP_ADDRESSU)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Address(SamplerState(0, D3DSAMP_ADDRESSV)));
    bool pointMin = SamplerState(0, D3DSAMP_MINFILTER) == D3DTEXF_POINT;
    bool pointMag = SamplerState(0, D3DSAMP_MAGFILTER) == D3DTEXF_POINT;
    // Filters other than point become linear. No mipmap filter is chosen, since only level 0 is
    // uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, pointMin ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, pointMag ? GL_NEAREST : GL_LINEAR);
    // GL_REPLACE shows the texel alone and GL_MODULATE multiplies it by the vertex colour. The
    // colour operation decides for alpha too.
    bool replace = StageState(0, D3DTSS_COLOROP) == D3DTOP_SELECTARG1 &&
                   StageState(0, D3DTSS_COLORARG1) == D3DTA_TEXTURE;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replace ? GL_REPLACE : GL_MODULATE);
}

// The software rasterizer fills an axis-aligned rectangle sent as a plain
// GL_QUADS array in whole blocks, far cheaper than the same quad as two
// indexed triangles. A list of quads {b, b+1, b+2, b+3, b+2, b+1} whose
// corners are parallelograms in every attribute (so the split diagonal
// cannot change a pixel) is copied into m_Quads in GL_QUADS order.
bool GlDevice::GatherQuads(const DrawSource& source)
{
    // Matches the offsets DoDraw gives GL: position at 0, colour at 12, texture coordinates at 16,
    // 24 bytes in all. The assertion guards the block copies below.
    struct Corner
    {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    static_assert(sizeof(Corner) == kQuadStride);
    if (source.type != D3DPT_TRIANGLELIST || source.stride != kQuadStride || source.indexCount == 0 ||
        source.indexCount % 6 != 0)
        return false;
    const UINT count = source.indexCount / 6;
    // Six indices make one quad of four corners, 96 bytes, so 12 indices take 192. The vector is a
    // member, so its storage is reused between draws.
    m_Quads.resize(size_t(count) * 4 * kQuadStride);
    uint8_t* out = m_Quads.data();
    const uint16_t* index = source.indices;
    constexpr uint32_t kEven = 0x00FF00FFu; // colour channels summed two at a time, no carry between
    bool fits = true;
    for (UINT q = 0; q < count && fits; ++q, index += 6, out += 4 * kQuadStride)
    {
        // Widened to unsigned, so for 65535 the sum b + 1 is 65536, which no 16-bit index can
        // equal.
        const unsigned b = index[0];
        // The indices are checked first: only then are b to b + 3 vertices of the draw.
        if (index[1] != b + 1 || index[2] != b + 2 || index[3] != b + 3 || index[4] != b + 2 ||
            index[5] != b + 1)
            return false;
        Corner c[4];
        std::memcpy(c, source.vertices + size_t(b) * kQuadStride, sizeof(c));
        // Opposite corners of a parallelogram have equal sums: x values 0, 10, 0, 10 give 0 + 10
        // == 10 + 0. The comparison is exact, so a rounding difference just sends the draw down
        // the indexed path. Two colour bytes sum to at most 510, which fits in the cleared byte
        // above each.
        fits =
            c[0].x + c[3].x == c[1].x + c[2].x && c[0].y + c[3].y == c[1].y + c[2].y &&
            c[0].z + c[3].z == c[1].z + c[2].z && c[0].u + c[3].u == c[1].u + c[2].u &&
            c[0].v + c[3].v == c[1].v + c[2].v &&
            (c[0].colour & kEven) + (c[3].colour & kEven) == (c[1].colour & kEven) + (c[2].colour & kEven) &&
            ((c[0].colour >> 8) & kEven) + ((c[3].colour >> 8) & kEven) ==
                ((c[1].colour >> 8) & kEven) + ((c[2].colour >> 8) & kEven);
        // The triangles share the diagonal from c[1] to c[2], so the outline runs 0, 1, 3, 2; in
        // list order the quad would cross itself.
        const Corner ordered[4] = {c[0], c[1], c[3], c[2]};
        std::memcpy(out, ordered, sizeof(ordered));
    }
    // One misfit fails the whole draw. DoDraw then uses the source arrays and ignores what was
    // written to m_Quads.
    return fits;
}

HRESULT GlDevice::DoDraw(const DrawSource& source)
{
    if (!BeginFrame())
        return D3DERR_INVALIDCALL;
    // Comes after BeginFrame, which makes the context current.
    DeletePending();
    // Without a stencil buffer GL's stencil test passes everywhere, so the frame moves first. This
    // has to precede ApplyStates, whose scissor and stencil mask the move would overwrite.
    if (RenderState(D3DRS_STENCILENABLE) && !m_Offscreen && !m_WindowStencil && !MoveFrameToOwn())
        return D3DERR_INVALIDCALL;
    // With a nonzero write mask and an operation other than KEEP, the draw may change stencil
    // values, so a later clear to the same value must not be skipped.
    if (RenderState(D3DRS_STENCILENABLE) && (RenderState(D3DRS_STENCILWRITEMASK) & 0xFF) &&
        (RenderState(D3DRS_STENCILFAIL) != D3DSTENCILOP_KEEP ||
         RenderState(D3DRS_STENCILZFAIL) != D3DSTENCILOP_KEEP ||
         RenderState(D3DRS_STENCILPASS) != D3DSTENCILOP_KEEP))
        m_StencilKnown = false;
    ApplyStates();
    BindTexture();
    // With a buffer bound, GL would take the pointers below as offsets into it; binding 0 makes
    // them client memory addresses.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GLsizei stride = static_cast<GLsizei>(source.stride);
    bool quads = GatherQuads(source);
    const uint8_t* vertices = quads ? m_Quads.data() : source.vertices;
    glVertexPointer(3, GL_FLOAT, stride, vertices);
    // GL_BGRA in place of a component count reads the bytes B, G, R, A, which is how a 0xAARRGGBB
    // word lies in little-endian memory.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, vertices + 12);
    glTexCoordPointer(2, GL_FLOAT, stride, vertices + 16);
    // Times the draw call alone, leaving out the state setup and GatherQuads.
    auto start = std::chrono::steady_clock::now();
    if (quads)
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_Quads.size() / source.stride));
    else // the index range lets GL copy only the vertices the draw uses
        glDrawRangeElements(Primitive(source.type), source.lowestIndex, source.highestIndex,
                            static_cast<GLsizei>(source.indexCount), GL_UNSIGNED_SHORT, source.indices);
    m_DrawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return D3D_OK;
}

HRESULT GlDevice::DoPresent()
{
    if (!MakeCurrent())
        return D3DERR_INVALIDCALL;
    DeletePending();
    // A scissor box left by the last draw would cut the blits below.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (m_Offscreen && m_Own.framebuffer)
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_Window, &w, &h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Own.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The sizes match when the frame moved only for its stencil, and nearest then copies pixel
        // for pixel; linear smooths the scaling otherwise.
        bool same = static_cast<UINT>(w) == m_Width && static_cast<UINT>(h) == m_Height;
        glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
    }
    else if (g_KeepFrames && (m_Copy.framebuffer || MakeTarget(m_Copy, false)))
    {
        // Has to happen before the swap. If the copy could not be made, this step is skipped and
        // the frame is still shown.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Copy.framebuffer);
        glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, m_Width, m_Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        m_CopyValid = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(m_Window);
    // m_Offscreen keeps its value, so ReadPixels still finds the presented frame in m_Own.
    m_FrameOpen = false;
    return D3D_OK;
}

// On false the three outputs are left untouched.
bool GlDevice::ReadPixels(std::vector<uint32_t>& pixels, UINT& width, UINT& height)
{
    if (!MakeCurrent())
        return false;
    // An open frame is read where it is drawn; after Present, our own buffer
    // or the copy still hold it, and a window without either (an offscreen
    // surface never swaps) still shows it.
    unsigned source = 0;
    if (m_Offscreen)
        source = m_Own.framebuffer;
    else if (!m_FrameOpen && m_CopyValid)
        source = m_Copy.framebuffer;
    width = m_Width;
    height = m_Height;
    std::vector<uint32_t> raw(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, raw.data());
    // Puts back the read binding that goes with the frame's draw target, so reading in the middle
    // of a frame does not disturb it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_FrameOpen && m_Offscreen ? m_Own.framebuffer : 0);
    pixels.resize(raw.size());
    // GL's first row is the bottom one: at a height of 600, output row 0 comes from raw row 599.
    for (UINT y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * width, width,
                    pixels.data() + static_cast<size_t>(y) * width);
    return true;
}

bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, UINT& width, UINT& height)
{
    GlDevice* gl = device ? dynamic_cast<GlDevice*>(device) : nullptr;
    return gl && gl->ReadPixels(pixels, width, height);
}

void KeepPresentedFrames(bool keep)
{
    g_KeepFrames = keep;
}

// The total runs from the device's creation and is not reset by reading, so a span is the
// difference of two readings. Null or another kind of device gives 0.
double DrawCallSeconds(IDirect3DDevice9* device)
{
    GlDevice* gl = device ? dynamic_cast<GlDevice*>(device) : nullptr;
    return gl ? gl->DrawSeconds() : 0.0;
}

namespace
{
// Starts with the one reference Direct3DCreate9 gives its caller. The private destructor leaves
// Release to end its life.
class GlDirect3D final : public IDirect3D9
{
public:
    DWORD AddRef() override { return ++m_RefCount; }
    DWORD Release() override
    {
        // Kept in a local because the member is gone after delete this.
        DWORD count = --m_RefCount;
        if (count == 0)
            delete this;
        return count;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override
    {
        if (adapter != 0 || !mode)
            return D3DERR_INVALIDCALL;
        *mode = D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
        SDL_DisplayMode desktop;
        // If SDL video is not up or the query fails, 1024 x 768 at 60 Hz stands. The format stays
        // X8R8G8B8 whatever the desktop uses.
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        {
            mode->Width = static_cast<UINT>(desktop.w);
            mode->Height = static_cast<UINT>(desktop.h);
            mode->RefreshRate = static_cast<UINT>(desktop.refresh_rate);
        }
        return D3D_OK;
    }

    // Every device type and vertex-processing flag maps to the one GL device.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE, HWND focusWindow, DWORD, D3DPRESENT_PARAMETERS* params,
                         IDirect3DDevice9** device) override
    {
        if (!device || !params || adapter != 0)
            return D3DERR_INVALIDCALL;
        *device = nullptr;
        // The device window takes precedence; the focus window serves when none is given.
        HWND hwnd = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
        GlDevice* gl = GlDevice::Create(win32::SdlWindowFromHwnd(hwnd), *params);
        if (!gl)
            return D3DERR_NOTAVAILABLE;
        *device = gl;
        return D3D_OK;
    }

private:
    ~GlDirect3D() override = default;
    DWORD m_RefCount = 1;
};
} // namespace
} // namespace d3d9

// A caller built against another SDK version gets null. Otherwise the caller owns the returned
// reference and must release it.
IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new d3d9::GlDirect3D();
}
