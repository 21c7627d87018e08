/*
 * Carries out the receipt form's commands to print, preview, mail or turn receipts into documents.
 * A handler name is looked up in a table, which sets scope, preview, model and copies, and
 * imprimir then sends the job to the document generator, the report generator or the built-in
 * layout. The built-in way walks the form's own receipt dataset, refilters the items after each
 * move and draws every receipt in scope into one text job. That job is shown or printed at the
 * end, or saved as one file per receipt when a mail list is being filled. The choices are state of
 * the object, set before a run and partly reset after it, so the order of these steps matters.
 */
#include "receipts/ImpressaoRecibos.h"

#include "common/forms/CentralEnvioEmail.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/report/Saidas.h"
#include "platform/textprint/DocumentoTexto.h"
#include "platform/textprint/TrabalhoTexto.h"
#include "platform/ui/Dialogos.h"
#include "user_reports/CatalogoRelatorios.h"

#include <QDialog>
#include <QDir>
#include <QScopeGuard>
#include <memory>

namespace {

// EscopoImpressao is compared with these four as whole text, and the command table repeats them as
// literals, so both spellings have to stay the same.
const QString Selecionado = QStringLiteral("SELECIONADO");
const QString Marcados = QStringLiteral("MARCADOS");
const QString Quitados = QStringLiteral("QUITADOS");
const QString Todos = QStringLiteral("TODOS");
const QString TituloRecibo = QStringLiteral("Atenção (Recibo)");
// Keys into the window registry: a generator is available only when a window is registered under
// exactly this name.
const QString ClasseDocumentos = QStringLiteral("TFrm_Documentos");
const QString ClasseRelatorios = QStringLiteral("TFrm_GeradorRelatorios");

// The commands that reach the print command: the scope they print (none:
// the current one), whether they preview, and whether the scope goes back
// to the current receipt afterwards.
struct Comando
{
    const char *handler;
    const char *escopo;
    bool visualizar;
    bool voltaSelecionado;
};
// A null scope prints whatever the last command left. After MenuItem2Click the scope is still
// MARCADOS, so BtnImprimirClick then prints the marked receipts, whereas Marcados1Click puts it
// back to SELECIONADO.
const Comando Comandos[] = {
    {"BtnImprimirClick", nullptr, false, false},
    {"BtnVisualizarClick", "SELECIONADO", true, false},
    {"Selecionado1Click", "SELECIONADO", true, false},
    {"Marcados1Click", "MARCADOS", true, true},
    {"odos1Click", "TODOS", true, true},
    {"ReciboLocaesQuitadas1Click", "QUITADOS", true, true},
    {"MenuItem1Click", "SELECIONADO", false, false},
    {"MenuItem2Click", "MARCADOS", false, false},
    {"MenuItem3Click", "TODOS", false, false},
};

// The receipt-model menu: the model for one preview, and the copies setting
// for it (none: as it stands).
struct ModeloMenu
{
    const char *handler;
    const char *modelo;
    const char *duasVias;
};
// imprimir tests only for "W" and "G"; "P", like any other value, ends in the built-in layout.
// Copies are given for "P" alone because only that layout reads DuasVias.
const ModeloMenu Modelos[] = {
    {"PrDefinido1Click", "P", "N"},
    {"PrDefinido1Via1Click", "P", "S"},
    {"DefinidoviaWord1Click", "W", nullptr},
    {"DefinidoviaGeradordeRelatrios1Click", "G", nullptr},
};

void Avisar(const QString &texto, const QString &titulo = TituloRecibo)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_ICONINFORMATION);
}

void Erro(const QString &texto, const QString &titulo = QStringLiteral("Erro (Recibo)"))
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_ICONERROR);
}

// The document generator's window, found by class name; null with a message
// while none is registered.
std::unique_ptr<QWidget> CriarGerador(const QString &classe, QWidget *dono, GeradorDocumentosRecibos *&gerador)
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe);
    std::unique_ptr<QWidget> janela(fabrica ? fabrica(dono) : nullptr);
    // A dynamic_cast of null is null, so a missing factory and a window that is no generator take
    // the same way out. The generator is a second view of the returned window and does not own it:
    // callers must hold the returned pointer for as long as they use it.
    gerador = dynamic_cast<GeradorDocumentosRecibos *>(janela.get());
    if (!gerador) {
        Avisar(QStringLiteral("O gerador de documentos não está disponível nesta instalação."));
        janela.reset();
    }
    return janela;
}

