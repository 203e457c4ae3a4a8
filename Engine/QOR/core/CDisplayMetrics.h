#pragma once
#include "QOR/core/Vector.h"

#include <string>

namespace QOR
{
// Fits the 1024 x 768 layout into the window: one uniform scale, the layout
// size at that scale, the visible part of the layout and the letterbox
// offsets. Also holds the loose-file root and the locale.
class CDisplayMetrics
{
public:
    // Window size := the primary screen; the loose-file root from the
    // executable's folder (printed once).
    CDisplayMetrics();

    // Recomputes every field for a window of the given size and writes the
    // design size into designSizeOut.
    void Compute(const Vector& windowSize, Vector& designSizeOut);

    Vector GetWindowSize() const { return m_WindowSize; }
    Vector GetScale() const { return m_Scale; }
    Vector GetScaledDesignSize() const { return m_ScaledDesignSize; }
    Vector GetVisibleArea() const { return m_VisibleArea; }
    float GetLetterboxX() const { return m_LetterboxX; }
    float GetLetterboxY() const { return m_LetterboxY; }
    std::wstring GetResourceRoot() const { return m_ResourceRoot; }
    const std::string& GetLocale();
    void SetLocale(const std::string& locale) { m_Locale = locale; }

    Vector m_WindowSize;
    Vector m_Scale{1.0f, 1.0f, 0.0f};
    Vector m_ScaledDesignSize;
    Vector m_VisibleArea;
    float m_LetterboxX = 0.0f;
    float m_LetterboxY = 0.0f;
    std::wstring m_ResourceRoot;
    std::string m_Locale;
};

// The engine's design size; 1024 x 768 while no engine exists.
Vector GetDesignSize();
} // namespace QOR
