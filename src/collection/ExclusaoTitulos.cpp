/*
 * Deletes stored titles, singly, by remittance file or by filter, and can take back an account's
 * last remittance file. The four deleting entry points check PodeAlterarTitulos first and ask for
 * confirmation before they write. Titles are read through Ler into Titulo rows and handed to
 * Remover, which cancels the provider's charge and then deletes the rows in one transaction per
 * title, so a run that stops keeps what it already deleted. ExcluirUltimaRemessa deletes no title:
 * it clears the file name on them. Which file is the last one is read from the titles themselves,
 * so it has to be asked before they change.
 */
#include "collection/ExclusaoTitulos.h"

#include "collection/BaixaManual.h"
#include "collection/CancelamentoProvedor.h"
#include "collection/QuitacaoTitulos.h"
#include "common/data/ChaveNossoNumero.h"
#include "common/data/ContaCobranca.h"
#include "common/data/ExclusaoSite.h"
#include "common/library/EsperaTrava.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"
#include "platform/ui/Dialogos.h"

#include <stdexcept>

namespace ExclusaoTitulos {
namespace {

const QString TituloExclusao = QStringLiteral("Atenção (Exclusão)");
const QString TituloCobranca = QStringLiteral("Cobrança Bancária");

// What a deletion needs of a title, read once before anything is written. The our-number is held
// twice: trimmed inside chave for lookups and messages, and untouched in nossoNumero for the
// delete that matches the column itself.
struct Titulo
{
    ChaveTitulo chave;
    QString nossoNumero;  // as stored
    QString remessaNome, origem;
    int contaReceber = 0;
};

// Only an explicit yes counts; any other result of the dialog is a no, so callers simply return on
// false.
bool Perguntar(const QString &texto)
{
    return Dialogos::MessageBox(texto, TituloCobranca, Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION) == Dialogos::Sim;
}

void Avisar(const QString &texto, const QString &titulo = TituloExclusao, unsigned icone = Dialogos::MB_ICONINFORMATION)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | icone);
}

// The condition goes into the SQL text, so it must be built from fixed column names and parameter
// names; what the user typed comes in through valores. The rows are copied into a list and the
// query is finished before the caller starts deleting from the same table. The order, account and
// then our-number key, is also the order of deletion.
QList<Titulo> Ler(const QSqlDatabase &db, const QString &condicao, const QVariantMap &valores)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select RM_CONTA, RM_NOSSONUMERO, RM_REMESSANOME, RM_ORIGEM, RM_CONTARECEBER from REMESSA where %1 order by RM_CONTA, %2")
                 .arg(condicao, ChaveNossoNumeroSql(QStringLiteral("RM_NOSSONUMERO"))));
    for (auto v = valores.cbegin(); v != valores.cend(); ++v)
        q.setParam(v.key(), v.value());
    QList<Titulo> titulos;
    for (q.open(); !q.eof(); q.next()) {
        Titulo t;
        t.nossoNumero = q.asString(QStringLiteral("RM_NOSSONUMERO"));
        // The trimmed number makes the key, while t.nossoNumero keeps any padding, so that the
        // delete in Remover finds the row by equality.
        t.chave = {q.asInteger(QStringLiteral("RM_CONTA")), t.nossoNumero.trimmed()};
        t.remessaNome = q.asString(QStringLiteral("RM_REMESSANOME")).trimmed();
        t.origem = q.asString(QStringLiteral("RM_ORIGEM")).trimmed();
        t.contaReceber = q.asInteger(QStringLiteral("RM_CONTARECEBER"));
        titulos << t;
    }
    return titulos;
}

// The title is matched by its our-number key on both sides, the SQL expression for the column and
// ChaveNossoNumero for the argument, not by the raw text.
std::optional<Titulo> LerTitulo(const QSqlDatabase &db, const ChaveTitulo &chave)
{
    try {
        const QList<Titulo> t = Ler(db, QStringLiteral("RM_CONTA = :PCONTA and %1 = :PCHAVE").arg(ChaveNossoNumeroSql(QStringLiteral("RM_NOSSONUMERO"))),
                                    {{QStringLiteral("PCONTA"), chave.conta}, {QStringLiteral("PCHAVE"), ChaveNossoNumero(chave.nossoNumero)}});
        return t.isEmpty() ? std::nullopt : std::optional<Titulo>(t.first());
    } catch (const std::invalid_argument &) {
        // A number that cannot be turned into a key is treated as no title found, so the callers
        // need just one test for a missing or unusable selection.
        return std::nullopt;
    }
}

