#pragma once
#include "QOR/core/DesignSize.h"
#include "QOR/core/Vector.h"

#include <functional>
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

    // The owner's design size (observed; it must outlive the metrics), read
    // by Compute; without one the layout's 1024 x 768.
    void SetDesignSize(const Vector* designSize) { m_DesignSize = designSize; }
    Vector GetDesignSize() const;
    // Asked for the locale while it is empty (the engine reads the
    // configuration's "locale"); without one the locale stays empty.
    void SetLocaleSource(std::function<std::string()> source) { m_LocaleSource = std::move(source); }

    Vector m_WindowSize;
    Vector m_Scale{1.0f, 1.0f, 0.0f};
    Vector m_ScaledDesignSize;
    Vector m_VisibleArea;
    float m_LetterboxX = 0.0f;
    float m_LetterboxY = 0.0f;
    std::wstring m_ResourceRoot;
    std::string m_Locale;

private:
    const Vector* m_DesignSize = nullptr;
    std::function<std::string()> m_LocaleSource;
};
} // namespace QOR
