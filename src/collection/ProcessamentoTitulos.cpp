/*
 * Turns the assembled titles in memory into slips, e-mails, stored titles or remittance files,
 * according to the mode of the run. ExecutarProcessarTitulos starts an Execucao, which copies both
 * data sets into a list of titles and hands it to the routine for that mode; provider titles are
 * passed on to their own handling. The storing modes number and store bank titles inside
 * GravarComChaves and write the number back to the title in memory only after that step succeeded.
 * Interrompida ends a run once the user has been told why or has declined to go on.
 */
#include "collection/ProcessamentoTitulos.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "collection/ArquivosRemessa.h"
#include "collection/BancosCobranca.h"
#include "collection/CobrancasProvedor.h"
#include "common/data/BancoPrincipal.h"
#include "common/data/ChaveNossoNumero.h"
#include "common/data/ContaCobranca.h"
#include "common/data/RegrasLancamentos.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/library/Instalacao.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QScopeGuard>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

// The run stopped: its message was shown.
struct Interrompida
{
};

using Titulo = TituloGeracao;

// The first item of a title creates its list, since operator[] inserts an empty one for an unknown
// key.
QList<QHash<QString, QVariant>> &ItensDe(QHash<int, QList<QHash<QString, QVariant>>> &todos, int chave) { return todos[chave]; }

// Copies the titles with their items out of the data sets, so that the run can later locate and
// edit rows there without disturbing its own loop. The items are read in one pass, grouped by
// CHAVEREMESSA and matched to each title's CHAVE; a title without items gets an empty list.
QList<Titulo> LerTitulos(ds::MemDataSet &titulos, ds::MemDataSet &itens, bool soAtual)
{
    QHash<int, QList<QHash<QString, QVariant>>> porTitulo;
    {
        const QString filtro = itens.filter();
        const bool filtrado = itens.filtered();
        itens.disableControls();
        // The guard also runs when reading throws. The filter returns as it was, and the item set
        // is left on its first row.
        const auto repor = qScopeGuard([&] {
            itens.setFilter(filtro);
            itens.setFiltered(filtrado);
            itens.first();
            itens.enableControls();
        });
        // A filter set by the caller could hide the items of other titles, which would then be
        // processed without them.
        itens.setFiltered(false);
        for (itens.first(); !itens.eof(); itens.next()) {
            QHash<QString, QVariant> item;
            for (ds::Field *f : itens.fields())
                item.insert(f->name(), f->value());
            ItensDe(porTitulo, itens.field(QStringLiteral("CHAVEREMESSA")).asInteger()) << item;
        }
    }
    const auto ler = [&]() {
        Titulo t;
        for (ds::Field *f : titulos.fields())
            t.c.insert(f->name(), f->value());
        t.chave = t.c.value(QStringLiteral("CHAVE")).toInt();
        t.rotulo = t.t("CONTA");
        // Empty or non-numeric text becomes account 0.
        t.conta = t.t("RM_CONTACOBRANCA").trimmed().toInt();
        t.itens = porTitulo.value(t.chave);
        // The set's order need not follow DRL_ITEM. The sort compares numbers, so 10 comes after
        // 9, and items with the same number keep the order in which they were read.
        std::stable_sort(t.itens.begin(), t.itens.end(), [](const auto &a, const auto &b) {
            return a.value(QStringLiteral("DRL_ITEM")).toInt() < b.value(QStringLiteral("DRL_ITEM")).toInt();
        });
        return t;
    };
    QList<Titulo> lista;
    if (titulos.isEmpty())
        return lista;
    // The current title is read where the cursor stands, so this path needs no bookmark.
    if (soAtual) {
        lista << ler();
        return lista;
    }
    const ds::Bookmark volta = titulos.bookmark();
    titulos.disableControls();
    // The loop below ends past the last row; the guard brings the user's row back before the
    // controls are enabled again.
    const auto repor = qScopeGuard([&] {
        if (volta)
            titulos.gotoBookmark(volta);
        titulos.enableControls();
    });
    for (titulos.first(); !titulos.eof(); titulos.next())
        lista << ler();
    return lista;
}

// The assembled title as the slip builder takes it. An item shows what the
// receipt it collects charges: the paid value once the receipt's value is
// not above its paid value, else the value.
DadosBoleto Dados(const Titulo &t)
{
    DadosBoleto d;
    d.nossoNumero = t.t("RM_NOSSONUMERO");
    d.sacadoNome = t.t("RM_SACADONOME");
    d.sacadoTipoPessoa = t.t("RM_SACADOTIPOPESSOA");
    d.sacadoCpfCnpj = t.t("RM_SACADOCPFCNPJ");
    d.sacadoEndereco = t.t("RM_SACADOENDERECO");
    d.sacadoCep = t.t("RM_SACADOCEP");
    d.sacadoCidade = t.t("RM_SACADOCIDADE");
    d.sacadoEstado = t.t("RM_SACADOESTADO");
    d.sacadoBairro = t.t("RM_SACADOBAIRRO");
    d.sacadoEmail = t.t("RM_SACADOEMAIL");
    d.valorDocumento = t.v("RM_DOCUMENTOVALOR");
    d.valorDesconto = t.v("RM_DOCUMENTODESCONTO");
    d.dataDocumento = t.d("RM_DOCUMENTODATA");
    d.dataVencimento = t.d("RM_DATAVENCIMENTO");
    d.numeroDocumento = t.t("RM_DOCUMENTONUMERO");
    for (const char *m : {"RM_COBRANCAMENSAGEM", "RM_COBRANCAMENSAGEM2", "RM_COBRANCAMENSAGEM3"}) {
        // Blank messages are left out, so those that follow move up.
        const QString texto = t.t(m);
        if (!texto.trimmed().isEmpty())
            d.mensagens << LinhaMensagemBoleto{texto};
    }
    // Equal values count as paid. With RL_VALOR 1000.00 and RL_VALORPAGO 1000.00 the items show
    // DRL_VALORPAGO; with 1000.00 and 400.00 they show DRL_VALOR. One answer holds for all items
    // of the title.
    const bool pago = !(t.v("RL_VALOR") > t.v("RL_VALORPAGO"));
    for (const auto &i : t.itens) {
        const Currency valor = Currency::fromVariant(i.value(QStringLiteral("DRL_VALOR")));
        const Currency escolhido = pago ? Currency::fromVariant(i.value(QStringLiteral("DRL_VALORPAGO"))) : valor;
        d.itens << ItemBoleto{i.value(QStringLiteral("DRL_DESCRICAO")).toString(), escolhido, valor, escolhido};
        // The first item that names a rental decides it; later items do not replace it.
        if (d.locacao == 0)
            d.locacao = i.value(QStringLiteral("DRL_LOCACAO")).toInt();
    }
    return d;
}

