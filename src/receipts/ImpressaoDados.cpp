#include "receipts/ImpressaoDados.h"

#include "common/library/FuncoesDocumento.h"
#include "common/library/FuncoesTexto.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"

namespace {

// Compared exactly after Texto has trimmed the settings, so a null, a lower-case letter or another
// word counts as no.
const QString S = QStringLiteral("S");

// Null (also of a number column) is empty.
QString Texto(const SqlQuery &q, const QString &campo)
{
    // A null variant of an integer type converts to "0", so the null test has to come before the
    // conversion or an empty number column would print a zero.
    const QVariant valor = q.value(campo);
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

// The payout line from one source: the contract ("LO_") or the owner ("CL_").
QString LinhaPagamentoDe(const SqlQuery &q, const QString &prefixo, bool fonteCliente)
{
    // Joins prefix and name: "LO_" with "TIPOPGTO" reads LO_TIPOPGTO. Both queries in
    // LinhaPagamento must therefore select the same set of names behind their prefix. CL_NOME,
    // BN_DESCRICAO and BN_DESCRICAO_1 are read without it and must carry exactly these names in
    // both.
    auto campo = [&](const char *nome) { return Texto(q, prefixo + QString::fromLatin1(nome)); };
    const QString tipo = campo("TIPOPGTO");
    if (tipo == QLatin1String("C"))
        return QStringLiteral("TIPO: Carteira ")
            + (campo("TIPOPGTOCARTEIRAFORMA") == QLatin1String("C") ? QStringLiteral(" FORMA: Cheque ") : QStringLiteral(" FORMA: Dinheiro "))
            + QStringLiteral(" BANCO: ") + Texto(q, QStringLiteral("BN_DESCRICAO"));
    // The two bank columns are not interchangeable: BN_DESCRICAO, used above, is joined through
    // CL_CHEQUEBANCO, and BN_DESCRICAO_1, used here, through CL_BANCO.
    if (tipo == QLatin1String("B")) {
        // An account without a holder's name is taken to be in the client's own name.
        const QString titular = campo("TITULARCONTA").isEmpty() ? Texto(q, QStringLiteral("CL_NOME")) : campo("TITULARCONTA");
        // The account is cut to 10 characters and the holder to 11, which bounds these two parts
        // of the line. An account stored as "123456789012" prints as "1234567890". The letter C
        // stands directly before the stored account type, so a stored "C" prints as "CC".
        return QStringLiteral("BANCO: ") + Texto(q, QStringLiteral("BN_DESCRICAO_1")) + QStringLiteral("  AGÊNCIA: ") + campo("AGENCIA")
            + QStringLiteral("  CONTA: ") + campo("CONTA").left(10) + QStringLiteral("  TÍTULAR: ") + titular.left(11)
            + QStringLiteral("  TIPO: C") + campo("CONTATIPO");
    }
    if (tipo == QLatin1String("J"))
        return QStringLiteral("TIPO: Jurídica ") + QStringLiteral(" DIA PAGAMENTO: ") + campo("DIAPGTO");
    // Reached when the type is empty or none of C, B and J. Only the owner's own record then
    // prints a notice; a contract leaves the line empty.
    return fonteCliente ? QStringLiteral("FORMA DE PAGAMENTO AO PROPRIETÁRIO NÃO INFORMADA") : QString();
}

// Uses findField, which gives null for an unknown column, so a dataset without that column yields
// empty text. The readers below take it for columns that a listing may lack and use field() for
// those they rely on.
QString CampoTexto(const ds::DataSet &d, const char *nome)
{
    const ds::Field *f = d.findField(QString::fromLatin1(nome));
    return f ? f->asString().trimmed() : QString();
}

} // namespace

// Takes the settings from the first row the query returns, with no filter. The yes/no columns
// become booleans here, so the rest of the printing code need not know how they are stored.
ConfiguracaoImpressao LerConfiguracaoImpressao(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral(
        "select CF_NOMEIMOB, CF_ENDERECOIMOB, CF_CIDADEIMOB, CF_FONE, CF_CRECI, CF_RECIBOLOCDATAEMBRANCO, "
        "CF_RECIBOPROPDATAEMBRANCO, CF_RECIBOSVALORPROP, CF_RECIBO_DESCRIMINAR, CF_MODELORECIBOLOC, CF_MODELORECIBOPRO, "
        "CF_MODELORECIBOLOCCOD, CF_MODELORECIBOPROCOD, CF_RECIBOSDUASVIAS, CF_RECIBOSACENTUACAO, CF_RECIBOSIMPRESSORA, "
        "CF_EMAILASSUNTORECIBO, CF_EMAILMENSAGEM from CONFIGURACOES"));
    q.open();
    ConfiguracaoImpressao c;
    ConfiguracaoRecibo &l = c.layout;
    l.nomeImob = Texto(q, QStringLiteral("CF_NOMEIMOB"));
    l.enderecoImob = Texto(q, QStringLiteral("CF_ENDERECOIMOB"));
    l.cidadeImob = Texto(q, QStringLiteral("CF_CIDADEIMOB"));
    l.fone = Texto(q, QStringLiteral("CF_FONE"));
    l.creci = Texto(q, QStringLiteral("CF_CRECI"));
    l.dataEmBrancoLocatario = Texto(q, QStringLiteral("CF_RECIBOLOCDATAEMBRANCO")) == S;
    l.dataEmBrancoProprietario = Texto(q, QStringLiteral("CF_RECIBOPROPDATAEMBRANCO")) == S;
    l.valorProprietario = Texto(q, QStringLiteral("CF_RECIBOSVALORPROP")) == S;
    l.discriminar = Texto(q, QStringLiteral("CF_RECIBO_DESCRIMINAR")) == S;
    c.modeloLocatario = Texto(q, QStringLiteral("CF_MODELORECIBOLOC"));
    c.modeloProprietario = Texto(q, QStringLiteral("CF_MODELORECIBOPRO"));
    c.codigoModeloLocatario = Texto(q, QStringLiteral("CF_MODELORECIBOLOCCOD"));
    c.codigoModeloProprietario = Texto(q, QStringLiteral("CF_MODELORECIBOPROCOD"));
    c.duasVias = Texto(q, QStringLiteral("CF_RECIBOSDUASVIAS")) == S;
    // This switch is on for "C", not for "S" like its neighbours. With any other value the
    // printing code strips the accents from the text.
    c.acentuacao = Texto(q, QStringLiteral("CF_RECIBOSACENTUACAO")) == QLatin1String("C");
    c.impressora = Texto(q, QStringLiteral("CF_RECIBOSIMPRESSORA"));
    // Subject and message bypass Texto, so this reader does not trim them and blanks or line
    // breaks at the ends of the mail text are not cut off here.
    c.assuntoEmail = q.asString(QStringLiteral("CF_EMAILASSUNTORECIBO"));
    c.mensagemEmail = q.asString(QStringLiteral("CF_EMAILMENSAGEM"));
    return c;
}

