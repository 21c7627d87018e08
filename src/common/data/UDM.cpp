/*
 * Holds the application's main database connection and the data chains bound to it, and takes
 * start-up from the INI file to the opened settings and users. DataModuleCreate sets the order:
 * default INI, missing embedded database, connection, schema update, stored secrets, then the data
 * sets. ConectarBanco walks the configured servers through tentarConexao, which uses
 * definirCaminhos and endereco to work out paths and port. They share m_nomeConexao, which is
 * empty while there is no connection and from which SQLConnect and fecharConexao work.
 */
#include "common/data/UDM.h"
#include "common/data/UDM_Cobranca.h"

#include "common/library/ArquivosIni.h"
#include "common/library/EsperaTrava.h"
#include "common/data/AtualizacaoBanco.h"
#include "common/data/BancoPrincipal.h"
#include "common/library/Instalacao.h"
#include "common/library/Segredos.h"
#include "common/library/Senhas.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/firebird/CriacaoBanco.h"
#include "platform/log/Diagnostico.h"
#include "platform/ui/Dialogos.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>

// Set by definirCaminhos on each connection attempt; with a server it carries host and port before
// the path, unlike the other sibling paths.
QString CaminhoSGQ;

namespace {

const QString Instalacao_ = QStringLiteral("INSTALACAO");

QString lerInstalacao(const QString &chave, const QString &padrao = {})
{
    return LerIniSistema(Instalacao_, chave, padrao);
}

void gravarIni(const QString &secao, const QString &chave, const QString &valor)
{
    QString naoUsado;
    LerGravarIniSistema(QStringLiteral("GRAVA"), secao, chave, valor, naoUsado);
}

QString bancoPadrao()
{
    return Instalacao::PastaExecutavel() + QStringLiteral("/Banco/VELQUORA.FDB");
}

// The row a new installation starts with; every other column stays null.
struct ValorPadrao
{
    const char *coluna;
    QVariant valor;
};

const QList<ValorPadrao> &ConfiguracaoPadrao()
{
    // Built once, on the first call. Both the new settings row and ValorPadraoConfiguracao read
    // this list, so a change here reaches both; each name must be a column of cds_configuracoes.
    static const QList<ValorPadrao> valores = {
        {"CF_NOMEIMOB", QStringLiteral("Nome")},
        {"CF_RAZAOIMOB", QStringLiteral("Razao Social")},
        {"CF_ENDERECOIMOB", QStringLiteral("Endereco")},
        {"CF_BAIRROIMOB", QStringLiteral("Bairro")},
        {"CF_CIDADEIMOB", QStringLiteral("Cidade")},
        {"CF_DIAPGTOLOC", 5},
        {"CF_DIAPGTOPROP", 10},
        {"CF_DESCONTO", 0},
        {"CF_TAXAADM", 10},
        {"CF_TAXACONTR", 25},
        {"CF_VENCFERIADO", QStringLiteral("I")},
        {"CF_REPASSARMULTA", QStringLiteral("N")},
        {"CF_MESCOMERCIAL", QStringLiteral("N")},
        {"CF_ALUGUELANTECIPADO", QStringLiteral("N")},
        {"CF_USARMESVENC", QStringLiteral("N")},
        {"CF_AGRUPARLANC", QStringLiteral("N")},
        {"CF_TOTALIZATAXAADM", QStringLiteral("N")},
        {"CF_MULTALANCAMENTOS", QStringLiteral("N")},
        {"CF_ULTIMODIAUTIL", QStringLiteral("N")},
        {"CF_MULTAFORMA", QStringLiteral("1")},
        {"CF_MULTAPERC", 0},
        {"CF_MULTADIAS", 0},
        {"CF_MULTAPERCDIA", 0},
        {"CF_TAXABANCARIATEXTO", QStringLiteral("Taxa Administrativa (TB)")},
        {"CF_COBRANCALANCARVALORLIQUIDO", QStringLiteral("N")},
        {"CF_MULTAAODIA", QStringLiteral("N")},
        {"CF_MULTALIMITE", 0},
        {"CF_JUROSMORA", 0},
        {"CF_JUROSATEDIA", 0},
        {"CF_COBRANCANUMARQ", 0},
        {"CF_COBRANCANUMREG", 0},
        {"CF_COBRANCATAXA", 0},
        {"CF_COBRANCACODIGOBANCO", QStringLiteral("748 - Sicredi")},
        {"CF_COBRANCAMENSAGEM", QStringLiteral("Após vencimento cobrar multa de 10% + 1% a.m.")},
        {"CF_TELAREAJUSTE", QStringLiteral("S")},
        {"CF_CADASTROSEMBRANCO", QStringLiteral("N")},
        {"CF_TAXA13", 10},
        {"CF_MES13", QStringLiteral("NOVEMBRO")},
        {"CF_APLICA13", QStringLiteral("N")},
        {"CF_COBRANCABOLETOLAYOUT", QStringLiteral("Padrão")},
        {"CF_COBRANCAIMPRESSAO", QStringLiteral("Imobiliária")},
        {"CF_COBRANCAREGISTRO", QStringLiteral("Registrada")},
        {"CF_COBRANCALAYOUT", QStringLiteral("CNAB 240")},
        {"CF_COBRANCAFORMA", QStringLiteral("Agrupado")},
        {"CF_RECLOCREPASSARMULTAPROP", QStringLiteral("N")},
        {"CF_RECLOCTIRARBONUS", QStringLiteral("S")},
        {"CF_SITEENVIAR", QStringLiteral("E")},
        {"CF_ALUGUELGARANTIA", QStringLiteral("N")},
        {"CF_COBRANCALANCARTAXABANCARIA", QStringLiteral("N")},
    };
    return valores;
}

} // namespace

