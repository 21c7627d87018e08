/*
 * Collects the values a receipt's header shows from the contract, the property, the client and the
 * settings row. LeitorCamposRecibo keeps three statements whose texts the constructor sets; Ler
 * runs the contract or the property one first, then the client's, and puts the results in a hash
 * under the header's field names. The payment data comes from exactly one place: the contract when
 * its LO_PAGAMENTOCLILOC is "L", otherwise the client. The statements give matching aliases to
 * matching columns, so the same code can read either source; renaming one means renaming its
 * counterparts.
 */
#include "receipts/RecibosLocacoesCampos.h"

#include "platform/data/SqlQuery.h"
#include "receipts/RecibosLocacoesRegras.h"

namespace {

// Surrounding blanks are dropped here, so comparisons with one-letter codes such as "S" or "L" see
// the bare letter.
QString Texto(const SqlQuery &q, const char *campo) { return q.value(QString::fromLatin1(campo)).toString().trimmed(); }

// Everything except "F" takes the CNPJ, including the empty type that a left join without a match
// gives.
QString Documento(const QString &tipoPessoa, const QString &cpf, const QString &cnpj)
{
    return tipoPessoa == u"F" ? cpf : cnpj;
}

// A code other than "C" or "P" gives an empty text, so an unknown account type is shown as none.
QString TipoConta(const QString &tipo)
{
    if (tipo == u"C")
        return QStringLiteral("C/Corrente");
    if (tipo == u"P")
        return QStringLiteral("C/Poupança");
    return {};
}

QString DataTexto(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

ConfiguracoesRecibos LerConfiguracoesRecibos(const QSqlDatabase &db)
{
    ConfiguracoesRecibos c;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CF_RECIBOSDUASVIAS, CF_QUITARRECIBOSCONSULTA, CF_OUTROSRAMOS, CF_OUTROSRAMOS_NOME, "
                            "CF_IMPRIMIRRECIBODEPOISQUITADO, CF_RECIBO_DESCRIMINAR, CF_NOMEIMOB from CONFIGURACOES"));
    q.open();
    // Without a settings row the struct's defaults stand: the flags false and the texts empty.
    if (q.eof())
        return c;
    c.duasVias = Texto(q, "CF_RECIBOSDUASVIAS");
    c.quitarConsulta = Texto(q, "CF_QUITARRECIBOSCONSULTA") == u"S";
    c.outrosRamos = Texto(q, "CF_OUTROSRAMOS") == u"S";
    c.outrosRamosNome = Texto(q, "CF_OUTROSRAMOS_NOME");
    c.imprimirDepoisQuitado = Texto(q, "CF_IMPRIMIRRECIBODEPOISQUITADO") == u"S";
    c.descriminar = Texto(q, "CF_RECIBO_DESCRIMINAR") == u"S";
    c.nomeImobiliaria = Texto(q, "CF_NOMEIMOB");
    return c;
}

