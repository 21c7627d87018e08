/*
 * Keeps lists of marked records in one file per kind and turns them into SQL conditions for the
 * screens that filter by them. A Selecao wraps the file as a dataset and mirrors its codes in a
 * set, which answers membership and blocks duplicates without moving the cursor. Its editing
 * methods open the file on first use and must change dataset and set together. Readers go through
 * CodigosSelecionados, then CondicaoSelecao, and CondicaoSelecionados joins both with the notice
 * for an empty selection.
 */
#include "common/data/Selecao.h"

#include "common/library/Instalacao.h"
#include "platform/ui/Dialogos.h"

#include <QFile>

namespace {

// The rows are indexed by the value of TipoSelecao, so they must stay in the order of that enum; a
// new kind needs its row at the same position.
const DefSelecao Definicoes[] = {
    {QStringLiteral("CLIENTES"), QStringLiteral("SelecaoClientes.xml"), QStringLiteral("Clientes"),
     QStringLiteral("Desculpe, mas não existem clientes selecionados para aplicar.\rVocê deve efetuar a marcação no cadastro de Clientes.")},
    {QStringLiteral("IMOVEIS"), QStringLiteral("SelecaoImoveis.xml"), QStringLiteral("Imóveis"),
     QStringLiteral("Desculpe, mas não existem imóveis selecionados para aplicar.\rVocê deve efetuar a marcação no cadastro de Imóveis.")},
    {QStringLiteral("LOCACOES"), QStringLiteral("SelecaoLocacoes.xml"), QStringLiteral("Locações"),
     QStringLiteral("Desculpe, mas não existem locações selecionadas para aplicar.\rVocê deve efetuar a marcação no cadastro de Locações.")},
    {QStringLiteral("VENDAS"), QStringLiteral("SelecaoVendas.xml"), QStringLiteral("Vendas"),
     QStringLiteral("Desculpe, mas não existem vendas selecionadas para aplicar.\rVocê deve efetuar a marcação no cadastro de Vendas.")},
    {QStringLiteral("PROPOSTAS"), QStringLiteral("SelecaoPropostas.xml"), QStringLiteral("Propostas"),
     QStringLiteral("Desculpe, mas não existem propostas selecionadas para aplicar.\rVocê deve efetuar a marcação no cadastro de Propostas.")},
};

const QString Codigo = QStringLiteral("CODIGO");
const QString Descricao = QStringLiteral("DESCRICAO");

} // namespace

const DefSelecao &Definicao(TipoSelecao tipo)
{
    return Definicoes[int(tipo)];
}

TipoSelecao TipoDaTabela(const QString &tabela)
{
    if (tabela == Definicao(TipoSelecao::Clientes).tabela)
        return TipoSelecao::Clientes;
    if (tabela == Definicao(TipoSelecao::Imoveis).tabela)
        return TipoSelecao::Imoveis;
    if (tabela == Definicao(TipoSelecao::Vendas).tabela)
        return TipoSelecao::Vendas;
    if (tabela == Definicao(TipoSelecao::Propostas).tabela)
        return TipoSelecao::Propostas;
    // Unknown text ends here without an error, so a new kind needs its own test above or it will
    // read the rentals' file.
    return TipoSelecao::Locacoes;
}

QString ArquivoSelecao(TipoSelecao tipo)
{
    return Instalacao::PastaExecutavel() + u'/' + Definicao(tipo).arquivo;
}

QString TituloSelecao(TipoSelecao tipo)
{
    return QStringLiteral("Atenção (Seleção de ") + Definicao(tipo).nomeMensagens + u')';
}

Selecao::Selecao(TipoSelecao tipo)
    : m_tipo(tipo)
{
    m_dados.setObjectName(QStringLiteral("cds_selecao"));
    m_dados.addFieldDef(Codigo, ds::FieldType::Integer, 0, true);
    m_dados.addFieldDef(Descricao, ds::FieldType::String, LarguraDescricao);
}

Selecao::~Selecao()
{
    // Freeing the selection closes it, which writes what is pending; nothing
    // may escape a destructor.
    try {
        m_dados.close();
    } catch (...) {
    }
}

void Selecao::Vincular()
{
    m_dados.close();
    m_dados.setFileName(ArquivoSelecao(m_tipo));
    if (!QFile::exists(m_dados.fileName())) {
        // Creating the dataset and closing it is what puts an empty file on disk.
        m_dados.createDataSet();
        m_dados.close();
    }
}

