/*
 * Drives the screen that applies a bank return file or a provider's settled charges to the
 * collection titles. The selected account's text chooses between the two paths and which controls
 * are visible. On the file path, BtnBuscaRetornoClick loads BoletoRemessa1 and BtnApropriarClick
 * hands its titles to AplicarRetorno; on the provider path, btnLerRetornoClick only shows a report
 * and ApropriarProvedor reads again before applying. Both paths share ContaSelecionada, the
 * three-character account code, which must be set before a read or a run. RegistrarJanelasRetorno
 * makes the windows reachable from the title actions.
 */
#include "bank_return/UApropriaRetorno.h"

#include "bank_return/ApropriacaoRetorno.h"
#include "bank_return/RetornoProvedor.h"
#include "bank_return/UUltimaApropriacao.h"
#include "boleto/UBoletoErro.h"
#include "collection/AcoesTitulos.h"
#include "collection/UApropriaRetornoCritica.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/log/Diagnostico.h"
#include "platform/ui/Dialogos.h"
#include "common/forms/CabecalhoJanela.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextStream>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Looks for the same two texts as TipoDaConta, and the two must stay in step: an item accepted
// here but not there would enter the provider path with the kind Nenhum and read nothing.
bool ItemProvedor(const QString &texto)
{
    return texto.contains(QStringLiteral("Pixapay Boleto")) || texto.contains(QStringLiteral("Pixapay Pix Cobranca"));
}

// Shows AplicarRetorno's progress in the window. It keeps a reference to the form, so it must not
// outlive it; both callers create it on the stack just for the run.
class ProgressoTela : public InterlocutorRetorno
{
public:
    explicit ProgressoTela(TFrm_ApropriaRetorno &f) : m_f(f) {}
    void Progresso(int atual, int total) override
    {
        // `atual` counts from 1 while the bar starts at 0: for 5 titles the maximum is 4 and the
        // values run from 0 to 4, so the last title fills the bar.
        m_f.ProgressGeral->setMaximum(qMax(total - 1, 0));
        m_f.ProgressGeral->setValue(atual - 1);
        m_f.LblAguarde->setText(QStringLiteral("Aguarde, processando... %1 de %2").arg(atual).arg(total));
        m_f.PnlProcessando->repaint();
        // The run occupies the interface thread, so pending events are handled here to keep the
        // window painted. User input is held back, which stops a click from starting another
        // action in the middle of the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    TFrm_ApropriaRetorno &m_f;
};

} // namespace

