/*
 * Prints a service note as a DANFSE and mails it, from the current record of the registry window
 * or over its filtered list. Printing loads the stored XML, turns it into report pages and hands
 * them to a replaceable printer function. Mailing first prepares the text and the PDF, then sends
 * through the agency's server or the program's service, and the mail is logged only once it went.
 * For an agency with its own layout, the single print opens the note's link and the mail carries
 * that link in its text. The window reaches these operations through a shared table filled at the
 * end.
 */
#include "nfse/ImpressaoNFSe.h"

#include "common/data/UDM.h"
#include "common/library/ArquivosIni.h"
#include "common/library/CaminhosArquivos.h"
#include "common/library/Segredos.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/DanfseNFSe.h"
#include "nfse/OperacoesNFSe.h"
#include "nfse/RespostaXml.h"
#include "nfse/UCad_NFSE.h"
#include "nfse/UNFSeEmailTodas.h"
#include "nfse/provedor/ProvedorNFSe.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/mail/Smtp.h"
#include "platform/report/Saidas.h"
#include "nfse/provedor/LayoutProprioIPM.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTabWidget>

#include <stdexcept>

namespace {

QString Campo(TFrm_Cad_NFSE &tela, const char *nome)
{
    return tela.dm().cds_NFSE.field(QString::fromLatin1(nome)).asString().trimmed();
}

// The active test comes first, so a closed dataset is not asked for its record count.
bool TemNota(TFrm_Cad_NFSE &tela)
{
    return tela.dm().cds_NFSE.isActive() && !tela.dm().cds_NFSE.isEmpty();
}

// The registry's gauge over `total` notes, shown while this lives.
class ProgressoRegistro
{
public:
    // The panel must hold a progress bar with this object name, since the pointer found is used at
    // once. The total is fixed here, so the caller has to step exactly the set it counted.
    ProgressoRegistro(TFrm_Cad_NFSE &tela, int total)
        : m_tela(tela)
        , m_gauge(tela.PnProgresso->findChild<QProgressBar *>(QStringLiteral("GaugeProgresso")))
    {
        m_gauge->setRange(0, total);
        m_gauge->setValue(0);
        m_tela.PnProgresso->show();
    }
    // Hiding in the destructor covers every way out of a run, including the early returns when the
    // user answers no.
    ~ProgressoRegistro() { m_tela.PnProgresso->hide(); }
    // A copy would hide the panel when it died, while the run it was copied from was still going.
    ProgressoRegistro(const ProgressoRegistro &) = delete;
    ProgressoRegistro &operator=(const ProgressoRegistro &) = delete;

    void avancar() { m_gauge->setValue(m_gauge->value() + 1); }

private:
    TFrm_Cad_NFSE &m_tela;
    QProgressBar *m_gauge;
};

// The note's DANFSE pages with the print's options.
std::optional<rel::Documento> PaginasDaNota(const QString &arquivoXml, const OpcoesDanfse &opcoes, QString *erro)
{
    // Loading and reading are separate steps that share `erro`; the first that fails ends the
    // work, so its reason is the one the caller shows.
    const std::optional<NotaNFSeXml> nota = CarregarXmlNota(arquivoXml, erro);
    if (!nota)
        return std::nullopt;
    const std::optional<DadosDanfse> dados = LerDadosDanfse(*nota, erro);
    if (!dados)
        return std::nullopt;
    return MontarDanfse({*dados}, {opcoes});
}

// Either sign is enough: a stored cancellation reply marks the note even when its situation still
// holds another value.
bool Cancelada(TFrm_Cad_NFSE &tela)
{
    return !Campo(tela, "NF_RETORNO_CANCELAMENTO").isEmpty() || Campo(tela, "NF_SITUACAO") == QLatin1String("CANCELADA");
}

// The cancelled mark comes from the window's current record, so in a run over many notes this has
// to be called again after each move.
OpcoesDanfse OpcoesImpressao(TFrm_Cad_NFSE &tela, const ConfiguracaoNFSe &cfg)
{
    OpcoesDanfse o = OpcoesDanfseDaConfiguracao(cfg);
    o.cancelada = Cancelada(tela);
    return o;
}

void Erro(const QString &texto, const QString &titulo)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
}

} // namespace