// The outer join keeps a contract whose index code has no match; its index name is then empty.
ContratoImpressao LerContratoImpressao(const QSqlDatabase &db, int locacao)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select LO.*, ID.ID_INDICE\n"
                            "from LOCACOES LO\n"
                            "left outer join INDICES ID on ID.ID_CODIGO = LO.LO_INDICE\n"
                            "where LO.LO_CODIGO= :PLO_CODIGO\n"
                            "order by LO.LO_CODIGO"));
    q.setParam(QStringLiteral("PLO_CODIGO"), locacao);
    q.open();
    ContratoImpressao c;
    // The field existe is set only after a row was found, so a caller can tell a missing contract
    // from one with empty dates.
    if (q.eof())
        return c;
    c.existe = true;
    c.codigo = q.asInteger(QStringLiteral("LO_CODIGO"));
    c.inicio = q.asDate(QStringLiteral("LO_DATAINICIOCONTR"));
    c.fim = q.asDate(QStringLiteral("LO_DATAFIMCONTR"));
    c.periodo = q.asInteger(QStringLiteral("LO_PERIODO"));
    c.ultimoReajuste = q.asDate(QStringLiteral("LO_ULTIMOREAJUSTE"));
    c.indice = Texto(q, QStringLiteral("ID_INDICE"));
    return c;
}

