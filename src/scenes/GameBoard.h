#pragma once

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The play area of the game screen, authored under the scene's root object: the framed
// picture, the answer area with its slot template, the two pool lines with their tile
// templates, the top bar (menu, question number, coins) and the hint bar (three hints with
// their prices, the open-word video with its countdown, sharing). The controller, the picture
// controller and the hint controller go on `root`, wired to these objects. `menuButton` is the
// scene's menu button when the scene has one already; otherwise the top bar makes its own.
void BuildGameBoard(engine::GameObject& root, engine::Button* menuButton = nullptr);
