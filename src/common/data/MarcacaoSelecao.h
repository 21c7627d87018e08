#pragma once

#include "common/data/Selecao.h"

namespace ds {
class DataSet;
}

// A registry's side of its selection file: the mark column of its list
// (the local one-character field MARCADO, "a" when marked) kept in step with
// the file, and the two requests the selection dialog hands back. The list's
// code and description fields name what goes into the file.
class MarcacaoSelecao
{
public:
    MarcacaoSelecao(TipoSelecao tipo, ds::DataSet &lista, const QString &campoCodigo, const QString &campoDescricao);

    Selecao &selecao() { return m_selecao; }

    // At the registry's creation: the file bound, created empty when missing.
    void Vincular();
    // After the grid toggled the current row's mark: a marked record is
    // appended (unless already there), an unmarked one removed; the file is
    // opened for the click and written when it closes.
    void MarcaAlterada();
    // "Adicionar Todos": every listed record not yet in the file is appended,
    // the list's marks untouched; the outcome's message follows.
    void AdicionarTodos();
    // "Aplicar": the condition over `coluna` and the filter label, from the
    // file as it is now; empty texts when nothing is selected.
    struct Aplicacao
    {
        QString condicao;
        QString descricao;
    };
    Aplicacao Aplicar(const QString &coluna);
    // Whether the file holds no row (the dialog closed with no request:
    // an emptied selection makes the registry reload its list).
    bool Vazia();

    static QString CampoMarca() { return QStringLiteral("MARCADO"); }

private:
    Selecao m_selecao;
    ds::DataSet &m_lista;
    QString m_campoCodigo;
    QString m_campoDescricao;
};