struct Linhas
{
    QString digitavel, barras;
};

// The digitable line and barcode of a built title; a title that yields none
// keeps what it had.
Linhas LinhasDoBoleto(const TBoletoTitulo &b, const Titulo &t)
{
    Linhas l{t.t("RM_LINHADIGITAVEL"), t.t("RM_NUMEROCODIGODEBARRAS")};
    try {
        // Both are read before either is stored, so a failure in the second cannot leave a new
        // digitable line beside an old barcode.
        const QString digitavel = b.GetLinhaDigitavel();
        const QString barras = b.GetCodigoBarra();
        l = {digitavel, barras};
    } catch (const std::exception &) {
    }
    return l;
}

// Null and blank become 0; any other value passes through unchanged.
QVariant Zero(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant(0) : v; }

} // namespace

// Compares account and our-number as one zero-filled text, 10 characters for the account and 20
// for the number. The number is filled on the left, so "15" and "0015" find the same title, and
// the fixed width of the account keeps account 1 with number 15 apart from account 11 with number
// 5.
bool TituloGravado(const QSqlDatabase &db, int conta, const QString &nossoNumero)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 1 from REMESSA where LPAD(RM_CONTA, 10, '0') || %1 = LPAD(cast(:CONTA as varchar(10)), 10, '0') || "
                            "LPAD(cast(:NUMERO as varchar(20)), 20, '0')")
                 .arg(ChaveNossoNumeroSql(QStringLiteral("RM_NOSSONUMERO"))));
    q.setParam(QStringLiteral("CONTA"), conta);
    q.setParam(QStringLiteral("NUMERO"), nossoNumero.trimmed());
    q.open();
    return !q.eof();
}

// Keeps the number the title brings while no stored title of the account has it; otherwise draws
// from COBRANCANUMREG until one is free. If the counter gives 41 and 42 and both are stored, the
// title gets 43. The storing routines call it inside the same step that inserts the title, so the
// counter is taken together with the row that uses it.
QString NumerarTitulo(const QSqlDatabase &db, int conta, const QString &atual)
{
    const QString proprio = atual.trimmed();
    if (!proprio.isEmpty() && !TituloGravado(db, conta, proprio))
        return proprio;
    for (;;) {
        const QString n = QString::number(ContaCobranca::TomarContadorCobranca(db, conta, QStringLiteral("COBRANCANUMREG")));
        if (!TituloGravado(db, conta, n))
            return n;
    }
}

namespace {

// The title and its items stored: REMESSA and REMESSAITEM as the run writes
// them, the items first deleted under the title's key.
void GravarTitulo(const QSqlDatabase &db, const Titulo &t, const QString &numero, const Linhas &linhas, const QString &nomeRemessa,
                  qint64 sequencial)
{
    // The digitable line and barcode go as extra columns because they come from the slip just
    // built, while the fixed columns are read from the title as it was assembled.
    GravarLinhaTitulo(db, t, numero, nomeRemessa, sequencial,
                      {{QStringLiteral("RM_LINHADIGITAVEL"), linhas.digitavel}, {QStringLiteral("RM_NUMEROCODIGODEBARRAS"), linhas.barras}});
    GravarItensTitulo(db, t.conta, numero, t.itens, nomeRemessa, sequencial);
}

} // namespace