// Gives a reference to one function object kept for the whole program, so assigning to the result
// replaces the printer for all later calls. The default one returns the dialog's own answer when a
// dialog is asked for; without a dialog it either prints and returns true or throws.
ImpressoraDanfse &ImpressoraDanfseInstalada()
{
    static ImpressoraDanfse impressora = [](const rel::Documento &documento, bool comDialogo, QWidget *pai) {
        if (comDialogo)
            return rel::ImprimirComDialogo(documento, pai);
        // Tested before the QPrinter is built, so that the user reads a clear reason.
        if (QPrinterInfo::defaultPrinter().isNull())
            throw std::runtime_error("Não há impressora padrão configurada neste computador.");
        QPrinter impressora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        impressora.setDocName(documento.titulo);
        rel::Imprimir(documento, impressora);
        return true;
    };
    return impressora;
}

// The function object starts empty and stays so until someone assigns it through this reference;
// EnviarEmailNFSe therefore tests it before calling.
ServicoEmailNFSe &ServicoEmailProgramaNFSe()
{
    static ServicoEmailNFSe servico;
    return servico;
}

// Chooses the route by NC_EMAILSMTP alone. With a server, the account is put together from the
// agency's settings; without one, the remaining mail settings are not looked at and the program's
// service gets the message as it stands.
EnvioEmailNFSe EnviarEmailNFSe(const ConfiguracaoNFSe &cfg, const QString &para, const QString &assunto, const QString &texto,
                               const QStringList &anexos)
{
    EnvioEmailNFSe r;
    const QString servidor = cfg.texto(QStringLiteral("NC_EMAILSMTP"));
    if (servidor.isEmpty()) {
        const ServicoEmailNFSe &servico = ServicoEmailProgramaNFSe();
        // `avisado` stays false here, so the caller still has to show this reason.
        if (!servico) {
            r.motivo = QStringLiteral("Não há servidor de e-mail configurado para a agência %1.").arg(cfg.agencia());
            return r;
        }
        r.enviado = servico(para, assunto, texto, anexos, &r.motivo);
        // The service tells the user about its own failures. Marking that keeps
        // EnviarEmailRegistro from showing a second message for the same error.
        r.avisado = !r.enviado;
        return r;
    }
    Mail::Conta conta;
    conta.servidor = servidor;
    conta.porta = cfg.texto(QStringLiteral("NC_EMAILPORTA")).toInt();
    // toInt gives 0 for an empty or non-numeric setting, and that or a negative number becomes
    // port 25; "587" stays 587.
    if (conta.porta <= 0)
        conta.porta = 25;
    // The order decides when both switches are marked: STARTTLS wins.
    conta.seguranca = cfg.marcado(QStringLiteral("NC_EMAILCONEXAOSEGURATLS")) ? Mail::Seguranca::StartTls
                      : cfg.marcado(QStringLiteral("NC_EMAILCONEXAOSEGURA"))  ? Mail::Seguranca::Ssl
                                                                               : Mail::Seguranca::Nenhuma;
    conta.usuario = cfg.texto(QStringLiteral("NC_EMAILUSUARIO"));
    // A password that cannot be deciphered ends the attempt here, with nothing sent and the reason
    // in `motivo`.
    try {
        conta.senha = Segredos::Decifrar(cfg.valor(QStringLiteral("NC_EMAILSENHA")).toString());
    } catch (const Segredos::ErroChave &erro) {
        r.motivo = erro.mensagem();
        return r;
    }
    conta.remetente = cfg.texto(QStringLiteral("NC_EMAILREMETENTE"));
    conta.nomeRemetente = cfg.texto(QStringLiteral("NC_RAZAOSOCIAL"));
    conta.arquivoCA = LerIniSistema(QStringLiteral("NFSE"), QStringLiteral("ArquivoCAEmail")).trimmed();
    Mail::Mensagem m;
    m.para = para;
    m.assunto = assunto;
    m.texto = texto;
    m.anexos = anexos;
    const Mail::Resultado envio = Mail::EnviarAguardando(conta, m);
    r.enviado = envio.enviado;
    r.motivo = envio.erro;
    // The reason is shown to the user, so the password is masked in case the error text repeats
    // it. The empty test matters: replacing an empty string in Qt would put "***" between all the
    // characters of the message.
    if (!conta.senha.isEmpty())
        r.motivo.replace(conta.senha, QStringLiteral("***"));
    return r;
}

