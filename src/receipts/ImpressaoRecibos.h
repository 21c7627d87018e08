#pragma once

#include "documents/GeradoresRecibos.h"
#include "receipts/ImpressaoDados.h"
#include "user_reports/AberturaRelatorios.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class QWidget;
namespace ds {
class DataSet;
}
namespace txt {
class TrabalhoTexto;
}

// The printing side of the receipts form over its two datasets: the print
// command with its scopes, models and e-mail mode, the commands that call
// it, the e-mail of receipts and the document button. The form wires its
// buttons and menus to Executar/ExecutarModelo and the rest, and fills the
// hooks below.
class ImpressaoRecibos
{
public:
    struct Formulario
    {
        QSqlDatabase db;
        ds::DataSet &recibos;  // CdsRecLocTemp
        ds::DataSet &itens;    // CdsDRecLocTemp
        QString modoRecibo;    // "LOCATARIO" or "PROPRIETARIO"
        int selecaoContratos = 0;  // the run's contract choice (RGSelecao)
        QWidget *janela = nullptr;
    };

    ImpressaoRecibos(const Formulario &formulario, const ConfiguracaoImpressao &config);

    // The form's state as the Parts name it.
    QString ModeloRecibo;
    QString DuasVias;
    QString EscopoImpressao = QStringLiteral("SELECIONADO");
    QString PastaEmail;
    QString NomePersonalizado;
    bool Visualizar = false;  // the preview option of the next print

    // Switches the form's CalculaCamposRecibo.
    std::function<void(bool)> CalculaCamposRecibo;
    // Called after the print moves the receipt cursor, so that the item
    // dataset shows the current receipt's items.
    std::function<void()> FiltrarItens;
    // The progress panel: shown or hidden, with its percentage and label.
    std::function<void(bool visivel, int percentual, const QString &texto)> Progresso;
    // Where a laid-out job goes: the preview, or the print dialog.
    std::function<void(const txt::TrabalhoTexto &trabalho, bool visualizar)> Saida;
    // The contract the run's list stands on, for personalised receipts.
    std::function<std::optional<relusr::Restricao>()> ContratoDaLista;

    // A print command by the form's handler name ("BtnImprimirClick",
    // "Marcados1Click", …); false for an unknown name.
    bool Executar(const QString &handler);
    // A receipt-model menu item by its handler name.
    bool ExecutarModelo(const QString &handler);
    // "Enviar Recibo...": every receipt to a text file and a row of the
    // e-mail centre, which is then shown.
    void EnviarRecibos();
    // "&Gerar Documento".
    void GerarDocumento();

    // The model menu's Word and report items and the document button are
    // enabled only while their generator is registered.
    static bool GeradorDocumentosDisponivel();
    static bool GeradorRelatoriosDisponivel();
    // The report generator over the receipts and their items, for their
    // catalogue group; its message while none is registered.
    static void AbrirGeradorRecibos(QWidget *dono, const QSqlDatabase &db, const relusr::AberturaRelatorios &abertura);

    // The e-mail attachment of the receipt the list stands on: one file per
    // contract or property, client and month.
    QString ArquivoEmail() const;

private:
    bool proprietario() const;
    QString campo(const char *nome) const;
    void imprimir(ds::DataSet *listaEmail);
    void imprimirPreDefinido(ds::DataSet *listaEmail);
    bool posicionarNoPrimeiro(const char *campoEscopo);
    void ordenar();
    void moverRecibo(const std::function<void()> &mover);
    void acrescentarEmail(ds::DataSet &lista, const QString &arquivo);
    void documentoWord();
    void geradorRelatorios();

    Formulario m_form;
    ConfiguracaoImpressao m_config;
    // During "Definido via &Gerador de Relatórios...": personalised receipts.
    bool m_personalizado = false;
};