QVariant ValorPadraoConfiguracao(const QString &coluna)
{
    for (const ValorPadrao &v : ConfiguracaoPadrao())
        if (QLatin1String(v.coluna) == coluna)
            return v.valor;
    // An invalid QVariant tells a column without a default from one whose default is 0.
    return {};
}

// The settings query uses outer joins so that its row still comes back when a receipt model, entry
// group or service it names is not there. The two callbacks at the end are only defaults and are
// tested for being set before use.
TDM::TDM(QObject *parent)
    : QObject(parent)
    , CadeiasCadastros(this)
    , CadeiasClientes(this)
    , CadeiasImoveis(this)
    , CadeiasFinanceiro(this)
    , CadeiasUsuarios(this)
    , CadeiasConfiguracoes(this)
    , CadeiasInteressados(this)
    , CadeiasReservas(this)
    , CadeiasLocacoes(this)
    , CadeiasLancamentos(this)
    , CadeiasVendas(this)
    , CadeiasNFSe(this)
    , cds_configuracoes(this, QStringLiteral("cds_configuracoes"), QStringLiteral("CONFIGURACOES"),
                        QStringLiteral("select CF.*, DC.DC_CODIGO, DC.DC_DESCRICAO, DC2.DC_CODIGO, DC2.DC_DESCRICAO, GL.GL_CODIGO, "
                                       "GL.GL_DESCRICAO, NS.NS_CODIGO, NS.NS_DESCRICAO from CONFIGURACOES CF "
                                       "left outer join DOCUMENT DC on DC.DC_CODIGO = CF.CF_MODELORECIBOLOCCOD "
                                       "left outer join DOCUMENT DC2 on DC2.DC_CODIGO = CF.CF_MODELORECIBOPROCOD "
                                       "left outer join GRUPLANC GL on GL.GL_CODIGO = CF.CF_GRUPOTAXACONTRATO "
                                       "left outer join NFSESERVICO NS on NS.NS_CODIGO = CF.CF_NFSEITEMSERVICO"))
    , cds_versoes(this, QStringLiteral("cds_versoes"), QStringLiteral("VERSOES"),
                  QStringLiteral("select * from versoes ORDER BY ARQUIVOSQL DESC"))
    , AbrirParaEdicao([](const QString &arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); })
    , EncerrarAplicacao([] {
        // Like the message loop's own end: the program stops once control gets back to it.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    })
{
    cds_versoes.declarar({{"ARQUIVOSQL", ds::FieldType::String, 50, nullptr, DefCampo::Chave}});
    LigarCadeia(cds_versoes);
    ligarCadastros();
    ligarClientes();
    ligarImoveis();
    ligarFinanceiro();
    ligarUsuarios();
    ligarConfiguracoes();
    ligarInteressados();
    ligarReservas();
    ligarLocacoes();
    ligarLancamentos();
    ligarVendas();
    ligarNFSe();
    new TDMCobranca(*this);
}

TDM::~TDM()
{
    // Done in the destructor's body, while the members still exist: closing rebinds the chains and
    // emits conexaoTrocada.
    fecharConexao();
    armazem::FecharConexoes();
}

QSqlDatabase TDM::SQLConnect() const
{
    // The false keeps Qt from opening a closed connection as a side effect. With no connection the
    // result is an invalid database, whose isOpen() is false.
    return QSqlDatabase::database(m_nomeConexao, false);
}

void TDM::status(const QString &texto) const
{
    if (MostrarStatus)
        MostrarStatus(texto);
}

void TDM::DataModuleCreate()
{
    status(QStringLiteral("Carregando base de dados..."));
    // Asked before the default INI is written, since afterwards the file exists and a new
    // installation could no longer be told from an old one.
    const bool instalacaoNova = !QFileInfo::exists(CaminhoIniSistema());
    if (instalacaoNova)
        escreverIniPadrao();
    // Read once: a transaction that names no limit takes the workstation's.
    RegistroTransacoes::DefinirLimitePadrao([limite = EsperaTrava()] { return limite; });
    // Has to come before the connection, because the embedded engine cannot attach a file that is
    // not there.
    criarBancoEmbarcado(instalacaoNova);
    if (!ConectarBanco()) {
        // Nothing below can run without a connection, so start-up ends here; the notice itself
        // only asks for the program to close.
        avisarFalhaConexao();
        return;
    }
    BancoNa = lerInstalacao(QStringLiteral("BancoNa"), QStringLiteral("REDE_INTERNA"));
    PerdaConexao = lerInstalacao(QStringLiteral("PERDA_CONEXAO"), QStringLiteral("RECONECTAR"));
    Instalacao::DefinirModoInstalacao(BancoNa);
    // Comes before the data sets are opened, so that their queries meet the updated schema.
    AtualizacaoBanco::Atualizar(SQLConnect(), Instalacao::PastaExecutavel() + QStringLiteral("/sql"), MostrarStatus);
    // Secrets left plain (by an older workstation) stay so until a start
    // that can write them; that is no reason not to start.
    try {
        Segredos::CifrarGuardados(SQLConnect());
    } catch (const ErroBanco &erro) {
        RegistrarRecusaBanco(QStringLiteral("cifrar as senhas guardadas"), erro);
    }
    // Closed first because the chains keep their rows in memory across a change of connection;
    // opening anew reads them from the current database.
    cds_versoes.close();
    cds_versoes.open();
    prepararConfiguracoes();
    cds_usuarios.close();
    cds_usuarios.open();
}

// A new installation uses the embedded engine: Servidor and 1_Servidor empty,
// the database in Banco/ beside the executable.
void TDM::escreverIniPadrao()
{
    const QString pasta = Instalacao::PastaExecutavel();
    // The empty 1_Servidor also ends the list of alternatives that ConectarBanco walks, so a new
    // installation has only its main entry to try.
    const QList<std::pair<QString, QString>> instalacao = {
        {QStringLiteral("Banco"), bancoPadrao()},
        {QStringLiteral("Servidor"), QString()},
        {QStringLiteral("1_Banco"), bancoPadrao()},
        {QStringLiteral("1_Servidor"), QString()},
        {QStringLiteral("Tipo"), QStringLiteral("SERVIDOR")},
        {QStringLiteral("Porta"), QStringLiteral("3050")},
        {QStringLiteral("ConnectionName"), QStringLiteral("VELQUORA")},
        {QStringLiteral("DriverName"), QStringLiteral("Interbase")},
        {QStringLiteral("HostName"), QStringLiteral("localhost")},
        {QStringLiteral("UserName"), QStringLiteral("SYSDBA")},
        {QStringLiteral("Password"), SenhaServidorPadrao},
    };
    for (const auto &[chave, valor] : instalacao)
        gravarIni(Instalacao_, chave, valor);
    gravarIni(QStringLiteral("CONFIG"), QStringLiteral("DocModeloCLR"), pasta + QStringLiteral("/Modelos"));
    gravarIni(QStringLiteral("CONFIG"), QStringLiteral("DocModeloCLC"), pasta + QStringLiteral("/Modelos"));
    // A key this user cannot make is no reason not to start: the secrets'
    // users say so when they need one.
    try {
        Segredos::CriarChave();
    } catch (const Segredos::ErroChave &erro) {
        qCWarning(velqArquivos).noquote() << "Chave das senhas não criada:" << erro.mensagem();
    }
}

// A new installation creates its embedded databases itself (the waiting
// scripts then give them the schema); an existing one whose embedded database
// is missing asks first. A server's database is never created here.
void TDM::criarBancoEmbarcado(bool instalacaoNova)
{
    if (!lerInstalacao(QStringLiteral("Servidor")).trimmed().isEmpty())
        return;
    const QString banco = lerInstalacao(QStringLiteral("Banco"), bancoPadrao());
    // An existing file is never replaced, and a blank path gives nothing to create.
    if (banco.trimmed().isEmpty() || QFileInfo::exists(banco))
        return;
    // On a new installation the first test is already false, so the question is not shown and
    // creation goes ahead.
    if (!instalacaoNova
        && Dialogos::MessageBox(QStringLiteral("O banco de dados %1 não existe. Deseja criar um banco novo?").arg(banco),
                                Dialogos::TituloAplicacao(), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
               != Dialogos::Sim)
        return;
    status(QStringLiteral("Criando o banco de dados..."));
    QString erro;
    // A failure is only shown; the connection attempt that follows decides whether start-up goes
    // on.
    if (!CriacaoBanco::CriarBancosInstalacao(banco, &erro))
        Dialogos::MessageDlg(QStringLiteral("Não foi possível criar o banco de dados %1.\r\n%2").arg(banco, erro),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

bool TDM::ConectarBanco()
{
    // An empty Servidor is the embedded engine, so it is read with an empty default.
    if (tentarConexao(lerInstalacao(QStringLiteral("Servidor")), lerInstalacao(QStringLiteral("Banco"), bancoPadrao())))
        return true;
    // The alternatives are numbered from 1 without a gap. With 1_Servidor and 3_Servidor filled
    // but 2_Servidor blank, entry 1 is tried and the walk ends at 2, so entry 3 is not reached.
    for (int n = 1;; ++n) {
        const QString servidor = lerInstalacao(QString::number(n) + QStringLiteral("_Servidor"));
        const QString banco = lerInstalacao(QString::number(n) + QStringLiteral("_Banco"));
        if (servidor.trimmed().isEmpty()) {
            // The blank entry is not tried. Its paths are still taken over, so Servidor and
            // CaminhoBanco then describe this entry and not the last one that failed, and the
            // isOpen() below gives false.
            fecharConexao();
            definirCaminhos(servidor, banco);
            break;
        }
        if (tentarConexao(servidor, banco))
            return true;
    }
    return SQLConnect().isOpen();
}

bool TDM::tentarConexao(const QString &servidor, const QString &banco)
{
    // The previous connection goes first: each attempt takes its name from the same INI key, so
    // the new one would usually meet the old one under that name.
    fecharConexao();
    definirCaminhos(servidor, banco);
    const bool embarcado = Servidor.trimmed().isEmpty();
    // A server that does not answer is given up after TempoLimiteTeste, before the attach is
    // tried. The embedded engine has no port to test.
    if (!embarcado && !TestarConexaoServidor(TempoLimiteTeste))
        return false;

    const Endereco e = endereco();
    DadosConexao dados;
    dados.servidor = embarcado ? QString() : e.host;
    dados.porta = e.porta;
    dados.banco = CaminhoBanco;
    dados.usuario = lerInstalacao(QStringLiteral("UserName"), QStringLiteral("SYSDBA"));
    dados.senha = lerInstalacao(QStringLiteral("Password"), SenhaServidorPadrao);
    // Set before the opening, because fecharConexao in the catch does nothing while the name is
    // empty.
    m_nomeConexao = lerInstalacao(QStringLiteral("ConnectionName"), QStringLiteral("VELQUORA"));
    try {
        Conexao::Abrir(m_nomeConexao, dados);
    } catch (const ErroBanco &) {
        fecharConexao();
        return false;
    }
    // Only an opened connection becomes the main one, and the chains are bound last, so whoever
    // hears conexaoTrocada finds the main database already set.
    DefinirBancoPrincipal(m_nomeConexao);
    // The file store reaches the siblings with the same login.
    armazem::DefinirAcesso(dados.usuario, dados.senha, e.porta);
    ligarCadeiasAoBanco();
    return true;
}

// The chains' queries follow the connection (and let go of it before it
// closes); their rows stay in memory.
void TDM::ligarCadeiasAoBanco()
{
    LigarCadeias(*this, SQLConnect());
    emit conexaoTrocada();
}

// The siblings lie beside the main database and are named after it.
void TDM::definirCaminhos(const QString &servidor, const QString &banco)
{
    // Servidor and Porta must be stored before endereco() is called below, since it works from
    // these members and not from the arguments.
    Servidor = servidor;
    CaminhoBanco = banco;
    Porta = lerInstalacao(QStringLiteral("Porta"), QStringLiteral("3050"));
    // Without a main path the siblings' paths stay empty too, instead of being built from a bare
    // suffix.
    const auto irmao = [&banco](const char *sufixo) {
        return banco.isEmpty() ? QString() : CriacaoBanco::CaminhoIrmao(banco, QString::fromLatin1(sufixo));
    };
    CaminhoFotos = irmao("_FOTOS");
    CaminhoArquivos = irmao("_ARQUIVOS");
    CaminhoDocumentos = irmao("_DOCUMENTOS");
    const QString sgq = irmao("_SGQ");
    if (Servidor.trimmed().isEmpty()) {
        CaminhoSGQ = sgq;
    } else {
        const Endereco e = endereco();
        // Servidor "srv/3051" gives "srv/3051:" followed by the path; plain "srv" with Porta 3050
        // gives "srv/3050:" and the path.
        CaminhoSGQ = e.host + u'/' + e.porta + u':' + sgq;
    }
}

// A server written as host/port names its own port; otherwise Porta applies.
// The reachability test and the attach both use this host and port.
TDM::Endereco TDM::endereco() const
{
    // "srv/3051" gives host "srv" and port "3051" whatever Porta says. "srv/" gives an empty port,
    // not Porta, and the reachability test then refuses it.
    const qsizetype barra = Servidor.indexOf(u'/');
    if (barra < 0)
        return {Servidor.trimmed(), Porta.trimmed()};
    return {Servidor.left(barra).trimmed(), Servidor.mid(barra + 1).trimmed()};
}

bool TDM::TestarConexaoServidor(std::chrono::milliseconds tempoLimite) const
{
    const Endereco e = endereco();
    bool ok = false;
    const int porta = e.porta.toInt(&ok);
    // Checked before the cast to quint16, which would wrap a larger number: 70000 would become
    // 4464 and test another port.
    if (!ok || porta <= 0 || porta > 65535 || e.host.isEmpty())
        return false;
    QTcpSocket testaConexao;
    // Only IPv4 is tried, so a server reachable by IPv6 alone counts as unreachable. The wait
    // blocks the calling thread for up to `tempoLimite`.
    testaConexao.connectToHost(e.host, quint16(porta), QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    const bool conectado = testaConexao.waitForConnected(int(tempoLimite.count()));
    // The socket serves only to see whether the port answers, so it is dropped at once without an
    // orderly close.
    testaConexao.abort();
    return conectado;
}

void TDM::fecharConexao()
{
    if (m_nomeConexao.isEmpty())
        return;
    // The main database is unset only when it is this connection; one set under another name
    // stays.
    if (BancoPrincipal().connectionName() == m_nomeConexao)
        DefinirBancoPrincipal(QString());
    // The name is cleared before the chains are rebound, so SQLConnect hands them an invalid
    // database and their queries let go of the old one. Only then is the connection closed: Qt
    // warns about a connection removed while queries still use it, and those queries stop working.
    const QString nome = std::exchange(m_nomeConexao, QString());
    ligarCadeiasAoBanco();
    Conexao::Fechar(nome);
}

void TDM::avisarFalhaConexao()
{
    // The main entry is read again from the INI, because by now Servidor and CaminhoBanco may hold
    // the values of an alternative entry.
    const QString texto = QStringList{
        QStringLiteral("não foi possível conectar com o banco de dados. Por favor, revise as configurações de instalação."),
        QString(),
        // The kind the INI names by its server entry: its "Tipo" key says SERVIDOR even for the embedded engine.
        QStringLiteral("Tipo: ")
            + (lerInstalacao(QStringLiteral("Servidor")).trimmed().isEmpty() ? QStringLiteral("EMBARCADO") : QStringLiteral("SERVIDOR")),
        QStringLiteral("Servidor: ") + lerInstalacao(QStringLiteral("Servidor")),
        QStringLiteral("Caminho: ") + lerInstalacao(QStringLiteral("Banco")),
        QString(),
        QStringLiteral("O aplicativo será encerrado. será necessário entrar novamente."),
    }.join(QStringLiteral("\r\n"));
    Dialogos::MessageBox(texto, QStringLiteral("Erro (Conexão)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    if (QFileInfo::exists(CaminhoIniSistema()) && AbrirParaEdicao)
        AbrirParaEdicao(CaminhoIniSistema());
    // The default callback only queues the exit, so control comes back here and DataModuleCreate
    // has to return by itself.
    if (EncerrarAplicacao)
        EncerrarAplicacao();
}

// The settings row and what start-up takes from it.
void TDM::prepararConfiguracoes()
{
    cds_configuracoes.close();
    cds_configuracoes.open();
    // These values are taken before the append below, which moves the data set to a new row.
    const bool vazia = cds_configuracoes.isEmpty();
    const bool outrosRamos = cds_configuracoes.field(QStringLiteral("CF_OUTROSRAMOS")).asString() == QStringLiteral("S");
    const QString nomeRamo = cds_configuracoes.field(QStringLiteral("CF_OUTROSRAMOS_NOME")).asString();
    if (outrosRamos && MostrarAtividade)
        MostrarAtividade(QStringLiteral("Aguarde, carregando sistema... ATIVIDADE DIFERENCIADA: ") + nomeRamo);
    // Defaults are written only into an empty table, so the settings of an existing installation
    // are not overwritten.
    if (vazia) {
        cds_configuracoes.append();
        for (const ValorPadrao &v : ConfiguracaoPadrao())
            cds_configuracoes.field(QString::fromLatin1(v.coluna)).setValue(v.valor);
        cds_configuracoes.post();
        AplicarAlteracoes(cds_configuracoes);
    }
    if (outrosRamos) {
        // The name is compared in upper case: "Box" gives "Corredor", while another name or an
        // empty one gives "Localização". Without CF_OUTROSRAMOS the field keeps its own label.
        RotuloEnderecoImovel = nomeRamo.toUpper() == QStringLiteral("BOX") ? QStringLiteral("Corredor") : QStringLiteral("Localização");
        cds_imoveis.field(QStringLiteral("IM_ENDERECO")).setDisplayLabel(RotuloEnderecoImovel);
    }
}
