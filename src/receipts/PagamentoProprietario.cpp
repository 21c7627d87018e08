/*
 * Starts the run that pays owners from the filter window's list. The click handler checks that the
 * list has rows, makes the receipts form through the window registry, gathers the listed contracts
 * and the window's options into one parameter object, and hands both to executarRecibos. A
 * separate function supplies the titles, captions and column that put a receipts form in owner
 * mode.
 */
#include "receipts/PagamentoProprietario.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/FuncoesData.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "receipt_run/GeracaoProprietario.h"
#include "receipts/UFiltroRecibos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

FormularioRecibos::Modo ModoPagamentoProprietario(const QString &modeloRecibo)
{
    FormularioRecibos::Modo modo;
    modo.modo = QStringLiteral("PROPRIETARIO");
    modo.modeloRecibo = modeloRecibo;
    modo.titulo = QStringLiteral("RECIBOS - Locações - PAGANDO AO PROPRIETÁRIO");
    modo.legendaQuitacao = QStringLiteral("Pago pelo");
    modo.legendaBanco = QStringLiteral("Depósitos");
    modo.relatorioLocatario = false;
    modo.cheques = true;
    modo.tituloColuna7 = QStringLiteral("Proprietário");
    modo.campoColuna7 = QStringLiteral("CL_NOME_1");
    return modo;
}

void TFrm_FiltroRecibos::BtnPropClick()
{
    const int tipo = RgTpRecibo->checkedId();
    if (!lista().isActive() || lista().isEmpty()) {
        Dialogos::MessageBox(tipo == Locacao ? QStringLiteral("Por favor, selecione a(s) locação(ões) antes de pagar.")
                                             : QStringLiteral("Por favor, selecione o(s) imóvel(eis) antes de pagar."),
                             QStringLiteral("Atenção (Locação)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    bool fechar = false;
    if (CbRecibos->currentIndex() == 1) {
        Dialogos::MessageBox(QStringLiteral("Ainda não está disponível a cobrança dos recibos mês a mês para o pagamento ao proprietário."),
                             QStringLiteral("Atenção (Em Desenvolvimento)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        CbRecibos->setCurrentIndex(0);
        Dialogos::MessageBox(QStringLiteral("As cobranças serão agrupadas a um único recibo."), QStringLiteral("Atenção (Recibo)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        // Only a run whose grouping was changed here closes the window afterwards.
        fechar = true;
    }
    // The window closes once the run is over.
    const auto fim = qScopeGuard([this, fechar] {
        // Runs on every return from here on, even when no receipts form could be made. The guard
        // is declared before the form, so the form is destroyed first; the zero timer delays
        // closing until the handler has returned.
        gravarConfiguracoes();
        if (fechar)
            QTimer::singleShot(0, this, &QDialog::reject);
    });
    const int selecao = RGSelecao->checkedId();
    // Cleared before the parameters are filled, since the flag decides below whether the run is
    // limited to one owner.
    if (selecao != Filtradas)
        FSomenteProprietarioPrincipal = false;
    MsgMotivo->clear();

    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_RecibosLocacoes"));
    // The pointer owns the form although it has a parent: Qt removes a deleted child from its
    // parent, so it is not deleted twice. It lives until this handler ends.
    std::unique_ptr<QWidget> janela(fabrica ? fabrica(this) : nullptr);
    auto *recibos = dynamic_cast<FormularioRecibos *>(janela.get());
    if (!recibos)
        return;

    // The rows of one property follow each other.
    const QString ordem = lista().indexFieldNames();
    // Any other order already set is kept. This must precede the reading loop, because the
    // contracts are collected in list order.
    if (tipo != Locacao && (ordem.isEmpty() || ordem == u"LO_CODIGO" || ordem == u"IM_ENDERECO"))
        lista().setIndexFieldNames(QStringLiteral("IM_CODIGO"));
    ParametrosExecucao p = parametrosDaJanela();
    const auto campo = [this](const QString &nome) { return lista().field(nome).value(); };
    if (!p.selecionada)
        lista().first();
    // Reading starts at the current row. With `selecionada` and the cursor on row 3 of 5, rows 3
    // to 5 are taken; otherwise first() makes it all five. The bookmark then returns the cursor to
    // where reading began.
    const auto marca = lista().bookmark();
    for (; !lista().eof(); lista().next())
        p.contratos.append(ContratoDaLinha(campo));
    lista().gotoBookmark(marca);
    p.ultimoItemParticipante = m_ultimoItemParticipante;
    p.recibo = tipo == Imovel ? ParametrosExecucao::Recibo::Imovel
                              : (tipo == Locacao ? ParametrosExecucao::Recibo::Locacao : ParametrosExecucao::Recibo::LocacaoEImovel);
    p.desconsiderarGarantia = CBDesconsiderargarantia->isChecked();
    p.somenteProprietario = FSomenteProprietarioPrincipal ? FProprietarioPrincipal.toInt() : 0;
    p.aviso = [](const QString &texto) { Dialogos::ShowMessage(texto); };

    executarRecibos(true, p, *recibos, {BtnLoc, BtnProp, BtnCancelar, DBGridLista, CaixaSelecao, btnFiltrar, BtnFiltrar2, BtnMarcados});
}
