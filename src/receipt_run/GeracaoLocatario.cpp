/*
 * Builds tenant rent receipts in memory for a list of contracts and a span of reference months,
 * and reads the database rows the calculation needs. ExecutarRecibosLocatario reads settings,
 * settled lines, adjustments and entries in one transaction, closes it, then hands the plain
 * structures to GerarRecibosLocatario, which touches no database. There each contract gets its own
 * GeradorContrato, which turns month after month into receipt lines and appends finished receipts
 * and reasons to one shared result. The months loaded must cover the months generated, because a
 * month absent from the loaded data looks unsettled and without entries. The remaining functions
 * map a contract row to its structure and work out adjustment dates.
 */
#include "receipt_run/GeracaoLocatario.h"

#include "receipt_run/ExecucaoComum.h"
#include "receipt_run/RegrasMes.h"

#include "common/library/FuncoesData.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <algorithm>

namespace {

// Value of a flag column that is switched on; other content, including empty, counts as off in the
// comparisons below.
const QString S = QStringLiteral("S");

// The run over one contract: its receipts, reasons and description lines.
class GeradorContrato
{
public:
    // Apart from the fine rules, which are copied, the arguments are held by reference and must
    // outlive the object. The contract's own fine rules replace the agency's as a whole; the two
    // sets are not merged.
    GeradorContrato(const ParametrosExecucao &p, const DadosExecucao &d, const ConfiguracaoRecibos &cfg,
                    const ContratoRecibo &c, ResultadoExecucao &r)
        : m_p(p), m_d(d), m_cfg(cfg), m_c(c), m_r(r)
        , m_regras(c.multaPropria ? c.regrasMultaProprias : cfg.regrasMulta)
    {
    }

    // With mesAMes each month closes its own receipt; otherwise all months pile up in one receipt
    // headed by the last month. For 03/24, 04/24 and 05/24 that means up to three receipts, or a
    // single one with mesRef 05/24. An empty month list yields nothing.
    void gerar(const QStringList &meses)
    {
        iniciarRecibo();
        for (const QString &m : meses) {
            mes(m);
            if (m_p.mesAMes) {
                fecharRecibo(m);
                iniciarRecibo();
            }
        }
        if (!m_p.mesAMes && !meses.isEmpty())
            fecharRecibo(meses.last());
    }

private:
    // Line numbers restart at 1 for each receipt. The rent due date goes back to null, so a
    // receipt without a rent line has a null due date in its header and on its fee lines.
    void iniciarRecibo()
    {
        m_recibo = ReciboEmMemoria();
        m_contador = 0;
        m_multa = m_juros = Currency();
        m_vencimentoAluguel = QDate();
    }

    // An empty text from TextoMotivo means there is nothing to report, so no blank line gets into
    // the result.
    void motivo(const QString &codigo, const QString &mes, const QString &nome)
    {
        const QString linha = TextoMotivo(codigo, mes, nome, m_c.motivo);
        if (!linha.isEmpty())
            m_r.motivos.append(linha);
    }

    // Charges the rent or records why it was left out. The order of the tests sets which reason
    // wins: a settled month is reported as settled even if the contract is also rescinded. A month
    // that is not chargeable and has no end-of-lease date is skipped without a reason.
    void mes(const QString &m)
    {
        const bool quitado = m_d.alugueisQuitados.contains(Chave(m_c.codigo, m));
        const bool cobravel = MesCobravelLocatario(m_c, m_cfg, m, m_p.mesAMes);
        if (!quitado && cobravel && !m_c.rescindido)
            aluguel(m);
        else if (quitado)
            motivo(QStringLiteral("RECIBO_QUITADO_LOC"), m, m_c.nomeLocatario);
        else if (m_c.rescindido)
            motivo(QStringLiteral("RECIBO_RESCINDIDO"), m, m_c.nomeLocatario);
        else if (m_c.fimLocacao.isValid())
            motivo(QStringLiteral("LOCACAO_ENCERREDA_LOC"), m, m_c.nomeLocatario);
        // Entries and scheduled instalments are handled whatever happened to the rent, so a month
        // with settled rent can still produce a receipt for its other charges.
        lancamentos(m);
        programados(m);
    }

    // Fine and interest of the item being built, kept for its description lines.
    void multaJuros(ItemRecibo &item)
    {
        // Takes the item's type, due date and amount paid, so these must be set before the call.
        // The amount paid is replaced by the result, and callers that need the earlier figure have
        // to keep it themselves.
        const ResultadoMulta mj = CalcularMultaJuros(item.tipo, item.vencimento, item.valorPago, m_regras, m_p.pagamento,
                                                     m_cfg.multaLancamentos, m_cfg.vencFeriado);
        m_valorMulta = mj.multa;
        m_valorJuros = mj.juros;
        item.valorPago = mj.valorPago;
    }

    // Adds the line and carries its fine and interest into the receipt totals. It must run after
    // multaJuros, which sets the two amounts, and before the description lines, whose callers
    // clear them. The line is copied, so later changes to the caller's item do not reach the
    // receipt.
    void postar(const ItemRecibo &item)
    {
        m_recibo.itens.append(item);
        m_multa += m_valorMulta;
        m_juros += m_valorJuros;
    }

