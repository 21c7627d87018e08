/*
 * Shows the remittance and return files on record in two read-only grids and deletes a chosen
 * remittance from the database and from disk. The constructor fills both in-memory sets through
 * `carregar` and then builds the grids over them. `BtnExcluirClick` works on the current row of
 * `Remessas`: it asks all its questions first, then deletes the rows in one transaction, then
 * removes the file, and finally calls `carregar` again. The two sets are the state shared between
 * loading, display and deletion.
 */
#include "collection/UCobrancaBancariaArquivos.h"

#include "collection/ArquivosRemessa.h"
#include "common/data/ChaveNossoNumero.h"
#include "common/data/ContaCobranca.h"
#include "common/forms/ControlesEdicao.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString TituloRemessa = QStringLiteral("Atenção (Remessa)");

// Copies the whole result of `sql` into the in-memory set `d`. `campos` serves both as the field
// definitions and as the list of columns to copy, so each name in it must also be a column of the
// select.
void Carregar(const QSqlDatabase &db, ds::MemDataSet &d, const QString &sql, const QList<std::pair<const char *, ds::FieldType>> &campos)
{
    // The fields are defined on the first load only; a reload finds the set active and just
    // replaces its rows. Text fields get a size of 60, the other types 0.
    if (!d.isActive()) {
        for (const auto &[nome, tipo] : campos)
            d.addFieldDef(QString::fromLatin1(nome), tipo, tipo == ds::FieldType::String ? 60 : 0);
        d.createDataSet();
    }
    // Every load ends by making the set read-only, so the next one has to lift that before it can
    // empty and refill it.
    d.setReadOnly(false);
    d.emptyDataSet();
    SqlQuery q(db);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next()) {
        d.append();
        for (const auto &[nome, tipo] : campos)
            d.field(QString::fromLatin1(nome)).setValue(q.value(QString::fromLatin1(nome)));
        d.post();
    }
    d.setReadOnly(true);
    // Both queries sort by ascending date, so the last row is the newest file and becomes the
    // current one. With `Remessas` that is also the row the delete button would act on.
    d.last();
}

// Runs one statement with its values bound by name. Each key of the map must match a `:NAME`
// marker in the SQL, written without the colon.
int Executar(const QSqlDatabase &db, const QString &sql, const QVariantMap &parametros)
{
    SqlQuery q(db);
    q.setSql(sql);
    for (auto p = parametros.constBegin(); p != parametros.constEnd(); ++p)
        q.setParam(p.key(), p.value());
    return q.execSql();
}

// Accepts a text only as a single folder or file name. "2024" passes, while "", "..", and "a/b"
// are refused: an empty part would drop a folder level, and the others would lead to a different
// folder than the one built from the account.
bool ParteDeCaminho(const QString &parte)
{
    return !parte.isEmpty() && parte != u"." && parte != u".." && !parte.contains(u'/') && !parte.contains(u'\\');
}

} // namespace

