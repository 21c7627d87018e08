/*
 * Turns one inspection into a stored Word document and lets the user edit it. Gerar drives the
 * run: it fetches the template from the file store, opens the property's row, fills a working file
 * through PreencherItensVistoria and PreencherDadosVistoria, stores it, shows it in the editor and
 * stores it again if the user saved there. The property query is shared and reopened on each run,
 * and it must be open before the file name and the placeholders are worked out. Scope guards
 * remove the working files on every way out.
 */
#include "properties/inspections/DocumentoVistoria.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/forms/UAguarde.h"
#include "common/forms/UEditor.h"
#include "common/library/FuncoesData.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "documents/ImovelDocumento.h"
#include "documents/ModelosDocumento.h"
#include "documents/PessoasDocumento.h"
#include "documents/PreenchimentoDocumento.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString TituloErro = QStringLiteral("Erro (Gerar Vistoria)");
const QString Quebra = QStringLiteral("\r\n");

} // namespace

QString NomeDocumentoVistoria(const TipoVistoria &tipo, const QString &codigoImovel, const QString &endereco,
                              const QString &locatario, int codigoVistoria)
{
    // The address is cut before the tenant is added, so a long street cannot push the tenant out:
    // "AV BRASIL 500 APTO 12" gives "AV BRASIL 500 APTO 1".
    QString nome = QStringLiteral("VISTORIA ") + tipo.letra + QStringLiteral(" - ") + codigoImovel + QStringLiteral(" - ")
                   + endereco.left(20);
    // A negative tamanhoLocatario means the tenant's whole name; zero or more is the number of
    // characters kept.
    if (!locatario.trimmed().isEmpty())
        nome += QStringLiteral(" - ") + (tipo.tamanhoLocatario < 0 ? locatario : locatario.left(tipo.tamanhoLocatario));
    if (codigoVistoria != 1)
        nome += QStringLiteral(" - Cod ") + QString::number(codigoVistoria);
    // The cut comes after the forbidden characters are replaced and before the extension is added,
    // so a long name still ends in ".docx" and the result has at most 130 characters.
    return AjustaNomeArquivo(nome).left(125) + QStringLiteral(".docx");
}

int NumeroDataVistoria(const QDate &data)
{
    // Going through an integer drops the leading zero of the day: "01022024" becomes 1022024,
    // while 11/02/2024 stays 11022024. Month and year have fixed widths at the end, so different
    // dates give different numbers. An invalid date formats as empty text and gives 0.
    return data.toString(QStringLiteral("ddMMyyyy")).toInt();
}

bool PreencherItensVistoria(docx::DocumentoDocx &documento, const QVector<ItemVistoria> &itens)
{
    const QString marcador = QStringLiteral("#vistoria#");
    // The leading break ends the paragraph that held the marker, so the first piece starts on its
    // own. One item SALA / BOA gives break, SALA, break, BOA, break; an empty list gives a single
    // break, so the marker still goes away.
    QString texto = Quebra;
    for (const ItemVistoria &item : itens)
        texto += item.peca + Quebra + item.situacao + Quebra;
    // Only the first marker takes the items. This has to come before the replacement of all
    // markers below, which would otherwise use up the place meant for the list.
    if (!documento.DigitarSobrePrimeiro(marcador, texto))
        return false;
    documento.SubstituirTodos(marcador, Quebra);
    return true;
}