// `proprietario` only changes whom the contract statement joins as OU. The property statement
// joins the owner in either case, since a property without a contract has no tenant to join.
LeitorCamposRecibo::LeitorCamposRecibo(const QSqlDatabase &db, bool proprietario)
    : m_locacao(std::make_unique<SqlQuery>(db))
    , m_imovel(std::make_unique<SqlQuery>(db))
    , m_cliente(std::make_unique<SqlQuery>(db))
{
    // The other party: the property's owner on tenant receipts, the tenant
    // on owner receipts.
    const QString outro = proprietario ? QStringLiteral("OU.CL_CODIGO = LO.LO_LOCATARIO")
                                       : QStringLiteral("OU.CL_CODIGO = IM.IM_PROPIETARIO");
    // The left joins keep the contract's row when its property, district, other party or bank is
    // missing; those columns then come back NULL. BANCOS is joined twice because a contract can
    // name two banks: BL is the account's, BC the cheque's. The text concatenated in the middle is
    // one of the two fixed conditions above; the contract's code itself is bound.
    m_locacao->setSql(
        QStringLiteral("select LO.LO_TIPOCOBRANCA, LO.LO_GARANTIA, LO.LO_PAGAMENTOCLILOC, LO.LO_TIPOPGTO, LO.LO_BANCO, "
                       "LO.LO_AGENCIA, LO.LO_CONTA, LO.LO_TITULARCONTA, LO.LO_CHEQUENOME, LO.LO_CHEQUEBANCO, LO.LO_CONTATIPO, "
                       "LO.LO_DATAINICIOCONTR, LO.LO_DATAFIMCONTR, LO.LO_DIABASE, "
                       "IM.IM_CODIGO, BA.BA_NOME, CI.CI_NOME, CI.CI_ESTADO, "
                       "OU.CL_TIPOPESSOA as OU_TIPOPESSOA, OU.CL_CPF as OU_CPF, OU.CL_CNPJ as OU_CNPJ, "
                       "BL.BN_DESCRICAO as BL_DESCRICAO, BC.BN_DESCRICAO as BC_DESCRICAO "
                       "from LOCACOES LO left join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                       "left join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO left join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                       "left join CLIENTES OU on ") +
        outro +
        QStringLiteral(" left join BANCOS BL on BL.BN_CODIGO = LO.LO_BANCO left join BANCOS BC on BC.BN_CODIGO = LO.LO_CHEQUEBANCO "
                       "where LO.LO_CODIGO = :LOCACAO"));
    // Gives the property and OU columns the same names as the contract statement, so Ler reads
    // them without knowing which one ran. It has no LO_ columns, and Ler asks for those only when
    // there is a contract.
    m_imovel->setSql(QStringLiteral(
        "select IM.IM_CODIGO, BA.BA_NOME, CI.CI_NOME, CI.CI_ESTADO, OU.CL_TIPOPESSOA as OU_TIPOPESSOA, OU.CL_CPF as OU_CPF, "
        "OU.CL_CNPJ as OU_CNPJ from IMOVEIS IM left join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
        "left join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE left join CLIENTES OU on OU.CL_CODIGO = IM.IM_PROPIETARIO "
        "where IM.IM_CODIGO = :IMOVEL"));
    // The payment columns carry the contract's suffixes after CL_ instead of LO_, and the bank
    // names the same BL and BC aliases, as LerPagamento requires of its source.
    m_cliente->setSql(QStringLiteral(
        "select CL.CL_TIPOPGTO, CL.CL_BANCO, CL.CL_AGENCIA, CL.CL_CONTA, CL.CL_TITULARCONTA, CL.CL_CHEQUENOME, CL.CL_CHEQUEBANCO, "
        "CL.CL_CONTATIPO, CL.CL_DIAPGTO, CL.CL_EMAIL, CL.CL_TIPOPESSOA, CL.CL_CPF, CL.CL_CNPJ, BL.BN_DESCRICAO as BL_DESCRICAO, "
        "BC.BN_DESCRICAO as BC_DESCRICAO from CLIENTES CL left join BANCOS BL on BL.BN_CODIGO = CL.CL_BANCO "
        "left join BANCOS BC on BC.BN_CODIGO = CL.CL_CHEQUEBANCO where CL.CL_CODIGO = :CLIENTE"));
}

// Defined here because the header only forward-declares SqlQuery, and destroying the unique_ptr
// members needs the complete type.
LeitorCamposRecibo::~LeitorCamposRecibo() = default;

namespace {

// Where the owner is paid: the contract's columns (LO_) or the client's (CL_).
void LerPagamento(const SqlQuery &q, const QString &prefixo, QVariantHash &c)
{
    // Builds the column name from the prefix: "LO_" with "BANCO" reads LO_BANCO, "CL_" reads
    // CL_BANCO. The keys written are the same for both, so the reader of the hash cannot tell the
    // sources apart.
    const auto coluna = [&](const char *nome) { return q.value(prefixo + QString::fromLatin1(nome)); };
    const auto texto = [&](const char *nome) { return coluna(nome).toString().trimmed(); };
    // The account's bank is given whatever the payment type; a cheque's bank appears only in the
    // cheque branch below.
    c.insert(QStringLiteral("BN_CODIGO"), coluna("BANCO"));
    c.insert(QStringLiteral("BN_DESCRICAO"), q.value(QStringLiteral("BL_DESCRICAO")));
    c.insert(QStringLiteral("CL_CHEQUENOME"), texto("CHEQUENOME"));
    c.insert(QStringLiteral("CL_CONTATIPO"), TipoConta(texto("CONTATIPO")));
    if (texto("TIPOPGTO") == u"C") {
        // Paid by cheque: the cheque's name, bank name and bank code.
        c.insert(QStringLiteral("CL_TITULARCONTA"), texto("CHEQUENOME"));
        c.insert(QStringLiteral("CL_AGENCIA"), q.value(QStringLiteral("BC_DESCRICAO")));
        c.insert(QStringLiteral("CL_CONTA"), coluna("CHEQUEBANCO").isNull() ? QString() : coluna("CHEQUEBANCO").toString());
    } else {
        c.insert(QStringLiteral("CL_TITULARCONTA"), texto("TITULARCONTA"));
        c.insert(QStringLiteral("CL_AGENCIA"), texto("AGENCIA"));
        c.insert(QStringLiteral("CL_CONTA"), texto("CONTA"));
    }
}

} // namespace

