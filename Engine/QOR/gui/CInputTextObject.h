#pragma once
#include "QOR/gui/CBaseObject.h"

#include <string>

namespace QOR
{
class CLabelObject;

// The one-line text box ("input_text"). Its layout gives it a background
// child "bg" (the click area) holding two labels: "input_label" shows the
// text, "cursor_label" is the blinking caret. A click inside the background
// focuses it; while focused, visible and enabled it takes the typed
// character of each key press (from a fixed set, up to the maximum length)
// and Backspace, Delete, Left and Right. Every change of the text is told to
// the parent (EVENT_TEXT_CHANGED) after the text is stored. The children are
// owned by the tree as usual; the box only points at them.
class CInputTextObject : public CBaseObject
{
public:
    static constexpr float kBlinkSeconds = 0.7f;

    explicit CInputTextObject(const std::string& name);
    ~CInputTextObject() override;

    int OnMouseMove() override { return WALK_NOT_HANDLED; }
    int OnMouseUp(int button) override;
    int OnKeyDown(int key) override;
    int Update() override;
    void OnChildrenLoaded() override;
    virtual void SetPositionF(float x, float y, float z);

    void SetInitialText(const std::wstring& text);
    // Stores and shows the text, then tells the parent. The caret stays.
    void SetText(const std::wstring& text);
    std::wstring GetText() const { return m_Text; }
    void RevertText();
    void UpdateCaret();

    int GetCaret() const { return m_Caret; }
    void SetCaret(int caret);
    bool IsFocused() const { return m_Focused; }
    void SetFocused(bool focused) { m_Focused = focused; }
    int GetMaxLength() const { return m_MaxLength; }
    const std::wstring& GetAllowedCharacters() const { return m_AllowedCharacters; }
    bool IsCaretShown() const { return m_CaretShown; }
    CLabelObject* GetInputLabel() const { return m_InputLabel; }
    CLabelObject* GetCursorLabel() const { return m_CursorLabel; }

private:
    void RestartBlink();

    int m_Caret = 0;
    float m_BlinkTimer = 0.0f;
    bool m_CaretShown = false;
    CLabelObject* m_InputLabel = nullptr;
    CLabelObject* m_CursorLabel = nullptr;
    CBaseObject* m_Background = nullptr;
    std::wstring m_Text;
    std::wstring m_SavedText;
    bool m_Focused = false;
    int m_MaxLength = 10;
    std::wstring m_AllowedCharacters;
};
} // namespace QOR