// Fills the document that ctx refers to; nothing is saved here, the caller does that. The data set
// must be open and on the wanted row, since each field is read from the current record.
void PreencherDadosVistoria(const ContextoDocumento &ctx, const ds::DataSet &imovel)
{
    // The owner's and tenant's texts always carry their address; the
    // guarantors' never do.
    ContextoDocumento partes = ctx;
    // The copies differ from ctx in this one option and still write to the same document.
    partes.opcoes.comEndereco = true;
    ContextoDocumento fiadores = ctx;
    fiadores.opcoes.comEndereco = false;

    const QVariant locacao = imovel.field(QStringLiteral("LO_CODIGO")).value();
    // A null LO_CODIGO is the sign that the property has no rental. It decides both the rental
    // value and whether guarantors are looked up.
    const bool comLocacao = !locacao.isNull();
    const QDate fim = imovel.field(QStringLiteral("LO_DATAFIMCONTR")).asDate();
    ctx.Substituir(QStringLiteral("#data#"), Relogio::Hoje().toString(FormatoData));
    ctx.Substituir(QStringLiteral("@codigolocacao@"), imovel.field(QStringLiteral("LO_CODIGO")).displayText());
    // A missing end date, with or without a rental, leaves the placeholder empty instead of
    // spelling out an invalid date.
    ctx.Substituir(QStringLiteral("@datafimlocacao@"), fim.isValid() ? DataPorExtenso(fim.toString(FormatoData)) : QString());
    // Tested on the rental and not on the value, so that without a rental the text is blank and a
    // null is not turned into an amount.
    ctx.Substituir(QStringLiteral("@valorlocacao@"),
                   comLocacao ? TextoDinheiro(Currency::fromVariant(imovel.field(QStringLiteral("LO_VALOR")).value())) : QString());
    ctx.Substituir(QStringLiteral("@indicecorrecao@"), imovel.field(QStringLiteral("ID_INDICE")).asString());

    // Owner CL_…_1 living in CI_NOME, working in CI_NOME_4; tenant CL_…
    // in CI_NOME_1 and CI_NOME_5 (see cds_imoveisVistoria).
    const PessoaDocumento dono = PessoaDaLinha(imovel, QStringLiteral("_1"), {}, QStringLiteral("_4"));
    // Each party goes through the same three steps in this order: its values, its qualification,
    // then the clearing of the qualification. The tenant repeats them below with its own column
    // suffixes.
    PreencherValoresPessoa(partes, PapelPessoa::ProprietarioVistoria(), dono);
    PreencherQualificacao(partes, PapelPessoa::ProprietarioVistoria(), dono);
    LimparQualificacao(partes, PapelPessoa::ProprietarioVistoria());
    const PessoaDocumento locatario = PessoaDaLinha(imovel, {}, QStringLiteral("_1"), QStringLiteral("_5"));
    PreencherValoresPessoa(partes, PapelPessoa::LocatarioVistoria(), locatario);
    PreencherQualificacao(partes, PapelPessoa::LocatarioVistoria(), locatario);
    LimparQualificacao(partes, PapelPessoa::LocatarioVistoria());
    // Without a rental there is no guarantor: the placeholders go empty.
    PreencherPapelNumerado(fiadores, PapelPessoa::FiadorVistoria(),
                           comLocacao ? LerFiadores(ctx.db, locacao.toInt()) : QVector<PessoaDocumento>());

    // The property's city has its own columns, CI_NOME_2 and CI_ESTADO_2, apart from the home and
    // work cities of the owner and the tenant.
    PreencherImovel(partes, imovel, ColunasImovel{QStringLiteral("CI_NOME_2"), QStringLiteral("CI_ESTADO_2"), QStringLiteral("_1")});
    ctx.Substituir(QStringLiteral("@subtipoimovel@"), imovel.field(QStringLiteral("TI_DESCRICAO")).asString());
    PreencherFechamento(ctx);
    // The signatures reuse the people read above and the options with address, so they match the
    // qualifications in the text.
    ctx.Substituir(QStringLiteral("#assinaturaproprietario#"), TextoAssinatura(partes, PapelPessoa::ProprietarioVistoria(), dono));
    ctx.Substituir(QStringLiteral("#assinaturalocatario#"), TextoAssinatura(partes, PapelPessoa::LocatarioVistoria(), locatario));
}