QString LinhaDocumentos(const QSqlDatabase &db, int locacao)
{
    SqlQuery q(db);
    // The owner is reached through the property (IM_PROPIETARIO). The outer joins keep the
    // contract's row even when the property or one of the clients is missing, and that side's
    // columns are then null.
    q.setSql(QStringLiteral(
        "SELECT CL_1.CL_CNPJ AS PROP_CNPJ, CL_1.CL_CPF AS PROP_CPF, CL_1.CL_RG AS PROP_RG, "
        "CL_2.CL_CNPJ AS LOC_CNPJ, CL_2.CL_CPF AS LOC_CPF, CL_2.CL_RG AS LOC_RG FROM LOCACOES LO "
        "LEFT OUTER JOIN IMOVEIS IM ON LO.LO_IMOVEL = IM.IM_CODIGO "
        "LEFT OUTER JOIN CLIENTES CL_1 ON CL_1.CL_CODIGO = IM.IM_PROPIETARIO "
        "LEFT OUTER JOIN CLIENTES CL_2 ON CL_2.CL_CODIGO = LO.LO_LOCATARIO WHERE LO_CODIGO = :LOCACAO"));
    q.setParam(QStringLiteral("LOCACAO"), locacao);
    q.open();
    if (q.eof())
        return {};
    const QString cabeca = QStringLiteral("DOCUMENTOS:  LOCATÁRIO - ");
    const QString meio = QStringLiteral("  PROPRIETÁRIO - ");
    // RemoveEspacos lets a value made only of blanks count as missing, so the search goes on to
    // the next kind. The tenant alone decides the kind for both sides: with no CNPJ but a CPF, the
    // line shows the tenant's CPF and the owner's CPF, whatever else the owner has on record.
    const QString cnpj = RemoveEspacos(q.asString(QStringLiteral("LOC_CNPJ")));
    if (!cnpj.isEmpty())
        return cabeca + FormataCNPJ(cnpj) + meio + FormataCNPJ(Texto(q, QStringLiteral("PROP_CNPJ")));
    const QString cpf = RemoveEspacos(q.asString(QStringLiteral("LOC_CPF")));
    if (!cpf.isEmpty())
        return cabeca + FormataCPF(cpf) + meio + FormataCPF(Texto(q, QStringLiteral("PROP_CPF")));
    const QString rg = RemoveEspacos(q.asString(QStringLiteral("LOC_RG")));
    if (!rg.isEmpty())
        return cabeca + rg + meio + q.asString(QStringLiteral("PROP_RG"));
    return {};
}