// One title out: the provider's charge first, then its rows in one
// transaction. False when the deletion must stop.
bool Remover(const QSqlDatabase &db, const Titulo &t)
{
    // This runs before the transaction opens, because a refusal must leave the rows untouched: the
    // title stays on record as long as the provider keeps its charge.
    const CancelamentoTitulo c = CancelarTituloNoProvedor(db, t.chave, t.remessaNome);
    if (c.recusado) {
        Avisar(c.mensagem, TituloCobranca, Dialogos::MB_ICONERROR);
        return false;
    }
    try {
        Transacao transacao(db, EsperaTrava());
        EscritaLinha escrita(db);
        // Only titles that came from a receivable have an installment to release. Its flag goes
        // back to "N" in the same transaction as the delete, so the installment and the title
        // cannot disagree. When no installment is found, the deletion goes on without this step.
        if (t.origem == u"CONTA REC") {
            if (const auto parcela = ParcelaDoTitulo(db, t.chave))
                escrita.Atualizar(QStringLiteral("CONTASRECEBERPARC"), {{QStringLiteral("CP_BOLETOGERADO"), QStringLiteral("N")}},
                                  {{QStringLiteral("CP_CONTA"), t.contaReceber}, {QStringLiteral("CP_PARCELA"), *parcela}});
        }
        // Items go before their title, and are matched through the title key rather than the
        // stored text.
        escrita.Executar(QStringLiteral("delete from REMESSAITEM where %1").arg(CondicaoChaveTitulo(QStringLiteral("RI_CONTA"), QStringLiteral("RI_NOSSONUMERO"))),
                         {{QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t.chave)}});
        // Uses the number as stored, not the trimmed one in chave, since this is a plain
        // comparison with the column.
        escrita.Excluir(QStringLiteral("REMESSA"), {{QStringLiteral("RM_CONTA"), t.chave.conta}, {QStringLiteral("RM_NOSSONUMERO"), t.nossoNumero}});
        // Written before the commit, so that the record of the deletion goes in together with the
        // deletion itself.
        IncluirExclusaoSite(db, t.nossoNumero, QString(), QStringLiteral("BOLETO EXCLUIDO - FRM_COBRANCABANCARIA"));
        transacao.commit();
    } catch (const ErroBanco &e) {
        RegistrarRecusaBanco(QStringLiteral("Exclusão do título"), e);
        // A lock wait that ran out gets its own message about the title being in use; other
        // database errors show the bank's own text.
        QString texto = e.esperaEsgotada()
                            ? EsperaEsgotada(QStringLiteral("Título \"%1\"").arg(t.chave.nossoNumero), QStringLiteral("este título")).mensagem()
                            : QStringLiteral("Não foi possível excluir o título \"%1\": %2").arg(t.chave.nossoNumero, e.mensagem());
        // The provider's cancellation lies outside the transaction and is not undone by a database
        // error. The user has to know that the charge is gone while the title is still listed.
        if (c.chamado)
            texto += QStringLiteral("\r\n\r\nA cobrança já foi cancelada no Pixapay; o título não foi excluído.");
        Avisar(texto, QStringLiteral("Erro (Gravar)"), Dialogos::MB_ICONERROR);
        return false;
    }
    return true;
}