// The default editor call blocks until the window closes. A replacement must also finish before it
// returns, because Gerar reads Gravado and ArquivoGravado right after it and then destroys the
// editor.
DocumentoVistoria::DocumentoVistoria(TDM &dm, Cadeia &imoveisVistoria)
    : ExecutarEditor([](TfrmEditor &editor) { editor.exec(); })
    , m_dm(dm)
    , m_imoveis(imoveisVistoria)
{
}

// Runs the whole job and reports its expected failures in message boxes, returning nothing to the
// caller. dados.tipo must point to a kind, as it is dereferenced at once; focoModelo may be null.
void DocumentoVistoria::Gerar(QWidget *dono, const DadosDocumentoVistoria &dados, QWidget *focoModelo)
{
    const TipoVistoria &tipo = *dados.tipo;
    // The date is the document's number in the store, and an invalid one would be filed under 0,
    // so the run stops before anything is touched.
    if (!dados.vistoria.data.isValid()) {
        Dialogos::MessageBox(QStringLiteral("A vistoria %1 não tem data: informe a data da vistoria para gerar o documento.")
                                 .arg(dados.vistoria.codigo),
                             TituloErro, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    ds::ClientDataSet &configuracoes = m_dm.cds_configuracoes;
    if (!configuracoes.isActive())
        configuracoes.open();
    const QString pasta = PastaTrabalhoUsuario(configuracoes.field(QStringLiteral("CF_NOMEIMOB")).asString(),
                                               Instalacao::LoginUsuarioLogado(), QStringLiteral("Vistoria/"));
    QDir().mkpath(pasta);
    // Files fetched from the store land apart from the working file, so
    // that no stored name can stand for it.
    QTemporaryDir buscados(pasta + QStringLiteral("busca-XXXXXX"));
    const QString banco = ReferenciaDocumentos(m_dm);

    // Always the stored template: a copy an earlier run left is never used.
    const QString modelo =
        arquivo_Salvar(banco, tipo.modelo, tipo.modelo, QStringLiteral("MODELO_VISTORIA"), buscados.path()).trimmed();
    // An empty path and a path with no file behind it both count as a missing template. The focus
    // moves only to a widget that can take it at that moment.
    if (modelo.isEmpty() || !QFileInfo::exists(modelo)) {
        Dialogos::MessageBox(QStringLiteral("Não será possivel gerar o documento. Arquivo \"modelo\" não encontrado.\r\r"
                                            "Verifique o modelo nas configurações do sistema."),
                             TituloErro, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        if (focoModelo && focoModelo->isVisible() && focoModelo->isEnabled())
            focoModelo->setFocus();
        return;
    }

    // Closing first makes the query run again for this property; an open one would still hold the
    // rows of the previous run. The first row carries the latest rental, and both the file name
    // and the placeholders are read from it.
    m_imoveis.close();
    m_imoveis.setParam(QStringLiteral("PIM_CODIGO"), dados.imovel);
    m_imoveis.open();
    m_imoveis.first();

    const QString salvar = configuracoes.field(QStringLiteral("CF_SALVARVISTORIAS")).asString().trimmed();
    // Blank or "S" means yes, "P" asks the user and any other value means no. The answer picks the
    // file name, whether an earlier document may be reopened and whether the editor asks about
    // saving.
    bool guardar = salvar.isEmpty() || salvar == u"S";
    if (salvar == u"P")
        guardar = Dialogos::MessageDlg(QStringLiteral("Deseja salvar esta vistoria?"), Dialogos::Tipo::Confirmacao,
                                       Dialogos::BotaoSim | Dialogos::BotaoNao)
                  == Dialogos::Sim;
    const int numero = NumeroDataVistoria(dados.vistoria.data);
    const QString nome = guardar ? NomeDocumentoVistoria(tipo, dados.codigoImovel, dados.endereco,
                                                         m_imoveis.field(QStringLiteral("CL_NOME")).asString(),
                                                         dados.vistoria.codigo)
                                 : QStringLiteral("VISTORIA.docx");
    const QString trabalho = QDir(pasta).filePath(nome);
    // Clears a leftover of the same name before writing. The guard then deletes the file on every
    // later return, so the working copy lasts no longer than the run.
    QFile::remove(trabalho);
    const auto apagarTrabalho = qScopeGuard([&trabalho] { QFile::remove(trabalho); });

    // A document stored for the day is reopened as it was (its placeholders
    // are gone) or replaced; the store replaces it when the new one is
    // stored, so a failed run never loses it.
    QString origem = modelo;
    const QString anterior = arquivo_Salvar(banco, dados.imovel, numero, tipo.armazem, buscados.path()).trimmed();
    // The question is asked only when the document is to be kept and an earlier one was really
    // fetched. Only an explicit No reopens that one; any other answer builds from the template.
    if (guardar && !anterior.isEmpty() && QFileInfo::exists(anterior)
        && Dialogos::MessageDlg(QStringLiteral("Documento já gerado anteriormente. Deseja excluir e gera-lo novamente?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               == Dialogos::Nao)
        origem = anterior;

    {
        // The pointer turns null if the window is destroyed meanwhile, which both closing places
        // check. The enclosing block ends its life on screen before the document is stored and the
        // editor opens.
        QPointer<TFrm_Aguarde> aguarde = new TFrm_Aguarde(dono);
        aguarde->DefinirMensagem(QStringLiteral("Criando Vistoria..."));
        aguarde->ProgressBar1->setMaximum(100);
        aguarde->Avancar(100);
        aguarde->show();
        const auto fechar = qScopeGuard([&aguarde] {
            if (aguarde)
                aguarde->close();
        });
        try {
            docx::DocumentoDocx documento;
            documento.Abrir(PrepararArquivoModelo(origem, buscados.path()));
            PreencherItensVistoria(documento, dados.itens);
            const QSqlDatabase db = m_dm.SQLConnect();
            PreencherDadosVistoria(ContextoDocumento{documento, db, LerOpcoesDocumento(db)}, m_imoveis);
            documento.Salvar(trabalho);
        } catch (const docx::ErroDocumento &erro) {
            // Closed here already, because the guard runs only after the message box has been
            // answered.
            if (aguarde)
                aguarde->close();
            Dialogos::MessageBox(erro.Mensagem(), TituloErro, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            return;
        }
    }

    // Stored before it is shown, so a document the user merely looks at is in the store too. On
    // failure the editor stays closed and the guard removes the working file.
    if (!arquivo_Incluir(banco, dados.imovel, numero, tipo.armazem, trabalho)) {
        Dialogos::MessageBox(QStringLiteral("Não foi possível guardar a vistoria no banco de documentos.\r\r%1\r\rO documento "
                                            "não será mostrado.")
                                 .arg(armazem::UltimoErro()),
                             TituloErro, Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }

    QString gravado;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        TfrmEditor editor(dono);
        editor.AbrirArquivo(trabalho);
        editor.PerguntarGravar = guardar;
        ExecutarEditor(editor);
        // The path is copied out because the editor is destroyed at the end of this block.
        if (editor.Gravado)
            gravado = editor.ArquivoGravado;
    }
    // Nothing saved in the editor: the document stored above stands.
    if (gravado.isEmpty())
        return;
    // The edited file goes under the same property, number and kind as the first one, and is
    // deleted afterwards whether or not storing succeeds.
    const auto apagarGravado = qScopeGuard([&gravado] { QFile::remove(gravado); });
    if (!arquivo_Incluir(banco, dados.imovel, numero, tipo.armazem, gravado))
        Dialogos::MessageBox(QStringLiteral("Não foi possível guardar as alterações da vistoria no banco de documentos.\r\r%1")
                                 .arg(armazem::UltimoErro()),
                             TituloErro, Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
}
