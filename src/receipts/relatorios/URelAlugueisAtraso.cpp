/*
 * Builds the report of overdue rents entirely in the constructor. It first lays out the bands and
 * declares the receipt fields, then walks the form's receipts and adds those with at least one
 * item overdue at the base date. For each of these, one query brings the tenant's address and
 * phones and another the guarantors. The values go in by position, so the declared fields and the
 * values added must stay in step.
 */
#include "receipts/relatorios/URelAlugueisAtraso.h"

#include "platform/data/DataSet.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"
#include "receipts/URecibosLocacoes.h"

namespace {

// Built once for the whole program and shared by all phones printed.
const ds::Formato::MascaraEdicao MascaraFone(QStringLiteral("!(99) c999-9999c;0;_"));
const ds::Formato::MascaraEdicao MascaraCelular(QStringLiteral("!(99) c 9999-9999;0;_"));

// A phone through its mask; a blank one prints nothing.
QString Fone(const ds::Formato::MascaraEdicao &mascara, const SqlQuery &q, const char *campo)
{
    // Trimming makes a number of spaces only count as blank.
    const QString numero = q.asString(QString::fromLatin1(campo)).trimmed();
    return numero.isEmpty() ? QString() : mascara.formatar(numero);
}

// Works for tenants and guarantors alike, because both queries select CL.* and so carry the same
// three phone columns. The captions stay even when a number is blank.
QString Fones(const SqlQuery &q)
{
    return QStringLiteral("Fone Residencial: ") + Fone(MascaraFone, q, "CL_FONERES") + QStringLiteral("   Fone Comercial: ")
           + Fone(MascaraFone, q, "CL_FONECOM") + QStringLiteral("   Fone Celular: ") + Fone(MascaraCelular, q, "CL_CELULAR");
}

} // namespace

