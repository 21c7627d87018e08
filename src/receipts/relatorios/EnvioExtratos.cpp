/*
 * Turns owners' statements into PDF files with a matching list of e-mails, and produces the same
 * statements as one document from the receipts form. Gravar renders each statement through the
 * callback in Envio, saves it and appends a row that points to the file. The form's functions go
 * through PorProprietario, which temporarily reorders the form's own receipts to read them by
 * owner. For sending, the e-mail window's list is created first, then filled, and only then is the
 * window shown.
 */
#include "receipts/relatorios/EnvioExtratos.h"

#include "common/data/UDM.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/report/Saidas.h"
#include "platform/ui/Dialogos.h"
#include "receipts/ImpressaoDados.h"
#include "receipts/URecibosLocacoes.h"
#include "receipts/relatorios/UExtratoProprietario.h"
#include "receipts/relatorios/UFiltroDepositosConta.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace envio_extratos {

// The folder is separate for each logged-in user and month. The month part joins the first two
// characters with the fourth and fifth, so "03/24" gives "03_24". The result ends in a slash, and
// callers append the file name directly.
QString PastaMes(const QString &mesRef)
{
    QString caminho;
    LerGravarIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("LE"), QStringLiteral("INSTALACAO"),
                              QStringLiteral("Caminho"), Instalacao::PastaExecutavel(), caminho);
    // An empty path is left empty; adding a slash to it would point at the root of the drive.
    if (!caminho.isEmpty() && !caminho.endsWith(u'/') && !caminho.endsWith(u'\\'))
        caminho += u'/';
    return caminho + QStringLiteral("relTemp_") + Instalacao::LoginUsuarioLogado() + QStringLiteral("/") + mesRef.left(2)
           + QStringLiteral("_") + mesRef.mid(3, 2) + QStringLiteral("/");
}

// Letters (accented ones included), digits, spaces, dots, underscores and hyphens survive;
// anything else becomes an underscore. "A/B Ltda" with code 12 gives "A_B Ltda_12.pdf", and the
// code keeps equal names apart.
QString NomeArquivo(const ExtratoProprietario &extrato)
{
    static const QRegularExpression proibidos(QStringLiteral(R"([^\p{L}\p{N} ._-])"));
    QString nome = extrato.nome.trimmed();
    nome.replace(proibidos, QStringLiteral("_"));
    while (nome.startsWith(u'.'))
        nome.remove(0, 1);
    return nome + QStringLiteral("_") + extrato.codigo.toString() + QStringLiteral(".pdf");
}

namespace {

// Gives an empty text when there is no client code, no such client or no address, so the row is
// still listed, just without an e-mail.
QString EmailDoCliente(const QSqlDatabase &db, const QVariant &cliente)
{
    if (cliente.isNull() || cliente.toString().trimmed().isEmpty())
        return {};
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CL_EMAIL FROM CLIENTES WHERE CL_CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), cliente);
    q.open();
    return q.eof() ? QString() : q.asString(QStringLiteral("CL_EMAIL")).trimmed();
}

// The whole file under a temporary name first, so a failure leaves no
// half-written statement behind the row.
bool GravarPdf(const rel::Documento &documento, const QString &arquivo)
{
    const QString parcial = arquivo + QStringLiteral(".parcial");
    QFile::remove(parcial);
    if (!rel::SalvarPdf(documento, parcial)) {
        QFile::remove(parcial);
        return false;
    }
    // QFile::rename does not overwrite, so the previous file must go first. It goes only now, when
    // the new one is complete.
    QFile::remove(arquivo);
    return QFile::rename(parcial, arquivo);
}

} // namespace

// `lista` must already be open. A statement whose PDF cannot be saved gets no row; the loop
// carries on, and the names are reported together at the end.
void Gravar(const Envio &envio, const QList<ExtratoProprietario> &extratos, ds::DataSet &lista)
{
    const ConfiguracaoImpressao config = LerConfiguracaoImpressao(envio.db);
    QStringList falhas;
    int ordem = 0;
    for (const ExtratoProprietario &e : extratos) {
        const QString pasta = PastaMes(envio.mesPasta.isEmpty() ? e.mesRef : envio.mesPasta);
        QDir().mkpath(pasta);
        const QString arquivo = pasta + NomeArquivo(e);
        if (envio.apagarAntigo)
            QFile::remove(pasta + QStringLiteral("old_") + NomeArquivo(e));
        if (!GravarPdf(envio.gerar(e), arquivo)) {
            falhas << e.nome;
            continue;
        }
        const bool contrato = !e.locacao.isNull() && e.locacao.toInt() != 0;
        lista.append();
        const auto gravar = [&](const char *nome, const QVariant &valor) { lista.field(QString::fromLatin1(nome)).setValue(valor); };
        // `ordem` advances only for statements that were saved, so failures leave no gap in the
        // positions passed to the callback.
        gravar("CE_CODIGO", envio.codigo(e, ordem++));
        gravar("CE_CLIENTES", e.cliente);
        gravar("CE_EMAIL", EmailDoCliente(envio.db, e.cliente));
        gravar("CE_REFERENCIA", e.mesRef);
        // A null or zero rental code means the statement is tied to the property, so one of the
        // two fields is filled and the other left alone.
        if (contrato)
            gravar("CE_LOCACAO", e.locacao.toInt());
        else
            gravar("CE_IMOVEL", e.imovel);
        gravar("CE_ANEXO", arquivo);
        gravar("CE_ASSUNTO", config.assuntoEmail);
        gravar("CE_MENSAGEM", config.mensagemEmail);
        gravar("CE_TIPO", QStringLiteral("RECIBO PRO"));
        gravar("CL_NOME", e.nome);
        lista.post();
    }
    if (!falhas.isEmpty())
        Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o extrato em PDF de:\r\n") + falhas.join(QStringLiteral("\r\n"))
                                 + QStringLiteral("\r\n\r\nEsses proprietários não foram incluídos na lista de e-mails."),
                             QStringLiteral("Extrato Proprietário"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
}

} // namespace envio_extratos