// Removes titles in order; a stop says how far it got.
int RemoverTodos(const QSqlDatabase &db, const QList<Titulo> &titulos)
{
    // The result carries both the count and whether the run finished: a full run returns feitos, a
    // stopped one returns -feitos - 1. Stopping at the fourth title gives -4, and stopping at the
    // first gives -1, which a plain negated count would turn into 0, the same as an empty run.
    int feitos = 0;
    for (const Titulo &t : titulos) {
        // Remover has already told the user why it failed; the message here only adds how far a
        // run of several titles got. The titles before the stop were committed one by one and stay
        // deleted.
        if (!Remover(db, t)) {
            if (titulos.size() > 1)
                Avisar(QStringLiteral("A exclusão parou no título \"%1\": %2 de %3 título(s) excluído(s).")
                           .arg(t.chave.nossoNumero)
                           .arg(feitos)
                           .arg(titulos.size()),
                       TituloExclusao, Dialogos::MB_ICONWARNING);
            return -feitos - 1;
        }
        ++feitos;
    }
    return feitos;
}

// Undoes the encoding of RemoverTodos: -4 becomes 3, -1 becomes 0, and a result of zero or more is
// returned as it is.
int Feitos(int resultado)
{
    return resultado < 0 ? -resultado - 1 : resultado;
}

// The remittance row of a file of an account, with its number.
std::optional<int> SequencialRemessa(const QSqlDatabase &db, int conta, const QString &nome)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select max(RN_SEQUENCIAL) from REMESSANOME where RN_CONTA = :PCONTA and RN_NOMEARQ = :PNOME"));
    q.setParam(QStringLiteral("PCONTA"), conta);
    q.setParam(QStringLiteral("PNOME"), nome);
    q.open();
    // max() gives one row even when nothing matches, with a null value, so the test is for null
    // and not for the end of the query. Were there several rows of the same name, the highest
    // number counts.
    return q.value(0).isNull() ? std::nullopt : std::optional<int>(q.value(0).toInt());
}

// The file's row goes, and the account's file counter steps back when asked
// and it still gives the next number after this file's.
bool EncerrarRemessa(const QSqlDatabase &db, int conta, const QString &nome, bool voltar)
{
    // Must be read before the delete below, because the number is stored in the row that is about
    // to go.
    const std::optional<int> sequencial = SequencialRemessa(db, conta, nome);
    Transacao transacao(db, EsperaTrava());
    EscritaLinha(db).Executar(QStringLiteral("delete from REMESSANOME where RN_CONTA = :PCONTA and RN_NOMEARQ = :PNOME"),
                              {{QStringLiteral("PCONTA"), conta}, {QStringLiteral("PNOME"), nome}});
    // Short-circuits: the counter is not touched unless the step back was asked for and the file
    // had a number. False therefore also means "not asked", and the caller looks at its own flag
    // to tell the two apart.
    const bool voltou = voltar && sequencial && ContaCobranca::DevolverContadorCobranca(db, conta, QStringLiteral("COBRANCANUMARQ"), *sequencial);
    transacao.commit();
    return voltou;
}

// Either recusa is filled and the rest is empty, or sql and valores are ready for Ler. Callers
// must test recusa first, since an empty sql would leave a where clause with nothing in it.
struct CondicaoFiltro
{
    QString sql;
    QVariantMap valores;
    QString recusa;  // the fields are not usable: said and nothing runs
};

