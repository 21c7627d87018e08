/*
 * Keeps a selection file in step with the mark column of a list, and turns the file's codes into a
 * filter condition and its label. Each operation opens m_selecao, does its work and closes it
 * again, so nothing stays open between user actions and each one starts from the file's present
 * content. The list is held by reference and must outlive this object.
 */
#include "common/data/MarcacaoSelecao.h"

#include "platform/data/DataSet.h"
#include "platform/ui/Dialogos.h"

#include <QScopeGuard>

MarcacaoSelecao::MarcacaoSelecao(TipoSelecao tipo, ds::DataSet &lista, const QString &campoCodigo, const QString &campoDescricao)
    : m_selecao(tipo)
    , m_lista(lista)
    , m_campoCodigo(campoCodigo)
    , m_campoDescricao(campoDescricao)
{
}

void MarcacaoSelecao::Vincular()
{
    m_selecao.Vincular();
}

// Runs after the toggle, so the mark already holds its new value: empty means the user has just
// unmarked the row. Removal needs the code alone, while adding also stores the description.
void MarcacaoSelecao::MarcaAlterada()
{
    if (!m_lista.isActive() || m_lista.isEmpty())
        return;
    // A failure leaves the file open; the next opening closes it first.
    m_selecao.Abrir();
    const int codigo = m_lista.field(m_campoCodigo).asInteger();
    if (m_lista.field(CampoMarca()).asString().isEmpty())
        m_selecao.Remover(codigo);
    else
        m_selecao.Adicionar(codigo, m_lista.field(m_campoDescricao).asString());
    m_selecao.Fechar();
}

void MarcacaoSelecao::AdicionarTodos()
{
    const QString titulo = TituloSelecao(m_selecao.tipo());
    if (!m_lista.isActive() || m_lista.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, a tabela não possui nenhum registro em exibição.\rNão foi possível efetuar a seleção."),
                             titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    m_selecao.Abrir();
    {
        const ds::Bookmark atual = m_lista.bookmark();
        m_lista.disableControls();
        // The guard runs at the end of this block, also when a call throws. It returns to the
        // user's row before the controls are enabled again, so the grid does not show the walk
        // through the list.
        const auto voltar = qScopeGuard([&] {
            m_lista.gotoBookmark(atual);
            m_lista.enableControls();
        });
        for (m_lista.first(); !m_lista.eof(); m_lista.next())
            m_selecao.Adicionar(m_lista.field(m_campoCodigo).asInteger(), m_lista.field(m_campoDescricao).asString());
    }
    // Written, then read back.
    m_selecao.Fechar();
    m_selecao.Abrir();
    m_selecao.Fechar();
    Dialogos::MessageBox(QStringLiteral("Procedimento concluído.\rTodos os registros foram adicionados a seleção."), titulo,
                         Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

MarcacaoSelecao::Aplicacao MarcacaoSelecao::Aplicar(const QString &coluna)
{
    m_selecao.Abrir();
    const QList<int> codigos = m_selecao.Codigos();
    m_selecao.Fechar();
    // Without this exit the condition would be built over an empty list of codes; the caller gets
    // two empty texts instead.
    if (codigos.isEmpty())
        return {};
    return {CondicaoSelecao(coluna, codigos), DescricaoSelecao(codigos)};
}

bool MarcacaoSelecao::Vazia()
{
    m_selecao.Abrir();
    const bool vazia = m_selecao.dados().isEmpty();
    m_selecao.Fechar();
    return vazia;
}
