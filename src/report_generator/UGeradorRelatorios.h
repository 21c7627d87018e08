#pragma once

#include <memory>

#include "platform/report/Documento.h"
#include "user_reports/AberturaRelatorios.h"
#include "user_reports/ArquivosRelatorio.h"
#include "user_reports/CatalogoRelatorios.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>
#include <memory>

namespace relusr {
class AnexoRelatorios;
}

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The user report generator: the catalogue as a tree of folders and
// reports, preview and print of the chosen template over the data the
// opening placed, the designer, and the catalogue's changes (each applied
// at once).
class TFrm_GeradorRelatorios : public QDialog, public relusr::JanelaGerador
{
    Q_OBJECT

public:
    explicit TFrm_GeradorRelatorios(const QSqlDatabase &db, QWidget *parent = nullptr);
    ~TFrm_GeradorRelatorios() override;

    bool Preparar(const relusr::AberturaRelatorios &abertura) override;

    // The calling screen's group (empty from the menu).
    QString GrupoCadastro() const { return m_abertura.grupo; }
    // The catalogue row of the selected report; none on a folder.
    const relusr::LinhaRelatorio *RelatorioAtual() const;
    // The tree as it stands again from the catalogue.
    void CarregarArvore();
    // The report the template of the selected row makes over the placed
    // data; the message says why there is none.
    std::optional<rel::Documento> PrepararRelatorio(QString &erro);

    // Where the pages go ("&Visualizar", "&Imprimir"); tests replace them.
    std::function<void(const rel::Documento &)> Visualizador;
    std::function<void(const rel::Documento &)> Impressor;
    // The file dialog of "A&dicionar Novo..." (empty: cancelled).
    std::function<QString()> EscolherArquivo;

    QLabel *LblCabecalho;
    QTreeWidget *Tree;
    QLabel *FileNameL;
    QLabel *LblGrupo;
    QLabel *PnlDescricao;
    QPushButton *BtnOpcoes;
    QPushButton *PreviewB;
    QPushButton *PrintB;
    QPushButton *BtnCancelar;
    QMenu *PopupMenu1;
    QAction *Alterar1;
    QAction *RenomearRelatorio1;
    QAction *ExcluirRelatorio1;
    QAction *ClonarRelatorio1;
    QAction *NovoRelatrio1;
    QAction *AdicionarNovo1;
    QAction *EditarModelo1;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void selecionar(QTreeWidgetItem *item);
    void abrirMenu();
    bool podeGerar();
    void visualizar();
    void imprimir();
    void alterarFormato();
    void editarModelo();
    void excluir();
    void renomear();
    void duplicar();
    void criarNovo();
    void adicionarNovo();
    void abrirDesigner(const QString &caminho);
    // After a row was written: the tree again with that row selected.
    void mostrarLinha(int codigo);
    relusr::LinhaRelatorio linhaNova() const;

    QSqlDatabase m_db;
    // Where the template's own queries run; closed with the window.
    std::unique_ptr<relusr::AnexoRelatorios> m_anexo;
    relusr::AberturaRelatorios m_abertura;
    std::unique_ptr<relusr::ColocacaoConjuntos> m_colocacao;
    QList<relusr::LinhaRelatorio> m_linhas;
    int m_atual = -1;  // index in m_linhas
    relusr::Carregado m_carregado;
    bool m_mostrada = false;
    bool m_preparada = false;
};

class RegistroJanelas;
// Registers the generator under "TFrm_GeradorRelatorios".
void RegistrarJanelasGeradorRelatorios(RegistroJanelas &registro);
