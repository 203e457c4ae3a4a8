#pragma once
#include "QOR/core/Vector.h"
#include "QOR/scene/CBaseScene.h"

#include <string>

namespace QOR
{
class CLabelObject;
}

namespace game
{
// The main menu ("scene_title"): play (to the map, through the opening
// cut-scene the first time and the game-mode question once per profile),
// time throw, options, extras, change player and exit. An action that needs
// a player asks for one first and goes on once it was created. After a
// damaged profile was repaired it says so, once.
//
// While the scene opens (its 0.8 s fade) and once it starts leaving, it is
// busy: clicks and the leaving messages are ignored, so only one way out
// ever runs.
class CSceneTitle : public QOR::CBaseScene
{
public:
    explicit CSceneTitle(const std::string& name);
    ~CSceneTitle() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    void Init() override;

    // A name longer than 8 characters is shown smaller.
    void SetPlayerName(const std::wstring& name);
    void OpenAddPlayerWindow(const std::string& pendingMessage);
    void OpenPlayersWindow();
    void OpenOptionsWindow();
    void OpenExtraWindow();
    void OpenChooseGameModeWindow();
    void OpenExitConfirm();
    void GoToMapOrCinematic();
    void GoToMap();
    void StartTimeThrow();
    void StopTitleMusic();
    void ShowCorruptedProfiles();
    bool IsAnyPlayerCreated() const;

    static void OnOverlayShown(void* scene);
    static void OnCinematicDone(void* scene);

    bool IsBusy() const { return m_Busy; }

private:
    static void OnOpened(void* scene);
    static void OnTimeThrowFade(void* scene);
    void OnClick(const std::string& name);

    bool m_Busy = false;
    QOR::CBaseObject* m_Overlay = nullptr;
    QOR::CBaseObject* m_ButtonsBack = nullptr;
    QOR::CBaseObject* m_ImagesContainer = nullptr;
    QOR::CLabelObject* m_NameLabel = nullptr;
    QOR::Vector m_NormalScale{1.0f, 1.0f, 1.0f};
    QOR::Vector m_ReducedScale{0.8f, 0.8f, 0.8f};
};

extern CSceneTitle* g_TitleScene;
} // namespace game