    // Adds an explanatory line of type "D" under the number of the line it explains, without using
    // up a number of its own. DescricaoEntra decides from the value and the discriminar setting
    // whether it goes in.
    void descricao(const ItemRecibo &sobre, const QString &texto, const QString &valor, const QString &m)
    {
        if (!DescricaoEntra(valor, m_cfg.discriminar))
            return;
        ItemRecibo d;
        d.item = sobre.item;
        d.locacao = m_c.codigo;
        d.proprietario = m_c.locatario;
        d.mesRef = m;
        d.descricao = texto;
        // A text that cannot be parsed as an amount becomes zero instead of stopping the run.
        d.valor = Currency::parseSql(valor).value_or(Currency());
        d.vencimento = sobre.vencimento;
        d.tipo = QStringLiteral("D");
        // The counter lives in the shared result, so it runs on across receipts and contracts. It
        // is raised before use: starting from 10, the first description line takes 11.
        d.ordenacao = OrdemDescricao(++m_r.ordemDescricao);
        m_recibo.itens.append(d);
    }

    // Offers both lines as soon as either amount is positive, and descricao then filters each one
    // by its own value. With multaLancamentos at "N" neither is offered, but the two amounts are
    // still cleared.
    void descricoesMultaJuros(const ItemRecibo &item, const QString &sobre, const QString &m)
    {
        if ((m_valorMulta > Currency() || m_valorJuros > Currency()) && m_cfg.multaLancamentos != QStringLiteral("N")) {
            descricao(item, QStringLiteral("* Juros sobre ") + sobre, m_valorJuros.toSql(4), m);
            descricao(item, QStringLiteral("* Multa sobre ") + sobre, m_valorMulta.toSql(4), m);
        }
        m_valorMulta = m_valorJuros = Currency();
    }

    // Takes the next line number at once, so call it just for a line that will surely be added.
    // Lines for scheduled instalments do their own numbering.
    ItemRecibo novoItem(const QString &tipo, const QString &texto)
    {
        ItemRecibo i;
        i.item = ++m_contador;
        i.locacao = m_c.codigo;
        i.proprietario = m_c.locatario;
        i.tipo = tipo;
        i.descricao = texto;
        return i;
    }

    // Builds the rent line, adds fine and interest, posts it and then writes its description
    // lines. The settled, rescinded and chargeable tests have already been made in mes.
    void aluguel(const QString &m)
    {
        ItemRecibo it = novoItem(QStringLiteral("A"), QStringLiteral("Aluguel referente ao mes ") + m);
        // The bonus amount and text go on the rent line just in month-by-month runs; the bonus
        // worked out for the month is stored further down in both modes.
        if (m_p.mesAMes) {
            it.bonificacao = m_c.descontoValor;
            it.bonificacaoDesc = TextoBonificacao(m_c.diaPgtoLoc, m, m_cfg.tirarBonus);
        }
        // A contract without adjustments gets an empty list here, since value() returns a default
        // for a missing key.
        const AluguelLocatarioDoMes a = CalcularAluguelLocatario(m_c, m_d.reajustes.value(m_c.codigo), m_cfg, m, m_p.pagamento, m_p.mesAMes);
        const Currency bonus = a.bonus;
        it.valor = a.valor;
        it.valorPago = a.valorPago;
        it.vencimento = a.vencimento;
        it.proporcional = a.proporcional;
        it.valorBonificacao = QVariant::fromValue(bonus);
        // Kept for the fee lines and the header. When several months share a receipt, the last
        // month whose rent was charged sets the date.
        m_vencimentoAluguel = it.vencimento;
        // Adjusted takes precedence: a rent that is both adjusted and proportional is labelled as
        // adjusted, though the proporcional field still records the other.
        if (a.reajustado)
            it.descricao += QStringLiteral(" (reajustado)");
        else if (a.proporcional)
            it.descricao += QStringLiteral(" (proporcional)");

        // multaJuros overwrites valorPago, so the earlier amount is saved to tell what was added.
        // If 1000.00 becomes 1035.00, multa is 35.00, fine and interest together, while
        // multaApenas and jurosApenas hold the two parts. With no change the three fields stay at
        // their defaults.
        const Currency antes = it.valorPago;
        multaJuros(it);
        if (it.valorPago != antes) {
            it.multa = it.valorPago - antes;
            it.multaApenas = QVariant::fromValue(m_valorMulta);
            it.jurosApenas = QVariant::fromValue(m_valorJuros);
        }
        it.mesRef = m;
        postar(it);
        // The bonus is shown as a deduction by putting a minus before its text, so a bonus of 50
        // is passed on as a negative 50. It is offered even when the bonus is zero; descricao
        // decides.
        descricao(it, QStringLiteral("* Bonificacao sobre aluguel mes ") + m, u'-' + bonus.toSql(4), m);
        // Unlike the lines of other entries, the rent's interest and fine lines do not depend on
        // multaLancamentos, just on the filter in descricao. Each amount is cleared once its line
        // has been offered.
        descricao(it, QStringLiteral("* Juros sobre aluguel mes ") + m, m_valorJuros.toSql(4), m);
        m_valorJuros = Currency();
        descricao(it, QStringLiteral("* Multa sobre aluguel mes ") + m, m_valorMulta.toSql(4), m);
        m_valorMulta = Currency();
    }