// A key absent from the result means its source was not found or not reached, so callers must
// allow for missing keys.
QVariantHash LeitorCamposRecibo::Ler(const QVariant &locacao, const QVariant &imovel, const QVariant &cliente,
                                     const QString &mesRef)
{
    QVariantHash c;
    try {
        // Statement, parameter name and parameter value must all switch on the same test, since
        // each statement has only its own parameter.
        SqlQuery &principal = locacao.isNull() ? *m_imovel : *m_locacao;
        principal.setParam(locacao.isNull() ? QStringLiteral("IMOVEL") : QStringLiteral("LOCACAO"),
                           locacao.isNull() ? imovel : locacao);
        principal.open();
        // Without the contract or property the hash stays empty; the client is not read either.
        if (principal.eof())
            return c;
        for (const char *campo : {"IM_CODIGO", "BA_NOME", "CI_NOME", "CI_ESTADO"})
            c.insert(QString::fromLatin1(campo), principal.value(QString::fromLatin1(campo)));
        // The key is the same on both kinds of receipt, but for an owner receipt with a contract
        // OU is the tenant, so the document is the tenant's.
        c.insert(QStringLiteral("CL_CPFCNPJPROP"),
                 Documento(Texto(principal, "OU_TIPOPESSOA"), Texto(principal, "OU_CPF"), Texto(principal, "OU_CNPJ")));
        // Stays false for property receipts, which therefore take the client's payment data.
        bool pagamentoNaLocacao = false;
        if (!locacao.isNull()) {
            for (const char *campo : {"LO_TIPOCOBRANCA", "LO_GARANTIA", "LO_PAGAMENTOCLILOC"})
                c.insert(QString::fromLatin1(campo), Texto(principal, campo));
            const QDate inicio = principal.value(QStringLiteral("LO_DATAINICIOCONTR")).toDate();
            const QDate fim = principal.value(QStringLiteral("LO_DATAFIMCONTR")).toDate();
            c.insert(QStringLiteral("LO_DATAINICIOLOCACAO"), DataTexto(inicio));
            c.insert(QStringLiteral("LO_DATAFIMLOCACAO"), DataTexto(fim));
            // NULL contract dates arrive as invalid ones and give an empty text; a NULL base day
            // reads as 0 and adds no month.
            c.insert(QStringLiteral("ParcelaPaga"), TextoParcela(inicio, fim, principal.value(QStringLiteral("LO_DIABASE")).toInt(), mesRef));
            pagamentoNaLocacao = Texto(principal, "LO_PAGAMENTOCLILOC") == u"L";
            if (pagamentoNaLocacao)
                LerPagamento(principal, QStringLiteral("LO_"), c);
        }
        principal.close();
        m_cliente->setParam(QStringLiteral("CLIENTE"), cliente);
        m_cliente->open();
        if (!m_cliente->eof()) {
            const SqlQuery &cl = *m_cliente;
            c.insert(QStringLiteral("CL_DIAPGTO"), cl.value(QStringLiteral("CL_DIAPGTO")));
            c.insert(QStringLiteral("CL_EMAIL"), Texto(cl, "CL_EMAIL"));
            c.insert(QStringLiteral("CL_CPFCNPJLOC"), Documento(Texto(cl, "CL_TIPOPESSOA"), Texto(cl, "CL_CPF"), Texto(cl, "CL_CNPJ")));
            // Skipped when the contract has already filled these keys, because inserting again
            // would overwrite them with the client's.
            if (!pagamentoNaLocacao)
                LerPagamento(cl, QStringLiteral("CL_"), c);
        }
        m_cliente->close();
    } catch (const std::exception &) {
        // Closes all three, whichever one failed, so the reader can serve the next receipt; what
        // was inserted before the failure is still returned.
        m_locacao->close();
        m_imovel->close();
        m_cliente->close();
    }
    return c;
}
