/*
 * Turns the receipts a run produced into two in-memory tables, one row per receipt and one per
 * receipt line, and totals those lines. The tables are laid out from the two field lists, so
 * CriarDataSetsRecibos has to come before CarregarRecibos, which looks its columns up by name.
 * Lines carry no receipt number when loaded: LinhaDoRecibo ties them to a header by contract,
 * person, property and, if asked, month. Money amounts are mostly rounded to cents on the way in,
 * and the totals round the same way so that they agree with the lines.
 */
#include "receipt_run/ReciboEmMemoria.h"

#include "platform/data/MemDataSet.h"

namespace {

using ds::FieldType;

// One column of a table and how it is shown.
struct DefCampo
{
    const char *nome;
    FieldType tipo;
    // Length for text columns; 0 for the other types.
    int tamanho;
    // Null keeps the label the field already has. Labels hold accents and are read as UTF-8, names
    // and formats as Latin-1.
    const char *rotulo;
    const char *formato;
    bool oculto;
};

const QString FormatoValor = QStringLiteral("###,###,##0.00");
const QString FormatoTotal = QStringLiteral("###,###,###,##0.00");

// Header fields the runs and the receipts form fill.
const DefCampo CamposCabecalho[] = {
    {"RL_CODIGO", FieldType::Integer, 0, "Rec.", "00000", false},
    {"RL_LOCACAO", FieldType::Integer, 0, "Locação", "0000", false},
    {"RL_LOCATARIO", FieldType::Integer, 0, "Cód Locatário", nullptr, true},
    {"RL_BANCO", FieldType::Integer, 0, nullptr, "00", true},
    {"CL_NOME", FieldType::String, 35, "Locatário", nullptr, false},
    {"CL_CODIGO_1", FieldType::Integer, 0, "Código Proprietário", nullptr, false},
    {"CL_NOME_1", FieldType::String, 35, "Proprietário", nullptr, false},
    {"IM_ENDERECO", FieldType::String, 100, "Endereço", nullptr, false},
    {"RL_MESREF", FieldType::String, 5, "Mês Ref", nullptr, false},
    {"RL_DATAPGTO", FieldType::Date, 0, "Data Pgto", nullptr, false},
    {"MARCADO", FieldType::String, 1, nullptr, nullptr, false},
    {"QUITADO", FieldType::String, 1, nullptr, nullptr, false},
    {"RL_VALOR", FieldType::Currency, 0, "Valor", "###,###,###,##0.00", false},
    {"RL_VALORPAGO", FieldType::Currency, 0, "Valor Pago", "###,###,###,##0.00", false},
    {"LO_PROCESSOEXECUSSAO", FieldType::String, 1, nullptr, nullptr, false},
    {"LO_PROCESSOSINISTRO", FieldType::String, 1, nullptr, nullptr, false},
    {"RL_LOCACAO2", FieldType::String, 20, nullptr, nullptr, false},
    {"RL_DATAVENCIMENTO", FieldType::Date, 0, nullptr, nullptr, false},
    {"LO_BLOQUEIOPROP", FieldType::String, 1, nullptr, nullptr, false},
    {"LO_BLOQUEIOPROPMES", FieldType::String, 5, nullptr, nullptr, false},
    {"LO_BLOQUEIOLOC", FieldType::String, 1, nullptr, nullptr, false},
    {"LO_BLOQUEIOLOCMES", FieldType::String, 5, nullptr, nullptr, false},
    {"RL_MULTA", FieldType::Currency, 0, "Multa", "###,###,###,##0.00", false},
    {"RL_JUROS", FieldType::Currency, 0, "Juros", "###,###,###,##0.00", false},
    {"PROXIMOREAJUSTE", FieldType::String, 10, nullptr, nullptr, false},
    {"LO_NUMERODAPASTA", FieldType::String, 30, "Número da Pasta", nullptr, false},
    {"FIMCONTRATO", FieldType::Date, 0, nullptr, nullptr, false},
    {"INICIOCONTRATO", FieldType::Date, 0, nullptr, nullptr, false},
    {"BANCOREPASSEPROP", FieldType::String, 20, "Banco Repasse Proprietário", nullptr, false},
    {"RP_IMOVEL", FieldType::Integer, 0, nullptr, "0000", false},
    {"RL_OBSERVACAO", FieldType::String, 90, nullptr, nullptr, false},
    {"CONTABANCARIAVINCULADA", FieldType::Integer, 0, nullptr, nullptr, false},
};

// The text lengths here are matched by the cuts made in CarregarRecibos: 51 for DRL_DESCRICAO and
// 250 for DRL_OBS. Change both together. A column added here stays empty until CarregarRecibos
// also writes it.
const DefCampo CamposItens[] = {
    {"DRL_RECIBO", FieldType::Integer, 0, nullptr, nullptr, true},
    {"DRL_ITEM", FieldType::Integer, 0, "Item", nullptr, false},
    {"DRL_LOCACAO", FieldType::Integer, 0, nullptr, nullptr, true},
    {"DRL_GRUPO", FieldType::Integer, 0, nullptr, "000", true},
    {"DRL_TIPO", FieldType::String, 1, nullptr, nullptr, true},
    {"DRL_DESCRICAO", FieldType::String, 51, "Descrição", nullptr, false},
    {"DRL_MESREF", FieldType::String, 5, "Mês Ref", nullptr, false},
    {"DRL_VALOR", FieldType::Currency, 0, "Valor", "###,###,##0.00", false},
    {"DRL_VENCIMENTO", FieldType::Date, 0, "Vencimento", nullptr, false},
    {"DRL_VALORPAGO", FieldType::Currency, 0, "Valor Pago", "###,###,##0.00", false},
    {"DRL_MULTA", FieldType::Currency, 0, "Multas e Juros", nullptr, true},
    {"DRL_CODLANC", FieldType::Integer, 0, nullptr, nullptr, false},
    {"DRL_OBS", FieldType::String, 250, nullptr, nullptr, false},
    {"DRL_RECLOC", FieldType::Integer, 0, nullptr, nullptr, false},
    {"DRL_GARANTIA", FieldType::Integer, 0, nullptr, nullptr, false},
    {"DRL_LANCLOC", FieldType::Integer, 0, nullptr, nullptr, false},
    {"DRL_TAXAADM", FieldType::String, 1, nullptr, nullptr, false},
    {"DRL_TAXAADMSO", FieldType::String, 1, nullptr, nullptr, false},
    {"DRL_RECPRO", FieldType::Integer, 0, nullptr, nullptr, false},
    {"DRL_LANCPRG", FieldType::Integer, 0, nullptr, nullptr, false},
    {"DRL_TAXAADMVALOR", FieldType::Currency, 0, nullptr, "###,###,##0.00", false},
    {"DRL_PROPRIETARIO", FieldType::Integer, 0, nullptr, nullptr, false},
    {"DRP_LANCARDIMOB", FieldType::String, 1, nullptr, nullptr, false},
    {"DRP_DIVIDIRPART", FieldType::String, 1, nullptr, nullptr, false},
    {"LANC_AJUSTADO", FieldType::String, 1, nullptr, nullptr, false},
    {"DRP_TAXACONTR", FieldType::String, 1, nullptr, nullptr, false},
    {"MESLANCAMENTO", FieldType::String, 5, nullptr, nullptr, false},
    {"DRL_MULTAAPENAS", FieldType::Currency, 0, "Multa", nullptr, false},
    {"DRL_JUROSAPENAS", FieldType::Currency, 0, "Juros", nullptr, false},
    {"DRL_VALORBONIFICACAO", FieldType::Currency, 0, "Bonificação", "###,###,##0.00", false},
    {"DRP_TAXAADMPORCENTAGEM", FieldType::Currency, 0, nullptr, nullptr, false},
    {"DRP_TAXAADMOPCAO", FieldType::String, 1, nullptr, nullptr, false},
    {"DRP_MULTIPLOSCOD", FieldType::Integer, 0, nullptr, nullptr, false},
    {"LANCRAPIDGRAV", FieldType::Integer, 0, nullptr, nullptr, false},
    {"DRL_CODLANCREPASSE", FieldType::Integer, 0, nullptr, nullptr, false},
    {"BONIFICACAO", FieldType::Currency, 0, nullptr, nullptr, false},
    {"BONIFICACAODESC", FieldType::String, 60, nullptr, nullptr, false},
    {"DRP_IMOVEL", FieldType::Integer, 0, nullptr, nullptr, false},
    {"DRP_LANCIMOVEL", FieldType::String, 1, nullptr, nullptr, false},
    {"ORDENACAO", FieldType::String, 20, nullptr, nullptr, false},
    {"DRL_PROPORCIONAL", FieldType::Boolean, 0, nullptr, nullptr, false},
    {"DRL_CONTAPAGAR", FieldType::Integer, 0, nullptr, nullptr, false},
    {"DRL_FORNECEDOR", FieldType::Integer, 0, nullptr, nullptr, false},
};

// The array is taken by reference so that its length N is known and the loops cover the whole list
// without a separate count.
template <std::size_t N>
void Criar(ds::MemDataSet &d, const DefCampo (&defs)[N])
{
    d.close();
    // Old definitions are removed first; otherwise a second call on the same data set would add
    // every column again.
    d.fieldDefs().clear();
    for (const DefCampo &c : defs)
        d.addFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    d.createDataSet();
    // A second pass, because labels, formats and visibility are set on the field objects, which
    // are fetched once the data set has been created from its definitions.
    for (const DefCampo &c : defs) {
        ds::Field &f = d.field(QString::fromLatin1(c.nome));
        // The null tests matter: converting a null pointer gives an empty string, which would
        // replace the field's own label or format.
        if (c.rotulo)
            f.setDisplayLabel(QString::fromUtf8(c.rotulo));
        if (c.formato)
            f.setDisplayFormat(QString::fromLatin1(c.formato));
        if (c.oculto)
            f.setVisible(false);
    }
}

// Keeps "no value" apart from 0,00: null stays null, while 12,3441 becomes 12,34.
QVariant Centavos(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    return QVariant::fromValue(Currency::fromVariant(valor).rounded2());
}

// This and the next two helpers store an absent value as null: empty text, an invalid date and the
// number 0. Use Inteiro only for codes, where 0 means none, not for quantities in which 0 is a
// real value.
QVariant Texto(const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); }
QVariant Data(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }
QVariant Inteiro(int n) { return n ? QVariant(n) : QVariant(); }

