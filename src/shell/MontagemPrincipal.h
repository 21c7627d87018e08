#pragma once

// Puts the action list on the program's main window: the shell's own windows
// and routines go into the window registry, TFrm_Principal's creation builds
// the actions, menus and button rows (Ganchos().MontarAcoes) with its busy
// panel and pick-mode flag, and the rights are read from the logged user's
// record (Ganchos().CampoUsuarioLogado). Called once, before start-up.
void InstalarMontagemPrincipal();