QString LinhaDocumentosSegundaVia(const QSqlDatabase &db, int locacao)
{
    SqlQuery q(db);
    // Here the owner comes from the contract itself (LO_PROPRIETARIO), not from the property as in
    // LinhaDocumentos, so the two lines can show different people where those codes differ.
    q.setSql(QStringLiteral(
        "SELECT LO.LO_CODIGO, CL_1.CL_CNPJ AS PROP_CNPJ, CL_1.CL_CPF AS PROP_CPF, CL_1.CL_RG AS PROP_RG, "
        "CL_2.CL_CNPJ AS LOC_CNPJ, CL_2.CL_CPF AS LOC_CPF, CL_2.CL_RG AS LOC_RG FROM LOCACOES LO "
        "LEFT OUTER JOIN CLIENTES CL_1 ON CL_1.CL_CODIGO = LO.LO_PROPRIETARIO "
        "LEFT OUTER JOIN CLIENTES CL_2 ON CL_2.CL_CODIGO = LO.LO_LOCATARIO WHERE LO_CODIGO = :LOCACAO"));
    q.setParam(QStringLiteral("LOCACAO"), locacao);
    q.open();
    if (q.eof())
        return {};
    // The first of CNPJ, CPF and RG that holds more than blanks.
    const auto documento = [&q](const QString &lado) {
        // Runs once for each side with "LOC" or "PROP", which select the column aliases of the
        // query. A company tenant and a private owner thus print a CNPJ beside a CPF, which
        // LinhaDocumentos does not do.
        const QString cnpj = RemoveEspacos(q.asString(lado + QStringLiteral("_CNPJ")));
        if (!cnpj.isEmpty())
            return FormataCNPJ(cnpj);
        const QString cpf = RemoveEspacos(q.asString(lado + QStringLiteral("_CPF")));
        if (!cpf.isEmpty())
            return FormataCPF(cpf);
        // Blanks are removed only for the test; the printed RG keeps its inner ones, so " 12 345 "
        // prints as "12 345".
        return RemoveEspacos(q.asString(lado + QStringLiteral("_RG"))).isEmpty() ? QString() : Texto(q, lado + QStringLiteral("_RG"));
    };
    QString linha;
    if (const QString locatario = documento(QStringLiteral("LOC")); !locatario.isEmpty())
        linha = QStringLiteral("DOCUMENTOS:  LOCATÁRIO - ") + locatario;
    if (const QString dono = documento(QStringLiteral("PROP")); !dono.isEmpty())
        linha += QStringLiteral("  PROPRIETÁRIO - ") + dono;
    return linha;
}

// LO_PAGAMENTOCLILOC chooses the source: "L" uses the contract's columns and "C" the owner's
// client record. Another value, or "C" without an owner code, gives an empty line.
QString LinhaPagamento(const QSqlDatabase &db, int locacao, const QVariant &proprietario)
{
    SqlQuery contrato(db);
    contrato.setSql(QStringLiteral(
        "SELECT LO.LO_PAGAMENTOCLILOC, LO.LO_TIPOPGTO, LO.LO_TIPOPGTOCARTEIRAFORMA, LO.LO_AGENCIA, LO.LO_CONTA, "
        "LO.LO_TITULARCONTA, LO.LO_CONTATIPO, LO.LO_DIAPGTO, CL.CL_NOME, BN_1.BN_DESCRICAO, "
        "BN_2.BN_DESCRICAO AS BN_DESCRICAO_1 FROM LOCACOES LO "
        "LEFT OUTER JOIN IMOVEIS IM ON LO.LO_IMOVEL = IM.IM_CODIGO "
        "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = IM.IM_PROPIETARIO "
        "LEFT OUTER JOIN BANCOS BN_1 ON BN_1.BN_CODIGO = CL.CL_CHEQUEBANCO "
        "LEFT OUTER JOIN BANCOS BN_2 ON BN_2.BN_CODIGO = CL.CL_BANCO WHERE LO_CODIGO = :LOCACAO"));
    contrato.setParam(QStringLiteral("LOCACAO"), locacao);
    contrato.open();
    if (contrato.eof())
        return {};
    const QString onde = Texto(contrato, QStringLiteral("LO_PAGAMENTOCLILOC"));
    if (onde == QLatin1String("C") && !proprietario.toString().trimmed().isEmpty()) {
        SqlQuery cliente(db);
        cliente.setSql(QStringLiteral(
            "SELECT CL.CL_NOME, CL.CL_TIPOPGTO, CL.CL_TIPOPGTOCARTEIRAFORMA, CL.CL_AGENCIA, CL.CL_CONTA, "
            "CL.CL_TITULARCONTA, CL.CL_CONTATIPO, CL.CL_DIAPGTO, BN_1.BN_DESCRICAO, BN_2.BN_DESCRICAO AS BN_DESCRICAO_1 "
            "FROM CLIENTES CL LEFT OUTER JOIN BANCOS BN_1 ON BN_1.BN_CODIGO = CL.CL_CHEQUEBANCO "
            "LEFT OUTER JOIN BANCOS BN_2 ON BN_2.BN_CODIGO = CL.CL_BANCO WHERE CL.CL_CODIGO = :CLIENTE"));
        // The test for blank text above matters because toInt turns a null or empty code into 0,
        // which would look up client 0 instead of giving an empty line.
        cliente.setParam(QStringLiteral("CLIENTE"), proprietario.toInt());
        cliente.open();
        return LinhaPagamentoDe(cliente, QStringLiteral("CL_"), true);
    }
    return onde == QLatin1String("L") ? LinhaPagamentoDe(contrato, QStringLiteral("LO_"), false) : QString();
}

