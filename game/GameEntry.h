#pragma once

namespace game
{
// The process entry: keeps the game to one running instance. Returns 0 when
// another instance runs (after asking it to come to the front); otherwise
// runs the game and ends the process with exit code 1.
int GameEntry();
// Creates and sets up the engine and runs it until the frame loop ends.
void InitGame();
} // namespace game
