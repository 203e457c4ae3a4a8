#include "QOR/core/CDisplayMetrics.h"

#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "win32/Windows.h"

namespace QOR
{
CDisplayMetrics::CDisplayMetrics()
{
    m_WindowSize = Vector(float(GetSystemMetrics(SM_CXSCREEN)), float(GetSystemMetrics(SM_CYSCREEN)), 0.0f);

    // Room for any path of this platform, not only the 260 characters of
    // the classic limit: a deeper install folder must not lose its root.
    wchar_t path[4096] = {0};
    GetModuleFileNameW(nullptr, path, 4096);
    PathRemoveFileSpecW(path);
    // Loose files sit in "Resources" beside the executable; '/' is the
    // separator of this platform's paths.
    m_ResourceRoot = std::wstring(path) + L"/Resources/";
    LogInfo("%s", WideToUtf8(m_ResourceRoot).c_str());
}

void CDisplayMetrics::Compute(const Vector& windowSize, Vector& designSizeOut)
{
    Vector design = GetDesignSize();
    designSizeOut = design;
    m_WindowSize = windowSize;

    float s = windowSize.y / design.y;
    m_Scale = Vector(s, s, 0.0f);
    m_ScaledDesignSize = Vector(design.x * s, design.y * s, 0.0f);
    m_VisibleArea = Vector(windowSize.x / s, windowSize.y / s, 0.0f);
    if (m_VisibleArea.y > design.y)
        m_VisibleArea.y = design.y;

    // A window narrower than the layout is fitted by width instead.
    if (m_VisibleArea.x < kDesignWidth)
    {
        s = windowSize.x / design.x;
        m_Scale = Vector(s, s, 0.0f);
        m_ScaledDesignSize = Vector(design.x * s, design.y * s, 0.0f);
        m_VisibleArea = Vector(m_ScaledDesignSize.x / s, m_ScaledDesignSize.y / s, 0.0f);
    }

    m_LetterboxX = (m_ScaledDesignSize.x - windowSize.x) * 0.5f;
    m_LetterboxY = (m_ScaledDesignSize.y - windowSize.y) * 0.5f;
}

Vector CDisplayMetrics::GetDesignSize() const
{
    return m_DesignSize ? *m_DesignSize : Vector(kDesignWidth, kDesignHeight, 0.0f);
}

const std::string& CDisplayMetrics::GetLocale()
{
    // Taken from the configuration the first time it is asked for; the
    // string table may set it later.
    if (m_Locale.empty() && m_LocaleSource)
        m_Locale = m_LocaleSource();
    return m_Locale;
}
} // namespace QOR