// The database chooses the column: type 'F' gives the CPF, and every other type, null included,
// gives the CNPJ, since a comparison with null is not true in SQL.
QString DocumentoProprietario(const QSqlDatabase &db, const QVariant &proprietario)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT IIF(CL_TIPOPESSOA = 'F', CL_CPF, CL_CNPJ) AS DOCUMENTO FROM CLIENTES\n"
                            "WHERE CL_CODIGO = :CLIENTE"));
    q.setParam(QStringLiteral("CLIENTE"), proprietario.toInt());
    q.open();
    return q.eof() ? QString() : FormataCPFCNPJ(q.asString(QStringLiteral("DOCUMENTO")));
}

ReciboImpressao LerReciboImpressao(const QSqlDatabase &db, const ds::DataSet &recibos, ds::DataSet &itens,
                                   bool proprietario)
{
    auto campo = [&](const char *nome) -> const ds::Field & { return recibos.field(QString::fromLatin1(nome)); };
    ReciboImpressao r;
    r.codigo = campo("RL_CODIGO").asInteger();
    r.locacao = campo("RL_LOCACAO").asInteger();
    r.imovel = campo("RP_IMOVEL").asInteger();
    r.nomeLocatario = campo("CL_NOME").asString().trimmed();
    r.nomeProprietario = campo("CL_NOME_1").asString().trimmed();
    r.endereco = campo("IM_ENDERECO").asString().trimmed();
    r.bairro = CampoTexto(recibos, "BA_NOME");
    r.cidade = CampoTexto(recibos, "CI_NOME");
    r.estado = CampoTexto(recibos, "CI_ESTADO");
    r.quitado = campo("QUITADO").asString() == S;
    r.dataPagamento = campo("RL_DATAPGTO").asDate();
    r.observacao = campo("RL_OBSERVACAO").asString();
    if (r.locacao != 0) {
        r.contrato = LerContratoImpressao(db, r.locacao);
        // Kept as a variant so that a null owner code stays recognisable to LinhaPagamento; as an
        // integer it would already be 0.
        const QVariant dono = campo("CL_CODIGO_1").value();
        if (proprietario) {
            r.documentoProprietario = DocumentoProprietario(db, dono);
            r.linha11 = LinhaPagamento(db, r.locacao, dono);
        } else {
            r.linha11 = LinhaDocumentos(db, r.locacao);
        }
    }

    // The form keeps the item dataset filtered to the current receipt.
    const auto marca = itens.bookmark();
    for (itens.first(); !itens.eof(); itens.next()) {
        auto item = [&](const char *nome) -> const ds::Field & { return itens.field(QString::fromLatin1(nome)); };
        // The values are matched to the members of ItemImpressao by position, so a change in the
        // order of its members has to be repeated here and in LerReciboSegundaVia.
        r.itens << ItemImpressao{item("DRL_DESCRICAO").asString(), item("DRL_VALOR").asCurrency(),
                                 item("DRL_VENCIMENTO").asDate(), item("DRL_VALORPAGO").asCurrency(),
                                 item("DRL_TAXAADMVALOR").asCurrency()};
    }
    // The dataset belongs to the caller, and the loop has left it past its last row.
    itens.gotoBookmark(marca);
    return r;
}

