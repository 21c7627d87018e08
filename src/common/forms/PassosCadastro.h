#pragma once

#include "common/forms/PesquisaRapida.h"

class Cadeia;
class TFrm_Cad_Pai;

// Steps the registries over TFrm_Cad_Pai share.

// Runs a quick search on the chain's source query, rebuilt from
// `sqlPesquisa`; a failing statement shows its error and brings the whole
// list back, unless `conexaoPerdidaAoTratador` and the connection is gone:
// the list then stays closed and the error goes to the application's handler.
void AplicarPesquisaRapida(TFrm_Cad_Pai &tela, Cadeia &cadeia, const QString &sqlPesquisa, const PesquisaRapida &pesquisa,
                           bool conexaoPerdidaAoTratador = false);

// Blank mode's include: the table's largest key + 1 (1 when empty), the list
// restricted to it and a new row appended with it.
void IncluirComChaveNova(TFrm_Cad_Pai &tela, Cadeia &cadeia, const QString &chave);
// Blank mode after a save: the list shows the saved record alone.
void MostrarSoGravado(TFrm_Cad_Pai &tela, Cadeia &cadeia, const QString &chave);
// A record page taller than a small screen scrolls: the page's scrolling
// frame (never in the Tab order) and the body the record is laid out on.
QWidget *CorpoRolavel(QWidget *pagina, const char *nome);

// A registry's consult button: the main window's action `acao` opens the
// registry `classe`, which searches for `valor`; an empty value or 0 says
// "Nenhum registro para exibir com esta característica!" and opens nothing.
void AbrirCadastroPesquisando(const QString &acao, const QString &classe, const QString &valor);