    // Adds the contract's one-off entries of the month, in the order they were loaded. A month
    // without entries finds an empty list.
    void lancamentos(const QString &m)
    {
        for (const LancamentoLocatario &l : m_d.lancamentos.value(Chave(m_c.codigo, m))) {
            ItemRecibo it = novoItem(l.tipo, l.descricao);
            // A null, non-numeric or zero group converts to 0 and leaves the line's group at its
            // default.
            if (l.grupo.toInt() > 0)
                it.grupo = l.grupo;
            // The fee option is copied together with the percentage; without a percentage both
            // stay unset, even if the entry has an option.
            if (!l.taxaAdmPorcentagem.isNull()) {
                it.taxaAdmPorcentagem = l.taxaAdmPorcentagem;
                it.taxaAdmOpcao = l.taxaAdmOpcao;
            }
            it.contaPagar = l.contaPagar;
            it.fornecedor = l.fornecedor;
            it.codLancRepasse = l.codLancRepasse;
            // Credits reduce the receipt: a "C" entry of 80.00 becomes -80.00, and other entries
            // keep the sign they were stored with.
            it.valor = it.valorPago = l.debCred == QStringLiteral("C") ? -l.valor : l.valor;
            it.bonificacao = m_c.descontoValor;
            it.bonificacaoDesc = TextoBonificacao(m_c.diaPgtoLoc, m, m_cfg.tirarBonus);
            it.vencimento = l.vencimento;
            it.mesRef = l.mesRef;
            it.codLanc = l.codigo;
            it.obs = l.obs;
            it.recLoc = l.recLoc;
            multaJuros(it);
            // valor still holds the amount before penalties, so the difference is what multaJuros
            // added.
            if (it.valor != it.valorPago) {
                it.multa = it.valorPago - it.valor;
                it.multaApenas = QVariant::fromValue(m_valorMulta);
                it.jurosApenas = QVariant::fromValue(m_valorJuros);
            }
            postar(it);
            descricoesMultaJuros(it, l.descricao, m);
        }
    }

    // Adds the instalments of scheduled entries that fall in this month. The entries are stored
    // per contract, not per month, so the month's instalment is worked out here and an entry
    // without one is passed over.
    void programados(const QString &m)
    {
        for (const ProgramadoDoContrato &l : m_d.programados.value(m_c.codigo)) {
            const auto parcela = ParcelaProgramada(l.parcelas, m);
            if (!parcela)
                continue;
            // The key's presence means a settled line exists; its value tells whether one of those
            // lines has a receipt number. A month-by-month run skips the instalment on presence
            // alone, while an accumulated run needs the value to be true. So an entry stored as
            // false is skipped in the first mode and charged in the second.
            const auto cobrado = m_d.parcelasQuitadas.constFind(Chave(l.codigo, m));
            if (cobrado != m_d.parcelasQuitadas.cend() && (m_p.mesAMes || *cobrado))
                continue;
            // Leaves the loop instead of going to the next entry, because the test takes just the
            // contract and the month and so gives the same answer for the entries that remain.
            if (ProgramadosEncerrados(m_c, m))
                break;
            ItemRecibo it;
            // The number is previewed here and taken by the increment just before posting, so
            // numbering stays in step with novoItem.
            it.item = m_contador + 1;
            it.locacao = m_c.codigo;
            it.proprietario = m_c.locatario;
            it.tipo = QStringLiteral("L");
            it.grupo = l.grupo;
            if (!l.taxaAdmOpcao.isEmpty()) {
                it.taxaAdmPorcentagem = l.taxaAdmPorcentagem;
                it.taxaAdmOpcao = l.taxaAdmOpcao;
            }
            it.contaPagar = l.contaPagar;
            it.fornecedor = l.fornecedor;
            it.bonificacao = m_c.descontoValor;
            it.bonificacaoDesc = TextoBonificacao(m_c.diaPgtoLoc, m, m_cfg.tirarBonus);
            it.mesRef = m;
            // Both fields carry the scheduled entry's code. parcelasQuitadas is loaded from lines
            // by their DRL_LANCPRG value and looked up with this same code.
            it.codLanc = it.lancPrg = l.codigo;
            // Up to here the line has no description, amount or due date. This step must come
            // before multaJuros, which reads the due date and the amount paid.
            ParcelaDoLocatario(m_c, m_cfg, l, *parcela, m, m_p.mesAMes, it);
            multaJuros(it);
            ++m_contador;
            postar(it);
            descricoesMultaJuros(it, l.parcelas.descricao, m);
        }
    }

    // Appends a fee line directly, without multaJuros or postar, so fees carry no fine or interest
    // and leave those totals alone. A blank configured text falls back to padrao.
    void itemTaxa(const QString &tipo, const QString &texto, const QString &padrao, Currency valor, const QString &m,
                  bool comBonificacao)
    {
        ItemRecibo it = novoItem(tipo, texto.trimmed().isEmpty() ? padrao : texto.trimmed());
        it.valor = it.valorPago = valor;
        it.vencimento = m_vencimentoAluguel;
        it.mesRef = m;
        it.codLanc = 0;
        it.lancPrg = 0;
        if (comBonificacao) {
            it.bonificacao = m_c.descontoValor;
            it.bonificacaoDesc = TextoBonificacao(m_c.diaPgtoLoc, m, m_cfg.tirarBonus);
        } else {
            // An explicit zero, which differs from the null that an unset contract bonus would
            // give.
            it.bonificacao = QVariant::fromValue(Currency());
        }
        m_recibo.itens.append(it);
    }