// All three columns are both the values and the match, so a repeat finds its own row and changes
// nothing in it.
void RegistrarEmailNFSe(const QSqlDatabase &db, int nota, const QString &email)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("update or insert into NFSEEMAIL (NE_NFSECODIGO, NE_DATAHORA, NE_EMAIL) values (:N, :D, :E) "
                            "matching (NE_NFSECODIGO, NE_DATAHORA, NE_EMAIL)"));
    q.setParam(QStringLiteral("N"), nota);
    q.setParam(QStringLiteral("D"), Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    // The cut comes before the match, so the stored and the compared address are the same text.
    q.setParam(QStringLiteral("E"), email.left(100));
    q.execSql();
}

// Leaves `erro` empty when the mail can go. The own layout returns before any file is looked at,
// so a note without XML is no obstacle there.
MensagemNotaNFSe PrepararEmailNota(const ConfiguracaoNFSe &cfg, int codigoNota, const QString &corpo, const QString &arquivoXml,
                                   const QString &link, bool cancelada)
{
    MensagemNotaNFSe m;
    if (cfg.layoutProprio()) {
        m.texto = corpo + QStringLiteral("\r\n") + link;
        return m;
    }
    m.texto = corpo;
    // The PDF name is derived from the adjusted path, so both files are looked for by the path
    // that this computer uses.
    const QString xml = AjustarCaminhoArquivo(arquivoXml);
    const QString pdf = NomeArquivoPdf(xml);
    const QFileInfo arquivoNota(xml), arquivoPdf(pdf);
    // The PDF goes as the stored note now is: one made before the note was
    // replaced by a fuller copy, or before the note was cancelled, is made again.
    QString motivo;
    // With the XML saved at 10:05, a PDF of 10:00 is made again and one of 10:10 is reused. Equal
    // times also count as current. A cancelled note is made again whatever the times, because they
    // do not tell whether the PDF carries the mark.
    if (!arquivoNota.isFile())
        motivo = QStringLiteral("Arquivo XML da NFS-e não encontrado: %1").arg(xml);
    else if (cancelada || !arquivoPdf.isFile() || arquivoPdf.lastModified() < arquivoNota.lastModified()) {
        OpcoesDanfse opcoes = OpcoesDanfseDaConfiguracao(cfg);
        opcoes.cancelada = cancelada;
        SalvarPdfDanfse(xml, pdf, opcoes, &motivo);
    }
    // `motivo` is the only sign of failure for both branches above; any text in it stops the mail,
    // and the PDF is attached only when it stayed empty.
    if (!motivo.isEmpty()) {
        m.erro = QStringLiteral("PDF da nota não foi encontrado\r\rNFS-e %1: %2").arg(codigoNota).arg(motivo);
        return m;
    }
    m.anexos << pdf;
    return m;
}