void Selecao::Abrir()
{
    if (m_dados.fileName().isEmpty())
        Vincular();
    // Closing first forces a fresh read from the file; pending changes are written by that close,
    // not lost.
    m_dados.close();
    m_dados.open();
    // The dataset is already open at this point, so Codigos does not call Abrir again and the two
    // do not recurse.
    lerCodigos();
}

void Selecao::Fechar()
{
    m_dados.close();
}

void Selecao::lerCodigos()
{
    const QList<int> codigos = Codigos();
    m_codigos = QSet<int>(codigos.begin(), codigos.end());
}

bool Selecao::Adicionar(int codigo, const QString &descricao)
{
    if (!m_dados.isActive())
        Abrir();
    // Contem and this test look only at the set, which is filled by Abrir; the check therefore has
    // to follow the opening above.
    if (m_codigos.contains(codigo))
        return false;
    m_dados.append();
    m_dados.field(Codigo).setValue(codigo);
    // Longer descriptions are cut to the field's 51 characters.
    m_dados.field(Descricao).setValue(descricao.left(LarguraDescricao));
    m_dados.post();
    m_codigos.insert(codigo);
    return true;
}

void Selecao::Remover(int codigo)
{
    if (!m_dados.isActive())
        Abrir();
    // The set is tested first, so an unknown code costs no search in the dataset. The code leaves
    // the set even if the row is not found.
    if (m_codigos.remove(codigo) && m_dados.locate(Codigo, codigo))
        m_dados.deleteRecord();
}

void Selecao::Esvaziar()
{
    if (!m_dados.isActive())
        Abrir();
    m_dados.emptyDataSet();
    m_codigos.clear();
}

QList<int> Selecao::Codigos()
{
    if (!m_dados.isActive())
        Abrir();
    QList<int> codigos;
    codigos.reserve(m_dados.recordCount());
    // The walk moves the cursor, so the current row is saved and restored, with the controls
    // disabled so that they do not follow each step.
    const ds::Bookmark atual = m_dados.bookmark();
    m_dados.disableControls();
    for (m_dados.first(); !m_dados.eof(); m_dados.next())
        codigos << m_dados.field(Codigo).asInteger();
    m_dados.gotoBookmark(atual);
    m_dados.enableControls();
    return codigos;
}

QList<int> CodigosSelecionados(TipoSelecao tipo)
{
    // A missing file means nothing is selected, and returning here avoids creating one just to
    // read it.
    if (!QFile::exists(ArquivoSelecao(tipo)))
        return {};
    Selecao selecao(tipo);
    // With the name already set, Abrir skips Vincular, the step that creates an absent file.
    selecao.dados().setFileName(ArquivoSelecao(tipo));
    return selecao.Codigos();
}

QString CondicaoSelecao(const QString &coluna, const QList<int> &codigos)
{
    QStringList grupos;
    // With 3200 codes this makes three groups, of 1500, 1500 and 200; mid() stops at the end of
    // the list.
    for (qsizetype i = 0; i < codigos.size(); i += LoteCondicao) {
        QStringList numeros;
        for (int codigo : codigos.mid(i, LoteCondicao))
            numeros << QString::number(codigo);
        grupos << coluna + QStringLiteral(" IN (") + numeros.join(u',') + u')';
    }
    // The outer parentheses keep the ORs together when the text is joined to other conditions with
    // AND. The list must not be empty, or only "()" results.
    return u'(' + grupos.join(QStringLiteral(" OR ")) + u')';
}

QString DescricaoSelecao(const QList<int> &codigos)
{
    QStringList numeros;
    for (int codigo : codigos)
        numeros << QString::number(codigo);
    return QStringLiteral("Código igual a ") + numeros.join(QStringLiteral(" e "));
}

QString CondicaoSelecionados(TipoSelecao tipo, const QString &coluna, unsigned icone)
{
    const QList<int> codigos = CodigosSelecionados(tipo);
    if (codigos.isEmpty()) {
        Dialogos::MessageBox(Definicao(tipo).aviso, TituloSelecao(tipo), Dialogos::MB_OK | icone);
        // The empty text tells the caller that nothing was selected and that the user has already
        // been told.
        return {};
    }
    return CondicaoSelecao(coluna, codigos);
}