    // Adds the fees, fills the header and hands the receipt to the result. Reasons noted here
    // accompany a receipt that is issued; they do not hold it back.
    void fecharRecibo(const QString &m)
    {
        // Tested before the fees are added, so fees alone cannot make a receipt. A month that
        // charged nothing also leaves no blocking or lawsuit reason.
        if (m_recibo.itens.isEmpty())
            return;
        // Both fees need collection type "B" and the contract's bank fee flag. Beyond that each
        // depends on its own amount being above zero, so one can appear without the other.
        const bool bancaria = m_c.tipoCobranca == QStringLiteral("B") && m_c.cobrarTaxaBancaria == S;
        if (bancaria && m_cfg.taxaBancaria > Currency())
            itemTaxa(QStringLiteral("T"), m_cfg.textoTaxaBancaria, QStringLiteral("Taxa Administrativa (TB)"),
                     m_cfg.taxaBancaria, m, true);
        if (bancaria && m_cfg.porte > Currency())
            itemTaxa(QStringLiteral("P"), m_cfg.textoPorte, QStringLiteral("Porte"), m_cfg.porte, m, false);

        CabecalhoRecibo &h = m_recibo.cabecalho;
        h.observacao = m_p.observacao;
        h.nomeLocatario = m_c.nomeLocatario;
        h.nomeProprietario = m_c.nomeProprietario;
        h.codigoProprietario = m_c.codigoProprietario;
        h.endereco = m_c.endereco;
        h.locacao = m_c.codigo;
        h.locatario = m_c.locatario;
        h.processoExecucao = m_c.processoExecucao;
        h.processoSinistro = m_c.processoSinistro;
        h.mesRef = m;
        h.dataPagamento = m_p.pagamento;
        h.vencimento = m_vencimentoAluguel;
        // Totalled after the fee lines were added, so that they are part of the lines being
        // summed. Fine and interest come from the sums kept by postar instead.
        const TotaisRecibo t = TotalizarItens(m_recibo.itens);
        h.valor = t.valor;
        h.valorPago = t.valorPago;
        h.multa = m_multa;
        h.juros = m_juros;
        h.numeroPasta = m_c.numeroPasta;
        h.inicioContrato = m_c.inicioContrato;
        h.fimContrato = m_c.fimContrato;
        h.bloqueioProp = m_c.bloqueioProp;
        h.bloqueioPropMes = m_c.bloqueioPropMes;
        h.bloqueioLoc = m_c.bloqueioLoc;
        h.bloqueioLocMes = m_c.bloqueioLocMes;
        const QDate proximo = ProximoReajuste(m_c);
        h.proximoReajuste = proximo.isValid() ? proximo.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        // A missing secondary account converts to code 0, which is not in the map because loading
        // takes codes above 0, so a null account is passed.
        h.contaBancariaVinculada =
            ContaBancariaVinculada(m_c.tipoCobranca == QStringLiteral("B"), m_c.contaPadrao, m_cfg.contaBancaria,
                                   m_d.contasDaCobranca.value(m_c.contaSecundaria.toInt()), m_p.contaCobrancaPadrao);
        if (!m_c.bloqueioLocMes.isEmpty())
            motivo(QStringLiteral("RECIBO_BLOQUEADO_LOC"), m, m_c.nomeLocatario);
        m_r.recibos.append(m_recibo);
        // The owner's name stands in when the tenant's is empty, so the reason can still be
        // recognised.
        if (m_c.processoExecucao == S || m_c.processoSinistro == S)
            motivo(QStringLiteral("EXECUSSAOJUDICIAL_SINISTRO"), m,
                   m_c.nomeLocatario.isEmpty() ? m_c.nomeProprietario : m_c.nomeLocatario);
    }

    const ParametrosExecucao &m_p;
    const DadosExecucao &m_d;
    const ConfiguracaoRecibos &m_cfg;
    const ContratoRecibo &m_c;
    ResultadoExecucao &m_r;
    // A copy, chosen once in the constructor and used for every line of the contract.
    const RegrasMulta m_regras;
    ReciboEmMemoria m_recibo;
    // The last line number given out in the current receipt, not the next free one.
    int m_contador = 0;
    Currency m_multa, m_juros;  // the receipt's
    Currency m_valorMulta, m_valorJuros;  // the last item's
    QDate m_vencimentoAluguel;
};

} // namespace

// what() carries just a short text; the full message for the user is in mensagem(), with its parts
// separated by carriage returns. The contract code is padded to four digits, so 12 shows as 0012.
ErroDataRecibo::ErroDataRecibo(const QString &data, int contrato, const QString &mes)
    : std::runtime_error("data inválida")
    , m_mensagem(QStringLiteral("Data inválida, proceda a correção.\r\rData: ") + data + QStringLiteral("\rLocação: ") +
                 QString::number(contrato).rightJustified(4, u'0') + QStringLiteral("\rMês: ") + mes)
{
}