TFrm_CobrancaBancariaArquivos::TFrm_CobrancaBancariaArquivos(const QSqlDatabase &db, QWidget *dono)
    : QDialog(dono)
    , m_db(db)
{
    setObjectName(QStringLiteral("Frm_CobrancaBancariaArquivos"));
    setWindowTitle(QStringLiteral("COBRANÇA BANCÁRIA - Arquivos de Remessa e Retorno"));
    resize(860, 440);
    auto *principal = new QVBoxLayout(this);
    auto *listas = new QHBoxLayout;
    const auto grade = [this, listas](const QString &titulo, ds::MemDataSet &d, const QList<ds::DataSetModel::Coluna> &colunas) {
        auto *grupo = new QGroupBox(titulo, this);
        auto *layout = new QVBoxLayout(grupo);
        auto *g = new ds::DbGrid(grupo);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setDataSource(new ds::DataSource(&d, this));
        g->modelo()->definirColunas(colunas);
        layout->addWidget(g);
        listas->addWidget(grupo);
        return g;
    };
    // Loading comes before the grids are built, so the sets already have their fields when the
    // columns naming them are defined.
    carregar();
    GridRemessas = grade(QStringLiteral("Arquivos de Remessa"), Remessas,
                         {{QStringLiteral("RN_CONTA"), QStringLiteral("Conta")},
                          {QStringLiteral("RN_NOMEARQ"), QStringLiteral("Arquivo")},
                          {QStringLiteral("RN_SEQUENCIAL"), QStringLiteral("Seq")},
                          {QStringLiteral("RN_DATAGERACAO"), QStringLiteral("Data")}});
    GridRemessas->setObjectName(QStringLiteral("GridRemessas"));
    // Widths match the columns above by position, so a column added or moved there needs the same
    // change here.
    const int largurasRemessas[] = {50, 130, 50, 85};
    for (int i = 0; i < int(std::size(largurasRemessas)); ++i)
        GridRemessas->setColumnWidth(i, largurasRemessas[i]);
    GridRetornos = grade(QStringLiteral("Arquivos de Retorno"), Retornos,
                         {{QStringLiteral("RA_CONTA"), QStringLiteral("Conta")},
                          {QStringLiteral("RA_DATA"), QStringLiteral("Data")},
                          {QStringLiteral("RA_ARQUIVO"), QStringLiteral("Arquivo")}});
    GridRetornos->setObjectName(QStringLiteral("GridRetornos"));
    const int largurasRetornos[] = {50, 85, 130};
    for (int i = 0; i < int(std::size(largurasRetornos)); ++i)
        GridRetornos->setColumnWidth(i, largurasRetornos[i]);
    principal->addLayout(listas);
    auto *botoes = new QHBoxLayout;
    BtnExcluir = new QPushButton(QStringLiteral("&Excluir Remessa"), this);
    BtnExcluir->setObjectName(QStringLiteral("BtnExcluir"));
    // Keeps Enter from making the deletion the dialog's default button.
    BtnExcluir->setAutoDefault(false);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    botoes->addWidget(BtnExcluir);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    principal->addLayout(botoes);
    connect(BtnExcluir, &QPushButton::clicked, this, Seguro([this] { BtnExcluirClick(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_CobrancaBancariaArquivos::carregar()
{
    // RN_ANO has no grid column; the deletion needs it to identify the row and to find the folder
    // of the file.
    Carregar(m_db, Remessas,
             QStringLiteral("select RN_CONTA, RN_NOMEARQ, RN_SEQUENCIAL, RN_DATAGERACAO, RN_ANO from REMESSANOME order by RN_DATAGERACAO, RN_SEQUENCIAL"),
             {{"RN_CONTA", ds::FieldType::Integer},
              {"RN_NOMEARQ", ds::FieldType::String},
              {"RN_SEQUENCIAL", ds::FieldType::Integer},
              {"RN_DATAGERACAO", ds::FieldType::Date},
              {"RN_ANO", ds::FieldType::String}});
    Carregar(m_db, Retornos, QStringLiteral("select RA_CONTA, RA_DATA, RA_ARQUIVO from RETORNOAPROPRIADOS order by RA_DATA"),
             {{"RA_CONTA", ds::FieldType::Integer}, {"RA_DATA", ds::FieldType::Date}, {"RA_ARQUIVO", ds::FieldType::String}});
}

// Joins the parts without checking them; the caller does that before touching the disk. For "001",
// "12345" and "2024" the result is the base folder followed by /001/12345/2024.
QString TFrm_CobrancaBancariaArquivos::PastaDoArquivo(const QString &banco, const QString &numeroConta, const QString &ano)
{
    return PastaBaseRemessas() + u'/' + banco + u'/' + numeroConta + u'/' + ano;
}

void TFrm_CobrancaBancariaArquivos::BtnExcluirClick()
{
    if (Remessas.isEmpty())
        return;
    // The key values are copied out of the current row at the start, so the questions, the deletes
    // and the file path all speak of the same remittance.
    const int conta = Remessas.field(QStringLiteral("RN_CONTA")).asInteger();
    const QString nome = Remessas.field(QStringLiteral("RN_NOMEARQ")).asString();
    const int sequencial = Remessas.field(QStringLiteral("RN_SEQUENCIAL")).asInteger();
    const QString ano = Remessas.field(QStringLiteral("RN_ANO")).asString();
    const auto perguntar = [](const QString &texto, Dialogos::Tipo tipo) {
        return Dialogos::MessageDlg(texto, tipo, Dialogos::BotaoSim | Dialogos::BotaoNao) == Dialogos::Sim;
    };
    if (!perguntar(QStringLiteral("Este procedimento exclui definitivamente a remessa sendo que os arquivos de retorno não poderão mais ser "
                                  "apropriados.\rDeseja realmente excluir a remessa '") +
                       nome + QStringLiteral("'?"),
                   Dialogos::Tipo::Confirmacao))
        return;
    if (!perguntar(QStringLiteral("Caso esta remessa já tenha sido enviada ao banco não é aconselhável excluí-la.\rDeseja mesmo assim excluí-la?"),
                   Dialogos::Tipo::Aviso))
        return;
    const QVariantMap chave{{QStringLiteral("PNOME"), nome}, {QStringLiteral("PCONTA"), conta}};
    // Counts the titles of this remittance that have left the ATIVO state. The coalesce makes a
    // null situation count as well, since comparing null with <> would leave that row out.
    SqlQuery fora(m_db);
    fora.setSql(QStringLiteral("select count(*) from REMESSA where RM_REMESSANOME = :PNOME and RM_CONTA = :PCONTA and "
                               "coalesce(RM_SITUACAO, '') <> 'ATIVO'"));
    fora.setParam(QStringLiteral("PNOME"), nome);
    fora.setParam(QStringLiteral("PCONTA"), conta);
    fora.open();
    const int naoAtivos = fora.value(0).toInt();
    // With a count of zero the question is skipped and the deletion goes on; otherwise a third
    // refusal is possible here, still before anything has changed.
    if (naoAtivos > 0 &&
        !perguntar(QStringLiteral("Esta remessa tem %1 título(s) que não estão mais ativos (confirmados, liquidados, baixados ou protestados)."
                                  "\rEles também serão excluídos. Deseja continuar?")
                       .arg(naoAtivos),
                   Dialogos::Tipo::Aviso))
        return;
    // Stepping back is offered only when this file took the last number given. With sequence 41
    // and a next number of 42, the user is asked whether to return to 41; with sequence 40 nothing
    // is asked, because 41 is already in use by a later file. The answer is collected now so that
    // no dialog waits for the user while the transaction is open.
    const qint64 proximo = ContaCobranca::LerConfiguracao(m_db, conta, QStringLiteral("COBRANCANUMARQ")).toLongLong();
    const bool voltar = proximo == sequencial + 1 &&
                        perguntar(QStringLiteral("Remessa excluída. \r\rPróximo número sequencial de arquivo a ser gerado: ") +
                                      QString::number(proximo) + u'\r' + u'\r' + QStringLiteral("Deseja atualizar próximo número sequencial para ") +
                                      QString::number(proximo - 1) + QStringLiteral(" ?"),
                                  Dialogos::Tipo::Confirmacao);
    bool voltou = false;
    {
        Transacao transacao(m_db);
        // The items go first because they are found through their titles in REMESSA; once those
        // rows were deleted, the exists would match nothing and the items would stay behind. Both
        // our-numbers pass through the same key expression, so they are compared in one form.
        Executar(m_db,
                 QStringLiteral("delete from REMESSAITEM RI where RI.RI_CONTA = :PCONTA and exists (select 1 from REMESSA RM where "
                                "RM.RM_CONTA = RI.RI_CONTA and RM.RM_REMESSANOME = :PNOME and %1 = %2)")
                     .arg(ChaveNossoNumeroSql(QStringLiteral("RM.RM_NOSSONUMERO")), ChaveNossoNumeroSql(QStringLiteral("RI.RI_NOSSONUMERO"))),
                 chave);
        Executar(m_db, QStringLiteral("delete from REMESSA where RM_REMESSANOME = :PNOME and RM_CONTA = :PCONTA"), chave);
        // The header row is matched by sequence and year too, not just by account and name.
        Executar(m_db,
                 QStringLiteral("delete from REMESSANOME where RN_CONTA = :PCONTA and RN_NOMEARQ = :PNOME and RN_SEQUENCIAL = :PSEQ and RN_ANO = :PANO"),
                 {{QStringLiteral("PNOME"), nome}, {QStringLiteral("PCONTA"), conta}, {QStringLiteral("PSEQ"), sequencial}, {QStringLiteral("PANO"), ano}});
        // The counter moves inside the same transaction as the deletes, so both are committed
        // together. `voltou` keeps the outcome, and the success message depends on it and not
        // merely on the user's answer.
        if (voltar)
            voltou = ContaCobranca::DevolverContadorCobranca(m_db, conta, QStringLiteral("COBRANCANUMARQ"), sequencial);
        transacao.commit();
    }
    if (voltou)
        Dialogos::MessageBox(QStringLiteral("Número sequencial atualizado com sucesso."), TituloRemessa, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);

    // The file goes only after the rows are gone for good.
    const ConfiguracaoConta cfg = ConfiguracaoConta::Ler(m_db, conta);
    // Bank and account number come from the account's configuration as it is now, while year and
    // name come from the deleted row.
    const QString banco = cfg.texto(QStringLiteral("COBRANCACODIGOBANCO"));
    const QString numeroConta = cfg.texto(QStringLiteral("COBRANCABANCONUMEROCONTA"));
    const QString pasta = PastaDoArquivo(banco, numeroConta, ano);
    const QString arquivo = pasta + u'/' + nome;
    // The path parts are tested before the disk is touched. A part that fails the test and a file
    // that does not exist end in the same message, and in both cases the rows are already deleted.
    if (ParteDeCaminho(banco) && ParteDeCaminho(numeroConta) && ParteDeCaminho(ano) && ParteDeCaminho(nome) && QFile::exists(arquivo))
        QFile::remove(arquivo);
    else
        Dialogos::MessageBox(QStringLiteral("O arquivo '") + nome + QStringLiteral("' não foi encontrado na pasta '") + pasta +
                                 QStringLiteral("'; apenas os registros da remessa foram excluídos."),
                             TituloRemessa, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    // Reads both lists again, which drops the deleted row and moves to the newest remaining
    // remittance.
    carregar();
}