// Turns the chosen filter into a condition; opcao selects which of the filter's fields are read,
// and the others are ignored.
CondicaoFiltro Condicao(const FiltroExclusao &f)
{
    // Shared by the three date filters, which differ in column and message. Both ends are required
    // and both are included. A period with its ends swapped passes this test but matches no row,
    // so the run ends at the "no title found" message.
    const auto periodo = [&](const char *coluna, const QString &recusa) -> CondicaoFiltro {
        if (!f.de.isValid() || !f.ate.isValid())
            return {{}, {}, recusa};
        return {QStringLiteral("%1 between :PDE and :PATE").arg(QLatin1String(coluna)), {{QStringLiteral("PDE"), f.de}, {QStringLiteral("PATE"), f.ate}}, {}};
    };
    const QString naoCompletou = QStringLiteral("Não Foi Possível Completar este procedimento. \r\r");
    switch (f.opcao) {
    case 0:
        return periodo("RM_DOCUMENTODATA", naoCompletou + QStringLiteral("Por Favor, informe um período de emissão válida."));
    case 1:
        return periodo("RM_DATAVENCIMENTO", naoCompletou + QStringLiteral("Por Favor, informe um período de vencimento válido."));
    case 2:
        return periodo("RM_DATAPGTO", naoCompletou + QStringLiteral("Por Favor, informe um período de recebimento válido."));
    case 3:
        if (f.arquivo.trimmed().isEmpty())
            return {{}, {}, QStringLiteral("Por Favor, Informe um Código de Remessa  Válido. ")};
        // PCONTA is named in the condition but not given a value here: the filter has no account,
        // and ExcluirMultiplos adds it once ContaDoArquivo has found it. Without that the query
        // would run with a parameter missing.
        return {QStringLiteral("RM_REMESSANOME = :PARQUIVO and RM_CONTA = :PCONTA"), {{QStringLiteral("PARQUIVO"), f.arquivo.trimmed()}}, {}};
    case 4: {
        // Built ahead of the checks because an empty end and an end that has no valid key are
        // refused with the same text.
        const QString recusa = QStringLiteral("Por Favor, informe um período válido. \rPeríodo informado: De %1 Até %2.").arg(f.nossoNumeroDe, f.nossoNumeroAte);
        try {
            if (f.nossoNumeroDe.trimmed().isEmpty() || f.nossoNumeroAte.trimmed().isEmpty())
                return {{}, {}, recusa};
            // The range compares our-number keys, not stored text, with the same conversion on the
            // column and on both ends. ChaveNossoNumero throws on an unusable number, which the
            // catch below turns into the refusal.
            return {QStringLiteral("%1 between :PDE and :PATE").arg(ChaveNossoNumeroSql(QStringLiteral("RM_NOSSONUMERO"))),
                    {{QStringLiteral("PDE"), ChaveNossoNumero(f.nossoNumeroDe.trimmed())}, {QStringLiteral("PATE"), ChaveNossoNumero(f.nossoNumeroAte.trimmed())}},
                    {}};
        } catch (const std::invalid_argument &) {
            return {{}, {}, recusa};
        }
    }
    case 5:
        if (f.mesReferencia.trimmed().isEmpty())
            return {{}, {}, QStringLiteral("Por Favor, informe um mês de referência válido.")};
        return {QStringLiteral("RM_MESREF = :PMES"), {{QStringLiteral("PMES"), f.mesReferencia.trimmed()}}, {}};
    }
    // Reached when opcao is outside 0 to 5, so that an unselected filter is refused instead of
    // running without a condition.
    return {{}, {}, QStringLiteral("Escolha um filtro de exclusão.")};
}

// The account a file name belongs to; none when no account or more than one
// wrote a file of that name.
std::optional<int> ContaDoArquivo(const QSqlDatabase &db, const QString &nome)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select distinct RM_CONTA from REMESSA where RM_REMESSANOME = :PNOME"));
    q.setParam(QStringLiteral("PNOME"), nome);
    QList<int> contas;
    for (q.open(); !q.eof(); q.next())
        contas << q.value(0).toInt();
    // Exactly one account is required. If accounts 3 and 7 both have titles under this file name,
    // the result is empty and nothing is deleted, rather than one of them being picked.
    return contas.size() == 1 ? std::optional<int>(contas.first()) : std::nullopt;
}

} // namespace

// The last file is the one on the title with the highest our-number key among the account's titles
// that have a file, not the newest row of REMESSANOME. If title 101 is in file B and title 102 in
// file A, the answer is A. Titles carrying the provider's marker in place of a file name are
// skipped. Empty when the account has no such title.
QString UltimaRemessa(const QSqlDatabase &db, int conta)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 RM_REMESSANOME from REMESSA where RM_CONTA = :PCONTA and coalesce(trim(RM_REMESSANOME), '') <> '' "
                            "and RM_REMESSANOME <> :PPROVEDOR order by %1 desc")
                 .arg(ChaveNossoNumeroSql(QStringLiteral("RM_NOSSONUMERO"))));
    q.setParam(QStringLiteral("PCONTA"), conta);
    q.setParam(QStringLiteral("PPROVEDOR"), RemessaProvedor);
    q.open();
    return q.eof() ? QString() : q.value(0).toString().trimmed();
}