// Maps one row by column name, so the order of columns in the statement does not matter. Text goes
// through Aparado, and null numbers read with toInt become 0. Fields kept as QVariant preserve the
// difference between null and zero.
ContratoRecibo ContratoDaLinha(const std::function<QVariant(const QString &)> &campo)
{
    auto txt = [&](const char *n) { return Aparado(campo(QString::fromLatin1(n))); };
    auto var = [&](const char *n) { return campo(QString::fromLatin1(n)); };
    auto data = [&](const char *n) { return campo(QString::fromLatin1(n)).toDate(); };
    ContratoRecibo c;
    c.codigo = var("LO_CODIGO").toInt();
    c.locatario = var("LO_LOCATARIO").toInt();
    c.valor = Currency::fromVariant(var("LO_VALOR"));
    c.diaPgtoLoc = var("LO_DIAPGTOLOC").toInt();
    c.antecipado = txt("LO_COBRAALUGUELANTECIPADO") == S;
    c.diaBase = var("LO_DIABASE");
    c.inicioLocacao = data("LO_DATAINICIOLOCACAO");
    c.fimLocacao = data("LO_DATAFIMLOCACAO");
    c.inicioCobranca = txt("LO_INICIOCOBRANCA");
    c.ultimoReajuste = data("LO_ULTIMOREAJUSTE");
    c.inicioContrato = data("LO_DATAINICIOCONTR");
    c.fimContrato = data("LO_DATAFIMCONTR");
    c.periodo = var("LO_PERIODO");
    c.desconto = Currency::fromVariant(var("LO_DESCONTO"));
    c.descontoValor = var("LO_DESCONTOVALOR");
    // A null amount stays null; any other value is turned into Currency so that readers find one
    // type in the variant.
    if (!c.descontoValor.isNull())
        c.descontoValor = QVariant::fromValue(Currency::fromVariant(c.descontoValor));
    c.tipoCobranca = txt("LO_TIPOCOBRANCA");
    c.cobrarTaxaBancaria = txt("LO_COBRARTAXABANCARIA");
    c.rescindido = txt("LO_CONTRATORESCINDIDO") == S;
    c.processoExecucao = txt("LO_PROCESSOEXECUSSAO");
    c.processoSinistro = txt("LO_PROCESSOSINISTRO");
    c.bloqueioProp = txt("LO_BLOQUEIOPROP");
    c.bloqueioPropMes = txt("LO_BLOQUEIOPROPMES");
    c.bloqueioLoc = txt("LO_BLOQUEIOLOC");
    c.bloqueioLocMes = txt("LO_BLOQUEIOLOCMES");
    c.numeroPasta = txt("LO_NUMERODAPASTA");
    c.endereco = txt("IM_ENDERECO");
    c.nomeLocatario = txt("CL_NOME");
    // The columns ending in _1 fill the owner's fields, while CL_NOME without the ending is the
    // tenant's name.
    c.nomeProprietario = txt("CL_NOME_1");
    c.codigoProprietario = var("CL_CODIGO_1");
    c.contaPadrao = txt("LO_CONTAPADRAO");
    c.contaSecundaria = var("LO_CONTASECUNDARIA_CODIGO");
    c.multaPropria = txt("LO_MULTAAPLICA") == QStringLiteral("P");
    // LerRegrasMulta asks for names without a prefix, so the same reader serves the contract with
    // LO_ and the settings with CF_. Contracts without their own rules keep the default set, which
    // GeradorContrato then ignores.
    if (c.multaPropria)
        c.regrasMultaProprias = LerRegrasMulta([&](const char *n) { return campo(QStringLiteral("LO_") + QString::fromLatin1(n)); });
    c.bonus.mesInicio = txt("LO_BONIFICACAO_MESINICIO");
    c.bonus.periodo = var("LO_BONIFICACAO_PERIODO");
    c.bonus.carencia = var("LO_BONIFICACAO_CARENCIA");
    c.bonus.diaPagamento = var("LO_DIAPGTOLOC");
    // This and the motivo block below copy fields already filled above, so they must stay after
    // those assignments. A field moved below them would be copied while still at its default.
    c.bonus.antecipado = c.antecipado;
    c.motivo.codigo = c.codigo;
    c.motivo.nomeProprietario = c.nomeProprietario;
    c.motivo.garantiaPeriodo = txt("LO_GARANTIA_PERIODO");
    c.motivo.inicioCobranca = c.inicioCobranca;
    c.motivo.inicioLocacao = c.inicioLocacao;
    c.motivo.fimLocacao = c.fimLocacao;
    c.motivo.bloqueioLocMes = c.bloqueioLocMes;
    c.motivo.bloqueioPropMes = c.bloqueioPropMes;
    c.motivo.imovel = txt("IM_CODIGO");
    c.imovel = var("IM_CODIGO").toInt();
    c.proprietarioImovel = var("IM_PROPIETARIO").toInt();
    c.proprietarioContrato = var("LO_PROPRIETARIO").toInt();
    c.excluida = txt("LO_EXCLUIDA") == S;
    c.imovelExcluido = txt("IM_EXCLUIDO") == S;
    c.garantia = txt("LO_GARANTIA");
    c.garantiaPeriodo = var("LO_GARANTIA_PERIODO");
    c.repassarMulta = txt("LO_REPASSARMULTA") == S;
    c.diaPgtoProp = var("LO_DIAPGTOPROP").toInt();
    c.mesVencProp = txt("LO_MESVENCPROP");
    c.pagamentoCliLoc = txt("LO_PAGAMENTOCLILOC");
    c.banco = var("LO_BANCO");
    c.taxasImovel = txt("LO_TAXASIMOVEL");
    c.taxaAdm = var("LO_TAXAADM");
    c.taxaAdmValor = var("LO_TAXAADMVALOR");
    return c;
}

