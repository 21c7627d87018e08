/*
 * Runs a list of titles through one Baixa object, which closes, deletes or settles each of them.
 * Processar reads a title, decides whether it may change, asks the user and the provider where
 * needed, and then applies the change, repeating it after a database conflict. Aplicar does the
 * work of the chosen action; for a settlement, Liquidar also settles the receipt or instalment and
 * posts the amount. The results of the current title pass from Aplicar to the closing messages
 * through member fields. Processar ends the title's transaction before showing a message, so a
 * dialog left open does not keep it waiting.
 */
#include "collection/BaixaManual.h"

#include "collection/CancelamentoProvedor.h"
#include "collection/QuitacaoTitulos.h"
#include "common/data/ChaveNossoNumero.h"
#include "common/data/ExclusaoSite.h"
#include "common/data/SituacaoTitulo.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/EsperaTrava.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"
#include "platform/ui/Dialogos.h"

#include <stdexcept>

namespace {

// Counts the first try too: a conflict on tries 1 and 2 is repeated, one on try 3 is reported.
constexpr int Tentativas = 3;
const QString TituloJanela = QStringLiteral("Cobrança Bancária - Baixa Manual");

// What the run needs of a title's row, copied out because the row itself is dropped or handed over
// while these values are still in use.
struct Titulo
{
    ChaveTitulo chave;
    QString nossoNumero;  // as stored
    QString situacao, remessaNome, origem;
    QVariant situacaoLida;  // as stored, for the change's condition
    int locacao = 0;
    int contaReceber = 0;
    Currency documentoValor;
};

Titulo DoLido(const ChaveTitulo &chave, const TituloLido &lido)
{
    Titulo t;
    t.chave = chave;
    t.nossoNumero = lido.valor(QStringLiteral("RM_NOSSONUMERO")).toString();
    // The raw value is kept beside the trimmed one: a state stored with trailing spaces still
    // compares as its plain word, while the update's condition carries exactly what was read.
    t.situacaoLida = lido.valor(QStringLiteral("RM_SITUACAO"));
    t.situacao = t.situacaoLida.toString().trimmed();
    t.remessaNome = lido.texto(QStringLiteral("RM_REMESSANOME"));
    t.origem = lido.texto(QStringLiteral("RM_ORIGEM"));
    t.locacao = lido.valor(QStringLiteral("RM_LOCACAO")).toInt();
    t.contaReceber = lido.valor(QStringLiteral("RM_CONTARECEBER")).toInt();
    t.documentoValor = Currency::fromVariant(lido.valor(QStringLiteral("RM_DOCUMENTOVALOR")));
    return t;
}

// A refusal said to the user; `parar` ends the run.
struct Recusa
{
    // Without a title the window's own is used (Dizer), and by default the run goes on.
    Recusa(const QString &m, const QString &t = {}, bool p = false) : mensagem(m), titulo(t), parar(p) {}
    QString mensagem;
    QString titulo;
    bool parar = false;
};

// Serves a whole run, one title at a time. It keeps references to the connection and the request,
// so both must outlive it.
class Baixa
{
public:
    // The workstation's wait limit is read once for the run.
    Baixa(const QSqlDatabase &db, const PedidoBaixa &p) : m_db(db), m_p(p), m_espera(EsperaTrava()), m_site(db) {}

    ResultadoBaixa r;

