// Whole-program sprite benchmark: N textured, alpha-blended 32 x 32 quads
// from one texture, drawn offscreen for a fixed number of frames.
// Usage: sprites_run [quads] [frames]
#include "support/RenderHarness.h"

#include "d3d9/GlReadback.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    int quads = argc > 1 ? std::atoi(argv[1]) : 5000;
    int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    qortest::RenderHarness h(true, 1024, 768);
    if (!h.Ready())
    {
        std::printf("sprites_run: no OpenGL device, nothing measured\n");
        return 0;
    }
    std::vector<uint8_t> file = qortest::MakeSolidPng(32, 32, 200, 120, 40, 160);
    QOR::Texture texture;
    h.textures.CreateTextureFromMemory("sprite.png", file.data(), file.size(), texture);

    QOR::CMesh mesh;
    mesh.Create(4, 6);
    QOR::Transform transform;
    double submitSeconds = 0.0;
    auto frame = [&](int f)
    {
        h.render.BeginFrame();
        auto submitStart = std::chrono::steady_clock::now();
        for (int i = 0; i < quads; ++i)
        {
            transform.position = QOR::Vector(float((i * 37 + f) % 1024 - 512), float((i * 91) % 768 - 384));
            mesh.SetQuad(QOR::UVRect(), transform, QOR::Vector(32, 32), 0xFFFFFFFF, QOR::Vector(-16, -16));
            h.render.SetBlendMode(QOR::BLEND_NORMAL);
            h.render.SetWrap(false);
            h.render.AddMesh(&texture, mesh);
        }
        submitSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - submitStart).count();
        h.render.Flush(true);
        h.render.ForgetCurrentTexture();
        h.render.Flush(false);
        h.render.EndFrame();
    };
    frame(0); // uploads the texture
    submitSeconds = 0.0;
    long callsBefore = h.render.m_TotalDrawCalls;
    std::clock_t cpuStart = std::clock();
    auto wallStart = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
        frame(f);
    std::vector<uint32_t> pixels;
    UINT w = 0, hgt = 0;
    d3d9::ReadBackBuffer(h.render.m_Device, pixels, w, hgt); // waits for the GPU
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    double calls = double(h.render.m_TotalDrawCalls - callsBefore) / frames;
    // CPU time is the whole process's, the GL rasterizer's threads included;
    // the submit time is the sprites' own share (SetQuad, state calls, AddMesh).
    std::printf(
        "sprites_run: %d quads x %d frames: %.1f frames/s, %.3f ms CPU per frame, %.1f draw calls per "
        "frame, %.3f ms submit per frame\n",
        quads, frames, frames / wall, cpu * 1000.0 / frames, calls, submitSeconds * 1000.0 / frames);
    h.textures.ReleaseTexture(texture);
    return 0;
}