// Returns 1 or 0. The title is read again from the database before the question, so a selection
// that no longer exists gets a message and not a confirmation.
int ExcluirTitulo(const QSqlDatabase &db, const ChaveTitulo &chave)
{
    if (!PodeAlterarTitulos())
        return 0;
    const std::optional<Titulo> t = LerTitulo(db, chave);
    if (!t) {
        Avisar(QStringLiteral("Selecione um título para excluir."));
        return 0;
    }
    if (!Perguntar(QStringLiteral("Deseja realmente excluir o título '%1' ?\r\rAtenção, este procedimento é irreversível e deve ser realizado "
                                  "apenas se o título não foi enviado para o banco nem entregue ao cliente.")
                       .arg(t->chave.nossoNumero)))
        return 0;
    return Remover(db, *t) ? 1 : 0;
}

// Deletes every title of the selected title's file, within that title's account, since another
// account may use the same file name. The file's row in REMESSANOME and the account's counter are
// left alone, unlike the file filter of ExcluirMultiplos.
int ExcluirTitulosRemessa(const QSqlDatabase &db, const ChaveTitulo &chave)
{
    if (!PodeAlterarTitulos())
        return 0;
    const std::optional<Titulo> t = LerTitulo(db, chave);
    if (!t || t->remessaNome.isEmpty()) {
        Avisar(QStringLiteral("Selecione um título que possua remessa."));
        return 0;
    }
    const QString nome = t->remessaNome;
    if (!Perguntar(QStringLiteral("Deseja realmente excluir a remessa \"%1\" ?").arg(nome))
        || !Perguntar(QStringLiteral("Atenção, este processo é irreversível, tem certeza de que deseja excluir todos os títulos da remessa?")))
        return 0;
    const QList<Titulo> titulos = Ler(db, QStringLiteral("RM_REMESSANOME = :PNOME and RM_CONTA = :PCONTA"),
                                      {{QStringLiteral("PNOME"), nome}, {QStringLiteral("PCONTA"), t->chave.conta}});
    SqlQuery fora(db);
    // Counts titles that are no longer "ATIVO" for one more confirmation. The coalesce is needed
    // because a null status would otherwise compare as unknown and be left out of the count.
    fora.setSql(QStringLiteral("select count(*) from REMESSA where RM_REMESSANOME = :PNOME and RM_CONTA = :PCONTA and coalesce(RM_SITUACAO, '') <> 'ATIVO'"));
    fora.setParam(QStringLiteral("PNOME"), nome);
    fora.setParam(QStringLiteral("PCONTA"), t->chave.conta);
    fora.open();
    if (const int n = fora.value(0).toInt();
        n > 0 && !Perguntar(QStringLiteral("A remessa \"%1\" tem %2 título(s) que não estão mais ativos (confirmados, liquidados, baixados ou "
                                           "protestados).\rEles também serão excluídos. Deseja continuar?")
                                .arg(nome)
                                .arg(n)))
        return 0;
    const int r = RemoverTodos(db, titulos);
    // Shown after a complete run only; a stopped one has already been reported by Remover and
    // RemoverTodos.
    if (r >= 0)
        Avisar(QStringLiteral("Remessa \"%1\" excluída com sucesso.").arg(nome));
    return Feitos(r);
}

