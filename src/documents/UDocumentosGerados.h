#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QPushButton;
class SqlQuery;
class TDM;
class TfrmEditor;
namespace ds {
class ClientDataSet;
class DataSource;
class DbGrid;
class Provider;
}

// "Documentos Gerados": the documents generated for one record (its kind in
// the property "tipo": "CLIENTE", "LOCACAO", "VENDA", "IMOVEL", "PROPOSTA" or
// "VISITA"; its code in "codigo"), newest first. A document is fetched from
// the file store into the user's own work folder to be read or edited (a
// changed copy is stored back under the same keys; both copies are deleted
// afterwards) or to show its folder; "&Gerar Novo" opens the generator on
// the record and closes the list.
class TFrm_DocumentosGerados : public QDialog
{
    Q_OBJECT

public:
    TFrm_DocumentosGerados(QWidget *owner, TDM &dm);
    ~TFrm_DocumentosGerados() override;

    ds::DbGrid *GridDocumentos;
    QPushButton *BtnAbrir;
    QPushButton *BtnGerarNovo;
    QPushButton *BtnVerPasta;
    QPushButton *BtnFechar;

    // Shows the editor modally; tests replace it.
    std::function<void(TfrmEditor &editor)> ExecutarEditor;

    // The record's rows; called when the window is shown.
    void Carregar();
    void BtnAbrirClick();
    void BtnVerPastaClick();
    void BtnGerarNovoClick();

    ds::ClientDataSet &Documentos() { return *m_lista; }

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

public:
    // What one kind of record keeps of its documents.
    struct TipoDocumentos;

private:
    const TipoDocumentos *tipo() const;
    QString pastaTrabalho() const;
    QString referenciaDocumentos() const;
    // The current row's document fetched into the work folder; empty after
    // telling the user why when the store could not deliver it.
    QString buscar();
    void atualizarBotoes();

    TDM &m_dm;
    std::unique_ptr<SqlQuery> m_consulta;
    std::unique_ptr<ds::Provider> m_provedor;
    std::unique_ptr<ds::ClientDataSet> m_lista;
    ds::DataSource *m_fonte;
};
