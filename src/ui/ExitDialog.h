#pragma once

namespace orbitex {

struct Game;

// Creates the frame and the "JA", "NEIN" and "?" buttons. The caller sets DialogOpen.
void OpenDialog(Game& game);

// Removes the dialog if it is open.
void CloseDialog(Game& game);

// The question, queued by the panel while the dialog is open.
void DialogQuestion(Game& game);

// The answers, for the left mouse button held on them.
void AnswerYes(Game& game);
void AnswerNo(Game& game);
void AnswerCoin(Game& game);

}  // namespace orbitex