namespace {

// Runs `fazer` over the form's receipts ordered by owner, with the
// calculated fields on; the order, the filter and the current receipt are
// put back afterwards.
template<class F>
auto PorProprietario(TFrm_RecibosLocacoes &form, F fazer)
{
    ds::MemDataSet &recibos = form.CdsRecLocTemp();
    TFrm_RecibosLocacoes::CalculandoCampos calculando(form);
    // Order, filter and position must be read before anything below changes them. The guard also
    // restores them if `fazer` throws, and it runs before `calculando` is destroyed, so the
    // calculated fields are still on while the form is put back.
    const QString ordem = recibos.indexFieldNames();
    const bool filtrado = recibos.filtered();
    const ds::Bookmark marca = form.ReciboAtual();
    const auto volta = qScopeGuard([&] {
        recibos.setIndexFieldNames(ordem);
        recibos.setFiltered(filtrado);
        if (marca && recibos.bookmarkValid(marca))
            recibos.gotoBookmark(marca);
        form.MostrarItensDoRecibo();
    });
    // With the filter off, receipts hidden on the form are included as well. Sorting by name and
    // then code keeps each owner's receipts adjacent even when two owners share a name.
    recibos.setFiltered(false);
    recibos.setIndexFieldNames(QStringLiteral("CL_NOME_1;CL_CODIGO_1;RP_IMOVEL"));
    // The result is complete before the guard runs, so `fazer` must return finished data and
    // nothing that still reads the receipts.
    return fazer(ExtratosDoFormulario(form));
}

QString Descricao(const QString &mes) { return QStringLiteral("Ref Mês ") + mes; }

} // namespace

rel::Documento ExtratoDoFormulario(TFrm_RecibosLocacoes &form, TDM &dm, bool paisagem)
{
    const bool taxa = form.GrupoTipoRecibo->checkedId() == 1;
    return PorProprietario(form, [&](const QList<ExtratoProprietario> &extratos) {
        if (paisagem)
            return TFrm_RelAlugueisPagarPorProprietarioPaisagem(nullptr, dm, extratos, Descricao(form.execucao().mes), taxa).Gerar();
        return TFrm_RelAlugueisPagarPorProprietario(nullptr, dm, extratos, Descricao(form.execucao().mes), {1, taxa}).Gerar();
    });
}

void EnviarExtratosProprietarios(TFrm_RecibosLocacoes &form, TDM &dm)
{
    // The statements sent always show the fee, so the form is switched to that type first.
    // setChecked does not emit clicked, hence the explicit refresh; the choice stays changed
    // afterwards.
    if (form.GrupoTipoRecibo->checkedId() != 1) {
        form.GrupoTipoRecibo->button(1)->setChecked(true);
        form.MostrarItensDoRecibo();
    }
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_EMail"));
    if (!fabrica)
        return;
    // The window has the form as parent but is deleted here, on every way out; Qt then removes it
    // from the form's children.
    std::unique_ptr<QWidget> janela(fabrica(&form));
    auto *central = dynamic_cast<CentralEnvioEmail *>(janela.get());
    if (!central)
        return;
    // The list needs its structure before Gravar can append rows to it.
    central->ListaEmails().createDataSet();
    central->DefinirTipoEnvio(QStringLiteral("RECIBO"));
    const QString descricao = Descricao(form.execucao().mes);
    PorProprietario(form, [&](const QList<ExtratoProprietario> &extratos) {
        envio_extratos::Envio envio;
        envio.db = form.banco();
        envio.mesPasta = form.execucao().mes;
        // A list of one statement makes one PDF for each e-mail. Capturing by reference is fine
        // because Gravar calls this before the enclosing function returns.
        envio.gerar = [&](const ExtratoProprietario &e) {
            return TFrm_RelAlugueisPagarPorProprietario(nullptr, dm, {e}, descricao, {1, true}).Gerar();
        };
        // The rental code identifies the row and the position is ignored; a statement without a
        // rental gets 0.
        envio.codigo = [](const ExtratoProprietario &e, int) { return QVariant(e.locacao.toInt()); };
        envio_extratos::Gravar(envio, extratos, central->ListaEmails());
        return 0;
    });
    // Appending left the list on its last row. By now PorProprietario has put the form's receipts
    // back, and exec holds this function, and so the list, until the window closes.
    central->ListaEmails().first();
    if (auto *dialogo = qobject_cast<QDialog *>(janela.get()))
        dialogo->exec();
}

// The callbacks live in the form and refer to it and to `dm`, so `dm` must outlive the form.
void LigarRelatoriosProprietarios(TFrm_RecibosLocacoes &form, TDM &dm)
{
    form.EnviarExtratoProprietario = [&form, &dm] { EnviarExtratosProprietarios(form, dm); };
    form.MontarRelacaoDeposito = [&form, &dm] { ::MontarRelacaoDeposito(form, dm); };
}