// Writes to the current record by column position, so the row must have been opened with append
// and the position must come from the same data set.
void Gravar(ds::DataSet &d, int indice, const QVariant &valor)
{
    d.field(indice).setValue(valor);
}

} // namespace

TotaisRecibo TotalizarItens(const QList<ItemRecibo> &itens)
{
    TotaisRecibo t;
    // Each amount is rounded before it is added, as the stored lines are. Two lines of 10,004
    // total 20,00, the sum a reader gets from the receipt, and not the 20,01 that rounding 20,008
    // at the end would give.
    for (const ItemRecibo &i : itens) {
        // A line of type "D" counts in the paid total only. With rent of 1000,00 and a "D" line of
        // -50,00, both paid in full, the value is 1000,00 and the amount paid 950,00.
        if (i.tipo != QStringLiteral("D"))
            t.valor += i.valor.rounded2();
        t.valorPago += i.valorPago.rounded2();
    }
    return t;
}

// Contract and owner must match on every line; an empty `mesRef` or an `imovel` of 0 switches that
// filter off. Matching lines are copied into a list and summed by TotalizarItens, so both ways of
// totalling follow one rule. With no match both totals are zero.
TotaisRecibo TotalizarLinhas(const ds::DataSet &itens, int locacao, int proprietario, const QString &mesRef, int imovel)
{
    // The fields are looked up once, before the loop. They show the values of whichever record is
    // current, so the same references serve each row.
    const ds::Field &fImovel = itens.field(QStringLiteral("DRP_IMOVEL"));
    const ds::Field &fLocacao = itens.field(QStringLiteral("DRL_LOCACAO"));
    const ds::Field &fProprietario = itens.field(QStringLiteral("DRL_PROPRIETARIO"));
    const ds::Field &fMes = itens.field(QStringLiteral("DRL_MESREF"));
    const ds::Field &fTipo = itens.field(QStringLiteral("DRL_TIPO"));
    const ds::Field &fValor = itens.field(QStringLiteral("DRL_VALOR"));
    const ds::Field &fPago = itens.field(QStringLiteral("DRL_VALORPAGO"));
    QList<ItemRecibo> linhas;
    // Reading the rows means moving the cursor, which a const data set does not allow, hence the
    // cast. No row is changed, but the current position does move during the scan.
    ds::DataSet &d = const_cast<ds::DataSet &>(itens);
    const auto marca = d.bookmark();
    for (d.first(); !d.eof(); d.next()) {
        if (fLocacao.asInteger() != locacao || fProprietario.asInteger() != proprietario)
            continue;
        if (imovel != 0 && fImovel.asInteger() != imovel)
            continue;
        if (!mesRef.isEmpty() && fMes.asString() != mesRef)
            continue;
        ItemRecibo i;
        i.tipo = fTipo.asString();
        i.valor = fValor.asCurrency();
        i.valorPago = fPago.asCurrency();
        linhas.append(i);
    }
    // Puts the caller back on the row that was current before the scan.
    d.gotoBookmark(marca);
    return TotalizarItens(linhas);
}

