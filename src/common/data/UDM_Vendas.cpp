// Rules of the sale tables: defaults and keys, the property typed with its
// price and capturing broker, availability and reservations, the property's
// status after a change, and the ledger rows' money lines in the cash book
// or a bank account, written, replaced and removed with the row.
#include "common/data/UDM_Vendas.h"

#include "common/data/LinhasVenda.h"
#include "common/data/PortaLivros.h"
#include "common/data/SqlContratos.h"
#include "common/data/UDM.h"
#include "common/data/UDM_Reservas.h"
#include "common/data/UDMSearch.h"
#include "common/library/FuncoesData.h"
#include "common/library/PalavrasCodigo.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/ui/Dialogos.h"

#include <QScopeGuard>

#include <stdexcept>

using ds::DataSet;
using ds::FieldType;

// Rows marked 'S' in VE_EXCLUIDA are filtered out, and so is a row where it is null, since in SQL
// null <> 'S' is not true; that is why an insert must store 'N' (see ligarVendas). Several columns
// come twice under one name: the fields ending in _1, such as CL_CODIGO_1 and CO_CODIGO_1, are the
// second of each pair, here the owner and the listing broker. Swapping the order of CL and CL2, or
// of CO and CO2, in the select would swap the people those fields show.
CadeiasVendas::CadeiasVendas(QObject *dono)
    : cds_vendas(dono, QStringLiteral("cds_vendas"), QStringLiteral("VENDAS"),
                 QStringLiteral("select VE.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_PROPIETARIO, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, "
                                "CL2.CL_NOME, CL2.CL_TAXACONTRATO, CL2.CL_TAXAADM, CO.CO_CODIGO, CO.CO_NOME, CO.CO_COMISSAO, "
                                "CO.CO_CODAGENCIA, CO2.CO_CODIGO, CO2.CO_NOME, CO2.CO_COMISSAO, "
                                "case when VE.VE_EXCLUIDA <> 'N' or VE.VE_ATIVA = 'N' then 'INATIVA' else '' end as SITUACAO "
                                "from VENDAS VE")
                     + ImovelComNomes("VE.VE_IMOVEL", "VE.VE_COMPRADOR")
                     + QStringLiteral(" left outer join CORRETOR CO on CO.CO_CODIGO = VE.VE_CORRETOR"
                                      " left outer join CORRETOR CO2 on CO2.CO_CODIGO = IM.IM_AGENCIADOR"
                                      " where VE.VE_EXCLUIDA <> 'S'"))
    , cds_vendalancamentos(dono, QStringLiteral("cds_vendalancamentos"), QStringLiteral("VENDALANCAMENTOS"),
                           QStringLiteral("select VL.*, CO.CO_CODIGO, CO.CO_NOME from VENDALANCAMENTOS VL "
                                          "left outer join CORRETOR CO on CO.CO_CODIGO = VL.VL_CORRETOR"))
    , cds_vendaparticipantes(dono, QStringLiteral("cds_vendaparticipantes"), QStringLiteral("VENDAPARTICIPANTES"),
                             QStringLiteral("select VP.*, CO.CO_CODIGO, CO.CO_NOME from VENDAPARTICIPANTES VP "
                                            "left outer join CORRETOR CO on CO.CO_CODIGO = VP.VP_CORRETOR where VP.VP_VENDA = :PVP_VENDA"))
{
}