// Deletes the titles a filter selects. The file filter also resolves the account, removes the
// file's row and may step the account's counter back, in that order around the deletion. Returns
// how many titles were deleted, including when the run stopped early.
int ExcluirMultiplos(const QSqlDatabase &db, const FiltroExclusao &filtro)
{
    if (!PodeAlterarTitulos())
        return 0;
    CondicaoFiltro c = Condicao(filtro);
    if (!c.recusa.isEmpty()) {
        Avisar(c.recusa, TituloCobranca, Dialogos::MB_ICONWARNING);
        return 0;
    }
    const QString arquivo = filtro.arquivo.trimmed();
    std::optional<int> conta;
    bool voltar = false;
    if (filtro.opcao == 3) {
        conta = ContaDoArquivo(db, arquivo);
        if (!conta) {
            Avisar(QStringLiteral("Não Foi Possível Completar este procedimento. \rPor Favor, Informe um Código de Remessa  Válido. "), TituloCobranca,
                   Dialogos::MB_ICONWARNING);
            return 0;
        }
        // Completes the condition that Condicao left open for the file filter.
        c.valores.insert(QStringLiteral("PCONTA"), *conta);
        if (Perguntar(QStringLiteral("Deseja voltar ao código sequencial da remessa anterior?\r\rAtenção, certifique-se de que esta remessa não foi "
                                     "enviada ao banco. "))) {
            // Has to be decided now: once the file's titles are deleted, UltimaRemessa would name
            // an earlier file. The answer is kept in voltar and used after the deletion. A file
            // that is not the last one can still be deleted, just without moving the counter.
            if (arquivo != UltimaRemessa(db, *conta))
                Avisar(QStringLiteral("Não será possível retornar o sequencial do nosso número. \r Não é a última remessa gerada no sistema."),
                       TituloCobranca, Dialogos::MB_ICONWARNING);
            else
                voltar = true;
        }
    }
    if (!Perguntar(QStringLiteral("Deseja Realmente Baixar os títulos filtrados?\rProcesso Irreversível. \rAtenção, isso deverá ser feito apenas "
                                  "emergencialmente quando houver algum problema com o arquivo de retorno ou de geração de remessa.")))
        return 0;
    const QList<Titulo> titulos = Ler(db, c.sql, c.valores);
    if (titulos.isEmpty()) {
        Avisar(QStringLiteral("Nenhum título encontrado com o filtro informado."), TituloCobranca);
        return 0;
    }
    const int r = RemoverTodos(db, titulos);
    // A stopped run leaves titles that still carry the file name, so the file's row and the
    // counter must stay as they are.
    if (r < 0)
        return Feitos(r);
    if (filtro.opcao == 3) {
        // conta is set whenever the file filter gets this far, as the function returned earlier
        // without it. When the user did not ask for the step back, false is the expected result
        // and nothing is said about the counter.
        if (EncerrarRemessa(db, *conta, arquivo, voltar))
            Avisar(QStringLiteral("Sequencial de Remessa atualizado com sucesso."));
        else if (voltar)
            Avisar(QStringLiteral("O sequencial de remessa não foi alterado: outra remessa foi gerada depois desta."), TituloExclusao,
                   Dialogos::MB_ICONWARNING);
    } else {
        Avisar(QStringLiteral("Atenção,\rcaso o título excluído possuia remessa enviada ao banco, lembre-se de cancelar o título no site de seu banco."),
               TituloCobranca, Dialogos::MB_ICONWARNING);
    }
    // The list was not empty and the run was complete, so r is at least 1 and r < 2 selects the
    // singular text.
    Avisar(r < 2 ? QStringLiteral("Exclusão Efetuada Com Sucesso. \rFoi Excluido %1 título.").arg(r)
                 : QStringLiteral("Exclusão Efetuada Com Sucesso. \rForam Excluidos %1 títulos.").arg(r),
           TituloCobranca);
    return r;
}