// Compares the current row of each data set, so both must already stand on the rows in question.
// It moves neither cursor and can serve as a row filter.
bool LinhaDoRecibo(const ds::DataSet &itens, const ds::DataSet &cabecalhos, bool mesAMes)
{
    auto campo = [](const ds::DataSet &d, const char *nome) -> const ds::Field & {
        return d.field(QString::fromLatin1(nome));
    };
    if (campo(itens, "DRL_LOCACAO").asInteger() != campo(cabecalhos, "RL_LOCACAO").asInteger())
        return false;
    // Only a header that names a property restricts its lines by property. With a null RP_IMOVEL,
    // lines of any property pass this test.
    const ds::Field &imovel = campo(cabecalhos, "RP_IMOVEL");
    if (!imovel.isNull() && campo(itens, "DRP_IMOVEL").asInteger() != imovel.asInteger())
        return false;
    // RL_LOCATARIO is compared with the line's DRL_PROPRIETARIO, so whoever fills the two must put
    // the same code in both, whatever the column names suggest.
    if (campo(itens, "DRL_PROPRIETARIO").asInteger() != campo(cabecalhos, "RL_LOCATARIO").asInteger())
        return false;
    // When receipts are not month by month, one header gathers lines of several months, so the
    // month is left out of the match.
    return !mesAMes || campo(itens, "DRL_MESREF").asString() == campo(cabecalhos, "RL_MESREF").asString();
}