void SaidaPadrao(const txt::TrabalhoTexto &trabalho, bool visualizar, QWidget *janela)
{
    // True for every printer model except the graphic one.
    const bool pautado = trabalho.modelo() != txt::Modelo::Grafico;
    const rel::Documento documento = txt::DocumentoDoTrabalho(trabalho, QStringLiteral("Recibo Locação"), pautado);
    if (visualizar)
        rel::Visualizar(documento, janela);
    else
        rel::ImprimirComDialogo(documento, janela);
}

} // namespace

// The receipt kind is read from m_form, which the initialiser list has set before the body asks
// proprietario().
ImpressaoRecibos::ImpressaoRecibos(const Formulario &formulario, const ConfiguracaoImpressao &config)
    : m_form(formulario)
    , m_config(config)
{
    ModeloRecibo = proprietario() ? config.modeloProprietario : config.modeloLocatario;
    DuasVias = config.duasVias ? QStringLiteral("S") : QStringLiteral("N");
    // The mail folder depends on the agency's name and the logged-in user. mkpath also succeeds
    // when the folder already exists.
    PastaEmail = PastaTrabalhoUsuario(config.layout.nomeImob, Instalacao::LoginUsuarioLogado(), QStringLiteral("email/"));
    QDir().mkpath(PastaEmail);
}

// Only the exact text LOCATARIO means a tenant receipt; any other mode, an empty one included, is
// handled as an owner's.
bool ImpressaoRecibos::proprietario() const
{
    return m_form.modoRecibo != QLatin1String("LOCATARIO");
}

// A missing column and a null value both read as empty, which toInt turns into 0. The tests for a
// receipt without a contract build on this.
QString ImpressaoRecibos::campo(const char *nome) const
{
    const ds::Field *f = m_form.recibos.findField(QString::fromLatin1(nome));
    return f ? f->asString().trimmed() : QString();
}

bool ImpressaoRecibos::GeradorDocumentosDisponivel()
{
    return RegistroJanelas::Principal().TemJanela(ClasseDocumentos);
}

bool ImpressaoRecibos::GeradorRelatoriosDisponivel()
{
    return RegistroJanelas::Principal().TemJanela(ClasseRelatorios);
}

// With an empty catalogue the call goes on even without a generator, so that the opening routine
// can show the message for that case. The catalogue is read here only when the generator is
// missing.
void ImpressaoRecibos::AbrirGeradorRecibos(QWidget *dono, const QSqlDatabase &db, const relusr::AberturaRelatorios &abertura)
{
    // An empty catalogue says so before a missing generator does.
    if (!GeradorRelatoriosDisponivel() && !relusr::LerCatalogo(db, abertura).isEmpty()) {
        Avisar(QStringLiteral("O gerador de relatórios não está disponível nesta instalação."));
        return;
    }
    relusr::AbrirGeradorRelatorios(dono, db, abertura);
}

// True means that the handler name was known here, not that something was printed: the run may
// have ended with a message.
bool ImpressaoRecibos::Executar(const QString &handler)
{
    for (const Comando &c : Comandos) {
        if (handler != QLatin1String(c.handler))
            continue;
        if (c.escopo)
            EscopoImpressao = QString::fromLatin1(c.escopo);
        // The preview flag is lent to this one run. Without putting it back, a print command after
        // a preview would open a preview again.
        const bool visualizar = Visualizar;
        if (c.visualizar)
            Visualizar = true;
        imprimir(nullptr);
        Visualizar = visualizar;
        if (c.voltaSelecionado)
            EscopoImpressao = Selecionado;
        return true;
    }
    return false;
}

// Sets up the model and goes through the ordinary preview command, so the scope becomes the
// current receipt here too.
bool ImpressaoRecibos::ExecutarModelo(const QString &handler)
{
    for (const ModeloMenu &m : Modelos) {
        if (handler != QLatin1String(m.handler))
            continue;
        const bool personalizado = QLatin1String(m.modelo) == QLatin1String("G");
        // The name is taken before the run because geradorRelatorios later compares it with the
        // receipt then current.
        if (personalizado)
            NomePersonalizado = campo(proprietario() ? "CL_NOME_1" : "CL_NOME");
        m_personalizado = personalizado;
        ModeloRecibo = QString::fromLatin1(m.modelo);
        if (m.duasVias)
            DuasVias = QString::fromLatin1(m.duasVias);
        Executar(QStringLiteral("BtnVisualizarClick"));
        // The copies setting has to be put back here, while the model needs no such step: imprimir
        // resets it itself.
        if (m.duasVias)
            DuasVias = m_config.duasVias ? QStringLiteral("S") : QStringLiteral("N");
        m_personalizado = false;
        return true;
    }
    return false;
}