// Takes back the account's last file without deleting titles: they lose the file name and count as
// unsent again. The selected title must belong to that file. Returns how many titles were
// released, whatever happens to the counter afterwards.
int ExcluirUltimaRemessa(const QSqlDatabase &db, const ChaveTitulo &chave)
{
    if (!PodeAlterarTitulos())
        return 0;
    if (!Perguntar(QStringLiteral("Selecione um registro pertencente a remessa que deseja excluir.\r\rProcedimento utilizado emergencialmente.\r\r"
                                  "Atenção, procedimento sem retorno ao estado atual. Deseja realmente excluir a remessa selecionada?")))
        return 0;
    const std::optional<Titulo> t = LerTitulo(db, chave);
    // Without a stored title the selection's own account is used, so the messages below can still
    // name that account's last file.
    const int conta = t ? t->chave.conta : chave.conta;
    const QString ultima = UltimaRemessa(db, conta);
    if (ultima.isEmpty()) {
        Avisar(QStringLiteral("Nenhuma remessa gerada para esta conta."), TituloCobranca);
        return 0;
    }
    const QString selecionada = t ? t->remessaNome : QString();
    // ultima is not empty at this point, so a title without a file, or no title at all, fails here
    // too and gets the first of the two messages.
    if (selecionada != ultima) {
        Avisar(selecionada.isEmpty()
                   ? QStringLiteral("Desculpe, a remessa selecionada não é a última remessa gerada no sistema.\r\r Remessa selecionada - 'Sem Remessa'"
                                    "       Última remessa gerada - %1.\r\rSomente a última remessa gerada no sistema poderá ser excluída.\r\r"
                                    "Por favor, selecione um título que possua remessa e tente novamente.")
                         .arg(ultima)
                   : QStringLiteral("Desculpe, a remessa selecionada não é a última remessa gerada no sistema.\r\r Remessa selecionada - %1     "
                                    "Última remessa gerada - %2.\r\rSomente a última remessa gerada no sistema poderá ser excluída.")
                         .arg(selecionada, ultima),
               TituloCobranca, Dialogos::MB_ICONWARNING);
        return 0;
    }
    // The titles unsent and the file's row gone together; the counter after.
    const std::optional<int> sequencial = SequencialRemessa(db, conta, ultima);
    int desfeitos = 0;
    try {
        Transacao transacao(db, EsperaTrava());
        EscritaLinha escrita(db);
        const QVariantMap chaveArquivo{{QStringLiteral("PCONTA"), conta}, {QStringLiteral("PNOME"), ultima}};
        // Clearing the name is what makes the titles unsent, and it also takes them out of
        // UltimaRemessa, so the next call finds the file before this one. The number of updated
        // rows is the function's result.
        desfeitos = escrita.Executar(QStringLiteral("update REMESSA set RM_REMESSANOME = '' where RM_CONTA = :PCONTA and RM_REMESSANOME = :PNOME"),
                                     chaveArquivo);
        escrita.Executar(QStringLiteral("delete from REMESSANOME where RN_CONTA = :PCONTA and RN_NOMEARQ = :PNOME"), chaveArquivo);
        transacao.commit();
    } catch (const ErroBanco &e) {
        RegistrarRecusaBanco(QStringLiteral("Exclusão da última remessa"), e);
        Avisar(QStringLiteral("Não foi possível excluir a remessa \"%1\": %2").arg(ultima, e.mensagem()), QStringLiteral("Erro (Gravar)"),
               Dialogos::MB_ICONERROR);
        // The commit was not reached, so no title is reported as released and the counter question
        // is not asked.
        return 0;
    }
    Avisar(QStringLiteral("Remessa excluída com sucesso."));
    // Asked after the first transaction has ended, so none is open while the dialog waits for the
    // user. Declining keeps the removal of the file and leaves the counter as it is.
    if (!Perguntar(QStringLiteral("Deseja voltar ao código sequencial da remessa excluída?\r\rAtenção, certifique-se de que esta remessa não foi "
                                  "enviada ao banco. ")))
        return desfeitos;
    // Read before the step back, for the message only. With 58 here the user sees 58 as the
    // previous value and 57 as the current one.
    const qint64 anterior = ContaCobranca::LerConfiguracao(db, conta, QStringLiteral("COBRANCANUMARQ")).toLongLong();
    Transacao transacao(db, EsperaTrava());
    // Uses the number read before the file's row was deleted. No number, or a counter that has
    // moved on since, leaves it unchanged and leads to the warning below.
    const bool voltou = sequencial && ContaCobranca::DevolverContadorCobranca(db, conta, QStringLiteral("COBRANCANUMARQ"), *sequencial);
    transacao.commit();
    if (voltou)
        Avisar(QStringLiteral("Sequencial de Remessa atualizado com sucesso. \r\rSEQUENCIAL\rAnterior: %1\rAtual: %2").arg(anterior).arg(anterior - 1));
    else
        Avisar(QStringLiteral("O sequencial de remessa não foi alterado: outra remessa foi gerada depois desta."), TituloExclusao,
               Dialogos::MB_ICONWARNING);
    return desfeitos;
}

} // namespace ExclusaoTitulos