// ORDENACAO is a text column, and as text "10" would sort before "9". Padded with zeros, 9 becomes
// "0000000009" and 10 becomes "0000000010", which sort as numbers do. Ten digits hold the largest
// 32-bit int.
QString OrdemDescricao(int n)
{
    return QString::number(n).rightJustified(10, u'0');
}

void CriarDataSetsRecibos(ds::MemDataSet &cabecalhos, ds::MemDataSet &itens)
{
    Criar(cabecalhos, CamposCabecalho);
    Criar(itens, CamposItens);
}

// Appends to whatever the tables hold and does not empty them first, so loading the same receipts
// twice gives double rows. Values are copied from the receipts as they stand; header totals are
// not recalculated from the lines here.
void CarregarRecibos(const QList<ReciboEmMemoria> &recibos, ds::MemDataSet &cabecalhos, ds::MemDataSet &itens)
{
    cabecalhos.disableControls();
    itens.disableControls();
    // Both orders are taken off while loading, so rows are appended in the order of the list and
    // are not sorted at every post. The final orders are set after the last row.
    cabecalhos.setIndexFieldNames(QString());
    itens.setIndexFieldNames(QString());
    // Positions are looked up by name once for the whole load, instead of once per value for every
    // row. They stay right only as long as the columns are not rebuilt during the load.
    auto indice = [](const ds::DataSet &d, const char *nome) { return d.field(QString::fromLatin1(nome)).index(); };
    const int hLocacao = indice(cabecalhos, "RL_LOCACAO"), hLocatario = indice(cabecalhos, "RL_LOCATARIO"),
              hNome = indice(cabecalhos, "CL_NOME"), hCodProp = indice(cabecalhos, "CL_CODIGO_1"),
              hNomeProp = indice(cabecalhos, "CL_NOME_1"), hEndereco = indice(cabecalhos, "IM_ENDERECO"),
              hMes = indice(cabecalhos, "RL_MESREF"), hPgto = indice(cabecalhos, "RL_DATAPGTO"),
              hValor = indice(cabecalhos, "RL_VALOR"), hPago = indice(cabecalhos, "RL_VALORPAGO"),
              hExec = indice(cabecalhos, "LO_PROCESSOEXECUSSAO"), hSin = indice(cabecalhos, "LO_PROCESSOSINISTRO"),
              hVenc = indice(cabecalhos, "RL_DATAVENCIMENTO"), hBp = indice(cabecalhos, "LO_BLOQUEIOPROP"),
              hBpm = indice(cabecalhos, "LO_BLOQUEIOPROPMES"), hBl = indice(cabecalhos, "LO_BLOQUEIOLOC"),
              hBlm = indice(cabecalhos, "LO_BLOQUEIOLOCMES"), hMulta = indice(cabecalhos, "RL_MULTA"),
              hJuros = indice(cabecalhos, "RL_JUROS"), hProx = indice(cabecalhos, "PROXIMOREAJUSTE"),
              hPasta = indice(cabecalhos, "LO_NUMERODAPASTA"), hFim = indice(cabecalhos, "FIMCONTRATO"),
              hIni = indice(cabecalhos, "INICIOCONTRATO"), hObs = indice(cabecalhos, "RL_OBSERVACAO"),
              hConta = indice(cabecalhos, "CONTABANCARIAVINCULADA"), hLoc2 = indice(cabecalhos, "RL_LOCACAO2"),
              hBancoProp = indice(cabecalhos, "BANCOREPASSEPROP"), hImovel = indice(cabecalhos, "RP_IMOVEL");
    // DRL_RECIBO, LANC_AJUSTADO, MESLANCAMENTO and LANCRAPIDGRAV are not among these, so the load
    // writes nothing to them.
    const int iItem = indice(itens, "DRL_ITEM"), iLocacao = indice(itens, "DRL_LOCACAO"),
              iGrupo = indice(itens, "DRL_GRUPO"), iTipo = indice(itens, "DRL_TIPO"),
              iDescr = indice(itens, "DRL_DESCRICAO"), iMes = indice(itens, "DRL_MESREF"),
              iValor = indice(itens, "DRL_VALOR"), iVenc = indice(itens, "DRL_VENCIMENTO"),
              iPago = indice(itens, "DRL_VALORPAGO"), iMulta = indice(itens, "DRL_MULTA"),
              iCodLanc = indice(itens, "DRL_CODLANC"), iObs = indice(itens, "DRL_OBS"),
              iRecLoc = indice(itens, "DRL_RECLOC"), iLancPrg = indice(itens, "DRL_LANCPRG"),
              iProp = indice(itens, "DRL_PROPRIETARIO"), iMultaA = indice(itens, "DRL_MULTAAPENAS"),
              iJurosA = indice(itens, "DRL_JUROSAPENAS"), iBonifV = indice(itens, "DRL_VALORBONIFICACAO"),
              iTxPorc = indice(itens, "DRP_TAXAADMPORCENTAGEM"), iTxOpc = indice(itens, "DRP_TAXAADMOPCAO"),
              iRepasse = indice(itens, "DRL_CODLANCREPASSE"), iBonif = indice(itens, "BONIFICACAO"),
              iBonifD = indice(itens, "BONIFICACAODESC"), iOrdem = indice(itens, "ORDENACAO"),
              iProporc = indice(itens, "DRL_PROPORCIONAL"), iConta = indice(itens, "DRL_CONTAPAGAR"),
              iForn = indice(itens, "DRL_FORNECEDOR"), iTaxaValor = indice(itens, "DRL_TAXAADMVALOR"),
              iGarantia = indice(itens, "DRL_GARANTIA"), iLancLoc = indice(itens, "DRL_LANCLOC"),
              iTaxaAdm = indice(itens, "DRL_TAXAADM"), iTaxaSo = indice(itens, "DRL_TAXAADMSO"),
              iRecPro = indice(itens, "DRL_RECPRO"), iDImob = indice(itens, "DRP_LANCARDIMOB"),
              iDividir = indice(itens, "DRP_DIVIDIRPART"), iTaxaContr = indice(itens, "DRP_TAXACONTR"),
              iMultiplos = indice(itens, "DRP_MULTIPLOSCOD"), iImovel = indice(itens, "DRP_IMOVEL"),
              iLancImovel = indice(itens, "DRP_LANCIMOVEL");
    for (const ReciboEmMemoria &r : recibos) {
        const CabecalhoRecibo &c = r.cabecalho;
        cabecalhos.append();
        Gravar(cabecalhos, hObs, Texto(c.observacao));
        Gravar(cabecalhos, hNome, Texto(c.nomeLocatario));
        Gravar(cabecalhos, hNomeProp, Texto(c.nomeProprietario));
        Gravar(cabecalhos, hCodProp, c.codigoProprietario);
        Gravar(cabecalhos, hEndereco, Texto(c.endereco));
        // A receipt without a contract gets a null here instead of 0, and its lines are treated
        // the same way below.
        Gravar(cabecalhos, hLocacao, Inteiro(c.locacao));
        Gravar(cabecalhos, hLocatario, c.locatario);
        Gravar(cabecalhos, hExec, Texto(c.processoExecucao));
        Gravar(cabecalhos, hSin, Texto(c.processoSinistro));
        Gravar(cabecalhos, hMes, c.mesRef);
        Gravar(cabecalhos, hPgto, Data(c.dataPagamento));
        Gravar(cabecalhos, hVenc, Data(c.vencimento));
        // The four header amounts are plain values, so an absent fine is stored as 0,00 and not as
        // null.
        Gravar(cabecalhos, hValor, QVariant::fromValue(c.valor.rounded2()));
        Gravar(cabecalhos, hPago, QVariant::fromValue(c.valorPago.rounded2()));
        Gravar(cabecalhos, hMulta, QVariant::fromValue(c.multa.rounded2()));
        Gravar(cabecalhos, hJuros, QVariant::fromValue(c.juros.rounded2()));
        Gravar(cabecalhos, hPasta, Texto(c.numeroPasta));
        Gravar(cabecalhos, hIni, Data(c.inicioContrato));
        Gravar(cabecalhos, hFim, Data(c.fimContrato));
        Gravar(cabecalhos, hBp, Texto(c.bloqueioProp));
        Gravar(cabecalhos, hBpm, Texto(c.bloqueioPropMes));
        Gravar(cabecalhos, hBl, Texto(c.bloqueioLoc));
        Gravar(cabecalhos, hBlm, Texto(c.bloqueioLocMes));
        Gravar(cabecalhos, hProx, Texto(c.proximoReajuste));
        Gravar(cabecalhos, hConta, c.contaBancariaVinculada);
        Gravar(cabecalhos, hLoc2, Texto(c.locacao2));
        // Cut to the column's 20 characters, since a bank's name can be longer.
        Gravar(cabecalhos, hBancoProp, Texto(c.bancoRepasseProp.left(20)));
        Gravar(cabecalhos, hImovel, c.imovel);
        // The header is posted before its lines are added, so a line never exists ahead of its
        // receipt.
        cabecalhos.post();
        for (const ItemRecibo &i : r.itens) {
            itens.append();
            Gravar(itens, iItem, i.item);
            // This, the owner, the month and the property below are what LinhaDoRecibo later
            // compares, so they must agree with the header's values or the line will belong to no
            // receipt.
            Gravar(itens, iLocacao, Inteiro(i.locacao));
            Gravar(itens, iProp, i.proprietario);
            Gravar(itens, iGrupo, i.grupo);
            Gravar(itens, iTipo, i.tipo);
            Gravar(itens, iDescr, i.descricao.left(51));
            Gravar(itens, iMes, Texto(i.mesRef));
            // The amounts may carry four decimals after the fine and interest calculation; the
            // tables hold cents.
            Gravar(itens, iValor, QVariant::fromValue(i.valor.rounded2()));
            Gravar(itens, iPago, QVariant::fromValue(i.valorPago.rounded2()));
            Gravar(itens, iMulta, QVariant::fromValue(i.multa.rounded2()));
            Gravar(itens, iVenc, Data(i.vencimento));
            Gravar(itens, iCodLanc, i.codLanc);
            Gravar(itens, iObs, Texto(i.obs.left(250)));
            Gravar(itens, iRecLoc, i.recLoc);
            Gravar(itens, iLancPrg, i.lancPrg);
            // Fine alone, interest alone and bonus can be null, meaning none was worked out, so
            // they go through Centavos; the combined fine above always has a value.
            Gravar(itens, iMultaA, Centavos(i.multaApenas));
            Gravar(itens, iJurosA, Centavos(i.jurosApenas));
            Gravar(itens, iBonifV, Centavos(i.valorBonificacao));
            // A percentage, not an amount of money, so it is stored unrounded; cutting it to cents
            // would change the fee calculated from it.
            Gravar(itens, iTxPorc, i.taxaAdmPorcentagem);
            Gravar(itens, iTxOpc, Texto(i.taxaAdmOpcao));
            Gravar(itens, iRepasse, i.codLancRepasse);
            Gravar(itens, iBonif, i.bonificacao);
            Gravar(itens, iBonifD, Texto(i.bonificacaoDesc));
            Gravar(itens, iOrdem, Texto(i.ordenacao));
            // False is stored as null, so readers must treat a null as "not proportional".
            Gravar(itens, iProporc, i.proporcional ? QVariant(true) : QVariant());
            Gravar(itens, iConta, i.contaPagar);
            Gravar(itens, iForn, i.fornecedor);
            Gravar(itens, iTaxaValor, Centavos(i.taxaAdmValor));
            Gravar(itens, iGarantia, i.garantia);
            Gravar(itens, iLancLoc, i.lancLoc);
            Gravar(itens, iTaxaAdm, Texto(i.taxaAdm));
            Gravar(itens, iTaxaSo, Texto(i.taxaAdmSo));
            Gravar(itens, iRecPro, i.recPro);
            Gravar(itens, iDImob, Texto(i.lancarDImob));
            Gravar(itens, iDividir, Texto(i.dividirPart));
            Gravar(itens, iTaxaContr, Texto(i.taxaContr));
            Gravar(itens, iMultiplos, i.multiplosCod);
            Gravar(itens, iImovel, i.imovel);
            Gravar(itens, iLancImovel, Texto(i.lancImovel));
            itens.post();
        }
    }
    // Set once all rows are in. Lines sort by item number first, then by the padded ORDENACAO text
    // for lines sharing a number, and last by month.
    cabecalhos.setIndexFieldNames(QStringLiteral("RL_LOCACAO"));
    itens.setIndexFieldNames(QStringLiteral("DRL_ITEM;ORDENACAO;DRL_MESREF"));
    cabecalhos.enableControls();
    itens.enableControls();
    // Appending left the cursor on the last receipt, and sorting may have moved that row, so the
    // header table is put on its first row for the reader.
    cabecalhos.first();
}