    // False when the run must stop.
    bool Processar(const ChaveTitulo &chave)
    {
        // Read in the title's own transaction: a title that needs neither a
        // question nor the provider is changed in it at once; otherwise the
        // transaction ends before either and a new one is begun after them.
        std::optional<Transacao> transacao(std::in_place, m_db, m_espera);
        // This row is valid for the transaction it was read in. Wherever that transaction ends
        // early and the title still goes on, the row is dropped too, and Liquidar reads it again.
        std::optional<TituloLido> linha = TituloLido::Ler(m_db, chave);
        if (!linha) {
            transacao.reset();
            Dizer({QStringLiteral("Título \"%1\" da conta %2 não encontrado.").arg(chave.nossoNumero).arg(chave.conta)});
            return true;
        }
        const Titulo t = DoLido(chave, *linha);
        // Skipped without a message and without counting in `feitos`; the open transaction ends
        // unused on return.
        if (m_p.filtrados && (t.situacao == u"LIQUIDADO" || t.situacao == u"BAIXADOMAN"))
            return true;
        // Only writing off and settling are checked against the title's state; deletion goes on to
        // the state condition of its own statement.
        if (m_p.acao != AcaoBaixa::Excluir
            && DecidirMovimentoTitulo(t.situacao, QString(),
                                      m_p.acao == AcaoBaixa::Liquidar ? MovimentoTitulo::QuitacaoManual : MovimentoTitulo::BaixaManual)
                   != DecisaoTitulo::Permitido) {
            transacao.reset();
            Dizer({t.situacao == u"BAIXADOMAN"
                       ? QStringLiteral("O título \"%1\" já está baixado manualmente.").arg(t.nossoNumero.trimmed())
                       : QStringLiteral("O título \"%1\" está na situação %2: não pode ser baixado nem liquidado novamente.")
                             .arg(t.nossoNumero.trimmed(), t.situacao)});
            return true;
        }
        const QDate data = m_p.filtrados ? Relogio::Hoje() : m_p.dataPagamento;
        const Currency valor = m_p.filtrados ? t.documentoValor : m_p.valorPago;
        QString origem = t.origem;
        // Only a selected title gets a default origin. In a filtered run an empty origin stays
        // empty, and Liquidar treats it as an instalment, as it does with everything other than
        // "LOCACAO".
        if (m_p.acao == AcaoBaixa::Liquidar && origem.isEmpty() && !m_p.filtrados) {
            origem = QStringLiteral("CONTA REC");
            if (t.locacao > 0) {
                // The question may stay unanswered for long, so the transaction and its row are
                // given up first; the loop below begins a new one.
                transacao.reset();
                linha.reset();
                if (Dialogos::MessageBox(QStringLiteral("Atenção, o título selecionádo não possui origem.\r\n\r\nEste título refere-se a cobrança "
                                                        "mensal do aluguél da locação %1?")
                                             .arg(t.locacao),
                                         TituloJanela, Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
                    == Dialogos::Sim)
                    origem = QStringLiteral("LOCACAO");
            }
        }

        CancelamentoTitulo cancelamento;
        // Done once, before the loop, so that repeating a conflicting change does not call the
        // provider again.
        if (t.remessaNome == RemessaProvedor) {
            transacao.reset();
            linha.reset();
            cancelamento = CancelarTituloNoProvedor(m_db, t.chave, t.remessaNome);
            // The title has not been touched yet, so there is nothing to undo here.
            if (cancelamento.recusado) {
                Dialogos::MessageBox(cancelamento.mensagem, TituloJanela, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
                return false;
            }
        }
        // Each try works in its own transaction. `t` is not read again between tries: if another
        // station changed the title's state meanwhile, the condition in Alterar matches no row and
        // the user is told, instead of that change being overwritten.
        for (int tentativa = 1;; ++tentativa) {
            std::optional<Recusa> recusa;
            try {
                // The first try still has the reading transaction when neither the question nor
                // the provider came between; then `linha` is passed on and a second read is saved.
                if (!transacao)
                    transacao.emplace(m_db, m_espera);
                recusa = Aplicar(t, origem, data, valor, linha ? &*linha : nullptr);
                // Liquidar moves the row's content away, so it must not be used after this call.
                linha.reset();
                if (!recusa) {
                    // Inside the try, so a database error raised by the commit is handled like one
                    // from the change itself. The count and the critics follow it and so cover
                    // stored titles only.
                    transacao->commit();
                    transacao.reset();
                    ++r.feitos;
                    r.criticas << m_criticas;
                    Avisar(t);
                    return true;
                }
            } catch (const Razao::LancamentoRecusado &e) {
                // The transaction is still open at this point; the reset after the handlers undoes
                // what the title had changed so far. This refusal is not repeated, and it stops
                // the run.
                recusa = Recusa{QStringLiteral("Título \"%1\": %2").arg(t.nossoNumero.trimmed(), e.mensagem()), QStringLiteral("Erro (Gravar)"),
                                true};
            } catch (const ErroBanco &e) {
                // Must be emptied before the next try, which begins a new transaction only when it
                // finds none.
                transacao.reset();
                linha.reset();
                if (e.conflito() && tentativa < Tentativas)
                    continue;
                RegistrarRecusaBanco(QStringLiteral("Baixa manual do título"), e);
                // An exhausted wait concerns this title alone, so the run goes on to the next one;
                // other database errors stop it.
                recusa = Recusa{e.esperaEsgotada() ? EsperaEsgotada(QStringLiteral("Título \"%1\"").arg(t.nossoNumero.trimmed()),
                                                                    QStringLiteral("este título"))
                                                         .mensagem()
                                                   : QStringLiteral("Não foi possível alterar o título \"%1\": %2")
                                                         .arg(t.nossoNumero.trimmed(), e.mensagem()),
                                QStringLiteral("Erro (Gravar)"), !e.esperaEsgotada()};
            }
            // Reached by every refusal. Ending the transaction uncommitted takes back partial
            // work, such as a title already marked whose receipt could not be settled.
            transacao.reset();
            // The provider's cancellation is outside the transaction and is not taken back with
            // it, so the user must learn that the two sides now differ.
            if (cancelamento.chamado)
                recusa->mensagem += QStringLiteral("\r\n\r\nA cobrança já foi cancelada no Pixapay; o título não foi alterado.");
            Dizer(*recusa);
            return !recusa->parar;
        }
    }

    // A refusal that stops the run shows the error icon, one that lets it go on the warning icon.
    void Dizer(const Recusa &recusa)
    {
        Dialogos::MessageBox(recusa.mensagem, recusa.titulo.isEmpty() ? TituloJanela : recusa.titulo,
                             Dialogos::MB_OK | (recusa.parar ? Dialogos::MB_ICONERROR : Dialogos::MB_ICONWARNING));
    }

private:
    // The reason recorded with a title in the website's queue, worded by the kind of run.
    QString Site(const char *selecionado, const char *filtrados) const
    {
        return QString::fromLatin1(m_p.filtrados ? filtrados : selecionado) + QStringLiteral(" - Frm_Boletos_BaixaManual");
    }

    // The title's change, only while it is in the state read.
    bool Alterar(const Titulo &t, const QVariantMap &colunas) const
    {
        // Zero rows means that the title was deleted or its state changed since it was read.
        return EscritaLinha(m_db).Atualizar(QStringLiteral("REMESSA"), colunas, Chave(t), Anterior(t)) == 1;
    }

    // Uses the number as stored rather than the one in the request, so that the column is matched
    // by its own value.
    static QVariantMap Chave(const Titulo &t)
    {
        return {{QStringLiteral("RM_CONTA"), t.chave.conta}, {QStringLiteral("RM_NOSSONUMERO"), t.nossoNumero}};
    }

    static QList<ValorAnterior> Anterior(const Titulo &t) { return {{QStringLiteral("RM_SITUACAO"), t.situacaoLida}}; }

    // Does not stop the run: the remaining titles do not depend on this one.
    Recusa Mudou(const Titulo &t) const
    {
        return {QStringLiteral("O título \"%1\" foi alterado em outra estação de trabalho. Consulte-o novamente.").arg(t.nossoNumero.trimmed())};
    }

    // `linha`: the title's row read in this transaction, when it was; it is
    // taken over (the caller drops it after).
    std::optional<Recusa> Aplicar(const Titulo &t, const QString &origem, const QDate &data, const Currency &valor, TituloLido *linha)
    {
        // Cleared on each call, since a previous title or a failed try may have left values that
        // Avisar would report as this title's.
        m_criticas.clear();
        m_recibo = 0;
        m_parcela.reset();
        m_parcelaFalhou = false;
        m_origem = origem;
        switch (m_p.acao) {
        case AcaoBaixa::Baixar:
            // Writing off changes the title alone: no receipt or instalment is settled and nothing
            // is posted.
            if (!Alterar(t, {{QStringLiteral("RM_SITUACAO"), QStringLiteral("BAIXADOMAN")},
                             {QStringLiteral("RM_ENVIADOSITE"), QStringLiteral("N")},
                             {QStringLiteral("RM_DATAPGTO"), data},
                             {QStringLiteral("RM_VALORPAGO"), valor.toVariant()}}))
                return Mudou(t);
            // Queued only after the update matched, so a title changed elsewhere leaves no entry.
            m_site.Incluir(t.nossoNumero, QString(), Site("BOLETO BAIXADOMAN", "BOLETO BAIXADOMANUALMENTE"));
            Ocorrencia(t);
            return std::nullopt;
        case AcaoBaixa::Excluir: {
            // Frees the instalment from the slip about to disappear. If the delete below then
            // finds the title changed, the refusal undoes this mark as well. A title without an
            // instalment is simply deleted.
            if (t.origem == u"CONTA REC") {
                if (const auto parcela = ParcelaDoTitulo(m_db, t.chave)) {
                    EscritaLinha(m_db).Atualizar(QStringLiteral("CONTASRECEBERPARC"), {{QStringLiteral("CP_BOLETOGERADO"), QStringLiteral("N")}},
                                                 {{QStringLiteral("CP_CONTA"), t.contaReceber}, {QStringLiteral("CP_PARCELA"), *parcela}});
                }
            }
            EscritaLinha escrita(m_db);
            if (escrita.Excluir(QStringLiteral("REMESSA"), Chave(t), Anterior(t)) != 1)
                return Mudou(t);
            // The items go only after the title's own row did, as only that row carries the state
            // condition.
            escrita.Executar(QStringLiteral("delete from REMESSAITEM where %1").arg(CondicaoChaveTitulo(QStringLiteral("RI_CONTA"), QStringLiteral("RI_NOSSONUMERO"))),
                             {{QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t.chave)}});
            m_site.Incluir(t.nossoNumero, QString(), Site("BOLETO BAIXADOMAN E EXCLUIDO", "BOLETO BAIXADOMANUALMENTE E EXCLUIDO"));
            return std::nullopt;
        }
        case AcaoBaixa::Liquidar:
            return Liquidar(t, data, valor, linha);
        }
        return std::nullopt;
    }

    // Marks the title first, then settles what it collects, then posts. The conditional update
    // comes first so that a title changed elsewhere is refused before any receipt or instalment is
    // touched.
    std::optional<Recusa> Liquidar(const Titulo &t, const QDate &data, const Currency &valor, TituloLido *linha)
    {
        // Read once in this transaction; the routines below take the row with this change applied.
        std::optional<TituloLido> lido = linha ? std::optional<TituloLido>(std::move(*linha)) : TituloLido::Ler(m_db, t.chave);
        QVariantMap colunas{{QStringLiteral("RM_SITUACAO"), QStringLiteral("BAIXADOMAN")},
                            {QStringLiteral("RM_ENVIADOSITE"), QStringLiteral("N")},
                            {QStringLiteral("RM_RECIBOBAIXAMANUAL"), QStringLiteral("S")},
                            {QStringLiteral("RM_DATAPGTO"), data},
                            {QStringLiteral("RM_VALORPAGO"), valor.toVariant()}};
        // An origin chosen in Processar is stored together with the settlement; an unchanged one
        // is left out of the update.
        if (m_origem != t.origem)
            colunas.insert(QStringLiteral("RM_ORIGEM"), m_origem);
        // No row at all means the title was deleted after Processar read it, which is told like
        // any other change.
        if (!lido || !Alterar(t, colunas))
            return Mudou(t);
        // Taken before the row receives the new columns, because settling the receipt needs the
        // state the title had until now.
        const EstadoTitulo antes = lido->estado();
        lido->Alterar(colunas);
        // Any refusal below undoes the title's whole transaction (Processar).
        const LidosQuitacao lidos{&*lido, &m_contas, true};
        if (m_origem == u"LOCACAO") {
            const ResultadoQuitacaoTitulo q = QuitarReciboDoTitulo(m_db, t.chave, antes, lidos);
            // Kept even when the receipt is refused, but Processar passes critics on only after a
            // commit, so those of a refused title are dropped.
            m_criticas = q.criticas;
            if (!q.quitado())
                return Recusa{q.mensagem, q.tituloMensagem, q.recusa == RecusaQuitacao::Banco};
            m_recibo = q.recibo;
        } else {
            // With no instalment found, a default result stands in and the title goes on to the
            // check for a missing instalment.
            m_parcela = ParcelaDoTitulo(m_db, t.chave, &*lido);
            const ResultadoQuitacaoTitulo q =
                m_parcela ? QuitarParcelaDoTitulo(m_db, t.contaReceber, *m_parcela, data, valor) : ResultadoQuitacaoTitulo{};
            // These refusals undo the title in both kinds of run, but only the database one stops
            // the run.
            if (q.recusa == RecusaQuitacao::JaQuitado || q.recusa == RecusaQuitacao::Banco || q.recusa == RecusaQuitacao::OutraEstacao)
                return Recusa{q.mensagem, q.tituloMensagem, q.recusa == RecusaQuitacao::Banco};
            // Left here are a missing instalment and the other refusals. A filtered run stops and
            // undoes the title; for a selected one the title is still marked and posted, and
            // Avisar asks the user to settle the instalment by hand.
            if (!m_parcela || !q.quitado()) {
                // The money still came in: posted, the instalment left to the user.
                if (m_p.filtrados)
                    return Recusa{QStringLiteral("Não foi possível quitar a parcela referente ao título \"%1\".").arg(t.nossoNumero.trimmed()),
                                  {}, true};
                // Said once the title's transaction has ended.
                m_parcelaFalhou = true;
            }
        }
        LancamentoTitulo l;
        l.livro = m_p.livro;
        // Zero means that no receipt was settled, and the field is then left unset. The instalment
        // is passed even when its own settlement failed.
        if (m_recibo)
            l.recibo = m_recibo;
        l.parcela = m_parcela;
        // Comes last, with the receipt or instalment already dealt with. An exception from here
        // leaves through Processar, which undoes the mark and the settlement too.
        LancarTituloQuitado(m_db, t.chave, l, lidos);
        m_site.Incluir(t.nossoNumero, QString(), QStringLiteral("BOLETO BAIXADOMANUALMENTE E QUITADO RECIBO - Frm_Boletos_BaixaManual"));
        Ocorrencia(t);
        return std::nullopt;
    }

    void Ocorrencia(const Titulo &t) const
    {
        if (!m_p.ocorrenciaBaixa || t.remessaNome.isEmpty())
            return;
        // Occurrences are numbered per title: the first gets coalesce(null, 0) + 1 = 1, and after
        // 1 and 2 comes 3.
        EscritaLinha(m_db).Executar(
            QStringLiteral("insert into REMESSAOCORRENCIA (RO_CONTA, RO_NOSSONUMERO, RO_CODIGO, RO_OCORRENCIA, RO_ENVIADO, RO_DATA) "
                           "values (:PCONTA, :PNOSSO, (select coalesce(max(RO_CODIGO), 0) + 1 from REMESSAOCORRENCIA where RO_CONTA = :PCONTA2 "
                           "and RO_NOSSONUMERO = :PNOSSO2), 'TOREMESSABAIXAR', 'N', :PHOJE)"),
            // By the key's own columns: occurrences carry the title's number as stored.
            {{QStringLiteral("PCONTA"), t.chave.conta},
             {QStringLiteral("PCONTA2"), t.chave.conta},
             {QStringLiteral("PNOSSO"), t.nossoNumero},
             {QStringLiteral("PNOSSO2"), t.nossoNumero},
             {QStringLiteral("PHOJE"), Relogio::Hoje()}});
    }

    // "Selecionado" says what was settled; critics are shown by the window instead.
    void Avisar(const Titulo &t)
    {
        // Tested before the return below, so the warning appears even when other conditions
        // silence the success messages.
        if (m_parcelaFalhou)
            Dialogos::MessageBox(QStringLiteral("Não foi possível quitar a parcela referente ao título selecionado.\r\n\r\nSerá necessário "
                                                "fazer a quitação desta parcela manualmente."),
                                 TituloJanela, Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        // Only a selected settlement without critics is confirmed by a message; a filtered run
        // would otherwise stop at a dialog for each title.
        if (m_p.filtrados || m_p.acao != AcaoBaixa::Liquidar || !m_criticas.isEmpty())
            return;
        if (m_origem == u"LOCACAO")
            Dialogos::MessageBox(QStringLiteral("Recibo da Locação %1 quitado com sucesso.").arg(t.locacao), TituloJanela,
                                 Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        else if (m_parcela && !m_parcelaFalhou)
            Dialogos::MessageBox(QStringLiteral("Parcela Quitada com Sucesso.\r\n\r\nCódigo da Conta - %1\r\nParcela - %2")
                                     .arg(t.contaReceber)
                                     .arg(*m_parcela),
                                 TituloJanela, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }

    const QSqlDatabase &m_db;
    const PedidoBaixa &m_p;
    const std::chrono::seconds m_espera;
    // The website's settings and the accounts' are read once for the run.
    FilaExclusaoSite m_site;
    // Shared by the settling and posting routines through a pointer, from one title to the next.
    ContasQuitacao m_contas;
    // From here on the fields describe the title in progress; Aplicar sets them again on every
    // try.
    QStringList m_criticas;
    QString m_origem;
    int m_recibo = 0;
    std::optional<int> m_parcela;
    bool m_parcelaFalhou = false;
};

} // namespace

bool PodeAlterarTitulos()
{
    // Only the exact value "C" blocks; an empty or different one lets the user go on.
    if (DireitosUsuario::Flag(QStringLiteral("US_OPCOBBANCO")) != u"C")
        return true;
    Dialogos::MessageBox(QStringLiteral("Desculpe mas você não tem permissão para alterar os títulos.\rConsulte o usuário administrador do sistema."),
                         QStringLiteral("Atenção"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    return false;
}

ResultadoBaixa BaixarTitulos(const QSqlDatabase &db, const PedidoBaixa &pedido, InterlocutorBaixa &interlocutor)
{
    Baixa baixa(db, pedido);
    if (!PodeAlterarTitulos()) {
        baixa.r.interrompido = true;
        return baixa.r;
    }
    const int total = int(pedido.titulos.size());
    for (int i = 0; i < total; ++i) {
        // Asked between titles only, so a cancellation does not leave one half done, and titles
        // already committed stay changed.
        if (interlocutor.Cancelado()) {
            baixa.r.interrompido = true;
            Dialogos::MessageBox(QStringLiteral("BAIXA MANUAL INTERROMPIDA COM SUCESSO."), TituloJanela, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
            return baixa.r;
        }
        interlocutor.Progresso(i + 1, total);
        // Processar has already told the reason. With several titles the position is added: a stop
        // at index 2 of 5 reads "3 de 5".
        if (!baixa.Processar(pedido.titulos.at(i))) {
            baixa.r.interrompido = true;
            if (total > 1)
                Dialogos::MessageBox(QStringLiteral("A baixa parou no título \"%1\" (%2 de %3). Os títulos anteriores foram baixados.")
                                         .arg(pedido.titulos.at(i).nossoNumero)
                                         .arg(i + 1)
                                         .arg(total),
                                     TituloJanela, Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
            return baixa.r;
        }
    }
    return baixa.r;
}