// Reads the first settings row. With an empty table the defaults are returned: no fees, no
// itemised descriptions and default fine rules.
ConfiguracaoRecibos LerConfiguracaoRecibos(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 * from CONFIGURACOES"));
    q.open();
    ConfiguracaoRecibos cfg;
    if (q.isEmpty())
        return cfg;
    auto txt = [&](const char *n) { return Aparado(q.value(QString::fromLatin1(n))); };
    cfg.diaPgtoLoc = q.value(QStringLiteral("CF_DIAPGTOLOC")).toInt();
    cfg.mesComercial = txt("CF_MESCOMERCIAL") == S;
    cfg.tirarBonus = txt("CF_RECLOCTIRARBONUS");
    cfg.multaLancamentos = txt("CF_MULTALANCAMENTOS");
    cfg.vencFeriado = txt("CF_VENCFERIADO");
    cfg.discriminar = txt("CF_RECIBO_DESCRIMINAR") == S;
    cfg.taxaBancaria = q.asCurrency(QStringLiteral("CF_COBRANCATAXA"));
    cfg.textoTaxaBancaria = txt("CF_TAXABANCARIATEXTO");
    cfg.porte = q.asCurrency(QStringLiteral("CF_COBRANCAPORTE"));
    cfg.textoPorte = txt("CF_PORTETEXTO");
    cfg.contaBancaria = q.value(QStringLiteral("CF_CONTABANCARIA"));
    cfg.regrasMulta = LerRegrasMulta([&](const char *n) { return q.value(QStringLiteral("CF_") + QString::fromLatin1(n)); });
    cfg.exibirValorOriginal = txt("CF_EXIBIRVALORORIGINAL") == S;
    cfg.taxaAdm = q.value(QStringLiteral("CF_TAXAADM"));
    cfg.taxa13 = q.value(QStringLiteral("CF_TAXA13"));
    cfg.aplica13 = txt("CF_APLICA13");
    cfg.mes13 = txt("CF_MES13");
    return cfg;
}

// Up to 1000 contracts are read by code; a longer list leaves the codes empty, reads the table
// whole and lets doLote drop other contracts. Rows are appended to whatever the hash already
// holds, so pass one without these contracts to avoid duplicates. The descending date order of the
// query is what makes each list newest first.
void LerReajustes(const QSqlDatabase &db, const QList<int> &contratos, QHash<int, QList<ReajusteContrato>> &reajustes)
{
    const bool poucos = contratos.size() <= 1000;
    const QSet<int> doLote(contratos.cbegin(), contratos.cend());
    QList<QVariant> codigos;
    if (poucos)
        for (int c : contratos)
            codigos.append(c);
    LerEmBlocos(db,
                QStringLiteral("select RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO from REAJUSTE "
                               "where RJ_LOCACAO > 0"),
                QStringLiteral("RJ_LOCACAO"), codigos, QStringLiteral(" order by RJ_LOCACAO, RJ_DATAREAJUSTE desc"),
                [&](const SqlQuery &q) {
                    const int c = q.value(0).toInt();
                    if (doLote.contains(c))
                        reajustes[c].append({q.value(1).toDate(), Currency::fromVariant(q.value(2)),
                                             Currency::fromVariant(q.value(3))});
                });
}

// Codes without an account are left out; looking one up gives a null variant, just as a stored
// null would.
QHash<int, QVariant> LerContasDaCobranca(const QSqlDatabase &db)
{
    QHash<int, QVariant> contas;
    LerEmBlocos(db, QStringLiteral("select CC_CODIGO, CC_CONTABANCARIA from CONFIGURACOES_COBRANCA where CC_CODIGO > 0"),
                QString(), {}, QString(), [&](const SqlQuery &q) {
                    if (!q.value(1).isNull())
                        contas.insert(q.value(0).toInt(), q.value(1));
                });
    return contas;
}

