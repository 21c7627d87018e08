/*
 * Adds the client rules to the shared registry controller: a birth date check and follow-up work
 * around saving, archiving, and a quick search that guesses what was typed. All of them work on
 * the dataset owned by the ControleCadastro passed in, which must outlive this object, as must the
 * data module. Gravar receives the base save as a function and wraps it. Pesquisar rebuilds the
 * list's query from SQLOriginal each time, so searches replace one another instead of adding up.
 */
#include "clients/ControleClientes.h"

#include "common/data/UDM.h"
#include "common/forms/CadastroPai.h"
#include "common/library/FuncoesDocumento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QScopeGuard>

#include <limits>

using ds::DataSetState;

namespace {

const QString Codigo = QStringLiteral("CL_CODIGO");

} // namespace

ControleClientes::ControleClientes(TDM &dm, ControleCadastro &cadastro)
    : m_dm(dm)
    , m_cadastro(cadastro)
{
}

bool ControleClientes::NascimentoInformado() const
{
    const ds::ClientDataSet &d = m_cadastro.dados();
    // Passes when the setting is off, when the dataset is closed, or when the date is filled in;
    // only an open record with a null date is refused.
    if (m_dm.cds_configuracoes.field(QStringLiteral("CF_OBRIGNASCIMENTO")).asString() != QLatin1String("S")
        || !d.isActive() || !d.field(QStringLiteral("CL_NASCIMENTO")).isNull())
        return true;
    Dialogos::MessageBox(QStringLiteral("Não Foi possível efetuar o cadastro. \rPreenchimento do campo \" Nascimento \" é obrigatório. "
                                        "Verifique os dados e tente novamente."),
                         QStringLiteral("Erro (Cadastro Clientes - Nascimento)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    return false;
}

// False means that the record was not saved; an exception from the base save passes through to the
// caller after the flag is cleared.
bool ControleClientes::Gravar(const std::function<void()> &gravarBase)
{
    if (!NascimentoInformado())
        return false;
    ds::ClientDataSet &d = m_cadastro.dados();
    {
        // Whatever stops the post (a required field, a refusal), no flag is
        // left for a post made elsewhere.
        m_dm.GravandoCliente = true;
        const auto limpar = qScopeGuard([this] { m_dm.GravandoCliente = false; });
        gravarBase();
    }
    // The base save returns nothing, so success is read from the dataset: out of editing and with
    // no change still waiting to be applied.
    if (d.state() != DataSetState::Browse || d.changeCount() > 0)
        return false;
    // The code stored, which a new client takes again just before its post.
    const QString codigo = d.field(Codigo).asString();
    try {
        d.refresh();
    } catch (const std::exception &) {
        // the list is narrowed to the client below anyway
    }
    // The hook is optional and runs only after a successful save.
    if (m_dm.AtualizarInteressadoPeloCliente)
        m_dm.AtualizarInteressadoPeloCliente(codigo);
    m_cadastro.AplicarFiltroQuery(m_cadastro.fonte(), Codigo, codigo);
    return true;
}

// Archiving only marks the row, which stays in the table. False means no record was available or
// the user declined; database errors are not caught here.
bool ControleClientes::Arquivar()
{
    ds::ClientDataSet &d = m_cadastro.dados();
    if (!d.isActive() || d.isEmpty())
        return false;
    if (Dialogos::MessageBox(QStringLiteral("Deseja realmente enviar este cliente para o arquivo morto?"), QStringLiteral("Confirmação"),
                             Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return false;
    {
        Transacao t(m_dm.SQLConnect());
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("update CLIENTES set CL_EXCLUIDO = 'S' where CL_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), d.field(Codigo).value());
        q.execSql();
        // Committed before the message opens, so the transaction does not wait for the user to
        // close it.
        t.commit();
    }
    Dialogos::MessageBox(QStringLiteral("Registro enviado para o arquivo morto com sucesso."),
                         QStringLiteral("Atenção (Envio para Arquivo Morto)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    // The update went straight to the table, so the dataset needs a refresh to show the new mark.
    d.refresh();
    return true;
}

// Tests run from the narrowest to the widest: code, CPF, CNPJ, then name. A number whose check
// digits fail is not rejected but searched as part of a name.
PesquisaRapida ControleClientes::MontarPesquisaCliente(const QString &texto)
{
    const QString limpo = texto.trimmed();
    // 32 bits, as the original's conversion: an 11-digit CPF never reads as a code.
    bool ok = false;
    const qint64 numero = limpo.toLongLong(&ok);
    // 2147483647 is searched as a code; 2147483648 is past the limit and, having ten digits, ends
    // up as a name search.
    if (ok && numero >= std::numeric_limits<qint32>::min() && numero <= std::numeric_limits<qint32>::max())
        return {QStringLiteral(" CL_CODIGO = :%1").arg(ParametroPesquisa), {{ParametroPesquisa, numero}},
                QStringLiteral("Código igual a ") + texto};
    if (limpo.size() == 11 && ValidaCPF(limpo))
        return {QStringLiteral(" CL_CPF = :%1").arg(ParametroPesquisa), {{ParametroPesquisa, limpo}}, QStringLiteral("CPF igual a ") + texto};
    if (limpo.size() == 14 && ValidaCNPJ(limpo))
        return {QStringLiteral(" CL_CNPJ = :%1").arg(ParametroPesquisa), {{ParametroPesquisa, limpo}},
                QStringLiteral("CNPJ igual a ") + texto};
    return {CondicaoNome(QStringLiteral("Upper(CL_NOME)"), BuscaNome::Cast, ParametroPesquisa),
            {{ParametroPesquisa, PadraoContem(texto.toUpper())}}, QStringLiteral("Nome Contém ") + texto};
}

// Returns the number of rows found, or -1 when the list could not be opened.
int ControleClientes::Pesquisar(const QString &texto)
{
    ds::ClientDataSet &lista = m_cadastro.dados();
    SqlQuery &query = m_cadastro.fonte();
    const QString base = m_cadastro.SQLOriginal;
    const auto abrir = [&](const QString &condicao, const QVariant &valor) {
        // Both are closed before the text changes, and the parameter is set only when a condition
        // put it there.
        lista.close();
        query.close();
        query.setSql(ControleCadastro::OrdenadoPor(condicao.isEmpty() ? base : ControleCadastro::ComCondicao(base, condicao),
                                                   QStringLiteral("CL_CODIGO")));
        if (!condicao.isEmpty())
            query.setParam(ParametroPesquisa, valor);
        // Clears any local index, so the rows keep the query's order by code.
        lista.setIndexFieldNames({});
        lista.open();
    };
    try {
        if (texto.trimmed().isEmpty()) {
            // A blank text lifts the filter and lists everything in the base query.
            abrir({}, {});
            m_cadastro.lblFiltro.clear();
            m_cadastro.filtroAtivo = false;
        } else {
            const PesquisaRapida p = MontarPesquisaCliente(texto);
            // Relies on the description written by MontarPesquisaCliente: changing its "Nome"
            // prefix would turn off the second attempt below.
            const bool porNome = p.descricao.startsWith(QLatin1String("Nome"));
            try {
                abrir(p.condicao.trimmed(), p.parametros.first().second);
            } catch (const ErroBanco &erro) {
                // Only a name search gets a second attempt; code and document searches, and error
                // -902, go on to the outer handler.
                if (!porNome || erro.codigo() == -902)
                    throw;
                // CONTAINING ignores case and looks for plain text, so it takes the text as typed,
                // without the pattern or the upper case.
                abrir(QStringLiteral("(CL_NOME CONTAINING :%1)").arg(ParametroPesquisa), texto);
            }
            m_cadastro.lblFiltro = p.descricao;
            m_cadastro.filtroAtivo = true;
        }
    } catch (const std::exception &erro) {
        // The label and flag are reset together with the closed list, so no filter is shown as
        // active after a failure.
        m_cadastro.lblFiltro.clear();
        m_cadastro.filtroAtivo = false;
        lista.close();
        m_cadastro.reportarErroFiltro(erro, {});
    }
    // Runs after success and failure alike, since both can change the filter's label and flag.
    if (m_cadastro.filtroMudou)
        m_cadastro.filtroMudou();
    return lista.isActive() ? lista.recordCount() : -1;
}