TFrm_ApropriaRetorno::TFrm_ApropriaRetorno(QWidget *dono, const QSqlDatabase &db)
    : QDialog(dono)
    , m_db(db)
{
    setObjectName(QStringLiteral("TFrm_ApropriaRetorno"));
    setWindowTitle(QStringLiteral("RETORNO BANCO - Apropriação de Arquivo"));
    resize(860, 600);
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QHBoxLayout;
    CabecalhoJanela(this, cabecalho, QStringLiteral("Apropriação de Arquivo de Retorno do Banco"), QStringLiteral("Velq"));
    layout->addLayout(cabecalho);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Conta"), this), 0, 0);
    CBConta = new QComboBox(this);
    CBConta->setObjectName(QStringLiteral("CBConta"));
    CBConta->setEditable(false);
    grade->addWidget(CBConta, 0, 1, 1, 5);
    LblArquivo = new QLabel(QStringLiteral("Arquivo retorno"), this);
    grade->addWidget(LblArquivo, 1, 0);
    txtNomeArquivoRetorno = new QLineEdit(this);
    txtNomeArquivoRetorno->setObjectName(QStringLiteral("txtNomeArquivoRetorno"));
    txtNomeArquivoRetorno->setReadOnly(true);
    grade->addWidget(txtNomeArquivoRetorno, 1, 1, 1, 4);
    BtnBuscaRetorno = new QToolButton(this);
    BtnBuscaRetorno->setObjectName(QStringLiteral("BtnBuscaRetorno"));
    BtnBuscaRetorno->setText(QStringLiteral("..."));
    BtnBuscaRetorno->setToolTip(QStringLiteral("Clique para buscar o arquivo de retorno a ser apropriado"));
    grade->addWidget(BtnBuscaRetorno, 1, 5);
    LblRetornosDe = new QLabel(QStringLiteral("Retornos de:"), this);
    dtRetornosDe = new QDateTimeEdit(this);
    dtRetornosDe->setObjectName(QStringLiteral("dtRetornosDe"));
    dtRetornosDe->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    LblAte = new QLabel(QStringLiteral("Até:"), this);
    dtRetornosAte = new QDateTimeEdit(this);
    dtRetornosAte->setObjectName(QStringLiteral("dtRetornosAte"));
    dtRetornosAte->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    btnLerRetorno = new QPushButton(QStringLiteral("&Ler retorno"), this);
    btnLerRetorno->setObjectName(QStringLiteral("btnLerRetorno"));
    grade->addWidget(LblRetornosDe, 2, 0);
    grade->addWidget(dtRetornosDe, 2, 1);
    grade->addWidget(LblAte, 2, 2);
    grade->addWidget(dtRetornosAte, 2, 3);
    grade->addWidget(btnLerRetorno, 2, 4);
    layout->addLayout(grade);

    txtRelatorioRetorno = new QPlainTextEdit(this);
    txtRelatorioRetorno->setObjectName(QStringLiteral("txtRelatorioRetorno"));
    txtRelatorioRetorno->setReadOnly(true);
    txtRelatorioRetorno->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtRelatorioRetorno->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(txtRelatorioRetorno, 3);

    layout->addWidget(new QLabel(QStringLiteral("Últimos Arquivos Apropriados"), this));
    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Conta"), QStringLiteral("Data"), QStringLiteral("Arquivo")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    layout->addWidget(DBGrid1, 1);

    PnlProcessando = new QWidget(this);
    auto *processando = new QVBoxLayout(PnlProcessando);
    LblAguarde = new QLabel(QStringLiteral("Aguarde, processando..."), PnlProcessando);
    LblAguarde->setObjectName(QStringLiteral("LblAguarde"));
    ProgressGeral = new QProgressBar(PnlProcessando);
    processando->addWidget(LblAguarde);
    processando->addWidget(ProgressGeral);
    PnlProcessando->hide();
    layout->addWidget(PnlProcessando);

    auto *botoes = new QHBoxLayout;
    BtnTexto = new QPushButton(QStringLiteral("&Abrir Arquivo"), this);
    BtnTexto->setObjectName(QStringLiteral("BtnTexto"));
    botoes->addWidget(BtnTexto);
    botoes->addStretch();
    BtnApropriar = new QPushButton(QStringLiteral("&Apropriar"), this);
    BtnApropriar->setObjectName(QStringLiteral("BtnApropriar"));
    QFont f = BtnApropriar->font();
    f.setBold(true);
    BtnApropriar->setFont(f);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnApropriar);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);

    OpenDialog = new QFileDialog(this, QStringLiteral("Selecionar Arquivo de Retorno"));
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    // Either case of the extensions.
    OpenDialog->setNameFilter(QStringLiteral("Arquivos de Retorno (*.crt *.txt *.ret *.CRT *.TXT *.RET)"));

    // The accounts: the main settings' first, then the further ones.
    {
        // The main settings take the code 000, which the rest of the screen treats as account 0. A
        // provider account is recognised by its text, so that text has to come from one of the
        // bank, branch or account-number columns joined into the item.
        SqlQuery q(m_db);
        q.setSql(QStringLiteral("select first 1 CF_COBRANCACODIGOBANCO, CF_COBRANCACODIGOAGENCIA, CF_COBRANCABANCONUMEROCONTA from CONFIGURACOES"));
        q.open();
        CBConta->addItem(QStringLiteral("000 - %1 - %2 - %3")
                             .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()));
        // Bank-book accounts hold no titles: only collection accounts are listed.
        SqlQuery c(m_db);
        c.setSql(QStringLiteral("select CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCABANCONUMEROCONTA "
                                "from CONFIGURACOES_COBRANCA where coalesce(CC_GERARCOBRANCA, 'N') = 'S' order by CC_CODIGO"));
        c.open();
        // The code is padded to three digits because the screen gets it back with left(3): account
        // 7 is listed as "007", and toInt() turns that into 7 again for queries and for the run.
        for (; !c.eof(); c.next())
            CBConta->addItem(QStringLiteral("%1 - %2 - %3 - %4")
                                 .arg(c.value(0).toString().rightJustified(3, u'0'), c.value(1).toString().trimmed(),
                                      c.value(2).toString().trimmed(), c.value(3).toString().trimmed()));
    }
    CarregarApropriados();
    CBConta->setCurrentIndex(0);
    // Called directly because the signal isn't connected yet and setCurrentIndex wouldn't emit
    // `activated` in any case. This gives the window its first consistent set of visible and
    // enabled controls.
    CBContaChange();

    // `activated` fires only for a choice made by the user. BtnBuscaRetornoClick relies on this:
    // it switches the account with setCurrentIndex after filling in the file name, and a run of
    // CBContaChange at that point would erase the name.
    connect(CBConta, &QComboBox::activated, this, [this] { CBContaChange(); });
    connect(BtnBuscaRetorno, &QToolButton::clicked, this, &TFrm_ApropriaRetorno::BtnBuscaRetornoClick);
    connect(BtnTexto, &QPushButton::clicked, this, &TFrm_ApropriaRetorno::BtnTextoClick);
    connect(btnLerRetorno, &QPushButton::clicked, this, &TFrm_ApropriaRetorno::btnLerRetornoClick);
    connect(BtnApropriar, &QPushButton::clicked, this, &TFrm_ApropriaRetorno::BtnApropriarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_ApropriaRetorno::NomeArquivoSemPasta(const QString &caminho, QString &nome)
{
    // Accepts both separators, whichever comes last. With neither present both searches give -1,
    // so mid(0) returns the whole text; "C:\Cobranca\CB01.ret" gives "CB01.ret".
    const int barra = qMax(caminho.lastIndexOf(u'\\'), caminho.lastIndexOf(u'/'));
    nome = caminho.mid(barra + 1);
}

// Finds a bank's name anywhere in the line, ignoring case, and gives that bank's code. The first
// entry of the table that matches wins, so the table's order matters when a line holds more than
// one name. Without a match `codigo` is left untouched, so the caller must pass it in empty to
// detect that.
void TFrm_ApropriaRetorno::CodigoBancoPeloNome(const QString &linha, QString &codigo)
{
    static const std::pair<const char *, const char *> bancos[] = {
        {"BRASIL", "001"}, {"SANTANDER", "033"}, {"BANRISUL", "041"}, {"CAIXA", "104"}, {"BRADESCO", "237"},
        {"ITAU", "341"},   {"HSBC", "399"},      {"UNIBANCO", "409"}, {"SICREDI", "748"}, {"BANCOOB", "756"},
    };
    const QString maiusculas = linha.toUpper();
    for (const auto &[texto, banco] : bancos) {
        if (maiusculas.contains(QLatin1String(texto))) {
            codigo = QString::fromLatin1(banco);
            return;
        }
    }
}

QString TFrm_ApropriaRetorno::ArquivoRelatorio()
{
    return Instalacao::PastaExecutavel() + QStringLiteral("/APROPRIACAO.TXT");
}

bool TFrm_ApropriaRetorno::ModoProvedor() const
{
    return ItemProvedor(CBConta->currentText());
}

void TFrm_ApropriaRetorno::CarregarApropriados()
{
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select RA_CONTA, RA_DATA, RA_ARQUIVO from RETORNOAPROPRIADOS order by RA_DATA, RA_ARQUIVO"));
    q.open();
    // Emptying the table first lets the list be loaded again without doubling its rows.
    DBGrid1->setRowCount(0);
    for (; !q.eof(); q.next()) {
        const int l = DBGrid1->rowCount();
        DBGrid1->insertRow(l);
        DBGrid1->setItem(l, 0, new QTableWidgetItem(q.value(0).toString()));
        DBGrid1->setItem(l, 1, new QTableWidgetItem(q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy"))));
        DBGrid1->setItem(l, 2, new QTableWidgetItem(q.value(2).toString().trimmed()));
    }
    // Rows come in date order, so selecting the last one brings the most recent application into
    // view.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1, 0);
}

// Puts the screen back to nothing loaded for the chosen account. Titles read for the previous
// account are dropped with the report, which keeps a file's titles from being applied under
// another account's code; the buttons stay disabled until something is read.
void TFrm_ApropriaRetorno::CBContaChange()
{
    BoletoRemessa1.Titulos.Clear();
    txtRelatorioRetorno->clear();
    txtNomeArquivoRetorno->clear();
    BtnApropriar->setEnabled(false);
    BtnTexto->setEnabled(false);
    const bool provedor = ModoProvedor();
    txtNomeArquivoRetorno->setVisible(!provedor);
    LblArquivo->setVisible(!provedor);
    BtnBuscaRetorno->setVisible(!provedor);
    BtnTexto->setVisible(!provedor);
    btnLerRetorno->setVisible(provedor);
    LblRetornosDe->setVisible(provedor);
    LblAte->setVisible(provedor);
    dtRetornosDe->setVisible(provedor);
    dtRetornosAte->setVisible(provedor);
    if (!provedor)
        return;
    const QDateTime agora = Relogio::Agora();
    dtRetornosAte->setDateTime(agora);
    // These names must match the keys that LerLiquidadosProvedor puts in `chaves`. A boleto
    // account has a single start field for its two lists, and it is filled from BOLETO_DATADE.
    const QString chave = CBConta->currentText().contains(QStringLiteral("Pixapay Boleto")) ? QStringLiteral("BOLETO_DATADE")
                                                                                             : QStringLiteral("PIX_DATADE");
    const QString lido = LerIniSistema(QStringLiteral("PIXAPAY"), chave);
    QDate de = agora.date();
    if (!lido.isEmpty()) {
        // The first format is the one GravarInicioProximaLeitura writes; a date alone and an ISO
        // date are accepted as well. When the key is empty or none of the formats fits, the start
        // stays at today.
        QDateTime dt = QDateTime::fromString(lido, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(lido, QStringLiteral("dd/MM/yyyy"));
        if (!dt.isValid())
            dt = QDateTime::fromString(lido, Qt::ISODate);
        if (dt.isValid())
            de = dt.date();
    }
    // The stored time is dropped and the whole day is read again: an end stored at 14:30:00 gives
    // a start at 00:00:01 of that same day. Charges already seen earlier that day can therefore
    // come back in the next read.
    dtRetornosDe->setDateTime(QDateTime(de, QTime(0, 0, 1)));
}

// Chooses a file, offers to switch to the account of the bank named in its first line, and reads
// it with the layout set for that account. The order matters: the account must be settled before
// the layout is looked up, and the layout before LerRetorno runs.
void TFrm_ApropriaRetorno::BtnBuscaRetornoClick()
{
    const QString pastaPrograma = QCoreApplication::applicationDirPath();
    QString inicial = LerIniSistema(QStringLiteral("COBRANCA"), QStringLiteral("Caminho"), pastaPrograma + QStringLiteral("/Cobranca"));
    // The folder last used may have been removed or be on a drive that is absent; the dialog then
    // opens in the program's folder.
    OpenDialog->setDirectory(QDir(inicial).exists() ? inicial : pastaPrograma);
    // Titles of an earlier file are dropped before the dialog opens. If it is cancelled the list
    // stays empty, and BtnApropriarClick returns without running.
    BoletoRemessa1.Titulos.Clear();
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty())
        return;
    const QString caminho = OpenDialog->selectedFiles().constFirst();
    txtNomeArquivoRetorno->setText(caminho);
    QString gravado;
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("COBRANCA"), QStringLiteral("Caminho"),
                        QFileInfo(caminho).absolutePath() + u'/', gravado);

    QString primeira;
    {
        // Only the first line is needed to recognise the bank. Latin-1 maps every byte to a
        // character, so decoding can't fail; a file that won't open leaves the line empty and no
        // switch is offered.
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly))
            primeira = QString::fromLatin1(f.readLine());
    }
    QString codigo;
    CodigoBancoPeloNome(primeira, codigo);
    if (!codigo.isEmpty()) {
        // Accounts are tried in list order. Answering no goes on to the next one that matches, and
        // reaching the account already selected ends the search without a question.
        for (int i = 0; i < CBConta->count(); ++i) {
            const QString texto = CBConta->itemText(i);
            // A provider account reads no files: never offered.
            if (!texto.contains(codigo) || ItemProvedor(texto))
                continue;
            if (i == CBConta->currentIndex())
                break;
            if (Dialogos::MessageBox(QStringLiteral("Deseja trocar o banco para %1?").arg(codigo), QString(),
                                     Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
                == Dialogos::Sim) {
                CBConta->setCurrentIndex(i);
                break;
            }
        }
    }
    // Taken after the possible switch, so the layout query and the later run both use the account
    // the user settled on.
    ContaSelecionada = CBConta->currentText().left(3);

    QString layout;
    {
        SqlQuery q(m_db);
        if (ContaSelecionada == u"000") {
            q.setSql(QStringLiteral("select first 1 CF_COBRANCALAYOUT from CONFIGURACOES"));
        } else {
            q.setSql(QStringLiteral("select CC_COBRANCALAYOUT from CONFIGURACOES_COBRANCA where CC_CODIGO = :P"));
            q.setParam(QStringLiteral("P"), ContaSelecionada.toInt());
        }
        q.open();
        layout = q.value(0).toString().trimmed();
    }
    // Any text other than the two named ones, an empty setting included, is read as CNAB 400. The
    // same value later goes into PedidoRetorno, where it affects how titles are looked up.
    BoletoRemessa1.LayoutArquivo = layout == u"CNAB 240" ? laCNAB240 : layout == u"CNAB 400 C" ? laOutro : laCNAB400;
    BoletoRemessa1.NomeArquivo = caminho;
    txtRelatorioRetorno->clear();
    BtnApropriar->setEnabled(false);
    BtnTexto->setEnabled(false);
    QString nome;
    NomeArquivoSemPasta(caminho, nome);
    try {
        BoletoRemessa1.LerRetorno();
        txtRelatorioRetorno->setPlainText(BoletoRemessa1.GerarRelatorio().join(u'\n'));
    } catch (const EBoleto &e) {
        // A read that fails part way may already have added titles; clearing them keeps an
        // incomplete file from being applied.
        BoletoRemessa1.Titulos.Clear();
        qCWarning(velqArquivos).noquote() << "arquivo de retorno recusado:" << caminho << "-" << e.mensagem();
        // The file's name is added only when the error text doesn't already contain it.
        Dialogos::MessageBox(e.mensagem().contains(nome) ? e.mensagem() : QStringLiteral("Arquivo '%1': %2").arg(nome, e.mensagem()),
                             QStringLiteral("Erro"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // Opening the report needs only some text, while applying also needs titles. A file with a
    // report but no titles therefore keeps BtnTexto enabled and has BtnApropriar disabled again
    // below.
    const bool linhas = !txtRelatorioRetorno->toPlainText().isEmpty();
    BtnApropriar->setEnabled(linhas);
    BtnTexto->setEnabled(linhas);
    if (BoletoRemessa1.Titulos.Count() > 0) {
        showMaximized();
    } else {
        BtnApropriar->setEnabled(false);
        Dialogos::MessageBox(QStringLiteral("Arquivo de retorno está vazio ou não possui nenhum registro para ser apropriado."),
                             QString(), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
}

// Writes the report as Latin-1 with CR LF line ends and opens it in the system's default program
// for text files. Characters outside Latin-1 don't survive the conversion.
void TFrm_ApropriaRetorno::BtnTextoClick()
{
    QByteArray texto;
    for (const QString &linha : txtRelatorioRetorno->toPlainText().split(u'\n'))
        texto += linha.toLatin1() + "\r\n";
    // QSaveFile writes to a temporary file and replaces the old report only on commit. The checks
    // run in order, so a failed or short write never reaches commit and the previous report stays
    // whole.
    QSaveFile arquivo(ArquivoRelatorio());
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto) != texto.size() || !arquivo.commit()) {
        Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(ArquivoRelatorio(), arquivo.errorString()),
                             windowTitle(), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(ArquivoRelatorio()));
}

// Reads for the account in ContaSelecionada, which both callers refresh from the list beforehand.
// A failure is told to the user here, so callers only have to return.
bool TFrm_ApropriaRetorno::LerProvedor(TipoContaProvedor tipo, LeituraProvedor &leitura)
{
    const Desfecho d = LerLiquidadosProvedor(ContaSelecionada.toInt(), tipo, dtRetornosDe->dateTime(), leitura);
    if (!d.ok())
        Dialogos::MessageBox(QStringLiteral("Não foi possivel buscar registros de retorno.") + d.mensagem, QString(),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    return d.ok();
}

// Shows what the provider reports without keeping it: `leitura` ends with this method, and
// ApropriarProvedor fetches its own. After a failed read the method returns before enabling
// BtnApropriar.
void TFrm_ApropriaRetorno::btnLerRetornoClick()
{
    const TipoContaProvedor tipo = TipoDaConta(CBConta->currentText());
    ContaSelecionada = CBConta->currentText().left(3);
    txtRelatorioRetorno->clear();
    if (tipo != TipoContaProvedor::Nenhum) {
        dtRetornosAte->setDateTime(Relogio::Agora());
        LeituraProvedor leitura;
        if (!LerProvedor(tipo, leitura))
            return;
        txtRelatorioRetorno->setPlainText(leitura.relatorio.join(u'\n'));
    }
    BtnApropriar->setEnabled(true);
}

// Reads the provider afresh instead of using the displayed report, so charges settled since then
// are included. The request carries no file name, and `provedor` makes the run look titles up by
// account and charge identifier.
void TFrm_ApropriaRetorno::ApropriarProvedor()
{
    const TipoContaProvedor tipo = TipoDaConta(CBConta->currentText());
    ContaSelecionada = CBConta->currentText().left(3);
    LeituraProvedor leitura;
    if (!LerProvedor(tipo, leitura))
        return;
    if (leitura.titulos.isEmpty()) {
        Dialogos::MessageBox(tipo == TipoContaProvedor::Pix ? QStringLiteral("Nenhum pix para apropriar!")
                                                            : QStringLiteral("Nenhum boleto para apropriar!"),
                             QString(), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    txtRelatorioRetorno->appendPlainText(QStringLiteral("------ RESUMO DO PROCESSAMENTO DO ARQUIVO DE RETORNO -------"));
    txtRelatorioRetorno->appendPlainText(QString(60, u'-'));
    PedidoRetorno p;
    p.conta = ContaSelecionada.toInt();
    p.provedor = true;
    p.titulos = leitura.titulos;
    if (tipo == TipoContaProvedor::Pix)
        p.observacaoParcela = QStringLiteral("PAGO VIA PIX COBRANÇA...");
    PastaSistema(QString(), p.pastaDados);
    BtnApropriar->setEnabled(false);
    ProgressoTela progresso(*this);
    const ResultadoRetorno r = AplicarRetorno(m_db, p, progresso);
    // The starts move forward only when the run wasn't interrupted. After an interruption the next
    // read covers the same period, so the charges not reached are reported again. The ends come
    // from the very read whose titles were applied, which leaves no gap between the two.
    if (!r.interrompido)
        GravarInicioProximaLeitura(leitura);
    Dialogos::MessageBox(MensagemFimRetorno(QString(), r.atualizados), QString(), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    MostrarCriticas(this, r.criticas);
    if (r.listaNova)
        MostrarUltimaApropriacao(this, m_db);
    accept();
}

void TFrm_ApropriaRetorno::BtnApropriarClick()
{
    if (ModoProvedor()) {
        ApropriarProvedor();
        return;
    }
    // A provider account never gets this far, so an empty list here means that no file is loaded.
    if (BoletoRemessa1.Titulos.Count() == 0)
        return;
    PedidoRetorno p;
    // This is the account fixed when the file was chosen. It still matches the loaded titles,
    // because a different choice by the user goes through CBContaChange, which clears them.
    p.conta = ContaSelecionada.toInt();
    NomeArquivoSemPasta(txtNomeArquivoRetorno->text(), p.arquivo);
    p.layoutArquivo = BoletoRemessa1.LayoutArquivo;
    p.titulos = TitulosDoRetorno(BoletoRemessa1);
    PastaSistema(QString(), p.pastaDados);
    // The controls are locked because Progresso processes events while the run is under way; the
    // account and the file must not change until it returns.
    BtnApropriar->setEnabled(false);
    BtnCancelar->setEnabled(false);
    CBConta->setEnabled(false);
    BtnBuscaRetorno->setEnabled(false);
    PnlProcessando->show();
    ProgressoTela progresso(*this);
    const ResultadoRetorno r = AplicarRetorno(m_db, p, progresso);
    PnlProcessando->hide();
    // The user declined to apply the file again. The window stays open with the titles still
    // loaded, so another file or account can be chosen, or the same file applied after all.
    if (!r.executado) {
        BtnApropriar->setEnabled(true);
        BtnCancelar->setEnabled(true);
        CBConta->setEnabled(true);
        BtnBuscaRetorno->setEnabled(true);
        return;
    }
    Dialogos::MessageBox(MensagemFimRetorno(p.arquivo, r.atualizados), QString(), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    MostrarCriticas(this, r.criticas);
    // The last application list is shown only if this run rewrote it; otherwise it would present
    // the titles of an earlier run as the result of this one.
    if (r.listaNova)
        MostrarUltimaApropriacao(this, m_db);
    accept();
}

void TFrm_ApropriaRetorno::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape && BtnCancelar->isEnabled()) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Connects the title actions to these windows. Both callbacks hold their own copy of `conexao` and
// call it each time a window is opened, not at registration, so this can run before the database
// is connected. The return window is modal and lives on the stack until exec() returns.
void RegistrarJanelasRetorno(std::function<QSqlDatabase()> conexao)
{
    AcoesTitulos &acoes = AcoesDosTitulos();
    acoes.retorno = [conexao](QWidget *dono) {
        TFrm_ApropriaRetorno janela(dono, conexao());
        janela.exec();
    };
    acoes.ultimaApropriacao = [conexao](QWidget *dono) { MostrarUltimaApropriacao(dono, conexao()); };
}