void ImpressaoRecibos::imprimir(ds::DataSet *listaEmail)
{
    // A receipt prints its district, city, state and the parties' data from
    // the calculated fields, whichever command prints it: they are computed
    // for the output and off again afterwards, the grid being faster without.
    if (CalculaCamposRecibo)
        CalculaCamposRecibo(true);
    // A guard rather than a last statement, so the calculation is also switched off when an
    // exception leaves the function.
    const auto fim = qScopeGuard([this] {
        if (CalculaCamposRecibo)
            CalculaCamposRecibo(false);
    });
    // The model is copied first and the member then returns to the configured one, so a menu
    // choice holds for one run. With "P" configured and "W" chosen, this run uses "W" and the next
    // one "P".
    const QString modelo = ModeloRecibo;
    ModeloRecibo = proprietario() ? m_config.modeloProprietario : m_config.modeloLocatario;
    // A mail run takes the built-in layout whatever the model, since its attachments are the text
    // files which that way writes.
    if (!listaEmail && modelo == QLatin1String("W"))
        documentoWord();
    else if (!listaEmail && modelo == QLatin1String("G"))
        geradorRelatorios();
    else
        imprimirPreDefinido(listaEmail);
}

// Moves through the receipts go through here, because the item dataset does not follow by itself:
// without the new filter a receipt would print with the items of the one before.
void ImpressaoRecibos::moverRecibo(const std::function<void()> &mover)
{
    mover();
    if (FiltrarItens)
        FiltrarItens();
}

// Leaves the dataset on the row it found, which callers use as their starting point, or at the end
// when there is none.
bool ImpressaoRecibos::posicionarNoPrimeiro(const char *campoEscopo)
{
    ds::DataSet &r = m_form.recibos;
    for (moverRecibo([&] { r.first(); }); !r.eof(); moverRecibo([&] { r.next(); })) {
        if (campo(campoEscopo) == QLatin1String("S"))
            return true;
    }
    return false;
}

// Yes clears the index fields; every other answer sorts by CL_NOME_1.
void ImpressaoRecibos::ordenar()
{
    const int resposta = Dialogos::MessageBox(QStringLiteral("Deseja ordenar pelo código (YES) ou pelo nome (NO)"),
                                              QStringLiteral("Velq"), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION);
    m_form.recibos.setIndexFieldNames(resposta == Dialogos::Sim ? QString() : QStringLiteral("CL_NOME_1"));
}

QString ImpressaoRecibos::ArquivoEmail() const
{
    const QString origem = campo("RL_LOCACAO").toInt() != 0 ? campo("RL_LOCACAO") : QStringLiteral("I") + campo("RP_IMOVEL");
    QString mes = campo("RL_MESREF");
    mes.replace(QLatin1Char('/'), QLatin1Char('-'));
    return PastaEmail + QStringLiteral("RECIBO") + origem + QLatin1Char('_') + campo("RL_LOCATARIO") + QLatin1Char('_') + mes
        + QStringLiteral(".txt");
}

// Describes the receipt on which the header dataset stands, so it must run before the walk moves
// on.
void ImpressaoRecibos::acrescentarEmail(ds::DataSet &lista, const QString &arquivo)
{
    const bool contrato = campo("RL_LOCACAO").toInt() != 0;
    lista.append();
    auto gravar = [&](const char *nome, const QVariant &valor) { lista.field(QString::fromLatin1(nome)).setValue(valor); };
    // This is 0 for a receipt without a contract; CE_LOCACAO is left unset in that case.
    gravar("CE_CODIGO", campo("RL_LOCACAO").toInt());
    gravar("CE_CLIENTES", m_form.recibos.field(QStringLiteral("RL_LOCATARIO")).value());
    gravar("CE_EMAIL", campo("CL_EMAIL"));
    gravar("CE_REFERENCIA", campo("RL_MESREF"));
    if (contrato) {
        gravar("CE_LOCACAO", campo("RL_LOCACAO").toInt());
        // The contract's property (computed with the receipt's fields) fills the "Imóvel" column too.
        if (const int imovel = campo("IM_CODIGO").toInt(); imovel != 0)
            gravar("CE_IMOVEL", imovel);
    } else {
        gravar("CE_IMOVEL", m_form.recibos.field(QStringLiteral("RP_IMOVEL")).value());
    }
    gravar("CE_ANEXO", arquivo);
    gravar("CE_ASSUNTO", m_config.assuntoEmail);
    gravar("CE_MENSAGEM", m_config.mensagemEmail);
    gravar("CE_TIPO", proprietario() ? QStringLiteral("RECIBO PRO") : QStringLiteral("RECIBO LOC"));
    gravar("CL_NOME", campo(proprietario() ? "CL_NOME_1" : "CL_NOME"));
    lista.post();
}

