#pragma once

namespace QOR
{
class CGameEngine;
}

namespace game
{
// The process entry: keeps the game to one running instance. Returns 0 when
// another instance runs (after asking it to come to the front); otherwise
// runs the game and ends the process with exit code 1.
int GameEntry();
// Creates and sets up the engine and runs it until the frame loop ends.
void InitGame();
// The set-up part of InitGame on a given engine: the game's settings, the
// engine's Init, the cursor, the profile slots and the game's registrations.
void PrepareGame(QOR::CGameEngine& engine);
} // namespace game