// Inserts one REMESSA row, active, not yet sent to the site and of origin "LOCACAO". Column and
// parameter lists are joined from the same names, so every column is bound by a parameter of its
// own name. A name in `outras` must not repeat a fixed column, or it would stand twice in the
// insert.
void GravarLinhaTitulo(const QSqlDatabase &db, const TituloGeracao &t, const QString &numero, const QString &nomeRemessa, qint64 sequencial,
                       const QList<std::pair<QString, QVariant>> &outras)
{
    static const char *const DoTitulo[] = {"RM_SACADONOME", "RM_SACADOEMAIL", "RM_SACADOTIPOPESSOA", "RM_SACADOCPFCNPJ",
                                           "RM_SACADOENDERECO", "RM_SACADOCEP", "RM_SACADOCIDADE", "RM_SACADOESTADO",
                                           "RM_SACADOBAIRRO", "RM_DOCUMENTODATA", "RM_DOCUMENTONUMERO", "RM_LOCACAO",
                                           "RM_MESREF", "RM_DATAVENCIMENTO"};
    QStringList colunas = {QStringLiteral("RM_CONTA"), QStringLiteral("RM_REMESSANOME"), QStringLiteral("RM_SEQUENCIAL"),
                           QStringLiteral("RM_NOSSONUMERO"), QStringLiteral("RM_DOCUMENTOVALOR"), QStringLiteral("RM_DOCUMENTODESCONTO")};
    for (const char *c : DoTitulo)
        colunas << QString::fromLatin1(c);
    for (const auto &[coluna, valor] : outras)
        colunas << coluna;
    SqlQuery q(db);
    // The separator carries the colon of the next parameter and the text supplies the first one:
    // RM_CONTA and RM_REMESSANOME become ":RM_CONTA, :RM_REMESSANOME".
    q.setSql(QStringLiteral("insert into REMESSA (%1, RM_SITUACAO, RM_ENVIADOSITE, RM_ORIGEM) values (:%2, 'ATIVO', 'N', 'LOCACAO')")
                 .arg(colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))));
    q.setParam(QStringLiteral("RM_CONTA"), t.conta);
    q.setParam(QStringLiteral("RM_REMESSANOME"), nomeRemessa);
    q.setParam(QStringLiteral("RM_SEQUENCIAL"), sequencial);
    q.setParam(QStringLiteral("RM_NOSSONUMERO"), numero);
    q.setParam(QStringLiteral("RM_DOCUMENTOVALOR"), t.v("RM_DOCUMENTOVALOR").toVariant());
    q.setParam(QStringLiteral("RM_DOCUMENTODESCONTO"), t.v("RM_DOCUMENTODESCONTO").toVariant());
    // These columns are bound as the data set holds them, so a null stays null; only the two
    // amounts above pass through Currency.
    for (const char *c : DoTitulo)
        q.setParam(QString::fromLatin1(c), t.c.value(QString::fromLatin1(c)));
    for (const auto &[coluna, valor] : outras)
        q.setParam(coluna, valor);
    q.execSql();
}

// Replaces the items stored under an account and our-number: the old ones are deleted, then the
// given ones inserted. An empty list therefore only deletes. It opens no transaction itself, so
// the caller must hold one, or a failing insert could leave the title without its items.
void GravarItensTitulo(const QSqlDatabase &db, int conta, const QString &numero, const QList<QHash<QString, QVariant>> &itens,
                       const QString &nomeRemessa, qint64 sequencial)
{
    // By the item index's own expression (account and our-number key side by
    // side): compared column by column the engine walks the account's items.
    const QString chave = ChaveNossoNumeroSql(QStringLiteral("RI_NOSSONUMERO"));
    SqlQuery apagar(db);
    apagar.setSql(QStringLiteral("delete from REMESSAITEM where LPAD(RI_CONTA, 10, '0') || %1 = LPAD(cast(:CONTA as varchar(10)), 10, '0') || "
                                 "LPAD(cast(:NUMERO as varchar(20)), 20, '0')")
                      .arg(chave));
    apagar.setParam(QStringLiteral("CONTA"), conta);
    apagar.setParam(QStringLiteral("NUMERO"), numero);
    apagar.execSql();
    if (itens.isEmpty())
        return;
    // All items in one statement, each a row of typed values; they were just
    // deleted, so they are numbered from one.
    struct Coluna
    {
        // `campo` serves twice: with "DRL_" before it, it names the item's field, and with the row
        // number after it, the parameter. CONTA, NOME, SEQ and NUMERO are used for the common
        // columns below, so no entry may have one of them as its `campo`.
        const char *coluna, *campo, *tipo;
    };
    static const Coluna Colunas[] = {
        {"RI_LOCACAO", "LOCACAO", "integer"},       {"RI_GRUPO", "GRUPO", "integer"},
        {"RI_TIPO", "TIPO", "varchar(1)"},          {"RI_DESCRICAO", "DESCRICAO", "varchar(50)"},
        {"RI_MESREF", "MESREF", "varchar(5)"},      {"RI_VALOR", "VALOR", "numeric(15,2)"},
        {"RI_VENCIMENTO", "VENCIMENTO", "date"},    {"RI_VALORPAGO", "VALORPAGO", "numeric(15,2)"},
        {"RI_MULTA", "MULTA", "numeric(15,2)"},     {"RI_CODLANC", "CODLANC", "integer"},
        {"RI_OBS", "OBS", "varchar(250)"},          {"RI_RECLOC", "RECLOC", "integer"},
        {"RI_GARANTIA", "GARANTIA", "integer"},     {"RI_LANCLOC", "LANCLOC", "integer"},
        {"RI_TAXAADM", "TAXAADM", "varchar(1)"},    {"RI_TAXAADMSO", "TAXAADMSO", "varchar(1)"},
        {"RI_RECPRO", "RECPRO", "integer"},         {"RI_LANCPRG", "LANCPRG", "integer"},
    };
    static const QSet<QString> Dinheiro = {QStringLiteral("VALOR"), QStringLiteral("VALORPAGO"), QStringLiteral("MULTA")};
    // Codes stored as 0 when the item has none. LOCACAO is an integer too but is not in this set,
    // so an empty one is not turned into 0.
    static const QSet<QString> ZeroSeVazio = {QStringLiteral("GRUPO"), QStringLiteral("CODLANC"), QStringLiteral("RECLOC"),
                                              QStringLiteral("GARANTIA"), QStringLiteral("LANCLOC"), QStringLiteral("RECPRO"),
                                              QStringLiteral("LANCPRG")};
    QStringList colunas = {QStringLiteral("RI_CONTA"), QStringLiteral("RI_REMESSANOME"), QStringLiteral("RI_SEQUENCIAL"),
                           QStringLiteral("RI_NOSSONUMERO"), QStringLiteral("RI_ITEM")};
    for (const Coluna &c : Colunas)
        colunas << QString::fromLatin1(c.coluna);
    QStringList linhas;
    // Parameter names count from 0 and RI_ITEM from 1: the second item binds VALOR_1 and is stored
    // as item 2.
    for (qsizetype n = 0; n < itens.size(); ++n) {
        // A name stands once in a statement: each row has its own.
        QStringList valores = {QStringLiteral("cast(:CONTA_%1 as integer)").arg(n), QStringLiteral("cast(:NOME_%1 as varchar(53))").arg(n),
                               QStringLiteral("cast(:SEQ_%1 as integer)").arg(n), QStringLiteral("cast(:NUMERO_%1 as varchar(30))").arg(n),
                               QString::number(n + 1)};
        // Each parameter needs its cast, because Firebird cannot tell the type of one that stands
        // alone in a select list. The second item's value becomes "cast(:VALOR_1 as
        // numeric(15,2))".
        for (const Coluna &c : Colunas)
            valores << QStringLiteral("cast(:%1_%2 as %3)").arg(QString::fromLatin1(c.campo)).arg(n).arg(QString::fromLatin1(c.tipo));
        // RDB$DATABASE has exactly one row, so each select yields one item; joined with union all
        // they feed a single insert.
        linhas << QStringLiteral("select ") + valores.join(QStringLiteral(", ")) + QStringLiteral(" from RDB$DATABASE");
    }
    SqlQuery q(db);
    q.setSql(QStringLiteral("insert into REMESSAITEM (%1) %2").arg(colunas.join(QStringLiteral(", ")), linhas.join(QStringLiteral(" union all "))));
    for (qsizetype n = 0; n < itens.size(); ++n) {
        const QString sufixo = u'_' + QString::number(n);
        q.setParam(QStringLiteral("CONTA") + sufixo, conta);
        q.setParam(QStringLiteral("NOME") + sufixo, nomeRemessa);
        q.setParam(QStringLiteral("SEQ") + sufixo, sequencial);
        q.setParam(QStringLiteral("NUMERO") + sufixo, numero);
        const QHash<QString, QVariant> &i = itens.at(n);
        for (const Coluna &c : Colunas) {
            const QString campo = QString::fromLatin1(c.campo);
            // A field the item lacks reads as a null variant, so it takes the same path as an
            // empty one: 0 for the codes in ZeroSeVazio.
            const QVariant v = i.value(QStringLiteral("DRL_") + campo);
            const QString nome = campo + u'_' + QString::number(n);
            if (Dinheiro.contains(campo))
                q.setParam(nome, Currency::fromVariant(v).toVariant());
            else if (ZeroSeVazio.contains(campo))
                q.setParam(nome, Zero(v));
            else
                q.setParam(nome, v);
        }
    }
    q.execSql();
}