// Gathers what the generator looks up later by contract and month. The reads may bring in more
// than the run needs: the settled-line maps simply keep the extra keys, while entries and
// scheduled rows are filtered.
DadosExecucao LerDadosExecucao(const QSqlDatabase &db, const QList<int> &contratos, const QStringList &meses)
{
    // A short list is read by contract; a long one by month, or whole.
    constexpr int PorContrato = 1000;
    const bool poucos = contratos.size() <= PorContrato;
    QSet<int> doLote(contratos.cbegin(), contratos.cend());
    QList<QVariant> codigos, refs;
    for (int c : contratos)
        codigos.append(c);
    for (const QString &m : meses)
        refs.append(m);
    const QSet<QString> mesesDoLote(meses.cbegin(), meses.cend());

    DadosExecucao d;
    // Read by contract the rows cover all months, and read by month they cover all contracts. Both
    // are fine for a set that is queried by the exact pair.
    LerEmBlocos(db, QStringLiteral("select DRL_LOCACAO, DRL_MESREF from DRELOC where DRL_TIPO = 'A'"),
                poucos ? QStringLiteral("DRL_LOCACAO") : QStringLiteral("DRL_MESREF"), poucos ? codigos : refs, QString(),
                [&](const SqlQuery &q) {
                    d.alugueisQuitados.insert(Chave(q.value(0).toInt(), q.value(1).toString()));
                });
    // Read by month even for a short list, because its key is the scheduled entry's code and not
    // the contract.
    LerEmBlocos(db, QStringLiteral("select DRL_LANCPRG, DRL_MESREF, DRL_RECIBO from DRELOC where DRL_LANCPRG > 0"),
                QStringLiteral("DRL_MESREF"), refs, QString(), [&](const SqlQuery &q) {
                    // The first access creates the key with false, which already marks the
                    // instalment as settled. The "or" then keeps a true whatever the row order:
                    // receipt numbers 0 and 812 give true, a lone 0 or null gives false.
                    bool &comRecibo = d.parcelasQuitadas[Chave(q.value(0).toInt(), q.value(1).toString())];
                    comRecibo = comRecibo || q.value(2).toInt() != 0;
                });
    LerReajustes(db, contratos, d.reajustes);
    LerEmBlocos(db,
                QStringLiteral("select LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_GRUPO, LL_DESCRICAO, LL_DEBCRED, LL_VALOR, "
                               "LL_VENCIMENTO, LL_MESREF, LL_OBS, LL_RECLOC, LL_TAXAADMPORCENTAGEM, LL_TAXAADMOPCAO, "
                               "LL_CONTAPAGAR, LL_FORNECEDOR, LL_CODLANCREPASSE from LANCLOC where LL_LOCACAO > 0"),
                poucos ? QStringLiteral("LL_LOCACAO") : QStringLiteral("LL_MESREF"), poucos ? codigos : refs,
                QStringLiteral(" order by LL_CODIGO"), [&](const SqlQuery &q) {
                    const int c = q.value(1).toInt();
                    const QString mes = Aparado(q.value(8));
                    // Both tests are needed, since reading by contract brings other months and
                    // reading by month brings other contracts.
                    if (!doLote.contains(c) || !mesesDoLote.contains(mes))
                        return;
                    LancamentoLocatario l;
                    l.codigo = q.value(0).toInt();
                    l.tipo = Aparado(q.value(2));
                    l.grupo = q.value(3);
                    l.descricao = q.value(4).toString();
                    l.debCred = Aparado(q.value(5));
                    l.valor = Currency::fromVariant(q.value(6));
                    l.vencimento = q.value(7).toDate();
                    l.mesRef = mes;
                    l.obs = q.value(9).toString();
                    l.recLoc = q.value(10);
                    // Null is kept as null instead of becoming 0, because lancamentos uses it to
                    // tell that the entry has no fee of its own.
                    l.taxaAdmPorcentagem = q.value(11).isNull() ? QVariant() : QVariant(Currency::fromVariant(q.value(11)).toDouble());
                    l.taxaAdmOpcao = Aparado(q.value(12));
                    l.contaPagar = q.value(13);
                    l.fornecedor = q.value(14);
                    l.codLancRepasse = q.value(15);
                    d.lancamentos[Chave(c, mes)].append(l);
                });
    // Takes the tenant's entries, plus the owner's ones marked to be passed on. There is no month
    // filter because a row describes a series of instalments by first month and count, so a long
    // contract list reads the whole table.
    LerEmBlocos(db,
                QStringLiteral("select LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_GRUPO, LLP_DESCRICAO, LLP_VALOR, "
                               "LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO, LLP_CONTRPARC, LLP_FORNECEDOR_TXADMPORCENT, "
                               "LLP_FORNECEDOR_TAXAADMOPCAO, LLP_CONTAPAGAR, LLP_FORNECEDOR from LANCPRG "
                               "where ((LLP_LOCPROP = 'L') or (LLP_LOCPROP = 'P' and LLP_REPASSAR = 'S')) and LLP_LOCACAO > 0"),
                QStringLiteral("LLP_LOCACAO"), poucos ? codigos : QList<QVariant>(), QStringLiteral(" order by LLP_CODIGO"),
                [&](const SqlQuery &q) {
                    const int c = q.value(1).toInt();
                    if (!doLote.contains(c))
                        return;
                    ProgramadoDoContrato l;
                    l.codigo = q.value(0).toInt();
                    l.locProp = Aparado(q.value(2));
                    l.debCred = Aparado(q.value(3));
                    l.grupo = q.value(4);
                    l.parcelas.descricao = q.value(5).toString();
                    l.parcelas.valor = Currency::fromVariant(q.value(6));
                    l.parcelas.mesAnoIni = Aparado(q.value(7));
                    l.parcelas.quantParc = q.value(8).toInt();
                    l.parcelas.vencimento = q.value(9).toDate();
                    l.parcelas.controleParcelas = Aparado(q.value(10)) == S;
                    l.taxaAdmPorcentagem = q.value(11).isNull() ? QVariant() : QVariant(Currency::fromVariant(q.value(11)).toDouble());
                    l.taxaAdmOpcao = Aparado(q.value(12));
                    l.contaPagar = q.value(13);
                    l.fornecedor = q.value(14);
                    d.programados[c].append(l);
                });
    d.contasDaCobranca = LerContasDaCobranca(db);
    return d;
}

