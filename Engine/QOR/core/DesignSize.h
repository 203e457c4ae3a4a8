#pragma once

namespace QOR
{
// The size every layout is made for, in layout units; the window is fitted to it.
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
} // namespace QOR