// Needs an open receipt dataset with at least one row and otherwise ends silently. It moves the
// form's own cursor and changes its sort order.
void ImpressaoRecibos::imprimirPreDefinido(ds::DataSet *listaEmail)
{
    ds::DataSet &r = m_form.recibos;
    if (!r.isActive() || r.isEmpty())
        return;
    // Only a notice: the receipt is printed all the same.
    if (EscopoImpressao == Selecionado && campo("QUITADO") != QLatin1String("S"))
        Avisar(QStringLiteral("Este recibo ainda não foi quitado. Na impressão não constará o número do recibo."));
    // Searched before the question about the order, so the user is not asked to sort when there is
    // nothing to print.
    if (EscopoImpressao == Marcados && !posicionarNoPrimeiro("MARCADO")) {
        Erro(QStringLiteral("Não foi possível gerar o recibo. Verifique as locações selecionadas."));
        return;
    }
    if (EscopoImpressao == Quitados && !posicionarNoPrimeiro("QUITADO")) {
        Erro(QStringLiteral("Não foi possível gerar o recibo. Verifique as locações quitadas."));
        return;
    }
    ordenar();
    // In the new order the first marked or settled receipt may come earlier:
    // the walk starts from it, so none is passed over.
    if (EscopoImpressao == Marcados)
        posicionarNoPrimeiro("MARCADO");
    else if (EscopoImpressao == Quitados)
        posicionarNoPrimeiro("QUITADO");
    else if (EscopoImpressao == Todos)
        moverRecibo([&] { r.first(); });

    // One job serves the whole walk, so several receipts come out as a single preview or print.
    txt::TrabalhoTexto trabalho;
    trabalho.setModelo(txt::ModeloPorNome(m_config.impressora));
    if (!m_config.acentuacao)
        trabalho.setConversaoTexto(RemoveAcentos);
    LayoutRecibo layout(trabalho, m_config.layout, proprietario(), DuasVias == QLatin1String("S"));
    if (Progresso)
        Progresso(true, 0, QString());
    // Past the last row there is no receipt to read, so the walk starts from the last one instead.
    if (r.eof())
        moverRecibo([&] { r.last(); });

    // Null for the current receipt and for all of them: these scopes print the rows they reach
    // without a test.
    const char *campoEscopo = EscopoImpressao == Marcados ? "MARCADO" : EscopoImpressao == Quitados ? "QUITADO" : nullptr;
    const int total = r.recordCount();
    for (;;) {
        // The total cannot be 0, as an empty dataset has already returned above. Row 3 of 12
        // reports 25 percent.
        if (Progresso)
            Progresso(true, r.recNo() * 100 / total, QStringLiteral("Quitando %1/%2").arg(r.recNo()).arg(total));
        if (!campoEscopo || campo(campoEscopo) == QLatin1String("S")) {
            layout.ImprimirRecibo(LerReciboImpressao(m_form.db, r, m_form.itens, proprietario()));
            if (listaEmail) {
                // A receipt whose file could not be written gets no row:
                // no mail goes out without its receipt.
                const QString arquivo = ArquivoEmail();
                const bool gravado = trabalho.salvarTexto(arquivo);
                // Called whether or not the file was written, and before the next receipt is drawn
                // into the same job.
                trabalho.abortar();
                if (!gravado) {
                    Erro(QStringLiteral("Não foi possível gravar o arquivo do recibo: %1").arg(QDir::toNativeSeparators(arquivo)));
                    // Ends the whole walk, so the later receipts get no row either; the rows
                    // already added stay in the list.
                    break;
                }
                acrescentarEmail(*listaEmail, arquivo);
            }
        }
        // Tested after printing, so the current receipt is printed once and the cursor does not
        // move on.
        if (EscopoImpressao == Selecionado)
            break;
        moverRecibo([&] { r.next(); });
        if (r.eof())
            break;
    }
    if (Progresso)
        Progresso(false, 0, QString());
    // These walks run off the end of the dataset, so the form is given its first receipt again,
    // with its items filtered to it.
    if (EscopoImpressao == Marcados || EscopoImpressao == Todos)
        moverRecibo([&] { r.first(); });
    // A mail run has already delivered its files and has nothing left to show.
    if (listaEmail || trabalho.paginas().isEmpty())
        return;
    trabalho.fechar();
    // A caller can take over the output by setting Saida; the platform's preview or print dialog
    // is the fallback.
    if (Saida)
        Saida(trabalho, Visualizar);
    else
        SaidaPadrao(trabalho, Visualizar, m_form.janela);
}