// Finds the earliest first month among the contracts to be processed, beginning at mesFinal and
// moving back. With mesFinal 05/24 and contracts starting at 03/24 and 04/24, the span starts at
// 03/24. With no contracts it starts and ends at mesFinal.
QStringList MesesDaExecucao(const ParametrosExecucao &p)
{
    QString primeiro = p.mesFinal;
    // Months are compared as dates because "MM/YY" does not sort as text: "12/23" would come after
    // "01/24".
    const auto anterior = [](const QString &a, const QString &b) {
        return PrimeiroDiaReferencia(a) < PrimeiroDiaReferencia(b);
    };
    // A single-contract run looks at the first row alone, matching the limit in
    // GerarRecibosLocatario and ExecutarRecibosLocatario; the three must agree or the data loaded
    // would not fit the run.
    const qsizetype n = p.selecionada ? std::min<qsizetype>(1, p.contratos.size()) : p.contratos.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QString m = PrimeiroMes(p, p.contratos.at(i));
        if (anterior(m, primeiro))
            primeiro = m;
    }
    return MesesEntre(primeiro, p.mesFinal);
}

// Works purely on the data passed in. Contracts run in list order and share one result, so the
// description counter continues from one contract to the next.
ResultadoExecucao GerarRecibosLocatario(const ParametrosExecucao &p, const DadosExecucao &dados,
                                        const ConfiguracaoRecibos &cfg)
{
    ResultadoExecucao r;
    r.ordemDescricao = p.ordemDescricao;
    const int total = int(p.contratos.size());
    const int n = p.selecionada ? std::min(1, total) : total;
    // The first day of the final month, despite the name.
    const QDate fimDoPeriodo = PrimeiroDiaReferencia(p.mesFinal);
    for (int i = 0; i < n; ++i) {
        const ContratoRecibo &c = p.contratos.at(i);
        // Asked before each contract is worked on. The total is the size of the whole list, so a
        // single-contract run over 40 rows reports 1 of 40.
        if (p.progresso &&
            !p.progresso({i + 1, total, QStringLiteral("Loc ") + QString::number(c.codigo).rightJustified(4, u'0') + QStringLiteral(" Mês ") + p.mesFinal})) {
            // A fresh result drops the receipts and reasons gathered so far and gives back the
            // counter as it came in, so a stopped run uses up no numbers.
            ResultadoExecucao cancelado;
            cancelado.ordemDescricao = p.ordemDescricao;
            cancelado.cancelado = true;
            return cancelado;
        }
        // Skips, without a reason, a contract whose charging starts after the first day of the
        // final month. For 05/24, a start on 1 May 2024 is processed and one on 2 May is not.
        if (fimDoPeriodo < InicioCobranca(c))
            continue;
        // Each contract runs over its own months, which may begin later than the span the data was
        // loaded for.
        GeradorContrato(p, dados, cfg, c, r).gerar(MesesEntre(PrimeiroMes(p, c), p.mesFinal));
    }
    return r;
}

ResultadoExecucao ExecutarRecibosLocatario(const QSqlDatabase &db, const ParametrosExecucao &p)
{
    QList<int> codigos;
    const qsizetype n = p.selecionada ? std::min<qsizetype>(1, p.contratos.size()) : p.contratos.size();
    for (qsizetype i = 0; i < n; ++i)
        codigos.append(p.contratos.at(i).codigo);
    // Opened before the settings are read, so that settings and tables come from the same
    // transaction.
    Transacao leitura(db);
    const ConfiguracaoRecibos cfg = LerConfiguracaoRecibos(db);
    const DadosExecucao dados = LerDadosExecucao(db, codigos, MesesDaExecucao(p));
    // Nothing was written, so a rollback is enough to end the transaction, and the calculation
    // then runs without holding it open.
    leitura.rollback();
    return GerarRecibosLocatario(p, dados, cfg);
}

// Returns a null date when there is neither a last adjustment nor a contract start. A null period
// counts as 0 and gives the base date itself. Month ends are clamped by addMonths: 31/01/2024 plus
// 1 month is 29/02/2024.
QDate ProximoReajuste(const ContratoRecibo &c)
{
    const QDate base = c.ultimoReajuste.isValid() ? c.ultimoReajuste : c.inicioContrato;
    return base.isValid() ? base.addMonths(c.periodo.toInt()) : QDate();
}

// There is no lower limit, so overdue adjustments are listed too. For 05/24, a date of 31/05/2024
// or one two years earlier is included, and 01/06/2024 is not. Contracts without a computable date
// are left out, and the list keeps the order of the contracts.
QList<ReajusteDaExecucao> ReajustesDaExecucao(const QList<ContratoRecibo> &contratos, const QString &mesFinal)
{
    QList<ReajusteDaExecucao> lista;
    const QDate ultimoDia = UltimoDiaMes(PrimeiroDiaReferencia(mesFinal));
    for (const ContratoRecibo &c : contratos) {
        const QDate n = ProximoReajuste(c);
        if (n.isValid() && ultimoDia >= n)
            lista.append({c.codigo, n, c.endereco, c.nomeLocatario, c.nomeProprietario});
    }
    return lista;
}
