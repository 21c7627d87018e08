#pragma once

#include "properties/inspections/DocumentoVistoria.h"
#include "properties/inspections/Vistorias.h"

#include <QWidget>
#include <functional>

class Cadeia;
class QPlainTextEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// One page of the property registry's "Vistoria" tab: the property's
// inspections of one kind, the items of the selected one and the selected
// item's condition, with the buttons of "Itens", "Vistorias" and "Gerar".
// The entry and the exit page are this class over their kind.
class PaginaVistoria : public QWidget
{
    Q_OBJECT

public:
    // `lista` lists the property's inspections of the kind, `itens` holds the
    // selected inspection's items.
    PaginaVistoria(TDM &dm, const TipoVistoria &tipo, Cadeia &lista, Cadeia &itens, QWidget *parent = nullptr);

    const TipoVistoria &tipo() const { return m_tipo; }
    void DefinirImovel(int codigo, const QString &codigoExibido, const QString &endereco, bool inserindo);
    void DefinirNomeImovel(const QString &nome) { m_nomeImovel = nome; }
    // A user who may only consult: nothing here writes, and the buttons that
    // would are hidden.
    void DefinirSomenteLeitura(bool somenteLeitura);
    bool somenteLeitura() const { return m_somenteLeitura; }
    // The inspection document, once a generator is there for it; setting it
    // enables "&Documento".
    void DefinirGeradorDocumento(std::function<void(const TipoVistoria &)> gerar);
    std::function<void(const TipoVistoria &)> GerarDocumento;
    // What the document takes of this page: the property, the selected
    // inspection and its items in the order the list shows them.
    DadosDocumentoVistoria DadosDocumento();

    // Reloads the list for the current property (or refreshes it); set
    // ForcarAtualizacaoVistorias to reload even while the property is being
    // inserted.
    void AtualizarListaVistorias();
    bool ForcarAtualizacaoVistorias = false;
    // The inspection selected in the list, if any.
    std::optional<vistorias::Vistoria> VistoriaSelecionada() const;

    ds::DbGrid *DBGridVistorias;
    ds::DbGrid *DBGridItens;
    QPlainTextEdit *DBMemoSituacao;
    QPushButton *BtnModelos;
    QPushButton *BtnIncluirItem;
    QPushButton *BtnAlterarItem;
    QPushButton *BtnExcluirItem;
    QPushButton *BtnIncluirVistoria;
    QPushButton *BtnExcluirVistoria;
    QPushButton *BtnDocumento;

    void IncluirVistoriaClick();
    void ExcluirVistoriaClick();
    void IncluirItemClick();
    void AlterarItemClick();
    void ExcluirItemClick();
    void ModelosClick();
    void DocumentoClick();

private:
    void DsDataVistoriaDataChange();
    void DsVistoriaStateChange();
    void mostrarSituacao();
    void editarItem();
    bool selecionar(int codigo);
    bool recusarSeConsulta() const;
    bool semVistoria(const QString &mensagem);
    QSqlDatabase banco() const;

    TDM &m_dm;
    const TipoVistoria &m_tipo;
    Cadeia &m_lista;
    Cadeia &m_itens;
    ds::DataSource *m_fonteLista;
    ds::DataSource *m_fonteItens;
    int m_imovel = 0;
    bool m_inserindo = false;
    QString m_codigoExibido;
    QString m_endereco;
    QString m_nomeImovel = QStringLiteral("Imóvel");
    bool m_somenteLeitura = false;
};