// One row is enough to ask the question; when the account had several files that day, it is the
// first the query returns.
std::optional<RemessaDoDia> RemessaGeradaNoDia(const QSqlDatabase &db, int conta, const QDate &dia)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select RN_NOMEARQ, RN_SEQUENCIAL from REMESSANOME where RN_CONTA = :CONTA and RN_DATAGERACAO = :DATA"));
    q.setParam(QStringLiteral("CONTA"), conta);
    q.setParam(QStringLiteral("DATA"), dia);
    q.open();
    if (q.eof())
        return std::nullopt;
    return RemessaDoDia{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

QString PerguntaRemessaDoDia(const RemessaDoDia &r)
{
    return QStringLiteral("Já foi gerado um aquivo de remessa nesta data.\rRemessa \"") + r.nome + QStringLiteral("\" de número sequencial \"") +
           r.sequencial + QStringLiteral("\".\r\rDeseja gerar outra remessa nesta data?");
}

namespace {

// Any other text, an empty one included, means the 400 layout.
TLayoutArquivo LayoutDoTexto(const QString &texto)
{
    if (texto == u"CNAB 240")
        return laCNAB240;
    if (texto == u"CNAB 400 C")
        return laOutro;
    return laCNAB400;
}

} // namespace

// Makes one account's file. A single step takes the file number, registers the name, lets
// `gravarTitulos` store the titles and add them to the remittance, and writes the file under a
// temporary name. Only after that step does the file get its final name, so an unfinished file
// never stands under the name meant for the bank. On nullopt the user has already been told the
// reason, and the caller only has to stop.
std::optional<ArquivoRemessaConta> GerarRemessaConta(const QSqlDatabase &db, const ContaBoleto &conta,
                                                     const std::function<void(const ArquivoRemessaConta &, TBoletoRemessa &)> &gravarTitulos,
                                                     InterlocutorGeracao &interlocutor)
{
    const ConfiguracaoConta &cfg = conta.conta;
    ArquivoRemessaConta arq;
    arq.conta = cfg.conta();
    arq.banco = cfg.texto(QStringLiteral("COBRANCACODIGOBANCO"));
    arq.nomeLayout = cfg.texto(QStringLiteral("COBRANCALAYOUT"));
    arq.layout = LayoutDoTexto(arq.nomeLayout);
    const ContaArquivoRemessa contaArquivo{arq.banco, cfg.texto(QStringLiteral("COBRANCABANCONUMEROCONTA")),
                                           cfg.texto(QStringLiteral("COBRANCAAILOSCONVENIO"))};
    const QDate hoje = Relogio::Hoje();
    try {
        GravarComChaves(db, [&] {
            // The step is written to be run again from the top: a file left by an earlier pass
            // goes away, and number, path and name are taken anew.
            if (!arq.temporario.isEmpty())
                QFile::remove(arq.temporario);
            // Taken before anything is stored, because the REMESSANOME row and the titles both
            // carry this number.
            arq.numero = ContaCobranca::TomarContadorCobranca(db, arq.conta, QStringLiteral("COBRANCANUMARQ"));
            arq.caminho = CaminhoArquivoRemessa(PastaBaseRemessas(), contaArquivo, hoje);
            arq.temporario = arq.caminho + QStringLiteral(".parcial");
            arq.nome = QFileInfo(arq.caminho).fileName();
            const QString ano = hoje.toString(QStringLiteral("yy"));
            // A row already registered for the same account, name, number and year is removed
            // first, so the insert below does not leave a second one.
            SqlQuery apagar(db);
            apagar.setSql(QStringLiteral("delete from REMESSANOME where RN_CONTA = :CONTA and RN_NOMEARQ = :NOME and RN_SEQUENCIAL = :SEQ "
                                         "and RN_ANO = :ANO"));
            apagar.setParam(QStringLiteral("CONTA"), arq.conta);
            apagar.setParam(QStringLiteral("NOME"), arq.nome);
            apagar.setParam(QStringLiteral("SEQ"), arq.numero);
            apagar.setParam(QStringLiteral("ANO"), ano);
            apagar.execSql();
            SqlQuery nome(db);
            nome.setSql(QStringLiteral("insert into REMESSANOME (RN_CONTA, RN_NOMEARQ, RN_SEQUENCIAL, RN_DATAGERACAO, RN_ANO) "
                                       "values (:CONTA, :NOME, :SEQ, :DATA, :ANO)"));
            nome.setParam(QStringLiteral("CONTA"), arq.conta);
            nome.setParam(QStringLiteral("NOME"), arq.nome);
            nome.setParam(QStringLiteral("SEQ"), arq.numero);
            nome.setParam(QStringLiteral("DATA"), hoje);
            nome.setParam(QStringLiteral("ANO"), ano);
            nome.execSql();

            TBoletoRemessa remessa;
            remessa.DataArquivo = Relogio::Agora();
            remessa.LayoutArquivo = arq.layout;
            // The file is written under the temporary name, while REMESSANOME and the titles
            // already record the final one held in arq.nome.
            remessa.NomeArquivo = arq.temporario;
            remessa.NumeroArquivo = int(arq.numero);
            remessa.TipoMovimento = tmRemessa;
            gravarTitulos(arq, remessa);
            // Throwing here gives up the step, so no name is registered for a file without titles.
            if (remessa.Titulos.Count() == 0)
                throw std::runtime_error("nenhum título para o arquivo");
            // Checked inside the step: the titles may only remain stored if their file exists, so
            // both the result and the file on disk are looked at before the step ends.
            if (!remessa.GerarRemessa() || !QFileInfo::exists(arq.temporario))
                throw std::runtime_error("o banco não gravou o arquivo neste layout");
        });
    } catch (const std::exception &e) {
        // Still empty when the failure came before the path was known, for example while taking
        // the number.
        if (!arq.temporario.isEmpty())
            QFile::remove(arq.temporario);
        qCWarning(velqArquivos).noquote() << "remessa da conta" << arq.conta << "não gerada:" << arq.nome << "-" << QString::fromUtf8(e.what());
        interlocutor.erro(QStringLiteral("O arquivo de remessa da conta %1 no layout %2 não foi gerado: %3\r\rNenhum título desta conta foi "
                                         "gravado e os seus contadores ficaram como estavam.")
                              .arg(arq.banco, arq.nomeLayout.isEmpty() ? NomeLayoutArquivo(arq.layout) : arq.nomeLayout,
                                   QString::fromUtf8(e.what())));
        return std::nullopt;
    }
    // At this point the titles are already stored, so a failure can only be reported and the file
    // kept for renaming by hand. QFile::rename does not overwrite, so a file already at the final
    // path also leads here.
    if (!QFile::rename(arq.temporario, arq.caminho)) {
        qCWarning(velqArquivos).noquote() << "remessa da conta" << arq.conta << "gravada e não renomeada:" << arq.temporario;
        interlocutor.erro(QStringLiteral("Os títulos foram gravados, mas o arquivo de remessa ficou com o nome \"%1\" e não pôde ser renomeado "
                                         "para \"%2\".\r\rRenomeie-o antes de enviá-lo ao banco.")
                              .arg(arq.temporario, arq.caminho));
        return std::nullopt;
    }
    return arq;
}

// Reads the counters again after the run, when COBRANCANUMARQ stands at the next file. If it reads
// 13, the message gives 12 as the number of this file and 13 as that of the next.
QString MensagemRemessaGerada(const QSqlDatabase &db, const ArquivoRemessaConta &arq)
{
    const qint64 numArq = ContaCobranca::LerConfiguracao(db, arq.conta, QStringLiteral("COBRANCANUMARQ")).toLongLong();
    const qint64 numReg = ContaCobranca::LerConfiguracao(db, arq.conta, QStringLiteral("COBRANCANUMREG")).toLongLong();
    return QStringLiteral("O arquivo de remessa foi gerado com sucesso.\r\rConta: ") + arq.banco + QStringLiteral("\r\n\r\n\r\n") +
           arq.caminho + QStringLiteral("\r\r") + QStringLiteral("Sequencial do arquivo: ") + QString::number(numArq - 1) + u'\r' +
           QStringLiteral("Sequencial Nosso Número (próximo): ") + QString::number(numReg) + QStringLiteral("\r\r") +
           QStringLiteral("Sequencial do arquivo atualizado. Próximo arquivo de remessa será de nº ") + QString::number(numArq);
}

namespace {

// The state of one run. It keeps references to the request and the interlocutor, so both must
// outlive it. The three list routines share the progress count and the account settings, and each
// of them sends provider titles to provedor.
class Execucao
{
public:
    // A request without a valid connection runs on the main database.
    Execucao(ExecucaoGeracaoTitulos &e, InterlocutorGeracao &fala)
        : m_e(e)
        , m_fala(fala)
        , m_db(e.db.isValid() ? e.db : BancoPrincipal())
    {
    }

    void executar();

private:
    // The two modes for a selected title read just the row under the cursor; all others take the
    // whole set.
    bool soAtual() const { return m_e.modo == ModoGeracao::BoletoSelecionado || m_e.modo == ModoGeracao::EmailSelecionado; }
    bool email() const { return m_e.modo == ModoGeracao::EmailSelecionado || m_e.modo == ModoGeracao::EmailTodos; }
    const ContaBoleto &conta(int numero);
    void atualizarTitulo(int chave, const QString &numero, const Linhas &linhas);
    void boletos(const QList<Titulo> &lista);
    void titulos(const QList<Titulo> &lista);
    void remessa(const QList<Titulo> &lista);
    QList<QList<Titulo>> grupos(const QList<Titulo> &lista) const;
    void provedor(const Titulo &t);

    ExecucaoGeracaoTitulos &m_e;
    InterlocutorGeracao &m_fala;
    QSqlDatabase m_db;
    // Settings already read for this run, by account. Entries are never removed, so a reference
    // from conta stays good until the run ends.
    std::map<int, std::unique_ptr<ContaBoleto>> m_contas;
    int m_feitos = 0;
    int m_total = 0;
};

const ContaBoleto &Execucao::conta(int numero)
{
    auto &c = m_contas[numero];
    // Read on first use, so a run of many titles reads each account's settings once, and accounts
    // without bank titles not at all.
    if (!c)
        c = std::make_unique<ContaBoleto>(ContaBoleto::Ler(m_db, numero));
    return *c;
}

// Writes number and lines back to the title in memory. A number shown on a slip thus stays with
// the title, and a later storing run keeps it if it is still free; when the counter reaches that
// number, NumerarTitulo finds it stored and goes past it.
void Execucao::atualizarTitulo(int chave, const QString &numero, const Linhas &linhas)
{
    ds::MemDataSet &d = m_e.titulos;
    // Taken before locate moves the cursor, so the user's row can be restored; a title no longer
    // in the set is passed over.
    const ds::Bookmark volta = d.bookmark();
    if (!d.locate(QStringLiteral("CHAVE"), chave))
        return;
    d.edit();
    d.field(QStringLiteral("RM_NOSSONUMERO")).setAsString(numero);
    d.field(QStringLiteral("RM_LINHADIGITAVEL")).setAsString(linhas.digitavel);
    d.field(QStringLiteral("RM_NUMEROCODIGODEBARRAS")).setAsString(linhas.barras);
    d.post();
    if (volta)
        d.gotoBookmark(volta);
}

// Splits the list wherever the account's caption changes, without sorting: captions A, A, B, A
// give three groups, the last a second one for A. No group is ever empty, since one is added only
// to take a title at once, and callers rely on that when they read its first title.
QList<QList<Titulo>> Execucao::grupos(const QList<Titulo> &lista) const
{
    QList<QList<Titulo>> g;
    for (const Titulo &t : lista) {
        if (g.isEmpty() || g.constLast().constFirst().rotulo != t.rotulo)
            g.append(QList<Titulo>());
        g.last() << t;
    }
    return g;
}

void Execucao::provedor(const Titulo &t) { TratarTituloProvedor(m_db, m_e, m_fala, t); }

// Slips previewed or e-mailed: a title without number shows the account's
// next one, read and never taken; nothing is written to the database.
void Execucao::boletos(const QList<Titulo> &lista)
{
    // Slips to preview, gathered by layout so that each layout opens one preview with all its
    // slips.
    std::map<int, std::unique_ptr<TBoletoTitulo>> porLayout;
    QHash<int, qint64> proximo;
    QString pastaEmail;
    for (const Titulo &t : lista) {
        m_fala.progresso(++m_feitos, m_total);
        if (t.provedor()) {
            provedor(t);
            continue;
        }
        DadosBoleto d = Dados(t);
        if (d.nossoNumero.trimmed().isEmpty()) {
            // The counter is read once per account and then counted on in memory, so that several
            // unnumbered titles in one run show different numbers. An unset counter starts at 1.
            if (!proximo.contains(t.conta))
                proximo.insert(t.conta, qMax<qint64>(1, ContaCobranca::LerConfiguracao(m_db, t.conta, QStringLiteral("COBRANCANUMREG")).toLongLong()));
            qint64 &n = proximo[t.conta];
            // Skips numbers already stored. With the counter at 41 and 42 stored, the first title
            // shows 41 and the second 43.
            while (TituloGravado(m_db, t.conta, QString::number(n)))
                ++n;
            d.nossoNumero = QString::number(n++);
        }
        TBoletoTitulo titulo;
        MontarBoletoTitulo(titulo, m_db, conta(t.conta), d, UsoBoleto::Impressao);
        const Linhas linhas = LinhasDoBoleto(titulo, t);
        atualizarTitulo(t.chave, d.nossoNumero, linhas);
        if (email()) {
            // The folder is worked out at the first e-mail only and serves the rest of the run.
            if (pastaEmail.isEmpty()) {
                SqlQuery q(m_db);
                q.setSql(QStringLiteral("select CF_NOMEIMOB from CONFIGURACOES"));
                q.open();
                pastaEmail = PastaEmailBoletos(q.eof() ? QString() : q.value(0).toString().trimmed(), Instalacao::LoginUsuarioLogado());
            }
            const QString pdf = pastaEmail + NomePdfBoleto(d.numeroDocumento);
            // The slip has to be added before printing, since each title here is printed alone to
            // its own PDF.
            titulo.AdicionarBoleto();
            titulo.Imprimir(pdf);
            AdicionarEmailBoleto(m_db, m_e, t.c.value(QStringLiteral("RM_LOCACAO")).toInt(), t.t("RM_MESREF"), pdf, QStringLiteral("BOLETO"));
            continue;
        }
        auto &doLayout = porLayout[int(titulo.BoletoLayout)];
        if (!doLayout)
            doLayout = std::make_unique<TBoletoTitulo>();
        // The layout is set again after Assign, so the gathering slip has the layout it is filed
        // under whatever Assign carries over.
        const TBoletoLayout layout = titulo.BoletoLayout;
        doLayout->Assign(titulo);
        doLayout->BoletoLayout = layout;
        doLayout->AdicionarBoleto();
    }
    // In the e-mail modes the map is empty, because each title left the loop after its PDF, so
    // nothing is previewed.
    for (auto &[layout, b] : porLayout)
        if (b->Boletos() && !b->Boletos()->isEmpty())
            m_fala.visualizar(*b);
}

// Titles only: each bank title in a transaction of its own, its number taken
// from the account's counter there.
void Execucao::titulos(const QList<Titulo> &lista)
{
    for (const QList<Titulo> &grupo : grupos(lista)) {
        const int numeroConta = grupo.constFirst().conta;
        // Stays false in a group made up of provider titles alone, which then gets no message
        // about the account's counter.
        bool banco = false;
        for (const Titulo &t : grupo) {
            m_fala.progresso(++m_feitos, m_total);
            if (t.provedor()) {
                provedor(t);
                continue;
            }
            banco = true;
            QString numero;
            Linhas linhas;
            try {
                GravarComChaves(m_db, [&] {
                    // The number is settled first because the digitable line and barcode are built
                    // from it, and the row stores all three.
                    numero = NumerarTitulo(m_db, t.conta, t.t("RM_NOSSONUMERO"));
                    DadosBoleto d = Dados(t);
                    d.nossoNumero = numero;
                    TBoletoTitulo b;
                    MontarBoletoTitulo(b, m_db, conta(t.conta), d, UsoBoleto::Impressao);
                    linhas = LinhasDoBoleto(b, t);
                    // No file name and sequence 0 mark a title that has not gone into a file; the
                    // search finds such titles under "Não Enviados".
                    GravarTitulo(m_db, t, numero, linhas, QString(), 0);
                });
            } catch (const std::exception &e) {
                m_fala.erro(QStringLiteral("A geração parou no título %1 de %2: %3\r\rOs títulos anteriores a ele foram gravados; este e os seguintes "
                                           "não.")
                                .arg(t.t("RM_DOCUMENTONUMERO").trimmed(), t.t("RM_SACADONOME").trimmed(), QString::fromUtf8(e.what())));
                throw Interrompida();
            }
            // Done after the step succeeded: had it failed, the title in memory would show a
            // number that was never stored.
            atualizarTitulo(t.chave, numero, linhas);
        }
        if (banco) {
            const qint64 proximo = ContaCobranca::LerConfiguracao(m_db, numeroConta, QStringLiteral("COBRANCANUMREG")).toLongLong();
            m_fala.informar(QStringLiteral("Títulos gerados com sucesso.\r\rSequencial nosso número (próximo): ") + QString::number(qMax<qint64>(1, proximo)));
        }
    }
}

// Titles with their files: per account the same-day question, then one step
// that stores the titles and writes the file, or does neither.
void Execucao::remessa(const QList<Titulo> &lista)
{
    for (const QList<Titulo> &grupo : grupos(lista)) {
        QList<Titulo> bancarios;
        // The account's provider titles are dealt with first, one by one; its bank titles are
        // collected, since they share one file.
        for (const Titulo &t : grupo) {
            if (t.provedor()) {
                m_fala.progresso(++m_feitos, m_total);
                provedor(t);
            } else {
                bancarios << t;
            }
        }
        if (bancarios.isEmpty())
            continue;
        const int numeroConta = bancarios.constFirst().conta;
        // Asked once per group, before any number is taken. A no ends the whole run, accounts
        // still to come included, while files already made remain.
        if (const auto hoje = RemessaGeradaNoDia(m_db, numeroConta, Relogio::Hoje()); hoje && !m_fala.perguntar(PerguntaRemessaDoDia(*hoje)))
            throw Interrompida();
        const ContaBoleto &cb = conta(numeroConta);
        struct Gravado
        {
            int chave;
            QString numero;
            Linhas linhas;
        };
        // Numbers and lines wait here until the file is made, so the titles in memory are not
        // touched by a step that fails.
        QList<Gravado> gravados;
        const auto arquivo = GerarRemessaConta(
            m_db, cb,
            [&](const ArquivoRemessaConta &arq, TBoletoRemessa &remessa) {
                // Cleared on entry so that a repeated step does not leave the numbers of an
                // earlier pass in the list.
                gravados.clear();
                for (const Titulo &t : bancarios) {
                    const QString numero = NumerarTitulo(m_db, t.conta, t.t("RM_NOSSONUMERO"));
                    DadosBoleto d = Dados(t);
                    d.nossoNumero = numero;
                    TBoletoTitulo b;
                    MontarBoletoTitulo(b, m_db, cb, d, UsoBoleto::Remessa);
                    const Linhas linhas = LinhasDoBoleto(b, t);
                    // The title stores the final file name and the same number that REMESSANOME
                    // has, which ties it to its file.
                    GravarTitulo(m_db, t, numero, linhas, arq.nome, arq.numero);
                    remessa.Titulos.Adicionar(b);
                    gravados << Gravado{t.chave, numero, linhas};
                }
            },
            m_fala);
        if (!arquivo)
            throw Interrompida();
        // Bank titles count together once their file exists: after 2 provider titles, a file of 5
        // moves the progress from 2 to 7.
        m_feitos += int(bancarios.size());
        m_fala.progresso(m_feitos, m_total);
        for (const Gravado &g : gravados)
            atualizarTitulo(g.chave, g.numero, g.linhas);
        m_fala.informar(MensagemRemessaGerada(m_db, *arquivo));
        m_fala.abrir(QFileInfo(arquivo->caminho).absolutePath());
    }
}

// Reads the titles, runs the routine for the mode and announces success. An empty list ends
// without a message. Interrompida and EAbort end the run quietly because their reason was already
// shown; an exception of another kind goes on to the caller.
void Execucao::executar()
{
    const QList<Titulo> lista = LerTitulos(m_e.titulos, m_e.itens, soAtual());
    if (lista.isEmpty())
        return;
    m_total = int(lista.size());
    try {
        switch (m_e.modo) {
        case ModoGeracao::BoletoSelecionado:
        case ModoGeracao::BoletosTodos:
        case ModoGeracao::EmailSelecionado:
        case ModoGeracao::EmailTodos:
            // Previews and e-mails store nothing, so they leave before the success message and the
            // titulosGerados call.
            boletos(lista);
            return;
        case ModoGeracao::Titulos:
            titulos(lista);
            break;
        case ModoGeracao::Remessa:
            remessa(lista);
            break;
        }
    } catch (const Interrompida &) {
        return;
    } catch (const EAbort &) {
        // A provider title that would be refused: its check said why.
        return;
    }
    m_fala.informar(QStringLiteral("Títulos gerados com sucesso."), true);
    m_fala.titulosGerados();
}

} // namespace

// Appends one message to the e-mail list of the request, with the PDF as attachment; nothing is
// sent here. Without a list in the request it does nothing.
void AdicionarEmailBoleto(const QSqlDatabase &db, ExecucaoGeracaoTitulos &e, int locacao, const QString &mesRef, const QString &anexo, const QString &tipo)
{
    if (!e.email)
        return;
    SqlQuery cliente(db);
    // The condition on LO_CODIGO drops clients without that rental, so the outer join works as an
    // inner one and yields the rental's tenant.
    cliente.setSql(QStringLiteral("select CL.CL_CODIGO, CL.CL_NOME, CL.CL_EMAIL, LO.LO_EMAILPELOBANCOENDERECO from CLIENTES CL "
                                  "left outer join LOCACOES LO on LO.LO_LOCATARIO = CL.CL_CODIGO where LO.LO_CODIGO = :LOCACAO"));
    cliente.setParam(QStringLiteral("LOCACAO"), locacao);
    cliente.open();
    SqlQuery cfg(db);
    cfg.setSql(QStringLiteral("select CF_BOLETOASSUNTORECIBO, CF_BOLETOMENSAGEM from CONFIGURACOES"));
    cfg.open();
    ds::MemDataSet &lista = e.email->ListaEmails();
    lista.append();
    lista.field(QStringLiteral("CE_CODIGO")).setValue(locacao);
    lista.field(QStringLiteral("CE_ASSUNTO")).setValue(cfg.eof() ? QString() : cfg.value(0).toString());
    lista.field(QStringLiteral("CE_MENSAGEM")).setValue(cfg.eof() ? QString() : cfg.value(1).toString());
    // If no tenant is found the row is still added, with subject, text and attachment but without
    // client, name or address.
    if (!cliente.eof()) {
        lista.field(QStringLiteral("CE_CLIENTES")).setValue(cliente.value(0));
        lista.field(QStringLiteral("CL_NOME")).setValue(cliente.value(1));
        // An address given on the rental itself goes before the client's own.
        const QString doBanco = cliente.value(3).toString().trimmed();
        lista.field(QStringLiteral("CE_EMAIL")).setValue(doBanco.isEmpty() ? cliente.value(2).toString() : doBanco);
    }
    lista.field(QStringLiteral("CE_REFERENCIA")).setValue(mesRef);
    lista.field(QStringLiteral("CE_LOCACAO")).setValue(locacao);
    lista.field(QStringLiteral("CE_ANEXO")).setValue(anexo);
    lista.field(QStringLiteral("CE_TIPO")).setValue(tipo);
    lista.post();
}

void ExecutarProcessarTitulos(ExecucaoGeracaoTitulos &execucao)
{
    // The stand-by interlocutor is declared before the run that may refer to it, so it is
    // destroyed after it.
    InterlocutorGeracao padrao;
    Execucao e(execucao, execucao.interlocutor ? *execucao.interlocutor : padrao);
    e.executar();
}

void InstalarProcessarTitulos() { DefinirProcessarTitulos(&ExecutarProcessarTitulos); }