namespace {

// Short names for the field flags, so that the declaration tables below stay readable; they
// combine with |.
constexpr auto Chave = DefCampo::Chave;
constexpr auto Obrigatorio = DefCampo::Obrigatorio;
// For a column that the select brings but the table doesn't have, as SITUACAO, which is a case
// expression.
constexpr auto Juntado = DefCampo::Juntado;

// Codes of VP_TIPO with the word that the calculated field Tipo shows for them.
const PalavraCodigo TiposParticipante[] = {{"E", "EQUIPE"}, {"C", "CORRETOR"}, {"A", "AGENCIADOR"}};

// One list drives the declaration of these columns as Currency, their money format and what
// ValoresDaVenda returns, so a money column added here gets all three.
const char *const ValoresVenda[] = {"VE_ATO", "VE_POUPANCA", "VE_REFORCO", "VE_CHAVES", "VE_FINANCIAMENTO", "VE_SINAL", "VE_VALORTOTAL",
                                    "VE_COMISSAO", "VE_COMISSAOAGENCIADOR", "VE_COMISSAOCORRETOR", "VE_COMISSAOIMOB", "VE_COMISSAOCORR",
                                    "VE_COMISSAOEQUIPE", "VE_DESCONTO_BRINDE", "VE_DESCONTO_NOTA"};
// These are declared as Decimal, not Currency, and borrow the money format only for display.
const char *const PercentuaisVenda[] = {"VE_COMISSAOPERCENTUAL", "VE_COMISSAOIMOBPERCENTUAL", "VE_COMISSAOCORRPERCENTUAL",
                                        "VE_COMISSAOEQUIPEPERCENTUAL"};

// End of the refusal sentence, shared by the check on the typed property and the one repeated when
// the sale is posted; each puts its own beginning before it.
const QString Reservado = QStringLiteral("pois ele está reservado. Por favor, falta a baixa ou a liquidação da reserva antes de alugar.");





// `venda` × `percentual` / 100 (an exact decimal text, "6.5", read to six
// places as the commission rules read the rate), rounded once to cents.
Currency ComissaoDoPercentual(Currency venda, const QString &percentual)
{
    // Works on the digits of the text, so no binary fraction gets into the money. Only the whole
    // part can carry a sign, so the percentage must not be negative: the box's handler checks 0 to
    // 100 before it calls this.
    const qsizetype ponto = percentual.indexOf(u'.');
    const QString fracao = ponto < 0 ? QString() : percentual.mid(ponto + 1);
    // The rate becomes an integer count of millionths: "6.5" gives 6 × 1,000,000 plus "5" padded
    // to "500000", that is 6,500,000. A text without a point has an empty fraction, which pads to
    // zeros.
    int64_t milionesimos = (ponto < 0 ? percentual : percentual.left(ponto)).toLongLong() * 1'000'000
                           + fracao.left(6).leftJustified(6, u'0').toLongLong();
    // The seventh decimal rounds the sixth half up: "0.1234565" gives 123,456 and then 123,457.
    // Further digits are ignored.
    if (fracao.size() > 6 && fracao.at(6) >= u'5')
        ++milionesimos;
    // The divisor joins the 100 of the percentage and the million of the scale: 200,000.00 at
    // 6,500,000 gives 13,000.00.
    return ValorProporcional(venda, milionesimos, 100'000'000);
}

// Both discounts on the commission.
Currency DescontosDaVenda(DataSet &d)
{
    return CampoDe(d, "VE_DESCONTO_BRINDE").asCurrency() + CampoDe(d, "VE_DESCONTO_NOTA").asCurrency();
}

// Whatever path brought the figures (a row stored before the bounds), no
// part of the commission is stored below zero.
void RecusarComissaoNegativa(DataSet &d)
{
    // Abort ends the post after the message, so the first wrong figure found is the one the user
    // hears of.
    const auto recusar = [](const QString &texto) {
        Dialogos::MessageDlg(texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        Abort();
    };
    for (const auto &[nome, caixa] : {std::pair{"VE_COMISSAO", "Valor Comissão"}, std::pair{"VE_DESCONTO_BRINDE", "Desconto na Comissão Brinde"},
                                      std::pair{"VE_DESCONTO_NOTA", "Desconto na Comissão Nota"},
                                      std::pair{"VE_COMISSAOIMOB", "Valor da Comissão da Imobiliária"},
                                      std::pair{"VE_COMISSAOCORR", "Valor dos Corretores Comissionados"}})
        if (CampoDe(d, nome).asCurrency() < Currency())
            recusar(QStringLiteral("O valor em \"%1\" não pode ser negativo.").arg(QString::fromUtf8(caixa)));
    // Compares the two discounts as a sum, since each may fit alone: 600.00 and 500.00 on a
    // commission of 1,000.00 are refused, while a sum equal to the commission passes.
    const Currency comissao = CampoDe(d, "VE_COMISSAO").asCurrency();
    if (DescontosDaVenda(d) > comissao)
        recusar(QStringLiteral("Os descontos na comissão (%1) passam do valor da comissão (%2): corrija \"Desconto na Comissão Brinde\" "
                               "ou \"Desconto na Comissão Nota\".")
                    .arg(DescontosDaVenda(d).toBr(), comissao.toBr()));
}

// Takes back a refused property with the owner and listing broker shown for it. The sale's value
// and its own broker aren't in the list, so they survive the refusal.
void limparImovel(DataSet &d)
{
    for (const char *nome : {"VE_IMOVEL", "IM_ENDERECO", "CL_CODIGO_1", "CL_NOME_1", "CO_CODIGO_1", "CO_NOME_1", "CO_COMISSAO_1"})
        CampoDe(d, nome).clear();
}

// The money line a realised ledger row stands for.
struct LinhaVenda
{
    // Copied from VL_LANCARCAIXACONTACORRENTE; new rows start with "N", which stands for no line.
    QString destino;  // "C" cash book, "B" bank account, anything else none
    QDate data;
    QString debCred;
    Currency valor;

    // Compares all four members. linhaDaVenda relies on this to tell whether the line already
    // written still fits the row, so a member added here also becomes a reason to replace the
    // line.
    bool operator==(const LinhaVenda &) const = default;
    bool lancada() const { return destino == QStringLiteral("C") || destino == QStringLiteral("B"); }
};

// The agency or bank account of the post under way (PostarComDestino).
std::optional<int> contaDaGravacao;

// Anything but "C" falls to the bank account, so a caller must first know that the row has a line,
// as lancada() tells.
QString LivroDoDestino(const QString &destino)
{
    return destino == QStringLiteral("C") ? QStringLiteral("CAIXA") : QStringLiteral("CONTACORRENTE");
}

} // namespace

// Makes the list of money columns available outside this unit, in the order of ValoresVenda.
const QStringList &TDM::ValoresDaVenda()
{
    // Built once, at the first call; later calls return a reference to the same list.
    static const QStringList nomes = [] {
        QStringList r;
        for (const char *nome : ValoresVenda)
            r << QString::fromLatin1(nome);
        return r;
    }();
    return nomes;
}

// Sets up the three chains of a sale: the sale itself, its ledger rows and its participants. For
// each, the fields are declared before handlers are hung on them, and the rules are filled in
// before LigarCadeia. Handlers placed after LigarCadeia, such as the one of VE_IMOVEL, are meant
// to be the last word on their field.
void TDM::ligarVendas()
{
    Cadeia &ve = cds_vendas;
    ve.declarar({
        {"VE_CODIGO", FieldType::Integer, 0, "Código", Chave, "0000"},
        {"VE_IMOVEL", FieldType::Integer, 0, "Imóvel", Obrigatorio, "0000"},
        {"VE_COMPRADOR", FieldType::Integer, 0, "Comprador", Obrigatorio, "0000"},
        {"VE_CORRETOR", FieldType::Integer, 0, "Corretor", 0, "000"},
        {"VE_DATA", FieldType::Date, 0, "Data"},
        {"SITUACAO", FieldType::String, 7, "Situação", Juntado},
    });
    // Among the money columns VE_VALORTOTAL alone is required. The string_view makes the
    // comparison one of text; two const char pointers would be compared by address.
    for (const char *nome : ValoresVenda)
        ve.declarar({{nome, FieldType::Currency, 0, nullptr, nome == std::string_view("VE_VALORTOTAL") ? Obrigatorio : 0u}});
    for (const char *nome : PercentuaisVenda)
        ve.declarar({{nome, FieldType::Decimal, 6}});
    CamposDinheiro(ve, ValoresDaVenda());
    // Gives the percentages the same look as the money boxes, though CamposDinheiro doesn't cover
    // them.
    for (const char *nome : PercentuaisVenda) {
        ds::Field &f = CampoDe(ve, nome);
        f.setDisplayFormat(QString::fromLatin1(FormatoValor));
        f.onGetText = ValorExibido;
    }
    // The commission boxes: a percentage typed in the Brazilian form between
    // 0 and 100, a commission between the discounts and the sale's value, the
    // discounts together between 0 and the commission, the agency's and the
    // brokers' parts between 0 and the net commission. A refusal names the
    // box and leaves the field (and so every figure computed from it) as it
    // was: no part of the commission is ever computed from a negative net.
    const auto recusar = [](const QString &texto) {
        // The throw keeps the handler from reaching the line that stores the value, which is how
        // the field keeps what it had.
        Dialogos::MessageDlg(texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        throw ds::ValorRecusado();
    };
    for (const auto &[nome, caixa] : {std::pair{"VE_COMISSAOPERCENTUAL", "Total Comissão (%)"},
                                      std::pair{"VE_COMISSAOIMOBPERCENTUAL", "Comissão (%) da Imobiliária"},
                                      std::pair{"VE_COMISSAOCORRPERCENTUAL", "Comissão (%) dos Corretores Comissionados"},
                                      std::pair{"VE_COMISSAOEQUIPEPERCENTUAL", "Comissão (%) da Equipe"}}) {
        // The box's name is captured by value because the handler outlives this loop. A blank text
        // returns at once and leaves the field as it was; it doesn't clear it.
        CampoDe(ve, nome).onSetText = [recusar, caixa](ds::Field &p, const QString &digitado) {
            if (digitado.trimmed().isEmpty())
                return;
            // LerDecimal yields nothing for a text that isn't a number. When it succeeds, the
            // double made from it serves just the range check; the commission is worked out from
            // the exact text.
            const auto lido = ds::Formato::LerDecimal(digitado);
            if (!lido)
                recusar(QStringLiteral("O valor \"%1\" não é válido em \"%2\".").arg(digitado.trimmed(), QString::fromUtf8(caixa)));
            const double percentual = lido->toDouble();
            if (percentual < 0 || percentual > 100)
                recusar(QStringLiteral("Informe em \"%1\" um percentual entre 0 e 100.").arg(QString::fromUtf8(caixa)));
            // The other three percentages have no such check, since the discounts come out of the
            // total commission.
            if (p.name() == QStringLiteral("VE_COMISSAOPERCENTUAL")) {
                // The commission the rate gives must still hold the discounts.
                ds::DataSet &d = *p.dataSet();
                const Currency descontos = DescontosDaVenda(d);
                // With a sale of 100,000.00 and discounts of 600.00, 0.5% gives 500.00 and is
                // refused, while 0.6% gives exactly 600.00 and passes.
                if (ComissaoDoPercentual(CampoDe(d, "VE_VALORTOTAL").asCurrency(), *lido) < descontos)
                    recusar(QStringLiteral("Informe em \"%1\" um percentual que dê uma comissão de ao menos os descontos (%2).")
                                .arg(QString::fromUtf8(caixa), descontos.toBr()));
            }
            p.setAsString(digitado);
        };
    }
    for (const auto &[nome, caixa] : {std::pair{"VE_VALORTOTAL", "Valor Venda"}, std::pair{"VE_COMISSAO", "Valor Comissão"},
                                      std::pair{"VE_COMISSAOIMOB", "Valor da Comissão da Imobiliária"},
                                      std::pair{"VE_COMISSAOCORR", "Valor dos Corretores Comissionados"},
                                      std::pair{"VE_DESCONTO_BRINDE", "Desconto na Comissão Brinde"},
                                      std::pair{"VE_DESCONTO_NOTA", "Desconto na Comissão Nota"}}) {
        // One handler serves six boxes and picks the limits by the field's name. With no value
        // from ConferirValorDigitado the field stays as it was.
        CampoDe(ve, nome).onSetText = [recusar, caixa](ds::Field &p, const QString &digitado) {
            const auto valor = ConferirValorDigitado(digitado);
            if (!valor)
                return;
            ds::DataSet &d = *p.dataSet();
            // The sale's value goes from zero to what its NUMERIC(15,2) column
            // holds, compared as money: a larger one would be stored as another.
            // The commission is part of the sale; the agency's and the brokers'
            // parts are parts of the net commission, never more.
            if (p.name() == QStringLiteral("VE_VALORTOTAL")) {
                // In cents: fifteen nines are 9,999,999,999,999.99, thirteen digits before the
                // point and two after.
                constexpr Currency maximo = Currency::fromCents(999'999'999'999'999);
                if (*valor < Currency())
                    recusar(QStringLiteral("O valor em \"%1\" não pode ser negativo.").arg(QString::fromUtf8(caixa)));
                if (*valor > maximo)
                    recusar(QStringLiteral("Informe em \"%1\" um valor de até %2.").arg(QString::fromUtf8(caixa), maximo.toBr()));
            } else if (p.name() == QStringLiteral("VE_COMISSAO")) {
                // Both ends are allowed. With a sale of 200,000.00 and discounts of 300.00, the
                // commission may go from 300.00 to 200,000.00. The sale's value must be filled in
                // first, as it is the upper limit.
                const Currency venda = CampoDe(d, "VE_VALORTOTAL").asCurrency();
                const Currency descontos = DescontosDaVenda(d);
                if (*valor < descontos || *valor > venda)
                    recusar(QStringLiteral("Informe em \"%1\" um valor entre %2 e o valor da venda (%3).")
                                .arg(QString::fromUtf8(caixa), descontos.toBr(), venda.toBr()));
            } else if (p.name().startsWith(QStringLiteral("VE_DESCONTO"))) {
                // Both discounts together come out of the commission, never more.
                const Currency comissao = CampoDe(d, "VE_COMISSAO").asCurrency();
                // The field's present value is taken out of the sum, so that the new one replaces
                // it and isn't counted twice. With a commission of 1,000.00, a gift discount of
                // 200.00 and a note discount of 300.00, the gift may go up to 1,000.00 - (500.00 -
                // 200.00) = 700.00.
                const Currency limite = comissao - (DescontosDaVenda(d) - p.asCurrency());
                // If the other discount alone passes the commission, the limit is negative and no
                // value is accepted; the message then shows 0,00 as the upper end.
                if (*valor < Currency() || *valor > limite)
                    recusar(QStringLiteral("Informe em \"%1\" um valor entre 0,00 e %2: os descontos somados não passam da comissão (%3).")
                                .arg(QString::fromUtf8(caixa), std::max(limite, Currency()).toBr(), comissao.toBr()));
            } else {
                // Reached by VE_COMISSAOIMOB and VE_COMISSAOCORR. A commission of 1,000.00 with
                // discounts of 200.00 and 300.00 leaves 500.00 as the most that either box takes.
                const Currency liquida = CampoDe(d, "VE_COMISSAO").asCurrency() - CampoDe(d, "VE_DESCONTO_BRINDE").asCurrency()
                                         - CampoDe(d, "VE_DESCONTO_NOTA").asCurrency();
                if (*valor < Currency() || *valor > liquida)
                    recusar(QStringLiteral("Informe em \"%1\" um valor entre 0,00 e o total da comissão (%2).").arg(QString::fromUtf8(caixa), liquida.toBr()));
            }
            p.setValue(QVariant::fromValue(*valor));
        };
    }
    CampoCalculado(ve, "VE_MESREFEXTENSO", FieldType::String, 20);
    // The month's name and the year in words, worked out from VE_DATA and not stored. A sale
    // without a valid date gets an empty text.
    ve.onCalcFields = [](DataSet &d) {
        const QDate data = CampoDe(d, "VE_DATA").asDate();
        CampoDe(d, "VE_MESREFEXTENSO")
            .setValue(data.isValid() ? NomeMes(data.toString(QStringLiteral("dd/MM/yyyy"))) + QStringLiteral(" de ") + QString::number(data.year())
                                     : QString());
    };
    ve.regras.chave = ChaveNova{QStringLiteral("VE_CODIGO")};
    // The discounts start at zero, so the limits above begin from a plain commission.
    ve.regras.padroes = [](DataSet &d) {
        CampoDe(d, "VE_DATA").setValue(Relogio::Hoje());
        CampoDe(d, "VE_DESCONTO_BRINDE").setValue(0);
        CampoDe(d, "VE_DESCONTO_NOTA").setValue(0);
    };
    // The commission is checked at every post, edits included. What follows is for new sales
    // alone: an existing sale can be edited without its property being tested for a reservation
    // again.
    ve.regras.antesDeGravar = [this](DataSet &d) {
        RecusarComissaoNegativa(d);
        if (d.state() != ds::DataSetState::Insert)
            return;
        // Without the 'N' the new row would be null here and would drop out of the chain's select
        // at the next opening.
        if (TextoDoCampo(d, "VE_EXCLUIDA").isEmpty())
            CampoDe(d, "VE_EXCLUIDA").setValue(QStringLiteral("N"));
        // The property was tested when it was typed, but a reservation may have been made between
        // then and the post, or the code may have come by another path.
        if (ImovelReservado(SQLConnect(), CampoDe(d, "VE_IMOVEL").value()))
            throw std::runtime_error((QStringLiteral("Desculpe, não será possivel vender este imóvel ") + Reservado).toStdString());
    };
    // Kept here because, once the row is gone, the chain no longer stands on it and the property's
    // code can't be read from it; depoisDeAplicar needs it.
    ve.beforeDelete = [this](DataSet &d) { CodigoImovelExcluido = CampoDe(d, "VE_IMOVEL").asInteger(); };
    // Runs after the change has been applied, so the status is worked out from what the database
    // now holds. A delete uses the code saved by beforeDelete; other changes read the current row.
    // AtualizarStatusImovel may be unset, and then nothing happens.
    ve.regras.depoisDeAplicar = [this](ds::UpdateKind tipo) {
        if (AtualizarStatusImovel)
            AtualizarStatusImovel(tipo == ds::UpdateKind::Delete ? CodigoImovelExcluido : cds_vendas.field(QStringLiteral("VE_IMOVEL")).asInteger());
    };
    LigarCadeia(ve);
    // The filter limits the lookup to clients marked as buyers and not excluded.
    LigarConsulta(ve, {"VE_COMPRADOR", "clientes", "CL_CODIGO", "CL_NOME", "CLIENTES", nullptr, "CL_COMPRADOR = 'S' AND CL_EXCLUIDO <> 'S'"});
    LigarConsulta(ve, {"VE_CORRETOR", "corretor", "CO_CODIGO", "CO_NOME", "CORRETOR"});
    // The property has its own handler instead of a plain lookup, because a typed code also has to
    // pass the reservation and offer checks and brings price and broker with it.
    CampoDe(ve, "VE_IMOVEL").onSetText = [this](ds::Field &f, const QString &digitado) { imovelDigitadoVenda(*f.dataSet(), digitado); };

    ligarVendaLancamentos();

    Cadeia &vp = cds_vendaparticipantes;
    vp.declarar({
        {"VP_VENDA", FieldType::Integer, 0, "Venda", Chave},
        {"VP_SEQUENCIA", FieldType::Integer, 0, "Sequência", Chave},
        {"VP_CORRETOR", FieldType::Integer, 0, "Corretor", Obrigatorio, "000"},
        {"VP_PERCENTUAL", FieldType::Decimal, 6, "Percentual", 0, "##0.000"},
        {"VP_VALOR", FieldType::Decimal, 6, "Valor", 0, FormatoValor},
    });
    vp.setPacketRecords(50);
    ParametroVazio(vp, "PVP_VENDA");
    // A participant takes its sale number from the sale on which cds_vendas stands.
    vp.regras.codigoDoPai = CodigoDoPai{QStringLiteral("VP_VENDA"), &cds_vendas, QStringLiteral("VE_CODIGO")};
    // A participant with zero, or a negative percentage, isn't stored; 0.001 is enough to pass.
    vp.regras.antesDeGravar = [](DataSet &d) {
        if (CampoDe(d, "VP_PERCENTUAL").asDecimal().toDouble() > 0)
            return;
        Dialogos::MessageDlg(QStringLiteral("ATENÇÃO, percentual deve ser maior que zero."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        Abort();
    };
    CampoCalculado(vp, "Tipo", FieldType::String, 15);
    vp.onCalcFields = [](DataSet &d) { CampoDe(d, "Tipo").setValue(PalavraDoCodigo(TiposParticipante, TextoDoCampo(d, "VP_TIPO"))); };
    LigarCadeia(vp);
    LigarConsulta(vp, {"VP_CORRETOR", "corretor", "CO_CODIGO", "CO_NOME", "CORRETORES"});
}

// Takes the property typed into a sale through three steps: the code must exist, must not be
// reserved and must be on offer for sale. Only then does ImovelDaVenda bring the owner, price and
// broker. A refusal clears the property and throws, so the last step isn't reached.
void TDM::imovelDigitadoVenda(DataSet &d, const QString &digitado)
{
    ValidarCodigoDigitado(d, QStringLiteral("imoveis"), QStringLiteral("VE_IMOVEL"), QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"), {},
                          digitado, QStringLiteral("IMOVEIS"));
    ds::Field &imovel = CampoDe(d, "VE_IMOVEL");
    // Null here means that there is no property to check, so the later steps, which all need a
    // code, are skipped.
    if (imovel.isNull())
        return;
    // A property refused leaves the sale's value and broker as they were.
    // A reserved property is not on offer: the reservation is what the user must hear of.
    if (ImovelReservado(SQLConnect(), imovel.value())) {
        // Read before limparImovel, which clears the field the message has to name.
        const QString codigo = imovel.displayText();
        limparImovel(d);
        throw ds::EntradaRecusada(QStringLiteral("Desculpe, não será possivel vender o imóvel código \"") + codigo + QStringLiteral("\" ")
                                  + Reservado);
    }
    // This chain belongs to DMSearch and is shared, so it must not stay open after the check; the
    // guard closes it on the normal way out and on both kinds of exception below.
    Cadeia &oferta = *DMSearch->cds_imoveisofertavenda;
    const auto fecha = qScopeGuard([&oferta] { oferta.close(); });
    // The two names are parameters of the offer query.
    if (!ImovelDisponivel(d, "VE_IMOVEL", oferta, {QStringLiteral("PIM_ENDERECO"), QStringLiteral("PCL_NOME")})) {
        limparImovel(d);
        throw std::runtime_error("não foram encontrados IMÓVEIS com este código ou ele já está vendido. Por favor, informe outro imóvel");
    }
    ImovelDaVenda(d, SQLConnect());
}

// Completes the sale from its property. The owner and the listing broker are filled in any state;
// the price, the sale's broker and the broker's share follow only while the row is being edited.
// Both the typed property and other callers holding a dataset with these fields can use it.
void ImovelDaVenda(DataSet &d, const QSqlDatabase &db)
{
    SqlQuery q(db);
    // The values are read below by position, so a column put in the middle of this list would
    // shift every one after it. The outer joins keep a property that has no owner or listing
    // broker.
    q.setSql(QStringLiteral("SELECT IM.IM_CODIGO, IM.IM_VALORESPVENDA, IM_AGENCIADOR, CL.CL_CODIGO, CL.CL_NOME, CO2.CO_CODIGO, CO2.CO_NOME, "
                            "CO2.CO_COMISSAO FROM IMOVEIS IM left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                            "left outer join CORRETOR CO2 on CO2.CO_CODIGO = IM.IM_AGENCIADOR WHERE IM.IM_CODIGO = :PIM_CODIGO"));
    q.setParam(QStringLiteral("PIM_CODIGO"), CampoDe(d, "VE_IMOVEL").value());
    q.open();
    // With no such property, nothing in the sale is touched.
    if (q.eof())
        return;
    CampoDe(d, "CL_CODIGO_1").setValue(q.value(3));
    CampoDe(d, "CL_NOME_1").setValue(q.value(4));
    CampoDe(d, "CO_CODIGO_1").setValue(q.value(5));
    CampoDe(d, "CO_NOME_1").setValue(q.value(6));
    CampoDe(d, "CO_COMISSAO_1").setAsCurrency(Currency::fromVariant(q.value(7)));
    // Outside an edit the call serves to show names; the sale's stored figures must not be
    // replaced by the property's present price.
    if (!EmEdicao(d))
        return;
    // Replaces a value typed earlier: choosing a property again brings its asking price back.
    CampoDe(d, "VE_VALORTOTAL").setAsCurrency(Currency::fromVariant(q.value(1)));
    ds::Field &corretor = CampoDe(d, "VE_CORRETOR");
    // The listing broker becomes the sale's broker. The same code is then handed over as typed
    // text, so that the field's lookup brings the name that goes with it; a null becomes an empty
    // text.
    corretor.setValue(q.value(2));
    corretor.setText(q.value(2).isNull() ? QString() : q.value(2).toString());
    // A property without a listing agent takes away the one the last property brought.
    if (corretor.isNull())
        for (const char *campo : {"CO_CODIGO", "CO_CODAGENCIA"})
            CampoDe(d, campo).clear();
    // Must come last, since it reads the VE_CORRETOR set just above.
    CorretorPrincipalDaVenda(d, db);
}

// Reads the rate and agency of the sale's broker and recomputes the broker's share. The result has
// three cases: no value when there is no broker or the code isn't found, a null variant when the
// broker exists without an agency, and otherwise the agency's code. The caller must therefore test
// the optional before the variant.
std::optional<QVariant> CorretorPrincipalDaVenda(DataSet &venda, const QSqlDatabase &db)
{
    std::optional<QVariant> agencia;
    ds::Field &taxa = CampoDe(venda, "CO_COMISSAO");
    // Cleared first, so that a broker not found doesn't keep the rate of the one before.
    taxa.clear();
    const QVariant corretor = CampoDe(venda, "VE_CORRETOR").value();
    if (!corretor.isNull()) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select CO_COMISSAO, CO_CODAGENCIA from CORRETOR where CO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), corretor);
        q.open();
        if (!q.eof()) {
            taxa.setAsCurrency(Currency::fromVariant(q.value(0)));
            agencia = q.value(1);
            CampoDe(venda, "CO_CODAGENCIA").setValue(q.value(1));
        }
    }
    // Called in every case, so that taking the broker away also takes the share away.
    AtualizarComissaoCorretorPrincipal(venda);
    return agencia;
}

// Depends on CO_COMISSAO being up to date, so after a change of broker go through
// CorretorPrincipalDaVenda; after a change of the commission alone this is enough.
void AtualizarComissaoCorretorPrincipal(DataSet &venda)
{
    ds::Field &parte = CampoDe(venda, "VE_COMISSAOCORRETOR");
    // Without a broker the share is left null, not zero.
    if (CampoDe(venda, "VE_CORRETOR").isNull()) {
        CampoDe(venda, "CO_COMISSAO").clear();
        parte.clear();
        return;
    }
    // A commission of 10,000.00 and a rate of 40 give 4,000.00.
    parte.setAsCurrency(ValorDoPercentual(CampoDe(venda, "VE_COMISSAO").asCurrency(), CampoDe(venda, "CO_COMISSAO").asCurrency()));
}

// Sets up the sale's ledger rows. A post runs linhaDaVenda first, which writes the money line
// inside an open transaction, and then afterPost, which applies the row and settles that
// transaction. A delete removes the line through depoisDoRegistro.
void TDM::ligarVendaLancamentos()
{
    Cadeia &vl = cds_vendalancamentos;
    // VL_CODDIGO is the column's real spelling, used in the SQL of linhaDaVenda too.
    vl.declarar({
        {"VL_CODDIGO", FieldType::Integer, 0, "Código", Chave | Obrigatorio, "0000"},
        {"VL_VENDA", FieldType::Integer, 0, "Venda", Obrigatorio, "0000"},
        {"VL_DATA", FieldType::Date, 0, "Data", Obrigatorio},
        {"VL_HISTORICO", FieldType::String, 100, "Histórico", Obrigatorio},
        {"VL_VALOR", FieldType::Currency, 0, "Valor", Obrigatorio, FormatoValor},
        {"VL_CORRETOR", FieldType::Integer, 0, "Corretor", 0, "000"},
    });
    vl.setPacketRecords(50);
    // The code is given when the row is started, not when it is posted.
    vl.regras.chave = ChaveNova{QStringLiteral("VL_CODDIGO"), {}, ChaveNova::Inicio::AoIniciar, false};
    vl.regras.codigoDoPai = CodigoDoPai{QStringLiteral("VL_VENDA"), &cds_vendas, QStringLiteral("VE_CODIGO")};
    // Type "M" counts as realised, because linhaDaVenda treats "P" alone as a forecast.
    vl.regras.padroes = [](DataSet &d) {
        CampoDe(d, "VL_TIPO").setValue(QStringLiteral("C"));
        CampoDe(d, "VL_LANCAMENTOTIPO").setValue(QStringLiteral("M"));
    };
    // "N" means that a new row has no money line until the user picks the cash book or the bank
    // account.
    vl.regras.aoIniciar = [](DataSet &d) {
        CampoDe(d, "VL_DATA").setValue(Relogio::Hoje());
        CampoDe(d, "VL_DEBCRED").setValue(QStringLiteral("C"));
        CampoDe(d, "VL_LANCARCAIXACONTACORRENTE").setValue(QStringLiteral("N"));
    };
    vl.regras.antesDeGravar = [this](DataSet &d) { linhaDaVenda(d); };
    // The line goes with the row's delete.
    vl.regras.depoisDoRegistro = [&vl](const ds::Delta &delta) {
        if (delta.kind != ds::UpdateKind::Delete)
            return;
        const QString destino = delta.oldValue(QStringLiteral("VL_LANCARCAIXACONTACORRENTE")).toString();
        if (destino == QStringLiteral("C") || destino == QStringLiteral("B"))
            ExcluirLinhaVenda(vl.dst().database(), destino, delta.oldValue(QStringLiteral("VL_LANCAMENTOCODIGO")));
    };
    LigarCadeia(vl);
    LigarConsulta(vl, {"VL_CORRETOR", "corretor", "CO_CODIGO", "CO_NOME", "CORRETORES"});
    vl.field(QStringLiteral("VL_VALOR")).onSetText = ValorDigitado;
    vl.field(QStringLiteral("VL_VALOR")).onGetText = ValorExibido;
    // The line written before the post commits with the row or goes with its refusal.
    const auto aplicar = vl.afterPost;
    // The handler that LigarCadeia left is kept in `aplicar` and called from here. Moving the
    // transaction to a local variable makes it end with this call: it commits when no change is
    // left pending, which means that the row was accepted, and is dropped uncommitted otherwise,
    // also when aplicar throws.
    vl.afterPost = [this, aplicar](DataSet &d) {
        std::unique_ptr<Transacao> linha = std::move(TransacaoLinhaVenda);
        aplicar(d);
        if (linha && cds_vendalancamentos.changeCount() == 0)
            linha->commit();
    };
}

// Brings the money line into step with the row about to be posted. It compares the line the row
// asks for with the one the database has for it, then keeps, replaces, removes or creates it, and
// puts the line's number in VL_LANCAMENTOCODIGO. The transaction stays open in TransacaoLinhaVenda
// for afterPost to finish.
void TDM::linhaDaVenda(DataSet &d)
{
    // A post that failed before reaching afterPost may have left its transaction here; it has to
    // end before a new one begins.
    TransacaoLinhaVenda.reset();
    const QSqlDatabase db = cds_vendalancamentos.dst().database();
    const auto linhaDe = [](const QVariant &destino, const QVariant &data, const QVariant &debCred, const QVariant &valor) {
        return LinhaVenda{destino.toString(), data.toDate(), debCred.toString(), Currency::fromVariant(valor)};
    };
    const bool realizada = TextoDoCampo(d, "VL_LANCAMENTOTIPO") != QStringLiteral("P");
    // An entry moves money, or will: never zero or below, but for an entry
    // that stands only for the agency's share. A forecast counts against a
    // broker's pending commission as a payment does.
    const Currency valor = CampoDe(d, "VL_VALOR").asCurrency();
    // Value 0.00, VL_COMISSAO_IMOBILIARIA "S" and an agency value of 50.00 pass; the same row with
    // an agency value of 0.00 is refused.
    const bool soParteImobiliaria = valor.isZero() && TextoDoCampo(d, "VL_COMISSAO_IMOBILIARIA") == QStringLiteral("S")
                                    && CampoDe(d, "VL_IMOBILIARIA_VALOR").asCurrency() > Currency();
    if (!(valor > Currency()) && !soParteImobiliaria) {
        Dialogos::MessageBox(QStringLiteral("Informe um valor maior que zero."), QStringLiteral("Atenção"),
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        Abort();
    }
    // Built for forecasts as well; `realizada` decides below whether it counts.
    const LinhaVenda nova = linhaDe(CampoDe(d, "VL_LANCARCAIXACONTACORRENTE").value(), CampoDe(d, "VL_DATA").value(), CampoDe(d, "VL_DEBCRED").value(),
                                    CampoDe(d, "VL_VALOR").value());
    // What the row stands for in the database now.
    std::optional<LinhaVenda> gravada;
    QVariant codigoGravado;
    // A new row has nothing stored, so `gravada` stays empty. For an edit the database is asked,
    // not the dataset, because the line to remove is the one written there.
    if (d.state() == ds::DataSetState::Edit) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("SELECT VL_LANCAMENTOTIPO, VL_LANCARCAIXACONTACORRENTE, VL_DATA, VL_DEBCRED, VL_VALOR, VL_LANCAMENTOCODIGO "
                                "FROM VENDALANCAMENTOS WHERE VL_CODDIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), CampoDe(d, "VL_CODDIGO").value());
        q.open();
        // A stored forecast has no money line and is treated as if nothing were stored.
        if (!q.eof() && q.asString(QStringLiteral("VL_LANCAMENTOTIPO")) != QStringLiteral("P")) {
            gravada = linhaDe(q.value(1), q.value(2), q.value(3), q.value(4));
            codigoGravado = q.value(5);
        }
    }
    // The old row has a line if its destination is "C" or "B" and it holds a line number; null and
    // -1 both count as none.
    const bool temLinha = gravada && gravada->lancada() && !codigoGravado.isNull() && codigoGravado.toInt() != -1;
    // A change in the history text or the broker alone leaves the line as it is, since neither is
    // part of LinhaVenda.
    const bool manter = temLinha && realizada && *gravada == nova;
    ds::Field &codigo = CampoDe(d, "VL_LANCAMENTOCODIGO");
    // Nothing to write in two cases: the line still fits, or there was none and none is wanted.
    // Changing 100.00 to 120.00 in the cash book goes on below, and so does turning a realised row
    // into a forecast, which removes its line.
    if (manter || (!temLinha && !(realizada && nova.lancada()))) {
        // Restores the stored number, so that a stale one in the dataset doesn't overwrite it.
        if (gravada)
            codigo.setValue(codigoGravado);
        return;
    }
    // Opened before the removal, so that the old line can't disappear without the new one being
    // written.
    auto transacao = std::make_unique<Transacao>(db);
    try {
        // Uses the old destination: a row moved from "C" to "B" has its line taken out of the cash
        // book, and the new one then goes to the bank account.
        if (temLinha)
            ExcluirLinhaVenda(db, gravada->destino, codigoGravado);
        // Cleared before the insert, so that a row left without a line keeps no number pointing to
        // the removed one.
        codigo.clear();
        if (realizada && nova.lancada())
            codigo.setValue(inserirLinhaVenda(d, nova.destino));
    } catch (const ErroBanco &e) {
        // Ends the transaction before the message, so that it isn't held open while the dialog
        // waits for the user.
        transacao.reset();
        Dialogos::ShowMessage(QStringLiteral("Desculpe, não foi possível realizar esta Operação.\r\rMensagem nativa: \r\"") + e.mensagem() + u'"');
        Abort();
    }
    // Handed over only when both steps have succeeded; from here afterPost decides its fate.
    TransacaoLinhaVenda = std::move(transacao);
}

// Writes the line from the fields of the row and returns its number. The agency or account comes
// from contaDaGravacao, so it is empty when the post didn't come through PostarComDestino.
int TDM::inserirLinhaVenda(DataSet &d, const QString &destino)
{
    const QSqlDatabase db = cds_vendalancamentos.dst().database();
    return LancarLinhaVenda(db, LinhaDoLancamentoVenda(db, CampoDe(d, "VL_VENDA").asInteger(), CampoDe(d, "VL_CORRETOR").value(),
                                                       TextoDoCampo(d, "VL_DEBCRED"), CampoDe(d, "VL_DATA").asDate(),
                                                       CampoDe(d, "VL_VALOR").asCurrency(), DestinoLinhaVenda{destino, contaDaGravacao}));
}

void PostarComDestino(Cadeia &vl, std::optional<int> codigo)
{
    contaDaGravacao = codigo;
    // Clears the choice even when the post throws; otherwise the next plain post would write to
    // this agency or account.
    const auto limpa = qScopeGuard([] { contaDaGravacao.reset(); });
    vl.post();
}

void ExcluirLinhaVenda(const QSqlDatabase &db, const QString &destino, const QVariant &codigo)
{
    // A row that never had a line is a normal case, not an error.
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return;
    // The "0" matches what LancarLinhaVenda writes in the RECLOCPRO column; the two must change
    // together.
    PortaLivros::Instalada().excluirDaOrigem(db, LivroDoDestino(destino), QStringLiteral("0"), codigo.toInt());
}

// Puts together the texts of a line without writing it. Sale 123 with broker 7 gives the document
// "V.123/Cor.7" and the history "Venda.123 - " with the broker's name; without a broker they are
// "V.123/Cor." and "Venda.123 - p/ Imobiliária".
PedidoLinhaVenda LinhaDoLancamentoVenda(const QSqlDatabase &db, int venda, const QVariant &corretor, const QString &debCred,
                                        const QDate &data, Currency valor, const DestinoLinhaVenda &destino)
{
    const bool temCorretor = !corretor.isNull() && !corretor.toString().trimmed().isEmpty();
    const QString textoVenda = QString::number(venda);
    QString historico = QStringLiteral("Venda.") + textoVenda + QStringLiteral(" - p/ Imobiliária");
    if (temCorretor) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("SELECT CO_NOME FROM CORRETOR WHERE CO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), corretor);
        q.open();
        historico = QStringLiteral("Venda.") + textoVenda + QStringLiteral(" - ") + q.value(0).toString();
    }
    // Filled by position, so the order must follow the members of PedidoLinhaVenda. A "D" becomes
    // "S", and any other letter becomes "E".
    return PedidoLinhaVenda{destino,
                            data,
                            QStringLiteral("V.") + textoVenda + QStringLiteral("/Cor.") + (temCorretor ? QString::number(corretor.toInt()) : QString()),
                            debCred == QStringLiteral("D") ? QStringLiteral("S") : QStringLiteral("E"),
                            valor,
                            historico};
}

// The two books have the same columns under different prefixes, so one map serves both, and only
// the column for the agency or account differs.
int LancarLinhaVenda(const QSqlDatabase &db, const PedidoLinhaVenda &p)
{
    const bool caixa = p.destino.livro == QStringLiteral("C");
    const QString prefixo = caixa ? QStringLiteral("CX_") : QStringLiteral("CC_");
    QVariantMap colunas{{prefixo + QStringLiteral("DATA"), p.data},
                        {prefixo + QStringLiteral("DOCUMENTO"), p.documento},
                        {prefixo + QStringLiteral("TIPO"), p.tipo},
                        {prefixo + QStringLiteral("VALOR"), p.valor.toVariant()},
                        {prefixo + QStringLiteral("HISTORICO"), p.historico},
                        {prefixo + QStringLiteral("RECLOCPRO"), QStringLiteral("0")}};
    // The cash book takes the agency as text, empty when none was chosen; the bank account takes a
    // number, with 0 for none.
    if (caixa)
        colunas.insert(QStringLiteral("CX_AGENCIA"), p.destino.codigo ? QString::number(*p.destino.codigo) : QString());
    else
        colunas.insert(QStringLiteral("CC_COBRANCA"), p.destino.codigo.value_or(0));
    // The number returned is what linhaDaVenda stores in the row and ExcluirLinhaVenda later uses
    // to find the line.
    return PortaLivros::Instalada().lancar(db, LivroDoDestino(p.destino.livro), colunas);
}