TFrm_RelAlugueisAtraso::TFrm_RelAlugueisAtraso(QObject *owner, TDM &dm, TFrm_RecibosLocacoes &recibos, const QDate &dataBase)
    : RelatorioItensRecibos(owner, dm, recibos)
{
    SetTitulo(QStringLiteral("Relatório de Aluguéis em Atraso"));
    LblDescr->setTexto(QStringLiteral("Ref Mês ") + recibos.execucao().mes);
    LblVencidos = RLBand1->adicionar<rel::Rotulo>(QRectF(510, 54, 208, 16),
                                                  QStringLiteral("Vencidos Até ") + dataBase.toString(QStringLiteral("dd/MM/yyyy")));
    LblVencidos->setFonte(FonteRelatorio(11, true));
    LblVencidos->setAlinhamento(Qt::AlignRight | Qt::AlignTop);

    const QFont negrito = FonteRelatorio(12, true);
    // Places one receipt field at a fixed width, so a long text does not change the field's size.
    // The columns are cut to fit: the tenant's name ends at 160 + 340 = 500, ahead of the right
    // column at 510, which ends at 510 + 208 = 718.
    const auto linha = [&](qreal x, qreal y, qreal largura, const char *campo) {
        auto *t = BandaRecibo->adicionar<rel::TextoCampo>(QRectF(x, y, largura, 16), QString::fromLatin1(campo));
        t->setAjustarLargura(false);
        return t;
    };
    linha(0, 3, 150, "LOCACAO")->setFonte(negrito);
    linha(160, 3, 340, "LOCATARIO")->setFonte(negrito);
    linha(510, 3, 208, "COBRANCA");
    linha(0, 20, 500, "IMOVEL");
    linha(510, 20, 208, "GARANTIA");
    linha(0, 37, 718, "FONES");
    linha(0, 54, 718, "ENDERECO");
    // Starts below the last field line, which ends at 54 + 16 = 70. Another line above means
    // moving this too.
    AdicionarTitulosItens(74);
    // Its right edge, 518 + 200 = 718, lines up with that of the receipt fields.
    auto *total = BandaTotal->adicionar<rel::TextoCampo>(QRectF(518, 3, 200, 16), QStringLiteral("TOTAL"));
    total->setFonte(negrito);
    total->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    auto *listaFiadores = BandaTotal->adicionar<rel::Memo>(QRectF(0, 22, 718, 16));
    listaFiadores->setCampo(QStringLiteral("FIADORES"));
    listaFiadores->setFonte(FonteRelatorio(11));

    // The order here is the order of the nine values given to AdicionarRecibo below. A field added
    // or moved in one list has to be added or moved in the other.
    DefinirCamposRecibo({{QStringLiteral("LOCACAO"), {}},
                         {QStringLiteral("LOCATARIO"), {}},
                         {QStringLiteral("COBRANCA"), {}},
                         {QStringLiteral("IMOVEL"), {}},
                         {QStringLiteral("GARANTIA"), {}},
                         {QStringLiteral("FONES"), {}},
                         {QStringLiteral("ENDERECO"), {}},
                         {QStringLiteral("TOTAL"), {}},
                         {QStringLiteral("FIADORES"), {}}});

    // Despite its name, PCL_CODIGO takes the contract's code: the query goes from the contract to
    // its tenant, then to the city of the tenant's home address. Both queries are set up once here
    // and reopened with a new parameter for each receipt.
    SqlQuery locatario(recibos.banco());
    locatario.setSql(QStringLiteral("select CL.*, CI.CI_NOME, CI.CI_ESTADO from LOCACOES LO left outer join CLIENTES CL on "
                                    "CL.CL_CODIGO=LO.LO_LOCATARIO left outer join CIDADES CI on CI.CI_CODIGO=CL.CL_CIDADERES "
                                    "where LO.LO_CODIGO= :PCL_CODIGO order by CL.CL_CODIGO"));
    // Gives one row for each guarantor linked to the contract, in order of client code.
    SqlQuery fiadores(recibos.banco());
    fiadores.setSql(QStringLiteral("select FL.*, CL.* from FIADLOC FL left outer join CLIENTES CL on CL.CL_CODIGO=FL.FL_FIADOR "
                                   "where FL.FL_LOCACAO= :PFL_LOCACAO order by CL.CL_CODIGO"));

    // Set before the walk, so the receipts are read by name. The owner mode sorts on CL_NOME_1
    // instead of CL_NOME.
    recibos.CdsRecLocTemp().setIndexFieldNames(recibos.ModoProprietario() ? QStringLiteral("CL_NOME_1") : QStringLiteral("CL_NOME"));
    // Runs for each receipt with its items. A return inside skips just that receipt, as for the
    // blocked ones here.
    PercorrerRecibos(recibos, [&](const ds::DataSet &r, const QList<LinhaItemRecibo> &itens) {
        if (r.field(QStringLiteral("BLOQUEADO")).asString() == u"S")
            return;
        QList<LinhaItemRecibo> vencidos;
        Currency total;
        // Only overdue items are kept and summed, so the total can be less than the receipt's:
        // with items of 800, 50 and 30 and the last not yet overdue, it is 850.
        for (const LinhaItemRecibo &i : itens) {
            if (Vencido(i.vencimento, dataBase)) {
                vencidos << i;
                total += i.valorPago;
            }
        }
        // Leaves before the two queries, which are thus run only for receipts that get printed.
        if (vencidos.isEmpty())
            return;
        const QVariant locacao = r.field(QStringLiteral("RL_LOCACAO")).value();
        // Closed first, so that the open runs again with this receipt's contract and does not keep
        // the previous tenant.
        locatario.close();
        locatario.setParam(QStringLiteral("PCL_CODIGO"), locacao);
        locatario.open();
        // This is the tenant's home address from the client record; the rented property has its
        // own "Imóvel" line.
        const QString endereco = QStringLiteral("Endereço: ") + locatario.asString(QStringLiteral("CL_ENDERECORES"))
                                 + QStringLiteral("    Bairro: ") + locatario.asString(QStringLiteral("CL_BAIRRORES"))
                                 + QStringLiteral("    Cidade: ") + locatario.asString(QStringLiteral("CI_NOME"))
                                 + QStringLiteral("    Estado: ") + locatario.asString(QStringLiteral("CI_ESTADO"));
        const QString fones = Fones(locatario);
        fiadores.close();
        fiadores.setParam(QStringLiteral("PFL_LOCACAO"), locacao);
        fiadores.open();
        // One text line per guarantor, joined with line breaks for the memo. A contract without
        // guarantors gives an empty text.
        QStringList linhasFiadores;
        for (; !fiadores.eof(); fiadores.next())
            linhasFiadores << QStringLiteral("Fiador: ") + fiadores.asString(QStringLiteral("CL_NOME")) + QStringLiteral("    ")
                                 + Fones(fiadores);
        // Any LO_GARANTIA other than "S", an empty one included, prints as "Sem Garantia". The
        // items passed are the overdue ones, so they agree with the total.
        AdicionarRecibo({QStringLiteral("Locação: ") + r.field(QStringLiteral("RL_LOCACAO")).asString(),
                         QStringLiteral("Locatário: ") + r.field(QStringLiteral("CL_NOME")).asString(),
                         TextoCobranca(r.field(QStringLiteral("LO_TIPOCOBRANCA")).asString()),
                         QStringLiteral("Imóvel: ") + r.field(QStringLiteral("IM_ENDERECO")).asString(),
                         r.field(QStringLiteral("LO_GARANTIA")).asString() == u"S" ? QStringLiteral("Locação: Com Garantia")
                                                                                  : QStringLiteral("Locação: Sem Garantia"),
                         fones, endereco, total.toBr(), linhasFiadores.join(QLatin1Char('\n'))},
                        vencidos);
    });
    // Comes after the walk, when the last receipt has been added.
    Concluir();
}
