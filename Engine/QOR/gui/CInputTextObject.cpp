/*
 * Edits a short text at a caret and keeps a label and a cursor label in step with it.
 * OnChildrenLoaded finds the labels and takes the starting text from one of them; OnMouseUp
 * decides the focus that key presses and blinking depend on. OnKeyDown changes a copy of the text
 * and hands it to SetText, which updates the label. UpdateCaret must come after that, because it
 * measures the glyphs the label has laid out.
 */
#include "QOR/gui/CInputTextObject.h"

#include "QOR/core/Log.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/EngineAccess.h"

#include <algorithm>
#include <cmath>

namespace QOR
{
namespace
{
// Windows virtual-key codes.
constexpr int kKeyBackspace = 8;
constexpr int kKeyControl = 17;
constexpr int kKeyAlt = 18;
constexpr int kKeySpace = 32;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyDelete = 46;

int TruncToInt(float value)
{
    if (!std::isfinite(value))
        return 0;
    // The bounds are the largest floats that still fit an int, so the cast stays defined for huge
    // widths.
    return int(std::clamp(value, -2147483520.0f, 2147483520.0f));
}
} // namespace

CInputTextObject::CInputTextObject(const std::string& name)
    : CBaseObject(name),
      m_AllowedCharacters(L"0123456789qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM"
                          L"йцукенгшщззхъфывапролджэячсмитьбюЙЦУКЕНГШЩЗХЪФЫВАПРОЛДДЖЭЯЧСМИТЬБЮіІїЇєЄ")
{
}

CInputTextObject::~CInputTextObject() = default;

void CInputTextObject::SetPositionF(float x, float y, float z)
{
    CBaseObject::SetPositionF(x, y, z);
}

void CInputTextObject::OnChildrenLoaded()
{
    m_Background = GetChild("bg");
    // Cleared before the test for bg, so an early return leaves no pointers to labels found by a
    // previous call.
    m_InputLabel = nullptr;
    m_CursorLabel = nullptr;
    if (!m_Background)
    {
        LogInfo("Input text %s has no child bg!", m_Name.c_str());
        return;
    }
    m_InputLabel = dynamic_cast<CLabelObject*>(m_Background->GetChild("input_label"));
    m_CursorLabel = dynamic_cast<CLabelObject*>(m_Background->GetChild("cursor_label"));
    if (!m_InputLabel)
        LogInfo("Input text %s has no label input_label!", m_Name.c_str());
    if (!m_CursorLabel)
        LogInfo("Input text %s has no label cursor_label!", m_Name.c_str());
    SetInitialText(m_InputLabel ? m_InputLabel->GetText() : std::wstring());
}

// Sets the text that RevertText goes back to and puts the caret at its end. The label is not
// written and the parent is not told.
void CInputTextObject::SetInitialText(const std::wstring& text)
{
    m_Text = text;
    m_SavedText = text;
    m_Caret = int(text.size());
    UpdateCaret();
}

void CInputTextObject::SetText(const std::wstring& text)
{
    // Stored first: a handler of the change reads the new text.
    m_Text = text;
    if (m_InputLabel)
        m_InputLabel->SetText(text);
    if (m_Parent)
        m_Parent->DispatchEvent(Event(EVENT_TEXT_CHANGED, 0), this);
}

void CInputTextObject::RevertText()
{
    m_Text = m_SavedText;
    // Set before SetText, so a handler of the change sees a caret that matches the restored text.
    m_Caret = int(m_SavedText.size());
    SetText(m_Text);
    UpdateCaret();
}

void CInputTextObject::SetCaret(int caret)
{
    // The text length itself is a valid caret: it stands after the last character. The cursor
    // label does not move until UpdateCaret runs.
    m_Caret = std::clamp(caret, 0, int(m_Text.size()));
}

void CInputTextObject::UpdateCaret()
{
    if (!m_Focused || !m_InputLabel || !m_CursorLabel)
        return;
    CLabelObject& input = *m_InputLabel;
    CLabelObject& cursor = *m_CursorLabel;
    // Run widths are in the label's own units, hence the scale. With a run of 50, scale 2, a
    // cursor 6 wide and the label at x 10, the cursor goes to 100 + 10 - 3 = 107, centred on the
    // gap between characters.
    const int caretWidth = TruncToInt(input.GetRunWidth(0, m_Caret) * input.GetScale().x);
    const int cursorWidth =
        TruncToInt(cursor.GetRunWidth(0, int(cursor.GetText().size())) * cursor.GetScale().x);
    const Vector at = input.GetPosition();
    cursor.SetPositionF(float(caretWidth) + at.x - float(cursorWidth / 2), at.y, 0.0f);
    cursor.SetVisible(true);
}

void CInputTextObject::RestartBlink()
{
    m_CaretShown = true;
    m_BlinkTimer = kBlinkSeconds;
}

int CInputTextObject::OnMouseUp(int button)
{
    (void)button;
    if (!m_Visible || m_Disabled)
        return WALK_INACTIVE;
    m_Focused = m_Background && m_Background->IsContains(GetEngineMousePosition());
    UpdateCaret();
    // UpdateCaret returns early without focus, so the cursor is hidden here when a click lands
    // outside the background.
    if (m_CursorLabel)
        m_CursorLabel->SetVisible(m_Focused);
    return WALK_NOT_HANDLED;
}

int CInputTextObject::Update()
{
    if (!m_Focused)
        return WALK_NOT_HANDLED;
    m_BlinkTimer -= float(GetEngineTimeStep());
    if (m_BlinkTimer <= 0.0f)
    {
        // The timer restarts in full, so one long frame flips the caret once and not several
        // times.
        m_BlinkTimer = kBlinkSeconds;
        m_CaretShown = !m_CaretShown;
        if (m_CursorLabel)
            m_CursorLabel->SetVisible(m_CaretShown);
    }
    return WALK_NOT_HANDLED;
}

int CInputTextObject::OnKeyDown(int key)
{
    if (!m_Visible || m_Disabled)
        return WALK_INACTIVE;
    if (!m_Focused)
        return WALK_NOT_HANDLED;
    std::wstring none;
    // A reference to the engine's buffer, so the clear at the end empties the original; the local
    // string serves when there is none.
    std::wstring& typed = GetEngineTypedText() ? *GetEngineTypedText() : none;
    // A caller may have replaced the text without moving the caret.
    m_Caret = std::clamp(m_Caret, 0, int(m_Text.size()));
    int result = WALK_NOT_HANDLED;
    switch (key)
    {
    case kKeyBackspace:
        if (m_Caret > 0)
        {
            std::wstring text = m_Text;
            text.erase(std::size_t(m_Caret - 1), 1);
            // With "abc" and the caret at 1 this leaves "bc" and caret 0. The caret moves before
            // SetText, so a handler of the change never finds it past the end of the shortened
            // text.
            --m_Caret;
            SetText(text);
        }
        RestartBlink();
        UpdateCaret();
        break;
    case kKeySpace:
        break;
    case kKeyLeft:
        m_Caret = std::max(m_Caret - 1, 0);
        RestartBlink();
        UpdateCaret();
        break;
    case kKeyRight:
        m_Caret = std::min(m_Caret + 1, int(m_Text.size()));
        RestartBlink();
        UpdateCaret();
        break;
    case kKeyDelete:
        if (m_Caret < int(m_Text.size()))
        {
            std::wstring text = m_Text;
            text.erase(std::size_t(m_Caret), 1);
            SetText(text);
            RestartBlink();
            UpdateCaret();
        }
        break;
    default:
        // The length is tested before insertion, so a text of 9 characters accepts one more and a
        // text of 10 refuses it. Control or Alt held down keeps shortcuts out of the text.
        if (int(m_Text.size()) < m_MaxLength && !typed.empty() && typed[0] != L'\0' &&
            GetEngineKeyState(kKeyControl) != 1 && GetEngineKeyState(kKeyAlt) != 1 &&
            m_AllowedCharacters.find(typed) != std::wstring::npos)
        {
            std::wstring text = m_Text;
            text.insert(std::size_t(m_Caret), typed);
            m_Caret += int(typed.size());
            SetText(text);
            RestartBlink();
            UpdateCaret();
            result = WALK_HIT;
        }
        break;
    }
    // Emptied for refused characters too, otherwise the next key press would find them again.
    typed.clear();
    return result;
}
} // namespace QOR