// The check returns the text of the problem, and an empty text means that the link may be opened.
void AbrirLinkNFSe(const QString &link)
{
    if (const QString problema = ProblemaLinkNFSe(link); !problema.isEmpty())
        Dialogos::MessageDlg(problema, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    else
        AreaTrabalho::Abrir(link.trimmed());
}

// Works on the current record and stops with a message at the first thing lacking. After the
// attempt to print, the note's XML is also put in the window's reply memo.
void ImprimirDanfseRegistro(TFrm_Cad_NFSE &tela)
{
    if (!TemNota(tela))
        return;
    const std::optional<ConfiguracaoNFSe> cfg = CarregarConfiguracaoNFSe(tela.dm().SQLConnect(), tela.dm().cds_NFSE.field(QStringLiteral("NF_AGENCIA")).value());
    if (!cfg)
        return;
    if (cfg->layoutProprio()) {
        AbrirLinkNFSe(Campo(tela, "NF_LINKNFSE"));
        return;
    }
    const QString xml = AjustarCaminhoArquivo(Campo(tela, "NF_XML"));
    if (xml.isEmpty() || !QFileInfo(xml).isFile()) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, DANFSE não encontrada.\r\n\r\nCaminho: ") + xml, Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        return;
    }
    QString erro;
    const std::optional<rel::Documento> paginas = PaginasDaNota(xml, OpcoesImpressao(tela, *cfg), &erro);
    if (!paginas) {
        Dialogos::MessageDlg(erro, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    // The printer function reports a failure by throwing. Its false result, when the dialog is
    // closed without printing, is ignored on purpose of no message: the user already knows.
    try {
        ImpressoraDanfseInstalada()(*paginas, true, &tela);
    } catch (const std::exception &e) {
        Dialogos::MessageDlg(QString::fromUtf8(e.what()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    }
    // Reached also when printing failed or was given up, since the catch does not return. A file
    // that cannot be opened leaves the memo as it was.
    QFile f(xml);
    if (f.open(QIODevice::ReadOnly))
        MostrarRespostaXml(*tela.MemoXmlResposta, QString::fromUtf8(f.readAll()));
}

// Walks the filtered list and prints each note found on disk to the default printer, without a
// dialog. It moves the window's own dataset, so Campo and OpcoesImpressao read the note the loop
// stands on.
void ImprimirTodasDanfsesRegistro(TFrm_Cad_NFSE &tela)
{
    if (!TemNota(tela))
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Atenção, todas as DANFSES filtradas serão enviadas para impressão na impressora configurada "
                                            "como padrão em seu computador. Deseja prosseguir?"),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        == Dialogos::Nao)
        return;
    Cadeia &nf = tela.dm().cds_NFSE;
    const std::optional<ConfiguracaoNFSe> cfg = CarregarConfiguracaoNFSe(tela.dm().SQLConnect(), nf.field(QStringLiteral("NF_AGENCIA")).value());
    if (!cfg)
        return;
    ProgressoRegistro progresso(tela, nf.recordCount());
    for (nf.first(); !nf.eof(); nf.next()) {
        const QString xml = AjustarCaminhoArquivo(Campo(tela, "NF_XML"));
        if (!xml.isEmpty() && QFileInfo(xml).isFile()) {
            QString erro;
            bool impresso = false;
            // The exception is caught inside the loop, so one failing note does not end the run by
            // itself; the user decides below.
            try {
                const std::optional<rel::Documento> paginas = PaginasDaNota(xml, OpcoesImpressao(tela, *cfg), &erro);
                // Without pages the printer is not called, and `impresso` stays false.
                impresso = paginas && ImpressoraDanfseInstalada()(*paginas, false, &tela);
            } catch (const std::exception &e) {
                erro = QString::fromUtf8(e.what());
            }
            if (!impresso
                && Dialogos::MessageDlg(QStringLiteral("XML da Nota Com Código \"%1\" não Foi Encontrado.\r\rDeseja prosseguir mesmo assim?")
                                            .arg(Campo(tela, "NF_CODIGO")),
                                        Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
                       == Dialogos::Nao)
                return;
        }
        progresso.avancar();
        // Lets the window repaint the gauge between notes, as the loop holds the interface thread.
        QApplication::processEvents();
    }
}

// Sends the current note by mail in a fixed order: refresh, prepare, send, log, refresh again.
// Each failure returns before the log, so NFSEEMAIL holds mails that were reported as sent.
void EnviarEmailRegistro(TFrm_Cad_NFSE &tela)
{
    if (!TemNota(tela))
        return;
    Cadeia &nf = tela.dm().cds_NFSE;
    // `Modo` holds this value during the whole operation, the refreshes included, and the guard
    // puts the former one back at each return and also on an exception.
    const QString modo = std::exchange(tela.Modo, QStringLiteral("ENVIANDO_NOTA"));
    const auto volta = qScopeGuard([&tela, modo] { tela.Modo = modo; });
    tela.AtualizarRegistro();
    const std::optional<ConfiguracaoNFSe> cfg = CarregarConfiguracaoNFSe(tela.dm().SQLConnect(), nf.field(QStringLiteral("NF_AGENCIA")).value());
    if (!cfg) {
        Erro(QStringLiteral("Falha ao carregar as configurações da NFS-e."), QStringLiteral("Velq"));
        return;
    }
    const int codigo = nf.field(QStringLiteral("NF_CODIGO")).asInteger();
    const QString para = Campo(tela, "NF_TOMADOREMAIL");
    const MensagemNotaNFSe m = PrepararEmailNota(*cfg, codigo, cfg->texto(QStringLiteral("NC_EMAILMENSAGEM")), Campo(tela, "NF_XML"),
                                                 Campo(tela, "NF_LINKNFSE"), Cancelada(tela));
    if (!m.erro.isEmpty()) {
        Erro(m.erro, QStringLiteral("Velq"));
        return;
    }
    if (!cfg->layoutProprio())
        tela.PageControl1->setCurrentWidget(tela.TSEmail);
    const EnvioEmailNFSe envio = EnviarEmailNFSe(*cfg, para, cfg->texto(QStringLiteral("NC_EMAILASSUNTO")), m.texto, m.anexos);
    if (!envio.enviado) {
        // Silent when the program's service has already told the user.
        if (!envio.avisado)
            Erro(ComMensagem(QStringLiteral("Erro ao enviar NFSe!\r"), envio.motivo), QStringLiteral("Erro"));
        return;
    }
    RegistrarEmailNFSe(tela.dm().SQLConnect(), codigo, para);
    tela.AtualizarRegistro();
    if (!cfg->layoutProprio())
        tela.MostrarEmails();
}

// Checks the whole list first and only then opens the window for mailing it. No mail leaves from
// this loop.
void EmailTodosRegistro(TFrm_Cad_NFSE &tela)
{
    // With the filter panel hidden, the search button is clicked first, so the list tested below
    // is the one that search gives.
    if (!tela.pnFiltro->isVisible())
        tela.BtnExecutaPesquisa->click();
    Cadeia &nf = tela.dm().cds_NFSE;
    if (!nf.isActive() || nf.isEmpty())
        return;
    ProgressoRegistro progresso(tela, nf.recordCount());
    const QString titulo = QStringLiteral("Atenção (Status NFS-e)");
    for (nf.first(); !nf.eof(); nf.next()) {
        const QString situacao = Campo(tela, "NF_SITUACAO");
        const QString codigo = Campo(tela, "NF_CODIGO");
        // One note still waiting refuses the whole list, whereas a cancelled one only needs a yes.
        // The question comes once for each cancelled note, and the first other answer ends
        // everything.
        if (situacao == QLatin1String("AGUARDANDO")) {
            Dialogos::MessageDlg(QStringLiteral("Atenção, Nota Com o Código  \"%1\"  Não Foi Enviada. Revise o Filtro e Tente Novamente.").arg(codigo),
                                 Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
            return;
        }
        if (situacao == QLatin1String("CANCELADA")
            && Dialogos::MessageDlg(QStringLiteral("Atenção, Nota Com o Código  \"%1\"  Foi Cancelada. Deseja Prosseguir Mesmo Assim?").arg(codigo),
                                    Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
                   != Dialogos::Sim)
            return;
        progresso.avancar();
    }
    // The layout is judged by the settings of agency 0, not by those of the listed notes.
    const std::optional<ConfiguracaoNFSe> geral = LerConfiguracaoNFSe(tela.dm().SQLConnect(), 0);
    if (geral && geral->layoutProprio()) {
        Dialogos::MessageBox(QStringLiteral("Para a agência selecionada esta rotina não está disponível."), titulo,
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    // The settings of the last note's agency are loaded only to see that they can be; the result
    // is not kept.
    nf.last();
    if (!CarregarConfiguracaoNFSe(tela.dm().SQLConnect(), nf.field(QStringLiteral("NF_AGENCIA")).value()))
        return;
    try {
        AbrirEmailTodasNFSe(tela);
    } catch (const std::exception &e) {
        Dialogos::MessageBox(QStringLiteral("Não Foi Possível Carregar Todas as Notas Filtradas.\r\rMensgem Nativa: ") + QString::fromUtf8(e.what()),
                             titulo, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
}

void InstalarOperacoesImpressaoNFSe()
{
    InstalarGeradorPdfDanfse();
    // This must stay a reference: the entries are written into the shared table that the window
    // calls through, and a copy would be lost at the end of the function.
    OperacoesNFSe &op = OperacoesRegistroNFSe();
    op.Danfse = ImprimirDanfseRegistro;
    op.ImprimirTodas = ImprimirTodasDanfsesRegistro;
    op.EnviarEmail = EnviarEmailRegistro;
    op.EmailTodos = EmailTodosRegistro;
}