// The mail window is created first because its own list receives the rows, and it is shown only
// once the list is full.
void ImpressaoRecibos::EnviarRecibos()
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_EMail"));
    if (!fabrica)
        return;
    std::unique_ptr<QWidget> janela(fabrica(m_form.janela));
    auto *central = dynamic_cast<CentralEnvioEmail *>(janela.get());
    if (central) {
        // The list has to exist as a dataset before acrescentarEmail can append to it.
        central->ListaEmails().createDataSet();
        central->DefinirTipoEnvio(QStringLiteral("RECIBO"));
        EscopoImpressao = Todos;
        QDir().mkpath(PastaEmail);
        imprimir(&central->ListaEmails());
    }
    if (!central)
        return;
    // Appending leaves the list on its last row; the user starts at the first.
    central->ListaEmails().first();
    if (auto *dialogo = qobject_cast<QDialog *>(janela.get()))
        dialogo->exec();
}

void ImpressaoRecibos::documentoWord()
{
    const QString codigo = proprietario() ? m_config.codigoModeloProprietario : m_config.codigoModeloLocatario;
    if (codigo.isEmpty()) {
        Avisar(QStringLiteral("Modelo de recibo não definido. Você deverá selecionar o modelo nas configurações do Velquora."));
        return;
    }
    GeradorDocumentosRecibos *gerador = nullptr;
    const std::unique_ptr<QWidget> janela = CriarGerador(ClasseDocumentos, m_form.janela, gerador);
    if (!gerador)
        return;
    // 0 is the selected contract and 2 is all of them; every other value, not just 1, falls to the
    // filtered ones.
    const auto selecao = m_form.selecaoContratos == 0   ? GeradorDocumentosRecibos::Selecao::Selecionada
                         : m_form.selecaoContratos == 2 ? GeradorDocumentosRecibos::Selecao::Todas
                                                        : GeradorDocumentosRecibos::Selecao::Filtradas;
    // Handed over before the call, so the generator can refilter the items while it works through
    // the receipts.
    gerador->FiltrarItens = FiltrarItens;
    gerador->GerarRecibos(codigo, m_form.recibos, m_form.itens, selecao, campo("RL_LOCACAO").toInt());
}

void ImpressaoRecibos::geradorRelatorios()
{
    const QString grupo = proprietario() ? QStringLiteral("RECIBOS PROPRIETARIO") : QStringLiteral("RECIBOS LOCATARIO");
    relusr::AberturaRelatorios abertura = relusr::AberturaRecibos(grupo, m_form.recibos, m_form.itens);
    abertura.mensagemVazio = QStringLiteral("Desculpe, não existem relatórios configurados com o grupo '%1'.").arg(grupo);
    // Copied because ExecutarModelo clears the member when its run ends, while the function below
    // keeps the value it was made with. It also captures this object, which must outlive it.
    const bool personalizado = m_personalizado;
    abertura.restricao = [this, personalizado]() -> std::optional<relusr::Restricao> {
        // The names are read when the restriction is asked for, not when it is set up. It applies
        // only while the current receipt's tenant or owner still bears the chosen name; otherwise
        // there is none.
        if (!personalizado || !ContratoDaLista
            || (campo("CL_NOME") != NomePersonalizado && campo("CL_NOME_1") != NomePersonalizado))
            return std::nullopt;
        return ContratoDaLista();
    };
    AbrirGeradorRecibos(m_form.janela, m_form.db, abertura);
}

// Looks for at least one model of type 'D' before any window is created; the row's content is not
// used.
void ImpressaoRecibos::GerarDocumento()
{
    SqlQuery modelos(m_form.db);
    modelos.setSql(QStringLiteral("select DC_TIPO FROM DOCUMENT WHERE DC_TIPO = 'D'"));
    modelos.open();
    if (modelos.eof()) {
        Erro(QStringLiteral("Não será possível gerar o documento. Você deve cadastrar ao menos um modelo de documento "
                            "configurado para utilizar os dados de Débito."),
             QStringLiteral("Erro (Gerar Documento)"));
        return;
    }
    GeradorDocumentosRecibos *gerador = nullptr;
    const std::unique_ptr<QWidget> janela = CriarGerador(ClasseDocumentos, m_form.janela, gerador);
    if (!gerador)
        return;
    // The generator gets the live datasets and the current contract's code, which is 0 for a
    // receipt without a contract.
    gerador->FiltrarItens = FiltrarItens;
    gerador->DocumentoDebito(m_form.recibos, m_form.itens, campo("RL_LOCACAO").toInt());
}