ReciboImpressao LerReciboSegundaVia(const QSqlDatabase &db, const ds::DataSet &recibos, ds::DataSet &itens,
                                    bool proprietario)
{
    // Unlike the reader above, the two kinds have their own columns here: an owner's code is
    // RP_CODIGO with items in DRP_VALOR, a tenant's is RL_CODIGO with DRL_VALOR.
    const QString cab = proprietario ? QStringLiteral("RP_") : QStringLiteral("RL_");
    const QString det = proprietario ? QStringLiteral("DRP_") : QStringLiteral("DRL_");
    auto campo = [&](const QString &nome) -> const ds::Field & { return recibos.field(nome); };
    ReciboImpressao r;
    // Set without reading a column, because the list holds settled receipts only.
    r.quitado = true;
    r.codigo = campo(cab + QStringLiteral("CODIGO")).asInteger();
    r.locacao = campo(cab + QStringLiteral("LOCACAO")).asInteger();
    r.dataPagamento = campo(cab + QStringLiteral("DATAPGTO")).asDate();
    r.observacao = campo(cab + QStringLiteral("OBS")).asString().trimmed();
    r.nomeLocatario = CampoTexto(recibos, "CL_NOME");
    r.nomeProprietario = proprietario ? CampoTexto(recibos, "NOMEPROPRIETARIODIMOB") : CampoTexto(recibos, "CL_NOME_1");
    r.endereco = CampoTexto(recibos, "IM_ENDERECO");
    r.bairro = CampoTexto(recibos, "BA_NOME");
    // In this listing the city is in CI_NOME_1, while LerReciboImpressao finds it in CI_NOME.
    r.cidade = CampoTexto(recibos, "CI_NOME_1");
    r.estado = CampoTexto(recibos, "CI_ESTADO");
    if (r.locacao != 0) {
        r.contrato = LerContratoImpressao(db, r.locacao);
        r.linha11 = proprietario ? LinhaPagamento(db, r.locacao, campo(QStringLiteral("CL_CODIGO_2")).value())
                                 : LinhaDocumentosSegundaVia(db, r.locacao);
    } else if (proprietario) {
        // The listing reaches the property through the contract: a
        // property's receipt has none, so its property is read by its code.
        r.imovel = campo(QStringLiteral("RP_IMOVEL")).asInteger();
        SqlQuery q(db);
        q.setSql(QStringLiteral("select IM.IM_ENDERECO, BA.BA_NOME, CI.CI_NOME, CI.CI_ESTADO from IMOVEIS IM "
                                "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
                                "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE where IM.IM_CODIGO = :IMOVEL"));
        q.setParam(QStringLiteral("IMOVEL"), r.imovel);
        q.open();
        // If the property is not found, the address parts taken from the listing above stay as
        // they are.
        if (!q.eof()) {
            r.endereco = Texto(q, QStringLiteral("IM_ENDERECO"));
            r.bairro = Texto(q, QStringLiteral("BA_NOME"));
            r.cidade = Texto(q, QStringLiteral("CI_NOME"));
            r.estado = Texto(q, QStringLiteral("CI_ESTADO"));
        }
    }

    const auto marca = itens.bookmark();
    // isActive is tested before eof, so a closed item dataset gives a receipt without items; for
    // the same reason the cursor is put back only when the dataset is open.
    for (itens.first(); itens.isActive() && !itens.eof(); itens.next()) {
        auto item = [&](const char *nome) -> const ds::Field & { return itens.field(det + QLatin1String(nome)); };
        // The fee is read from the DRL_ column for both kinds, so an owner's item rows must carry
        // DRL_TAXAADMVALOR beside their DRP_ columns.
        r.itens << ItemImpressao{item("DESCRICAO").asString().trimmed(), item("VALOR").asCurrency(), item("VENCIMENTO").asDate(),
                                 item("VALORPAGO").asCurrency(), itens.field(QStringLiteral("DRL_TAXAADMVALOR")).asCurrency()};
    }
    if (itens.isActive())
        itens.gotoBookmark(marca);
    return r;
}
